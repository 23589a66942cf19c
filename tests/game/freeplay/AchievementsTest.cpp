// The achievements record: the numbers it knows, the file it reads (groups,
// text ids, the counters, damaged and missing files), the file it writes on
// every unlock and the committed sample.

#include "game/freeplay/EAchievements.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/FileSystemTestTree.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{

constexpr const char* kFile = "save:achievements.xml";

// An empty text may give a null pointer, from which a std::string must not be built; it becomes ""
// instead.
std::string Narrow(const BLString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// The text as UTF-16 little-endian with the byte-order mark.
std::string Utf16(const std::string& text)
{
    // Each character becomes its own byte followed by a zero byte, "A" for instance 41 00. That is
    // right for ASCII only, which is all these tests pass in.
    std::string out = "\xFF\xFE";
    for (char c : text)
    {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

class AchievementsRecordTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices();
    }

    // The attribute of the root's child; nullopt without the child.
    static std::optional<int32_t> Attribute(const std::string& element, const char* attribute)
    {
        BLXmlDocument document;
        if (!document.LoadFile(u"save:achievements.xml"))
            return std::nullopt;
        const BLXmlElement* root = document.RootElement();
        const BLXmlElement* child = root != nullptr ? root->FirstChildElement(element.c_str()) : nullptr;
        int32_t value = -99;
        if (child == nullptr || child->Attribute(attribute, &value) == nullptr)
            return std::nullopt;
        return value;
    }
};

// Numbers count from 0 and the elements in the file from 1: number 37 is Achievement_38.
TEST_F(AchievementsRecordTest, NumbersAboveThirtySevenAreNoAchievements)
{
    EAchievements record;
    ASSERT_TRUE(record.Load());
    const std::optional<std::string> before = ReadUrl(kFile);
    ASSERT_TRUE(before.has_value());

    record.Unlock(38);
    record.Unlock(1000);
    EXPECT_FALSE(record.IsUnlocked(38));
    EXPECT_EQ(ReadUrl(kFile), before) << "nothing written";
    for (uint32_t number = 0; number < EAchievements::kCount; ++number)
        EXPECT_FALSE(record.IsUnlocked(number)) << number;
    // A number out of range yields the first entry, so the caller still gets a valid reference.
    // 4000000000 would be negative as a signed 32-bit value, so it also shows that the bound is
    // checked without a sign.
    EXPECT_EQ(&record.GetEntry(38), &record.GetEntry(0));
    EXPECT_EQ(&record.GetEntry(4000000000u), &record.GetEntry(0));
    // 37 is the last one
    record.Unlock(37);
    EXPECT_TRUE(record.IsUnlocked(37));
    EXPECT_EQ(Attribute("Achievement_38", "achieved"), 1);
}

// Until Load has run, an unlock changes the memory alone and Save reports failure. Load then finds
// no file and writes the state it already has, so the early unlock of number 3 appears as
// Achievement_4.
TEST_F(AchievementsRecordTest, BeforeLoadingNothingIsWritten)
{
    EAchievements record;
    record.Unlock(3);
    EXPECT_TRUE(record.IsUnlocked(3));
    EXPECT_FALSE(record.Save());
    EXPECT_FALSE(ReadUrl(kFile).has_value());
    // the first load finds no file: the fresh one holds the unlock
    ASSERT_TRUE(record.Load());
    EXPECT_EQ(Attribute("Achievement_4", "achieved"), 1);
    EXPECT_TRUE(record.IsUnlocked(3));
}

TEST_F(AchievementsRecordTest, AMissingFileIsReplacedByAFreshOneAndReadBack)
{
    EAchievements record;
    ASSERT_TRUE(record.Load());
    EXPECT_EQ(record.GetPath(), BLWString(u"save:achievements.xml"));
    const std::optional<std::string> written = ReadUrl(kFile);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->substr(0, 2), "\xFF\xFE");
    for (uint32_t number = 0; number < EAchievements::kCount; ++number)
        EXPECT_EQ(Attribute("Achievement_" + std::to_string(number + 1), "achieved"), 0) << number;
    // Together with the loop above this fixes the count: elements 1 to 38 and no more.
    EXPECT_FALSE(Attribute("Achievement_39", "achieved").has_value());
    EXPECT_EQ(Attribute("value3", "value"), 0);
    // read back: every entry has its group and its ids
    EXPECT_EQ(record.GetEntry(37).mGroup, 30);
    EXPECT_EQ(Narrow(record.GetEntry(37).mTitleId), "Title_Achievement_38");
}

TEST_F(AchievementsRecordTest, TheFileGivesStatesGroupsIdsAndCounters)
{
    std::string body = "<Achievements>";
    for (uint32_t number = 0; number < EAchievements::kCount; ++number)
    {
        // Number 4 gets no element, to show what an entry looks like that the file does not
        // mention: not achieved, group -1 and empty ids.
        if (number == 4)
            continue;
        // "achieved" other than 1 is not achieved; 1 is
        const char* state = number == 1 ? "2" : number == 2 ? "true" : number % 3 == 0 ? "1" : "0";
        // Apart from the special values for 1 and 2, the multiples of 3 are achieved: 0 and 3 are,
        // while 5 leaves a remainder of 2 and is not.
        body += "<Achievement_" + std::to_string(number + 1) + " achieved=\"" + state + "\"/>";
    }
    body += "<value1 value=\"42\"/><value2 value=\"7\"/><value3 value=\"262143\"/></Achievements>";
    ASSERT_TRUE(WriteUrl(kFile, Utf16(body)));

    EAchievements record;
    ASSERT_TRUE(record.Load());
    const EAchievements::Entry& missing = record.GetEntry(4);
    EXPECT_FALSE(missing.mAchieved);
    EXPECT_EQ(missing.mGroup, -1);
    EXPECT_TRUE(missing.mTitleId.IsEmpty());
    EXPECT_TRUE(missing.mDescriptionId.IsEmpty());

    EXPECT_TRUE(record.IsUnlocked(0));
    EXPECT_FALSE(record.IsUnlocked(1)) << "2 is not 1";
    EXPECT_FALSE(record.IsUnlocked(2)) << "true is not 1";
    EXPECT_TRUE(record.IsUnlocked(3));
    EXPECT_FALSE(record.IsUnlocked(5));
    EXPECT_EQ(Narrow(record.GetEntry(12).mTitleId), "Title_Achievement_13");
    EXPECT_EQ(Narrow(record.GetEntry(12).mDescriptionId), "Text_Achievement_13");
    // The first and last number of each group. A group is named by its first number, and the sizes
    // differ: 0 to 11 is twelve entries, 30 to 37 eight, the three between have six each.
    const std::pair<uint32_t, int32_t> groups[] = {{0, 0},   {11, 0},  {12, 12}, {17, 12}, {18, 18},
                                                   {23, 18}, {24, 24}, {29, 24}, {30, 30}, {37, 30}};
    for (const auto& [number, group] : groups)
        EXPECT_EQ(record.GetEntry(number).mGroup, group) << number;
    EXPECT_EQ(record.mSinglePlayerSolved, 42);
    EXPECT_EQ(record.mMultiplayerSolved, 7);
    EXPECT_EQ(record.mClassMask, 262143);
}

TEST_F(AchievementsRecordTest, ADamagedFileIsReplacedByAFreshOne)
{
    // The third text needs its length of 12 spelled out: it begins with a zero byte, and without
    // the length the string would end there and be empty. The second one breaks off after an
    // achieved entry, which must not be taken over.
    const std::string damaged[] = {
        "",
        Utf16("<Achievements><Achievement_1 achieved=\"1\""),
        std::string("\x00\x01\x02\xFF garbage", 12),
        Utf16("no markup at all"),
    };
    for (const std::string& bytes : damaged)
    {
        SCOPED_TRACE(bytes.size());
        ASSERT_TRUE(WriteUrl(kFile, bytes));
        EAchievements record;
        // Set before loading, so it shows that a file that cannot be parsed leaves the record
        // alone and that the fresh file is written from it.
        record.mSinglePlayerSolved = 5;
        ASSERT_TRUE(record.Load());
        EXPECT_FALSE(record.IsUnlocked(0));
        EXPECT_EQ(record.mSinglePlayerSolved, 5) << "the record keeps its state";
        EXPECT_EQ(Attribute("Achievement_1", "achieved"), 0);
        EXPECT_EQ(Attribute("value1", "value"), 5);
    }
}

TEST_F(AchievementsRecordTest, EveryUnlockRewritesTheFileAndAReUnlockWritesItUnchanged)
{
    EAchievements record;
    ASSERT_TRUE(record.Load());
    record.Unlock(17);
    const std::optional<std::string> first = ReadUrl(kFile);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(Attribute("Achievement_18", "achieved"), 1);

    // spoil the file: the second unlock of the same number writes it again
    ASSERT_TRUE(WriteUrl(kFile, "spoilt"));
    record.Unlock(17);
    EXPECT_EQ(ReadUrl(kFile), first);
}

TEST_F(AchievementsRecordTest, EveryEntryAndCounterComesBackFromTheFile)
{
    EAchievements record;
    ASSERT_TRUE(record.Load());
    for (uint32_t number : {0u, 11u, 12u, 18u, 26u, 35u, 36u, 37u})
        record.Unlock(number);
    // The counters are plain fields, and setting them writes nothing. The unlocks above wrote the
    // file with the old values, so Save has to follow.
    record.mSinglePlayerSolved = 100;
    record.mMultiplayerSolved = 64;
    // A mixed pattern of 18 bits with the highest one set, so a mask cut short or altered on the
    // way would not compare equal.
    record.mClassMask = 0x2A5A5;
    ASSERT_TRUE(record.Save());

    EAchievements again;
    ASSERT_TRUE(again.Load());
    for (uint32_t number = 0; number < EAchievements::kCount; ++number)
        EXPECT_EQ(again.IsUnlocked(number), record.IsUnlocked(number)) << number;
    EXPECT_EQ(again.mSinglePlayerSolved, 100);
    EXPECT_EQ(again.mMultiplayerSolved, 64);
    EXPECT_EQ(again.mClassMask, 0x2A5A5);

    // the committed sample is this file
    const std::optional<std::string> made = ReadUrl(kFile);
    ASSERT_TRUE(made.has_value());
    EXPECT_TRUE(vxtest::MatchesCommittedSample(vxtest::SourceDir() / "data/records/achievements.xml", *made));
}

} // namespace
