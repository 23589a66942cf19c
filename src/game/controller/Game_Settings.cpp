// The game controller's settings, those of its network sessions, and its
// small console commands.

#include "audio/EMusicManager.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLTokenizer.h"
#include "ge_baselib/CommandManager.h"

namespace
{

constexpr uint32_t kR = ConsoleVar::kFlagReadOnly;
constexpr uint32_t kP = ConsoleVar::kFlagPersistent;

} // namespace

ConsoleVar k7_checkpossible("k7_checkpossible", true, 0);
ConsoleVar k7_blkey("k7_blkey", true, 0);
ConsoleVar k7_leftclicksystem("k7_leftclicksystem", false, 0);
ConsoleVar k7_autogetequipment("k7_autogetequipment", true, 0);
ConsoleVar k7_blackbar_height("k7_blackbar_height", 128.0f, 0);
ConsoleVar k7_blackbar_fadetime("k7_blackbar_fadetime", 1.0f, 0);
ConsoleVar k7_autosave("k7_autosave", false, 0);
ConsoleVar k7_autosave_time("k7_autosave_time", 60.0f, 0);
ConsoleVar k7_autoplaygame("k7_autoplaygame", false, 0);
ConsoleVar k7_autoplaygame_time("k7_autoplaygame_time", 120.0f, 0);
ConsoleVar k7_highlightingicons("k7_highlightingicons", true, 0);
ConsoleVar k7_freecamera("k7_freecamera", false, 0);
ConsoleVar k7_difficulty("k7_difficulty", 1, kP);
ConsoleVar cheat_developerkeys("cheat_developerkeys", false, 0);
ConsoleVar cheat_mastermode("cheat_mastermode", false, 0);

// the network sessions
ConsoleVar game_server_port("game_server_port", 58282, kP);
ConsoleVar match_making_port("match_making_port", 12345, kP);
ConsoleVar master_server_port("master_server_port", 54322, 0);
ConsoleVar master_server_addr("master_server_addr", "127.0.0.1", kP);
ConsoleVar k7_netcompression("k7_netcompression", true, kR);
ConsoleVar k7_bandwidthadaptionmethod("k7_bandwidthadaptionmethod", 1, kP);
ConsoleVar k7_nettickdivider("k7_nettickdivider", 3, 0);
ConsoleVar k7_mptimeout("k7_mptimeout", 15.0f, kP);
ConsoleVar k7_playername("k7_playername", u"", kP);
ConsoleVar k7_mp_nophysics("k7_mp_nophysics", false, 0);
ConsoleVar k7_mp_noragdolls("k7_mp_noragdolls", true, 0);

namespace
{

bool PerfSnapshot(const BLString&)
{
    return true;
}

bool FreeCamera(const BLString&)
{
    k7_freecamera.SetBool(true);
    return true;
}

bool GameCamera(const BLString&)
{
    k7_freecamera.SetBool(false);
    return true;
}

bool StartInterface(const BLString&)
{
    ConsolePrint("Init interface...");
    if (GetGameHooks().startInterface)
        GetGameHooks().startInterface();
    if (const EScene* scene = EScene::GetInstance())
        scene->UpdateRadarBounds();
    return true;
}

bool PlayMusic(const BLString& args)
{
    if (QOR::Game::GetInstance() == nullptr)
    {
        ConsolePrint("?Start the game first");
        return false;
    }
    const BLTokenizer tokens(args);
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->PlayTrack(tokens.Count() > 0 ? tokens.GetToken(0) : BLString());
    return true;
}

// Every slot in use prints its record.
bool ShowScores(const BLString&)
{
    if (QOR::Game* game = QOR::Game::GetInstance())
    {
        for (int32_t i = 0; i < 4; ++i)
        {
            const EPlayerInfo* slot = game->GetPlayerSlot(i);
            if (slot != nullptr && slot->IsConnected())
                slot->PrintScore();
        }
    }
    return true;
}

ConsoleCommand g_k7_perfsnapshot("k7_perfsnapshot", PerfSnapshot);
ConsoleCommand g_k7_showscores("k7_showscores", ShowScores);
ConsoleCommand g_freecamera("freecamera", FreeCamera);
ConsoleCommand g_gamecamera("gamecamera", GameCamera);
ConsoleCommand g_StartInterface("StartInterface", StartInterface);
ConsoleCommand g_playmusic("playmusic", PlayMusic);

} // namespace
