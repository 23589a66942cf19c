#pragma once
// EMission01: campaign mission 1, the burning car at the crossroads. A
// guided first mission: the player's first units arrive at a car burning in
// a thunderstorm, take an extinguisher and put the fire out, have the victim
// beside it treated and driven off; then a second crash at the crossroads
// (a cutscene) traps a reporter in his car, who is cut free with the jaws
// of life before the rest of the injured are carried away. Each step speaks
// a hint, highlights the objects and the command button to use next and
// takes finished objectives off the list.
//
// The map's actors are found by name when the mission starts (names
// compared ignoring case) and kept by identifier; every use looks the
// object up again and skips the step when it is gone. The cutscenes, the
// fading storm and the bystanders' panic live in EMission01_Cutscenes.cpp.
// The command bar, the HUD dialogs, the cursor and the achievement window
// are reached through the installed hooks. Main thread only.

#include "game/missions/EMission.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <vector>

class EActor;
class EGenericObject;
class EPerson;
class EVehicle;

class EMission01 : public EMission
{
public:
    static constexpr int32_t kMissionNumber = 1;
    static constexpr const char* kParameterFile = "mission01.xml";
    // Equipment values a person carries.
    static constexpr int32_t kExtinguisher = 1;
    static constexpr int32_t kJawsOfLife = 2;
    static constexpr int32_t kFireHose = 256;
    // The vehicle function type of an ambulance.
    static constexpr int32_t kAmbulanceType = 24;
    // A person is cared for above this share of its energy.
    static constexpr float kCaredForRatio = 0.75f;
    // A healer looks for the injured this far around it.
    static constexpr float kHealerSearchRadius = 200.0f;
    static constexpr uint32_t kFireAchievement = 0;
    static constexpr uint32_t kWinAchievement = 12;
    // The crossing cutscene's camera moves.
    static constexpr int32_t kCrossMoves = 6;

    // One fading weather layer: its intensity falls linearly from the start
    // value to 0 over the duration.
    struct Fade
    {
        bool mDone = false;
        float mStart = 0.0f;
        float mNow = 0.0f;
        float mDuration = 0.0f;
        float mElapsed = 0.0f;
    };

    EMission01();
    ~EMission01() override = default;

    // ==== Hooks ====
    void Start() override;
    void OnStarted() override {}
    void Tick() override;
    int32_t GetResult() override;
    BLString GetFailReasonText() override;
    BLWString GetFailVideo() override;
    BLWString GetResultVideo(const MissionRating& rating) override;
    float GetRatingFactor() override { return 1.0f; }
    int32_t OnPathEndReached(EActor* path, EGenericObject* object) override;
    bool OnCameraPathFinished() override;
    int32_t OnActionStart(const char* className, const EActionInfo& info) override;
    int32_t OnActionFinished(const char* className, const EActionInfo& info) override;
    void OnCutsceneEnd() override;
    void OnCommandAfter(const BLString& command, EGenericObject* unit, EGenericObject* target) override;
    void OnTimer(const char* name, float interval) override;
    void OnVehicleArrived(EVehicle* vehicle) override { (void)vehicle; }
    void OnSpawnedVehicle(EVehicle* vehicle, const BLWString* pathName) override
    {
        (void)vehicle, (void)pathName;
    }
    bool CanExplode(EGenericObject* object) override;
    bool CanExtinguish(EGenericObject* object) override;
    bool CanSelect(EGenericObject* object) override;
    BLString GetCarFireEffect(EVehicle* vehicle) override
    {
        (void)vehicle;
        return BLString("carburns01b");
    }
    void OnPersonInjured(EGenericObject* person) override { (void)person; }
    void OnVehicleDestroyed(EVehicle* vehicle) override;
    void OnTransportedAdded(EVehicle* vehicle, EPerson* person) override;
    void OnCrewMemberCreated(EPerson* person, EVehicle* vehicle) override;
    // The base record, then the mission's sixteen blocks and the injured
    // persons' id list.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // ==== Steps (EMission01_Cutscenes.cpp for the cutscenes) ====
    // The objectives begin once the introduction flight is over.
    void EndIntroduction();
    void StartIntroCutscene();
    void StartCrossingCutscene();
    void StartExplosionCutscene();
    // The last hold of the crossing is over: the HUD comes back, the squad
    // blocker goes and the jaws-of-life stage waits for the closing fade.
    void EndCrossing();
    // The three fades by one frame of the core timer.
    void UpdateFades();
    // The crossing starts once the victim is gone and the fire is out.
    void CheckCrossing();
    // The panicking persons run off along their own paths.
    void StopPanic();
    // Plays "HINT_M01_06" once; nothing calls it.
    void PlayHint06();
    // Fade of the intensity effect: rain 0, storm 1, flash 2.
    static void SetWeatherIntensity(int32_t which, float intensity);
    static float GetWeatherIntensity(int32_t which);

    // ==== Members (see the save record for what is kept) ====
    // saved
    int32_t mBurningCarId = -1;
    int32_t mTvCarEnterId = -1;
    int32_t mTvCarSmashId = -1;
    int32_t mTvCarSliceId = -1;
    int32_t mAmbulanceSmallId = -1;
    int32_t mAmbulanceId = -1;
    int32_t mFireEngineId = -1;
    // built by Start, kept at the record's end
    std::vector<int32_t> mInjuredPersons;
    int32_t mVictimId = -1;
    int32_t mCrossSoundPointId = -1;
    int32_t mTvGuyId = -1;
    int32_t mTvGuyPathId = -1;
    std::vector<int32_t> mPanicPersons;
    float mHint04Time = 180.0f;
    float mHint05Time = 240.0f;
    float mHint07Time = 240.0f;
    float mAchievementTime = 30.0f;
    bool mHint04Done = false;
    bool mHint05Done = false;
    bool mHint06Done = false;
    bool mHint07Done = false;
    bool mFailTimerExpired = false;
    bool mArrivalHintsDone = false;
    bool mTut02Done = false;
    bool mTut03Done = false;
    bool mExtinguisherTaken = false;
    bool mTut05Done = false;
    bool mTut06Done = false;
    bool mTut07Done = false;
    bool mTut08Done = false;
    bool mTut09Done = false;
    bool mShearsTaken = false;
    bool mStarted = false;
    // 0 none, 1 the car burned out, 2 a person died
    int32_t mFailReason = 0;
    bool mObjective03Added = false;
    bool mObjective06Added = false;
    bool mObjective07Added = false;
    bool mObjective08Added = false;
    // 0 none, 1 introduction, 3 to 8 crossing moves, 9 and 10 explosion
    int32_t mPhase = 0;
    bool mInIntro = false;
    float mTimeCutscene01ActivateTime = 2.0f;
    float mTimeCutscene01WaitingTime = 3.0f;
    float mCutscene01_CameraSpeedinMeters = 5.0f;
    float mCutsceneExplosionTime = 5.0f;
    float mCutsceneExplosion_transition_time = 5.0f;
    bool mExplosionStarted = false;
    float mCutsceneCross_transition_time[kCrossMoves] = {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f};
    float mCutsceneCross_duration[kCrossMoves] = {3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f};
    float mCutsceneCross_dusteffects_time = 3.0f;
    float mCutsceneCross_carreplace_time = 4.0f;
    bool mCrossStarted = false;
    bool mCrossFinished = false;
    int32_t mInjuredAtStart = 0;
    bool mObjective01Done = false;
    bool mAmbulanceSmallEmpty = false;
    bool mAmbulanceEmpty = false;
    bool mFireEngineEmpty = false;
    bool mCarCutOpen = false;
    bool mTreatmentStarted = false;
    bool mParamedicsHighlighted = false;
    float mTimeMissionFail01Time = 2.0f;
    bool mAchievementPossible = true;
    // may go to -1 when no squad vehicle was on the map
    int32_t mVehiclesToArrive = 0;
    bool mCarReplaced = false;
    bool mPanicStarted = false;
    float mSliceCarPosition[3] = {0.0f, 0.0f, 0.0f};
    // copied with the position; not saved
    float mSliceCarPositionW = 0.0f;
    float mStopPanicAfter = 4.0f;
    bool mStopPanicRequest = false;
    bool mVictimCarriedOff = false;
    bool mFireOut = false;
    Fade mRain{false, 1.0f, 0.0f, 90.0f, 0.0f};
    Fade mStorm{false, 0.28f, 0.0f, 60.0f, 0.0f};
    Fade mFlash{false, 0.5f, 0.0f, 40.0f, 0.0f};
    // derived from the player's clicks, never saved
    bool mSelectionChanged = false;
    bool mExtinguisherStage = false;
    bool mHighlightExtinguisher = false;
    bool mShearsStage = false;
    bool mHighlightShears = false;

private:
    void ReadParameters();
    void BindPersons();
    void BindVehicles();
    // The rain, storm and flash fades with their effect index.
    void StepFade(Fade& fade, int32_t which, float frameTime);

    // Objective helpers by text id.
    void AddObjective(const char* id);
    void AddObjectiveWithProgress(const char* id, int32_t maximum);
    void CompleteObjective(const char* id);
    void RemoveObjective(const char* id);
    bool IsObjectiveDone(const char* id) const;
    void Hint(const char16_t* name) { PlayHint(BLWString(name)); }

    // Highlighting.
    static void Highlight(EGenericObject* object, bool on);
    void HighlightFirefighters(bool on) const;
    void HighlightHealers() const;
    void HighlightSquadVehicles() const;
    // The command bar's button of the command, or no highlight at all.
    static void HighlightCommand(const char* command);
    static void ClearCommandHighlight();
    static void SetMusicLevel(float level);
    // The achievement is unlocked and shown unless the player has it.
    static void AwardAchievement(uint32_t number);
    static bool IsAchievementShowing();

    // The camera's move to a named marker (ease-in only) and the phase.
    void MoveCamera(const char* marker, float seconds, int32_t phase);
    void StartTimer(const char* name, float seconds);
    // The end of a crossing or explosion cutscene: the HUD and the cursor
    // come back.
    void CloseCutscene();
    void OnCrossCrash();
    void OnReporterRuns();
    void OnReporterCarCrash();
    void OnReplaceCar();
    void OnDustAndPanic();
    // The person shouts "flee" at its position.
    static void ShoutFlee(EPerson* person);
    bool IsPanicPerson(int32_t id) const;

    // Look-ups; null when the object is gone.
    EPerson* PersonById(int32_t id) const;
    EVehicle* VehicleById(int32_t id) const;
    // A person in the scene that carries the jaws of life.
    static bool AnyoneCarriesJaws();
};
