/*
 * Checks how a screenshot gets its name, and when, where and in which format a key press writes
 * the file. The name functions are called with made-up times, while the fixture's tests press
 * through TakeScreenshot on a small headless renderer and then look at the files, or at the calls
 * a recording writer noted. A press needs a presented frame, so the tests call UpdateScreen first
 * unless they are about the press that has to wait. The folders, the JPEG setting and the writer
 * outlive a single test, so the fixture puts them back.
 */
#include "app/Screenshot.h"
#include "app/AppSettings.h"

#include "ge_baselib/BLFileSystemSettings.h"
#include "platform/kit/KitRenderer.h"
#include "platform/system/SysLocalTime.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The names, not the paths, of what lies directly in the folder; subfolders are not entered. A
// folder that does not exist makes the iterator throw.
std::vector<std::string> FileNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The iterator promises no order, so the names are sorted to give the same list on any file
    // system.
    std::sort(names.begin(), names.end());
    return names;
}

// The calls a test writer saw, and its answers in turn (true once the list
// runs out).
struct WriterLog
{
    struct Call
    {
        std::string path;
        bool jpeg;
        bool presented;
    };
    std::vector<Call> calls;
    std::vector<bool> answers;
};
// Global because the writer is passed as a plain function and has no object to keep its calls in.
// SetUp empties it, and a test with several cases empties it again for each.
WriterLog g_log;

bool RecordingWriter(const std::string& path, bool jpeg, bool presented, std::string& why)
{
    // Taken before the call is added, so it is this call's index in the answers. With the answers
    // {false, true} the first call fails, the second succeeds, and a third would succeed as well.
    const size_t at = g_log.calls.size();
    g_log.calls.push_back({path, jpeg, presented});
    const bool written = at < g_log.answers.size() ? g_log.answers[at] : true;
    if (!written)
        why = "refused by the test (call " + std::to_string(at + 1) + ")";
    return written;
}

// A headless renderer, the screenshot folders in temporary folders, and the
// settings and writer put back at the end.
class ScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old values are read before anything is changed; TearDown writes them back even when
        // a test stops early at a failed ASSERT.
        mOldPictures = fs_screenshotpath.GetWideText();
        mOldUser = fs_savepath.GetWideText();
        mOldJpeg = k7_jpegscreenshots.GetBool();
        // The setting gets a trailing slash, and the tests expect exactly one slash between folder
        // and file name in the resulting path.
        fs_screenshotpath.SetText((mPictures.Str() + "/").c_str());
        fs_savepath.SetText((mUser.Str() + "/").c_str());
        k7_jpegscreenshots.SetBool(false);
        g_log = WriterLog();
    }
    void TearDown() override
    {
        SetScreenshotWriter(nullptr);
        // The name tests that never start the renderer leave it alone here.
        if (mEngine)
            kit::GetRenderer().DeInitEngine();
        fs_screenshotpath.SetWideText(mOldPictures);
        fs_savepath.SetWideText(mOldUser);
        k7_jpegscreenshots.SetBool(mOldJpeg);
    }

    // A fresh headless renderer that has presented nothing yet.
    kit::Renderer& StartEngine()
    {
        kit::Renderer& renderer = kit::GetRenderer();
        // The renderer is shared by the tests, so one left running is shut down first; otherwise a
        // frame presented earlier could satisfy a press that should wait.
        renderer.DeInitEngine();
        renderer.SetBackend(std::make_unique<kit::HeadlessBackend>());
        kit::VideoConfig config;
        config.width = 16;
        config.height = 8;
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // nothing. The flag below is set even after a failure, so TearDown still cleans up.
        EXPECT_TRUE(renderer.InitEngine(config)) << renderer.GetLastError();
        mEngine = true;
        return renderer;
    }

    vxtest::TempDir mPictures;
    vxtest::TempDir mUser;
    BLWString mOldPictures;
    BLWString mOldUser;
    bool mOldJpeg = false;
    bool mEngine = false;
};

} // namespace

TEST(Screenshot, NamesCarryTheLocalDateWithLeadingZerosAndASerialWhenTaken)
{
    sys::LocalTime t;
    t.year = 2026;
    t.month = 3;
    t.day = 7;
    t.hour = 9;
    t.minute = 5;
    t.second = 0;
    struct Case
    {
        const char* folder;
        int month;
        int day;
        int hour;
        bool jpeg;
        int32_t serial;
        const char* name;
    };
    // The minute and second stay at 5 and 0, giving 0500 in every name. Serials 0 and 1 both leave
    // the suffix out; from 2 on it is added without leading zeros, as in -2 and -17.
    const Case cases[] = {
        {"/home/a/Pictures", 3, 7, 9, false, 1, "/home/a/Pictures/vantorix4200-shot-20260307-090500.bmp"},
        {"p", 12, 31, 23, true, 1, "p/vantorix4200-shot-20261231-230500.jpg"},
        {"p", 12, 31, 23, true, 2, "p/vantorix4200-shot-20261231-230500-2.jpg"},
        {"p", 1, 2, 0, false, 17, "p/vantorix4200-shot-20260102-000500-17.bmp"},
        {"p", 1, 2, 0, false, 0, "p/vantorix4200-shot-20260102-000500.bmp"},
    };
    for (const Case& c : cases)
    {
        t.month = c.month;
        t.day = c.day;
        t.hour = c.hour;
        EXPECT_STREQ(MakeScreenshotName(BLString(c.folder), t, c.jpeg, c.serial).GetText(), c.name);
    }
}

TEST_F(ScreenshotTest, TwoPressesInOneSecondWriteTwoFiles)
{
    sys::LocalTime t;
    t.year = 2026;
    t.month = 5;
    t.day = 4;
    const BLString folder(mPictures.Str().c_str());
    const std::string base = "vantorix4200-shot-20260504-000000";
    // The time of day is left at its defaults, which the expected name shows as 000000.
    EXPECT_EQ(std::string(FindFreeScreenshotName(folder, t, false).GetText()),
              mPictures.Str() + "/" + base + ".bmp");
    mPictures.Write(base + ".bmp", "one");
    mPictures.Write(base + "-2.bmp", "two");
    // the other extension is another name
    EXPECT_EQ(std::string(FindFreeScreenshotName(folder, t, true).GetText()),
              mPictures.Str() + "/" + base + ".jpg");
    EXPECT_EQ(std::string(FindFreeScreenshotName(folder, t, false).GetText()),
              mPictures.Str() + "/" + base + "-3.bmp");
    // Takes the remaining serials up to and including the highest one. With no name left the
    // search answers with an empty string instead of a name already in use.
    for (int32_t serial = 3; serial <= kMaxScreenshotSerial; ++serial)
        mPictures.Write(base + "-" + std::to_string(serial) + ".bmp", "x");
    EXPECT_EQ(FindFreeScreenshotName(folder, t, false).Length(), 0);

    // through the key: nothing is overwritten
    vxtest::TempDir fresh;
    // A new folder, so that the count below sees only the files of the three presses.
    fs_screenshotpath.SetText((fresh.Str() + "/").c_str());
    kit::Renderer& renderer = StartEngine();
    renderer.DrawSolidQuad(0, 0, 8, 8, 0xFF00FF00u);
    renderer.UpdateScreen();
    TakeScreenshot(1.0f);
    TakeScreenshot(1.0f);
    TakeScreenshot(1.0f);
    const std::vector<std::string> names = FileNames(fresh.Path());
    // the presses may straddle a second: three files, none lost
    ASSERT_EQ(names.size(), 3u);
    for (const std::string& name : names)
        EXPECT_EQ(vxtest::ReadFileBytes(fresh.Path() / name).substr(0, 2), "BM") << name;
}

TEST_F(ScreenshotTest, FailedWriteIsRetriedOnceFromTheFrameDrawnSoFar)
{
    kit::Renderer& renderer = StartEngine();
    renderer.UpdateScreen();
    struct Case
    {
        std::vector<bool> answers;
        bool jpeg;
        size_t calls;
    };
    // The second column is the JPEG setting, the third the number of writer calls expected. A
    // success ends it after one call; a second refusal is final, so there is no third call.
    const Case cases[] = {
        {{true}, false, 1},
        {{false, true}, true, 2},
        {{false, false}, false, 2},
    };
    SetScreenshotWriter(RecordingWriter);
    for (const Case& c : cases)
    {
        g_log = WriterLog();
        g_log.answers = c.answers;
        k7_jpegscreenshots.SetBool(c.jpeg);
        TakeScreenshot(1.0f);
        ASSERT_EQ(g_log.calls.size(), c.calls);
        EXPECT_TRUE(g_log.calls[0].presented);
        EXPECT_EQ(g_log.calls[0].jpeg, c.jpeg);
        // rfind with position 0 can only match at the very start, so this tests the beginning of
        // the path; the date after it depends on the clock.
        EXPECT_EQ(g_log.calls[0].path.rfind(mPictures.Str() + "/vantorix4200-shot-", 0), 0u);
        if (c.calls == 2)
        {
            // the same name and format, the last argument false
            EXPECT_EQ(g_log.calls[1].path, g_log.calls[0].path);
            EXPECT_EQ(g_log.calls[1].jpeg, c.jpeg);
            EXPECT_FALSE(g_log.calls[1].presented);
        }
    }
    // a release or no value takes nothing
    g_log = WriterLog();
    TakeScreenshot(0.0f);
    TakeScreenshot(-1.0f);
    EXPECT_TRUE(g_log.calls.empty());
}

// Follows one waiting press through its states: pending after the press, still pending when told
// of a presentation that has not happened, then written and cleared after the first real frame.
TEST_F(ScreenshotTest, PressBeforeTheFirstPresentedFrameIsTakenAtThatFrame)
{
    kit::Renderer& renderer = StartEngine();
    TakeScreenshot(1.0f);
    EXPECT_TRUE(IsScreenshotPending());
    EXPECT_TRUE(std::filesystem::is_empty(mPictures.Path()));
    // a second early press is the same one picture
    TakeScreenshot(1.0f);
    OnScreenPresented(); // nothing presented yet: it keeps waiting
    EXPECT_TRUE(IsScreenshotPending());

    renderer.DrawSolidQuad(0, 0, 8, 8, 0xFF0000FFu);
    renderer.UpdateScreen();
    OnScreenPresented();
    EXPECT_FALSE(IsScreenshotPending());
    std::vector<std::string> names = FileNames(mPictures.Path());
    ASSERT_EQ(names.size(), 1u);
    const std::string bmp = vxtest::ReadFileBytes(mPictures.Path() / names[0]);
    // A 54-byte header, then 8 rows of 16 pixels at 3 bytes. A row is 48 bytes, already a multiple
    // of 4, so BMP adds no padding: 54 + 384 = 438 bytes.
    ASSERT_EQ(bmp.size(), 54u + 16u * 3u * 8u);
    // the first presented frame's red quad: bottom-left pixel, blue green red
    EXPECT_EQ(static_cast<uint8_t>(bmp[54 + 2]), 255);

    // later frames take nothing more without a press
    renderer.UpdateScreen();
    OnScreenPresented();
    EXPECT_EQ(FileNames(mPictures.Path()).size(), 1u);
}

TEST_F(ScreenshotTest, PressWritesTheLastFrameIntoThePicturesFolderElseTheUserFolder)
{
    kit::Renderer& renderer = StartEngine();
    renderer.DrawSolidQuad(0, 0, 8, 8, 0xFF00FF00u);
    renderer.UpdateScreen();

    TakeScreenshot(1.0f);
    const std::vector<std::string> shots = FileNames(mPictures.Path());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].rfind("vantorix4200-shot-", 0), 0u);
    // Any date gives a name of the same length, so an equal length shows that the first picture
    // carries no serial.
    EXPECT_EQ(shots[0].size(), std::string("vantorix4200-shot-20260307-090500.bmp").size());
    EXPECT_EQ(std::filesystem::path(shots[0]).extension(), ".bmp");
    EXPECT_EQ(vxtest::ReadFileBytes(mPictures.Path() / shots[0]).substr(0, 2), "BM");

    // without a pictures folder the user folder takes it, as JPEG
    fs_screenshotpath.SetText("");
    k7_jpegscreenshots.SetBool(true);
    TakeScreenshot(1.0f);
    bool jpeg = false;
    for (const std::string& name : FileNames(mUser.Path()))
        jpeg = jpeg || std::filesystem::path(name).extension() == ".jpg";
    EXPECT_TRUE(jpeg);
}
