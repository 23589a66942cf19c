#pragma once
// The frame-time statistics of the application: the time of this frame, the
// delta to the last one, and two averages over the last 30 accepted deltas.
// A delta of 0.5 s or more (a stall, a breakpoint, a load) is not recorded;
// the smoothed average caps each sample at 0.05 s, so one slow frame moves
// the world step by at most 0.05 / 30 s.

#include <cstdint>

struct FrameTimes
{
    static constexpr int32_t kHistorySize = 30;
    static constexpr float kMaxRecordedDelta = 0.5f;
    static constexpr float kSmoothCap = 0.05f;

    float frameTime = 0.0f;
    float frameDelta = 0.0f;
    float averageDelta = 0.0f;
    float smoothDelta = 0.0f;
    float totalTime = 0.0f;
    float totalAverageTime = 0.0f;
    // oldest first
    float history[kHistorySize] = {};
    // simulated time the physics step still owes
    float physicsTime = 0.0f;

    // the previous frame's time; taken from the first measurement
    float previousTime = 0.0f;
    bool firstFrame = true;

    // Everything back to 0, the next measurement is a first one.
    void Reset() { *this = FrameTimes(); }
    // One frame's measurement with the core time at the frame's start.
    void Measure(float now);
};
