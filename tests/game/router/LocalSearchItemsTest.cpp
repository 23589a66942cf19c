// The local search's items: costs and priorities, the open list's order,
// and which manoeuvres ExpandEdge offers per kind of mover.

#include "LocalSearchTestFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace localsearchtest
{
namespace
{

class LocalSearchItemsTest : public LocalSearchTest
{
};

TEST_F(LocalSearchItemsTest, StraightItemsPayPenaltyAndBackFactorByDirectionAsPassed)
{
    const EPositionTarget target(Vector(1000, 0, 0));
    Search& search = MakeSearch(target);
    Node* from = search.CreateNode(Vector(0, 0, 0));
    Node* to = search.CreateNode(Vector(300, 400, 50));
    // the length runs from the from node, not from the placement, in 2-D
    const Search::Placement forward = At(Vector(-100, 0, 0), 0.0f, Search::kDirectionForward);
    const float h = target.GetHeuristic(to->mPosition);

    const Item ahead(forward, 7, *from, *to, 3, 10.0f, Search::kDirectionForward, target);
    EXPECT_EQ(ahead.mType, Search::kItemStraight);
    EXPECT_FLOAT_EQ(ahead.mCost, 10.0f + 500.0f);
    EXPECT_FLOAT_EQ(ahead.mPriority, ahead.mCost + 1.5f * h);
    EXPECT_EQ(ahead.mParentMove, 7);
    EXPECT_EQ(ahead.mStart, from->mId);
    EXPECT_EQ(ahead.mTarget, to->mId);
    EXPECT_EQ(ahead.mDepth, 3);

    const Item back(forward, 7, *from, *to, 3, 10.0f, Search::kDirectionBackward, target);
    EXPECT_FLOAT_EQ(back.mCost, 10.0f + 1000.0f + 2.0f * 500.0f);

    // from the start placement (direction 0) every first manoeuvre changes
    const Item first(At(Vector(0, 0, 0), 0.0f, Search::kDirectionNone), 0, *from, *to, 2, 0.0f,
                     Search::kDirectionForward, target);
    EXPECT_FLOAT_EQ(first.mCost, 1000.0f + 500.0f);

    // a fallback pays the penalty and the back factor even going forward
    const Item fallback(forward, 7, *from, *to, 3, 10.0f,
                        static_cast<uint8_t>(Search::kDirectionForward + Search::kFallbackMark), target);
    EXPECT_EQ(fallback.mType, Search::kItemFallback);
    EXPECT_EQ(fallback.mDirection, Search::kDirectionForward);
    EXPECT_FLOAT_EQ(fallback.mCost, 10.0f + 1000.0f + 2.0f * 500.0f);
    EXPECT_FLOAT_EQ(fallback.mPriority, (fallback.mCost + 1.5f * h + 10000.0f) * 4.0f);
    EXPECT_GE(fallback.mPriority, ahead.mPriority + 40000.0f);
}

TEST_F(LocalSearchItemsTest, CurveItemsCostTheirCurvesAndTwoCurvesWeighFourfold)
{
    const EPositionTarget target(Vector(1000, 0, 0));
    Search& search = MakeSearch(target);
    Node* from = search.CreateNode(Vector(0, 0, 0));
    Node* to = search.CreateNode(Vector(200, 0, 0));
    ERouterCurve c1;
    c1.SetLine(Vector(0, 0, 0), Vector(50, 0, 0), Vector(100, 0, 0));
    ERouterCurve c2;
    c2.SetLine(Vector(100, 0, 0), Vector(120, 0, 0), Vector(140, 0, 0));
    ASSERT_NEAR(c1.GetLength(), 100.0f, 0.01f);
    ASSERT_NEAR(c2.GetLength(), 40.0f, 0.01f);
    const Search::Placement forward = At(Vector(0, 0, 0), 0.0f, Search::kDirectionForward);
    const float h = target.GetHeuristic(to->mPosition);

    const Item curve(forward, 0, *from, *to, 2, 5.0f, Search::kDirectionForward, target, c1);
    EXPECT_EQ(curve.mType, Search::kItemCurve);
    EXPECT_NEAR(curve.mCost, 5.0f + 100.0f, 0.01f);
    const Item backCurve(forward, 0, *from, *to, 2, 5.0f, Search::kDirectionBackward, target, c1);
    EXPECT_NEAR(backCurve.mCost, 5.0f + 1000.0f + 200.0f, 0.01f);

    // forward first: the second curve runs backwards at the back factor
    const Item twoForward(forward, 0, *from, *to, 2, 5.0f, Search::kDirectionForward, target, c1, c2);
    EXPECT_EQ(twoForward.mType, Search::kItemTwoCurves);
    EXPECT_NEAR(twoForward.mCost, 5.0f + 100.0f + 1000.0f + 80.0f, 0.01f);
    EXPECT_NEAR(twoForward.mPriority, (twoForward.mCost + 1.5f * h) * 4.0f, 0.1f);
    // backward first: the first curve pays the factor, the second not
    const Item twoBack(forward, 0, *from, *to, 2, 5.0f, Search::kDirectionBackward, target, c1, c2);
    EXPECT_NEAR(twoBack.mCost, 5.0f + 1000.0f + 200.0f + 1000.0f + 40.0f, 0.01f);
}

TEST_F(LocalSearchItemsTest, OpenListGivesSmallestPriorityFirst)
{
    const EPositionTarget target(Vector(0, 0, 0));
    Search& search = MakeSearch(target);
    Item item;
    EXPECT_FALSE(search.PopItem(item));
    for (const float priority : {50.0f, 10.0f, 70.0f, 10.0f, 30.0f, 90.0f, 20.0f, 60.0f})
    {
        item.mPriority = priority;
        search.PushItem(item);
    }
    std::vector<float> order;
    for (const Item& popped : PopAll())
        order.push_back(popped.mPriority);
    EXPECT_EQ(order, (std::vector<float>{10, 10, 20, 30, 50, 60, 70, 90}));
}

// Which items ExpandEdge offers from a forward placement at the origin
// facing +x towards a node 400 away, per mover.
struct Generation
{
    const char* what;
    float bearing;      // direction of the node from the origin
    bool hasHeading;    // the node requires an arrival heading
    float heading;      // that heading
    const char* car;    // reverses, curves, tries alternatives
    const char* person; // turns on the spot, curves, never reverses
};

TEST_F(LocalSearchItemsTest, GenerationPerCapabilityAndAngle)
{
    const float pi = kBLPi;
    const Generation cases[] = {
        {"ahead", 0.0f, false, 0.0f, "S1", "S1"},
        {"ahead, same heading", 0.0f, true, 0.0f, "S1", "S1"},
        {"ahead, quarter turn", 0.0f, true, pi / 2, "C1 T1", "C1"},
        {"ahead, turned round", 0.0f, true, pi, "T1", ""},
        {"behind", pi, false, 0.0f, "S2 T2 T2", "C1 C1 S1+"},
        {"behind, same heading", pi, true, 0.0f, "S2", "C1 C1 S1+"},
        {"behind, quarter turn", pi, true, pi / 2, "C2 T2", "C1 C1 S1+"},
        {"behind, turned round", pi, true, pi, "T1", "C1 C1 S1+"},
        {"nearly behind", pi - 0.06f, false, 0.0f, "C1 C2 F1 F2 T1 T2", "C1 S1+"},
        {"nearly behind, small turn", pi - 0.06f, true, 0.3f, "C2 T2", "S1+"},
        {"nearly behind, turned round", pi - 0.06f, true, pi - 0.06f, "C1 C2 T2", "C1"},
        {"left, ahead, wide", 1.0f, false, 0.0f, "C1 C2 F1 F2 T1 T2", "C1 S1+"},
        {"left, ahead, narrow", 0.3f, false, 0.0f, "C1 F1 F2 T1 T2", "C1 S1+"},
        {"left, ahead, small turn", 1.0f, true, 0.5f, "C1 T1", "C1"},
        {"right, behind, wide", 4.0f, false, 0.0f, "C1 C2 F1 F2 T1 T2", "C1 S1+"},
    };
    const EPositionTarget target(Vector(5000, 0, 0));
    for (const Generation& c : cases)
    {
        for (const bool person : {false, true})
        {
            Search& search = MakeSearch(target);
            if (person)
            {
                search.SetCapabilities(false, true, true, false);
                search.SetManoeuvreLength(80.0f);
            }
            Node* from = search.CreateNode(Vector(0, 0, 0));
            const Vector end = VectorFromHeading(c.bearing) * 400.0f;
            Node* to = c.hasHeading ? search.CreateHeadingNode(end, c.heading) : search.CreateNode(end);
            search.ExpandEdge(from, to, At(Vector(0, 0, 0), 0.0f, Search::kDirectionForward), 4, 3, 0.0f,
                              false);
            const std::vector<Item> items = PopAll();
            EXPECT_EQ(Labels(items), person ? c.person : c.car)
                << c.what << (person ? " (person)" : " (car)");
            for (const Item& item : items)
            {
                EXPECT_EQ(item.mDepth, 4) << c.what;
                EXPECT_EQ(item.mParentMove, 4) << c.what;
                // a person turning on the spot pays 200 first
                if (item.mType == Search::kItemStraight && item.mCostBefore > 0.0f)
                {
                    EXPECT_FLOAT_EQ(item.mCostBefore, 200.0f) << c.what;
                    EXPECT_NEAR(item.mStartPlacement.mHeading, HeadingFromVector(end), 1e-5f) << c.what;
                }
                // every curve ends on the node
                const ERouterCurve& last = item.mType == Search::kItemTwoCurves ? item.mCurve2 : item.mCurve1;
                if (item.mType == Search::kItemCurve || item.mType == Search::kItemTwoCurves)
                {
                    const Vector reached = last.GetPoint(1.0f);
                    EXPECT_NEAR(reached.x, end.x, 0.01f) << c.what;
                    EXPECT_NEAR(reached.y, end.y, 0.01f) << c.what;
                }
            }
        }
    }
}

TEST_F(LocalSearchItemsTest, ShortArmsAlternativesAndFallbackCalls)
{
    const EPositionTarget target(Vector(5000, 0, 0));
    Search& search = MakeSearch(target);
    Node* from = search.CreateNode(Vector(0, 0, 0));
    // a node on the placement: no arm, nothing
    Node* here = search.CreateNode(Vector(0, 0, 0));
    search.ExpandEdge(from, here, At(Vector(0, 0, 0), 0.0f, 1), 0, 1, 0.0f, false);
    EXPECT_TRUE(search.GetOpenList().empty());

    // a fallback call offers no alternatives
    Node* behind = search.CreateNode(Vector(-400, 0, 0));
    search.ExpandEdge(from, behind, At(Vector(0, 0, 0), 0.0f, 1), 0, 1, 0.0f, true);
    EXPECT_EQ(Labels(PopAll()), "S2");

    // the arm is half the distance when that is shorter than half the
    // manoeuvre length: the reverse curve's second point lies 30 behind
    Node* close = search.CreateHeadingNode(Vector(-60, 0, 0), kBLPi / 2);
    search.ExpandEdge(from, close, At(Vector(0, 0, 0), 0.0f, 1), 0, 1, 0.0f, true);
    const std::vector<Item> items = PopAll();
    ASSERT_EQ(Labels(items), "C2");
    EXPECT_NEAR(items[0].mCurve1.GetControlPoint(1).x, -30.0f, 1e-4f);

    // request flag 0x1000 stops reversing
    const EPositionTarget target2(Vector(5000, 0, 0));
    Search& noReverse = MakeSearch(target2, Search::kFlagNoReverse);
    EXPECT_FALSE(noReverse.MayReverse());
    EXPECT_TRUE(noReverse.TriesAlternatives());
    // an object that is no vehicle: the manoeuvre length of persons
    k7_rf_bop.SetFloat(64.0f);
    const Search plain(nullptr, Vector(0, 0, 0), kit::Matrix3(), &target2, 0);
    k7_rf_bop.SetFloat(80.0f);
    EXPECT_FLOAT_EQ(plain.GetManoeuvreLength(), 64.0f);
    EXPECT_FALSE(plain.MayTurnOnSpot());
    Search& direct = MakeSearch(target2, Search::kFlagDirectOnly | Search::kFlagNoCurves);
    EXPECT_FALSE(direct.TriesAlternatives());
    EXPECT_FALSE(direct.MayCurve());
    EXPECT_TRUE(direct.MayReverse());
}

TEST_F(LocalSearchItemsTest, AuxiliaryFallbackNodesAreMadeOncePerCell)
{
    const EPositionTarget target(Vector(5000, 0, 0));
    Search& search = MakeSearch(target);
    search.SetVehicle(true);
    Node* from = search.CreateNode(Vector(0, 0, 0));
    Node* to = search.CreateNode(Vector(0, 400, 0));
    Node* beyond = search.CreateNode(Vector(0, 900, 0));
    to->mNeighbours.insert(beyond->mId);
    const Search::Placement placement = At(Vector(0, 0, 0), 0.0f, 1);
    search.ExpandEdge(from, to, placement, 0, 1, 0.0f, false);
    std::vector<Item> fallbacks;
    for (const Item& item : PopAll())
    {
        if (item.mType == Search::kItemFallback)
            fallbacks.push_back(item);
    }
    ASSERT_EQ(fallbacks.size(), 2u);
    for (const Item& item : fallbacks)
    {
        const Node* aux = search.GetNode(item.mTarget);
        ASSERT_NE(aux, nullptr);
        // in front for forward, behind for backward, by the arm of 125
        EXPECT_NEAR(aux->mPosition.x, item.mDirection == 1 ? 125.0f : -125.0f, 1e-3f);
        // the to node's neighbours are taken over
        EXPECT_EQ(aux->mNeighbours, ERouterNodeIdSet{beyond->mId});
        EXPECT_EQ(aux->mCorner, -1);
    }
    // the same edge from the same cell makes no second pair
    search.ExpandEdge(from, to, At(Vector(30, 10, 0), 0.1f, 1), 0, 1, 0.0f, false);
    EXPECT_EQ(Labels(PopAll()).find('F'), std::string::npos);
}

} // namespace
} // namespace localsearchtest
