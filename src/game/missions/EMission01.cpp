// Mission 1's start, tick, objective and hint flow, result and save record.

#include "game/missions/EMission01.h"
#include "game/missions/MissionActorIds.h"

#include "audio/EMusicManager.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionEnterCar.h"
#include "game/actions/EActionPush.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/freeplay/EAchievements.h"
#include "game/map/EPath.h"
#include "game/map/EVirtualObject.h"
#include "game/missions/MissionHooks.h"
#include "game/missions/TutorialHooks.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>

namespace
{

// How well a person is: an injured or dying person's energy is spent (it
// fell to 0 when the person was hurt) and the treatment restores its life
// instead, so its life share counts; anyone else's energy share.
float EnergyRatio(const EPerson& person)
{
    // Each share is guarded against a maximum of 0, which yields 0 instead of a division by zero.
    // Life is also clamped from below: 30 of 120 gives 0.25, while -5 of 120 gives 0.
    if (person.mLifeState == kPersonInjured || person.mLifeState == kPersonDying)
        return person.mMaxLife > 0.0f ? std::max(0.0f, person.mLife) / person.mMaxLife : 0.0f;
    return person.mMaxEnergy > 0.0f ? person.mEnergy / person.mMaxEnergy : 0.0f;
}

// Every life state from 1 upwards counts here, whereas EnergyRatio picks out two named states. The
// start list, the transport hint and the highlights in GetResult all rest on this test.
bool IsInjured(const EPerson& person)
{
    return person.mLifeState >= 1;
}

} // namespace

EMission01::EMission01()
{
    SetMissionNumber(kMissionNumber);
}

// ---- Start ----

void EMission01::Start()
{
    SetMissionNumber(kMissionNumber);
    EMission::Start();
    // The music manager is optional: without one the mission starts silently and nothing else
    // changes.
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->PlaySoundtrack(BLString("1"), 0.0f, false);
    // The parameters have to be read before the timers below are started, since each timer takes
    // its length from a field filled here.
    ReadParameters();

    EScene* scene = EScene::GetInstance();
    // BindPersons and BindVehicles use the scene without testing it, so they may only be called
    // inside this check. Without a scene no ids are bound, but the timers and weather values below
    // are still set up.
    if (scene != nullptr)
    {
        BindPersons();
        BindVehicles();
        // The loop does not stop at a match, so if several virtual objects carry this name the
        // last one is kept.
        for (int32_t id : MissionActorIdsOfKind(kActorVirtualObject))
        {
            const EVirtualObject* object = scene->GetVirtualObject(id);
            if (object != nullptr && object->GetName() == u"cutscene_cross_sound1")
                mCrossSoundPointId = id;
        }
        const EPath* path = scene->FindPathByNameString(BLWString(u"tv_guy"));
        // -1 stands for a path that was not found; OnPathEndReached tests for it before comparing
        // ids.
        mTvGuyPathId = path != nullptr ? path->GetId() : -1;
    }

    StartTimer("Timer_Hint04", mHint04Time);
    // This timer is a deadline, not a reward. When it ends, OnTimer clears mAchievementPossible,
    // and CanExtinguish can no longer award the fire achievement.
    StartTimer("Timer_Achievement", mAchievementTime);
    StartTimer("Timer_Cutscene01Activate", mTimeCutscene01ActivateTime);

    // The current intensities become the starting points of the three fades. The indexes 0, 1 and
    // 2 mean rain, storm and flash, the same order SerializeTo uses when it sets the weather
    // again.
    mRain.mStart = GetWeatherIntensity(0);
    mStorm.mStart = GetWeatherIntensity(1);
    mFlash.mStart = GetWeatherIntensity(2);
}

void EMission01::ReadParameters()
{
    // If the parameter file cannot be loaded, the method leaves every field as it was, and Start
    // goes on with those values.
    MissionInfoReader& info = GetInfo();
    if (!info.Load(kParameterFile))
        return;
    // every key is assigned; one the file lacks reads as 0
    mAchievementTime = info.GetFloat("AchievementTime");
    mHint04Time = info.GetFloat("Hint04Time");
    mHint05Time = info.GetFloat("Hint05Time");
    mHint07Time = info.GetFloat("Hint07Time");
    mTimeCutscene01ActivateTime = info.GetFloat("TimeCutscene01ActivateTime");
    mTimeCutscene01WaitingTime = info.GetFloat("TimeCutscene01WaitingTime");
    mTimeMissionFail01Time = info.GetFloat("TimeMissionFail01Time");
    mCutscene01_CameraSpeedinMeters = info.GetFloat("Cutscene01_CameraSpeedinMeters");
    // Some keys carry a leading m and others do not. They are lookup strings, so they have to stay
    // exactly as the parameter file spells them.
    mCutsceneExplosion_transition_time = info.GetFloat("mCutsceneExplosion_transition_time");
    mCutsceneExplosionTime = info.GetFloat("mCutsceneExplosionTime");
    // The keys count from 1 and the arrays from 0, so i = 0 reads
    // "mCutsceneCross_transition_time_1" and "mCutsceneCross_duration1". Only the first of the two
    // has an underscore before the number.
    for (int32_t i = 0; i < kCrossMoves; ++i)
    {
        mCutsceneCross_transition_time[i] =
            info.GetFloat(BLString::Formatted("mCutsceneCross_transition_time_%d", i + 1).GetText());
        mCutsceneCross_duration[i] =
            info.GetFloat(BLString::Formatted("mCutsceneCross_duration%d", i + 1).GetText());
    }
    mCutsceneCross_dusteffects_time = info.GetFloat("mCutsceneCross_dusteffects_time");
    mCutsceneCross_carreplace_time = info.GetFloat("mCutsceneCross_carreplace_time");
    mRain.mDuration = info.GetFloat("TimeRainDuration");
    mStorm.mDuration = info.GetFloat("TimeStormDuration");
    mFlash.mDuration = info.GetFloat("TimeFlashDuration");
    mStopPanicAfter = info.GetFloat("mStopPanicAfter");
}

// Turns the mission's persons into ids, which are looked up again at each use, so a person who has
// left the scene shows up as null and not as a stale pointer. Both lists are appended to, so they
// are expected to be empty on entry.
void EMission01::BindPersons()
{
    const EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorPerson))
    {
        const EPerson* person = scene->GetPerson(id);
        if (person == nullptr)
            continue;
        // This list is fixed at the start: GetResult measures care against it, and people hurt
        // later are not added. The test does not depend on the name, so the victim "o1" can be in
        // the list as well.
        if (IsInjured(*person))
            mInjuredPersons.push_back(id);
        const BLWString& name = person->GetName();
        // The names exclude one another, and anything that starts with "panic" joins the panic
        // group: "panic_3" does, "pani" does not.
        if (name == u"o1")
            mVictimId = id;
        else if (name == u"tv_guy")
            mTvGuyId = id;
        else if (name.Length() >= 5 && name.Left(5) == u"panic")
            mPanicPersons.push_back(id);
    }
}

// Binds the vehicles the mission refers to by name, puts the special cars into their opening state
// and counts the units whose arrival the tutorial waits for. It needs a scene, which Start has
// checked.
void EMission01::BindVehicles()
{
    const EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorVehicle))
    {
        EVehicle* vehicle = scene->GetVehicle(id);
        if (vehicle == nullptr)
            continue;
        const BLWString& name = vehicle->GetName();
        if (name == u"RKLAmbulanceSmall")
            mAmbulanceSmallId = id;
        if (name == u"RKLAmbulance")
            mAmbulanceId = id;
        if (name == u"RKLFiredepartment")
            mFireEngineId = id;
        if (name == u"c1_burning")
        {
            mBurningCarId = id;
            vehicle->SetDefect(true);
        }
        if (name == u"tv_car_slice")
        {
            mTvCarSliceId = id;
            // The position is copied into plain fields, whose x, y and z also go into the save
            // record, and the car is then hidden. Its id stays bound, so later steps can still
            // find it.
            const kit::Vector& position = vehicle->GetPosition();
            mSliceCarPosition[0] = position.x;
            mSliceCarPosition[1] = position.y;
            mSliceCarPosition[2] = position.z;
            mSliceCarPositionW = position.w;
            vehicle->Hide();
        }
        if (name == u"tv_car_smash")
        {
            mTvCarSmashId = id;
            vehicle->Hide();
        }
        if (name == u"tv_car_enter")
            mTvCarEnterId = id;
        // Every vehicle that is not civil adds one expected arrival, whatever its name. With three
        // such vehicles the counter starts at 3, and the third "EActionUnitArrived" brings it to 0
        // and opens the tutorial.
        if (!vehicle->IsCivilVehicle())
            ++mVehiclesToArrive;
    }
}

// ---- Tick ----

void EMission01::Tick()
{
    EMission::Tick();
    StopPanic();
    // CanSelect only raises flags; the command highlight itself is changed here, on the next tick.
    // The extinguisher goes before the shears, and a selection that asks for neither clears the
    // highlight.
    if (mSelectionChanged)
    {
        mSelectionChanged = false;
        if (mHighlightExtinguisher)
        {
            mHighlightExtinguisher = false;
            HighlightCommand("GetExtinguisher");
        }
        else if (mHighlightShears)
        {
            mHighlightShears = false;
            HighlightCommand("GetShears");
        }
        else
        {
            ClearCommandHighlight();
        }
    }
    UpdateFades();
    CheckCrossing();
}

// The answer is true on every path, so selection is never refused. The method serves as a notice
// of what the player picked, and switches off highlights that have done their job.
bool EMission01::CanSelect(EGenericObject* object)
{
    mSelectionChanged = true;
    // The change is recorded before this return, so deselecting everything also makes the next
    // Tick refresh the command highlight.
    if (object == nullptr)
        return true;
    if (object->GetType() == kActorPerson)
    {
        const auto* person = static_cast<const EPerson*>(object);
        // A healer loses only its own highlight. Selecting one firefighter during the shears stage
        // clears the highlight on all of them, as any one of them will do for the job.
        if (person->CanHeal())
            Highlight(object, false);
        else if (person->IsFireFighter() && mShearsStage)
            HighlightFirefighters(false);
        if (mParamedicsHighlighted && person->IsParamedic())
        {
            Highlight(object, false);
            mParamedicsHighlighted = false;
        }
    }
    // The stage flags last until the equipment is dealt with, while the highlight flags are used
    // up by one Tick. Setting them again at each selection brings the command highlight back for a
    // newly selected unit.
    if (mExtinguisherStage)
        mHighlightExtinguisher = true;
    if (mShearsStage)
        mHighlightShears = true;
    return true;
}

void EMission01::EndIntroduction()
{
    // The first objective appears only now, after the introduction. The injured count taken here
    // is the base of objective 06's target, and mStarted lets GetResult begin to judge the
    // mission.
    AddObjective("M01_OBJECTIVE_01");
    mInjuredAtStart = GetCounter("Injured Persons");
    mStarted = true;
}

// ---- Actions ----

int32_t EMission01::OnActionFinished(const char* className, const EActionInfo& info)
{
    if (className == nullptr)
        return 0;
    const BLString name(className);
    EGenericObject* owner = info.mOwner;
    // The person is null when the action belongs to a vehicle or has no owner, so each branch
    // below that needs a person has to test it.
    EPerson* person =
        owner != nullptr && owner->GetType() == kActorPerson ? static_cast<EPerson*>(owner) : nullptr;

    // This stands apart from the if chain below. Once the last expected unit has arrived,
    // mArrivalHintsDone closes the block, so vehicles called in later neither move the counter nor
    // repeat the hints.
    if (name == "EActionUnitArrived" && !mArrivalHintsDone)
    {
        --mVehiclesToArrive;
        if (mVehiclesToArrive == 0)
        {
            Hint(u"HINT_M01_TUTORIAL_01");
            mArrivalHintsDone = true;
            if (!mTut02Done)
            {
                mTut02Done = true;
                Hint(u"HINT_M01_TUTORIAL_02");
            }
            HighlightSquadVehicles();
        }
    }

    if (name == "EActionLeaveCar")
    {
        // After objective 01 is done, leaving a vehicle has no further meaning for the mission, so
        // the whole branch is skipped.
        if (mObjective01Done || person == nullptr)
            return 0;
        // The first firefighter to step out opens the extinguisher stage. From then on CanSelect
        // asks for the command highlight until an extinguisher has been taken.
        if (person->IsFireFighter() && !mTut03Done)
        {
            mTut03Done = true;
            Hint(u"HINT_M01_TUTORIAL_03");
            AddObjective("M01_OBJECTIVE_02");
            HighlightFirefighters(true);
            mExtinguisherStage = true;
        }
        if (person->IsSquad())
        {
            // Each vehicle is paired with the flag that remembers it was once empty. The flags are
            // not reset when someone gets back in, so the three vehicles can be emptied one after
            // another. One that cannot be found leaves its flag as it was, and objective 01 waits
            // for all three.
            const std::pair<int32_t, bool*> vehicles[] = {{mAmbulanceSmallId, &mAmbulanceSmallEmpty},
                                                          {mAmbulanceId, &mAmbulanceEmpty},
                                                          {mFireEngineId, &mFireEngineEmpty}};
            for (const auto& [id, empty] : vehicles)
            {
                EVehicle* vehicle = VehicleById(id);
                if (vehicle != nullptr && vehicle->GetNumPassengers() == 0)
                {
                    Highlight(vehicle, false);
                    *empty = true;
                }
            }
            if (mAmbulanceSmallEmpty && mAmbulanceEmpty && mFireEngineEmpty)
            {
                CompleteObjective("M01_OBJECTIVE_01");
                RemoveObjective("M01_OBJECTIVE_01");
                mObjective01Done = true;
            }
        }
    }
    else if (name == "EActionGetEquipment")
    {
        if (person == nullptr)
            return 0;
        const int32_t equipment = info.GetInt(1);
        // Hose and extinguisher both lead to the fire objective. Whichever is taken first creates
        // it with its hint, and the flag keeps the second from adding it again.
        const auto addFireObjective = [this]
        {
            if (mObjective03Added)
                return;
            AddObjective("M01_OBJECTIVE_03");
            mObjective03Added = true;
            Hint(u"HINT_M01_TUTORIAL_04");
        };
        if (equipment == kFireHose && person->IsFireFighter())
        {
            // The hose opens objective 03 but leaves objective 02 standing, because only taking an
            // extinguisher completes that one.
            addFireObjective();
        }
        else if (equipment == kExtinguisher && person->IsFireFighter() && !mExtinguisherTaken)
        {
            mExtinguisherTaken = true;
            CompleteObjective("M01_OBJECTIVE_02");
            RemoveObjective("M01_OBJECTIVE_02");
            HighlightFirefighters(false);
            mExtinguisherStage = false;
            ClearCommandHighlight();
            addFireObjective();
        }
        else if (equipment == kJawsOfLife && person->IsSquad() && mCarReplaced && !mShearsTaken)
        {
            // This path applies only after the car has been replaced. Shears picked up earlier are
            // noticed by OnCutsceneEnd instead, which then goes straight to objective 05.
            CompleteObjective("M01_OBJECTIVE_04");
            Hint(u"HINT_M01_TUTORIAL_10");
            mShearsTaken = true;
            mShearsStage = false;
            ClearCommandHighlight();
            AddObjective("M01_OBJECTIVE_05");
            Highlight(VehicleById(mTvCarSliceId), true);
        }
    }
    else if (name == "EActionUseEquipment")
    {
        // The test against -1 matters: without it, an unbound car id would match an action whose
        // object id is also -1. mCarCutOpen makes the step happen once.
        if (!mCarCutOpen && mTvCarSliceId != -1 && info.GetObjectId(0) == mTvCarSliceId &&
            info.GetInt(2) == kJawsOfLife)
        {
            CompleteObjective("M01_OBJECTIVE_05");
            mCarCutOpen = true;
            Hint(u"HINT_M01_TUTORIAL_11");
            // The target is the number of injured at this moment. The flag set below also switches
            // the "EActionReturnToBase" branch from the victim's transport to this last objective.
            AddObjectiveWithProgress("M01_OBJECTIVE_08", GetCounter("Injured Persons"));
            mObjective08Added = true;
        }
    }
    else if (name == "EActionLiftPerson")
    {
        if (!mTut07Done && person != nullptr && person->IsParamedic())
        {
            mTut07Done = true;
            Hint(u"HINT_M01_TUTORIAL_07");
            Highlight(VehicleById(mAmbulanceId), true);
        }
        const EScene* scene = EScene::GetInstance();
        // The lifted person no longer needs pointing out. Highlight ignores null, so an object
        // that is gone does no harm.
        Highlight(scene != nullptr ? scene->GetGenericObject(info.GetObjectId(0)) : nullptr, false);
    }
    else if (name == "EActionReturnToBase")
    {
        EVehicle* vehicle =
            owner != nullptr && owner->GetType() == kActorVehicle ? static_cast<EVehicle*>(owner) : nullptr;
        if (vehicle == nullptr || vehicle->GetFunctionType() != kAmbulanceType)
            return 0;
        // Once objective 08 exists, a returning ambulance completes it without its places being
        // looked at, and GetResult then reports the win. Before that, only the victim's transport
        // counts.
        if (mObjective08Added)
        {
            GetObjectives().SetCount(BLString("M01_OBJECTIVE_08"), 1);
            CompleteObjective("M01_OBJECTIVE_08");
        }
        else
        {
            // An empty transport place holds 0, not the -1 used for unbound ids. The first
            // occupied place decides: with places 0, 17, 0 the value is 17, which completes
            // objective 07 if the victim's id is 17.
            int32_t first = 0;
            for (int32_t id : vehicle->mTransportPlaces)
            {
                if (id != 0)
                {
                    first = id;
                    break;
                }
            }
            if (first != 0 && first == mVictimId)
            {
                GetObjectives().SetCount(BLString("M01_OBJECTIVE_07"), 1);
                CompleteObjective("M01_OBJECTIVE_07");
                RemoveObjective("M01_OBJECTIVE_07");
                RemoveObjective("M01_OBJECTIVE_06");
                // Keeps OnActionStart from highlighting the victim or giving the treatment hint
                // after the victim has left.
                mVictimCarriedOff = true;
            }
        }
    }
    else if (name == "EActionWait")
    {
        if (mPanicStarted && person != nullptr && IsPanicPerson(person->GetId()))
        {
            // When a panicking person stops waiting, it is made to shout and flee. Stopping the
            // panic is only requested here, through a flag.
            ShoutFlee(person);
            mStopPanicRequest = true;
        }
    }
    return 0;
}

int32_t EMission01::OnActionStart(const char* className, const EActionInfo& info)
{
    if (className == nullptr)
        return 0;
    const BLString name(className);
    if (name == "EActionExtinguish")
    {
        // Only work on the burning car matters here, and only until the treatment hint has been
        // given.
        if (mTut05Done || mBurningCarId == -1 || info.GetObjectId(0) != mBurningCarId)
            return 0;
        EPerson* victim = PersonById(mVictimId);
        if (mVictimCarriedOff || victim == nullptr)
            return 0;
        if (victim->mTreated == 0)
        {
            HighlightHealers();
            Highlight(victim, true);
        }
        // If the victim is already well enough, the hint and objective 06 are not given here.
        // GetResult then creates the objective itself when it counts the victim as cared for.
        if (EnergyRatio(*victim) < kCaredForRatio)
        {
            mTut05Done = true;
            Hint(u"HINT_M01_TUTORIAL_05");
            AddObjectiveWithProgress("M01_OBJECTIVE_06", GetCounter("Injured Persons"));
            mObjective06Added = true;
        }
    }
    else if (name == "EActionTreatPerson")
    {
        mTreatmentStarted = true;
    }
    else if (name == "EActionUseEquipment")
    {
        // The car's highlight goes as soon as the cutting starts; the objective itself is
        // completed in OnActionFinished, when the cutting has ended.
        if (!mCarCutOpen && mTvCarSliceId != -1 && info.GetObjectId(0) == mTvCarSliceId &&
            info.GetInt(2) == kJawsOfLife)
            Highlight(VehicleById(mTvCarSliceId), false);
    }
    return 0;
}

void EMission01::OnCommandAfter(const BLString& command, EGenericObject* unit, EGenericObject* target)
{
    (void)unit;
    if (command == "UseShears")
    {
        // A player who has already given the command does not need the hint, so marking it done
        // makes OnTimer skip it. "Extinguish" below does the same for hint 04.
        if (!mHint05Done)
            mHint05Done = true;
    }
    else if (command == "Extinguish")
    {
        if (!mHint04Done)
            mHint04Done = true;
    }
    else if (command == "Heal")
    {
        if (target != nullptr && mVictimId != -1 && target->GetId() == mVictimId)
            Highlight(target, false);
    }
    else if (command == "GetShears")
    {
        // The order alone ends the shears stage, so later selections no longer ask for the command
        // highlight. Objective 04 still waits until the equipment has really been taken.
        mShearsStage = false;
        ClearCommandHighlight();
    }
}

bool EMission01::CanExtinguish(EGenericObject* object)
{
    EVehicle* car = VehicleById(mBurningCarId);
    // Every path returns true, so extinguishing is never refused. The call matters for its side
    // effects, which are limited to the burning car while it is not destroyed.
    if (object == nullptr || car == nullptr || object != car || car->mDestroyed != 0)
        return true;
    const EAchievements* achievements = EAchievements::GetInstance();
    // The award needs the deadline from Start to be still open and the achievement to be locked;
    // with no achievement manager it counts as locked. Clearing the flag first keeps later calls
    // from awarding it again.
    if (mAchievementPossible && (achievements == nullptr || !achievements->IsUnlocked(kFireAchievement)))
    {
        mAchievementPossible = false;
        AwardAchievement(kFireAchievement);
    }
    CompleteObjective("M01_OBJECTIVE_03");
    mFireOut = true;
    return true;
}

void EMission01::OnTransportedAdded(EVehicle* vehicle, EPerson* person)
{
    if (vehicle == nullptr || person == nullptr || !IsInjured(*person) ||
        vehicle->GetFunctionType() != kAmbulanceType)
        return;
    // The highlight goes out each time an injured person is loaded into an ambulance, whereas the
    // hint below is given once.
    Highlight(vehicle, false);
    if (!mTut08Done)
    {
        mTut08Done = true;
        Hint(u"HINT_M01_TUTORIAL_08");
    }
}

void EMission01::OnCutsceneEnd()
{
    if (!mCrossFinished)
        return;
    // The flag is used up here, so the end of any other cutscene passes through without effect and
    // the shears step is set up once for each crossing.
    mCrossFinished = false;
    // If someone already holds the jaws, fetching them would be pointless: objective 04 is left
    // out and the cutting objective starts at once. Otherwise the shears stage opens and the
    // firefighters are highlighted.
    if (AnyoneCarriesJaws() || mTut09Done)
    {
        mTut09Done = true;
        Hint(u"HINT_M01_TUTORIAL_10");
        mShearsTaken = true;
        AddObjective("M01_OBJECTIVE_05");
        Highlight(VehicleById(mTvCarSliceId), true);
    }
    else
    {
        Hint(u"HINT_M01_TUTORIAL_09");
        mTut09Done = true;
        AddObjective("M01_OBJECTIVE_04");
        mShearsStage = true;
        HighlightFirefighters(true);
    }
    StartTimer("Timer_Hint05", mHint05Time);
}

void EMission01::OnTimer(const char* name, float interval)
{
    (void)interval;
    if (name == nullptr)
        return;
    const BLString timer(name);
    if (timer == "Timer_Hint04")
    {
        // The hint is for a player who has done nothing about the fire yet. It is dropped if the
        // objective is complete or the command has been given.
        if (!IsObjectiveDone("M01_OBJECTIVE_03") && !mHint04Done)
        {
            mHint04Done = true;
            Hint(u"HINT_M01_04");
            SetMusicLevel(0.1f);
        }
    }
    else if (timer == "Timer_Hint05")
    {
        if (!mCarCutOpen && !mHint05Done)
        {
            mHint05Done = true;
            Hint(u"HINT_M01_05");
        }
    }
    else if (timer == "Timer_Hint07")
    {
        if (!mHint07Done)
        {
            // The hint is marked done even when nobody is injured, so it cannot turn up later.
            mHint07Done = true;
            if (GetCounter("Injured Persons") > 0)
                Hint(u"HINT_M01_07");
        }
    }
    else if (timer == "Timer_Achievement")
    {
        mAchievementPossible = false;
    }
    else if (timer == "Timer_Cutscene01Activate")
    {
        StartIntroCutscene();
    }
    else if (timer == "Timer_MissionFail01Timer")
    {
        // The timer only raises the flag; GetResult turns it into a failure the next time it
        // judges the mission.
        mFailTimerExpired = true;
    }
    else if (timer == "Timer_Cutscene_Explosion")
    {
        CloseCutscene();
    }
    else if (timer == "Cutscene02_DustEffects")
    {
        OnDustAndPanic();
    }
    else if (timer == "Cutscene02_ReplaceCar")
    {
        OnReplaceCar();
    }
    else if (timer == "StopPanic")
    {
        // named, but nothing starts it
    }
    else
    {
        static const char* const kHolds[kCrossMoves] = {"cutscene_cross_1", "cutscene_cross_2",
                                                        "cutscene_cross_3", "cutscene_cross_4",
                                                        "cutscene_cross_5", "cutscene_cross_6"};
        static const char* const kNextMarkers[kCrossMoves - 1] = {"cutscene_cross_2", "cutscene_cross_3",
                                                                  "cutscene_cross_4", "cutscene_cross_5",
                                                                  "cutscene_cross_6"};
        // A timer named after a hold ends that hold and sends the camera to the next marker. For
        // "cutscene_cross_2", i is 1: the camera moves to "cutscene_cross_3" with transition time
        // index 2, and the last argument is 5.
        for (int32_t i = 0; i < kCrossMoves; ++i)
        {
            if (timer != kHolds[i])
                continue;
            // The last hold has no next marker. It has to be caught before the move below, which
            // would otherwise read past the end of both arrays.
            if (i == kCrossMoves - 1)
            {
                EndCrossing();
                return;
            }
            MoveCamera(kNextMarkers[i], mCutsceneCross_transition_time[i + 1], 4 + i);
            if (i == 3)
                SetMusicLevel(0.5f);
            return;
        }
    }
}

void EMission01::OnVehicleDestroyed(EVehicle* vehicle)
{
    // Losing the burning car does not fail the mission at once but starts a countdown. Other
    // vehicles are ignored, and so is a call after the countdown has already run out.
    if (vehicle == nullptr || mBurningCarId == -1 || vehicle->GetId() != mBurningCarId || mFailTimerExpired)
        return;
    StartTimer("Timer_MissionFail01Timer", mTimeMissionFail01Time);
}

void EMission01::OnCrewMemberCreated(EPerson* person, EVehicle* vehicle)
{
    (void)vehicle;
    if (person == nullptr)
        return;
    if (person->IsFireFighter())
    {
        for (const char* command : {"LeadAway", "Cool"})
        {
            // The command is removed only if the person has it, so crew members without it are
            // left alone.
            if (person->HasCommand(BLString(command)))
                person->RemoveCommand(BLString(command));
        }
    }
    if (person->CanHeal())
        person->mPatientSearchRadius = kHealerSearchRadius;
}

int32_t EMission01::OnPathEndReached(EActor* path, EGenericObject* object)
{
    if (path != nullptr && mTvGuyPathId != -1 && path->GetId() == mTvGuyPathId)
    {
        EPerson* reporter = PersonById(mTvGuyId);
        EVehicle* car = VehicleById(mTvCarEnterId);
        // The reporter boards only if both he and the car can still be found. The base handler
        // below runs in either case, so its own path handling is not lost.
        if (reporter != nullptr && car != nullptr)
            reporter->PushAction<EActionEnterCar>(0, car);
    }
    return EMission::OnPathEndReached(path, object);
}

// ---- Result and texts ----

int32_t EMission01::GetResult()
{
    // The result is 0 while undecided, 1 for a win and 2 for a loss. Besides judging, the method
    // updates objective 06 and gives hints, so these advance only when it is called after the
    // introduction and with mPhase at 0.
    if (!mStarted || mPhase != 0)
        return 0;

    int32_t caredFor = 0;
    bool victimCounted = false;
    for (int32_t id : mInjuredPersons)
    {
        const EPerson* person = PersonById(id);
        if (person == nullptr)
        {
            // An injured person who is no longer in the scene counts as cared for, but does not
            // mark the victim as counted. With three ids, one gone, one treated and well enough
            // and one untreated, caredFor is 2.
            ++caredFor;
            continue;
        }
        // The ratio alone is not enough: someone who was never treated does not count, however
        // high the share. A ratio exactly equal to the limit does not count either.
        if (EnergyRatio(*person) > kCaredForRatio && person->mTreated != 0)
        {
            ++caredFor;
            if (id == mVictimId)
                victimCounted = true;
        }
    }

    if (caredFor > 0 && victimCounted && !mTut06Done)
    {
        // Objective 06 may already exist from OnActionStart, so it is created here only if that
        // step was skipped.
        if (!mObjective06Added)
            AddObjectiveWithProgress("M01_OBJECTIVE_06", GetCounter("Injured Persons"));
        mObjective06Added = true;
        Hint(u"HINT_M01_TUTORIAL_06");
        mTut06Done = true;
        AddObjectiveWithProgress("M01_OBJECTIVE_07", GetCounter("Injured Persons"));
        mObjective07Added = true;
        if (const EScene* scene = EScene::GetInstance())
        {
            for (int32_t id : MissionActorIdsOfKind(kActorPerson))
            {
                EPerson* person = scene->GetPerson(id);
                if (person == nullptr)
                    continue;
                // Shows both sides of the next task: the paramedics who can carry and the treated
                // patients who are ready to be moved.
                if (person->IsParamedic() ||
                    (IsInjured(*person) && person->mTreated != 0 && EnergyRatio(*person) > kCaredForRatio))
                    Highlight(person, true);
            }
        }
        mParamedicsHighlighted = true;
    }

    const BLString objective06("M01_OBJECTIVE_06");
    GetObjectives().SetCount(objective06, caredFor);
    // The target grows with new injuries: 3 injured at the start and a "Person injuries" counter
    // of 2 give 5. Completion is measured differently, against the list of those injured at the
    // start.
    GetObjectives().SetTarget(objective06, GetCounter("Person injuries") + mInjuredAtStart);
    if (!IsObjectiveDone("M01_OBJECTIVE_06") && caredFor >= static_cast<int32_t>(mInjuredPersons.size()))
        CompleteObjective("M01_OBJECTIVE_06");

    // The order of the checks decides ties. A death comes first, then the expired countdown, then
    // the win, so a death in the same call outweighs a finished objective 08.
    if (GetCounter("Dead Persons") >= 1)
    {
        mFailReason = 2;
        SetMusicLevel(0.3f);
        return 2;
    }
    if (mFailTimerExpired)
    {
        mFailReason = 1;
        SetMusicLevel(0.3f);
        return 2;
    }
    if (mObjective08Added && IsObjectiveDone("M01_OBJECTIVE_08"))
    {
        const EAchievements* achievements = EAchievements::GetInstance();
        if (achievements == nullptr || !achievements->IsUnlocked(kWinAchievement))
            AwardAchievement(kWinAchievement);
        // The win is held back while the achievement is on screen. The method returns 0 until the
        // display has gone, and a later call then reports 1.
        if (IsAchievementShowing())
            return 0;
        SetMusicLevel(0.4f);
        return 1;
    }
    return 0;
}

BLString EMission01::GetFailReasonText()
{
    // The reasons come from GetResult: 1 is the expired countdown after the burning car was lost,
    // 2 is a death. GetFailVideo uses the same numbers, so a new reason has to be added in both.
    if (mFailReason == 1)
        return BLString("FAIL_M01_01");
    if (mFailReason == 2)
        return BLString("TOO_MANY_DIED");
    return BLString("UNKNOWN");
}

BLWString EMission01::GetFailVideo()
{
    if (mFailReason == 1)
        return BLWString(u"SUPERV_M01_FAIL01");
    if (mFailReason == 2)
        return BLWString(u"SUPERV_M01_FAIL02");
    return BLWString(u"UNKNOWN");
}

BLWString EMission01::GetResultVideo(const MissionRating& rating)
{
    // The mission has its own video for top ratings only: 0.93 gets it, while 0.85 goes to the
    // supervisor's general lookup.
    if (rating.mTotal >= 0.9f)
        return BLWString(u"SUPERV_M01_RES01");
    return GetSupervisorResultKey(rating.mTotal);
}

// ---- Helpers ----

void EMission01::AddObjective(const char* id)
{
    GetObjectives().Create(BLString(id));
}

void EMission01::AddObjectiveWithProgress(const char* id, int32_t maximum)
{
    GetObjectives().CreateWithCounts(BLString(id), 0, maximum);
}

void EMission01::CompleteObjective(const char* id)
{
    GetObjectives().Set(BLString(id), true);
}

void EMission01::RemoveObjective(const char* id)
{
    GetObjectives().Remove(BLString(id));
}

bool EMission01::IsObjectiveDone(const char* id) const
{
    // The cast is there only to reach GetObjectives from a const method; the objective is merely
    // queried.
    return const_cast<EMission01*>(this)->GetObjectives().IsSet(BLString(id));
}

void EMission01::Highlight(EGenericObject* object, bool on)
{
    // Callers pass lookup results straight in, so an unbound or vanished object has to be ignored
    // here.
    if (object != nullptr)
        object->SetTutorialHighlight(on);
}

void EMission01::HighlightFirefighters(bool on) const
{
    // The scene is used without a test, so callers must make sure that one exists.
    const EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorPerson))
    {
        EPerson* person = scene->GetPerson(id);
        if (person != nullptr && person->IsFireFighter())
            Highlight(person, on);
    }
}

void EMission01::HighlightHealers() const
{
    const EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorPerson))
    {
        EPerson* person = scene->GetPerson(id);
        if (person != nullptr && person->CanHeal())
            Highlight(person, true);
    }
}

void EMission01::HighlightSquadVehicles() const
{
    // The highlights go out one by one in OnActionFinished, as each of these vehicles is found
    // empty.
    for (int32_t id : {mAmbulanceSmallId, mAmbulanceId, mFireEngineId})
        Highlight(VehicleById(id), true);
}

void EMission01::HighlightCommand(const char* command)
{
    const TutorialHooks& hooks = GetTutorialHooks();
    // The hook is optional; where none is set, the tutorial runs on without command highlights.
    if (hooks.highlightCommand)
        hooks.highlightCommand(BLString(command));
}

void EMission01::ClearCommandHighlight()
{
    const TutorialHooks& hooks = GetTutorialHooks();
    if (hooks.clearCommandHighlight)
        hooks.clearCommandHighlight();
}

void EMission01::SetMusicLevel(float level)
{
    script::SetMusicLevel(level);
}

void EMission01::AwardAchievement(uint32_t number)
{
    // Whether the achievement is already unlocked is not checked here, so callers test that first.
    // The display is independent of the manager and appears even if there is none.
    if (EAchievements* achievements = EAchievements::GetInstance())
        achievements->Unlock(number);
    const MissionHooks& hooks = GetMissionHooks();
    if (hooks.showAchievement)
        hooks.showAchievement(static_cast<int32_t>(number));
}

bool EMission01::IsAchievementShowing()
{
    const MissionHooks& hooks = GetMissionHooks();
    // Without a hook the answer is false, so GetResult does not hold back the win for a display
    // nobody can report on.
    return hooks.isAchievementShowing && hooks.isAchievementShowing();
}

void EMission01::StartTimer(const char* name, float seconds)
{
    // OnTimer recognises a timer by exactly this name, so a name changed in one place has to be
    // changed in the other.
    GetTimers().AddOrReplace(BLString(name), 1, seconds);
    GetTimers().MarkDone(BLString(name));
}

EPerson* EMission01::PersonById(int32_t id) const
{
    const EScene* scene = EScene::GetInstance();
    // -1 is the mark for an id that was never bound and is not passed to the scene. Callers get
    // null for that as well as for a missing scene.
    return scene != nullptr && id != -1 ? scene->GetPerson(id) : nullptr;
}

EVehicle* EMission01::VehicleById(int32_t id) const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && id != -1 ? scene->GetVehicle(id) : nullptr;
}

bool EMission01::AnyoneCarriesJaws()
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    // Everyone in the mission is examined, not just firefighters, so the shears count whoever
    // holds them.
    for (int32_t id : MissionActorIdsOfKind(kActorPerson))
    {
        const EPerson* person = scene->GetPerson(id);
        if (person != nullptr && person->GetEquipment() == kJawsOfLife)
            return true;
    }
    return false;
}

bool EMission01::IsPanicPerson(int32_t id) const
{
    for (int32_t panic : mPanicPersons)
        if (panic == id)
            return true;
    return false;
}

// ---- Save record ----

bool EMission01::SerializeTo(EArchive* archive)
{
    // The base part comes first. The values that follow carry no names, so their order and types
    // have to match SerializeFrom exactly; a field added here must be added there at the same
    // place.
    if (!EMission::SerializeTo(archive))
        return false;
    archive->WriteBool(mStarted);
    // The order matters twice: it fixes the layout of the record, and the index also selects the
    // weather effect, with 0 for rain, 1 for storm and 2 for flash.
    const Fade* fades[3] = {&mRain, &mStorm, &mFlash};
    for (int32_t i = 0; i < 3; ++i)
    {
        const Fade& fade = *fades[i];
        archive->WriteBool(fade.mDone);
        archive->WriteFloat(fade.mStart);
        archive->WriteFloat(fade.mNow);
        // the effect shows what the record holds
        SetWeatherIntensity(i, fade.mNow);
        archive->WriteFloat(fade.mDuration);
        archive->WriteFloat(fade.mElapsed);
    }
    for (int32_t id : {mBurningCarId, mTvCarEnterId, mTvCarSmashId, mTvCarSliceId, mAmbulanceSmallId,
                       mAmbulanceId, mFireEngineId, mVictimId, mCrossSoundPointId})
        archive->WriteInt(id);
    if (!WriteIdList(archive, mPanicPersons))
        return false;
    // The constant 0.0f fills a slot that SerializeFrom reads and throws away. Taking it out on
    // one side only would shift every value after it.
    for (float value : {mHint04Time, mHint05Time, mHint07Time, 0.0f, mAchievementTime})
        archive->WriteFloat(value);
    for (bool flag : {mHint04Done, mHint05Done, mHint06Done, mHint07Done, mFailTimerExpired,
                      mArrivalHintsDone, mTut02Done, mTut03Done, mExtinguisherTaken, mTut05Done, mTut06Done,
                      mTut07Done, mTut08Done, mTut09Done, mShearsTaken})
        archive->WriteBool(flag);
    archive->WriteInt(mFailReason);
    archive->WriteFloat(mTimeMissionFail01Time);
    archive->WriteBool(mAchievementPossible);
    archive->WriteInt(mPhase);
    archive->WriteBool(mInIntro);
    for (float value :
         {mTimeCutscene01ActivateTime, mCutscene01_CameraSpeedinMeters, mTimeCutscene01WaitingTime,
          mCutsceneExplosionTime, mCutsceneExplosion_transition_time})
        archive->WriteFloat(value);
    archive->WriteBool(mExplosionStarted);
    for (float value : mCutsceneCross_transition_time)
        archive->WriteFloat(value);
    for (float value : mCutsceneCross_duration)
        archive->WriteFloat(value);
    archive->WriteFloat(mCutsceneCross_dusteffects_time);
    archive->WriteFloat(mCutsceneCross_carreplace_time);
    archive->WriteBool(mCrossStarted);
    archive->WriteBool(mCrossFinished);
    archive->WriteInt(mInjuredAtStart);
    for (bool flag : {mObjective01Done, mAmbulanceSmallEmpty, mAmbulanceEmpty, mFireEngineEmpty,
                      mObjective03Added, mObjective06Added, mObjective07Added, mObjective08Added, mCarCutOpen,
                      mTreatmentStarted, mParamedicsHighlighted})
        archive->WriteBool(flag);
    for (int32_t value : {mVehiclesToArrive, mTvGuyId, mTvGuyPathId})
        archive->WriteInt(value);
    archive->WriteBool(mCarReplaced);
    archive->WriteBool(mPanicStarted);
    for (float value : {mSliceCarPosition[0], mSliceCarPosition[1], mSliceCarPosition[2], mStopPanicAfter})
        archive->WriteFloat(value);
    archive->WriteBool(mStopPanicRequest);
    archive->WriteBool(mVictimCarriedOff);
    archive->WriteBool(mFireOut);
    // the injured found at the start: without them a loaded mission would
    // count its care objective done at once and could never be won
    return WriteIdList(archive, mInjuredPersons);
}

bool EMission01::SerializeFrom(EArchive* archive)
{
    // Fields are overwritten as they are read, so after a false return the mission may be partly
    // loaded and should not be played on.
    if (!EMission::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    in.Bool(mStarted);
    for (Fade* fade : {&mRain, &mStorm, &mFlash})
    {
        in.Bool(fade->mDone);
        in.Float(fade->mStart);
        in.Float(fade->mNow);
        in.Float(fade->mDuration);
        in.Float(fade->mElapsed);
    }
    for (int32_t* id : {&mBurningCarId, &mTvCarEnterId, &mTvCarSmashId, &mTvCarSliceId, &mAmbulanceSmallId,
                        &mAmbulanceId, &mFireEngineId, &mVictimId, &mCrossSoundPointId})
        in.Int(*id);
    // ReadIdList works on the archive directly and not through the reader, so earlier read errors
    // have to be checked before the list is touched.
    if (!in.Ok() || !ReadIdList(archive, mPanicPersons))
        return false;
    // Takes up the unused slot between the hint times and the achievement time, so that the next
    // value is read from the right place.
    float reserved = 0.0f;
    for (float* value : {&mHint04Time, &mHint05Time, &mHint07Time, &reserved, &mAchievementTime})
        in.Float(*value);
    for (bool* flag : {&mHint04Done, &mHint05Done, &mHint06Done, &mHint07Done, &mFailTimerExpired,
                       &mArrivalHintsDone, &mTut02Done, &mTut03Done, &mExtinguisherTaken, &mTut05Done,
                       &mTut06Done, &mTut07Done, &mTut08Done, &mTut09Done, &mShearsTaken})
        in.Bool(*flag);
    in.Int(mFailReason);
    in.Float(mTimeMissionFail01Time);
    in.Bool(mAchievementPossible);
    in.Int(mPhase);
    in.Bool(mInIntro);
    for (float* value :
         {&mTimeCutscene01ActivateTime, &mCutscene01_CameraSpeedinMeters, &mTimeCutscene01WaitingTime,
          &mCutsceneExplosionTime, &mCutsceneExplosion_transition_time})
        in.Float(*value);
    in.Bool(mExplosionStarted);
    for (float& value : mCutsceneCross_transition_time)
        in.Float(value);
    for (float& value : mCutsceneCross_duration)
        in.Float(value);
    in.Float(mCutsceneCross_dusteffects_time);
    in.Float(mCutsceneCross_carreplace_time);
    in.Bool(mCrossStarted);
    in.Bool(mCrossFinished);
    in.Int(mInjuredAtStart);
    for (bool* flag : {&mObjective01Done, &mAmbulanceSmallEmpty, &mAmbulanceEmpty, &mFireEngineEmpty,
                       &mObjective03Added, &mObjective06Added, &mObjective07Added, &mObjective08Added,
                       &mCarCutOpen, &mTreatmentStarted, &mParamedicsHighlighted})
        in.Bool(*flag);
    for (int32_t* value : {&mVehiclesToArrive, &mTvGuyId, &mTvGuyPathId})
        in.Int(*value);
    in.Bool(mCarReplaced);
    in.Bool(mPanicStarted);
    for (float* value :
         {&mSliceCarPosition[0], &mSliceCarPosition[1], &mSliceCarPosition[2], &mStopPanicAfter})
        in.Float(*value);
    in.Bool(mStopPanicRequest);
    in.Bool(mVictimCarriedOff);
    in.Bool(mFireOut);
    // The reader's state is tested first, so after an earlier error the list is not read at all.
    return in.Ok() && ReadIdList(archive, mInjuredPersons);
}
