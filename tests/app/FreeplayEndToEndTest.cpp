// A freeplay from the main menu to its result in the real program, driven
// only through the kit's mouse and keyboard: the main menu's freeplay pair,
// the first sample map chosen and started with OK, the game started from
// the loading page, ended from the quit menu (Escape, finish, the
// question's OK), the finished dialog's Continue into the name entry, a
// typed name into the local list and its main-menu button back to the main
// menu. Headless the stored high score shows the way was gone; off-screen
// the finished dialog and the main menu are measured in screenshots.
// Without a usable EGL driver the off-screen run is skipped.

#include "JpegPicture.h"
#include "ProgramTestHome.h"
#include "support/OffscreenGL.h"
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

// The virtual screen's pixels on a 1024 x 768 desktop: the main menu's
// freeplay bar, the first map, the freeplay menu's OK bar, the quit menu's
// finish button, the question's OK, the finished dialog's Continue, the
// name entry's field and its Next button, the local list's main-menu
// button. Each step waits its frames (times `scale`) for the slides and the
// map's load before it; a frame is 20 ms of the program's clock, headless
// as off-screen, on any machine.
struct Step
{
    int wait;
    const char* keys;
    bool shotAfter;
};

constexpr Step kSteps[] = {
    {80, "Move=422;202|MouseLeft|Move=423;202", false},
    {70, "Move=560;190|MouseLeft|Move=561;190", false},
    {40, "Move=250;150|MouseLeft|Move=251;150", false},
    {100, "Return", false},
    {100, "Escape", false},
    {50, "Move=512;374|MouseLeft|Move=513;374", false},
    {60, "Move=432;440|MouseLeft|Move=433;440", true},
    {60, "Move=512;460|MouseLeft|Move=513;460", false},
    {40, "Move=512;405|MouseLeft|Type=Alice", false},
    {40, "Move=417;461|MouseLeft|Move=418;461", false},
    {40, "Move=322;550|MouseLeft|Move=323;550", true},
};
// the frames after the last step
constexpr int kLastWait = 90;

std::string Script(int scale, bool shots, int& frames)
{
    std::string script = apptest::kSkipStartupVideos;
    int frame = 0;
    bool shotDue = false;
    for (const Step& step : kSteps)
    {
        frame += step.wait * scale;
        if (shotDue)
            script += "," + std::to_string(frame - 10) + ":PrintScreen";
        // the items of a step a few frames apart
        int at = frame;
        const std::string keys = step.keys;
        for (size_t start = 0; start <= keys.size();)
        {
            const size_t bar = keys.find('|', start);
            const std::string key =
                keys.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            script += "," + std::to_string(at) + ":" + key;
            at += key.rfind("Move=", 0) == 0 ? 10 : 2;
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        shotDue = shots && step.shotAfter;
    }
    frames = frame + kLastWait * scale;
    if (shotDue)
        script += "," + std::to_string(frames - 10) + ":PrintScreen";
    return script;
}

// The one-player endless list of the first map holds the typed name (the
// file is UTF-16).
bool ListHoldsAlice(const apptest::ProgramFolder& folder)
{
    const std::string bytes = vxtest::ReadFileBytes(folder.UserFolder() / "highscores1fp.xml");
    const std::string alice("A\0l\0i\0c\0e\0", 10);
    return bytes.find(alice) != std::string::npos;
}

bool Near(const uint8_t* p, int r, int g, int b, int tolerance)
{
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

} // namespace

TEST(FreeplayEndToEnd, HeadlessTheMenuStartsTheMapAndTheQuitMenuEndsItIntoTheList)
{
    apptest::ProgramFolder folder("fph", false);
    folder.env["VX_KIT_DESKTOP"] = "1024x768";
    int frames = 0;
    const std::string script = Script(1, false, frames);
    const int status = folder.Finish(folder.Start(frames, script));
    ASSERT_EQ(status, 0) << vxtest::ReadFileBytes(folder.Errors());
    EXPECT_EQ(folder.LogLinesStartingWith("Loading Map 'mod:Maps/4100_fp1.k7m'"), 1);
    EXPECT_TRUE(ListHoldsAlice(folder)) << "the name entry stored no result";
}

TEST(FreeplayEndToEnd, OffscreenTheFinishedDialogShowsThenTheMainMenuComesBack)
{
    apptest::ProgramFolder folder("fpo", false);
    folder.env["VX_KIT_BACKEND"] = "offscreen";
    folder.env["VX_KIT_DESKTOP"] = "1024x768";
    int frames = 0;
    const std::string script = Script(1, true, frames);
    const int status = folder.Finish(folder.Start(frames, script));
    const std::string errors = vxtest::ReadFileBytes(folder.Errors());
    if (status == 1 && vxtest::SaysOffscreenCannotStart(errors))
        return vxtest::EndWithoutOffscreen(errors);
    ASSERT_EQ(status, 0) << errors;
    EXPECT_TRUE(ListHoldsAlice(folder));

    std::vector<fs::path> shots;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Dir().Path()))
    {
        if (entry.path().extension() == ".jpg" && entry.path().string().find("/prog/") == std::string::npos)
            shots.push_back(entry.path());
    }
    ASSERT_EQ(shots.size(), 2u);
    // in the order they were written: two shots of one second are named
    // "...-HHMMSS.jpg" and "...-HHMMSS-2.jpg", which sort the other way round
    std::sort(shots.begin(), shots.end(),
              [](const fs::path& a, const fs::path& b)
              { return fs::last_write_time(a) < fs::last_write_time(b); });
    apptest::Picture finished;
    apptest::Picture menu;
    ASSERT_TRUE(apptest::DecodeJpeg(vxtest::ReadFileBytes(shots[0]), finished));
    ASSERT_TRUE(apptest::DecodeJpeg(vxtest::ReadFileBytes(shots[1]), menu));
    ASSERT_EQ(finished.width, 1024);
    ASSERT_EQ(finished.height, 768);

    // the finished dialog (420 x 240, centred: 302..722 x 264..504) over
    // the hidden HUD and the pause page, which dims the paused map to half
    // its light: its panel (43, 48, 54), its red Continue button (181, 32,
    // 25) at 412..612 x 444..476
    for (const auto& [x, y] : {std::pair{320, 300}, {700, 300}, {512, 330}, {320, 480}})
        EXPECT_TRUE(Near(finished.At(x, y), 43, 48, 54, 14)) << x << "," << y;
    for (const auto& [x, y] : {std::pair{430, 450}, {600, 470}})
        EXPECT_TRUE(Near(finished.At(x, y), 181, 32, 25, 30)) << x << "," << y;
    for (const auto& [x, y] : {std::pair{200, 200}, {800, 600}, {290, 380}})
    {
        const uint8_t* p = finished.At(x, y);
        EXPECT_LE(std::max({p[0], p[1], p[2]}), 130) << x << "," << y << ": the map dimmed";
    }
    // the time and the points are written right-aligned up to x 682
    int bright = 0;
    for (int y = 346; y < 400; ++y)
        for (int x = 600; x < 684; ++x)
            bright += finished.At(x, y)[0] > 120 ? 1 : 0;
    EXPECT_GT(bright, 20) << "no time or points text";

    // the main menu is back: its background (24, 40, 74), also inside its
    // frame (99, 97, 108), whose border runs round its box at 212..812 x
    // 104..664, and the freeplay bar's red ends (181, 32, 25) at x 272..282
    // and 562..572
    EXPECT_TRUE(Near(menu.At(100, 100), 24, 40, 74, 14));
    EXPECT_TRUE(Near(menu.At(700, 656), 99, 97, 108, 14));
    EXPECT_TRUE(Near(menu.At(700, 400), 24, 40, 74, 14));
    EXPECT_TRUE(Near(menu.At(276, 202), 181, 32, 25, 30));
    EXPECT_TRUE(Near(menu.At(567, 202), 181, 32, 25, 30));
}
