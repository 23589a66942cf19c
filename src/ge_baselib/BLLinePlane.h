#pragma once
// Small geometric helpers in double precision for picking, placement,
// movement and camera work: line against plane, 2D segments and lines, angle
// wrapping into +- half a turn and the rotation about an axis. They keep no
// state. The wrapping here differs from the math helpers' (BLMath.h), which
// wrap into one positive turn; the names say which.

#include "platform/kit/KitMath.h"

#include <cstddef>
#include <cstdint>

// plane: a, b, c, d with a*x + b*y + c*z + d = 0. line: a point (x, y, z)
// and a direction (x, y, z). False when the line is parallel to the plane;
// out is then the line's point. On a hit out is the crossing point.
bool IntersectLinePlaneByDirection(const double plane[4], const double line[6], double out[3]);

// (a.x - c.x)(b.y - c.y) - (b.x - c.x)(a.y - c.y): twice the signed area of
// the triangle a, b, c. Points are x/y pairs.
double Orientation2D(const double a[2], const double b[2], const double c[2]);

// True when the segments a-b and c-d cross; t is the fraction along a-b and
// x, y the crossing. Touching at an end point and collinear overlap do not
// count as crossing.
bool IntersectSegments2D(const double a[2], const double b[2], const double c[2], const double d[2],
                         double* t, double* x, double* y);

// The crossing of the line through p1, p2 with the line through p3, p4; a
// vertical line counts as one of slope 1e10. False for equal slopes.
bool IntersectLines2D(const double p1[2], const double p2[2], const double p3[2], const double p4[2],
                      double* x, double* y);

// Into [-180, 180] and [-pi, pi].
float WrapDegrees180(float angle);
float WrapRadiansPi(float angle);

// The rotation about a unit axis by an angle in radians.
void MatrixFromAxisAngle(kit::Matrix3& out, float x, float y, float z, float angle);

// True when each of the count bytes is 0; true for a count of 0.
bool IsAllZero(const void* bytes, size_t count);
