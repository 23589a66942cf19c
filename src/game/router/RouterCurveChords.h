#pragma once
// The closeness test of a curve against points: the curve cut into
// 1 + floor(length x 0.05) chords, a point near when one chord passes
// within the reach (2-D). The chord ends are evaluated once per curve and
// kept with the box around them, so that a curve tested against many
// points evaluates it once, and chords far from a point are passed over
// without their exact distance. The answers are those of measuring every
// chord in order.

#include "ge_baselib/BLMath.h"
#include "platform/kit/KitMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

class ERouterCurve;

// The chord ends of one curve and their box in x and y. Empty until the
// first test fills it; Clear before it serves another curve.
struct RouterCurveChords
{
    // Chords are also boxed in runs of this many, so that a point far from
    // a run passes over all of its chords at once.
    static constexpr size_t kRun = 8;

    // the chord ends' x and y
    std::vector<float> xs;
    std::vector<float> ys;
    // The box of run r, which holds chords r x kRun + 1 ... (r + 1) x kRun
    // (ends r x kRun to (r + 1) x kRun), one array a side so that the runs
    // are passed over several at a time.
    std::vector<float> runMinX;
    std::vector<float> runMinY;
    std::vector<float> runMaxX;
    std::vector<float> runMaxY;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    // Rounding room of the distances: a point further than reach + slack
    // outside a box in x or in y is further than reach from everything in
    // it, whatever the rounding of a distance computed.
    float slack = 0.0f;
    // The curve's first and last control points, which the first chord
    // starts at and the last one ends at exactly, when they are numbers,
    // with the rounding room of a distance to them: a point within the
    // reach less that room of either is near.
    bool endsKnown = false;
    float firstX = 0.0f;
    float firstY = 0.0f;
    float lastX = 0.0f;
    float lastY = 0.0f;
    float endRoom = 0.0f;

    size_t GetRunCount() const { return runMinX.size(); }
    void Fill(const ERouterCurve& curve);
    size_t GetEndCount() const { return xs.size(); }
    void Clear()
    {
        xs.clear();
        ys.clear();
        runMinX.clear();
        runMinY.clear();
        runMaxX.clear();
        runMaxY.clear();
        endsKnown = false;
    }
};

// The distance from the point to the segment a-b in x and y (the parameter
// of the nearest point clamped to the segment).
inline float SegmentPointDistance2D(const kit::Vector& a, const kit::Vector& b, const kit::Vector& p)
{
    const float t = NearestSegmentParameter2D(a, b, p);
    const float dx = a.x + (b.x - a.x) * t - p.x;
    const float dy = a.y + (b.y - a.y) * t - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Whether the curve passes within the reach of the point: the first chord
// whose distance is at most the reach, in order. chords belongs to this
// curve (filled here when empty).
bool CurveNearPoint(const ERouterCurve& curve, const kit::Vector& point, float reach,
                    RouterCurveChords& chords);
