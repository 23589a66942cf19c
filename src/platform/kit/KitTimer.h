#pragma once
// The kit's engine timer. It reads a clock source (seconds; the system's
// monotonic counter unless a test injects its own) and, on each Update,
// advances the engine time by the elapsed real time, scaled down while slow
// motion is on. Animation start times, eases and the frame's time step are
// taken from the engine time; GetTickCount is the unscaled clock.

#include <functional>

namespace kit
{

class Timer
{
public:
    using ClockSource = std::function<double()>;

    Timer();

    // Restarts: the engine time is 0 and the next Update measures from now.
    void Init();
    // Measures the real time since the last Update (or Init) and advances the
    // engine time by it, times the slow-motion scale while slow motion is on.
    // A clock that runs backwards advances nothing.
    void Update();

    // Seconds of the clock source since the timer was made or the source set.
    double GetTickCount() const;
    // The engine time in seconds: the sum of the scaled steps.
    double GetTime() const { return mTime; }
    // The scaled step of the last Update.
    float GetTimeDifference() const { return mDelta; }

    void SetSlowMotion(bool on) { mSlowMotion = on; }
    bool GetSlowMotion() const { return mSlowMotion; }
    void SetSlowMotionTimeScale(float scale) { mSlowMotionScale = scale; }
    float GetSlowMotionTimeScale() const { return mSlowMotionScale; }

    // Null puts the system clock back. Restarts the timer.
    void SetClockSource(ClockSource source);

private:
    double ReadClock() const;

    ClockSource mSource;
    double mOrigin = 0.0;
    double mLastReading = 0.0;
    double mTime = 0.0;
    float mDelta = 0.0f;
    bool mSlowMotion = false;
    float mSlowMotionScale = 1.0f;
};

// The kit's one engine timer.
Timer& GetTimer();

} // namespace kit
