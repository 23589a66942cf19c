/*
 * Checks how a set of streets becomes a graph: crossings cut segments, long segments are split
 * into pieces, near ends merge into one node, and a segment yields an edge in both directions. A
 * test lays streets in the scene, hands them to a network and compares the resulting segments,
 * nodes and edges with counts worked out by hand. The second argument of AddStreet decides when
 * the graph follows: with false the street is just registered, so a later call with true, or
 * Rebuild(), has to come before nodes are read.
 */
#include "StreetNetworkTestFixture.h"

#include <cmath>
#include <limits>

using kit::Vector;

namespace
{

// Matches the two ends in either order, because the network stores a segment from its smaller
// point to its larger one whatever way the street was laid.
bool HasSegment(const EStreetNetwork& network, const Vector& a, const Vector& b, float epsilon = 0.01f)
{
    for (const EStreetSegment& segment : network.GetSegments())
    {
        if ((segment.mStart.IsNear(a, epsilon) && segment.mEnd.IsNear(b, epsilon)) ||
            (segment.mStart.IsNear(b, epsilon) && segment.mEnd.IsNear(a, epsilon)))
            return true;
    }
    return false;
}

// node positions and each node's edge targets in order
std::vector<std::vector<float>> Shape(const EStreetNetwork& network)
{
    // The row index is the node number, so two shapes are equal only if the nodes are numbered
    // alike, not merely if the same nodes exist. Positions are compared exactly, without a
    // tolerance.
    std::vector<std::vector<float>> shape;
    for (int32_t i = 0; i < network.GetNodeCount(); ++i)
    {
        const EStreetNode* node = network.GetNode(i);
        std::vector<float> row{node->GetPosition().x, node->GetPosition().y, node->GetPosition().z};
        for (const EStreetEdge& edge : node->GetEdges())
            row.push_back(static_cast<float>(edge.GetTargetNode()));
        // The target number goes into the same float row as the position; a float holds whole
        // numbers of this size exactly, so no two targets can look alike.
        shape.push_back(row);
    }
    return shape;
}

} // namespace

TEST_F(StreetNetworkTest, LevelCrossingCutsBothStreetsButABridgeHigherThan250DoesNot)
{
    struct Case
    {
        float height;
        size_t segments;
        int32_t nodes;
        int32_t maxDegree;
    };
    // The height limit includes 250. A cut turns two streets into 4 segments with 4 outer ends and
    // one shared node of degree 4; at 300 there are 2 whole segments and 4 ends of degree 1. At
    // 250 both streets still share a single crossing node, although two street ends exactly 250
    // apart in height would stay separate.
    for (const Case& c : {Case{0.0f, 4, 5, 4}, Case{250.0f, 4, 5, 4}, Case{300.0f, 2, 4, 1}})
    {
        EStreetNetwork network;
        network.AddStreet(Lay({{-100, 0, 0}, {100, 0, 0}}), false);
        network.AddStreet(Lay({{0, -100, c.height}, {0, 100, c.height}}), true);
        EXPECT_EQ(network.GetSegments().size(), c.segments) << c.height;
        ASSERT_EQ(network.GetNodeCount(), c.nodes) << c.height;
        int32_t maxDegree = 0;
        for (int32_t i = 0; i < network.GetNodeCount(); ++i)
            maxDegree = std::max(maxDegree, Degree(network, i));
        EXPECT_EQ(maxDegree, c.maxDegree) << c.height;
        // Each segment gives one edge per direction, so 4 segments make 8 edges and 2 make 4.
        EXPECT_EQ(CountEdges(network), 2 * static_cast<int32_t>(c.segments));
    }

    // the crossing node joins all four arms, both ways
    EStreetNetwork network;
    network.AddStreet(Lay({{-100, 0, 0}, {100, 0, 0}}), false);
    network.AddStreet(Lay({{0, -100, 0}, {0, 100, 0}}), true);
    const int32_t centre = network.FindNodeAt(Vector(0, 0, 0));
    // A negative index means that no node lies there; the assertion ends the test before the index
    // reaches GetNode.
    ASSERT_GE(centre, 0);
    for (const Vector& arm : {Vector(-100, 0, 0), Vector(100, 0, 0), Vector(0, -100, 0), Vector(0, 100, 0)})
    {
        const int32_t end = network.FindNodeAt(arm);
        ASSERT_GE(end, 0);
        EXPECT_TRUE(network.GetNode(centre)->HasEdgeTo(end));
        EXPECT_TRUE(network.GetNode(end)->HasEdgeTo(centre));
        EXPECT_TRUE(HasSegment(network, Vector(0, 0, 0), arm));
    }
}

TEST_F(StreetNetworkTest, ManyCrossingsCutEveryStreetAtEach)
{
    // a 3 x 3 grid of streets: each street is cut three times by the others
    EStreetNetwork network;
    for (float k : {0.0f, 300.0f, 600.0f})
    {
        // The streets run from -200 to 800 and are crossed at 0, 300 and 600, which leaves pieces
        // of 200, 300, 300 and 200. All are longer than the merge distance, so crossings and
        // street ends stay separate nodes.
        network.AddStreet(Lay({{-200, k, 0}, {800, k, 0}}), false);
        network.AddStreet(Lay({{k, -200, 0}, {k, 800, 0}}), false);
    }
    network.Rebuild();
    // six streets of four pieces each
    EXPECT_EQ(network.GetSegments().size(), 24u);
    // Nine crossings, each one node shared by two streets, plus two outer ends for each of the six
    // streets.
    EXPECT_EQ(network.GetNodeCount(), 9 + 12);
    for (float x : {0.0f, 300.0f, 600.0f})
    {
        for (float y : {0.0f, 300.0f, 600.0f})
        {
            const int32_t node = network.FindNodeAt(Vector(x, y, 0));
            ASSERT_GE(node, 0) << x << " " << y;
            EXPECT_EQ(Degree(network, node), 4);
        }
    }
    EXPECT_TRUE(network.IsConnected());
}

TEST_F(StreetNetworkTest, AStreetStartingOnAnotherStillCrossesTheStreetsBeyond)
{
    // each starts on the lower street (not cut there) and crosses the upper
    for (const Vector& top : {Vector(0, 900, 0), Vector(100, 900, 0), Vector(-100, 900, 0)})
    {
        EStreetNetwork network;
        network.AddStreet(Lay({{-200, 300, 0}, {800, 300, 0}}), false);
        network.AddStreet(Lay({{-200, 600, 0}, {800, 600, 0}}), false);
        network.AddStreet(Lay({{0, 300, 0}, top}), true);
        // The lower street stays whole (1), the upper one is cut (2) and so is the third (2),
        // which makes 5. A cut at the starting point as well would give 6.
        EXPECT_EQ(network.GetSegments().size(), 5u) << top.x;
        // The third street climbs from y 300 to y 900, so it meets y 600 halfway and its x there
        // is half of the top's: 50 for a top at 100.
        const Vector crossing(top.x / 2.0f, 600, 0);
        const int32_t node = network.FindNodeAt(crossing);
        ASSERT_GE(node, 0) << top.x;
        EXPECT_EQ(Degree(network, node), 4);
    }
}

TEST_F(StreetNetworkTest, StreetsMeetingAtTheirEndsAreNotCutAndNearEndsMerge)
{
    // an end within 0.01 of the other street's middle: no cut
    {
        EStreetNetwork network;
        network.AddStreet(Lay({{0, 0, 0}, {200, 0, 0}}), false);
        // The end touches the middle of the first street but lies 100 from both of its ends, so it
        // is neither a crossing nor a merge. The streets remain two separate parts with four
        // nodes.
        network.AddStreet(Lay({{100, 0.005f, 0}, {100, 200, 0}}), true);
        EXPECT_EQ(network.GetSegments().size(), 2u);
        EXPECT_EQ(network.GetNodeCount(), 4);
        EXPECT_FALSE(network.IsConnected());
    }
    // ends within 50 x 50 x 250 of each other become one node at their mean
    {
        EStreetNetwork network;
        network.AddStreet(Lay({{0, 0, 0}, {100, 0, 0}}), false);
        // The ends differ by 30, 20 and 40, inside all three limits. Their mean is (115, 10, 20),
        // and four ends become three nodes.
        network.AddStreet(Lay({{130, 20, 40}, {130, 300, 0}}), true);
        EXPECT_EQ(network.GetSegments().size(), 2u);
        ASSERT_EQ(network.GetNodeCount(), 3);
        const int32_t joint = network.FindNodeAt(Vector(115, 10, 20));
        ASSERT_GE(joint, 0);
        EXPECT_EQ(Degree(network, joint), 2);
        EXPECT_TRUE(network.IsConnected());
    }
    // each limit is strict
    for (const Vector& offset : {Vector(50, 0, 0), Vector(0, 50, 0), Vector(0, 0, 250)})
    {
        EStreetNetwork network;
        network.AddStreet(Lay({{-300, -300, 0}, {100, 0, 0}}), false);
        // Each offset puts one axis exactly on its limit and leaves the others at 0, so a
        // comparison that included the limit would merge the ends and give 3 nodes instead of 4.
        network.AddStreet(Lay({Vector(100, 0, 0) + offset, {100, 300, 0}}), true);
        EXPECT_EQ(network.GetNodeCount(), 4) << offset.x << " " << offset.y << " " << offset.z;
    }
}

TEST_F(StreetNetworkTest, ThreeEndsWithin40MergeIntoOneNodeAtTheirAverage)
{
    EStreetNetwork network;
    network.AddStreet(Lay({{-500, 0, 0}, {0, 0, 0}}), false);
    network.AddStreet(Lay({{30, 20, 0}, {530, 20, 0}}), false);
    network.AddStreet(Lay({{10, 35, 0}, {10, 535, 0}}), false);
    network.Rebuild();
    // Six street ends: the three near the origin share one node and the three far ones keep their
    // own.
    ASSERT_EQ(network.GetNodeCount(), 4);
    int32_t joint = -1;
    for (int32_t i = 0; i < network.GetNodeCount(); ++i)
    {
        if (Degree(network, i) == 3)
            joint = i;
    }
    ASSERT_GE(joint, 0);
    const Vector& at = network.GetNode(joint)->GetPosition();
    // The mean is taken over all three ends at once: x is (0 + 30 + 10) / 3 = 13.33 and y is (0 +
    // 20 + 35) / 3 = 18.33. Averaging two ends first and then adding the third would give x 12.5,
    // which the tolerance rejects.
    EXPECT_NEAR(at.x, 40.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(at.y, 55.0f / 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(at.z, 0.0f);
    EXPECT_FLOAT_EQ(at.w, 1.0f);
    // the merged segment ends moved onto the node
    int32_t touching = 0;
    for (const EStreetSegment& segment : network.GetSegments())
        touching += (segment.mStart.IsNear(at, 0.0f) ? 1 : 0) + (segment.mEnd.IsNear(at, 0.0f) ? 1 : 0);
    EXPECT_EQ(touching, 3);
}

TEST_F(StreetNetworkTest, LongSegmentsAreCutIntoEqualPiecesThatFollowTheTerrainWhenBothEndsLieOnIt)
{
    // a hill between the ends, kinks on the scene grid's corners
    InstallGround(5, 3, 1280.0f, -1280.0f, -1280.0f, {0, 0, 300, 0, 0, 0, 0, 300, 0, 0, 0, 0, 300, 0, 0});

    // pieces: floor(L / 1000) + 1 for L above 1000
    for (const auto& [length, pieces] : std::vector<std::pair<float, size_t>>{
             {1000.0f, 1}, {1000.5f, 2}, {1999.0f, 2}, {2500.0f, 3}, {3000.0f, 4}})
    {
        EStreetNetwork network;
        network.AddStreet(Lay({{0, 0, 0}, {length, 0, 0}}), true);
        // A length of exactly 1000 stays whole, while 3000 becomes four pieces of 750 and not
        // three of 1000, because the formula adds one even to an exact multiple.
        EXPECT_EQ(network.GetSegments().size(), pieces) << length;
        EXPECT_EQ(network.GetNodeCount(), static_cast<int32_t>(pieces) + 1) << length;
    }

    SceneGrid& grid = mScene->GetGrid();
    ASSERT_NEAR(grid.GetTerrainHeight(1280.0f, 0.0f), 300.0f, 0.5f);
    struct Case
    {
        float startAbove;
        float endAbove;
        bool follows;
    };
    // Both ends must lie close to the terrain, above or below it: 9.5 off still counts, 10.5 does
    // not. One end too far away is enough to keep the whole segment straight.
    for (const Case& c : {Case{0.0f, 0.0f, true}, Case{9.5f, -9.5f, true}, Case{0.0f, 20.0f, false},
                          Case{10.5f, 0.0f, false}})
    {
        const Vector start(0, 0, grid.GetTerrainHeight(0, 0) + c.startAbove);
        const Vector end(2500, 0, grid.GetTerrainHeight(2500, 0) + c.endAbove);
        EStreetNetwork network;
        network.AddStreet(Lay({start, end}), true);
        ASSERT_EQ(network.GetSegments().size(), 3u) << c.startAbove << " " << c.endAbove;
        for (int32_t k = 1; k <= 2; ++k)
        {
            // A length of 2500 gives three pieces, so the two inner nodes lie at one third and two
            // thirds of the way, near x 833 and 1667.
            const Vector straight = start + (end - start) * (static_cast<float>(k) / 3.0f);
            const float terrain = grid.GetTerrainHeight(straight.x, straight.y);
            const float z = c.follows ? terrain : straight.z;
            // Makes sure the hill separates the two outcomes: if terrain and straight line were
            // close here, the node lookup below could succeed for either of them.
            ASSERT_GT(std::fabs(terrain - straight.z), 100.0f);
            EXPECT_GE(network.FindNodeAt(Vector(straight.x, straight.y, z)), 0)
                << c.startAbove << " " << c.endAbove << " point " << k;
        }
        EXPECT_TRUE(network.IsConnected());
    }
}

TEST_F(StreetNetworkTest, SegmentsRunFromTheSmallerPointByXThenY)
{
    EStreetNetwork network;
    // Both segments are laid backwards, the first by falling x and the second by falling y at
    // equal x, so both parts of the ordering rule have to swap the ends.
    network.AddStreet(Lay({{500, 500, 0}, {100, 500, 0}, {100, 100, 0}}), true);
    ASSERT_EQ(network.GetSegments().size(), 2u);
    for (const EStreetSegment& segment : network.GetSegments())
    {
        const bool ordered = segment.mStart.x < segment.mEnd.x ||
                             (segment.mStart.x == segment.mEnd.x && segment.mStart.y < segment.mEnd.y);
        EXPECT_TRUE(ordered);
        // The lane offset is the street's width as it was set, here the 200 that Lay uses by
        // default, and not half of it.
        EXPECT_FLOAT_EQ(segment.mLaneOffset, 200.0f);
        EXPECT_EQ(segment.mTerrainType, ETerrainTable::GetInstance()->GetTerrainType("Freely accessible"));
    }
}

TEST_F(StreetNetworkTest, ConnectivityIsCheckedOnRebuildOnlyInTheEditor)
{
    EStreetNetwork empty;
    // A network without nodes counts as connected.
    EXPECT_TRUE(empty.IsConnected());

    EnterEditor();
    EStreetNetwork network;
    EStreet* near = Lay({{0, 0, 0}, {500, 0, 0}, {500, 500, 0}});
    network.AddStreet(near, true);
    EXPECT_TRUE(network.IsConnected());
    EXPECT_TRUE(network.GetConnectedState());
    EStreet* far = Lay({{5000, 5000, 0}, {6000, 5000, 0}});
    network.AddStreet(far, true);
    EXPECT_FALSE(network.IsConnected());
    EXPECT_FALSE(network.GetConnectedState());

    // outside the editor the state keeps the last check
    GetEditorHooks() = EditorHooks();
    network.RemoveStreet(far, true);
    // IsConnected examines the present graph, while GetConnectedState returns the stored result of
    // an earlier check. With the far street gone the two disagree, and asking IsConnected does not
    // refresh the stored value.
    EXPECT_TRUE(network.IsConnected());
    EXPECT_FALSE(network.GetConnectedState());
}

TEST_F(StreetNetworkTest, StreetsComeAndGoAndTheGraphFollowsOnlyOnRebuild)
{
    EStreetNetwork network;
    EStreet* street = Lay({{0, 0, 0}, {500, 0, 0}});
    EXPECT_FALSE(network.HasStreet(street));
    network.AddStreet(street, false);
    EXPECT_TRUE(network.HasStreet(street));
    // The street is registered, but the graph is still empty until Rebuild.
    EXPECT_EQ(network.GetNodeCount(), 0);
    network.Rebuild();
    EXPECT_EQ(network.GetNodeCount(), 2);

    // a street already present stays as it was added ...
    street->GetCentreLine().AddPoint(500.0f, 500.0f, 0.0f, false);
    // The centre line has gained a third point by now, yet adding the street again does not read
    // it anew, even with a rebuild: there is still one entry and two nodes.
    network.AddStreet(street, true);
    EXPECT_EQ(network.GetStreetCount(), 1);
    EXPECT_EQ(network.GetNodeCount(), 2);
    // ... until it is updated
    network.AddOrUpdateStreet(street, true);
    EXPECT_EQ(network.GetNodeCount(), 3);
    EXPECT_GE(network.FindNodeAt(Vector(500, 500, 0)), 0);

    // fewer than two points: no segments
    EStreet* single = Lay({{9000, 0, 0}});
    network.AddOrUpdateStreet(single, true);
    // The street is kept in the list although it contributes nothing to the graph, so the list and
    // the graph can differ in what they hold.
    EXPECT_TRUE(network.HasStreet(single));
    EXPECT_EQ(network.GetNodeCount(), 3);

    // not a street, or unknown: ignored
    EActor notStreet(kActorPath);
    network.AddStreet(&notStreet, true);
    EXPECT_FALSE(network.HasStreet(&notStreet));
    EStreet loose;
    // The id is the same but the object is another one. An id alone must not be enough to find a
    // street, or removing this one would take out the real one.
    loose.SetId(street->GetId());
    EXPECT_FALSE(network.HasStreet(&loose));
    network.RemoveStreet(&loose, false);
    EXPECT_TRUE(network.HasStreet(street));

    network.RemoveStreet(street, false);
    EXPECT_FALSE(network.HasStreet(street));
    // Removal without a rebuild leaves the old nodes in place; they go with the Rebuild below. The
    // one-point street is still registered then, but it has no nodes to give.
    EXPECT_EQ(network.GetNodeCount(), 3);
    network.Rebuild();
    EXPECT_EQ(network.GetNodeCount(), 0);
    EXPECT_TRUE(network.GetSegments().empty());

    network.AddStreet(street, true);
    // Unlike a removal without rebuild, Clear empties the street list and the graph together, with
    // no Rebuild after it.
    network.Clear();
    EXPECT_EQ(network.GetStreetCount(), 0);
    EXPECT_EQ(network.GetNodeCount(), 0);
    EXPECT_TRUE(network.GetSegments().empty());
}

TEST_F(StreetNetworkTest, TheSameStreetsInAnotherOrderNumberTheirNodesAlike)
{
    // The set mixes the cases in which order could matter: several crossings, an end on another
    // street's middle, (600, 900) and (640, 930) close enough to merge, and a fourth street about
    // 1032 long that is split in two.
    std::vector<EStreet*> streets = {
        Lay({{-300, 0, 0}, {900, 0, 0}}),      Lay({{0, -300, 0}, {0, 500, 0}, {600, 500, 0}}),
        Lay({{600, -300, 0}, {600, 900, 0}}),  Lay({{640, 930, 0}, {1500, 1500, 0}}),
        Lay({{-250, -200, 0}, {700, 750, 0}}),
    };
    EStreetNetwork forward;
    for (EStreet* street : streets)
        forward.AddStreet(street, false);
    forward.Rebuild();

    EStreetNetwork shuffled;
    // Here the graph is rebuilt after each street, whereas the first network is built once at the
    // end. Numbering must therefore depend neither on the order of adding nor on the number of
    // rebuilds.
    for (int32_t k : {3, 0, 4, 2, 1})
        shuffled.AddStreet(streets[k], true);
    EXPECT_GT(forward.GetNodeCount(), 10);
    EXPECT_EQ(Shape(forward), Shape(shuffled));

    // and once more after a street left and came back
    shuffled.RemoveStreet(streets[1], true);
    shuffled.AddStreet(streets[1], true);
    // The street that came back is now last in the order of adding, which must not show in the
    // node numbers either.
    EXPECT_EQ(Shape(forward), Shape(shuffled));
}

TEST_F(StreetNetworkTest, NetworksOfMoreThan5000SegmentsAreBuiltWhole)
{
    // 100 parallel streets of 60 segments, ends 60 apart: no two merge
    EStreetNetwork network;
    for (int32_t s = 0; s < 100; ++s)
    {
        std::vector<Vector> points;
        // The bound is included: 61 points make 60 segments, and a hundred such streets make 6000
        // segments, 6100 nodes and 12000 edges.
        for (int32_t k = 0; k <= 60; ++k)
            points.emplace_back(static_cast<float>(k) * 60.0f, static_cast<float>(s) * 100.0f, 0.0f);
        network.AddStreet(Lay(points), false);
    }
    network.Rebuild();
    EXPECT_EQ(network.GetSegments().size(), 6000u);
    EXPECT_EQ(network.GetNodeCount(), 6100);
    EXPECT_EQ(CountEdges(network), 12000);
    // The far corner of the field: street 99 at y 9900 and point 60 at x 3600. As a street's end
    // it has one edge, while the point halfway along has two.
    const int32_t last = network.FindNodeAt(Vector(3600, 9900, 0));
    ASSERT_GE(last, 0);
    EXPECT_EQ(Degree(network, last), 1);
    EXPECT_EQ(Degree(network, network.FindNodeAt(Vector(1800, 9900, 0))), 2);
    EXPECT_FALSE(network.IsConnected());
}

TEST_F(StreetNetworkTest, RebuildFromSceneTakesTheScenesStreetsOfItsType)
{
    EStreet* car = Lay({{0, 0, 0}, {500, 0, 0}});
    EStreet* water = Lay({{0, 2000, 0}, {500, 2000, 0}, {1000, 2000, 0}}, 300.0f, "Freely accessible",
                         EStreet::kWaterStreet);
    // This street is not created through the scene, so the scene cannot supply it. It shows that
    // RebuildFromScene replaces the network's earlier list and does not add to it.
    EStreet loose;
    loose.SetId(5000);
    loose.GetCentreLine().AddPoint(0.0f, -900.0f, 0.0f, false);
    loose.GetCentreLine().AddPoint(100.0f, -900.0f, 0.0f, false);

    EStreetNetwork cars(EStreet::kCarStreet);
    cars.AddStreet(&loose, true);
    ASSERT_TRUE(cars.HasStreet(&loose));
    cars.RebuildFromScene();
    EXPECT_FALSE(cars.HasStreet(&loose));
    EXPECT_TRUE(cars.HasStreet(car));
    EXPECT_FALSE(cars.HasStreet(water));
    EXPECT_EQ(cars.GetNodeCount(), 2);

    EStreetNetwork waters(EStreet::kWaterStreet);
    waters.RebuildFromScene();
    EXPECT_TRUE(waters.HasStreet(water));
    EXPECT_FALSE(waters.HasStreet(car));
    EXPECT_EQ(waters.GetNodeCount(), 3);

    // a network of no type takes every street
    EStreetNetwork all;
    all.RebuildFromScene();
    // The two streets lie 2000 apart, so nothing merges and the count is the sum of their points,
    // 2 + 3.
    EXPECT_EQ(all.GetStreetCount(), 2);
    EXPECT_EQ(all.GetNodeCount(), 5);
}

TEST_F(StreetNetworkTest, DebugDrawShowsNodePostsAndEdgesColouredByTerrain)
{
    EStreetNetwork network;
    // ground height 0 (nothing to hit): z 5 is drawn at 2, z 100 as it is
    network.AddStreet(Lay({{100, 100, 5}, {300, 100, 100}}), false);
    // The second piece is 1700 long and is split in two, so this street has four nodes at x 100,
    // 300, 1150 and 2000. With the two of the first street that makes six.
    network.AddStreet(Lay({{100, 400, 0}, {300, 400, 0}, {2000, 400, 0}}, 200.0f, "Standard"), true);
    // the long piece is cut at x 1150
    ASSERT_EQ(network.GetNodeCount(), 6);

    StreetRecordingDraw draw;
    network.DebugDraw(&draw);
    std::vector<StreetRecordingDraw::Line> posts;
    int32_t blue = 0;
    int32_t lightBlue = 0;
    for (const auto& line : draw.lines)
    {
        EXPECT_FLOAT_EQ(line.width, 2.0f);
        if (line.color == 0xFFFFFFFFu)
            posts.push_back(line);
        blue += line.color == 0xFF0000FFu ? 1 : 0;
        lightBlue += line.color == 0xFF00A0FFu ? 1 : 0;
    }
    // the nodes at x 1150 and 2000 are off the screen; the edge from x 300
    // to 1150 still shows in part
    ASSERT_EQ(posts.size(), 4u);
    // Lines are drawn per edge, so a visible segment counts twice: the first street's one segment
    // gives 2, and the second street's pieces from x 100 to 300 and from 300 to 1150 give 4. The
    // piece beyond 1150 lies wholly outside the 800 wide screen.
    EXPECT_EQ(blue, 2);
    EXPECT_EQ(lightBlue, 4);
    bool low = false;
    bool high = false;
    for (const auto& post : posts)
    {
        EXPECT_FLOAT_EQ(post.b.z - post.a.z, 50.0f);
        low = low || (post.a.x == 100.0f && post.a.y == 100.0f && post.a.z == 2.0f);
        high = high || (post.a.x == 300.0f && post.a.y == 100.0f && post.a.z == 100.0f);
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
    EXPECT_TRUE(draw.texts.empty());

    k7_rf_showstreetpos.SetBool(true);
    StreetRecordingDraw withText;
    network.DebugDraw(&withText);
    // The switch is global, so it is reset before the next assertion; a failing ASSERT leaves the
    // test at once and would otherwise keep the texts on for later tests.
    k7_rf_showstreetpos.SetBool(false);
    ASSERT_EQ(withText.texts.size(), 4u);
    // The lookup uses the node's own height of 5, whereas the text shows the height it is drawn
    // at, 2.0.
    const int32_t node = network.FindNodeAt(Vector(100, 100, 5));
    EXPECT_NE(std::find(withText.texts.begin(), withText.texts.end(),
                        std::to_string(node) + ": 100.0, 100.0, 2.0,"),
              withText.texts.end());
}

TEST_F(StreetNetworkTest, DamagedStreetPointsAreLeftOutOfTheGraph)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EStreetNetwork network;
    // The NaN point takes both segments that touch it out of the graph, and the gap is not
    // bridged: (500, 0) and (800, 300) stay unlinked.
    network.AddStreet(Lay({{0, 0, 0}, {500, 0, 0}, {nan, 0, 0}, {800, 300, 0}, {800, 600, 0}}), false);
    network.AddStreet(Lay({{0, 900, 0}, {inf, 900, 0}}), false);
    network.AddStreet(Lay({{250, -300, 0}, {250, 300, 0}}), true);
    // the first street's two sound segments, the crossing one, cut
    EXPECT_EQ(network.GetSegments().size(), 5u);
    // Three nodes along y 0 (x 0, 250 and 500), two at x 800 and the two ends of the crossing
    // street. The sound point of the second street makes no node, since its one segment is
    // dropped.
    EXPECT_EQ(network.GetNodeCount(), 7);
    for (const EStreetSegment& segment : network.GetSegments())
    {
        EXPECT_TRUE(std::isfinite(segment.mStart.x) && std::isfinite(segment.mEnd.x));
    }
}

// A point far beyond the world's reach would split its segment into
// length / 1000 pieces: millions, or more than an int holds. Such segments
// stay out of the graph; the longest segment within the reach splits into a
// few hundred pieces.
TEST_F(StreetNetworkTest, StreetPointsBeyondTheWorldsReachAreLeftOutOfTheGraph)
{
    // All of these are finite, so a check for NaN and infinity alone would let them through. The
    // negative value makes sure that the distance is limited on both sides.
    for (const float far : {1e8f, 1e12f, 3e38f, -7e15f})
    {
        SCOPED_TRACE(far);
        EStreetNetwork network;
        network.AddStreet(Lay({{0, 0, 0}, {500, 0, 0}, {far, 0, 0}}), false);
        network.AddStreet(Lay({{0, 900, 0}, {500, 900 + far, 0}}), true);
        // What remains is the first street's segment from 0 to 500; the second street has a single
        // segment, and that one reaches too far.
        ASSERT_EQ(network.GetSegments().size(), 1u);
        EXPECT_EQ(network.GetNodeCount(), 2);
    }
    EStreetNetwork network;
    // Both ends lie exactly at 65536 on each axis and must still be accepted. By the splitting
    // rule, floor(185.36) + 1 gives the 186 pieces.
    network.AddStreet(Lay({{-65536, -65536, 0}, {65536, 65536, 0}}), true);
    // 185,364 units long: 186 pieces
    EXPECT_EQ(network.GetSegments().size(), 186u);
}
