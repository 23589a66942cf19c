#include "game/controller/Game.h"

#include "game/scene/EScene.h"
#include "ge_baselib/BLConsole.h"

ConsoleVar k7_gamespeed("k7_gamespeed", 1.0f, 0);
ConsoleVar k7_tickspersecond("k7_tickspersecond", 20, 1);
ConsoleVar k7_firesteps("k7_firesteps", 5, 1);

namespace
{

// One bit per game type 0 to 12.
constexpr uint32_t Types(std::initializer_list<int> types)
{
    uint32_t bits = 0;
    for (int type : types)
        bits |= 1u << type;
    return bits;
}

bool InSet(int32_t type, uint32_t set)
{
    return type >= 0 && type <= 12 && (set & (1u << type)) != 0;
}

} // namespace

bool IsNetworkGameType(int32_t type)
{
    return type >= 1 && type <= 12;
}

bool IsHostGameType(int32_t type)
{
    return InSet(type, Types({1, 2, 3, 7, 9, 12}));
}

bool IsServingGameType(int32_t type)
{
    return InSet(type, Types({3, 7, 9, 12}));
}

bool IsClientGameType(int32_t type)
{
    // every value beyond the table counts as a client
    return type > 12 || InSet(type, Types({4, 5, 6, 8, 10, 11}));
}

bool IsWorldRunningGameType(int32_t type)
{
    return InSet(type, Types({0, 3, 6, 9, 10, 11, 12}));
}

bool IsLobbyOrLoadingGameType(int32_t type)
{
    return type == 1 || type == 4;
}

namespace QOR
{

void Game::UpdateFrame(int32_t /*mode*/)
{
    ++mFrames;
    // camera flights and camera paths move once per frame
    if (EScene* scene = EScene::GetInstance())
        scene->UpdateCamera();
}

void Game::LeaveGame(bool /*keepMenus*/)
{
    // Ends the running game (keepMenus keeps the front end); no game runs
    // before a map is loaded, so there is nothing to end.
}

void Game::SetGameType(int32_t type)
{
    if (type == 9 || type == 10)
    {
        mGameType = type == 9 ? 1 : 4;
        if (EScene* scene = EScene::GetInstance())
            scene->RegisterForNetwork();
    }
    mGameType = type;
    if (IsNetworkGameType(type))
        mSinglePlayerRules = false;
}

void Game::SetLocalPlayerIndex(int32_t index)
{
    mLocalPlayerIndex = index;
    ConsolePrint("Local player index is now set to %d", index);
}

void Game::BeginRemoteCommand(int32_t player)
{
    mRemoteCommandPlayer = player;
    mRemoteCommandActive = true;
}

} // namespace QOR
