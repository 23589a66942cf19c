/*
 * Plain geometry on floats: wrapping and comparing angles, converting between headings,
 * directions, Euler angles and matrices, and point, line, plane and triangle tests. The functions
 * keep no state and work only on their arguments. Some take degrees and others radians, and
 * nothing checks which one the caller passes. Direction and Euler conversions go through a matrix,
 * while the perpendicular, line and plane functions build on NormalizeVector. The triangle tests
 * at the end work in the x-y plane and expect counter-clockwise corners.
 */
#include "ge_baselib/BLMath.h"

#include <algorithm>
#include <cmath>

// Wraps in place: -30 becomes 330 and 725 becomes 5. A negative whole turn such as -360 gives 360,
// not 0, so the upper bound belongs to the range.
void WrapDegrees360(float& angle)
{
    if (angle < 0.0f)
        angle = 360.0f - std::fmod(-angle, 360.0f);
    else
        angle = std::fmod(angle, 360.0f);
}

void WrapRadians2Pi(float& angle)
{
    if (angle < 0.0f)
        angle = kBLTwoPi - std::fmod(-angle, kBLTwoPi);
    else
        angle = std::fmod(angle, kBLTwoPi);
}

// Unsigned difference in radians, at most pi when both angles lie within the same full turn.
// Neither input is wrapped here.
float AngleDifference(float a, float b)
{
    const float d = std::fabs(a - b);
    return d > kBLPi ? kBLTwoPi - d : d;
}

// Signed shortest turn from a to b. For angles from 0 to 360, 350 to 10 gives r = 20 and c = 340,
// so 20; 10 to 350 gives r = 340 and c = 20, so -20. An exact half turn comes out as -180, and
// equal angles as zero.
float AngleDifferenceDegrees(float a, float b)
{
    if (a > 360.0f || a < -360.0f)
        a = std::fmod(a, 360.0f);
    if (b > 360.0f || b < -360.0f)
        b = std::fmod(b, 360.0f);
    const float diff = b - a;
    const float r = diff > 0.0f ? diff : diff + 360.0f;
    const float c = 360.0f - std::fabs(r);
    return r < c ? r : -c;
}

kit::Vector InterpolateEuler(const kit::Vector& a, const kit::Vector& b, float t)
{
    auto lerp = [t](float from, float to)
    {
        float d = to - from;
        WrapDegrees360(d);
        // Also turns a step wrapped to exactly 360 into 0, so such a component stays still.
        if (d > 180.0f)
            d -= 360.0f;
        return from + d * t;
    };
    return {lerp(a.x, b.x), lerp(a.y, b.y), lerp(a.z, b.z), 1.0f};
}

float HeadingFromVector(const kit::Vector& v)
{
    float h = std::atan2(v.y, v.x);
    if (h < 0.0f)
        h += kBLTwoPi;
    return h;
}

// Expects a unit direction, since y and z are used directly as sines; x only selects the quadrant.
// Angles are whole degrees, and a direction pointing up gives a negative pitch.
void VectorToAngles(const kit::Vector& direction, float& heading, float& pitch, float& roll)
{
    constexpr float kDegrees = 57.30659f;
    // a vector a little longer than 1 must not leave asin's range
    const auto safeAsin = [](float v) { return std::asin(std::clamp(v, -1.0f, 1.0f)); };
    const float x = direction.x;
    const float y = direction.y;
    if (x >= 0.0f && y >= 0.0f)
        heading = std::trunc(safeAsin(y) * kDegrees);
    else if (x <= 0.0f && y >= 0.0f)
        heading = 180.0f - std::trunc(safeAsin(y) * kDegrees);
    else if (x <= 0.0f && y <= 0.0f)
        heading = std::trunc(180.0f + safeAsin(-y) * kDegrees);
    else
        heading = std::trunc(360.0f - safeAsin(-y) * kDegrees);
    pitch = std::trunc(-safeAsin(direction.z) * kDegrees);
    roll = 0.0f;
}

// Truncates the asin part before combining it with the quadrant, unlike VectorToAngles, which
// truncates the sum when y is negative. For x > 0 and y = -0.5 this returns 360 - 30 = 330, the
// other 329.
int32_t DirectionToHeading(const kit::Vector& direction)
{
    constexpr float kDegrees = 57.30659f;
    const auto degrees = [](float sine)
    { return static_cast<int32_t>(std::asin(std::clamp(sine, -1.0f, 1.0f)) * kDegrees); };
    const float x = direction.x;
    const float y = direction.y;
    if (x >= 0.0f && y >= 0.0f)
        return degrees(y);
    if (x <= 0.0f && y >= 0.0f)
        return 180 - degrees(y);
    if (x <= 0.0f && y <= 0.0f)
        return 180 + degrees(-y);
    return 360 - degrees(-y);
}

kit::Vector VectorFromHeading(float heading)
{
    return {std::cos(heading), std::sin(heading), 0.0f, 1.0f};
}

// Reads the first column, the same axis DirectionFromEuler returns. Dividing by its x-y length
// removes scale; acos covers only half a turn, so the sign of s picks the other half.
float HeadingFromMatrix(const kit::Matrix3& m)
{
    const float c = m(0, 0);
    const float s = m(1, 0);
    const float len = std::sqrt(c * c + s * s);
    // The axis has almost no x-y part, so there is no heading to compute and the division must be
    // avoided.
    if (len < 0.0001f)
        return 0.0f;
    // acos of a ratio rounded a hair past 1 would be NaN.
    float ratio = c / len;
    if (ratio > 1.0f)
        ratio = 1.0f;
    else if (ratio < -1.0f)
        ratio = -1.0f;
    const float a = std::acos(ratio);
    return s < 0.0f ? kBLTwoPi - a : a;
}

void MakeRotationZ(float angle, kit::Matrix3& out)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    out.m[0] = c;
    out.m[1] = -s;
    out.m[2] = 0.0f;
    out.m[3] = s;
    out.m[4] = c;
    out.m[5] = 0.0f;
    out.m[6] = 0.0f;
    out.m[7] = 0.0f;
    out.m[8] = 1.0f;
}

void MakeRotationZDegrees(float angle, kit::Matrix3& out)
{
    MakeRotationZ(angle * kBLPi / 180.0f, out);
}

kit::Matrix3 MatrixFromDirection(const kit::Vector& direction)
{
    return kit::MatrixLookAt(kit::Vector(0.0f, 0.0f, 0.0f), direction);
}

kit::Vector EulerFromMatrix(const kit::Matrix3& m)
{
    kit::Vector e = kit::MatrixToEuler(m);
    e.w = 1.0f;
    return e;
}

kit::Vector EulerFromDirection(const kit::Vector& direction)
{
    return EulerFromMatrix(MatrixFromDirection(direction));
}

kit::Matrix3 MatrixFromEuler(const kit::Vector& angles)
{
    return kit::EulerToMatrix(angles.x, angles.y, angles.z);
}

kit::Vector DirectionFromEuler(const kit::Vector& angles)
{
    const kit::Matrix3 m = MatrixFromEuler(angles);
    return {m(0, 0), m(1, 0), m(2, 0), 1.0f};
}

float VectorLength(const kit::Vector& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Returns the length from before the scaling. A vector shorter than the threshold is left
// unchanged, and w is never touched.
float NormalizeVector(kit::Vector& v)
{
    const float len = VectorLength(v);
    if (len >= 0.000001f)
    {
        v.x /= len;
        v.y /= len;
        v.z /= len;
    }
    return len;
}

// Computes into locals first, so out may be the same vector as a or b. The w of out is not
// written.
void CrossProduct(const kit::Vector& a, kit::Vector& out, const kit::Vector& b)
{
    const float x = a.y * b.z - a.z * b.y;
    const float y = a.z * b.x - a.x * b.z;
    const float z = a.x * b.y - a.y * b.x;
    out.x = x;
    out.y = y;
    out.z = z;
}

// Twice the triangle's area, positive when a, b, c run counter-clockwise: (0,0), (1,0), (0,1)
// gives 1.
float SignedArea2D(const kit::Vector& a, const kit::Vector& b, const kit::Vector& c)
{
    return (c.y - a.y) * (b.x - a.x) - (b.y - a.y) * (c.x - a.x);
}

// Crosses with both z and y because one product vanishes when v lies along that axis; the longer
// one is the better conditioned. For v = (0,0,1) the z product is zero and the result is (-1,0,0).
kit::Vector PerpendicularVector(const kit::Vector& v)
{
    kit::Vector n = v;
    NormalizeVector(n);
    kit::Vector p;
    kit::Vector q;
    CrossProduct(n, p, kit::Vector(0.0f, 0.0f, 1.0f));
    CrossProduct(n, q, kit::Vector(0.0f, 1.0f, 0.0f));
    kit::Vector r = VectorLength(p) > VectorLength(q) ? p : q;
    NormalizeVector(r);
    r.w = 1.0f;
    return r;
}

kit::Vector TangentFromNormal(const kit::Vector& normal)
{
    kit::Vector tangent = PerpendicularVector(normal);
    tangent.w = normal.w;
    return tangent;
}

// Only x and y decide the position; z is interpolated along. Comparing s with 0 and len2 before
// dividing means a point-sized segment returns an end and never divides by zero.
kit::Vector ClosestSegmentPoint2D(const kit::Vector& a, const kit::Vector& b, const kit::Vector& point)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float s = (point.x - a.x) * dx + (point.y - a.y) * dy;
    if (s <= 0.0f)
        return a;
    const float len2 = dx * dx + dy * dy;
    if (s >= len2)
        return b;
    const float t = s / len2;
    return {a.x + t * dx, a.y + t * dy, a.z + t * (b.z - a.z), 1.0f};
}

float DistancePointToLine(const kit::Vector& p, const kit::Vector& a, const kit::Vector& b)
{
    kit::Vector dir = b - a;
    NormalizeVector(dir);
    kit::Vector c;
    CrossProduct(p - a, c, dir);
    return VectorLength(c);
}

namespace
{

// The segment parameter of p's foot on a-b in the x-y plane, and the
// distances the two segment functions need.
float SegmentParameter2D(const kit::Vector& p, const kit::Vector& a, const kit::Vector& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    if (len2 <= 0.0f)
        return -1.0f; // a point-sized segment has no interior
    return ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
}

// Divides by the x-y length, so a and b must differ there; both callers ensure it by requiring a
// parameter strictly between 0 and 1.
float DistanceToLine2D(const kit::Vector& p, const kit::Vector& a, const kit::Vector& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

float Distance2D(const kit::Vector& p, const kit::Vector& q)
{
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

float DistancePointToSegment2D(const kit::Vector& p, const kit::Vector& a, const kit::Vector& b)
{
    const float t = SegmentParameter2D(p, a, b);
    if (t > 0.0f && t < 1.0f)
        return DistanceToLine2D(p, a, b);
    // The foot lies at or beyond an end, or the segment is point-sized and the parameter is -1;
    // the nearer end decides.
    const float da = Distance2D(p, a);
    const float db = Distance2D(p, b);
    return da < db ? da : db;
}

float DistancePointToSegmentInterior2D(const kit::Vector& p, const kit::Vector& a, const kit::Vector& b)
{
    const float t = SegmentParameter2D(p, a, b);
    if (t > 0.0f && t < 1.0f)
        return DistanceToLine2D(p, a, b);
    return kBLOutsideSegment;
}

// Treats p-q as an endless line, so t may fall outside 0 to 1. The plane is n·x + w = 0 with w
// measured along the unit normal. For p = (0,0,5), q = (0,0,3) and plane (0,0,1,-1), t is 2 and
// the hit is at z = 1. On false, out is left unwritten.
bool IntersectLinePlaneByPoints(const kit::Vector& p, const kit::Vector& q, const kit::Vector& plane,
                                kit::Vector& out)
{
    kit::Vector n(plane.x, plane.y, plane.z);
    NormalizeVector(n);
    const kit::Vector d = q - p;
    const float denominator = d.x * n.x + d.y * n.y + d.z * n.z;
    if (std::fabs(denominator) < 0.001f)
        return false;
    const float t = -(p.x * n.x + p.y * n.y + p.z * n.z + plane.w) / denominator;
    out = kit::Vector(p.x + d.x * t, p.y + d.y * t, p.z + d.z * t, 1.0f);
    return true;
}

// Points on an edge or corner count as inside.
bool PointInTriangle2D(const kit::Vector& a, const kit::Vector& b, const kit::Vector& c, const kit::Vector& d)
{
    auto leftOrOn = [&d](const kit::Vector& u, const kit::Vector& v)
    { return (d.y - u.y) * (v.x - u.x) - (v.y - u.y) * (d.x - u.x) >= 0.0f; };
    return leftOrOn(a, b) && leftOrOn(b, c) && leftOrOn(c, a);
}

// The corner must turn strictly left, and no other point may lie in or on the triangle.
bool IsEar(const kit::Vector* points, int32_t count, int32_t i, int32_t j, int32_t k)
{
    if (SignedArea2D(points[i], points[j], points[k]) <= 0.0f)
        return false;
    for (int32_t p = 0; p < count; ++p)
    {
        if (p == i || p == j || p == k)
            continue;
        if (PointInTriangle2D(points[i], points[j], points[k], points[p]))
            return false;
    }
    return true;
}

// Here i, j and k are positions in indices, not point numbers. Unlike IsEar, a corner of zero area
// passes the first test.
bool IsEarIndexed(const kit::Vector* points, int32_t i, int32_t j, int32_t k,
                  const std::vector<int32_t>& indices)
{
    const kit::Vector& a = points[indices[i]];
    const kit::Vector& b = points[indices[j]];
    const kit::Vector& c = points[indices[k]];
    if (SignedArea2D(a, b, c) < 0.0f)
        return false;
    const int32_t n = static_cast<int32_t>(indices.size());
    for (int32_t p = 0; p < n; ++p)
    {
        if (p == i || p == j || p == k)
            continue;
        if (PointInTriangle2D(a, b, c, points[indices[p]]))
            return false;
    }
    return true;
}
