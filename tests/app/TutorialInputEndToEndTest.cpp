// The tutorial played through the program's input alone, on the headless
// backend: the program starts as it always does (its game systems, its GUI
// with the HUD, its input bindings), the tutorial is started by its mission
// command, and from then on every step of the player goes through the
// kit's keyboard and mouse: the loading page's Return, the welcome notice's
// OK, the camera keys (moving, turning with the rotation key held, zooming;
// the wheel goes to the HUD's windows only), clicks on units at their
// screen places, the order click on a target and the command bar's buttons.
// Played so far: the start, the camera training, the fire exercise (the
// engine emptied, both hoses fetched, by button and order click and by the
// button alone with the automatic fetch, the houses extinguished and cooled,
// with the tutorial refusing the orders at the wrong house), the accident
// exercise up to the dummy stabilised (the street helicopter landed inside
// its area after a refused landing outside, emptied, the shears fetched,
// the car cut open, the dummy lifted, carried to the street marker, set
// down and treated by the doctor). Units off the screen are brought into
// view with the direction keys.
//
// Each frame is the program's input step, GUI step and game tick with the
// core clock moved 50 ms and the route finder on a clock of fixed steps, so
// the game runs the same on a fast or a loaded machine. Every step waits on
// the state it brings about, never on a count of frames. With
// VX_TUTORIAL_INPUT_TRACE set the child writes its picks and clicks to its
// standard error.
//
// The child is this test program in a program folder of its own, since the
// program's start takes the working folder, the data beside it and a lock
// in its user folder.

#include "ChildProgram.h"
#include "ScreenRect.h"
#include "app/GameApp.h"
#include "game/actions/EAction.h"
#include "game/commands/ECommand.h"
#include "game/controller/Game.h"
#include "game/map/ELiquid.h"
#include "game/missions/EMissionTutorial.h"
#include "game/missions/MissionFrames.h"
#include "game/missions/MissionVariables.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/CommandManager.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorLoadingPage.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/QorActions.h"
#include "gui/hud/QorTutorialNotice.h"
#include "input/InputManager.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTimer.h"
#include "render/CoreTime.h"
#include "render/GameClock.h"
#include "support/ObjectiveLog.h"
#include "support/VxTest.h"
#include "ui/GuiFrame.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

} // namespace

TEST(TutorialInputEndToEnd, TheTutorialIsPlayedThroughKeysMouseAndHudToItsResult)
{
    apptest::ChildProgram child;
    std::map<std::string, std::string> extra;
    // the child's trace of its picks and clicks on its standard error
    if (const char* trace = std::getenv("VX_TUTORIAL_INPUT_TRACE"))
        extra["VX_TUTORIAL_INPUT_TRACE"] = trace;
    ASSERT_TRUE(child.Start("TutorialInputChild.PlaysTheTutorial", "",
                            std::to_string(kWidth) + "x" + std::to_string(kHeight), extra));
    EXPECT_EQ(child.Finish(), 0);
}

// ---- The child's half.

namespace
{

// the game's frame
constexpr double kFrameSeconds = 0.05;
// the route finder's clock moves this far on every read
constexpr double kRouterStep = 0.006;
// frames a click or key may take to have its effect
constexpr int kStepLimit = 200;
// frames for a wait on the game's clock (20 a second)
constexpr int kSeconds = 20;

class TutorialInputChild : public apptest::ChildGameTest
{
protected:
    void SetUp() override
    {
        apptest::ChildGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mProgramTime = GetCoreTimeSource();
        mTime.now = mProgramTime != nullptr ? mProgramTime->GetCoreTime() : 0.0;
        SetCoreTimeSource(&mTime);
        // the engine timer, which the GUI's slides read, on the same clock
        kit::GetTimer().SetClockSource([this] { return mTime.now; });
        ASSERT_NE(ERouteFinder::GetInstance(), nullptr);
        ERouteFinder::GetInstance()->SetClock([this] { return mRouterTime += kRouterStep; });
        kit::Mouse& mouse = Mouse();
        mouse.Reset();
        Keys().Reset();
        mouse.SetPosition(kRestX, kRestY);
    }

    void TearDown() override
    {
        if (!mStarted)
            return;
        if (ERouteFinder* router = ERouteFinder::GetInstance())
            router->SetClock(ERouteFinder::Clock());
        SetCoreTimeSource(mProgramTime);
        k7_autogetequipment.SetBool(true);
        kit::GetTimer().SetClockSource(nullptr);
        apptest::ChildGameTest::TearDown();
    }

    static kit::Mouse& Mouse() { return kit::GetInputDeviceManager().GetMouse(); }
    static kit::Keyboard& Keys() { return kit::GetInputDeviceManager().GetKeyboard(); }

    // One frame of the program: the clocks 50 ms on, the devices start
    // their frame and take what the player does in it, then the input step,
    // the GUI step and the game's tick; the entities' animations follow.
    void Frame(const std::function<void()>& feed = nullptr)
    {
        mTime.now += kFrameSeconds;
        mTime.delta = static_cast<float>(kFrameSeconds);
        kit::GetTimer().Update();
        GameClock::Instance()->Advance();
        kit::GetInputDeviceManager().BeginFrame();
        if (feed)
            feed();
        if (InputManager* input = InputManager::GetInstance())
            input->Update();
        UpdateGui();
        mApp.GameTick();
        kit::Game& engine = kit::GetGame();
        for (int32_t i = 0; i < engine.GetEntityCount(); ++i)
        {
            kit::Entity* entity = engine.GetEntity(i);
            if (entity != nullptr && entity->GetAnimConfig() != nullptr)
                entity->HandleAnimations(static_cast<float>(kFrameSeconds));
        }
        ++mFrames;
        if (mWatch)
            mWatch();
    }

    bool PlayUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            Frame();
        }
        return done();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // A key pressed for one frame, then the frames until it had its effect.
    bool Key(const char* name, const std::function<bool()>& done)
    {
        const int32_t code = kit::FindKeyCode(name);
        Frame([&] { Keys().SetKeyDown(code, true); });
        Frame([&] { Keys().SetKeyDown(code, false); });
        return PlayUntil(done, kStepLimit);
    }
    // Keys held together for the frames, then let go.
    void Hold(const std::vector<const char*>& names, int frames)
    {
        for (int i = 0; i < frames; ++i)
            Frame(
                [&]
                {
                    for (const char* name : names)
                        Keys().SetKeyDown(kit::FindKeyCode(name), true);
                });
        Frame(
            [&]
            {
                for (const char* name : names)
                    Keys().SetKeyDown(kit::FindKeyCode(name), false);
            });
    }
    // The pointer moved to the pixel, the button pressed and let go there,
    // the pointer back at rest; then the frames until it had its effect.
    bool ClickAt(float x, float y, int32_t button, const std::function<bool()>& done, int limit = kStepLimit)
    {
        Frame([&] { Mouse().SetPosition(x, y); });
        const auto trace = [&](const char* when)
        {
            if (std::getenv("VX_TUTORIAL_INPUT_TRACE") == nullptr)
                return;
            const ECommand* current = CQorActions::GetInstance()->GetCurrentCommand();
            std::fprintf(stderr, "click %d at %.0f %.0f %s: current %s\n", button, x, y, when,
                         current != nullptr ? current->GetName().GetText() : "-");
            for (EGenericObject* unit : Scene().GetSelection())
                std::fprintf(stderr, "  unit %s\n", Doing(unit).c_str());
        };
        trace("before");
        Frame([&] { Mouse().SetButtonDown(button, true); });
        trace("pressed");
        Frame([&] { Mouse().SetButtonDown(button, false); });
        trace("released");
        Frame([&] { Mouse().SetPosition(kRestX, kRestY); });
        return PlayUntil(done, limit);
    }
    bool Click(const UIElement* target, const std::function<bool()>& done)
    {
        if (target == nullptr)
            return false;
        const apptest::Rect rect = apptest::ScreenRect(target);
        return ClickAt(static_cast<float>(rect.CentreX()), static_cast<float>(rect.CentreY()), 0, done);
    }
    static EMissionTutorial* Tutorial()
    {
        QOR::Game* game = QOR::Game::GetInstance();
        EMission* mission = game != nullptr ? game->GetMission() : nullptr;
        return mission != nullptr && mission->GetMissionNumber() == EMissionTutorial::kMissionNumber
                   ? static_cast<EMissionTutorial*>(mission)
                   : nullptr;
    }
    static EScene& Scene() { return *EScene::GetInstance(); }

    // The camera's view point on the ground.
    static kit::Vector LookAt() { return Scene().GetCamera()->GetLookAtPoint(); }

    // Where a unit stands and what it does, for a failure's message.
    static std::string Doing(EGenericObject* unit)
    {
        const kit::Vector at = unit->GetPosition();
        std::string text = std::to_string(unit->GetId()) + " at " + std::to_string(at.x) + ", " +
                           std::to_string(at.y) + " doing";
        for (int32_t k = 0; k < unit->GetActionCount(); ++k)
            text += std::string(" ") + unit->GetActionList().GetAt(k)->GetClassName();
        return text;
    }

    // The point's place on the screen; false behind the camera.
    static bool Project(const kit::Vector& point, float& x, float& y)
    {
        return kit::GetGame().Project2D(point, x, y);
    }

    // Whether the pixel lies on one of the HUD's open windows, where a
    // click does not reach the world.
    static bool OnHud(float px, float py)
    {
        for (QorIngame id : {QorIngame::kInfos, QorIngame::kRadar, QorIngame::kNavigator,
                             QorIngame::kObjectives, QorIngame::kOrderMenu, QorIngame::kSupervisor,
                             QorIngame::kMessageTicker, QorIngame::kHeliCameraIcon})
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

    // A pixel off the HUD and inside the screen's margins at which the
    // controller's pick finds the object (a click selects there) and, for a
    // target, also the command bar's pick, on the object itself and not one
    // of its parts (an order is aimed there): its screen projection at one
    // of the heights over its foot.
    static bool PixelOf(EGenericObject* object, float& px, float& py, bool target = true)
    {
        QOR::Game* game = QOR::Game::GetInstance();
        if (object == nullptr || game == nullptr)
            return false;
        // a unit's foot, or the middle of a house's box
        std::vector<kit::Vector> points;
        for (float up : {40.0f, 80.0f, 20.0f, 120.0f, 160.0f, 10.0f, 60.0f, 100.0f, 200.0f, 250.0f, 1.0f})
            points.push_back(object->GetPosition() + kit::Vector(0.0f, 0.0f, up));
        for (float up : {0.0f, 50.0f, -50.0f, 100.0f})
            points.push_back(object->GetCenter() + kit::Vector(0.0f, 0.0f, up));
        for (const kit::Vector& point : points)
        {
            float x = 0.0f, y = 0.0f;
            const bool projected = Project(point, x, y);
            if (std::getenv("VX_TUTORIAL_INPUT_TRACE") != nullptr)
                std::fprintf(stderr, "project %d at %.0f %.0f %.0f: %d %.0f %.0f hud %d\n", object->GetId(),
                             point.x, point.y, point.z, projected, x, y, OnHud(x, y));
            if (!projected)
                continue;
            x = std::round(x);
            y = std::round(y);
            if (x < 20.0f || x > kWidth - 20.0f || y < 20.0f || y > kHeight - 20.0f || OnHud(x, y))
                continue;
            EGenericObject* picked = nullptr;
            int32_t child = 0;
            kit::Vector at;
            CQorActions::Pick(x, y, &picked, &child, &at);
            if (std::getenv("VX_TUTORIAL_INPUT_TRACE") != nullptr)
            {
                EGenericObject* other = game->PickObjectAt(x, y);
                std::fprintf(stderr, "pick %d at %.0f %.0f: bar %d child %d controller %d\n", object->GetId(),
                             x, y, picked != nullptr ? picked->GetId() : -1, child,
                             other != nullptr ? other->GetId() : -1);
            }
            if ((!target || (picked == object && child == 0)) && game->PickObjectAt(x, y) == object)
            {
                px = x;
                py = y;
                return true;
            }
        }
        return false;
    }

    // The camera moved with the direction keys until the point is well
    // inside the screen; false when the keys do not get it there. The key
    // is the one that leads from the view point towards the point on the
    // ground, seen from the camera's heading (the point may lie behind it).
    bool BringIntoView(const kit::Vector& point)
    {
        for (int i = 0; i < 300; ++i)
        {
            float x = 0.0f, y = 0.0f;
            const bool shown = Project(point, x, y) && x >= 0.0f && x < kWidth && y >= 0.0f && y < kHeight;
            if (shown && x > 300.0f && x < kWidth - 300.0f && y > 250.0f && y < kHeight - 250.0f)
                return true;
            const char* key = nullptr;
            if (shown)
            {
                // on the screen: small steps by where it shows
                if (y < 250.0f || y > kHeight - 250.0f)
                    key = y < 250.0f ? "Up" : "Down";
                else
                    key = x < 300.0f ? "Left" : "Right";
            }
            else
            {
                const kit::Vector camera = Scene().GetCamera()->GetPosition();
                const kit::Vector look = LookAt();
                const float fx = look.x - camera.x;
                const float fy = look.y - camera.y;
                const float dx = point.x - look.x;
                const float dy = point.y - look.y;
                const float ahead = fx * dx + fy * dy;
                const float left = fx * dy - fy * dx;
                key = std::fabs(ahead) >= std::fabs(left) ? (ahead > 0.0f ? "Up" : "Down")
                                                          : (left > 0.0f ? "Left" : "Right");
            }
            if (std::getenv("VX_TUTORIAL_INPUT_TRACE") != nullptr)
                std::fprintf(stderr, "view to %.0f %.0f from %.0f %.0f: %s\n", point.x, point.y, LookAt().x,
                             LookAt().y, key);
            Hold({key}, shown ? 1 : 3);
        }
        return false;
    }

    // The unit selected by a left click at its place on the screen.
    bool Select(EGenericObject* unit)
    {
        float x = 0.0f, y = 0.0f;
        if (unit == nullptr)
            return false;
        if (!PixelOf(unit, x, y, false) &&
            !(::CameraMoveEnabled && BringIntoView(unit->GetCenter()) && PixelOf(unit, x, y, false)))
        {
            ADD_FAILURE() << "no pixel picks the unit " << unit->GetId();
            return false;
        }
        return ClickAt(x, y, 0, [&] { return Scene().GetSelection() == EScene::Selection{unit}; });
    }

    // The order click (right) on the target at its place on the screen;
    // then the frames until `done` holds.
    bool OrderAt(EGenericObject* target, const std::function<bool()>& done, int limit = kStepLimit)
    {
        float x = 0.0f, y = 0.0f;
        if (target == nullptr)
            return false;
        if (!PixelOf(target, x, y) &&
            !(::CameraMoveEnabled && BringIntoView(target->GetCenter()) && PixelOf(target, x, y)))
        {
            ADD_FAILURE() << "no pixel picks the target " << target->GetId();
            return false;
        }
        return ClickAt(x, y, 1, done, limit);
    }
    // The order click (right) on a point of the ground at its place on the
    // screen; then the frames until `done` holds.
    bool OrderAtPoint(const kit::Vector& point, const std::function<bool()>& done, int limit = kStepLimit)
    {
        // the point on the ground there, where the click's ray meets it
        const kit::Vector ground(point.x, point.y, GetGroundHeightAt(point));
        float x = 0.0f, y = 0.0f;
        const auto onScreen = [&]
        {
            return Project(ground, x, y) && x >= 20.0f && x <= kWidth - 20.0f && y >= 20.0f &&
                   y <= kHeight - 20.0f && !OnHud(x, y);
        };
        if (!onScreen())
        {
            if (!::CameraMoveEnabled || !BringIntoView(ground) || !onScreen())
            {
                ADD_FAILURE() << "the point " << point.x << ", " << point.y << " is not on the screen";
                return false;
            }
        }
        return ClickAt(std::round(x), std::round(y), 1, done, limit);
    }

    // The command bar's button of the command, when it is listed and shown
    // enabled; else null.
    static UIElement* CommandButton(const char* name)
    {
        CQorActions* bar = CQorActions::GetInstance();
        // the bar lies in the info bar: not while that slides
        const auto* infos =
            dynamic_cast<const CQorSlidingDialog*>(QORInterface::GetIngameDialog(QorIngame::kInfos));
        if (bar == nullptr || infos == nullptr || infos->IsSleeping() || infos->IsSliding() ||
            !infos->IsOpen())
            return nullptr;
        int32_t index = -1;
        for (const auto& entry : bar->GetListedCommands())
        {
            ++index;
            if (BLString(entry.second->GetName().GetText()).EqualsNoCase(name))
            {
                UIGeneralButton* button = bar->GetButton(index);
                return bar->GetState(index) == 0 && button != nullptr && !button->IsSleeping() ? button
                                                                                               : nullptr;
            }
        }
        return nullptr;
    }

    // A click on the command's button in the command bar; the pointer
    // stays on the button.
    bool PressCommandButton(const char* command)
    {
        UIElement* button = nullptr;
        if (!PlayUntil([&] { return (button = CommandButton(command)) != nullptr; }, kStepLimit))
        {
            ADD_FAILURE() << "no enabled button for " << command;
            return false;
        }
        const apptest::Rect rect = apptest::ScreenRect(button);
        Frame(
            [&]
            { Mouse().SetPosition(static_cast<float>(rect.CentreX()), static_cast<float>(rect.CentreY())); });
        Frame([&] { Mouse().SetButtonDown(0, true); });
        Frame([&] { Mouse().SetButtonDown(0, false); });
        if (std::getenv("VX_TUTORIAL_INPUT_TRACE") != nullptr)
        {
            const ECommand* current = CQorActions::GetInstance()->GetCurrentCommand();
            const UIBase* under = UIManager::GetInstance()->GetUnderCursor();
            std::fprintf(stderr, "button %s at %d %d: current %s, under the cursor %s %p (button %p)\n",
                         command, rect.CentreX(), rect.CentreY(),
                         current != nullptr ? current->GetName().GetText() : "-",
                         under != nullptr ? under->GetClassName() : "-", static_cast<const void*>(under),
                         static_cast<const void*>(button));
            for (EGenericObject* unit : Scene().GetSelection())
                std::fprintf(stderr, "  unit %d actions %d\n", unit->GetId(), unit->GetActionCount());
        }
        return true;
    }

    // The command armed by its button, then the order click on the target:
    // the pointer goes straight from the button there.
    bool ArmAndOrderAt(const char* command, EGenericObject* target, const std::function<bool()>& done,
                       int limit = kStepLimit)
    {
        float x = 0.0f, y = 0.0f;
        if (target == nullptr || !PixelOf(target, x, y))
        {
            ADD_FAILURE() << "no pixel picks the target";
            return false;
        }
        if (!PressCommandButton(command))
            return false;
        const ECommand* armed = CQorActions::GetInstance()->GetCurrentCommand();
        if (armed == nullptr || !BLString(armed->GetName().GetText()).EqualsNoCase(command))
        {
            ADD_FAILURE() << "the button did not arm " << command;
            return false;
        }
        return ClickAt(x, y, 1, done, limit);
    }

    ICoreTime* mProgramTime = nullptr;
    missiontest::StepTime mTime;
    double mRouterTime = 0.0;
    int64_t mFrames = 0;
    // run after every frame
    std::function<void()> mWatch;

    // where the pointer rests between clicks: over the world, clear of the
    // HUD's windows
    static constexpr float kRestX = 512.0f;
    static constexpr float kRestY = 300.0f;
};

} // namespace

TEST_F(TutorialInputChild, PlaysTheTutorial)
{
    // the objectives in the order they appear and are done
    vxtest::ObjectiveLog log;
    const std::vector<std::string>& events = log.events;
    mWatch = [&]
    {
        if (EMissionTutorial* mission = Tutorial())
            log.Note("TUT_OBJECTIVE_", 24,
                     [mission](const char* id) { return mission->GetObjectives().Find(BLString(id)); });
    };
    const auto newEvents = [&] { return log.NewEvents(); };

    // ---- The start: the mission command loads the tutorial behind its
    // loading page, Return starts it
    ASSERT_TRUE(CommandManager::GetInstance()->Execute("mission 20"));
    ASSERT_TRUE(PlayUntil([] { return CQorLoadingPage::IsShown(); }, kStepLimit));
    EMissionTutorial* mission = Tutorial();
    ASSERT_NE(mission, nullptr);
    ASSERT_TRUE(Key("Return", [] { return !CQorLoadingPage::IsShown(); }));

    // the intro flies its path; the welcome notice asks, its OK answers
    CQorTutorialNotice* notice = CQorTutorialNotice::GetInstance();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return notice->IsAttached(); }, 180 * kSeconds));
    EXPECT_FALSE(::CameraMoveEnabled || ::CameraZoomEnabled || ::CameraRotateEnabled);
    ASSERT_TRUE(PlayUntil([&] { return notice->GetOkButton() != nullptr; }, kStepLimit));
    ASSERT_TRUE(Click(notice->GetOkButton(), [&] { return !notice->IsAttached(); }));
    EXPECT_TRUE(notice->IsAnswered());

    // ---- The camera training: the view moves with a direction key, the
    // other controls locked
    ASSERT_TRUE(PlayUntil([&] { return ::CameraMoveEnabled; }, 40 * kSeconds));
    EXPECT_FALSE(::CameraZoomEnabled || ::CameraRotateEnabled);
    const kit::Vector before = LookAt();
    Hold({"Up"}, kSeconds);
    const kit::Vector moved = LookAt();
    EXPECT_GT(std::hypot(moved.x - before.x, moved.y - before.y), 100.0f);
    ASSERT_TRUE(PlayUntil([&] { return mission->mWatchCameraRotate; }, 30 * kSeconds))
        << ::testing::PrintToString(events);
    // then turning alone: the rotation key held with a direction key
    EXPECT_FALSE(::CameraMoveEnabled);
    EXPECT_TRUE(::CameraRotateEnabled);
    Hold({"LCtrl", "Left"}, kSeconds);
    ASSERT_TRUE(PlayUntil([&] { return mission->mWatchCameraZoom; }, 30 * kSeconds))
        << ::testing::PrintToString(events);
    // then zooming alone, with the zoom key (the wheel goes to the HUD's
    // windows only)
    EXPECT_TRUE(::CameraZoomEnabled);
    EXPECT_FALSE(::CameraRotateEnabled);
    const float height = Scene().GetCamera()->GetPosition().z;
    Hold({"NP+"}, kSeconds);
    EXPECT_GT(std::fabs(Scene().GetCamera()->GetPosition().z - height), 10.0f);
    ASSERT_TRUE(PlayUntil([&] { return mission->mFireCarArrived; }, 180 * kSeconds))
        << ::testing::PrintToString(events);
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"add 01", "done 01", "add 02", "done 02", "add 03",
                                                     "done 03", "add 04", "done 04", "add 05"}));

    EXPECT_EQ(mission->GetCameraStage(), 0);
    EXPECT_TRUE(::CameraMoveEnabled && ::CameraZoomEnabled && ::CameraRotateEnabled);

    // ---- The fire exercise. The fire engine, selectable now, is picked by
    // a click; a click on itself empties it
    EVehicle* engine = Scene().GetVehicle(mission->GetNamedId(EMissionTutorial::kFireCar));
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(Select(engine));
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 05", "add 06"}));
    ASSERT_TRUE(OrderAt(
        engine, [&] { return mission->mFireCarEmptied; }, 30 * kSeconds))
        << "the order: " << (engine->GetActionCount() > 0 ? "given" : "none");
    ASSERT_TRUE(PlayUntil([&] { return mission->mAwaitFirefighterSelection; }, 5 * kSeconds));
    ASSERT_EQ(mission->mFireCarCrew.size(), 2u);
    EPerson* first = Scene().GetPerson(mission->mFireCarCrew[0]);
    EPerson* second = Scene().GetPerson(mission->mFireCarCrew[1]);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_TRUE(first->mSelectable);
    EXPECT_FALSE(second->mSelectable);
    // the offered firefighter is picked: the hose is offered to him, its
    // button shown and usable in the command bar
    ASSERT_TRUE(Select(first));
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 06", "add 07", "done 07", "add 08"}));
    EXPECT_TRUE(mission->mFirehoseAllowed);
    // with the automatic equipment fetch off his hose button arms the
    // fetch, and the order click on the engine aims it there
    k7_autogetequipment.SetBool(false);
    ASSERT_TRUE(ArmAndOrderAt(
        "GetFirehose", engine, [&] { return mission->mFirstHoseTaken; }, 60 * kSeconds))
        << ::testing::PrintToString(events);
    EXPECT_EQ(first->GetEquipment() & 256, 256);
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 08", "add 09"}));
    EXPECT_EQ(CommandButton("GetFirehose"), nullptr) << "the hose is offered after it was taken";

    // the other house refuses his hose: a second on, the click has started
    // nothing; the burning house takes it, and he is locked while he works
    EGenericObject* burning = Scene().GetGenericObject(mission->GetNamedId(EMissionTutorial::kBurningHouse));
    EGenericObject* coolable =
        Scene().GetGenericObject(mission->GetNamedId(EMissionTutorial::kCoolableHouse));
    ASSERT_TRUE(burning != nullptr && coolable != nullptr);
    ASSERT_TRUE(OrderAt(coolable, [] { return true; }));
    Frames(kSeconds);
    EXPECT_FALSE(first->HasAction("EActionExtinguish"));
    EXPECT_FALSE(mission->mExtinguishStarted);
    ASSERT_TRUE(OrderAt(
        burning, [&] { return mission->mExtinguishStarted; }, 90 * kSeconds))
        << ::testing::PrintToString(events);
    EXPECT_TRUE(first->HasAction("EActionExtinguish"));
    EXPECT_FALSE(first->mSelectable);

    // five seconds on the second man is offered; with the automatic fetch
    // on (the setting's default) his hose button alone sends him to the
    // nearest vehicle with a hose, the engine
    ASSERT_TRUE(PlayUntil([&] { return mission->mAwaitSecondHose && second->mSelectable; }, 10 * kSeconds));
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"add 10"}));
    ASSERT_TRUE(Select(second));
    k7_autogetequipment.SetBool(true);
    ASSERT_TRUE(PressCommandButton("GetFirehose"));
    ASSERT_TRUE(PlayUntil([&] { return mission->mSecondHoseTaken; }, 60 * kSeconds))
        << ::testing::PrintToString(events);
    EXPECT_EQ(second->GetEquipment() & 256, 256);
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 10", "add 11"}));
    // the burning house is no longer the player's to extinguish: a second
    // on, the click has left him idle; the other house he cools
    ASSERT_TRUE(OrderAt(burning, [] { return true; }));
    Frames(kSeconds);
    EXPECT_FALSE(second->HasAction("EActionExtinguish") || second->HasAction("EActionCool"));
    ASSERT_TRUE(OrderAt(
        coolable, [&] { return mission->mCoolingStarted; }, 90 * kSeconds))
        << ::testing::PrintToString(events);
    EXPECT_TRUE(second->HasAction("EActionCool"));
    EXPECT_FALSE(second->mSelectable);
    // the houses' times run out and the accident exercise is introduced
    ASSERT_TRUE(PlayUntil([&] { return mission->GetCameraStage() == 6; }, 120 * kSeconds))
        << ::testing::PrintToString(events);
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 11"}));
    EXPECT_EQ(mission->GetObjectives().Find(BLString("TUT_OBJECTIVE_09")), nullptr);

    // ---- The accident exercise: the street helicopter flies in; once the
    // introduction's camera is done it is picked by a click
    ASSERT_TRUE(PlayUntil([&] { return mission->mStreetHeliArrived; }, 180 * kSeconds))
        << ::testing::PrintToString(events);
    ASSERT_TRUE(PlayUntil([&] { return mission->GetCameraStage() == 0; }, 60 * kSeconds));
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"add 12"}));
    EVehicle* heli = Scene().GetVehicle(mission->GetNamedId(EMissionTutorial::kStreetHeli));
    ASSERT_NE(heli, nullptr);
    ASSERT_TRUE(Select(heli));
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 12", "add 13"}));
    // the landing order outside the landing area is refused: a second on
    // it has not set off; inside the area it flies there and lands
    const ELiquid* landing = Scene().GetLiquid(mission->GetNamedId(EMissionTutorial::kLandingMarker));
    ASSERT_NE(landing, nullptr);
    const kit::Vector inside = landing->GetCenter();
    ASSERT_TRUE(OrderAtPoint(inside + kit::Vector(0.0f, 800.0f, 0.0f), [] { return true; }));
    Frames(kSeconds);
    EXPECT_FALSE(heli->HasAction("EActionFlyTo"));
    ASSERT_TRUE(OrderAtPoint(inside, [&] { return heli->HasAction("EActionFlyTo"); }));
    ASSERT_TRUE(PlayUntil([&] { return mission->mStreetHeliLanded; }, 120 * kSeconds))
        << ::testing::PrintToString(events);
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 13", "add 14"}));
    // a click on the landed helicopter empties it
    if (Scene().GetSelection() != EScene::Selection{heli})
    {
        ASSERT_TRUE(Select(heli));
    }
    ASSERT_TRUE(OrderAt(
        heli, [&] { return mission->mStreetHeliEmptied; }, 30 * kSeconds))
        << ::testing::PrintToString(events);
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 14", "add 15"}));
    ASSERT_EQ(mission->mStreetHeliCrew.size(), 2u);
    ASSERT_EQ(mission->mFireDepartmentCrew.size(), 2u);

    // the offered firefighter of the street crew fetches the shears from
    // his engine by button and click, and cuts the car open
    EPerson* cutter = Scene().GetPerson(mission->mFireDepartmentCrew[0]);
    EPerson* bearer = Scene().GetPerson(mission->mFireDepartmentCrew[1]);
    ASSERT_TRUE(cutter != nullptr && bearer != nullptr);
    EVehicle* streetEngine = Scene().GetVehicle(mission->GetNamedId(EMissionTutorial::kStreetFireDepartment));
    ASSERT_NE(streetEngine, nullptr);
    ASSERT_TRUE(Select(cutter));
    k7_autogetequipment.SetBool(false);
    ASSERT_TRUE(ArmAndOrderAt(
        "GetShears", streetEngine, [&] { return mission->mShearsTaken; }, 60 * kSeconds))
        << ::testing::PrintToString(events);
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 15", "add 16"}));
    EGenericObject* car = Scene().GetGenericObject(mission->GetNamedId(EMissionTutorial::kStreetCar));
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(OrderAt(
        car, [&] { return mission->mCarOpened; }, 60 * kSeconds))
        << ::testing::PrintToString(events);
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 16", "add 17"}));
    EPerson* dummy = Scene().GetPerson(mission->GetNamedId(EMissionTutorial::kStreetDummy));
    ASSERT_NE(dummy, nullptr);
    EXPECT_FALSE(cutter->mSelectable);
    EXPECT_TRUE(bearer->mSelectable);

    // ---- The rescue: the other street firefighter lifts the dummy,
    // carries it to the street marker and sets it down there
    ASSERT_TRUE(Select(bearer));
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 17", "add 18"}));
    ASSERT_TRUE(OrderAt(
        dummy, [&] { return mission->mDummyLifted; }, 60 * kSeconds))
        << ::testing::PrintToString(events);
    EXPECT_EQ(bearer->mCarriedPersonId, dummy->GetId());
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 18", "add 19"}));
    const ELiquid* streetMarker = Scene().GetLiquid(mission->GetNamedId(EMissionTutorial::kStreetMarker));
    ASSERT_NE(streetMarker, nullptr);
    const kit::Vector markerAt = streetMarker->GetCenter();
    const auto near = [](const EGenericObject* unit, const kit::Vector& at, float reach)
    {
        const kit::Vector position = unit->GetPosition();
        return std::hypot(position.x - at.x, position.y - at.y) <= reach;
    };
    ASSERT_TRUE(OrderAtPoint(markerAt, [&] { return bearer->HasActions(); }));
    ASSERT_TRUE(
        PlayUntil([&] { return near(bearer, markerAt, 100.0f) && !bearer->HasActions(); }, 120 * kSeconds));
    // the set-down is his order on himself
    ASSERT_TRUE(OrderAt(
        bearer, [&] { return mission->mDummyUnloaded; }, 30 * kSeconds))
        << ::testing::PrintToString(events);
    EXPECT_EQ(bearer->mCarriedPersonId, -1);
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 19", "add 20"}));
    EPerson* doctor = nullptr;
    EPerson* paramedic = nullptr;
    for (const int32_t id : mission->mStreetHeliCrew)
    {
        EPerson* member = Scene().GetPerson(id);
        ASSERT_NE(member, nullptr);
        (member->CanHeal() ? doctor : paramedic) = member;
    }
    ASSERT_TRUE(doctor != nullptr && paramedic != nullptr);
    EXPECT_TRUE(doctor->mSelectable);
    EXPECT_FALSE(paramedic->mSelectable);

    // the doctor treats the dummy until it is stable
    ASSERT_TRUE(Select(doctor));
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 20", "add 21"}));
    ASSERT_TRUE(OrderAt(
        dummy, [&] { return mission->mDummyTreated; }, 60 * kSeconds))
        << ::testing::PrintToString(events);
    ASSERT_TRUE(PlayUntil([&] { return mission->mDummyStabilised; }, 60 * kSeconds))
        << ::testing::PrintToString(events);
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"done 21", "add 22"}));
    // the stretcher team is offered now
    EXPECT_TRUE(paramedic->mSelectable);
}
