#pragma once
// The application's core timer: the time base of frame deltas. It reads the
// kit's engine timer ticks (unscaled seconds) relative to the moment it was
// started; before that it answers 0.

#include <cstdint>

namespace kit
{
class Timer;
}

class CoreTimer
{
public:
    static constexpr int32_t kModeNotStarted = -1;
    static constexpr int32_t kModeEngineTicks = 0;

    // Reads the kit's timer unless another one is given (tests).
    explicit CoreTimer(kit::Timer* timer = nullptr);

    // Takes the origin once (a second Start keeps it) and logs the mode.
    void Start();
    // Seconds since Start; 0.0 before.
    float GetTime() const;
    int32_t GetMode() const { return mMode; }

private:
    kit::Timer* mTimer;
    int32_t mMode = kModeNotStarted;
    double mOrigin = 0.0;
};
