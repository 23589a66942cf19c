#pragma once
// The sun of the time of day. It keeps the time it was last given; the
// light it casts follows once the renderer draws one.

#include <cstdint>

class ESunLight
{
public:
    void SetTimeOfDay(int32_t hours, int32_t minutes, int32_t seconds, float fraction)
    {
        mHours = hours;
        mMinutes = minutes;
        mSeconds = seconds;
        mFraction = fraction;
        mUpdates += 1;
    }
    int32_t GetHours() const { return mHours; }
    int32_t GetMinutes() const { return mMinutes; }
    int32_t GetSeconds() const { return mSeconds; }
    int32_t GetUpdateCount() const { return mUpdates; }

    // ---- Stand-ins for [8b-icon]
    // The brightness multipliers (0 to 255) of lights that shine at night
    // and of lights that stay bright by day; here the noon values.
    int32_t GetNightLightFactor() const { return 51; }
    int32_t GetDayLightFactor() const { return 255; }
    // ---- end of stand-ins

private:
    int32_t mHours = 12;
    int32_t mMinutes = 0;
    int32_t mSeconds = 0;
    float mFraction = 0.0f;
    int32_t mUpdates = 0;
};
