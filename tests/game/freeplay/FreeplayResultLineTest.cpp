// The result line for the high-score service: its fields, its checksum,
// the scramble and the data checksum of the start.

#include "game/actions/ActionSettings.h"
#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayResultLine.h"
#include "ge_baselib/FileSystemTestTree.h"
#include "platform/system/SysTime.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

// Tests assign this before they build a line, which makes the time field predictable. It is a
// global because the tick source is a plain function and cannot carry a value of its own.
uint32_t g_ticks = 1000;
uint32_t FixedTicks()
{
    return g_ticks;
}

// The test's reading of a scrambled line.
std::string Unscramble(const std::string& text)
{
    // The letters a to p stand for 0 to 15 and the low half comes first: "bc" gives 1 | 2 << 4 =
    // 33.
    auto nibble = [](char c) { return static_cast<uint32_t>(c - 'a'); };
    const uint32_t first = nibble(text[0]) | nibble(text[1]) << 4;
    const uint32_t second = nibble(text[2]) | nibble(text[3]) << 4;
    // The first four letters carry the starting state, low byte first: "baca" gives 1 and 2, so
    // the state is 1 + 512 = 513. The text proper therefore starts at letter 4.
    uint32_t state = first | second << 8;
    uint32_t sum = resultline::kScrambleStart;
    uint32_t previous = 0;
    std::string out;
    for (size_t i = 4, index = 0; i + 1 < text.size(); i += 2, ++index)
    {
        // The state has to step before its mixing byte is taken, and the step uses the sum of the
        // characters decoded so far. One wrong character therefore also spoils the steps after it.
        state = resultline::StepScramble(state, sum, static_cast<int32_t>(index));
        const uint32_t c = (nibble(text[i]) | nibble(text[i + 1]) << 4) ^ resultline::MixingByte(state);
        out.push_back(static_cast<char>(c));
        // The sum takes the decoded character plus the one before it. For a line starting "1," it
        // grows by 49 + 0 and then by 44 + 49, 142 in all.
        sum += c + previous;
        previous = c;
    }
    return out;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> out;
    std::stringstream in(line);
    // An empty field between two commas is kept, so "1,,2" gives three fields; a comma at the very
    // end adds none.
    for (std::string field; std::getline(in, field, ',');)
        out.push_back(field);
    return out;
}

class FreeplayResultLineTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices(true);
        // Set last here and taken back first in TearDown, so that FixedTicks does not stay in
        // place for tests that follow.
        sys::SetTickCountSource(FixedTicks);
    }
    void TearDown() override
    {
        sys::SetTickCountSource(nullptr);
        FileSystemTest::TearDown();
    }
};

TEST_F(FreeplayResultLineTest, ScrambledLinesUnscrambleToTheirFieldsAndChecksum)
{
    g_ticks = 1000;
    const std::string a = resultline::BuildResultLine(3, 1, BLString("Ann"), 250, 7, 0x7ABCDEF0).GetText();
    g_ticks = 1400;
    const std::string b = resultline::BuildResultLine(3, 1, BLString("Ann"), 250, 7, 0x7ABCDEF0).GetText();
    EXPECT_NE(a, b) << "time and random numbers differ";
    for (const std::string& scrambled : {a, b})
    {
        for (char c : scrambled)
            ASSERT_TRUE(c >= 'a' && c <= 'p') << scrambled;
        const std::string line = Unscramble(scrambled);
        // Four letters for the starting state and two for each character: a line of 10 characters
        // gives 24 letters.
        EXPECT_EQ(scrambled.size(), 4 + 2 * line.size());
        const std::vector<std::string> f = Fields(line);
        ASSERT_EQ(f.size(), 15u) << line;
        EXPECT_EQ(f[0], "1");
        EXPECT_EQ(f[1], "3") << "no game: the value itself";
        EXPECT_EQ(f[2], "250");
        EXPECT_EQ(f[3], "7");
        // The top byte 0x7A of the argument is dropped, which leaves 0xBCDEF0 = 12377840.
        EXPECT_EQ(f[4], std::to_string(0xBCDEF0)) << "24 bits of the data checksum";
        EXPECT_EQ(f[6], "1");
        EXPECT_LT(std::stol(f[7]), 1 << 24);
        EXPECT_EQ(f[10], "Ann");
        // the last four fields are the checksum of what comes before
        const size_t cut = line.size() - (f[11].size() + f[12].size() + f[13].size() + f[14].size() + 4);
        // The 4 in the cut counts the commas in front of the last four fields. For a tail of
        // ",12,34,5,678" that is 2 + 2 + 1 + 3 + 4 = 12 characters, so the cut lands on the first
        // of those commas and the checksum text begins one further on.
        EXPECT_EQ(resultline::ResultLineChecksum(BLString(line.substr(0, cut).c_str())).GetText(),
                  line.substr(cut + 1));
    }
    EXPECT_EQ(Fields(Unscramble(a))[5], "1000");
    EXPECT_EQ(Fields(Unscramble(b))[5], "1400");
}

TEST_F(FreeplayResultLineTest, ModeCodesAndChecksumsFollowTheirInputs)
{
    struct Case
    {
        int32_t value;
        int32_t code;
    };
    // Without a game, 15 stays as it is while 16 already gains 5, and 40 becomes 45 the same way.
    for (const Case c : {Case{3, 3}, Case{15, 15}, Case{16, 21}, Case{40, 45}})
        EXPECT_EQ(resultline::ResultModeCode(c.value), c.code) << c.value;
    // a freeplay game: its map index + 15
    QOR::Game* game = QOR::Game::Create();
    game->SetFreeplay(true);
    // With a freeplay game present the argument no longer decides the code: 40 would otherwise
    // give 45.
    EXPECT_EQ(resultline::ResultModeCode(40), game->GetFreeplayMap() + 15);
    QOR::Game::Destroy();
    // one changed character changes the checksum
    EXPECT_NE(resultline::ResultLineChecksum(BLString("1,2,3")).GetText(),
              std::string(resultline::ResultLineChecksum(BLString("1,2,4")).GetText()));
    // Empty text still yields four fields, so the number of fields in a line does not depend on
    // its content.
    EXPECT_EQ(std::string(resultline::ResultLineChecksum(BLString("")).GetText()), "0,0,0,0");
}

TEST_F(FreeplayResultLineTest, TheDataChecksumCountsTopLevelSpecsUnitsAndSettings)
{
    WriteFile("game/data/Specs/freeplayparameters.xml", "<a/>");
    WriteFile("game/data/Specs/sub/deep.xml", "<deep/>");
    WriteFile("game/data/Units/unit.xml", "<units/>");
    WriteFile("game/data/Units/Fire/unit.xml", "<fire/>");
    const int32_t first = ComputeDataChecksum();
    // A second run over unchanged files must agree, or the comparisons below would prove nothing.
    EXPECT_EQ(ComputeDataChecksum(), first);
    WriteFile("game/data/Specs/sub/deep.xml", "<deeper/>");
    WriteFile("game/data/Units/Fire/unit.xml", "<firer/>");
    EXPECT_EQ(ComputeDataChecksum(), first) << "subfolders do not count";
    // The new text is as long as the old one, so a checksum built from file sizes alone would miss
    // the change.
    WriteFile("game/data/Units/unit.xml", "<unitz/>");
    const int32_t units = ComputeDataChecksum();
    EXPECT_NE(units, first);
    WriteFile("game/data/Specs/freeplayparameters.xml", "<b/>");
    const int32_t specs = ComputeDataChecksum();
    EXPECT_NE(specs, units);
    const float range = k7_shooter_range.GetFloat();
    k7_shooter_range.SetFloat(range + 1.0f);
    EXPECT_NE(ComputeDataChecksum(), specs);
    // The setting is a global that other tests can read, so it has to go back. The equal checksum
    // afterwards also shows that it depends on current values only.
    k7_shooter_range.SetFloat(range);
    EXPECT_EQ(ComputeDataChecksum(), specs);
}

TEST(FreeplayConsoleTest, StartCommandsChooseTheirSubModeAndFirstWord)
{
    struct Case
    {
        const char* command;
        const char* args;
        int32_t subMode;
        const char16_t* map;
    };
    // A map word matters for "freeplayChallenge" only: without one it starts the endless mode,
    // while "challenge" is a challenge even with no map.
    const Case cases[] = {
        {"freeplay", "", EFreeplay::kEndless, u""},
        {"freeplay", "4100_fp2 extra words", EFreeplay::kEndless, u"4100_fp2"},
        {"freeplayChallenge", "", EFreeplay::kEndless, u""},
        {"freeplayChallenge", "  4100_fp3", EFreeplay::kChallenge, u"4100_fp3"},
        {"freeplay_mp", "4100_fp1", EFreeplay::kNetworkEndless, u"4100_fp1"},
        {"start_challenge_mp", "", EFreeplay::kNetworkChallenge, u""},
        {"challenge", "", EFreeplay::kChallenge, u""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.command) + " " + c.args);
        // Leading blanks are skipped and the word ends at the next blank. Whether a word was found
        // is then an input to the choice of sub-mode, so this comes first.
        const BLWString map = EFreeplay::FirstCommandWord(BLString(c.args));
        EXPECT_TRUE(map == BLWString(c.map));
        EXPECT_EQ(EFreeplay::SubModeOfCommand(c.command, !map.IsEmpty()), c.subMode);
    }
}

} // namespace
