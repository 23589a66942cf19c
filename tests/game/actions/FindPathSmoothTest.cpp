// The find-path action's route smoothing over the route finder's real
// collision environment: a free corridor straightened to one manoeuvre and
// published again, containment boundaries and reversing nodes never cut,
// the budget, the part behind the unit, the street drive's pieces and a
// replacement that would make the way longer.

#include "../router/LocalSearchTestFixture.h"
#include "game/actions/ActionSettings.h"
#include "game/actions/EActionFindPath.h"
#include "game/controller/Game.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterPath.h"
#include "game/scene/EPersonPrototype.h"
#include "game/vehicles/EVehicle.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

using envtest::Matrix3;
using envtest::Vector;

constexpr int32_t kCivilian = 9;
constexpr int32_t kCar = 1;

// A curve route through the points, each reached over a straight line with
// the flags given per node (forward by default; the first node's are
// ignored).
// With pointCurves each step is a curve of length 0, so the route counts
// no distance at all.
ERouterPath CurveRoute(const std::vector<Vector>& points, const std::vector<uint8_t>& flags = {},
                       bool pointCurves = false)
{
    ERouterPath path(ERouterPath::kTypeCurve);
    path.AppendPoint(points[0], 0.0f, 0);
    for (size_t i = 1; i < points.size(); ++i)
    {
        ERouterCurve line;
        const Vector& a = pointCurves ? points[i] : points[i - 1];
        const Vector& b = points[i];
        line.SetLine(a, (a + b) * 0.5f, b);
        const uint8_t f = i < flags.size() ? flags[i] : 1;
        path.AppendCurve(b, line, f);
    }
    return path;
}

// Ten nodes 100 apart along +x from the point.
std::vector<Vector> Corridor(const Vector& from, int32_t nodes = 10, float step = 100.0f)
{
    std::vector<Vector> points;
    for (int32_t i = 0; i < nodes; ++i)
        points.push_back(from + Vector(step * static_cast<float>(i), 0.0f, 0.0f));
    return points;
}

std::vector<float> NodeXs(const ERouterPath& path)
{
    std::vector<float> xs;
    for (int32_t i = 0; i < path.GetNodeCount(); ++i)
        xs.push_back(path.GetNode(i).mPosition.x);
    return xs;
}

class FindPathSmoothTest : public localsearchtest::LocalSearchTest
{
protected:
    void SetUp() override
    {
        LocalSearchTest::SetUp();
        // a host of a network game publishes the routes
        mGame = StartGame(1);
        mRouter = ERouteFinder::GetInstance();
        ASSERT_NE(mRouter, nullptr);
        // a clock that stands still: every shortcut search ends in one slice
        mRouter->SetClock([] { return 0.0; });
        k7_rf_smoothsteps.SetInt(5);
    }
    void TearDown() override
    {
        mActions.clear();
        for (EGenericObject* unit : mUnits)
            mRouter->GetEnvironment().RemoveObject(unit);
        mRouter->SetContainmentLookup(nullptr);
        mRouter->SetClock(nullptr);
        k7_rf_smoothsteps.SetInt(5);
        LocalSearchTest::TearDown();
    }

    EPerson* AddPerson(const Vector& at)
    {
        EPerson* person = Place(new EPerson(&mPersonPrototype), at);
        person->SetTerrainClass(kCivilian);
        Register(person);
        return person;
    }
    EVehicle* AddCar(const Vector& at)
    {
        envtest::Shape shape;
        shape.size = Vector(60, 24, 20);
        EVehicle* car = Place(new EVehicle(MakePrototype({shape}, "Stone")), at);
        car->SetTerrainClass(kCar);
        Register(car);
        return car;
    }
    void Register(EGenericObject* unit)
    {
        mRouter->GetEnvironment().AddObject(unit);
        mUnits.push_back(unit);
    }

    // A find-path action of the unit following the route (already started:
    // the smoothing cursor as a found route leaves it).
    EActionFindPath& Following(EGenericObject* unit, const ERouterPath& route)
    {
        auto action = std::make_unique<EActionFindPath>();
        EXPECT_TRUE(action->Init(unit));
        action->mTarget =
            std::make_unique<EPositionTarget>(route.GetNode(route.GetNodeCount() - 1).mPosition);
        action->mMainPath = route;
        action->mState = EActionFindPath::kStateFollow;
        action->mRequestFlags = 0;
        action->mSmoothFrom = 0;
        action->mSmoothTo = route.GetNodeCount() - 1;
        action->mSmoothPath = EActionFindPath::kPieceMain;
        mActions.push_back(std::move(action));
        return *mActions.back();
    }

    QOR::Game* mGame = nullptr;
    ERouteFinder* mRouter = nullptr;
    EPersonPrototype mPersonPrototype{BLWString(), BLWString(u"man"), BLWString(u"man.k7p")};
    std::vector<EGenericObject*> mUnits;
    std::vector<std::unique_ptr<EActionFindPath>> mActions;
};

TEST_F(FindPathSmoothTest, AFreeCorridorBecomesOneManoeuvreAfterOneAttemptAndIsPublished)
{
    EPerson* person = AddPerson(Vector(0, 0, 0));
    EActionFindPath& action = Following(person, CurveRoute(Corridor(Vector(0, 0, 0))));
    k7_rf_smoothsteps.SetInt(1);
    action.DoSmoothing();

    const ERouterPath& route = action.mMainPath;
    ASSERT_EQ(route.GetNodeCount(), 2);
    EXPECT_NEAR(route.GetNode(1).mPosition.x, 900.0f, 5.0f);
    EXPECT_NEAR(route.GetLength(), 900.0f, 5.0f);
    // the start node is done; the next pass has nothing left to try
    EXPECT_EQ(action.mSmoothFrom, 1);
    ASSERT_NE(person->GetRouterPath(), nullptr);
    EXPECT_EQ(person->GetRouterPath()->GetNodeCount(), 2) << "the published route follows";

    action.DoSmoothing();
    EXPECT_EQ(action.mMainPath.GetNodeCount(), 2);
    EXPECT_EQ(action.mSmoothFrom, 2);

    // a route smoothed to its end is saved and read back with its cursor
    EActionFindPath loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, SaveRecordOf(action)));
    EXPECT_EQ(loaded.mSmoothFrom, 2);
    EXPECT_EQ(loaded.mMainPath.GetNodeCount(), 2);
}

TEST_F(FindPathSmoothTest, NoBudgetNoSmoothing)
{
    EPerson* person = AddPerson(Vector(0, 0, 0));
    EActionFindPath& action = Following(person, CurveRoute(Corridor(Vector(0, 0, 0))));
    k7_rf_smoothsteps.SetInt(0);
    for (int32_t tick = 0; tick < 3; ++tick)
        action.DoSmoothing();
    EXPECT_EQ(action.mMainPath.GetNodeCount(), 10);
    EXPECT_EQ(action.mSmoothFrom, 0);
    EXPECT_EQ(action.mSmoothTo, 9);
}

TEST_F(FindPathSmoothTest, NoShortcutCrossesAContainmentBoundary)
{
    // an open house holds everything below x = 450
    EObject* house = PlaceBox(Vector(-5000, -5000, 0), Vector(10, 10, 10), "Open");
    std::vector<Vector> asked;
    mRouter->SetContainmentLookup(
        [house, &asked](const kit::Vector& point) -> EActor*
        {
            asked.push_back(point);
            return point.x < 450.0f ? house : nullptr;
        });
    EPerson* person = AddPerson(Vector(0, 0, 0));
    EActionFindPath& action = Following(person, CurveRoute(Corridor(Vector(0, 0, 0))));
    for (int32_t tick = 0; tick < 6; ++tick)
        action.DoSmoothing();

    // inside the house to its last node, then outside to the end
    const std::vector<float> expected = {0.0f, 400.0f, 500.0f, 900.0f};
    const std::vector<float> xs = NodeXs(action.mMainPath);
    ASSERT_EQ(xs.size(), expected.size());
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], expected[i], 5.0f) << i;
    EXPECT_FALSE(asked.empty()) << "both ends are looked up";
}

TEST_F(FindPathSmoothTest, AShortcutIntoAReversingNodeNeedsReversingAllTheWay)
{
    // a car backing up along -x (facing +x the whole time)
    const std::vector<Vector> back = {Vector(0, 0, 0), Vector(-100, 0, 0), Vector(-200, 0, 0),
                                      Vector(-300, 0, 0)};
    constexpr uint8_t F = 1;
    constexpr uint8_t R = ERouterPath::kMoveReverse;
    struct Case
    {
        const char* what;
        std::vector<uint8_t> flags;
        bool shortcut;
        bool reverses;
    };
    const Case cases[] = {
        {"reversing throughout: one straight reverse", {0, R, R, R}, true, true},
        {"a forward node in between: never tried", {0, R, F, R}, false, false},
        // a forward end may not be reached reversing: the car turns round
        {"a forward end", {0, F, F, F}, true, false},
    };
    EVehicle* car = AddCar(Vector(0, 0, 0));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EActionFindPath& action = Following(car, CurveRoute(back, c.flags));
        ERouterCurve curve;
        uint8_t moveFlags = 0;
        const bool found = action.TryShortcut(EActionFindPath::kPieceMain, 0, 3, curve, moveFlags);
        EXPECT_EQ(found, c.shortcut);
        if (found)
        {
            EXPECT_EQ((moveFlags & ERouterPath::kMoveReverse) != 0, c.reverses);
        }
        // (the forward turn round is far longer than the way back: its
        // replacement is refused)
        action.DoSmoothing();
        if (c.reverses)
        {
            EXPECT_EQ(action.mMainPath.GetNodeCount(), 2);
        }
        else
        {
            EXPECT_GT(action.mMainPath.GetNodeCount(), 2) << "the last node is never reached in one";
        }
    }
}

TEST_F(FindPathSmoothTest, ShortcutsOutsideTheRouteOrPieceAreRefused)
{
    EPerson* person = AddPerson(Vector(0, 0, 0));
    EActionFindPath& action = Following(person, CurveRoute(Corridor(Vector(0, 0, 0), 4)));
    ERouterCurve curve;
    uint8_t moveFlags = 0;
    const int32_t cases[][3] = {{3, 0, 3}, {-1, 0, 3}, {1, -1, 3}, {1, 4, 3}, {1, 0, -1}, {1, 0, 4}};
    for (const auto& c : cases)
        EXPECT_FALSE(action.TryShortcut(c[0], c[1], c[2], curve, moveFlags))
            << c[0] << " " << c[1] << " " << c[2];
    EXPECT_TRUE(action.TryShortcut(EActionFindPath::kPieceMain, 0, 3, curve, moveFlags));
}

TEST_F(FindPathSmoothTest, TheRouteBehindTheUnitStaysAsItWas)
{
    EPerson* person = AddPerson(Vector(450, 0, 0));
    EActionFindPath& action = Following(person, CurveRoute(Corridor(Vector(0, 0, 0))));
    // half way between nodes 4 and 5: node 5 is the first that may change
    action.mTravelled = 450.0f;
    action.DoSmoothing();
    const std::vector<float> expected = {0.0f, 100.0f, 200.0f, 300.0f, 400.0f, 500.0f, 900.0f};
    const std::vector<float> xs = NodeXs(action.mMainPath);
    ASSERT_EQ(xs.size(), expected.size());
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], expected[i], 5.0f) << i;
}

TEST_F(FindPathSmoothTest, AStreetDriveSmoothsItsJoinAndFinalRoutesButNeverTheStreet)
{
    EPerson* unit = AddPerson(Vector(0, 0, 0));
    EActionFindPath& action = Following(unit, CurveRoute(Corridor(Vector(0, 300, 0))));
    action.mStreetMode = true;
    action.mJoinPath = CurveRoute(Corridor(Vector(0, 0, 0), 5));
    action.mFinalPath = CurveRoute(Corridor(Vector(0, -300, 0), 6));
    action.mSegment = EActionFindPath::kPieceJoin;
    action.mSmoothPath = EActionFindPath::kPieceJoin;
    action.mSmoothTo = 4;
    for (int32_t tick = 0; tick < 3; ++tick)
        action.DoSmoothing();
    EXPECT_EQ(action.mJoinPath.GetNodeCount(), 2);
    EXPECT_EQ(action.mMainPath.GetNodeCount(), 10) << "the street route is never smoothed";
    EXPECT_EQ(action.mFinalPath.GetNodeCount(), 2);
    EXPECT_EQ(action.mSmoothPath, EActionFindPath::kPieceFinal);

    // a drive whose cursor names the street route does nothing
    EActionFindPath& onStreet = Following(unit, CurveRoute(Corridor(Vector(0, 300, 0))));
    onStreet.mStreetMode = true;
    onStreet.mSmoothPath = EActionFindPath::kPieceMain;
    onStreet.DoSmoothing();
    EXPECT_EQ(onStreet.mMainPath.GetNodeCount(), 10);
    EXPECT_EQ(onStreet.mSmoothFrom, 0);
}

TEST_F(FindPathSmoothTest, AJoinRouteAlreadyDrivenIsLeftAlone)
{
    EPerson* unit = AddPerson(Vector(0, -300, 0));
    EActionFindPath& action = Following(unit, CurveRoute(Corridor(Vector(0, 300, 0))));
    action.mStreetMode = true;
    action.mJoinPath = CurveRoute(Corridor(Vector(0, 0, 0), 5));
    action.mFinalPath = CurveRoute(Corridor(Vector(0, -300, 0), 6));
    // the unit drives the final route, 50 along it
    action.mSegment = EActionFindPath::kPieceFinal;
    action.mTravelled = 50.0f;
    action.mSmoothPath = EActionFindPath::kPieceJoin;
    action.mSmoothTo = 4;
    action.DoSmoothing();
    EXPECT_EQ(action.mJoinPath.GetNodeCount(), 5);
    // from node 1 of the final route on (the unit is before it)
    const std::vector<float> xs = NodeXs(action.mFinalPath);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[1], 100.0f, 5.0f);
    EXPECT_NEAR(xs[2], 500.0f, 5.0f);
}

TEST_F(FindPathSmoothTest, AReplacementThatLengthensTheWayIsRefusedAndEndsTheStartNode)
{
    EPerson* person = AddPerson(Vector(0, 0, 0));
    // every step of this route counts no distance: any real manoeuvre is
    // longer than a tenth more
    EActionFindPath& action = Following(person, CurveRoute(Corridor(Vector(0, 0, 0)), {}, true));
    ASSERT_EQ(action.mMainPath.GetLength(), 0.0f);
    k7_rf_smoothsteps.SetInt(1);
    action.DoSmoothing();
    EXPECT_EQ(action.mMainPath.GetNodeCount(), 10);
    EXPECT_EQ(action.mSmoothFrom, 1) << "one start node per attempt that succeeded";
    EXPECT_EQ(action.mSmoothTo, 9);
}

} // namespace
