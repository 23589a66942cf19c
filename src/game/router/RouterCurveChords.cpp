#include "game/router/RouterCurveChords.h"

#include "game/router/ERouterCurve.h"

#include <algorithm>
#include <cmath>

namespace
{

// How far the value lies outside the range low..high (0 inside; NaN stays
// NaN and so never counts as outside).
float Outside(float low, float high, float value)
{
    return std::max(std::max(low - value, value - high), 0.0f);
}

} // namespace

void RouterCurveChords::Fill(const ERouterCurve& curve)
{
    // (a length that is no number, from a damaged record, gives one chord)
    const float count = std::floor(curve.GetLength() * 0.05f);
    const int32_t steps = 1 + (count >= 0.0f && count < 2.0e9f ? static_cast<int32_t>(count) : 0);
    xs.resize(static_cast<size_t>(steps) + 1);
    ys.resize(static_cast<size_t>(steps) + 1);
    runs.resize((static_cast<size_t>(steps) + kRun - 1) / kRun);
    curve.GetPlanePoints(steps, xs.data(), ys.data());
    // the box of each run, taking the ends in order, and the whole box as
    // the runs' union
    bool allNumbers = true;
    for (size_t run = 0; run < runs.size(); ++run)
    {
        const size_t first = run * kRun;
        const size_t last = std::min(first + kRun, static_cast<size_t>(steps));
        Box box{xs[first], ys[first], xs[first], ys[first]};
        for (size_t at = first + 1; at <= last; ++at)
        {
            box.minX = std::min(box.minX, xs[at]);
            box.maxX = std::max(box.maxX, xs[at]);
            box.minY = std::min(box.minY, ys[at]);
            box.maxY = std::max(box.maxY, ys[at]);
        }
        runs[run] = box;
        allNumbers = allNumbers && box.minX == box.minX && box.minY == box.minY && box.maxX == box.maxX &&
                     box.maxY == box.maxY;
    }
    if (allNumbers)
    {
        // No run starts at an end that is no number (which alone makes its
        // box NaN; later ones are passed over as in the whole scan): the
        // extremes of all ends are those of the runs' extremes, the first
        // of equal ones kept as before.
        minX = runs[0].minX;
        minY = runs[0].minY;
        maxX = runs[0].maxX;
        maxY = runs[0].maxY;
        for (size_t run = 1; run < runs.size(); ++run)
        {
            minX = std::min(minX, runs[run].minX);
            maxX = std::max(maxX, runs[run].maxX);
            minY = std::min(minY, runs[run].minY);
            maxY = std::max(maxY, runs[run].maxY);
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
                const float inner = reach - (1.0f + largest * 1.0e-4f);
                const kit::Vector& first = curve.GetControlPoint(0);
                const kit::Vector& last = curve.GetControlPoint(degree);
                const float fx = first.x - point.x;
                const float fy = first.y - point.y;
                const float lx = last.x - point.x;
                const float ly = last.y - point.y;
                if (inner > 0.0f &&
                    (fx * fx + fy * fy <= inner * inner || lx * lx + ly * ly <= inner * inner))
                    return true;
            }
        }
        chords.Fill(curve);
    }
    const float limit = reach + chords.slack;
    if (Outside(chords.minX, chords.maxX, point.x) > limit ||
        Outside(chords.minY, chords.maxY, point.y) > limit)
        return false;
    // A run's box holds each of its chords' boxes, so a point too far
    // outside it is too far outside each of them (the answer is whether
    // any chord is near: the order they are measured in does not change it)
    const size_t count = chords.xs.size();
    const float* xs = chords.xs.data();
    const float* ys = chords.ys.data();
    for (size_t run = 0; run < chords.runs.size(); ++run)
    {
        const RouterCurveChords::Box& box = chords.runs[run];
        if (Outside(box.minX, box.maxX, point.x) > limit || Outside(box.minY, box.maxY, point.y) > limit)
            continue;
        const size_t last = std::min((run + 1) * RouterCurveChords::kRun, count - 1);
        for (size_t at = run * RouterCurveChords::kRun + 1; at <= last; ++at)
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
