#pragma once
// EMission05: campaign mission 5, the harbour disaster. A ship sinks with
// three persons aboard ("SCHIFFertrunkener1" to "3"), a second ship
// ("collidingShip") sails its path and rams a boat, up to four cars lie sunk
// in the harbour ("sunkencar1" to "4"): divers find them, a crane sets them
// down and shears cut them open. A whirlpool ("strudel") pulls boats and
// divers down, persons drown in the water ("ertrunkener01" to "06") and two
// high-rise houses burn with a person in each ("highriseAp", "highriseBp").
//
// This file pair holds the state, the parameters, the map scan, the opening
// flight and the save record (EMission05.cpp); the objectives and the
// result (EMission05_Result.cpp); the timers, cutscenes, triggers and the
// unit hooks with the supply reserves (EMission05_Hooks.cpp); what the
// mission does to its world by itself each tick and on path, movement and
// fire events: the sinking ship and its jumping persons, the whirlpool, the
// rammed boat, the burning high-rises and the fading rain
// (EMission05_World.cpp).
//
// The mission keeps its actors by identifier; every use looks the actor up
// again and passes over one that is gone. Main thread only.

#include "game/missions/EMission.h"

#include <cstdint>
#include <vector>

class EFireObject;
class ParticleEffect;

class EMission05 : public EMission
{
public:
    static constexpr int32_t kMissionNumber = 5;
    static constexpr const char* kParameterFile = "mission05.xml";
    static constexpr uint32_t kHarbourAchievement = 5;
    // Vehicle function types the mission acts on.
    static constexpr int32_t kCrane = 1;
    static constexpr int32_t kEquipmentCarrier = 2;
    static constexpr int32_t kDiverReserve = 7;
    static constexpr int32_t kFireBoat = 10;
    static constexpr int32_t kRescueBoat = 12;
    static constexpr int32_t kBoatReserve = 13;
    static constexpr int32_t kRopeHelicopter = 102;
    // The equipment kind of the shears.
    static constexpr int32_t kShears = 2;

    struct SunkenCar
    {
        int32_t mId = -1;
        BLWString mName;
        // the object that carries the car's bubbles, -1 none
        int32_t mEffectId = -1;
        bool mSetDown = false;
    };
    struct ShipPerson
    {
        int32_t mId = -1;
        BLWString mName;
    };
    struct HighrisePerson
    {
        int32_t mPerson = -1;
        // the upper part of the house the person is in
        int32_t mHouse = -1;
    };

    EMission05();
    ~EMission05() override;

    // ==== Hooks ====
    void Start() override;
    void OnStarted() override {}
    int32_t GetResult() override;
    BLString GetFailReasonText() override;
    BLWString GetFailVideo() override;
    BLWString GetResultVideo(const MissionRating& rating) override;
    float GetRatingFactor() override { return 1.0f; }
    void OnTimer(const char* name, float interval) override;
    void OnTrigger(const BLWString& triggerName, EGenericObject* object) override;
    bool OnCameraPathFinished() override;
    void OnCutsceneEnd() override;
    void OnCommandAfter(const BLString& command, EGenericObject* unit, EGenericObject* target) override;
    int32_t OnActionStart(const char* className, const EActionInfo& info) override;
    int32_t OnActionFinished(const char* className, const EActionInfo& info) override;
    void OnVehicleArrived(EVehicle* vehicle) override;
    void OnVehicleDestroyed(EVehicle* vehicle) override;
    void OnPersonDied(EPerson* person) override;
    void OnPersonInjured(EGenericObject* person) override;
    void OnBoatUnloaded(EGenericObject* boat) override;
    bool GetSpawnOverride(ESpawnPoint* point, EPrototype* prototype, int32_t& terrainClass) override;
    void OnAchievementWindowClosed() override { mAchievementWindowClosed = true; }
    // The base record, then members 1 to 101, the two splash flags and the
    // lists. A record whose counts do not fit what is left fails the load.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // ==== The world script (EMission05_World.cpp) ====
    // The base, then the sinking ship, the whirlpool's vehicles and divers,
    // the boats sinking in it, the rammed boat and the rain.
    void Tick() override;
    int32_t OnTag(EGenericObject* owner, const char* tag) override;
    int32_t OnPathEndReached(EActor* path, EGenericObject* object) override;
    // The colliding ship rams the first fire or rescue boat in its way.
    int32_t GetPathMode(EGenericObject* mover, EActor* met, int32_t step) override;
    bool CanIgnite(EGenericObject* owner, EFireObject* fire) override;
    void OnObjectBurnedDown(EGenericObject* object) override;
    void UpdateSinkingShip();
    void UpdateWhirlVehicles();
    void UpdateWhirlDivers();
    void UpdateSinkingBoats();
    void UpdateRammedVehicle();
    void UpdateRain();
    // The rammed boat explodes once the ramming timer ran out.
    void ExplodeRammedBoat();
    // A vertical line from 10 units above to 10 below the person meets the
    // object.
    bool IsStandingOn(int32_t personId, int32_t objectId) const;
    // The last existing fire object with an outer radius that is not burning
    // catches fire.
    static void IgniteObject(EGenericObject* object);
    void ScheduleInjuries(int32_t housePart);
    void ScheduleDeaths(int32_t housePart);
    // Everyone aboard the boat, passengers first, dies with it and leaves
    // the world.
    void RemovePersonsAboard(EVehicle* boat);

    // ==== The mission's own operations ====
    void AddObjectives();
    // The gate of the victory: false while the achievement this run
    // unlocked still shows its window.
    bool CheckAchievement();
    void EndOpeningFlight();
    void StartShipFlight();
    void EndShipFlight();
    // The correction counter: persons the mission itself removed or hurt
    // since the last result evaluation. It belongs to this run of the
    // mission and is not saved.
    int32_t GetCorrectionCounter() const { return mCorrectionCounter; }
    void AddCorrection() { ++mCorrectionCounter; }

    // ==== Members, in the save record's order ====
    int32_t mSinkingShipId = -1;
    // kept, not used further
    int32_t mHint08aTriggerId = -1;
    int32_t mCollidingShipId = -1;
    int32_t mHouseA3Id = -1;
    int32_t mHouseA2Id = -1;
    int32_t mHouseB3Id = -1;
    int32_t mHouseB2Id = -1;
    int32_t mWhirlpoolId = -1;
    int32_t mJumpIds[3] = {-1, -1, -1};
    float mHint02Time = 60.0f;
    float mHint03Time = 90.0f;
    float mHint04Time = 10.0f;
    float mHint05Time = 30.0f;
    float mHint06Time = 45.0f;
    float mTimeCargoSinking = 360.0f;
    float mHint16Time = 30.0f;
    float mHint17Time = 120.0f;
    float mHint18aTime = 90.0f;
    float mHint18bTime = 60.0f;
    bool mNewUnitHintsDone = false;
    bool mHint00Done = false;
    bool mHint01Done = false;
    bool mHint07Done = false;
    bool mHint08aDone = false;
    bool mHint10Done = false;
    bool mHint11Done = false;
    bool mHint14Done = false;
    bool mHint15Done = false;
    bool mDiverSupplyDone = false;
    int32_t mSupplyCounterFLB = 1;
    int32_t mSupplyCounterFMB = 1;
    int32_t mSupplyCounterDiver = 1;
    bool mObjectivesCreated = false;
    bool mObjective06Removed = false;
    // 0 none, 1 no diver fit, 2 too many dead, 3 no rescue boat left
    int32_t mFailReason = 0;
    bool mObjective03Created = false;
    // 0 none, 1 opening flight, 3 ship flight, 4 ship cutscene over
    int32_t mCutscenePhase = 0;
    float mStartCameraSpeed = 3.0f;
    bool mShipCutsceneStarted = false;
    float mCutsceneTransitionTime = 5.0f;
    float mCutsceneWaitingTime = 12.0f;
    bool mDiverDived = false;
    int32_t mReservedInt = 0;
    bool mCraneLifted = false;
    bool mShipPersonLifted = false;
    bool mShearsUsed = false;
    bool mShipSinking = false;
    bool mShipSunk = false;
    int32_t mShipPersonsAtStart = 0;
    int32_t mHighrisePersonsAtStart = 0;
    int32_t mDrowningTotal = 0;
    float mShipSinkingSpeed = 20.0f;
    int32_t mLostInWater = 0;
    int32_t mHighriseDisappeared = 0;
    float mDrowningPathSpeed = 1.0f;
    float mWhirlPathSpeed = 35.0f;
    float mWhirlPathAcceleration = 0.6f;
    float mBoatWhirlSpeed = 14.0f;
    float mBoatWhirlAcceleration = 0.2f;
    int32_t mInjuredAtObjectives = 0;
    bool mFireBoatExtinguished = false;
    bool mRescueLiftStepDone = false;
    int32_t mLiftedPersonId = -1;
    bool mHighriseABurntDown = false;
    bool mHighriseBBurntDown = false;
    bool mEquipmentInstalled = false;
    int32_t mRescueBoatsLeft = 0;
    int32_t mDiversUninjured = 0;
    int32_t mDiversAlive = 0;
    int32_t mMaxCivilDeaths = 8;
    int32_t mMaxSquadDeaths = 3;
    int32_t mSunkenCarCount = 0;
    int32_t mCarsSetDown = 0;
    int32_t mCarsCutOpen = 0;
    int32_t mDivesReachedCar = 0;
    bool mReservedFlag = false;
    float mOuterRadius = 1500.0f;
    float mInnerRadius = 750.0f;
    float mDriftSpeed = 1.0f;
    float mBoatSinkingSpeed = 14.0f;
    bool mShipPersonsJumping = false;
    int32_t mDiversLostInWhirl = 0;
    bool mShipEffectsStopped = false;
    bool mRainFadeDone = false;
    float mRainStartIntensity = 0.0f;
    float mRainIntensity = 0.0f;
    float mRainDuration = 60.0f;
    float mRainElapsed = 0.0f;
    bool mExplosionDone = false;
    bool mAchievementWindowClosed = false;
    bool mAchievementUnlockedHere = false;
    int32_t mEvacuatingHighriseId = -1;
    bool mRammingRecorded = false;
    bool mRammingTimerDone = false;
    int32_t mRammedBoatId = -1;
    bool mHighriseBCaughtFire = false;
    bool mHighriseACaughtFire = false;
    float mBoatRotationSpeed = 0.5f;
    float mBoatPitchSpeed = 2.0f;

    // The splashes of the boats sinking in the whirlpool and of the rammed
    // boat, and the water splashes of the jumps (not saved). The mission
    // owns them: the destructor destroys all of them.
    ParticleEffect* mWhirlSplash = nullptr;
    ParticleEffect* mRammedSplash = nullptr;
    std::vector<ParticleEffect*> mJumpSplashes;

    std::vector<SunkenCar> mSunkenCars;
    std::vector<ShipPerson> mShipPersons;
    std::vector<HighrisePerson> mHighrisePersons;
    std::vector<int32_t> mTriggerDrowning;
    std::vector<int32_t> mWhirlExposed;
    std::vector<int32_t> mDivers;
    std::vector<int32_t> mSinkingBoats;
    std::vector<int32_t> mExplosionObjects;
    std::vector<int32_t> mShipEffects;

private:
    void ReadParameters();
    void ScanMap();
    void StartTimer(const BLString& name, float seconds);
    void Hint(const char16_t* name) { PlayHint(BLWString(name)); }
    void Supervisor(const char16_t* key) { PlaySupervisor(BLWString(key)); }
    // Counts a diver lost to the supply row; true when it sent the reserve.
    bool CountDiverSupply();
    bool IsObjectiveDone(const char* id);
    bool IsListedHighrise(int32_t id) const;
    bool IsListedShipPerson(int32_t id) const;
    SunkenCar* FindSunkenCar(int32_t id);
    // Live splash handles only: one the particle manager let go is null.
    ParticleEffect* LiveEffect(ParticleEffect* effect) const;
    static ParticleEffect* MakeSplash(const kit::Vector& at);

    int32_t mCorrectionCounter = 0;
};
