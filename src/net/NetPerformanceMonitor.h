#pragma once
// The network performance monitor of a running match. It watches three
// signs of trouble and warns the local player once per match, as a chat
// line and in the log: the game ticks are held back (the tick gauge, about
// the share in percent of recent ticks that ran, falls below 90), the ping
// is high, or the frame rate is below what the tick rate needs. The first
// 30 seconds of a match are never judged.
//
// The caller (the game controller's frame) hands in what the network layer
// cannot see itself: the game clock's time and blend factor, whether a
// match runs and on which side, and the local player's ping. The tick rate
// is the setting k7_tickspersecond, read by name.
//
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not. Main
// thread only.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

struct NetPerformanceSample
{
    // Game clock seconds.
    double now = 0.0;
    // The smoothing factor of both averages (0 keeps their start values).
    float blend = 0.0f;
    // A match runs (host or client).
    bool matchRunning = false;
    // The host side of a session, or the client side.
    bool hostSide = false;
    bool clientSide = false;
    // The local player's ping in milliseconds.
    float ping = 0.0f;
};

class NetPerformanceMonitor : public BLSingleton<NetPerformanceMonitor>
{
public:
    static constexpr double kWarmUpSeconds = 30.0;
    static constexpr float kMinStep = 0.001f;
    static constexpr float kMaxStep = 0.2f;
    static constexpr float kStartFrameRate = 50.0f;
    static constexpr float kMaxPing = 1000.0f;
    static constexpr float kGaugeWarning = 90.0f;
    static constexpr float kPingWarning = 600.0f;
    static constexpr int32_t kGaugeFallingTicks = 10;

    NetPerformanceMonitor() = default;
    virtual ~NetPerformanceMonitor() = default;

    // Once per frame.
    void Update(const NetPerformanceSample& sample);
    // One game tick ran, or was held back.
    void OnTickRun();
    void OnTickSkipped();

    bool IsActive() const { return mActive; }
    bool IsWarmedUp() const { return mWarmedUp; }
    bool HasWarned() const { return mWarned; }
    float GetTickGauge() const { return mTickGauge; }
    float GetFrameRateAverage() const { return mFrameRate; }
    float GetPingAverage() const { return mPing; }
    int32_t GetSkippedTicks() const { return mSkippedTicks; }

private:
    void Reset(double now);

    bool mActive = false;
    double mStartTime = 0.0;
    double mLastTime = 0.0;
    float mFrameRate = kStartFrameRate;
    float mPing = 0.0f;
    bool mWarmedUp = false;
    int32_t mSkippedTicks = 0;
    bool mWarned = false;
    float mTickGauge = 100.0f;
};
