// The game types and their predicates.
//
//   0  local game (campaign, freeplay, tutorial)
//   1  host lobby                    7  server started, no match yet
//   2  host side, not serving        8  client connected, no match yet
//   3  host match                    9  host side, running and serving
//   4  client loading the map       10  client side, running
//   5  client side                  11  client side, running
//   6  client match                 12  host side, running and serving
//
// The sessions move 0 -> 7 -> 1 -> 3 on a host and 0 -> 8 -> 4 -> 6 on a
// client; ending a session returns to 0. Nothing sets 2, 5, 11 or 12 but a
// save game.

#include "game/controller/Game.h"

#include "game/scene/EScene.h"

#include <initializer_list>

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

constexpr bool InSet(int32_t type, uint32_t set)
{
    return type >= 0 && type <= 12 && (set & (1u << type)) != 0;
}

} // namespace

bool IsNetworkGameType(int32_t type)
{
    return InSet(type, Types({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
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
    return InSet(type, Types({4, 5, 6, 8, 10, 11}));
}

bool IsClientReplicaGameType(int32_t type)
{
    // a value outside the table counts as a mirroring client
    return type < 0 || type > 12 || InSet(type, Types({4, 5, 6, 8, 10}));
}

bool IsMatchRunningGameType(int32_t type)
{
    return InSet(type, Types({3, 6, 9, 10, 11, 12}));
}

bool IsClientMatchRunningGameType(int32_t type)
{
    return InSet(type, Types({6, 10, 11}));
}

bool IsSimulatingGameType(int32_t type)
{
    return InSet(type, Types({0, 3, 6, 9, 10, 11, 12}));
}

bool IsCommandAuthorityGameType(int32_t type)
{
    return InSet(type, Types({0, 1, 3, 9, 11, 12}));
}

bool IsLobbyOrLoadingGameType(int32_t type)
{
    return InSet(type, Types({1, 4}));
}

bool IsSessionIdleGameType(int32_t type)
{
    return InSet(type, Types({7, 8}));
}

bool IsClientConnectedGameType(int32_t type)
{
    return InSet(type, Types({6, 8, 10, 11}));
}

bool IsClientOrderRequestGameType(int32_t type)
{
    return InSet(type, Types({6, 11}));
}

namespace QOR
{

void Game::SetGameType(int32_t type)
{
    // 9 and 10 pass through 1 and 4, so that the scene registers its actors
    // for the network as host or client first
    if (type == 9 || type == 10)
    {
        mGameType = type == 9 ? 1 : 4;
        if (EScene* scene = EScene::GetInstance())
            scene->RegisterForNetwork();
    }
    mGameType = type;
    // a network game plays by the network rules; 0 does not bring the
    // single-player rules back
    if (IsNetworkGameType(type))
        mSinglePlayerRules = false;
}

} // namespace QOR
