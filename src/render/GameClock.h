#pragma once
// The game's clock. It answers the application's core time or, while fixed
// stepping is on, a time that moves by a constant step once per frame; and
// it hands out timer handles, through which code reads the core time and the
// last frame's duration. Main thread only.

#include "ge_baselib/BLList.h"
#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class GameClock;

// A timer handle: no state of its own; every handle answers the same values.
class GameTimer
{
public:
    // Seconds of the core timer.
    double GetCoreTime() const;
    // The same * 1000.0, truncated toward zero.
    int32_t GetCoreTimeMs() const;
    // The last frame's duration in seconds, as the application measured it.
    float GetFrameTime() const;
    int32_t GetFrameTimeMs() const;
    // Nothing to do; the particle manager calls it at the start of its update.
    void Update() {}

private:
    friend class GameClock;
    GameTimer() = default;
    // The clock's per-frame visit; nothing to do either.
    void Step() {}
};

class GameClock : public BLSingletonOnFirstUse<GameClock>
{
public:
    // The single clock, made on first use (which also restarts the kit's
    // engine timer); the same as GetInstance. Destroy deletes it and frees
    // every handle; a second Destroy does nothing.
    static GameClock* Instance() { return GetInstance(); }

    virtual ~GameClock();

    // The fixed-step time while fixed stepping is on, else the core time.
    double GetTime() const;
    // One frame: visits every handle, then moves the fixed-step time by one
    // step. Always true.
    bool Advance();
    // On for a rate above 0 (the time starts from the core time unless
    // stepping was on already), off otherwise. The rate is kept either way.
    void SetFixedStep(double rate);
    bool IsFixedStep() const { return mFixedStep; }

    // A new handle, owned by the clock. The interval has no effect.
    GameTimer* CreateTimer(int32_t intervalMs);
    // Frees a handle of this clock; a handle it does not hold is left alone.
    void DestroyTimer(GameTimer* timer);
    int32_t GetTimerCount() const { return mTimers.GetCount(); }

private:
    friend class BLSingleton<GameClock>;
    GameClock();

    BLList<GameTimer*> mTimers;
    bool mFixedStep = false;
    double mFixedTime = 0.0;
    double mStepRate = 0.0;
};
