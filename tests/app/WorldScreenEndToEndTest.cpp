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
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/scene/PrototypeAnimation.h"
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

// Each child on the program's clock of a frame for each of the game's
// ticks (VX_KIT_FRAME_MS): a flight, a cut-scene or minutes of play then
// take their frames, not their seconds of the machine's clock, each of
// which would be spent drawing frames as fast as they come. With
// VX_WORLD_PICTURES set to a folder, each child leaves its screenshots
// there (docs/ takes them as pictures of the world).
void RunAtEverySize(const char* child)
{
    std::map<std::string, std::string> extra = {{"VX_KIT_FRAME_MS", apptest::kSceneFrameMs}};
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
    RunAtEverySize("WorldScreenChild.FreeplayAfterFiveMinutes");
}

TEST(WorldScreenEndToEnd, APersonWalksAcrossTwoShots)
{
    std::map<std::string, std::string> extra = {{"VX_KIT_FRAME_MS", apptest::kFrameMs}};
    if (const char* folder = std::getenv("VX_WORLD_PICTURES"))
        extra["VX_WORLD_PICTURES"] = folder;
    std::string errors;
    EXPECT_EQ(apptest::RunPictureChild("WorldScreenChild.APersonWalkingAtTheBase", 1280, 720, errors,
                                       std::chrono::seconds(900), extra),
              0)
        << errors;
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

    // Defined below, beside the measures it takes.
    void ExpectASquadVehicleInTheRain();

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

    // Freeplay's first map from its loading page, the incidents' draws from
    // a fixed seed.
    void StartFreeplay()
    {
        sys::SetTickCountSource([] { return 123456u; });
        ASSERT_TRUE(CommandManager::GetInstance()->Execute("freeplay 4100_fp1.k7m"));
        CQorOrderMenu* menu = nullptr;
        ASSERT_TRUE(FramesUntil(
            [&] { return (menu = CQorOrderMenu::GetInstance()) != nullptr && menu->IsAttached(); }));
        ASSERT_TRUE(
            Key("Return", [&] { return EFreeplay::GetController() != nullptr && !menu->IsSleeping(); }));
        sys::SetTickCountSource(nullptr);
    }

    // The radar's map clicked at the base, then the pointer off the radar
    // and the view settled.
    void LookAtTheBase() { LookAt(kit::Vector(5750.0f, 2850.0f, 0.0f)); }

    // A click on the radar's map at the point, which the view then looks at;
    // the pointer goes to the view's left third.
    void LookAt(const kit::Vector& base)
    {
        auto* radar = dynamic_cast<CQorRadar*>(QORInterface::GetIngameDialog(QorIngame::kRadar));
        ASSERT_NE(radar, nullptr);
        float u = 0.0f, v = 0.0f;
        radar->WorldToRadar(base.x, base.y, u, v);
        const apptest::Rect map = apptest::PixelRect(radar->GetMapButton());
        const int x =
            static_cast<int>(std::lround(map.x + u * map.width / radar->GetMapButton()->GetWidth()));
        const int y =
            static_cast<int>(std::lround(map.y + v * map.height / radar->GetMapButton()->GetHeight()));
        ESceneCamera* camera = EScene::GetInstance()->GetCamera();
        ASSERT_NE(camera, nullptr);
        const auto fromBase = [&]
        {
            const kit::Vector look = camera->GetLookAtPoint();
            return std::hypot(look.x - base.x, look.y - base.y);
        };
        ASSERT_TRUE(ClickAt(x, y, [&] { return fromBase() < 300.0f; })) << fromBase();
        ASSERT_TRUE(After(Input({{0, "Move=" + std::to_string(r_xres.GetInt() / 3) + ";" +
                                         std::to_string(r_yres.GetInt() / 2)}}),
                          10, [] { return true; }));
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
    ExpectASquadVehicleInTheRain();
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
    int shadedRed = 0; // the same red on a face turned partly from the sun
    int roof = 0;      // a roof's brown-red
    int orange = 0;    // a paramedic's orange jacket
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
            area.shadedRed += red && r >= 90 && r < 180 ? 1 : 0;
            area.roof += r >= 100 && r < 180 && g >= 15 && g * 3 < r && b < g ? 1 : 0;
            area.grass += g > r + 30 && g > b + 30 ? 1 : 0;
            area.orange += r >= 150 && g >= r / 4 && g * 3 < r * 2 && b * 4 < g ? 1 : 0;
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

// The first person from a prototype whose file ends in the
// name, visible and standing within the view's measured middle.
const EGenericObject* PersonInView(const char* file, int width, int height)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return nullptr;
    const std::string wanted(file);
    const EScene::ActorMap& actors = scene->GetActors();
    for (const auto* node = actors.First(); node != nullptr; node = actors.Next(node))
    {
        const auto* person = dynamic_cast<const EPerson*>(node->mValue);
        if (person == nullptr || person->IsHidden())
            continue;
        BLString name = person->GetPrototypeFileA();
        name.ToLower();
        const std::string text(name.GetText());
        if (text.size() < wanted.size() ||
            text.compare(text.size() - wanted.size(), wanted.size(), wanted) != 0)
            continue;
        float x = 0.0f, y = 0.0f;
        if (kit::GetGame().Project2D(person->GetPosition(), x, y) && x > width / 8 && x < width * 3 / 4 &&
            y > height / 4 && y < height * 3 / 4 && !OnHud(static_cast<int>(x), static_cast<int>(y)))
            return person;
    }
    return nullptr;
}

} // namespace

// Mission 1's first squad vehicle looked at through the radar while it
// still rains: the vehicle shows in its own colours over the ground, which
// the rain's pass does not draw again over it.
void WorldScreenChild::ExpectASquadVehicleInTheRain()
{
    const EScene* scene = EScene::GetInstance();
    ASSERT_NE(scene, nullptr);
    const EGenericObject* vehicle = nullptr;
    const EScene::ActorMap& squad = scene->GetSquadVehicles();
    for (const auto* node = squad.First(); node != nullptr && vehicle == nullptr; node = squad.Next(node))
    {
        const auto* object = dynamic_cast<const EGenericObject*>(node->mValue);
        if (object != nullptr && !object->IsHidden() && object->IsPlayerUnit())
            vehicle = object;
    }
    ASSERT_NE(vehicle, nullptr);
    // past the opening flight, which takes the camera
    const auto flying = []
    {
        EMission* mission = Mission();
        return mission != nullptr && mission->GetCutsceneController().IsCutsceneRunning();
    };
    ASSERT_TRUE(FramesUntil(flying, kFlightLimit));
    ASSERT_TRUE(FramesUntil([&] { return !flying(); }, kFlightLimit));
    ASSERT_NO_FATAL_FAILURE(LookAt(vehicle->GetPosition()));
    ASSERT_GT(scene->GetRain().GetIntensity(), 0.2f) << "it still rains";
    Shot shot;
    ASSERT_TRUE(TakeShot("world-mission1-squad", shot));
    const Area car = MeasureObject(shot, *vehicle);
    ASSERT_GT(car.pixels, 1000) << "the vehicle is in view";
    EXPECT_LT(car.grass, car.pixels / 2) << "the vehicle, not the ground, fills its box";
    EXPECT_EQ(car.magenta, 0);
}

// Freeplay's first map five minutes of game time after its start, at three
// times the speed: the radar's map clicked at the base, where the player's
// fire engine and ambulance stand by a house, which the view then shows in
// their own colours, the engine's red in the sun and turned from it.
TEST_F(WorldScreenChild, FreeplayAfterFiveMinutes)
{
    ASSERT_NO_FATAL_FAILURE(StartFreeplay());
    ASSERT_TRUE(Key("NP3", [] { return k7_gamespeed.GetFloat() > 2.5f; }));
    const float start = EFreeplay::GetGameTime();
    ASSERT_TRUE(FramesUntil([&] { return EFreeplay::GetGameTime() - start >= 300.0f; }, 6000));
    ASSERT_NO_FATAL_FAILURE(LookAtTheBase());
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
    // its side, upright on the ground, takes the high sun aslant
    EXPECT_GT(car.shadedRed, 300) << "the engine's red turned partly from the sun";
    EXPECT_GT(home.roof, 500) << "the house's roof";
    EXPECT_LT(car.roof, car.sunnyRed + car.shadedRed) << "the engine is not drawn as a roof";
    EXPECT_LT(home.sunnyRed, home.roof / 10) << "the house is not drawn in the engine's red";
    EXPECT_EQ(car.magenta + home.magenta, 0);
    // a paramedic of the base stands in view, a grown person of its own
    // orange, not a speck
    const EGenericObject* medic = PersonInView("paramedics.k7p", shot.width, shot.height);
    ASSERT_NE(medic, nullptr) << "a paramedic in view";
    const Area person = MeasureObject(shot, *medic);
    EXPECT_GT(person.pixels, 300) << "the person's projection";
    EXPECT_GT(person.orange, 40) << "the paramedic's orange";
    EXPECT_EQ(person.magenta, 0);
}

namespace
{

// Where an object's box lies on the screen.
struct ScreenBox
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool valid = false;

    float CentreX() const { return (x0 + x1) / 2.0f; }
    float Width() const { return x1 - x0; }
};

ScreenBox ProjectBox(const EGenericObject& object)
{
    ScreenBox box;
    for (int32_t corner = 0; corner < 8; ++corner)
    {
        kit::Vector at;
        object.GetBoxCorner(corner, at);
        float x = 0.0f, y = 0.0f;
        if (!kit::GetGame().Project2D(at, x, y))
            return box;
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x);
        box.y1 = std::max(box.y1, y);
    }
    box.valid = true;
    return box;
}

// A walking figure standing on the grass: inside its box, the pixels far
// from the ground's colour (the median of the box's edge) that are not
// yellowish (its selection ring and its edges blended into the grass, the
// skin and the hair). The widths of the figure across its lowest quarter
// (the legs below the knees) and across its chest.
struct Figure
{
    int pixels = 0;
    int magenta = 0;
    int height = 0;
    int legsWidth = 0;
    int chestWidth = 0;
};

Figure FigureIn(const Shot& shot, const ScreenBox& box)
{
    Figure figure;
    const int x0 = std::max(0, static_cast<int>(box.x0) - 2);
    const int x1 = std::min(shot.width - 1, static_cast<int>(box.x1) + 2);
    const int y0 = std::max(0, static_cast<int>(box.y0) - 2);
    const int y1 = std::min(shot.height - 1, static_cast<int>(box.y1) + 2);
    // the ground's colour from the box's edge, where the selection ring
    // under the feet, which the figure leaves out, is left out as well
    const auto yellowish = [](const uint8_t* p) { return p[0] > p[2] + 30 && p[1] > p[2] + 30; };
    std::vector<int> edge[3];
    for (bool ring : {false, true})
    {
        for (int x = x0; x <= x1; ++x)
            for (int y : {y0, y1})
                for (int c = 0; c < 3; ++c)
                    if (ring || !yellowish(shot.At(x, y)))
                        edge[c].push_back(shot.At(x, y)[c]);
        if (!edge[0].empty())
            break;
    }
    int ground[3];
    for (int c = 0; c < 3; ++c)
    {
        std::nth_element(edge[c].begin(), edge[c].begin() + edge[c].size() / 2, edge[c].end());
        ground[c] = edge[c][edge[c].size() / 2];
    }
    const auto part = [&](int x, int y)
    {
        const uint8_t* p = shot.At(x, y);
        return !OnHud(x, y) && !yellowish(p) &&
               std::abs(p[0] - ground[0]) + std::abs(p[1] - ground[1]) + std::abs(p[2] - ground[2]) > 80;
    };
    int top = y1 + 1, bottom = y0 - 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            if (!part(x, y))
                continue;
            const uint8_t* p = shot.At(x, y);
            ++figure.pixels;
            figure.magenta += p[0] > 180 && p[2] > 180 && p[1] < 80 ? 1 : 0;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (bottom <= top)
        return figure;
    figure.height = bottom - top + 1;
    const auto width = [&](int from, int to)
    {
        int left = x1 + 1, right = x0 - 1;
        for (int y = from; y <= to; ++y)
            for (int x = x0; x <= x1; ++x)
                if (part(x, y))
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right >= left ? right - left + 1 : 0;
    };
    figure.legsWidth = width(bottom - figure.height / 4, bottom);
    figure.chestWidth = width(top + figure.height / 5, top + figure.height * 3 / 10);
    return figure;
}

// No vehicle, house or other object but persons stands within reach of
// the straight way beyond its first steps: the walker walks into the open,
// in front of everything.
bool ClearWay(const EGenericObject& walker, const kit::Vector& from, const kit::Vector& to)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    const EScene::ActorMap& actors = scene->GetActors();
    for (const auto* node = actors.First(); node != nullptr; node = actors.Next(node))
    {
        const auto* object = dynamic_cast<const EGenericObject*>(node->mValue);
        if (object == nullptr || object == &walker || object->IsHidden() || EActor::AsPerson(node->mValue))
            continue;
        const float reach = object->GetRadius2D() + 80.0f;
        for (int i = 2; i <= 10; ++i)
        {
            const float t = static_cast<float>(i) / 10.0f;
            const float x = from.x + (to.x - from.x) * t, y = from.y + (to.y - from.y) * t;
            if (std::hypot(object->GetPosition().x - x, object->GetPosition().y - y) < reach)
                return false;
        }
    }
    return true;
}

// A squad person of the base in view (not the paramedics, who walk as a
// stretcher team) and the ground 600 from it where its way runs most
// nearly across the screen, clear, in view and off the HUD.
struct Walk
{
    EPerson* walker = nullptr;
    kit::Vector target;
    int x = 0, y = 0;
    float across = 50.0f;
};

Walk ChooseWalk(int width, int height)
{
    Walk walk;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return walk;
    const auto onScreen = [&](const kit::Vector& at, float& x, float& y)
    {
        return kit::GetGame().Project2D(at, x, y) && x > 60 && x < width - 60 && y > height / 3 &&
               y < height - 60 && !OnHud(static_cast<int>(x), static_cast<int>(y));
    };
    const EScene::ActorMap& actors = scene->GetActors();
    for (const auto* node = actors.First(); node != nullptr; node = actors.Next(node))
    {
        auto* person = dynamic_cast<EPerson*>(node->mValue);
        if (person == nullptr || person->IsHidden() || !person->IsSquad() || !person->IsCommandable() ||
            person->IsInVehicle())
            continue;
        BLString name = person->GetPrototypeFileA();
        name.ToLower();
        float sx = 0.0f, sy = 0.0f;
        if (std::string(name.GetText()).find("paramedics") != std::string::npos ||
            !onScreen(person->GetPosition() + kit::Vector(0, 0, 90), sx, sy))
            continue;
        const kit::Vector from = person->GetPosition();
        for (int step = 0; step < 16; ++step)
        {
            const float a = static_cast<float>(step) * 3.14159265f / 8.0f;
            const kit::Vector there = from + kit::Vector(600.0f * std::cos(a), 600.0f * std::sin(a), 0.0f);
            float px = 0.0f, py = 0.0f;
            if (!onScreen(there, px, py) || !ClearWay(*person, from, there))
                continue;
            const float across = std::fabs(px - sx) - 2.0f * std::fabs(py - sy);
            if (across > walk.across)
            {
                walk.walker = person;
                walk.target = there;
                walk.x = static_cast<int>(px);
                walk.y = static_cast<int>(py);
                walk.across = across;
            }
        }
    }
    return walk;
}

} // namespace

// A person of the base sent off by the player's clicks (a left click on it,
// a right click on the ground to its side) walks across the view: two
// screenshots a stride and a quarter apart show it at two places, its legs
// apart in the first and side by side in the second, its chest alike.
TEST_F(WorldScreenChild, APersonWalkingAtTheBase)
{
    ASSERT_NO_FATAL_FAILURE(StartFreeplay());
    ASSERT_TRUE(Frames(20));
    ASSERT_NO_FATAL_FAILURE(LookAtTheBase());
    // the view a little on, the base's persons down from the objectives
    ASSERT_TRUE(Hold({"Up"}, 6));
    ASSERT_TRUE(Frames(10));
    // the persons are found and clicked where they are drawn
    if (!mPictures)
        return;
    const int width = r_xres.GetInt(), height = r_yres.GetInt();
    const Walk walk = ChooseWalk(width, height);
    ASSERT_NE(walk.walker, nullptr) << "a person of the base in view with room to walk";
    EPerson* walker = walk.walker;
    const int32_t id = walker->GetId();
    const auto person = [id] { return EScene::GetInstance()->GetPerson(id); };

    // selected by a click on its middle
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(kit::GetGame().Project2D(walker->GetPosition() + kit::Vector(0, 0, 90), x, y));
    ASSERT_TRUE(ClickAt(static_cast<int>(x), static_cast<int>(y),
                        [&] { return person() != nullptr && person()->IsSelected(); }));

    const kit::Vector from = walker->GetPosition();
    const auto travelled = [&]
    {
        const EPerson* p = person();
        return p != nullptr ? std::hypot(p->GetPosition().x - from.x, p->GetPosition().y - from.y) : 0.0f;
    };
    const auto moved = [&] { return travelled() > 5.0f; };
    const int tx = walk.x, ty = walk.y;
    ASSERT_TRUE(After(
        Input({{0, "Move=" + std::to_string(tx) + ";" + std::to_string(ty)},
               {2, "MouseRight"},
               {4, "Move=" + std::to_string(width / 3) + ";" + std::to_string(height / 8)}}),
        5, [&] { return moved(); }, 500))
        << "the order click sends it off";

    // where its walk is: the share of the stride played, -1 while it plays
    // no walk
    const auto stride = [&]
    {
        const EPerson* p = person();
        const PrototypeAnimation* playing =
            p != nullptr ? p->mAnimationPlayer.GetCurrentAnimation() : nullptr;
        if (playing == nullptr ||
            !(playing->mName.EqualsNoCase(BLString("walk")) || playing->mName.EqualsNoCase(BLString("run"))))
            return -1.0f;
        const float length = p->mAnimationPlayer.GetDuration();
        return length > 0.0f ? std::fmod(p->mAnimationPlayer.GetTime(), length) / length : -1.0f;
    };
    // the legs farthest apart, a few steps on
    const auto apart = [&]
    {
        const float s = stride();
        return travelled() > 100.0f && s >= 0.0f && std::fmod(s, 0.5f) < 0.06f;
    };
    ASSERT_TRUE(FramesUntil(apart, 1500)) << "walking: " << stride() << ", " << travelled();
    const ScreenBox firstBox = ProjectBox(*person());
    Shot first;
    ASSERT_TRUE(TakeShot("world-walk-1", first));
    // some strides on, clear of the first place: the legs side by side
    const kit::Vector firstAt = person()->GetPosition();
    const auto together = [&]
    {
        const EPerson* p = person();
        const float s = stride();
        return p != nullptr && s >= 0.0f && std::fabs(std::fmod(s, 0.5f) - 0.25f) < 0.04f &&
               std::hypot(p->GetPosition().x - firstAt.x, p->GetPosition().y - firstAt.y) > 120.0f;
    };
    ASSERT_TRUE(FramesUntil(together, 1500)) << "walking on: " << stride();
    const ScreenBox secondBox = ProjectBox(*person());
    Shot second;
    ASSERT_TRUE(TakeShot("world-walk-2", second));
    if (!mPictures)
        return;
    ASSERT_TRUE(firstBox.valid && secondBox.valid);
    EXPECT_GT(std::fabs(secondBox.CentreX() - firstBox.CentreX()), firstBox.Width())
        << "at two places, clear of each other";
    const Figure a = FigureIn(first, firstBox);
    const Figure b = FigureIn(second, secondBox);
    EXPECT_GT(a.height, 25) << "a grown person, not a speck";
    EXPECT_GT(b.height, 25);
    EXPECT_EQ(a.magenta + b.magenta, 0);
    EXPECT_GE(a.legsWidth, b.legsWidth + 4)
        << "the legs apart, then side by side: " << a.legsWidth << " " << b.legsWidth;
    EXPECT_LE(std::abs(a.chestWidth - b.chestWidth), 2) << a.chestWidth << " " << b.chestWidth;
}
