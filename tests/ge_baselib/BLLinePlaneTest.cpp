/*
 * Checks the planar intersection, angle wrapping, line and plane, axis-angle and zero-byte helpers
 * on small inputs whose answers can be worked out by hand. The cases concentrate on the limits:
 * touching ends, parallel lines, range ends and empty input.
 */
#include "ge_baselib/BLLinePlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

TEST(BLLinePlane, SegmentsCrossOnlyStrictly)
{
    // These are the diagonals of a 2 by 2 square, which meet at its centre halfway along each.
    const double a[2] = {0, 0}, b[2] = {2, 2}, c[2] = {0, 2}, d[2] = {2, 0};
    double t = 0, x = 0, y = 0;
    ASSERT_TRUE(IntersectSegments2D(a, b, c, d, &t, &x, &y));
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 1.0);

    // The first segment ends at (1, 1), where the second begins. A shared end point does not count
    // as a crossing.
    const double e[2] = {1, 1}, f[2] = {2, 0}, g[2] = {1, 1};
    const double a2[2] = {0, 0};
    EXPECT_FALSE(IntersectSegments2D(a2, e, g, f, &t, &x, &y)); // touching at an end
    const double p[2] = {3, 3}, q[2] = {4, 4};
    EXPECT_FALSE(IntersectSegments2D(a, b, p, q, &t, &x, &y)); // collinear, apart
    const double r[2] = {1, 1}, s[2] = {3, 3};
    EXPECT_FALSE(IntersectSegments2D(a, b, r, s, &t, &x, &y)); // collinear overlap
}

TEST(BLLinePlane, LinesMeetUnlessParallel)
{
    // Both lines have slope 1, so they never meet.
    const double p1[2] = {0, 0}, p2[2] = {1, 1}, p3[2] = {0, 1}, p4[2] = {1, 2};
    double x = 0, y = 0;
    EXPECT_FALSE(IntersectLines2D(p1, p2, p3, p4, &x, &y));

    const double v1[2] = {1, -5}, v2[2] = {1, 5}, h1[2] = {-3, 0}, h2[2] = {3, 0};
    ASSERT_TRUE(IntersectLines2D(v1, v2, h1, h2, &x, &y));
    EXPECT_NEAR(x, 1.0, 1e-6);
    EXPECT_NEAR(y, 0.0, 1e-6);
    // The result is positive for a point to the left of the direction h1 to h2, here one above the
    // x axis.
    EXPECT_GT(Orientation2D(h1, h2, v2), 0.0);
}

TEST(BLLinePlane, WrapIntoHalfTurns)
{
    // 540 - 360 is 180, which stays 180, and -180 stays too, so both ends belong to the range.
    EXPECT_FLOAT_EQ(WrapDegrees180(540.0f), 180.0f);
    EXPECT_FLOAT_EQ(WrapDegrees180(-190.0f), 170.0f);
    EXPECT_FLOAT_EQ(WrapDegrees180(-180.0f), -180.0f);
    EXPECT_NEAR(WrapRadiansPi(4.0f), 4.0f - 6.2831855f, 1e-6f);
    EXPECT_NEAR(WrapRadiansPi(-7.0f), -7.0f + 6.2831855f, 1e-6f);
    // Huge and non-finite inputs come back instead of looping for ever.
    EXPECT_LE(std::fabs(WrapDegrees180(1.0e30f)), 180.0f);
    EXPECT_TRUE(std::isinf(WrapDegrees180(INFINITY)));
    EXPECT_TRUE(std::isnan(WrapRadiansPi(NAN)));
}

TEST(BLLinePlane, LinePlaneByDirection)
{
    // The plane is z - 5 = 0. The line array holds a point and then a direction: from z = 0 in
    // steps of 2, the plane is reached after 2.5 steps.
    const double plane[4] = {0, 0, 1, -5};
    const double line[6] = {1, 2, 0, 0, 0, 2};
    double out[3] = {};
    ASSERT_TRUE(IntersectLinePlaneByDirection(plane, line, out));
    EXPECT_DOUBLE_EQ(out[0], 1.0);
    EXPECT_DOUBLE_EQ(out[1], 2.0);
    EXPECT_DOUBLE_EQ(out[2], 5.0);

    const double inPlane[6] = {3, 4, 5, 1, 0, 0};
    // A direction parallel to the plane gives false, yet out still receives the start point of the
    // line.
    EXPECT_FALSE(IntersectLinePlaneByDirection(plane, inPlane, out));
    EXPECT_DOUBLE_EQ(out[0], 3.0);
    EXPECT_DOUBLE_EQ(out[2], 5.0);

    const double onPlane[6] = {7, 8, 5, 0, 1, 1};
    ASSERT_TRUE(IntersectLinePlaneByDirection(plane, onPlane, out));
    EXPECT_DOUBLE_EQ(out[0], 7.0);
    EXPECT_DOUBLE_EQ(out[1], 8.0);
}

TEST(BLLinePlane, AxisAngleMatchesTheKitRotation)
{
    kit::Matrix3 m;
    // A quarter turn about z takes the x axis to the y axis.
    MatrixFromAxisAngle(m, 0.0f, 0.0f, 1.0f, 3.1415927f / 2.0f);
    const kit::Vector x = m * kit::Vector(1, 0, 0);
    EXPECT_NEAR(x.x, 0.0f, 1e-6f);
    EXPECT_NEAR(x.y, 1.0f, 1e-6f);
    EXPECT_TRUE(m.IsNear(kit::EulerToMatrix(90.0f, 0.0f, 0.0f), 1e-6f));
}

TEST(BLLinePlane, AllZeroBytes)
{
    unsigned char bytes[16];
    std::memset(bytes, 0, sizeof bytes);
    EXPECT_TRUE(IsAllZero(bytes, sizeof bytes));
    EXPECT_TRUE(IsAllZero(nullptr, 0));
    bytes[15] = 1;
    EXPECT_FALSE(IsAllZero(bytes, sizeof bytes));
    // Only the given number of bytes is read, so the 1 in the last byte is not seen.
    EXPECT_TRUE(IsAllZero(bytes, 15));
}
