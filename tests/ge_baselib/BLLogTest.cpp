/*
 * Checks how BLLog writes lines to the file named by the fs_logfile setting. The log object is
 * made on first use and deletes an old file at that moment, while the file name is looked up again
 * for each line. The tests therefore set the name before the first GetInstance call.
 */
#include "ge_baselib/BLLog.h"
#include "ge_baselib/BLBaseSettings.h"

#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

// Points fs_logfile into a temporary folder and starts every test with no
// log object, so the first write makes a new one.
class BLLogTest : public ::testing::Test
{
protected:
    // The previous name is kept because the setting is global and outlives the test.
    void SetUp() override
    {
        mPrevious = fs_logfile.GetWideText();
        BLLog::Destroy();
    }
    void TearDown() override
    {
        BLLog::Destroy();
        fs_logfile.SetWideText(mPrevious);
    }

    // An empty argument yields an empty name instead of the folder path, and that switches the log
    // off.
    void UseLog(const std::string& relative)
    {
        const std::string path = relative.empty() ? "" : (mDir.Path() / relative).string();
        fs_logfile.SetText(path.c_str());
    }
    std::string ReadLog(const std::string& relative) const
    {
        return vxtest::ReadFileBytes(mDir.Path() / relative);
    }

    vxtest::TempDir mDir;
    BLWString mPrevious;
};

} // namespace

TEST_F(BLLogTest, EachCallAppendsOneLineAsGiven)
{
    UseLog("run.log");
    // The leading '?' and '!' are written like other characters, and the newline is added by the
    // log.
    EXPECT_EQ(BLLog::GetInstance()->Printf("?Error %d", 7), 0);
    BLLog::GetInstance()->Printf("%s", "!second line");
    BLLog::GetInstance()->Printf("%S and %s", u"wide", "narrow");
    EXPECT_EQ(ReadLog("run.log"), "?Error 7\n!second line\nwide and narrow\n");
}

TEST_F(BLLogTest, CreatingTheLogDeletesTheOldFile)
{
    mDir.Write("run.log", "last run\n");
    UseLog("run.log");
    // Creating the object is enough to delete the file, before a line is written.
    BLLog::GetInstance();
    EXPECT_FALSE(mDir.Exists("run.log"));
    BLLog::GetInstance()->Printf("new run");
    EXPECT_EQ(ReadLog("run.log"), "new run\n");

    // only the creation deletes: a later lookup keeps what is there
    BLLog::GetInstance();
    EXPECT_EQ(ReadLog("run.log"), "new run\n");
}

TEST_F(BLLogTest, EmptyNameDisablesTheLogWithoutTouchingFiles)
{
    mDir.Write("module.log", "keep\n");
    UseLog("");
    EXPECT_EQ(BLLog::GetInstance()->Printf("dropped"), 0);
    EXPECT_EQ(ReadLog("module.log"), "keep\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(mDir.Path()))
        ++entries;
    // Only module.log is there, so the disabled log created no file.
    EXPECT_EQ(entries, 1);
}

TEST_F(BLLogTest, NameIsReadOnEveryCall)
{
    UseLog("a.log");
    BLLog::GetInstance()->Printf("one");
    // The same log object moves to the new file, with no need to destroy it first.
    UseLog("b.log");
    BLLog::GetInstance()->Printf("two");
    EXPECT_EQ(ReadLog("a.log"), "one\n");
    EXPECT_EQ(ReadLog("b.log"), "two\n");
}

TEST_F(BLLogTest, LineThatCannotBeWrittenIsDropped)
{
    // The missing folders are not created, and Printf still returns 0.
    UseLog("missing/folder/run.log");
    EXPECT_EQ(BLLog::GetInstance()->Printf("lost"), 0);
    EXPECT_FALSE(mDir.Exists("missing"));
}

TEST_F(BLLogTest, LongLinesAreCutTo1023Characters)
{
    UseLog("run.log");
    const std::string text(1500, 'x');
    BLLog::GetInstance()->Printf("%s", text.c_str());
    // Of 1,500 characters 1,023 are kept, and the newline comes on top, giving 1,024 bytes.
    EXPECT_EQ(ReadLog("run.log"), std::string(1023, 'x') + "\n");
}
