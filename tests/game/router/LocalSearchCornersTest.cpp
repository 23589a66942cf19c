// The local search's obstacle corners and water edges: silhouette corners
// per side, the corner-expansion cells, walking along an outline, concave
// outlines, boats keeping to water, and obstacles that leave the
// environment while the search still names them.

#include "LocalSearchTestFixture.h"
#include "game/router/RouterGeometry.h"

#include <cmath>
#include <gtest/gtest.h>

namespace localsearchtest
{
namespace
{

class LocalSearchCornersTest : public LocalSearchTest
{
protected:
    // A box 40 x 40 centred at (200, 0) in the way of a route from the
    // origin to (400, 0).
    void SetUp() override
    {
        LocalSearchTest::SetUp();
        mBox = PlaceBox(Vector(200, 0, 0), Vector(40, 40, 40));
        mEnv->AddObject(mBox);
        mTargetPoint = std::make_unique<EPositionTarget>(Vector(400, 0, 0));
    }

    ECollisionObject* Obstacle() const { return mEnv->GetCollisionObject(mBox); }

    // A search with a from node at the origin whose edge to a node at
    // (400, 0) a straight item takes.
    Search& Prepare(bool vehicle)
    {
        Search& search = MakeSearch(*mTargetPoint);
        search.SetVehicle(vehicle);
        mFrom = search.CreateNode(Vector(0, 0, 0));
        mTo = search.CreateNode(Vector(400, 0, 0));
        mFrom->mNeighbours.insert(mTo->mId);
        return search;
    }
    Item StraightFrom(const Vector& position, float heading = 0.0f) const
    {
        return Item(At(position, heading, 1), 0, *mFrom, *mTo, 2, 0.0f, 1, *mTargetPoint);
    }
    // The corner nodes of the volume that start a chain.
    std::vector<Node*> FirstCorners(int32_t volumeId) const
    {
        std::vector<Node*> out;
        for (const auto& [id, node] : mSearch->GetNodes())
        {
            if (node->mVolumeId == volumeId && node->mChain == 0)
                out.push_back(node);
        }
        return out;
    }

    EObject* mBox = nullptr;
    std::unique_ptr<EPositionTarget> mTargetPoint;
    Node* mFrom = nullptr;
    Node* mTo = nullptr;
};

TEST_F(LocalSearchCornersTest, BlockedEdgeGetsOneCornerPerSideOncePerCell)
{
    struct Case
    {
        const char* what;
        bool vehicle;
        Vector again; // where the second blocked item starts
        float heading;
        bool newCorners;
    };
    const Case cases[] = {
        {"car, same 80-unit cell", true, Vector(5, 5, 0), 0.1f, false},
        {"car, next cell", true, Vector(85, 0, 0), 0.0f, true},
        {"car, turned heading", true, Vector(0, 0, 0), 0.25f, true},
        {"person, same 4-unit cell", false, Vector(3, 3, 0), 2.0f, false},
        {"person, next cell", false, Vector(4, 0, 0), 0.0f, true},
    };
    for (const Case& c : cases)
    {
        Search& search = Prepare(c.vehicle);
        ECollisionObject* obstacle = Obstacle();
        ASSERT_NE(obstacle, nullptr);
        search.AddObstacleNodes(StraightFrom(Vector(0, 0, 0)), obstacle);
        EXPECT_EQ(mFrom->mNeighbours.count(mTo->mId), 0u) << c.what;
        const std::vector<Node*> corners = FirstCorners(obstacle->GetId());
        ASSERT_EQ(corners.size(), 2u) << c.what;
        EXPECT_NE(corners[0]->mSide, corners[1]->mSide) << c.what;
        for (const Node* node : corners)
        {
            // beside the box, pushed out by the clearance, on the ground
            EXPECT_GT(std::fabs(node->mPosition.y), 20.0f + 10.0f) << c.what;
            EXPECT_NEAR(node->mPosition.x, 180.0f - 15.1f, 0.5f) << c.what;
            EXPECT_EQ(mFrom->mNeighbours.count(node->mId), 1u) << c.what;
            EXPECT_EQ(search.GetCornerNodes().count(node->GetKey()), 1u) << c.what;
            // on to the to node, directly or along the outline's next corner
            const Node* onward = node;
            if (node->mNeighbours.count(mTo->mId) == 0)
            {
                ASSERT_EQ(node->mNeighbours.size(), 1u) << c.what;
                onward = search.GetNode(*node->mNeighbours.begin());
                EXPECT_EQ(onward->mChain, 1) << c.what;
                EXPECT_EQ(onward->mSide, node->mSide) << c.what;
            }
            EXPECT_EQ(onward->mNeighbours.count(mTo->mId), 1u) << c.what;
        }
        EXPECT_FALSE(search.GetOpenList().empty()) << c.what;

        mFrom->mNeighbours.insert(mTo->mId);
        search.AddObstacleNodes(StraightFrom(c.again, c.heading), obstacle);
        EXPECT_EQ(FirstCorners(obstacle->GetId()).size(), c.newCorners ? 4u : 2u) << c.what;
    }
}

TEST_F(LocalSearchCornersTest, ReachedOrKnownCornersAreNotLinkedAgain)
{
    Search& search = Prepare(true);
    const int32_t volumeId = Obstacle()->GetId();
    const Item item = StraightFrom(Vector(0, 0, 0));

    Node* reached = search.CreateCornerNode(volumeId, 0, 2, Vector(180, -40, 0));
    search.GetReached().insert(reached->GetKey());
    EXPECT_FALSE(search.LinkCornerNode(item, reached, mFrom, mTo));
    EXPECT_EQ(mFrom->mNeighbours.count(reached->mId), 0u);

    Node* fresh = search.CreateCornerNode(volumeId, 1, 3, Vector(180, 40, 0));
    EXPECT_TRUE(search.LinkCornerNode(item, fresh, mFrom, mTo));
    EXPECT_FALSE(search.LinkCornerNode(item, fresh, mFrom, mTo));

    // a blocked edge whose silhouette corners were both reached adds none
    Search& again = Prepare(true);
    for (int32_t corner = 0; corner < 4; ++corner)
        for (uint8_t side = 0; side < 2; ++side)
            again.GetReached().insert(Search::NodeKey{volumeId, corner, side, Search::kNone});
    again.AddObstacleNodes(StraightFrom(Vector(0, 0, 0)), Obstacle());
    EXPECT_TRUE(mFrom->mNeighbours.empty());
    EXPECT_TRUE(again.GetOpenList().empty());
}

TEST_F(LocalSearchCornersTest, OutlineWalkGoesOnOneCornerAndStopsAtTheLastIndex)
{
    ECollisionObject* obstacle = Obstacle();
    const int32_t count = obstacle->GetFootprint().GetVertexCount();
    ASSERT_EQ(count, 4);
    for (const int32_t chain : {0, 1, 2, 3})
    {
        Search& search = Prepare(true);
        // the from node stands beside corner 0, walking towards index 1
        Node* corner = search.CreateChainedCornerNode(obstacle->GetId(), 0, 0, chain,
                                                      obstacle->GetFootprint().GetVertex(0));
        corner->mNeighbours.insert(mTo->mId);
        mFrom = corner;
        const size_t before = search.GetNodes().size();
        search.AddObstacleNodes(StraightFrom(corner->mPosition), obstacle);
        if (chain == count - 1)
        {
            EXPECT_EQ(search.GetNodes().size(), before) << chain;
            continue;
        }
        bool walked = false;
        for (const int32_t id : corner->mNeighbours)
        {
            const Node* next = search.GetNode(id);
            if (next->mVolumeId == obstacle->GetId() && next->mCorner == 1 && next->mChain == chain + 1)
                walked = true;
        }
        EXPECT_TRUE(walked) << chain;
    }
}

TEST_F(LocalSearchCornersTest, ConcaveOutlineGetsNodesAtItsNearestCorner)
{
    // an L: corner 5 at (100, 0) is the nearest to the start, not a tangent
    const TestPrism l({Vector(100, -50, 0), Vector(200, -50, 0), Vector(200, 50, 0), Vector(150, 50, 0),
                       Vector(150, 0, 0), Vector(100, 0, 0)},
                      {});
    ASSERT_TRUE(l.IsConcave());
    Search& search = Prepare(false);
    search.AddObstacleNodes(StraightFrom(Vector(0, 0, 0)), const_cast<TestPrism*>(&l));
    std::set<std::pair<int32_t, int32_t>> made; // corner, side
    for (const Node* node : FirstCorners(l.GetId()))
        made.insert({node->mCorner, node->mSide});
    // the two tangents (3 on one side, 0 on the other) and the nearest
    EXPECT_EQ(made, (std::set<std::pair<int32_t, int32_t>>{{0, 0}, {3, 1}, {5, 1}}));
}

TEST_F(LocalSearchCornersTest, BoatsKeepMoreThanHalfOnWater)
{
    const TestPrism water(
        {Vector(-500, -500, 0), Vector(500, -500, 0), Vector(500, 500, 0), Vector(-500, 500, 0)},
        {{kCar, 0.0f}, {kBoat, 1.0f}});
    const TestPrism land(
        {Vector(500, -500, 0), Vector(900, -500, 0), Vector(900, 500, 0), Vector(500, 500, 0)},
        {{kCar, 1.0f}, {kBoat, 1.0f}});
    const EVolumeSet candidates = {const_cast<TestPrism*>(&water), const_cast<TestPrism*>(&land)};
    struct Case
    {
        const char* what;
        Vector centre;
        float turn;
        int32_t flags;
        bool passes;
        size_t nodes;
    };
    const Case cases[] = {
        {"all wet", Vector(0, 0, 0), 0.0f, 0, true, 0},
        {"three of four wet", Vector(470, 0, 0), kBLPi / 4, 0, true, 0},
        {"exactly half wet", Vector(480, 0, 0), 0.0f, 0, false, 3},
        {"exactly half, direct only", Vector(480, 0, 0), 0.0f, Search::kFlagDirectOnly, false, 0},
        {"all dry", Vector(700, 0, 0), 0.0f, 0, false, 0},
    };
    for (const Case& c : cases)
    {
        Search& search = MakeSearch(*mTargetPoint, c.flags);
        search.SetMovementClass(kBoat);
        search.SetWaterVolumeId(water.GetId());
        mFrom = search.CreateNode(Vector(0, 0, 0));
        mTo = search.CreateNode(Vector(400, 0, 0));
        ECollisionBox boat(Vector(40, 10, 5), c.centre, envtest::TurnZ(c.turn), Vector(0, 0, 0),
                           kit::Matrix3(), nullptr, false);
        const Item item = StraightFrom(Vector(0, 0, 0));
        EXPECT_EQ(search.WaterCheck(item, boat, candidates), c.passes) << c.what;
        // the nodes linked from the item's start (the manoeuvres towards
        // them may add fallback nodes of their own)
        std::vector<Node*> added;
        for (const int32_t id : mFrom->mNeighbours)
        {
            Node* node = search.GetNode(id);
            if (node->mVolumeId == water.GetId())
                added.push_back(node);
        }
        ASSERT_EQ(added.size(), c.nodes) << c.what;
        for (const Node* node : added)
        {
            // just inside the water's corners, linked from the item's start
            EXPECT_LT(std::fabs(node->mPosition.x), 500.0f) << c.what;
            EXPECT_LT(std::fabs(node->mPosition.y), 500.0f) << c.what;
            EXPECT_NEAR(std::fabs(node->mPosition.x), 500.0f - 15.1f, 0.5f) << c.what;
            EXPECT_EQ(node->mChain, 1) << c.what;
        }
        // the same cell adds nothing more
        const size_t nodes = search.GetNodes().size();
        if (c.nodes > 0)
        {
            EXPECT_FALSE(search.WaterCheck(item, boat, candidates)) << c.what;
        }
        EXPECT_EQ(search.GetNodes().size(), nodes) << c.what;
    }
}

TEST_F(LocalSearchCornersTest, CornerNodesOutliveTheirObstacle)
{
    Search& search = Prepare(true);
    const int32_t oldId = Obstacle()->GetId();
    search.AddObstacleNodes(StraightFrom(Vector(0, 0, 0)), Obstacle());
    const std::vector<Node*> corners = FirstCorners(oldId);
    ASSERT_EQ(corners.size(), 2u);

    // the box leaves the environment: its nodes are plain points now
    mEnv->RemoveObject(mBox);
    ASSERT_EQ(mEnv->GetVolumeById(oldId), nullptr);
    const auto chained = [&]
    {
        size_t n = 0;
        for (const auto& [id, node] : search.GetNodes())
            n += node->mVolumeId == oldId && node->mChain > 0 ? 1 : 0;
        return n;
    };
    Node* stale = search.CreateChainedCornerNode(oldId, 0, 1, 0, Vector(230, -40, 0));
    const size_t before = chained();
    EXPECT_TRUE(search.LinkCornerNode(StraightFrom(Vector(0, 0, 0)), stale, mFrom, mTo));
    // no further corner: one target node and the to node as neighbours
    EXPECT_EQ(chained(), before);
    EXPECT_EQ(stale->mNeighbours.size(), 2u);
    EXPECT_EQ(stale->mNeighbours.count(mTo->mId), 1u);
    // expanding towards a node beside the gone box treats it as no volume
    search.ExpandEdge(mFrom, corners[0], At(Vector(0, 0, 0), 1.0f, 1), 0, 1, 0.0f, false);

    // registered again under a new identifier: blocked from a stale corner
    // node, the new volume is seen from that node as an obstacle of its own
    mEnv->AddObject(mBox);
    ECollisionObject* renewed = Obstacle();
    ASSERT_NE(renewed, nullptr);
    EXPECT_NE(renewed->GetId(), oldId);
    Node* corner = corners[0];
    corner->mNeighbours.insert(mTo->mId);
    const Item fromCorner(At(corner->mPosition, 0.0f, 1), 3, *corner, *mTo, 3, 100.0f, 1, *mTargetPoint);
    search.AddObstacleNodes(fromCorner, renewed);
    EXPECT_EQ(corner->mNeighbours.count(mTo->mId), 0u);
    EXPECT_FALSE(FirstCorners(renewed->GetId()).empty());
}

TEST_F(LocalSearchCornersTest, FollowingTheOutlineShiftsTheNextCornerSideways)
{
    Search& search = Prepare(true);
    ECollisionObject* obstacle = Obstacle();
    const ERouterPolygon& outline = obstacle->GetFootprint();
    search.AddObstacleNodes(StraightFrom(Vector(0, 0, 0)), obstacle);
    int32_t followed = 0;
    for (const Node* node : FirstCorners(obstacle->GetId()))
    {
        if (node->mNeighbours.count(mTo->mId) != 0)
            continue;
        const Node* next = search.GetNode(*node->mNeighbours.begin());
        ++followed;
        // the from node lies behind the first corner as seen along the
        // edge, so the next node moves: k x perp(E) with E between the two
        // corner points
        const Vector p = outline.GetOffsetCorner(node->mCorner, search.GetClearance(), true);
        const Vector q = outline.GetOffsetCorner(next->mCorner, search.GetClearance(), true);
        ASSERT_TRUE(IsBehindSegmentStart(outline.GetVertex(node->mCorner), outline.GetVertex(next->mCorner),
                                         mFrom->mPosition));
        EXPECT_NEAR(node->mPosition.x, p.x, 1e-3f);
        EXPECT_NEAR(node->mPosition.y, p.y, 1e-3f);
        const Vector e = q - p;
        const float a = std::min(125.0f, e.Length() / 2.0f);
        const float t =
            std::sin(AngleDifference(HeadingFromVector(e), HeadingFromVector(p - mFrom->mPosition)));
        const float k = t * a * 0.5f / e.Length();
        const Vector offset = Vector(-e.y, e.x, 0.0f) * k;
        const Vector want = node->mSide == 1 ? q + offset : q - offset;
        EXPECT_NEAR(next->mPosition.x, want.x, 1e-3f);
        EXPECT_NEAR(next->mPosition.y, want.y, 1e-3f);
        // and it moves away from the box
        EXPECT_GT(std::fabs(next->mPosition.y), std::fabs(q.y));
        EXPECT_EQ(search.GetCornerNodes().count(next->GetKey()), 1u);
    }
    EXPECT_EQ(followed, 2);
}

TEST_F(LocalSearchCornersTest, CornersOutsideThePlayableAreaAreSkipped)
{
    // the area ends at y = 30: the upper corner point (y about 35) is out
    EPolygon& area = mScene->GetMapBoundary();
    for (const auto& [x, y] :
         std::vector<std::pair<float, float>>{{-1000, -1000}, {1000, -1000}, {1000, 30}, {-1000, 30}})
        area.AddPoint(x, y, 0.0f, false);
    Search& search = Prepare(true);
    search.AddObstacleNodes(StraightFrom(Vector(0, 0, 0)), Obstacle());
    const std::vector<Node*> corners = FirstCorners(Obstacle()->GetId());
    ASSERT_EQ(corners.size(), 1u);
    EXPECT_LT(corners[0]->mPosition.y, 0.0f);

    // a target outside the area lifts the rule
    mTargetPoint = std::make_unique<EPositionTarget>(Vector(400, 0, 0));
    Search& outside = Prepare(true);
    mTo->mPosition = Vector(400, 2000, 0);
    outside.AddObstacleNodes(StraightFrom(Vector(0, 0, 0)), Obstacle());
    EXPECT_EQ(FirstCorners(Obstacle()->GetId()).size(), 2u);
}

TEST_F(LocalSearchCornersTest, StartInsideTheOutlineTakesTheCornersBehindItNearestTheTarget)
{
    // from within the box no corner is a tangent: the two corners behind
    // the start as seen towards the to node are taken instead
    Search& search = Prepare(true);
    mFrom->mPosition = Vector(205, 5, 0);
    search.AddObstacleNodes(StraightFrom(Vector(205, 5, 0)), Obstacle());
    // (the manoeuvres towards them, so close to the box, add fallback
    // nodes of their own; only the linked corners count here)
    std::vector<const Node*> corners;
    for (const int32_t id : mFrom->mNeighbours)
        corners.push_back(search.GetNode(id));
    ASSERT_EQ(corners.size(), 2u);
    std::set<int32_t> sides;
    for (const Node* node : corners)
    {
        EXPECT_LT(node->mPosition.x, 180.0f);
        sides.insert(node->mSide);
    }
    EXPECT_EQ(sides.size(), 2u);
}

} // namespace
} // namespace localsearchtest
