// The router polygon: area and edges, containment with half-open edges,
// distances and nearest parts, reflex corners, segment crossing, offset
// corners, inflation and its record.

#include "game/router/ERouterPolygon.h"

#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using V = kit::Vector;

// Compares x, y and z to within 1e-4 and leaves w out, so a test that cares about w has to check
// it itself. The text in what only labels a failure.
void ExpectNear(const V& got, const V& want, const std::string& what = "")
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// The square (0,0)-(10,10), counter-clockwise.
ERouterPolygon Square()
{
    ERouterPolygon square;
    // Edge i runs from corner i to the next, so here edge 0 is the bottom, 1 the right, 2 the top
    // and 3 the left side. The indices expected in the tests below rest on this order.
    square.SetVertices({V(0, 0, 0), V(10, 0, 0), V(10, 10, 0), V(0, 10, 0)});
    return square;
}

TEST(ERouterPolygon, AreaFollowsTheTurningDirection)
{
    // The area is signed. The cross products of neighbouring corners sum to 200 here, and half of
    // that is 100. The same corners in clockwise order give -100.
    EXPECT_FLOAT_EQ(Square().GetArea(), 100.0f);
    ERouterPolygon clockwise;
    clockwise.SetVertices({V(0, 0, 0), V(0, 10, 0), V(10, 10, 0), V(10, 0, 0)});
    EXPECT_FLOAT_EQ(clockwise.GetArea(), -100.0f);

    ERouterPolygon empty;
    EXPECT_EQ(empty.GetArea(), 0.0f);
    ERouterPolygon two;
    // Two corners enclose nothing, so the area is exactly 0, yet both corners are kept and
    // counted.
    two.SetVertices({V(0, 0, 0), V(10, 0, 0)});
    EXPECT_EQ(two.GetArea(), 0.0f);
    EXPECT_EQ(two.GetVertexCount(), 2);
}

TEST(ERouterPolygon, AddVertexKeepsTheOutlineClosed)
{
    ERouterPolygon built;
    // The corners rise from z 0 to 3, and the area must still equal that of the flat square, since
    // only x and y count towards it. The edges do carry the height: the closing one is (0, -10,
    // -3).
    for (const V& corner : {V(0, 0, 0), V(10, 0, 1), V(10, 10, 2), V(0, 10, 3)})
        built.AddVertex(corner);
    const ERouterPolygon square = Square();
    ASSERT_EQ(built.GetVertexCount(), 4);
    // No avoidance distance was set, but there must be one for each corner added, so that both
    // lists share their indices.
    ASSERT_EQ(built.GetAvoidanceCount(), 4);
    EXPECT_FLOAT_EQ(built.GetArea(), square.GetArea());
    // every edge runs to the next corner, the last one back to the first
    for (int32_t i = 0; i < 4; ++i)
        ExpectNear(built.GetEdge(i), built.GetVertex((i + 1) % 4) - built.GetVertex(i), "edge");
    EXPECT_TRUE(built.Contains(V(5, 5, 0)));

    // a single corner set directly and then one added: two edges, not three
    ERouterPolygon grown;
    grown.SetVertices({V(1, 1, 0)});
    grown.AddVertex(V(4, 5, 0));
    ExpectNear(grown.GetEdge(0), V(3, 4, 0));
    ExpectNear(grown.GetEdge(1), V(-3, -4, 0));
    EXPECT_EQ(grown.GetAvoidanceCount(), 2);
    // A third corner replaces the closing edge and adds a new one. Edge 1 was (-3, -4) back to the
    // start. It becomes (0,5) - (4,5) = (-4, 0), and edge 2 closes with (1,1) - (0,5) = (1, -4).
    grown.AddVertex(V(0, 5, 0));
    ExpectNear(grown.GetEdge(1), V(-4, 0, 0));
    ExpectNear(grown.GetEdge(2), V(1, -4, 0));
    EXPECT_GT(grown.GetArea(), 0.0f);

    grown.Clear();
    EXPECT_EQ(grown.GetVertexCount(), 0);
    EXPECT_EQ(grown.GetAvoidanceCount(), 0);
    EXPECT_EQ(grown.GetArea(), 0.0f);
}

TEST(ERouterPolygon, AnAssignedOutlineIsTheOtherWhateverItsOwnRoom)
{
    // onto a larger outline, a smaller one, an empty one and itself: the
    // corners, edges, avoidance distances and area are the other's
    ERouterPolygon hexagon;
    hexagon.SetVertices({V(0, 0, 0), V(20, 0, 0), V(30, 10, 0), V(20, 20, 0), V(0, 20, 0), V(-10, 10, 0)});
    // The square leaves its own distance at index 2 unset, so a 7.5 left over in the target after
    // the assignment would show up in the comparison below.
    hexagon.SetAvoidance(2, 7.5f);
    ERouterPolygon square = Square();
    square.SetAvoidance(1, 3.0f);
    const ERouterPolygon empty;
    for (const ERouterPolygon* from : std::vector<const ERouterPolygon*>{&square, &hexagon, &empty, &square})
    {
        // Made anew in each pass, so every source is assigned onto six corners and not onto the
        // result of the pass before.
        ERouterPolygon to = hexagon;
        to = *from;
        ASSERT_EQ(to.GetVertexCount(), from->GetVertexCount());
        ASSERT_EQ(to.GetAvoidanceCount(), from->GetAvoidanceCount());
        EXPECT_EQ(to.GetArea(), from->GetArea());
        for (int32_t i = 0; i < from->GetVertexCount(); ++i)
        {
            ExpectNear(to.GetVertex(i), from->GetVertex(i), "corner");
            ExpectNear(to.GetEdge(i), from->GetEdge(i), "edge");
            EXPECT_EQ(to.GetAvoidance(i), from->GetAvoidance(i));
        }
    }
    ERouterPolygon self = hexagon;
    const ERouterPolygon& alias = self;
    // Source and target are one object here. An assignment that emptied its target before copying
    // would lose all six corners.
    self = alias;
    EXPECT_EQ(self.GetVertexCount(), 6);
    EXPECT_EQ(self.GetAvoidance(2), 7.5f);
}

TEST(ERouterPolygon, ContainsUsesHalfOpenEdges)
{
    // The left and bottom sides (x = 0, y = 0) belong to the square, the right and top sides (x =
    // 10, y = 10) do not. So (0, 0) is inside and (10, 10) is outside. Height plays no part, as
    // the point at z 99 shows.
    const struct
    {
        V point;
        bool inside;
    } cases[] = {
        {V(5, 5, 0), true},    {V(10, 5, 0), false}, {V(0, 5, 0), true},  {V(5, 0, 0), true},
        {V(5, 10, 0), false},  {V(-1, 5, 0), false}, {V(5, 5, 99), true}, {V(0, 0, 0), true},
        {V(10, 10, 0), false}, {V(11, 5, 0), false},
    };
    const ERouterPolygon square = Square();
    ERouterPolygon clockwise;
    clockwise.SetVertices({V(0, 0, 0), V(0, 10, 0), V(10, 10, 0), V(10, 0, 0)});
    for (const auto& c : cases)
    {
        EXPECT_EQ(square.Contains(c.point), c.inside) << c.point.x << " " << c.point.y;
        // The turning direction must not change which sides count as inside, so the same table
        // serves both outlines.
        EXPECT_EQ(clockwise.Contains(c.point), c.inside) << "clockwise " << c.point.x << " " << c.point.y;
    }
    EXPECT_FALSE(ERouterPolygon().Contains(V(0, 0, 0)));
}

TEST(ERouterPolygon, DistancesAndNearestParts)
{
    const ERouterPolygon square = Square();
    V closest(-1, -1, -1);
    EXPECT_FLOAT_EQ(square.GetDistance(V(15, 5, 0), &closest), 5.0f);
    ExpectNear(closest, V(10, 5, 0));
    // Beyond a corner the nearest point is the corner itself: 5 across and 5 up from (10, 10)
    // gives sqrt(25 + 25).
    EXPECT_NEAR(square.GetDistance(V(15, 15, 0), &closest), std::sqrt(50.0f), 1e-5f);
    ExpectNear(closest, V(10, 10, 0));
    // measured in space
    EXPECT_FLOAT_EQ(square.GetDistance(V(13, 5, 4), &closest), 5.0f);
    // The height difference of 4 drops out here, leaving the 3 in the plane, where GetDistance
    // gave sqrt(3 * 3 + 4 * 4) = 5.
    EXPECT_FLOAT_EQ(square.GetDistanceAtBaseHeight(V(13, 5, 4), &closest), 3.0f);
    ExpectNear(closest, V(10, 5, 0));
    // inside: 0 and the point itself
    EXPECT_EQ(square.GetDistance(V(2, 3, 7), &closest), 0.0f);
    ExpectNear(closest, V(2, 3, 7));

    // the corner (10, 0) is the candidate of edges 0 and 1: the first wins
    EXPECT_EQ(square.GetNearestEdge(V(12, -2, 0)), 0);
    EXPECT_EQ(square.GetNearestEdge(V(12, 5, 0)), 1);
    EXPECT_EQ(square.GetNearestEdge(V(5, 11, 0)), 2);
    // A point inside still gets its nearest edge, here the left one at distance 1, although
    // GetDistance gives 0 for such a point.
    EXPECT_EQ(square.GetNearestEdge(V(1, 5, 0)), 3);
    EXPECT_EQ(square.GetNearestVertex(V(9, 9, 0)), 2);
    // The centre is equally far from all four corners, and the lowest index wins the tie.
    EXPECT_EQ(square.GetNearestVertex(V(5, 5, 0)), 0);
    EXPECT_EQ(square.GetNearestVertex(V(-1, 11, 0)), 3);

    const ERouterPolygon empty;
    // Reset because the query from inside wrote (2, 3, 7). The marker shows that an empty outline
    // writes no closest point.
    closest = V(-1, -1, -1);
    EXPECT_EQ(empty.GetDistance(V(1, 2, 3), &closest), ERouterPolygon::kNoDistance);
    ExpectNear(closest, V(-1, -1, -1), "untouched");
    // The two distance queries differ on an empty outline: this one gives 0, the other
    // kNoDistance. The nearest edge and corner are 0 as well, which is also a real index, so a
    // caller has to check the vertex count first.
    EXPECT_EQ(empty.GetDistanceAtBaseHeight(V(1, 2, 3)), 0.0f);
    EXPECT_EQ(empty.GetNearestEdge(V(1, 2, 3)), 0);
    EXPECT_EQ(empty.GetNearestVertex(V(1, 2, 3)), 0);
}

TEST(ERouterPolygon, ReflexCornersAndConcavity)
{
    ERouterPolygon triangle;
    triangle.SetVertices({V(0, 0, 0), V(10, 0, 0), V(0, 10, 0)});
    EXPECT_FALSE(triangle.IsConcave());
    ERouterPolygon clockwiseTriangle;
    clockwiseTriangle.SetVertices({V(0, 0, 0), V(0, 10, 0), V(10, 0, 0)});
    // every corner turns clockwise, yet a triangle is never concave
    EXPECT_TRUE(clockwiseTriangle.IsReflexCorner(0));
    EXPECT_FALSE(clockwiseTriangle.IsConcave());

    EXPECT_FALSE(Square().IsConcave());

    ERouterPolygon l;
    // Corner 3 at (10, 10) is the notch. The outline arrives along (-10, 0) and leaves along (0,
    // 10), whose cross product is -100, a clockwise turn in a counter-clockwise outline. The other
    // five corners turn the opposite way.
    l.SetVertices({V(0, 0, 0), V(20, 0, 0), V(20, 10, 0), V(10, 10, 0), V(10, 20, 0), V(0, 20, 0)});
    EXPECT_GT(l.GetArea(), 0.0f);
    EXPECT_TRUE(l.IsConcave());
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(l.IsReflexCorner(i), i == 3) << i;
}

TEST(ERouterPolygon, CrossesSegment)
{
    const ERouterPolygon square = Square();
    float x = -1.0f;
    float y = -1.0f;
    // from inside out through the right edge
    EXPECT_TRUE(square.CrossesSegment(5, 5, 15, 5, &x, &y));
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(y, 5.0f);
    // the first edge in order: the bottom one
    EXPECT_TRUE(square.CrossesSegment(5, -5, 5, 15, &x, &y));
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    // ends short of the outline, or wholly inside
    x = -1.0f;
    EXPECT_FALSE(square.CrossesSegment(12, 5, 20, 5, &x, &y));
    // Only meeting the outline counts. A segment that lies wholly inside crosses no edge, so the
    // answer is false.
    EXPECT_FALSE(square.CrossesSegment(2, 2, 8, 7, &x, &y));
    // Neither miss may write to the outputs, so the marker is still there.
    EXPECT_EQ(x, -1.0f);
    // a diagonal past the corner
    EXPECT_FALSE(square.CrossesSegment(11, -5, 20, 5));
    EXPECT_FALSE(ERouterPolygon().CrossesSegment(0, 0, 1, 1));
}

TEST(ERouterPolygon, OffsetCorner)
{
    ERouterPolygon square = Square();
    // Both edges at the corner are moved outwards by the distance, and the result is where they
    // meet: the lines x = -1 and y = -1 give (-1, -1). The corner itself thus travels sqrt(2)
    // times the distance, unlike in Inflate.
    ExpectNear(square.GetOffsetCorner(0, 1.0f, false), V(-1, -1, 0));
    ExpectNear(square.GetOffsetCorner(2, 2.0f, false), V(12, 12, 0));
    // the avoidance distance caps only when asked to
    square.SetAvoidance(0, 0.5f);
    ExpectNear(square.GetOffsetCorner(0, 1.0f, true), V(-0.5f, -0.5f, 0));
    ExpectNear(square.GetOffsetCorner(0, 1.0f, false), V(-1, -1, 0));
    // The smaller of the two values applies: 0.25 is below the avoidance distance of 0.5 and stays
    // as asked.
    ExpectNear(square.GetOffsetCorner(0, 0.25f, true), V(-0.25f, -0.25f, 0));
    // out of range indices are ignored
    square.SetAvoidance(4, 9.0f);
    square.SetAvoidance(-1, 9.0f);
    // Corner 3 is where index 4 would land if clamped and -1 if wrapped around, so its 0 shows
    // that neither happened.
    EXPECT_FLOAT_EQ(square.GetAvoidance(3), 0.0f);

    // a straight corner: the moved point beside the following corner
    ERouterPolygon straight;
    straight.SetVertices({V(0, 0, 0), V(5, 0, 0), V(10, 0, 0), V(5, 10, 0)});
    // The two edges at (5, 0) are parallel and have no single meeting point. The result is the
    // next corner (10, 0) moved out by 1, and not (5, -1).
    ExpectNear(straight.GetOffsetCorner(1, 1.0f, false), V(10, -1, 0));
}

TEST(ERouterPolygon, InflateMovesCornersAlongTheBisector)
{
    ERouterPolygon square = Square();
    square.Inflate(1.0f, false);
    // Inflate moves a corner by exactly the distance along its bisector. On a right angle a
    // distance of 1 is 1 / sqrt(2) along each axis, so the side grows from 10 to about 11.414.
    const float h = 0.70710678f;
    ExpectNear(square.GetVertex(0), V(-h, -h, 0));
    ExpectNear(square.GetVertex(2), V(10 + h, 10 + h, 0));
    // Area and edges must be worked out again after the corners move: 11.414 squared is about
    // 130.28.
    EXPECT_NEAR(square.GetArea(), (10 + 2 * h) * (10 + 2 * h), 1e-3f);
    ExpectNear(square.GetEdge(0), V(10 + 2 * h, 0, 0));

    // clockwise outlines move outwards too
    ERouterPolygon clockwise;
    clockwise.SetVertices({V(0, 0, 0), V(0, 10, 0), V(10, 10, 0), V(10, 0, 0)});
    clockwise.Inflate(1.0f, false);
    ExpectNear(clockwise.GetVertex(0), V(-h, -h, 0));
    ExpectNear(clockwise.GetVertex(2), V(10 + h, 10 + h, 0));

    // capped by a corner's avoidance distance, which stays
    ERouterPolygon capped = Square();
    capped.SetAvoidance(1, 0.5f);
    capped.Inflate(1.0f, true);
    ExpectNear(capped.GetVertex(1), V(10 + 0.5f * h, -0.5f * h, 0));
    // Corner 3 has an avoidance distance of 0 and still moves the full distance, so 0 means no cap
    // here. Corner 1 moves only min(1, 0.5) = 0.5.
    ExpectNear(capped.GetVertex(3), V(-h, 10 + h, 0));
    EXPECT_FLOAT_EQ(capped.GetAvoidance(1), 0.5f);

    // a corner between opposite edges has no bisector and stays
    ERouterPolygon spike;
    spike.SetVertices({V(0, 0, 3), V(10, 0, 3)});
    spike.Inflate(1.0f, false);
    ExpectNear(spike.GetVertex(0), V(0, 0, 3));
    ExpectNear(spike.GetVertex(1), V(10, 0, 3));

    ERouterPolygon empty;
    empty.Inflate(1.0f, false);
    EXPECT_EQ(empty.GetVertexCount(), 0);
}

class ERouterPolygonRecordTest : public ::testing::Test
{
protected:
    // Runs before each test of the fixture, so the factory is in place before the first
    // EMemoryArchive is made.
    void SetUp() override { NetInstallBitStreamFactory(); }
};

TEST_F(ERouterPolygonRecordTest, RoundTrip)
{
    ERouterPolygon source;
    source.SetVertices({V(1, 2, 3), V(11, 2, 3.5f), V(11, 12, 4), V(1, 12, 4.5f)});
    source.SetAvoidance(2, 0.75f);
    EMemoryArchive out;
    ASSERT_TRUE(source.SerializeTo(&out));

    EMemoryArchive in(*out.GetStream());
    ERouterPolygon back;
    // Reading has to replace this corner. If it appended, the count below would be 5.
    back.SetVertices({V(7, 7, 7)});
    ASSERT_TRUE(back.SerializeFrom(&in));
    ASSERT_EQ(back.GetVertexCount(), 4);
    ASSERT_EQ(back.GetAvoidanceCount(), 4);
    for (int32_t i = 0; i < 4; ++i)
    {
        ExpectNear(back.GetVertex(i), source.GetVertex(i), "corner");
        // A corner is recorded as three floats, so w is not in the record and has to come back as
        // 1.
        EXPECT_EQ(back.GetVertex(i).w, 1.0f);
        ExpectNear(back.GetEdge(i), source.GetEdge(i), "edge");
        EXPECT_EQ(back.GetAvoidance(i), source.GetAvoidance(i));
    }
    EXPECT_FLOAT_EQ(back.GetArea(), 100.0f);

    // an empty outline
    EMemoryArchive emptyOut;
    ASSERT_TRUE(ERouterPolygon().SerializeTo(&emptyOut));
    EMemoryArchive emptyIn(*emptyOut.GetStream());
    // An empty record is valid: it succeeds and clears the four corners read before.
    ASSERT_TRUE(back.SerializeFrom(&emptyIn));
    EXPECT_EQ(back.GetVertexCount(), 0);
}

TEST_F(ERouterPolygonRecordTest, DamagedRecordsAreRefusedAndChangeNothing)
{
    const float corner[3] = {1, 2, 3};
    const struct
    {
        const char* name;
        std::vector<int32_t> counts; // corner count, then avoidance count
        // What is really written is kept apart from the counts the record claims, so a record can
        // promise a million corners and hold two.
        int32_t cornersWritten;
        int32_t distancesWritten;
    } cases[] = {
        {"avoidance count differs", {2, 1}, 2, 1},
        {"avoidance count above", {2, 3}, 2, 3},
        {"negative corner count", {-1, -1}, 0, 0},
        {"corner count beyond the record", {1000000, 1000000}, 2, 2},
        {"huge corner count", {0x7fffffff, 0}, 1, 0},
        {"distances cut short", {2, 2}, 2, 1},
        {"avoidance count missing", {2}, 2, 0},
    };
    for (const auto& c : cases)
    {
        EMemoryArchive out;
        // The record is written by hand in its own order: corner count, corners, avoidance count,
        // distances. A case with a single count ends after its corners.
        out.WriteInt(c.counts[0]);
        for (int32_t i = 0; i < c.cornersWritten; ++i)
            out.WriteVector(corner);
        if (c.counts.size() > 1)
            out.WriteInt(c.counts[1]);
        for (int32_t i = 0; i < c.distancesWritten; ++i)
            out.WriteFloat(0.5f);

        ERouterPolygon kept = Square();
        kept.SetAvoidance(1, 2.0f);
        EMemoryArchive in(*out.GetStream());
        // When the distances are cut short, both corners and one distance can be read before the
        // failure. The old outline survives only if nothing is stored until the whole record has
        // been read and checked.
        EXPECT_FALSE(kept.SerializeFrom(&in)) << c.name;
        ASSERT_EQ(kept.GetVertexCount(), 4) << c.name;
        ExpectNear(kept.GetVertex(2), V(10, 10, 0), c.name);
        EXPECT_EQ(kept.GetAvoidanceCount(), 4) << c.name;
        EXPECT_EQ(kept.GetAvoidance(1), 2.0f) << c.name;
        EXPECT_FLOAT_EQ(kept.GetArea(), 100.0f) << c.name;
    }
    ERouterPolygon kept = Square();
    EXPECT_FALSE(kept.SerializeFrom(nullptr));
    EXPECT_FALSE(kept.SerializeTo(nullptr));
}

} // namespace
