// The freeplay controller's scheduler: once a tick it decides whether an
// incident starts and which one, from fixed waits, the limit of incidents
// at once, each incident's frequency, a boost while the city is idle, the
// ring of recently started incidents and the rating limit.

#include "game/controller/GameQueries.h"
#include "game/freeplay/EFreeplay.h"
#include "ge_baselib/BLConsole.h"

#include <vector>

namespace
{

bool IsOverLimit(const EFreeplayEvent& event, float levelState, float upperLimit)
{
    return event.GetWorth() >= 0.0f && levelState + event.GetWorth() > upperLimit;
}

// The ring without its entry at index, the others in their order.
void RemoveRecentEvent(BLRingBuffer<BLWString>& ring, int32_t index)
{
    std::vector<BLWString> kept;
    for (int32_t i = 0; i < ring.GetCount(); ++i)
    {
        if (i != index)
            kept.push_back(ring.At(i));
    }
    ring.Clear();
    for (const BLWString& key : kept)
        ring.Push(key);
}

} // namespace

void EFreeplay::ScheduleEvents()
{
    const float tick = 1.0f / TicksPerSecond();
    const float now = GetGameTime();
    // 1. the initial wait
    if (mParameters.mInitialEventWaitDuration > static_cast<float>(mTickCount) * tick)
        return;
    // 2. the pause since the last start
    if (mParameters.mMinDurationBetweenEvents + mLastEventOffset > now - mLastEventStartTime)
        return;
    // 3. the incidents running at once
    const bool campaign = mSubMode == kMissions;
    int32_t running = 0;
    for (const auto& event : mEvents)
    {
        if (!event->IsActive())
            continue;
        ++running;
        if (k7_fp_debug.GetBool())
            ConsolePrintf("Event %S is running, nr: %d", event->GetClassName().GetText(), running);
        if (campaign ? running >= mMission.mMaxConcurrentlyEvents
                     : mConcurrencyLevel < 4 && running >= mConcurrencyLevel)
            return;
    }
    // 4. the frequency factor, boosted before the first attempt and while
    // the city has been idle too long
    float factor = mParameters.mGlobalEventFrequencyFactor * tick;
    if (mAttemptCount <= 0 || (running == 0 && now - mLastEventFinishTime > mParameters.mMaxIdleDuration))
        factor *= mParameters.mInitialEventFrequencyBoost;
    // 5. the bag anew
    mBagRandom.Seed(mRandom.NextInt());
    mCandidateBag.clear();
    // 6. the candidates
    for (const auto& event : mEvents)
    {
        if (!event->IsEnabled() || event->IsActive())
            continue;
        if (WasRecentlyTriggered(event->GetClassName()))
            continue;
        if (mTriggeredCount <= 0 && !event->MayAppearAsFirstEvent())
            continue;
        if (IsOverLimit(*event, mCurrentLevelState, mUpperRatingLimit) && !event->IgnoresRatingLimit())
            continue;
        float p = event->GetFrequency() / 600.0f * factor;
        if (p > 1.0f)
            p = 1.0f;
        if (mRandom.Chance(p))
            mCandidateBag.push_back(event.get());
    }
    // 7. draw until one starts
    while (!mCandidateBag.empty())
    {
        const uint32_t index = mBagRandom.NextIntBelow(static_cast<uint32_t>(mCandidateBag.size()));
        EFreeplayEvent* event = mCandidateBag[index];
        mCandidateBag[index] = mCandidateBag.back();
        mCandidateBag.pop_back();

        const bool over = IsOverLimit(*event, mCurrentLevelState, mUpperRatingLimit);
        kit::Vector position(0.0f, 0.0f, 0.0f, 1.0f);
        EGenericObject* object = nullptr;
        const int32_t answer = event->Trigger(position, object, over);
        if (over)
            continue;
        if (answer != 0)
            event->SetScheduledStart(true);
        ++mAttemptCount;
        if (answer == 0)
        {
            event->RecordOutcome(false);
            continue;
        }
        if (answer == 1)
        {
            event->RecordOutcome(false);
            if (k7_fp_debug.GetBool())
                ConsolePrintf("Event: %S triggered", event->GetClassName().GetText());
            mLastEventStartTime = now;
            mLastEventOffset = event->GetRepeatOffset();
            mRecentEvents.Push(event->GetClassName());
            ApplyTaskExemption();
            break;
        }
        TriggerEvent(event, position, object);
        break;
    }
    mCandidateBag.clear();
}

bool EFreeplay::WasRecentlyTriggered(const BLWString& key) const
{
    for (int32_t i = 0; i < mRecentEvents.GetCount(); ++i)
    {
        if (mRecentEvents.At(i) == key)
            return true;
    }
    return false;
}

void EFreeplay::ApplyTaskExemption()
{
    if (mSubMode != kMissions)
        return;
    for (const IncidentEntry& task : mIncidentEntries)
    {
        if (task.state != 3)
            continue;
        for (int32_t i = 0; i < mRecentEvents.GetCount(); ++i)
        {
            if (mRecentEvents.At(i) == task.mEventName)
            {
                RemoveRecentEvent(mRecentEvents, i);
                return;
            }
        }
    }
}

void EFreeplay::StepConcurrencyLevel(int32_t runningNumber)
{
    if (mConcurrencyLevel == 1 || mConcurrencyLevel == 2)
        ++mConcurrencyLevel;
    else if (mConcurrencyLevel == 3 && runningNumber > 2)
        mConcurrencyLevel = 4;
}
