// The result line of a freeplay game for the high-score service, its
// checksum, its scramble and the data checksum taken at the start.

#include "game/freeplay/EFreeplayResultLine.h"

#include "game/actions/ActionSettings.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "game/world/DataChecksum.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/BLRandom.h"
#include "platform/system/SysTime.h"
#include "render/GameClock.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace resultline
{

namespace
{

// The first snprintf call only measures, the second writes. The size passed is one more than the
// string's length because the closing null lands on the string's own terminator. A negative
// length, which snprintf returns on an encoding error, gives an empty string. The arguments go
// through C varargs, so text has to be passed as a char pointer.
std::string Format(const char* fmt, auto... args)
{
    const int length = std::snprintf(nullptr, 0, fmt, args...);
    std::string out(length > 0 ? static_cast<size_t>(length) : 0u, '\0');
    std::snprintf(out.data(), out.size() + 1, fmt, args...);
    return out;
}

// Only the low four bits count, so callers can pass an unmasked value: 0 gives 'a' and 15 gives
// 'p'.
char Letter(uint32_t nibble)
{
    return static_cast<char>('a' + (nibble & 15u));
}

} // namespace

// The sixteen words are a sliding window over the results of the latest characters, oldest first.
// The text written at the end is the results of the last four characters, each of which has folded
// in the window before it. A one-character text therefore starts with "0,0,0,", and a null or
// empty one gives "0,0,0,0".
BLString ResultLineChecksum(const BLString& text)
{
    uint32_t state[16] = {};
    for (const char* c = text.GetText(); c != nullptr && *c != 0; ++c)
    {
        uint32_t acc = kChecksumStart ^ static_cast<uint8_t>(*c);
        // The rounds read the window as the previous characters left it, so the shift has to come
        // after them. Overflow of the unsigned products wraps and is part of the result.
        for (int32_t i = 0; i < 16; ++i)
            acc = acc * kChecksumMultipliers[i] + state[i] + (acc >> 15);
        for (int32_t i = 0; i < 15; ++i)
            state[i] = state[i + 1];
        state[15] = acc;
    }
    return BLString(Format("%d,%d,%d,%d", static_cast<int32_t>(state[12]), static_cast<int32_t>(state[13]),
                           static_cast<int32_t>(state[14]), static_cast<int32_t>(state[15]))
                        .c_str());
}

// The output is 4 + 2 * length letters, so an empty text still yields the four key letters. The
// key differs from call to call, and with it the letters of one and the same line.
BLString ScrambleResultLine(const BLString& text)
{
    BLRandom key;
    key.Seed(sys::TickCountMs());
    const double now = GameClock::Instance()->GetTime();
    key.MixBytes(&now, sizeof(now));
    const uint32_t first = key.NextInt();
    const uint32_t second = key.NextInt();
    std::string out;
    // The letters carry just the low byte of each key number. A low byte of 0x3A is written "kd":
    // 0xA first, then 0x3.
    out += Letter(first);
    out += Letter(first >> 4);
    out += Letter(second);
    out += Letter(second >> 4);
    // The start state is built from the same sixteen bits that the four letters carry, so a reader
    // can rebuild it from the line alone.
    uint32_t state = (first & 0xFFu) | ((second & 0xFFu) << 8);
    uint32_t sum = kScrambleStart;
    uint32_t previous = 0;
    int32_t index = 0;
    for (const char* c = text.GetText(); c != nullptr && *c != 0; ++c, ++index)
    {
        const uint32_t character = static_cast<uint8_t>(*c);
        // The state is stepped before the character is added to the sum, so it depends on earlier
        // characters only and a reader can unscramble from left to right. Moving the sum's update
        // above this step would break that.
        state = StepScramble(state, sum, index);
        const uint32_t scrambled = character ^ MixingByte(state);
        // A byte combined with a byte by exclusive or stays below 256, so two letters hold the
        // whole value.
        out += Letter(scrambled);
        out += Letter(scrambled >> 4);
        // Each character enters the sum again at the next step as the previous one: for "AB" the
        // sum grows by 65, then by 66 + 65.
        sum += character + previous;
        previous = character;
    }
    return BLString(out.c_str());
}

// Freeplay map index 2 gives 17. Outside freeplay and network games 15 stays 15 but 16 becomes 21,
// so plain values leave the codes 16 to 20 to the maps. Without a running game the plain rule
// applies.
int32_t ResultModeCode(int32_t modeValue)
{
    const QOR::Game* game = RunningGame();
    if (game != nullptr && (InNetworkGame() || game->IsFreeplay()))
        return game->GetFreeplayMap() + 15;
    return modeValue > 15 ? modeValue + 5 : modeValue;
}

BLString BuildResultLine(int32_t modeValue, int32_t players, const BLString& playerName, int32_t points,
                         int32_t value, int32_t dataChecksum)
{
    BLRandom random;
    // The tick count seeds the random numbers and is also a field of the line. Written as a signed
    // number, it turns negative above 2147483647.
    const uint32_t ticks = sys::TickCountMs();
    random.Seed(ticks);
    const int32_t randomA = static_cast<int32_t>(random.NextInt() & 0xFFFFFFu);
    const int32_t randomB = static_cast<int32_t>(random.NextInt() & 0xFFFFFFu);
    const int32_t mode = ResultModeCode(modeValue);
    const std::string language = s_language.GetWideText().ToNarrow().GetText();
    const char* name = playerName.GetText() != nullptr ? playerName.GetText() : "";
    std::string line;
    if (InNetworkGame())
    {
        BLWString title;
        int32_t stars = 0;
        if (const ECampaignProgress* progress = ECampaignProgress::GetInstance())
            progress->GetRankTitle(title, stars);
        // The leading 2 marks the network form, which differs from the form marked 1 by the rank
        // title before the name. The title stays empty when there is no campaign progress. The
        // data checksum is cut to its low 24 bits, so compare it with the same mask.
        line = Format("2,%d,%d,%d,%d,%d,%d,%d,%d,%s,%s,%s", mode, points, value, dataChecksum & 0xFFFFFF,
                      static_cast<int32_t>(ticks), players, randomA, randomB, language.c_str(),
                      title.ToNarrow().GetText(), name);
    }
    else
    {
        line = Format("1,%d,%d,%d,%d,%d,%d,%d,%d,%s,%s", mode, points, value, dataChecksum & 0xFFFFFF,
                      static_cast<int32_t>(ticks), players, randomA, randomB, language.c_str(), name);
    }
    // The checksum covers the line without the comma that joins the two. A reader has to cut off
    // the last four numbers and that comma before computing it again.
    const BLString checksum = ResultLineChecksum(BLString(line.c_str()));
    line += ",";
    line += checksum.GetText();
    return ScrambleResultLine(BLString(line.c_str()));
}

} // namespace resultline

int32_t ComputeDataChecksum()
{
    DataChecksumScanner scanner;
    scanner.Start();
    scanner.AddFiles(BLWString(u"mod:Specs/"), BLWString(u"*.xml"), false, 0);
    BLFileSystem* files = BLFileSystem::GetInstance();
    // The unit file is optional: where it is missing, the checksum rests on the parameter files
    // and the settings.
    if (files != nullptr && files->Exists(BLWString(u"mod:Units/unit.xml"), true))
        scanner.AddFiles(BLWString(u"mod:Units/"), BLWString(u"unit.xml"), false, 0);
    BLRandom random;
    random.Mix(static_cast<uint32_t>(scanner.GetTotal(0)));
    for (const ConsoleVar* var : {&k7_sharpshooter_idletime, &k7_shooter_idletime, &k7_shooter_power,
                                  &k7_shooter_range, &k7_shooter_spread, &k7_tickspersecond})
    {
        const float value = var->GetFloat();
        uint32_t bits = 0;
        // The float's bits are copied rather than its value converted, because a conversion to
        // integer would drop the fraction: 0.25 and 0.5 would both count as 0.
        std::memcpy(&bits, &value, sizeof(bits));
        random.Mix(bits);
    }
    return static_cast<int32_t>(random.NextInt());
}

// The checksum sent is the one that Start stored, so files changed during the game do not alter
// it. Outside network games the player count is 1. Without a running game the map index falls back
// to 0.
BLString EFreeplay::MakeResultLine(const BLString& playerName, int32_t value) const
{
    const QOR::Game* game = RunningGame();
    const int32_t players = game != nullptr && InNetworkGame() ? game->CountPlayers() : 1;
    return resultline::BuildResultLine(game != nullptr ? game->GetFreeplayMap() : 0, players, playerName,
                                       GetPoints(), value, mDataChecksum);
}
