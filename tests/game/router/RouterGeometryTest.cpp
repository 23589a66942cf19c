// The router's geometry helpers: segment intersection and distance in the
// ground plane, the small convex hull, triangle inflation, point-segment
// distance and ground placement.

#include "game/router/RouterGeometry.h"

#include "../SceneTestFixture.h"
#include "game/objects/EObject.h"
#include "ge_baselib/BLWorldQuery.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using V = kit::Vector;

// Compares all three coordinates, height included, so a test in the ground plane also pins which
// input point the z came from.
void ExpectNear(const V& got, const V& want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// The expected result is 0 for no intersection, 1 for a single point and 2 for an overlap whose
// ends are p and q.
struct IntersectCase
{
    const char* name;
    V a0, a1, b0, b1;
    int32_t result;
    V p, q;
};

// Crossing segments that meet only at an end point give 0, while collinear ones that touch at an
// end give 1. A crossing 0.005 from A's end also counts as none. Where a segment is a single
// point, the answer is 1 if it lies on the other segment and 0 if not.
TEST(RouterGeometry, IntersectSegmentsCases)
{
    // A marker far from all the coordinates in the table. Rows that expect it check that the
    // output was left unwritten.
    const V none(-99, -99, -99);
    const std::vector<IntersectCase> cases = {
        // a crossing: p at A's height, q at B's
        {"crossing", V(0, 0, 0), V(10, 10, 0), V(0, 10, 4), V(10, 0, 4), 1, V(5, 5, 0), V(5, 5, 4)},
        {"shared end point", V(0, 0, 0), V(10, 0, 0), V(10, 0, 0), V(10, 10, 0), 0, none, none},
        {"touching B's start", V(0, 0, 0), V(10, 0, 0), V(5, 0, 0), V(5, 10, 0), 0, none, none},
        {"within the end margin", V(0, 0, 0), V(10, 0, 0), V(9.995f, -5, 0), V(9.995f, 5, 0), 0, none, none},
        {"apart", V(0, 0, 0), V(10, 0, 0), V(20, -5, 0), V(20, 5, 0), 0, none, none},
        {"parallel", V(0, 0, 0), V(10, 0, 0), V(0, 1, 0), V(10, 1, 0), 0, none, none},
        {"collinear overlap", V(0, 0, 0), V(6, 0, 0), V(4, 0, 0), V(10, 0, 0), 2, V(4, 0, 0), V(6, 0, 0)},
        // the overlap's ends come in B's direction, whatever A's is
        {"overlap in B's order", V(0, 0, 0), V(6, 0, 0), V(10, 0, 0), V(4, 0, 0), 2, V(6, 0, 0), V(4, 0, 0)},
        {"B inside A", V(0, 0, 0), V(10, 0, 0), V(2, 0, 1), V(4, 0, 1), 2, V(2, 0, 1), V(4, 0, 1)},
        {"vertical overlap", V(0, 0, 0), V(0, 6, 0), V(0, 4, 0), V(0, 10, 0), 2, V(0, 4, 0), V(0, 6, 0)},
        {"collinear touch", V(0, 0, 0), V(5, 0, 0), V(5, 0, 0), V(10, 0, 0), 1, V(5, 0, 0), none},
        {"collinear apart", V(0, 0, 0), V(3, 0, 0), V(5, 0, 0), V(10, 0, 0), 0, none, none},
        {"A a point on B", V(5, 0, 0), V(5, 0, 0), V(0, 0, 0), V(10, 0, 0), 1, V(5, 0, 0), none},
        {"A a point off B", V(5, 1, 0), V(5, 1, 0), V(0, 0, 0), V(10, 0, 0), 0, none, none},
        {"A a point beyond B", V(12, 0, 0), V(12, 0, 0), V(0, 0, 0), V(10, 0, 0), 0, none, none},
        {"equal points", V(3, 4, 0), V(3, 4, 0), V(3, 4, 7), V(3, 4, 7), 1, V(3, 4, 0), none},
        {"different points", V(1, 1, 0), V(1, 1, 0), V(2, 2, 0), V(2, 2, 0), 0, none, none},
        {"B a point on A", V(0, 0, 0), V(0, 10, 0), V(0, 3, 2), V(0, 3, 2), 1, V(0, 3, 2), none},
    };
    for (const IntersectCase& c : cases)
    {
        // Both outputs are reset for each row, so a value from the previous case cannot pass for a
        // result.
        V p = none;
        V q = none;
        EXPECT_EQ(IntersectSegments(c.a0, c.a1, c.b0, c.b1, p, q), c.result) << c.name;
        ExpectNear(p, c.p, c.name);
        ExpectNear(q, c.q, c.name);
    }
}

struct DistanceCase
{
    const char* name;
    V a0, a1, b0, b1;
    float distance;
};

// Distances of 5 come from 3-4-5 triangles. With offset ends, A stops at (10, 0) and B starts at
// (14, 3), so the gap is 4 by 3 and the distance 5, not the 3 between the parallel lines.
TEST(RouterGeometry, SegmentDistance2DCases)
{
    const std::vector<DistanceCase> cases = {
        {"crossing", V(0, 0, 0), V(10, 10, 0), V(0, 10, 0), V(10, 0, 0), 0.0f},
        {"parallel side by side", V(0, 0, 0), V(10, 0, 0), V(0, 3, 0), V(10, 3, 0), 3.0f},
        {"parallel, offset ends", V(0, 0, 0), V(10, 0, 0), V(14, 3, 0), V(20, 3, 0), 5.0f},
        {"parallel, B before A", V(0, 0, 0), V(10, 0, 0), V(-9, -4, 0), V(-3, -4, 0), 5.0f},
        {"T short of A", V(0, 0, 0), V(10, 0, 0), V(5, 2, 0), V(5, 10, 0), 2.0f},
        {"end to end", V(0, 0, 0), V(1, 0, 0), V(4, 4, 0), V(4, 10, 0), 5.0f},
        {"heights ignored", V(0, 0, -50), V(10, 0, 50), V(0, 3, 9), V(10, 3, 9), 3.0f},
        // a segment without length is its point
        {"B a point", V(0, 0, 0), V(10, 0, 0), V(5, 3, 0), V(5, 3, 0), 3.0f},
        {"B a point beyond A", V(0, 0, 0), V(10, 0, 0), V(13, 4, 0), V(13, 4, 0), 5.0f},
        {"A a point", V(5, 3, 0), V(5, 3, 0), V(0, 0, 0), V(10, 0, 0), 3.0f},
        {"both points", V(0, 0, 0), V(0, 0, 0), V(3, 4, 0), V(3, 4, 0), 5.0f},
    };
    for (const DistanceCase& c : cases)
    {
        const float d = SegmentDistance2D(c.a0, c.a1, c.b0, c.b1);
        EXPECT_NEAR(d, c.distance, 1e-4f) << c.name;
    }
}

TEST(RouterGeometry, ConvexHullOfABoxKeepsTheUpperCornersCounterClockwise)
{
    // seen from above the bottom corners lie under the top ones and give way
    const V box[8] = {V(0, 0, 0), V(10, 0, 0), V(10, 10, 0), V(0, 10, 0),
                      V(0, 0, 5), V(10, 0, 5), V(10, 10, 5), V(0, 10, 5)};
    V out[8];
    ASSERT_EQ(ConvexHull2D(box, 8, out), 4);
    // the pivot is the first point of largest y
    ExpectNear(out[0], V(10, 10, 5), "pivot");
    // From the pivot the order is counter-clockwise seen from above: along the top edge to x 0,
    // down to y 0, then back to x 10.
    ExpectNear(out[1], V(0, 10, 5), "second");
    ExpectNear(out[2], V(0, 0, 5), "third");
    ExpectNear(out[3], V(10, 0, 5), "fourth");
}

TEST(RouterGeometry, ConvexHullCases)
{
    V out[8];
    // all within 3 of the last point: only that one survives
    const V near[4] = {V(0, 0, 0), V(1, 1, 0), V(2, -1, 0), V(0.5f, 0.5f, 9)};
    // Nearness ignores height: the survivor is 9 above the others, yet they are still merged into
    // it.
    ASSERT_EQ(ConvexHull2D(near, 4, out), 1);
    ExpectNear(out[0], V(0.5f, 0.5f, 9), "near");

    // 3 apart in x alone is not near
    const V apartInX[2] = {V(0, 0, 0), V(3, 1, 0)};
    // The points differ by 3 in x and only 1 in y. A gap of exactly 3 on one axis is enough to
    // keep both.
    EXPECT_EQ(ConvexHull2D(apartInX, 2, out), 2);

    // a point inside is dropped
    const V inner[4] = {V(-10, 0, 0), V(0, 4, 0), V(10, 0, 0), V(0, 10, 0)};
    // (0, 4) lies inside the triangle of the other three points, so three corners remain, starting
    // at the largest y.
    ASSERT_EQ(ConvexHull2D(inner, 4, out), 3);
    ExpectNear(out[0], V(0, 10, 0), "inner pivot");
    ExpectNear(out[1], V(-10, 0, 0), "inner second");
    ExpectNear(out[2], V(10, 0, 0), "inner third");

    // collinear points stay
    const V line[4] = {V(10, 0, 0), V(0, 0, 0), V(-10, 0, 0), V(0, 10, 0)};
    // (0, 0) lies in the middle of the edge from (-10, 0) to (10, 0). It is kept, so the hull may
    // hold points that are not true corners.
    ASSERT_EQ(ConvexHull2D(line, 4, out), 4);
    ExpectNear(out[1], V(-10, 0, 0), "line second");
    ExpectNear(out[2], V(0, 0, 0), "line third");
    ExpectNear(out[3], V(10, 0, 0), "line fourth");

    // outside the contract: nothing written
    const V nine[9] = {};
    // A marker that shows whether any of the refused calls below wrote to the output.
    out[0] = V(7, 7, 7);
    // Eight points are accepted in the box test and nine are refused. A refused call returns 0, as
    // do an empty or negative count and a null input.
    EXPECT_EQ(ConvexHull2D(nine, 9, out), 0);
    EXPECT_EQ(ConvexHull2D(nine, 0, out), 0);
    EXPECT_EQ(ConvexHull2D(nine, -1, out), 0);
    EXPECT_EQ(ConvexHull2D(nullptr, 3, out), 0);
    ExpectNear(out[0], V(7, 7, 7), "untouched");
}

// The expected shift of a corner is the sum of two pushes, each as long as the given amount and
// pointing away from one of the other corners. It is therefore not a parallel offset of the edges.
TEST(RouterGeometry, InflateTriangleMovesEachCornerAlongItsOuterBisector)
{
    V a(0, 0, 0);
    V b(10, 0, 0);
    V c(0, 10, 0);
    InflateTriangle(a, b, c, 1.0f);
    ExpectNear(a, V(-1, -1, 0), "right angle");
    // Away from a is (1, 0) and away from c is (0.7071, -0.7071). Their sum (1.7071, -0.7071)
    // added to (10, 0) gives the expected corner.
    ExpectNear(b, V(11.7071f, -0.7071f, 0), "acute");
    ExpectNear(c, V(-0.7071f, 11.7071f, 0), "acute");

    // coinciding corners: their shared edge pushes nothing
    V p(0, 0, 0);
    V q(0, 0, 0);
    V r(10, 0, 0);
    InflateTriangle(p, q, r, 2.5f);
    // Only r pushes p and q, by 2.5 towards negative x, so the two corners still coincide
    // afterwards.
    ExpectNear(p, V(-2.5f, 0, 0), "coinciding first");
    ExpectNear(q, V(-2.5f, 0, 0), "coinciding second");
    // Both p and q push r the same way, so it moves twice 2.5, from 10 to 15.
    ExpectNear(r, V(15, 0, 0), "far corner");
}

TEST(RouterGeometry, PointSegmentDistanceProjectsInTheGroundPlane)
{
    // Each row is laid out to give 5. The first has its foot at (5, 0, 0), leaving 3 in y and 4 in
    // z: height counts in the distance though not in finding the foot. The last row has a segment
    // without length, measured from its single point.
    const struct
    {
        V point, a, b;
        float distance;
    } cases[] = {
        {V(5, 3, 4), V(0, 0, 0), V(10, 0, 0), 5.0f},
        {V(13, 4, 0), V(0, 0, 0), V(10, 0, 0), 5.0f},
        {V(-3, 0, 4), V(0, 0, 0), V(10, 0, 0), 5.0f},
        // the foot is taken in x, y: (5, 0, 5) on the sloped segment, not
        // the nearest point in space
        {V(5, 0, 0), V(0, 0, 0), V(10, 0, 10), 5.0f},
        {V(3, 4, 0), V(0, 0, 0), V(0, 0, 0), 5.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(PointSegmentDistance(c.point, c.a, c.b), c.distance, 1e-4f);
}

// The predicates differ in what they tolerate: the collinear test includes both ends but rejects a
// point 0.01 beyond, while the end point test accepts small gaps.
TEST(RouterGeometry, SegmentPredicates)
{
    const V s0(0, 0, 0);
    const V s1(10, 0, 0);
    EXPECT_TRUE(IsOnCollinearSegment(V(0, 0, 0), s0, s1));
    // The ends are given in reverse here; their order must not matter.
    EXPECT_TRUE(IsOnCollinearSegment(V(10, 0, 0), s1, s0));
    EXPECT_FALSE(IsOnCollinearSegment(V(10.01f, 0, 0), s0, s1));
    // a vertical segment is measured along y
    EXPECT_TRUE(IsOnCollinearSegment(V(0, 4, 0), V(0, 6, 0), V(0, 2, 0)));
    EXPECT_FALSE(IsOnCollinearSegment(V(0, 1, 0), V(0, 6, 0), V(0, 2, 0)));

    // Height takes part in the comparison. A gap of 0.009 in z still matches and 0.011 does not,
    // which puts the tolerance between them.
    EXPECT_TRUE(IsSegmentEndpoint(s0, s1, V(10, 0, 0.009f)));
    EXPECT_FALSE(IsSegmentEndpoint(s0, s1, V(10, 0, 0.011f)));
    EXPECT_TRUE(IsSegmentEndpoint(s0, s1, V(0.005f, 0.005f, 0)));

    // Only the position along the segment's direction counts: the point is 5 to the side, but 0.1
    // before the start. Level with the start is not behind it, and neither is a point past the far
    // end.
    EXPECT_TRUE(IsBehindSegmentStart(s0, s1, V(-0.1f, 5, 0)));
    EXPECT_FALSE(IsBehindSegmentStart(s0, s1, V(0, 5, 0)));
    EXPECT_FALSE(IsBehindSegmentStart(s0, s1, V(20, 0, 0)));
}

class SnapToGroundTest : public SceneTest
{
protected:
    void TearDown() override
    {
        // The hooks are global, so a raycast left installed would reach the tests that run after
        // this one.
        GetWorldHooks().physicsRaycast = nullptr;
        SceneTest::TearDown();
    }
};

TEST_F(SnapToGroundTest, TheRaisedPointTakesTheGroundHeight)
{
    // flat physics ground at world height 100
    GetWorldHooks().physicsRaycast =
        [](const V& origin, const V& direction, float maxDistance, V& impact, V& normal, float& distance)
    {
        // Rays that do not point down, or that start below the ground, miss.
        if (direction.z >= 0.0f || origin.z < 2.0f)
            return false;
        distance = origin.z - 2.0f;
        if (distance > maxDistance)
            return false;
        impact = V(origin.x, origin.y, 2.0f);
        normal = V(0, 0, 1);
        return true;
    };
    // Has to follow the hook's installation, so that the grid's heights come from the flat ground.
    // Physics height 2 corresponds to world height 100, a factor of 50.
    mScene->GetGrid().RetraceAll();
    V point(300, -200, 40);
    // The point starts at 40, which is 60 under the ground, and still ends at 100. The 10 passed
    // in is not left in the result.
    SnapToGround(point, 10.0f);
    EXPECT_NEAR(point.z, 100.0f, 0.01f);
    EXPECT_FLOAT_EQ(point.x, 300.0f);
    EXPECT_FLOAT_EQ(point.y, -200.0f);

    // outside the grid the terrain answers its floor value
    V outside(20000, 0, 5);
    SnapToGround(outside, 10.0f);
    EXPECT_FLOAT_EQ(outside.z, -780.0f);
}

} // namespace

namespace
{

// An object whose placement lifts the candidate and tilts it, so the test
// sees that the pose went through it.
class LiftingObject : public EObject
{
public:
    void ComputePlacementAt(kit::Vector& position, kit::Matrix3& rotation) override
    {
        ++mCalls;
        position.z += 12.0f;
        // Changes a single element as a marker; the matrix is no longer a proper rotation, which
        // does not matter for this check.
        rotation(2, 2) = 0.5f;
    }
    int mCalls = 0;
};

} // namespace

TEST(RouterGeometry, PoseAtHeadingTurnsAboutTheVerticalAndLetsThePlacementAdjust)
{
    kit::Vector position;
    kit::Matrix3 rotation;
    // Without an object there is no placement step, so the position comes back as given, with only
    // the heading turned into a rotation.
    PoseAtHeading(nullptr, kit::Vector(10.0f, 20.0f, 3.0f), 1.5707964f, position, rotation);
    EXPECT_NEAR(position.z, 3.0f, 1e-6f);
    // a quarter turn takes x onto y
    const kit::Vector x = rotation * kit::Vector(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(x.x, 0.0f, 1e-6f);
    EXPECT_NEAR(x.y, 1.0f, 1e-6f);
    EXPECT_NEAR(rotation(2, 2), 1.0f, 1e-6f);

    LiftingObject object;
    // Position and rotation still hold the previous pose. The quarter turn left rotation(0, 0)
    // near 0, so the 1 expected below shows that the pose was rebuilt from heading 0 before the
    // object adjusted it.
    PoseAtHeading(&object, kit::Vector(10.0f, 20.0f, 3.0f), 0.0f, position, rotation);
    EXPECT_EQ(object.mCalls, 1);
    // The given height 3 plus the 12 added by the placement.
    EXPECT_NEAR(position.z, 15.0f, 1e-6f);
    EXPECT_NEAR(position.x, 10.0f, 1e-6f);
    EXPECT_NEAR(rotation(2, 2), 0.5f, 1e-6f);
    EXPECT_NEAR(rotation(0, 0), 1.0f, 1e-6f);

    // the base placement leaves the candidate as it is
    EObject plain;
    // The height was 15 after the lifting object, so getting 3 back shows that nothing carries
    // over between calls.
    PoseAtHeading(&plain, kit::Vector(1.0f, 2.0f, 3.0f), 0.0f, position, rotation);
    EXPECT_NEAR(position.z, 3.0f, 1e-6f);
}
