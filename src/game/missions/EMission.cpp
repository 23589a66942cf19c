/*
 * Holds the state and rules shared by missions and calls hooks such as OnTrigger,
 * OnCountdownExpired and OnPersonArrived as events occur. Start builds the hint records and
 * readies the vehicles; FixedStep then tests the triggers, while Tick serves queued voices, the
 * countdown and the timers. Named counters gather totals that RateMission turns into ratings, a
 * score and a medal. The HUD and supervisor messages are reached through hook functions that may
 * be empty, so they are tested before a call. SerializeTo and SerializeFrom keep counters,
 * objectives, timers, budget, hint records and countdown in one fixed field order.
 */
#include "game/missions/EMission.h"

#include "audio/AHelper.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionPush.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/controller/SessionHooks.h"
#include "game/map/EPath.h"
#include "game/map/ETrigger.h"
#include "game/missions/MissionHooks.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EVehicleFunction.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/EArchive.h"
#include "render/CoreTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{

bool OnEndlessMoney(ConsoleVar* var, int phase, const BLString& text);

// The ticks of a minute of simulation (20 steps a second).
constexpr float kTicksPerMinute = 1200.0f;
// Both the budget a reset mission starts with and the amount the endless money cheat fills up to.
constexpr int32_t kFullBudget = 999999;

// Counter names of the rating.
constexpr const char* kInjuries = "Person injuries";
constexpr const char* kDeaths = "Person deaths";
constexpr const char* kBurntHouses = "Burnt Houses";
constexpr const char* kBurntVehicles = "Burnt Vehicles";
constexpr const char* kBurntObjects = "Burnt Objects";

// The map's scoring values: minimum, maximum and weight of each category,
// then the medal limits.
constexpr int32_t kScoreInjuries = 0;
// Each category constant is the index of the first of three values in a row. Deaths, for example,
// have their minimum at 3, their maximum at 4 and their weight at 5, so the constants must stay
// three apart.
constexpr int32_t kScoreDeaths = 3;
constexpr int32_t kScoreBurntHouses = 6;
constexpr int32_t kScoreBurntVehicles = 9;
constexpr int32_t kScoreBurntObjects = 12;
constexpr int32_t kScoreTime = 15;
constexpr int32_t kScoreMedalBronze = 21;
constexpr int32_t kScoreMedalSilver = 22;
constexpr int32_t kScoreMedalGold = 23;

// Smallest stored sizes, for the counts of a save's mission record.
constexpr int64_t kNameRecordBytes = 8;
constexpr int64_t kValueRecordBytes = 8;
// Four integers of 4 bytes and one flag of 1 byte make 4 * 4 + 1 = 17. It must follow the fields
// that SerializeTo writes for a hint record.
constexpr int64_t kHintRecordBytes = 17;

// mCounters is keyed by this hash alone, so two names with the same hash would share one counter.
uint32_t CounterHash(const char* name)
{
    // the hash BLString::GetHash computes, without making a string
    return BLRandom::HashText(name);
}

// The function lives in a local static, so it is built on first use, belongs to no single mission
// and stays installed when the mission changes. It is empty until SetHintDisplay fills it.
std::function<void(const BLWString&, const BLWString&)>& InstalledHintDisplay()
{
    static std::function<void(const BLWString&, const BLWString&)> display;
    return display;
}

void RefreshMissionMoney(int32_t budget)
{
    const MissionHooks& hooks = GetMissionHooks();
    if (hooks.refreshMoney)
        hooks.refreshMoney(budget);
}

BLWString MissionWide(const char* text)
{
    return BLWString(BLString(text));
}

// The name goes in without folder or extension: "Intro" gives
// "lang:Audio/FX/Voices/Hints/Intro.wav".
BLWString MissionHintVoice(const BLWString& name)
{
    BLWString voice(u"lang:Audio/FX/Voices/Hints/");
    voice += name;
    voice += BLWString(u".wav");
    return voice;
}

// printcounters
bool PrintCountersCommand(const BLString& args)
{
    (void)args;
    EMission* mission = RunningMission();
    if (mission == nullptr)
    {
        ConsolePrintf("?No mission loaded");
        return true;
    }
    mission->PrintCounters();
    return true;
}

ConsoleCommand g_printcounters("printcounters", PrintCountersCommand);

// Acts only once the change is complete and the variable is on. Switching the cheat off leaves the
// filled budget as it is, and SpendBudget starts to deduct again.
bool OnEndlessMoney(ConsoleVar* var, int phase, const BLString& text)
{
    (void)text;
    if (phase != ConsoleVar::kPhaseDone || var == nullptr || !var->GetBool())
        return true;
    if (EMission* mission = RunningMission())
        mission->SetBudget(kFullBudget);
    return true;
}

// The rating of one category: 1 without weight, else how far the value
// lies between minimum and maximum (a span below 1 counts as 1), clamped.
float MissionCategoryRating(float value, int32_t low, int32_t high, int32_t weight)
{
    // A category with a weight of zero counts as perfect here but adds nothing to the weighted
    // total, because RateMission multiplies by that same weight.
    if (weight <= 0)
        return 1.0f;
    // With minimum 0 and maximum 10, a value of 3 gives 1 - 3 / 10 = 0.7. With minimum and maximum
    // both 5, the span becomes 1, so 5 still rates 1 and 6 already rates 0; without that floor the
    // division would be by zero.
    float span = static_cast<float>(high - low);
    if (span < 1.0f)
        span = 1.0f;
    return std::clamp(1.0f - (value - static_cast<float>(low)) / span, 0.0f, 1.0f);
}

} // namespace

ConsoleVar k7_maxvideotextures("k7_maxvideotextures", 4,
                               ConsoleVar::kFlagReadOnly | ConsoleVar::kFlagPersistent);
ConsoleVar cheat_endlessmoney("cheat_endlessmoney", false, 0, OnEndlessMoney);
// Remembers the key GetSupervisorResultKey chose last, so that the next choice can avoid it.
ConsoleVar s_lastDefaultSuccessVideo("s_lastDefaultSuccessVideo", u"Unnamed", ConsoleVar::kFlagPersistent);

// Start makes one hint record per entry, in this order. The number of entries has to match
// kHintKinds: one too many does not compile, and one too few is filled with 0, which would give a
// further record with key 0.
const int32_t EMission::kHintKindList[EMission::kHintKinds] = {
    0,  1,  2,  3,  4,  5,  6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17, 18,
    19, 20, 21, 22, 23, 24, 100, 101, 102, 200, 201, 300, 301, 302, 303, 400, 410, 411};

// ---- Construction and lifecycle ----

EMission::EMission()
{
    Construct(true);
}

// Both numbers are ignored. The difference from the default constructor is that the achievement
// window is left alone.
EMission::EMission(int32_t, int32_t)
{
    Construct(false);
}

void EMission::Construct(bool closeAchievements)
{
    // the constructor runs the base's Reset: a derived mission's own is not
    // reached from here
    EMission::Reset();
    // The speed is a global console variable, so a value set during an earlier mission would
    // otherwise carry over into this one.
    k7_gamespeed.SetFloat(1.0f);
    const MissionHooks& hooks = GetMissionHooks();
    if (hooks.resetHudDialog)
        hooks.resetHudDialog();
    if (hooks.detachDerrickWindow)
        hooks.detachDerrickWindow();
    if (closeAchievements && hooks.closeAchievementWindow)
        hooks.closeAchievementWindow();
}

EMission::~EMission()
{
    // The controller was given a pointer to this mission, so it goes first, while the other
    // members still exist.
    mCutscene.reset();
    mVoiceQueue.clear();
    mCounterNames.clear();
    mCounters.clear();
}

// Puts the simple fields back to their start values. Counters, objectives, timers, hint records,
// vehicle holds and queued voices are not touched here. Clearing the voice handle only forgets the
// running voice; no call is made to stop it.
void EMission::Reset()
{
    mForcedResult = 0;
    mBudget = kFullBudget;
    mCountdownTicks = 0;
    mCountdownRunning = false;
    mMissionNumber = -1;
    mVoiceHandle = 0;
    mCutsceneMode = false;
    for (NamedFlag& flag : mNamedFlags)
        flag.mFlag = false;
    // The new controller is built before the old one is deleted, so both exist for a moment. If
    // the allocation fails the pointer is null, which is why users either test mCutscene or go
    // through GetCutsceneController.
    mCutscene.reset(new (std::nothrow) ECutsceneController(this));
}

void EMission::DestroyCutsceneController()
{
    mCutscene.reset();
}

ECutsceneController& EMission::GetCutsceneController()
{
    if (mCutscene != nullptr)
        return *mCutscene;
    // no controller any more: one that runs nothing, fresh each time
    static ECutsceneController idle;
    // The idle controller is one static object shared by all missions. Assigning a new one on each
    // call drops whatever the previous caller set on it, so a returned reference should not be
    // kept.
    idle = ECutsceneController();
    return idle;
}

void EMission::ShowLetterbox(float seconds)
{
    GetCutsceneController().ShowLetterbox(seconds);
    // a hardware cursor is left where the player has it
    ConfigManager* config = ConfigManager::GetInstance();
    // Without a config manager, or without this variable, the cursor counts as a software cursor
    // and is centred.
    const ConsoleVar* hardware = config != nullptr ? config->FindVar("ui_hardwarecursor") : nullptr;
    if (hardware != nullptr && hardware->GetBool())
        return;
    if (GetSessionHooks().centreCursor)
        GetSessionHooks().centreCursor();
}

void EMission::HideLetterbox(float seconds)
{
    GetCutsceneController().EndLetterbox(seconds, false, 3.0f);
}

// An index outside 0 to kNamedFlags - 1 reads as false and never reaches the array.
bool EMission::GetNamedFlag(int32_t index) const
{
    return index >= 0 && index < kNamedFlags && mNamedFlags[index].mFlag;
}

// The hint records are rebuilt before the scene is looked up, so they exist even without a scene.
// Rebuilding also drops hints, thresholds and counts set earlier, so a mission has to set its own
// after this has run.
void EMission::Start()
{
    mHintCounters.clear();
    mHintCounters.reserve(kHintKinds);
    for (int32_t kind : kHintKindList)
    {
        MissionHintCounter record;
        record.mKey = kind;
        record.mUnitKind = kind;
        mHintCounters.push_back(record);
    }

    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    // the set-ups may change the maps: the vehicles are taken by identifier
    std::vector<int32_t> squad;
    const EScene::ActorMap& squadMap = scene->GetSquadVehicles();
    for (const EScene::ActorMap::Node* node = squadMap.First(); node != nullptr; node = squadMap.Next(node))
        squad.push_back(node->mKey);
    for (int32_t id : squad)
    {
        EVehicle* vehicle = scene->GetVehicle(id);
        if (vehicle != nullptr && !vehicle->IsCivilVehicle())
            vehicle->TakeCatalogueSpeed();
    }
    // The squad is walked once per stage, so all speeds are taken before any equipment is set up,
    // and all equipment is set up before the first crew is created. Each pass looks the
    // identifiers up again and skips vehicles that have gone.
    for (int32_t id : squad)
    {
        EVehicle* vehicle = scene->GetVehicle(id);
        if (vehicle != nullptr && vehicle->GetEquipment() != nullptr)
            vehicle->GetEquipment()->Init();
    }
    // the squad vehicles the map placed get their crews from the unit
    // catalogue (the mission may change each list first)
    for (int32_t id : squad)
    {
        if (EVehicle* vehicle = scene->GetVehicle(id))
            vehicle->CreateCrew();
    }

    // In a network game the vehicles keep their go home command; the rest of the method removes it
    // from all of them, not just from the squad.
    if (InNetworkGame())
        return;
    const BLString goHome("GoHomeButton");
    std::vector<int32_t> vehicles;
    if (const EScene::ActorMap* all = scene->GetMapOfKind(kActorVehicle))
    {
        for (const EScene::ActorMap::Node* node = all->First(); node != nullptr; node = all->Next(node))
            vehicles.push_back(node->mKey);
    }
    for (int32_t id : vehicles)
    {
        EVehicle* vehicle = scene->GetVehicle(id);
        if (vehicle != nullptr && vehicle->HasCommand(goHome))
            vehicle->RemoveCommand(goHome);
    }
}

// ---- Step and tick ----

void EMission::FixedStep()
{
    // Tests each enabled trigger and reports the matching objects inside it to OnTrigger. Nothing
    // is remembered between steps, so an object listed as inside in two steps running is reported
    // twice.
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    const EScene::ActorMap* triggers = scene->GetMapOfKind(kActorTrigger);
    if (triggers == nullptr)
        return;
    // a hook may remove triggers and objects: both are looked up again
    mTriggerIds.clear();
    for (const EScene::ActorMap::Node* node = triggers->First(); node != nullptr; node = triggers->Next(node))
        mTriggerIds.push_back(node->mKey);
    for (int32_t triggerId : mTriggerIds)
    {
        auto* trigger = dynamic_cast<ETrigger*>(scene->GetActor(triggerId));
        if (trigger == nullptr || !trigger->mEnabled)
            continue;
        const int32_t flags = trigger->mDetectFlags;
        // The mask says which kinds of actor Test looks at. Detection by name needs all three
        // kinds, since a name says nothing about the kind; otherwise each flag adds its own.
        int32_t mask = 0;
        if ((flags & ETrigger::kDetectByName) != 0)
            mask = kActorObject | kActorVehicle | kActorPerson;
        else
        {
            if ((flags & ETrigger::kDetectObjects) != 0)
                mask |= kActorObject;
            if ((flags & ETrigger::kDetectVehicles) != 0)
                mask |= kActorVehicle;
            if ((flags & ETrigger::kDetectPersons) != 0)
                mask |= kActorPerson;
        }
        // The mask knows kinds but not squads. A squad flag therefore lets in all vehicles or all
        // persons, and the switch below sorts out those that do not belong to a squad.
        if ((flags & ETrigger::kDetectVehicleSquads) != 0)
            mask |= kActorVehicle;
        if ((flags & ETrigger::kDetectPersonSquads) != 0)
            mask |= kActorPerson;
        trigger->Test(mask);

        // copies: a hook may remove the trigger
        mTriggerName = trigger->GetName();
        mTargetName = trigger->mTargetName;
        const BLWString& triggerName = mTriggerName;
        const BLWString& targetName = mTargetName;
        // Identifiers are copied out because a hook may remove an actor or the trigger itself,
        // which would leave the pointers in the inside list dangling.
        mInsideIds.clear();
        for (const EActor* actor : trigger->GetInside())
            mInsideIds.push_back(actor->GetId());
        for (int32_t id : mInsideIds)
        {
            EGenericObject* object = scene->GetGenericObject(id);
            if (object == nullptr)
                continue;
            bool match = false;
            // The type decides which cast is valid, so the static casts below must stay inside
            // their own case.
            switch (object->GetType())
            {
            case kActorObject:
                match = (flags & ETrigger::kDetectObjects) != 0;
                break;
            case kActorVehicle:
                match = (flags & ETrigger::kDetectVehicles) != 0 ||
                        ((flags & ETrigger::kDetectVehicleSquads) != 0 &&
                         !static_cast<EVehicle*>(object)->IsCivilVehicle());
                break;
            case kActorPerson:
                match = (flags & ETrigger::kDetectPersons) != 0 ||
                        ((flags & ETrigger::kDetectPersonSquads) != 0 &&
                         static_cast<EPerson*>(object)->GetRoleType() == kPersonRoleSquad);
                break;
            default:
                break;
            }
            // The name flag has two meanings. Alone, it wants an object that bears the trigger's
            // own name, whatever its kind. Together with other flags, the object must first pass
            // the kind test and then bear the trigger's target name.
            if (flags == ETrigger::kDetectByName)
                match = object->GetName() == triggerName;
            else if (match && (flags & ETrigger::kDetectByName) != 0)
                match = object->GetName() == targetName;
            if (match)
                OnTrigger(triggerName, object);
        }
    }
}

// The countdown runs before the timers, so when it expires OnCountdownExpired has already been
// called by the time the timers of the same tick are updated.
void EMission::Tick()
{
    ServeVoiceQueue();
    UpdateCountdown();
    mTimers.Update();
}

// ---- Countdown ----

void EMission::StartCountdown(int32_t seconds)
{
    // At 20 ticks a second, 90 seconds become 1800 ticks, which FormatCountdown shows as 00:01:30.
    // A countdown already running is simply replaced.
    mCountdownTicks = seconds * k7_tickspersecond.GetInt();
    mCountdownRunning = true;
}

BLString EMission::FormatCountdown(int32_t ticks)
{
    // Works on 20 ticks a second, so 1200 ticks are a minute and 72000 an hour. For 75500 ticks: 1
    // hour, 62 - 60 = 2 minutes and 3775 - 62 * 60 = 55 seconds, shown as 01:02:55. Integer
    // division drops a started second.
    const int32_t hours = ticks / 72000;
    const int32_t minutes = ticks / 1200 - hours * 60;
    const int32_t seconds = ticks / 20 - (ticks / 1200) * 60;
    char text[48];
    std::snprintf(text, sizeof(text), "%02i:%02i:%02i", hours, minutes, seconds);
    return BLString(text);
}

void EMission::UpdateCountdown()
{
    if (!mCountdownRunning)
        return;
    // The tick is taken off before the text is set, so the display has already reached zero when
    // the expiry hook runs. A countdown started with 0 seconds expires on the next tick.
    --mCountdownTicks;
    const MissionHooks& hooks = GetMissionHooks();
    if (hooks.setCountdownText)
        hooks.setCountdownText(FormatCountdown(mCountdownTicks));
    if (mCountdownTicks <= 0)
    {
        OnCountdownExpired();
        mCountdownRunning = false;
    }
}

void EMission::SetCountdownColor(float red, float green, float blue)
{
    const MissionHooks& hooks = GetMissionHooks();
    if (hooks.setCountdownColor)
        hooks.setCountdownColor(red, green, blue, 1.0f);
}

// ---- Hooks with an answer of their own ----

int32_t EMission::OnPathEndReached(EActor* path, EGenericObject* object)
{
    (void)object;
    // The cast gives null both for a null path and for an actor of another class, and either one
    // answers 0. The answer is 1 only for a path of kind 0 or 1 that has mDeleteAtEnd set.
    const auto* mapPath = dynamic_cast<const EPath*>(path);
    return mapPath != nullptr && mapPath->mDeleteAtEnd && (mapPath->mKind == 0 || mapPath->mKind == 1) ? 1
                                                                                                       : 0;
}

void EMission::OnVehicleArrived(EVehicle* vehicle)
{
    EScene* scene = EScene::GetInstance();
    if (vehicle == nullptr || scene == nullptr)
        return;
    // a hook may change the seats: the identifiers are taken first
    const std::vector<int32_t> seats = vehicle->mSeats;
    for (int32_t id : seats)
    {
        // A seat holding 0 is empty. Persons are looked up one at a time, so one removed by the
        // hook of an earlier seat is passed over.
        if (id == 0)
            continue;
        if (EPerson* person = scene->GetPerson(id))
            OnPersonArrived(person);
    }
}

// ---- Reserve vehicles ----

EAction* EMission::SendVehicleIn(EVehicle* vehicle)
{
    // Only a vehicle that is held back at the start and still hidden can be sent in; for any other
    // the result is null and its actions stay as they are. On success the result is the arrival
    // action, the last one pushed.
    if (vehicle == nullptr || vehicle->mStayAtStart == 0 || !vehicle->IsHidden())
        return nullptr;
    const float heading = HeadingFromMatrix(vehicle->mHomeRotation);
    vehicle->ClearActions();
    // The actions are pushed in the order the arrival needs: wait out the start delay, appear once
    // nothing is in the way, fly in if it is a helicopter, then report the arrival.
    vehicle->PushWait(0, vehicle->mStartDelay);
    ActionPush::PushByName(*vehicle, 0, "EActionShowIfNotColliding",
                           [](EAction& action, EGenericObject* owner) { return action.Init(owner); });
    if (vehicle->IsHelicopter())
    {
        const kit::Vector target = vehicle->mHomePosition;
        // The initialiser refers to the local target instead of copying it, so it must have run
        // before this block ends.
        ActionPush::PushByName(*vehicle, 0, "EActionFlyTo",
                               [&target, heading](EAction& action, EGenericObject* owner)
                               { return action.InitFlyTo(owner, target, false, heading); });
    }
    else
    {
        kit::Matrix3 rotation;
        MakeRotationZ(heading, rotation);
        // A ground vehicle does not drive in: it is put on its home position at once, while still
        // hidden, and shows itself there after the wait.
        vehicle->SetTransformAndPlace(vehicle->mHomePosition, rotation);
    }
    return ActionPush::PushByName(*vehicle, 0, "EActionUnitArrived",
                                  [](EAction& action, EGenericObject* owner)
                                  { return action.InitUnitArrived(owner, 0); });
}

EAction* EMission::SendVehicleInById(int32_t id)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? SendVehicleIn(scene->GetVehicle(id)) : nullptr;
}

EAction* EMission::SendVehicleInByName(const char* name)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr && name != nullptr ? SendVehicleIn(scene->FindVehicleByName(name)) : nullptr;
}

namespace
{

EVehicle* FindMissionReserveVehicle(int32_t kind)
{
    EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* vehicles = scene != nullptr ? scene->GetMapOfKind(kActorVehicle) : nullptr;
    if (vehicles == nullptr)
        return nullptr;
    for (const EScene::ActorMap::Node* node = vehicles->First(); node != nullptr; node = vehicles->Next(node))
    {
        auto* vehicle = dynamic_cast<EVehicle*>(node->mValue);
        // The equipment is tested before the function type is asked for, so a vehicle without
        // equipment is never matched. The first fit in map order wins.
        if (vehicle != nullptr && vehicle->mStayAtStart != 0 && vehicle->IsHidden() &&
            vehicle->GetEquipment() != nullptr && vehicle->GetFunctionType() == kind)
            return vehicle;
    }
    return nullptr;
}

// Looks at the transport places, not at the seats, so a gangster counts only when carried as a
// load.
bool MissionCarriesGangster(const EVehicle& vehicle, const EScene& scene)
{
    for (int32_t id : vehicle.mTransportPlaces)
    {
        const EPerson* person = id != 0 ? scene.GetPerson(id) : nullptr;
        if (person != nullptr && person->IsGangster())
            return true;
    }
    return false;
}

} // namespace

EAction* EMission::SendReserveVehicle(int32_t kind)
{
    EVehicle* vehicle = FindMissionReserveVehicle(kind);
    return vehicle != nullptr ? SendVehicleIn(vehicle) : nullptr;
}

// Uses the same search as SendReserveVehicle, so a true answer means that a call made now would
// find a vehicle to send.
bool EMission::HasReserveVehicle(int32_t kind) const
{
    return FindMissionReserveVehicle(kind) != nullptr;
}

// Selection 0 sends back vehicles of kind 20, 22 or 24 with anyone on board. Selection 1 sends
// back kinds 300, 15, 17 and 14, but only when a gangster is among those carried. Any other
// selection does nothing.
void EMission::ReturnLoadedVehiclesToBase(int32_t selection)
{
    if (selection != 0 && selection != 1)
        return;
    EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* vehicles = scene != nullptr ? scene->GetMapOfKind(kActorVehicle) : nullptr;
    if (vehicles == nullptr)
        return;
    // The identifiers are collected first so that the map is not being walked while ReturnToBase
    // runs.
    std::vector<int32_t> ids;
    for (const EScene::ActorMap::Node* node = vehicles->First(); node != nullptr; node = vehicles->Next(node))
        ids.push_back(node->mKey);
    for (int32_t id : ids)
    {
        EVehicle* vehicle = scene->GetVehicle(id);
        if (vehicle == nullptr || vehicle->IsHidden() || vehicle->GetNumTransported() <= 0 ||
            vehicle->GetEquipment() == nullptr)
            continue;
        const int32_t kind = vehicle->GetFunctionType();
        bool send = false;
        if (selection == 0)
            send = kind == 20 || kind == 22 || kind == 24;
        else
            send = (kind == 300 || kind == 15 || kind == 17 || kind == 14) &&
                   MissionCarriesGangster(*vehicle, *scene);
        if (send)
            vehicle->ReturnToBase();
    }
}

// ---- Hint records ----

MissionHintCounter* EMission::FindHintCounter(int32_t key)
{
    // The result points into the vector, so it is valid only until records are added, removed or
    // replaced.
    for (MissionHintCounter& record : mHintCounters)
    {
        if (record.mKey == key)
            return &record;
    }
    return nullptr;
}

const MissionHintCounter* EMission::FindHintCounter(int32_t key) const
{
    return const_cast<EMission*>(this)->FindHintCounter(key);
}

void EMission::IncrementHintCounter(int32_t key)
{
    // Key 0 is never counted, although the kind list does contain a record for it.
    if (key == 0)
        return;
    MissionHintCounter* record = FindHintCounter(key);
    if (record == nullptr)
        return;
    ++record->mCount;
    // With a threshold of 3 and a hint set, the third call plays the hint and sends the vehicle;
    // mPlayed then keeps later calls from doing it again, though they still count. A threshold of
    // -1 switches this off. While the hint is empty the count goes on, so a hint set late plays at
    // the next call once the threshold has been reached.
    if (record->mThreshold == -1 || record->mCount < record->mThreshold || record->mPlayed ||
        record->mHint.IsEmpty())
        return;
    record->mPlayed = true;
    const BLWString hint = record->mHint;
    const int32_t kind = record->mUnitKind;
    record->mCount = 0;
    // the hint and the vehicle's arrival may reach a mission that changes
    // the records: the record is done with before
    PlayHint(hint);
    SendReserveVehicle(kind);
}

// This setter and the two after it silently ignore a key that has no record, so they have an
// effect only after Start has built the records.
void EMission::SetHintCounterHint(int32_t key, const BLWString& hint)
{
    if (MissionHintCounter* record = FindHintCounter(key))
        record->mHint = hint;
}

void EMission::SetHintCounterThreshold(int32_t key, int32_t threshold)
{
    if (MissionHintCounter* record = FindHintCounter(key))
        record->mThreshold = threshold;
}

// The unit kind starts out equal to the key. Changing it lets the events of one kind call in a
// reserve vehicle of another, while the record is still found by its key.
void EMission::SetHintCounterUnitKind(int32_t key, int32_t kind)
{
    if (MissionHintCounter* record = FindHintCounter(key))
        record->mUnitKind = kind;
}

int32_t EMission::GetHintCounterCount(int32_t key) const
{
    const MissionHintCounter* record = FindHintCounter(key);
    return record != nullptr ? record->mCount : 0;
}

BLWString EMission::GetHintCounterHint(int32_t key) const
{
    const MissionHintCounter* record = FindHintCounter(key);
    return record != nullptr ? record->mHint : BLWString();
}

// Only the count goes back to 0. A hint that has been played stays marked as played and does not
// come again.
void EMission::ResetHintCounter(int32_t key)
{
    if (MissionHintCounter* record = FindHintCounter(key))
        record->mCount = 0;
}

// ---- Civil vehicle holds ----

EMission::VehicleWait* EMission::FindVehicleWait(int32_t id)
{
    for (VehicleWait& wait : mVehicleWaits)
    {
        if (wait.mId == id)
            return &wait;
    }
    return nullptr;
}

// An identifier has at most one entry. For one already listed the answer is false and its stored
// time stays as it was.
bool EMission::AddVehicleWait(int32_t id)
{
    if (FindVehicleWait(id) != nullptr)
        return false;
    mVehicleWaits.push_back({id, GetCoreTime()});
    return true;
}

bool EMission::IsVehicleWaitDue(int32_t id) const
{
    for (const VehicleWait& wait : mVehicleWaits)
    {
        // The interval must be exceeded, not just reached. An identifier without an entry is never
        // due.
        if (wait.mId == id)
            return GetCoreTime() > wait.mTime + mVehicleWaitInterval;
    }
    return false;
}

void EMission::TouchVehicleWait(int32_t id)
{
    if (VehicleWait* wait = FindVehicleWait(id))
        wait->mTime = GetCoreTime();
}

void EMission::RemoveVehicleWait(int32_t id)
{
    const auto it = std::find_if(mVehicleWaits.begin(), mVehicleWaits.end(),
                                 [id](const VehicleWait& w) { return w.mId == id; });
    if (it != mVehicleWaits.end())
        mVehicleWaits.erase(it);
}

void EMission::HoldCivilVehicle(int32_t ignored, EGenericObject* object)
{
    (void)ignored;
    if (object == nullptr || object->GetType() != kActorVehicle)
        return;
    auto* vehicle = static_cast<EVehicle*>(object);
    if (!vehicle->IsCivilVehicle())
        return;
    const int32_t id = vehicle->GetId();
    if (AddVehicleWait(id))
    {
        vehicle->PushWait(1, mVehicleWaitInterval);
        return;
    }
    // The test has to come before the touch, since a renewed time is never due. Every call renews
    // the time, so the interval is measured from the last call and not from the last hold. With an
    // interval of 5 and calls at 0, 2, 4 and 10, the vehicle is held at 0 and again at 10, because
    // 10 > 4 + 5.
    if (IsVehicleWaitDue(id))
        vehicle->PushWait(1, mVehicleWaitInterval);
    TouchVehicleWait(id);
}

// ---- Counters, budget and rating ----

int32_t EMission::GetCounter(const char* name) const
{
    // Asking for an unknown counter gives 0 and does not create it.
    if (name == nullptr)
        return 0;
    const auto it = mCounters.find(CounterHash(name));
    return it != mCounters.end() ? it->second : 0;
}

int32_t EMission::SetCounter(const char* name, int32_t value)
{
    if (name == nullptr)
        return value;
    const uint32_t hash = CounterHash(name);
    const auto it = mCounters.find(hash);
    if (it != mCounters.end())
    {
        it->second = value;
        return value;
    }
    // The name map exists for listing and saving and keeps the first value only; later changes go
    // to the hash map alone. Current values must therefore be read through GetCounter.
    mCounterNames.emplace(std::string(name), value);
    mCounters.emplace(hash, value);
    return value;
}

// An unknown counter starts from 0. With a null name nothing is stored and the amount itself comes
// back.
int32_t EMission::AddToCounter(const char* name, int32_t amount)
{
    return SetCounter(name, GetCounter(name) + amount);
}

void EMission::PrintCounters() const
{
    for (const auto& [name, first] : mCounterNames)
    {
        (void)first;
        ConsolePrintf("%s: %i", name.c_str(), GetCounter(name.c_str()));
    }
}

void EMission::ClearCounters()
{
    mCounterNames.clear();
    mCounters.clear();
}

void EMission::SetBudget(int32_t amount)
{
    mBudget = amount;
    RefreshMissionMoney(mBudget);
}

// With the cheat on nothing is deducted and the display is not refreshed. There is no lower limit,
// so the budget can fall below zero.
void EMission::SpendBudget(int32_t amount)
{
    if (cheat_endlessmoney.GetBool())
        return;
    mBudget -= amount;
    RefreshMissionMoney(mBudget);
}

void EMission::RateMission(MissionRating& rating)
{
    const EScene* scene = EScene::GetInstance();
    // Without a scene every scoring value reads as 0.
    const auto value = [scene](int32_t index)
    { return scene != nullptr ? scene->GetScoringValue(index) : 0; };
    const auto category = [&](const char* counter, int32_t first)
    {
        return MissionCategoryRating(static_cast<float>(GetCounter(counter)), value(first), value(first + 1),
                                     value(first + 2));
    };
    const float injuries = category(kInjuries, kScoreInjuries);
    const float deaths = category(kDeaths, kScoreDeaths);
    const float houses = category(kBurntHouses, kScoreBurntHouses);
    const float vehicles = category(kBurntVehicles, kScoreBurntVehicles);
    const float objects = category(kBurntObjects, kScoreBurntObjects);

    const QOR::Game* game = QOR::Game::GetInstance();
    // Playing time is the game's tick count in minutes, so 9000 ticks are 7.5 minutes. It is then
    // rated like a counter, with less time giving a better rating.
    const float minutes = static_cast<float>(game != nullptr ? game->GetTick() : 0) / kTicksPerMinute;
    const int32_t timeMin = value(kScoreTime);
    const float time = MissionCategoryRating(minutes, timeMin, value(kScoreTime + 1), value(kScoreTime + 2));

    // These two are plain averages that ignore the map's weights; the total below is worked out
    // separately from the single categories.
    rating.mPersons = (deaths + injuries) * 0.5f;
    rating.mDamage = (vehicles + houses + objects) / 3.0f;
    rating.mMinutes = minutes;
    rating.mTime = time;
    // Weights are percentages, so 25 becomes 0.25. When the six weights add up to 100 and every
    // category rates 1, the weighted sum is 1.
    const auto weight = [&](int32_t first) { return static_cast<float>(value(first + 2)) / 100.0f; };
    const float weighted = deaths * weight(kScoreDeaths) + injuries * weight(kScoreInjuries) +
                           houses * weight(kScoreBurntHouses) + vehicles * weight(kScoreBurntVehicles) +
                           objects * weight(kScoreBurntObjects) + time * weight(kScoreTime);
    // Rounds to four decimals: 0.87654 becomes 0.8765. It also lifts 0.99996 to 1, so a tiny float
    // error does not cost a full rating its time bonus.
    const float total = std::floor(GetRatingFactor() * weighted * 10000.0f + 0.5f) / 10000.0f;
    rating.mTotal = total;
    int32_t score = static_cast<int32_t>(total * 100000.0f);
    // Only a full rating earns the bonus of 60000 points for each minute below the time minimum.
    // With a minimum of 10 and a time of 7.5 minutes, that is 2.5 * 60000 = 150000 on top of the
    // 100000 for a total of 1.
    const float under = static_cast<float>(timeMin) - minutes;
    if (total >= 1.0f && under > 0.0f)
        score = static_cast<int32_t>(under * 60.0f * 1000.0f + static_cast<float>(score));
    rating.mScore = score;
    // The highest limit is tested first, because a score good enough for gold passes the lower
    // limits as well. The result is 1 for gold, 2 for silver, 3 for bronze and 0 for none.
    if (score >= value(kScoreMedalGold))
        rating.mMedal = 1;
    else if (score >= value(kScoreMedalSilver))
        rating.mMedal = 2;
    else if (score >= value(kScoreMedalBronze))
        rating.mMedal = 3;
    else
        rating.mMedal = 0;
}

// ---- Hints, voices and the supervisor ----

void EMission::SetHintDisplay(std::function<void(const BLWString&, const BLWString&)> display)
{
    // Replaces the display for all missions, and an empty function turns it off. Whatever the
    // function captures by reference must outlive its installation here.
    InstalledHintDisplay() = std::move(display);
}

void EMission::PlayHint(const BLWString& name)
{
    PlayHintFile(name, MissionHintVoice(name));
}

// Passes an empty text identifier along with the voice, so the display gets a sound without a
// named text.
void EMission::PlayHintVoice(const BLWString& name)
{
    PlayHintFile(BLWString(), MissionHintVoice(name));
}

void EMission::PlayHintFile(const BLWString& textId, const BLWString& soundFile)
{
    const auto& display = InstalledHintDisplay();
    if (display)
        display(textId, soundFile);
}

void EMission::PlaySupervisor(const BLWString& key)
{
    const MissionHooks& hooks = GetMissionHooks();
    if (hooks.playSupervisorMessage)
        hooks.playSupervisorMessage(key);
    // The message is requested first and suppressed afterwards, also during a cutscene. The
    // pointer is tested directly because a missing controller cannot be running one.
    if (mCutscene != nullptr && mCutscene->IsCutsceneRunning() && hooks.suppressSupervisor)
        hooks.suppressSupervisor();
}

bool EMission::IsSupervisorPlaying() const
{
    const MissionHooks& hooks = GetMissionHooks();
    return hooks.isSupervisorPlaying && hooks.isSupervisorPlaying();
}

void EMission::QueueVoice(const BLWString& soundPath)
{
    mVoiceQueue.push_back(soundPath);
    // Serving the queue at once starts the voice without waiting for the next tick when none is
    // playing.
    ServeVoiceQueue();
}

void EMission::ServeVoiceQueue()
{
    // Only one voice plays at a time. A handle whose sample has ended, or that cannot be checked
    // because there is no audio, counts as finished.
    if (mVoiceHandle != 0)
    {
        const AHelper* audio = AHelper::GetInstance();
        if (audio != nullptr && audio->IsSampleActive(mVoiceHandle))
            return;
    }
    mVoiceHandle = 0;
    if (mVoiceQueue.empty())
        return;
    // The entry leaves the queue before it is played, so a voice that fails to start is dropped
    // and cannot block those behind it. Its handle is then 0 and the next call moves on.
    const BLWString next = mVoiceQueue.front();
    mVoiceQueue.pop_front();
    EGameSound* sound = EGameSound::GetInstance();
    mVoiceHandle = sound != nullptr ? sound->PlaySample2D(next, false) : 0;
}

BLWString EMission::GetSupervisorResultKey(float total)
{
    // The lower edge belongs to the better band: 0.9 is band 1, 0.3 is band 4 and anything lower
    // is band 5. A total of 0.75 falls in band 2 and gives SUPERV_RES02A or SUPERV_RES02B.
    int32_t band = 5;
    if (total >= 0.9f)
        band = 1;
    else if (total >= 0.7f)
        band = 2;
    else if (total >= 0.5f)
        band = 3;
    else if (total >= 0.3f)
        band = 4;
    const auto key = [band](int32_t variant)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "SUPERV_RES%02i%c", band, variant == 0 ? 'A' : 'B');
        return MissionWide(text);
    };
    int32_t variant = BLRand() % 2;
    BLWString chosen = key(variant);
    // If the draw repeats the last key, the other variant is taken. Two results in the same band
    // one after the other therefore never use the same key.
    if (chosen == s_lastDefaultSuccessVideo.GetWideText())
        chosen = key(1 - variant);
    s_lastDefaultSuccessVideo.SetWideText(chosen);
    return chosen;
}

// ---- Save record ----

bool EMission::SerializeTo(EArchive* archive)
{
    // The order of the writes is the format, and SerializeFrom must read the same fields in the
    // same order. Once a write fails, ok stays false and the writes after it are skipped.
    if (archive == nullptr)
        return false;
    bool ok = archive->WriteCount(static_cast<uint32_t>(mCounterNames.size())) > 0;
    for (const auto& [name, first] : mCounterNames)
        ok = ok && archive->WriteString(BLString(name.c_str())) > 0 && archive->WriteInt(first) > 0;
    // Values are stored under their hashes in a list of their own, since the name list carries
    // only first values.
    ok = ok && archive->WriteCount(static_cast<uint32_t>(mCounters.size())) > 0;
    for (const auto& [hash, value] : mCounters)
        ok = ok && archive->WriteCount(hash) > 0 && archive->WriteInt(value) > 0;
    ok = ok && mObjectives.SerializeTo(archive) && mTimers.SerializeTo(archive);
    ok = ok && archive->WriteInt(mMissionNumber) > 0 && archive->WriteInt(mForcedResult) > 0 &&
         archive->WriteInt(mBudget) > 0;
    ok = ok && archive->WriteCount(static_cast<uint32_t>(mHintCounters.size())) > 0;
    for (const MissionHintCounter& record : mHintCounters)
    {
        // The hint text is not stored; SerializeFrom takes it from the records already in the
        // mission.
        ok = ok && archive->WriteInt(record.mUnitKind) > 0 && archive->WriteBool(record.mPlayed) > 0 &&
             archive->WriteInt(record.mCount) > 0 && archive->WriteInt(record.mThreshold) > 0 &&
             archive->WriteInt(record.mKey) > 0;
    }
    return ok && archive->WriteInt(mCountdownTicks) > 0 && archive->WriteBool(mCountdownRunning) > 0;
}

bool EMission::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // Values go into locals and reach the members only after the last read has succeeded. The
    // objectives and timers are the exception: they are read straight into their members on the
    // way.
    saverecord::Reader in(archive);

    // 1 and 2: read whole before they join the counters
    uint32_t count = 0;
    in.CountOf(count, kNameRecordBytes);
    std::vector<std::pair<std::string, int32_t>> names;
    for (uint32_t i = 0; i < count && in.Ok(); ++i)
    {
        BLString name;
        int32_t first = 0;
        in.Text(name);
        in.Int(first);
        // An empty name may come back as a null text, and a std::string must not be built from
        // null.
        names.emplace_back(name.GetText() != nullptr ? name.GetText() : "", first);
    }
    count = 0;
    in.CountOf(count, kValueRecordBytes);
    std::vector<std::pair<uint32_t, int32_t>> values;
    for (uint32_t i = 0; i < count && in.Ok(); ++i)
    {
        uint32_t hash = 0;
        int32_t value = 0;
        in.Count(hash);
        in.Int(value);
        values.emplace_back(hash, value);
    }
    if (!in.Ok())
        return false;
    // 3
    if (!mObjectives.SerializeFrom(archive) || !mTimers.SerializeFrom(archive))
        return false;
    // 4
    int32_t number = 0;
    int32_t result = 0;
    int32_t budget = 0;
    in.Int(number);
    in.Int(result);
    in.Int(budget);
    // 5, from the version that has it
    bool hintsRead = false;
    // Starts from a copy of the current records because the save holds no hint texts. Record i
    // keeps the text of the present record i, so texts are matched by position and not by key. For
    // an older save the current records stay unchanged.
    std::vector<MissionHintCounter> hints = mHintCounters;
    if (archive->GetVersion() >= kFirstVersionWithHints)
    {
        count = 0;
        in.CountOf(count, kHintRecordBytes);
        // The list is resized only after the count has been read without error, so a bad count
        // never sets its size.
        if (in.Ok())
        {
            hints.resize(count);
            hintsRead = true;
        }
        for (uint32_t i = 0; i < count && in.Ok(); ++i)
        {
            MissionHintCounter& record = hints[i];
            in.Int(record.mUnitKind);
            in.Bool(record.mPlayed);
            in.Int(record.mCount);
            in.Int(record.mThreshold);
            in.Int(record.mKey);
        }
    }
    // 6
    int32_t ticks = 0;
    bool running = false;
    in.Int(ticks);
    in.Bool(running);
    if (!in.Ok())
        return false;

    for (const auto& [name, first] : names)
        mCounterNames.emplace(name, first);
    // An entry whose hash is already present keeps its value, because emplace does not overwrite.
    // A saved value enters only where the counter does not exist yet.
    for (const auto& [hash, value] : values)
        mCounters.emplace(hash, value);
    mMissionNumber = number;
    mForcedResult = result;
    mBudget = budget;
    if (hintsRead)
        mHintCounters = std::move(hints);
    mCountdownTicks = ticks;
    mCountdownRunning = running;
    return true;
}

bool EMission::WriteIdList(EArchive* archive, const std::vector<int32_t>& list)
{
    // The count goes first so that ReadIdList knows how many follow. A failure midway returns
    // false but leaves what was already written in the archive.
    if (archive == nullptr || archive->WriteCount(static_cast<uint32_t>(list.size())) <= 0)
        return false;
    for (int32_t id : list)
    {
        if (archive->WriteInt(id) <= 0)
            return false;
    }
    return true;
}

bool EMission::ReadIdList(EArchive* archive, std::vector<int32_t>& list)
{
    // The list is emptied before anything else, so even a null archive leaves it empty. If reading
    // fails partway, the entries read before that remain, and the caller has to go by the result.
    list.clear();
    if (archive == nullptr)
        return false;
    saverecord::Reader in(archive);
    uint32_t count = 0;
    in.CountOf(count, 4);
    for (uint32_t i = 0; i < count && in.Ok(); ++i)
    {
        int32_t id = 0;
        in.Int(id);
        // Checked again after the read, so the 0 left in id by a failed read does not get into the
        // list.
        if (in.Ok())
            list.push_back(id);
    }
    return in.Ok();
}

// Same layout as WriteIdList, a count and then the entries, but with one stored flag for each
// entry.
bool EMission::WriteFlagList(EArchive* archive, const std::vector<bool>& list)
{
    if (archive == nullptr || archive->WriteCount(static_cast<uint32_t>(list.size())) <= 0)
        return false;
    for (bool flag : list)
    {
        if (archive->WriteBool(flag) <= 0)
            return false;
    }
    return true;
}

bool EMission::ReadFlagList(EArchive* archive, std::vector<bool>& list)
{
    list.clear();
    if (archive == nullptr)
        return false;
    saverecord::Reader in(archive);
    uint32_t count = 0;
    // A stored flag takes at least 1 byte, where an identifier takes 4.
    in.CountOf(count, 1);
    for (uint32_t i = 0; i < count && in.Ok(); ++i)
    {
        bool flag = false;
        in.Bool(flag);
        if (in.Ok())
            list.push_back(flag);
    }
    return in.Ok();
}

// ---- The current mission's action hooks ----

int32_t MissionOnActionStart(const char* className, const EActionInfo& info)
{
    // The hooks for action start, finish and abort pass the event to the running mission and
    // answer 0 when there is none.
    EMission* mission = RunningMission();
    return mission != nullptr ? mission->OnActionStart(className, info) : 0;
}

int32_t MissionOnActionFinished(const char* className, const EActionInfo& info)
{
    EMission* mission = RunningMission();
    return mission != nullptr ? mission->OnActionFinished(className, info) : 0;
}

int32_t MissionOnActionAborted(const char* className, const EActionInfo& info)
{
    EMission* mission = RunningMission();
    return mission != nullptr ? mission->OnActionAborted(className, info) : 0;
}

int32_t MissionOnTag(EGenericObject* owner, const char* tag)
{
    EMission* mission = RunningMission();
    // Unlike the action hooks, a tag without a running mission is answered with 1, so callers must
    // not treat the two defaults alike.
    return mission != nullptr ? mission->OnTag(owner, tag) : 1;
}
