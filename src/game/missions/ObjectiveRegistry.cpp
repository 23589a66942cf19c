/*
 * Runs a mission's named timers and calls the mission's OnTimer when an interval has passed. That
 * hook may add, replace or remove timers while Update walks mTimers, so changes made then are held
 * back: new timers wait in mAdded and discarded ones in mRetired until the walk is over. Timers
 * are owned by the registry through plain pointers, and Retire decides when one may be freed.
 * Saving covers both maps.
 */
#include "game/missions/ObjectiveRegistry.h"

#include "game/controller/Game.h"
#include "game/missions/EMission.h"

// The interval is kept twice: in whole milliseconds for comparing, and in seconds for the hook.
// 2.5 seconds gives 2500.
MissionTimer::MissionTimer(const BLString& name, int32_t mode, float seconds)
    : mName(name), mIntervalMs(static_cast<int32_t>(seconds * 1000.0f)), mInterval(seconds), mMode(mode)
{
}

float MissionTimer::AddTime(float seconds)
{
    mInterval += seconds;
    // A negative argument shortens the interval, down to 0 at the least. The elapsed time stays:
    // with 7000 ms elapsed, cutting 10 seconds by 4 gives 6000 ms, and a running timer is due at
    // its next update.
    if (mInterval < 0.0f)
        mInterval = 0.0f;
    mIntervalMs = static_cast<int32_t>(mInterval * 1000.0f);
    return mInterval;
}

void MissionTimer::Update(int32_t ms, EMission* mission)
{
    // A stopped or paused timer gathers no time, so a pause does not count towards the interval.
    if (!mRunning || mPaused)
        return;
    mElapsedMs += ms;
    if (mElapsedMs < mIntervalMs)
        return;
    // The hook gets its own copy of the name: it may replace or remove this
    // timer (the registry frees such a timer only after its walk).
    const BLString name(mName);
    // Mode 1 fires once, then resets and stops itself, after the hook has returned.
    if (mMode == 1)
    {
        if (mission != nullptr)
            mission->OnTimer(name.GetText(), mInterval);
        mElapsedMs = 0;
        mRunning = false;
    }
    else if (mMode == 0)
    {
        // Mode 0 repeats and catches up after a long step. With an interval of 1000 and 2500
        // elapsed the hook runs twice, 2500 to 1500 to 500, and the 500 left counts towards the
        // next round. An interval of 0 would not shrink the elapsed time, so the loop condition
        // lets it fire once per update.
        do
        {
            if (mission != nullptr)
                mission->OnTimer(name.GetText(), mInterval);
            if (mElapsedMs > mIntervalMs)
                mElapsedMs -= mIntervalMs;
            else
                mElapsedMs = 0;
        } while (mIntervalMs != 0 && mElapsedMs >= mIntervalMs);
    }
}

bool MissionTimer::SerializeTo(EArchive* archive)
{
    archive->WriteString(mName);
    archive->WriteLong(mIntervalMs);
    archive->WriteFloat(mInterval);
    archive->WriteInt(mMode);
    archive->WriteBool(mRunning);
    archive->WriteLong(mElapsedMs);
    archive->WriteBool(mPaused);
    return true;
}

bool MissionTimer::SerializeFrom(EArchive* archive)
{
    bool whole = true;
    // Each read is an argument, done before this is called, so a failed one does not skip those
    // after it; a single failure makes the result false.
    auto got = [&whole](int32_t read) { whole = whole && read > 0; };
    archive->ReadString(&mName);
    got(archive->ReadLong(&mIntervalMs));
    got(archive->ReadFloat(&mInterval));
    got(archive->ReadInt(&mMode));
    got(archive->ReadBool(&mRunning));
    got(archive->ReadLong(&mElapsedMs));
    got(archive->ReadBool(&mPaused));
    return whole;
}

ObjectiveRegistry::~ObjectiveRegistry()
{
    // Clear comes first because it may itself put timers into mRetired, which the loop then frees.
    Clear();
    for (MissionTimer* timer : mRetired)
        delete timer;
}

// During an update one name can stand in both maps, the old timer in mTimers and its replacement
// in mAdded, so the order of the arguments decides which is met.
MissionTimer* ObjectiveRegistry::FindIn(const TimerMap& first, const TimerMap& second,
                                        const BLString& name) const
{
    if (const TimerMap::Node* node = first.Find(name))
        return node->mValue;
    if (const TimerMap::Node* node = second.Find(name))
        return node->mValue;
    return nullptr;
}

MissionTimer* ObjectiveRegistry::Find(const BLString& name) const
{
    return FindIn(mTimers, mAdded, name);
}

void ObjectiveRegistry::Retire(MissionTimer* timer)
{
    // During an update the timer may be the one whose hook is running right now; freeing it would
    // leave its Update working on freed memory.
    if (mUpdating)
        mRetired.push_back(timer);
    else
        delete timer;
}

void ObjectiveRegistry::AddOrReplace(const BLString& name, int32_t mode, float seconds)
{
    // Within an update the old timer stays in mTimers, and Update exchanges it for the new one
    // after the walk.
    if (!mUpdating)
    {
        if (TimerMap::Node* node = mTimers.Find(name))
        {
            MissionTimer* old = node->mValue;
            mTimers.Remove(name);
            Retire(old);
        }
    }
    auto* timer = new MissionTimer(name, mode, seconds);
    TimerMap& target = mUpdating ? mAdded : mTimers;
    // A second timer of one name within one update: the later one wins, as
    // it does outside an update.
    if (TimerMap::Node* node = target.Find(name))
    {
        MissionTimer* earlier = node->mValue;
        target.Remove(name);
        Retire(earlier);
    }
    if (target.Insert(name, timer) == nullptr)
        delete timer;
}

void ObjectiveRegistry::MarkDone(const BLString& name)
{
    // Starts the timer, looking in mAdded first: a hook that calls AddOrReplace and then this
    // starts the replacement, not the timer about to be dropped.
    if (MissionTimer* timer = FindIn(mAdded, mTimers, name))
        timer->Start();
}

void ObjectiveRegistry::Stop(const BLString& name)
{
    if (MissionTimer* timer = FindIn(mAdded, mTimers, name))
        timer->Stop();
}

bool ObjectiveRegistry::Pause(const BLString& name)
{
    MissionTimer* timer = Find(name);
    if (timer == nullptr)
        return false;
    timer->Pause();
    return true;
}

bool ObjectiveRegistry::Resume(const BLString& name)
{
    MissionTimer* timer = Find(name);
    if (timer == nullptr)
        return false;
    timer->Resume();
    return true;
}

float ObjectiveRegistry::AddTime(const BLString& name, float seconds)
{
    MissionTimer* timer = Find(name);
    // An interval is held at 0 or above, so -1 can only mean that no timer has the name.
    return timer != nullptr ? timer->AddTime(seconds) : -1.0f;
}

float ObjectiveRegistry::GetElapsed(const BLString& name) const
{
    const MissionTimer* timer = Find(name);
    return timer != nullptr ? timer->GetElapsed() : -1.0f;
}

bool ObjectiveRegistry::IsRunning(const BLString& name) const
{
    const MissionTimer* timer = Find(name);
    return timer != nullptr && timer->IsRunning();
}

void ObjectiveRegistry::StopAll()
{
    for (TimerMap* map : {&mTimers, &mAdded})
    {
        for (TimerMap::Node* node = map->First(); node != nullptr; node = map->Next(node))
            node->mValue->Stop();
    }
}

std::vector<BLString> ObjectiveRegistry::GetRunningNames() const
{
    std::vector<BLString> names;
    for (const TimerMap* map : {&mTimers, &mAdded})
    {
        for (const TimerMap::Node* node = map->First(); node != nullptr; node = map->Next(node))
        {
            // Paused timers are left out here, whereas IsRunning does not ask about the pause. The
            // names are copies, so the caller may change the registry while going through them.
            if (node->mValue->IsRunning() && !node->mValue->IsPaused())
                names.push_back(node->mValue->GetName());
        }
    }
    return names;
}

void ObjectiveRegistry::StartAll()
{
    for (TimerMap* map : {&mTimers, &mAdded})
    {
        for (TimerMap::Node* node = map->First(); node != nullptr; node = map->Next(node))
            node->mValue->Start();
    }
}

bool ObjectiveRegistry::Remove(const BLString& name)
{
    for (TimerMap* map : {&mTimers, &mAdded})
    {
        if (TimerMap::Node* node = map->Find(name))
        {
            MissionTimer* timer = node->mValue;
            map->Remove(name);
            Retire(timer);
            return true;
        }
    }
    return false;
}

void ObjectiveRegistry::Clear()
{
    for (TimerMap* map : {&mTimers, &mAdded})
    {
        // Keys are gathered first and removed after the walk, so that the walk does not lose its
        // node. Called from a hook, this only moves the timers to mRetired.
        std::vector<BLString> names;
        for (TimerMap::Node* node = map->First(); node != nullptr; node = map->Next(node))
        {
            Retire(node->mValue);
            names.push_back(node->mKey);
        }
        for (const BLString& name : names)
            map->Remove(name);
    }
}

void ObjectiveRegistry::Update()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    const float tickLength = game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
    // Seconds become whole milliseconds with the fraction dropped: 0.0165 gives 16. Without a game
    // the step is 0.
    Update(static_cast<int32_t>(tickLength * 1000.0f));
}

void ObjectiveRegistry::Update(int32_t ms)
{
    {
        // Covers the walk, in which hooks may remove entries from mTimers. The inner block ends
        // the lock before the merge below changes the map.
        TimerMap::ScopedIterationLock lock(mTimers);
        mUpdating = true;
        for (TimerMap::Node* node = mTimers.First(); node != nullptr; node = mTimers.Next(node))
            node->mValue->Update(ms, mMission);
    }
    mUpdating = false;
    // No hook is running any more, so the timers discarded during the walk can be freed.
    for (MissionTimer* timer : mRetired)
        delete timer;
    mRetired.clear();

    if (mAdded.IsEmpty())
        return;
    // Timers added by hooks join only now, so they gather no time from this update. One with the
    // name of an existing timer takes its place, and the old one is deleted directly, as the walk
    // over mTimers is done.
    for (TimerMap::Node* node = mAdded.First(); node != nullptr; node = mAdded.Next(node))
    {
        if (TimerMap::Node* old = mTimers.Find(node->mKey))
        {
            MissionTimer* replaced = old->mValue;
            mTimers.Remove(node->mKey);
            delete replaced;
        }
        if (mTimers.Insert(node->mKey, node->mValue) == nullptr)
            delete node->mValue;
    }
    // Drops only the entries: the timers themselves now belong to mTimers.
    mAdded.Clear();
}

bool ObjectiveRegistry::SerializeTo(EArchive* archive)
{
    // The loader reads exactly this many entries, so the count has to cover both maps written
    // below.
    archive->WriteCount(static_cast<uint32_t>(GetCount()));
    for (TimerMap* map : {&mTimers, &mAdded})
    {
        for (TimerMap::Node* node = map->First(); node != nullptr; node = map->Next(node))
        {
            // The name goes out twice, as key here and again inside the timer's own record;
            // SerializeFrom reads both.
            archive->WriteString(node->mKey);
            if (!node->mValue->SerializeTo(archive))
                return false;
        }
    }
    return true;
}

bool ObjectiveRegistry::SerializeFrom(EArchive* archive)
{
    uint32_t count = 0;
    if (archive->ReadCount(&count) <= 0)
        return false;
    for (uint32_t index = 0; index < count; ++index)
    {
        BLString key;
        archive->ReadString(&key);
        auto* timer = new MissionTimer();
        if (!timer->SerializeFrom(archive))
        {
            delete timer;
            return false;
        }
        // A name already present keeps its timer and the loaded one is dropped, after being read
        // in full so that the next entry is read from the right place.
        if (mTimers.Find(key) != nullptr || mTimers.Insert(key, timer) == nullptr)
            delete timer;
    }
    return true;
}
