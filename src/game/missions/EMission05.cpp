// Mission 5's state: the parameters, the map scan, the opening flight and
// the save record.

#include "game/missions/EMission05.h"
#include "game/missions/MissionActorIds.h"

#include "audio/EMusicManager.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWeatherLayers.h"
#include "game/missions/CampaignScriptNames.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EArchive.h"
#include "render/ParticleEffect.h"
#include "render/ParticleManager.h"
#include "render/RenderUtil.h"

#include <algorithm>
#include <initializer_list>

namespace m05names = scriptnames::m05;
using scriptnames::NameIs;

namespace
{

// The names' places in the mission's lists.
constexpr int32_t kObjSinkingShip = 0;
constexpr int32_t kObjHouseA2 = 1;
constexpr int32_t kObjHouseA3 = 2;
constexpr int32_t kObjHouseB2 = 3;
constexpr int32_t kObjHouseB3 = 4;
constexpr int32_t kObjExplosion = 5;
constexpr int32_t kObjShipEffect = 6;
// The first of four entries, 7 to 10, one for each sunken car in the order of vehicle names 0 to
// 3. That is why the whirlpool follows at 11.
constexpr int32_t kObjFirstCarEffect = 7;
constexpr int32_t kObjWhirlpool = 11;
// The first of three entries, 12 to 14, which fill mJumpIds[0] to mJumpIds[2].
constexpr int32_t kObjFirstJump = 12;
// Vehicle names 0 to 3 before it are the sunken cars, which ScanMap goes through by index.
constexpr int32_t kVehCollidingShip = 4;
// Names 0 to 2 before it belong to the persons on the ship.
constexpr int32_t kPersonHighriseA = 3;
constexpr int32_t kPersonHighriseB = 4;
// the drowning persons carry the names of their paths; the seventh is not
// counted
constexpr int32_t kCountedDrowning = 6;

// Bytes a list entry takes at least in the record.
constexpr int64_t kSunkenCarBytes = 13;
// Four bytes for the id and at least four for the name. The thirteen of a sunken car are these
// eight plus the effect's id and a flag of one byte.
constexpr int64_t kShipPersonBytes = 8;
constexpr int64_t kPairBytes = 8;
constexpr int64_t kIdBytes = 4;

} // namespace

EMission05::EMission05()
{
    SetMissionNumber(kMissionNumber);
}

EMission05::~EMission05()
{
    ParticleManager* particles = ParticleManager::GetInstance();
    if (particles != nullptr)
    {
        for (ParticleEffect* effect : mJumpSplashes)
            particles->DestroyEffect(effect);
        // the two splashes have no owner once the mission ends
        particles->DestroyEffect(mWhirlSplash);
        particles->DestroyEffect(mRammedSplash);
    }
    // The pointers are dropped even when the particle manager is already gone and nothing could be
    // destroyed.
    mJumpSplashes.clear();
    mWhirlSplash = nullptr;
    mRammedSplash = nullptr;
}

// ---- Start ----

void EMission05::Start()
{
    SetMissionNumber(kMissionNumber);
    EMission::Start();
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->PlaySoundtrack(BLString("5"), 0.0f, false);
    // Has to come before the timers and the camera flight, which take their seconds and speed from
    // the parameters.
    ReadParameters();
    ScanMap();
    // The sizes at the start are kept as numbers of their own and saved as such, apart from the
    // lists, so later changes to the lists do not alter them. They can be taken only after the
    // scan has filled the lists.
    mShipPersonsAtStart = static_cast<int32_t>(mShipPersons.size());
    mHighrisePersonsAtStart = static_cast<int32_t>(mHighrisePersons.size());

    StartTimer(m05names::kTimers[0], mHint02Time);
    StartTimer(m05names::kTimers[4], mHint06Time);
    StartTimer(m05names::kTimers[7], mHint17Time);
    StartTimer(m05names::kTimers[8], mHint18aTime);
    StartTimer(m05names::kTimers[5], mTimeCargoSinking);

    // the cutscene holds the timers just started until it ends
    GetCutsceneController().BeginCutscene(true, true);
    ShowLetterbox(0.0f);
    EScene* scene = EScene::GetInstance();
    // Without a scene there is no flight, but the cutscene has begun and its phase is still set to
    // 1.
    if (scene != nullptr)
        scene->PlayCameraPath(m05names::kCameraPath,
                              RenderUtil::GetInstance()->MetersToWorldUnits(mStartCameraSpeed), 0.0f);
    mCutscenePhase = 1;
    // The rain's strength at the start is kept beside mRainDuration and goes into the save record
    // with it.
    if (scene != nullptr)
        mRainStartIntensity = scene->GetRain().GetIntensity();
}

void EMission05::ReadParameters()
{
    MissionInfoReader& info = GetInfo();
    // When the file cannot be loaded, the members keep the values they had, and Start goes on with
    // those.
    if (!info.Load(kParameterFile))
        return;
    // every key is assigned; one the file lacks reads as 0
    mHint02Time = info.GetFloat("Hint02Time");
    mHint03Time = info.GetFloat("Hint03Time");
    mHint04Time = info.GetFloat("Hint04Time");
    mHint05Time = info.GetFloat("Hint05Time");
    mHint06Time = info.GetFloat("Hint06Time");
    mHint16Time = info.GetFloat("Hint16Time");
    mHint17Time = info.GetFloat("Hint17Time");
    mHint18aTime = info.GetFloat("Hint18aTime");
    mHint18bTime = info.GetFloat("Hint18bTime");
    mShipSinkingSpeed = info.GetFloat("SinkingSpeedOfTheSinkingShip");
    mBoatSinkingSpeed = info.GetFloat("SinkingSpeedOfTheFMB");
    mDrowningPathSpeed = info.GetFloat("DrowningPerson_ObjectPath01Speed");
    mWhirlPathSpeed = info.GetFloat("Wirl_ObjectPathSpeed");
    mWhirlPathAcceleration = info.GetFloat("Wirl_ObjectPathAcceleration");
    mTimeCargoSinking = info.GetFloat("TimeCargoSinking");
    mOuterRadius = info.GetFloat("OuterRadiusFMB");
    mInnerRadius = info.GetFloat("InnerRadiusFMB");
    mDriftSpeed = info.GetFloat("DriftSpeedFMB");
    mBoatRotationSpeed = info.GetFloat("SinkingFMBRotationSpeed");
    mBoatPitchSpeed = info.GetFloat("SinkingFMBPitchSpeed");
    // Kept in metres, also in the save record; Start converts it to world units when it begins the
    // flight.
    mStartCameraSpeed = info.GetFloat("StartCutscene_CameraSpeedInMeters");
    mCutsceneTransitionTime = info.GetFloat("TimeCutscene01TransitionTime");
    mCutsceneWaitingTime = info.GetFloat("TimeCutscene01WaitingTime");
    mSupplyCounterFLB = info.GetInt("SupplyCounterFLB");
    mSupplyCounterFMB = info.GetInt("SupplyCounterFMB");
    mSupplyCounterDiver = info.GetInt("SupplyCounterDiver");
    mRainDuration = info.GetFloat("TimeRainDuration");
}

void EMission05::ScanMap()
{
    // The order of the passes matters. Vehicles come before objects, because an effect is tied to
    // a car already listed, and houses come before persons, because a highrise person's entry
    // copies the house's id.
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    for (int32_t id : MissionActorIdsOfKind(kActorTrigger))
    {
        const EActor* trigger = scene->GetActor(id);
        // The loop runs on after a hit, so of several triggers with this name the last one stays.
        if (trigger != nullptr && NameIs(trigger->GetName(), m05names::kTriggers[0]))
            mHint08aTriggerId = id;
    }
    for (int32_t id : MissionActorIdsOfKind(kActorVirtualObject))
    {
        const EVirtualObject* area = scene->GetVirtualObject(id);
        if (area == nullptr)
            continue;
        if (NameIs(area->GetName(), m05names::kObjects[kObjWhirlpool]))
            mWhirlpoolId = id;
        for (int32_t n = 0; n < 3; ++n)
        {
            // The offset from the first jump name is the place in mJumpIds: a match with name 13
            // goes to mJumpIds[1].
            if (NameIs(area->GetName(), m05names::kObjects[kObjFirstJump + n]))
                mJumpIds[n] = id;
        }
    }
    for (int32_t id : MissionActorIdsOfKind(kActorVehicle))
    {
        EVehicle* vehicle = scene->GetVehicle(id);
        if (vehicle == nullptr)
            continue;
        // Counters are raised from what they hold and lists are added to, so the scan has to run
        // once on a fresh mission; a second run would count everything double.
        if (vehicle->GetFunctionType() == kRescueBoat)
            ++mRescueBoatsLeft;
        const BLWString& name = vehicle->GetName();
        for (int32_t n = 0; n < 4; ++n)
        {
            if (!NameIs(name, m05names::kVehicles[n]))
                continue;
            // The effect's id is not known yet. The object pass fills it in, and finds the car
            // again by the name kept here.
            SunkenCar car;
            car.mId = id;
            car.mName = name;
            mSunkenCars.push_back(car);
            ++mSunkenCarCount;
        }
        if (NameIs(name, m05names::kVehicles[kVehCollidingShip]))
        {
            mCollidingShipId = id;
            // The ship is held still on its path from the start, until its path is set going
            // again.
            vehicle->SetPathPaused(true);
        }
    }
    for (int32_t id : MissionActorIdsOfKind(kActorObject))
    {
        EGenericObject* object = scene->GetGenericObject(id);
        if (object == nullptr)
            continue;
        const BLWString& name = object->GetName();
        if (NameIs(name, m05names::kObjects[kObjSinkingShip]))
        {
            mSinkingShipId = id;
            // the ship leaves the ground as it sinks
            object->SetPlacement(0);
        }
        if (NameIs(name, m05names::kObjects[kObjExplosion]))
        {
            mExplosionObjects.push_back(id);
            // The explosion's effects are switched off while the map is read, and their ids are
            // kept for later. The ship's effects below are only listed and go on as they are.
            object->StopParticleEffect();
        }
        if (NameIs(name, m05names::kObjects[kObjShipEffect]))
            mShipEffects.push_back(id);
        for (int32_t n = 0; n < 4; ++n)
        {
            if (!NameIs(name, m05names::kObjects[kObjFirstCarEffect + n]))
                continue;
            // Effect n belongs to car name n: an object with name 9 is tied to the cars with
            // vehicle name 2. Should several objects have that name, the last one stays.
            for (SunkenCar& car : mSunkenCars)
            {
                if (NameIs(car.mName, m05names::kVehicles[n]))
                    car.mEffectId = id;
            }
        }
    }
    // The parts of the highrises are looked for in three kinds of actor, in this order, so a house
    // is preferred to an object of the same name.
    for (int32_t kind : {kActorHouse, kActorOpenHouse, kActorObject})
    {
        for (int32_t id : MissionActorIdsOfKind(kind))
        {
            const EGenericObject* house = scene->GetGenericObject(id);
            if (house == nullptr)
                continue;
            // Pairs each name's index with the member that takes the id, so that one loop serves
            // all four parts.
            const std::pair<int32_t, int32_t*> parts[] = {{kObjHouseA3, &mHouseA3Id},
                                                          {kObjHouseA2, &mHouseA2Id},
                                                          {kObjHouseB3, &mHouseB3Id},
                                                          {kObjHouseB2, &mHouseB2Id}};
            for (const auto& [index, member] : parts)
            {
                // a house part of that name found first stays
                if (*member == -1 && NameIs(house->GetName(), m05names::kObjects[index]))
                    *member = id;
            }
        }
    }
    for (int32_t id : MissionActorIdsOfKind(kActorPerson))
    {
        EPerson* person = scene->GetPerson(id);
        if (person == nullptr)
            continue;
        const BLWString& name = person->GetName();
        // Each ship person is listed with the name as well, and both go into the save record.
        for (int32_t n = 0; n < 3; ++n)
        {
            if (NameIs(name, m05names::kPersons[n]))
                mShipPersons.push_back({id, name});
        }
        // Both counters start at the number of divers on the map.
        if (person->CanDive())
        {
            ++mDiversUninjured;
            ++mDiversAlive;
            mDivers.push_back(id);
        }
        // Counts persons and not names, so two persons with the same path name make two.
        for (int32_t n = 0; n < kCountedDrowning; ++n)
        {
            if (NameIs(name, m05names::kPaths[n]))
                ++mDrowningTotal;
        }
        // Each person is tied to the third part of their house. If the pass above did not find
        // that part, the entry holds whatever the member held before.
        if (NameIs(name, m05names::kPersons[kPersonHighriseA]))
            mHighrisePersons.push_back({id, mHouseA3Id});
        if (NameIs(name, m05names::kPersons[kPersonHighriseB]))
            mHighrisePersons.push_back({id, mHouseB3Id});
    }
}

void EMission05::StartTimer(const BLString& name, float seconds)
{
    // Replaces a timer of the same name, so a second call starts it over with the new seconds.
    GetTimers().AddOrReplace(name, 1, seconds);
    GetTimers().MarkDone(name);
}

// ---- Helpers ----

bool EMission05::IsListedHighrise(int32_t id) const
{
    return std::any_of(mHighrisePersons.begin(), mHighrisePersons.end(),
                       [id](const HighrisePerson& pair) { return pair.mPerson == id; });
}

bool EMission05::IsListedShipPerson(int32_t id) const
{
    return std::any_of(mShipPersons.begin(), mShipPersons.end(),
                       [id](const ShipPerson& entry) { return entry.mId == id; });
}

// The pointer leads into mSunkenCars and is good only until that list grows or shrinks, so use it
// at once and do not keep it. Null means the vehicle is not one of the sunken cars.
EMission05::SunkenCar* EMission05::FindSunkenCar(int32_t id)
{
    const auto it = std::find_if(mSunkenCars.begin(), mSunkenCars.end(),
                                 [id](const SunkenCar& car) { return car.mId == id; });
    return it != mSunkenCars.end() ? &*it : nullptr;
}

// A kept pointer can outlive its effect, so the manager is asked whether the effect still exists
// before a caller may touch it. Gone, null and no manager all give null.
ParticleEffect* EMission05::LiveEffect(ParticleEffect* effect) const
{
    const ParticleManager* particles = ParticleManager::GetInstance();
    return effect != nullptr && particles != nullptr && particles->IsLive(effect) ? effect : nullptr;
}

ParticleEffect* EMission05::MakeSplash(const kit::Vector& at)
{
    ParticleManager* particles = ParticleManager::GetInstance();
    // Null when there is no manager or the effect cannot be made. The caller has to keep the
    // result in a member, because the destructor is what gives it back.
    ParticleEffect* effect =
        particles != nullptr ? particles->CreateEffect(m05names::kParticleEffect.GetText()) : nullptr;
    if (effect != nullptr)
        effect->SetPosition(at);
    return effect;
}

// ---- Save record ----

bool EMission05::SerializeTo(EArchive* archive)
{
    // The fields follow each other without names or tags, so SerializeFrom has to read them in
    // exactly this order and with the same types. A field added, moved or dropped here needs the
    // same change there, or all that follows is misread.
    if (!EMission::SerializeTo(archive))
        return false;
    for (int32_t id : {mSinkingShipId, mHint08aTriggerId, mCollidingShipId, mHouseA3Id, mHouseA2Id,
                       mHouseB3Id, mHouseB2Id, mWhirlpoolId, mJumpIds[0], mJumpIds[1], mJumpIds[2]})
        archive->WriteInt(id);
    for (float value : {mHint02Time, mHint03Time, mHint04Time, mHint05Time, mHint06Time, mTimeCargoSinking,
                        mHint16Time, mHint17Time, mHint18aTime, mHint18bTime})
        archive->WriteFloat(value);
    for (bool flag : {mNewUnitHintsDone, mHint00Done, mHint01Done, mHint07Done, mHint08aDone, mHint10Done,
                      mHint11Done, mHint14Done, mHint15Done, mDiverSupplyDone})
        archive->WriteBool(flag);
    for (int32_t value : {mSupplyCounterFLB, mSupplyCounterFMB, mSupplyCounterDiver})
        archive->WriteInt(value);
    archive->WriteBool(mObjectivesCreated);
    archive->WriteBool(mObjective06Removed);
    archive->WriteInt(mFailReason);
    archive->WriteBool(mObjective03Created);
    archive->WriteInt(mCutscenePhase);
    archive->WriteFloat(mStartCameraSpeed);
    archive->WriteBool(mShipCutsceneStarted);
    archive->WriteFloat(mCutsceneTransitionTime);
    archive->WriteFloat(mCutsceneWaitingTime);
    archive->WriteBool(mDiverDived);
    // Has its place in the record on both sides; taking it out on one of them would shift all that
    // follows by one integer.
    archive->WriteInt(mReservedInt);
    for (bool flag : {mCraneLifted, mShipPersonLifted, mShearsUsed, mShipSinking, mShipSunk})
        archive->WriteBool(flag);
    for (int32_t value : {mShipPersonsAtStart, mHighrisePersonsAtStart, mDrowningTotal})
        archive->WriteInt(value);
    archive->WriteFloat(mShipSinkingSpeed);
    archive->WriteInt(mLostInWater);
    archive->WriteInt(mHighriseDisappeared);
    for (float value : {mDrowningPathSpeed, mWhirlPathSpeed, mWhirlPathAcceleration, mBoatWhirlSpeed,
                        mBoatWhirlAcceleration})
        archive->WriteFloat(value);
    archive->WriteInt(mInjuredAtObjectives);
    archive->WriteBool(mFireBoatExtinguished);
    archive->WriteBool(mRescueLiftStepDone);
    archive->WriteInt(mLiftedPersonId);
    for (bool flag : {mHighriseABurntDown, mHighriseBBurntDown, mEquipmentInstalled})
        archive->WriteBool(flag);
    for (int32_t value : {mRescueBoatsLeft, mDiversUninjured, mDiversAlive, mMaxCivilDeaths, mMaxSquadDeaths,
                          mSunkenCarCount, mCarsSetDown, mCarsCutOpen, mDivesReachedCar})
        archive->WriteInt(value);
    // Read back at the same point in SerializeFrom, so it has to stay even where its value is not
    // used.
    archive->WriteBool(mReservedFlag);
    for (float value : {mOuterRadius, mInnerRadius, mDriftSpeed, mBoatSinkingSpeed})
        archive->WriteFloat(value);
    archive->WriteBool(mShipPersonsJumping);
    archive->WriteInt(mDiversLostInWhirl);
    archive->WriteBool(mShipEffectsStopped);
    archive->WriteBool(mRainFadeDone);
    // SerializeFrom reads these four one by one and not in a loop, because it sets the rain in
    // between; the order is the same.
    for (float value : {mRainStartIntensity, mRainIntensity, mRainDuration, mRainElapsed})
        archive->WriteFloat(value);
    for (bool flag : {mExplosionDone, mAchievementWindowClosed, mAchievementUnlockedHere})
        archive->WriteBool(flag);
    archive->WriteInt(mEvacuatingHighriseId);
    archive->WriteBool(mRammingRecorded);
    archive->WriteBool(mRammingTimerDone);
    archive->WriteInt(mRammedBoatId);
    archive->WriteBool(mHighriseBCaughtFire);
    archive->WriteBool(mHighriseACaughtFire);
    archive->WriteFloat(mBoatRotationSpeed);
    archive->WriteFloat(mBoatPitchSpeed);

    // An effect itself cannot be written, so the record only says whether it was still running.
    // One that is gone or finished gives false and is not made again on loading.
    const auto running = [this](ParticleEffect* effect)
    {
        ParticleEffect* live = LiveEffect(effect);
        return live != nullptr && !live->IsFinished();
    };
    archive->WriteBool(running(mWhirlSplash));
    archive->WriteBool(running(mRammedSplash));

    // Each list is written as its count followed by its entries, so an empty one is just a zero
    // count.
    archive->WriteCount(static_cast<uint32_t>(mSunkenCars.size()));
    for (const SunkenCar& car : mSunkenCars)
    {
        // Id, name, effect and flag: their least size is what kSunkenCarBytes stands for, so a new
        // field here changes that constant too.
        archive->WriteInt(car.mId);
        archive->WriteString(car.mName);
        archive->WriteInt(car.mEffectId);
        archive->WriteBool(car.mSetDown);
    }
    archive->WriteCount(static_cast<uint32_t>(mShipPersons.size()));
    for (const ShipPerson& entry : mShipPersons)
    {
        archive->WriteInt(entry.mId);
        archive->WriteString(entry.mName);
    }
    archive->WriteCount(static_cast<uint32_t>(mHighrisePersons.size()));
    for (const HighrisePerson& pair : mHighrisePersons)
    {
        archive->WriteInt(pair.mPerson);
        archive->WriteInt(pair.mHouse);
    }
    // Six plain id lists in a fixed order, which the loop at the end of SerializeFrom repeats.
    // Swapping two would go unnoticed on loading, because they all look alike in the record.
    for (const std::vector<int32_t>* list :
         {&mTriggerDrowning, &mWhirlExposed, &mDivers, &mSinkingBoats, &mExplosionObjects, &mShipEffects})
    {
        archive->WriteCount(static_cast<uint32_t>(list->size()));
        for (int32_t id : *list)
            archive->WriteInt(id);
    }
    return true;
}

bool EMission05::SerializeFrom(EArchive* archive)
{
    // The base class reads its part first, as it was written first; if that fails, nothing of this
    // mission is touched.
    if (!EMission::SerializeFrom(archive))
        return false;
    // The reader remembers a failure, so the long run of fields below is read without a test after
    // each one, and Ok is asked only where the values are about to be used.
    saverecord::Reader in(archive);
    // The list holds addresses, so the loop fills the members themselves.
    for (int32_t* id : {&mSinkingShipId, &mHint08aTriggerId, &mCollidingShipId, &mHouseA3Id, &mHouseA2Id,
                        &mHouseB3Id, &mHouseB2Id, &mWhirlpoolId, &mJumpIds[0], &mJumpIds[1], &mJumpIds[2]})
        in.Int(*id);
    for (float* value : {&mHint02Time, &mHint03Time, &mHint04Time, &mHint05Time, &mHint06Time,
                         &mTimeCargoSinking, &mHint16Time, &mHint17Time, &mHint18aTime, &mHint18bTime})
        in.Float(*value);
    for (bool* flag : {&mNewUnitHintsDone, &mHint00Done, &mHint01Done, &mHint07Done, &mHint08aDone,
                       &mHint10Done, &mHint11Done, &mHint14Done, &mHint15Done, &mDiverSupplyDone})
        in.Bool(*flag);
    for (int32_t* value : {&mSupplyCounterFLB, &mSupplyCounterFMB, &mSupplyCounterDiver})
        in.Int(*value);
    in.Bool(mObjectivesCreated);
    in.Bool(mObjective06Removed);
    in.Int(mFailReason);
    in.Bool(mObjective03Created);
    in.Int(mCutscenePhase);
    in.Float(mStartCameraSpeed);
    in.Bool(mShipCutsceneStarted);
    in.Float(mCutsceneTransitionTime);
    in.Float(mCutsceneWaitingTime);
    in.Bool(mDiverDived);
    in.Int(mReservedInt);
    for (bool* flag : {&mCraneLifted, &mShipPersonLifted, &mShearsUsed, &mShipSinking, &mShipSunk})
        in.Bool(*flag);
    for (int32_t* value : {&mShipPersonsAtStart, &mHighrisePersonsAtStart, &mDrowningTotal})
        in.Int(*value);
    in.Float(mShipSinkingSpeed);
    in.Int(mLostInWater);
    in.Int(mHighriseDisappeared);
    for (float* value : {&mDrowningPathSpeed, &mWhirlPathSpeed, &mWhirlPathAcceleration, &mBoatWhirlSpeed,
                         &mBoatWhirlAcceleration})
        in.Float(*value);
    in.Int(mInjuredAtObjectives);
    in.Bool(mFireBoatExtinguished);
    in.Bool(mRescueLiftStepDone);
    in.Int(mLiftedPersonId);
    for (bool* flag : {&mHighriseABurntDown, &mHighriseBBurntDown, &mEquipmentInstalled})
        in.Bool(*flag);
    for (int32_t* value :
         {&mRescueBoatsLeft, &mDiversUninjured, &mDiversAlive, &mMaxCivilDeaths, &mMaxSquadDeaths,
          &mSunkenCarCount, &mCarsSetDown, &mCarsCutOpen, &mDivesReachedCar})
        in.Int(*value);
    in.Bool(mReservedFlag);
    for (float* value : {&mOuterRadius, &mInnerRadius, &mDriftSpeed, &mBoatSinkingSpeed})
        in.Float(*value);
    in.Bool(mShipPersonsJumping);
    in.Int(mDiversLostInWhirl);
    in.Bool(mShipEffectsStopped);
    in.Bool(mRainFadeDone);
    in.Float(mRainStartIntensity);
    in.Float(mRainIntensity);
    // the rain shows the saved intensity at once, before the next frame
    EScene* scene = EScene::GetInstance();
    // Only a value that was really read may reach the scene; after a failed read the rain stays as
    // it is.
    if (in.Ok() && scene != nullptr)
        scene->GetRain().SetIntensity(mRainIntensity);
    in.Float(mRainDuration);
    in.Float(mRainElapsed);
    for (bool* flag : {&mExplosionDone, &mAchievementWindowClosed, &mAchievementUnlockedHere})
        in.Bool(*flag);
    in.Int(mEvacuatingHighriseId);
    in.Bool(mRammingRecorded);
    in.Bool(mRammingTimerDone);
    in.Int(mRammedBoatId);
    in.Bool(mHighriseBCaughtFire);
    in.Bool(mHighriseACaughtFire);
    in.Float(mBoatRotationSpeed);
    in.Float(mBoatPitchSpeed);

    // Held in locals, because the splashes can be made only once the ids of the whirlpool and the
    // boat are known to be read.
    bool whirlSplash = false;
    bool rammedSplash = false;
    in.Bool(whirlSplash);
    in.Bool(rammedSplash);
    // A record that broke off up to here ends the loading before any effect is made. Members
    // already filled keep their new values, so the mission should not be used after a false.
    if (!in.Ok())
        return false;
    // the whirlpool's splash stands at its centre, the rammed boat's at the
    // boat while it is there
    if (whirlSplash && scene != nullptr)
    {
        // Effects are made anew at their place and not taken up where they were. If the whirlpool
        // is not found its splash stands at the origin, while a missing boat gets none at all.
        const EVirtualObject* whirlpool = scene->GetVirtualObject(mWhirlpoolId);
        mWhirlSplash =
            MakeSplash(whirlpool != nullptr ? whirlpool->GetCenter() : kit::Vector(0.0f, 0.0f, 0.0f));
    }
    if (rammedSplash && scene != nullptr)
    {
        if (const EVehicle* boat = scene->GetVehicle(mRammedBoatId))
            mRammedSplash = MakeSplash(boat->GetPosition());
    }

    uint32_t count = 0;
    // The least size of an entry goes along with the count, so the two can be weighed against the
    // bytes there are: 10 cars need at least 130.
    in.CountOf(count, kSunkenCarBytes);
    // Entries are added and the lists are not cleared here, so a record has to be loaded into a
    // mission whose lists are still empty. The loop ends at the first failed read, whatever the
    // count says.
    for (uint32_t k = 0; k < count && in.Ok(); ++k)
    {
        SunkenCar car;
        in.Int(car.mId);
        in.Text(car.mName);
        in.Int(car.mEffectId);
        in.Bool(car.mSetDown);
        // An entry that broke off halfway is dropped, so the list holds only complete ones.
        if (in.Ok())
            mSunkenCars.push_back(car);
    }
    // The same variable serves for every list; each CountOf call sets it for the loop that
    // follows.
    in.CountOf(count, kShipPersonBytes);
    for (uint32_t k = 0; k < count && in.Ok(); ++k)
    {
        ShipPerson entry;
        in.Int(entry.mId);
        in.Text(entry.mName);
        if (in.Ok())
            mShipPersons.push_back(entry);
    }
    in.CountOf(count, kPairBytes);
    for (uint32_t k = 0; k < count && in.Ok(); ++k)
    {
        // The house's id is taken from the record and not looked up again, since SerializeFrom
        // does not call ScanMap.
        HighrisePerson pair;
        in.Int(pair.mPerson);
        in.Int(pair.mHouse);
        if (in.Ok())
            mHighrisePersons.push_back(pair);
    }
    for (std::vector<int32_t>* list :
         {&mTriggerDrowning, &mWhirlExposed, &mDivers, &mSinkingBoats, &mExplosionObjects, &mShipEffects})
    {
        in.CountOf(count, kIdBytes);
        for (uint32_t k = 0; k < count && in.Ok(); ++k)
        {
            int32_t id = -1;
            in.Int(id);
            if (in.Ok())
                list->push_back(id);
        }
    }
    // False when any list broke off. The entries read before that stay in the lists.
    return in.Ok();
}
