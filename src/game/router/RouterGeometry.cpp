/*
 * Computes segment distances and crossings, a small hull, an inflated triangle and object poses
 * from the vectors handed in. The functions hand results back by value or through their reference
 * and array arguments; only ground placement looks at the current scene. The local helpers carry
 * the delicate steps: a clamped division for the segment distance, a signed area for the hull's
 * sort and scan, and a unit vector that tolerates zero length for the triangle.
 */
#include "game/router/RouterGeometry.h"

#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLMath.h"

#include <cmath>

namespace
{

// A recomputed parameter of A: its numerator over a, clamped to [0, 1] by
// the numerator. A zero-length A has only its one point, parameter 0.
float ClampedOverA(float numerator, float a)
{
    if (numerator < 0.0f)
        return 0.0f;
    if (numerator > a)
        return 1.0f;
    // When a is zero the numerators passed by SegmentDistance2D are zero too, being products with
    // A's direction, so neither clamp applies and this test avoids 0 / 0.
    return a > 0.0f ? numerator / a : 0.0f;
}

// (a - pivot) x (b - pivot) in 2-D.
float Cross2D(const kit::Vector& pivot, const kit::Vector& a, const kit::Vector& b)
{
    // Positive when b lies counter-clockwise of a around the pivot: pivot (0, 0), a (1, 0), b (0,
    // 1) gives 1. Zero means collinear.
    return (a.x - pivot.x) * (b.y - pivot.y) - (a.y - pivot.y) * (b.x - pivot.x);
}

// The unit vector of v; the zero vector stays zero.
kit::Vector UnitOrZero(const kit::Vector& v)
{
    const float length = v.Length();
    if (length <= 0.0f)
        return kit::Vector(0.0f, 0.0f, 0.0f, 0.0f);
    return v / length;
}

} // namespace

void SnapToGround(kit::Vector& point, float offset)
{
    point.z += offset;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    point.z = scene->GetGrid().GetGroundHeight(point);
}

float SegmentDistance2D(const kit::Vector& a0, const kit::Vector& a1, const kit::Vector& b0,
                        const kit::Vector& b1)
{
    const float ux = a1.x - a0.x;
    const float uy = a1.y - a0.y;
    const float vx = b1.x - b0.x;
    const float vy = b1.y - b0.y;
    const float wx = a0.x - b0.x;
    const float wy = a0.y - b0.y;
    const float a = ux * ux + uy * uy;
    const float b = ux * vx + uy * vy;
    const float c = vx * vx + vy * vy;
    const float d = ux * wx + uy * wy;
    const float e = vx * wx + vy * wy;
    // Equals the squared cross product of the two directions, hence zero for parallel segments.
    const float denominator = a * c - b * b;

    float sc = 0.0f;
    float tc = 0.0f;
    if (c <= 0.0f)
    {
        // B is a point: A's point nearest to it
        sc = ClampedOverA(-d, a);
    }
    else if (denominator < 0.01f)
    {
        // parallel (or a segment without length): start from A's first end
        sc = 0.0f;
        // B's parameter nearest to A's first end; c is above zero here because the branch before
        // took the other case.
        tc = e / c;
    }
    else
    {
        // The nearest points of the unbounded lines. For A (0, 0)-(10, 0) and B (5, -5)-(5, 5), a
        // = c = 100, b = 0, d = -50 and e = 50, so both parameters are 5000 / 10000 = 0.5 and the
        // distance is 0.
        sc = (b * e - c * d) / denominator;
        tc = (a * e - b * d) / denominator;
        if (sc < 0.0f)
        {
            sc = 0.0f;
            tc = e / c;
        }
        else if (sc > 1.0f)
        {
            sc = 1.0f;
            // Fixing A at its far end shifts w by u, which turns e into e + b.
            tc = (e + b) / c;
        }
    }
    // Once B is clamped to an end, the sc found above no longer belongs to it, so A's parameter is
    // worked out again for that end: -d / a for b0, (b - d) / a for b1.
    if (tc < 0.0f)
    {
        tc = 0.0f;
        sc = ClampedOverA(-d, a);
    }
    else if (tc > 1.0f)
    {
        tc = 1.0f;
        sc = ClampedOverA(b - d, a);
    }
    const float dx = wx + sc * ux - tc * vx;
    const float dy = wy + sc * uy - tc * vy;
    return std::sqrt(dx * dx + dy * dy);
}

bool IsOnCollinearSegment(const kit::Vector& point, const kit::Vector& s0, const kit::Vector& s1)
{
    // Both orders of the ends are tested, so the segment's direction does not matter. Only one
    // coordinate is compared, so the caller must already know that the point is on the line.
    if (s0.x == s1.x)
        return (s0.y <= point.y && point.y <= s1.y) || (s1.y <= point.y && point.y <= s0.y);
    return (s0.x <= point.x && point.x <= s1.x) || (s1.x <= point.x && point.x <= s0.x);
}

int32_t IntersectSegments(const kit::Vector& a0, const kit::Vector& a1, const kit::Vector& b0,
                          const kit::Vector& b1, kit::Vector& p, kit::Vector& q)
{
    // p and q are written only as far as the result needs: 0 leaves both untouched, and a single
    // point from the parallel cases leaves q untouched.
    const kit::Vector d1 = a1 - a0;
    const kit::Vector d2 = b1 - b0;
    const float wx = a0.x - b0.x;
    const float wy = a0.y - b0.y;
    const float m = d1.x * d2.y - d1.y * d2.x;
    const float o = d1.x * wy - d1.y * wx;
    const float r = d2.x * wy - d2.y * wx;

    if (std::fabs(m) >= 0.001f)
    {
        // For A (0, 0)-(10, 0) and B (4, -5)-(4, 5), m = 100, r = 40 and o = 50, so s = 0.4 along
        // A and t = 0.5 along B, meeting at (4, 0).
        const float s = r / m;
        const float t = o / m;
        if (s < 0.001f || s > 0.999f || t < 0.001f || t > 0.999f)
            return 0;
        p = a0 + d1 * s;
        q = b0 + d2 * t;
        return 1;
    }
    // Parallel from here on. Both offsets must be exactly zero for the segments to count as lying
    // on one line.
    if (o != 0.0f || r != 0.0f)
        return 0;

    // Points are handled first because the overlap below divides by B's extent.
    const bool aIsPoint = d1.x == 0.0f && d1.y == 0.0f;
    const bool bIsPoint = d2.x == 0.0f && d2.y == 0.0f;
    if (aIsPoint)
    {
        const bool meets = bIsPoint ? (a0.x == b0.x && a0.y == b0.y) : IsOnCollinearSegment(a0, b0, b1);
        if (!meets)
            return 0;
        p = a0;
        return 1;
    }
    if (bIsPoint)
    {
        if (!IsOnCollinearSegment(b0, a0, a1))
            return 0;
        p = b0;
        return 1;
    }

    // A's ends as parameters along B, on the axis B runs along
    float ta0 = 0.0f;
    float ta1 = 0.0f;
    if (d2.x != 0.0f)
    {
        ta0 = (a0.x - b0.x) / d2.x;
        ta1 = (a1.x - b0.x) / d2.x;
    }
    else
    {
        ta0 = (a0.y - b0.y) / d2.y;
        ta1 = (a1.y - b0.y) / d2.y;
    }
    // A may run against B, so its parameters are put in order. With B (0, 0)-(10, 0) and A (15,
    // 0)-(5, 0) they are 1.5 and 0.5; the upper one is cut to 1 and the overlap runs from (5, 0)
    // to (10, 0).
    float t0 = std::fmin(ta0, ta1);
    float t1 = std::fmax(ta0, ta1);
    if (t0 > 1.0f || t1 < 0.0f)
        return 0;
    if (t0 < 0.001f)
        t0 = 0.0f;
    if (t1 > 0.999f)
        t1 = 1.0f;
    p = b0 + d2 * t0;
    // Segments that only share an end arrive here with equal parameters, for example 1 and 2 cut
    // to 1 and 1, and give one point.
    if (t0 == t1)
        return 1;
    q = b0 + d2 * t1;
    return 2;
}

bool IsSegmentEndpoint(const kit::Vector& s0, const kit::Vector& s1, const kit::Vector& point)
{
    return (point - s0).Length() < 0.01f || (point - s1).Length() < 0.01f;
}

bool IsBehindSegmentStart(const kit::Vector& a, const kit::Vector& b, const kit::Vector& point)
{
    // A point level with a, or a segment without length, gives 0 and is not behind.
    return (point - a).Dot(b - a) < 0.0f;
}

void InflateTriangle(kit::Vector& a, kit::Vector& b, kit::Vector& c, float amount)
{
    // Copies are needed because each new corner is computed from all three old ones.
    const kit::Vector oldA = a;
    const kit::Vector oldB = b;
    const kit::Vector oldC = c;
    const float wa = a.w;
    const float wb = b.w;
    const float wc = c.w;
    // With neighbours at (10, 0) and (0, 10), a corner at (0, 0) and an amount of 2 moves by (-1,
    // -1) * 2 to (-2, -2).
    a = oldA + (UnitOrZero(oldA - oldB) + UnitOrZero(oldA - oldC)) * amount;
    b = oldB + (UnitOrZero(oldB - oldA) + UnitOrZero(oldB - oldC)) * amount;
    c = oldC + (UnitOrZero(oldC - oldA) + UnitOrZero(oldC - oldB)) * amount;
    // The corners keep the w they came with, whatever the arithmetic above made of it.
    a.w = wa;
    b.w = wb;
    c.w = wc;
}

float PointSegmentDistance(const kit::Vector& point, const kit::Vector& a, const kit::Vector& b)
{
    return (point - ClosestSegmentPoint2D(a, b, point)).Length();
}

int32_t ConvexHull2D(const kit::Vector* points, int32_t count, kit::Vector* out)
{
    if (points == nullptr || out == nullptr || count <= 0 || count > kConvexHullMaxPoints)
        return 0;

    // near-duplicates give way to a later point
    kit::Vector kept[kConvexHullMaxPoints];
    int32_t keptCount = 0;
    // Compares with all later input points, dropped ones included, so a chain at x = 0, 2, 4 on
    // one y keeps only the last. The final point has no later one, so at least one is kept.
    for (int32_t i = 0; i < count; ++i)
    {
        bool nearLater = false;
        for (int32_t j = i + 1; j < count && !nearLater; ++j)
            nearLater =
                std::fabs(points[i].x - points[j].x) < 3.0f && std::fabs(points[i].y - points[j].y) < 3.0f;
        if (!nearLater)
            kept[keptCount++] = points[i];
    }

    int32_t pivot = 0;
    for (int32_t i = 1; i < keptCount; ++i)
    {
        if (kept[i].y > kept[pivot].y)
            pivot = i;
    }
    // With the topmost point in slot 0, all others lie within a half turn around it, which lets
    // the sign of a cross product order them.
    std::swap(kept[0], kept[pivot]);

    // by angle around the pivot; an insertion sort keeps equal angles in
    // their order and needs no strict ordering of collinear points
    for (int32_t i = 2; i < keptCount; ++i)
    {
        const kit::Vector item = kept[i];
        int32_t j = i;
        // Moves the item ahead of those lying counter-clockwise of it; slot 0 stays the pivot's.
        while (j > 1 && Cross2D(kept[0], item, kept[j - 1]) > 0.0f)
        {
            kept[j] = kept[j - 1];
            --j;
        }
        kept[j] = item;
    }

    int32_t written = 0;
    for (int32_t i = 0; i < keptCount; ++i)
    {
        const kit::Vector& next = kept[i];
        // Drops the last corner while the path would turn right there: (0, 0), (1, 0), then (2,
        // -1) gives 1 and removes (1, 0), while (2, 1) gives -1 and keeps it. The pivot is never
        // removed.
        while (written >= 2 && Cross2D(out[written - 1], out[written - 2], next) > 0.0f)
            --written;
        out[written++] = next;
    }
    return written;
}

void PoseAtHeading(EGenericObject* object, const kit::Vector& position, float heading,
                   kit::Vector& outPosition, kit::Matrix3& outRotation)
{
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    kit::Matrix3 rotation;
    rotation(0, 0) = c;
    rotation(0, 1) = -s;
    rotation(0, 2) = 0.0f;
    rotation(1, 0) = s;
    rotation(1, 1) = c;
    rotation(1, 2) = 0.0f;
    rotation(2, 0) = 0.0f;
    rotation(2, 1) = 0.0f;
    rotation(2, 2) = 1.0f;
    // The object adjusts local copies, and the outputs are set last.
    kit::Vector placed = position;
    if (object != nullptr)
        object->ComputePlacementAt(placed, rotation);
    outPosition = placed;
    outRotation = rotation;
}
