// The game controller's settings, those of its network sessions, and its
// small console commands.

#include "audio/EMusicManager.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLTokenizer.h"
#include "ge_baselib/CommandManager.h"
#include "platform/sockets/SockSocket.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{

// Short names for the two flags, used in the table below; a variable declared with 0 carries
// neither.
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
// ApplyMasterServerAddress overwrites this with a dotted numeric address, even when it was given a
// host name.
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
    // This command and gamecamera write the same variable, so the one entered last wins.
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
    // Done after the hook has run, and also when no hook is set.
    if (const EScene* scene = EScene::GetInstance())
        scene->UpdateRadarBounds();
    return true;
}

bool PlayMusic(const BLString& args)
{
    // The only case in which this command reports failure; a missing music manager is passed over
    // and still counts as success.
    if (QOR::Game::GetInstance() == nullptr)
    {
        ConsolePrint("?Start the game first");
        return false;
    }
    const BLTokenizer tokens(args);
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->PlaySoundtrack(tokens.Count() > 0 ? tokens.GetToken(0) : BLString(), 0.0f, false);
    return true;
}

// Every slot in use prints its record.
bool ShowScores(const BLString&)
{
    if (QOR::Game* game = QOR::Game::GetInstance())
    {
        // A slot that is null or not connected is skipped, and without a game the command prints
        // nothing but still succeeds.
        for (int32_t i = 0; i < 4; ++i)
        {
            const EPlayerInfo* slot = game->GetPlayerSlot(i);
            if (slot != nullptr && slot->IsConnected())
                slot->PrintScore();
        }
    }
    return true;
}

// Constructing each of these objects ties a console name to its handler, so the names typed by the
// user are the strings here, not the function names.
ConsoleCommand g_k7_perfsnapshot("k7_perfsnapshot", PerfSnapshot);
ConsoleCommand g_k7_showscores("k7_showscores", ShowScores);
ConsoleCommand g_freecamera("freecamera", FreeCamera);
ConsoleCommand g_gamecamera("gamecamera", GameCamera);
ConsoleCommand g_StartInterface("StartInterface", StartInterface);
ConsoleCommand g_playmusic("playmusic", PlayMusic);

} // namespace

// ---- The master server's address.

namespace
{

// The length limit keeps the callers' atoi far from overflow: at most 999 for an address part and
// 99999 for a port. Signs and spaces are refused too.
bool AllDigits(std::string_view text, size_t most)
{
    return !text.empty() && text.size() <= most &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "a.b.c.d", each part 0 to 255.
bool ParseQuad(std::string_view text, uint32_t& ip)
{
    // The result is built up in place, so it is meaningful only when true is returned: "10.0.x"
    // fails with 2560 left in it.
    ip = 0;
    for (int32_t part = 0; part < 4; ++part)
    {
        // The last part takes all the remaining text, so "1.2.3.4.5" fails on "4.5", which is not
        // digits alone.
        const size_t dot = part < 3 ? text.find('.') : text.size();
        if (dot == std::string_view::npos)
            return false;
        const std::string_view digits = text.substr(0, dot);
        if (!AllDigits(digits, 3))
            return false;
        // Read as decimal even with leading zeros: "010" gives 10.
        const int32_t value = std::atoi(std::string(digits).c_str());
        if (value > 255)
            return false;
        ip = (ip << 8) | static_cast<uint32_t>(value);
        text = part < 3 ? text.substr(dot + 1) : std::string_view();
    }
    return true;
}

// Letters, digits, '-' and '.' in labels that are not empty, at most 253
// characters, and not digits and dots alone (that is a refused address).
bool IsHostName(std::string_view text)
{
    // The empty test must come first, as front() and back() need at least one character.
    if (text.empty() || text.size() > 253 || text.front() == '.' || text.back() == '.' ||
        text.find("..") != std::string_view::npos)
        return false;
    bool letter = false;
    for (char c : text)
    {
        const bool isLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!isLetter && !(c >= '0' && c <= '9') && c != '-' && c != '.')
            return false;
        letter = letter || isLetter || c == '-';
    }
    return letter;
}

} // namespace

namespace QOR
{

// Each refusal returns before the variable is written, so a bad address leaves the previous one in
// force.
bool Game::ApplyMasterServerAddress(const BLString& text)
{
    std::string_view host(text.GetText() != nullptr ? text.GetText() : "");
    // The split is at the first colon; any further colon lands in the port text and fails the
    // digit test, so "::1" is refused.
    const size_t colon = host.find(':');
    if (colon != std::string_view::npos)
    {
        const std::string_view port = host.substr(colon + 1);
        // Accepts 1 to 65535: "0" and "70000" are refused, as is a colon with nothing after it.
        if (!AllDigits(port, 5) || std::atoi(std::string(port).c_str()) < 1 ||
            std::atoi(std::string(port).c_str()) > 65535)
            return false;
        host = host.substr(0, colon);
    }
    uint32_t ip = 0;
    // The numeric form is tried first and needs no lookup. The lookup has to deliver the same byte
    // order as ParseQuad, because the formatting below takes the highest byte as the first part.
    if (!ParseQuad(host, ip) && !(IsHostName(host) && sock::LookUpFirst(std::string(host).c_str(), &ip)))
        return false;
    char address[16];
    std::snprintf(address, sizeof address, "%i.%i.%i.%i", static_cast<int>((ip >> 24) & 0xFFu),
                  static_cast<int>((ip >> 16) & 0xFFu), static_cast<int>((ip >> 8) & 0xFFu),
                  static_cast<int>(ip & 0xFFu));
    master_server_addr.SetText(address);
    return true;
}

} // namespace QOR
