// The move action's set-ups and push forms, the route built on the first
// tick (straight moves, map paths, a path that is gone), the pace of a step,
// acceleration, off-screen catch-up and the route a host publishes.

#include "MoveFixture.h"
#include "game/vehicles/EVFGetawayCar.h"

#include <cmath>

namespace
{

using namespace movetest;

// Far below the view: nothing there is in view.
const kit::Vector kOffScreen(0.0f, 0.0f, -200000.0f);

// A mode of -1 asks the set-up to choose by owner: 1 for a vehicle, 2 for a person, 0 for a plain
// object. Any other mode in the cases is kept as given, even where it differs from the owner's
// own.
TEST_F(MoveTest, SetUpsResolveTheCollisionModeByTheOwnersKind)
{
    auto* person = AddWalker(kit::Vector(0.0f, 0.0f, 0.0f), 3.0f);
    auto* car = AddCar(kit::Vector(0.0f, 500.0f, 0.0f), 10.0f);
    auto* object = Add(new EObject(), kit::Vector(0.0f, 900.0f, 0.0f), 10.0f);
    struct Case
    {
        const char* what;
        EGenericObject* owner;
        int32_t mode;
        int32_t expected;
    };
    const Case cases[] = {
        {"a vehicle, unset", car, -1, 1},         {"a person, unset", person, -1, 2},
        {"an object, unset", object, -1, 0},      {"a vehicle, mode 2 given", car, 2, 2},
        {"a person, mode 0 given", person, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The car and the person each appear in two cases, so the marker is cleared first.
        // Otherwise a 1 left by the earlier case could pass the check below.
        c.owner->mMovementMarkers[1] = 0;
        EActionMove move;
        ASSERT_TRUE(move.InitToPoint(c.owner, 100.0f, 200.0f, 3.0f, c.mode, 1));
        EXPECT_EQ(move.mCollisionMode, c.expected);
        EXPECT_EQ(move.mStopWhenBlocked, 1);
        EXPECT_EQ(move.mPathId, -1);
        EXPECT_TRUE(move.mNeedsBegin);
        EXPECT_EQ(c.owner->mMovementMarkers[1], 1);
        kit::Vector target;
        ASSERT_TRUE(move.GetOrderTarget(target));
        EXPECT_EQ(target.x, 100.0f);
        EXPECT_EQ(target.y, 200.0f);
    }

    // along a path: the path's mode and the end of the lane used
    EPath* path = AddPath(
        {kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(800.0f, 0.0f, 0.0f), kit::Vector(800.0f, 600.0f, 0.0f)},
        1);
    EActionMove along;
    // The path's mode 1 wins over the 2 that a person would get by default. Going forward, the
    // target is the last point of the lane, (800, 600).
    ASSERT_TRUE(along.InitToPath(person, path, true));
    EXPECT_EQ(along.mPathId, path->GetId());
    EXPECT_EQ(along.mCollisionMode, 1);
    EXPECT_EQ(along.mTargetPoint.x, 800.0f);
    EXPECT_EQ(along.mTargetPoint.y, 600.0f);
    EActionMove none;
    EXPECT_FALSE(none.InitToPath(person, nullptr, true));
}

TEST_F(MoveTest, PushFormsQueueTheMoveWithTheDefaultFlags)
{
    auto* person = AddWalker(kit::Vector(0.0f, 0.0f, 0.0f), 3.0f);
    EPath* path = AddPath({kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(800.0f, 0.0f, 0.0f)}, 0);

    // PushAction hands the arguments after the first to the matching set-up. The forms used here
    // leave out the collision mode and the stop flag, so the person's mode 2 and a stop flag of 0
    // are filled in.
    EActionMove* byFloats = person->PushAction<EActionMove>(0, 10.0f, 20.0f, 0.0f);
    EActionMove* byVector = person->PushAction<EActionMove>(0, kit::Vector(30.0f, 40.0f, 0.0f));
    EActionMove* byPath = person->PushAction<EActionMove>(0, path, false);
    ASSERT_NE(byFloats, nullptr);
    ASSERT_NE(byVector, nullptr);
    ASSERT_NE(byPath, nullptr);
    EXPECT_EQ(byFloats->mCollisionMode, 2);
    EXPECT_EQ(byFloats->mStopWhenBlocked, 0);
    EXPECT_EQ(byVector->mTargetPoint.y, 40.0f);
    EXPECT_FALSE(byPath->mForward);
    EXPECT_EQ(byPath->mCollisionMode, 0);
    // The cast gives the null the type of a path, so the call takes the path form. A set-up that
    // refuses makes the push return null, and the queue below still holds just the three earlier
    // moves.
    EXPECT_EQ(person->PushAction<EActionMove>(0, static_cast<EPath*>(nullptr), true), nullptr);
    EXPECT_EQ(Queue(*person), (std::vector<std::string>{"EActionMove", "EActionMove", "EActionMove"}));

    // the leg of a movement order, and the path the object follows on its own
    EOrderLeg leg;
    leg.mPoint = kit::Vector(5.0f, 6.0f, 7.0f);
    // This argument arrives in the move as mStopWhenBlocked, while the collision mode still comes
    // out as the person's 2.
    leg.mArgs[1] = 1;
    EActionMove fromLeg;
    ASSERT_TRUE(fromLeg.InitOrderLeg(person, leg));
    EXPECT_EQ(fromLeg.mStopWhenBlocked, 1);
    EXPECT_EQ(fromLeg.mCollisionMode, 2);
    // The move takes a leg that gives a point; one in the object form is refused.
    leg.mForm = EOrderLeg::kObject;
    EXPECT_FALSE(fromLeg.InitOrderLeg(person, leg));
    // The three earlier moves are cleared so that the next queue check sees only what
    // PushMoveAlongPath adds.
    person->GetActionList().Clear();
    EXPECT_NE(person->PushMoveAlongPath(0, path, true), nullptr);
    EXPECT_EQ(Queue(*person), (std::vector<std::string>{"EActionMove"}));
    person->GetActionList().Clear();
}

TEST_F(MoveTest, AStepMovesTheSpeedTimesFiftyTimesTheTick)
{
    // 1000 / 20 ticks per second: speed 3 moves 3 x 50 x 0.05 a tick, the
    // same pace as a find-path unit
    auto* person = AddWalker(kit::Vector(0.0f, 0.0f, 0.0f), 3.0f);
    EActionMove move;
    ASSERT_TRUE(move.InitToPoint(person, 1000.0f, 0.0f, 0.0f, 0, 0));
    // The first Update runs the pending Begin and takes a step in the same tick: 3 x 50 x 0.05 =
    // 7.5 units.
    EXPECT_EQ(move.Update(), kActionRunning);
    EXPECT_NEAR(move.mTravelled, 3.0f * 50.0f * kTick, 1e-4f);
    // the curve's points are found to within a fraction of a unit
    EXPECT_NEAR(person->GetPosition().x, 3.0f * 50.0f * kTick, 0.25f);
    // The replicated value is the speed, 3, and not the 7.5 units moved.
    EXPECT_NEAR(person->mReplicatedSpeed, 3.0f, 1e-6f);
    EXPECT_EQ(move.Update(), kActionRunning);
    EXPECT_NEAR(move.mTravelled, 2.0f * 3.0f * 50.0f * kTick, 1e-4f);

    // at 10 ticks per second the step doubles
    k7_tickspersecond.SetInt(10);
    const float before = move.mTravelled;
    EXPECT_EQ(move.Update(), kActionRunning);
    // The scale is now 1000 / 10 = 100, while the tick length is read from the game as it stands.
    // With a tick of 0.05 the step is 3 x 100 x 0.05 = 15, twice the earlier 7.5.
    EXPECT_NEAR(move.mTravelled - before, 3.0f * 100.0f * mGame->GetTickStep(), 1e-4f);
    // The rate is a global setting, so it is put back for the tests that follow.
    k7_tickspersecond.SetInt(20);
}

TEST_F(MoveTest, VehiclesAccelerateOutsideNetworkGamesOnly)
{
    struct Case
    {
        const char* what;
        int32_t gameType;
        // The speed expected after each of the three updates.
        float speeds[3];
    };
    // maximum speed 10, acceleration 10 x 0.05 = 0.5 a tick
    const Case cases[] = {
        {"single player", 0, {0.5f, 1.0f, 1.5f}},
        {"network game", 3, {10.0f, 10.0f, 10.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mGame->SetGameType(c.gameType);
        auto* car = AddCar(kit::Vector(0.0f, 0.0f, 0.0f), 10.0f);
        EActionMove move;
        ASSERT_TRUE(move.InitToPoint(car, 5000.0f, 0.0f, 0.0f, 0, 0));
        float travelled = 0.0f;
        for (float speed : c.speeds)
        {
            EXPECT_EQ(move.Update(), kActionRunning);
            // The tick's step uses the speed already raised in that tick. In single player the
            // steps are 1.25, 2.5 and 3.75, together 7.5; in a network game each one is 25 from
            // the start.
            travelled += speed * 50.0f * kTick;
            EXPECT_NEAR(move.mSpeed, speed, 1e-5f);
            EXPECT_NEAR(move.mTravelled, travelled, 1e-3f);
            EXPECT_NEAR(car->GetPosition().x, travelled, 0.25f);
        }
        move.Stop(false);
        // The next case starts its car at the same point, so this one leaves the scene first.
        mScene->RemoveActor(car);
    }
    mGame->SetGameType(0);
}

TEST_F(MoveTest, BeginBuildsAOneCurveRouteAndSetsFreeHeightAndRamming)
{
    struct Case
    {
        const char* what;
        int32_t functionType;
        int32_t placement;
        bool ramming;
    };
    const Case cases[] = {
        {"a car keeps its placement", 0, 1, false},
        {"a helicopter flies at a free height", 16, 0, false},
        {"the getaway car rams", EVFGetawayCar::kFunctionType, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* car = AddCar(kit::Vector(100.0f, 100.0f, 0.0f), 10.0f, c.functionType);
        // Starting from placement 1 makes the helicopter's change to 0 visible and shows that the
        // other two leave it alone.
        car->mPlacement = 1;
        EActionMove move;
        ASSERT_TRUE(move.InitToPoint(car, 900.0f, 100.0f, 0.0f, 0, 0));
        // Begin is called directly, without Update, so its effects are seen before any step is
        // taken.
        ASSERT_TRUE(move.Begin());
        EXPECT_FALSE(move.mNeedsBegin);
        EXPECT_EQ(car->GetPlacement(), c.placement);
        EXPECT_EQ(move.mRamming, c.ramming);
        EXPECT_EQ(move.mPath.GetType(), ERouterPath::kTypeCurve);
        ASSERT_EQ(move.mPath.GetNodeCount(), 2);
        // The point curve of the start node adds no length, so two curves still measure the plain
        // 900 - 100 = 800.
        EXPECT_EQ(move.mPath.GetCurveCount(), 2) << "the start node's point curve and the line";
        EXPECT_NEAR(move.mPath.GetLength(), 800.0f, 0.5f);
        EXPECT_TRUE(car->mKinematic);
        EXPECT_TRUE(car->mPathLocked);
        // Stop has to undo what the set-up and Begin did to the owner: the marker set by
        // InitToPoint and the path lock taken by Begin.
        move.Stop(true);
        EXPECT_FALSE(car->mPathLocked);
        EXPECT_EQ(car->mMovementMarkers[1], 0);
        mScene->RemoveActor(car);
    }
}

TEST_F(MoveTest, AMoveToTheOwnersOwnPositionEndsOnTheFirstTick)
{
    auto* person = AddWalker(kit::Vector(40.0f, 50.0f, 0.0f), 3.0f);
    EActionMove move;
    ASSERT_TRUE(move.InitToPoint(person, 40.0f, 50.0f, 0.0f, -1, 0));
    // Start and target coincide, so one call both begins and ends the move. The checks below also
    // fail on a NaN, which a division by the zero length would give.
    EXPECT_EQ(move.Update(), kActionDone);
    EXPECT_NEAR(person->GetPosition().x, 40.0f, 1e-3f);
    EXPECT_NEAR(person->GetPosition().y, 50.0f, 1e-3f);
}

TEST_F(MoveTest, AMissingMapPathEndsAtOnceWithoutMoving)
{
    auto* person = AddWalker(kit::Vector(40.0f, 50.0f, 0.0f), 3.0f);
    EPath* path = AddPath({kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(800.0f, 0.0f, 0.0f)}, 2);
    EActionMove move;
    ASSERT_TRUE(move.InitToPath(person, path, true));
    // The path goes after the set-up has accepted it. The move finds out only on its first tick,
    // when it needs the path for the route, and ends as done without an error result.
    mScene->RemoveActor(path);
    EXPECT_EQ(move.Update(), kActionDone);
    EXPECT_EQ(person->GetPosition().x, 40.0f);
    EXPECT_EQ(person->GetPosition().y, 50.0f);
    // Begin makes the owner kinematic when it succeeds, so a false here shows that the move never
    // took hold of the owner.
    EXPECT_FALSE(person->mKinematic) << "never started";

    // a path whose lane is empty yields no route: the same
    EPath* empty = AddPath({}, 2);
    EActionMove onEmpty;
    // The set-up accepts a path without points; the missing route is noticed in Update.
    ASSERT_TRUE(onEmpty.InitToPath(person, empty, true));
    EXPECT_EQ(onEmpty.Update(), kActionDone);
    EXPECT_EQ(person->GetPosition().x, 40.0f);
}

TEST_F(MoveTest, AMapPathIsFollowedToTheEndOfItsLaneInThePathsMode)
{
    auto* person = AddWalker(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
    EPath* path = AddPath(
        {kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(200.0f, 0.0f, 0.0f), kit::Vector(200.0f, 200.0f, 0.0f)},
        0);
    EActionMove move;
    ASSERT_TRUE(move.InitToPath(person, path, true));
    int32_t result = kActionRunning;
    int ticks = 0;
    // The limit of 100 ticks keeps a move that never finishes from hanging the test.
    while (result == kActionRunning && ticks < 100)
    {
        result = move.Update();
        ++ticks;
    }
    EXPECT_EQ(result, kActionDone);
    // The path's mode 0 is used, not the person's default 2.
    EXPECT_EQ(move.mCollisionMode, 0);
    EXPECT_NEAR(person->GetPosition().x, 200.0f, 1.0f);
    EXPECT_NEAR(person->GetPosition().y, 200.0f, 1.0f);
    // about 400 at 10 a tick
    EXPECT_GE(ticks, 35);
    // 400 units at 4 x 50 x 0.05 = 10 a tick make about 40 ticks. The range leaves room for the
    // corner and the final step.
    EXPECT_LE(ticks, 45);
}

TEST_F(MoveTest, APausedPathHoldsTheOwner)
{
    auto* person = AddWalker(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
    EPath* path = AddPath({kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(800.0f, 0.0f, 0.0f)}, 0);
    EActionMove move;
    ASSERT_TRUE(move.InitToPath(person, path, true));
    // One tick runs first, so the pause meets a move that has begun and a kinematic owner.
    EXPECT_EQ(move.Update(), kActionRunning);
    const float at = person->GetPosition().x;
    person->mPathPaused = true;
    // A paused move reports running, not done, so a queue would keep it and it could go on later.
    // The pause flag belongs to the owner, not to the move.
    EXPECT_EQ(move.Update(), kActionRunning);
    EXPECT_EQ(person->GetPosition().x, at);
    EXPECT_FALSE(person->mKinematic) << "stopped while paused";
    person->mPathPaused = false;
}

TEST_F(MoveTest, OffScreenTheUnitMovesEveryThirdTickWithThreeTicksDistance)
{
    auto* person = AddWalker(kOffScreen, 4.0f);
    // This is a precondition: with the unit in view, each tick would move it and the test would
    // not reach the catch-up.
    ASSERT_FALSE(person->IsInView(false));
    EActionMove move;
    ASSERT_TRUE(move.InitToPoint(person, 5000.0f, 0.0f, kOffScreen.z, 0, 0));
    const float step = 4.0f * 50.0f * kTick;
    std::vector<int> movedOn;
    float last = move.mTravelled;
    for (int tick = 1; tick <= 9; ++tick)
    {
        const float drawnBefore = person->GetPosition().x;
        EXPECT_EQ(move.Update(), kActionRunning);
        // The comparison is exact because a skipped tick must leave the distance untouched, not
        // merely close.
        if (move.mTravelled != last)
        {
            movedOn.push_back(tick);
            // One step is 4 x 50 x 0.05 = 10, so a moving tick covers 30. After nine ticks the
            // unit has gone 90, as far as it would on screen.
            EXPECT_NEAR(move.mTravelled - last, 3.0f * step, 1e-3f) << tick;
            EXPECT_GT(person->GetPosition().x, drawnBefore);
        }
        else
        {
            EXPECT_EQ(person->GetPosition().x, drawnBefore) << tick;
        }
        last = move.mTravelled;
    }
    EXPECT_EQ(movedOn, (std::vector<int>{3, 6, 9}));

    // an off-screen vehicle accelerates once per skipped tick
    auto* car = AddCar(kit::Vector(0.0f, 3000.0f, kOffScreen.z), 10.0f);
    EActionMove drive;
    ASSERT_TRUE(drive.InitToPoint(car, 9000.0f, 3000.0f, kOffScreen.z, 0, 0));
    drive.Update();
    drive.Update();
    // Two ticks have been skipped and the car has not moved; the third update makes up for all of
    // them.
    EXPECT_EQ(car->GetPosition().x, 0.0f);
    drive.Update();
    EXPECT_NEAR(drive.mSpeed, 1.5f, 1e-5f);
    // The three skipped accelerations count one by one: 1.25 + 2.5 + 3.75 = 7.5. Tripling the
    // first tick's distance would give only 3.75.
    EXPECT_NEAR(drive.mTravelled, (0.5f + 1.0f + 1.5f) * 50.0f * kTick, 1e-3f);

    // on screen every tick
    auto* near = AddWalker(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
    ASSERT_TRUE(near->IsInView(false));
    EActionMove walk;
    ASSERT_TRUE(walk.InitToPoint(near, 5000.0f, 0.0f, 0.0f, 0, 0));
    walk.Update();
    EXPECT_NEAR(walk.mTravelled, step, 1e-4f);
}

TEST_F(MoveTest, InANetworkGameAUnitTheNetworkFollowsMovesEveryTick)
{
    mGame->SetGameType(3);
    auto* person = AddWalker(kOffScreen, 4.0f);
    // The rectangle reaches 1e9 to each side and so takes in the unit. That gives it a network
    // interest although the local view does not show it.
    person->SetInterestBit(0, -1e9f, -1e9f, 1e9f, 1e9f);
    ASSERT_NE(person->GetNetInterest(), 0);
    EActionMove move;
    ASSERT_TRUE(move.InitToPoint(person, 5000.0f, 0.0f, kOffScreen.z, 0, 0));
    move.Update();
    EXPECT_NEAR(move.mTravelled, 4.0f * 50.0f * kTick, 1e-4f);
    // The rectangle now starts at 1e8, far from the unit, and the interest drops to 0. The
    // off-screen skipping applies again, so the next update leaves the distance at 10.
    person->SetInterestBit(0, 1e8f, 1e8f, 1e9f, 1e9f);
    ASSERT_EQ(person->GetNetInterest(), 0);
    move.Update();
    EXPECT_NEAR(move.mTravelled, 4.0f * 50.0f * kTick, 1e-4f) << "skipped without the interest";
    move.Stop(true);
    mGame->SetGameType(0);
}

TEST_F(MoveTest, AVehicleSignalsATurnAheadAndStopsSignallingAfterIt)
{
    auto* car = AddCar(kit::Vector(0.0f, 0.0f, 0.0f), 10.0f);
    EActionMove move;
    ASSERT_TRUE(move.InitToPoint(car, 3000.0f, 0.0f, 0.0f, 0, 0));
    // Begin runs before the route is replaced. With it still pending, the later Update would build
    // the straight route over the one set here.
    ASSERT_TRUE(move.Begin());
    // a left turn at 2000
    ERouterPath route(ERouterPath::kTypePolyline);
    route.AppendPoint(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f, 0);
    route.AppendPoint(kit::Vector(2000.0f, 0.0f, 0.0f), 0.0f, 1);
    route.AppendPoint(kit::Vector(2000.0f, 2000.0f, 0.0f), 1.5707964f, 1);
    move.mPath = route;
    move.UpdateIndicator(0.0f);
    EXPECT_EQ(move.mIndicator, 0) << "the turn is beyond 1500";
    // The look-ahead is 1500. From 0 the turn at 2000 is too far, and from 600 it is 1400 away, so
    // the indicator comes on.
    move.UpdateIndicator(600.0f);
    EXPECT_EQ(move.mIndicator, 1);
    // The end is measured along the route and lies 500 beyond the 600 passed in.
    EXPECT_EQ(move.mIndicatorEnd, 1100.0f);
    // the step switches it off once past the end, the turn behind it
    move.mTravelled = 2600.0f;
    move.mSpeed = 10.0f;
    // The distance 2600 is past both the indicator's end at 1100 and the turn at 2000, yet short
    // of the route's length of 4000. The move therefore goes on, and only the indicator changes.
    EXPECT_EQ(move.Update(), kActionRunning);
    EXPECT_EQ(move.mIndicator, 0);
    move.Stop(true);
}

TEST_F(MoveTest, AHostPublishesTheRouteAndStopClearsIt)
{
    mGame->SetGameType(3);
    auto* person = AddWalker(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
    EActionMove move;
    ASSERT_TRUE(move.InitToPoint(person, 600.0f, 0.0f, 0.0f, 0, 0));
    EXPECT_EQ(move.Update(), kActionRunning);
    // The route belongs to the unit, so the pointer is still usable after Stop, which empties the
    // route and keeps the object.
    ERouterPath* published = person->GetRouterPath();
    ASSERT_NE(published, nullptr);
    EXPECT_EQ(published->GetNodeCount(), 2);
    EXPECT_NEAR(published->GetLength(), 600.0f, 0.5f);
    // The published distance is still 0 after the first update, although the unit has already
    // taken a step.
    EXPECT_EQ(person->mRouteDistanceServer, 0.0f);
    move.Stop(true);
    EXPECT_EQ(published->GetNodeCount(), 0);
    // A distance of -1 stands for no route, since 0 is a valid place on one.
    EXPECT_EQ(person->mRouteDistanceServer, -1.0f);
    mGame->SetGameType(0);

    // not hosting: nothing is published
    auto* other = AddWalker(kit::Vector(0.0f, 300.0f, 0.0f), 4.0f);
    EActionMove local;
    ASSERT_TRUE(local.InitToPoint(other, 600.0f, 300.0f, 0.0f, 0, 0));
    local.Update();
    // A unit without a published route still returns a route object; it has no nodes.
    EXPECT_EQ(other->GetRouterPath()->GetNodeCount(), 0);
}

TEST_F(MoveTest, InfoCarriesTheTargetAndTheMaximumSpeed)
{
    auto* person = AddWalker(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
    EActionMove move;
    ASSERT_TRUE(move.InitToPoint(person, 11.0f, 22.0f, 33.0f, 0, 0));
    EActionInfo info;
    move.GetInfo(&info);
    EXPECT_EQ(info.mOwner, person);
    EXPECT_EQ(info.GetFloat(0), 11.0f);
    EXPECT_EQ(info.GetFloat(1), 22.0f);
    // The slots are not in the order of the vector: x and y come first, then the speed in slot 2,
    // and z only in slot 3.
    EXPECT_EQ(info.GetFloat(2), 4.0f);
    EXPECT_EQ(info.GetFloat(3), 33.0f);
}

} // namespace
