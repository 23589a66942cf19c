// The local search's container passages: leaving through an end face or
// both ends on the target's side, entering the same way, and the playable
// area that a passage point must not leave.

#include "LocalSearchTestFixture.h"

#include <gtest/gtest.h>

namespace localsearchtest
{
namespace
{

class LocalSearchContainersTest : public LocalSearchTest
{
protected:
    void SetUp() override
    {
        LocalSearchTest::SetUp();
        // a hall 200 long and 100 wide around the origin
        EPrototype* prototype = MakePrototype({envtest::Shape()});
        const OrientedBox hall(Vector(100, 50, 20), Vector(0, 0, 20), kit::Matrix3());
        prototype->SetCollisionBox(&hall);
        mHall = Place(new EObject(prototype), Vector(0, 0, 0));
        mEnv->AddObject(mHall);
    }

    // Expands from "from" (placement there, facing +x) to a node at "to";
    // the passage nodes made, in identifier order.
    std::vector<Node*> Route(const Vector& from, const Vector& to, int32_t flags = 0)
    {
        mTarget = std::make_unique<EPositionTarget>(to);
        Search& search = MakeSearch(*mTarget, flags);
        mFrom = search.CreateNode(from);
        mTo = search.CreateNode(to);
        mFrom->mNeighbours.insert(mTo->mId);
        search.ExpandEdge(mFrom, mTo, At(from, 0.0f, 1), 0, 1, 0.0f, false);
        std::vector<Node*> passages;
        for (const auto& [id, node] : search.GetNodes())
        {
            if (node->mObjectId != Search::kNone)
                passages.push_back(node);
        }
        return passages;
    }

    EObject* mHall = nullptr;
    std::unique_ptr<EPositionTarget> mTarget;
    Node* mFrom = nullptr;
    Node* mTo = nullptr;
};

TEST_F(LocalSearchContainersTest, PassagesOutOfAndIntoTheHall)
{
    // clearance 10 x 1.01 + 5: passages keep 34.9 from the hall's axis
    const float w = 50.0f - 15.1f;
    struct Passage
    {
        int32_t code;
        float x;
        float y;
    };
    struct Case
    {
        const char* what;
        Vector from;
        Vector to;
        std::vector<Passage> passages;
    };
    const Case cases[] = {
        {"out beyond the +x end", Vector(0, 0, 0), Vector(400, 0, 0), {{0, 101.0f, 0.0f}}},
        {"out beyond the -x end, clamped", Vector(0, 0, 0), Vector(-400, 300, 0), {{1, -101.0f, w}}},
        {"out beside, +y", Vector(0, 0, 0), Vector(0, 300, 0), {{2, 101.0f, w}, {3, -101.0f, w}}},
        {"out beside, -y", Vector(50, 0, 0), Vector(50, -300, 0), {{4, 101.0f, -w}, {5, -101.0f, -w}}},
        {"in through the -x end", Vector(-400, 0, 0), Vector(0, 0, 0), {{11, -99.0f, 0.0f}}},
        {"in through the +x end", Vector(400, 10, 0), Vector(0, 10, 0), {{10, 99.0f, 10.0f}}},
        {"in from the side, +y", Vector(0, 300, 0), Vector(0, 0, 0), {{12, 99.0f, w}, {13, -99.0f, w}}},
        {"in from the side, -y", Vector(0, -300, 0), Vector(0, 0, 0), {{14, 99.0f, -w}, {15, -99.0f, -w}}},
    };
    for (const Case& c : cases)
    {
        const std::vector<Node*> passages = Route(c.from, c.to);
        ASSERT_EQ(passages.size(), c.passages.size()) << c.what;
        for (size_t i = 0; i < passages.size(); ++i)
        {
            EXPECT_EQ(passages[i]->mCorner, c.passages[i].code) << c.what;
            EXPECT_EQ(passages[i]->mObjectId, mHall->GetId()) << c.what;
            EXPECT_NEAR(passages[i]->mPosition.x, c.passages[i].x, 1e-3f) << c.what;
            EXPECT_NEAR(passages[i]->mPosition.y, c.passages[i].y, 1e-3f) << c.what;
            EXPECT_NEAR(passages[i]->mPosition.z, kGroundHeight, 1e-3f) << c.what;
            // linked: from -> passage -> to replaces from -> to
            EXPECT_EQ(passages[i]->mNeighbours, ERouterNodeIdSet{mTo->mId}) << c.what;
            EXPECT_EQ(mFrom->mNeighbours.count(passages[i]->mId), 1u) << c.what;
        }
        EXPECT_EQ(mFrom->mNeighbours.count(mTo->mId), 0u) << c.what;
        // the items head for the passages only
        for (const Item& item : PopAll())
            EXPECT_NE(item.mTarget, mTo->mId) << c.what;
    }
}

TEST_F(LocalSearchContainersTest, NoPassageWithinOneHallOrWithDirectRoutes)
{
    struct Case
    {
        const char* what;
        Vector from;
        Vector to;
        int32_t flags;
    };
    const Case cases[] = {
        {"inside the same hall", Vector(-50, 0, 0), Vector(80, 20, 0), 0},
        {"outside, straight past", Vector(-400, 200, 0), Vector(400, 200, 0), 0},
        {"outside, over the hall", Vector(-400, 0, 0), Vector(400, 0, 0), 0},
        {"direct routes only", Vector(0, 0, 0), Vector(400, 0, 0), Search::kFlagDirectOnly},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Route(c.from, c.to, c.flags).empty()) << c.what;
        EXPECT_EQ(mFrom->mNeighbours.count(mTo->mId), 1u) << c.what;
        EXPECT_FALSE(mSearch->GetOpenList().empty()) << c.what;
    }
    // a to node that is itself a passage is taken straight
    const EPositionTarget target(Vector(400, 0, 0));
    Search& search = MakeSearch(target);
    Node* from = search.CreateNode(Vector(0, 0, 0));
    Node* passage = search.CreatePassageNode(Vector(400, 0, 0), 0, mHall->GetId());
    EXPECT_FALSE(search.RouteThroughContainment(from, passage, At(Vector(0, 0, 0), 0.0f, 1), 0, 1, 0.0f));
}

TEST_F(LocalSearchContainersTest, PassagesOutsideThePlayableAreaAreSkipped)
{
    // the area has a slot from the right down to x = 80 between y = 10 and 60
    EPolygon& area = mScene->GetMapBoundary();
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{{-1000, -1000},
                                                                   {1000, -1000},
                                                                   {1000, 10},
                                                                   {80, 10},
                                                                   {80, 60},
                                                                   {1000, 60},
                                                                   {1000, 1000},
                                                                   {-1000, 1000}})
        area.AddPoint(x, y, 0.0f, false);
    ASSERT_TRUE(mScene->GetEffectiveBounds().IsPointInside(0, 0));
    ASSERT_FALSE(mScene->GetEffectiveBounds().IsPointInside(101, 34.9f));

    // the exit at (101, 34.9) lies in the slot: the edge counts as handled
    EXPECT_TRUE(Route(Vector(0, 0, 0), Vector(300, 300, 0)).empty());
    EXPECT_EQ(mFrom->mNeighbours.count(mTo->mId), 1u);
    EXPECT_TRUE(mSearch->GetOpenList().empty());

    // beside: only the passage outside the slot
    const std::vector<Node*> passages = Route(Vector(0, 0, 0), Vector(0, 300, 0));
    ASSERT_EQ(passages.size(), 1u);
    EXPECT_EQ(passages[0]->mCorner, 3);

    // a target outside the area lifts the rule
    const std::vector<Node*> outside = Route(Vector(0, 0, 0), Vector(0, 2000, 0));
    EXPECT_EQ(outside.size(), 2u);
}

} // namespace
} // namespace localsearchtest
