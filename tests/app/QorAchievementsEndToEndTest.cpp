// The real program off-screen with an achievements file of its own user
// folder, driven only through the kit's mouse: the main menu's
// achievements pair opens the achievements page, which shows the picture
// of the one unlocked achievement where the layout puts it and hides the
// locked one beside it. Without a usable EGL driver the checks are skipped.

#include "JpegPicture.h"
#include "ProgramTestHome.h"
#include "support/OffscreenGL.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using Shot = apptest::Picture;

bool Near(const uint8_t* p, int r, int g, int b, int tolerance)
{
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

} // namespace

TEST(AchievementsEndToEnd, ThePageShowsTheUnlockedPictureOnly)
{
    namespace fs = std::filesystem;
    apptest::ProgramFolder folder("achv", false);
    folder.env["VX_KIT_BACKEND"] = "offscreen";
    // the screen is the virtual screen: layout units are pixels
    folder.env["VX_KIT_DESKTOP"] = "1024x768";
    fs::create_directories(folder.UserFolder());
    std::ofstream(folder.UserFolder() / "achievements.xml")
        << "<?xml version=\"1.0\"?>\n<Achievements><Achievement_1 achieved=\"1\"/>"
           "<Achievement_2 achieved=\"0\"/></Achievements>\n";
    // the achievements bar of the main menu lies at 272..572 x 284..320
    const int status =
        folder.Finish(folder.Start(300, std::string(apptest::kSkipStartupVideos) +
                                            ",60:Move=422;302,80:MouseLeft,81:Move=423;302,280:PrintScreen"));
    const std::string errors = vxtest::ReadFileBytes(folder.Errors());
    if (status == 1 && vxtest::SaysOffscreenCannotStart(errors))
        return vxtest::EndWithoutOffscreen(errors);
    ASSERT_EQ(status, 0) << errors;
    std::vector<fs::path> shots;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Dir().Path()))
    {
        if (entry.path().extension() == ".jpg" && entry.path().string().find("/prog/") == std::string::npos)
            shots.push_back(entry.path());
    }
    ASSERT_EQ(shots.size(), 1u);
    Shot shot;
    ASSERT_TRUE(apptest::DecodeJpeg(vxtest::ReadFileBytes(shots[0]), shot));
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);

    // the page (900 x 560) stands centred at (62, 104); its right panel at
    // (300, 20) holds the pictures, 64 x 64 from (8, 8), 72 apart: the
    // first (48, 96, 144) shows, the second (104, 192, 40) is locked
    int first = 0;
    int second = 0;
    for (int y = 140; y < 190; y += 4)
    {
        for (int x = 378; x < 428; x += 4)
        {
            first += Near(shot.At(x, y), 48, 96, 144, 30) ? 1 : 0;
            second += Near(shot.At(x + 72, y), 104, 192, 40, 30) ? 1 : 0;
        }
    }
    EXPECT_GT(first, 100) << "the unlocked picture";
    EXPECT_EQ(second, 0) << "the locked one is hidden";
}
