/*
 * Turns a clock time into a day fraction, an angle on the sun's circle, a position and a light
 * direction, and blends two hourly tables into integer light factors. SetTimeOfDay runs the whole
 * chain and calls the time-of-day hook last, when the results are complete. The factor step reads
 * only the stored day fraction and one setting, so it can also run alone. Saving and loading must
 * go through the same fields in the same order.
 */
#include "game/map/ESunLight.h"

#include "game/scene/SceneAppHooks.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/EArchive.h"

#include <cmath>
#include <initializer_list>

namespace
{

// The sun's path is computed with this value of pi, not the double one.
constexpr float kSunPi = 3.1415927f;
constexpr float kSecondsPerDay = 86400.0f;
// Half a minute: the factors change on the hour rather than a little after.
constexpr float kFactorShift = 0.00833f;
constexpr double kFactorScale = 255.0;

// The factor of a curve at hour index i blended into j by t, scaled and cut
// at 255; negative values (a negative k7_lightfactor) stay as they are.
int32_t CurveFactor(const float curve[], int32_t i, int32_t j, double t, double lightFactor)
{
    // At 18:30 with a light factor of 1, i is 18, j is 19 and t about 0.508: the night curve
    // blends 0.63 and 0.8 to about 0.716, which gives 182 after the cast drops the fraction.
    double value = (static_cast<double>(curve[i]) * (1.0 - t) + static_cast<double>(curve[j]) * t) *
                   lightFactor * kFactorScale;
    if (value > kFactorScale)
        value = kFactorScale;
    return static_cast<int32_t>(value);
}

} // namespace

const float ESunLight::kNightCurve[kHoursPerDay] = {1.0f,  1.0f,  1.0f,  1.0f, 1.0f,  1.0f, 0.84f, 0.55f,
                                                    0.32f, 0.2f,  0.2f,  0.2f, 0.2f,  0.2f, 0.2f,  0.21f,
                                                    0.32f, 0.49f, 0.63f, 0.8f, 0.96f, 1.0f, 1.0f,  1.0f};
const float ESunLight::kDayCurve[kHoursPerDay] = {0.32f, 0.32f, 0.32f, 0.32f, 0.32f, 0.32f, 0.45f, 0.6f,
                                                  0.85f, 1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  0.96f,
                                                  0.8f,  0.63f, 0.5f,  0.4f,  0.32f, 0.32f, 0.32f, 0.32f};

ESunLight::ESunLight()
{
    // Works from the initial day fraction of 0.5. The sun's position and light direction keep
    // their initial zeros until the first SetTimeOfDay.
    UpdateLightFactors();
}

void ESunLight::SetTimeOfDay(int32_t hours, int32_t minutes, int32_t seconds)
{
    mClock[0] = hours;
    mClock[1] = minutes;
    mClock[2] = seconds;
    // seconds do not move the sun
    mDayFraction = static_cast<float>((hours * 60 + minutes) * 60) / kSecondsPerDay;

    const float rise = k7_sunrise.GetFloat() / 24.0f;
    const float set = k7_sunset.GetFloat() / 24.0f;
    const float f = mDayFraction;
    // 0 at sunrise, pi at sunset, on to 2 pi at the next sunrise
    float angle = 0.0f;
    // With sunrise at 6 and sunset at 18, noon is f = 0.5, halfway through the day arc, so the
    // angle is pi / 2.
    if (rise <= f && f <= set)
        angle = kSunPi * (f - rise) / (set - rise);
    else
    {
        // The night arc runs across midnight, so times before sunrise count as part of the next
        // day. With the same 6 and 18, 03:00 is 0.125 and becomes 1.125, three quarters through
        // the night: 1.75 pi.
        const float shifted = f < rise ? f + 1.0f : f;
        angle = kSunPi + kSunPi * (shifted - set) / (rise + 1.0f - set);
    }

    const float height = static_cast<float>(k7_sunheight.GetInt());
    // x swings from +k7_sunx at sunrise to -k7_sunx at sunset, y stays fixed, and the height lifts
    // the whole circle.
    mSunVector = kit::Vector(std::cos(angle) * k7_sunx.GetFloat(), -k7_suny.GetFloat(),
                             std::sin(angle) * k7_sunz.GetFloat() + height, 1.0f);
    mLightDirection = (-mSunVector).Normalized();
    // Set last, so that w is 1 whatever negating and normalising did to it.
    mLightDirection.w = 1.0f;

    // Needs the new day fraction, and must come before the hook so that a handler reading the
    // factors finds them up to date.
    UpdateLightFactors();

    const SceneAppHooks& hooks = GetSceneAppHooks();
    if (hooks.timeOfDay)
        hooks.timeOfDay(&mDayFraction, mSunVector, mLightDirection, &mClock[0], &mClock[1], &mClock[2]);
}

void ESunLight::UpdateLightFactors()
{
    const float x = mDayFraction * 24.0f + kFactorShift;
    int32_t i = static_cast<int32_t>(x);
    // An hour of 24 gives x = 24.008, past the end of the tables, and wraps to hour 0. Hour 23
    // blends into hour 0 the same way through j.
    if (i > kHoursPerDay - 1)
        i = 0;
    const int32_t j = i == kHoursPerDay - 1 ? 0 : i + 1;
    const double t = std::fmod(static_cast<double>(x), 1.0);
    const double lightFactor = static_cast<double>(k7_lightfactor.GetFloat());
    mNightLightFactor = CurveFactor(kNightCurve, i, j, t, lightFactor);
    mDayLightFactor = CurveFactor(kDayCurve, i, j, t, lightFactor);
}

bool ESunLight::SerializeTo(EArchive* archive) const
{
    if (archive == nullptr)
        return false;
    // a write the archive refuses is reported, not passed over
    bool ok = true;
    for (const kit::Vector* vector : {&mLightDirection, &mSunVector, &mReservedA, &mReservedB})
    {
        const float v[3] = {vector->x, vector->y, vector->z};
        // Once one write fails, the && skips all later ones. Only x, y and z go into the record.
        ok = ok && archive->WriteVector(v) > 0;
    }
    ok = ok && archive->WriteFloat(mReservedScalar) > 0 && archive->WriteMatrix3x3(mReservedMatrix.m) > 0;
    ok = ok && archive->WriteFloat(mDayFraction) > 0 && archive->WriteInt(mNightLightFactor) > 0 &&
         archive->WriteInt(mDayLightFactor) > 0;
    return ok;
}

bool ESunLight::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    saverecord::Reader in(archive);
    kit::Vector direction, sun, reservedA, reservedB;
    float scalar = 0.0f, fraction = 0.0f;
    kit::Matrix3 matrix;
    int32_t night = 0, day = 0;
    in.Vector(direction);
    in.Vector(sun);
    in.Vector(reservedA);
    in.Vector(reservedB);
    in.Float(scalar);
    in.Matrix(matrix);
    in.Float(fraction);
    in.Int(night);
    in.Int(day);
    // One check covers all the reads above. The members are assigned only after it, so a short
    // record cannot leave old and new values mixed.
    if (!in.Ok())
        return false;
    mLightDirection = direction;
    mSunVector = sun;
    mReservedA = reservedA;
    mReservedB = reservedB;
    mReservedScalar = scalar;
    mReservedMatrix = matrix;
    mDayFraction = fraction;
    mNightLightFactor = night;
    mDayLightFactor = day;
    return true;
}
