// The real program on the off-screen backend at the virtual screen's size
// (layout units are pixels), its own user folders and input only through
// the kit's mouse and keyboard: the main menu's bars, labels and version
// text where the layout puts them, the credits column scrolling, and Quit
// answered OK ending the program.
// Without a usable EGL driver the checks are skipped.

#include "JpegPicture.h"
#include "ProgramTestHome.h"
#include "support/OffscreenGL.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

using Shot = apptest::Picture;

struct MenuRun
{
    int status = -1;
    std::string errors;
    std::vector<Shot> shots;
    bool skipped = false;
};

// Runs the program with the frame limit (0: until it ends by itself) and
// the script; the screenshots in the order they were taken.
MenuRun RunMenu(const std::string& tag, int frames, const std::string& script,
                const std::string& settings = "")
{
    apptest::ProgramFolder folder(tag, false);
    folder.env["VX_KIT_BACKEND"] = "offscreen";
    folder.env["VX_KIT_DESKTOP"] = "1024x768";
    if (!settings.empty())
    {
        fs::create_directories(folder.UserFolder());
        std::ofstream(folder.Settings()) << settings;
    }
    MenuRun run;
    run.status = folder.Finish(folder.Start(frames, script));
    run.errors = vxtest::ReadFileBytes(folder.Errors());
    if (run.status == 1 && vxtest::SaysOffscreenCannotStart(run.errors))
    {
        run.skipped = true;
        return run;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Dir().Path()))
    {
        if (entry.path().extension() == ".jpg" && entry.path().string().find("/prog/") == std::string::npos)
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b)
              { return fs::last_write_time(a) < fs::last_write_time(b); });
    for (const fs::path& file : files)
    {
        Shot shot;
        if (apptest::DecodeJpeg(vxtest::ReadFileBytes(file), shot))
            run.shots.push_back(std::move(shot));
    }
    return run;
}

bool Bright(const uint8_t* p, int least)
{
    return p[0] >= least && p[1] >= least && p[2] >= least;
}

// Pixels of the rectangle for which the test holds.
template <typename Test>
int Count(const Shot& shot, int left, int top, int right, int bottom, Test test)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += test(shot.At(x, y)) ? 1 : 0;
    return count;
}

// The menu box (600 x 560) stands centred: its left top corner at (212,
// 104). The bars are 300 wide from the box's x 60; the upper ones stand
// at y 30, 80, 130, 180, the lower ones (options, mods, checkpatch,
// credits, quit) from y 290 in steps of 45.
constexpr int kBoxX = 212;
constexpr int kBoxY = 104;
constexpr int kBarLeft = kBoxX + 60;
constexpr int kBarRight = kBarLeft + 300;
int UpperBarTop(int index)
{
    return kBoxY + 30 + 50 * index;
}
int LowerBarTop(int index)
{
    return kBoxY + 290 + 45 * index;
}
constexpr int kCredits = 3;
constexpr int kQuit = 4;

std::string Click(int frame, int x, int y)
{
    return std::to_string(frame) + ":Move=" + std::to_string(x) + ";" + std::to_string(y) + "," +
           std::to_string(frame + 10) + ":MouseLeft," + std::to_string(frame + 11) +
           ":Move=" + std::to_string(x + 1) + ";" + std::to_string(y);
}

} // namespace

TEST(MainMenuOffscreenEndToEnd, TheMenuShowsItsPairsTheCreditsScrollAndQuitOkEndsTheProgram)
{
    // the menu settles, the credits pair opens the page (two shots of its
    // column), Escape goes back, Quit asks and OK ends the program
    const int barMiddle = (kBarLeft + kBarRight) / 2;
    // (each step waits long enough for the slides before it)
    std::string script = std::string(apptest::kSkipStartupVideos) + ",300:PrintScreen,";
    script += Click(320, barMiddle, LowerBarTop(kCredits) + 18) + ",";
    script += "420:PrintScreen,460:PrintScreen,720:Escape,";
    script += Click(900, barMiddle, LowerBarTop(kQuit) + 18) + ",";
    // the notice (400 x 180) stands centred; OK at its (60, 130), 120 x 32
    script += Click(1000, 312 + 60 + 60, 294 + 130 + 16);
    const MenuRun run = RunMenu("menu", 0, script);
    if (run.skipped)
        return vxtest::EndWithoutOffscreen(run.errors);
    // OK on the quit question ended the program (it has no frame limit)
    EXPECT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.shots.size(), 3u) << run.errors;
    for (const Shot& shot : run.shots)
    {
        ASSERT_EQ(shot.width, 1024);
        ASSERT_EQ(shot.height, 768);
    }

    // the bars in their red at their rectangles (the upper ones' ends
    // beside their labels' pictures), the labels' texts in white on their
    // middles, nothing red between the groups
    const Shot& menu = run.shots[0];
    auto red = [](const uint8_t* p) { return p[0] > 140 && p[1] < 80 && p[2] < 80; };
    auto white = [](const uint8_t* p) { return p[0] > 200 && p[1] > 180 && p[2] > 100; };
    for (int i = 0; i < 9; ++i)
    {
        const bool upper = i < 4;
        const int top = upper ? UpperBarTop(i) : LowerBarTop(i - 4);
        SCOPED_TRACE(testing::Message() << "pair " << i);
        EXPECT_GT(Count(menu, kBarLeft + 1, top + 4, kBarLeft + 8, top + 32, red), 7 * 28 / 2);
        // without campaign progress the campaign pair blinks: how bright its
        // label is depends on the moment of the shot
        if (i != 0)
        {
            EXPECT_GT(Count(menu, kBarLeft + 40, top + 4, kBarRight - 40, top + 32, white), 20);
        }
        EXPECT_EQ(Count(menu, kBarLeft + 1, top - 8, kBarRight - 1, top - 3, white), 0);
    }
    EXPECT_EQ(Count(menu, kBarLeft + 1, UpperBarTop(3) + 40, kBarRight - 1, LowerBarTop(0) - 4, red), 0);
    // the version text (white at alpha 160) at the box's lower right, right
    // aligned: light pixels in its last 60 units, none before
    auto light = [](const uint8_t* p) { return Bright(p, 140); };
    EXPECT_GT(Count(menu, kBoxX + 530, kBoxY + 536, kBoxX + 590, kBoxY + 556, light), 10);
    EXPECT_EQ(Count(menu, kBoxX + 440, kBoxY + 536, kBoxX + 520, kBoxY + 556, light), 0);

    // the credits page: the column moved up between the shots. How far
    // depends on the frames' times (lines may have left the box), so the
    // rows' brightness profiles are matched: the later shot is the earlier
    // one moved up by some distance, better than by none.
    auto profile = [](const Shot& shot)
    {
        std::vector<int> rows;
        for (int y = kBoxY + 20; y < kBoxY + 500; ++y)
            rows.push_back(Count(shot, kBoxX + 60, y, kBoxX + 540, y + 1,
                                 [](const uint8_t* p) { return Bright(p, 150); }));
        return rows;
    };
    const std::vector<int> before = profile(run.shots[1]);
    const std::vector<int> after = profile(run.shots[2]);
    auto lit = [](const std::vector<int>& rows)
    { return std::count_if(rows.begin(), rows.end(), [](int n) { return n > 2; }); };
    ASSERT_GT(lit(before), 0) << "no credits line in the first shot";
    ASSERT_GT(lit(after), 0) << "no credits line in the second shot";
    // the mean difference of the rows both shots hold at that shift
    auto mismatch = [&](int up)
    {
        long sum = 0;
        int rows = 0;
        for (size_t y = 0; y + static_cast<size_t>(up) < before.size(); ++y, ++rows)
            sum += std::abs(after[y] - before[y + static_cast<size_t>(up)]);
        return rows > 0 ? static_cast<double>(sum) / rows : 1e9;
    };
    int best = 0;
    for (int up = 1; up < static_cast<int>(before.size()) / 2; ++up)
        if (mismatch(up) < mismatch(best))
            best = up;
    EXPECT_GT(best, 0) << "the column did not move up";
    EXPECT_LT(mismatch(best), mismatch(0));
}
