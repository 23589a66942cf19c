/*
 * Checks the street graph from single edges up to the search for the street point nearest to a
 * position. An edge samples speed factors along its length when it is built, by asking the query
 * set on the shared ERouteFinder, so a test has to install its query before it makes edges or adds
 * streets. Whether an edge can be passed comes from its street's terrain record instead. The later
 * tests lay streets into a network and call FindNearestStreetPoint, which answers 0 for nothing, 1
 * for a node and 2 for a segment given by its two nodes.
 */
#include "StreetNetworkTestFixture.h"

#include "game/router/EStreetGraph.h"

#include <cmath>
#include <map>
#include <set>

using kit::Vector;

namespace
{

// A terrain record letting cars through, blocking boats.
ETerrainType CarStreetTerrain()
{
    // Only cars and trucks get a value. Boats and squads keep the default, which blocks them, and
    // the averaging test relies on that.
    ETerrainType terrain;
    terrain.mName = "Road";
    terrain.SetValue(kTerrainCar, 1.0f);
    terrain.SetValue(kTerrainTruck, 0.5f);
    return terrain;
}

} // namespace

TEST(StreetGraph, DefaultEdgeAndSegmentHoldTheirNeutralValues)
{
    const EStreetEdge edge;
    EXPECT_EQ(edge.GetTargetNode(), -1);
    EXPECT_EQ(edge.GetLength(), 0.0f);
    EXPECT_EQ(edge.GetStreetTerrain(), nullptr);
    // Without a terrain the edge is closed, even though its speeds are 1.
    EXPECT_FALSE(edge.IsPassable(kTerrainCar));
    for (int32_t c = 0; c < kTerrainClassCount; ++c)
        EXPECT_EQ(edge.GetSpeed(c), 1.0f) << c;
    // The index one past the last class is answered with 0 instead of being read from the speeds.
    EXPECT_EQ(edge.GetSpeed(kTerrainClassCount), 0.0f);
    EXPECT_EQ(edge.GetFrom().w, 1.0f);

    EStreetSegment segment(Vector(1, 2, 3), Vector(4, 5, 6), 7.0f, nullptr);
    // Swaps the two ends only; the lane offset keeps its value and its sign.
    segment.Reverse();
    EXPECT_TRUE(segment.mStart.IsNear(Vector(4, 5, 6), 0.0f));
    EXPECT_TRUE(segment.mEnd.IsNear(Vector(1, 2, 3), 0.0f));
    EXPECT_EQ(segment.mLaneOffset, 7.0f);
    const EStreetSegment empty;
    EXPECT_TRUE(empty.mStart.IsNear(Vector(0, 0, 0), 0.0f));
    EXPECT_EQ(empty.mStart.w, 1.0f);
}

TEST(StreetGraph, NodesKeepOneEdgePerTarget)
{
    ETerrainType terrain = CarStreetTerrain();
    EStreetNode a(Vector(0, 0, 0));
    const EStreetNode b(Vector(30, 40, 0));
    const EStreetNode c(Vector(0, 10, 0));
    EXPECT_FALSE(a.HasEdgeTo(1));
    // AddEdge answers the edge's index within the node, here 0 and then 1. The length is not
    // passed in but follows from the two nodes: (0, 0) to (30, 40) gives 50.
    EXPECT_EQ(a.AddEdge(1, 120.0f, &terrain, b), 0);
    EXPECT_EQ(a.AddEdge(2, 80.0f, nullptr, c), 1);
    // a second edge to a target answers the first and changes nothing
    EXPECT_EQ(a.AddEdge(1, 999.0f, nullptr, c), 0);
    ASSERT_EQ(a.GetEdgeCount(), 2);
    EXPECT_TRUE(a.HasEdgeTo(1));
    EXPECT_TRUE(a.HasEdgeTo(2));
    EXPECT_FALSE(a.HasEdgeTo(0));

    const EStreetEdge& edge = a.GetEdges()[0];
    EXPECT_EQ(edge.GetTargetNode(), 1);
    EXPECT_EQ(edge.GetLaneOffset(), 120.0f);
    EXPECT_FLOAT_EQ(edge.GetLength(), 50.0f);
    EXPECT_EQ(edge.GetStreetTerrain(), &terrain);
    EXPECT_TRUE(edge.GetFrom().IsNear(Vector(0, 0, 0), 0.0f));
    EXPECT_TRUE(edge.GetTo().IsNear(Vector(30, 40, 0), 0.0f));
    EXPECT_TRUE(edge.IsPassable(kTerrainCar));
    EXPECT_TRUE(edge.IsPassable(kTerrainTruck));
    EXPECT_FALSE(edge.IsPassable(kTerrainBoat));
    EXPECT_FALSE(a.GetEdges()[1].IsPassable(kTerrainCar));
}

TEST_F(StreetNetworkTest, EdgesSampleFromTheirStartEvery50UnitsButNeverTheirEnd)
{
    std::vector<Vector> asked;
    ERouteFinder::GetInstance()->SetSpeedFactorQuery(
        [&](int32_t movementClass, const Vector& point)
        {
            // The query is asked for the other movement classes too, so only the car's calls are
            // kept; otherwise a point would be listed once for each class.
            if (movementClass == kTerrainCar)
                asked.push_back(point);
            return 1.0f;
        });
    struct Case
    {
        float length;
        std::vector<float> samples;
    };
    // The number of samples is the count of whole 50s in the length plus one, spread evenly from
    // the start. A length of 149 gives 2 + 1 = 3 samples, 149 / 3 = 49.67 apart; 50 gives two, 25
    // apart; a length of 0 still gets one.
    for (const Case& c : {Case{0.0f, {0.0f}}, Case{49.0f, {0.0f}}, Case{50.0f, {0.0f, 25.0f}},
                          Case{149.0f, {0.0f, 49.666668f, 99.333336f}}})
    {
        asked.clear();
        const EStreetEdge edge(3, 0.0f, nullptr, Vector(10, 0, 0), Vector(10 + c.length, 0, 0));
        ASSERT_EQ(asked.size(), c.samples.size()) << c.length;
        for (size_t k = 0; k < asked.size(); ++k)
            EXPECT_NEAR(asked[k].x - 10.0f, c.samples[k], 1e-3f) << c.length;
    }
}

TEST_F(StreetNetworkTest, EdgesAverageOnlyFactorsAboveZeroAndABlockedClassAveragesOne)
{
    // cars: 0.5 on the first half, 1 beyond; boats: blocked everywhere;
    // trucks: blocked on the first half, 0.25 beyond
    ERouteFinder::GetInstance()->SetSpeedFactorQuery(
        [](int32_t movementClass, const Vector& point)
        {
            const bool near = point.x < 100.0f;
            switch (movementClass)
            {
            case kTerrainCar:
                return near ? 0.5f : 1.0f;
            case kTerrainBoat:
                return 0.0f;
            case kTerrainTruck:
                return near ? -1.0f : 0.25f;
            default:
                return 0.8f;
            }
        });
    ETerrainType terrain = CarStreetTerrain();
    EStreetNode from(Vector(0, 0, 0));
    const EStreetNode to(Vector(200, 0, 0));
    // A length of 200 gives five samples, three on the near half and two beyond, so cars average
    // (3 * 0.5 + 2 * 1) / 5 = 0.7.
    from.AddEdge(1, 0.0f, &terrain, to);
    const EStreetEdge& edge = from.GetEdges()[0];
    // samples at 0, 40, 80, 120, 160
    EXPECT_FLOAT_EQ(edge.GetSpeed(kTerrainCar), (0.5f * 3.0f + 2.0f) / 5.0f);
    // No boat sample is above zero, so there is nothing to average and the neutral 1 stands in.
    EXPECT_FLOAT_EQ(edge.GetSpeed(kTerrainBoat), 1.0f);
    // The three samples of -1 are left out of both the sum and the count, which leaves (0.25 +
    // 0.25) / 2.
    EXPECT_FLOAT_EQ(edge.GetSpeed(kTerrainTruck), 0.25f);
    EXPECT_FLOAT_EQ(edge.GetSpeed(kTerrainSquad), 0.8f);
    EXPECT_FLOAT_EQ(edge.GetTravelTime(kTerrainCar), 200.0f / 0.7f);
    // the averages do not decide passability: the street's terrain does
    EXPECT_FALSE(edge.IsPassable(kTerrainBoat));
    EXPECT_TRUE(edge.IsPassable(kTerrainTruck));
    EXPECT_FALSE(edge.IsPassable(kTerrainSquad));

    // a copy keeps the averages
    const EStreetEdge copy = edge;
    EXPECT_EQ(copy.GetSpeed(kTerrainCar), edge.GetSpeed(kTerrainCar));
    EXPECT_EQ(copy.GetTargetNode(), 1);

    // the network's edges average the same way
    EStreetNetwork network;
    network.AddStreet(Lay({{0, 500, 0}, {200, 500, 0}}), true);
    ASSERT_EQ(network.GetNodeCount(), 2);
    EXPECT_FLOAT_EQ(network.GetNode(0)->GetEdges()[0].GetSpeed(kTerrainCar), 0.7f);
    // The edge back samples from its own start at x = 200: 200, 160 and 120 lie beyond, 80 and 40
    // on the near half. It averages 0.8 against 0.7 the other way, so one street can have
    // different speeds by direction.
    EXPECT_FLOAT_EQ(network.GetNode(1)->GetEdges()[0].GetSpeed(kTerrainCar), (0.5f * 2.0f + 3.0f) / 5.0f);
}

TEST(StreetGraph, NearestSegmentPointClampsToTheEndsAndInterpolatesHeight)
{
    const Vector a(0, 0, 0);
    const Vector b(100, 0, 50);
    struct Case
    {
        Vector p;
        Vector expected;
    };
    // The nearest point is found in the x-y plane and the height of p is ignored: (40, 25, 900)
    // lies 0.4 of the way along, so the answer's height is 0.4 * 50 = 20.
    for (const Case& c : {
             Case{Vector(-10, 5, 0), a},
             Case{Vector(0, 30, 99), a},
             Case{Vector(100, -3, 0), b},
             Case{Vector(150, 20, 0), b},
             Case{Vector(40, 25, 900), Vector(40, 0, 20)},
         })
    {
        const Vector q = NearestSegmentPoint(c.p, a, b);
        EXPECT_TRUE(q.IsNear(c.expected, 1e-4f))
            << c.p.x << " " << c.p.y << " -> " << q.x << " " << q.y << " " << q.z;
        EXPECT_EQ(q.w, 1.0f);
    }
    // a segment without extent in the plane answers its start
    EXPECT_TRUE(NearestSegmentPoint(Vector(5, 5, 5), Vector(1, 1, 0), Vector(1, 1, 80))
                    .IsNear(Vector(1, 1, 0), 0.0f));
}

TEST_F(StreetNetworkTest, NearestStreetPointIsANodeASegmentOrNothing)
{
    EStreetNetwork network;
    // These odd start values show that both outputs stay untouched when the answer is 0.
    int32_t first = 77;
    int32_t second = 88;
    EXPECT_EQ(FindNearestStreetPoint(network, Vector(0, 0, 0), first, second), 0);
    EXPECT_EQ(first, 77);
    EXPECT_EQ(second, 88);

    network.AddStreet(Lay({{0, 0, 0}, {500, 0, 0}, {500, 500, 0}}), true);
    const int32_t corner = network.FindNodeAt(Vector(500, 0, 0));
    const int32_t origin = network.FindNodeAt(Vector(0, 0, 0));
    const int32_t top = network.FindNodeAt(Vector(500, 500, 0));
    ASSERT_GE(corner, 0);

    // exactly on a node, or beyond a street's end
    EXPECT_EQ(FindNearestStreetPoint(network, Vector(500, 0, 0), first, second), 1);
    EXPECT_EQ(first, corner);
    EXPECT_EQ(second, -1);
    EXPECT_EQ(FindNearestStreetPoint(network, Vector(-100, -20, 0), first, second), 1);
    EXPECT_EQ(first, origin);
    EXPECT_EQ(FindNearestStreetPoint(network, Vector(520, 600, 0), first, second), 1);
    EXPECT_EQ(first, top);

    // beside a segment's middle: its nodes in the order of the node array
    EXPECT_EQ(FindNearestStreetPoint(network, Vector(250, 30, 0), first, second), 2);
    EXPECT_EQ(first, std::min(origin, corner));
    EXPECT_EQ(second, std::max(origin, corner));
    EXPECT_EQ(FindNearestStreetPoint(network, Vector(470, 250, 0), first, second), 2);
    EXPECT_EQ(first, std::min(corner, top));
    EXPECT_EQ(second, std::max(corner, top));

    // equally near two segments: the first met wins
    EXPECT_EQ(FindNearestStreetPoint(network, Vector(400, 100, 0), first, second), 2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, network.GetNode(0)->GetEdges()[0].GetTargetNode());
}

TEST_F(StreetNetworkTest, NearestStreetPointWeighsHeightAbove100TenTimes)
{
    // 150 above the end of one street scores 150 + 1500; a street level
    // with the position 1649 away wins, one 1651 away loses
    for (const auto& [away, levelWins] :
         std::vector<std::pair<float, bool>>{{1649.0f, true}, {1651.0f, false}})
    {
        EStreetNetwork network;
        network.AddStreet(Lay({{0, 0, 0}, {400, 0, 0}}), false);
        // The level street runs 400 to either side of the position, so its nearest point lies
        // inside the segment and the answer is 2. The other street starts straight below the
        // position, so winning there means a single node and the answer 1.
        network.AddStreet(Lay({{-away, -400, 150}, {-away, 400, 150}}), true);
        int32_t first = -5;
        int32_t second = -5;
        const int32_t result = FindNearestStreetPoint(network, Vector(0, 0, 150), first, second);
        if (levelWins)
        {
            EXPECT_EQ(result, 2) << away;
            EXPECT_TRUE(first == network.FindNodeAt(Vector(-away, -400, 150)) ||
                        first == network.FindNodeAt(Vector(-away, 400, 150)));
        }
        else
        {
            EXPECT_EQ(result, 1) << away;
            EXPECT_EQ(first, network.FindNodeAt(Vector(0, 0, 0)));
            EXPECT_EQ(second, -1);
        }
    }

    // 100 above is no penalty: the node 100 below beats a level street 101
    // away
    EStreetNetwork network;
    network.AddStreet(Lay({{0, 0, 0}, {400, 0, 0}}), false);
    // With the penalty the lower node would score 100 + 1000 = 1100 and lose to 101. It wins, so
    // the height difference must exceed 100 before it is weighed.
    network.AddStreet(Lay({{-101, -400, 100}, {-101, 400, 100}}), true);
    int32_t first = -5;
    int32_t second = -5;
    EXPECT_EQ(FindNearestStreetPoint(network, Vector(0, 0, 100), first, second), 1);
    EXPECT_EQ(first, network.FindNodeAt(Vector(0, 0, 0)));
}
