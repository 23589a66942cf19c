#pragma once
// EMission02: campaign mission 2, the town on fire. Houses burn one after
// another and the fire jumps between them as sparks; threatened houses are
// evacuated, persons stand on burning roofs, two persons hang from the
// burning station, a cat sits on a tree, an injured and contaminated person
// lies in building 04 and ill persons become contaminated one after another.
//
// The map's objects are found by name when the mission starts (names
// compared ignoring case, the later of two equal names wins) and kept by
// identifier; every use looks the object up again and skips the step when
// it is gone. The incidents answer the world's own notices (a fire object
// that ignites, an object that burns down, actions, tags, spawned persons,
// commands) and live in EMission02_Incidents.cpp. Main thread only.

#include "game/missions/EMission.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <map>
#include <vector>

class EActor;
class EGenericObject;
class EOpenHouse;
class EPerson;
class ESpawnPoint;
class EVehicle;

class EMission02 : public EMission
{
public:
    static constexpr int32_t kMissionNumber = 2;
    static constexpr const char* kParameterFile = "mission02.xml";
    // Equipment values a person holds.
    static constexpr int32_t kRescueShears = 2;
    static constexpr int32_t kChainsaw = 4;
    // Vehicle function types.
    static constexpr int32_t kTurntableLadder = 6;
    static constexpr int32_t kAirlift = 102;
    static constexpr int32_t kContaminationBiological = 2;
    static constexpr uint32_t kCatAchievement = 3;
    // Person flags the mission writes.
    static constexpr uint32_t kFlagScriptHidden = 0x80000000u;
    static constexpr uint32_t kFlagCatOnTree = 0x2000u;
    static constexpr uint32_t kFlagCountsAsVictim = 0x1000000u;
    // The tree can be cut with a chainsaw.
    static constexpr uint32_t kFlagCuttable = 0x200u;
    // The eight sparks 01, 03, 04, 06, 07, 08, 09 and 10, in the order of
    // their tables.
    static constexpr int32_t kSparks = 8;

    // A person on a roof: the house it stands on, -1 until bound.
    struct RoofPerson
    {
        int32_t mPerson = -1;
        BLWString mName;
        int32_t mHouse = -1;
        bool operator==(const RoofPerson&) const = default;
    };
    // A person named "ill": used once contaminated.
    struct IllPerson
    {
        int32_t mPerson = -1;
        bool mUsed = false;
        bool operator==(const IllPerson&) const = default;
    };

    EMission02();
    ~EMission02() override = default;

    // ==== Hooks ====
    void Start() override;
    void OnStarted() override;
    void Tick() override { EMission::Tick(); }
    float GetRatingFactor() override { return 1.0f; }
    // The intro's flight is over (EMission02_Cutscenes.cpp).
    bool OnCameraPathFinished() override;
    int32_t OnActionStart(const char* className, const EActionInfo& info) override;
    int32_t OnActionFinished(const char* className, const EActionInfo& info) override;
    int32_t OnActionAborted(const char* className, const EActionInfo& info) override
    {
        (void)className, (void)info;
        return 0;
    }
    int32_t OnTag(EGenericObject* owner, const char* tag) override;
    bool CanEvacuate(bool& allowed, EGenericObject* house) override;
    void OnCommandAfter(const BLString& command, EGenericObject* unit, EGenericObject* target) override;
    bool CanIssueCommand(const BLString& command, EGenericObject* unit, EGenericObject* target) override;
    bool IsCommandAvailable(const BLString& command, EGenericObject* unit) override;
    // The incident timers: sparks, meows, illness, the hanging persons.
    void OnTimer(const char* name, float interval) override;
    void OnSpawnedPerson(EPerson* person, const BLWString* pathName) override;
    bool CanIgnite(EGenericObject* owner, EFireObject* fire) override;
    void OnObjectBurnedDown(EGenericObject* object) override;
    // The base record, then the mission's eleven items.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // ==== Procedures of the incidents and the timers ====
    bool IgniteFireObjectByName(EGenericObject* object, const char16_t* fireName);
    void IgniteLastFireObject(EGenericObject* object);
    // A vertical trace through the person's position meets the house.
    bool IsStandingOn(int32_t personId, int32_t houseId) const;
    void OpenEvacuationSpawn(int32_t spawnPointId);
    void StartEvacuation(int32_t unitId, int32_t spawnPointId);
    void PlaceEvacuee(EPerson* person, EGenericObject* house, bool evacuated);
    void ContaminateIllPerson();
    void RevealHangingPerson(int32_t which);
    void DropHangingPerson(int32_t which);
    // The sparks timer of table index 0..7 carries the fire over.
    void CarrySparks(int32_t index);
    void CatMeows();
    // Started when a station building or the old house catches fire; the
    // camera flights of the cutscenes (EMission02_Cutscenes.cpp).
    void StartStationCutscene(int32_t which);
    void StartExplosionCutscene();

    // ==== Members, in the order of the save record ====
    // saved: parameters
    float mHint03Time = 30.0f;
    float mHint04Time = 120.0f;
    float mHint09Time = 90.0f;
    float mHint10Time = 30.0f;
    float mHint13Time = 60.0f;
    float mHint14Time = 75.0f;
    float mHint24Time = 90.0f;
    float mJumper01WaitingTime = 20.0f;
    float mJumper02WaitingTime = 20.0f;
    float mHangingPersonRescueTime = 30.0f;
    float mHangingPersonFallDownTime = 60.0f;
    float mCatMeowsTimeInterval = 50.0f;
    float mMinContaminationTime = 30.0f;
    float mMaxContaminationTime = 60.0f;
    float mSpark01Time = 10.0f;
    float mSpark03Time = 10.0f;
    float mSpark04Time = 10.0f;
    float mSpark06Time = 10.0f;
    float mSpark07Time = 10.0f;
    float mSpark08Time = 10.0f;
    float mSpark09Time = 10.0f;
    float mSpark10Time = 10.0f;
    float mMissionFinishedTime = 3.0f;
    // saved: one-time hints and music
    bool mNewUnitHintsDone = false;
    bool mHintSquadInjuredDone = false;
    bool mHintSquadVehicleLostDone = false;
    bool mHintEnergyLowDone = false;
    bool mHintContaminatedInjuredDone = false;
    bool mHintCivilInjuriesDone = false;
    bool mHintCivilDeathsDone = false;
    bool mHintFirstInjuryDone = false;
    bool mHealContaminatedOrdered = false;
    bool mEvacMusicDone = false;
    bool mCivilCarMusicDone = false;
    // saved: supply counters
    int32_t mSupplyPolice = 3;
    int32_t mSupplyDoctor = 2;
    int32_t mSupplyParamedic = 2;
    int32_t mSupplyFireman = 3;
    int32_t mSupplyType24 = 2;
    int32_t mSupplyType6 = 1;
    int32_t mSupplyType7 = 2;
    int32_t mSupplyType16 = 1;
    int32_t mSupplyType4 = 2;
    int32_t mSupplyType102 = 1;
    bool mType24Sent = false;
    // saved: result state
    int32_t mFailReason = 0;
    int32_t mDoctorCount = 0;
    int32_t mParamedicCount = 0;
    int32_t mPoliceCount = 0;
    int32_t mFiremanCount = 0;
    int32_t mMaxDeadCivilians = 5;
    int32_t mMaxDeadSquads = 4;
    int32_t mVehicleCount21 = 0;
    int32_t mVehicleCount24 = 0;
    int32_t mVehicleCount6 = 0;
    int32_t mVehicleCount7 = 0;
    int32_t mVehicleCount16 = 0;
    int32_t mVehicleCount17 = 0;
    int32_t mVehicleCount4 = 0;
    int32_t mVehicleCount102 = 0;
    int32_t mCutsceneState = 0;
    // saved: cutscenes
    float mIntroCameraSpeed = 5.0f;
    float mStation9TransitionTime = 4.0f;
    float mStation9WaitingTime = 3.0f;
    float mStation9PersonVisibleTime = 3.0f;
    float mFinalTransitionTime = 4.0f;
    bool mOutroStarted = false;
    bool mMissionFinished = false;
    float mExplodingHouseTransitionTime = 4.0f;
    float mExplodingHouseWaitingTime = 4.0f;
    float mBlackScreenDuration = 2.0f;
    bool mPendingHint19 = false;
    bool mPendingHint20 = false;
    // saved: the 66 bound objects, -1 when the map has none
    int32_t mRoofHouseIds[2] = {-1, -1};
    int32_t mSourceHouseIds[2] = {-1, -1};
    int32_t mCatId = -1;
    int32_t mCatTreeId = -1;
    int32_t mCatPlatformId = -1;
    int32_t mRescueLadderId = -1;
    int32_t mPerson04Id = -1;
    int32_t mBuilding04Id = -1;
    int32_t mConvoySpawnId = -1;
    int32_t mHangingPersonIds[2] = {-1, -1};
    int32_t mJumpPadHouseIds[2] = {-1, -1};
    int32_t mStationIds[2] = {-1, -1};
    int32_t mStationExplosionIds[2] = {-1, -1};
    int32_t mEvacHouseIds[4] = {-1, -1, -1, -1};
    int32_t mEvacSpawnIds[4] = {-1, -1, -1, -1};
    int32_t mOldHouse2Id = -1;
    int32_t mBankId = -1;
    int32_t mSparksEffectIds[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t mSparksSourceIds[kSparks] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t mSparksTargetIds[kSparks] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t mOldHouseId = -1;
    int32_t mRuinId = -1;
    int32_t mOldGlassId = -1;
    int32_t mNewGlassId = -1;
    int32_t mBurningRuinId = -1;
    int32_t mBarricadeId = -1;
    int32_t mHouseExplosionIds[5] = {-1, -1, -1, -1, -1};
    // saved: the rest
    std::vector<int32_t> mOldStateObjects;
    std::vector<int32_t> mNewStateObjects;
    int32_t mVictim1 = -1;
    int32_t mVictim2 = -1;
    int32_t mCivilInjuriesForHint = 6;
    int32_t mCivilDeathsForHint = 3;
    int32_t mExtraInjured = 0;
    bool mShearsFetched = false;
    bool mRoofPersonAirlifted = false;
    bool mSourceFireStarted = false;
    bool mCatRescued = false;
    bool mBuilding04Secured = false;
    bool mHanging1Saved = false;
    bool mHanging2Saved = false;
    bool mEvac1Done = false;
    bool mEvac2Done = false;
    bool mEvac3Done = false;
    bool mEvac4Done = false;
    int32_t mEvac1Count = 0;
    int32_t mEvac2Count = 0;
    int32_t mEvac3Count = 0;
    int32_t mEvac4Count = 0;
    int32_t mPeoplePerEvacHouse = 0;
    bool mHint04TimerStarted = false;
    int32_t mContaminatedTotal = 0;
    int32_t mConvoyCount = 0;
    int32_t mTrucksForHint = 1;
    int32_t mTrucksForEnd = 6;
    float mIllLifeDrain = 2.0f;
    bool mSkipObjective1 = false;
    std::vector<RoofPerson> mRoofPersons;
    std::vector<IllPerson> mIllPersons;
    bool mCatLost = false;
    bool mPerson04Revealed = false;
    bool mStation1CutsceneStarted = false;
    bool mStation2CutsceneStarted = false;
    bool mEvac1Burning = false;
    bool mEvac2Burning = false;
    bool mEvac3Burning = false;
    bool mEvac4Burning = false;
    bool mOldHouseBurning = false;
    bool mBankBurning = false;
    bool mSparks01Started = false;
    bool mSparks03Started = false;
    bool mSparks04Started = false;
    bool mSparks06Started = false;
    bool mSparks07Started = false;
    bool mSparks09Started = false;
    bool mSparks10Started = false;
    bool mSparks08Started = false;
    bool mExplosionCutsceneStarted = false;

    // Held by a script (bit 0 of its state word): the word says released and
    // one hold goes.
    void ReleaseScriptHold(EPerson& person);

    // The members of evacuation house 1..4 (index 0..3).
    bool& EvacDone(int32_t index);
    bool& EvacBurning(int32_t index);
    int32_t& EvacCount(int32_t index);
    // The started flag and duration of the sparks of table index 0..7.
    bool& SparksStarted(int32_t index);
    float SparksTime(int32_t index) const;

private:
    void ReadParameters();
    void BindVehicles();
    void BindPersons();
    void BindOpenHouses();
    void BindHouses();
    void BindObjects();
    void BindPointsAndAreas();

    // The sparks of table index i begin at the owner's fire object.
    void BeginSparks(int32_t index);
    bool SparksEffectsExist(int32_t index) const;
    void SetSparksEffects(int32_t index, bool on);
    void HurtRoofPersons(int32_t houseId, bool burnedDown);
    void LoseCat();
    void RevealPerson04();
    void StartTimer(const char* name, float seconds);
    void Hint(const char16_t* name) { PlayHint(BLWString(name)); }

    // Look-ups; null when the object is gone or the identifier is -1.
    static EGenericObject* ObjectById(int32_t id);
    static EPerson* PersonById(int32_t id);
    static EVehicle* VehicleById(int32_t id);
    static EOpenHouse* OpenHouseById(int32_t id);
    static ESpawnPoint* SpawnPointById(int32_t id);
};
