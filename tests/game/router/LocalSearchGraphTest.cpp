// The local search's graph: node identifiers, keys, recycled node blocks
// and the connection of a node to the target positions.

#include "LocalSearchTestFixture.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPersonPrototype.h"

#include <gtest/gtest.h>

namespace localsearchtest
{
namespace
{

// Builds small graphs by calling the search's node functions directly and inspects the nodes,
// without driving any item. The identifier counter and the list of free node blocks belong to the
// class rather than to one search, so their checks are relative to values read during the test.
// Nodes refer to their neighbours by identifier, so the connection tests call ConnectToTargets and
// then look the goal up again with GetNode. The person test also changes a global setting, which
// it must put back.
class LocalSearchGraphTest : public LocalSearchTest
{
protected:
    // outlives the scene's persons
    std::unique_ptr<EPersonPrototype> mPersonPrototype;
};

TEST_F(LocalSearchGraphTest, IdentifiersCountOnAcrossSearchesAndBlocksAreRecycled)
{
    const EPositionTarget target(Vector(500, 0, 0));
    // Searches built earlier in the same process may already have moved the counter, so the
    // identifiers below are expected relative to this value.
    const int32_t before = Search::GetNodeIdCounter();
    {
        // The inner scope matters: the search has to be destroyed, handing back its two blocks,
        // before the free count is read.
        Search first(nullptr, Vector(0, 0, 0), kit::Matrix3(), &target, 0);
        EXPECT_EQ(first.CreateNode(Vector(1, 0, 0))->mId, before + 1);
        EXPECT_EQ(first.CreateHeadingNode(Vector(2, 0, 0), 1.0f)->mId, before + 2);
        EXPECT_EQ(first.GetNodes().size(), 2u);
    }
    // the blocks went back to the free list; the counter never goes back
    const size_t free = Search::GetFreeNodeBlockCount();
    // A lower bound, because blocks left by earlier searches may be on the list too.
    EXPECT_GE(free, 2u);
    Search second(nullptr, Vector(0, 0, 0), kit::Matrix3(), &target, 0);
    Node* node = second.CreatePassageNode(Vector(3, 0, 0), 12, 44);
    EXPECT_EQ(node->mId, before + 3);
    // One new node takes exactly one block from the list, so reuse shows as a drop of one and not
    // as a fresh allocation.
    EXPECT_EQ(Search::GetFreeNodeBlockCount(), free - 1);
    EXPECT_EQ(second.GetNode(before + 3), node);
    // The counter is shared but the lookup is not: a node of the first search is unknown to the
    // second.
    EXPECT_EQ(second.GetNode(before + 1), nullptr);
    second.ReleaseNodes();
    EXPECT_TRUE(second.GetNodes().empty());
    EXPECT_EQ(Search::GetFreeNodeBlockCount(), free);
}

TEST_F(LocalSearchGraphTest, KeysOrderByVolumeCornerSideObjectAndStartSharesWithTargets)
{
    const EPositionTarget target(Vector(500, 0, 0));
    Search& search = MakeSearch(target);
    const Node* start = search.CreateStartNode();
    const Node* goal = search.CreateHeadingNode(Vector(500, 0, 0), 2.0f);
    // Start and goal differ in position and only the goal was given a heading, yet their keys are
    // equal: neither takes part in the key.
    EXPECT_EQ(start->GetKey(), goal->GetKey());
    EXPECT_EQ(start->GetKey(), (Search::NodeKey{Search::kNone, -1, 0, Search::kNone}));
    const Node* passage = search.CreatePassageNode(Vector(0, 0, 0), 2, 17);
    EXPECT_EQ(passage->GetKey(), (Search::NodeKey{Search::kNone, 2, 0, 17}));
    const Node* corner = search.CreateChainedCornerNode(33, 1, 4, 2, Vector(5, 6, 7));
    // The creating call takes the side before the corner, while the key holds the corner first:
    // arguments 33, 1, 4 become 33, 4, 1. The chain number 2 stays out of the key.
    EXPECT_EQ(corner->GetKey(), (Search::NodeKey{33, 4, 1, Search::kNone}));
    EXPECT_EQ(corner->mChain, 2);

    // Neighbouring entries let one field decide at a time. For example, 3, 0, 1 comes before 3, 1,
    // 0, so the corner outweighs the side, and entries without a volume come before volume 3.
    const std::vector<Search::NodeKey> ascending = {
        {Search::kNone, -1, 0, Search::kNone},
        {Search::kNone, 2, 0, 5},
        {Search::kNone, 2, 0, 17},
        {3, 0, 1, Search::kNone},
        {3, 1, 0, Search::kNone},
        {3, 1, 1, Search::kNone},
        {40, 0, 0, Search::kNone},
    };
    for (size_t i = 0; i + 1 < ascending.size(); ++i)
    {
        // Testing both directions also catches a comparison that calls two different keys equal.
        EXPECT_TRUE(ascending[i] < ascending[i + 1]) << i;
        EXPECT_FALSE(ascending[i + 1] < ascending[i]) << i;
    }
}

TEST_F(LocalSearchGraphTest, ConnectToTargetsPerKind)
{
    // a point with a heading: one heading node; expanded from the start
    const EPositionTarget point(Vector(400, 0, 0), 0.0f);
    Search& search = MakeSearch(point);
    Node* start = search.CreateStartNode();
    search.ConnectToTargets(start, true);
    ASSERT_EQ(start->mNeighbours.size(), 1u);
    const Node* goal = search.GetNode(*start->mNeighbours.begin());
    EXPECT_TRUE(goal->mHasHeading);
    EXPECT_FLOAT_EQ(goal->mHeading, 0.0f);
    EXPECT_FLOAT_EQ(goal->mPosition.x, 400.0f);
    const std::vector<Item> items = PopAll();
    ASSERT_EQ(Labels(items), "S1");
    EXPECT_EQ(items[0].mDepth, 2);
    EXPECT_EQ(items[0].mParentMove, 0);
    EXPECT_FLOAT_EQ(items[0].mCostBefore, 0.0f);
    // The 400 is the distance to the target and is added to a fixed 1000; mCostBefore stays 0
    // because no move precedes the item.
    EXPECT_FLOAT_EQ(items[0].mCost, 1000.0f + 400.0f);

    // several points, without expansion: plain nodes, nothing queued
    const EMultiPositionTarget many({Vector(100, 0, 0), Vector(0, 100, 0)});
    Search& multi = MakeSearch(many);
    Node* from = multi.CreateStartNode();
    multi.ConnectToTargets(from, false);
    ASSERT_EQ(from->mNeighbours.size(), 2u);
    for (const int32_t id : from->mNeighbours)
        EXPECT_FALSE(multi.GetNode(id)->mHasHeading);
    EXPECT_TRUE(multi.GetOpenList().empty());

    // a sphere: its approach point from the node
    const ESphereTarget sphere(Vector(1000, 0, 0), 100.0f);
    Search& round = MakeSearch(sphere);
    Node* node = round.CreateNode(Vector(0, 0, 0));
    round.ConnectToTargets(node, false);
    ASSERT_EQ(node->mNeighbours.size(), 1u);
    // The approach point depends on where the node lies, so the target is asked with that node's
    // position.
    const Vector approach = sphere.GetApproachPoint(Vector(0, 0, 0), 10.0f);
    EXPECT_FLOAT_EQ(round.GetNode(*node->mNeighbours.begin())->mPosition.x, approach.x);
}

TEST_F(LocalSearchGraphTest, ObjectTargetsFaceTheObjectOrAwayFromIt)
{
    EObject* object = PlaceBox(Vector(600, 300, 0), Vector(20, 20, 20));
    struct Case
    {
        int32_t mode;
        bool hasHeading;
        bool facing;
    };
    for (const Case c :
         {Case{ERouteTarget::kHeadingNone, false, false}, Case{ERouteTarget::kHeadingFaceTarget, true, true},
          Case{ERouteTarget::kHeadingFaceAway, true, false}})
    {
        const EObjectTarget target(object, 50.0f, c.mode);
        Search& search = MakeSearch(target);
        Node* node = search.CreateNode(Vector(0, 0, 0));
        search.ConnectToTargets(node, false);
        ASSERT_EQ(node->mNeighbours.size(), 1u) << c.mode;
        const Node* goal = search.GetNode(*node->mNeighbours.begin());
        const Vector approach = target.GetApproachPoint(Vector(0, 0, 0), 10.0f);
        EXPECT_NEAR(goal->mPosition.x, approach.x, 1e-3f) << c.mode;
        EXPECT_NEAR(goal->mPosition.y, approach.y, 1e-3f) << c.mode;
        EXPECT_EQ(goal->mHasHeading != 0, c.hasHeading) << c.mode;
        if (c.hasHeading)
        {
            // Runs from the approach point to the object; negating it gives the heading half a
            // turn round, for facing away.
            const Vector towards = *target.GetPosition(0) - approach;
            EXPECT_NEAR(goal->mHeading, HeadingFromVector(c.facing ? towards : -towards), 1e-5f) << c.mode;
        }
    }
}

TEST_F(LocalSearchGraphTest, PersonsTurnOnTheSpotAndNeverReverse)
{
    mPersonPrototype =
        std::make_unique<EPersonPrototype>(BLWString(), BLWString(u"man"), BLWString(u"man.k7p"));
    EPerson* person = Place(new EPerson(mPersonPrototype.get()), Vector(0, 0, 0));
    const EPositionTarget target(Vector(500, 0, 0));
    struct Case
    {
        int32_t flags;
        bool personCurves;
        bool curve;
    };
    // The third case shows that the flag wins: curves stay off although the setting allows them.
    for (const Case c :
         {Case{0, true, true}, Case{0, false, false}, Case{Search::kFlagNoCurves, true, false}})
    {
        k7_rf_personusecurve.SetBool(c.personCurves);
        const Search search(person, Vector(0, 0, 0), kit::Matrix3(), &target, c.flags);
        EXPECT_TRUE(search.MayTurnOnSpot());
        EXPECT_FALSE(search.MayReverse());
        EXPECT_FALSE(search.TriesAlternatives());
        EXPECT_EQ(search.MayCurve(), c.curve);
        EXPECT_FLOAT_EQ(search.GetManoeuvreLength(), 80.0f);
    }
    // The setting outlives this test, and the second case turned it off.
    k7_rf_personusecurve.SetBool(true);
}

} // namespace
} // namespace localsearchtest
