#pragma once
// EMissionTutorial: mission 20, the campaign's tutorial. It runs on its own
// training map and finds the map's actors by name when it starts (names
// compared ignoring case, some by prefix), keeping only their identifiers.
// The player is led through camera control, a fire exercise and a rescue
// exercise, while scripted units keep the map alive: six helicopters and
// three cars shuttle squads, two cranes carry stones, a bulldozer shovels,
// a rescue dog searches, a diver dives and shooters practise on a range.
//
// Everything is driven by the mission hooks (path ends, action starts and
// ends, tags, timers, camera moves) and by the tick. The tutorial keeps the
// mission's cutscene mode on from its start to its end, so the controller
// only asks its result: 1 once the tutorial is completed. Its windows (the
// notice dialogs, the HUD's sliding windows, the command bar's highlight)
// are reached through MissionHooks and InterfaceHooks. Main thread only.

#include "game/missions/EMission.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class EActor;
class EGenericObject;
class EHouse;
class EPerson;
class EVehicle;

class EMissionTutorial : public EMission
{
public:
    static constexpr int32_t kMissionNumber = 20;
    static constexpr const char* kParameterFile = "tutorial.xml";
    // Instruction boxes stand at half the screen width minus this.
    static constexpr float kInstructionLeft = 310.0f;
    // A camera objective is met once the camera moved this far.
    static constexpr float kCameraObjectiveDistance = 10.0f;
    // The heading the zoom objective turns the camera to (degrees).
    static constexpr float kSteeredHeading = 270.0f;
    // Marker pulse: level units per second of frame time, and its range.
    static constexpr float kPulseRate = 0.3f;
    static constexpr float kPulseLow = 0.5f;
    static constexpr float kPulseHigh = 0.9f;
    // The raised position of a flight target: SnapToGround's offset.
    static constexpr float kFlightHeight = 150.0f;
    // Background scenes.
    static constexpr float kHeliTurnaround = 11.0f;
    static constexpr float kSekBoardingDelay = 30.0f;
    static constexpr float kShotRange = 9000.0f;
    static constexpr float kDogDigTime = 8.0f;
    static constexpr float kDiveTime = 6.0f;
    static constexpr float kBulldozerPause = 5.0f;
    static constexpr int32_t kDogPaths = 5;

    // The map objects the tutorial keeps by identifier, in their saved
    // order.
    enum Named : int32_t
    {
        kDogLeader,
        kDog,
        kDogDigEffect,
        kCrane1,
        kCrane2,
        kStoneDest1Left,
        kStoneDest1Right,
        kStoneDest2Left,
        kStoneDest2Right,
        kBulldozer,
        kFireCar,
        kBurningHouse,
        kCoolableHouse,
        kDiver,
        kStreetCar,
        kStreetDummy,
        kStreetFireDepartment,
        kStreetHeli,
        kLandingMarker,
        kStreetMarker,
        kTecRescue1Car,
        kTecRescue2Car,
        kPoliceCar,
        kIntroHeliDest,
        kHeliRescue1Dest,
        kHeliRescue2Dest,
        kHeliSekDest,
        kHeliTecRescue1Dest,
        kHeliTecRescue2Dest,
        kHeliPoliceDest,
        kNamedCount
    };
    // The six background helicopters.
    enum Heli : int32_t
    {
        kHeliRescue1,
        kHeliRescue2,
        kHeliSek,
        kHeliTecRescue1,
        kHeliTecRescue2,
        kHeliPolice,
        kHeliCount
    };

    struct ShooterRecord
    {
        int32_t mShooter = 0;
        int32_t mVisibleTarget = 0;
        int32_t mHiddenTarget = 0;
    };
    struct GroupRecord
    {
        int32_t mPerson = 0;
        kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    };
    struct HeliRecord
    {
        int32_t mId = -1;
        kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    };

    EMissionTutorial();
    // Shows the sliding windows' buttons that the tutorial hid again.
    ~EMissionTutorial() override;

    // ==== Hooks ====
    // The base start, the parameters, then the actors bound by name, the
    // letterbox and cutscene mode.
    void Start() override;
    // The tutorial notice waits for the player's answer again.
    void OnStarted() override;
    void Tick() override;
    // 0 until completed; then LeaveTutorial and 1. Never 2.
    int32_t GetResult() override;
    BLString GetFailReasonText() override { return BLString("UNKNOWN"); }
    BLWString GetFailVideo() override { return BLWString(u"UNKNOWN"); }
    BLWString GetResultVideo(const MissionRating& rating) override
    {
        return GetSupervisorResultKey(rating.mTotal);
    }
    float GetRatingFactor() override { return 1.0f; }
    void OnTrigger(const BLWString& triggerName, EGenericObject* object) override
    {
        (void)triggerName, (void)object;
    }
    void OnCommandAfter(const BLString& command, EGenericObject* unit, EGenericObject* target) override
    {
        (void)command, (void)unit, (void)target;
    }
    // Always 0.
    int32_t OnPathEndReached(EActor* path, EGenericObject* object) override;
    // Continues the running camera stage; answers true.
    bool OnCameraPathFinished() override;
    int32_t OnActionStart(const char* className, const EActionInfo& info) override;
    // A helicopter's arrival answers the negation of its arrival step.
    int32_t OnActionFinished(const char* className, const EActionInfo& info) override;
    // Always 1.
    int32_t OnTag(EGenericObject* owner, const char* tag) override;
    // Resets the shooting range's targets; always false.
    bool CanShootAt(EPerson* shooter, EGenericObject* target, const kit::Vector& position) override;
    bool IsCursorLocked() override { return true; }
    // The steps' timers, then the hint repetitions.
    void OnTimer(const char* name, float interval) override;
    // Both always true; they drive the selection steps.
    bool CanSelect(EGenericObject* object) override;
    bool CanDeselect(EGenericObject* object) override;
    void OnPersonTreated(EPerson* patient) override;
    // The command filters that keep the player on the steps.
    bool IsCommandAvailable(const BLString& command, EGenericObject* unit) override;
    bool CanIssueCommand(const BLString& command, EGenericObject* unit, EGenericObject* target) override;
    // The fire engine's and the street fire engine's crews.
    void OnVehicleCrew(EVehicle* vehicle, std::vector<BLWString>& crew) override;
    // The base record, the tutorial's fifteen items, then the persons and
    // vehicles the steps keep from being selected (a unit's own record
    // leaves that flag out). Reading sets the cutscene mode; the automatic
    // extinguishing is not part of it.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // ==== Steps ====
    void StartIntro();
    void EndIntro();
    void BeginCameraTraining();
    void ReturnCameraForRotation();
    void BeginRotateObjective();
    void BeginFireTrainingArea();
    void BeginAccidentTrainingArea();
    void BeginFinalCutscene();
    void EndFinalCutscene();
    // The last fire object with fuel that is not burning is ignited and
    // the object marked with flag 128.
    static void IgniteHouse(EGenericObject* object);
    void SendStreetHelicopter();
    void EndFireAreaIntro();
    void EndAccidentAreaIntro();
    // Ends the session (at the controller's next frame) when the game's
    // notice was confirmed.
    void LeaveTutorial();
    // The last burning fire object with fuel of the object is put out.
    static void ExtinguishLastFire(EGenericObject* object);
    // All four camera switches off and their pending amounts 0.
    static void SwitchCameraControlsOff();

    // ==== Background scenes ====
    // Each answers whether the helicopter's queue was left alone.
    bool OnRescue1HeliArrived();
    bool OnRescue2HeliArrived();
    bool OnSekHeliArrived();
    bool OnTecRescue1HeliArrived();
    bool OnTecRescue2HeliArrived();
    bool OnPoliceHeliArrived();
    void DriveTecRescue1Car(bool start);
    void DriveTecRescue2Car(bool start);
    void DrivePoliceCar(bool start);
    void MoveNextStone(int32_t craneId);
    void UpdateShooters();

    // ==== State, for the HUD and the tests ====
    int32_t GetNamedId(Named which) const { return mNamed[which]; }
    const HeliRecord& GetHeli(Heli which) const { return mHelis[which]; }
    int32_t GetCameraStage() const { return mCameraStage; }
    void SetCameraStage(int32_t stage) { mCameraStage = stage; }
    bool IsCompleted() const { return mCompleted; }
    void SetCompleted(bool completed) { mCompleted = completed; }
    bool IsAutoExtinguishing() const { return mAutoExtinguish; }
    void SetAutoExtinguish(bool on) { mAutoExtinguish = on; }
    // A step's timer: created (mode 1 one-shot, 0 repeating) and started.
    void StartTimer(const char* name, int32_t mode, float seconds);
    // The hint repetition of a step: repeating, 1 second at first.
    void StartHintRepetition(const char* name);
    // The marker pulse's direction lives for the program run.
    static bool IsPulseRising();
    static void SetPulseRising(bool rising);

    // ==== Members (see the save record for what is kept) ====
    float mObjectiveMoveCameraXYTime = 20.0f;
    float mObjectiveRotateCameraTime = 7.0f;
    float mObjectiveMoveCameraZTime = 7.0f;
    float mStartCutscene02Time = 10.0f;
    float mStartCutscene03Time = 5.0f;
    float mHint08Delay = 7.0f;
    float mBurningHouseExtinguishTime = 4.0f;
    float mCoolableHouseCoolingTime = 10.0f;
    float mShooterMinShootInterval = 8.0f;
    float mShooterIntervalFactor = 1.1f;
    float mFinalCutsceneTime = 8.0f;
    bool mFireCarArrived = false;
    // progress of the steps, in their saved order
    bool mAwaitFirstHose = false;
    bool mFirstHoseTaken = false;
    bool mAwaitSecondHose = false;
    bool mSecondHoseTaken = false;
    bool mStreetHeliArrived = false;
    bool mStreetHeliSelected = false;
    bool mStreetHeliLanded = false;
    bool mStreetHeliEmptied = false;
    bool mShearsTaken = false;
    bool mCarOpened = false;
    bool mDummyLifted = false;
    bool mDummyUnloaded = false;
    bool mDummyTreated = false;
    bool mDummyStabilised = false;
    bool mDummyLiftedAgain = false;
    bool mParamedicBoarded = false;
    bool mCompleted = false;
    bool mWatchCameraMove = false;
    bool mWatchCameraRotate = false;
    bool mWatchCameraZoom = false;
    bool mFirefighterChosen = false;
    bool mDoctorChosen = false;
    bool mParamedicChosen = false;
    int32_t mCameraStage = 0;
    float mIntroCameraSpeed;
    float mTransitionTimes[6] = {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f};
    int32_t mLastDogPath = -1;
    bool mCrane1Direction = true;
    bool mCrane2Direction = true;
    bool mFireCarSelected = false;
    bool mFireCarEmptied = false;
    bool mAwaitFirefighterSelection = false;
    bool mExtinguishSeen = false;
    bool mCoolingStarted = false;
    bool mStreetHeliSelectedOnce = false;
    bool mLandingMarkerPulse = false;
    bool mStreetMarkerPulse = false;
    bool mReservedFlag = false;
    kit::Vector mCameraStartPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mCameraPositionRef{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mCameraRotationRef{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t mPoliceCrewCount = 0;
    bool mIntroStarted = false;
    int32_t mRescue1Boarded = 0;
    int32_t mRescue2Boarded = 0;
    int32_t mPoliceBoarded = 0;
    int32_t mSekBoarded = 0;
    // which half of its circuit each helicopter is in, by Heli
    bool mHeliPhase[kHeliCount] = {};
    bool mHighlightFirehose = false;
    bool mHint02Played = false;
    bool mExtinguishStarted = false;
    bool mAutoExtinguish = false;
    bool mFirehoseAllowed = false;
    bool mShearsAllowed = false;
    int32_t mNamed[kNamedCount] = {};
    std::vector<int32_t> mCrane1StonesLeft;
    std::vector<int32_t> mCrane1StonesRight;
    std::vector<int32_t> mCrane2StonesLeft;
    std::vector<int32_t> mCrane2StonesRight;
    std::vector<int32_t> mFireCarCrew;
    std::vector<int32_t> mFireDepartmentCrew;
    std::vector<int32_t> mStreetHeliCrew;
    // the record's spare list: filled at a save with the units the steps
    // locked against selection, which a load locks again
    std::vector<int32_t> mReservedList;
    std::vector<ShooterRecord> mShooters;
    std::vector<GroupRecord> mRescue1Group;
    std::vector<GroupRecord> mRescue2Group;
    std::vector<GroupRecord> mSekGroup;
    HeliRecord mHelis[kHeliCount];

private:
    void ReadParameters();
    void BindVehicles();
    void BindMarkers();
    void BindPersons();
    void BindHouses();
    void BindObjects();
    void BindVirtualObjects();
    // The persons and vehicles of the scene that may not be selected, and
    // their flags set so again after a load.
    static std::vector<int32_t> LockedUnitIds();
    static void RestoreLockedUnits(const std::vector<int32_t>& locked);

    // The steps that answer the hooks. An action start that belongs to a
    // step answers true (it runs); the background scenes get the others.
    void OnRepeatHintTimer(const char* name);
    bool OnStepActionStart(const char* className, const EActionInfo& info);
    void OnStepActionFinished(const char* className, const EActionInfo& info);
    void OnPersonSelected(EPerson* person);
    void OnVehicleSelected(EVehicle* vehicle);
    void OnFireCarPathEnd();
    void OnGetEquipmentFinished(EPerson* person);
    void OnStreetHeliFlightFinished(EVehicle* heli);
    void OnDummyLiftFinished(EGenericObject* unit);
    void OnDummyUnloadFinished(EGenericObject* unit);
    void OnParamedicBoarded(EPerson* person, EVehicle* heli);
    // Hides the instruction box.
    static void HideText();
    // Every person of the list selectable and glowing, or locked.
    void SetSelectable(const std::vector<int32_t>& people, bool selectable, bool glow);
    void WatchCameraObjectives();
    void SteerHeading();
    void UpdateAutoExtinguish();
    void UpdateMarkerPulse();
    // A camera move to the area marker (ease-in only), and the stage.
    void MoveCameraToMarker(const char* marker, float seconds, int32_t stage);
    // The named commands the object has are taken away.
    static void TakeCommands(EGenericObject* object, std::initializer_list<const char*> names);
    // The instruction box with the text at its usual place.
    static void ShowInstruction(const char* textId);

    // Background helpers.
    bool OnRescueHeliArrived(Heli heli, std::vector<GroupRecord>& group, float walkDelay, float homeValue);
    bool OnCircuitHeliArrived(Heli heli, Named car);
    void DriveCircuitCar(Named car, Heli heli, bool start);
    void OnBoardedRescueHeli(Heli heli, int32_t& boarded, const std::vector<GroupRecord>& group,
                             Named destination, EPerson* person);
    // The helicopter's queue replaced by a flight to the raised position of
    // the destination object.
    void FlyHeliTo(EVehicle* heli, Named destination);
    void OnRescueDogPathEnd();
    void OnSendDog();
    void OnDiverPathEnd(bool first);
    void OnBulldozerPathEnd(bool first);

    // The identifier's actor of that kind, or null.
    EGenericObject* Object(Named which) const;
    EPerson* Person(Named which) const;
    EVehicle* Vehicle(Named which) const;
    EVehicle* HeliVehicle(Heli which) const;
    EPerson* PersonById(int32_t id) const;
};
