// The data checksum: equal trees give equal totals, a changed byte another;
// at most 10000 bytes per step; the blocking read; mission speed and the
// editor.

#include "game/world/DataChecksum.h"
#include "game/controller/Game.h"
#include "game/scene/EditorHooks.h"
#include "ge_baselib/FileSystemTestTree.h"

namespace
{

class DataChecksumTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices(true);
    }
    void TearDown() override
    {
        // The hooks are cleared first: a test may leave one that captures a local by reference,
        // and that local is already gone when TearDown runs.
        GetEditorHooks() = EditorHooks();
        GetDataChecksumHooks() = DataChecksumHooks();
        QOR::Game::Destroy();
        DataChecksum::Destroy();
        FileSystemTest::TearDown();
    }
    // Four of the five files count: the map, both prototypes and the xml spec. The map's 25000
    // bytes need more than one step, and the empty prototype covers a file without data.
    void WriteTree(const std::string& specText)
    {
        WriteFile("game/data/Maps/4100_fp1.k7m", std::string(25000, 'm'));
        WriteFile("game/data/Prototypes/Objects/Misc/a.k7p", "prototype a");
        WriteFile("game/data/Prototypes/b.k7p", "");
        WriteFile("game/data/Specs/one.xml", specText);
        WriteFile("game/data/Specs/skip.txt", "not counted");
    }
    // Starts a scan and lets Get(0) run it to its end, so no Step calls are needed; a later call
    // scans the files as they are then.
    int32_t Total()
    {
        DataChecksum* checksum = DataChecksum::Create();
        EXPECT_TRUE(checksum->Start());
        return checksum->Get(0);
    }
};

TEST_F(DataChecksumTest, EqualTreesAgreeAndOneByteChangesTheTotal)
{
    WriteTree("<specs/>");
    const int32_t first = Total();
    EXPECT_EQ(Total(), first);
    WriteFile("game/data/Specs/skip.txt", "changed, still not counted");
    EXPECT_EQ(Total(), first);
    // The new text is as long as the old, so the totals can differ only through the content, not
    // through a file size.
    WriteTree("<specz/>");
    EXPECT_NE(Total(), first);
    EXPECT_EQ(DataChecksum::GetInstance()->Get(1), 0);
    EXPECT_EQ(DataChecksum::GetInstance()->Get(2), 0);
}

TEST_F(DataChecksumTest, StepsReadTenThousandBytesAndAWholeBlockEndsInTheNextStep)
{
    WriteFile("game/data/Specs/block.xml", std::string(20000, 'x'));
    DataChecksumScanner scanner;
    ASSERT_TRUE(scanner.Start());
    scanner.AddFiles(BLWString(u"mod:Specs/"), BLWString(u"*.xml"), false, 0);
    // The same file is added again with another last argument; the count stays 1, so a queued file
    // is not queued twice.
    scanner.AddFiles(BLWString(u"mod:Specs/"), BLWString(u"*.xml"), false, 1);
    EXPECT_EQ(scanner.GetPendingFileCount(), 1);
    scanner.Step();
    scanner.Step();
    // 20000 bytes read; the file ends only with the read that returns none
    EXPECT_EQ(scanner.GetPendingFileCount(), 1);
    EXPECT_FALSE(scanner.IsDone());
    scanner.Step();
    EXPECT_TRUE(scanner.IsDone());
    EXPECT_EQ(scanner.GetPendingFileCount(), 0);
    // a scanner never started has nothing to finish
    DataChecksumScanner idle;
    EXPECT_EQ(idle.GetTotal(0), 0);
}

TEST_F(DataChecksumTest, GetFinishesAtOnceMissionsHoldItAndTheEditorCancels)
{
    WriteTree("<specs/>");
    const int32_t expected = Total();
    DataChecksum* checksum = DataChecksum::GetInstance();
    int hidden = 0;
    // Counts blocking scans: the first Get finds work left and calls the hook, the second finds a
    // finished total and must not.
    GetDataChecksumHooks().beforeBlockingScan = [&hidden] { ++hidden; };
    ASSERT_TRUE(checksum->Start());
    EXPECT_EQ(checksum->Get(0), expected);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(checksum->Get(0), expected);
    EXPECT_EQ(hidden, 1);

    QOR::Game::Create()->SetMission(new EMission());
    k7_gamespeed.SetFloat(1.0f);
    ASSERT_TRUE(checksum->Start());
    // At speed 1 the mission holds the scan, so five steps leave all four files pending; at 0.5
    // ten steps are enough to finish.
    for (int k = 0; k < 5; ++k)
        checksum->Step();
    EXPECT_EQ(checksum->GetScanner().GetPendingFileCount(), 4);
    k7_gamespeed.SetFloat(0.5f);
    for (int k = 0; k < 10; ++k)
        checksum->Step();
    EXPECT_TRUE(checksum->GetScanner().IsDone());
    EXPECT_EQ(checksum->Get(0), expected);
    k7_gamespeed.SetFloat(1.0f);
    QOR::Game::Destroy();

    GetEditorHooks().editorExists = [] { return true; };
    ASSERT_TRUE(checksum->Start());
    // With an editor one step ends the scan, and the total reads 0 instead of the expected sum.
    checksum->Step();
    EXPECT_TRUE(checksum->GetScanner().IsDone());
    EXPECT_EQ(checksum->Get(0), 0);
}

} // namespace
