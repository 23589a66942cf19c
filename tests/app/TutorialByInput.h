#pragma once
// The tutorial played by a player's input alone, from its first frame in
// play (its loading page gone) to its win: the welcome notice's OK, the
// camera moved, turned and zoomed with the keys while the tutorial allows
// each, units picked by clicks at their places on the screen, orders by a
// right click on a target or a point with the command a command-bar button
// armed, the fire exercise, the accident exercise and the rescue, and the
// final flight. Every step waits on the state it brings about; the only
// fixed waits are a second after each order the tutorial refuses, where
// nothing happens that could be waited on. The objectives are logged as
// they appear and are done, each stretch checking its part of the order.
//
// What the play takes from its user (TutorialPlayer): one whole frame of
// the program, into which the play's device events go once the kit's
// devices began the frame and before the program's input step reads them
// (SteppedChildTest::PlayFrame of ChildProgram.h is such a frame, on the
// clocks it moves 50 ms a frame), the screen's size and the frames a
// second of game time takes. The play installs no clock and runs no part
// of a frame itself: the program's own loop draws, animates and simulates
// as it always does.
//
// The play finds things as a player does: the camera goes only where the
// game leads it (the tutorial's camera flights, and the keys as each
// objective asks), never towards a place the play knows from the world.
// What an objective asks for and is not on the screen then fails the play,
// named. With VX_TUTORIAL_INPUT_TRACE set the play writes its picks and
// clicks to the standard error.

#include "../game/missions/TutorialChecks.h"
#include "ScreenRect.h"
#include "game/actions/EAction.h"
#include "game/commands/ECommand.h"
#include "game/controller/Game.h"
#include "game/map/ELiquid.h"
#include "game/missions/EMissionTutorial.h"
#include "game/missions/MissionVariables.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLWorldQuery.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorAchievementWindow.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/QorActions.h"
#include "gui/hud/QorRadar.h"
#include "gui/hud/QorTutorialNotice.h"
#include "input/InputManager.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitInput.h"
#include "support/ObjectiveLog.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace apptest
{

// What one of the player's devices does in a frame: the pointer moved to a
// pixel, or a key or mouse button ("MouseLeft", "MouseRight",
// "MouseMiddle"; keys by the kit's key names) pressed or let go.
struct DeviceEvent
{
    enum Kind
    {
        kMove,
        kDown,
        kUp,
    };
    Kind kind = kMove;
    float x = 0.0f;
    float y = 0.0f;
    std::string name;

    static DeviceEvent Move(float x, float y) { return DeviceEvent{kMove, x, y, {}}; }
    static DeviceEvent Down(std::string name) { return DeviceEvent{kDown, 0.0f, 0.0f, std::move(name)}; }
    static DeviceEvent Up(std::string name) { return DeviceEvent{kUp, 0.0f, 0.0f, std::move(name)}; }
};
using DeviceEvents = std::vector<DeviceEvent>;

// The mouse button of a name; -1 for a key.
inline int32_t MouseButtonOf(const std::string& name)
{
    const char* const names[] = {"MouseLeft", "MouseRight", "MouseMiddle"};
    for (int32_t i = 0; i < 3; ++i)
    {
        if (name == names[i])
            return i;
    }
    return -1;
}

// The events given to the kit's devices, in a frame's feed (after their
// BeginFrame, before the program's input step).
inline void ApplyToDevices(const DeviceEvents& events)
{
    kit::Mouse& mouse = kit::GetInputDeviceManager().GetMouse();
    kit::Keyboard& keys = kit::GetInputDeviceManager().GetKeyboard();
    for (const DeviceEvent& event : events)
    {
        if (event.kind == DeviceEvent::kMove)
        {
            mouse.SetPosition(event.x, event.y);
            continue;
        }
        const bool down = event.kind == DeviceEvent::kDown;
        const int32_t button = MouseButtonOf(event.name);
        if (button >= 0)
            mouse.SetButtonDown(button, down);
        else
            keys.SetKeyDown(kit::FindKeyCode(event.name.c_str()), down);
    }
}

// What the play takes from its user.
struct TutorialPlayer
{
    // One whole frame of the program; `feed` (may be empty) runs once the
    // kit's devices began the frame and before the program's input step
    // reads them. False when the program ended.
    std::function<bool(const std::function<void()>& feed)> frame;
    // the screen in pixels
    int32_t width = 1024;
    int32_t height = 768;
    // frames a second of game time takes
    int32_t framesPerSecond = 20;
};

class TutorialByInput
{
public:
    // frames a click or key may take to have its effect
    static constexpr int32_t kStepLimit = 200;
    // where the pointer rests between clicks: over the world, clear of the
    // HUD's windows
    static constexpr float kRestX = 512.0f;
    static constexpr float kRestY = 300.0f;

    explicit TutorialByInput(TutorialPlayer player) : mPlayer(std::move(player)) {}
    TutorialByInput(const TutorialByInput&) = delete;
    TutorialByInput& operator=(const TutorialByInput&) = delete;

    // The objectives in the order they appear and are done, "add NN" and
    // "done NN".
    const std::vector<std::string>& Events() const { return mLog.events; }
    // The frames the play has run.
    int64_t GetFrames() const { return mFrames; }
    // The whole play's log: objectives 01 to 24 each added and done in
    // turn, but the ninth, which the tutorial removes before it is done.
    static std::vector<std::string> AllEvents()
    {
        std::vector<std::string> all;
        for (int32_t n = 1; n <= 24; ++n)
        {
            char number[8];
            std::snprintf(number, sizeof number, "%02d", static_cast<int>(n));
            all.push_back(std::string("add ") + number);
            if (n != 9)
                all.push_back(std::string("done ") + number);
        }
        return all;
    }

    // ---- The stretches, in playing order; each ends with its fatal
    // failures, so a user calls them under ASSERT_NO_FATAL_FAILURE. ----

    // All of them: from the first frame in play to the frame of the win
    // (the mission completed: GetResult answers 1 from then on). The next
    // frame ends the session, and with it the mission.
    void PlayToTheWin()
    {
        PlayTheWelcome();
        if (!::testing::Test::HasFatalFailure())
            PlayOnToTheWin();
    }
    // Those after the welcome: from the first objective shown to the win.
    void PlayOnToTheWin()
    {
        for (void (TutorialByInput::*stretch)() :
             {&TutorialByInput::PlayTheCameraTraining, &TutorialByInput::PlayTheFireExercise,
              &TutorialByInput::PlayTheLanding, &TutorialByInput::PlayTheRescue,
              &TutorialByInput::PlayTheFinalFlight})
        {
            (this->*stretch)();
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }

    // The intro flies its path; the welcome notice's OK; the HUD comes in
    // with the first objective.
    void PlayTheWelcome()
    {
        EMissionTutorial* mission = Tutorial();
        ASSERT_NE(mission, nullptr);
        Frame({DeviceEvent::Move(kRestX, kRestY)});
        CQorTutorialNotice* notice = CQorTutorialNotice::GetInstance();
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(PlayUntil([&] { return notice->IsAttached(); }, 180 * Seconds()));
        EXPECT_FALSE(::CameraMoveEnabled || ::CameraZoomEnabled || ::CameraRotateEnabled);
        ASSERT_TRUE(PlayUntil([&] { return notice->GetOkButton() != nullptr; }, kStepLimit));
        ASSERT_TRUE(Click(notice->GetOkButton(), [&] { return !notice->IsAttached(); }));
        EXPECT_TRUE(notice->IsAnswered());
        // the welcome's hint runs its seconds first
        ASSERT_TRUE(
            PlayUntil([&] { return mission->GetObjectives().Find(BLString("TUT_OBJECTIVE_01")) != nullptr; },
                      20 * Seconds()));
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"add 01"}));
        EXPECT_FALSE(::CameraMoveEnabled || ::CameraZoomEnabled || ::CameraRotateEnabled);
    }

    // The camera moved with a direction key, turned with the rotation key
    // held and zoomed with the zoom key (the wheel goes to the HUD's
    // windows only), each while it alone is allowed; the fire area's
    // introduction and the fire engine's drive in.
    void PlayTheCameraTraining()
    {
        EMissionTutorial* mission = Tutorial();
        ASSERT_NE(mission, nullptr);
        ASSERT_TRUE(PlayUntil([&] { return ::CameraMoveEnabled; }, 40 * Seconds()));
        EXPECT_FALSE(::CameraZoomEnabled || ::CameraRotateEnabled);
        const kit::Vector before = LookAt();
        Hold({"Up"}, Seconds());
        const kit::Vector moved = LookAt();
        EXPECT_GT(std::hypot(moved.x - before.x, moved.y - before.y), 100.0f);
        ASSERT_TRUE(PlayUntil([&] { return mission->mWatchCameraRotate; }, 30 * Seconds()))
            << ::testing::PrintToString(Events());
        EXPECT_FALSE(::CameraMoveEnabled);
        EXPECT_TRUE(::CameraRotateEnabled);
        Hold({"LCtrl", "Left"}, Seconds());
        ASSERT_TRUE(PlayUntil([&] { return mission->mWatchCameraZoom; }, 30 * Seconds()))
            << ::testing::PrintToString(Events());
        EXPECT_TRUE(::CameraZoomEnabled);
        EXPECT_FALSE(::CameraRotateEnabled);
        const float height = Scene().GetCamera()->GetPosition().z;
        Hold({"NP+"}, Seconds());
        EXPECT_GT(std::fabs(Scene().GetCamera()->GetPosition().z - height), 10.0f);
        ASSERT_TRUE(PlayUntil([&] { return mission->mFireCarArrived; }, 180 * Seconds()))
            << ::testing::PrintToString(Events());
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 01", "add 02", "done 02", "add 03", "done 03",
                                                         "add 04", "done 04", "add 05"}));
        EXPECT_EQ(mission->GetCameraStage(), 0);
        EXPECT_TRUE(::CameraMoveEnabled && ::CameraZoomEnabled && ::CameraRotateEnabled);
    }

    // The fire engine picked and emptied by clicks; the offered firefighter
    // fetches the first hose (armed by its button, aimed at the engine);
    // the order at the wrong house is refused, the burning house is
    // extinguished; the second man's hose from the button alone (the
    // automatic fetch); the order at the burning house is refused, the
    // other house is cooled; the houses' times run out and the accident
    // area is introduced.
    void PlayTheFireExercise()
    {
        const AutoFetchKept kept;
        EMissionTutorial* mission = Tutorial();
        ASSERT_NE(mission, nullptr);
        EVehicle* engine = Scene().GetVehicle(mission->GetNamedId(EMissionTutorial::kFireCar));
        ASSERT_NE(engine, nullptr);
        ASSERT_TRUE(Select(engine));
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 05", "add 06"}));
        ASSERT_TRUE(OrderAt(
            engine, [&] { return mission->mFireCarEmptied; }, 30 * Seconds()))
            << "the order: " << (engine->GetActionCount() > 0 ? "given" : "none");
        ASSERT_TRUE(PlayUntil([&] { return mission->mAwaitFirefighterSelection; }, 5 * Seconds()));
        ASSERT_EQ(mission->mFireCarCrew.size(), 2u);
        EPerson* first = Scene().GetPerson(mission->mFireCarCrew[0]);
        EPerson* second = Scene().GetPerson(mission->mFireCarCrew[1]);
        ASSERT_TRUE(first != nullptr && second != nullptr);
        EXPECT_TRUE(first->mSelectable);
        EXPECT_FALSE(second->mSelectable);
        // the offered firefighter is picked: the hose is offered to him, its
        // button shown and usable in the command bar
        ASSERT_TRUE(Select(first));
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 06", "add 07", "done 07", "add 08"}));
        EXPECT_TRUE(mission->mFirehoseAllowed);
        // with the automatic equipment fetch off his hose button arms the
        // fetch, and the order click on the engine aims it there
        k7_autogetequipment.SetBool(false);
        ASSERT_TRUE(ArmAndOrderAt(
            "GetFirehose", engine, [&] { return mission->mFirstHoseTaken; }, 60 * Seconds()))
            << ::testing::PrintToString(Events());
        EXPECT_EQ(first->GetEquipment() & 256, 256);
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 08", "add 09"}));
        EXPECT_EQ(CommandButton("GetFirehose"), nullptr) << "the hose is offered after it was taken";

        // the other house refuses his hose: a second on, the click has
        // started nothing; the burning house takes it, and he is locked
        // while he works
        EGenericObject* burning =
            Scene().GetGenericObject(mission->GetNamedId(EMissionTutorial::kBurningHouse));
        EGenericObject* coolable =
            Scene().GetGenericObject(mission->GetNamedId(EMissionTutorial::kCoolableHouse));
        ASSERT_TRUE(burning != nullptr && coolable != nullptr);
        ASSERT_TRUE(OrderAt(coolable, [] { return true; }));
        Frames(Seconds());
        EXPECT_FALSE(first->HasAction("EActionExtinguish"));
        EXPECT_FALSE(mission->mExtinguishStarted);
        ASSERT_TRUE(OrderAt(
            burning, [&] { return mission->mExtinguishStarted; }, 90 * Seconds()))
            << ::testing::PrintToString(Events());
        EXPECT_TRUE(first->HasAction("EActionExtinguish"));
        EXPECT_FALSE(first->mSelectable);

        // five seconds on the second man is offered; with the automatic
        // fetch on (the setting's default) his hose button alone sends him
        // to the nearest vehicle with a hose, the engine
        ASSERT_TRUE(
            PlayUntil([&] { return mission->mAwaitSecondHose && second->mSelectable; }, 10 * Seconds()));
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"add 10"}));
        ASSERT_TRUE(Select(second));
        k7_autogetequipment.SetBool(true);
        ASSERT_TRUE(PressCommandButton("GetFirehose"));
        ASSERT_TRUE(PlayUntil([&] { return mission->mSecondHoseTaken; }, 60 * Seconds()))
            << ::testing::PrintToString(Events());
        EXPECT_EQ(second->GetEquipment() & 256, 256);
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 10", "add 11"}));
        // the burning house is no longer the player's to extinguish: a
        // second on, the click has left him idle; the other house he cools
        ASSERT_TRUE(OrderAt(burning, [] { return true; }));
        Frames(Seconds());
        EXPECT_FALSE(second->HasAction("EActionExtinguish") || second->HasAction("EActionCool"));
        ASSERT_TRUE(OrderAt(
            coolable, [&] { return mission->mCoolingStarted; }, 90 * Seconds()))
            << ::testing::PrintToString(Events());
        EXPECT_TRUE(second->HasAction("EActionCool"));
        EXPECT_FALSE(second->mSelectable);
        ASSERT_TRUE(PlayUntil([&] { return mission->GetCameraStage() == 6; }, 120 * Seconds()))
            << ::testing::PrintToString(Events());
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 11"}));
        EXPECT_EQ(mission->GetObjectives().Find(BLString("TUT_OBJECTIVE_09")), nullptr);
    }

    // The street helicopter flies in and is picked by a click once the
    // introduction's camera is done; its landing order outside the landing
    // area is refused, inside it flies there and lands; a click on it
    // empties it; the offered firefighter of the street crew fetches the
    // shears from his engine by button and click and cuts the car open.
    void PlayTheLanding()
    {
        const AutoFetchKept kept;
        EMissionTutorial* mission = Tutorial();
        ASSERT_NE(mission, nullptr);
        ASSERT_TRUE(PlayUntil([&] { return mission->mStreetHeliArrived; }, 180 * Seconds()))
            << ::testing::PrintToString(Events());
        ASSERT_TRUE(PlayUntil([&] { return mission->GetCameraStage() == 0; }, 60 * Seconds()));
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"add 12"}));
        EVehicle* heli = Scene().GetVehicle(mission->GetNamedId(EMissionTutorial::kStreetHeli));
        ASSERT_NE(heli, nullptr);
        ASSERT_TRUE(Select(heli));
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 12", "add 13"}));
        // a second after the refused order it has not set off
        const ELiquid* landing = Scene().GetLiquid(mission->GetNamedId(EMissionTutorial::kLandingMarker));
        ASSERT_NE(landing, nullptr);
        const kit::Vector inside = landing->GetCenter();
        // (a point in the view beside the landing area, short of the car)
        ASSERT_TRUE(OrderAtPoint(inside + kit::Vector(600.0f, -600.0f, 0.0f), [] { return true; }));
        Frames(Seconds());
        EXPECT_FALSE(heli->HasAction("EActionFlyTo"));
        ASSERT_TRUE(OrderAtPoint(inside, [&] { return heli->HasAction("EActionFlyTo"); }));
        ASSERT_TRUE(PlayUntil([&] { return mission->mStreetHeliLanded; }, 120 * Seconds()))
            << ::testing::PrintToString(Events());
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 13", "add 14"}));
        if (Scene().GetSelection() != EScene::Selection{heli})
        {
            ASSERT_TRUE(Select(heli));
        }
        ASSERT_TRUE(OrderAt(
            heli, [&] { return mission->mStreetHeliEmptied; }, 30 * Seconds()))
            << ::testing::PrintToString(Events());
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 14", "add 15"}));
        ASSERT_EQ(mission->mStreetHeliCrew.size(), 2u);
        ASSERT_EQ(mission->mFireDepartmentCrew.size(), 2u);

        EPerson* cutter = Scene().GetPerson(mission->mFireDepartmentCrew[0]);
        EPerson* bearer = Scene().GetPerson(mission->mFireDepartmentCrew[1]);
        ASSERT_TRUE(cutter != nullptr && bearer != nullptr);
        EVehicle* streetEngine =
            Scene().GetVehicle(mission->GetNamedId(EMissionTutorial::kStreetFireDepartment));
        ASSERT_NE(streetEngine, nullptr);
        ASSERT_TRUE(Select(cutter));
        k7_autogetequipment.SetBool(false);
        ASSERT_TRUE(ArmAndOrderAt(
            "GetShears", streetEngine, [&] { return mission->mShearsTaken; }, 60 * Seconds()))
            << ::testing::PrintToString(Events());
        k7_autogetequipment.SetBool(true);
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 15", "add 16"}));
        EGenericObject* car = Scene().GetGenericObject(mission->GetNamedId(EMissionTutorial::kStreetCar));
        ASSERT_NE(car, nullptr);
        ASSERT_TRUE(OrderAt(
            car, [&] { return mission->mCarOpened; }, 60 * Seconds()))
            << ::testing::PrintToString(Events());
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 16", "add 17"}));
        EXPECT_FALSE(cutter->mSelectable);
        EXPECT_TRUE(bearer->mSelectable);
    }

    // The other street firefighter lifts the dummy, carries it to the
    // street marker and sets it down there (his order on himself); the
    // doctor treats it until it is stable; the paramedic lifts it with the
    // stretcher and boards the helicopter with it, which flies off.
    void PlayTheRescue()
    {
        EMissionTutorial* mission = Tutorial();
        ASSERT_NE(mission, nullptr);
        ASSERT_EQ(mission->mFireDepartmentCrew.size(), 2u);
        EPerson* bearer = Scene().GetPerson(mission->mFireDepartmentCrew[1]);
        EPerson* dummy = Scene().GetPerson(mission->GetNamedId(EMissionTutorial::kStreetDummy));
        ASSERT_TRUE(bearer != nullptr && dummy != nullptr);
        ASSERT_TRUE(Select(bearer));
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 17", "add 18"}));
        ASSERT_TRUE(OrderAt(
            dummy, [&] { return mission->mDummyLifted; }, 60 * Seconds()))
            << ::testing::PrintToString(Events());
        EXPECT_EQ(bearer->mCarriedPersonId, dummy->GetId());
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 18", "add 19"}));
        const ELiquid* streetMarker = Scene().GetLiquid(mission->GetNamedId(EMissionTutorial::kStreetMarker));
        ASSERT_NE(streetMarker, nullptr);
        const kit::Vector markerAt = streetMarker->GetCenter();
        ASSERT_TRUE(OrderAtPoint(markerAt, [&] { return bearer->HasActions(); }));
        ASSERT_TRUE(PlayUntil([&] { return Near(bearer, markerAt, 100.0f) && !bearer->HasActions(); },
                              120 * Seconds()))
            << Doing(bearer);
        ASSERT_TRUE(OrderAt(
            bearer, [&] { return mission->mDummyUnloaded; }, 30 * Seconds()))
            << ::testing::PrintToString(Events());
        EXPECT_EQ(bearer->mCarriedPersonId, -1);
        EXPECT_TRUE(Near(dummy, markerAt, 150.0f));
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 19", "add 20"}));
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

        ASSERT_TRUE(Select(doctor));
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 20", "add 21"}));
        ASSERT_TRUE(OrderAt(
            dummy, [&] { return mission->mDummyTreated; }, 60 * Seconds()))
            << ::testing::PrintToString(Events());
        ASSERT_TRUE(PlayUntil([&] { return mission->mDummyStabilised; }, 60 * Seconds()))
            << ::testing::PrintToString(Events());
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 21", "add 22"}));
        EXPECT_FALSE(doctor->IsCommandable());

        // the stretcher team is offered now; once it is chosen the doctor
        // is not
        EXPECT_TRUE(paramedic->mSelectable);
        ASSERT_TRUE(Select(paramedic));
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 22", "add 23"}));
        EXPECT_FALSE(doctor->mSelectable);
        ASSERT_TRUE(OrderAt(
            dummy, [&] { return mission->mDummyLiftedAgain; }, 60 * Seconds()))
            << Doing(paramedic) << "; " << ::testing::PrintToString(Events());
        EXPECT_EQ(paramedic->mCarriedPersonId, dummy->GetId());
        EXPECT_EQ(FileOf(paramedic), "paramedicsinjured.k7p");
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 23", "add 24"}));
        EVehicle* heli = Scene().GetVehicle(mission->GetNamedId(EMissionTutorial::kStreetHeli));
        ASSERT_NE(heli, nullptr);
        EXPECT_TRUE(heli->mSelectable);
        // a click on the helicopter boards it with the dummy; it flies off
        ASSERT_TRUE(OrderAt(
            heli, [&] { return mission->mParamedicBoarded; }, 60 * Seconds()))
            << Doing(paramedic) << "; " << ::testing::PrintToString(Events());
        EXPECT_EQ(NewEvents(), (std::vector<std::string>{"done 24"}));
        vxtest::ExpectBoardedAndFlyingOff(*dummy, *paramedic, *heli);
    }

    // The final flight, its cutscene and the letterbox closing, to the
    // frame of the win.
    void PlayTheFinalFlight()
    {
        EMissionTutorial* mission = Tutorial();
        ASSERT_NE(mission, nullptr);
        EVehicle* heli = Scene().GetVehicle(mission->GetNamedId(EMissionTutorial::kStreetHeli));
        ASSERT_NE(heli, nullptr);
        const kit::Vector boarded = heli->GetPosition();
        // "Timer_FCS", "Timer_OEOFCS" and "Timer_MC" with a few seconds more
        ASSERT_TRUE(
            PlayUntil([&] { return mission->mCompleted; },
                      static_cast<int32_t>((mission->mFinalCutsceneTime + 15.0f + 5.0f + 5.0f) * Seconds())))
            << ::testing::PrintToString(Events());
        EXPECT_GT(heli->GetPosition().x, boarded.x + 100.0f);
        EXPECT_GT(heli->GetPosition().y, boarded.y + 100.0f);
        EXPECT_TRUE(NewEvents().empty());
    }

    // ---- The player's means ----

    static EMissionTutorial* Tutorial()
    {
        QOR::Game* game = QOR::Game::GetInstance();
        EMission* mission = game != nullptr ? game->GetMission() : nullptr;
        return mission != nullptr && mission->GetMissionNumber() == EMissionTutorial::kMissionNumber
                   ? static_cast<EMissionTutorial*>(mission)
                   : nullptr;
    }

    // One frame with the events; then the objectives are noted.
    bool Frame(const DeviceEvents& events = {})
    {
        const bool running =
            events.empty() ? mPlayer.frame(nullptr) : mPlayer.frame([&events] { ApplyToDevices(events); });
        ++mFrames;
        if (EMissionTutorial* mission = Tutorial())
            mLog.Note("TUT_OBJECTIVE_", 24,
                      [mission](const char* id) { return mission->GetObjectives().Find(BLString(id)); });
        if (!running)
            ADD_FAILURE() << "the program stopped";
        return running;
    }
    void Frames(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            Frame();
    }
    // Frames until the condition holds; false when it did not within the
    // limit.
    bool PlayUntil(const std::function<bool()>& done, int32_t limit)
    {
        for (int32_t i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            if (!Frame())
                return false;
        }
        return done();
    }
    int32_t Seconds() const { return mPlayer.framesPerSecond; }

    // The entries of the objective log since the last call.
    std::vector<std::string> NewEvents() { return mLog.NewEvents(); }

    // A key pressed for one frame, then the frames until it had its effect.
    bool Key(const char* name, const std::function<bool()>& done)
    {
        Frame({DeviceEvent::Down(name)});
        Frame({DeviceEvent::Up(name)});
        return PlayUntil(done, kStepLimit);
    }
    // Keys held together for the frames, then let go.
    void Hold(const std::vector<const char*>& names, int32_t frames)
    {
        DeviceEvents down;
        DeviceEvents up;
        for (const char* name : names)
        {
            down.push_back(DeviceEvent::Down(name));
            up.push_back(DeviceEvent::Up(name));
        }
        Frame(down);
        for (int32_t i = 1; i < frames; ++i)
            Frame();
        Frame(up);
    }
    // The pointer moved to the pixel, the button pressed and let go there,
    // the pointer back at rest; then the frames until it had its effect.
    bool ClickAt(float x, float y, const char* button, const std::function<bool()>& done,
                 int32_t limit = kStepLimit)
    {
        Frame({DeviceEvent::Move(x, y)});
        Trace("before", x, y, button);
        Frame({DeviceEvent::Down(button)});
        Trace("pressed", x, y, button);
        Frame({DeviceEvent::Up(button)});
        Trace("released", x, y, button);
        Frame({DeviceEvent::Move(kRestX, kRestY)});
        return PlayUntil(done, limit);
    }
    bool Click(const UIElement* target, const std::function<bool()>& done)
    {
        if (target == nullptr)
            return false;
        // the pointer is in pixels, the layouts in GUI units
        const Rect rect = PixelRect(target);
        return ClickAt(static_cast<float>(rect.CentreX()), static_cast<float>(rect.CentreY()), "MouseLeft",
                       done);
    }

    // The unit selected by a left click at its place on the screen.
    bool Select(EGenericObject* unit)
    {
        float x = 0.0f, y = 0.0f;
        if (unit == nullptr)
            return false;
        if (!PixelOf(unit, x, y, false) && !(CentreByRadar(unit) && PixelOf(unit, x, y, false)))
        {
            ADD_FAILURE() << NotInView(unit);
            return false;
        }
        // a unit at the view's side is brought to its middle first where
        // the radar can
        if ((x < 200.0f || x > Width() - 200.0f) && CentreByRadar(unit) && !PixelOf(unit, x, y, false))
        {
            ADD_FAILURE() << NotInView(unit);
            return false;
        }
        if (ClickAt(x, y, "MouseLeft", [&] { return Scene().GetSelection() == EScene::Selection{unit}; }))
            return true;
        std::string selected;
        for (EGenericObject* other : Scene().GetSelection())
            selected += " " + Doing(other);
        QOR::Game* game = QOR::Game::GetInstance();
        ADD_FAILURE()
            << "the click at " << x << ", " << y << " on " << Doing(unit) << " selected:" << selected
            << (game != nullptr && game->IsInputLocked() ? "; the input is locked" : "")
            << (game != nullptr && game->IsPaused() ? "; the game is paused" : "")
            << (unit->mSelectable ? "" : "; the unit is not selectable") << "; the controller picks "
            << (game != nullptr && game->PickObjectAt(x, y) != nullptr ? game->PickObjectAt(x, y)->GetId()
                                                                       : -1)
            << " there now, the view looks at " << LookAt().x << ", " << LookAt().y << "; hot "
            << (UIManager::GetInstance()->GetHot() != nullptr
                    ? std::string(UIManager::GetInstance()->GetHot()->GetClassName()) + " in state " +
                          std::to_string(UIManager::GetInstance()->GetHot()->GetState())
                    : std::string("none"))
            << "; input context \"" << InputManager::GetInstance()->GetActiveContext().GetText() << "\""
            << (CQorAchievementWindow::GetInstance() != nullptr &&
                        CQorAchievementWindow::GetInstance()->IsShowing()
                    ? "; an achievement is shown"
                    : "");
        return false;
    }

    // Where the HUD's radar is shown (the training has none), a left click
    // on the thing's mark on it, which moves the view there; false without
    // a radar or when the mark lies off it or under another window.
    bool CentreByRadar(EGenericObject* thing)
    {
        auto* radar = dynamic_cast<CQorRadar*>(QORInterface::GetIngameDialog(QorIngame::kRadar));
        if (thing == nullptr || radar == nullptr || radar->IsSleeping() || radar->IsSliding() ||
            radar->GetMapButton() == nullptr)
            return false;
        const Rect map = ScreenRect(radar->GetMapButton());
        float u = 0.0f, v = 0.0f;
        radar->WorldToRadar(thing->GetPosition().x, thing->GetPosition().y, u, v);
        if (u < 0.0f || v < 0.0f || u >= map.width || v >= map.height)
            return false;
        // the radar's units stretched to the view's pixels
        const Rect pixels = PixelRect(radar->GetMapButton());
        const float x = std::round(pixels.x + u * pixels.width / map.width);
        const float y = std::round(pixels.y + v * pixels.height / map.height);
        const kit::Vector before = LookAt();
        ClickAt(x, y, "MouseLeft",
                [&] { return std::hypot(LookAt().x - before.x, LookAt().y - before.y) > 1.0f; });
        // the view settles where the click put it
        Frames(2);
        return true;
    }

    // The order click (right) on the target at its place on the screen;
    // then the frames until `done` holds.
    bool OrderAt(EGenericObject* target, const std::function<bool()>& done, int32_t limit = kStepLimit)
    {
        float x = 0.0f, y = 0.0f;
        if (target == nullptr)
            return false;
        if (!PixelOf(target, x, y) && !(CentreByRadar(target) && PixelOf(target, x, y)))
        {
            ADD_FAILURE() << NotInView(target);
            return false;
        }
        return ClickAt(x, y, "MouseRight", done, limit);
    }
    // The order click (right) on a point of the ground at its place on the
    // screen; then the frames until `done` holds.
    bool OrderAtPoint(const kit::Vector& point, const std::function<bool()>& done, int32_t limit = kStepLimit)
    {
        // the point on the ground there, where the click's ray meets it
        const kit::Vector ground(point.x, point.y, GetGroundHeightAt(point));
        float x = 0.0f, y = 0.0f;
        const auto onScreen = [&]
        {
            return Project(ground, x, y) && x >= 20.0f && x <= Width() - 20.0f && y >= 20.0f &&
                   y <= Height() - 20.0f && !OnHud(x, y);
        };
        if (!onScreen())
        {
            ADD_FAILURE() << "the point " << point.x << ", " << point.y
                          << " is not on the screen after the game's lead (the view looks at " << LookAt().x
                          << ", " << LookAt().y << ")";
            return false;
        }
        return ClickAt(std::round(x), std::round(y), "MouseRight", done, limit);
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
            std::string listed;
            if (CQorActions* bar = CQorActions::GetInstance())
            {
                int32_t index = 0;
                for (const auto& entry : bar->GetListedCommands())
                    listed += std::string(" ") + entry.second->GetName().GetText() + "(" +
                              std::to_string(bar->GetState(index++)) + ")";
            }
            ADD_FAILURE() << "no enabled button for " << command << "; the bar lists" << listed;
            return false;
        }
        const Rect rect = PixelRect(button);
        Frame({DeviceEvent::Move(static_cast<float>(rect.CentreX()), static_cast<float>(rect.CentreY()))});
        Frame({DeviceEvent::Down("MouseLeft")});
        Frame({DeviceEvent::Up("MouseLeft")});
        if (Tracing())
        {
            const ECommand* current = CQorActions::GetInstance()->GetCurrentCommand();
            const UIBase* under = UIManager::GetInstance()->GetUnderCursor();
            std::fprintf(stderr, "button %s at %d %d: current %s, under the cursor %s\n", command,
                         rect.CentreX(), rect.CentreY(),
                         current != nullptr ? current->GetName().GetText() : "-",
                         under != nullptr ? under->GetClassName() : "-");
        }
        return true;
    }

    // The command armed by its button, then the order click on the target:
    // the pointer goes straight from the button there.
    bool ArmAndOrderAt(const char* command, EGenericObject* target, const std::function<bool()>& done,
                       int32_t limit = kStepLimit)
    {
        float x = 0.0f, y = 0.0f;
        if (target == nullptr)
            return false;
        if (!PixelOf(target, x, y))
        {
            ADD_FAILURE() << NotInView(target);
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
        return ClickAt(x, y, "MouseRight", done, limit);
    }

    // ---- What the screen and the scene show ----

    static EScene& Scene() { return *EScene::GetInstance(); }
    float Width() const { return static_cast<float>(mPlayer.width); }
    float Height() const { return static_cast<float>(mPlayer.height); }

    // The camera's view point on the ground.
    static kit::Vector LookAt() { return Scene().GetCamera()->GetLookAtPoint(); }

    // The point's place on the screen; false behind the camera.
    static bool Project(const kit::Vector& point, float& x, float& y)
    {
        return kit::GetGame().Project2D(point, x, y);
    }

    static bool Near(const EGenericObject* unit, const kit::Vector& at, float reach)
    {
        const kit::Vector position = unit->GetPosition();
        return std::hypot(position.x - at.x, position.y - at.y) <= reach;
    }

    // Where a unit stands and what it does, for a failure's message.
    static std::string Doing(EGenericObject* unit)
    {
        const kit::Vector at = unit->GetPosition();
        std::string text = std::to_string(unit->GetId()) + " at " + std::to_string(at.x) + ", " +
                           std::to_string(at.y) + ", " + std::to_string(at.z) + " doing";
        for (int32_t k = 0; k < unit->GetActionCount(); ++k)
            text += std::string(" ") + unit->GetActionList().GetAt(k)->GetClassName();
        return text;
    }

    static std::string FileOf(const EGenericObject* object)
    {
        return std::filesystem::path(object->GetPrototype()->GetFileName().ToNarrow().GetText())
            .filename()
            .string();
    }

    // Whether the pixel lies on one of the HUD's open windows (their GUI
    // units stretched to the view's pixels), where a click does not reach
    // the world.
    static bool OnHud(float px, float py)
    {
        for (QorIngame id : {QorIngame::kInfos, QorIngame::kRadar, QorIngame::kNavigator,
                             QorIngame::kObjectives, QorIngame::kOrderMenu, QorIngame::kSupervisor,
                             QorIngame::kMessageTicker, QorIngame::kHeliCameraIcon, QorIngame::kBaseWindow,
                             QorIngame::kVehicleInfo, QorIngame::kActions})
        {
            const UIElement* dialog = QORInterface::GetIngameDialog(id);
            if (dialog == nullptr || dialog->IsSleeping())
                continue;
            const Rect rect = PixelRect(dialog);
            if (px >= rect.x && px < rect.x + rect.width && py >= rect.y && py < rect.y + rect.height)
                return true;
        }
        // an achievement shown lies over the world too
        if (const CQorAchievementWindow* window = CQorAchievementWindow::GetInstance();
            window != nullptr && window->IsShowing())
        {
            const Rect rect = PixelRect(window);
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
    bool PixelOf(EGenericObject* object, float& px, float& py, bool target = true) const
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
            if (!Project(point, x, y))
                continue;
            x = std::round(x);
            y = std::round(y);
            if (x < 20.0f || x > Width() - 20.0f || y < 20.0f || y > Height() - 20.0f || OnHud(x, y))
                continue;
            EGenericObject* picked = nullptr;
            int32_t child = 0;
            kit::Vector at;
            CQorActions::Pick(x, y, &picked, &child, &at);
            if (Tracing())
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
        // where another stands before those pixels, what shows of it
        return BodyPixel(
            object,
            [&](float x, float y)
            {
                EGenericObject* picked = nullptr;
                int32_t child = 0;
                kit::Vector at;
                CQorActions::Pick(x, y, &picked, &child, &at);
                return (!target || (picked == object && child == 0)) && game->PickObjectAt(x, y) == object;
            },
            px, py);
    }

    // A pixel off the HUD and inside the screen's margins over the object's
    // body at which `hits` holds, as a player aims at what shows of a body
    // another stands before: the screen's rectangle round the projections of
    // the corners of its box and of its reach on the ground, searched
    // outwards from the projection of its foot.
    bool BodyPixel(EGenericObject* object, const std::function<bool(float, float)>& hits, float& px,
                   float& py) const
    {
        const kit::Vector foot = object->GetPosition();
        float fx = 0.0f, fy = 0.0f;
        if (!Project(foot, fx, fy))
            return false;
        std::vector<kit::Vector> points;
        for (int32_t corner = 0; corner < 8; ++corner)
        {
            kit::Vector point;
            object->GetBoxCorner(corner, point);
            points.push_back(point);
        }
        // a body lying down reaches out along the ground, whichever way
        const float reach = object->GetRadius();
        for (const kit::Vector& step :
             {kit::Vector(reach, 0.0f, 0.0f), kit::Vector(-reach, 0.0f, 0.0f), kit::Vector(0.0f, reach, 0.0f),
              kit::Vector(0.0f, -reach, 0.0f), kit::Vector(0.0f, 0.0f, reach)})
            points.push_back(foot + step);
        float left = fx, right = fx, top = fy, bottom = fy;
        for (const kit::Vector& point : points)
        {
            float x = 0.0f, y = 0.0f;
            if (!Project(point, x, y))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        left = std::max(left, 20.0f);
        right = std::min(right, Width() - 20.0f);
        top = std::max(top, 20.0f);
        bottom = std::min(bottom, Height() - 20.0f);
        if (left > right || top > bottom)
            return false;
        // about a thousand pixels tried, two apart at the closest
        const float step =
            std::max(2.0f, std::ceil(std::sqrt((right - left + 1.0f) * (bottom - top + 1.0f) / 1000.0f)));
        std::vector<std::pair<float, float>> pixels;
        for (float y = std::round(top); y <= bottom; y += step)
            for (float x = std::round(left); x <= right; x += step)
                pixels.emplace_back(x, y);
        std::stable_sort(
            pixels.begin(), pixels.end(),
            [&](const std::pair<float, float>& a, const std::pair<float, float>& b)
            { return std::hypot(a.first - fx, a.second - fy) < std::hypot(b.first - fx, b.second - fy); });
        for (const auto& [x, y] : pixels)
            if (!OnHud(x, y) && hits(x, y))
            {
                px = x;
                py = y;
                return true;
            }
        return false;
    }

    // What a failure says of a thing the play looks for and does not find
    // on the screen where the game has led the camera: its name and kind,
    // where it stands and where the view looks.
    static std::string NotInView(EGenericObject* thing)
    {
        const kit::Vector at = thing->GetPosition();
        const kit::Vector look = LookAt();
        return "\"" + std::string(thing->GetName().ToNarrow().GetText()) + "\" (" + FileOf(thing) + ", " +
               std::to_string(thing->GetId()) +
               ") is not on the screen, off the HUD, after the game's lead: it stands at " +
               std::to_string(static_cast<int>(at.x)) + ", " + std::to_string(static_cast<int>(at.y)) +
               ", the view looks at " + std::to_string(static_cast<int>(look.x)) + ", " +
               std::to_string(static_cast<int>(look.y));
    }

private:
    // The automatic equipment fetch, which two stretches switch, put back
    // as it was when the object goes, however the stretch ends.
    class AutoFetchKept
    {
    public:
        AutoFetchKept() : mWas(k7_autogetequipment.GetBool()) {}
        AutoFetchKept(const AutoFetchKept&) = delete;
        AutoFetchKept& operator=(const AutoFetchKept&) = delete;
        ~AutoFetchKept() { k7_autogetequipment.SetBool(mWas); }

    private:
        bool mWas;
    };

    static bool Tracing() { return std::getenv("VX_TUTORIAL_INPUT_TRACE") != nullptr; }

    void Trace(const char* when, float x, float y, const char* button) const
    {
        if (!Tracing())
            return;
        const ECommand* current = CQorActions::GetInstance()->GetCurrentCommand();
        const UIBase* under = UIManager::GetInstance()->GetUnderCursor();
        std::string chain;
        for (const UIElement* e = dynamic_cast<const UIElement*>(under); e != nullptr; e = e->GetParent())
            chain += std::string(" ") + (e->GetId().GetText() != nullptr ? e->GetId().GetText() : "?");
        std::fprintf(stderr, "click %s at %.0f %.0f %s: current %s, under the cursor %s%s\n", button, x, y,
                     when, current != nullptr ? current->GetName().GetText() : "-",
                     under != nullptr ? under->GetClassName() : "-", chain.c_str());
        for (EGenericObject* unit : Scene().GetSelection())
            std::fprintf(stderr, "  unit %s\n", Doing(unit).c_str());
    }

    TutorialPlayer mPlayer;
    vxtest::ObjectiveLog mLog;
    int64_t mFrames = 0;
};

} // namespace apptest
