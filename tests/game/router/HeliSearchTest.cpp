// The helicopter search: its set-up, the direct routes, detours round
// no-flight zones, goals inside a zone, object targets, the take-off climb
// with its halvings, the landing forms, and the route finder's kind 3 with
// its save record.

#include "game/router/ERouterHeliSearch.h"

#include "RouterEnvironmentTestKit.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/RouterGeometry.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLMath.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using kit::Matrix3;
using kit::Vector;

constexpr float kPi = 3.14159265f;

// One collision test of a take-off or landing curve.
struct FlightProbe
{
    // The probe is filled by the callback in RecordProbes in argument order, so margin receives
    // the argument that the callback itself names flags.
    Vector position;
    Matrix3 rotation;
    int32_t mode = 0;
    int32_t margin = 0;
};

// Shared ground for all the tests: one helicopter of known size, the route finder, the zones
// placed so far and the collision tests seen so far. Searches are mostly built directly, without
// the finder, so that a test decides when Compute runs and can look at the state before and after.
class HeliSearchTest : public envtest::EnvironmentTest
{
protected:
    // The base set-up has to run first, because the helicopter is added to its scene.
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        mRouter = ERouteFinder::GetInstance();
        ASSERT_NE(mRouter, nullptr);
        // a helicopter of 2-D radius 50 (clearance 50.5, corners 65 off)
        mHeli = new EVehicle();
        mHeli->SetFunctionType(16);
        ASSERT_EQ(mScene->AddActor(mHeli, false), mHeli);
        mHeli->ResetBoundingBox();
        // The half extents 30 and 40 give the 2-D radius sqrt(900 + 1600) = 50. The expected
        // numbers in the tests hang on it: the corner offset 1.3 x 50 = 65 and the clearance 50 +
        // 0.5. Changing this box shifts nearly every expected point below.
        mHeli->ExtendBoundingBox(Vector(-30.0f, -40.0f, 0.0f), Vector(30.0f, 40.0f, 10.0f));
        mHeli->SetMoveSpeed(20.0f);
    }
    void TearDown() override
    {
        // The callback set by RecordProbes captures this fixture, so the router must let go of it
        // before the fixture is destroyed.
        mRouter->SetCollisionTest(nullptr);
        EnvironmentTest::TearDown();
    }

    // A no-flight square (any letter case) of the corner and side.
    EVirtualObject* NoFlight(float x, float y, float side, const char16_t* name = u"NoFlight")
    {
        EVirtualObject* zone = MakeArea(x, y, side, "Wall");
        zone->SetName(BLWString(name));
        mZones.push_back(zone);
        return zone;
    }
    // Tests that loop over cases call this first, so that a case meets only its own zones.
    // Emptying the list afterwards keeps a second call from removing the same actors twice.
    void RemoveZones()
    {
        for (EVirtualObject* zone : mZones)
            mScene->RemoveActor(zone);
        mZones.clear();
    }

    // Records every collision test and answers with the rule.
    void RecordProbes(std::function<bool(int32_t call, const FlightProbe&)> rule)
    {
        mRouter->SetCollisionTest(
            [this, rule](EActor*, const Vector& position, const Matrix3& rotation, int32_t mode,
                         int32_t flags)
            {
                const FlightProbe probe{position, rotation, mode, flags};
                mProbes.push_back(probe);
                return rule(static_cast<int32_t>(mProbes.size()), probe);
            });
    }

    // A search from the point with the heading (radians) to a position.
    std::unique_ptr<ERouterHeliSearch> Search(const Vector& from, float heading, const Vector& to,
                                              int32_t flags = 0, float arrival = -1.0f)
    {
        const EPositionTarget target(to);
        Matrix3 rotation;
        MakeRotationZ(heading, rotation);
        return std::make_unique<ERouterHeliSearch>(mHeli, from, rotation, &target, flags, arrival);
    }

    // Every curve of the path starts where the node before it stands (2-D).
    static void ExpectContinuous(const ERouterPath& path, const char* what)
    {
        for (int32_t i = 1; i < path.GetNodeCount(); ++i)
        {
            const Vector& start = path.GetCurve(i).GetControlPoint(0);
            const Vector& before = path.GetNode(i - 1).mPosition;
            EXPECT_NEAR(start.x, before.x, 0.01f) << what << " curve " << i;
            EXPECT_NEAR(start.y, before.y, 0.01f) << what << " curve " << i;
        }
    }

    ERouteFinder* mRouter = nullptr;
    EVehicle* mHeli = nullptr;
    std::vector<FlightProbe> mProbes;
    std::vector<EVirtualObject*> mZones;
    // writes nothing: the size of an empty save file
    struct Nothing
    {
        // Saving this gives a record with no values of its own, and its size tells where the
        // values of a real record begin.
        bool SerializeTo(EArchive*) { return true; }
    } mNothing;
};

TEST_F(HeliSearchTest, RequestTakesHeadingCornerOffsetHeightAndLandFlag)
{
    // Flag 0x40 asks for a landing. The start height is the z of the start point, whatever the
    // goal's z is, and the cruise height does not depend on either: it is 1000, or 1300 with flag
    // 0x100.
    const auto search = Search(Vector(10, 20, 1200), kPi / 2.0f, Vector(500, 0, 0), 0x40, 1.0f);
    EXPECT_EQ(search->GetKind(), ERouterSearch::kKindHelicopter);
    EXPECT_EQ(search->GetStatus(), ERouterSearch::kStatusComputing);
    EXPECT_NEAR(search->GetStartHeading(), kPi / 2.0f, 0.0001f);
    EXPECT_FLOAT_EQ(search->GetArrivalHeading(), 1.0f);
    EXPECT_NEAR(search->GetCornerOffset(), 65.0f, 0.001f);
    EXPECT_FLOAT_EQ(search->GetStartHeight(), 1200.0f);
    EXPECT_TRUE(search->IsLanding());
    EXPECT_FALSE(search->HasMetNoFlightZone());
    EXPECT_FLOAT_EQ(search->GetCruiseHeight(), 1000.0f);
    EXPECT_FLOAT_EQ(Search(Vector(), 0.0f, Vector(), 0x100)->GetCruiseHeight(), 1300.0f);
    EXPECT_FALSE(Search(Vector(), 0.0f, Vector(), 0x80)->IsLanding());
}

TEST_F(HeliSearchTest, StartAndGoalUnderOneApartFinishAtOnceWithoutAGraph)
{
    // Taken before the search is made, so that the later comparison shows that neither the
    // construction nor Compute created a graph node.
    const int32_t nodes = ERouterHeliSearch::GetNodeCounter();
    // The points are sqrt(0.36 + 0.36) = 0.85 apart in 2-D but 1200 apart in height, so only the
    // 2-D distance can be what ends the search at once.
    const auto search = Search(Vector(100, 100, 1200), 0.0f, Vector(100.6f, 100.6f, 0));
    search->Compute(0.0);
    EXPECT_EQ(search->GetStatus(), ERouterSearch::kStatusFound);
    // Found with an empty path is a valid outcome here, so a caller can't take a found route to
    // have nodes.
    EXPECT_EQ(search->GetPath().GetNodeCount(), 0);
    EXPECT_EQ(search->GetGraphNodeCount(), 0);
    EXPECT_EQ(ERouterHeliSearch::GetNodeCounter(), nodes);
    // a second Compute does nothing
    search->Compute(0.0);
    EXPECT_EQ(search->GetStatus(), ERouterSearch::kStatusFound);
}

TEST_F(HeliSearchTest, AirborneWithoutObstaclesFliesOneCurveAtCruiseHeight)
{
    // a zone between start and goal that flag 0x80 leaves out
    NoFlight(400, -100, 200);
    // The last case leaves flag 0x80 out, so the zone counts. It is still not met, because start
    // and goal both have x = 0 while the zone begins at x = 400. Goals behind the start heading
    // need a cubic, the others a quadratic curve.
    const struct
    {
        const char* what;
        Vector goal;
        int32_t flags;
        int32_t degree;
        float height;
    } cases[] = {
        {"ahead", Vector(1000, 300, 0), 0x80, 2, 1000.0f},
        {"ahead, high cruise", Vector(1000, 300, 0), 0x180, 2, 1300.0f},
        {"behind, to the left", Vector(-800, 300, 0), 0x80, 3, 1000.0f},
        {"behind, to the right", Vector(-800, -300, 0), 0x80, 3, 1000.0f},
        {"beside, no zone in the box", Vector(0, 2000, 0), 0, 2, 1000.0f},
    };
    for (const auto& c : cases)
    {
        const auto search = Search(Vector(0, 0, 1500), 0.0f, c.goal, c.flags);
        search->Compute(0.0);
        ERouterPath path;
        ASSERT_EQ(search->GetResult(path), ERouterSearch::kStatusFound) << c.what;
        EXPECT_FALSE(search->HasMetNoFlightZone()) << c.what;
        EXPECT_EQ(path.GetType(), ERouterPath::kTypeCurve) << c.what;
        ASSERT_EQ(path.GetNodeCount(), 2) << c.what;
        // the start point keeps its world height
        EXPECT_TRUE(path.GetNode(0).mPosition.IsNear(Vector(0, 0, 1500), 0.001f)) << c.what;
        EXPECT_EQ(path.GetNode(0).mMoveFlags, 0) << c.what;
        EXPECT_EQ(path.GetNode(1).mMoveFlags, 1) << c.what;
        const ERouterCurve& curve = path.GetCurve(1);
        EXPECT_EQ(curve.GetDegree(), c.degree) << c.what;
        EXPECT_TRUE(curve.GetControlPoint(0).IsNear(Vector(0, 0, 1500), 0.001f)) << c.what;
        // it leaves along the start heading, the arm half the way, at most 400
        const float arm = std::min(0.5f * std::hypot(c.goal.x, c.goal.y), 400.0f);
        // All five goals reach the limit of 400: the nearest is sqrt(800² + 300²) = 854.4 away,
        // and half of that is 427.2. The control point keeps the start height of 1500; only the
        // end of the curve is at cruise height.
        EXPECT_TRUE(curve.GetControlPoint(1).IsNear(Vector(arm, 0, 1500), 0.01f)) << c.what;
        EXPECT_TRUE(path.GetNode(1).mPosition.IsNear(Vector(c.goal.x, c.goal.y, c.height), 0.01f)) << c.what;
        if (c.degree == 3)
        {
            // the turn goes to the side the goal lies on
            const float side = c.goal.y > 0.0f ? 1.0f : -1.0f;
            // For the goal (-800, 300) the control points are (0, 0), (400, 0), (0, 400) and
            // (-800, 300), so the helicopter swings out ahead and then comes back on the left. A
            // goal with negative y mirrors this.
            EXPECT_TRUE(curve.GetControlPoint(2).IsNear(Vector(0, side * arm, 1500), 0.01f)) << c.what;
        }
    }
}

TEST_F(HeliSearchTest, AZoneBetweenStartAndGoalIsPassedAtACornerOffsetByOnePointThreeRadii)
{
    // The mixed case of the name shows that zones are recognised whatever the case of their
    // letters.
    NoFlight(400, -100, 200, u"nOfLiGhT");
    const auto search = Search(Vector(0, 0, 1200), 0.0f, Vector(1000, 0, 0));
    search->Compute(0.0);
    ERouterPath path;
    ASSERT_EQ(search->GetResult(path), ERouterSearch::kStatusFound);
    EXPECT_TRUE(search->HasMetNoFlightZone());
    // start, the detour to the first silhouette corner, on to the goal
    ASSERT_EQ(path.GetNodeCount(), 3);
    const Vector& corner = path.GetNode(1).mPosition;
    // The corner (400, -100) is moved outwards by 65 on both axes, which gives (335, -165). The
    // zone lies evenly about the straight line, so the corner at (335, 165) would be as near; the
    // test fixes which of the two is taken.
    EXPECT_NEAR(corner.x, 400.0f - 65.0f, 0.01f);
    EXPECT_NEAR(corner.y, -100.0f - 65.0f, 0.01f);
    EXPECT_FLOAT_EQ(corner.z, 1000.0f);
    // the detour's arm is the corner offset along the start heading
    EXPECT_TRUE(path.GetCurve(1).GetControlPoint(1).IsNear(Vector(65, 0, 1200), 0.01f));
    EXPECT_TRUE(path.GetNode(2).mPosition.IsNear(Vector(1000, 0, 1000), 0.01f));
    ExpectContinuous(path, "detour");
    // start, goal and the two near corners
    EXPECT_EQ(search->GetGraphNodeCount(), 4);
}

TEST_F(HeliSearchTest, AnotherFlyingHelicopterIsPassedButTheOwnVolumesAreNot)
{
    envtest::Shape hull;
    hull.size = Vector(100, 100, 20);
    auto flyer = [&](const Vector& at)
    {
        auto* heli = Place(new EVehicle(MakePrototype({hull}, "Stone", EPrototype::kTypeVehicle)), at);
        heli->SetFunctionType(16);
        heli->ResetBoundingBox();
        // The box is given in world coordinates around the point, and it matches the 100 x 100 x
        // 20 hull.
        heli->ExtendBoundingBox(Vector(at.x - 50, at.y - 50, at.z - 10),
                                Vector(at.x + 50, at.y + 50, at.z + 10));
        mRouter->UpdateObject(heli);
        return heli;
    };
    EVehicle* owner = flyer(Vector(0, 0, 1200));
    EVehicle* other = flyer(Vector(500, 0, 1000));
    ASSERT_FALSE(other->GetEquipment()->IsLanded());
    // Both helicopters must have volumes in the environment, or the test would prove nothing: the
    // owner's own could not be in the way and the other's could not be passed.
    ASSERT_GT(mRouter->GetEnvironment().GetVolumeCount(owner), 0);
    ASSERT_GT(mRouter->GetEnvironment().GetVolumeCount(other), 0);

    const EPositionTarget target(Vector(1000, 0, 0));
    ERouterHeliSearch search(owner, Vector(0, 0, 1200), Matrix3(), &target, 0, -1.0f);
    search.Compute(0.0);
    ERouterPath path;
    ASSERT_EQ(search.GetResult(path), ERouterSearch::kStatusFound);
    EXPECT_FALSE(search.HasMetNoFlightZone());
    // round the other helicopter's box, not stopped at the owner's own
    ASSERT_EQ(path.GetNodeCount(), 3);
    // The box reaches 50 to each side of the line, so the bound is 82.5. It is a loose one that
    // proves room beside the box, and fabs leaves open on which side the route goes.
    EXPECT_GT(std::fabs(path.GetNode(1).mPosition.y), 50.0f + 0.5f * 65.0f);
    ExpectContinuous(path, "round a helicopter");

    // a goal beside the other helicopter's box: the route stops before it,
    // and a failure there is no no-flight answer
    const EPositionTarget beside(Vector(500, 0, 0));
    // The other box begins at x = 450, only 30 ahead of this start, and the goal is its centre.
    // There is no room to stop before it, so no route exists, and the answer must differ from the
    // one for a zone.
    ERouterHeliSearch near(owner, Vector(420, 0, 1200), Matrix3(), &beside, 0, -1.0f);
    near.Compute(0.0);
    EXPECT_EQ(near.GetResult(path), ERouterSearch::kStatusNoPath);
}

TEST_F(HeliSearchTest, ZonesInARowAreEachPassedWithTheClearance)
{
    struct Square
    {
        float x, y, side;
    };
    // The straight line at y = 0 crosses the first square. The second ends at y = -50 and the
    // third begins at y = 50, both 50 from the line and so just within the clearance of 50.5. All
    // three therefore stand in the way of the direct flight.
    const std::vector<Square> squares = {{400, -100, 200}, {900, -350, 300}, {1500, 50, 150}};
    for (const Square& q : squares)
        NoFlight(q.x, q.y, q.side);
    const auto search = Search(Vector(0, 0, 1200), 0.0f, Vector(2200, 0, 0));
    search->Compute(0.0);
    ERouterPath path;
    ASSERT_EQ(search->GetResult(path), ERouterSearch::kStatusFound);
    // every zone blocking the first curve offers its corners from the
    // start at once: the fewest curves win
    ASSERT_GE(path.GetNodeCount(), 3);
    EXPECT_TRUE(path.GetNode(path.GetNodeCount() - 1).mPosition.IsNear(Vector(2200, 0, 1000), 0.01f));
    ExpectContinuous(path, "zones in a row");
    // every control polygon keeps the clearance (50.5) from every zone
    for (int32_t i = 1; i < path.GetNodeCount(); ++i)
    {
        const ERouterCurve& curve = path.GetCurve(i);
        for (const Square& q : squares)
        {
            const Vector c[4] = {Vector(q.x, q.y, 0), Vector(q.x + q.side, q.y, 0),
                                 Vector(q.x + q.side, q.y + q.side, 0), Vector(q.x, q.y + q.side, 0)};
            // A curve of degree n has n legs between its control points, and the modulo closes the
            // square from its last corner to its first. A leg that crosses an edge has distance 0
            // and fails.
            for (int32_t j = 0; j < curve.GetDegree(); ++j)
                for (int32_t k = 0; k < 4; ++k)
                    EXPECT_GE(SegmentDistance2D(curve.GetControlPoint(j), curve.GetControlPoint(j + 1), c[k],
                                                c[(k + 1) % 4]),
                              50.5f)
                        << "curve " << i << " zone at " << q.x;
        }
    }
}

TEST_F(HeliSearchTest, AGoalInsideAZoneEndsTheRouteBeforeIt)
{
    // clearance 50.5: the route stops 60.6 before the zone
    struct Case
    {
        const char* what;
        Vector start;
        Vector goal;
        int32_t result;
        float endX;
        float endY;
    };
    // The stop distance 60.6 is 1.2 x 50.5. In the first case the route ends at 400 - 60.6 =
    // 339.4. In the second the start is only 50 before the zone, so there is no room for a stop.
    // In the third the detour corner (335, -165) lies 55 above the lower zone: enough for the
    // clearance, too little for another stop, so the route ends at the corner itself.
    const Case cases[] = {
        {"far start: a straight stop before the zone", Vector(0, 0, 1200), Vector(500, 0, 0), 3,
         400.0f - 60.6f, 0.0f},
        {"start too close, no curve before: fails", Vector(350, 0, 1200), Vector(500, 0, 0), 2, 0.0f, 0.0f},
        {"the corner is too close: the corner curve ends the route", Vector(0, 0, 1200),
         Vector(1000, -300, 0), 3, 335.0f, -165.0f},
    };
    for (const Case& c : cases)
    {
        RemoveZones();
        NoFlight(400, -100, 200);
        // a zone under the goal of the third case, 55 below the corner
        EVirtualObject* low = NoFlight(300, -1120, 900);
        (void)low;
        const auto search = Search(c.start, 0.0f, c.goal);
        search->Compute(0.0);
        ERouterPath path;
        ASSERT_EQ(search->GetResult(path), c.result) << c.what;
        EXPECT_TRUE(search->HasMetNoFlightZone()) << c.what;
        if (c.result != ERouterSearch::kStatusFound)
        {
            // The search's own status is the plain failure. For the same layout moved by 1000, the
            // finder test below expects kStatusNoFlightZone from GetSearchResult, so the mark of
            // the met zone matters to the caller.
            EXPECT_EQ(search->GetStatus(), ERouterSearch::kStatusNoPath) << c.what;
            EXPECT_EQ(path.GetNodeCount(), 0) << c.what;
            continue;
        }
        ASSERT_EQ(path.GetNodeCount(), 2) << c.what;
        EXPECT_NEAR(path.GetNode(1).mPosition.x, c.endX, 0.05f) << c.what;
        EXPECT_NEAR(path.GetNode(1).mPosition.y, c.endY, 0.05f) << c.what;
    }
}

TEST_F(HeliSearchTest, ObjectTargetsGiveTheirApproachPoint)
{
    auto* tower = new EObject();
    ASSERT_EQ(mScene->AddActor(tower, false), tower);
    tower->SetPosition(Vector(2000, 0, 0));
    // no volumes: a box of half extents 5 stands for the object; the point
    // keeps the approach factor x 100 + 50 from it
    const EObjectTarget object(tower, 100.0f, 0.75f);
    const ESightObjectTarget sight(tower, 16, 100.0f);
    const EObjectTarget radiusZero(tower, 0.0f, 0.75f);
    // The near side of the tower's box is at 2000 - 5 = 1995. The first target stops 0.75 x 100 +
    // 50 = 125 before it, at 1870. The sight target keeps 80 + 50 = 130 and stops at 1865. With
    // radius 0 neither the box nor the 50 is taken off.
    const struct
    {
        const char* what;
        const ERouteTarget* target;
        float endX;
    } cases[] = {
        {"object", &object, 1995.0f - 75.0f - 50.0f},
        {"object in sight", &sight, 1995.0f - 80.0f - 50.0f},
        {"radius 0: the object's position", &radiusZero, 2000.0f},
    };
    for (const auto& c : cases)
    {
        ERouterHeliSearch search(mHeli, Vector(0, 0, 1200), Matrix3(), c.target, 0, -1.0f);
        search.Compute(0.0);
        ERouterPath path;
        ASSERT_EQ(search.GetResult(path), ERouterSearch::kStatusFound) << c.what;
        ASSERT_EQ(path.GetNodeCount(), 2) << c.what;
        EXPECT_NEAR(path.GetNode(1).mPosition.x, c.endX, 0.01f) << c.what;
        EXPECT_FLOAT_EQ(path.GetNode(1).mPosition.z, 1000.0f) << c.what;
    }
}

TEST_F(HeliSearchTest, OnTheGroundTheFirstCurveBecomesATestedClimb)
{
    // No sample collides, so the first and longest climb is accepted and its full shape can be
    // checked.
    RecordProbes([](int32_t, const FlightProbe&) { return false; });
    const auto search = Search(Vector(0, 0, 0), 0.0f, Vector(3000, 0, 0));
    search->Compute(0.0);
    ERouterPath path;
    ASSERT_EQ(search->GetResult(path), ERouterSearch::kStatusFound);
    // start, climb, join to the route curve's end
    ASSERT_EQ(path.GetNodeCount(), 3);
    const ERouterCurve& climb = path.GetCurve(1);
    EXPECT_EQ(climb.GetDegree(), 3);
    EXPECT_FLOAT_EQ(climb.GetControlPoint(0).z, 0.0f);
    EXPECT_FLOAT_EQ(climb.GetControlPoint(1).z, 300.0f);
    EXPECT_FLOAT_EQ(climb.GetControlPoint(3).z, 1000.0f);
    // no longer than 1100 along the route
    EXPECT_NEAR(climb.GetControlPoint(3).x, 1100.0f, 0.5f);
    EXPECT_EQ(path.GetCurve(2).GetDegree(), 2);
    EXPECT_TRUE(path.GetNode(2).mPosition.IsNear(Vector(3000, 0, 1000), 0.01f));
    ExpectContinuous(path, "climb");

    // tested every 20 units with the query flags and margin; the first
    // sample pitches by the ground speed 0.3 x vmax
    ASSERT_EQ(static_cast<int32_t>(mProbes.size()), static_cast<int32_t>(climb.GetLength() / 20.0f) + 1);
    for (const FlightProbe& probe : mProbes)
    {
        EXPECT_EQ(probe.mode, 0x22);
        EXPECT_EQ(probe.margin, 5);
    }
    const Vector first = climb.GetPoint(climb.GetParameterAtLength(20.0f));
    EXPECT_TRUE(mProbes[0].position.IsNear(first, 0.01f));
    const float yaw =
        HeadingFromVector(climb.GetDerivative(climb.GetParameterAtLength(20.0f))) * 180.0f / kPi;
    // The pitch grows with the speed: 0.3 of the full speed gives 0.3 x 15 = 4.5 degrees.
    // HeadingFromVector answers in radians, while EulerToMatrix takes degrees.
    EXPECT_TRUE(mProbes[0].rotation.IsNear(kit::EulerToMatrix(yaw, 4.5f, 0.0f), 0.0001f));
    // high up the helicopter flies at full speed: 15 degrees
    const FlightProbe& last = mProbes.back();
    const float lastYaw = HeadingFromVector(climb.GetDerivative(1.0f)) * 180.0f / kPi;
    EXPECT_TRUE(last.rotation.IsNear(kit::EulerToMatrix(lastYaw, 15.0f, 0.0f), 0.01f));
}

TEST_F(HeliSearchTest, AClimbIsHalvedAfterEachCollisionAndFailsAfterTheTenthTest)
{
    const struct
    {
        const char* what;
        int32_t collisions;
        int32_t result;
    } cases[] = {
        {"free at the tenth test", 9, ERouterSearch::kStatusFound},
        {"colliding ten times", 10, ERouterSearch::kStatusNoPath},
    };
    for (const auto& c : cases)
    {
        // The call number passed to the rule is the size of mProbes, so without this the second
        // case would go on from 10 and its count of collisions would be wrong.
        mProbes.clear();
        // the first sample of each candidate collides
        RecordProbes([&c](int32_t call, const FlightProbe&) { return call <= c.collisions; });
        const auto search = Search(Vector(0, 0, 0), 0.0f, Vector(3000, 0, 0));
        search->Compute(0.0);
        ERouterPath path;
        ASSERT_EQ(search->GetResult(path), c.result) << c.what;
        if (c.result != ERouterSearch::kStatusFound)
        {
            EXPECT_EQ(static_cast<int32_t>(mProbes.size()), 10) << c.what;
            continue;
        }
        // 1100 halved nine times (the arc length is found within 0.2)
        ASSERT_EQ(path.GetNodeCount(), 3) << c.what;
        // A candidate is given up at its first colliding sample, which accounts for nine calls.
        // The tenth candidate runs only about 2.1 along the route, less than the step of 20, so
        // its end is its only sample.
        EXPECT_EQ(static_cast<int32_t>(mProbes.size()), 10) << c.what;
        EXPECT_NEAR(path.GetNode(1).mPosition.x, 1100.0f / 512.0f, 0.2f) << c.what;
        // Halving shortens the run along the route, not the height gained: the climb still ends at
        // cruise height and merely becomes steeper.
        EXPECT_FLOAT_EQ(path.GetNode(1).mPosition.z, 1000.0f) << c.what;
    }
}

TEST_F(HeliSearchTest, LandingAndArrivalFormsJoinTheirPiecesInRouteOrder)
{
    // With every test free, no climb or landing is shortened, so the node counts depend on the
    // form of the route alone.
    RecordProbes([](int32_t, const FlightProbe&) { return false; });
    const struct
    {
        const char* what;
        Vector start;
        float heading;
        Vector goal;
        int32_t flags;
        float arrival;
        bool zone;
        int32_t nodes;
    } cases[] = {
        {"airborne landing", Vector(0, 0, 1200), 0.0f, Vector(2000, 0, 0), 0x40, -1.0f, false, 3},
        {"ground to landing, one curve", Vector(0, 0, 0), 0.0f, Vector(2000, 0, 0), 0x40, -1.0f, false, 4},
        {"ground to landing round a zone", Vector(0, 0, 0), 0.0f, Vector(1000, 0, 0), 0x40, -1.0f, true, 5},
        {"arrival heading, goal ahead", Vector(0, 0, 1200), 0.0f, Vector(2000, 500, 0), 0x40, 1.0f, false, 3},
        {"arrival heading, goal behind", Vector(0, 0, 1200), 0.0f, Vector(-2000, 500, 0), 0x40, 0.5f, false,
         4},
    };
    for (const auto& c : cases)
    {
        RemoveZones();
        if (c.zone)
            NoFlight(400, -100, 200);
        const auto search = Search(c.start, c.heading, c.goal, c.flags, c.arrival);
        search->Compute(0.0);
        ERouterPath path;
        ASSERT_EQ(search->GetResult(path), ERouterSearch::kStatusFound) << c.what;
        EXPECT_EQ(path.GetNodeCount(), c.nodes) << c.what;
        ExpectContinuous(path, c.what);
        // the route leaves along the start heading and lands on the goal
        const Vector leave = path.GetCurve(1).GetDerivative(0.0f);
        EXPECT_NEAR(HeadingFromVector(leave), c.heading, 0.001f) << c.what;
        const Vector& end = path.GetNode(path.GetNodeCount() - 1).mPosition;
        EXPECT_NEAR(end.x, c.goal.x, 0.05f) << c.what;
        EXPECT_NEAR(end.y, c.goal.y, 0.05f) << c.what;
        // With flag 0x40 the last node takes the goal's own height, where a route without it would
        // end at cruise height.
        EXPECT_FLOAT_EQ(end.z, 0.0f) << c.what;
    }
}

// ---- The route finder's kind 3 ----

TEST_F(HeliSearchTest, TheFinderRunsAHelicopterSearchInItsFirstSlice)
{
    const EPositionTarget target(Vector(1500, 0, 0));
    // Starting only queues the search. It stays at computing until Update runs, and asking for the
    // result before that leaves it in place.
    mRouter->StartHeliSearch(mHeli, Vector(0, 0, 1200), Matrix3(), &target, 0, -1.0f);
    ERouterSearch* search = mRouter->GetSearch(mHeli);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->GetKind(), ERouterSearch::kKindHelicopter);
    ERouterPath path;
    EXPECT_EQ(mRouter->GetSearchResult(mHeli, path), ERouterSearch::kStatusComputing);
    mRouter->Update();
    EXPECT_TRUE(mRouter->GetActiveSearches().empty());
    EXPECT_EQ(mRouter->GetSearchResult(mHeli, path), ERouterSearch::kStatusFound);
    EXPECT_EQ(path.GetNodeCount(), 2);
    // Update took the search off the active list but kept its answer. Fetching that finished
    // answer is what removes the search, so it can be read once.
    EXPECT_EQ(mRouter->GetSearch(mHeli), nullptr);

    // the no-flight answer reaches the caller through the finder
    NoFlight(1400, -100, 200);
    // The zone now covers x from 1400 to 1600 and with it the goal at 1500. The start is 50 before
    // the zone, less than the 60.6 needed for a stop. It is placed only after the first search,
    // which needed a free line.
    mRouter->StartHeliSearch(mHeli, Vector(1350, 0, 1200), Matrix3(), &target, 0, -1.0f);
    mRouter->Update();
    EXPECT_EQ(mRouter->GetSearchResult(mHeli, path), ERouterSearch::kStatusNoFlightZone);
}

TEST_F(HeliSearchTest, ASavedSearchKeepsItsValuesAndALoadedOneRestarts)
{
    NoFlight(400, -100, 200);
    const EPositionTarget target(Vector(1000, 0, 0));
    Matrix3 rotation;
    MakeRotationZ(0.25f, rotation);
    // The flags 0x140 join the landing (0x40) and the high cruise (0x100). Heading and arrival
    // differ from their usual values, so a value lost in the record would show.
    ERouterHeliSearch search(mHeli, Vector(0, 0, 1200), rotation, &target, 0x140, 2.0f);
    const std::string bytes = SaveRecordOf(search);

    ERouterHeliSearch back;
    ASSERT_TRUE(ReadSaveRecord(back, bytes));
    EXPECT_EQ(back.GetObject(), mHeli);
    EXPECT_EQ(back.GetFlags(), 0x140);
    EXPECT_TRUE(back.GetStartPosition().IsNear(Vector(0, 0, 1200), 0.0f));
    EXPECT_FLOAT_EQ(back.GetStartHeading(), search.GetStartHeading());
    EXPECT_FLOAT_EQ(back.GetArrivalHeading(), 2.0f);
    EXPECT_FLOAT_EQ(back.GetCornerOffset(), 65.0f);
    EXPECT_TRUE(back.IsLanding());
    EXPECT_FLOAT_EQ(back.GetStartHeight(), 1200.0f);
    EXPECT_FALSE(back.HasMetNoFlightZone());
    EXPECT_EQ(back.GetStatus(), ERouterSearch::kStatusComputing);

    // both compute the same route
    search.Compute(0.0);
    // The mark of the met zone was false after loading, so the true expected below comes from this
    // run and not from the record. Equal paths show that the record holds all the search needs to
    // start again.
    back.Compute(0.0);
    ASSERT_EQ(back.GetStatus(), ERouterSearch::kStatusFound);
    EXPECT_TRUE(back.HasMetNoFlightZone());
    ASSERT_EQ(back.GetPath().GetNodeCount(), search.GetPath().GetNodeCount());
    EXPECT_EQ(back.GetPath().FindFirstDifference(search.GetPath()), -1);

    // a finished search keeps its path and its mark
    ERouterHeliSearch finished;
    // The same search is saved a second time, now after its Compute, so this record carries the
    // finished state and the loaded one needs no further run.
    ASSERT_TRUE(ReadSaveRecord(finished, SaveRecordOf(search)));
    EXPECT_EQ(finished.GetStatus(), ERouterSearch::kStatusFound);
    EXPECT_TRUE(finished.HasMetNoFlightZone());
    EXPECT_EQ(finished.GetPath().GetNodeCount(), search.GetPath().GetNodeCount());
}

TEST_F(HeliSearchTest, TheSampleRecordMatchesItsWriterAndLoads)
{
    // a pending search without an owner: it loads in any scene
    const EPositionTarget target(Vector(1500, -200, 0));
    Matrix3 rotation;
    MakeRotationZ(0.5f, rotation);
    ERouterHeliSearch search(nullptr, Vector(10, 20, 1100), rotation, &target, 0x140, 1.5f);
    {
        // the file is committed when the archive goes
        EArchive out;
        ASSERT_TRUE(out.Create(PathOf("heli.arc"), nullptr, 0, 1));
        ASSERT_TRUE(search.SerializeTo(&out));
    }
    const std::string bytes = vxtest::ReadFileBytes(mDir.Path() / "heli.arc");
    const std::filesystem::path golden = vxtest::SourceDir() / "tests/data/game/helisearch_pending.arc";
    EXPECT_TRUE(vxtest::MatchesCommittedSample(golden, bytes));

    // What is loaded below is the committed sample and not the bytes just written, so a change of
    // writer and reader together would still be noticed.
    mDir.Write("golden.arc", vxtest::ReadFileBytes(golden));
    EArchive in;
    void* header = nullptr;
    int32_t length = 0;
    ASSERT_TRUE(in.Open(PathOf("golden.arc"), &header, &length, 0, false));
    ERouterHeliSearch back;
    ASSERT_TRUE(back.SerializeFrom(&in));
    EXPECT_EQ(back.GetObject(), nullptr);
    EXPECT_EQ(back.GetFlags(), 0x140);
    EXPECT_FLOAT_EQ(back.GetStartHeading(), 0.5f);
    EXPECT_FLOAT_EQ(back.GetArrivalHeading(), 1.5f);
    EXPECT_FLOAT_EQ(back.GetStartHeight(), 1100.0f);
    EXPECT_TRUE(back.IsLanding());
    EXPECT_EQ(back.GetStatus(), ERouterSearch::kStatusComputing);
    // it runs from the start: high cruise, then down onto the target
    back.Compute(0.0);
    ASSERT_EQ(back.GetStatus(), ERouterSearch::kStatusFound);
    const ERouterPath& path = back.GetPath();
    ASSERT_GE(path.GetNodeCount(), 3);
    EXPECT_TRUE(path.GetNode(path.GetNodeCount() - 1).mPosition.IsNear(Vector(1500, -200, 0), 0.05f));
}

TEST_F(HeliSearchTest, ACutRecordIsRefusedAndTheFinderBlockWithIt)
{
    const EPositionTarget target(Vector(1000, 0, 0));
    ERouterHeliSearch search(mHeli, Vector(0, 0, 1200), Matrix3(), &target, 0, -1.0f);
    const std::string bytes = SaveRecordOf(search);
    // Shorter cuts would damage the archive's own part. From here on, each cut takes away bytes of
    // the search's record, down to a single missing one.
    const size_t header = SaveRecordOf(mNothing).size();
    // the own values are 12 + 4 x 4 + 2 bytes at the end
    for (size_t cut = header; cut < bytes.size(); ++cut)
    {
        // The message of the previous cut would otherwise satisfy the check below.
        mConsole->Forget();
        ERouterHeliSearch back;
        EXPECT_FALSE(ReadSaveRecord(back, bytes.substr(0, cut))) << cut;
        EXPECT_TRUE(mConsole->Has("ERouterHeliSearch::SerializeFrom failed")) << cut;
        // the search's own values stay as they were
        EXPECT_FLOAT_EQ(back.GetCornerOffset(), 0.0f) << cut;
        EXPECT_FLOAT_EQ(back.GetStartHeight(), 0.0f) << cut;
    }

    // the finder's block with a pending helicopter search round trips
    mRouter->StartHeliSearch(mHeli, Vector(0, 0, 1200), Matrix3(), &target, 0, -1.0f);
    const std::string block = SaveRecordOf(*mRouter);
    // With the pending search gone, the one found after loading can only come from the block.
    mRouter->CancelSearch(mHeli);
    ASSERT_TRUE(ReadSaveRecord(*mRouter, block));
    ERouterSearch* loaded = mRouter->GetSearch(mHeli);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetKind(), ERouterSearch::kKindHelicopter);
    EXPECT_EQ(mRouter->GetActiveSearches().size(), 1u);
    mRouter->Update();
    ERouterPath path;
    EXPECT_EQ(mRouter->GetSearchResult(mHeli, path), ERouterSearch::kStatusFound);
    mRouter->CancelSearch(mHeli);
    // One search that can't be read makes the load of the whole block answer false.
    EXPECT_FALSE(ReadSaveRecord(*mRouter, block.substr(0, block.size() - 3)));
}

} // namespace
