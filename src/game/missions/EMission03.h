#pragma once
// EMission03: campaign mission 3, the disaster site. A car blocks a road and
// the objects behind it stay out of use until it is towed or lifted away; the
// right-hand side of the map (names beginning with "rechts_") stays out of
// use until a pontoon bridge is installed. A gas pipe leaks and a power line
// sparks until engineers shut them off, persons lie trapped under debris for
// the crane, a person waits in a stuck cable-car cabin that drops after a
// countdown unless a jump cushion is ready, and the burning hotel collapses
// in a cutscene once it has burned down. Injured units and destroyed
// vehicles count down supply counters that call reserve vehicles in, and
// losing every unit of a needed kind loses the mission.
//
// The map's actors are found by name when the mission starts (ignoring case)
// and kept by identifier; every use looks the object up again and skips the
// step when it is gone. The cutscenes, the cabin, the gas and power hazards,
// the hotel dust and the collapse live in EMission03_Cutscenes.cpp. The HUD,
// the achievement window and the supervisor go through the installed hooks.
// Main thread only.

#include "game/missions/EMission.h"

#include <cstdint>
#include <map>
#include <vector>

class EGenericObject;
class EPerson;
class EVehicle;

// The script's names: map objects compared ignoring case, timers, camera
// path and markers, sounds.
namespace mission03
{
inline constexpr const char16_t* kBlockingCar = u"blockingcar01";
inline constexpr const char16_t* kGasSwitch = u"gas_elektroswitch";
inline constexpr const char16_t* kGasPipe = u"gaspipe";
inline constexpr const char16_t* kPowerSwitch = u"rechts_elektroswitch";
inline constexpr const char16_t* kSparks = u"rechts_electrosparks";
inline constexpr const char16_t* kStartDust = u"cs1_dust";
inline constexpr const char16_t* kDust = u"dust";
inline constexpr const char16_t* kDebris = u"debris";
inline constexpr const char16_t* kPieces[3] = {u"piece1", u"piece2", u"piece3"};
inline constexpr const char16_t* kWaves[5] = {u"particle_wave1", u"particle_wave2", u"particle_wave3",
                                              u"particle_wave4", u"particle_wave5"};
inline constexpr const char16_t* kCabin = u"gondelhouse";
inline constexpr const char16_t* kHotel = u"rechts_hotel";
inline constexpr const char16_t* kHotelBurning = u"rechts_hotel_burning";
inline constexpr const char16_t* kRuin = u"crash_ruin";
inline constexpr const char16_t* kCabinPerson = u"g1";
inline constexpr const char16_t* kRightSide = u"rechts_";
inline constexpr const char* kBlockedAreaName = "ign_area_block";
inline constexpr const char* kHotelArea = "hotelarea1";
inline constexpr const char* kGasTrigger = "gasdamagearea";
inline constexpr const char* kPowerTrigger = "electrodamagearea";
inline constexpr const char* kCameraPath = "cutscene";
inline constexpr const char* kCabinMarker = "gondelcamera";
inline constexpr const char* kHotelMarker = "hotelcamera";
inline constexpr const char* kTimerOpening = "Timer_CutSceneMissionStartStart";
inline constexpr const char* kTimerCabinCountdown = "Timer_CabinCountdown";
inline constexpr const char* kTimerCabinDrop = "Timer_CutSceneCabinDrop";
inline constexpr const char* kTimerCabin = "Timer_CutSceneCabin";
inline constexpr const char* kTimerDust = "Timer_UpdateDust";
inline constexpr const char* kTimerPhases[5] = {"Timer_CSPhase1", "Timer_CSPhase2", "Timer_CSPhase3",
                                                "Timer_CSPhase4", "Timer_CSPhase5"};
inline constexpr const char16_t* kGasSound = u"mod:Audio/FX/destruction/gas_m03.wav";
inline constexpr const char16_t* kDustSound =
    u"mod:Audio/FX/destruction/mission_building_before_breakdown.wav";
inline constexpr const char16_t* kBreakdown2Sound =
    u"mod:Audio/FX/destruction/mission_building_breakdown2.wav";
inline constexpr const char16_t* kBreakdownSound = u"mod:Audio/FX/destruction/mission_building_breakdown.wav";
inline constexpr const char16_t* kCeilingSound = u"mod:Audio/FX/destruction/mission_tunnel_ceiling.wav";
} // namespace mission03

class EMission03 : public EMission
{
public:
    static constexpr int32_t kMissionNumber = 3;
    static constexpr const char* kParameterFile = "mission03.xml";
    // Object flags the mission sets and clears.
    static constexpr uint32_t kFlagUsable = 4;
    static constexpr uint32_t kFlagTrapped = 0x800;
    static constexpr uint32_t kFlagIgnored = 0x40000000;
    static constexpr uint32_t kFlagGasPipe = 0x80000000u;
    // Kind masks of the area queries: objects, vehicles and persons; only
    // vehicles and persons.
    static constexpr int32_t kBlockedAreaMask = 26;
    static constexpr int32_t kHotelAreaMask = 24;
    // Vehicle function types.
    static constexpr int32_t kTypeCrane = 1;
    static constexpr int32_t kTypeBoat = 2;
    static constexpr int32_t kTypeEngineerTruck = 3;
    static constexpr int32_t kTypeRescueTruck = 7;
    static constexpr int32_t kTypeTankEngine = 8;
    static constexpr int32_t kTypeEmergencyDoctor = 21;
    static constexpr int32_t kTypeDogVan = 23;
    static constexpr int32_t kTypeAmbulance = 24;
    // The engineers' way to the gas switch: command type and its arguments.
    static constexpr int32_t kGasSwitchCommand = 37;
    static constexpr uint32_t kCabinAchievement = 4;
    // The cabin person's flag value: waiting in the cabin, and otherwise.
    static constexpr int32_t kFlagValueWaiting = 1;
    static constexpr int32_t kFlagValueNormal = 2;
    // Push on the first pieces of the collapse, and how far above the
    // piece's centre it acts.
    static constexpr float kPiecePush = 50000.0f;
    static constexpr float kPiecePushRaise = 1000.0f;
    static constexpr float kShakeDuration = 10000.0f;
    static constexpr float kShakeStrength = 10.0f;
    // The first archive version whose mission record holds the blocked area.
    static constexpr int32_t kFirstVersionWithBlockedArea = 288;
    static constexpr int32_t kHintTimes = 16;
    static constexpr int32_t kHintFlags = 19;
    static constexpr int32_t kCollapsePhases = 5;

    EMission03();
    ~EMission03() override = default;

    // ==== Hooks ====
    void Start() override;
    void OnStarted() override {}
    void Tick() override { EMission::Tick(); }
    int32_t GetResult() override;
    BLString GetFailReasonText() override;
    BLWString GetFailVideo() override;
    BLWString GetResultVideo(const MissionRating& rating) override;
    float GetRatingFactor() override { return 1.0f; }
    void OnTrigger(const BLWString& triggerName, EGenericObject* object) override;
    bool OnCameraPathFinished() override;
    int32_t OnActionStart(const char* className, const EActionInfo& info) override;
    int32_t OnActionFinished(const char* className, const EActionInfo& info) override;
    void OnCutsceneCameraDone() override;
    void OnCutsceneEnd() override;
    void OnCommandAfter(const BLString& command, EGenericObject* unit, EGenericObject* target) override;
    void OnTimer(const char* name, float interval) override;
    // A reserve vehicle's arrival is a hint; the crew is not told.
    void OnVehicleArrived(EVehicle* vehicle) override;
    void OnPersonInjured(EGenericObject* person) override;
    void OnVehicleDestroyed(EVehicle* vehicle) override;
    void OnObjectHalfBurned(EGenericObject* object) override;
    void OnObjectBurnedDown(EGenericObject* object) override;
    void OnDebrisTouched(EGenericObject* object) override;
    void OnPullAttached(EGenericObject* object) override;
    void OnDebrisAttached(EGenericObject* object) override;
    void OnMineDisarmed(EPerson* person, EGenericObject* object) override;
    // The base record, then the mission's eleven items.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // ==== Steps (EMission03_Cutscenes.cpp) ====
    // The objectives, once the opening flight is over.
    void SetObjectives();
    void StartOpening();
    // The wait is over: the camera path starts.
    void StartOpeningFlight();
    void EndOpening();
    void StartCabinCutscene();
    void EndCabinCutscene();
    // The cabin falls with its person unless the person is safe.
    void DropCabin();
    void StartHotelCollapse();
    // Phases 1 to 5 of the collapse; 6 closes the screen to black.
    void RunCollapsePhase(int32_t phase);
    void UpdateDust();
    // The dust rises again after min + (max - min) x a random share.
    void StartDustTimer();
    // An engineer finished at the gas or the power switch.
    void ShutOffGas();
    void ShutOffPower();
    // The blocking car is gone: the blocked area may be used again.
    void ReleaseBlockedArea();

    // The flag value the mission gave the person (kFlagValueNormal unless it
    // waits in the cabin).
    int32_t GetPersonFlagValue(int32_t personId) const;

    // ==== Members, in the save record's terms ====
    // saved
    int32_t mBlockingCarId = -1;
    int32_t mGasSwitchId = -1;
    int32_t mGasPipeId = -1;
    int32_t mGasSoundHandle = -1;
    int32_t mPowerSwitchId = -1;
    int32_t mSparksId = -1;
    int32_t mCabinId = -1;
    int32_t mCabinPersonId = -1;
    std::vector<int32_t> mBlockedRight;
    std::vector<int32_t> mBlockedArea;
    int32_t mHotelId = -1;
    int32_t mHotelBurningId = -1;
    int32_t mRuinId = -1;
    std::vector<int32_t> mStartDust;
    std::vector<int32_t> mDebris;
    std::vector<int32_t> mDust;
    std::vector<int32_t> mPieces[3];
    std::vector<int32_t> mWaves[kCollapsePhases];
    float mHint02Time = 180.0f;
    float mHint03Time = 120.0f;
    float mHint04Time = 60.0f;
    float mHint05Time = 60.0f;
    float mHint07Time = 90.0f;
    float mHint08Time = 60.0f;
    float mHint09Time = 240.0f;
    float mHint10Time = 260.0f;
    float mHint11Time = 60.0f;
    float mHint12Time = 240.0f;
    float mHint13Time = 60.0f;
    float mHint17Time = 300.0f;
    float mHint17bTime = 120.0f;
    float mHint19Time = 360.0f;
    float mHint20Time = 60.0f;
    float mHint21Time = 230.0f;
    float mCountdownCabinPerson = 360.0f;
    float mHotelMinDustRestart = 20.0f;
    float mHotelMaxDustRestart = 30.0f;
    bool mNewUnitHintsDone = false;
    bool mHint00Done = false;
    bool mHint01Done = false;
    bool mHint02Done = false;
    bool mHint03Done = false;
    bool mHint04Done = false;
    bool mHint05Done = false;
    bool mHint06Done = false;
    bool mHint07Done = false;
    bool mHint08Done = false;
    bool mHint09Done = false;
    bool mHint10Done = false;
    bool mHint11Done = false;
    bool mHint12Done = false;
    bool mHint13Done = false;
    bool mHint17Done = false;
    bool mHint18Done = false;
    bool mHint19Done = false;
    bool mHint20Done = false;
    bool mHint21Done = false;
    int32_t mSupplyCountEngineer = 0;
    int32_t mSupplyCountRescueDogLeader = 0;
    int32_t mSupplyCountFirefighters = 0;
    int32_t mSupplyCountDoctor = 0;
    int32_t mSupplyCountParamedic = 0;
    int32_t mSupplyCountTLF = 0;
    int32_t mSupplyCountRW = 0;
    int32_t mSupplyCountBLF = 0;
    int32_t mSupplyCountBKF = 0;
    int32_t mSupplyCounterRTW = 2;
    bool mStarted = false;
    // 0 none, 1 no unit left for a needed task, 2 too many deaths
    int32_t mFailReason = 0;
    int32_t mFailedNumDeadPersons = 6;
    int32_t mInjuredAtStart = 0;
    // 0 none, 1 opening path, 2 camera to the cabin, 3 camera back from the
    // cabin, 4 camera to the hotel
    int32_t mPhase = 0;
    bool mInStartCutscene = false;
    float mCutSceneMissionStartCamSpeed = 5.0f;
    float mCutSceneMissionStartWaitOnStart = 2.0f;
    bool mInCabinCutscene = false;
    float mCutSceneCabinStartCameraTransitionTime = 1.0f;
    float mCutSceneCabinStartDropTime = 2.0f;
    float mCutSceneCabinDuration = 5.0f;
    bool mInHotelCutscene = false;
    float mCutSceneHotelStartCameraTransitionTime = 1.0f;
    float mCutSceneHotelEndBlackTime = 3.0f;
    float mCutSceneHotelPhaseTime[kCollapsePhases] = {0.5f, 0.5f, 1.0f, 3.0f, 2.0f};
    float mUseTimeEngineerDeactivateGas = 10.0f;
    float mUseTimeEngineerShutdownPowerline = 10.0f;
    bool mGasOff = false;
    bool mPowerOff = false;
    bool mCabinPersonSafe = false;
    float mCabinPersonInjureEnergy = 0.15f;
    int32_t mTrappedTotal = 0;
    int32_t mTrappedRemaining = 0;
    int32_t mDoctors = 0;
    int32_t mParamedics = 0;
    int32_t mDogHandlers = 0;
    int32_t mFirefighters = 0;
    int32_t mEngineers = 0;
    int32_t mTankEngines = 0;
    // derived, not saved: the flag values the mission set, by person
    // identifier (rebuilt after a load from the cabin person's state)
    std::map<int32_t, int32_t> mPersonFlagValues;

private:
    void ReadParameters();
    void ScanVehicles();
    void ScanPersons();
    void ScanOpenHouses();
    void ScanHouses();
    void ScanObjects();
    void ScanAreas();
    void PutPersonIntoCabin();
    void StartTimers();
    // Flags a "rechts_" object as ignored and records it; false for any
    // other name.
    bool BlockIfRight(EGenericObject& object);
    // The supply counter falls for a loss of its kind; at 0 the hint plays
    // and the first waiting reserve vehicle of the kind is sent in.
    void CountSupply(int32_t& counter, const char16_t* hint, int32_t reserveType);
    // Whether counters "Burning Houses" and "Burning Objects" add up above 0.
    bool SomethingBurns() const;
    bool IsObjectiveDone(const char* id) const;
    void SetObjectiveDone(const char* id, bool done);
    void Hint(const char16_t* name) { PlayHint(BLWString(name)); }
    // Plays the hint once: nothing when the flag is set, else sets it.
    bool HintOnce(bool& flag, const char16_t* name);
    void StartTimer(const char* name, float seconds);
    static void SetMusicLevel(float level);
    // The effect of every object of the list starts.
    static void StartEffects(const std::vector<int32_t>& list);
    static void EnablePhysics(const std::vector<int32_t>& list);
    // The hazard's injury or explosion of what entered the area.
    void HarmInGasArea(EGenericObject& object);
    void HarmInPowerArea(EGenericObject& object);
    void RemoveTrigger(const char* name);
    void FinishCollapse();
    void RebuildFlagValues();

    EGenericObject* ObjectById(int32_t id) const;
    EPerson* PersonById(int32_t id) const;
};
