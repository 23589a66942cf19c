// Starts the real program on the off-screen OpenGL backend (EGL; Mesa's
// llvmpipe in CI) and looks at its screenshots, and starts it on the window
// backend without a display. Each run has its own runtime, data, home and
// pictures folders. Without a usable EGL driver the picture checks are
// skipped.

#include "JpegPicture.h"
#include "ProgramTestHome.h"
#include "VideoClipWriter.h"
#include "support/OffscreenGL.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

struct ProgramRun
{
    int status = -1;
    std::string errors;
    std::vector<std::filesystem::path> shots;
};

// Runs the program to its end: the backend, frames, key script and first
// argument given; the exit status, standard error and the screenshots.
ProgramRun Start(const std::string& backend, int frames, const std::string& input,
                 const std::string& argument = "")
{
    const apptest::ProgramHome home;
    std::vector<std::string> arguments;
    if (!argument.empty())
        arguments.push_back(argument);
    ProgramRun run;
    run.status = apptest::WaitExit(home.Start(frames, input, "", backend, arguments));
    run.errors = vxtest::ReadFileBytes(home.Errors());
    for (const auto& entry : std::filesystem::directory_iterator(home.Pictures()))
    {
        // kept beyond the folder's life: copied into the test's own folder
        const std::filesystem::path copy =
            std::filesystem::temp_directory_path() /
            ("vx-offscreen-" + std::to_string(getpid()) + "-" + entry.path().filename().string());
        std::filesystem::copy_file(entry.path(), copy, std::filesystem::copy_options::overwrite_existing);
        run.shots.push_back(copy);
    }
    return run;
}

using apptest::DecodeJpeg;
using apptest::Picture;

// The one screenshot of a run, decoded; false when the off-screen backend
// cannot start here.
bool TakeShot(const ProgramRun& run, Picture& picture)
{
    if (run.status == 1 && vxtest::SaysOffscreenCannotStart(run.errors))
        return false;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.shots.size(), 1u);
    if (run.shots.size() != 1)
        return true;
    EXPECT_TRUE(DecodeJpeg(vxtest::ReadFileBytes(run.shots[0]), picture));
    for (const auto& shot : run.shots)
        std::filesystem::remove(shot);
    return true;
}

} // namespace

TEST(OffscreenEndToEnd, TheEditorsScreenshotShowsItsTimeBoxWithItsText)
{
    const ProgramRun run = Start("offscreen", 5, "3:PrintScreen", "-editor");
    Picture picture;
    if (!TakeShot(run, picture))
        return vxtest::EndWithoutOffscreen(run.errors);
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 200);
    // the box (0, H-50)-(130, H-25) in the sun's colour (white without
    // curves), the text from (5, H-45) on it, and black around
    int white = 0;
    int dark = 0;
    for (int y = 200 - 48; y < 200 - 27; ++y)
        for (int x = 2; x < 128; ++x)
        {
            const uint8_t* p = picture.At(x, y);
            white += (p[0] > 220 && p[1] > 220 && p[2] > 220) ? 1 : 0;
            dark += (p[0] < 100 && p[1] < 100 && p[2] < 100) ? 1 : 0;
        }
    const int area = (200 - 27 - (200 - 48)) * 126;
    EXPECT_GT(white, area / 2) << "the time box is missing";
    EXPECT_GT(dark, 80) << "the time box holds no text";
    const uint8_t* above = picture.At(60, 200 - 60);
    EXPECT_LT(above[0] + above[1] + above[2], 30);
    // the text goes on past the box's right edge: "... 1.00" in white
    int textRight = 0;
    for (int y = 200 - 46; y < 200 - 30; ++y)
        for (int x = 132; x < 200; ++x)
            textRight += picture.At(x, y)[1] > 150 ? 1 : 0;
    EXPECT_GT(textRight, 10);
}

TEST(OffscreenEndToEnd, TheMainMenusScreenshotIsTheBackBufferAtTheGamesResolution)
{
    // a click skips each of the three start-up videos
    const ProgramRun run =
        Start("offscreen", 11, std::string(apptest::kSkipStartupVideos) + ",9:PrintScreen");
    Picture picture;
    if (!TakeShot(run, picture))
        return vxtest::EndWithoutOffscreen(run.errors);
    // the picture the menu draws at the game's size: its background, frame
    // and buttons cover the screen
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 200);
    int lit = 0;
    for (size_t i = 0; i < picture.rgb.size(); i += 3)
        lit += picture.rgb[i] + picture.rgb[i + 1] + picture.rgb[i + 2] > 3 * 24 ? 1 : 0;
    EXPECT_GT(lit, 320 * 200 * 9 / 10);
}

TEST(OffscreenEndToEnd, TheWindowBackendWithoutADisplayEndsWithStatusOneAndSaysWhy)
{
    const ProgramRun run = Start("window", 5, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("the window renderer cannot start: no display"), std::string::npos)
        << run.errors;
    EXPECT_TRUE(run.shots.empty());
}

// The game GUI root's start in the real program: the in-game interface is
// made and loaded from the data, and a button of the main menu (the HUD is
// hidden at the start) shows its tooltip in the tooltip font over the
// tinted background when the pointer rests on it. The test's own menu puts
// a white backdrop behind the button. The screen has the GUI's own 1024 x
// 768 units, so places are pixels.
TEST(OffscreenEndToEnd, ThePointerRestingOnAButtonShowsItsTooltipOnTheTintedBackground)
{
    namespace fs = std::filesystem;
    apptest::ProgramFolder folder("tip", true);
    folder.env["VX_KIT_BACKEND"] = "offscreen";
    folder.env["VX_KIT_DESKTOP"] = "1024x768";
    std::ofstream(folder.DataFolder() / "gui/MainMenu/mainmenu.xml")
        << "<dialog version='1' id='MainMenuDialog' x='0' y='0' width='1024' height='768'>"
           "<QorButton id='tipped' x='512' y='384' width='192' height='128' tooltip='Hello tip'/>"
           "<StaticBitmap id='backdrop' x='0' y='0' width='1024' height='768' image='base:gui/white4x4.dds'/>"
           "</dialog>";
    // the tooltip fades in over "ui_tooltipfadetime" (0.8 s) of frame time:
    // 240 frames of 20 ms each are many times that, on any machine
    const int status = folder.Finish(folder.Start(
        300, std::string(apptest::kSkipStartupVideos) + ",40:Move=528;400,50:Move=544;416,290:PrintScreen"));
    const std::string errors = vxtest::ReadFileBytes(folder.Errors());
    if (status == 1 && vxtest::SaysOffscreenCannotStart(errors))
        return vxtest::EndWithoutOffscreen(errors);
    ASSERT_EQ(status, 0) << errors;
    for (const std::string& line : folder.LogLines())
    {
        EXPECT_EQ(line.find("Unable to initialize IngameGui"), std::string::npos) << line;
        EXPECT_EQ(line.find("User Interface unable to initialize"), std::string::npos) << line;
        EXPECT_EQ(line.find("'tipped'"), std::string::npos) << line;
        // the tooltip's font is the sample's (its ".fnt" opens)
        EXPECT_EQ(line.find("arial_10.fnt"), std::string::npos) << line;
    }
    std::vector<fs::path> shots;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Dir().Path()))
    {
        if (entry.path().extension() == ".jpg" && entry.path().string().find("/prog/") == std::string::npos)
            shots.push_back(entry.path());
    }
    ASSERT_EQ(shots.size(), 1u);
    Picture picture;
    ASSERT_TRUE(DecodeJpeg(vxtest::ReadFileBytes(shots[0]), picture));
    ASSERT_EQ(picture.width, 1024);
    ASSERT_EQ(picture.height, 768);

    // the backdrop is white where the tooltip is not
    const uint8_t* corner = picture.At(20, 20);
    EXPECT_GT(corner[0] + corner[1] + corner[2], 3 * 220);
    // the tooltip's background: black at three quarters over white; its
    // text starts 24 pixels right of and below the pointer, inside a margin
    // of 3
    auto grey = [](const uint8_t* p) { return p[0] > 30 && p[0] < 110 && p[1] > 30 && p[1] < 110; };
    int left = 1024;
    int top = 768;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
        {
            if (!grey(picture.At(x, y)))
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, 0) << "no tooltip background";
    SCOPED_TRACE(testing::Message() << "tooltip " << left << "," << top << " to " << right << "," << bottom);
    EXPECT_NEAR(left, 544 + 24 - 3, 1);
    EXPECT_NEAR(top, 416 + 24 - 3, 1);
    // "Hello tip" in the 10-pixel font with the margins: wider than tall,
    // one line high
    EXPECT_GT(right - left, bottom - top);
    EXPECT_LT(right - left, 150);
    EXPECT_GT(bottom - top, 8);
    EXPECT_LT(bottom - top, 40);
    // the text is drawn inside it in white, across most of its width
    int lit = 0;
    int firstLit = right;
    int lastLit = left;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
        {
            const uint8_t* p = picture.At(x, y);
            if (p[0] > 170 && p[1] > 170 && p[2] > 170)
            {
                ++lit;
                firstLit = std::min(firstLit, x);
                lastLit = std::max(lastLit, x);
            }
        }
    EXPECT_GT(lit, 15) << "the tooltip holds no text";
    EXPECT_GT(lastLit - firstLit, (right - left) * 2 / 3);
}

// The start-up videos play full screen before the main menu: the intro's
// colour bands fill the screen at their places, a left click skips it and
// the main menu follows. The program's media folder holds only a long intro
// written by the video tool, so only the click can end it in time; the
// publisher's clip of the data is skipped by a click first. The intro's
// first picture shows from its first frame on, however fast the frames
// run (the video plays on the clock, the script counts frames).
TEST(OffscreenEndToEnd, TheIntroShowsItsColourBandsUntilALeftClickSkipsIt)
{
    namespace fs = std::filesystem;
    apptest::ProgramFolder folder("intro");
    folder.env["VX_KIT_BACKEND"] = "offscreen";
    const fs::path media = folder.DataFolder().parent_path() / "media";
    fs::remove(media);
    fs::create_directories(media / "video");
    videoclip::ClipSpec spec;
    spec.mBands = true;
    spec.mFrames = 25 * 120;
    spec.mAudioSeconds = 120.0f;
    spec.mFrameWidth = 256;
    spec.mFrameHeight = 144;
    for (const char* name : {"intro_480p.ogg", "intro_720p.ogg"})
        ASSERT_TRUE(videoclip::WriteClip((media / "video" / name).string(), spec));

    const int status =
        folder.Finish(folder.Start(162, "1:MouseLeft,150:PrintScreen,152:MouseLeft,160:PrintScreen"));
    const std::string errors = vxtest::ReadFileBytes(folder.Errors());
    if (status == 1 && vxtest::SaysOffscreenCannotStart(errors))
        return vxtest::EndWithoutOffscreen(errors);
    ASSERT_EQ(status, 0) << errors;

    // the videos in their order, each stopped; the shots in theirs
    std::vector<std::string> shots;
    std::vector<std::string> videos;
    for (const std::string& line : folder.LogLines())
    {
        const std::string written = "Screenshot written to ";
        if (line.rfind(written, 0) == 0)
            shots.push_back(line.substr(written.size()));
        const std::string opened = "?UIStaticVideo::StartVideo(): successfully opened video file '";
        if (line.rfind(opened, 0) == 0)
            videos.push_back(line.substr(opened.size()));
        if (line.rfind("UIStaticVideo: Playback stopped; ", 0) == 0)
            videos.push_back("stopped");
    }
    ASSERT_EQ(videos.size(), 4u);
    EXPECT_NE(videos[0].find("lang/any/video/publisher_"), std::string::npos) << videos[0];
    EXPECT_EQ(videos[1], "stopped");
    EXPECT_EQ(videos[2].rfind("../media/video/intro_", 0), 0u) << videos[2];
    EXPECT_EQ(videos[3], "stopped");
    ASSERT_EQ(shots.size(), 2u);

    Picture intro;
    ASSERT_TRUE(DecodeJpeg(vxtest::ReadFileBytes(shots[0]), intro));
    ASSERT_EQ(intro.width, 320);
    ASSERT_EQ(intro.height, 200);
    // 16:9 fitted into 320 x 200: 320 x 180 from y = 10, four bands of 80
    for (int band = 0; band < 4; ++band)
    {
        for (int y : {30, 100, 170})
        {
            const int x = 40 + band * 80;
            const uint8_t* p = intro.At(x, y);
            SCOPED_TRACE(testing::Message() << "band " << band << " at " << x << "," << y << ": " << int(p[0])
                                            << " " << int(p[1]) << " " << int(p[2]));
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(p[c], videoclip::kBandColours[band][c], 40);
        }
    }

    // after the click the main menu covers the screen, in no band's colours
    Picture menu;
    ASSERT_TRUE(DecodeJpeg(vxtest::ReadFileBytes(shots[1]), menu));
    int banded = 0;
    for (int band = 0; band < 4; ++band)
    {
        const uint8_t* p = menu.At(40 + band * 80, 100);
        bool same = true;
        for (int c = 0; c < 3; ++c)
            same = same && std::abs(p[c] - videoclip::kBandColours[band][c]) < 40;
        banded += same ? 1 : 0;
    }
    EXPECT_LT(banded, 2);
    for (const auto& shot : shots)
        fs::remove(shot);
}
