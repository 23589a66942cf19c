#pragma once
// The application's core timer as the render layer reads it. The
// application object installs its timer here when it starts; until then the
// core time and the frame time read 0.

#include <cstdint>

class ICoreTime
{
public:
    virtual ~ICoreTime() = default;
    // Seconds since the core timer started; 0 before it started.
    virtual double GetCoreTime() const = 0;
    // The duration of the last frame in seconds: the difference of the core
    // times taken at the start of the last two frames, not smoothed.
    virtual float GetFrameDelta() const = 0;
    // The smoothed frame duration in seconds (each frame's sample clamped
    // and averaged); sources that keep no average answer the last frame's.
    virtual float GetMeanFrameDelta() const { return GetFrameDelta(); }
    // The running time (the sum of all frame durations) and the smoothed
    // running time (the sum of all smoothed frame durations), seconds;
    // sources that keep no sums answer the core time.
    virtual double GetRunningTime() const { return GetCoreTime(); }
    virtual double GetSmoothedRunningTime() const { return GetCoreTime(); }
};

// Null uninstalls. The object stays the caller's.
void SetCoreTimeSource(ICoreTime* source);
ICoreTime* GetCoreTimeSource();

// The core time in seconds, and in whole milliseconds (seconds * 1000.0,
// truncated toward zero).
float GetCoreTime();
int32_t GetCoreTimeMs();
