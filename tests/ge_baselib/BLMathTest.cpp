/*
 * Pins the results of the free math functions with small hand-checked inputs: angles, Euler
 * conversions, vectors, segments and planes, triangulation, cone meshes and whole-degree headings.
 * Exact comparisons stand where a result is passed through or chosen as a special value,
 * tolerances where trigonometry or division rounds. Several cases chain functions, so a change of
 * angle sign or column order in one shows up as a mismatch with its partners. The tests share no
 * state and can run in any order.
 */
#include "ge_baselib/BLMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Two numbers are enough for the 2D cases since z defaults to 0. Cases that need a chosen w, such
// as planes, call the four-argument constructor instead.
kit::Vector V(float x, float y, float z = 0.0f)
{
    return kit::Vector(x, y, z);
}

} // namespace

TEST(BLMath, WrapIntoOnePositiveTurn)
{
    const struct
    {
        // -360 comes back as 360 while 720 comes back as 0, so callers cannot take the result to
        // be below 360.
        float in;
        float out;
    } cases[] = {{-30.0f, 330.0f}, {370.0f, 10.0f}, {-360.0f, 360.0f},
                 {0.0f, 0.0f},     {720.0f, 0.0f},  {45.0f, 45.0f}};
    for (const auto& c : cases)
    {
        // The wrap works in place, so a copy keeps the input for the failure message.
        float a = c.in;
        WrapDegrees360(a);
        EXPECT_FLOAT_EQ(a, c.out) << c.in;
    }
    float r = -0.5f;
    WrapRadians2Pi(r);
    EXPECT_NEAR(r, kBLTwoPi - 0.5f, 1e-6f);
}

TEST(BLMath, AngleDifferencesTakeTheShortTurn)
{
    // The result is b minus a, folded into -180 up to but not including 180: 10 to 350 is 340,
    // less a turn -20. An exact half turn comes out as -180.
    const struct
    {
        float a, b, out;
    } cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, -180}, {45, 45, 0}, {90, 0, -90}, {370, 20, 10}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(AngleDifferenceDegrees(c.a, c.b), c.out) << c.a << " -> " << c.b;
    EXPECT_NEAR(AngleDifference(0.1f, 6.2f), kBLTwoPi - 6.1f, 1e-5f);
    // The sign is opposite to the degree version here: 1.0 and 0.5 give +0.5, where second minus
    // first would be -0.5. The two cannot be swapped for each other.
    EXPECT_NEAR(AngleDifference(1.0f, 0.5f), 0.5f, 1e-6f);
}

TEST(BLMath, InterpolateEulerCrossesZeroTheShortWay)
{
    const kit::Vector r = InterpolateEuler(V(350, 10, 0), V(10, 350, 90), 0.5f);
    // Half of the short turn of 20 is added to 350 and the sum is not wrapped, so 360 is expected
    // rather than 0.
    EXPECT_NEAR(r.x, 360.0f, 1e-4f);
    EXPECT_NEAR(r.y, 0.0f, 1e-4f);
    EXPECT_NEAR(r.z, 45.0f, 1e-4f);
    EXPECT_EQ(r.w, 1.0f);
}

TEST(BLMath, HeadingsAndTheirVectors)
{
    EXPECT_NEAR(HeadingFromVector(V(0, -1)), 3.0f * kBLPi / 2.0f, 1e-6f);
    EXPECT_NEAR(HeadingFromVector(V(1, 0)), 0.0f, 1e-6f);
    const kit::Vector v = VectorFromHeading(kBLPi / 2.0f);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);

    // The first column points straight up and has no horizontal part to take a heading from; the
    // answer is then exactly 0.
    kit::Matrix3 up = kit::Matrix3::FromColumns(V(0, 0, 1), V(0, 1, 0), V(-1, 0, 0));
    EXPECT_EQ(HeadingFromMatrix(up), 0.0f);
    for (float deg : {0.0f, 30.0f, 135.0f, 200.0f, 359.0f})
    {
        kit::Matrix3 m;
        MakeRotationZDegrees(deg, m);
        EXPECT_NEAR(HeadingFromMatrix(m), deg * kBLPi / 180.0f, 1e-4f) << deg;
    }
}

// The one Euler convention: yaw alone is the turn about the vertical, its
// first column is the heading vector, and the heading reads back as yaw.
TEST(BLMath, EulerConventionFixedPoints)
{
    // 275 has to read back as 275 and not as -85, which holds both readers to the positive turn.
    for (float yaw : {0.0f, 30.0f, 90.0f, 180.0f, 275.0f})
    {
        const kit::Matrix3 m = MatrixFromEuler(V(yaw, 0, 0));
        kit::Matrix3 rz;
        MakeRotationZDegrees(yaw, rz);
        EXPECT_TRUE(m.IsNear(rz, 1e-5f)) << yaw;
        const kit::Vector heading = VectorFromHeading(yaw * kBLPi / 180.0f);
        EXPECT_TRUE(DirectionFromEuler(V(yaw, 0, 0)).IsNear(heading, 1e-5f)) << yaw;
        EXPECT_NEAR(HeadingFromMatrix(m) * 180.0f / kBLPi, yaw, 1e-3f) << yaw;
        EXPECT_NEAR(EulerFromMatrix(m).x, yaw, 1e-3f) << yaw;
    }
}

// The editor turns a direction into yaw = atan2(y, x) and pitch = -asin(z):
// those angles must give the direction back.
TEST(BLMath, DirectionToAnglesFormFitsTheConvention)
{
    // The directions have unit length because asin(z) needs it. For (0.6, 0, 0.8) yaw is 0 and
    // pitch about -53.13, so a negative pitch looks up.
    const kit::Vector dirs[] = {V(0, 1, 0), V(1, 0, 0), V(-1, 0, 0), V(0.6f, 0, 0.8f), V(0, -0.6f, -0.8f)};
    for (const kit::Vector& d : dirs)
    {
        const float yaw = std::atan2(d.y, d.x) * 180.0f / kBLPi;
        const float pitch = -std::asin(d.z) * 180.0f / kBLPi;
        EXPECT_TRUE(DirectionFromEuler(V(yaw, pitch, 0)).IsNear(d, 1e-5f)) << d.x << "," << d.y << "," << d.z;
        // Directions are compared instead of angles, since yaw -90 and yaw 270 name the same
        // direction.
        EXPECT_TRUE(DirectionFromEuler(EulerFromDirection(d)).IsNear(d, 1e-5f));
    }
    EXPECT_NEAR(EulerFromDirection(V(0, 1, 0)).x, 90.0f, 1e-4f);
}

TEST(BLMath, VectorHelpers)
{
    kit::Vector zero(0, 0, 0);
    // A zero vector reports length 0 and stays as it was, with no division by the length.
    EXPECT_EQ(NormalizeVector(zero), 0.0f);
    EXPECT_EQ(zero.x, 0.0f);
    kit::Vector v(3, 4, 0);
    EXPECT_FLOAT_EQ(NormalizeVector(v), 5.0f);
    EXPECT_FLOAT_EQ(v.x, 0.6f);

    kit::Vector a(1, 0, 0);
    // Writing x straight into a would turn it to 0 before z = a.x * b.y is formed, and the result
    // would be (0, 0, 0).
    CrossProduct(a, a, V(0, 1, 0)); // out may alias an input
    EXPECT_TRUE(a.IsNear(V(0, 0, 1), 0.0f));

    // Positive means counter-clockwise; the triangulation tests below rely on this sign.
    EXPECT_GT(SignedArea2D(V(0, 0), V(1, 0), V(0, 1)), 0.0f);
    EXPECT_LT(SignedArea2D(V(0, 0), V(0, 1), V(1, 0)), 0.0f);

    // The two axis directions would defeat a helper that crosses with one fixed axis parallel to
    // them, and (1, 2, 3) shows that the input need not have unit length.
    for (const kit::Vector& d : {V(1, 0, 0), V(0, 0, 1), V(1, 2, 3)})
    {
        const kit::Vector p = PerpendicularVector(d);
        EXPECT_NEAR(p.Dot(d), 0.0f, 1e-5f);
        EXPECT_NEAR(p.Length(), 1.0f, 1e-5f);
    }

    // Only x and y choose the place on the segment: 5 of 10 is halfway, so z is interpolated to 5
    // and the point's own 99 plays no part.
    const kit::Vector c = ClosestSegmentPoint2D(V(0, 0, 0), V(10, 0, 10), V(5, 7, 99));
    EXPECT_TRUE(c.IsNear(V(5, 0, 5), 1e-5f));
    // Before the start and past the end the nearer end point is returned, with its own z.
    EXPECT_TRUE(ClosestSegmentPoint2D(V(0, 0, 1), V(10, 0), V(-5, 3)).IsNear(V(0, 0, 1), 0.0f));
    EXPECT_TRUE(ClosestSegmentPoint2D(V(0, 0), V(10, 0, 2), V(15, 3)).IsNear(V(10, 0, 2), 0.0f));
}

TEST(BLMath, TangentFromNormalTakesTheLongerCross)
{
    // upright: n x (0, 0, 1) vanishes, n x (0, 1, 0) = (-1, 0, 0); w is kept
    const kit::Vector up = TangentFromNormal(kit::Vector(0, 0, 2, 0.5f));
    EXPECT_TRUE(up.IsNear(V(-1, 0, 0), 1e-6f));
    EXPECT_EQ(up.w, 0.5f);
    // tilted toward y: n x (0, 0, 1) = (0.95, 0, 0) beats n x (0, 1, 0) = (-0.32, 0, 0)
    const kit::Vector tilted = TangentFromNormal(kit::Vector(0, 3, 1, 1));
    EXPECT_TRUE(tilted.IsNear(V(1, 0, 0), 1e-6f));
    // steep toward y the other cross wins
    const kit::Vector steep = TangentFromNormal(kit::Vector(0, 1, 3, 1));
    // Scaled to length 1 the normal is (0, 0.32, 0.95), so the crosses are (0.32, 0, 0) and
    // (-0.95, 0, 0). The tangent therefore flips from +x to -x between the last two cases.
    EXPECT_TRUE(steep.IsNear(V(-1, 0, 0), 1e-6f));
}

TEST(BLMath, Distances)
{
    EXPECT_FLOAT_EQ(DistancePointToSegment2D(V(2, 1), V(0, 0), V(1, 0)), std::sqrt(2.0f));
    // The foot at x = 2 lies past the end, and the interior version answers with the fixed value
    // 1000000 instead of a distance.
    EXPECT_EQ(DistancePointToSegmentInterior2D(V(2, 1), V(0, 0), V(1, 0)), 1000000.0f);
    EXPECT_FLOAT_EQ(DistancePointToSegment2D(V(0.5f, 3), V(0, 0), V(1, 0)), 3.0f);
    EXPECT_FLOAT_EQ(DistancePointToSegmentInterior2D(V(0.5f, -3), V(0, 0), V(1, 0)), 3.0f);
    // The line runs on without ends and z counts: the foot is (5, 0, 0), leaving 2.
    EXPECT_FLOAT_EQ(DistancePointToLine(V(5, 0, 2), V(0, 0, 0), V(1, 0, 0)), 2.0f);
    // A point-sized segment has no interior and measures to its ends.
    EXPECT_FLOAT_EQ(DistancePointToSegment2D(V(3, 4), V(0, 0), V(0, 0)), 5.0f);
}

TEST(BLMath, LinePlaneByPoints)
{
    kit::Vector out(9, 9, 9);
    // plane z = 5 written as (0, 0, 2, -5): d is not rescaled with the normal
    EXPECT_TRUE(IntersectLinePlaneByPoints(V(0, 0, 0), V(0, 0, 1), kit::Vector(0, 0, 2, -5), out));
    // With the normal taken as (0, 0, 1), z - 5 = 0 gives 5; solving 2z - 5 = 0 would give 2.5.
    EXPECT_NEAR(out.z, 5.0f, 1e-5f);
    EXPECT_TRUE(IntersectLinePlaneByPoints(V(1, 2, 0), V(1, 2, 1), kit::Vector(0, 0, 1, -10), out));
    EXPECT_TRUE(out.IsNear(V(1, 2, 10), 1e-4f)); // beyond q: not limited to the segment
    kit::Vector keep(7, 7, 7);
    // A line parallel to the plane returns false and leaves the output untouched.
    EXPECT_FALSE(IntersectLinePlaneByPoints(V(0, 0, 0), V(1, 0, 0), kit::Vector(0, 0, 1, -5), keep));
    EXPECT_EQ(keep.x, 7.0f);
}

TEST(BLMath, PointInTriangleCountsTheEdges)
{
    EXPECT_TRUE(PointInTriangle2D(V(0, 0), V(4, 0), V(0, 4), V(1, 1)));
    EXPECT_TRUE(PointInTriangle2D(V(0, 0), V(4, 0), V(0, 4), V(2, 0)));
    EXPECT_FALSE(PointInTriangle2D(V(0, 0), V(4, 0), V(0, 4), V(3, 3)));
    const kit::Vector pts[] = {V(0, 0), V(4, 0), V(0, 4), V(1, 1)};
    // Corners 0, 1, 2 turn the right way, but the fourth point (1, 1) lies inside them. With a
    // count of 3 that point is left out and the same corners form an ear.
    EXPECT_FALSE(IsEar(pts, 4, 0, 1, 2));
    // The order 0, 2, 1 turns clockwise, which rules out an ear.
    EXPECT_FALSE(IsEar(pts, 3, 0, 2, 1));
    EXPECT_TRUE(IsEar(pts, 3, 0, 1, 2));
}

TEST(BLMath, TriangulateSquaresBothWays)
{
    const kit::Vector ccw[] = {V(0, 0), V(1, 0), V(1, 1), V(0, 1)};
    std::vector<kit::Vector> out;
    ASSERT_TRUE(TriangulatePolygon(ccw, 4, out));
    ASSERT_EQ(out.size(), 6u);
    // The first ear is cut at corner 0, giving its predecessor 3, itself and its successor 1.
    EXPECT_TRUE(out[0].IsNear(ccw[3], 0.0f));
    EXPECT_TRUE(out[1].IsNear(ccw[0], 0.0f));
    EXPECT_TRUE(out[2].IsNear(ccw[1], 0.0f));

    const kit::Vector cw[] = {V(0, 1), V(1, 1), V(1, 0), V(0, 0)};
    std::vector<kit::Vector> out2;
    ASSERT_TRUE(TriangulatePolygon(cw, 4, out2));
    ASSERT_EQ(out2.size(), 6u);
    // Walked backwards, every triangle turns counter-clockwise.
    for (size_t t = 0; t < out2.size(); t += 3)
        EXPECT_GT(SignedArea2D(out2[t], out2[t + 1], out2[t + 2]), 0.0f);
    EXPECT_TRUE(out2[0].IsNear(cw[0], 0.0f));
    EXPECT_TRUE(out2[1].IsNear(cw[3], 0.0f));

    EXPECT_FALSE(TriangulatePolygon(ccw, 2, out));
}

TEST(BLMath, TriangulateConcaveOutlineCoversItsArea)
{
    // An L-shaped outline with one reflex corner.
    const kit::Vector l[] = {V(0, 0), V(4, 0), V(4, 1), V(1, 1), V(1, 4), V(0, 4)};
    std::vector<kit::Vector> out;
    ASSERT_TRUE(TriangulatePolygon(l, 6, out));
    // Six corners make 6 - 2 = 4 triangles of three points.
    ASSERT_EQ(out.size(), 12u);
    float area = 0.0f;
    for (size_t t = 0; t < out.size(); t += 3)
    {
        const float a = SignedArea2D(out[t], out[t + 1], out[t + 2]);
        EXPECT_GE(a, 0.0f);
        // SignedArea2D returns twice the triangle's area, hence the half. The total of 7 is the 4
        // by 1 foot plus the 1 by 3 upright.
        area += a * 0.5f;
        // No triangle may reach into the notch.
        const kit::Vector centroid = (out[t] + out[t + 1] + out[t + 2]) / 3.0f;
        EXPECT_FALSE(centroid.x > 1.0f && centroid.y > 1.0f);
    }
    EXPECT_NEAR(area, 7.0f, 1e-4f);
}

TEST(BLMath, ConeMeshShape)
{
    std::vector<kit::Vector> out;
    BuildConeMesh(V(0, 0, 1), 10.0f, 8, out);
    // 48 points are 6 for each of the 8 sides, or two triangles a side; index 4 holds the apex.
    ASSERT_EQ(out.size(), 48u);
    EXPECT_TRUE(out[4].IsNear(V(0, 0, 10), 1e-5f));
    EXPECT_NEAR(out[0].Length(), 2.0f, 1e-5f);

    std::vector<kit::Vector> neg;
    BuildConeMesh(V(0, 0, 1), -10.0f, 8, neg);
    ASSERT_EQ(neg.size(), 48u);
    EXPECT_NEAR(neg[4].z, -10.0f, 1e-5f);
    // Swapped rim angles reverse the winding of the base triangle.
    EXPECT_TRUE(neg[0].IsNear(out[2] * -1.0f, 1e-5f));

    // Turned along x: the apex lies on the x axis.
    BuildConeMesh(V(1, 0, 0), 10.0f, 4, out);
    // The vector still held the first cone, so finding the new apex at index 4 shows that old
    // points are replaced, not appended to.
    EXPECT_TRUE(out[4].IsNear(V(10, 0, 0), 1e-5f));
}

TEST(BLMath, VectorToAnglesTakesWholeDegreesByQuadrant)
{
    struct Case
    {
        kit::Vector direction;
        float heading;
        float pitch;
    };
    // In the second quadrant 127 is 180 less the truncated 53, as 180 - 53.14 = 126.86 would be
    // cut to 126. The fourth quadrant subtracts first: 360 - 53.14 = 306.86 becomes 306.
    const Case cases[] = {
        {V(1, 0, 0), 0.0f, 0.0f},
        // asin(0.8) is 53.14 degrees
        {V(0.6f, 0.8f, 0), 53.0f, 0.0f},
        {V(-0.6f, 0.8f, 0), 127.0f, 0.0f},
        {V(-0.6f, -0.8f, 0), 233.0f, 0.0f},
        {V(0.6f, -0.8f, 0), 306.0f, 0.0f},
        // the pitch is minus the climb, truncated towards zero
        {V(0.8f, 0, 0.6f), 0.0f, -36.0f},
        {V(0, 0, -1), 0.0f, 90.0f},
        // a vector a little longer than 1 stays inside asin's range
        {V(0, 1.0000002f, 0), 90.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        // None of the cases expects -1, so an output that is never written fails the checks.
        float heading = -1.0f;
        float pitch = -1.0f;
        float roll = -1.0f;
        VectorToAngles(c.direction, heading, pitch, roll);
        EXPECT_EQ(heading, c.heading) << c.direction.x << " " << c.direction.y;
        EXPECT_EQ(pitch, c.pitch) << c.direction.z;
        EXPECT_EQ(roll, 0.0f);
    }
}

TEST(BLMath, DirectionToHeadingTruncatesEachQuadrantsAngleBeforeFolding)
{
    struct Case
    {
        kit::Vector direction;
        int32_t heading;
    };
    // Truncating first matters at 270 too: a quarter turn times 57.30659 is about 90.02, and 360 -
    // 90.02 would be cut to 269.
    const Case cases[] = {
        {V(1, 0, 0), 0},
        {V(0, 1, 0), 90},
        {V(-1, 0, 0), 180},
        {V(0, -1, 0), 270},
        // asin(0.8) is 53.14 degrees; the fourth quadrant takes 360 less the
        // truncated 53
        {V(0.6f, 0.8f, 0), 53},
        {V(-0.6f, 0.8f, 0), 127},
        {V(-0.6f, -0.8f, 0), 233},
        {V(0.6f, -0.8f, 0), 307},
        // the factor 57.30659 makes a quarter's half a whole 45
        {V(0.70710678f, 0.70710678f, 0), 45},
        {V(0.70710678f, -0.70710678f, 0), 315},
        // a vector a little longer than 1 stays inside asin's range
        {V(0, -1.0000002f, 0), 270},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirectionToHeading(c.direction), c.heading) << c.direction.x << " " << c.direction.y;

    // VectorToAngles truncates after subtracting: a degree less there
    float heading = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    VectorToAngles(V(0.6f, -0.8f, 0), heading, pitch, roll);
    EXPECT_EQ(static_cast<int32_t>(heading) + 1, DirectionToHeading(V(0.6f, -0.8f, 0)));
}
