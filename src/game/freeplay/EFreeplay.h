#pragma once
// EFreeplay: the freeplay controller, the rule object of a freeplay game. It
// keeps its sub-mode, its incidents and what its parameter files set
// (EFreeplay_Parameters.cpp); the scheduler, scoring and observers come
// with the freeplay core. Main thread only.

#include "audio/AHelper.h"
#include "game/freeplay/EDestructionMarker.h"
#include "game/freeplay/EFPObserver.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/freeplay/EFreeplayParameters.h"
#include "game/missions/EMission.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLRingBuffer.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/ConsoleVar.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// The freeplay's debug switch: with it on, the quicksave key works in
// freeplay too.
extern ConsoleVar k7_fp_debug;
// Read by nothing; kept for configuration files that set it.
extern ConsoleVar k7_fp_cheatpenalty;

class ASample;
class BLXmlElement;
class EPerson;
class PersonnelUnit;
class ESpawnPoint;
class EVehicle;

class EFreeplay : public EMission
{
public:
    enum SubMode : int32_t
    {
        kEndless = 0,
        kChallenge = 1,
        // the campaign played on a freeplay map
        kMissions = 2,
        kNetworkEndless = 3,
        kNetworkChallenge = 4,
    };

    // Becomes the freeplay controller and, when a game controller exists,
    // its mission (which the controller then owns).
    EFreeplay();
    ~EFreeplay() override;

    // The freeplay controller while one exists, else null.
    static EFreeplay* GetController() { return sController; }

    int32_t GetSubMode() const { return mSubMode; }
    void SetSubMode(int32_t subMode) { mSubMode = subMode; }
    // The objectives are shown (the freeplay menu's option).
    bool IsShowObjectives() const { return mShowObjectives; }
    void SetShowObjectives(bool show) { mShowObjectives = show; }
    // The start of the rules on the loaded map; keeps the sub-mode and the
    // map's name.
    void Initialise(int32_t subMode, const BLWString& mapName)
    {
        mSubMode = subMode;
        mMapName = mapName;
    }
    const BLWString& GetMapName() const { return mMapName; }

    // ---- The ice-rink skating time of the current settings (seconds)
    float GetSkatingTime() const { return mSkatingTime; }
    void SetSkatingTime(float seconds) { mSkatingTime = seconds; }
    // ---- end of the skating time

    // ---- The victim check of the current settings: while on, units may
    // examine dead persons named "victim" ("CheckVictim").
    bool IsVictimCheckOn() const { return mVictimCheck; }
    void SetVictimCheckOn(bool on) { mVictimCheck = on; }
    // ---- end of the victim check

    // ---- The lose delay (seconds): a lost challenge is declared only once
    // it has run down; an exploding bomb sets it (2 seconds).
    float GetLoseDelay() const { return mLoseDelay; }
    void SetLoseDelay(float seconds) { mLoseDelay = seconds; }
    // ---- end of the lose delay

    // ---- Hotkey services: the base keys' block and the incident entries ----
    // While set, the base keys (F1 to F4) open no order menu.
    bool BlocksBaseKeys() const { return mBlocksBaseKeys; }
    void SetBlocksBaseKeys(bool block) { mBlocksBaseKeys = block; }
    // The campaign mission's quest tasks ("Quest" "Task" elements, in file
    // order): state is the task's kind (1 buy a vehicle, 2 buy an upgrade,
    // 3 solve incidents), finished its done flag.
    struct IncidentEntry
    {
        int32_t state = 0;
        bool finished = false;
        float timer = 0.0f;
        BLWString mTextId;
        // kind 1: the unit to buy and its price
        BLWString mVehicleId;
        int32_t mVehiclePrice = 0;
        // kind 3: the incident class and how many must still be solved
        BLWString mEventName;
        int32_t mEventCount = 0;
        // kind 2: the upgrade to buy
        int32_t mUpgradePrice = 0;
        BLWString mUpgradeId;
        int32_t mUpgradeLevel = 0;
        // a supervisor message given once the budget reaches mCheckBudget
        bool mCheckSpecialMessage = false;
        BLWString mSpecialMessageId;
        int32_t mCheckBudget = 0;
        bool mSpecialMessageGiven = false;
    };
    std::vector<IncidentEntry>& GetIncidentEntries() { return mIncidentEntries; }
    // The units' purchase counts a loaded game brings (prototype name and
    // count, in catalogue order); the first tick after the start hands them
    // to the buy menus.
    std::vector<std::pair<BLWString, int32_t>>& GetUnitPurchases() { return mUnitPurchases; }
    // ---- end of the hotkey services
    // The incident the scheduler runs now: its active byte and identifier
    // (booked as the culprit of what it harms). Null while none runs.
    struct IncidentRecord
    {
        uint8_t mActive = 0;
        int32_t mId = -1;
    };
    IncidentRecord* GetCurrentIncident() { return mHasIncident ? &mCurrentIncident : nullptr; }
    void SetCurrentIncident(const IncidentRecord& record)
    {
        mCurrentIncident = record;
        mHasIncident = true;
    }
    void ClearCurrentIncident() { mHasIncident = false; }
    // ---- The animal-cadaver incident's identifier (its dead animal stays);
    // -1 while none runs
    int32_t GetAnimalCadaverIncidentId() const { return mAnimalCadaverIncidentId; }
    void SetAnimalCadaverIncidentId(int32_t id) { mAnimalCadaverIncidentId = id; }
    int32_t mAnimalCadaverIncidentId = -1;
    // ---- end of the animal-cadaver incident

    // ---- Person damage reports (EPerson_Damage.cpp) and the rating rules
    // (EFreeplay_Scoring.cpp)
    // A hit of the kind by the attacker (may be null) on the person: a shot
    // (kind 2) of a squad member at anyone but a gangster or a zombie
    // lowers the permanent rating by "InnocentPersonKilledPermanentPenalty"
    // per cent.
    virtual void ReportHit(EGenericObject* person, EGenericObject* attacker, int32_t kind);
    // ---- end of person damage reports
    // ---- Squad harm and individual scores
    // A squad member injured a civilian: outside the campaign the points
    // drop by "CivilInjuredPenalty", not below 10, with the points shown,
    // highlighted and the failure sound.
    virtual void PenaliseSquadHarm();
    // The points one scoring event of the category (0 to 20) earns: 1 each
    // until the score table is loaded; 0 outside the table.
    int32_t GetScorePoints(int32_t category) const
    {
        return category >= 0 && category < kScoreCategories ? mScorePoints[category] : 0;
    }
    void SetScorePoints(int32_t category, int32_t points)
    {
        if (category >= 0 && category < kScoreCategories)
            mScorePoints[category] = points;
    }
    // The score a player must pass for the next star, by the stars held (0
    // to 20): index x 1000 until the table is loaded; outside the table no
    // score passes it.
    double GetStarThreshold(int32_t stars) const
    {
        return stars >= 0 && stars < kScoreCategories ? mStarThresholds[stars] : 1.0e300;
    }
    void SetStarThreshold(int32_t stars, double points)
    {
        if (stars >= 0 && stars < kScoreCategories)
            mStarThresholds[stars] = points;
    }
    // ---- end of squad harm and individual scores

    // ---- The incidents (least form until the freeplay core's scheduler)
    // The controller owns one instance of each incident class.
    void AddEvent(std::unique_ptr<EFreeplayEvent> event) { mEvents.push_back(std::move(event)); }
    // The incident with that running number; null for none (and for -1).
    EFreeplayEvent* FindEventByNumber(int32_t number) const
    {
        if (number < 0)
            return nullptr;
        for (const auto& event : mEvents)
            if (event->GetRunningNumber() == number)
                return event.get();
        return nullptr;
    }
    // The target objects of the running incidents (active, with a running
    // number): up to kTargetsPerList of each of an incident's two lists,
    // incident by incident in the controller's order. Null entries are
    // skipped and do not count.
    static constexpr size_t kTargetsPerList = 10;
    std::vector<EGenericObject*> CollectEventTargets() const;
    // ---- end of the incidents

    // ---- The running numbers of the incidents
    // The counter's value, then one more: the number of the next incident
    // that starts (0 for the first of a game).
    int32_t TakeRunningNumber() { return mNextRunningNumber++; }
    int32_t GetNextRunningNumber() const { return mNextRunningNumber; }
    void SetNextRunningNumber(int32_t number) { mNextRunningNumber = number; }
    // Books a finished incident (points or credit, messages, sounds, the
    // HUD's entry, the clients' events); the incident's running number,
    // countdown and score still hold (EFreeplay_Scoring.cpp).
    virtual void FinishEvent(EFreeplayEvent* event, bool solved, bool announce);
    // The failure message of the incident's text id in the ticker; the
    // clients are told when serving.
    void ShowEventFailed(const BLWString& textId);
    // ---- The multiplayer freeplay (EFreeplay_Network.cpp)
    // A serving host tells its clients of an incident's start (the target's
    // id, 0 for none).
    void AnnounceToClients(EFreeplayEvent* event, const kit::Vector& position, int32_t objectId);
    // A client shows the host's incident: a radar spot, the objectives
    // list's entry, one more incident started.
    void ShowRemoteEventStart(int32_t number, int32_t targetId, const kit::Vector& position,
                              const BLWString& textId);
    // A client shows the host's finished incident: the list's entry, the
    // sound and, when solved, the highlights and the incident's class
    // counted for the achievements.
    void ShowEventFinished(int32_t number, bool solved, int32_t points, const BLWString& className);
    // A serving host's money and music level to the clients, each when it
    // differs from the value sent last (money first). The start of a network
    // freeplay counts its values as sent.
    virtual void PushNetworkState();
    // ---- end of the multiplayer freeplay
    // Whether the point lies in the current campaign mission's areas; true
    // outside the campaign and while the mission names none (the mission
    // areas come with the campaign's "Missions" section).
    bool IsInMissionArea(float x, float y) const;
    // After a campaign game is loaded: each done upgrade task raises the
    // stored level of every unit type it covers that is below it, and the
    // persons of such a type take the level and its prototype
    // (EFreeplay_Campaign.cpp).
    void ApplyDoneUpgradeTasks();
    // ---- end of the running numbers

    // ---- Parameter files (EFreeplay_Parameters.cpp)
    // With defaults: "mod:Specs/freeplayparameters.xml", every key first
    // taking its default, the incidents' parameters reset and the load
    // counter raised. Without: the given file, changing only what it names
    // (a null file is logged). A file that does not load changes nothing.
    void LoadParameters(bool withDefaults, const char16_t* file = nullptr);
    // The files of a freeplay start in their order: the vehicle limits, the
    // base file with defaults, then the map's file, its sub-mode file and,
    // in the network sub-modes, its player-count file, each when the map
    // has one.
    void LoadParameterFiles(const BLWString& mapName, int32_t playerCount);
    // Every incident's Prepare (its area from the map's bounds).
    void PrepareEvents()
    {
        for (const auto& event : mEvents)
            event->Prepare();
    }
    // The freeplay map's number (1 to 5) of a map file name, any case, with
    // or without ".k7m"; 0 for any other map.
    static int32_t GetMapNumber(const BLWString& mapName);
    // The map's files in the current sub-mode; empty when the map has none
    // (the campaign has no sub-mode file; only the network sub-modes have
    // player-count files, and none for four players).
    static BLWString GetMapParameterFile(const BLWString& mapName);
    BLWString GetModeParameterFile(const BLWString& mapName) const;
    BLWString GetPlayerCountParameterFile(const BLWString& mapName, int32_t playerCount) const;
    BLWString GetVehicleLimitFile(const BLWString& mapName) const;
    // Adds the prototypes of the map's vehicle-limit file not yet listed.
    void LoadVehicleLimits(const BLWString& mapName);
    // The purchase limit of the prototype (any case); -1 when unlimited.
    int32_t GetVehicleLimit(const BLWString& prototype) const;
    const std::vector<std::pair<BLWString, int32_t>>& GetVehicleLimits() const { return mVehicleLimits; }

    const FreeplayParameters& GetParameters() const { return mParameters; }
    FreeplayParameters& GetParameters() { return mParameters; }
    // The value of a per-class score key ("ScoreRandomFire"); 0 for a name
    // that is no score key.
    int32_t GetEventScore(const char* key) const;
    const FreeplayCleanup& GetCleanup() const { return mCleanup; }
    const FreeplayRating& GetRating() const { return mRating; }
    // The stars a player needs for a medal ("IndividualScore" "medal").
    int32_t GetMedalStars() const { return mMedalStars; }
    // The campaign mission's start budget, which replaces "StartBudget" on
    // the override passes of the campaign.
    int32_t GetMissionStartBudget() const { return mMissionStartBudget; }
    void SetMissionStartBudget(int32_t budget) { mMissionStartBudget = budget; }
    // The campaign's "Missions" section: the defaults of a mission, the task
    // list and the areas emptied, then the "Mission" element whose "index"
    // is the campaign's next mission (one without "index" counts as -1), if
    // any. Read only on passes without defaults.
    void LoadMissions(const BLXmlElement* section);
    const FreeplayMission& GetMission() const { return mMission; }
    FreeplayMission& GetMission() { return mMission; }
    // The keys of the recently started incidents; its maximum size is the
    // ring's capacity ("MinEventRepeatDistance").
    BLRingBuffer<BLWString>& GetRecentEvents() { return mRecentEvents; }
    // Loads with defaults since the controller was made.
    int32_t GetParameterLoadCount() const { return mParameterLoadCount; }
    std::vector<std::unique_ptr<EFreeplayEvent>>& GetEvents() { return mEvents; }
    // The time zones of the "timezones" section, sorted by their start; a
    // file without zones gives one zone from 0:00 with every factor 1. A
    // null section empties the list only with defaults.
    void LoadTimeZones(const BLXmlElement* section, bool withDefaults);
    const std::vector<FreeplayTimeZone>& GetTimeZones() const { return mTimeZones; }
    // The zone of the time of day: the last one starting at or before it
    // (the last zone of the day goes on past midnight); -1 without zones.
    int32_t FindTimeZone(int32_t hour, int32_t minute) const;
    // ---- end of parameter files

    // ---- Time of day and time zones (EFreeplay_TimeZones.cpp)
    // The current zone's record; a neutral zone (every factor 1) while there
    // is none. Incidents read their frequency factor from it.
    const FreeplayTimeZone& GetCurrentTimeZone() const;
    int32_t GetCurrentTimeZoneIndex() const { return mCurrentZone; }
    int32_t GetTimeZoneChangeTick() const { return mZoneChangeTick; }
    // Each person and vehicle spawn point's rate anew: its rate at the first
    // rescale of the game times the current zone's "PersonTraffic" or
    // "VehicleTraffic" factor (so a zone's factor of 0 does not stick).
    void RescaleSpawnPoints();
    // The lightning factor: the campaign mission's "Flash", else the
    // weather's current one.
    float GetFlashFrequencyFactor() const;
    // ---- end of time zones

    // ---- Spawn points: the population limit (EFreeplay_Scoring.cpp)
    // Whether the spawn point must skip this spawn of the category (0
    // person, 1 vehicle, 2 object: never limited), by the mission counters
    // "Civils" and "Vehicles should move" and a draw of rand().
    virtual bool IsSpawnSuppressed(int32_t category);
    // A spawn point found its spawn position blocked: the game time is
    // noted.
    virtual void OnSpawnBlocked(ESpawnPoint* point);
    const std::vector<float>& GetBlockedSpawnTimes() const { return mBlockedSpawnTimes; }
    // ---- end of spawn points

    // ---- The controller: start, tick, end, the incident registry and the
    // scheduler (EFreeplay_Controller.cpp, EFreeplay_Registry.cpp,
    // EFreeplay_Scheduler.cpp)
    // The incident classes in their list order (which is also their save
    // order), and the training apart.
    static constexpr int32_t kEventClassCount = 89;
    static const char* const kEventClasses[kEventClassCount];
    static constexpr const char* kTrainingClass = "EFPTraining";
    // Makes the incident of a class; the class name is its argument.
    using EventCreator = std::unique_ptr<EFreeplayEvent> (*)(const BLWString& className);
    // Gives a class of the table (or the training) its creator; false for
    // a name the table does not hold. A class without a creator makes no
    // object.
    static bool SetEventCreator(const char* className, EventCreator creator);
    static void ClearEventCreators();

    // Start of the rules on the loaded map, after Initialise: the incidents,
    // the parameter files, the incidents' areas, the start values, the
    // generator's seed, the budget, the tips and the music theme.
    void Start() override;
    void Tick() override;
    // The reduced tick of a network client.
    void ClientTick();
    // Ends the game: the result, the pause and the dialog of the reason.
    void EndFreeplay(const BLWString& titleId, const BLWString& reasonId);
    // The loss test of the challenge sub-modes.
    void CheckChallengeLost();
    bool IsMultiplayer() const { return mSubMode == kNetworkEndless || mSubMode == kNetworkChallenge; }
    bool IsChallenge() const { return mSubMode == kChallenge || mSubMode == kNetworkChallenge; }
    // The tips list of the sub-mode ("FREEPLAY_TIPS", "CAMPAIGN_TIPS",
    // "MULTIPLAY_TIPS"); empty outside the table.
    static BLWString GetTipsList(int32_t subMode);
    // The music theme of a map ("F01" to "F04").
    static BLString GetMusicTheme(const BLWString& mapName);

    // The factory: every incident of the table anew (none on a network
    // client), the training apart.
    void CreateEvents();
    // Books and announces the start of the incident; false for none.
    bool TriggerEvent(EFreeplayEvent* event, const kit::Vector& position, EGenericObject* object);
    // The bookkeeping and announcement of a start, also called by incidents
    // that started hidden once they show.
    bool RegisterEventStart(EFreeplayEvent* event, const kit::Vector& position, EGenericObject* object);
    // Each incident's countdown, then its CheckStatus.
    void UpdateEvents();
    // The training, once a game.
    void StartTraining();
    // Picks and starts at most one incident this tick.
    void ScheduleEvents();
    // The key is among the recently started incidents'.
    bool WasRecentlyTriggered(const BLWString& key) const;
    // An incident finished outside the campaign: one more may run at once,
    // up to no limit from 4; the step from 3 to 4 only after an incident
    // numbered above 2.
    void StepConcurrencyLevel(int32_t runningNumber);

    EFreeplayEvent* GetTrainingEvent() const { return mTrainingEvent.get(); }
    bool IsTrainingActive() const { return mTrainingActive; }
    void SetTrainingActive(bool active) { mTrainingActive = active; }
    bool IsTrainingStarted() const { return mTrainingStarted; }
    // While set, the camera keys ignore some keys (the training runs).
    bool IsTrainingLock() const { return mTrainingLock; }
    void SetTrainingLock(bool lock) { mTrainingLock = lock; }
    int32_t GetTickCount() const { return mTickCount; }
    int32_t GetPoints() const { return mPoints; }
    float GetCurrentLevelState() const { return mCurrentLevelState; }
    void SetCurrentLevelState(float state) { mCurrentLevelState = state; }
    float GetUpperRatingLimit() const { return mUpperRatingLimit; }
    void SetUpperRatingLimit(float limit) { mUpperRatingLimit = limit; }
    bool HasNoCheats() const { return mNoCheats; }
    // Any of the six cheat console variables on (the no-cheats flag's test,
    // also asked by the online high-score request).
    static bool AnyCheatOn();
    int32_t GetConcurrencyLevel() const { return mConcurrencyLevel; }
    bool IsLosePending() const { return mLosePending; }
    bool IsFirePlaneAvailable() const { return mFirePlaneAvailable; }
    // The plane was called: it comes back after "FirePlaneTimeOut".
    void SetFirePlaneUsed()
    {
        mFirePlaneAvailable = false;
        mFirePlaneCountdown = mParameters.mFirePlaneTimeOut;
    }
    int32_t GetTriggeredCount() const { return mTriggeredCount; }
    int32_t GetAttemptCount() const { return mAttemptCount; }
    float GetLastEventStartTime() const { return mLastEventStartTime; }
    float GetLastEventOffset() const { return mLastEventOffset; }
    float GetLastEventFinishTime() const { return mLastEventFinishTime; }
    void SetLastEventFinishTime(float time) { mLastEventFinishTime = time; }
    float GetLastStatsTime() const { return mLastStatsTime; }
    BLRandom& GetRandom() { return mRandom; }
    bool IsQuakeMap() const { return mQuakeMap; }
    // The campaign's current limit of incidents at once.
    int32_t GetCampaignConcurrencyLimit() const { return mMission.mMaxConcurrentlyEvents; }
    // The game's time in seconds (the simulation clock's).
    static float GetGameTime();
    // ---- end of the controller

    // ---- Points, money and rating (EFreeplay_Scoring.cpp)
    // The level state anew (the worth of the incidents whose start is
    // pending, plus each rating "Factor" times its mission counter), and the
    // upper limit raised by "TimeFactor"; once a tick.
    void UpdateLevelState();
    float GetPermanentRating() const { return mPermanentRating; }
    int32_t GetSolvedStreak() const { return mSolvedStreak; }
    void SetPoints(int32_t points) { mPoints = points; }
    // A script's freeplay message solved: the points join the score when
    // add is set; the score is shown and, when serving, the clients get it
    // with the points and no text.
    void BookMessagePoints(int32_t points, bool add);
    bool IsCampaignFinished() const { return mCampaignFinished; }
    void SetCampaignFinished(bool finished) { mCampaignFinished = finished; }
    // The mission notifications with a rule of the freeplay: an object
    // leaving the map (the rewards), a person hit (blood spots, the rating),
    // a vehicle hit (the rating) and a person's death (a civilian killed by
    // the squad scores on a host).
    void OnObjectDestroyed(EGenericObject* object) override;
    void OnPersonDamaged(EPerson* person, EActor* source, int32_t type) override;
    void OnVehicleDamaged(EVehicle* vehicle, EActor* source, int32_t kind) override;
    void OnPersonDied(EPerson* person) override;
    // ---- end of points, money and rating

    // ---- Incident queries and scene statistics (EFreeplay_Queries.cpp)
    // Persons, vehicles and fire objects carry the running number of the
    // incident they belong to (their culprit record; -1 none).
    int32_t CountEventPersons(int32_t number) const;
    // Injured or dead.
    int32_t CountInjuredEventPersons(int32_t number) const;
    // Dead, animals not counted.
    int32_t CountDeadEventPersons(int32_t number) const;
    int32_t CountContaminatedEventPersons(int32_t number) const;
    int32_t CountDefectEventVehicles(int32_t number) const;
    int32_t CountDestroyedEventVehicles(int32_t number) const;
    // The incident's burning fire objects at the last refresh; 0 without
    // an entry.
    int32_t GetBurningCount(int32_t number) const;
    // False while the incident's fire objects burn, or when it has some and
    // none is partly burnt; true otherwise (also without an entry).
    bool IsEventFireSaved(int32_t number) const;
    // Sends every free person of the incident away (deleted by an action);
    // false when one of them is not free (it is left alone).
    bool RemoveEventPersons(int32_t number);
    // In a network game a network-visible object counts as on screen;
    // otherwise its position (a hidden object's remembered one) projects
    // within -20 % to 120 % of the screen's width and height.
    bool IsOnScreen(const EGenericObject* object) const;
    // A gas cloud over the source that contaminates within
    // "ContaminationRange".
    void SpawnGasCloud(EGenericObject* source);
    // The scene statistics and the fire statistics anew, at most every 5
    // seconds of application time (a start forces the next one).
    void RefreshStatistics();
    void ClearStatistics();
    // One person in the scene statistics: the first counter that applies.
    void CountPerson(const EPerson* person);
    struct SceneStatistics
    {
        int32_t mDestroyedVehicles = 0;
        int32_t mInjuredPersons = 0;
        int32_t mContaminatedPersons = 0;
        int32_t mDeadPersons = 0;
        // gangsters whose low byte of equipment is 64 or more, and the rest
        int32_t mArmedGangsters = 0;
        int32_t mOtherGangsters = 0;
        int32_t mCiviliansBehaviour2 = 0;
        int32_t mBurningHouses = 0;
        int32_t mBurningObjects = 0;
    };
    struct FireStatistics
    {
        int32_t mTotal = 0;
        int32_t mBurning = 0;
        int32_t mPartlyBurnt = 0;
    };
    const SceneStatistics& GetSceneStatistics() const { return mSceneStatistics; }
    const std::map<int32_t, FireStatistics>& GetFireStatistics() const { return mFireStats; }
    // ---- end of incident queries

    // ---- Observers and their mission hooks (EFreeplay_Observers.cpp)
    // Appends the observer (null adds nothing); the controller owns it.
    void AddObserver(std::unique_ptr<EFPObserver> observer);
    // An observer in the list watches the object id.
    bool IsObserved(int32_t objectId) const;
    bool HasObserverOfType(int32_t typeId) const;
    // Takes the first observer of the type out of the list: it is neither
    // updated, told nor saved any more and its object keeps the mark; the
    // controller keeps it until its own end. Answers it, or null.
    EFPObserver* RemoveObserverByType(int32_t typeId);
    // Each observer's Update in list order; one that answers 1 is taken out
    // and deleted.
    void UpdateObservers();
    // Every observer deleted, those taken out too.
    void DeleteObservers();
    // The observers in list order (not those taken out).
    std::vector<EFPObserver*> GetObservers() const;
    size_t GetRemovedObserverCount() const { return mRemovedObservers.size(); }
    // The observers' part of the save record: the count, then per observer
    // its type id and its record. Loading appends what it reads; an unknown
    // type, a damaged record or a count the archive cannot hold fails.
    bool SerializeObserversTo(EArchive* archive);
    bool SerializeObserversFrom(EArchive* archive);
    // Destruction markers are taken once the mission has started.
    bool AreMarkersEnabled() const { return mMarkersEnabled; }
    void SetMarkersEnabled(bool enabled) { mMarkersEnabled = enabled; }

    void OnTrigger(const BLWString& triggerName, EGenericObject* object) override;
    void OnCollision(EGenericObject* a, EGenericObject* b, const kit::Vector& point,
                     const kit::Vector& normal, float force) override;
    int32_t GetPathMode(EGenericObject* mover, EActor* met, int32_t step) override;
    // A person of a running incident at the end of an "escapepath..." path
    // fails that incident; then the observers of the object are asked.
    int32_t OnPathEndReached(EActor* path, EGenericObject* object) override;
    // The running training hears that its camera flight ended (not on a
    // network client).
    bool OnCameraPathFinished() override;
    int32_t OnActionStart(const char* className, const EActionInfo& info) override;
    int32_t OnActionFinished(const char* className, const EActionInfo& info) override;
    int32_t OnActionAborted(const char* className, const EActionInfo& info) override;
    // The fire plane was called: it is away for "FirePlaneTimeOut".
    void OnCommandAfter(const BLString& command, EGenericObject* unit, EGenericObject* target) override;
    bool CanIssueCommand(const BLString& command, EGenericObject* unit, EGenericObject* target) override;
    // Whether the fire plane can be called.
    bool IsMarkerBusy() override { return mFirePlaneAvailable; }
    bool CanShootAt(EPerson* shooter, EGenericObject* target, const kit::Vector& position) override;
    void OnPlanate(int32_t objectId, int32_t vehicleId) override;
    bool CanPlanate(int32_t objectId, int32_t vehicleId) override;
    void OnMineDisarmed(EPerson* person, EGenericObject* object) override;
    void NetworkTick() override { ClientTick(); }
    void OnStarted() override { mMarkersEnabled = true; }
    // ---- end of observers

    // ---- Trains, gates and the map's set-up at start (EFreeplay_Trains.cpp)
    // One train observer per distinct suffix of the vehicles named
    // "train..." (case ignored), with "TrainCycle"; counts them.
    void CreateTrainObservers();
    int32_t GetTrainCount() const { return mTrainCount; }
    void SetTrainCount(int32_t count) { mTrainCount = count; }
    // For the railway-crossing incident: a random train observer that
    // watches an object breaks one of its crossings; its gate A, or null.
    // No train: null without a draw.
    EGenericObject* ClaimRandomCrossing();
    // For the minimap: gates A and B of every crossing of every train
    // observer that watches an object.
    std::vector<EGenericObject*> ListTrainObjects() const;
    // A gate: an object named "gate..." and the first trigger of its name.
    struct Gate
    {
        BLWString mTriggerName;
        int32_t mGateId = -1;
        bool mOpen = false;
        bool mHit = false;
    };
    void BuildGateList();
    // A trigger "gate..." fired this tick: the first gate of its name is
    // hit.
    void OnGateTrigger(const BLWString& triggerName, EGenericObject* object);
    // Each tick: a hit gate opens ("open"), a gate no longer hit closes
    // ("close"); the hits are cleared. A gate stays open only while its
    // trigger fires every tick.
    void UpdateGates();
    const std::vector<Gate>& GetGates() const { return mGates; }
    // The gates' part of the save record: the count, then per gate open,
    // hit, the trigger name and the object's id (-1 for none). A damaged
    // record fails and keeps the list.
    bool SerializeGatesTo(EArchive* archive) const;
    bool SerializeGatesFrom(EArchive* archive);
    // In the multiplayer sub-modes: the spawn points "nomp..." are off.
    void DisableMultiplayerSpawnPoints();
    // Not on a client: the triggers "traffic..." are off.
    void DisableTrafficTriggers();
    // Not on a client: a house or open house "industry_contam..." with an
    // object and a trigger of its name gets a contamination observer of
    // kind 1 (the factory's contamination creator).
    void CreateContaminationObservers();
    // Vehicles with a light-state record switch all their lights on.
    void SwitchVehicleLightsOn();
    // ---- end of trains, gates and set-up

    // ---- Destruction markers (EDestructionMarker.cpp) and the world-change
    // notifications that make them (EFreeplay_Markers.cpp)
    // Queued while markers are enabled, else deleted.
    void AddDestructionMarker(std::unique_ptr<EDestructionMarker> marker);
    // Walks the queue from the oldest marker: the first that is not due
    // ends the walk; a marker ready to act acts and goes, one that answers 2
    // restarts at the end of the queue.
    void ProcessDestructionMarkers();
    void ClearDestructionMarkers();
    const std::list<std::unique_ptr<EDestructionMarker>>& GetDestructionMarkers() const { return mMarkers; }
    // A marker of the object is queued whose action removes the object, or
    // one of the type alsoType.
    bool HasRemovingMarker(int32_t objectId, int32_t alsoType = -1) const;
    // The markers' part of the save record: the count, then per marker its
    // type and its record (which holds the type once more). An unknown
    // type, a record of another type or a damaged record fails and queues
    // nothing.
    bool SerializeMarkersTo(EArchive* archive);
    bool SerializeMarkersFrom(EArchive* archive);
    // A re-created civil car joins the spare cars of the car-accident
    // incident (the one without water when noWater); nothing until that
    // incident keeps a list.
    virtual void AddSpareCar(EVehicle* vehicle, bool noWater) { (void)vehicle, (void)noWater; }
    // The vehicle's name holds "ccar" (any case) from character 0, 1, 3 or
    // 4 on: a civil car the incidents manage themselves.
    static bool IsIncidentCar(const BLWString& name);
    // The name begins with prefix + "ccar" but with neither prefix +
    // "ccard" nor prefix + "ccars" (any case): a spare car of the
    // car-accident incident.
    static bool IsSpareCarName(const BLWString& name, const BLWString& prefix);

    void OnTreeChopped(const int32_t* values, int32_t count) override;
    void OnTreeReplaced(EGenericObject* object) override;
    void OnPersonPutDown(EGenericObject* stretcher) override;
    void OnVehicleDestroyed(EVehicle* vehicle) override;
    void OnFlightStarted(EVehicle* vehicle) override;
    void OnObjectBurnedDown(EGenericObject* object) override;
    void OnLoadedUp(EGenericObject* object) override;
    void OnPhysicsEvent(EGenericObject* object) override;
    void OnPulled(EGenericObject* object) override;
    void OnDebrisTouched(EGenericObject* object) override;
    void OnBlastForce(EGenericObject* helicopter, EGenericObject* target) override;
    void OnGangsterNear(EPerson* gangster, EVehicle* vehicle) override;
    // ---- end of destruction markers

    // ---- Music, ambience, the fake earthquake and the achievements
    // (EFreeplay_Music.cpp, EFreeplay_Achievements.cpp)
    // A new music level drawn with BLRand: one of 0.1, 0.2 ... 0.8. It waits
    // for the end of the playing piece, unless the music level is exactly 0.
    void ChooseMusicLevel();
    // Once the playing piece has 0.3 seconds or less left, the waiting level
    // becomes the music level.
    void FadeMusicLevel();
    // The level waiting for the next piece (0: none) and the core time of
    // its last change.
    float GetMusicLevel() const { return mMusicLevel; }
    float GetMusicLevelTime() const { return mMusicTime; }
    void SetMusicLevelState(float level, float time)
    {
        mMusicLevel = level;
        mMusicTime = time;
    }
    // The campaign mission's looping ambience (restarted when a wanted name
    // changes, its volumes set anew) and its fixed weather; once a tick.
    void UpdateAmbience();
    // The game's pause: the weather machine's sounds, then both ambience
    // sounds.
    void PauseAmbience(bool paused);
    // A loaded game's ambience: both sounds started again 5000 hundredths of
    // a decibel below their volume until the next tick sets it.
    void RestoreAmbience(const BLWString& first, const BLWString& second);
    // Stops and frees both ambience sounds and forgets their names.
    void StopAmbience();
    static constexpr int32_t kAmbienceCount = 2;
    const BLWString& GetAmbienceName(int32_t index) const { return mAmbienceNames[index]; }
    // The playing sample of an ambience sound, or null.
    ASample* GetAmbienceSample(int32_t index) const;
    bool IsAmbiencePaused(int32_t index) const { return mAmbiencePaused[index]; }
    // The fake earthquake of the map that has one: a camera shake fading
    // over three seconds with one rumble, the first after two minutes, then
    // every four to eight minutes.
    void UpdateFakeQuake();
    float GetQuakeTimer() const { return mQuakeTimer; }
    void SetQuakeTimer(float seconds) { mQuakeTimer = seconds; }
    bool IsQuakeSoundPlayed() const { return mQuakeSoundPlayed; }
    // The play time and the streak of solved incidents unlock achievements.
    void CheckTimeAchievements();
    // A solved incident of the class counts for the achievements; the record
    // is saved.
    void CountSolvedForAchievements(const BLWString& className);
    // Unlocks the achievement and shows its window, unless it is unlocked.
    static void UnlockAchievement(uint32_t number);
    float GetPlayTime() const { return mPlayTime; }
    void SetPlayTime(float seconds) { mPlayTime = seconds; }
    void SetSolvedStreak(int32_t streak) { mSolvedStreak = streak; }
    // ---- end of music, ambience, the fake earthquake and the achievements

    // ---- The freeplay's record in a save game (EFreeplay_SaveRecord.cpp)
    // The mission's record, the markers, the incidents in factory order,
    // the observers, the weather, then the controller's own fields. A
    // failing mission, incident or observer record fails the save.
    bool SerializeTo(EArchive* archive) override;
    // Reads the same sequence: the incidents are made anew by the factory
    // and must match the saved count; ambience, quest tasks, the ring's
    // size and the markers' switch follow the record. False for a damaged
    // or foreign record, with a console line.
    bool SerializeFrom(EArchive* archive) override;
    // After a record is read: every incident gathers its map lists again
    // and the spawn rates follow the restored zone.
    void AfterLoad();
    // The archive version from which the campaign's final concurrency limit
    // is saved, and above which a task's upgrade pair is.
    static constexpr int32_t kFirstWithFinalConcurrency = 273;
    static constexpr int32_t kLastWithoutTaskUpgrade = 278;
    // The most keys the recent-incident ring holds.
    static constexpr int32_t kMaxRecentEvents = 1024;
    // ---- end of the save record

    // ---- The result line for the high-score service
    // (EFreeplayResultLine.cpp)
    // The scrambled line of this game: the map, the players, the name, the
    // points, the caller's value and the data checksum of the start.
    BLString MakeResultLine(const BLString& playerName, int32_t value) const;
    int32_t GetDataChecksum() const { return mDataChecksum; }
    // ---- end of the result line

    // ---- The console commands that start freeplay (EFreeplay_Console.cpp)
    // The map name of a command line: its first word, empty for none.
    static BLWString FirstCommandWord(const BLString& args);
    // The sub-mode a start command asks for ("freeplayChallenge" is a
    // challenge only with a map name).
    static int32_t SubModeOfCommand(const char* command, bool withMap);
    // Keeps the commands in the program; true once they are registered.
    static bool AreConsoleCommandsLinked();
    // ---- end of the console commands

private:
    // the save record's reserved values (kept as read)
    int32_t mReservedInt = 0;
    float mReservedFloat[2] = {0.0f, 0.0f};
    // the data files' and settings' checksum taken at the start
    int32_t mDataChecksum = 0;
    // the music level waiting for the next piece and the core time of its
    // last change
    float mMusicLevel = 0.0f;
    float mMusicTime = 0.0f;
    bool mQuakeSoundPlayed = false;
    float mPlayTime = 0.0f;
    // the campaign's looping ambience: the names that play and their sounds
    BLWString mAmbienceNames[kAmbienceCount];
    std::unique_ptr<AHelper::Soundsample> mAmbience[kAmbienceCount];
    bool mAmbiencePaused[kAmbienceCount] = {false, false};
    // the attenuation below the volume until the next tick (after loading)
    int32_t mAmbienceDamping = 0;
    // starts the ambience sound of the name (nothing for an empty one)
    void StartAmbience(int32_t index, const BLWString& name);
    void SetAmbienceVolumes();

    // The clock step both ticks begin with.
    void StepClock();
    static EFreeplay* sController;
    int32_t mSubMode = kEndless;
    bool mShowObjectives = false;
    BLWString mMapName;
    bool mBlocksBaseKeys = false;
    std::vector<IncidentEntry> mIncidentEntries;
    std::vector<std::pair<BLWString, int32_t>> mUnitPurchases;
    IncidentRecord mCurrentIncident;
    bool mHasIncident = false;
    std::vector<std::unique_ptr<EFreeplayEvent>> mEvents;
    // the skating time of the current settings
    float mSkatingTime = 920.0f;
    // the victim check of the current settings
    bool mVictimCheck = false;
    // the score rules (points per category, star thresholds)
    static constexpr int32_t kScoreCategories = 21;
    int32_t mScorePoints[kScoreCategories] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    double mStarThresholds[kScoreCategories] = {
        0.0,     1000.0,  2000.0,  3000.0,  4000.0,  5000.0,  6000.0,  7000.0,  8000.0,  9000.0, 10000.0,
        11000.0, 12000.0, 13000.0, 14000.0, 15000.0, 16000.0, 17000.0, 18000.0, 19000.0, 20000.0};
    float mLoseDelay = 0.0f;
    // saved
    int32_t mNextRunningNumber = 0;
    int32_t mParameterLoadCount = 0;
    std::vector<std::pair<BLWString, int32_t>> mVehicleLimits;
    BLRingBuffer<BLWString> mRecentEvents;
    int32_t mMissionStartBudget = 100000;
    // read from the parameter files
    FreeplayParameters mParameters;
    int32_t mEventScores[kFreeplayScoreKeyCount] = {};
    FreeplayCleanup mCleanup;
    FreeplayRating mRating;
    int32_t mMedalStars = 3;
    std::vector<FreeplayTimeZone> mTimeZones;
    FreeplayMission mMission;
    // the controller's state
    std::unique_ptr<EFreeplayEvent> mTrainingEvent;
    // the incident the training tick checks besides the training
    EFreeplayEvent* mCarAccidentEvent = nullptr;
    bool mTrainingActive = false;
    bool mTrainingStarted = false;
    bool mTrainingLock = false;
    int32_t mTickCount = 0;
    bool mFirstTickAfterStart = false;
    int32_t mPoints = 100;
    // the multiplayer freeplay's music level and what the clients were told
    int32_t mSentBudget = 0;
    float mSentMusicLevel = 0.0f;
    float mCurrentLevelState = 0.0f;
    float mUpperRatingLimit = 0.0f;
    float mPermanentRating = 1.0f;
    bool mNoCheats = true;
    int32_t mConcurrencyLevel = 1;
    bool mLosePending = false;
    bool mFirePlaneAvailable = true;
    float mFirePlaneCountdown = 0.0f;
    int32_t mTriggeredCount = 0;
    int32_t mAttemptCount = 0;
    int32_t mSolvedStreak = 0;
    float mLastEventStartTime = 0.0f;
    float mLastEventOffset = 0.0f;
    float mLastEventFinishTime = 0.0f;
    float mLastStatsTime = 0.0f;
    BLRandom mRandom;
    // the scheduler's bag of candidates, drawn with its own generator
    BLRandom mBagRandom;
    std::vector<EFreeplayEvent*> mCandidateBag;
    bool mQuakeMap = false;
    float mQuakeTimer = 120.0f;
    bool mCampaignFinished = false;
    // the hour of the last tick, for the noon earnings
    int32_t mLastHour = -1;
    // the game times of blocked spawns (saved, not evaluated)
    std::vector<float> mBlockedSpawnTimes;
    SceneStatistics mSceneStatistics;
    std::map<int32_t, FireStatistics> mFireStats;
    // ---- The observers: the list, those taken out, and the walks running
    // now (a slot emptied during a walk is dropped once none runs)
    std::list<std::unique_ptr<EFPObserver>> mObservers;
    std::vector<std::unique_ptr<EFPObserver>> mRemovedObservers;
    int32_t mObserverWalks = 0;
    bool mMarkersEnabled = false;
    // saved
    int32_t mTrainCount = 0;
    std::vector<Gate> mGates;
    // the destruction markers in queue order
    std::list<std::unique_ptr<EDestructionMarker>> mMarkers;
    // the restore-position rule: variant 0 pulled, 1 loaded up, 2 physics,
    // 3 crane
    void QueueRestorePosition(EGenericObject* object, int32_t variant);
    // the observers in list order that take part in a walk
    template <typename Fn>
    void ForEachObserver(Fn fn);
    void DropEmptyObserverSlots();
    // ---- end of the observers

    // the incident's share of a finish outside the campaign, and the
    // campaign's concurrency step
    void RaiseCampaignConcurrency();

    // the steps of Start and Tick that belong to other parts of the
    // freeplay core (markers, time zones, weather, music, ambience, fake
    // quake, achievements, network state, data checksum, level state,
    // statistics); each is called in its place
    // the zone of the time of day; a change rescales the spawn points
    void UpdateTimeZone();
    // the weather machine outside the campaign, the mission's fixed weather
    // in it
    void UpdateWeather();
    // the campaign mission's fog, rain, snow, storm and wind on the scene
    void ApplyMissionWeather();
    // after a parameter load during the game: the zone found again in the
    // new list and the spawn rates recomputed
    void FollowReloadedTimeZones();
    int32_t mCurrentZone = -1;
    int32_t mPreviousZone = -1;
    int32_t mZoneChangeTick = 0;
    // the spawn points' rates before the first rescale, by identifier
    std::map<int32_t, float> mSpawnBaseRates;
    void ProcessMarkers() { ProcessDestructionMarkers(); }
    void PurgeObservers() { UpdateObservers(); }
    // the campaign's quest each tick (EFreeplay_Campaign.cpp)
    void UpdateQuest();
    void ApplyUnitUpgrade(const PersonnelUnit& unit, int32_t level);
    // the clients are told of the match's end (the multiplayer events)
    void SendMatchFinished(const BLWString& titleId, const BLWString& reasonId);
    // the start time, the zone and the spawn rates, the noon mark and the
    // last finish time (EFreeplay_TimeZones.cpp)
    void SetStartTimeOfDay();
    // the points text of the HUD
    void ShowPoints();
    // the first tick's buy menus: in the campaign the units of the vehicle
    // tasks not done are locked, elsewhere the loaded purchase counts shown
    void SetUpBuyMenus();
    // when the day passes noon: the earnings, up to "MaxBudget"
    void PayNoonEarnings();
    // in the campaign, after a key was pushed: the first incident task's key
    // leaves the ring again
    void ApplyTaskExemption();

    // the steps of LoadParameters
    void LoadEventParameters(const BLXmlElement* root, bool withDefaults);
    void LoadGlobalKeys(const BLXmlElement* root, bool withDefaults);
    void LoadIndividualScore(const BLXmlElement* root, bool withDefaults);
    void LoadCleanup(const BLXmlElement* root, bool withDefaults);
    void LoadRating(const BLXmlElement* root, bool withDefaults);
    void LoadRepeatDistance(const BLXmlElement* root, bool withDefaults, const char16_t* file);
};
