// The street search: start and end on the network, the same and touching
// segments, Dijkstra by length and by travel time, the lane points and
// their offset methods, the corner path, the route cost, a missing edge,
// the save record with its damaged forms and the debug view.

#include "game/router/ERouterStreetSearch.h"

#include "StreetNetworkTestFixture.h"
#include "game/objects/EObject.h"
#include "game/router/ERouteTarget.h"
#include "game/router/RouterSettings.h"
#include "ge_baselib/EArchive.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using kit::Matrix3;
using kit::Vector;

float Dist2D(const Vector& a, const Vector& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

class StreetSearchTest : public StreetNetworkTest
{
protected:
    void SetUp() override
    {
        StreetNetworkTest::SetUp();
        ERouterStreetSearch::SetNetworkSource(
            [this](int32_t network)
            { return network == ERouterStreetSearch::kWaterStreets ? &mWater : &mCars; });
        k7_rf_streetmode.SetInt(0);
        mCar = new EObject();
        ASSERT_EQ(mScene->AddActor(mCar, false), mCar);
        mCar->SetTerrainClass(kTerrainCar);
    }
    void TearDown() override
    {
        ERouterStreetSearch::SetNetworkSource(nullptr);
        k7_rf_streetmode.SetInt(0);
        StreetNetworkTest::TearDown();
    }

    // A car street of the scene in the car network (rebuilt).
    void Street(const std::vector<Vector>& points, float laneOffset = 100.0f,
                const char* terrain = EStreet::kDefaultTerrain)
    {
        mCars.AddStreet(Lay(points, laneOffset, terrain), true);
    }

    std::unique_ptr<ERouterStreetSearch> Search(const Vector& from, const Vector& to, int32_t flags = 0,
                                                int32_t network = 0, int32_t costMode = 0,
                                                EGenericObject* object = nullptr)
    {
        const EPositionTarget target(to);
        return std::make_unique<ERouterStreetSearch>(object != nullptr ? object : mCar, from, Matrix3(),
                                                     &target, flags, network, costMode);
    }

    // Searches and computes; the result's path goes to path.
    int32_t Run(const Vector& from, const Vector& to, ERouterPath& path, int32_t flags = 0,
                int32_t costMode = 0)
    {
        std::unique_ptr<ERouterStreetSearch> search = Search(from, to, flags, 0, costMode);
        search->Compute(0.0);
        return search->GetResult(path);
    }

    int32_t Node(const Vector& at) const { return mCars.FindNodeAt(at); }

    EStreetNetwork mCars{EStreet::kCarStreet};
    EStreetNetwork mWater{EStreet::kWaterStreet};
    EObject* mCar = nullptr;
};

TEST_F(StreetSearchTest, StartAndEndAreNodesOrSegmentsAndNoStreetEndsAtOnce)
{
    // no network at all
    EXPECT_EQ(Search(Vector(0, 0, 0), Vector(500, 0, 0))->GetStatus(), ERouterSearch::kStatusNoPath);

    Street({{0, 0, 0}, {1000, 0, 0}});
    std::unique_ptr<ERouterStreetSearch> beyondEnds = Search(Vector(-300, 0, 0), Vector(1200, 50, 0));
    EXPECT_EQ(beyondEnds->GetStatus(), ERouterSearch::kStatusComputing);
    EXPECT_EQ(beyondEnds->GetStartKind(), ERouterStreetSearch::kPlaceNode);
    EXPECT_EQ(beyondEnds->GetStartNode(), Node(Vector(0, 0, 0)));
    EXPECT_EQ(beyondEnds->GetStartNode2(), -1);
    EXPECT_EQ(beyondEnds->GetEndKind(), ERouterStreetSearch::kPlaceNode);
    EXPECT_EQ(beyondEnds->GetEndNode(), Node(Vector(1000, 0, 0)));

    std::unique_ptr<ERouterStreetSearch> between = Search(Vector(400, 30, 0), Vector(1200, 0, 0));
    EXPECT_EQ(between->GetStartKind(), ERouterStreetSearch::kPlaceSegment);
    EXPECT_NE(between->GetStartNode2(), -1);

    // the water network is empty: a boat search finds nothing there
    std::unique_ptr<ERouterStreetSearch> boat =
        Search(Vector(-300, 0, 0), Vector(1200, 0, 0), 0, ERouterStreetSearch::kWaterStreets);
    EXPECT_EQ(boat->GetStatus(), ERouterSearch::kStatusNoPath);
    EXPECT_EQ(boat->GetStartKind(), ERouterStreetSearch::kPlaceNone);
    EXPECT_EQ(boat->GetStartNode(), -1);
    // there is no third network
    EXPECT_EQ(Search(Vector(-300, 0, 0), Vector(1200, 0, 0), 0, 2)->GetStatus(),
              ERouterSearch::kStatusNoPath);
}

TEST_F(StreetSearchTest, SameOrTouchingSegmentsEndWithoutAPath)
{
    // nodes at x = 0, 1000, 2000, 3000
    Street({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}, {3000, 0, 0}});
    struct Case
    {
        float from;
        float to;
        int32_t status;
    };
    const Case cases[] = {
        {300, 700, ERouterSearch::kStatusNoPath},   // one segment
        {700, 300, ERouterSearch::kStatusNoPath},   // one segment, backwards
        {500, 1500, ERouterSearch::kStatusNoPath},  // neighbouring segments
        {1500, 500, ERouterSearch::kStatusNoPath},  // the same, backwards
        {-200, 500, ERouterSearch::kStatusNoPath},  // a node and its segment
        {-200, 1500, ERouterSearch::kStatusFound},  // a node and the segment after next
        {2500, -200, ERouterSearch::kStatusFound},  // a segment and a farther node
        {1000, 1500, ERouterSearch::kStatusNoPath}, // a node and the segment behind it
        {2500, 3200, ERouterSearch::kStatusNoPath}, // a segment and the node at its far end
        {1500, 3200, ERouterSearch::kStatusFound},  // a segment and the node after the next
        {-200, 3200, ERouterSearch::kStatusFound},  // node to node
        {500, 2500, ERouterSearch::kStatusFound},   // segments with one between
        {-200, -300, ERouterSearch::kStatusNoPath}, // the same node
    };
    for (const Case& c : cases)
    {
        ERouterPath path;
        EXPECT_EQ(Run(Vector(c.from, 20, 0), Vector(c.to, 20, 0), path), c.status) << c.from << " " << c.to;
        EXPECT_EQ(path.GetNodeCount() > 0, c.status == ERouterSearch::kStatusFound) << c.from << " " << c.to;
    }
}

TEST_F(StreetSearchTest, TwoNodesGiveOneCurveOnTheLaneSide)
{
    Street({{0, 0, 0}, {1000, 0, 0}}, 100.0f);
    for (const bool side : {false, true})
    {
        ERouteFinder::GetInstance()->SetLaneSide(side);
        ERouterPath path;
        ASSERT_EQ(Run(Vector(-300, 0, 0), Vector(1300, 0, 0), path), ERouterSearch::kStatusFound);
        ASSERT_EQ(path.GetType(), ERouterPath::kTypeCurveForward);
        ASSERT_EQ(path.GetNodeCount(), 2);
        // clear: to the right of the driving direction; set: to the left
        const float y = side ? 100.0f : -100.0f;
        EXPECT_NEAR(path.GetNode(0).mPosition.x, 0.0f, 1e-3f);
        EXPECT_NEAR(path.GetNode(0).mPosition.y, y, 1e-3f);
        EXPECT_NEAR(path.GetNode(1).mPosition.x, 1000.0f, 1e-3f);
        EXPECT_NEAR(path.GetNode(1).mPosition.y, y, 1e-3f);
        EXPECT_EQ(path.GetNode(0).mMoveFlags, 0);
        EXPECT_EQ(path.GetNode(1).mMoveFlags, 1);
        EXPECT_NEAR(path.GetLength(), 1000.0f, 0.5f);
    }
}

TEST_F(StreetSearchTest, LanePointsLieOnTheGround)
{
    // flat ground at 40 from x = -1280 to 3840; the street floats above it
    InstallGround(5, 3, 1280.0f, -1280.0f, -1280.0f, std::vector<float>(15, 40.0f));
    Street({{0, 0, 100}, {1000, 0, 100}, {2000, 0, 100}});
    ERouterPath path;
    ASSERT_EQ(Run(Vector(-300, 0, 100), Vector(2300, 0, 100), path), ERouterSearch::kStatusFound);
    ASSERT_GT(path.GetNodeCount(), 2);
    for (int32_t i = 0; i < path.GetNodeCount(); ++i)
        EXPECT_NEAR(path.GetNode(i).mPosition.z, 40.0f, 0.05f) << i;
}

TEST_F(StreetSearchTest, DijkstraTakesTheCheapestRouteByLengthOrByTravelTime)
{
    // from (0, 0) to (2000, 0): straight along y = 0 (2000 long, slow), or
    // over a detour through (1000, 1000) (about 2828 long, fast)
    Street({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});
    Street({{0, 0, 0}, {1000, 1000, 0}, {2000, 0, 0}});
    // speeds are averaged when the network is built
    ERouteFinder::GetInstance()->SetSpeedFactorQuery([](int32_t, const Vector& at)
                                                     { return at.y < 1.0f && at.x > 1.0f ? 0.1f : 1.0f; });
    mCars.Rebuild();

    auto passesAbove = [](const ERouterPath& path)
    {
        for (int32_t i = 0; i < path.GetNodeCount(); ++i)
        {
            if (path.GetNode(i).mPosition.y > 500.0f)
                return true;
        }
        return false;
    };
    ERouterPath shortest;
    ASSERT_EQ(Run(Vector(-300, 0, 0), Vector(2300, 0, 0), shortest, 0, ERouterStreetSearch::kCostLength),
              ERouterSearch::kStatusFound);
    EXPECT_FALSE(passesAbove(shortest));
    ERouterPath shortest2;
    ASSERT_EQ(Run(Vector(-300, 0, 0), Vector(2300, 0, 0), shortest2, 0, ERouterStreetSearch::kCostLength2),
              ERouterSearch::kStatusFound);
    EXPECT_FALSE(passesAbove(shortest2));
    ERouterPath fastest;
    ASSERT_EQ(Run(Vector(-300, 0, 0), Vector(2300, 0, 0), fastest, 0, ERouterStreetSearch::kCostTravelTime),
              ERouterSearch::kStatusFound);
    EXPECT_TRUE(passesAbove(fastest));
}

TEST_F(StreetSearchTest, StreetsTheClassMayNotUseAreNotDriven)
{
    // the only link between the two halves is water
    Street({{0, 0, 0}, {1000, 0, 0}});
    Street({{1000, 0, 0}, {2000, 0, 0}}, 100.0f, "Water");
    Street({{2000, 0, 0}, {3000, 0, 0}});
    ERouterPath path;
    EXPECT_EQ(Run(Vector(-300, 0, 0), Vector(3300, 0, 0), path), ERouterSearch::kStatusNoPath);
    EXPECT_EQ(path.GetNodeCount(), 0);

    // a boat on the water network, asked for by the caller
    auto* boat = new EObject();
    ASSERT_EQ(mScene->AddActor(boat, false), boat);
    boat->SetTerrainClass(kTerrainBoat);
    mWater.AddStreet(
        Lay({{0, 5000, 0}, {1000, 5000, 0}, {2000, 5000, 0}}, 100.0f, "Water", EStreet::kWaterStreet), true);
    std::unique_ptr<ERouterStreetSearch> onWater =
        Search(Vector(-300, 5000, 0), Vector(2300, 5000, 0), 0, ERouterStreetSearch::kWaterStreets, 0, boat);
    onWater->Compute(0.0);
    EXPECT_EQ(onWater->GetStatus(), ERouterSearch::kStatusFound);
    EXPECT_NEAR(onWater->GetPath().GetNode(0).mPosition.y, 4900.0f, 1e-3f);
    // the same request on the car network stays on the car streets
    std::unique_ptr<ERouterStreetSearch> onRoads =
        Search(Vector(-300, 5000, 0), Vector(2300, 5000, 0), 0, ERouterStreetSearch::kCarStreets, 0, boat);
    EXPECT_NE(onRoads->GetStartNode(), -1);
    EXPECT_LT(mCars.GetNode(onRoads->GetStartNode())->GetPosition().y, 1.0f);
}

TEST_F(StreetSearchTest, AVanishedObjectCancelsTheSearch)
{
    Street({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});
    std::unique_ptr<ERouterStreetSearch> search = Search(Vector(-300, 0, 0), Vector(2300, 0, 0));
    ASSERT_EQ(search->GetStatus(), ERouterSearch::kStatusComputing);
    mScene->RemoveActor(mCar);
    mCar = nullptr;
    search->Compute(0.0);
    EXPECT_EQ(search->GetStatus(), ERouterSearch::kStatusFailed);
    // a final search is not computed again
    search->Compute(0.0);
    EXPECT_EQ(search->GetStatus(), ERouterSearch::kStatusFailed);
}

TEST_F(StreetSearchTest, LaneOffsetMethods)
{
    // a right-angle turn to the left: P (0, 0), C (1000, 0), N (1000, 1000);
    // the lane lies to the right (lane side clear)
    const Vector p(0, 0, 0);
    const Vector c(1000, 0, 0);
    const Vector n(1000, 1000, 0);
    struct Case
    {
        int32_t mode;
        float a;
        float b;
        float cc;
        float x;
        float y;
    };
    const Case cases[] = {
        {ERouterStreetSearch::kLaneMitre, 100, 100, 100, 100, -100}, // the 141 mitre
        // the first offset line runs from P + a q1 to C + b q1
        {ERouterStreetSearch::kLaneMitre, 50, 100, 100, 100, -105},
        {ERouterStreetSearch::kLaneLineCut, 100, 100, 100, 100, -100}, // the same cut
        {ERouterStreetSearch::kLaneBisector, 100, 100, 100, 70.71068f, -70.71068f},
        {ERouterStreetSearch::kLaneBisector, 100, 50, 100, 53.03301f, -53.03301f},
        {ERouterStreetSearch::kLaneOutgoing, 100, 80, 100, 80, 0}, // the outgoing side
        {7, 100, 100, 100, 0, 0},                                  // unknown
    };
    for (const Case& k : cases)
    {
        const Vector offset = ERouterStreetSearch::LaneOffset(k.mode, p, c, n, k.a, k.b, k.cc, false);
        EXPECT_NEAR(offset.x, k.x, 1e-2f) << k.mode << " " << k.a << " " << k.b;
        EXPECT_NEAR(offset.y, k.y, 1e-2f) << k.mode << " " << k.a << " " << k.b;
    }
    EXPECT_NEAR(std::hypot(100.0f, 100.0f), 141.42f, 0.01f);

    // the other lane side mirrors the mitre to the inside of the turn
    const Vector left = ERouterStreetSearch::LaneOffset(0, p, c, n, 100, 100, 100, true);
    EXPECT_NEAR(left.x, -100.0f, 1e-2f);
    EXPECT_NEAR(left.y, 100.0f, 1e-2f);

    // nearly straight on: the mitre is the plain side offset, the line cut
    // the incoming side
    const Vector straight(2000, 10, 0);
    const Vector mitre = ERouterStreetSearch::LaneOffset(0, p, c, straight, 100, 60, 60, false);
    EXPECT_NEAR(mitre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(mitre.y, -60.0f, 1e-3f);
    EXPECT_EQ(mitre.z, 0.0f);
    const Vector cut = ERouterStreetSearch::LaneOffset(1, p, c, straight, 100, 60, 60, false);
    EXPECT_NEAR(cut.y, -100.0f, 1e-3f);
}

TEST_F(StreetSearchTest, InnerLanePointsFollowTheStreetMode)
{
    Street({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, 100.0f);
    struct Case
    {
        int32_t mode;
        float x;
        float y;
    };
    // the corner's lane point, as the path's corner curve passes next to it
    for (const Case& c : {Case{0, 1100, -100}, Case{3, 1100, 0}})
    {
        k7_rf_streetmode.SetInt(c.mode);
        ERouterPath path;
        ASSERT_EQ(Run(Vector(-300, 0, 0), Vector(1000, 1300, 0), path), ERouterSearch::kStatusFound);
        // start, end of the first straight, corner end, end of the last piece
        ASSERT_EQ(path.GetNodeCount(), 4) << c.mode;
        const ERouterCurve& corner = path.GetCurve(2);
        const Vector middle = corner.GetPoint(0.5f);
        // a degree-2 curve through its control point's neighbourhood: the
        // control point is the lane point
        const Vector start = corner.GetPoint(0.0f);
        const Vector end = corner.GetPoint(1.0f);
        const Vector control(2 * middle.x - (start.x + end.x) / 2, 2 * middle.y - (start.y + end.y) / 2, 0);
        EXPECT_NEAR(control.x, c.x, 0.05f) << c.mode;
        EXPECT_NEAR(control.y, c.y, 0.05f) << c.mode;
    }
}

TEST_F(StreetSearchTest, CornerArmsAreFourTenthsOfTheSegmentAtMost200)
{
    // lane points straight from the test: segments 1000, 300, 1000
    const std::vector<Vector> points = {Vector(0, 0, 0), Vector(1000, 0, 0), Vector(1000, 300, 0),
                                        Vector(2000, 300, 0)};
    ERouterPath path;
    ERouterStreetSearch::BuildStreetPath(points, path);
    ASSERT_EQ(path.GetType(), ERouterPath::kTypeCurveForward);
    // start; per inner point the straight's end and the corner's end; the
    // last straight's end
    ASSERT_EQ(path.GetNodeCount(), 6);
    const Vector expected[] = {Vector(0, 0, 0),      Vector(800, 0, 0),    Vector(1000, 120, 0),
                               Vector(1000, 180, 0), Vector(1200, 300, 0), Vector(1800, 300, 0)};
    for (int32_t i = 0; i < 6; ++i)
    {
        EXPECT_NEAR(path.GetNode(i).mPosition.x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(path.GetNode(i).mPosition.y, expected[i].y, 1e-3f) << i;
        EXPECT_EQ(path.GetNode(i).mMoveFlags, i == 0 ? 0 : 1) << i;
    }
    // the path ends one arm short of the last point
    EXPECT_NEAR(Dist2D(path.GetNode(5).mPosition, points[3]), 200.0f, 1e-3f);
    // the straight pieces are steered by the segments' midpoints:
    // B(0.5) = (p0 + 2 m + p2) / 4
    EXPECT_NEAR(path.GetCurve(1).GetPoint(0.5f).x, (0.0f + 2.0f * 500.0f + 800.0f) / 4.0f, 1e-2f);
    EXPECT_NEAR(path.GetCurve(5).GetPoint(0.5f).x, (1200.0f + 2.0f * 1500.0f + 1800.0f) / 4.0f, 1e-2f);
    EXPECT_NEAR(path.GetNode(0).mDirection, 0.0f, 1e-6f);

    ERouterPath untouched;
    ERouterStreetSearch::BuildStreetPath({Vector(5, 5, 0)}, untouched);
    EXPECT_EQ(untouched.GetNodeCount(), 0);
    EXPECT_EQ(untouched.GetType(), ERouterPath::kTypeEmpty);
}

TEST_F(StreetSearchTest, RouteCostSumsTravelTimesAndTheExactEnds)
{
    // edges 100 and 300 long at average speed factors 0.5 and 1
    Street({{0, 0, 0}, {100, 0, 0}, {400, 0, 0}});
    ERouteFinder::GetInstance()->SetSpeedFactorQuery([](int32_t, const Vector& at)
                                                     { return at.x < 99.0f ? 0.5f : 1.0f; });
    mCars.Rebuild();
    mCar->SetMoveSpeed(20.0f);

    std::unique_ptr<ERouterStreetSearch> search =
        Search(Vector(-300, 0, 0), Vector(700, 0, 0), ERouterStreetSearch::kFlagRouteCost);
    search->Compute(0.0);
    ASSERT_EQ(search->GetStatus(), ERouterSearch::kStatusFound);
    EXPECT_NEAR(search->GetRouteCost(), 500.0f, 1e-2f);
    EXPECT_NEAR(search->GetEstimatedTime(), 25.0f, 1e-3f);

    // without the flag nothing is summed
    std::unique_ptr<ERouterStreetSearch> plain = Search(Vector(-300, 0, 0), Vector(700, 0, 0));
    plain->Compute(0.0);
    EXPECT_EQ(plain->GetRouteCost(), 0.0f);

    // the exact ends come before and after the lane points, and their
    // distances count
    std::unique_ptr<ERouterStreetSearch> exact =
        Search(Vector(-300, 0, 0), Vector(700, 0, 0),
               ERouterStreetSearch::kFlagRouteCost | ERouterStreetSearch::kFlagExactEnds);
    exact->Compute(0.0);
    ASSERT_EQ(exact->GetStatus(), ERouterSearch::kStatusFound);
    const float lead = std::hypot(300.0f, 100.0f);
    EXPECT_NEAR(exact->GetRouteCost(), 500.0f + 2.0f * lead, 0.5f);
    const ERouterPath& path = exact->GetPath();
    EXPECT_NEAR(path.GetNode(0).mPosition.x, -300.0f, 1e-3f);
    EXPECT_NEAR(path.GetNode(0).mPosition.y, 0.0f, 1e-3f);
}

TEST_F(StreetSearchTest, AMissingEdgeSaysSoAndCountsNothing)
{
    Street({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});
    const int32_t a = Node(Vector(0, 0, 0));
    const int32_t c = Node(Vector(2000, 0, 0));
    ASSERT_FALSE(mCars.GetNode(a)->HasEdgeTo(c));
    std::unique_ptr<ERouterStreetSearch> search =
        Search(Vector(-300, 0, 0), Vector(2300, 0, 0), ERouterStreetSearch::kFlagRouteCost);
    search->BuildRoute(mCars, {a, c});
    EXPECT_EQ(search->GetStatus(), ERouterSearch::kStatusFound);
    const std::string line =
        "?no street segment found between nodes " + std::to_string(a) + " and " + std::to_string(c);
    EXPECT_TRUE(mConsole->Has(line));
    EXPECT_EQ(search->GetRouteCost(), 0.0f);
    // lane offset 0: the lane points are the nodes themselves
    const ERouterPath& path = search->GetPath();
    ASSERT_EQ(path.GetNodeCount(), 2);
    EXPECT_NEAR(path.GetNode(0).mPosition.y, 0.0f, 1e-3f);
    EXPECT_NEAR(path.GetNode(1).mPosition.x, 2000.0f, 1e-3f);

    // a chain naming no node builds nothing
    std::unique_ptr<ERouterStreetSearch> broken = Search(Vector(-300, 0, 0), Vector(2300, 0, 0));
    broken->BuildRoute(mCars, {a, 99});
    EXPECT_EQ(broken->GetStatus(), ERouterSearch::kStatusNoPath);
}

class StreetSearchRecordTest : public StreetSearchTest
{
protected:
    std::string RecordOf(ERouterStreetSearch& search) { return SaveRecordOf(search); }
    // The record with the street fields (the last 36 bytes) replaced.
    static std::string WithFields(std::string bytes, const std::vector<int32_t>& fields)
    {
        const size_t at = bytes.size() - 36;
        for (size_t k = 0; k < fields.size(); ++k)
            std::memcpy(&bytes[at + 4 * k], &fields[k], 4);
        return bytes;
    }
};

TEST_F(StreetSearchRecordTest, APendingSearchReadsBackAndFinds)
{
    Street({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});
    std::unique_ptr<ERouterStreetSearch> search =
        Search(Vector(500, 30, 0), Vector(2300, 0, 0), ERouterStreetSearch::kFlagRouteCost, 0, 1);
    const std::string bytes = RecordOf(*search);

    ERouterStreetSearch loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
    EXPECT_EQ(loaded.GetKind(), ERouterSearch::kKindStreet);
    EXPECT_EQ(loaded.GetObject(), mCar);
    EXPECT_EQ(loaded.GetStatus(), ERouterSearch::kStatusComputing);
    EXPECT_EQ(loaded.GetStartKind(), search->GetStartKind());
    EXPECT_EQ(loaded.GetStartNode(), search->GetStartNode());
    EXPECT_EQ(loaded.GetStartNode2(), search->GetStartNode2());
    EXPECT_EQ(loaded.GetEndKind(), search->GetEndKind());
    EXPECT_EQ(loaded.GetEndNode(), search->GetEndNode());
    EXPECT_EQ(loaded.GetEndNode2(), -1);
    EXPECT_EQ(loaded.GetCostMode(), 1);
    EXPECT_EQ(RecordOf(loaded), bytes);

    loaded.Compute(0.0);
    search->Compute(0.0);
    ASSERT_EQ(loaded.GetStatus(), ERouterSearch::kStatusFound);
    EXPECT_EQ(loaded.GetPath().GetNodeCount(), search->GetPath().GetNodeCount());
    EXPECT_EQ(loaded.GetRouteCost(), search->GetRouteCost());
    EXPECT_EQ(RecordOf(loaded), RecordOf(*search));
}

TEST_F(StreetSearchRecordTest, BadNetworksNodesAndCutRecordsAreRefused)
{
    Street({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});
    std::unique_ptr<ERouterStreetSearch> search = Search(Vector(500, 30, 0), Vector(2300, 0, 0));
    const std::string bytes = RecordOf(*search);
    const int32_t s1 = search->GetStartNode();
    const int32_t s2 = search->GetStartNode2();
    const int32_t e = search->GetEndNode();
    ASSERT_EQ(search->GetStartKind(), 2);
    ASSERT_EQ(search->GetEndKind(), 1);
    // kind 1 start, kind 2 end, network, cost mode
    struct Case
    {
        const char* what;
        std::vector<int32_t> fields;
        bool ok;
    };
    const Case cases[] = {
        {"as written", {2, s1, s2, 1, e, -1, 0, 0}, true},
        {"network 2", {2, s1, s2, 1, e, -1, 2, 0}, false},
        {"network -1", {2, s1, s2, 1, e, -1, -1, 0}, false},
        {"water network without these nodes", {2, s1, s2, 1, e, -1, 1, 0}, false},
        {"start node past the end", {2, 3, s2, 1, e, -1, 0, 0}, false},
        {"missing second start node", {2, s1, -1, 1, e, -1, 0, 0}, false},
        {"second node on a node place", {2, s1, s2, 1, e, s1, 0, 0}, false},
        {"negative end node", {2, s1, s2, 1, -5, -1, 0, 0}, false},
        {"unknown place kind", {3, s1, s2, 1, e, -1, 0, 0}, false},
        {"nothing found", {0, -1, -1, 0, -1, -1, 0, 0}, true},
        {"node on a place of none", {0, s1, -1, 0, -1, -1, 0, 0}, false},
    };
    for (const Case& c : cases)
    {
        ERouterStreetSearch loaded;
        mConsole->Forget();
        EXPECT_EQ(ReadSaveRecord(loaded, WithFields(bytes, c.fields)), c.ok) << c.what;
        if (!c.ok)
        {
            EXPECT_EQ(loaded.GetStartNode(), -1) << c.what;
            EXPECT_EQ(loaded.GetNetworkIndex(), 0) << c.what;
        }
    }

    // cut inside the street fields
    ERouterStreetSearch cut;
    EXPECT_FALSE(ReadSaveRecord(cut, bytes.substr(0, bytes.size() - 6)));
    EXPECT_EQ(cut.GetStartKind(), 0);
    // a broken base record: the kind of a local search
    struct Nothing
    {
        bool SerializeTo(EArchive*) { return true; }
    } nothing;
    std::string local = bytes;
    const int32_t kindLocal = ERouterSearch::kKindLocal;
    std::memcpy(&local[SaveRecordOf(nothing).size()], &kindLocal, 4);
    ERouterStreetSearch broken;
    mConsole->Forget();
    EXPECT_FALSE(ReadSaveRecord(broken, local));
    EXPECT_TRUE(mConsole->Has("ERouterStreetSearch::SerializeFrom failed "));
}

TEST_F(StreetSearchTest, DebugViewDrawsThePathAndTheStatus)
{
    Street({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});
    std::unique_ptr<ERouterStreetSearch> search = Search(Vector(-300, 0, 0), Vector(2300, 0, 0));
    StreetRecordingDraw computing;
    search->DebugDraw(&computing);
    EXPECT_EQ(computing.texts, (std::vector<std::string>{"computing"}));
    EXPECT_TRUE(computing.lines.empty());

    search->Compute(0.0);
    StreetRecordingDraw found;
    search->DebugDraw(&found);
    ASSERT_FALSE(found.texts.empty());
    EXPECT_EQ(found.texts.back(), "success");
    ASSERT_FALSE(found.lines.empty());
    EXPECT_EQ(found.lines.front().color & 0xFFFFFFu, 0xFFFF00u);

    std::unique_ptr<ERouterStreetSearch> none = Search(Vector(300, 0, 0), Vector(700, 0, 0));
    none->Compute(0.0);
    StreetRecordingDraw failed;
    none->DebugDraw(&failed);
    EXPECT_EQ(failed.texts, (std::vector<std::string>{"failed"}));
}

} // namespace
