#pragma once
// EMission04: campaign mission 4, the winter rescue under a countdown. Snow
// falls at the start and fades out; persons lie buried in the snow (names
// beginning with "Versch"), wait on roofs ("pOnHouse", "T") or wander
// unnamed. Rescue dogs find the buried, a wheel loader clears the
// snowbanks that close three helicopter-only areas, and everybody in danger
// must be carried off the map before the freeze countdown runs out. When
// the last evacuee is seated or injured, the loaded prisoner transports
// drive to base and come back.
//
// Wolves roam the snowfield: packs of pack wolves ("WR1" to "WR4") stand
// in the map from the start, and a healthy civilian walking into a trap
// trigger ("TW1" to "TW5") wakes the matching spawn point, whose wolf runs
// along its spawn path and attacks him at its end. Each step an idle wolf
// attacks a person near it (civilians first, then squad members, then
// rescue dogs, whose handlers call them back), howls at vehicles near it,
// or walks home (pack wolves) or roams its own path (trap wolves). Dead
// wolves fade away and re-arm their trap; rescue dogs take no bite while
// their handler is unharmed (EMission04_Wolves.cpp).
//
// The mission keeps the persons it tracks by identifier; every use looks
// the object up again and skips it when it is gone. The countdown's text,
// the HUD dialogs and the achievement window go through the installed
// hooks. Main thread only.

#include "game/missions/EMission.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <vector>

class EActor;
class EGenericObject;
class EPerson;
class EVehicle;

class EMission04 : public EMission
{
public:
    static constexpr int32_t kMissionNumber = 4;
    static constexpr const char* kParameterFile = "mission04.xml";
    static constexpr uint32_t kNoWolfBiteAchievement = 6;
    // Vehicle function types the mission acts on.
    static constexpr int32_t kPoliceSW = 14;
    static constexpr int32_t kAmbulanceRHC = 22;
    static constexpr int32_t kAmbulanceRHF = 23;
    static constexpr int32_t kWheelLoader = 100;
    static constexpr int32_t kPoliceGTW = 300;
    // Object flags.
    static constexpr uint32_t kFlagPullable = 32;
    static constexpr uint32_t kFlagHidden = 0x2000;
    static constexpr uint32_t kFlagBulldozerCarryable = 0x8000;
    static constexpr uint32_t kFlagHelicopterOnly = 0x40000000;
    static constexpr uint32_t kFlagBit31 = 0x80000000u;
    // The wolf bite's damage kind and the dogs' resistance against it.
    static constexpr int32_t kWolfBite = 3;
    static constexpr float kDogBiteResistance = 100000.0f;
    // The objects, vehicles and persons an area's inside list takes.
    static constexpr int32_t kInsideMask = 26;
    // A snowbank, once cleared, takes this terrain class.
    static constexpr int32_t kClearedTerrainClass = 10;

    struct HelicopterOnlyObject
    {
        int32_t mId = -1;
        BLWString mArea;
    };
    struct DogHandlerPair
    {
        int32_t mDog = -1;
        int32_t mHandler = -1;
    };
    struct PackWolf
    {
        int32_t mWolf = -1;
        BLWString mPack;
        kit::Vector mHome{0.0f, 0.0f, 0.0f, 1.0f};
        bool mReturning = false;
        float mReturningTime = 0.0f;
    };
    struct SpawnedWolf
    {
        int32_t mWolf = -1;
        int32_t mSpawnPoint = -1;
        int32_t mVictim = -1;
        kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
        bool mReturning = false;
        float mReturningTime = 0.0f;
    };

    EMission04();
    ~EMission04() override = default;

    // ==== Hooks ====
    void Tick() override;
    int32_t GetResult() override;
    BLString GetFailReasonText() override;
    BLWString GetFailVideo() override;
    BLWString GetResultVideo(const MissionRating& rating) override;
    float GetRatingFactor() override { return 1.0f; }
    void OnTrigger(const BLWString& triggerName, EGenericObject* object) override;
    int32_t OnPathEndReached(EActor* path, EGenericObject* object) override;
    bool OnCameraPathFinished() override;
    int32_t OnActionStart(const char* className, const EActionInfo& info) override;
    int32_t OnActionFinished(const char* className, const EActionInfo& info) override;
    void OnCutsceneEnd() override;
    void OnTimer(const char* name, float interval) override;
    void OnVehicleArrived(EVehicle* vehicle) override;
    void OnSpawnedPerson(EPerson* person, const BLWString* pathName) override;
    void OnDogFound(EGenericObject* object) override;
    float GetShotDamage(EPerson* shooter, EPerson* target) override;
    float GetAimedShotRange(EPerson* shooter, EGenericObject* target) override;
    void OnUnloaded(EVehicle* vehicle, EGenericObject* object) override;
    void OnPutInCar(EGenericObject* object) override;
    bool CanSelect(EGenericObject* object) override { return object != nullptr; }
    bool CanDeselect(EGenericObject* object) override { return object != nullptr; }
    void OnAchievementWindowClosed() override { mAchievementWindowClosed = true; }
    void OnLetDownOnRope(EGenericObject* object) override;
    void OnPersonDied(EPerson* person) override;
    void OnPersonInjured(EGenericObject* person) override;
    void OnPersonHit(EGenericObject* person, int32_t kind) override;
    void OnPlanate(int32_t objectId, int32_t vehicleId) override;
    bool CanPlanate(int32_t objectId, int32_t vehicleId) override;
    bool CheckUnit(EGenericObject* unit) override;
    void OnWheelLoaderUnloaded(EGenericObject* unit) override;
    void Start() override;
    void OnStarted() override { CreateObjectives(); }
    // The base record, then the mission's 22 items.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // ==== The mission's own operations ====
    void CreateObjectives();
    void EndIntroCutscene();
    void StartSpawnCutscene(const BLString& marker);
    void EndSpawnCutscene();
    // The named area becomes freely accessible and the router learns it.
    void FreeArea(const BLWString& name);
    // The objects recorded for the area may be commanded by every unit
    // again; records whose object is gone stay.
    void ReleaseArea(const BLWString& name);
    // The wolves, each step after the base tick.
    void UpdatePackWolves();
    void UpdateSpawnedWolves();
    void RegisterSpawnedWolf(EGenericObject* object, int32_t spawnPointId);
    void ArmWolfTrap(int32_t victimId, int32_t spawnPointId);

    // The two howl countdowns (pack wolves, trap wolves): seconds until the
    // next howl, shared by every mission of the process and never saved.
    static float GetHowlCountdown(bool pack);
    static void SetHowlCountdown(bool pack, float seconds);

    // ==== Members, in the save record's terms ====
    float mFreezeCountdownPart1 = 30.0f;
    float mFreezeCountdownPart2 = 800.0f;
    float mFreezeCountdownPart3 = 1200.0f;
    float mFreezeCountdownPart4 = 1800.0f;
    float mHint07Time = 60.0f;
    float mHint08Time = 45.0f;
    float mHint10Time = 120.0f;
    float mHint11Time = 60.0f;
    // not read from the parameter file
    float mHint14Time = 240.0f;
    bool mNewUnitHintsDone = false;
    bool mHint00Done = false;
    bool mSquadInjured = false;
    bool mHint03Done = false;
    bool mHint04Done = false;
    bool mHint05Done = false;
    bool mEvacuationStarted = false;
    bool mHint09Done = false;
    bool mHint12Done = false;
    // never set; saved
    bool mUnusedFlag = false;
    bool mHint15Done = false;
    bool mCivilianInjured = false;
    bool mHint17Done = false;
    bool mMedicalSupplyDone = false;
    bool mPoliceSupplyDone = false;
    bool mDogSupplyDone = false;
    int32_t mSupplyCountDoctor1 = 1;
    int32_t mSupplyCountDoctor2 = 2;
    int32_t mSupplyCountParamedicTeam1 = 1;
    int32_t mSupplyCountParamedicTeam2 = 2;
    int32_t mSupplyCountShooter1 = 3;
    int32_t mSupplyCountShooter2 = 3;
    int32_t mSupplyCountSharpshooter1 = 5;
    int32_t mSupplyCountSharpshooter2 = 5;
    // 0 none, 1 frostbitten, 2 too many units injured, 3 too many dead
    int32_t mFailReason = 0;
    int32_t mMaxDeadCivilian = 8;
    // counted at start, minus the injured
    int32_t mFlashGrenadeUnits = 0;
    int32_t mAimedShotUnits = 0;
    int32_t mHealerUnits = 0;
    int32_t mParamedicUnits = 0;
    int32_t mDogHandlerUnits = 0;
    // 0 none, 1 intro path, 3 spawn cutscene camera move, 4 its ending
    int32_t mCutscenePhase = 0;
    float mIntroCameraSpeed = 3.0f;
    float mCutsceneTransitionTime = 3.0f;
    float mCutsceneWaitingTime = 2.0f;
    bool mSpawnCutsceneShown = false;
    int32_t mWolfSpawnPointIds[5] = {-1, -1, -1, -1, -1};
    bool mSnowbankCleared = false;
    bool mDogReleased = false;
    bool mFrostbitten = false;
    int32_t mBuriedFound = 0;
    int32_t mBuriedTotal = 0;
    int32_t mCivilianInjuries = 0;
    int32_t mHint17Count = 5;
    int32_t mExposedCount = 0;
    int32_t mRescueTotal = 0;
    // world units (6, 5 and 6 metres)
    float mWolfAttackRadius = 300.0f;
    float mSharpshooterRange = 250.0f;
    float mBarkOnVehicleRadius = 300.0f;
    float mWolfHurtFactor = 0.15f;
    float mShooterShotPower = 700.0f;
    float mDeadWolfDisappearTime = 5.0f;
    // -1 once the evacuation started; may fall below
    int32_t mEvacueesLeft = 0;
    bool mTrapSprung[5] = {false, false, false, false, false};
    float mCountdownRemaining = 0.0f;
    bool mAchievementWindowClosed = false;
    bool mAchievementGranted = false;
    bool mSnowFadeDone = false;
    float mSnowStartIntensity = 0.0f;
    float mSnowIntensity = 0.0f;
    float mSnowDuration = 90.0f;
    float mSnowElapsed = 0.0f;
    std::vector<DogHandlerPair> mDogHandlers;
    std::vector<PackWolf> mPackWolves;
    std::vector<SpawnedWolf> mSpawnedWolves;
    std::vector<HelicopterOnlyObject> mHelicopterOnlyObjects;
    // may hold an identifier twice; removals take the first
    std::vector<int32_t> mExposedPersons;
    std::vector<int32_t> mPersonsToRescue;

private:
    void ReadParameters();
    void ScanPersons();
    void ScanAreas();
    void ScanSpawnPoints();
    void StartEvacuation();
    void UpdateSnow();
    // Counts the person's unit kind up or down by the first test it passes.
    void CountUnit(const EPerson& person, int32_t delta);
    // Returns true when a supply hint played.
    bool CheckSupplies(const EPerson& person);
    void Hint(const char16_t* name) { PlayHint(BLWString(name)); }
    void StartTimer(const BLString& name, float seconds, bool repeating = false);
    bool IsObjectiveDone(const char* id) const;
    static void SetMusicLevel(float level);
    static void RemoveFirst(std::vector<int32_t>& list, int32_t id);

    // ---- The wolves (EMission04_Wolves.cpp)
    // The last candidate of each kind near a wolf.
    struct WolfTargets
    {
        EPerson* mCivilian = nullptr;
        EPerson* mSquad = nullptr;
        EPerson* mDog = nullptr;
    };
    WolfTargets FindTargets(EGenericObject& wolf) const;
    void AddPackWolf(EPerson& wolf);
    void Attack(EGenericObject& wolf, EGenericObject& target, bool dog);
    void HowlAt(EGenericObject& wolf, EGenericObject& vehicle);
    // -1 with no vehicle near, else the number of reachable ones howled at.
    int32_t HowlAtVehicles(EGenericObject& wolf);
    static void CallDogBack(EPerson& handler, EPerson& dog);
    void DefendDogFromPack(EPerson& dog);
    void DefendDogFromTrapWolf(EPerson& dog);
    // The injured handler's dog takes bites again.
    void UnprotectDogOf(const EPerson& handler);
    // A dog handler left a car or linked a person.
    void PairDogHandler(const char* className, const EActionInfo& info);
};
