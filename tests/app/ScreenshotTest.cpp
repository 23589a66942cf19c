#include "app/Screenshot.h"
#include "app/AppSettings.h"

#include "ge_baselib/BLFileSystemSettings.h"
#include "platform/kit/KitRenderer.h"
#include "platform/system/SysLocalTime.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

TEST(Screenshot, NamesCarryTheLocalDateWithLeadingZeros)
{
    sys::LocalTime t;
    t.year = 2026;
    t.month = 3;
    t.day = 7;
    t.hour = 9;
    t.minute = 5;
    t.second = 0;
    EXPECT_STREQ(MakeScreenshotName(BLString("/home/a/Pictures"), t, false).GetText(),
                 "/home/a/Pictures/vantorix4200-shot-20260307-090500.bmp");
    t.month = 12;
    t.day = 31;
    t.hour = 23;
    EXPECT_STREQ(MakeScreenshotName(BLString("p"), t, true).GetText(),
                 "p/vantorix4200-shot-20261231-230500.jpg");
}

TEST(Screenshot, PressWritesTheLastFrameIntoThePicturesFolderElseTheUserFolder)
{
    vxtest::TempDir pictures;
    vxtest::TempDir user;
    const BLWString oldPictures = fs_screenshotpath.GetWideText();
    const BLWString oldUser = fs_savepath.GetWideText();
    fs_screenshotpath.SetText((pictures.Str() + "/").c_str());
    fs_savepath.SetText((user.Str() + "/").c_str());
    k7_jpegscreenshots.SetBool(false);

    kit::Renderer& renderer = kit::GetRenderer();
    renderer.SetBackend(std::make_unique<kit::HeadlessBackend>());
    kit::VideoConfig config;
    config.width = 16;
    config.height = 8;
    ASSERT_TRUE(renderer.InitEngine(config)) << renderer.GetLastError();
    renderer.DrawSolidQuad(0, 0, 8, 8, 0xFF00FF00u);
    renderer.UpdateScreen();

    TakeScreenshot(-1.0f); // a release takes nothing
    EXPECT_TRUE(std::filesystem::is_empty(pictures.Path()));
    TakeScreenshot(1.0f);
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(pictures.Path()))
        shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u);
    const std::string name = shots[0].filename().string();
    EXPECT_EQ(name.rfind("vantorix4200-shot-", 0), 0u);
    EXPECT_EQ(name.size(), std::string("vantorix4200-shot-20260307-090500.bmp").size());
    EXPECT_EQ(shots[0].extension(), ".bmp");
    EXPECT_EQ(vxtest::ReadFileBytes(shots[0]).substr(0, 2), "BM");

    // without a pictures folder the user folder takes it, as JPEG
    fs_screenshotpath.SetText("");
    k7_jpegscreenshots.SetBool(true);
    TakeScreenshot(1.0f);
    bool jpeg = false;
    for (const auto& entry : std::filesystem::directory_iterator(user.Path()))
        jpeg = jpeg || entry.path().extension() == ".jpg";
    EXPECT_TRUE(jpeg);

    renderer.DeInitEngine();
    fs_screenshotpath.SetWideText(oldPictures);
    fs_savepath.SetWideText(oldUser);
}
