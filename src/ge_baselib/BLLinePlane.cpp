/*
 * Finds crossings of lines, segments and planes, wraps angles, builds an axis rotation and tests
 * bytes for zero. The plane and segment tests compare signed values on either side and turn their
 * ratio into a position. The functions share no state; only the segment test calls another one
 * here, Orientation2D. In the 2D crossings t, x and y may be null, and a false result leaves them
 * unwritten.
 */
#include "ge_baselib/BLLinePlane.h"

#include <cmath>

bool IntersectLinePlaneByDirection(const double plane[4], const double line[6], double out[3])
{
    const double px = line[0], py = line[1], pz = line[2];
    const double dx = line[3], dy = line[4], dz = line[5];
    const double o = plane[0] * px + plane[1] * py + plane[2] * pz + plane[3];
    // e is how much the plane value o changes over one direction step, so the crossing lies -o/e
    // steps along. With plane z = 0, start z 4 and direction z -2, o is 4, e is -2, f is -2 and z
    // becomes 0.
    const double e = plane[0] * (px + dx) + plane[1] * (py + dy) + plane[2] * (pz + dz) + plane[3] - o;
    out[0] = px;
    out[1] = py;
    out[2] = pz;
    if (e == 0.0)
        return false;
    if (o != 0.0)
    {
        const double f = o / e;
        out[0] = px - dx * f;
        out[1] = py - dy * f;
        out[2] = pz - dz * f;
    }
    return true;
}

double Orientation2D(const double a[2], const double b[2], const double c[2])
{
    return (a[0] - c[0]) * (b[1] - c[1]) - (b[0] - c[0]) * (a[1] - c[1]);
}

bool IntersectSegments2D(const double a[2], const double b[2], const double c[2], const double d[2],
                         double* t, double* x, double* y)
{
    const double v = Orientation2D(a, b, c);
    const double w = Orientation2D(a, b, d);
    // Opposite signs put c and d on different sides of a-b; the negated test also rejects NaN.
    if (!(v * w < 0.0))
        return false;
    const double m = (c[0] - a[0]) * (d[1] - a[1]) - (d[0] - a[0]) * (c[1] - a[1]);
    // Equals Orientation2D(c, d, b), derived from the three areas already known.
    const double n = v + m - w;
    if (!(m * n < 0.0))
        return false;
    // The signs of m and n differ, so the divisor cannot be zero: m = 2 and n = -6 give 0.25.
    const double tt = m / (m - n);
    if (t)
        *t = tt;
    if (x)
        *x = a[0] + tt * (b[0] - a[0]);
    if (y)
        *y = a[1] + tt * (b[1] - a[1]);
    return true;
}

bool IntersectLines2D(const double p1[2], const double p2[2], const double p3[2], const double p4[2],
                      double* x, double* y)
{
    const double s1 = p2[0] == p1[0] ? 1e10 : (p2[1] - p1[1]) / (p2[0] - p1[0]);
    const double s2 = p4[0] == p3[0] ? 1e10 : (p4[1] - p3[1]) / (p4[0] - p3[0]);
    const double ds = s2 - s1;
    if (ds == 0.0)
        return false;
    const double b1 = p1[1] - p1[0] * s1;
    const double b2 = p3[1] - p3[0] * s2;
    if (x)
        *x = (b1 - b2) / ds;
    if (y)
        *y = (s2 * b1 - s1 * b2) / ds;
    return true;
}

float WrapDegrees180(float angle)
{
    // A NaN or an infinity would never leave the loops.
    if (!std::isfinite(angle))
        return angle;
    // Bounds the loops below; at huge magnitudes a float would not change when 360 is subtracted.
    if (std::fabs(angle) > 1.0e6f)
        angle = std::fmod(angle, 360.0f);
    while (angle < -180.0f)
        angle += 360.0f;
    while (angle > 180.0f)
        angle -= 360.0f;
    return angle;
}

float WrapRadiansPi(float angle)
{
    const float twoPi = 6.2831855f;
    const float pi = 3.1415927f;
    if (!std::isfinite(angle))
        return angle;
    if (std::fabs(angle) > 1.0e5f)
        angle = std::fmod(angle, twoPi);
    while (angle < -pi)
        angle += twoPi;
    while (angle > pi)
        angle -= twoPi;
    return angle;
}

void MatrixFromAxisAngle(kit::Matrix3& out, float x, float y, float z, float angle)
{
    // Cosine and sine in double precision, each rounded to float.
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    out = kit::Matrix3::FromAxisCosSin(kit::Vector{x, y, z}, c, s);
}

bool IsAllZero(const void* bytes, size_t count)
{
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i)
    {
        // Compares bytes, not values, so a float -0.0 counts as nonzero.
        if (p[i] != 0)
            return false;
    }
    return true;
}
