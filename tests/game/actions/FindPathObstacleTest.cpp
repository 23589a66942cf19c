// What a following unit makes of the volumes in its way: crossing and
// following traffic, units about to move, obstacles older or newer than its
// route, making way, divers in water; and how it waits, plans again or
// counts as arrived.

#include "FindPathFollowTestFixture.h"
#include "game/actions/EActionEvade.h"
#include "game/map/EVirtualObject.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouterEnvironment.h"
#include "game/scene/EPersonPrototype.h"

namespace
{

using namespace findpathfollowtest;

// The search stamp of the route the tests follow.
constexpr uint32_t kRouteStamp = 100;

// Puts a vehicle of radius 30 at the origin on a straight route of 5000 along x and asks its
// follow action about hand-placed volumes. The answers are bits that can be combined: 1 for a unit
// in motion, 2 for an obstacle, 4 for a unit about to move. Most tests share the one action and
// owner, so their loops put back the fields an earlier case changed.
class FindPathObstacleTest : public FollowingTest
{
protected:
    void SetUp() override
    {
        FollowingTest::SetUp();
        mOwner = Add(new EVehicle(), kit::Vector(0.0f, 0.0f, 0.0f), 30.0f);
        mOwner->SetMoveSpeed(10.0f);
        mAction = Following(mOwner, StraightRoute(kit::Vector(0.0f, 0.0f, 0.0f), 5000.0f),
                            kit::Vector(5000.0f, 0.0f, 0.0f));
        // Volumes are dated against this stamp of 100: one stamped 99 was there before the route
        // was searched, one stamped 101 came later.
        mAction->mSearchStamp = kRouteStamp;
        // The cap starts at the owner's own speed, so a lower value after a check shows that
        // slower traffic ahead has set it.
        mAction->mSpeedLimit = 10.0f;
    }
    void TearDown() override
    {
        // Left to the fixture's destructor, the action would outlive the base teardown while still
        // belonging to a unit set up through that fixture.
        mAction.reset();
        FollowingTest::TearDown();
    }
    // Asks from where the owner stands, whatever the step: the index changes how a volume is
    // judged, not the placement that is tested. With stampFilter false, parked vehicles older than
    // the route are reported too.
    int32_t Check(int32_t step, bool stampFilter = true)
    {
        return mAction->CheckCollision(mOwner->GetPosition(), mOwner->GetRotation(), step, stampFilter);
    }
    // A civil car (function type 0) or a squad vehicle.
    EVehicle* AddVehicle(float x, float heading, bool moving, float speed, int32_t functionType = 0)
    {
        auto* vehicle = Add(new EVehicle(), kit::Vector(x, 0.0f, 0.0f), 30.0f, heading);
        if (functionType != 0)
            vehicle->SetFunctionType(functionType);
        SetStanding(vehicle, !moving);
        // The speed is written straight into the field, since no tick runs here that would work it
        // out from movement.
        vehicle->mReplicatedSpeed = speed;
        return vehicle;
    }

    EVehicle* mOwner = nullptr;
    std::unique_ptr<EActionFindPath> mAction;
};

// Heading decides first for moving vehicles: crossing or oncoming ones block even at step 3. One
// going the same way but slower lowers the cap from 10 to 4, and sets bit 1 at step 1 but not at
// step 3. For parked ones the stamp decides: 99 is skipped unless the filter is off, 101 gives bit
// 2.
TEST_F(FindPathObstacleTest, VehiclesInTheWayAreClassifiedByMotionHeadingAndAge)
{
    struct Case
    {
        const char* what;
        bool moving;
        float heading;
        float speed;
        // Compared with the route's stamp of 100. The moving cases leave it at 0 and are still
        // reported, so age does not excuse a vehicle in motion.
        uint32_t stamp;
        bool aboutToMove;
        int32_t step;
        bool stampFilter;
        int32_t bits;
        // The cap expected after the check. It can drop although no bit is set, as in the row with
        // speed 4 at step 3.
        float speedLimit;
    };
    const Case cases[] = {
        {"crossing at 90 degrees", true, 1.5708f, 5.0f, 0, false, 0, true, 1, 10.0f},
        {"coming the other way", true, 3.1416f, 5.0f, 0, false, 3, true, 1, 10.0f},
        {"slower ahead, near", true, 0.1f, 4.0f, 0, false, 1, true, 1, 4.0f},
        {"slower ahead, further on", true, 0.1f, 4.0f, 0, false, 3, true, 0, 4.0f},
        {"standing in the lane ahead", true, 0.0f, 0.0f, 0, false, 3, true, 1, 10.0f},
        {"at the last step nothing counts", true, 0.0f, 4.0f, 0, false, 5, true, 0, 10.0f},
        {"parked before the search", false, 0.0f, 0.0f, kRouteStamp - 1, false, 2, true, 0, 10.0f},
        {"parked before the search, unfiltered", false, 0.0f, 0.0f, kRouteStamp - 1, false, 2, false, 2,
         10.0f},
        {"parked after the search", false, 0.0f, 0.0f, kRouteStamp + 1, false, 2, true, 2, 10.0f},
        {"about to move", false, 0.0f, 0.0f, kRouteStamp + 1, true, 2, true, 4, 10.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The rows with a slower vehicle leave the shared action capped at 4, which would spoil
        // the expected 10 of the rows after them.
        mAction->mSpeedLimit = 10.0f;
        EVehicle* other = AddVehicle(60.0f, c.heading, c.moving, c.speed, 1);
        // A set first marker turns what would be bit 2 for a newly parked vehicle into bit 4, so
        // the follower can wait for it instead of planning again.
        other->mMovementMarkers[0] = c.aboutToMove ? 1 : 0;
        AddVolume(other, c.stamp);
        EXPECT_EQ(Check(c.step, c.stampFilter), c.bits);
        EXPECT_FLOAT_EQ(mAction->mSpeedLimit, c.speedLimit);
        // Volume and vehicle both go before the next row, which puts its own vehicle at the same x
        // 60.
        mVolumes.clear();
        mScene->RemoveActor(other);
    }
}

TEST_F(FindPathObstacleTest, AClearLastStepLiftsTheCapAndWalksNormallyAgain)
{
    // Walks at y 300, clear of the shared owner on y 0, with an action of its own.
    auto* person = AddPerson(kit::Vector(0.0f, 300.0f, 0.0f), 4.0f);
    auto walk = Following(person, StraightRoute(kit::Vector(0.0f, 300.0f, 0.0f), 5000.0f),
                          kit::Vector(5000.0f, 300.0f, 0.0f));
    walk->mSpeedLimit = 4.0f;
    // a slow walker ahead: the follower walks slowly behind it
    auto* ahead = AddPerson(kit::Vector(40.0f, 300.0f, 0.0f), 2.0f);
    ahead->mReplicatedSpeed = 2.0f;
    AddVolume(ahead);
    // Step 4 is too far ahead to block, so the answer is 0, yet the cap falls from 4 to the 2 of
    // the person in front and the slowed walk is noted.
    EXPECT_EQ(walk->CheckCollision(person->GetPosition(), person->GetRotation(), 4, true), 0);
    EXPECT_FLOAT_EQ(walk->mSpeedLimit, 2.0f);
    EXPECT_TRUE(walk->mWalkSlowed);
    // within three steps a moving person counts as in the way
    EXPECT_EQ(walk->CheckCollision(person->GetPosition(), person->GetRotation(), 2, true), 1);

    mVolumes.clear();
    // An empty step 3 leaves the cap at 2, because a later step of the same look-ahead could still
    // meet the slow walker. Step 5 ends the look-ahead, and a clear result there restores the
    // walker's own 4.
    EXPECT_EQ(walk->CheckCollision(person->GetPosition(), person->GetRotation(), 3, true), 0);
    EXPECT_FLOAT_EQ(walk->mSpeedLimit, 2.0f) << "only the last step lifts the cap";
    EXPECT_EQ(walk->CheckCollision(person->GetPosition(), person->GetRotation(), 5, true), 0);
    EXPECT_FLOAT_EQ(walk->mSpeedLimit, 4.0f);
    EXPECT_FALSE(walk->mWalkSlowed);
}

// The push to evade comes on top of the normal answer: all three cars move at 2 on the owner's
// heading and give bit 1 at step 1, whether they evade or not.
TEST_F(FindPathObstacleTest, ASquadVehicleOnItsFirstAttemptMakesCivilTrafficEvade)
{
    struct Case
    {
        const char* what;
        bool clearWay;
        int32_t functionType;
        bool evades;
    };
    const Case cases[] = {
        {"a civil car, first attempt", true, 0, true},
        {"a civil car, later attempt", false, 0, false},
        {"the getaway car", true, 28, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mAction->mClearWay = c.clearWay;
        EVehicle* car = AddVehicle(60.0f, 0.0f, true, 2.0f, c.functionType);
        // Type 28 counts as civil as well, so its exemption from evading has to come from a
        // separate test of the type, not from IsCivilVehicle.
        ASSERT_EQ(car->IsCivilVehicle(), c.functionType == 0 || c.functionType == 28);
        AddVolume(car);
        EXPECT_EQ(Check(1), 1);
        const EAction* head = car->GetCurrentAction();
        EXPECT_EQ(head != nullptr && head->IsClass("EActionEvade"), c.evades);
        if (c.evades)
        {
            // The evade action holds the id of the unit to make way for. A second check finds the
            // car already evading and must leave a single action in its list.
            EXPECT_EQ(static_cast<const EActionEvade*>(head)->GetOtherId(), mOwner->GetId());
            // once evading it is not pushed again
            Check(1);
            EXPECT_EQ(car->GetActionCount(), 1);
        }
        mVolumes.clear();
        car->GetActionList().Clear();
        mScene->RemoveActor(car);
    }
}

// A clearing unit pushes the civilian at step 0 and at step 2, but only step 0 still reports bit
// 1. At step 2 the civilian is expected to be gone in time and is skipped. Without clearing there
// is no push, and the usual rule for moving persons applies: blocked at step 2, free at step 4.
TEST_F(FindPathObstacleTest, CiviliansMakeWayForAClearingUnit)
{
    struct Case
    {
        const char* what;
        bool clearWay;
        int32_t step;
        int reactions;
        int32_t bits;
    };
    // a civilian that can make way is free of physics: it counts as moving
    // (walking at 2), in the way within the first three steps
    const Case cases[] = {
        {"in the next placement", true, 0, 1, 1},
        {"further ahead: skipped", true, 2, 1, 0},
        {"a later attempt", false, 2, 0, 1},
        {"a later attempt, far ahead", false, 4, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mAction->mClearWay = c.clearWay;
        auto* civilian = AddPerson(kit::Vector(60.0f, 0.0f, 0.0f), 2.0f);
        civilian->SetRole(kPersonRoleCivilian);
        civilian->mReplicatedSpeed = 2.0f;
        ASSERT_TRUE(civilian->CanBePushedAside());
        // Stamped 101, newer than the route, so a 0 in the table cannot come from the age filter.
        AddVolume(civilian, kRouteStamp + 1);
        EXPECT_EQ(Check(c.step), c.bits);
        EXPECT_EQ(civilian->reactions, c.reactions);
        if (c.reactions > 0)
        {
            // The reaction has to name the owner as its cause, so the civilian knows which unit to
            // step away from.
            EXPECT_EQ(civilian->lastReaction, 5);
            EXPECT_FLOAT_EQ(civilian->lastStrength, 200.0f);
            EXPECT_EQ(civilian->lastCause, mOwner);
        }
        mVolumes.clear();
        mScene->RemoveActor(civilian);
    }
}

TEST_F(FindPathObstacleTest, DiversPassThroughWaterThatBlocksOthers)
{
    // Both terrains bar cars with a value of 0. Lake alone also has a diver entry, so a diver gets
    // through there, while Rock without one stops divers like everybody else.
    mDir.Write("terrain.xml", "<terrains>\n"
                              "  <terrain name=\"Lake\"><car value=\"0\"/><diver value=\"1\"/></terrain>\n"
                              "  <terrain name=\"Rock\"><car value=\"0\"/></terrain>\n"
                              "</terrains>\n");
    ETerrainTable* table = ETerrainTable::Create();
    ASSERT_TRUE(table->Load(PathOf("terrain.xml").ToNarrow().GetText()));

    struct Case
    {
        const char* what;
        const char* terrain;
        bool diver;
        int32_t bits;
    };
    const Case cases[] = {
        {"a walker at a lake", "Lake", false, 2},
        {"a diver at a lake", "Lake", true, 0},
        {"a diver at a rock", "Rock", true, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* area = new EVirtualObject();
        ASSERT_EQ(mScene->AddActor(area, false), area);
        area->SetTerrainType(BLString(c.terrain));
        // The area is stamped 101 against the walker's 100; an older one could be dropped by the
        // filter before its terrain mattered.
        AddVolume(area, kRouteStamp + 1);
        auto* person = AddPerson(kit::Vector(0.0f, 300.0f, 0.0f), 4.0f);
        person->SetRole(c.diver ? kPersonRoleDrowning : kPersonRoleSquad);
        auto walk = Following(person, StraightRoute(kit::Vector(0.0f, 300.0f, 0.0f), 5000.0f),
                              kit::Vector(5000.0f, 300.0f, 0.0f));
        walk->mSearchStamp = kRouteStamp;
        EXPECT_EQ(walk->CheckCollision(person->GetPosition(), person->GetRotation(), 1, true), c.bits);
        mVolumes.clear();
        mScene->RemoveActor(person);
        mScene->RemoveActor(area);
    }
    ETerrainTable::Destroy();
}

// Patience is 14 ticks of 0.05 s, about 0.7 s, or 40 ticks, about 2 s, for a unit clearing its
// way. When it runs out, the distance to the goal decides: 80 lies within three radii (90), so the
// unit gives up there, while at 5000 it searches again.
TEST_F(FindPathObstacleTest, AWaitingUnitPlansAgainAfterItsPatienceUnlessNearTheGoal)
{
    struct Case
    {
        const char* what;
        bool clearWay;
        float goalX;
        // ticks of 0.05 s until the patience runs out (a float sum of tick
        // times may take one more)
        int ticks;
        // true planned again, false gave up
        bool replans;
    };
    const Case cases[] = {
        {"an ordinary unit", false, 5000.0f, 14, true},
        {"a unit clearing its way", true, 5000.0f, 40, true},
        {"near the goal", false, 80.0f, 14, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mAction->mTarget = std::make_unique<EPositionTarget>(kit::Vector(c.goalX, 0.0f, 0.0f));
        mAction->mClearWay = c.clearWay;
        mAction->mWaiting = false;
        mAction->mState = EActionFindPath::kStateFollow;
        mAction->mAttempts = 0;
        mOwner->mKinematic = true;
        // The call with true begins the wait and halts the unit; it is not counted as a tick. The
        // calls with false below let the time run.
        EXPECT_TRUE(mAction->WaitOrReplan(true));
        EXPECT_TRUE(mAction->mWaiting);
        EXPECT_FALSE(mOwner->mKinematic) << "stopped now";
        int ticks = 0;
        bool answer = true;
        // The bound makes a wait that does not end fail the tick check instead of hanging the
        // test.
        while (ticks < 100)
        {
            ++ticks;
            answer = mAction->WaitOrReplan(false);
            // A false answer means the unit gave up; a state other than following means it planned
            // again. Both end the wait.
            if (!answer || mAction->mState != EActionFindPath::kStateFollow)
                break;
        }
        EXPECT_GE(ticks, c.ticks);
        EXPECT_LE(ticks, c.ticks + 1);
        EXPECT_EQ(answer, c.replans);
        if (c.replans)
        {
            EXPECT_EQ(mAction->mState, EActionFindPath::kStateMainSearch);
            EXPECT_EQ(mAction->mAttempts, 1);
            EXPECT_FALSE(mAction->mWaiting);
        }
    }
}

// Bit 2 outranks the others: with bits 3 near the goal the unit finishes, though bit 1 alone would
// make it wait. Far from the goal bit 2 starts a new search, unless a redirect is queued, in which
// case the action ends so that the new order can take over.
TEST_F(FindPathObstacleTest, TheBlockedResponseDependsOnTheBitsAndTheGoal)
{
    struct Case
    {
        const char* what;
        int32_t bits;
        float goalX;
        bool redirect;
        int result;
        int32_t state;
        bool waiting;
    };
    const Case cases[] = {
        {"a new obstacle: plan again", 2, 5000.0f, false, kActionRunning, EActionFindPath::kStateMainSearch,
         false},
        {"a new obstacle with a redirect queued", 2, 5000.0f, true, kActionDone,
         EActionFindPath::kStateFollow, false},
        {"a new obstacle near the goal", 2, 80.0f, false, kActionDone, EActionFindPath::kStateFollow, false},
        {"a unit about to move", 4, 5000.0f, false, kActionRunning, EActionFindPath::kStateFollow, true},
        {"a moving unit near the goal: wait", 1, 80.0f, false, kActionRunning, EActionFindPath::kStateFollow,
         true},
        {"a moving unit and an obstacle near the goal", 3, 80.0f, false, kActionDone,
         EActionFindPath::kStateFollow, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A goal at 80 is inside the 90 that counts as near for radius 30; one at 5000 is far
        // outside it.
        mAction->mTarget = std::make_unique<EPositionTarget>(kit::Vector(c.goalX, 0.0f, 0.0f));
        mAction->mHasRedirect = c.redirect;
        mAction->mWaiting = false;
        mAction->mState = EActionFindPath::kStateFollow;
        mAction->mAttempts = 0;
        EXPECT_EQ(mAction->HandleBlocked(c.bits, mOwner->GetPosition(), false), c.result);
        EXPECT_EQ(mAction->mState, c.state);
        EXPECT_EQ(mAction->mWaiting, c.waiting);
    }
}

TEST_F(FindPathObstacleTest, AGroupStreetDriveCountsAsArrivedFurtherFromItsGoal)
{
    // 2-D radius 30: 3 radii is 90, 10 radii 300
    mAction->mTarget = std::make_unique<EPositionTarget>(kit::Vector(200.0f, 0.0f, 0.0f));
    // With this flag set and the unit on the street, the reach grows from 90 to 300, so the goal
    // at 200 counts as arrived. The same block off the street still plans again.
    mAction->mStreetEndAdjusted = true;
    EXPECT_EQ(mAction->HandleBlocked(2, mOwner->GetPosition(), true), kActionDone);
    mAction->mState = EActionFindPath::kStateFollow;
    EXPECT_EQ(mAction->HandleBlocked(2, mOwner->GetPosition(), false), kActionRunning) << "not on the street";
    // The call before began a new search, so the action is put back to following for the last
    // check.
    mAction->mState = EActionFindPath::kStateFollow;
    mAction->mWaiting = false;
    // Bits 6 are 2 and 4 together: the obstacle bit ends the drive even though a unit about to
    // move would by itself mean waiting.
    EXPECT_EQ(mAction->HandleBlocked(6, mOwner->GetPosition(), true), kActionDone);
}

TEST_F(FindPathObstacleTest, ABlockedStepDoesNotMoveTheUnit)
{
    EVehicle* other = AddVehicle(60.0f, 1.5708f, true, 5.0f, 1);
    AddVolume(other);
    // Sets the action 10 along its route, so a step taken in spite of the block would show in both
    // the position and the travelled length.
    Travelled(*mAction, 10.0f);
    mOwner->mKinematic = true;
    EXPECT_EQ(mAction->ProcessNormal(), kActionRunning);
    EXPECT_TRUE(mAction->mWaiting);
    EXPECT_FLOAT_EQ(mOwner->GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(mAction->mTravelled, 10.0f);
    // the way clears: it sets off again
    mVolumes.clear();
    EXPECT_EQ(mAction->ProcessNormal(), kActionRunning);
    EXPECT_FALSE(mAction->mWaiting);
    EXPECT_GT(mOwner->GetPosition().x, 10.0f);
}

// The environment's own collision query behind the look-ahead (no volumes
// set by the test): a person standing at any step ahead, however far from
// this tick's placement, is met and the walker plans again; one standing
// beside every step is not, and the walker walks on with its cap lifted.
class FindPathLookAheadTest : public FollowingTest
{
protected:
    // Fixes the top speed at 4, on which the spacing of the look-ahead steps depends.
    class Walker : public EPerson
    {
    public:
        explicit Walker(EPrototype* prototype) : EPerson(prototype) {}
        float GetMoveSpeed() const override { return 4.0f; }
    };

    void SetUp() override
    {
        FollowingTest::SetUp();
        // Takes out the collector that would answer with the test's own volumes, so that the route
        // finder's environment is asked instead.
        ERouteFinder::GetInstance()->SetCollisionCollector(nullptr);
        mPrototype =
            std::make_unique<EPersonPrototype>(BLWString(), BLWString(u"man"), BLWString(u"man.k7p"));
    }
    void TearDown() override
    {
        FollowingTest::TearDown();
        // Released after the base teardown, since persons built from this prototype may still be
        // in the scene until then.
        mPrototype.reset();
    }
    // A person has to be in the router's environment as well as in the scene for the collision
    // query to find it. Whoever calls this must take it out of both again.
    EPerson* Stand(EPerson* person, const kit::Vector& at)
    {
        Add(person, at);
        ERouteFinder::GetInstance()->GetEnvironment().AddObject(person);
        return person;
    }

    std::unique_ptr<EPersonPrototype> mPrototype;
};

TEST_F(FindPathLookAheadTest, WhatStandsAtAnyStepAheadIsMetAndWhatStandsBesideIsNot)
{
    // capped at 1, this tick's step reaches x 12.5; the five steps ahead go
    // by the maximum speed 4, 30 apart from x 40 to x 160
    struct Case
    {
        const char* what;
        kit::Vector standing;
        bool met;
    };
    // The steps lie at x 40, 70, 100, 130 and 160. The first two rows stand right on one, the
    // third is level with x 100 but 400 to the side, and the last is far past 160.
    const Case cases[] = {
        {"at the last step ahead", kit::Vector(160.0f, 0.0f, 0.0f), true},
        {"at the second step ahead", kit::Vector(70.0f, 0.0f, 0.0f), true},
        {"beside the way", kit::Vector(100.0f, 400.0f, 0.0f), false},
        {"beyond the last step", kit::Vector(600.0f, 0.0f, 0.0f), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The walker is registered too, so the rows that are not met also show that it does not
        // take itself for an obstacle.
        EPerson* walker = Stand(new Walker(mPrototype.get()), kit::Vector(0.0f, 0.0f, 0.0f));
        EPerson* other = Stand(new EPerson(mPrototype.get()), c.standing);
        SetStanding(other, true);
        auto action = Following(walker, StraightRoute(kit::Vector(0.0f, 0.0f, 0.0f), 5000.0f),
                                kit::Vector(5000.0f, 0.0f, 0.0f));
        Travelled(*action, 10.0f);
        // The cap of 1 shortens this tick's step to 2.5 while the look-ahead still goes by the
        // speed of 4. An obstacle far beyond the step itself must therefore be found.
        action->mSpeedLimit = 1.0f;
        action->mSpeed = 4.0f;
        EXPECT_EQ(action->ProcessNormal(), kActionRunning);
        if (c.met)
        {
            // Even someone at x 160 stops the tick before the unit is moved: it stays at 10 and a
            // new search begins.
            EXPECT_EQ(action->mState, EActionFindPath::kStateMainSearch);
            EXPECT_FLOAT_EQ(walker->GetPosition().x, 10.0f);
        }
        else
        {
            EXPECT_EQ(action->mState, EActionFindPath::kStateFollow);
            EXPECT_FLOAT_EQ(action->mTravelled, 12.5f);
            EXPECT_FLOAT_EQ(walker->GetPosition().x, 12.5f);
            // The cap is lifted at the last clear step, too late for this tick, which still moved
            // by 2.5; the higher speed counts from the next one.
            EXPECT_FLOAT_EQ(action->mSpeedLimit, 4.0f);
        }
        // A row that was met has left a search running for this walker. It is cancelled, and the
        // action dropped, while the walker still exists; then both persons leave the environment
        // before the scene removes them.
        ERouteFinder::GetInstance()->CancelSearch(walker);
        action.reset();
        ERouteFinder::GetInstance()->GetEnvironment().RemoveObject(walker);
        ERouteFinder::GetInstance()->GetEnvironment().RemoveObject(other);
        mScene->RemoveActor(walker);
        mScene->RemoveActor(other);
    }
}

} // namespace
