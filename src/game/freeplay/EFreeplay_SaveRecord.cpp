// The freeplay controller's record in a save game and the step after a
// load. Every part is written with the archive's typed writers; the reader
// checks each stored count against what the archive can still hold before
// it allocates anything, so a damaged save fails instead of crashing.

#include "game/controller/SessionHooks.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EWeatherStateMachine.h"
#include "game/map/ESpawnPoint.h"
#include "game/scene/EScene.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"

#include <algorithm>

namespace
{

// Prefix of the console messages that report why a load failed.
const char* const kWhere = "EFreeplay::SerializeFrom";

// Smallest sizes of the records behind a count: a wide string is at least
// its length field.
constexpr int64_t kMinText = 4;
// A task with its upgrade fields holds five strings and six integers, 11 fields of at least 4
// bytes, which makes 44. With 100 bytes left in the archive, a stored count of 3 would need 132
// and cannot be right.
constexpr int64_t kMinTask = 11 * 4;

// The same weather record when no weather machine runs, so that the record
// keeps its shape.
EWeatherStateMachine& WeatherOrStandIn(EWeatherStateMachine& standIn)
{
    EWeatherStateMachine* weather = EWeatherStateMachine::GetInstance();
    return weather != nullptr ? *weather : standIn;
}

} // namespace

bool EFreeplay::SerializeTo(EArchive* archive)
{
    // The fields carry no names or tags, so SerializeFrom must read them in exactly this order and
    // with the same types. A field added here needs its counterpart at the same place there,
    // behind a version check if older saves are to stay readable.
    if (archive == nullptr || !EMission::SerializeTo(archive))
        return false;
    if (!SerializeMarkersTo(archive))
        return false;
    // Only the count and the records are written, not the class names. The reader rebuilds the
    // list with CreateEvents and refuses the save if the count differs.
    archive->WriteInt(static_cast<int32_t>(mEvents.size()));
    for (const auto& event : mEvents)
        if (!event->SerializeTo(archive))
            return false;
    if (!SerializeObserversTo(archive))
        return false;
    EWeatherStateMachine standIn;
    if (!WeatherOrStandIn(standIn).SerializeTo(archive))
        return false;

    archive->WriteCount(static_cast<uint32_t>(mVehicleLimits.size()));
    for (const auto& [prototype, count] : mVehicleLimits)
    {
        archive->WriteString(prototype);
        archive->WriteInt(count);
    }
    // Written back as it was read, so the value survives a load followed by a save.
    archive->WriteInt(mReservedInt);
    const SceneStatistics& s = mSceneStatistics;
    for (int32_t value : {mTriggeredCount, mAttemptCount, s.mDestroyedVehicles, s.mInjuredPersons,
                          s.mContaminatedPersons, s.mDeadPersons, s.mArmedGangsters, s.mOtherGangsters,
                          s.mCiviliansBehaviour2, s.mBurningHouses, s.mBurningObjects})
        archive->WriteInt(value);
    archive->WriteInt(mTickCount);
    archive->WriteFloat(mLastStatsTime);
    archive->WriteInt(mCurrentZone);
    archive->WriteInt(mPreviousZone);
    archive->WriteInt(mZoneChangeTick);
    // The hour is reduced to one flag: 9 is stored as true and comes back as 0, 15 as false and
    // comes back as 12. An unset, negative hour is also stored as false.
    archive->WriteBool(mLastHour >= 0 && mLastHour < 12);
    archive->WriteInt(mParameterLoadCount);
    archive->WriteFloat(mMusicLevel);
    archive->WriteFloat(mMusicTime);
    archive->WriteString(mAmbienceNames[0]);
    archive->WriteString(mAmbienceNames[1]);
    archive->WriteInt(mPoints);
    archive->WriteFloat(mReservedFloat[0]);
    archive->WriteFloat(mPermanentRating);
    archive->WriteBool(mNoCheats);
    archive->WriteFloat(mReservedFloat[1]);
    archive->WriteFloat(mUpperRatingLimit);
    archive->WriteInt(mSubMode);
    archive->WriteInt(mTrainCount);
    archive->WriteFloat(mCurrentLevelState);
    archive->WriteFloat(mFirePlaneCountdown);
    archive->WriteBool(mFirePlaneAvailable);
    archive->WriteFloat(mLastEventFinishTime);
    archive->WriteBool(mCampaignFinished);
    archive->WriteInt(mNextRunningNumber);
    archive->WriteInt(mMission.mStartHour);
    archive->WriteInt(mMission.mStartMinute);
    archive->WriteInt(mMissionStartBudget);
    archive->WriteCount(static_cast<uint32_t>(mMission.mAreas.size()));
    for (const BLWString& area : mMission.mAreas)
        archive->WriteString(area);

    archive->WriteInt(static_cast<int32_t>(mIncidentEntries.size()));
    // The upgrade id and level stand at the end of each task because older records stop before
    // them; the reader takes them only from newer versions.
    for (const IncidentEntry& task : mIncidentEntries)
    {
        archive->WriteString(task.mEventName);
        archive->WriteInt(task.mEventCount);
        archive->WriteBool(task.finished);
        archive->WriteString(task.mTextId);
        archive->WriteInt(task.state);
        archive->WriteInt(task.mUpgradePrice);
        archive->WriteString(task.mVehicleId);
        archive->WriteInt(task.mVehiclePrice);
        archive->WriteBool(task.mCheckSpecialMessage);
        archive->WriteBool(task.mSpecialMessageGiven);
        archive->WriteInt(task.mCheckBudget);
        archive->WriteString(task.mSpecialMessageId);
        archive->WriteString(task.mUpgradeId);
        archive->WriteInt(task.mUpgradeLevel);
    }

    // Written from the first key to the last; the reader pushes them in the same order.
    archive->WriteInt(mRecentEvents.GetCount());
    for (int32_t i = 0; i < mRecentEvents.GetCount(); ++i)
        archive->WriteString(mRecentEvents.At(i));
    archive->WriteInt(mMission.mMaxConcurrentlyEvents);
    archive->WriteInt(mMission.mFinalMaxConcurrentlyEvents);
    archive->WriteInt(mMission.mInjuredSavedReward);
    archive->WriteCount(static_cast<uint32_t>(mBlockedSpawnTimes.size()));
    for (float time : mBlockedSpawnTimes)
        archive->WriteFloat(time);
    if (!SerializeGatesTo(archive))
        return false;
    archive->WriteFloat(mLastEventStartTime);
    archive->WriteInt(static_cast<int32_t>(mFireStats.size()));
    for (const auto& [number, fire] : mFireStats)
    {
        archive->WriteInt(number);
        archive->WriteInt(fire.mBurning);
        archive->WriteInt(fire.mPartlyBurnt);
        archive->WriteInt(fire.mTotal);
    }
    archive->WriteFloat(mLastEventOffset);
    archive->WriteInt(mConcurrencyLevel);

    // the buy menus' purchase counts of the units available now
    std::vector<std::pair<BLWString, int32_t>> purchases;
    // Collected before anything is written, because the count has to stand in front of the entries
    // and unavailable units or those without settings are left out. Without a catalogue the list
    // is empty and a count of 0 is written.
    if (const UnitCatalogue* catalogue = UnitCatalogue::GetInstance())
    {
        const SessionHooks& hooks = GetSessionHooks();
        for (const auto& unit : catalogue->GetVehicles())
        {
            const VehicleSettings* settings = unit->GetCurrentSettings();
            if (!UnitCatalogue::IsUnitAvailable(unit.get()) || settings == nullptr)
                continue;
            // Without the hook a unit is still written, with a count of 0.
            const int32_t count =
                hooks.getBuyMenuPurchaseCount ? hooks.getBuyMenuPurchaseCount(settings->mPrototype) : 0;
            purchases.emplace_back(settings->mPrototype, count);
        }
    }
    archive->WriteInt(static_cast<int32_t>(purchases.size()));
    for (const auto& [prototype, count] : purchases)
    {
        archive->WriteString(prototype);
        archive->WriteInt(count);
    }
    archive->WriteFloat(mLoseDelay);
    archive->WriteBool(mLosePending);
    return true;
}

bool EFreeplay::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EMission::SerializeFrom(archive))
        return false;
    // Decides further down which fields an older record lacks.
    const int32_t version = archive->GetVersion();
    // markers read now are queued only while markers are taken
    if (!SerializeMarkersFrom(archive))
        return false;

    // The incidents have to exist before their records can be read, as each one reads its own. The
    // list is built from the creators registered now, not from anything in the save.
    CreateEvents();
    // This reader and the calls that take the archive directly share one stream, so neither may be
    // moved past the other. A failure stays recorded in the reader, which lets a whole run of
    // reads be checked once at its end.
    saverecord::Reader in(archive);
    int32_t eventCount = 0;
    in.Int(eventCount);
    if (!in.Ok())
        return false;
    // With 40 incidents in the save and 41 built now, the records could no longer be matched, and
    // everything after them would be read from the wrong place.
    if (eventCount != static_cast<int32_t>(mEvents.size()))
    {
        ConsolePrintf("%s: invalid number of events in savegame", kWhere);
        return false;
    }
    for (const auto& event : mEvents)
        if (!event->SerializeFrom(archive))
            return false;
    if (!SerializeObserversFrom(archive))
        return false;
    EWeatherStateMachine standIn;
    if (!WeatherOrStandIn(standIn).SerializeFrom(archive))
        return false;

    uint32_t limitCount = 0;
    // Each entry is a string and an integer, so it takes at least 4 + 4 = 8 bytes.
    in.CountOf(limitCount, kMinText + 4);
    for (uint32_t i = 0; i < limitCount && in.Ok(); ++i)
    {
        BLWString prototype;
        int32_t count = 0;
        in.Text(prototype);
        in.Int(count);
        // The list is not emptied first: an entry that is already there keeps its count, and of
        // two equal prototypes in the save the first one is used.
        const bool known = std::any_of(mVehicleLimits.begin(), mVehicleLimits.end(),
                                       [&](const auto& entry) { return entry.first == prototype; });
        if (in.Ok() && !known)
            mVehicleLimits.emplace_back(prototype, count);
    }
    in.Int(mReservedInt);
    // From here on the plain values go straight into the members, so after a failed load the
    // controller is partly overwritten and must not be used as if nothing had happened.
    SceneStatistics& s = mSceneStatistics;
    for (int32_t* value : {&mTriggeredCount, &mAttemptCount, &s.mDestroyedVehicles, &s.mInjuredPersons,
                           &s.mContaminatedPersons, &s.mDeadPersons, &s.mArmedGangsters, &s.mOtherGangsters,
                           &s.mCiviliansBehaviour2, &s.mBurningHouses, &s.mBurningObjects})
        in.Int(*value);
    in.Int(mTickCount);
    in.Float(mLastStatsTime);
    in.Int(mCurrentZone);
    in.Int(mPreviousZone);
    in.Int(mZoneChangeTick);
    bool beforeNoon = false;
    in.Bool(beforeNoon);
    // only the side of noon matters to the earnings
    mLastHour = beforeNoon ? 0 : 12;
    in.Int(mParameterLoadCount);
    in.Float(mMusicLevel);
    in.Float(mMusicTime);
    // Read into locals so that RestoreAmbience gets the names only after both have been read
    // without error.
    BLWString ambience[kAmbienceCount];
    in.Text(ambience[0]);
    in.Text(ambience[1]);
    if (!in.Ok())
        return false;
    RestoreAmbience(ambience[0], ambience[1]);
    in.Int(mPoints);
    in.Float(mReservedFloat[0]);
    in.Float(mPermanentRating);
    in.Bool(mNoCheats);
    in.Float(mReservedFloat[1]);
    in.Float(mUpperRatingLimit);
    in.Int(mSubMode);
    in.Int(mTrainCount);
    in.Float(mCurrentLevelState);
    in.Float(mFirePlaneCountdown);
    in.Bool(mFirePlaneAvailable);
    in.Float(mLastEventFinishTime);
    in.Bool(mCampaignFinished);
    in.Int(mNextRunningNumber);
    in.Int(mMission.mStartHour);
    in.Int(mMission.mStartMinute);
    in.Int(mMissionStartBudget);
    uint32_t areaCount = 0;
    in.CountOf(areaCount, kMinText);
    // The lists up to the blocked spawn times are gathered in locals and put in place together
    // after the check below. A record damaged in between leaves the present lists as they are.
    std::vector<BLWString> areas;
    for (uint32_t i = 0; i < areaCount && in.Ok(); ++i)
    {
        areas.emplace_back();
        in.Text(areas.back());
    }

    int32_t taskCount = 0;
    in.IntCountOf(taskCount, kMinTask);
    std::vector<IncidentEntry> tasks;
    for (int32_t i = 0; i < taskCount && in.Ok(); ++i)
    {
        IncidentEntry task;
        in.Text(task.mEventName);
        in.Int(task.mEventCount);
        in.Bool(task.finished);
        in.Text(task.mTextId);
        in.Int(task.state);
        in.Int(task.mUpgradePrice);
        in.Text(task.mVehicleId);
        in.Int(task.mVehiclePrice);
        in.Bool(task.mCheckSpecialMessage);
        in.Bool(task.mSpecialMessageGiven);
        in.Int(task.mCheckBudget);
        in.Text(task.mSpecialMessageId);
        // Records up to that version end before these two fields. Reading them anyway would
        // swallow the start of the next task and shift all that follows.
        if (version > kLastWithoutTaskUpgrade)
        {
            in.Text(task.mUpgradeId);
            in.Int(task.mUpgradeLevel);
        }
        tasks.push_back(task);
    }

    int32_t keyCount = 0;
    in.IntCountOf(keyCount, kMinText);
    // The count may fit the archive and still be too large for the list of recent incidents.
    // Failing the reader stops the loops below and leads to the damaged-record exit.
    if (in.Ok() && keyCount > kMaxRecentEvents)
        in.Fail();
    std::vector<BLWString> keys;
    for (int32_t i = 0; i < keyCount && in.Ok(); ++i)
    {
        keys.emplace_back();
        in.Text(keys.back());
    }
    int32_t limit = 0;
    in.Int(limit);
    // Older saves hold a single limit, which then serves as the final one too: a stored 5 gives 5
    // for both.
    int32_t finalLimit = limit;
    if (version >= kFirstWithFinalConcurrency)
        in.Int(finalLimit);
    int32_t injuredReward = 0;
    in.Int(injuredReward);
    uint32_t spawnCount = 0;
    in.CountOf(spawnCount, 4);
    std::vector<float> spawnTimes;
    for (uint32_t i = 0; i < spawnCount && in.Ok(); ++i)
    {
        spawnTimes.push_back(0.0f);
        in.Float(spawnTimes.back());
    }
    // Covers all reads since the ambience names. The loops above end early on a failure, so their
    // lists may be incomplete here and must not be used before this test.
    if (!in.Ok())
    {
        ConsolePrintf("?%s: damaged freeplay record", kWhere);
        return false;
    }
    mMission.mAreas = std::move(areas);
    mIncidentEntries = std::move(tasks);
    // Has to follow the replacement of the incident entries, so that it works on the loaded tasks
    // and not on the earlier ones.
    ApplyDoneUpgradeTasks();
    mRecentEvents.Clear();
    // Sized for the saved keys before they are pushed. With no saved keys the size is left alone.
    if (keyCount > 0)
        mRecentEvents.SetMaxSize(keyCount);
    for (const BLWString& key : keys)
        mRecentEvents.Push(key);
    mMission.mMaxConcurrentlyEvents = limit;
    mMission.mFinalMaxConcurrentlyEvents = finalLimit;
    mMission.mInjuredSavedReward = injuredReward;
    mBlockedSpawnTimes = std::move(spawnTimes);

    if (!SerializeGatesFrom(archive))
        return false;
    in.Float(mLastEventStartTime);
    int32_t fireCount = 0;
    // One entry is four integers: the incident's number and its burning, partly burnt and total
    // counts, 16 bytes together.
    in.IntCountOf(fireCount, 16);
    for (int32_t i = 0; i < fireCount && in.Ok(); ++i)
    {
        int32_t number = 0;
        FireStatistics fire;
        in.Int(number);
        in.Int(fire.mBurning);
        in.Int(fire.mPartlyBurnt);
        in.Int(fire.mTotal);
        // An entry goes in only when all four values were read. For a number that is already
        // present, emplace keeps the existing statistics.
        if (in.Ok())
            mFireStats.emplace(number, fire);
    }
    in.Float(mLastEventOffset);
    in.Int(mConcurrencyLevel);
    int32_t unitCount = 0;
    in.IntCountOf(unitCount, kMinText + 4);
    for (int32_t i = 0; i < unitCount && in.Ok(); ++i)
    {
        BLWString prototype;
        int32_t count = 0;
        in.Text(prototype);
        in.Int(count);
        // As with the vehicle limits, a prototype that is already listed keeps its count.
        const bool known = std::any_of(mUnitPurchases.begin(), mUnitPurchases.end(),
                                       [&](const auto& entry) { return entry.first == prototype; });
        if (in.Ok() && !known)
            mUnitPurchases.emplace_back(prototype, count);
    }
    in.Float(mLoseDelay);
    in.Bool(mLosePending);
    // Last check of the record. The flags below and AfterLoad are reached only when everything was
    // read, so a failed load does not start the hand-over to the buy menus.
    if (!in.Ok())
    {
        ConsolePrintf("?%s: damaged freeplay record", kWhere);
        return false;
    }
    mMarkersEnabled = true;
    // the first tick hands the buy menus their locks and counts
    mFirstTickAfterStart = true;
    // Has to come last, because it works with the restored incidents and the restored time zone.
    AfterLoad();
    return true;
}

void EFreeplay::AfterLoad()
{
    for (const auto& event : mEvents)
        event->RebuildMapLists();
    // the scene keeps the scaled spawn rates: their bases follow from the
    // restored zone's factors, so the next zone change scales them right
    mSpawnBaseRates.clear();
    EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* points = scene != nullptr ? scene->GetMapOfKind(kActorSpawnPoint) : nullptr;
    // A negative zone means that none is set, so there are no factors to divide by and the base
    // rates stay empty.
    if (points == nullptr || mCurrentZone < 0)
        return;
    const FreeplayTimeZone& zone = GetCurrentTimeZone();
    for (const EScene::ActorMap::Node* node = points->First(); node != nullptr; node = points->Next(node))
    {
        const ESpawnPoint* point = scene->GetSpawnPoint(node->mKey);
        if (point == nullptr)
            continue;
        int32_t factor = -1;
        if (point->mCategory == ESpawnPoint::kCategoryVehicle)
            factor = FreeplayTimeZone::kVehicleTraffic;
        else if (point->mCategory == ESpawnPoint::kCategoryPerson)
            factor = FreeplayTimeZone::kPersonTraffic;
        // Undoes the scaling: a point with rate 1.5 in a zone with factor 0.5 gets the base 3.0. A
        // factor of 0 would mean dividing by zero, so such a point gets no base, and neither does
        // one of another category, whose factor index stays -1.
        if (factor >= 0 && zone.mFactors[factor] != 0.0f)
            mSpawnBaseRates.emplace(node->mKey, point->GetRateFactor() / zone.mFactors[factor]);
    }
}
