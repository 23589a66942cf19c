// The tutorial's start, tick, camera stages, result and save record.

#include "game/missions/EMissionTutorial.h"
#include "game/missions/MissionActorIds.h"

#include "audio/EMusicManager.h"
#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionLeaveCar.h"
#include "game/actions/EActionPush.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/commands/interface/ScriptHelpers.h"
#include "game/controller/CameraControl.h"
#include "game/controller/GameQueries.h"
#include "game/controller/SessionEndRequest.h"
#include "game/map/ELiquid.h"
#include "game/map/EPath.h"
#include "game/map/EVirtualObject.h"
#include "game/missions/TutorialHooks.h"
#include "game/missions/TutorialNames.h"
#include "game/objects/EHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/RouterGeometry.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/ESceneCamera.h"
#include "game/world/SaveRecordIO.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitRenderer.h"
#include "render/CoreTime.h"
#include "render/RenderUtil.h"

#include <algorithm>
#include <cmath>

namespace tn = tutorialnames;

namespace
{

// The marker pulse's direction, shared by both markers for the program run.
bool g_pulseRising = true;

bool StartsWith(const BLWString& name, const char16_t* prefix)
{
    // The length test comes first, so a name shorter than the prefix is refused before Left is
    // asked for more characters than the name has.
    const BLWString head(prefix);
    return name.Length() >= head.Length() && name.Left(head.Length()) == head;
}

bool EndsWith(const BLWString& name, const char16_t* suffix)
{
    const BLWString tail(suffix);
    return name.Length() >= tail.Length() && name.Right(tail.Length()) == tail;
}

void WriteVector4(EArchive* archive, const kit::Vector& value)
{
    const float v[4] = {value.x, value.y, value.z, value.w};
    archive->WriteFloat4(v);
}

void ReadVector4(saverecord::Reader& in, kit::Vector& value)
{
    // The array starts with the current value, so a component the reader leaves unwritten keeps
    // what it had. The order x, y, z, w mirrors WriteVector4.
    float v[4] = {value.x, value.y, value.z, value.w};
    in.Float4(v);
    value = kit::Vector(v[0], v[1], v[2], v[3]);
}

} // namespace

// Ten metres, converted to world units, is the intro camera speed until ReadParameters stores the
// one from the file, and it remains when that file cannot be loaded. RenderUtil is used without a
// null test, so its instance must exist before the mission is constructed.
EMissionTutorial::EMissionTutorial() : mIntroCameraSpeed(RenderUtil::GetInstance()->MetersToWorldUnits(10.0f))
{
}

// The buttons are restored when the mission object goes, so this also covers a tutorial that is
// left before it is completed. The hook may be unset and is tested first.
EMissionTutorial::~EMissionTutorial()
{
    const TutorialHooks& hooks = GetTutorialHooks();
    if (hooks.restoreTutorialButtons)
        hooks.restoreTutorialButtons();
}

bool EMissionTutorial::IsPulseRising()
{
    return g_pulseRising;
}

void EMissionTutorial::SetPulseRising(bool rising)
{
    // The direction lives outside the object: it is not part of the save record, and a new mission
    // object carries on with whatever direction the last pulse had.
    g_pulseRising = rising;
}

// A command the map's prototype did not give the object is not there to
// take away.
void EMissionTutorial::TakeCommands(EGenericObject* object, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        const BLString command(name);
        if (object->HasCommand(command))
            object->RemoveCommand(command);
    }
}

// ---- Start ----

void EMissionTutorial::Start()
{
    // The number is set before the base start, so the base start already finds it. The Bind
    // methods then fill mNamed, mHelis, the shooter records and the groups by looking through the
    // scene's actors; the intro in the first tick depends on these ids. Without a scene the
    // binding is skipped and the mission still starts.
    SetMissionNumber(kMissionNumber);
    EMission::Start();
    ReadParameters();
    if (EScene::GetInstance() != nullptr)
    {
        BindVehicles();
        BindMarkers();
        BindPersons();
        BindHouses();
        BindObjects();
        BindVirtualObjects();
    }
    ShowLetterbox(0.0f);
    SetCutsceneMode(true);
}

void EMissionTutorial::ReadParameters()
{
    MissionInfoReader& info = GetInfo();
    // When the file cannot be loaded nothing below runs, and each member keeps the value it had,
    // including the constructor's camera speed.
    if (!info.Load(kParameterFile))
        return;
    // every value is stored, a missing one as 0
    mShooterMinShootInterval = info.GetFloat("Shooter_MinShootInterval");
    mShooterIntervalFactor = info.GetFloat("Shooter_ShootIntervalMultiplicationFactor");
    mHint08Delay = info.GetFloat("TimeToPlayHint08AfterFireCarIsStarted");
    mBurningHouseExtinguishTime = info.GetFloat("BurningHouseExtinguishTime");
    mCoolableHouseCoolingTime = info.GetFloat("CoolableHouseCoolingTime");
    mObjectiveMoveCameraXYTime = info.GetFloat("ObjectiveMoveCameraXYTime");
    mObjectiveRotateCameraTime = info.GetFloat("ObjectiveRotateCameraTime");
    mObjectiveMoveCameraZTime = info.GetFloat("ObjectiveMoveCameraZTime");
    mIntroCameraSpeed =
        RenderUtil::GetInstance()->MetersToWorldUnits(info.GetFloat("Cutscene_Intro_CameraSpeed"));
    static const char* const kTransitionKeys[6] = {
        "Cutscene_FireTrainingAreaPart1_CameraTransitionTime",
        "Cutscene_FireTrainingAreaPart2_CameraTransitionTime",
        "Cutscene_FireTrainingAreaPart3_CameraTransitionTime",
        "Cutscene_AccidentTrainingAreaPart1_CameraTransitionTime",
        "Cutscene_AccidentTrainingAreaPart2_CameraTransitionTime",
        "Cutscene_AccidentTrainingAreaPart3_CameraTransitionTime",
    };
    // Indices 0 to 2 are the three parts of the fire area and 3 to 5 those of the accident area,
    // so accident part 2 is at index 4. The camera stages read the times by these fixed indices,
    // so the order of the keys must stay.
    for (int32_t i = 0; i < 6; ++i)
        mTransitionTimes[i] = info.GetFloat(kTransitionKeys[i]);
    mStartCutscene02Time = info.GetFloat("StartCutscene02Time");
    mStartCutscene03Time = info.GetFloat("StartCutscene03Time");
    mFinalCutsceneTime = info.GetFloat("FinalCutsceneTime");
}

// Goes through the vehicles once, locks each against selection and gives out roles by name. The
// tests in the first part compare whole names, the chain at the end compares only beginnings and
// stops at its first match, so one vehicle can be handled by both. Ids are kept instead of
// pointers: a vehicle that is gone later is then looked up as null and not reached through a stale
// pointer.
void EMissionTutorial::BindVehicles()
{
    EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorVehicle))
    {
        EVehicle* vehicle = scene->GetVehicle(id);
        if (vehicle == nullptr)
            continue;
        const BLWString& name = vehicle->GetName();
        vehicle->mSelectable = false;
        if (name != tn::kLargeBoat)
            vehicle->SetAutoCannon(false);
        if (name == tn::kCrane1)
            mNamed[kCrane1] = id;
        else if (name == tn::kCrane2)
            mNamed[kCrane2] = id;
        if (name == tn::kBulldozer)
        {
            vehicle->SetPathByWideName(BLWString(tn::kBulldozerPath1), true, 0.0f);
            mNamed[kBulldozer] = id;
        }
        if (vehicle->GetFunctionType() == 9)
            vehicle->Show();
        if (name == tn::kFireCar)
        {
            TakeCommands(vehicle, {"LightOn", "LightOff", "MoveTo"});
            mNamed[kFireCar] = id;
        }
        if (name == tn::kStreetCar)
            mNamed[kStreetCar] = id;
        else if (name == tn::kStreetFireDepartment)
            mNamed[kStreetFireDepartment] = id;
        else if (name == tn::kStreetHeli)
        {
            mNamed[kStreetHeli] = id;
            TakeCommands(vehicle, {"MoveTo", "FlyTo"});
        }

        // The position is the one the helicopter has at the mission's start. It is saved together
        // with the id, so a loaded game still knows it after the helicopter has moved away.
        const auto record = [&](Heli heli)
        {
            mHelis[heli].mId = id;
            mHelis[heli].mPosition = vehicle->GetPosition();
        };
        // Locks the persons in the seats and returns how many were found. A seat of 0, or one
        // whose person the scene does not hold, is not counted: four seats with two persons give
        // 2. The police car is the one caller that uses the number.
        const auto crewNotSelectable = [&]()
        {
            int32_t crew = 0;
            for (int32_t seat : vehicle->mSeats)
            {
                if (EPerson* person = PersonById(seat))
                {
                    person->mSelectable = false;
                    ++crew;
                }
            }
            return crew;
        };
        if (StartsWith(name, tn::kHeliRescue1))
            record(kHeliRescue1);
        else if (StartsWith(name, tn::kHeliRescue2))
            record(kHeliRescue2);
        else if (StartsWith(name, tn::kHeliSek))
        {
            vehicle->SetNumSeats(8, false);
            record(kHeliSek);
        }
        else if (StartsWith(name, tn::kHeliTecRescue1))
        {
            vehicle->SetNumSeats(2, false);
            record(kHeliTecRescue1);
        }
        else if (StartsWith(name, tn::kHeliTecRescue2))
        {
            vehicle->SetNumSeats(2, false);
            record(kHeliTecRescue2);
        }
        else if (StartsWith(name, tn::kTecRescue1Car))
        {
            crewNotSelectable();
            mNamed[kTecRescue1Car] = id;
        }
        else if (StartsWith(name, tn::kTecRescue2Car))
        {
            crewNotSelectable();
            mNamed[kTecRescue2Car] = id;
        }
        else if (StartsWith(name, tn::kHeliPolice))
        {
            vehicle->SetNumSeats(6, false);
            record(kHeliPolice);
        }
        else if (StartsWith(name, tn::kPoliceCar))
        {
            // The crew is added, not assigned, so vehicles that share this prefix sum up: two cars
            // with two persons each give 4. The id slot holds a single car, the last one found.
            mPoliceCrewCount += crewNotSelectable();
            mNamed[kPoliceCar] = id;
        }
    }
}

void EMissionTutorial::BindMarkers()
{
    EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorLiquid))
    {
        ELiquid* liquid = scene->GetLiquid(id);
        if (liquid == nullptr)
            continue;
        // kNamedCount stands for "no marker matched", which lets one block below prepare either
        // marker. A marker starts inactive at the low end of the pulse; UpdateMarkerPulse
        // activates it once its pulse flag is set.
        Named which = kNamedCount;
        if (liquid->GetName() == tn::kLandingMarker)
        {
            which = kLandingMarker;
            mLandingMarkerPulse = false;
        }
        else if (liquid->GetName() == tn::kStreetMarker)
        {
            which = kStreetMarker;
            mStreetMarkerPulse = false;
        }
        if (which == kNamedCount)
            continue;
        liquid->SetActive(false);
        liquid->SetLevel(kPulseLow);
        mNamed[which] = id;
    }
}

// Applies the limits that hold for each person first, then the roles by whole name, then the
// shooters and the helicopter groups by prefix. Persons who are not player units are locked here;
// a player unit stays selectable unless joinGroup locks it further down.
void EMissionTutorial::BindPersons()
{
    EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorPerson))
    {
        EPerson* person = scene->GetPerson(id);
        if (person == nullptr)
            continue;
        const BLWString name = person->GetName();
        person->ClearFlags(64);
        TakeCommands(person, {"LeadAway", "EnterHouse"});
        person->mAvoidanceFlags = 1;
        if (!person->IsPlayerUnit())
            person->mSelectable = false;

        if (name == tn::kDogLeader)
            mNamed[kDogLeader] = id;
        else if (name == tn::kDog)
        {
            mNamed[kDog] = id;
            // The remembered path number and the path set on the next line must name the same
            // entry of kDogPaths, here entry 0.
            mLastDogPath = 0;
            person->SetPathByWideName(BLWString(tn::kDogPaths[0]), true, 0.0f);
        }
        if (name == tn::kDiver)
        {
            person->SetPathByWideName(BLWString(tn::kDiverPath1), true, 0.0f);
            mNamed[kDiver] = id;
        }
        if (name == tn::kStreetDummy)
        {
            // the dummy never dies
            person->mLifeLossRate = 0.0f;
            mNamed[kStreetDummy] = id;
        }
        else if (person->CanHeal())
            person->mIdleTimer = -999999.0f;

        // A shooter is known by its prefix, and its two targets carry the shooter's full name plus
        // a suffix. Names that already end in one of the suffixes are the targets themselves; they
        // share the prefix, and without the exclusion below they would look for targets of their
        // own.
        const bool shooterName =
            StartsWith(name, tn::kShooterPrefixes[0]) || StartsWith(name, tn::kShooterPrefixes[1]);
        if (shooterName && !EndsWith(name, tn::kHiddenTargetSuffix) &&
            !EndsWith(name, tn::kVisibleTargetSuffix))
        {
            BLWString hiddenName(name);
            hiddenName.Append(tn::kHiddenTargetSuffix);
            BLWString visibleName(name);
            visibleName.Append(tn::kVisibleTargetSuffix);
            EPerson* hidden = nullptr;
            EPerson* visible = nullptr;
            // The whole person list is searched again, because a target may stand before or after
            // its shooter in it. If several persons share a target name, the first one is taken.
            for (int32_t other : MissionActorIdsOfKind(kActorPerson))
            {
                EPerson* candidate = scene->GetPerson(other);
                if (candidate == nullptr)
                    continue;
                if (hidden == nullptr && candidate->GetName() == hiddenName)
                    hidden = candidate;
                if (visible == nullptr && candidate->GetName() == visibleName)
                    visible = candidate;
            }
            // A shooter gets a record only with both targets, so each record starts with three
            // valid ids. The hidden target leads: Tick puts the visible one at its position, and
            // the visible one carries the shootable flag.
            if (hidden != nullptr && visible != nullptr)
            {
                hidden->MakeInvisible();
                hidden->mAvoidanceFlags = 1;
                visible->SetFlags(kObjectFlagShootable);
                visible->mAvoidanceFlags = 1;
                mShooters.push_back({id, visible->GetId(), hidden->GetId()});
            }
        }

        // Members of a helicopter group wait hidden and locked. The place they stood at is stored
        // with the id and goes into the save record, so it outlasts later moves.
        const auto joinGroup = [&](std::vector<GroupRecord>& group)
        {
            person->mSelectable = false;
            person->Hide();
            group.push_back({id, person->GetPosition()});
        };
        if (StartsWith(name, tn::kHeliRescue1))
            joinGroup(mRescue1Group);
        else if (StartsWith(name, tn::kHeliRescue2))
            joinGroup(mRescue2Group);
        else if (StartsWith(name, tn::kHeliSek))
        {
            joinGroup(mSekGroup);
            person->PlayAnimation(BLString("run"), 1, 0, 0);
            person->SetEscapeMode(true, false, false);
        }
    }
}

// Both houses are found by whole name, and each match overwrites the id, so the last of several
// houses with one name is kept. UpdateAutoExtinguish finds the burning house again through the id
// stored here.
void EMissionTutorial::BindHouses()
{
    EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorHouse))
    {
        EHouse* house = scene->GetHouse(id);
        if (house == nullptr)
            continue;
        if (house->GetName() == tn::kBurningHouse)
            mNamed[kBurningHouse] = id;
        if (house->GetName() == tn::kCoolableHouse)
        {
            house->ClearFlags(128);
            mNamed[kCoolableHouse] = id;
        }
    }
}

void EMissionTutorial::BindObjects()
{
    EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorObject))
    {
        EGenericObject* object = scene->GetGenericObject(id);
        if (object == nullptr)
            continue;
        const BLWString& name = object->GetName();
        object->ClearFlags(128 | 64 | 32);
        if (name == tn::kDogDigEffect)
        {
            object->StopParticleEffect();
            mNamed[kDogDigEffect] = id;
        }
        // Many stones share one name, so their ids are appended to a list instead of taking a slot
        // in mNamed. At the start all of them count as lying on the right; the two left lists are
        // not filled here.
        if (name == tn::kStone1)
            mCrane1StonesRight.push_back(id);
        if (name == tn::kStone2)
            mCrane2StonesRight.push_back(id);
        if (name == tn::kIntroHeliDest)
        {
            mNamed[kIntroHeliDest] = id;
            continue;
        }
        // The slot is computed, so the destination values in Named must follow kHeliRescue1Dest
        // without a gap and in the same order as the Heli values and kHeliDestinations. The
        // helicopter with index 2, for example, has its destination in slot kHeliRescue1Dest + 2.
        for (int32_t heli = 0; heli < kHeliCount; ++heli)
        {
            if (name == tn::kHeliDestinations[heli])
            {
                mNamed[kHeliRescue1Dest + heli] = id;
                break;
            }
        }
    }
}

void EMissionTutorial::BindVirtualObjects()
{
    EScene* scene = EScene::GetInstance();
    struct Destination
    {
        const char16_t* mName;
        Named mWhich;
    };
    // Each row ties an object name to its slot in mNamed. A further destination needs a row here
    // and a value in Named; since mNamed is written whole to the save record, such a value also
    // makes the record longer.
    static const Destination kDestinations[] = {
        {tn::kStoneDest1Left, kStoneDest1Left},
        {tn::kStoneDest1Right, kStoneDest1Right},
        {tn::kStoneDest2Left, kStoneDest2Left},
        {tn::kStoneDest2Right, kStoneDest2Right},
    };
    for (int32_t id : MissionActorIdsOfKind(kActorVirtualObject))
    {
        const EVirtualObject* object = scene->GetVirtualObject(id);
        if (object == nullptr)
            continue;
        for (const Destination& destination : kDestinations)
        {
            if (object->GetName() == destination.mName)
                mNamed[destination.mWhich] = id;
        }
    }
}

void EMissionTutorial::OnStarted()
{
    const TutorialHooks& hooks = GetTutorialHooks();
    if (hooks.resetTutorialNotice)
        hooks.resetTutorialNotice();
}

// ---- Tick ----

void EMissionTutorial::ShowInstruction(const char* textId)
{
    int32_t width = 0;
    int32_t height = 0;
    kit::GetMainRenderContext().GetSize(width, height);
    // The horizontal place is counted from the middle of the screen: at a width of 1920 it is 960
    // minus kInstructionLeft. The size is asked for at each call, so a changed resolution is
    // followed.
    script::ShowTutorialInstruction(textId, static_cast<float>(width) * 0.5f - kInstructionLeft, -1.0f);
}

void EMissionTutorial::Tick()
{
    EMission::Tick();
    const TutorialHooks& hooks = GetTutorialHooks();

    // Waits until the player has answered the notice and then runs once. The flag is part of the
    // save record, so a game loaded later does not repeat the instruction or start the timer
    // again.
    if (!mHint02Played && script::GetTutorialNoticeAnswer())
    {
        mHint02Played = true;
        if (hooks.playSupervisorWithoutText)
            hooks.playSupervisorWithoutText(BLWString(u"SUPERV_TUTORIAL_02"));
        ShowInstruction("SUPERV_TUTORIAL_02");
        StartTimer(tn::kTimerWelcome, 1, 7.0f);
    }

    // The highlight is sent again in each tick while its flag holds. The fire hose goes first:
    // with both flags set the shears are not highlighted.
    if (hooks.highlightCommand)
    {
        if (mHighlightFirehose)
            hooks.highlightCommand(BLString("GetFirehose"));
        else if (mShearsAllowed)
            hooks.highlightCommand(BLString("GetShears"));
    }

    // The intro begins in the first tick, not in Start. The flag is saved, so a game loaded after
    // this point goes on without playing the intro again; it is set before the call so that the
    // intro cannot be entered twice.
    if (!mIntroStarted)
    {
        mIntroStarted = true;
        StartIntro();
    }

    // The visible targets are moved before UpdateShooters runs, so the shooters are updated with
    // this tick's positions. Either target may be gone by now, and then the pair is left as it is.
    if (EScene* scene = EScene::GetInstance())
    {
        for (const ShooterRecord& record : mShooters)
        {
            EGenericObject* visible = scene->GetGenericObject(record.mVisibleTarget);
            const EGenericObject* hidden = scene->GetGenericObject(record.mHiddenTarget);
            if (visible != nullptr && hidden != nullptr)
                visible->SetPosition(hidden->GetPosition());
        }
    }
    UpdateShooters();
    WatchCameraObjectives();
    UpdateAutoExtinguish();
    UpdateMarkerPulse();
}

// Checks the move, rotate and zoom objectives against a stored reference. Each has a watch flag,
// and the objective's own state is tested too, so it is fulfilled once: the flag is cleared, the
// objective set, the timer for the next step started and the reference renewed. Without a camera
// nothing is checked and the flags stay as they are.
void EMissionTutorial::WatchCameraObjectives()
{
    const EScene* scene = EScene::GetInstance();
    const ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    if (camera == nullptr)
        return;
    MissionVariables& objectives = GetObjectives();
    const kit::Vector position = camera->GetPosition();
    const BLString move("TUT_OBJECTIVE_02");
    if (mWatchCameraMove && !objectives.IsSet(move))
    {
        if (std::fabs(position.x - mCameraPositionRef.x) > kCameraObjectiveDistance ||
            std::fabs(position.y - mCameraPositionRef.y) > kCameraObjectiveDistance)
        {
            mWatchCameraMove = false;
            objectives.Set(move, true);
            StartTimer("Timer_O03", 1, mObjectiveRotateCameraTime);
            // The zoom test below compares with the same member, so renewing it here discards any
            // change of height made up to now.
            mCameraPositionRef = position;
        }
    }
    const BLString rotate("TUT_OBJECTIVE_03");
    if (mWatchCameraRotate && !objectives.IsSet(rotate))
    {
        const kit::Vector& rotation = camera->GetOrientation();
        const float dx = rotation.x - mCameraRotationRef.x;
        const float dy = rotation.y - mCameraRotationRef.y;
        const float dz = rotation.z - mCameraRotationRef.z;
        // The three angles are taken together, while the move test above looks at each axis alone.
        // With a limit of 10, say, a turn of 8 about two axes measures about 11.3 and passes, but
        // a move of 8 along both x and y does not.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > kCameraObjectiveDistance)
        {
            mWatchCameraRotate = false;
            objectives.Set(rotate, true);
            StartTimer("Timer_O04", 1, mObjectiveMoveCameraZTime);
            mCameraRotationRef = rotation;
        }
    }
    if (!mWatchCameraZoom)
        return;
    const BLString zoom("TUT_OBJECTIVE_04");
    if (!objectives.IsSet(zoom) && std::fabs(position.z - mCameraPositionRef.z) > kCameraObjectiveDistance)
    {
        mWatchCameraZoom = false;
        objectives.Set(zoom, true);
        StartTimer("Timer_CS02", 1, mStartCutscene02Time);
        mCameraPositionRef = position;
    }
    // the heading turns in the tick the zoom objective was watched in
    SteerHeading();
}

// Turns the camera a part of the way towards kSteeredHeading per call and leaves the other two
// angles alone. Within 0.01 of the goal it does nothing, so the calls may go on after the heading
// is reached.
void EMissionTutorial::SteerHeading()
{
    EScene* scene = EScene::GetInstance();
    ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    if (camera == nullptr)
        return;
    const kit::Vector rotation = camera->GetOrientation();
    if (std::fabs(rotation.x - kSteeredHeading) <= 0.01f)
        return;
    // The point looked at is read before the turn and given back after it, so the view stays on
    // the same spot while the heading changes.
    const kit::Vector lookAt = camera->GetLookAtPoint();
    float heading = rotation.x;
    // Small headings are raised by a full turn, so 30 becomes 390. This puts them above the large
    // ones on one continuous scale, and the turn passes through 360 instead of jumping there.
    if (heading < 90.0f)
        heading += 360.0f;
    // The speed is twice the remaining angle per second but at least 10 degrees, so the turn slows
    // down near the goal and still arrives. At 10 ticks per second a gap of 40 gives a step of 8
    // and a gap of 3 a step of 1. The clamps below keep the last step from overshooting.
    const float step = std::max(2.0f * std::fabs(heading - kSteeredHeading), 10.0f) / TicksPerSecond();
    if (heading > kSteeredHeading)
        heading = std::max(heading - step, kSteeredHeading);
    else
        heading = std::min(heading + step, kSteeredHeading);
    camera->SetOrientation(heading, rotation.y, rotation.z);
    camera->LookAt(lookAt);
}

// Picks the last fire in the object's list that still has fuel and burns, and puts out that one
// alone. With fires A, B and C of which C is already out, B is extinguished. If none burns,
// nothing happens.
void EMissionTutorial::ExtinguishLastFire(EGenericObject* object)
{
    if (object == nullptr)
        return;
    EFireObject* last = nullptr;
    for (EActor* actor : object->mFireObjects)
    {
        EFireObject* fire = static_cast<EFireObject*>(actor);
        if (fire != nullptr && fire->GetFuel() > 0.0f && fire->IsFireBurning())
            last = fire;
    }
    if (last != nullptr)
        last->Extinguish();
}

void EMissionTutorial::UpdateAutoExtinguish()
{
    // While the flag is set, one fire of the burning house is cooled per tick: the last burning
    // one in the list. Once it is out, the next tick finds the one before it, so the house goes
    // out fire by fire from the end of the list.
    if (!mAutoExtinguish)
        return;
    const EScene* scene = EScene::GetInstance();
    EGenericObject* house = scene != nullptr ? scene->GetGenericObject(mNamed[kBurningHouse]) : nullptr;
    if (house == nullptr)
        return;
    if (house->mFireObjects.empty())
    {
        mAutoExtinguish = false;
        return;
    }
    EFireObject* last = nullptr;
    for (EActor* actor : house->mFireObjects)
    {
        EFireObject* fire = static_cast<EFireObject*>(actor);
        if (fire != nullptr && fire->GetFuel() > 0.0f && fire->IsFireBurning())
            last = fire;
    }
    // No fire with fuel burns any more, so the job is done and the flag clears itself. If the
    // house cannot be found, the return above leaves the flag set and the next tick tries again.
    if (last == nullptr)
        mAutoExtinguish = false;
    else
        last->AddHeat(-100.0f, 1.0f, nullptr);
}

// Moves the level of one marker up and down between kPulseLow and kPulseHigh. The landing marker
// goes first: while its flag is set, the street marker does not pulse even if its own flag is set
// too. Clearing a flag stops the pulse but does not deactivate the marker here.
void EMissionTutorial::UpdateMarkerPulse()
{
    Named which = kNamedCount;
    if (mLandingMarkerPulse)
        which = kLandingMarker;
    else if (mStreetMarkerPulse)
        which = kStreetMarker;
    if (which == kNamedCount)
        return;
    const EScene* scene = EScene::GetInstance();
    ELiquid* marker = scene != nullptr ? scene->GetLiquid(mNamed[which]) : nullptr;
    if (marker == nullptr)
        return;
    if (!marker->IsActive())
        marker->SetActive(true);
    const ICoreTime* time = GetCoreTimeSource();
    // The step follows the frame time, so the pulse runs equally fast at any frame rate. Without a
    // time source the step is 0 and the level stands still.
    const float step = (time != nullptr ? time->GetFrameDelta() : 0.0f) * kPulseRate;
    if (g_pulseRising)
    {
        // The level is cut at the limit before the test, so the limit is met exactly and the
        // direction turns. If the high end were 1.0, a level of 0.95 and a step of 0.1 would give
        // 1.0 now and 0.9 in the next equal tick.
        marker->SetLevel(std::min(marker->GetLevel() + step, kPulseHigh));
        if (marker->GetLevel() >= kPulseHigh)
            g_pulseRising = false;
    }
    else
    {
        marker->SetLevel(std::max(marker->GetLevel() - step, kPulseLow));
        if (marker->GetLevel() <= kPulseLow)
            g_pulseRising = true;
    }
}

// ---- Intro and camera stages ----

void EMissionTutorial::SwitchCameraControlsOff()
{
    ::CameraMoveEnabled = false;
    ::CameraZoomEnabled = false;
    ::CameraRotateEnabled = false;
    ::CameraEntryEnabled = false;
    // Besides the switches the stored input is set to zero, so that a movement entered before the
    // controls went off is not left standing in it.
    QOR::CameraInput& input = QOR::GetCameraInput();
    input.mMoveX = 0.0f;
    input.mMoveY = 0.0f;
    input.mZoomSpeed = 0.0f;
    input.mRotateSpeed = 0.0f;
}

// Starts the camera path and sets stage 1, which makes the end of the path lead through
// OnCameraPathFinished to EndIntro. The cranes, helicopters and cars are then set going for the
// flight to show; they rely on the ids the Bind methods stored.
void EMissionTutorial::StartIntro()
{
    GetCutsceneController().BeginCutscene(true, true);
    if (EScene* scene = EScene::GetInstance())
        scene->PlayCameraPath(BLString(tn::kIntroCameraPath), mIntroCameraSpeed, 0.0f);
    mCameraStage = 1;

    MoveNextStone(mNamed[kCrane1]);
    MoveNextStone(mNamed[kCrane2]);
    OnRescue1HeliArrived();
    OnRescue2HeliArrived();
    OnSekHeliArrived();
    DriveTecRescue1Car(true);
    DriveTecRescue2Car(true);
    DrivePoliceCar(true);

    const TutorialHooks& hooks = GetTutorialHooks();
    if (hooks.hideCameraIconWindow)
        hooks.hideCameraIconWindow();
}

void EMissionTutorial::EndIntro()
{
    GetCutsceneController().EndCutscene(false, 0.0f);
    const InterfaceHooks& ui = GetInterfaceHooks();
    if (ui.hideHud)
        ui.hideHud(false);
    const TutorialHooks& hooks = GetTutorialHooks();
    if (hooks.playSupervisorWithoutText)
        hooks.playSupervisorWithoutText(BLWString(u"SUPERV_TUTORIAL_01"));
    ShowInstruction("SUPERV_TUTORIAL_01");
    SwitchCameraControlsOff();

    EScene* scene = EScene::GetInstance();
    EVehicle* heli = scene != nullptr ? scene->FindVehicleByName("Intro_Heli") : nullptr;
    const EGenericObject* destination = Object(kIntroHeliDest);
    if (heli != nullptr && destination != nullptr)
    {
        kit::Vector target = destination->GetPosition();
        SnapToGround(target, kFlightHeight);
        heli->PushAction<EActionFlyTo>(4, target.x, target.y, target.z, false, 0.0f);
    }
    // The timer starts whether or not the helicopter and its destination were found, so a map
    // without them loses only the flight and the tutorial goes on. Stage 0 means that no camera
    // step is waiting.
    StartTimer(tn::kTimerAfterIntro, 1, 26.0f);
    mCameraStage = 0;
}

void EMissionTutorial::MoveCameraToMarker(const char* marker, float seconds, int32_t stage)
{
    if (EScene* scene = EScene::GetInstance())
        scene->FlyCameraToLocation(BLString(marker), seconds, false, true);
    // The stage names the step to take when this flight ends, not the flight itself. It is set
    // even without a scene.
    mCameraStage = stage;
}

bool EMissionTutorial::OnCameraPathFinished()
{
    MissionVariables& objectives = GetObjectives();
    // Each stage says what follows the camera movement that just ended. 3 leads to 4, 4 to 5, and
    // 5 ends the tour of the fire area; 6 leads to 7, 7 to 8, and 8 ends the tour of the accident
    // area. Stages 1 and 2 go back to the player at once. With stage 0, or any other number, the
    // end of a path changes nothing.
    switch (mCameraStage)
    {
    case 1:
        EndIntro();
        break;
    case 2:
        BeginRotateObjective();
        break;
    case 3:
        for (const char* id :
             {"TUT_OBJECTIVE_01", "TUT_OBJECTIVE_02", "TUT_OBJECTIVE_03", "TUT_OBJECTIVE_04"})
            objectives.Remove(BLString(id));
        MoveCameraToMarker(tn::kFireAreaMarkers[1], mTransitionTimes[1], 4);
        break;
    case 4:
        MoveCameraToMarker(tn::kFireAreaMarkers[2], mTransitionTimes[2], 5);
        break;
    case 5:
        EndFireAreaIntro();
        break;
    case 6:
        objectives.Remove(BLString("TUT_OBJECTIVE_10"));
        objectives.Remove(BLString("TUT_OBJECTIVE_11"));
        SendStreetHelicopter();
        break;
    case 7:
        MoveCameraToMarker(tn::kAccidentAreaMarkers[2], mTransitionTimes[5], 8);
        break;
    case 8:
        EndAccidentAreaIntro();
        break;
    default:
        break;
    }
    return true;
}

// Gives the camera back for turning only: moving and entry are switched off and their stored input
// is cleared. The rotate speed is left alone, since turning is what the player is asked to do. The
// watch flag set here makes WatchCameraObjectives look for the turn in the next ticks.
void EMissionTutorial::BeginRotateObjective()
{
    GetCutsceneController().EndCutscene(false, 0.0f);
    mCameraStage = 0;
    mWatchCameraRotate = true;
    GetObjectives().Create(BLString("TUT_OBJECTIVE_03"));
    PlayHint(BLWString(u"SUPERV_TUTORIAL_05"));
    StartHintRepetition(tn::kTimerRepeatHint05);
    ::CameraMoveEnabled = false;
    ::CameraEntryEnabled = false;
    QOR::CameraInput& input = QOR::GetCameraInput();
    input.mMoveX = 0.0f;
    input.mMoveY = 0.0f;
    input.mZoomSpeed = 0.0f;
    ::CameraRotateEnabled = true;
    const EScene* scene = EScene::GetInstance();
    // The turn is measured from the orientation the camera has now, so movements of the cutscene
    // do not count towards the objective.
    if (scene != nullptr && scene->GetCamera() != nullptr)
        mCameraRotationRef = scene->GetCamera()->GetOrientation();
}

void EMissionTutorial::SendStreetHelicopter()
{
    EScene* scene = EScene::GetInstance();
    if (scene != nullptr)
    {
        if (EVehicle* heli = Vehicle(kStreetHeli))
        {
            if (EPath* path = scene->FindPathByWideName(tn::kStreetHeliPath))
                heli->PushAction<EActionFlyTo>(4, static_cast<EActor*>(path), true);
        }
        if (EVehicle* engine = Vehicle(kStreetFireDepartment))
        {
            // The seat list is copied, so the loop does not depend on the engine's own list while
            // its crew is told to get out.
            const std::vector<int32_t> seats = engine->mSeats;
            for (int32_t seat : seats)
            {
                EPerson* person = PersonById(seat);
                if (person == nullptr)
                    continue;
                person->PushAction<EActionLeaveCar>(4, static_cast<EGenericObject*>(engine));
                // The crew stays out of the player's hands: its commands for moving and boarding
                // are taken and it is locked. The ids are kept in mFireDepartmentCrew, which is
                // saved.
                TakeCommands(person, {"MoveTo", "EnterCar", "EnterHouse"});
                person->mSelectable = false;
                mFireDepartmentCrew.push_back(seat);
            }
        }
    }
    // The camera goes on to the second accident marker even if the helicopter, its path or the
    // fire engine is missing, so the tour cannot get stuck at stage 6.
    MoveCameraToMarker(tn::kAccidentAreaMarkers[1], mTransitionTimes[4], 7);
}

// Ends the cutscene and opens the three HUD windows, as EndAccidentAreaIntro does. The difference
// is the last step: here the player's camera controls are switched off afterwards, there they are
// left as they are.
void EMissionTutorial::EndFireAreaIntro()
{
    HideLetterbox(0.0f);
    GetCutsceneController().EndCutscene(false, 0.0f);
    mCameraStage = 0;
    const InterfaceHooks& ui = GetInterfaceHooks();
    if (ui.slideOpen)
    {
        ui.slideOpen(HudDialog::Navigator, 4.0f);
        ui.slideOpen(HudDialog::InfoBar, 2.5f);
        ui.slideOpen(HudDialog::Objectives, 1.0f);
    }
    SwitchCameraControlsOff();
}

void EMissionTutorial::EndAccidentAreaIntro()
{
    HideLetterbox(0.0f);
    GetCutsceneController().EndCutscene(false, 0.0f);
    mCameraStage = 0;
    const InterfaceHooks& ui = GetInterfaceHooks();
    if (ui.slideOpen)
    {
        ui.slideOpen(HudDialog::Navigator, 4.0f);
        ui.slideOpen(HudDialog::InfoBar, 2.5f);
        ui.slideOpen(HudDialog::Objectives, 1.0f);
    }
}

// ---- Result ----

int32_t EMissionTutorial::GetResult()
{
    // 0 means the mission goes on, 1 that it is won. Asking has a side effect: once the mission is
    // completed, each call also tries to leave the tutorial.
    if (!mCompleted)
        return 0;
    LeaveTutorial();
    return 1;
}

void EMissionTutorial::LeaveTutorial()
{
    const TutorialHooks& hooks = GetTutorialHooks();
    // Until the player has accepted the notice nothing is stopped, and GetResult comes back here
    // with its next call. An unset hook counts as not accepted.
    if (!hooks.isNoticeAccepted || !hooks.isNoticeAccepted())
        return;
    EScene* scene = EScene::GetInstance();
    const auto stopSounds = [scene]()
    {
        if (EMusicManager* music = EMusicManager::GetInstance())
            music->StopAll();
        if (scene != nullptr)
            scene->StopAllSounds();
    };
    stopSounds();
    const InterfaceHooks& ui = GetInterfaceHooks();
    if (ui.hideHud)
        ui.hideHud(false);
    stopSounds();
    // The controller runs this mission right now: it ends the session and
    // resets the scene at the start of its next frame.
    QOR::RequestSessionEnd();
}

// ---- Look-ups ----

EGenericObject* EMissionTutorial::Object(Named which) const
{
    // The id is resolved anew with each call and the pointer is not stored. Callers must expect
    // null, for an actor that was not bound as well as for one that has since left the scene.
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGenericObject(mNamed[which]) : nullptr;
}

EPerson* EMissionTutorial::Person(Named which) const
{
    return PersonById(mNamed[which]);
}

EVehicle* EMissionTutorial::Vehicle(Named which) const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetVehicle(mNamed[which]) : nullptr;
}

EVehicle* EMissionTutorial::HeliVehicle(Heli which) const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetVehicle(mHelis[which].mId) : nullptr;
}

EPerson* EMissionTutorial::PersonById(int32_t id) const
{
    const EScene* scene = EScene::GetInstance();
    // 0 stands for nobody, as in a seat without a person, and is answered without asking the
    // scene.
    return scene != nullptr && id != 0 ? scene->GetPerson(id) : nullptr;
}

// ---- Save record ----

bool EMissionTutorial::SerializeTo(EArchive* archive)
{
    // The base record comes first. What follows has no names or tags, only a fixed order of
    // values, so SerializeFrom must read the same types in the same order. A member added, removed
    // or moved here has to change there too, or each value after it is read from the wrong place.
    if (!EMission::SerializeTo(archive))
        return false;
    const auto bytes = [archive](std::initializer_list<bool> flags)
    {
        for (bool flag : flags)
            archive->WriteBool(flag);
    };
    bytes({mCompleted, mWatchCameraMove, mWatchCameraRotate, mWatchCameraZoom, mFirefighterChosen,
           mDoctorChosen, mParamedicChosen});
    for (float value :
         {mObjectiveMoveCameraXYTime, mObjectiveRotateCameraTime, mObjectiveMoveCameraZTime,
          mStartCutscene02Time, mStartCutscene03Time, mHint08Delay, mBurningHouseExtinguishTime,
          mCoolableHouseCoolingTime, mShooterMinShootInterval, mShooterIntervalFactor, mFinalCutsceneTime})
        archive->WriteFloat(value);
    bytes({mFireCarArrived, mAwaitFirstHose, mFirstHoseTaken, mAwaitSecondHose, mSecondHoseTaken,
           mStreetHeliArrived, mStreetHeliSelected, mStreetHeliLanded, mStreetHeliEmptied, mShearsTaken,
           mCarOpened, mDummyLifted, mDummyUnloaded, mDummyTreated, mDummyStabilised, mDummyLiftedAgain,
           mParamedicBoarded});
    archive->WriteInt(mCameraStage);
    archive->WriteFloat(mIntroCameraSpeed);
    for (float value : mTransitionTimes)
        archive->WriteFloat(value);
    archive->WriteInt(mLastDogPath);
    bytes({mCrane1Direction, mCrane2Direction, mFireCarSelected, mFireCarEmptied, mAwaitFirefighterSelection,
           mExtinguishSeen, mCoolingStarted, mStreetHeliSelectedOnce, mLandingMarkerPulse, mStreetMarkerPulse,
           mReservedFlag});
    WriteVector4(archive, mCameraPositionRef);
    WriteVector4(archive, mCameraRotationRef);
    WriteVector4(archive, mCameraStartPosition);
    archive->WriteInt(mPoliceCrewCount);
    archive->WriteBool(mIntroStarted);
    for (int32_t value : {mRescue1Boarded, mRescue2Boarded, mPoliceBoarded, mSekBoarded})
        archive->WriteInt(value);
    for (bool phase : mHeliPhase)
        archive->WriteBool(phase);
    bytes({mHighlightFirehose, mHint02Played, mExtinguishStarted, mFirehoseAllowed, mShearsAllowed});
    // The whole slot array is written without a count, so its length and the order of the Named
    // values are part of the record's layout.
    for (int32_t id : mNamed)
        archive->WriteInt(id);
    for (const HeliRecord& heli : mHelis)
    {
        archive->WriteInt(heli.mId);
        WriteVector4(archive, heli.mPosition);
    }
    // The record's spare list carries the steps' selection locks, which the
    // units' own records leave out; a record without them reads as no locks.
    mReservedList = LockedUnitIds();
    for (const std::vector<int32_t>* list :
         {&mCrane1StonesLeft, &mCrane1StonesRight, &mCrane2StonesLeft, &mCrane2StonesRight, &mFireCarCrew,
          &mFireDepartmentCrew, &mStreetHeliCrew, &mReservedList})
    {
        if (!WriteIdList(archive, *list))
            return false;
    }
    if (archive->WriteCount(static_cast<uint32_t>(mShooters.size())) <= 0)
        return false;
    // The hidden target is written before the visible one, the reverse of the order in which
    // BindPersons fills the record. SerializeFrom reads them by the same member names, so the two
    // stay paired.
    for (const ShooterRecord& record : mShooters)
    {
        archive->WriteInt(record.mShooter);
        archive->WriteInt(record.mHiddenTarget);
        archive->WriteInt(record.mVisibleTarget);
    }
    for (const std::vector<GroupRecord>* group : {&mRescue1Group, &mRescue2Group, &mSekGroup})
    {
        if (archive->WriteCount(static_cast<uint32_t>(group->size())) <= 0)
            return false;
        for (const GroupRecord& record : *group)
        {
            archive->WriteInt(record.mPerson);
            WriteVector4(archive, record.mPosition);
        }
    }
    return true;
}

bool EMissionTutorial::SerializeFrom(EArchive* archive)
{
    // Reads straight into the members, so a false result leaves those read so far already
    // overwritten. The ids replace the ones Start may have bound.
    if (!EMission::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    const auto bytes = [&in](std::initializer_list<bool*> flags)
    {
        for (bool* flag : flags)
            in.Bool(*flag);
    };
    bytes({&mCompleted, &mWatchCameraMove, &mWatchCameraRotate, &mWatchCameraZoom, &mFirefighterChosen,
           &mDoctorChosen, &mParamedicChosen});
    for (float* value : {&mObjectiveMoveCameraXYTime, &mObjectiveRotateCameraTime, &mObjectiveMoveCameraZTime,
                         &mStartCutscene02Time, &mStartCutscene03Time, &mHint08Delay,
                         &mBurningHouseExtinguishTime, &mCoolableHouseCoolingTime, &mShooterMinShootInterval,
                         &mShooterIntervalFactor, &mFinalCutsceneTime})
        in.Float(*value);
    bytes({&mFireCarArrived, &mAwaitFirstHose, &mFirstHoseTaken, &mAwaitSecondHose, &mSecondHoseTaken,
           &mStreetHeliArrived, &mStreetHeliSelected, &mStreetHeliLanded, &mStreetHeliEmptied, &mShearsTaken,
           &mCarOpened, &mDummyLifted, &mDummyUnloaded, &mDummyTreated, &mDummyStabilised, &mDummyLiftedAgain,
           &mParamedicBoarded});
    in.Int(mCameraStage);
    in.Float(mIntroCameraSpeed);
    for (float& value : mTransitionTimes)
        in.Float(value);
    in.Int(mLastDogPath);
    bytes({&mCrane1Direction, &mCrane2Direction, &mFireCarSelected, &mFireCarEmptied,
           &mAwaitFirefighterSelection, &mExtinguishSeen, &mCoolingStarted, &mStreetHeliSelectedOnce,
           &mLandingMarkerPulse, &mStreetMarkerPulse, &mReservedFlag});
    ReadVector4(in, mCameraPositionRef);
    ReadVector4(in, mCameraRotationRef);
    ReadVector4(in, mCameraStartPosition);
    in.Int(mPoliceCrewCount);
    in.Bool(mIntroStarted);
    for (int32_t* value : {&mRescue1Boarded, &mRescue2Boarded, &mPoliceBoarded, &mSekBoarded})
        in.Int(*value);
    for (bool& phase : mHeliPhase)
        in.Bool(phase);
    bytes({&mHighlightFirehose, &mHint02Played, &mExtinguishStarted, &mFirehoseAllowed, &mShearsAllowed});
    for (int32_t& id : mNamed)
        in.Int(id);
    for (HeliRecord& heli : mHelis)
    {
        in.Int(heli.mId);
        ReadVector4(in, heli.mPosition);
    }
    // The id lists are read from the archive itself and not through the reader, so a failure the
    // reader has met must be caught before they are touched.
    if (!in.Ok())
        return false;
    for (std::vector<int32_t>* list :
         {&mCrane1StonesLeft, &mCrane1StonesRight, &mCrane2StonesLeft, &mCrane2StonesRight, &mFireCarCrew,
          &mFireDepartmentCrew, &mStreetHeliCrew, &mReservedList})
    {
        if (!ReadIdList(archive, *list))
            return false;
    }
    uint32_t count = 0;
    // The 12 matches one shooter record of three 32-bit ids; the 20 further down matches one id
    // and the four floats of a position. If a record gains a member, its number must grow with it.
    in.CountOf(count, 12);
    mShooters.clear();
    for (uint32_t i = 0; i < count && in.Ok(); ++i)
    {
        ShooterRecord record;
        in.Int(record.mShooter);
        in.Int(record.mHiddenTarget);
        in.Int(record.mVisibleTarget);
        // A record is added only if all of it was read, so a record that breaks off leaves no
        // half-filled entry. The loop then ends, and the test after the groups reports the
        // failure.
        if (in.Ok())
            mShooters.push_back(record);
    }
    for (std::vector<GroupRecord>* group : {&mRescue1Group, &mRescue2Group, &mSekGroup})
    {
        group->clear();
        // The count variable is used again for each group. The group is emptied first, so members
        // bound at the start are not doubled by those from the record.
        in.CountOf(count, 20);
        for (uint32_t i = 0; i < count && in.Ok(); ++i)
        {
            GroupRecord record;
            in.Int(record.mPerson);
            ReadVector4(in, record.mPosition);
            if (in.Ok())
                group->push_back(record);
        }
    }
    if (!in.Ok())
        return false;
    // The locks are applied only after the complete record was read without error. Cutscene mode
    // is switched on as in Start, since loading does not pass through that method here.
    RestoreLockedUnits(mReservedList);
    SetCutsceneMode(true);
    return true;
}

// Collects the ids of all vehicles and persons that cannot be selected at this moment, vehicles
// first. The list is built anew for each save, so it shows the state of the units themselves and
// not what an earlier step had noted. Without a scene it is empty.
std::vector<int32_t> EMissionTutorial::LockedUnitIds()
{
    std::vector<int32_t> locked;
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return locked;
    for (int32_t kind : {kActorVehicle, kActorPerson})
    {
        for (int32_t id : MissionActorIdsOfKind(kind))
        {
            const EGenericObject* unit = scene->GetGenericObject(id);
            if (unit != nullptr && !unit->mSelectable)
                locked.push_back(id);
        }
    }
    return locked;
}

// Only sets locks and does not lift any: a unit missing from the list keeps the state it has. An
// empty list therefore changes nothing.
void EMissionTutorial::RestoreLockedUnits(const std::vector<int32_t>& locked)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    for (int32_t id : locked)
    {
        EGenericObject* unit = scene->GetGenericObject(id);
        // The id alone is not enough. It must still belong to a person or a vehicle, so an id that
        // is gone or names another kind of object is passed over.
        if (unit != nullptr && (EActor::AsPerson(unit) != nullptr || EActor::AsVehicle(unit) != nullptr))
            unit->mSelectable = false;
    }
}
