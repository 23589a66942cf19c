/*
 * Blends linearly between evenly spaced values over a particle's life, and compares curves by
 * scale, count and the values in use.
 */
#include "render/ParticleCurve.h"

#include <algorithm>
#include <cmath>

float ParticleCurve::Evaluate(float t) const
{
    const int32_t count = std::clamp(mCount, 0, kMaxValues);
    const double scale = mScale;
    if (!(t > 0.0f) || count < 2)
        return static_cast<float>(mValues[0] * scale);
    if (t >= 1.0f)
        return static_cast<float>(mValues[count - 1] * scale);
    if (count == 2)
        return static_cast<float>(((1.0 - t) * mValues[0] + t * static_cast<double>(mValues[1])) * scale);
    // Example: 4 values at t = 0.5 give x = 1.5, so i = 1 and f = 0.5: halfway between mValues[1]
    // and mValues[2], times the scale.
    const double x = static_cast<double>(count - 1) * t;
    const double whole = std::floor(x);
    // t below 1 keeps i + 1 within the values
    const int32_t i = std::min(static_cast<int32_t>(whole), count - 2);
    const double f = x - i;
    return static_cast<float>((mValues[i] * (1.0 - f) + mValues[i + 1] * f) * scale);
}

bool ParticleCurve::operator==(const ParticleCurve& other) const
{
    if (mScale != other.mScale || mCount != other.mCount)
        return false;
    // At least one value is compared, because Evaluate reads mValues[0] even at count 0.
    const int32_t count = std::clamp(mCount, 1, kMaxValues);
    return std::equal(mValues, mValues + count, other.mValues);
}
