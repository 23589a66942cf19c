// The freeplay's console commands that start the sub-modes, and the cheat
// penalty switch. The debug switch and the parameter reload live with the
// controller; the sound groups' pause and resume commands with their
// players.

#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/ConsoleVar.h"

#include <cctype>
#include <string>

ConsoleVar k7_fp_cheatpenalty("k7_fp_cheatpenalty", false, 0);

// Leading white space is skipped and everything after the first word is ignored: "  map02 easy"
// gives "map02". Null or blank arguments give an empty string, which Start takes as no map.
BLWString EFreeplay::FirstCommandWord(const BLString& args)
{
    const char* text = args.GetText() != nullptr ? args.GetText() : "";
    // The cast is needed because isspace is undefined for negative values, which a plain char can
    // have.
    while (*text != 0 && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    std::string word;
    while (*text != 0 && !std::isspace(static_cast<unsigned char>(*text)))
        word += *text++;
    return BLWString(BLString(word.c_str()).GetText());
}

// The comparison is exact and case-sensitive. Null and unknown names end up as the endless mode,
// as "freeplay" itself does.
int32_t EFreeplay::SubModeOfCommand(const char* command, bool withMap)
{
    const std::string name = command != nullptr ? command : "";
    if (name == "freeplay_mp")
        return kNetworkEndless;
    if (name == "start_challenge_mp")
        return kNetworkChallenge;
    if (name == "challenge")
        return kChallenge;
    // without a map the challenge command starts an endless game
    if (name == "freeplayChallenge")
        return withMap ? kChallenge : kEndless;
    return kEndless;
}

namespace
{

// A command that takes no map drops its arguments and passes an empty map name. The result is true
// even when there is no game to start.
bool Start(const char* command, const BLString& args, bool takesMap)
{
    const BLWString map = takesMap ? EFreeplay::FirstCommandWord(args) : BLWString();
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->StartFreeplay(EFreeplay::SubModeOfCommand(command, !map.IsEmpty()), map);
    return true;
}

bool FreeplayCommand(const BLString& args)
{
    return Start("freeplay", args, true);
}
bool FreeplayChallengeCommand(const BLString& args)
{
    return Start("freeplayChallenge", args, true);
}
bool FreeplayMpCommand(const BLString& args)
{
    return Start("freeplay_mp", args, true);
}
bool StartChallengeMpCommand(const BLString& args)
{
    return Start("start_challenge_mp", args, false);
}
bool ChallengeCommand(const BLString& args)
{
    return Start("challenge", args, false);
}

// These objects register the commands when they are constructed, before main runs, and need no
// further call.
ConsoleCommand g_freeplay("freeplay", FreeplayCommand);
ConsoleCommand g_freeplayChallenge("freeplayChallenge", FreeplayChallengeCommand);
ConsoleCommand g_freeplay_mp("freeplay_mp", FreeplayMpCommand);
ConsoleCommand g_start_challenge_mp("start_challenge_mp", StartChallengeMpCommand);
ConsoleCommand g_challenge("challenge", ChallengeCommand);

} // namespace

// What matters is the reference: the controller's call makes the linker keep this object file when
// it comes from a static library, and with it the commands above.
bool EFreeplay::AreConsoleCommandsLinked()
{
    return !g_freeplay.GetName().IsEmpty();
}
