// The real program off-screen, driven only through the kit's mouse: the
// main menu's campaign pair opens the campaign menu over a campaign with
// progress, and its screenshot shows the menu's mission list, one row per
// unlocked mission with its medal, in place of the main menu. Without a usable EGL driver the picture checks
// are skipped.

#include "JpegPicture.h"
#include "ProgramTestHome.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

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

TEST(CampaignMenuEndToEnd, TheCampaignPairOpensTheMenuWithItsMissionList)
{
    namespace fs = std::filesystem;
    apptest::ProgramFolder folder("camp", false);
    folder.env["VX_KIT_BACKEND"] = "offscreen";
    // the screen is the virtual screen: layout units are pixels
    folder.env["VX_KIT_DESKTOP"] = "1024x768";
    // missions 1 and 2 played: the list holds them and mission 3
    fs::create_directories(folder.UserFolder());
    std::ofstream(folder.UserFolder() / "campaignprogress.xml")
        << "<?xml version=\"1.0\"?>\n<progress><missions>"
           "<mission index=\"1\" score=\"100\" efficiency=\"50.000000\" missionmedal=\"1\" "
           "questSolved=\"0\"/>"
           "<mission index=\"2\" score=\"100\" efficiency=\"87.500000\" missionmedal=\"3\" "
           "questSolved=\"0\"/>"
           "</missions></progress>\n";
    // the campaign bar of the layout lies at 272..572 x 134..170
    const int status =
        folder.Finish(folder.Start(260, std::string(apptest::kSkipStartupVideos) +
                                            ",60:Move=422;152,80:MouseLeft,81:Move=423;152,250:PrintScreen"));
    const std::string errors = vxtest::ReadFileBytes(folder.Errors());
    if (status == 1 && errors.find("offscreen renderer cannot start") != std::string::npos)
        GTEST_SKIP() << "no off-screen OpenGL here: " << errors;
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

    // the campaign menu's mission panel (20, 24, 32) stands right of its
    // buttons; its rows (40, 40, 48) step down 36 units from 174: missions
    // 1 and 2 and the first one never completed, then the panel again
    auto panelAt = [&](int x, int y) { return Near(shot.At(x, y), 20, 24, 32, 14); };
    for (const auto& [x, y] : {std::pair{470, 200}, {930, 200}, {500, 600}, {900, 600}, {700, 400}})
        EXPECT_TRUE(panelAt(x, y)) << x << "," << y;
    for (int row = 0; row < 4; ++row)
    {
        const uint8_t* p = shot.At(490, 174 + 36 * row + 17);
        EXPECT_EQ(Near(p, 40, 40, 48, 14), row < 3) << "row " << row;
    }
    // the gold medal (232, 192, 40) on the first row, the bronze one (176,
    // 104, 48) on the second, none on the third
    EXPECT_TRUE(Near(shot.At(900, 174 + 17), 232, 192, 40, 30));
    EXPECT_TRUE(Near(shot.At(900, 210 + 17), 176, 104, 48, 30));
    EXPECT_FALSE(Near(shot.At(900, 246 + 17), 176, 104, 48, 30));
    // the main menu's campaign bar (176, 32, 24) is gone from its place
    const uint8_t* bar = shot.At(422, 152);
    EXPECT_FALSE(bar[0] > 150 && bar[1] < 80) << "the main menu still shows";
}
