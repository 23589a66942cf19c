// The tutorial's steps: the timers that pace them, the hint repetitions,
// the reactions to the player's units (actions, selections, treatment) and
// the command and selection filters that keep the player on the way.
//
// Every step runs once, guarded by its progress flag. Objectives are the
// "TUT_OBJECTIVE_" entries of the mission's objective list; hints go
// through the mission's hint display, supervisor messages without text
// straight to the supervisor player.

#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionPush.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/commands/interface/ScriptHelpers.h"
#include "game/controller/CameraControl.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/map/ELiquid.h"
#include "game/map/EPath.h"
#include "game/map/EPolygon.h"
#include "game/map/EVirtualObject.h"
#include "game/missions/EMissionTutorial.h"
#include "game/missions/TutorialHooks.h"
#include "game/missions/TutorialNames.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/ESceneCamera.h"

#include <cmath>
#include <cstring>
#include <strings.h>

namespace tn = tutorialnames;

namespace
{

// Equipment bits a person carries.
constexpr int32_t kEquipmentShears = 2;
// One bit in the equipment mask. Both hose steps test it after a fetch, and step 23 uses it to
// find the crew member who still has no hose.
constexpr int32_t kEquipmentHose = 256;
// Read by the Lift filter alone: a firefighter may lift a person only with this bit set.
constexpr int32_t kEquipmentGloves = 0x200000;
// The object flag of a house the tutorial holds on fire or cooling.
constexpr uint32_t kHouseScripted = 128;
// The street helicopter lands this near the landing marker; the dummy is
// set down this near the street marker (ground plane).
constexpr float kLandingReach = 300.0f;
// Compared with the distance in x and y, so a marker placed higher or lower than the road does not
// matter. The landing check with kLandingReach counts height as well.
constexpr float kSetDownReach = 150.0f;
// The final flight goes this far off in x and y.
constexpr float kFinalFlightOffset = 5000.0f;
// Written into the fire resistance of the fire car crew as they climb out, so the scripted fire
// cannot take away the people the next steps depend on.
constexpr float kFireproof = 999999.0f;

// Action class names are matched exactly, upper and lower case included. A null class name matches
// nothing.
bool Is(const char* className, const char* name)
{
    return className != nullptr && std::strcmp(className, name) == 0;
}

// Timer, command and equipment names are matched without regard to case. Null matches nothing, not
// even another null.
bool SameText(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && strcasecmp(a, b) == 0;
}

bool StartsWithText(const char* text, const char* prefix)
{
    return text != nullptr && strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// Takes a unit out of the player's hands both ways: it accepts no commands and cannot be selected.
// The pointer is used unchecked, so callers test for null first.
void Lock(EGenericObject* object)
{
    object->SetCommandable(false, 0);
    object->mSelectable = false;
}

// True when at least one of the given bits is set, so a mask of several bits would ask for any of
// them, not for all.
bool Carries(const EPerson& person, int32_t bit)
{
    return (person.GetEquipment() & bit) != 0;
}

// The hint repetitions: timer, the objective that ends it, the hint.
struct Repetition
{
    const char* mTimer;
    // Once this objective is set, the next expiry of the timer stops it instead of playing the
    // hint.
    const char* mObjective;
    const char16_t* mHint;
};

// Timer numbers follow the hint texts, not the objectives: Timer_RepeatHint04 ends with objective
// 02. A name passed to StartHintRepetition needs a row here, because without one its timer goes on
// expiring with no hint and nothing in OnRepeatHintTimer stops it. Objectives 18, 21 and 23 have
// no row, as the steps that create them start no repetition.
const Repetition kRepetitions[] = {
    {"Timer_RepeatHint04", "TUT_OBJECTIVE_02", u"SUPERV_TUTORIAL_04"},
    {"Timer_RepeatHint05", "TUT_OBJECTIVE_03", u"SUPERV_TUTORIAL_05"},
    {"Timer_RepeatHint06", "TUT_OBJECTIVE_04", u"SUPERV_TUTORIAL_06"},
    {"Timer_RepeatHint09", "TUT_OBJECTIVE_05", u"SUPERV_TUTORIAL_09"},
    {"Timer_RepeatHint11", "TUT_OBJECTIVE_07", u"SUPERV_TUTORIAL_11"},
    {"Timer_RepeatHint12", "TUT_OBJECTIVE_08", u"SUPERV_TUTORIAL_12"},
    {"Timer_RepeatHint13", "TUT_OBJECTIVE_09", u"SUPERV_TUTORIAL_13B"},
    {"Timer_RepeatHint14", "TUT_OBJECTIVE_10", u"SUPERV_TUTORIAL_14"},
    {"Timer_RepeatHint15", "TUT_OBJECTIVE_11", u"SUPERV_TUTORIAL_15"},
    {"Timer_RepeatHint17", "TUT_OBJECTIVE_12", u"SUPERV_TUTORIAL_17"},
    {"Timer_RepeatHint18", "TUT_OBJECTIVE_13", u"SUPERV_TUTORIAL_18"},
    {"Timer_RepeatHint19", "TUT_OBJECTIVE_14", u"SUPERV_TUTORIAL_19"},
    {"Timer_RepeatHint20", "TUT_OBJECTIVE_15", u"SUPERV_TUTORIAL_20"},
    {"Timer_RepeatHint21", "TUT_OBJECTIVE_16", u"SUPERV_TUTORIAL_21"},
    {"Timer_RepeatHint22", "TUT_OBJECTIVE_17", u"SUPERV_TUTORIAL_22"},
    {"Timer_RepeatHint23", "TUT_OBJECTIVE_19", u"SUPERV_TUTORIAL_23"},
    {"Timer_RepeatHint24", "TUT_OBJECTIVE_20", u"SUPERV_TUTORIAL_24"},
    {"Timer_RepeatHint26", "TUT_OBJECTIVE_22", u"SUPERV_TUTORIAL_26"},
    {"Timer_RepeatHint27", "TUT_OBJECTIVE_24", u"SUPERV_TUTORIAL_27"},
};

// Each timer name in the table has to begin with this, since OnTimer passes a timer on to the
// repetitions by this prefix alone.
constexpr const char* kRepeatPrefix = "Timer_RepeatHint";
// A repetition's first, short period grows by this at its first expiry.
constexpr float kRepeatShortPeriod = 3.0f;
// With the start period of 1.0, the first expiry finds 1.0 below 3.0, adds 20.0 and plays nothing.
// At 21.0 the period is past the limit, so later expiries play the hint.
constexpr float kRepeatGrowth = 20.0f;

// The supervisor hook is optional, and without it the call does nothing. The text on screen has to
// come from a separate ShowInstruction.
void PlayWithoutText(const char16_t* key)
{
    const TutorialHooks& hooks = GetTutorialHooks();
    if (hooks.playSupervisorWithoutText)
        hooks.playSupervisorWithoutText(BLWString(key));
}

} // namespace

// ---- Timers ----

void EMissionTutorial::StartTimer(const char* name, int32_t mode, float seconds)
{
    // A timer of the same name is replaced, so starting one again begins its time anew instead of
    // adding a second timer. MarkDone refers to the entry by name and therefore comes after it is
    // added.
    GetTimers().AddOrReplace(BLString(name), mode, seconds);
    GetTimers().MarkDone(BLString(name));
}

void EMissionTutorial::StartHintRepetition(const char* name)
{
    // The period must stay below kRepeatShortPeriod, or the first expiry would repeat the hint
    // right after the step has played it. Mode 0 is used for the repetitions, which
    // OnRepeatHintTimer stops by name; the step timers use mode 1 and are not stopped here.
    StartTimer(name, 0, 1.0f);
}

void EMissionTutorial::HideText()
{
    script::StopHint(0);
}

// Picks the step by the timer's name. The branches test no progress flag, so a step running once
// depends on where its timer is started. The prefix test stands last and catches the repetitions;
// an unknown name is ignored.
void EMissionTutorial::OnTimer(const char* name, float interval)
{
    (void)interval;
    MissionVariables& objectives = GetObjectives();
    if (SameText(name, "Timer_O02"))
    {
        // step 7: the move objective
        const TutorialHooks& hooks = GetTutorialHooks();
        if (hooks.setSlideButtons)
            hooks.setSlideButtons(HudDialog::Objectives, false, true);
        // The old objective is completed before the new one is created, an order the steps keep so
        // that the list shows one open task at a time.
        objectives.Set(BLString("TUT_OBJECTIVE_01"), true);
        const EScene* scene = EScene::GetInstance();
        if (scene != nullptr && scene->GetCamera() != nullptr)
            mCameraPositionRef = mCameraStartPosition = scene->GetCamera()->GetPosition();
        // The reference position is stored first, so the watch starts from where the camera stands
        // now. mCameraStartPosition keeps the same point for ReturnCameraForRotation, which flies
        // back to it later.
        mWatchCameraMove = true;
        objectives.Create(BLString("TUT_OBJECTIVE_02"));
        PlayHint(BLWString(u"SUPERV_TUTORIAL_04"));
        StartHintRepetition("Timer_RepeatHint04");
        ::CameraMoveEnabled = true;
        ::CameraEntryEnabled = true;
    }
    else if (SameText(name, "FFLC"))
    {
        // step 19: the house burns, a firefighter is offered
        objectives.Set(BLString("TUT_OBJECTIVE_06"), true);
        PlayHint(BLWString(u"SUPERV_TUTORIAL_10"));
        // Object may find no house; IgniteHouse accepts null and the step goes on without a fire.
        IgniteHouse(Object(kBurningHouse));
        PlayHint(BLWString(u"SUPERV_TUTORIAL_11"));
        objectives.Create(BLString("TUT_OBJECTIVE_07"));
        // Opens step 20 in OnPersonSelected, which waits for the next firefighter the player
        // selects.
        mAwaitFirefighterSelection = true;
        StartHintRepetition("Timer_RepeatHint11");
        // The list is in the order the crew left the car, so the first one out is offered. Both
        // had been made unselectable while leaving, and only this one is released.
        if (!mFireCarCrew.empty())
            SetSelectable({mFireCarCrew.front()}, true, true);
    }
    else if (SameText(name, "Timer_O03"))
        ReturnCameraForRotation();
    else if (SameText(name, "Timer_O04"))
    {
        // step 12: the zoom objective
        const EScene* scene = EScene::GetInstance();
        if (scene != nullptr && scene->GetCamera() != nullptr)
            mCameraPositionRef = scene->GetCamera()->GetPosition();
        // Only mCameraPositionRef is renewed for the zoom; mCameraStartPosition keeps the point
        // from step 7.
        mWatchCameraZoom = true;
        objectives.Create(BLString("TUT_OBJECTIVE_04"));
        PlayHint(BLWString(u"SUPERV_TUTORIAL_06"));
        StartHintRepetition("Timer_RepeatHint06");
        // The speed is cleared along with the permission, so that nothing left over from the
        // rotation exercise stays in the camera input.
        QOR::GetCameraInput().mRotateSpeed = 0.0f;
        ::CameraRotateEnabled = false;
        ::CameraZoomEnabled = true;
    }
    else if (SameText(name, "Timer_CS02"))
        BeginFireTrainingArea();
    else if (SameText(name, "Timer_FCELTD"))
        PlayHint(BLWString(u"SUPERV_TUTORIAL_08"));
    else if (SameText(name, "BHET"))
    {
        // step 26: the burning house goes out by itself
        if (EGenericObject* house = Object(kBurningHouse))
            house->ClearFlags(kHouseScripted);
        // This timer starts together with CHCT when cooling begins, so the two configured times
        // decide whether the fire goes out before or after the neighbour counts as cooled.
        mAutoExtinguish = true;
        objectives.Set(BLString("TUT_OBJECTIVE_09"), true);
    }
    else if (SameText(name, "GTNTAFHBTETBH"))
    {
        // step 23: the second hose
        mAwaitSecondHose = true;
        // The flag is raised before anyone is offered, because OnGetEquipmentFinished accepts the
        // second hose only while it is set.
        PlayHint(BLWString(u"SUPERV_TUTORIAL_14"));
        objectives.Create(BLString("TUT_OBJECTIVE_10"));
        StartHintRepetition("Timer_RepeatHint14");
        // Step 21 made everyone but the first hose carrier unselectable. Here those without a hose
        // get their turn: with two people, the one whose mask has bit 256 is skipped and the other
        // becomes selectable and highlighted. The hose command opens only if such a person is
        // found.
        for (int32_t id : mFireCarCrew)
        {
            EPerson* person = PersonById(id);
            if (person == nullptr || Carries(*person, kEquipmentHose))
                continue;
            person->mSelectable = true;
            person->SetTutorialHighlight(true);
            mFirehoseAllowed = true;
        }
    }
    else if (SameText(name, "CHCT"))
    {
        // step 27: the neighbour is cooled
        if (EGenericObject* house = Object(kCoolableHouse))
            house->ClearFlags(kHouseScripted);
        objectives.Set(BLString("TUT_OBJECTIVE_11"), true);
        // Leads on to BeginAccidentTrainingArea, leaving mStartCutscene03Time between the cooled
        // house and the change of scene.
        StartTimer("Timer_CS03", 1, mStartCutscene03Time);
    }
    else if (SameText(name, "Timer_CS03"))
        BeginAccidentTrainingArea();
    else if (SameText(name, "Timer_FCS"))
        BeginFinalCutscene();
    else if (SameText(name, "Timer_OEOFCS"))
    {
        HideText();
        EndFinalCutscene();
    }
    else if (SameText(name, "Timer_MC"))
        mCompleted = true;
    else if (SameText(name, tn::kTimerAfterIntro))
    {
        // step 3: the notice asks the player to go on
        HideText();
        const TutorialHooks& hooks = GetTutorialHooks();
        // The notice is opened only while it is closed, so one that is already on screen is not
        // opened again.
        if (script::IsTutorialNoticeClosed() && hooks.showTutorialNotice)
            hooks.showTutorialNotice();
    }
    else if (SameText(name, tn::kTimerWelcome))
    {
        // step 5
        HideText();
        HideLetterbox(0.0f);
        // The intro text and the letterbox are gone before this runs out, so BeginCameraTraining
        // brings in the interface on a clear screen.
        StartTimer("Timer_ECI", 1, 2.0f);
    }
    else if (SameText(name, "Timer_ECI"))
        BeginCameraTraining();
    else if (SameText(name, "Timer_CTI"))
        HideText();
    else if (StartsWithText(name, kRepeatPrefix))
        OnRepeatHintTimer(name);
}

void EMissionTutorial::OnRepeatHintTimer(const char* name)
{
    const TutorialHooks& hooks = GetTutorialHooks();
    // A busy supervisor skips this expiry altogether: the period does not grow, no hint plays and
    // a finished timer is not stopped. The next expiry tries again.
    if (hooks.isSupervisorBusy && hooks.isSupervisorBusy())
        return;
    ObjectiveRegistry& timers = GetTimers();
    const BLString timerName(name);
    const MissionTimer* timer = timers.Find(timerName);
    // True at the first expiry only, since the added time lifts the period over the limit. A timer
    // that cannot be found goes straight on to the table.
    if (timer != nullptr && timer->GetInterval() < kRepeatShortPeriod)
    {
        timers.AddTime(timerName, kRepeatGrowth);
        return;
    }
    for (const Repetition& repetition : kRepetitions)
    {
        if (!SameText(name, repetition.mTimer))
            continue;
        bool done = GetObjectives().IsSet(BLString(repetition.mObjective));
        // Objective 09 is set only when the house goes out at step 26, long after the player has
        // done what hint 13 asks. The start of extinguishing therefore counts as done here.
        if (SameText(name, "Timer_RepeatHint13") && mExtinguishSeen)
            done = true;
        // Completing an objective does not touch its timer. The timer runs on until its next
        // expiry, finds the objective set and ends without a hint.
        if (done)
            timers.Stop(timerName);
        else
            PlayHint(BLWString(repetition.mHint));
        return;
    }
}

// ---- Camera training and the area introductions ----

void EMissionTutorial::BeginCameraTraining()
{
    const InterfaceHooks& ui = GetInterfaceHooks();
    const TutorialHooks& hooks = GetTutorialHooks();
    // The interface hooks may be unset, so these three helpers skip a missing one and the step
    // still reaches its hint, objective and timer.
    const auto show = [&](HudDialog dialog)
    {
        if (ui.setVisible)
            ui.setVisible(dialog, true);
    };
    const auto slide = [&](HudDialog dialog, float delay)
    {
        if (ui.slideOpen)
            ui.slideOpen(dialog, delay);
    };
    const auto hideButtons = [&](HudDialog dialog)
    {
        if (hooks.setSlideButtons)
            hooks.setSlideButtons(dialog, false, false);
    };
    // Each window is made visible before it slides open or loses its buttons. The slide delays
    // differ, 1.0 for the objectives and 4.0 for the navigator, so the objectives come in first.
    show(HudDialog::Navigator);
    slide(HudDialog::Navigator, 4.0f);
    hideButtons(HudDialog::Navigator);
    if (hooks.setNavigatorButtonsEnabled)
        hooks.setNavigatorButtonsEnabled(false);
    show(HudDialog::InfoBar);
    hideButtons(HudDialog::InfoBar);
    show(HudDialog::Objectives);
    if (hooks.restoreObjectivesWindow)
        hooks.restoreObjectivesWindow();
    slide(HudDialog::Objectives, 1.0f);
    hideButtons(HudDialog::Objectives);
    show(HudDialog::CommandBar);
    if (hooks.showCameraIconWindow)
        hooks.showCameraIconWindow();
    PlayHint(BLWString(u"SUPERV_TUTORIAL_03"));
    GetObjectives().Create(BLString("TUT_OBJECTIVE_01"));
    // Objective 01 needs nothing from the player: this timer completes it and goes on to step 7.
    StartTimer("Timer_O02", 1, mObjectiveMoveCameraXYTime);
}

// Brings the camera back to the position stored at step 7 but keeps the orientation it has now.
// The stage is set to 2 even if there is no scene or camera to fly.
void EMissionTutorial::ReturnCameraForRotation()
{
    GetCutsceneController().BeginCutscene(true, false);
    EScene* scene = EScene::GetInstance();
    if (scene != nullptr && scene->GetCamera() != nullptr)
        scene->AddCameraFlight(mCameraStartPosition, scene->GetCamera()->GetOrientation(), 3.0f, true, false);
    mCameraStage = 2;
}

void EMissionTutorial::BeginFireTrainingArea()
{
    GetCutsceneController().BeginCutscene(true, false);
    ShowLetterbox(0.0f);
    MoveCameraToMarker(tn::kFireAreaMarkers[0], mTransitionTimes[0], 3);
    if (EVehicle* engine = Vehicle(kFireCar))
    {
        engine->SetPathByWideName(BLWString(tn::kFireCarPath), true, 0.0f);
        // The hint about the engine makes sense only while it drives, so its timer is started only
        // if the engine was found and sent along its path.
        StartTimer("Timer_FCELTD", 1, mHint08Delay);
    }
    // Voice and text are given separately here, because the text belongs to the letterbox and is
    // taken away by Timer_CTI 8 seconds later.
    PlayHintVoice(BLWString(u"SUPERV_TUTORIAL_07"));
    ShowInstruction("SUPERV_TUTORIAL_07");
    StartTimer("Timer_CTI", 1, 8.0f);
}

void EMissionTutorial::BeginAccidentTrainingArea()
{
    GetCutsceneController().BeginCutscene(true, false);
    ShowLetterbox(0.0f);
    // The last argument runs three ahead of the index of the transition time: 0 goes with 3 for
    // the fire area, and 3 with 6 here. A changed order of areas has to keep both in step.
    MoveCameraToMarker(tn::kAccidentAreaMarkers[0], mTransitionTimes[3], 6);
    PlayHintVoice(BLWString(u"SUPERV_TUTORIAL_16"));
    ShowInstruction("SUPERV_TUTORIAL_16");
    StartTimer("Timer_CTI", 1, 8.0f);
}

void EMissionTutorial::BeginFinalCutscene()
{
    GetCutsceneController().BeginCutscene(true, false);
    ShowLetterbox(0.0f);
    PlayWithoutText(u"SUPERV_TUTORIAL_29");
    ShowInstruction("SUPERV_TUTORIAL_29");
    // The text stays for these 15 seconds. Timer_OEOFCS then hides it and ends the letterbox, and
    // Timer_MC sets mCompleted 5 seconds after that, 20 seconds from here in all.
    StartTimer("Timer_OEOFCS", 1, 15.0f);
}

void EMissionTutorial::EndFinalCutscene()
{
    GetCutsceneController().EndLetterbox(0.0f, true, 4.0f);
    StartTimer("Timer_MC", 1, 5.0f);
}

// Lights a single fire object and leaves any others as they are. A null house is ignored.
void EMissionTutorial::IgniteHouse(EGenericObject* object)
{
    if (object == nullptr)
        return;
    EFireObject* last = nullptr;
    for (EActor* actor : object->mFireObjects)
    {
        auto* fire = static_cast<EFireObject*>(actor);
        // Each match replaces the one before, so the last suitable object wins. Of three, where
        // the first has fuel, the second burns already and the third has no fuel, the first is
        // lit.
        if (fire != nullptr && fire->GetFuel() > 0.0f && !fire->IsFireBurning())
            last = fire;
    }
    if (last != nullptr)
        last->Ignite();
    // The flag is set even if nothing could be lit. It stays until the BHET timer clears it at
    // step 26.
    object->SetFlags(kHouseScripted);
}

// Ids are looked up anew on each call, so people who no longer exist are skipped. A false glow
// leaves an existing highlight alone; OnPersonSelected is what removes it.
void EMissionTutorial::SetSelectable(const std::vector<int32_t>& people, bool selectable, bool glow)
{
    for (int32_t id : people)
    {
        EPerson* person = PersonById(id);
        if (person == nullptr)
            continue;
        person->mSelectable = selectable;
        if (glow)
            person->SetTutorialHighlight(true);
    }
}

// ---- Path ends ----

void EMissionTutorial::OnFireCarPathEnd()
{
    // step 15
    if (EVehicle* engine = Vehicle(kFireCar))
        engine->mSelectable = true;
    // From here the steps depend on the player selecting the engine, which OnVehicleSelected takes
    // up as step 16.
    mFireCarArrived = true;
    PlayHint(BLWString(u"SUPERV_TUTORIAL_09"));
    GetObjectives().Create(BLString("TUT_OBJECTIVE_05"));
    StartHintRepetition("Timer_RepeatHint09");
    ::CameraMoveEnabled = ::CameraZoomEnabled = ::CameraRotateEnabled = ::CameraEntryEnabled = true;
}

// ---- Action starts ----

bool EMissionTutorial::OnStepActionStart(const char* className, const EActionInfo& info)
{
    EGenericObject* owner = info.mOwner;
    EPerson* person = EActor::AsPerson(owner);
    // The first value names what is acted on: the vehicle left or entered, the house, or the
    // patient. Names that were not found, or have been used up, hold 0 in mNamed, so the steps
    // test for 0 before comparing.
    const int32_t target = info.GetInt(0);
    if (Is(className, "EActionLeaveCar") && person != nullptr)
    {
        // Runs for each person who climbs out, until OnStepActionFinished sees the car empty and
        // sets mFireCarEmptied.
        if (target != 0 && target == mNamed[kFireCar] && !mFireCarEmptied)
        {
            // step 17
            TakeCommands(person, {"MoveTo", "EnterCar", "EnterHouse"});
            // Set while leaving the car, before step 19 lights the house.
            person->mResistance[kDamageFire] = kFireproof;
            person->mSelectable = false;
            // This is where the crew list is filled, and the later steps offer and withdraw people
            // from it. The person stays unselectable until a step gives them a turn.
            mFireCarCrew.push_back(person->GetId());
        }
        else if (target != 0 && target == mNamed[kStreetHeli] && mStreetHeliLanded && !mStreetHeliEmptied)
        {
            // step 33
            TakeCommands(person, {"MoveTo", "EnterCar", "EnterHouse"});
            person->mSelectable = false;
            mStreetHeliCrew.push_back(person->GetId());
        }
        // Leaving a vehicle returns true even if no step moved on, as do extinguishing, cooling
        // and treating. Entering a car does so only for a paramedic at the street helicopter.
        return true;
    }
    if (Is(className, "EActionExtinguish"))
    {
        // step 22
        if (owner != nullptr && !mExtinguishSeen && target != 0 && target == mNamed[kBurningHouse])
        {
            // With the unit locked, the player cannot call it away from the fire while the second
            // hose is being fetched.
            Lock(owner);
            // From now on CanIssueCommand refuses every further Extinguish. mExtinguishSeen, set
            // with it, keeps this step from running again and ends the repetition of hint 13.
            mExtinguishStarted = true;
            mExtinguishSeen = true;
            StartTimer("GTNTAFHBTETBH", 1, 5.0f);
        }
        return true;
    }
    if (Is(className, "EActionCool"))
    {
        // step 25
        if (owner != nullptr && !mCoolingStarted && target != 0 && target == mNamed[kCoolableHouse])
        {
            Lock(owner);
            mCoolingStarted = true;
            // Both ends are timed from the start of the cooling; how much water reaches the houses
            // plays no part in these two steps.
            StartTimer("CHCT", 1, mCoolableHouseCoolingTime);
            StartTimer("BHET", 1, mBurningHouseExtinguishTime);
        }
        return true;
    }
    if (Is(className, "EActionTreatPerson"))
    {
        // step 41, a treatment begun after the dummy was set down
        if (target != 0 && target == mNamed[kStreetDummy] && mDummyUnloaded && !mDummyTreated)
        {
            PlayHint(BLWString(u"SUPERV_TUTORIAL_25"));
            // Also keeps the end of this same treatment from running step 41 again in
            // OnStepActionFinished.
            mDummyTreated = true;
            for (int32_t id : mStreetHeliCrew)
            {
                EPerson* medic = PersonById(id);
                // The doctor takes no more commands, so the treatment is not broken off.
                // mSelectable stays as it is.
                if (medic != nullptr && medic->CanHeal())
                    medic->SetCommandable(false, 0);
            }
        }
        return true;
    }
    if (Is(className, "EActionEnterCar") && person != nullptr && target != 0 &&
        target == mNamed[kStreetHeli] && person->IsParamedic())
    {
        // step 45: the carried dummy goes in with the paramedic
        if (EPerson* carried = PersonById(person->mCarriedPersonId))
            carried->Hide();
        Lock(person);
        person->mCarriedPersonId = -1;
        return true;
    }
    return false;
}

// ---- Action ends ----

void EMissionTutorial::OnGetEquipmentFinished(EPerson* person)
{
    MissionVariables& objectives = GetObjectives();
    const bool firefighter = person->IsFireFighter();
    // Leaves the person who did the fetching selectable and withdraws the rest of the crew, so the
    // next order can go only to the one with the equipment.
    const auto lockOthers = [&](const std::vector<int32_t>& crew)
    {
        for (int32_t id : crew)
        {
            if (id == person->GetId())
                continue;
            if (EPerson* other = PersonById(id))
                other->mSelectable = false;
        }
    };
    if (mAwaitFirstHose && !mFirstHoseTaken && firefighter && Carries(*person, kEquipmentHose))
    {
        // step 21
        objectives.Set(BLString("TUT_OBJECTIVE_08"), true);
        mFirstHoseTaken = true;
        PlayHint(BLWString(u"SUPERV_TUTORIAL_13A"));
        PlayHint(BLWString(u"SUPERV_TUTORIAL_13B"));
        objectives.Create(BLString("TUT_OBJECTIVE_09"));
        StartHintRepetition("Timer_RepeatHint13");
        // The command stays closed until step 23 opens it for the second firefighter.
        mFirehoseAllowed = false;
        mHighlightFirehose = false;
        lockOthers(mFireCarCrew);
    }
    else if (mAwaitSecondHose && !mSecondHoseTaken && firefighter && Carries(*person, kEquipmentHose))
    {
        // step 24
        objectives.Set(BLString("TUT_OBJECTIVE_10"), true);
        // The finished objectives of the fire are cleared from the list before the cooling
        // objective is added.
        for (const char* id : {"TUT_OBJECTIVE_05", "TUT_OBJECTIVE_06", "TUT_OBJECTIVE_07", "TUT_OBJECTIVE_08",
                               "TUT_OBJECTIVE_09"})
            objectives.Remove(BLString(id));
        mSecondHoseTaken = true;
        PlayHint(BLWString(u"SUPERV_TUTORIAL_15"));
        objectives.Create(BLString("TUT_OBJECTIVE_11"));
        StartHintRepetition("Timer_RepeatHint15");
        mFirehoseAllowed = false;
        // The neighbouring house is held by the script from here until the CHCT timer clears the
        // flag at step 27.
        if (EGenericObject* house = Object(kCoolableHouse))
            house->SetFlags(kHouseScripted);
        lockOthers(mFireCarCrew);
    }
    else if (mStreetHeliEmptied && !mShearsTaken && firefighter && Carries(*person, kEquipmentShears))
    {
        // step 35
        mShearsTaken = true;
        PlayHint(BLWString(u"SUPERV_TUTORIAL_21"));
        objectives.Set(BLString("TUT_OBJECTIVE_15"), true);
        objectives.Create(BLString("TUT_OBJECTIVE_16"));
        StartHintRepetition("Timer_RepeatHint21");
        mShearsAllowed = false;
        // The shears come from the fire department crew, not from the crew of the fire car.
        lockOthers(mFireDepartmentCrew);
    }
}

// The same action ends both the scripted arrival and every flight the player orders. The first
// call makes the helicopter available; later calls are tested as landings until one succeeds.
void EMissionTutorial::OnStreetHeliFlightFinished(EVehicle* heli)
{
    MissionVariables& objectives = GetObjectives();
    if (!mStreetHeliArrived)
    {
        // step 30
        heli->mSelectable = true;
        // Without this command the player cannot let the crew out before the helicopter stands at
        // the marker. Step 32 gives it back.
        TakeCommands(heli, {"EmptyCar"});
        heli->AssignPath(nullptr, 1, 0.0f, 0);
        mStreetHeliArrived = true;
        PlayHint(BLWString(u"SUPERV_TUTORIAL_17"));
        objectives.Create(BLString("TUT_OBJECTIVE_12"));
        StartHintRepetition("Timer_RepeatHint17");
        return;
    }
    // A flight counts as a landing only after the player has selected the helicopter, and once it
    // has landed no later flight does, the final one included.
    if (!mStreetHeliSelected || mStreetHeliLanded)
        return;
    const EScene* scene = EScene::GetInstance();
    ELiquid* marker = scene != nullptr ? scene->GetLiquid(mNamed[kLandingMarker]) : nullptr;
    if (marker == nullptr)
        return;
    const kit::Vector a = marker->GetCenter();
    const kit::Vector b = heli->GetPosition();
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    // Height counts here. Offsets of 200, 200 and 100 give the root of 90000, exactly 300, which
    // is still accepted.
    const float dz = a.z - b.z;
    // a landing farther off changes nothing
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > kLandingReach)
        return;
    // step 32
    mLandingMarkerPulse = false;
    marker->SetActive(false);
    // The helicopter has to stay where it landed, since the crew and later the dummy need it
    // there.
    TakeCommands(heli, {"FlyTo", "FlyToLanding"});
    heli->AssignCommand(BLString("EmptyCar"), 1);
    // Set once more because CanDeselect takes it back when the helicopter is deselected in flight.
    // mStreetHeliLanded then stops that from happening again.
    objectives.Set(BLString("TUT_OBJECTIVE_12"), true);
    objectives.Set(BLString("TUT_OBJECTIVE_13"), true);
    mStreetHeliLanded = true;
    PlayHint(BLWString(u"SUPERV_TUTORIAL_19"));
    objectives.Create(BLString("TUT_OBJECTIVE_14"));
    StartHintRepetition("Timer_RepeatHint19");
}

// The dummy is lifted twice, out of the car and later to the helicopter, and the progress flags
// tell which one this is. Any further lift changes nothing.
void EMissionTutorial::OnDummyLiftFinished(EGenericObject* unit)
{
    MissionVariables& objectives = GetObjectives();
    if (mCarOpened && !mDummyLifted)
    {
        // step 38
        mStreetMarkerPulse = true;
        PlayHint(BLWString(u"SUPERV_TUTORIAL_23"));
        mDummyLifted = true;
        objectives.Set(BLString("TUT_OBJECTIVE_18"), true);
        objectives.Create(BLString("TUT_OBJECTIVE_19"));
        StartHintRepetition("Timer_RepeatHint23");
        // The carrier needs this command to bring the dummy to the street marker.
        if (unit != nullptr)
            unit->AssignCommand(BLString("MoveTo"), 1);
    }
    else if (mDummyStabilised && !mDummyLiftedAgain)
    {
        // step 44
        PlayHint(BLWString(u"SUPERV_TUTORIAL_27"));
        mDummyLiftedAgain = true;
        objectives.Set(BLString("TUT_OBJECTIVE_23"), true);
        objectives.Create(BLString("TUT_OBJECTIVE_24"));
        StartHintRepetition("Timer_RepeatHint27");
        // Step 34 made the helicopter unselectable once it was empty; the paramedic now needs it
        // again.
        if (EVehicle* heli = Vehicle(kStreetHeli))
            heli->mSelectable = true;
    }
}

// A dummy set down too far from the marker changes nothing. It can be lifted again and the next
// unloading is measured afresh, while hint 23 goes on repeating.
void EMissionTutorial::OnDummyUnloadFinished(EGenericObject* unit)
{
    if (!mDummyLifted || mDummyUnloaded || unit == nullptr)
        return;
    const EScene* scene = EScene::GetInstance();
    ELiquid* marker = scene != nullptr ? scene->GetLiquid(mNamed[kStreetMarker]) : nullptr;
    if (marker == nullptr)
        return;
    const kit::Vector a = marker->GetCenter();
    const kit::Vector b = unit->GetPosition();
    // Offsets of 90 and 120 give exactly 150 and pass; 100 and 120 give about 156 and do not. The
    // position is that of the carrier, not of the dummy.
    if (std::hypot(a.x - b.x, a.y - b.y) > kSetDownReach)
        return;
    // step 39
    mNamed[kStreetMarker] = 0;
    marker->SetActive(false);
    MissionVariables& objectives = GetObjectives();
    objectives.Set(BLString("TUT_OBJECTIVE_19"), true);
    mDummyUnloaded = true;
    PlayHint(BLWString(u"SUPERV_TUTORIAL_24"));
    objectives.Create(BLString("TUT_OBJECTIVE_20"));
    StartHintRepetition("Timer_RepeatHint24");
    // The fire department has done its part and is locked for the rest of the tutorial, leaving
    // the doctor as the next one to act.
    for (int32_t id : mFireDepartmentCrew)
    {
        if (EPerson* person = PersonById(id))
            Lock(person);
    }
    for (int32_t id : mStreetHeliCrew)
    {
        EPerson* person = PersonById(id);
        if (person != nullptr && person->CanHeal())
        {
            person->mSelectable = true;
            person->SetTutorialHighlight(true);
        }
    }
}

// The caller has checked both pointers and that the dummy was lifted a second time.
void EMissionTutorial::OnParamedicBoarded(EPerson* person, EVehicle* heli)
{
    // step 46
    mParamedicBoarded = true;
    PlayHint(BLWString(u"SUPERV_TUTORIAL_28"));
    GetObjectives().Set(BLString("TUT_OBJECTIVE_24"), true);
    SwitchCameraControlsOff();
    const kit::Vector from = heli->GetPosition();
    // Leaves diagonally at the same height: from 1000, 2000 it heads for 6000, 7000. The end of
    // this flight comes back to OnStreetHeliFlightFinished, which ignores it because the landing
    // is already done.
    heli->PushAction<EActionFlyTo>(4, from.x + kFinalFlightOffset, from.y + kFinalFlightOffset, from.z, false,
                                   1.0f);
    Lock(heli);
    Lock(person);
    StartTimer("Timer_FCS", 1, mFinalCutsceneTime);
}

// The counterpart of OnStepActionStart: starts lock units and start timers, while ends complete
// objectives and offer the next unit.
void EMissionTutorial::OnStepActionFinished(const char* className, const EActionInfo& info)
{
    EGenericObject* owner = info.mOwner;
    EPerson* person = EActor::AsPerson(owner);
    const int32_t target = info.GetInt(0);
    MissionVariables& objectives = GetObjectives();
    if (Is(className, "EActionFlyTo"))
    {
        // A flight is matched by its owner, because here the helicopter acts and is not the
        // target.
        if (owner != nullptr && owner->GetId() == mNamed[kStreetHeli] && mNamed[kStreetHeli] != 0)
        {
            if (EVehicle* heli = Vehicle(kStreetHeli))
                OnStreetHeliFlightFinished(heli);
        }
    }
    else if (Is(className, "EActionLeaveCar"))
    {
        EVehicle* vehicle =
            EScene::GetInstance() != nullptr ? EScene::GetInstance()->GetVehicle(target) : nullptr;
        // The step waits for the last one out. With two passengers, the first exit leaves one and
        // returns here; the second leaves none and goes on.
        if (vehicle == nullptr || vehicle->GetNumPassengers() > 0)
            return;
        if (target == mNamed[kFireCar] && !mFireCarEmptied)
        {
            // step 18
            mFireCarEmptied = true;
            Lock(vehicle);
            StartTimer("FFLC", 1, 1.0f);
        }
        else if (target == mNamed[kStreetHeli] && mStreetHeliLanded && !mStreetHeliEmptied)
        {
            // step 34
            objectives.Set(BLString("TUT_OBJECTIVE_14"), true);
            mStreetHeliEmptied = true;
            PlayHint(BLWString(u"SUPERV_TUTORIAL_20"));
            // Only the selection is taken away, not the commands, as step 44 will offer the
            // helicopter again.
            vehicle->mSelectable = false;
            objectives.Create(BLString("TUT_OBJECTIVE_15"));
            StartHintRepetition("Timer_RepeatHint20");
            mShearsAllowed = true;
            if (!mFireDepartmentCrew.empty())
                SetSelectable({mFireDepartmentCrew.front()}, true, true);
        }
    }
    else if (Is(className, "EActionGetEquipment"))
    {
        if (person != nullptr)
            OnGetEquipmentFinished(person);
    }
    else if (Is(className, "EActionUseEquipment"))
    {
        // step 36
        if (target == 0 || target != mNamed[kStreetCar] || info.GetInt(2) != 2 || !mShearsTaken || mCarOpened)
            return;
        PlayHint(BLWString(u"SUPERV_TUTORIAL_22"));
        // Opens two steps at once: the selection of a firefighter in OnPersonSelected and the
        // first lift in OnDummyLiftFinished.
        mCarOpened = true;
        objectives.Set(BLString("TUT_OBJECTIVE_16"), true);
        objectives.Create(BLString("TUT_OBJECTIVE_17"));
        StartHintRepetition("Timer_RepeatHint22");
        if (EPerson* dummy = Person(kStreetDummy))
        {
            dummy->PauseAnimations();
            // Twice the maximum, so 200 for a maximum of 100, gives the dummy a reserve for the
            // time it takes to reach the doctor.
            dummy->mEnergy = 2.0f * dummy->mMaxEnergy;
            dummy->mSelectable = true;
        }
        for (int32_t id : mFireDepartmentCrew)
        {
            EPerson* member = PersonById(id);
            if (member == nullptr)
                continue;
            // The one holding the shears is passed over, so the dummy is lifted by another member
            // of the crew.
            const bool offered = !Carries(*member, kEquipmentShears);
            member->mSelectable = offered;
            if (offered)
                member->SetTutorialHighlight(true);
        }
    }
    else if (Is(className, "EActionLiftPerson"))
    {
        if (target != 0 && target == mNamed[kStreetDummy])
            OnDummyLiftFinished(owner);
    }
    else if (Is(className, "EActionUnloadPerson"))
    {
        if (target != 0 && target == mNamed[kStreetDummy])
            OnDummyUnloadFinished(owner);
    }
    else if (Is(className, "EActionTreatPerson"))
    {
        // step 41, for a treatment begun before the dummy was set down
        if (target == 0 || target != mNamed[kStreetDummy] || !mDummyUnloaded || mDummyTreated)
            return;
        // A treatment begun after the set-down has set mDummyTreated at its start and does not get
        // this far.
        for (int32_t id : mStreetHeliCrew)
        {
            PlayHint(BLWString(u"SUPERV_TUTORIAL_25"));
            mDummyTreated = true;
            EPerson* medic = PersonById(id);
            if (medic != nullptr && medic->CanHeal())
                Lock(medic);
        }
    }
    else if (Is(className, "EActionEnterCar"))
    {
        // Whether the paramedic carries the dummy is not asked here, because the start of the same
        // action has already hidden it and reset the carried id. mDummyLiftedAgain stands in for
        // that test.
        EVehicle* heli = Vehicle(kStreetHeli);
        if (person != nullptr && heli != nullptr && target == mNamed[kStreetHeli] && mDummyLiftedAgain &&
            !mParamedicBoarded && person->IsParamedic())
            OnParamedicBoarded(person, heli);
    }
}

// ---- Treatment ----

void EMissionTutorial::OnPersonTreated(EPerson* patient)
{
    // Treatment of anyone but the dummy is ignored, and so is a second treatment of the dummy.
    if (patient == nullptr || patient->GetId() != mNamed[kStreetDummy] || mDummyStabilised)
        return;
    // step 42
    MissionVariables& objectives = GetObjectives();
    objectives.Set(BLString("TUT_OBJECTIVE_21"), true);
    mDummyStabilised = true;
    PlayHint(BLWString(u"SUPERV_TUTORIAL_26"));
    for (const char* id : {"TUT_OBJECTIVE_17", "TUT_OBJECTIVE_18", "TUT_OBJECTIVE_19", "TUT_OBJECTIVE_20"})
        objectives.Remove(BLString(id));
    objectives.Create(BLString("TUT_OBJECTIVE_22"));
    StartHintRepetition("Timer_RepeatHint26");
    // The doctor's part is over; the highlight now moves to the paramedics, who carry the dummy to
    // the helicopter.
    for (int32_t id : mStreetHeliCrew)
    {
        EPerson* person = PersonById(id);
        if (person != nullptr && person->IsParamedic())
        {
            person->mSelectable = true;
            person->SetTutorialHighlight(true);
        }
    }
}

// ---- Selection ----

void EMissionTutorial::OnPersonSelected(EPerson* person)
{
    MissionVariables& objectives = GetObjectives();
    // Any selection ends the highlight, whether or not it moves a step on.
    person->SetTutorialHighlight(false);
    const bool firefighter = person->IsFireFighter();
    if (mAwaitFirefighterSelection && firefighter)
    {
        // step 20
        mAwaitFirefighterSelection = false;
        objectives.Set(BLString("TUT_OBJECTIVE_07"), true);
        // Opens step 21; a hose taken before a firefighter was selected would not count.
        mAwaitFirstHose = true;
        PlayHint(BLWString(u"SUPERV_TUTORIAL_12"));
        objectives.Create(BLString("TUT_OBJECTIVE_08"));
        StartHintRepetition("Timer_RepeatHint12");
        mHighlightFirehose = true;
        mFirehoseAllowed = true;
    }
    else if (firefighter && mCarOpened && !mFirefighterChosen)
    {
        // step 37
        for (const char* id : {"TUT_OBJECTIVE_12", "TUT_OBJECTIVE_13", "TUT_OBJECTIVE_14", "TUT_OBJECTIVE_15",
                               "TUT_OBJECTIVE_16"})
            objectives.Remove(BLString(id));
        mFirefighterChosen = true;
        objectives.Set(BLString("TUT_OBJECTIVE_17"), true);
        objectives.Create(BLString("TUT_OBJECTIVE_18"));
        // The player's choice is final: the chosen firefighter stays selectable and the others are
        // withdrawn until the dummy is delivered.
        for (int32_t id : mFireDepartmentCrew)
        {
            EPerson* other = PersonById(id);
            if (other != nullptr && other != person)
                other->mSelectable = false;
        }
    }
    else if (person->CanHeal() && mDummyUnloaded && !mDoctorChosen)
    {
        // step 40
        mDoctorChosen = true;
        objectives.Set(BLString("TUT_OBJECTIVE_20"), true);
        objectives.Create(BLString("TUT_OBJECTIVE_21"));
    }
    else if (person->IsParamedic() && mDummyStabilised && !mParamedicChosen)
    {
        // step 43
        mParamedicChosen = true;
        objectives.Set(BLString("TUT_OBJECTIVE_22"), true);
        objectives.Create(BLString("TUT_OBJECTIVE_23"));
        // Keeps the player on the paramedic by withdrawing everyone in the helicopter crew who can
        // heal.
        for (int32_t id : mStreetHeliCrew)
        {
            EPerson* medic = PersonById(id);
            if (medic != nullptr && medic->CanHeal())
                medic->mSelectable = false;
        }
    }
}

void EMissionTutorial::OnVehicleSelected(EVehicle* vehicle)
{
    MissionVariables& objectives = GetObjectives();
    const int32_t id = vehicle->GetId();
    if (id == mNamed[kFireCar] && !mFireCarSelected)
    {
        // step 16
        mFireCarSelected = true;
        objectives.Set(BLString("TUT_OBJECTIVE_05"), true);
        objectives.Create(BLString("TUT_OBJECTIVE_06"));
    }
    else if (id == mNamed[kStreetHeli])
    {
        // step 31: the objective follows every selection until the landing
        objectives.Set(BLString("TUT_OBJECTIVE_12"), true);
        // A repeated selection only sets objective 12 again; the hint, the marker and objective 13
        // come once.
        if (mStreetHeliSelectedOnce)
            return;
        mStreetHeliSelectedOnce = true;
        mLandingMarkerPulse = true;
        // OnStreetHeliFlightFinished tests for a landing only while this is set.
        mStreetHeliSelected = true;
        PlayHint(BLWString(u"SUPERV_TUTORIAL_18"));
        objectives.Create(BLString("TUT_OBJECTIVE_13"));
        StartHintRepetition("Timer_RepeatHint18");
    }
}

// Refuses nothing, but the steps that wait for a selection move on here. It must be called for
// real selections only, since a mere query would advance the tutorial.
bool EMissionTutorial::CanSelect(EGenericObject* object)
{
    if (EPerson* person = EActor::AsPerson(object))
        OnPersonSelected(person);
    else if (EVehicle* vehicle = EActor::AsVehicle(object))
        OnVehicleSelected(vehicle);
    return true;
}

// Between the first selection and the landing, letting go of the helicopter reopens objective 12,
// and the next selection sets it again.
bool EMissionTutorial::CanDeselect(EGenericObject* object)
{
    if (object != nullptr && mNamed[kStreetHeli] != 0 && object->GetId() == mNamed[kStreetHeli] &&
        mStreetHeliSelectedOnce && !mStreetHeliLanded)
        GetObjectives().Set(BLString("TUT_OBJECTIVE_12"), false);
    return true;
}

// ---- Command filters ----

bool EMissionTutorial::IsCommandAvailable(const BLString& command, EGenericObject* unit)
{
    if (unit == nullptr)
        return false;
    // Vehicles are not filtered here; their commands are given and taken by the steps themselves.
    if (EActor::AsPerson(unit) == nullptr)
        return true;
    const char* name = command.GetText();
    if (SameText(name, "GetFirehose"))
        return mFirehoseAllowed;
    if (SameText(name, "GetShears"))
        return mShearsAllowed;
    // No step uses this equipment, so the commands stay closed throughout the tutorial. Any
    // command not named in this method is available.
    for (const char* never : {"GetExtinguisher", "GetJumppad", "GetChainsaw", "GetGloves"})
    {
        if (SameText(name, never))
            return false;
    }
    return true;
}

bool EMissionTutorial::CanIssueCommand(const BLString& command, EGenericObject* unit, EGenericObject* target)
{
    const char* name = command.GetText();
    if (SameText(name, "Cool"))
        return target != nullptr && mNamed[kCoolableHouse] != 0 && target->GetId() == mNamed[kCoolableHouse];
    if (SameText(name, "Extinguish"))
    {
        // The one hose at the fire is enough, so the second firefighter is left with cooling.
        if (mExtinguishStarted)
            return false;
        if (target != nullptr && mNamed[kBurningHouse] != 0 && target->GetId() == mNamed[kBurningHouse])
            return true;
        // Other targets are open only to units the player cannot select at the moment.
        return unit != nullptr && !unit->mSelectable;
    }
    if (SameText(name, "FlyToLanding"))
    {
        if (unit == nullptr || mNamed[kStreetHeli] == 0 || unit->GetId() != mNamed[kStreetHeli])
            return false;
        const EScene* scene = EScene::GetInstance();
        // The scene looks the area up by narrow text. The string is kept in a variable so that the
        // pointer from GetText stays valid during the search.
        const BLString landing = BLWString(tn::kPlayerHeliLanding).ToNarrow();
        const EVirtualObject* area =
            scene != nullptr ? scene->FindVirtualObjectByName(landing.GetText()) : nullptr;
        // Without a landing area there is nothing to measure against, and the landing is allowed
        // anywhere.
        if (area == nullptr)
            return true;
        const EPolygon& outline = area->GetOutline();
        // a landing area without a polygon refuses
        if (outline.GetPointCount() == 0)
            return false;
        const QOR::Game* game = QOR::Game::GetInstance();
        if (game == nullptr)
            return false;
        // Tests the point the command was given for, not the helicopter's position. Only x and y
        // count.
        const kit::Vector point = game->GetCommandPosition();
        return outline.IsPointInside(point.x, point.y);
    }
    if (SameText(name, "Lift"))
    {
        const EPerson* person = EActor::AsPerson(unit);
        // Paramedics and vehicles pass freely. A firefighter needs the gloves already, as
        // IsCommandAvailable closes the command for fetching them.
        return person == nullptr || !person->IsFireFighter() || Carries(*person, kEquipmentGloves);
    }
    return true;
}

void EMissionTutorial::OnVehicleCrew(EVehicle* vehicle, std::vector<BLWString>& crew)
{
    if (vehicle == nullptr)
        return;
    const char16_t* unit = nullptr;
    if (vehicle->GetName() == tn::kFireCar)
        unit = u"FIREFIGHTERMASK";
    else if (vehicle->GetName() == tn::kStreetFireDepartment)
        unit = u"FIREFIGHTER";
    if (unit == nullptr)
        return;
    // The two scripted vehicles get exactly two people whatever was in the list; other vehicles
    // keep theirs. The steps count on two: one firefighter for each hose, and at the car one with
    // the shears and another to lift the dummy.
    crew.clear();
    crew.emplace_back(unit);
    crew.emplace_back(unit);
}
