// The world a player sees, in the real program on the off-screen OpenGL
// backend at 1024x768 and at 1280x720: the training after its opening
// flight and mission 1 once it takes orders. Each picture is measured by
// what a player must be able to tell: the ground lies in the sun (not in
// the dusk of an unlit world), nothing is drawn magenta (the colour of
// something missing), in the training the units show their own colours
// on faces turned to and from the sun, and mission 1's rain falls in short
// streaks, not in lines across the view.
//
// Without a usable EGL driver the same steps run on the headless backend
// without the pictures.

#include "BmpPicture.h"
#include "ChildProgram.h"
#include "app/RenderSettings.h"
#include "game/controller/Game.h"
#include "game/map/EWeatherLayers.h"
#include "game/missions/EMission.h"
#include "game/scene/EScene.h"
#include "ge_baselib/CommandManager.h"
#include "gui/front/QorLoadingPage.h"
#include "gui/hud/QorTutorialInstruction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace
{

struct Size
{
    int width, height;
};

const Size kSizes[] = {{1024, 768}, {1280, 720}};

void RunAtEverySize(const char* child)
{
    for (const Size& size : kSizes)
    {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        std::string errors;
        EXPECT_EQ(apptest::RunPictureChild(child, size.width, size.height, errors), 0) << errors;
    }
}

} // namespace

TEST(WorldScreenEndToEnd, TheTrainingShowsItsUnitsInTheSun)
{
    RunAtEverySize("WorldScreenChild.TheTrainingAfterItsOpeningFlight");
}

TEST(WorldScreenEndToEnd, MissionOneShowsItsWorldInTheSun)
{
    RunAtEverySize("WorldScreenChild.MissionOneOnceItTakesOrders");
}

namespace
{

using Shot = apptest::Picture;

// frames the training's opening flight may take
constexpr int kFlightLimit = 200000;

// What the measures look at: the view from its left edge to three quarters
// across and its middle half in height, clear of the HUD's windows at its
// top, its right and its corners (the training's fire engine stands at the
// left edge).
struct Counts
{
    int all = 0;
    // a channel above 90: sunlit ground, not dusk
    int lit = 0;
    int magenta = 0;
    int red = 0;
    // white and light grey in full sun, and the same turned from it
    int sunnyWhite = 0;
    int shadedWhite = 0;
};

Counts Measure(const Shot& shot)
{
    Counts c;
    const int x0 = 0;
    const int x1 = shot.width * 3 / 4;
    const int y0 = shot.height / 4;
    const int y1 = shot.height * 3 / 4;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const uint8_t* p = shot.At(x, y);
            const int r = p[0], g = p[1], b = p[2];
            const int low = std::min({r, g, b});
            const int high = std::max({r, g, b});
            ++c.all;
            c.lit += high > 90 ? 1 : 0;
            c.magenta += r > 180 && b > 180 && g < 80 ? 1 : 0;
            c.red += r > 120 && r > 2 * g && r > 2 * b ? 1 : 0;
            c.sunnyWhite += low > 190 && high - low < 30 ? 1 : 0;
            c.shadedWhite += low > 70 && high < 160 && high - low < 25 ? 1 : 0;
        }
    return c;
}

class WorldScreenChild : public apptest::ScriptedChildTest
{
protected:
    WorldScreenChild() { mSkipWithoutOffscreen = false; }

    bool TakeShot(const std::string& name, Shot& shot)
    {
        if (!mPictures)
            return true;
        return apptest::TakeScreenShot(name, shot, r_xres.GetInt(), r_yres.GetInt());
    }

    static EMission* Mission()
    {
        QOR::Game* game = QOR::Game::GetInstance();
        return game != nullptr ? game->GetMission() : nullptr;
    }

    // The mission loads behind its loading page; Return starts it.
    void StartMission(const char* number)
    {
        ASSERT_TRUE(CommandManager::GetInstance()->Execute((std::string("mission ") + number).c_str()));
        ASSERT_TRUE(FramesUntil([] { return CQorLoadingPage::IsShown(); }));
        ASSERT_NE(Mission(), nullptr);
        ASSERT_TRUE(Key("Return", [] { return !CQorLoadingPage::IsShown(); }));
    }

    // The sunlit world with nothing magenta in it.
    static void ExpectSunlitWorld(const Counts& c)
    {
        EXPECT_GT(c.lit, c.all * 7 / 10) << "the ground lies in the sun";
        EXPECT_EQ(c.magenta, 0);
    }
};

} // namespace

// The training's pads after the opening flight: the fire engine's red, the
// helicopters' and vans' white in the sun and their faces turned from it.
TEST_F(WorldScreenChild, TheTrainingAfterItsOpeningFlight)
{
    StartMission("20");
    CQorTutorialInstruction& instruction = CQorTutorialInstruction::Get();
    ASSERT_TRUE(
        FramesUntil([&] { return instruction.IsAttached() && instruction.IsPending(); }, kFlightLimit));
    ASSERT_TRUE(Frames(3));
    Shot shot;
    ASSERT_TRUE(TakeShot("world-training", shot));
    if (!mPictures)
        return;
    const Counts c = Measure(shot);
    ExpectSunlitWorld(c);
    EXPECT_GT(c.red, 100) << "the fire engine's red";
    EXPECT_GT(c.sunnyWhite, 100) << "white in the sun";
    EXPECT_GT(c.shadedWhite, 50) << "white turned from the sun";
}

namespace
{

// The rain pixels of the measured middle: thin light marks, lighter in
// every channel than the pixels a few columns to either side, and the
// longest vertical run of them in any column. A drop drawn as a short
// streak makes short runs; a drop (or a textureless particle layer) drawn
// across the view makes runs as long as the view.
struct RainMarks
{
    int pixels = 0;
    int longestRun = 0;
};

RainMarks MeasureRain(const Shot& shot)
{
    const int x0 = shot.width / 20;
    const int x1 = shot.width * 3 / 4;
    const int y0 = shot.height / 4;
    const int y1 = shot.height * 3 / 4;
    const auto lighter = [](const uint8_t* p, const uint8_t* q)
    { return p[0] >= q[0] + 5 && p[1] >= q[1] + 5 && p[2] >= q[2] + 5; };
    RainMarks marks;
    for (int x = x0; x < x1; ++x)
    {
        int run = 0;
        for (int y = y0; y < y1; ++y)
        {
            const uint8_t* p = shot.At(x, y);
            const bool mark = lighter(p, shot.At(x - 3, y)) && lighter(p, shot.At(x + 3, y));
            marks.pixels += mark ? 1 : 0;
            run = mark ? run + 1 : 0;
            marks.longestRun = std::max(marks.longestRun, run);
        }
    }
    return marks;
}

} // namespace

// Mission 1 after its opening cut-scene, when the player takes over in the
// storm's rain: its view opens on the sunlit ground by the burning car, the
// rain in short streaks that leave the view clear.
TEST_F(WorldScreenChild, MissionOneOnceItTakesOrders)
{
    StartMission("1");
    ASSERT_TRUE(FramesUntil(
        []
        {
            QOR::Game* game = QOR::Game::GetInstance();
            EMission* mission = Mission();
            return game != nullptr && game->IsPlaying() && !game->IsPaused() && mission != nullptr &&
                   !mission->GetCutsceneController().IsCutsceneRunning();
        },
        kFlightLimit));
    ASSERT_TRUE(Frames(30));
    // it still rains
    const EScene* scene = EScene::GetInstance();
    ASSERT_NE(scene, nullptr);
    EXPECT_GT(scene->GetRain().GetIntensity(), 0.2f);
    Shot shot;
    ASSERT_TRUE(TakeShot("world-mission1", shot));
    if (!mPictures)
        return;
    ExpectSunlitWorld(Measure(shot));
    const RainMarks rain = MeasureRain(shot);
    EXPECT_GT(rain.pixels, 40) << "the rain shows";
    EXPECT_LT(rain.longestRun, shot.height / 8) << "rain in short streaks, not lines across the view";
}
