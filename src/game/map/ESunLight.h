#pragma once
// The sun of the time of day. It turns the scene's clock into the sun's
// position and the direction of its light, and into two light factors of
// 0 to 255 that the world's lights multiply their brightness by: the
// night-light factor (high at night) and the daylight factor (high by day).
// It hands its result to the application's time-of-day handler, which
// drives the sky and the sunlight.
//
// There is one sun; the scene makes it in its constructor and gives it its
// clock whenever the clock is set or has moved. Settings (k7_sunrise,
// k7_sunset, k7_sunx ... k7_lightfactor) take effect at the next clock.
// Main thread only.

#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;

class ESunLight
{
public:
    static constexpr int32_t kHoursPerDay = 24;

    // Computes the factors for noon at once, so that a scene that never sets
    // a clock still has valid factors (51 and 255 with the defaults).
    ESunLight();
    virtual ~ESunLight() = default;
    ESunLight(const ESunLight&) = delete;
    ESunLight& operator=(const ESunLight&) = delete;

    // Sets the day fraction from the hours and minutes (seconds do not
    // count), the sun's position, its light direction and both factors, and
    // tells the application's time-of-day handler.
    void SetTimeOfDay(int32_t hours, int32_t minutes, int32_t seconds);
    // Both factors from the day fraction and k7_lightfactor.
    void UpdateLightFactors();

    // The save record: light direction, sun vector, the reserved values,
    // the day fraction and both factors. A read that does not arrive whole
    // changes nothing and answers false.
    virtual bool SerializeTo(EArchive* archive) const;
    virtual bool SerializeFrom(EArchive* archive);

    // The clock last given.
    int32_t GetHours() const { return mClock[0]; }
    int32_t GetMinutes() const { return mClock[1]; }
    int32_t GetSeconds() const { return mClock[2]; }

    // The hourly curves, hour 0 first.
    static const float kNightCurve[kHoursPerDay];
    static const float kDayCurve[kHoursPerDay];

    // saved (and recomputed from the scene's clock after a save game loads)
    // Unit vector from the sun towards the world; w is 1.
    kit::Vector mLightDirection{0.0f, 0.0f, 0.0f, 1.0f};
    // The sun's position relative to the world origin, z up; w is 1.
    kit::Vector mSunVector{0.0f, 0.0f, 0.0f, 1.0f};
    // Carried in save games only.
    kit::Vector mReservedA{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mReservedB{0.0f, 0.0f, 0.0f, 1.0f};
    float mReservedScalar = 1000.0f;
    kit::Matrix3 mReservedMatrix;
    // 0 midnight, 0.5 noon.
    float mDayFraction = 0.5f;
    // 0..255 (more or less with a k7_lightfactor outside 0..1).
    int32_t mNightLightFactor = 0;
    int32_t mDayLightFactor = 0;

    // The brightness multipliers of lights that shine at night and of
    // lights that stay bright by day.
    int32_t GetNightLightFactor() const { return mNightLightFactor; }
    int32_t GetDayLightFactor() const { return mDayLightFactor; }

private:
    // presentation (never saved): the clock handed to the handler
    int32_t mClock[3] = {12, 0, 0};
};
