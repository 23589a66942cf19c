#include "game/router/RouterCurveChords.h"

#include "game/router/ERouterCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

// How far the value lies outside the range low..high (0 inside; NaN stays
// NaN and so never counts as outside).
float Outside(float low, float high, float value)
{
    return std::max(std::max(low - value, value - high), 0.0f);
}

// Whether the point lies well within the reach of the curve's first or last
// control point: the first chord starts at the one and the last ends at the
// other, exactly (their other weights are 0), so such a point is near
// whatever the rounding of the chord's distance.
bool NearAnEnd(const RouterCurveChords& chords, const kit::Vector& point, float reach)
{
    const float inner = reach - chords.endRoom;
    const float fx = chords.firstX - point.x;
    const float fy = chords.firstY - point.y;
    const float lx = chords.lastX - point.x;
    const float ly = chords.lastY - point.y;
    return inner > 0.0f && (fx * fx + fy * fy <= inner * inner || lx * lx + ly * ly <= inner * inner);
}

#if defined(__SSE2__)
static_assert(RouterCurveChords::kRun == 8, "a whole run has nine ends");

// The smallest and the largest of the nine values from v, when none is NaN
// (false otherwise, leaving low and high alone). Without NaN the taking in
// order and the taking four at a time give the same values (up to the sign
// of a zero, which no test of the boxes tells apart).
bool NineExtremes(const float* v, float& low, float& high)
{
    const __m128 a = _mm_loadu_ps(v);
    const __m128 b = _mm_loadu_ps(v + 4);
    const __m128 c = _mm_set1_ps(v[8]);
    const __m128 unordered =
        _mm_or_ps(_mm_or_ps(_mm_cmpunord_ps(a, a), _mm_cmpunord_ps(b, b)), _mm_cmpunord_ps(c, c));
    if (_mm_movemask_ps(unordered) != 0)
        return false;
    __m128 lowest = _mm_min_ps(_mm_min_ps(a, b), c);
    __m128 highest = _mm_max_ps(_mm_max_ps(a, b), c);
    lowest = _mm_min_ps(lowest, _mm_shuffle_ps(lowest, lowest, _MM_SHUFFLE(1, 0, 3, 2)));
    lowest = _mm_min_ps(lowest, _mm_shuffle_ps(lowest, lowest, _MM_SHUFFLE(2, 3, 0, 1)));
    highest = _mm_max_ps(highest, _mm_shuffle_ps(highest, highest, _MM_SHUFFLE(1, 0, 3, 2)));
    highest = _mm_max_ps(highest, _mm_shuffle_ps(highest, highest, _MM_SHUFFLE(2, 3, 0, 1)));
    low = _mm_cvtss_f32(lowest);
    high = _mm_cvtss_f32(highest);
    return true;
}

// The four chords ending at ends[0 .. 3] (starting one end before each)
// against the point, with the same operations in the same order as the
// chord by chord test below (its box test, then the distance of
// SegmentPointDistance2D), four lanes at once: whether one is near. The
// comparisons and selects keep the scalar forms' NaN cases: std::max(a, b)
// is MAXPS(b, a), std::min(a, b) MINPS(b, a), std::clamp picks by ordered
// comparisons.
bool FourChordsNear(const float* xEnds, const float* yEnds, const kit::Vector& point, float reach,
                    float limit)
{
    const __m128 ax = _mm_loadu_ps(xEnds - 1);
    const __m128 ay = _mm_loadu_ps(yEnds - 1);
    const __m128 bx = _mm_loadu_ps(xEnds);
    const __m128 by = _mm_loadu_ps(yEnds);
    const __m128 px = _mm_set1_ps(point.x);
    const __m128 py = _mm_set1_ps(point.y);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 limits = _mm_set1_ps(limit);
    // Outside(min(a, b), max(a, b), p) > limit, in x and in y
    const auto outside = [&zero](__m128 a, __m128 b, __m128 p)
    {
        const __m128 low = _mm_min_ps(b, a);
        const __m128 high = _mm_max_ps(b, a);
        const __m128 inner = _mm_max_ps(_mm_sub_ps(p, high), _mm_sub_ps(low, p));
        return _mm_max_ps(zero, inner);
    };
    const __m128 skip =
        _mm_or_ps(_mm_cmpgt_ps(outside(ax, bx, px), limits), _mm_cmpgt_ps(outside(ay, by, py), limits));
    const __m128 ex = _mm_sub_ps(bx, ax);
    const __m128 ey = _mm_sub_ps(by, ay);
    const __m128 lengthSq = _mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey));
    const __m128 raw = _mm_div_ps(
        _mm_add_ps(_mm_mul_ps(_mm_sub_ps(px, ax), ex), _mm_mul_ps(_mm_sub_ps(py, ay), ey)), lengthSq);
    // std::clamp(raw, 0, 1): raw < 0 ? 0 : (1 < raw ? 1 : raw); 0 for a
    // chord of no length
    const __m128 aboveOne = _mm_cmplt_ps(one, raw);
    const __m128 upper = _mm_or_ps(_mm_and_ps(aboveOne, one), _mm_andnot_ps(aboveOne, raw));
    const __m128 clamped = _mm_andnot_ps(_mm_cmplt_ps(raw, zero), upper);
    const __m128 t = _mm_and_ps(_mm_cmpgt_ps(lengthSq, zero), clamped);
    const __m128 dx = _mm_sub_ps(_mm_add_ps(ax, _mm_mul_ps(ex, t)), px);
    const __m128 dy = _mm_sub_ps(_mm_add_ps(ay, _mm_mul_ps(ey, t)), py);
    const __m128 distance = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
    const __m128 near = _mm_andnot_ps(skip, _mm_cmple_ps(distance, _mm_set1_ps(reach)));
    return _mm_movemask_ps(near) != 0;
}
#endif

} // namespace

void RouterCurveChords::Fill(const ERouterCurve& curve)
{
    // (a length that is no number, from a damaged record, gives one chord)
    const float count = std::floor(curve.GetLength() * 0.05f);
    const int32_t steps = 1 + (count >= 0.0f && count < 2.0e9f ? static_cast<int32_t>(count) : 0);
    xs.resize(static_cast<size_t>(steps) + 1);
    ys.resize(static_cast<size_t>(steps) + 1);
    const size_t runCount = (static_cast<size_t>(steps) + kRun - 1) / kRun;
    runMinX.resize(runCount);
    runMinY.resize(runCount);
    runMaxX.resize(runCount);
    runMaxY.resize(runCount);
    curve.GetPlanePoints(steps, xs.data(), ys.data());
    // the box of each run, taking the ends in order, and the whole box as
    // the runs' union
    bool allNumbers = true;
    for (size_t run = 0; run < runCount; ++run)
    {
        const size_t first = run * kRun;
        const size_t last = std::min(first + kRun, static_cast<size_t>(steps));
        float boxMinX = xs[first];
        float boxMinY = ys[first];
        float boxMaxX = xs[first];
        float boxMaxY = ys[first];
#if defined(__SSE2__)
        const bool whole = last - first == kRun && NineExtremes(xs.data() + first, boxMinX, boxMaxX) &&
                           NineExtremes(ys.data() + first, boxMinY, boxMaxY);
#else
        const bool whole = false;
#endif
        for (size_t at = first + 1; !whole && at <= last; ++at)
        {
            boxMinX = std::min(boxMinX, xs[at]);
            boxMaxX = std::max(boxMaxX, xs[at]);
            boxMinY = std::min(boxMinY, ys[at]);
            boxMaxY = std::max(boxMaxY, ys[at]);
        }
        runMinX[run] = boxMinX;
        runMinY[run] = boxMinY;
        runMaxX[run] = boxMaxX;
        runMaxY[run] = boxMaxY;
        allNumbers = allNumbers && boxMinX == boxMinX && boxMinY == boxMinY && boxMaxX == boxMaxX &&
                     boxMaxY == boxMaxY;
    }
    if (allNumbers)
    {
        // No run starts at an end that is no number (which alone makes its
        // box NaN; later ones are passed over as in the whole scan): the
        // extremes of all ends are those of the runs' extremes, the first
        // of equal ones kept as before.
        minX = runMinX[0];
        minY = runMinY[0];
        maxX = runMaxX[0];
        maxY = runMaxY[0];
        for (size_t run = 1; run < runCount; ++run)
        {
            minX = std::min(minX, runMinX[run]);
            maxX = std::max(maxX, runMaxX[run]);
            minY = std::min(minY, runMinY[run]);
            maxY = std::max(maxY, runMaxY[run]);
        }
    }
    else
    {
        minX = maxX = xs[0];
        minY = maxY = ys[0];
        for (int32_t i = 1; i <= steps; ++i)
        {
            minX = std::min(minX, xs[i]);
            maxX = std::max(maxX, xs[i]);
            minY = std::min(minY, ys[i]);
            maxY = std::max(maxY, ys[i]);
        }
    }
    const float largest =
        std::max(std::max(std::fabs(minX), std::fabs(maxX)), std::max(std::fabs(minY), std::fabs(maxY)));
    slack = 1.0f + largest * 1.0e-4f;
}

bool CurveNearPoint(const ERouterCurve& curve, const kit::Vector& point, float reach,
                    RouterCurveChords& chords)
{
    if (chords.xs.empty())
    {
        // The curve lies in the box of its control points, and so do its
        // chords up to a rounding far below the slack: a point too far
        // outside it is passed over before the chords are made.
        const int32_t degree = curve.GetDegree();
        if (degree >= 2 && degree <= ERouterCurve::kMaxDegree)
        {
            float minX = curve.GetControlPoint(0).x;
            float minY = curve.GetControlPoint(0).y;
            float maxX = minX;
            float maxY = minY;
            bool finite = std::isfinite(minX) && std::isfinite(minY);
            for (int32_t i = 1; i <= degree; ++i)
            {
                const kit::Vector& p = curve.GetControlPoint(i);
                finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
            const float largest = std::max(std::max(std::fabs(minX), std::fabs(maxX)),
                                           std::max(std::fabs(minY), std::fabs(maxY)));
            const float hullLimit = reach + 1.0f + largest * 1.0e-4f;
            if (finite &&
                (Outside(minX, maxX, point.x) > hullLimit || Outside(minY, maxY, point.y) > hullLimit))
                return false;
            // The first chord starts at the first control point and the last
            // ends at the last one, exactly (their other weights are 0): a
            // point well within the reach of either is near, whatever the
            // rounding of the chord's distance, and the chords can wait.
            if (finite)
            {
                const kit::Vector& first = curve.GetControlPoint(0);
                const kit::Vector& last = curve.GetControlPoint(degree);
                chords.endsKnown = true;
                chords.firstX = first.x;
                chords.firstY = first.y;
                chords.lastX = last.x;
                chords.lastY = last.y;
                chords.endRoom = 1.0f + largest * 1.0e-4f;
                if (NearAnEnd(chords, point, reach))
                    return true;
            }
        }
        chords.Fill(curve);
    }
    const float limit = reach + chords.slack;
    if (Outside(chords.minX, chords.maxX, point.x) > limit ||
        Outside(chords.minY, chords.maxY, point.y) > limit)
        return false;
    if (chords.endsKnown && NearAnEnd(chords, point, reach))
        return true;
    const size_t count = chords.xs.size();
    const float* xs = chords.xs.data();
    const float* ys = chords.ys.data();
    const size_t runCount = chords.GetRunCount();
    const float* runMinX = chords.runMinX.data();
    const float* runMinY = chords.runMinY.data();
    const float* runMaxX = chords.runMaxX.data();
    const float* runMaxY = chords.runMaxY.data();
    // A run's box holds each of its chords' boxes, so a point too far
    // outside it is too far outside each of them (the answer is whether
    // any chord is near: the order they are measured in does not change it)
    for (size_t run = 0; run < runCount; ++run)
    {
        if (Outside(runMinX[run], runMaxX[run], point.x) > limit ||
            Outside(runMinY[run], runMaxY[run], point.y) > limit)
            continue;
        const size_t last = std::min((run + 1) * RouterCurveChords::kRun, count - 1);
        size_t at = run * RouterCurveChords::kRun + 1;
#if defined(__SSE2__)
        for (; at + 3 <= last; at += 4)
        {
            if (FourChordsNear(xs + at, ys + at, point, reach, limit))
                return true;
        }
#endif
        for (; at <= last; ++at)
        {
            const float ax = xs[at - 1];
            const float ay = ys[at - 1];
            const float bx = xs[at];
            const float by = ys[at];
            if (Outside(std::min(ax, bx), std::max(ax, bx), point.x) > limit ||
                Outside(std::min(ay, by), std::max(ay, by), point.y) > limit)
                continue;
            if (SegmentPointDistance2D(kit::Vector(ax, ay, 0.0f), kit::Vector(bx, by, 0.0f), point) <= reach)
                return true;
        }
    }
    return false;
}
