// Mission 4's start, tick, timers and hints, injuries, snowbanks, result,
// cutscenes and save record.

#include "game/missions/EMission04.h"
#include "game/missions/MissionActorIds.h"

#include "audio/EMusicManager.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionPush.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/controller/GameQueries.h"
#include "game/freeplay/EAchievements.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWeatherLayers.h"
#include "game/missions/CampaignScriptNames.h"
#include "game/missions/MissionHooks.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFWheelLoader.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EArchive.h"
#include "render/RenderUtil.h"

#include <algorithm>

namespace names = scriptnames::m04;
using scriptnames::NameBeginsWith;
using scriptnames::NameIs;

namespace
{

// Gives null both for null and for objects that are not persons, so callers need a single check.
// The static cast relies on the type test before it.
EPerson* AsPerson(EGenericObject* object)
{
    return object != nullptr && object->GetType() == kActorPerson ? static_cast<EPerson*>(object) : nullptr;
}

// Distances and speeds in the parameter file are in meters; the scene works in world units.
float WorldUnits(float meters)
{
    return RenderUtil::GetInstance()->MetersToWorldUnits(meters);
}

// The effect name is the wheel loader's, made anew.
void SetThudEffect(EVehicle* vehicle)
{
    // Any vehicle may be passed in: null, other function types and equipment that is not a wheel
    // loader's are passed over.
    if (vehicle == nullptr || vehicle->GetFunctionType() != EMission04::kWheelLoader)
        return;
    if (auto* loader = dynamic_cast<EVFWheelLoader*>(vehicle->GetEquipment()))
        loader->PlayEffect(names::kThudEffect.GetText());
}

} // namespace

EMission04::EMission04()
{
    SetMissionNumber(kMissionNumber);
}

// ---- Start ----

void EMission04::Start()
{
    SetMissionNumber(kMissionNumber);
    EMission::Start();
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->PlaySoundtrack(BLString("4"), 0.0f, false);
    // The parameters have to be read before the timers below, which take their durations from
    // them.
    ReadParameters();

    EScene* scene = EScene::GetInstance();
    if (scene != nullptr)
    {
        for (int32_t id : MissionActorIdsOfKind(kActorVehicle))
            SetThudEffect(scene->GetVehicle(id));
        ScanPersons();
        ScanAreas();
        ScanSpawnPoints();
        std::vector<int32_t> objects;
        const EScene::ActorMap& generic = scene->GetGenericObjects();
        for (const EScene::ActorMap::Node* node = generic.First(); node != nullptr; node = generic.Next(node))
            objects.push_back(node->mKey);
        for (int32_t id : objects)
        {
            EGenericObject* object = scene->GetGenericObject(id);
            // Snowbanks are the only objects that keep the pullable and bulldozer flags; every
            // other generic object in the scene loses both.
            if (object != nullptr && !NameBeginsWith(object->GetName(), names::kSnowbank))
                object->ClearFlags(kFlagPullable | kFlagBulldozerCarryable);
        }
    }

    // All four freeze timers start together, so each part counts from the mission's start and not
    // from the part before. With 300, 600, 900 and 1200 the hints come after 5, 10 and 15 minutes
    // and the persons freeze after 20.
    StartTimer(names::kTimerHint03, mFreezeCountdownPart1);
    StartTimer(names::kTimerHint04, mFreezeCountdownPart2);
    StartTimer(names::kTimerHint05, mFreezeCountdownPart3);
    StartTimer(names::kTimerHint06, mFreezeCountdownPart4);
    StartTimer(names::kTimerHint07, mHint07Time);
    StartTimer(names::kTimerHint10, mHint10Time);
    StartTimer(names::kTimerHint14, mHint14Time);
    // The repeating one-second timer drives just the displayed clock. Starting the clock at part 4
    // makes it run out together with the timer that decides the loss.
    StartTimer(names::kTimerCountdown, 1.0f, true);
    mCountdownRemaining = mFreezeCountdownPart4;

    GetCutsceneController().BeginCutscene(true, true);
    ShowLetterbox(0.0f);
    if (scene != nullptr)
        scene->PlayCameraPath(names::kIntroPath, WorldUnits(mIntroCameraSpeed), 0.0f);
    // Phase 1 makes OnCameraPathFinished close the intro when the path ends.
    mCutscenePhase = 1;

    // The scene's own snow intensity is kept as the starting point that UpdateSnow fades from.
    if (scene != nullptr)
        mSnowStartIntensity = scene->GetSnow().GetIntensity();
}

void EMission04::ReadParameters()
{
    MissionInfoReader& info = GetInfo();
    // If the file cannot be loaded, every parameter keeps the value it had.
    if (!info.Load(kParameterFile))
        return;
    // every key is assigned; one the file lacks reads as 0
    mFreezeCountdownPart1 = info.GetFloat("CountdownPersonsFreezePart1");
    mFreezeCountdownPart2 = info.GetFloat("CountdownPersonsFreezePart2");
    mFreezeCountdownPart3 = info.GetFloat("CountdownPersonsFreezePart3");
    mFreezeCountdownPart4 = info.GetFloat("CountdownPersonsFreezePart4");
    mHint07Time = info.GetFloat("Hint07Time");
    mHint08Time = info.GetFloat("Hint08Time");
    mHint10Time = info.GetFloat("Hint10Time");
    mHint11Time = info.GetFloat("Hint11Time");
    mIntroCameraSpeed = info.GetFloat("IntroCutscene_CameraSpeedInMeters");
    mCutsceneTransitionTime = info.GetFloat("TimeCutsceneTransitionTime");
    mCutsceneWaitingTime = info.GetFloat("TimeCutsceneWaitingTime");
    mDeadWolfDisappearTime = info.GetFloat("DisappearTimeForDeadWolf");
    // Radii are converted once here, so the members, and the save record with them, hold world
    // units.
    mWolfAttackRadius = WorldUnits(info.GetFloat("AttackRadiusWolf"));
    mSharpshooterRange = WorldUnits(info.GetFloat("AttackRadiusSharpShooter"));
    mBarkOnVehicleRadius = WorldUnits(info.GetFloat("BarkOnVehicleRadius"));
    mWolfHurtFactor = info.GetFloat("HurtFactorWolf");
    mShooterShotPower = info.GetFloat("ShootPowerIfShooterShootOnWolf");
    mSupplyCountDoctor1 = info.GetInt("SupplyCountDoctor1");
    mSupplyCountDoctor2 = info.GetInt("SupplyCountDoctor2");
    mSupplyCountParamedicTeam1 = info.GetInt("SupplyCountParamedicTeam1");
    mSupplyCountParamedicTeam2 = info.GetInt("SupplyCountParamedicTeam2");
    mSupplyCountShooter1 = info.GetInt("SupplyCountShooter1");
    mSupplyCountShooter2 = info.GetInt("SupplyCountShooter2");
    mSupplyCountSharpshooter1 = info.GetInt("SupplyCountSharpshooter1");
    mSupplyCountSharpshooter2 = info.GetInt("SupplyCountSharpshooter2");
    mMaxDeadCivilian = info.GetInt("MaxDeadCivilian");
    mHint17Count = info.GetInt("Hint17Count");
    mSnowDuration = info.GetFloat("TimeSnowDuration");
}

void EMission04::ScanPersons()
{
    EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorPerson))
    {
        EPerson* person = scene->GetPerson(id);
        if (person == nullptr)
            continue;
        // Each person found at the start is added to the unit counts; OnPersonInjured takes them
        // off again through the same function.
        CountUnit(*person, 1);
        if (person->IsRescueDog())
            person->mResistance[kWolfBite] = kDogBiteResistance;
        const BLWString& name = person->GetName();
        if (std::any_of(std::begin(names::kPackWolves), std::end(names::kPackWolves),
                        [&name](const BLWString& wolf) { return NameIs(name, wolf); }))
            AddPackWolf(*person);
        // The three groups feed different counters. Buried persons are exposed and to be rescued,
        // persons on the house or roof are also evacuees, and unnamed civilians are evacuees to be
        // rescued but not exposed. With 3 buried, 2 on the house and 4 unnamed, the exposed count
        // is 5, the rescue total 9 and the evacuees 6. The else chain keeps anyone from being
        // counted twice.
        if (NameBeginsWith(name, names::kBuried))
        {
            mExposedPersons.push_back(id);
            ++mExposedCount;
            mPersonsToRescue.push_back(id);
            ++mRescueTotal;
            ++mBuriedTotal;
            person->SetFlags(kFlagHidden);
        }
        else if (NameIs(name, names::kOnHouse) || NameIs(name, names::kRoofT))
        {
            mExposedPersons.push_back(id);
            ++mExposedCount;
            mPersonsToRescue.push_back(id);
            ++mRescueTotal;
            ++mEvacueesLeft;
        }
        else if (person->IsCivilian() && NameIs(name, names::kUnnamed))
        {
            mPersonsToRescue.push_back(id);
            ++mRescueTotal;
            ++mEvacueesLeft;
        }
    }
}

void EMission04::ScanAreas()
{
    EScene* scene = EScene::GetInstance();
    // a map's objects take their grid cells on their first update, which
    // comes after Start: the areas below must find them now
    bool anyArea = false;
    // This first pass merely finds out whether one of the wanted areas exists, so that maps
    // without them skip the grid work.
    for (int32_t id : MissionActorIdsOfKind(kActorVirtualObject))
    {
        const EVirtualObject* area = scene->GetVirtualObject(id);
        anyArea = anyArea ||
                  (area != nullptr &&
                   std::any_of(std::begin(names::kNoSelection), std::end(names::kNoSelection),
                               [area](const BLWString& wanted) { return NameIs(area->GetName(), wanted); }));
    }
    if (anyArea)
    {
        for (int32_t kind : {kActorObject, kActorVehicle, kActorPerson})
        {
            for (int32_t id : MissionActorIdsOfKind(kind))
            {
                EGenericObject* object = scene->GetGenericObject(id);
                // A negative mCellMinX marks an object that has no grid cell yet; the test keeps
                // objects already in the grid from being inserted a second time.
                const EPrototype* prototype = object != nullptr ? object->GetPrototype() : nullptr;
                // particle objects stay out of the grid
                if (prototype != nullptr && prototype->mGridMember && !prototype->IsParticle() &&
                    object->mCellMinX < 0)
                    scene->GetGrid().InsertActor(object);
            }
        }
    }
    for (int32_t id : MissionActorIdsOfKind(kActorVirtualObject))
    {
        EVirtualObject* area = scene->GetVirtualObject(id);
        if (area == nullptr)
            continue;
        const BLWString& name = area->GetName();
        if (std::none_of(std::begin(names::kNoSelection), std::end(names::kNoSelection),
                         [&name](const BLWString& wanted) { return NameIs(name, wanted); }))
            continue;
        // a map's areas take their outline on their first rebuild
        if (!area->IsActive())
            area->Refresh();
        // CollectInside fills the list that GetInside returns, so it has to run first.
        area->CollectInside(kInsideMask);
        for (EActor* actor : area->GetInside())
        {
            EGenericObject* object = EActor::AsGenericObject(actor);
            if (object == nullptr)
                continue;
            object->SetFlags(kFlagHelicopterOnly);
            // The area's name is stored with the object so that ReleaseArea can later lift the
            // flag for the objects of one area.
            mHelicopterOnlyObjects.push_back({object->GetId(), name});
        }
    }
}

// The slot in mWolfSpawnPointIds equals the name's position in kWolfSpawnPoints, so code can pick
// a point by number. Points are switched off here, and a name the map lacks leaves its slot
// unchanged.
void EMission04::ScanSpawnPoints()
{
    EScene* scene = EScene::GetInstance();
    for (int32_t id : MissionActorIdsOfKind(kActorSpawnPoint))
    {
        ESpawnPoint* point = scene->GetSpawnPoint(id);
        if (point == nullptr)
            continue;
        for (int32_t n = 0; n < 5; ++n)
        {
            if (!NameIs(point->GetName(), names::kWolfSpawnPoints[n]))
                continue;
            point->SetActive(false, true);
            mWolfSpawnPointIds[n] = id;
            break;
        }
    }
}

// The rescue count is the total less those still waiting: with a total of 9 and 6 left in the list
// it shows 3 of 9. GetResult later refreshes the same figures.
void EMission04::CreateObjectives()
{
    MissionVariables& objectives = GetObjectives();
    // an objective already listed keeps its values
    if (objectives.Find(BLString("M04_OBJECTIVE_01")) == nullptr)
        objectives.CreateWithCounts(BLString("M04_OBJECTIVE_01"), mBuriedFound, mBuriedTotal);
    if (objectives.Find(BLString("M04_OBJECTIVE_03")) == nullptr)
        objectives.CreateWithCounts(BLString("M04_OBJECTIVE_03"),
                                    mRescueTotal - static_cast<int32_t>(mPersonsToRescue.size()),
                                    mRescueTotal);
}

// ---- Tick ----

void EMission04::Tick()
{
    EMission::Tick();
    UpdatePackWolves();
    UpdateSpawnedWolves();
    // Zero means that nobody is left to pick up. StartEvacuation sets the counter to -1, so this
    // test does not start it again on the next tick.
    if (mEvacueesLeft == 0)
        StartEvacuation();
    UpdateSnow();
}

// Sends home each police vehicle of the type kPoliceGTW that carries at least one person, and
// takes it out of the player's control. Empty ones are left as they are.
void EMission04::StartEvacuation()
{
    mEvacuationStarted = true;
    mEvacueesLeft = -1;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    for (int32_t id : MissionActorIdsOfKind(kActorVehicle))
    {
        EVehicle* vehicle = scene->GetVehicle(id);
        if (vehicle == nullptr || vehicle->GetFunctionType() != kPoliceGTW ||
            vehicle->GetNumTransported() < 1)
            continue;
        vehicle->ClearActions();
        vehicle->SetCommandable(false, 0);
        // refused (and nothing queued) while frozen or behind a head that
        // may not be interrupted
        ActionPush::PushByName(*vehicle, 4, "EActionReturnToBase",
                               [](EAction& action, EGenericObject* owner) { return action.Init(owner); });
        // The wait is pushed after the return action and before the journey, so the vehicle pauses
        // for its return delay before it sets off.
        vehicle->PushWait(0, vehicle->mReturnDelay);
        const float heading = HeadingFromMatrix(vehicle->mHomeRotation);
        const kit::Vector target = vehicle->mHomePosition;
        // Helicopters fly straight to their home position, while ground vehicles need a path. Both
        // are given the heading taken from the home rotation, so they end up facing as they first
        // stood.
        if (vehicle->IsHelicopter())
        {
            // The initializer refers to the local target, and the one below to the local leg, so
            // PushByName has to run it during the call and not keep it for later.
            ActionPush::PushByName(*vehicle, 0, "EActionFlyTo",
                                   [&target, heading](EAction& action, EGenericObject* owner)
                                   { return action.InitFlyTo(owner, target, true, heading); });
        }
        else
        {
            EOrderLeg leg;
            leg.mPoint = target;
            leg.mHasHeading = true;
            leg.mHeading = heading;
            ActionPush::PushByName(*vehicle, 0, "EActionFindPath",
                                   [&leg](EAction& action, EGenericObject* owner)
                                   { return action.InitOrderLeg(owner, leg); });
        }
    }
}

// Fades the snow in a straight line from its starting intensity to nothing over mSnowDuration,
// then stops for good. The elapsed time is stored in the save record, so a loaded game goes on
// from where it was.
void EMission04::UpdateSnow()
{
    if (mSnowFadeDone)
        return;
    mSnowElapsed += TickSeconds();
    // The remaining time is held at 0 so that a long last tick cannot give a negative intensity.
    // With a duration of 200, 50 elapsed and a start of 0.8, 150 remain, which is 75 percent and
    // gives 0.6.
    const float remaining = mSnowDuration - mSnowElapsed > 0.0f ? mSnowDuration - mSnowElapsed : 0.0f;
    // a duration of 0 or less ends the fade at once
    if (mSnowDuration > 0.0f)
        mSnowIntensity = remaining * 100.0f / mSnowDuration * mSnowStartIntensity / 100.0f;
    else
        mSnowIntensity = 0.0f;
    // A scene that starts without snow also ends up here, on its first tick.
    if (mSnowIntensity <= 0.0f)
    {
        mSnowIntensity = 0.0f;
        mSnowFadeDone = true;
    }
    if (EScene* scene = EScene::GetInstance())
    {
        WeatherSnow& snow = scene->GetSnow();
        snow.SetIntensity(mSnowIntensity);
        // Snow at or below 0.01 is hidden, so the last trace disappears shortly before the fade is
        // finished.
        snow.SetVisible(snow.GetIntensity() > 0.01f);
    }
}

// ---- Result and texts ----

bool EMission04::IsObjectiveDone(const char* id) const
{
    // The cast is needed because GetObjectives is not const; the objective is merely read here.
    return const_cast<EMission04*>(this)->GetObjectives().IsSet(BLString(id));
}

// Answers 0 while the mission runs, 1 when it is won and 2 when it is lost. Every call also brings
// the objectives' counts up to date, so the query changes state.
int32_t EMission04::GetResult()
{
    MissionVariables& objectives = GetObjectives();
    const BLString objective1("M04_OBJECTIVE_01");
    objectives.SetCount(objective1, mBuriedFound);
    objectives.SetTarget(objective1, mBuriedTotal);
    // The supervisor speaks once: setting the objective makes this test fail on the next call.
    if (!IsObjectiveDone("M04_OBJECTIVE_01") && mBuriedFound == mBuriedTotal)
    {
        PlaySupervisor(BLWString(u"HINT_M04_OBJ_01"));
        objectives.Set(objective1, true);
    }
    const BLString objective3("M04_OBJECTIVE_03");
    objectives.SetCount(objective3, mRescueTotal - static_cast<int32_t>(mPersonsToRescue.size()));
    objectives.SetTarget(objective3, mRescueTotal);
    // Unlike the first objective, this one can be withdrawn. A squad member injured after the last
    // rescue joins mPersonsToRescue, and the objective opens again until that person is unloaded.
    if (!IsObjectiveDone("M04_OBJECTIVE_03") && mPersonsToRescue.empty())
        objectives.Set(objective3, true);
    else if (IsObjectiveDone("M04_OBJECTIVE_03") && !mPersonsToRescue.empty())
        objectives.Set(objective3, false);

    // The order ranks the reasons: freezing comes before lost units, and lost units before
    // civilian deaths. Running out of any one kind of unit loses the mission, except that dog
    // handlers matter only while buried persons are still to be found.
    int32_t reason = 0;
    if (mFrostbitten)
        reason = 1;
    else if (mFlashGrenadeUnits == 0 || mAimedShotUnits == 0 || mHealerUnits == 0 || mParamedicUnits == 0 ||
             (mDogHandlerUnits == 0 && mBuriedFound < mBuriedTotal))
        reason = 2;
    else if (GetCounter("Civil deaths") >= mMaxDeadCivilian)
        reason = 3;
    // Defeat is settled before victory, so a mission that meets both conditions is lost. The
    // stored reason picks the text and video later.
    if (reason != 0)
    {
        mFailReason = reason;
        SetMusicLevel(0.5f);
        return 2;
    }

    if (!mExposedPersons.empty() || !mPersonsToRescue.empty())
        return 0;
    // An injury to a civilian or squad member forfeits the achievement, and the win follows at
    // once. Without one, the first call grants the achievement and answers 0, and later calls keep
    // answering 0 until mAchievementWindowClosed is set. If it was already unlocked before this
    // game, nothing is granted and the mission is won on that first call.
    bool won = mCivilianInjured || mSquadInjured || mAchievementWindowClosed;
    if (!won)
    {
        EAchievements* achievements = EAchievements::GetInstance();
        const bool unlocked = achievements != nullptr && achievements->IsUnlocked(kNoWolfBiteAchievement);
        if (!unlocked && !mAchievementGranted)
        {
            mAchievementGranted = true;
            if (achievements != nullptr)
                achievements->Unlock(kNoWolfBiteAchievement);
            const MissionHooks& hooks = GetMissionHooks();
            if (hooks.showAchievement)
                hooks.showAchievement(static_cast<int32_t>(kNoWolfBiteAchievement));
            return 0;
        }
        // granted by this game: the window has to close first
        if (mAchievementGranted)
            return 0;
        won = true;
    }
    SetMusicLevel(0.6f);
    return 1;
}

// The reason is the one GetResult stored; before any defeat the default answers.
BLString EMission04::GetFailReasonText()
{
    switch (mFailReason)
    {
    case 1:
        return BLString("M04_TOO_MANY_FROSTBITTEN");
    case 2:
        return BLString("TOO_MANY_UNITS_INJURED");
    case 3:
        return BLString("TOO_MANY_DIED");
    default:
        return BLString("UNKNOWN");
    }
}

BLWString EMission04::GetFailVideo()
{
    switch (mFailReason)
    {
    case 1:
        return BLWString(u"SUPERV_M04_FAIL01");
    case 2:
        return BLWString(u"SUPERV_M04_FAIL02");
    case 3:
        return BLWString(u"SUPERV_M04_FAIL03");
    default:
        return BLWString(u"UNKNOWN");
    }
}

BLWString EMission04::GetResultVideo(const MissionRating& rating)
{
    // Deaths are checked ahead of the rating, so five deaths bring the RES02 video even at a
    // rating of 0.95.
    if (GetCounter("Person deaths") >= 5)
        return BLWString(u"SUPERV_M04_RES02");
    if (rating.mTotal >= 0.9f)
        return BLWString(u"SUPERV_M04_RES01");
    return GetSupervisorResultKey(rating.mTotal);
}

// ---- Timers ----

void EMission04::OnTimer(const char* name, float interval)
{
    if (name == nullptr)
        return;
    const BLString timer(name);
    if (timer == names::kTimerCountdown)
    {
        // The clock stops at zero. The text drops the fraction of a second: 125.7 left becomes 125
        // and shows as 02:05.
        mCountdownRemaining = std::max(0.0f, mCountdownRemaining - interval);
        const int32_t seconds = static_cast<int32_t>(mCountdownRemaining);
        const MissionHooks& hooks = GetMissionHooks();
        if (hooks.setCountdownText)
            hooks.setCountdownText(BLString::Formatted("%02d:%02d", seconds / 60, seconds % 60));
        return;
    }
    // The done flag is set even when no exposed person is left, so the hint is used up whether or
    // not it was shown. The next two hints work alike.
    if (timer == names::kTimerHint03 && !mHint03Done)
    {
        mHint03Done = true;
        if (!mExposedPersons.empty())
            Hint(u"HINT_M04_03");
        return;
    }
    if (timer == names::kTimerHint04 && !mHint04Done)
    {
        mHint04Done = true;
        if (!mExposedPersons.empty())
        {
            SetMusicLevel(0.1f);
            Hint(u"HINT_M04_04");
        }
        return;
    }
    if (timer == names::kTimerHint05 && !mHint05Done)
    {
        mHint05Done = true;
        if (!mExposedPersons.empty())
            Hint(u"HINT_M04_05");
        return;
    }
    // This timer gives no hint but decides the loss: if anyone is still exposed when it runs out,
    // the next GetResult reports the frostbite defeat.
    if (timer == names::kTimerHint06)
    {
        if (!mExposedPersons.empty())
            mFrostbitten = true;
        return;
    }
    // Hint 08 is chained to hint 07: its timer starts when hint 07 is shown, so clearing a
    // snowbank before then suppresses both. Hints 10 and 11 are linked in the same way through
    // mDogReleased.
    if (timer == names::kTimerHint07 && !mSnowbankCleared)
    {
        Hint(u"HINT_M04_07");
        StartTimer(names::kTimerHint08, mHint08Time);
        return;
    }
    if (timer == names::kTimerHint08 && !mSnowbankCleared)
    {
        Hint(u"HINT_M04_08");
        return;
    }
    if (timer == names::kTimerHint10 && !mDogReleased)
    {
        Hint(u"HINT_M04_10");
        StartTimer(names::kTimerHint11, mHint11Time);
        return;
    }
    if (timer == names::kTimerHint11 && !mDogReleased)
    {
        Hint(u"HINT_M04_11");
        return;
    }
    // mExposedCount grows with each added person but does not shrink on a rescue, so equality
    // means nobody has been brought to safety yet. With 5 counted the hint appears at 5 in the
    // list and not at 4.
    if (timer == names::kTimerHint14 && static_cast<int32_t>(mExposedPersons.size()) == mExposedCount)
    {
        Hint(u"HINT_M04_14");
        return;
    }
    // The waiting time at the spawn marker is over, so the camera may return.
    if (timer == names::kTimerCutscene01Waiting)
        EndSpawnCutscene();
}

void EMission04::StartTimer(const BLString& name, float seconds, bool repeating)
{
    // The second argument is 0 for a repeating timer and 1 for one that runs once. Using a name
    // again replaces the earlier timer.
    GetTimers().AddOrReplace(name, repeating ? 0 : 1, seconds);
    GetTimers().MarkDone(name);
}

// ---- Persons ----

void EMission04::CountUnit(const EPerson& person, int32_t delta)
{
    // The first matching role wins, so a person with several abilities is counted once. The fixed
    // order makes an injury come off the same counter the person was added to; reordering the
    // tests changes which counter that is.
    if (person.CanGetFlashgrenade())
        mFlashGrenadeUnits += delta;
    else if (person.CanAimedShot())
        mAimedShotUnits += delta;
    else if (person.CanHeal())
        mHealerUnits += delta;
    else if (person.IsParamedic())
        mParamedicUnits += delta;
    else if (person.CanCallDog())
        mDogHandlerUnits += delta;
}

// Takes an injured person out of the unit counts and, depending on role and name, updates the
// evacuees, the rescue lists, the hints and the reserve supplies.
void EMission04::OnPersonInjured(EGenericObject* object)
{
    EPerson* person = AsPerson(object);
    if (person == nullptr)
        return;
    CountUnit(*person, -1);
    const BLWString& name = person->GetName();
    // These are the names ScanPersons counts as evacuees. Someone injured no longer has to be
    // picked up, so the evacuation does not wait for them. Buried persons were not in this count
    // and are left out.
    if (person->IsCivilian() &&
        (NameIs(name, names::kOnHouse) || NameIs(name, names::kRoofT) || NameIs(name, names::kUnnamed)))
        --mEvacueesLeft;
    // Pack wolves are persons as well. They stop what they were doing and leave here, so that they
    // do not reach the lists, hints and supplies below.
    if (NameBeginsWith(name, names::kPackWolfPart))
    {
        person->ClearActions();
        return;
    }
    if (person->CanCallDog())
        UnprotectDogOf(*person);
    // An injured squad member becomes someone to rescue. The mission cannot be won until
    // OnUnloaded takes the id off both lists, and the freeze deadline covers this person too.
    if (person->IsSquad())
    {
        mExposedPersons.push_back(person->GetId());
        ++mExposedCount;
        mPersonsToRescue.push_back(person->GetId());
        ++mRescueTotal;
    }
    if (person->IsCivilian())
    {
        if (!mCivilianInjured)
        {
            mCivilianInjured = true;
            Hint(u"HINT_M04_16");
        }
        ++mCivilianInjuries;
        // With mHint17Count at 3 the hint follows the third injured civilian. With 1 it comes in
        // the same call as hint 16.
        if (!mHint17Done && mCivilianInjuries >= mHint17Count)
        {
            mHint17Done = true;
            Hint(u"HINT_M04_17");
        }
    }
    if (person->IsSquad())
    {
        if (!mSquadInjured)
        {
            mSquadInjured = true;
            Hint(u"HINT_M04_01");
        }
        else
        {
            Hint(u"HINT_M04_02");
        }
    }
    CheckSupplies(*person);
}

// Counts injuries down and orders a reserve vehicle once enough specialists are lost. Each kind of
// reserve is sent once, and a call sends no more than one, since every order returns at once.
bool EMission04::CheckSupplies(const EPerson& person)
{
    if (!mMedicalSupplyDone)
    {
        if (person.CanHeal())
        {
            --mSupplyCountDoctor1;
            --mSupplyCountDoctor2;
        }
        else if (person.IsParamedic())
        {
            --mSupplyCountParamedicTeam1;
            --mSupplyCountParamedicTeam2;
        }
        // The second counters let one role trigger the order alone, the first ones let both roles
        // do it together. With first counts of 1 and second counts of 2, two injured doctors are
        // enough, and so are one doctor and one paramedic; a single doctor is not. A second count
        // that begins at 0 meets the test on the first call, whatever the person's role.
        if (mSupplyCountDoctor2 <= 0 || mSupplyCountParamedicTeam2 <= 0 ||
            (mSupplyCountDoctor1 <= 0 && mSupplyCountParamedicTeam1 <= 0))
        {
            mSupplyCountDoctor1 = mSupplyCountDoctor2 = 0;
            mSupplyCountParamedicTeam1 = mSupplyCountParamedicTeam2 = 0;
            mMedicalSupplyDone = true;
            Hint(u"HINT_M04_SUPPLY_01");
            SetMusicLevel(0.3f);
            SendReserveVehicle(kAmbulanceRHC);
            return true;
        }
    }
    // The same rule as for the medics, with flash grenade and aimed shot units as the two roles.
    if (!mPoliceSupplyDone)
    {
        if (person.CanGetFlashgrenade())
        {
            --mSupplyCountShooter1;
            --mSupplyCountShooter2;
        }
        else if (person.CanAimedShot())
        {
            --mSupplyCountSharpshooter1;
            --mSupplyCountSharpshooter2;
        }
        if (mSupplyCountShooter2 <= 0 || mSupplyCountSharpshooter2 <= 0 ||
            (mSupplyCountShooter1 <= 0 && mSupplyCountSharpshooter1 <= 0))
        {
            mSupplyCountShooter1 = mSupplyCountShooter2 = 0;
            mSupplyCountSharpshooter1 = mSupplyCountSharpshooter2 = 0;
            mPoliceSupplyDone = true;
            Hint(u"HINT_M04_SUPPLY_02");
            SetMusicLevel(0.3f);
            SendReserveVehicle(kPoliceSW);
            return true;
        }
    }
    // One injured dog handler is enough; there is no count to run down.
    if (!mDogSupplyDone && person.CanCallDog())
    {
        mDogSupplyDone = true;
        Hint(u"HINT_M04_SUPPLY_03");
        SetMusicLevel(0.3f);
        SendReserveVehicle(kAmbulanceRHF);
        return true;
    }
    return false;
}

void EMission04::OnUnloaded(EVehicle* vehicle, EGenericObject* object)
{
    (void)vehicle;
    if (object == nullptr)
        return;
    // The person leaves both lists, but mExposedCount and mRescueTotal stay, because the
    // objectives and hint 14 compare the lists against them.
    RemoveFirst(mExposedPersons, object->GetId());
    RemoveFirst(mPersonsToRescue, object->GetId());
}

void EMission04::OnPutInCar(EGenericObject* object)
{
    // When this brings the counter to 0, the next tick starts the evacuation.
    if (object != nullptr)
        --mEvacueesLeft;
}

void EMission04::OnDogFound(EGenericObject* object)
{
    // This count completes the first objective when it reaches mBuriedTotal, and from then on the
    // loss of all dog handlers no longer ends the mission.
    if (object != nullptr && NameBeginsWith(object->GetName(), names::kBuried))
        ++mBuriedFound;
}

void EMission04::OnVehicleArrived(EVehicle* vehicle)
{
    if (vehicle != nullptr && vehicle->mStayAtStart != 0)
        Hint(u"HINT_M04_SUPPLY_04");
}

void EMission04::OnLetDownOnRope(EGenericObject* object)
{
    // the value a civilian role has
    if (EPerson* person = AsPerson(object))
        person->mAvoidanceFlags = 2;
}

// Accepts persons who are outside, visible and with a life state below 1, and who are neither
// animals nor squad members. Buried persons fail while they carry the hidden flag that ScanPersons
// gave them.
bool EMission04::CheckUnit(EGenericObject* unit)
{
    const EPerson* person = AsPerson(unit);
    if (person == nullptr)
        return false;
    return !person->IsAnimal() && !person->IsSquad() && person->mLifeState < 1 && !person->IsInVehicle() &&
           !person->IsHidden() && (person->GetFlags() & (kFlagHidden | kFlagBit31)) == 0;
}

// A loader that comes off its transport gets its effect again, just as at the mission's start.
void EMission04::OnWheelLoaderUnloaded(EGenericObject* unit)
{
    if (unit != nullptr && unit->GetType() == kActorVehicle)
        SetThudEffect(static_cast<EVehicle*>(unit));
}

// ---- Actions ----

int32_t EMission04::OnActionFinished(const char* className, const EActionInfo& info)
{
    if (className == nullptr)
        return 0;
    const BLString name(className);
    // The owner may be null or no person, so the branches that use it test it first.
    const EPerson* owner = AsPerson(info.mOwner);
    if (name == "EActionLeaveCar" || name == "EActionLinkPerson")
        PairDogHandler(className, info);
    else if (name == "EActionUnlinkPerson")
    {
        // The first unlinking by a dog handler counts as releasing the dog and silences hints 10
        // and 11.
        if (!mDogReleased && owner != nullptr && owner->CanCallDog())
            mDogReleased = true;
    }
    else if (name == "EActionDogDig")
    {
        if (!mHint12Done && owner != nullptr && owner->IsRescueDog())
        {
            mHint12Done = true;
            Hint(u"HINT_M04_12");
        }
    }
    return 0;
}

// ---- Snowbanks ----

void EMission04::OnPlanate(int32_t objectId, int32_t vehicleId)
{
    (void)vehicleId;
    EScene* scene = EScene::GetInstance();
    EGenericObject* object = scene != nullptr ? scene->GetGenericObject(objectId) : nullptr;
    if (object != nullptr)
        object->PlayAnimation(BLString("idle"), 1, 0, 0);
}

// More than a question: when the object is a snowbank, the call itself clears the way and answers
// false. Unknown ids and other objects give true and change nothing.
bool EMission04::CanPlanate(int32_t objectId, int32_t vehicleId)
{
    (void)vehicleId;
    EScene* scene = EScene::GetInstance();
    EGenericObject* object = scene != nullptr ? scene->GetGenericObject(objectId) : nullptr;
    if (object == nullptr || !NameBeginsWith(object->GetName(), names::kSnowbank))
        return true;
    const BLWString name = object->GetName();
    // The area that bears the snowbank's own name becomes passable for every snowbank, whichever
    // number it has.
    FreeArea(name);
    // This stops hints 07 and 08.
    mSnowbankCleared = true;

    const BLWString prefix(names::kSnowbank.GetText());
    const auto is = [&name, &prefix](const char16_t* number)
    {
        BLWString full = prefix;
        full += BLWString(number);
        return NameIs(name, full);
    };
    // Each numbered snowbank opens certain no-selection areas: 01 opens the first and second, 02
    // the first, 03 the second and 04 the third. FreeArea makes the ground passable, and
    // ReleaseArea lifts the helicopter-only flag from the objects inside. A snowbank with another
    // number opens just the area of its own name.
    if (is(u"01"))
    {
        FreeArea(names::kNoSelection[0]);
        FreeArea(names::kNoSelection[1]);
        ReleaseArea(names::kNoSelection[0]);
        ReleaseArea(names::kNoSelection[1]);
    }
    else if (is(u"02"))
    {
        FreeArea(names::kNoSelection[0]);
        ReleaseArea(names::kNoSelection[0]);
    }
    else if (is(u"03"))
    {
        FreeArea(names::kNoSelection[1]);
        ReleaseArea(names::kNoSelection[1]);
    }
    else if (is(u"04"))
    {
        FreeArea(names::kNoSelection[2]);
        ReleaseArea(names::kNoSelection[2]);
    }

    // Taking the snowbank out of the route finder lets paths lead through the place where it
    // stood.
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->RemoveObject(object);
    object->SetTerrainClass(kClearedTerrainClass);
    return false;
}

// Changes the first area with this name and stops there. The route finder is told after the
// terrain type is set, so that it updates from the new value.
void EMission04::FreeArea(const BLWString& name)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    for (int32_t id : MissionActorIdsOfKind(kActorVirtualObject))
    {
        EVirtualObject* area = scene->GetVirtualObject(id);
        if (area == nullptr || !NameIs(area->GetName(), name))
            continue;
        area->SetTerrainType(BLString("Freely accessible"));
        if (ERouteFinder* router = ERouteFinder::GetInstance())
            router->UpdateObjectTerrain(area);
        return;
    }
}

void EMission04::ReleaseArea(const BLWString& name)
{
    EScene* scene = EScene::GetInstance();
    // The list is walked from the back because erasing an entry shifts the ones behind it. With
    // three entries k runs 2, 1, 0, and erasing entry 2 leaves 0 and 1 in place. Testing before
    // the decrement also lets an empty list end at once with an unsigned index.
    for (size_t k = mHelicopterOnlyObjects.size(); k-- > 0;)
    {
        if (!NameIs(mHelicopterOnlyObjects[k].mArea, name))
            continue;
        EGenericObject* object =
            scene != nullptr ? scene->GetGenericObject(mHelicopterOnlyObjects[k].mId) : nullptr;
        if (object == nullptr)
            continue;
        object->ClearFlags(kFlagHelicopterOnly);
        mHelicopterOnlyObjects.erase(mHelicopterOnlyObjects.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

// ---- Cutscenes ----

void EMission04::OnCutsceneEnd()
{
    // The hints about the new unit belong to the first cutscene that ends; the flag keeps later
    // ones quiet.
    if (mNewUnitHintsDone)
        return;
    const char* language = s_language.GetText();
    // German gets a single supervisor message, while every other language, or none set, gets two
    // hints.
    if (language != nullptr && BLString(language) == "de")
    {
        PlaySupervisor(BLWString(u"HINT_M04_NEW_UNIT_01"));
    }
    else
    {
        Hint(u"HINT_M04_NEW_UNIT_01");
        Hint(u"HINT_M04_NEW_UNIT_02");
    }
    mNewUnitHintsDone = true;
}

// Phase 1 is the intro path and 3 the flight to a spawn marker. Phase 4, the return from there,
// has no case, so its end triggers nothing.
bool EMission04::OnCameraPathFinished()
{
    switch (mCutscenePhase)
    {
    case 1:
        EndIntroCutscene();
        break;
    case 3:
        StartTimer(names::kTimerCutscene01Waiting, mCutsceneWaitingTime);
        mCutscenePhase = 0;
        break;
    default:
        break;
    }
    return true;
}

void EMission04::EndIntroCutscene()
{
    HideLetterbox(0.0f);
    GetCutsceneController().EndCutscene(false, 0.0f);
    mCutscenePhase = 0;
    // The objectives are created now and not in Start, after the scans have filled the totals they
    // show.
    CreateObjectives();
    const InterfaceHooks& ui = GetInterfaceHooks();
    if (ui.slideOpen)
    {
        ui.slideOpen(HudDialog::Navigator, 0.0f);
        ui.slideOpen(HudDialog::InfoBar, 0.0f);
    }
}

// The sequence runs on by events: arrival in phase 3 starts the waiting timer, and OnTimer then
// calls EndSpawnCutscene, which lets the camera fly back.
void EMission04::StartSpawnCutscene(const BLString& marker)
{
    mSpawnCutsceneShown = true;
    GetCutsceneController().BeginCutscene(true, false);
    ShowLetterbox(0.0f);
    if (EScene* scene = EScene::GetInstance())
        scene->FlyCameraToLocation(marker, mCutsceneTransitionTime, false, true);
    mCutscenePhase = 3;
    SetMusicLevel(0.4f);
}

void EMission04::EndSpawnCutscene()
{
    HideLetterbox(0.0f);
    GetCutsceneController().EndCutscene(true, mCutsceneTransitionTime);
    mCutscenePhase = 4;
}

// ---- Helpers ----

void EMission04::SetMusicLevel(float level)
{
    script::SetMusicLevel(level);
}

// One entry goes per call, and an id that is not in the list is ignored, so callers need not check
// first.
void EMission04::RemoveFirst(std::vector<int32_t>& list, int32_t id)
{
    const auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end())
        list.erase(it);
}

// ---- Save record ----

bool EMission04::SerializeTo(EArchive* archive)
{
    // The record carries no field names, so position alone identifies a value. SerializeFrom has
    // to read the same fields in the same order and types, and a new field must go into both at
    // the same place.
    if (!EMission::SerializeTo(archive))
        return false;
    for (float value :
         {mFreezeCountdownPart1, mFreezeCountdownPart2, mFreezeCountdownPart3, mFreezeCountdownPart4,
          mHint07Time, mHint08Time, mHint10Time, mHint11Time, mHint14Time})
        archive->WriteFloat(value);
    for (bool flag : {mNewUnitHintsDone, mHint00Done, mSquadInjured, mHint03Done, mHint04Done, mHint05Done,
                      mEvacuationStarted, mHint09Done, mHint12Done, mUnusedFlag, mHint15Done,
                      mCivilianInjured, mHint17Done, mMedicalSupplyDone, mPoliceSupplyDone, mDogSupplyDone})
        archive->WriteBool(flag);
    for (int32_t value : {mSupplyCountDoctor1, mSupplyCountDoctor2, mSupplyCountParamedicTeam1,
                          mSupplyCountParamedicTeam2, mSupplyCountShooter1, mSupplyCountShooter2,
                          mSupplyCountSharpshooter1, mSupplyCountSharpshooter2, mFailReason, mCutscenePhase})
        archive->WriteInt(value);
    for (float value : {mIntroCameraSpeed, mCutsceneTransitionTime, mCutsceneWaitingTime})
        archive->WriteFloat(value);
    archive->WriteBool(mSpawnCutsceneShown);
    // Fixed arrays are written without a count, so changing their length changes the record's
    // layout.
    for (int32_t id : mWolfSpawnPointIds)
        archive->WriteInt(id);
    archive->WriteBool(mSnowbankCleared);
    archive->WriteBool(mDogReleased);
    for (int32_t value :
         {mBuriedFound, mBuriedTotal, mCivilianInjuries, mHint17Count, mMaxDeadCivilian, mFlashGrenadeUnits,
          mAimedShotUnits, mHealerUnits, mParamedicUnits, mDogHandlerUnits})
        archive->WriteInt(value);
    archive->WriteBool(mFrostbitten);
    archive->WriteInt(mExposedCount);
    archive->WriteInt(mRescueTotal);
    for (float value : {mWolfAttackRadius, mSharpshooterRange, mBarkOnVehicleRadius, mWolfHurtFactor,
                        mShooterShotPower, mDeadWolfDisappearTime})
        archive->WriteFloat(value);
    archive->WriteInt(mEvacueesLeft);
    for (bool sprung : mTrapSprung)
        archive->WriteBool(sprung);
    archive->WriteFloat(mCountdownRemaining);
    archive->WriteBool(mAchievementWindowClosed);
    archive->WriteBool(mAchievementGranted);
    archive->WriteBool(mSnowFadeDone);
    for (float value : {mSnowStartIntensity, mSnowIntensity, mSnowDuration, mSnowElapsed})
        archive->WriteFloat(value);

    // Lists of varying length are preceded by their count, which the reader needs to know how many
    // entries follow.
    archive->WriteCount(static_cast<uint32_t>(mDogHandlers.size()));
    for (const DogHandlerPair& pair : mDogHandlers)
    {
        archive->WriteInt(pair.mDog);
        archive->WriteInt(pair.mHandler);
    }
    archive->WriteCount(static_cast<uint32_t>(mExposedPersons.size()));
    for (int32_t id : mExposedPersons)
        archive->WriteInt(id);
    archive->WriteCount(static_cast<uint32_t>(mPersonsToRescue.size()));
    for (int32_t id : mPersonsToRescue)
        archive->WriteInt(id);
    archive->WriteCount(static_cast<uint32_t>(mPackWolves.size()));
    for (const PackWolf& wolf : mPackWolves)
    {
        const float home[3] = {wolf.mHome.x, wolf.mHome.y, wolf.mHome.z};
        archive->WriteVector(home);
        archive->WriteString(wolf.mPack);
        archive->WriteBool(wolf.mReturning);
        archive->WriteFloat(wolf.mReturningTime);
        archive->WriteInt(wolf.mWolf);
    }
    archive->WriteCount(static_cast<uint32_t>(mSpawnedWolves.size()));
    for (const SpawnedWolf& wolf : mSpawnedWolves)
    {
        archive->WriteInt(wolf.mVictim);
        archive->WriteInt(wolf.mSpawnPoint);
        archive->WriteInt(wolf.mWolf);
        const float position[3] = {wolf.mPosition.x, wolf.mPosition.y, wolf.mPosition.z};
        archive->WriteVector(position);
        archive->WriteBool(wolf.mReturning);
        archive->WriteFloat(wolf.mReturningTime);
    }
    archive->WriteCount(static_cast<uint32_t>(mHelicopterOnlyObjects.size()));
    for (const HelicopterOnlyObject& record : mHelicopterOnlyObjects)
    {
        archive->WriteInt(record.mId);
        archive->WriteString(record.mArea);
    }
    return true;
}

bool EMission04::SerializeFrom(EArchive* archive)
{
    // The base class wrote its part first, so it has to be read first.
    if (!EMission::SerializeFrom(archive))
        return false;
    // Single reads are not checked one by one; the reader's state is tested before each list and
    // once more at the end.
    saverecord::Reader in(archive);
    for (float* value :
         {&mFreezeCountdownPart1, &mFreezeCountdownPart2, &mFreezeCountdownPart3, &mFreezeCountdownPart4,
          &mHint07Time, &mHint08Time, &mHint10Time, &mHint11Time, &mHint14Time})
        in.Float(*value);
    for (bool* flag :
         {&mNewUnitHintsDone, &mHint00Done, &mSquadInjured, &mHint03Done, &mHint04Done, &mHint05Done,
          &mEvacuationStarted, &mHint09Done, &mHint12Done, &mUnusedFlag, &mHint15Done, &mCivilianInjured,
          &mHint17Done, &mMedicalSupplyDone, &mPoliceSupplyDone, &mDogSupplyDone})
        in.Bool(*flag);
    for (int32_t* value :
         {&mSupplyCountDoctor1, &mSupplyCountDoctor2, &mSupplyCountParamedicTeam1,
          &mSupplyCountParamedicTeam2, &mSupplyCountShooter1, &mSupplyCountShooter2,
          &mSupplyCountSharpshooter1, &mSupplyCountSharpshooter2, &mFailReason, &mCutscenePhase})
        in.Int(*value);
    for (float* value : {&mIntroCameraSpeed, &mCutsceneTransitionTime, &mCutsceneWaitingTime})
        in.Float(*value);
    in.Bool(mSpawnCutsceneShown);
    for (int32_t& id : mWolfSpawnPointIds)
        in.Int(id);
    in.Bool(mSnowbankCleared);
    in.Bool(mDogReleased);
    for (int32_t* value :
         {&mBuriedFound, &mBuriedTotal, &mCivilianInjuries, &mHint17Count, &mMaxDeadCivilian,
          &mFlashGrenadeUnits, &mAimedShotUnits, &mHealerUnits, &mParamedicUnits, &mDogHandlerUnits})
        in.Int(*value);
    in.Bool(mFrostbitten);
    in.Int(mExposedCount);
    in.Int(mRescueTotal);
    for (float* value : {&mWolfAttackRadius, &mSharpshooterRange, &mBarkOnVehicleRadius, &mWolfHurtFactor,
                         &mShooterShotPower, &mDeadWolfDisappearTime})
        in.Float(*value);
    in.Int(mEvacueesLeft);
    for (bool& sprung : mTrapSprung)
        in.Bool(sprung);
    in.Float(mCountdownRemaining);
    in.Bool(mAchievementWindowClosed);
    in.Bool(mAchievementGranted);
    in.Bool(mSnowFadeDone);
    in.Float(mSnowStartIntensity);
    for (float* value : {&mSnowIntensity, &mSnowDuration, &mSnowElapsed})
        in.Float(*value);

    uint32_t count = 0;
    // The second argument matches the smallest size of one entry in bytes, here two ints of 4. It
    // has to follow any change to an entry's fields.
    in.CountOf(count, 8);
    if (!in.Ok())
        return false;
    // Entries are appended to what the lists already hold, so loading expects them to be empty.
    // The test in the loop stops at the first failed read.
    for (uint32_t k = 0; k < count && in.Ok(); ++k)
    {
        DogHandlerPair pair;
        in.Int(pair.mDog);
        in.Int(pair.mHandler);
        mDogHandlers.push_back(pair);
    }
    // The two lists must come in the order they were written, since nothing in the record tells
    // them apart.
    for (std::vector<int32_t>* list : {&mExposedPersons, &mPersonsToRescue})
    {
        in.CountOf(count, 4);
        if (!in.Ok())
            return false;
        for (uint32_t k = 0; k < count && in.Ok(); ++k)
        {
            int32_t id = 0;
            in.Int(id);
            list->push_back(id);
        }
    }
    // 25 is 12 for the vector, 4 for the length of an empty text, 1 for the bool and 4 each for
    // the float and the int.
    in.CountOf(count, 25);
    if (!in.Ok())
        return false;
    for (uint32_t k = 0; k < count && in.Ok(); ++k)
    {
        PackWolf wolf;
        in.Vector(wolf.mHome);
        in.Text(wolf.mPack);
        in.Bool(wolf.mReturning);
        in.Float(wolf.mReturningTime);
        in.Int(wolf.mWolf);
        mPackWolves.push_back(wolf);
    }
    // 29 is three ints (12), the vector (12), the bool (1) and the float (4).
    in.CountOf(count, 29);
    if (!in.Ok())
        return false;
    for (uint32_t k = 0; k < count && in.Ok(); ++k)
    {
        SpawnedWolf wolf;
        in.Int(wolf.mVictim);
        in.Int(wolf.mSpawnPoint);
        in.Int(wolf.mWolf);
        in.Vector(wolf.mPosition);
        in.Bool(wolf.mReturning);
        in.Float(wolf.mReturningTime);
        mSpawnedWolves.push_back(wolf);
    }
    // An int and the length of an empty text again make 8.
    in.CountOf(count, 8);
    if (!in.Ok())
        return false;
    for (uint32_t k = 0; k < count && in.Ok(); ++k)
    {
        HelicopterOnlyObject record;
        in.Int(record.mId);
        in.Text(record.mArea);
        mHelicopterOnlyObjects.push_back(record);
    }
    if (!in.Ok())
        return false;
    // the snow shows the start value until the next tick continues the
    // fade; a damaged record leaves the scene's snow as it was
    if (EScene* scene = EScene::GetInstance())
    {
        WeatherSnow& snow = scene->GetSnow();
        snow.SetIntensity(mSnowStartIntensity);
        snow.SetVisible(snow.GetIntensity() > 0.01f);
    }
    return true;
}
