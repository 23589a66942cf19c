#pragma once
// A value over a particle's life: up to ten values spread evenly from birth
// (t = 0) to death (t = 1), all multiplied by one scale.

#include <cstdint>

struct ParticleCurve
{
    static constexpr int32_t kMaxValues = 10;

    float mScale = 1.0f;
    int32_t mCount = 0;
    float mValues[kMaxValues] = {};

    ParticleCurve() = default;
    // Two values, the usual form of the fallback curves.
    ParticleCurve(float scale, float first, float second) : mScale(scale), mCount(2)
    {
        mValues[0] = first;
        mValues[1] = second;
    }

    // The value at life fraction t. A curve of 0 or 1 values is its first
    // value times the scale everywhere (there is no value to blend towards);
    // t at or below 0 (or not a number) is the first value, at or above 1
    // the last.
    float Evaluate(float t) const;

    // Scale, count and the values in use; what lies past the count is not
    // part of the curve.
    bool operator==(const ParticleCurve& other) const;
};
