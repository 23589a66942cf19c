#pragma once
// A mission's named timers. A timer runs for a number of seconds of game
// time and then calls the mission's timer hook with its name, once (mode 1)
// or again and again (mode 0). The mission updates the registry once per
// simulation tick; timers added while an update runs (a hook often adds or
// restarts timers) wait in a second map and are merged after the walk.
// Names are compared without regard to case. Main thread only.

#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/EArchive.h"

#include <cstdint>
#include <vector>

class EMission;

class MissionTimer : public ISerializable
{
public:
    // The empty timer a load fills: mode 1, everything else 0.
    MissionTimer() = default;
    MissionTimer(const BLString& name, int32_t mode, float seconds);
    ~MissionTimer() override = default;

    void Start()
    {
        mRunning = true;
        mElapsedMs = 0;
    }
    void Stop() { mRunning = false; }
    void Pause() { mPaused = true; }
    void Resume() { mPaused = false; }
    // Stretches (or shortens) the interval, never below 0; the new interval.
    float AddTime(float seconds);
    float GetElapsed() const { return static_cast<float>(mElapsedMs) / 1000.0f; }
    // Counts ms and fires through the mission's hook (may be null).
    void Update(int32_t ms, EMission* mission);

    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    const BLString& GetName() const { return mName; }
    int32_t GetIntervalMs() const { return mIntervalMs; }
    float GetInterval() const { return mInterval; }
    int32_t GetMode() const { return mMode; }
    bool IsRunning() const { return mRunning; }
    bool IsPaused() const { return mPaused; }
    int32_t GetElapsedMs() const { return mElapsedMs; }

private:
    BLString mName;
    int32_t mIntervalMs = 0;
    float mInterval = 0.0f;
    int32_t mMode = 1;
    bool mRunning = false;
    bool mPaused = false;
    int32_t mElapsedMs = 0;
};

class ObjectiveRegistry : public ISerializable
{
public:
    // The hooks go to the mission (null: timers fire into nothing).
    explicit ObjectiveRegistry(EMission* mission = nullptr) : mMission(mission) {}
    ~ObjectiveRegistry() override;
    ObjectiveRegistry(const ObjectiveRegistry&) = delete;
    ObjectiveRegistry& operator=(const ObjectiveRegistry&) = delete;

    // A new timer, not running, in place of one of the same name.
    void AddOrReplace(const BLString& name, int32_t mode, float seconds);
    // Starts (running, elapsed 0) / stops the timer; the added map first.
    void MarkDone(const BLString& name);
    void Stop(const BLString& name);
    // False when no timer has the name.
    bool Pause(const BLString& name);
    bool Resume(const BLString& name);
    // The new interval; -1 when no timer has the name.
    float AddTime(const BLString& name, float seconds);
    // Seconds elapsed; -1 when no timer has the name.
    float GetElapsed(const BLString& name) const;
    bool IsRunning(const BLString& name) const;
    void StopAll();
    void StartAll();
    // False when no timer has the name.
    bool Remove(const BLString& name);
    void Clear();

    // One simulation tick: the game clock's tick length in whole ms.
    void Update();
    // The same with an explicit step.
    void Update(int32_t ms);

    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // The timer of the name (the running map first), or null.
    MissionTimer* Find(const BLString& name) const;
    int32_t GetCount() const { return mTimers.GetCount() + mAdded.GetCount(); }
    // The names of the timers that run and are not paused, the running map
    // first, each in name order.
    std::vector<BLString> GetRunningNames() const;

private:
    using TimerMap = BLMapTree<BLString, MissionTimer*>;

    MissionTimer* FindIn(const TimerMap& first, const TimerMap& second, const BLString& name) const;
    // Frees the timer now, or after the walk when an update runs (the
    // timer may be the one whose hook is running).
    void Retire(MissionTimer* timer);

    EMission* mMission = nullptr;
    TimerMap mTimers;
    TimerMap mAdded;
    bool mUpdating = false;
    std::vector<MissionTimer*> mRetired;
};
