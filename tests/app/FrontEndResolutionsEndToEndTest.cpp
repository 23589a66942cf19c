// The real program off-screen at the virtual screen's size and at a wide
// one, driven only by the kit's mouse at the points where the layouts put
// the buttons (scaled to the screen): the main menu, the campaign pair,
// "Continue campaign", the training's loading page and its Start. The shots
// at the wide size, scaled back, show what the shots at 1024 x 768 show:
// every page fills the screen as its layout says. The runs' logs name no
// file of the game's own data that could not be opened and no text id
// without its text. Without a usable EGL driver the runs are skipped.
//
// Beside them: the command line's --help and --version answer on standard
// output and end before anything starts, and a plain run keeps standard
// output free of the program's figures.

#include "JpegPicture.h"
#include "ProgramTestHome.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Shot = apptest::Picture;

struct Size
{
    int width;
    int height;
};

struct ProgramRun
{
    int status = -1;
    bool skipped = false;
    std::string errors;
    std::vector<std::string> log;
    std::vector<Shot> shots;
};

// The pixel of a point of the 1024 x 768 layout on a screen of the size.
int PixelX(const Size& size, double x)
{
    return static_cast<int>(x * size.width / 1024.0);
}
int PixelY(const Size& size, double y)
{
    return static_cast<int>(y * size.height / 768.0);
}

std::string Click(const Size& size, int frame, double x, double y)
{
    const int px = PixelX(size, x);
    const int py = PixelY(size, y);
    return std::to_string(frame) + ":Move=" + std::to_string(px) + ";" + std::to_string(py) + "," +
           std::to_string(frame + 10) + ":MouseLeft," + std::to_string(frame + 11) +
           ":Move=" + std::to_string(px + 1) + ";" + std::to_string(py);
}

// The main menu's box (600 x 560) stands centred at (212, 104); its
// campaign pair is the first upper bar, 300 wide from the box's x 60 at
// y 30. The campaign menu's "Continue campaign" lies at (122..382,
// 134..166); the loading page's Start at (800..980, 640..672).
constexpr double kCampaignX = 212 + 60 + 150;
constexpr double kCampaignY = 104 + 30 + 18;
constexpr double kContinueX = 250;
constexpr double kContinueY = 150;
constexpr double kStartX = 890;
constexpr double kStartY = 656;

// Main menu, campaign pair, "Continue campaign" (the training, with no
// progress), the loading page once the map is loaded, Start, the training.
ProgramRun PlayToTheTraining(const Size& size)
{
    apptest::ProgramFolder folder("res" + std::to_string(size.width), false);
    folder.env["VX_KIT_BACKEND"] = "offscreen";
    folder.env["VX_KIT_DESKTOP"] = std::to_string(size.width) + "x" + std::to_string(size.height);
    std::string script = std::string(apptest::kSkipStartupVideos) + ",300:PrintScreen,";
    script += Click(size, 320, kCampaignX, kCampaignY) + ",";
    script += Click(size, 500, kContinueX, kContinueY) + ",";
    script += "1000:PrintScreen," + Click(size, 1020, kStartX, kStartY) + ",1100:PrintScreen";
    ProgramRun run;
    run.status = folder.Finish(folder.Start(1110, script));
    run.errors = vxtest::ReadFileBytes(folder.Errors());
    if (run.status == 1 && run.errors.find("offscreen renderer cannot start") != std::string::npos)
    {
        run.skipped = true;
        return run;
    }
    run.log = folder.LogLines();
    const std::string mark = "Screenshot written to ";
    for (const std::string& line : run.log)
    {
        if (line.rfind(mark, 0) != 0)
            continue;
        Shot shot;
        if (apptest::DecodeJpeg(vxtest::ReadFileBytes(line.substr(mark.size())), shot))
            run.shots.push_back(std::move(shot));
    }
    return run;
}

int Difference(const uint8_t* a, const uint8_t* b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// How far two shots, each read at the points of the layout's grid scaled
// to its own size, are apart: the mean colour difference and the share of
// grid points far apart.
struct Likeness
{
    double mean = 0.0;
    double farShare = 0.0;
};

Likeness Compare(const Shot& a, const Size& sizeA, const Shot& b, const Size& sizeB)
{
    long sum = 0;
    int far = 0;
    int points = 0;
    for (int y = 4; y < 768; y += 12)
        for (int x = 4; x < 1024; x += 12)
        {
            const int d = Difference(a.At(PixelX(sizeA, x + 0.5), PixelY(sizeA, y + 0.5)),
                                     b.At(PixelX(sizeB, x + 0.5), PixelY(sizeB, y + 0.5)));
            sum += d;
            far += d > 120 ? 1 : 0;
            ++points;
        }
    return {static_cast<double>(sum) / points, static_cast<double>(far) / points};
}

// The share of the screen's right and bottom edge strips (what lies beyond
// 1024 x 768 pixels on a wider screen) that is black.
double BlackEdgeShare(const Shot& shot)
{
    int black = 0;
    int points = 0;
    auto look = [&](int x, int y)
    {
        const uint8_t* p = shot.At(x, y);
        black += p[0] < 12 && p[1] < 12 && p[2] < 12 ? 1 : 0;
        ++points;
    };
    for (int y = 0; y < shot.height; y += 4)
        for (int x = shot.width - 48; x < shot.width; x += 4)
            look(x, y);
    for (int y = shot.height - 24; y < shot.height; y += 4)
        for (int x = 0; x < shot.width; x += 4)
            look(x, y);
    return static_cast<double>(black) / points;
}

// The red of the menu bars and buttons in the rectangle of the layout.
int RedIn(const Shot& shot, const Size& size, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = PixelY(size, top); y < PixelY(size, bottom); ++y)
        for (int x = PixelX(size, left); x < PixelX(size, right); ++x)
        {
            const uint8_t* p = shot.At(x, y);
            count += p[0] > 140 && p[1] < 80 && p[2] < 80 ? 1 : 0;
        }
    return count;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

} // namespace

TEST(FrontEndResolutionsEndToEnd, EveryPageFillsTheScreenAndItsButtonsWorkAtTwoSizes)
{
    const Size layoutSize{1024, 768};
    const Size wideSize{1280, 800};
    const ProgramRun layoutRun = PlayToTheTraining(layoutSize);
    if (layoutRun.skipped)
        GTEST_SKIP() << "no off-screen OpenGL here: " << layoutRun.errors;
    const ProgramRun wideRun = PlayToTheTraining(wideSize);

    for (const ProgramRun* run : {&layoutRun, &wideRun})
    {
        const Size& size = run == &layoutRun ? layoutSize : wideSize;
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        ASSERT_EQ(run->status, 0) << run->errors;
        ASSERT_EQ(run->shots.size(), 3u) << run->errors;
        for (const Shot& shot : run->shots)
        {
            ASSERT_EQ(shot.width, size.width);
            ASSERT_EQ(shot.height, size.height);
        }
        const Shot& menu = run->shots[0];
        const Shot& loading = run->shots[1];
        const Shot& playing = run->shots[2];
        // the campaign bar's red end where the layout puts it, none beside
        // the box
        EXPECT_GT(RedIn(menu, size, 273, 138, 279, 162), 60);
        EXPECT_EQ(RedIn(menu, size, 900, 138, 1020, 162), 0);
        // the loading page's Start button where the layout puts it; the
        // click on it takes the page away and shows the training's world
        EXPECT_GT(RedIn(loading, size, 802, 644, 820, 668), 50) << "no Start button on the loading page";
        EXPECT_GT(Compare(loading, size, playing, size).mean, 30.0) << "Start did not start the training";
        const auto loaded = [](const std::string& line)
        { return line.rfind("Loading Map 'mod:/Maps/samples/tutorial.k7m'", 0) == 0; };
        EXPECT_TRUE(std::any_of(run->log.begin(), run->log.end(), loaded)) << "the training was not loaded";
        // nothing of the game's data missing, no raw text id
        const std::vector<std::string> faults = apptest::DataFaults(run->log);
        EXPECT_TRUE(faults.empty()) << Lines(faults);
    }

    // the wide screen shows the layout's picture, stretched to fill it: no
    // black strips right and below, and the same colours at the same
    // layout points as at 1024 x 768
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(testing::Message() << "shot " << i);
        EXPECT_LT(BlackEdgeShare(wideRun.shots[i]), 0.5);
        const Likeness likeness = Compare(layoutRun.shots[i], layoutSize, wideRun.shots[i], wideSize);
        EXPECT_LT(likeness.mean, 40.0);
        EXPECT_LT(likeness.farShare, 0.08);
    }
}

TEST(FrontEndResolutionsEndToEnd, HelpAndVersionAnswerAndEndAndAPlainRunKeepsStandardOutputFree)
{
    struct Case
    {
        std::vector<std::string> arguments;
        std::string expected; // in standard output; empty: nothing at all
        bool runs;            // starts the game (and so writes its log)
    };
    const Case cases[] = {
        {{"--help"}, "Usage: vantorix4100", false},
        {{"-h"}, "VX_KIT_BACKEND", false},
        {{"-editor", "--version"}, "vantorix4100 2.0f", false},
        {{}, "", true},
    };
    for (const Case& c : cases)
    {
        std::string words;
        for (const std::string& argument : c.arguments)
            words += " " + argument;
        SCOPED_TRACE(words);
        apptest::ProgramFolder folder("args", false);
        const fs::path out = folder.Dir().Path() / "stdout.txt";
        // the shell puts standard output in a file and runs the program,
        // given as its last argument, with the words
        const std::vector<std::string> wrapper = {"/bin/sh", "-c",
                                                  "exec \"$0\"" + words + " > '" + out.string() + "'"};
        ASSERT_EQ(folder.Finish(folder.Start(30, "", wrapper)), 0) << vxtest::ReadFileBytes(folder.Errors());
        const std::string printed = vxtest::ReadFileBytes(out);
        if (c.expected.empty())
            EXPECT_EQ(printed, "");
        else
            EXPECT_NE(printed.find(c.expected), std::string::npos) << printed;
        EXPECT_EQ(fs::exists(folder.Log()), c.runs);
    }
}
