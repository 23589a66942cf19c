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
#include "ScreenRect.h"
#include "app/RenderSettings.h"
#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/EWeatherLayers.h"
#include "game/missions/EMission.h"
#include "game/missions/EMissionTutorial.h"
#include "game/objects/EHouse.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/CommandManager.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorLoadingPage.h"
#include "gui/hud/QorOrderMenu.h"
#include "gui/hud/QorRadar.h"
#include "gui/hud/QorTutorialNotice.h"
#include "platform/kit/KitGame.h"
#include "platform/system/SysTime.h"
#include "ui/UIGeneralButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

struct Size
{
    int width, height;
};

const Size kSizes[] = {{1024, 768}, {1280, 720}};

// With VX_WORLD_PICTURES set to a folder, each child leaves its screenshots
// there (docs/ takes them as pictures of the world).
void RunAtEverySize(const char* child, std::map<std::string, std::string> extra = {})
{
    if (const char* folder = std::getenv("VX_WORLD_PICTURES"))
        extra["VX_WORLD_PICTURES"] = folder;
    for (const Size& size : kSizes)
    {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        std::string errors;
        EXPECT_EQ(apptest::RunPictureChild(child, size.width, size.height, errors, std::chrono::seconds(900),
                                           extra),
                  0)
            << errors;
    }
}

} // namespace

TEST(WorldScreenEndToEnd, TheTrainingShowsItsUnitsInTheSun)
{
    RunAtEverySize("WorldScreenChild.TheTrainingAtItsFirstSelectObjective");
}

TEST(WorldScreenEndToEnd, MissionOneShowsItsWorldInTheSun)
{
    RunAtEverySize("WorldScreenChild.MissionOneOnceItTakesOrders");
}

TEST(WorldScreenEndToEnd, FreeplayShowsTheBaseAfterFiveMinutes)
{
    // each frame 20 ms of the program's clock, however fast it draws
    RunAtEverySize("WorldScreenChild.FreeplayAfterFiveMinutes", {{"VX_KIT_FRAME_MS", apptest::kFrameMs}});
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
        const std::string sized =
            name + "-" + std::to_string(r_xres.GetInt()) + "x" + std::to_string(r_yres.GetInt());
        if (!apptest::TakeScreenShot(sized, shot, r_xres.GetInt(), r_yres.GetInt()))
            return false;
        if (const char* folder = std::getenv("VX_WORLD_PICTURES"))
        {
            namespace fs = std::filesystem;
            const fs::path file = fs::path(sys::ProgramFile()).parent_path() / (sized + ".bmp");
            std::error_code error;
            fs::copy_file(file, fs::path(folder) / file.filename(), fs::copy_options::overwrite_existing,
                          error);
            EXPECT_FALSE(error) << "the picture was not kept in " << folder << ": " << error.message();
        }
        return true;
    }

    // Keys held down over that many frames, then let go.
    bool Hold(const std::vector<std::string>& keys, int frames)
    {
        std::vector<std::pair<int, std::string>> items;
        for (const std::string& key : keys)
            items.emplace_back(0, "Down=" + key);
        for (const std::string& key : keys)
            items.emplace_back(frames, "Up=" + key);
        return After(Input(items), frames, [] { return true; });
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

// The training's first select objective, reached as a player reaches it:
// the welcome's OK, then the camera training by its keys (a direction key,
// the rotation key held with Ctrl, keypad +). The fire engine has driven in
// where the fire area's flight ends: its red, the houses' and hydrants'
// white in the sun and their faces turned from it.
TEST_F(WorldScreenChild, TheTrainingAtItsFirstSelectObjective)
{
    StartMission("20");
    auto* mission = dynamic_cast<EMissionTutorial*>(Mission());
    ASSERT_NE(mission, nullptr);
    CQorTutorialNotice* notice = CQorTutorialNotice::GetInstance();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(
        FramesUntil([&] { return notice->IsAttached() && notice->GetOkButton() != nullptr; }, kFlightLimit));
    ASSERT_TRUE(Click(notice->GetOkButton(), [&] { return !notice->IsAttached(); }));
    ASSERT_TRUE(FramesUntil([] { return ::CameraMoveEnabled; }, kFlightLimit));
    ASSERT_TRUE(Hold({"Up"}, 20));
    ASSERT_TRUE(FramesUntil([&] { return mission->mWatchCameraRotate; }, kFlightLimit));
    ASSERT_TRUE(Hold({"LCtrl", "Left"}, 20));
    ASSERT_TRUE(FramesUntil([&] { return mission->mWatchCameraZoom; }, kFlightLimit));
    ASSERT_TRUE(Hold({"NP+"}, 20));
    ASSERT_TRUE(FramesUntil([&] { return mission->mFireCarArrived; }, kFlightLimit));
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

namespace
{

// Whether the pixel lies on one of the HUD's open windows.
bool OnHud(int px, int py)
{
    for (QorIngame id : {QorIngame::kInfos, QorIngame::kRadar, QorIngame::kNavigator, QorIngame::kObjectives,
                         QorIngame::kOrderMenu, QorIngame::kSupervisor, QorIngame::kMessageTicker})
    {
        const UIElement* dialog = QORInterface::GetIngameDialog(id);
        if (dialog == nullptr || dialog->IsSleeping())
            continue;
        const apptest::Rect rect = apptest::ScreenRect(dialog);
        if (px >= rect.x && px < rect.x + rect.width && py >= rect.y && py < rect.y + rect.height)
            return true;
    }
    return false;
}

// The screen's pixels inside the projection of an object's box, off the
// HUD: the colours found there by the tests' names.
struct Area
{
    int pixels = 0;
    int sunnyRed = 0;  // a service's red in full sun
    int shadedRed = 0; // the same red on a face turned from the sun
    int roof = 0;      // a roof's brown-red
    int grass = 0;
    int magenta = 0;
};

Area MeasureObject(const Shot& shot, const EGenericObject& object)
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int32_t corner = 0; corner < 8; ++corner)
    {
        kit::Vector at;
        object.GetBoxCorner(corner, at);
        float x = 0.0f, y = 0.0f;
        if (!kit::GetGame().Project2D(at, x, y))
            return {};
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    Area area;
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(shot.height, static_cast<int>(y1)); ++y)
        for (int x = std::max(0, static_cast<int>(x0)); x < std::min(shot.width, static_cast<int>(x1)); ++x)
        {
            if (OnHud(x, y))
                continue;
            const uint8_t* p = shot.At(x, y);
            const int r = p[0], g = p[1], b = p[2];
            ++area.pixels;
            const bool red = r > 4 * g && r > 4 * b;
            area.sunnyRed += red && r >= 180 ? 1 : 0;
            area.shadedRed += red && r >= 90 && r < 175 ? 1 : 0;
            area.roof += r >= 100 && r < 180 && g >= 15 && g * 3 < r && b < g ? 1 : 0;
            area.grass += g > r + 30 && g > b + 30 ? 1 : 0;
            area.magenta += r > 180 && b > 180 && g < 80 ? 1 : 0;
        }
    return area;
}

const EGenericObject* FindOnMap(const char16_t* prototype, const kit::Vector& near)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return nullptr;
    const EScene::ActorMap& actors = scene->GetActors();
    for (const auto* node = actors.First(); node != nullptr; node = actors.Next(node))
    {
        const auto* object = dynamic_cast<const EGenericObject*>(node->mValue);
        if (object != nullptr && !object->IsHidden() &&
            object->GetPrototypeFileA().ToWide().EqualsNoCase(BLWString(prototype)) &&
            std::hypot(object->GetPosition().x - near.x, object->GetPosition().y - near.y) < 300.0f)
            return object;
    }
    return nullptr;
}

} // namespace

// Freeplay's first map five minutes of game time after its start, at three
// times the speed: the radar's map clicked at the base, where the player's
// fire engine and ambulance stand by a house, which the view then shows in
// their own colours, the engine's red in the sun and turned from it.
TEST_F(WorldScreenChild, FreeplayAfterFiveMinutes)
{
    // the incidents' draws start from a fixed seed
    sys::SetTickCountSource([] { return 123456u; });
    ASSERT_TRUE(CommandManager::GetInstance()->Execute("freeplay 4100_fp1.k7m"));
    CQorOrderMenu* menu = nullptr;
    ASSERT_TRUE(
        FramesUntil([&] { return (menu = CQorOrderMenu::GetInstance()) != nullptr && menu->IsAttached(); }));
    ASSERT_TRUE(Key("Return", [&] { return EFreeplay::GetController() != nullptr && !menu->IsSleeping(); }));
    sys::SetTickCountSource(nullptr);
    ASSERT_TRUE(Key("NP3", [] { return k7_gamespeed.GetFloat() > 2.5f; }));
    const float start = EFreeplay::GetGameTime();
    ASSERT_TRUE(FramesUntil([&] { return EFreeplay::GetGameTime() - start >= 300.0f; }, 6000));

    // the radar's map at the base
    const kit::Vector base(5750.0f, 2850.0f, 0.0f);
    auto* radar = dynamic_cast<CQorRadar*>(QORInterface::GetIngameDialog(QorIngame::kRadar));
    ASSERT_NE(radar, nullptr);
    float u = 0.0f, v = 0.0f;
    radar->WorldToRadar(base.x, base.y, u, v);
    const apptest::Rect map = apptest::PixelRect(radar->GetMapButton());
    const int x = static_cast<int>(std::lround(map.x + u * map.width / radar->GetMapButton()->GetWidth()));
    const int y = static_cast<int>(std::lround(map.y + v * map.height / radar->GetMapButton()->GetHeight()));
    ESceneCamera* camera = EScene::GetInstance()->GetCamera();
    ASSERT_NE(camera, nullptr);
    const auto fromBase = [&]
    {
        const kit::Vector look = camera->GetLookAtPoint();
        return std::hypot(look.x - base.x, look.y - base.y);
    };
    ASSERT_TRUE(ClickAt(x, y, [&] { return fromBase() < 300.0f; })) << fromBase();
    // the pointer off the radar, the view settled
    ASSERT_TRUE(After(Input({{0, "Move=" + std::to_string(r_xres.GetInt() / 3) + ";" +
                                     std::to_string(r_yres.GetInt() / 2)}}),
                      10, [] { return true; }));
    const EGenericObject* engine =
        FindOnMap(u"mod:Prototypes/Vehicles/fire/tlf.k7p", kit::Vector(5600, 3000, 0));
    const EGenericObject* house =
        FindOnMap(u"mod:Prototypes/Houses/samples/house.k7p", kit::Vector(6000, 2500, 0));
    ASSERT_NE(engine, nullptr);
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(engine->IsPlayerUnit());
    Shot shot;
    ASSERT_TRUE(TakeShot("world-freeplay", shot));
    if (!mPictures)
        return;
    const Area car = MeasureObject(shot, *engine);
    const Area home = MeasureObject(shot, *house);
    ASSERT_GT(car.pixels, 2000) << "the engine is in view";
    ASSERT_GT(home.pixels, 2000) << "the house is in view";
    EXPECT_GT(car.sunnyRed, 300) << "the engine's red in the sun";
    EXPECT_GT(car.shadedRed, 300) << "the engine's red turned from the sun";
    EXPECT_GT(home.roof, 500) << "the house's roof";
    EXPECT_LT(car.roof, car.sunnyRed + car.shadedRed) << "the engine is not drawn as a roof";
    EXPECT_LT(home.sunnyRed, home.roof / 10) << "the house is not drawn in the engine's red";
    EXPECT_EQ(car.magenta + home.magenta, 0);
}
