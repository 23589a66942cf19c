/*
 * Checks how a MissionInfoReader loads a mission's XML file and hands out typed values by element
 * name. The fixture writes four files before each test: the committed sample, one with another
 * root element, one in UTF-16 and a damaged one. The first test takes one reader through reads
 * before and after its load, checking LastFailed beside the values; the second checks that a
 * refused file leaves the reader empty and free to load again.
 */
#include "game/missions/MissionInfoReader.h"
#include "ge_baselib/FileSystemTestTree.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

class MissionInfoReaderTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices(true);
        std::filesystem::create_directories(Path("game/data/specs/missions"));
        WriteFile("game/data/specs/missions/sample.xml",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/specs/missions/mission_sample.xml"));
        WriteFile("game/data/specs/missions/other.xml",
                  "<?xml version=\"1.0\"?>\n<mission><a value=\"1\"/></mission>\n");
        // UTF-16LE with its mark: a character above U+00FF
        const std::u16string wide = u"<missioninfo><wide value=\"x\u0141y\"/></missioninfo>";
        std::string bytes("\xFF\xFE");
        for (char16_t unit : wide)
        {
            // Low byte first, the order the FF FE mark announces: U+0141 is written as 0x41, then
            // 0x01.
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        WriteFile("game/data/specs/missions/wide.xml", bytes);
        // The a element is never closed, so the root's end tag does not match and the XML is not
        // well-formed.
        WriteFile("game/data/specs/missions/broken.xml", "<missioninfo><a value=\"1\"></missioninfo");
    }
};

TEST_F(MissionInfoReaderTest, ReadsTypedValuesAndTellsMissingOnes)
{
    MissionInfoReader reader;
    EXPECT_EQ(reader.GetInt("duration"), 0);
    EXPECT_TRUE(reader.LastFailed());
    EXPECT_TRUE(reader.GetString("name").IsEmpty());

    ASSERT_TRUE(reader.Load("sample.xml"));
    EXPECT_EQ(reader.GetInt("duration"), 600);
    // A read that succeeds clears the failure left by the reads before the load.
    EXPECT_FALSE(reader.LastFailed());
    // A stored zero and a missing value both read as 0; only LastFailed tells them apart.
    EXPECT_EQ(reader.GetInt("zero"), 0);
    EXPECT_FALSE(reader.LastFailed());
    EXPECT_EQ(reader.GetInt("mixed"), 12);
    EXPECT_FLOAT_EQ(reader.GetFloat("exponent"), 15.0f);
    EXPECT_EQ(reader.GetInt("twice"), 1); // the first element of a name
    EXPECT_EQ(reader.GetString("text"), BLString("two words"));
    EXPECT_EQ(reader.GetAttribute("duration", "unit"), BLString("s"));
    EXPECT_FALSE(reader.LastFailed());
    EXPECT_TRUE(reader.GetAttribute("duration", "none").IsEmpty());
    EXPECT_TRUE(reader.LastFailed());
    EXPECT_FLOAT_EQ(reader.GetFloat("novalue"), 0.0f);
    EXPECT_TRUE(reader.LastFailed());
    EXPECT_EQ(reader.GetInt("missing"), 0);
    EXPECT_TRUE(reader.LastFailed());

    MissionInfoReader wide;
    ASSERT_TRUE(wide.Load("wide.xml"));
    EXPECT_EQ(wide.GetString("wide"), BLString("xAy")); // U+0141 keeps 0x41

    // a second file is refused and the first kept
    EXPECT_FALSE(reader.Load("other.xml"));
    EXPECT_EQ(reader.GetInt("duration"), 600);
}

TEST_F(MissionInfoReaderTest, AnotherRootOrADamagedFileDoesNotLoad)
{
    for (const char* name : {"other.xml", "broken.xml", "absent.xml"})
    {
        SCOPED_TRACE(name);
        // A new reader each round: the round ends with a loaded one, which would refuse the next
        // file.
        MissionInfoReader reader;
        EXPECT_FALSE(reader.Load(name));
        EXPECT_FALSE(reader.IsLoaded());
        // other.xml does hold an a element with the value 1, so the 0 shows that nothing of a
        // refused file can be read.
        EXPECT_EQ(reader.GetInt("a"), 0);
        EXPECT_TRUE(reader.LastFailed());
        // a failed load leaves the reader free for another file
        EXPECT_TRUE(reader.Load("sample.xml"));
    }
}

} // namespace
