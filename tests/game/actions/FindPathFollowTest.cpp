// Following a route step by step: arrival at the start, braking and
// acceleration, reversing, steering, the checks ahead, the tether and its
// hint, the followed objects of approach kinds 24 and 25, and the street
// route's pieces and turn indicator.

#include "FindPathFollowTestFixture.h"
#include "game/actions/EActionList.h"
#include "game/actions/EScriptActions.h"
#include "game/missions/EMission.h"
#include "render/CoreTime.h"

#include <cmath>

namespace
{

using namespace findpathfollowtest;

// A clock that stands still until a test assigns now, so time can jump by any amount between two
// calls, backwards as well. The tether test needs both: seconds pass without waiting, and one case
// runs earlier than the last hint.
class ManualCoreTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return now; }
    float GetFrameDelta() const override { return 0.0f; }
    double now = 0.0;
};

// Keeps the hint names in the order they were played instead of showing them. The size of the list
// tells whether a step played a hint, and the entries tell which one.
class HintMission : public EMission
{
public:
    void PlayHint(const BLWString& name) override { hints.push_back(name); }
    std::vector<BLWString> hints;
};

class FindPathFollowTest : public FollowingTest
{
};

// The share of full speed is 0.05 + 0.95 x sqrt(left / B). With 112.5 of 150 travelled, 37.5 are
// left: the root of 0.25 is 0.5, so the share is 0.525 and the speed 2.1. The constant 0.05 keeps
// the share above zero, so a braking unit still reaches the end of its route.
TEST_F(FindPathFollowTest, BrakingBeforeTheEndFollowsTheSquareRootOfTheRemainingShare)
{
    struct Case
    {
        const char* what;
        float travelled;
        float share;
    };
    // a 150-unit route: B = 150
    const Case cases[] = {
        {"the whole route left", 0.0f, 1.0f},
        {"a quarter left", 112.5f, 0.525f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
        auto action = Following(person, StraightRoute(kit::Vector(0.0f, 0.0f, 0.0f), 150.0f),
                                kit::Vector(150.0f, 0.0f, 0.0f));
        action->mBrakeAtEnd = true;
        // At zero the helper is left out, so the first case runs on the action just as Following
        // returned it. The second one is put in the middle of its route.
        if (c.travelled > 0.0f)
            Travelled(*action, c.travelled);
        const float before = person->GetPosition().x;
        EXPECT_EQ(action->ProcessNormal(), kActionRunning);
        EXPECT_NEAR(action->mSpeed, 4.0f * c.share, 1e-4f);
        // A step is speed x 50 x kTick. At speed 4 that is 10 units, at 2.1 it is 5.25. Position
        // and mTravelled must grow by the same amount, since the route is straight along x.
        EXPECT_NEAR(person->GetPosition().x - before, 4.0f * c.share * 50.0f * kTick, 1e-3f);
        EXPECT_NEAR(action->mTravelled, c.travelled + 4.0f * c.share * 50.0f * kTick, 1e-3f);
        EXPECT_FLOAT_EQ(person->mReplicatedSpeed, action->mSpeed);
        // Each case adds its own person at the same spot. Removing this one keeps it out of the
        // way of the next case.
        mScene->RemoveActor(person);
    }
}

// Gaining speed and losing it follow different rules. From rest the speed goes 0.2, 0.4, 0.6, a
// twentieth of the maximum 4 on each tick, while a lower limit takes effect in full within a
// single tick.
TEST_F(FindPathFollowTest, SpeedRisesByTheAccelerationShareAndDropsAtOnce)
{
    auto* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
    auto action = Following(person, StraightRoute(kit::Vector(0.0f, 0.0f, 0.0f), 5000.0f),
                            kit::Vector(5000.0f, 0.0f, 0.0f));
    Travelled(*action, 10.0f);
    // Starting from rest makes the single acceleration steps visible. The route is 5000 long, so
    // its end is too far off to have a say in the speed.
    action->mSpeed = 0.0f;
    for (int tick = 1; tick <= 3; ++tick)
    {
        EXPECT_EQ(action->ProcessNormal(), kActionRunning);
        EXPECT_NEAR(action->mSpeed, 0.2f * static_cast<float>(tick), 1e-5f) << "4 x 0.05 more each tick";
    }
    action->mSpeed = 4.0f;
    // Only the limit changes here, with the unit at full speed. The next step must already run at
    // 1.5 and not come down by 0.2 at a time.
    action->mSpeedLimit = 1.5f;
    EXPECT_EQ(action->ProcessNormal(), kActionRunning);
    EXPECT_FLOAT_EQ(action->mSpeed, 1.5f);
}

// On a reverse piece the target speed is half of 4. Without braking the unit goes from 4 to 2
// within the tick. With mBrakeAtEnd the change of direction first sets the speed to 0 and then
// adds one step of 0.2, which is 0.05 of the full 4 and not of the halved 2.
TEST_F(FindPathFollowTest, ReversingHalvesTheSpeedAndAChangeOfDirectionStartsFromRest)
{
    struct Case
    {
        const char* what;
        bool brakeAtEnd;
        float speedBefore;
        float speedAfter;
    };
    const Case cases[] = {
        // the target speed is 2: the current speed drops to it at once
        {"without braking", false, 4.0f, 2.0f},
        // forward to reverse resets to 0, then one acceleration step
        {"with braking", true, 4.0f, 0.2f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
        auto action = Following(
            person, StraightRoute(kit::Vector(0.0f, 0.0f, 0.0f), 5000.0f, ERouterPath::kMoveReverse),
            kit::Vector(5000.0f, 0.0f, 0.0f));
        action->mBrakeAtEnd = c.brakeAtEnd;
        Travelled(*action, 10.0f);
        // Marks the step before as a forward one. The route itself is all reverse, so this tick is
        // the one that meets the change of direction, and afterwards mLastMoveFlags must hold the
        // reverse flag.
        action->mLastMoveFlags = 1;
        action->mSpeed = c.speedBefore;
        EXPECT_EQ(action->ProcessNormal(), kActionRunning);
        EXPECT_NEAR(action->mSpeed, c.speedAfter, 1e-5f);
        EXPECT_TRUE(person->mReversing);
        EXPECT_EQ(action->mLastMoveFlags, ERouterPath::kMoveReverse);
        mScene->RemoveActor(person);
    }
}

// Being near the goal is not enough: both persons stand 5 units short of it, and only the heading
// differs. The arrival heading is 0, so 0.05 off counts as facing it and 0.5 off does not, and
// that unit has to go on.
TEST_F(FindPathFollowTest, AUnitAlreadyAtTheGoalFacingItsHeadingFinishesWithoutMoving)
{
    struct Case
    {
        const char* what;
        float ownerHeading;
        bool finishes;
    };
    const Case cases[] = {
        {"facing the arrival heading", 0.05f, true},
        {"turned away", 0.5f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const kit::Vector goal(200.0f, 0.0f, 0.0f);
        auto* person =
            Add(new RecordingPerson(), goal + kit::Vector(-5.0f, 0.0f, 0.0f), 20.0f, c.ownerHeading);
        person->speed = 4.0f;
        auto action = Following(person, StraightRoute(kit::Vector(0.0f, 0.0f, 0.0f), 200.0f), goal);
        // The heading to arrive with comes from the target and not from the route, so the target
        // is set here with heading 0.
        action->mTarget = std::make_unique<EPositionTarget>(goal, 0.0f);
        const kit::Vector before = person->GetPosition();
        EXPECT_EQ(action->ProcessNormal(), c.finishes ? kActionDone : kActionRunning);
        if (c.finishes)
        {
            EXPECT_FLOAT_EQ(person->GetPosition().x, before.x);
            EXPECT_FALSE(person->mKinematic) << "never started";
        }
        mScene->RemoveActor(person);
    }
}

// The raw difference of two headings can be nearly a full turn although the real bend is small.
// From 6.2 to 0.1 it is -6.1 radians, about -349.5 degrees; adding 360 gives the true steering of
// about 10.5 degrees. Without the folding the wheels would turn hard the wrong way.
TEST_F(FindPathFollowTest, SteeringIsFoldedIntoAHalfTurnEachWay)
{
    auto* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
    ERouterPath route(ERouterPath::kTypePolyline);
    route.AppendPoint(kit::Vector(0.0f, 0.0f, 0.0f), 6.2f, 0);
    route.AppendPoint(kit::Vector(100.0f, 0.0f, 0.0f), 6.2f, 1);
    route.AppendPoint(kit::Vector(1000.0f, 0.0f, 0.0f), 0.1f, 1);
    auto action = Following(person, route, kit::Vector(1000.0f, 0.0f, 0.0f));
    // Puts the step on both sides of the change of heading at 100: 85 plus a step of 10 ends at
    // 95, still on heading 6.2, and the look-ahead 10 further on is already on 0.1.
    Travelled(*action, 85.0f);
    // the step ends at 95 on heading 6.2, the look-ahead at 105 on 0.1
    EXPECT_EQ(action->ProcessNormal(), kActionRunning);
    EXPECT_NEAR(person->mSteerAngle, (0.1f - 6.2f) * kit::kRadToDeg + 360.0f, 1e-2f);
    EXPECT_GT(person->mSteerAngle, 0.0f);
    EXPECT_LE(person->mSteerAngle, 180.0f);
}

// The number of position queries shows how far ahead the unit looks: six with the goal 5000 away,
// two with the goal at 60. Near the goal the speed cap is lifted only if another action is queued,
// so a unit that is about to stop there keeps its low cap.
TEST_F(FindPathFollowTest, TheWayAheadIsCheckedStepByStepAndLessNearTheGoal)
{
    struct Case
    {
        const char* what;
        float goalX;
        // a further movement action queued behind the find-path
        bool moreMovement;
        size_t queries;
        // the check at k7_rf_stepsinadvance found nothing: the cap lifted
        bool capLifted;
    };
    const Case cases[] = {
        {"far from the goal", 5000.0f, false, 6, true},
        {"near the goal, nothing after it", 60.0f, false, 2, false},
        {"near the goal, more to come", 60.0f, true, 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mQueried.clear();
        auto* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f, 10.0f);
        auto owned = Following(person, StraightRoute(kit::Vector(0.0f, 0.0f, 0.0f), 5000.0f),
                               kit::Vector(c.goalX, 0.0f, 0.0f));
        // The raw pointer is taken before release(), because the list holds the action from then
        // on and the test still has to read its fields. The action must be in the list for the
        // step to see whether more is queued.
        EActionFindPath* action = owned.get();
        // the list runs the head action as the unit's own queue does
        person->GetActionList().Insert(0, owned.release());
        if (c.moreMovement)
            person->GetActionList().Insert(0, new EActionWait());
        Travelled(*action, 10.0f);
        // The cap starts below the unit's maximum of 4, so a lifted cap shows as 4 and an
        // untouched one as 1.
        action->mSpeedLimit = 1.0f;
        action->mSpeed = 1.0f;
        EXPECT_EQ(action->ProcessNormal(), kActionRunning);
        EXPECT_EQ(mQueried.size(), c.queries);
        EXPECT_FLOAT_EQ(action->mSpeedLimit, c.capLifted ? 4.0f : 1.0f);
        // the checks ahead lie maximum speed x tick x 50 x 3 apart for persons
        if (mQueried.size() >= 3)
        {
            // With a maximum speed of 4 the distance is 4 x 0.05 x 50 x 3 = 30. It uses the
            // maximum and not the current speed, which is 1 here.
            EXPECT_NEAR(mQueried[2].x - mQueried[1].x, 4.0f * kTick * 50.0f * 3.0f, 1e-2f);
        }
        person->GetActionList().Clear();
        mScene->RemoveActor(person);
    }
}

// The time of the last hint is shared by all units, so the cases build on one another and their
// order matters. The hint at 100 silences the one at 105; 110.5 is more than ten seconds later and
// plays the second. At 50 the clock lies before the last hint, and the third is played at once
// instead of waiting for the clock to catch up.
TEST_F(FindPathFollowTest, TheTetherEndsTheMoveWithOneHintPerTenSecondsForAllUnits)
{
    ManualCoreTime clock;
    SetCoreTimeSource(&clock);
    auto* mission = new HintMission();
    mGame->SetMission(mission);
    // Points beyond x = 50 are out of reach. Each unit stands at 45 and a full step would take it
    // to 55, so the very next step breaks the tether. The unit must then stay at 45, which shows
    // that the test comes before the move.
    EActionFindPath::GetFollowHooks().outOfReach = [](const EGenericObject*, const kit::Vector& point)
    { return point.x > 50.0f; };

    struct Case
    {
        const char* what;
        double now;
        uint32_t setupFlags;
        int result;
        size_t hints;
    };
    const Case cases[] = {
        {"the first unit out of reach", 100.0, 0, kActionDone, 1},
        {"another one 5 s later", 105.0, 0, kActionDone, 1},
        {"one without the tether test", 106.0, EActionFindPath::kSetupNoLeash, kActionRunning, 1},
        {"one 10.5 s after the hint", 110.5, 0, kActionDone, 2},
        {"a clock earlier than the hint", 50.0, 0, kActionDone, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        clock.now = c.now;
        auto* person = AddPerson(kit::Vector(45.0f, 0.0f, 0.0f), 4.0f);
        auto action = Following(person, StraightRoute(kit::Vector(0.0f, 0.0f, 0.0f), 5000.0f),
                                kit::Vector(5000.0f, 0.0f, 0.0f));
        action->mSetupFlags = c.setupFlags;
        Travelled(*action, 45.0f);
        EXPECT_EQ(action->ProcessNormal(), c.result);
        EXPECT_EQ(mission->hints.size(), c.hints);
        if (c.result == kActionDone)
        {
            EXPECT_FLOAT_EQ(person->GetPosition().x, 45.0f) << "stays where it was";
        }
        mScene->RemoveActor(person);
    }
    ASSERT_FALSE(mission->hints.empty());
    EXPECT_EQ(mission->hints[0], BLWString("HINT_FIRE_NOT_REACHABLE"));
    SetCoreTimeSource(nullptr);
}

// The route was planned to 300. A person now at 600 is 300 away from its end, more than 250, so
// the action goes back to planning. The one at 30 is 270 away from that end as well, but he counts
// as caught: the action is done and no new plan is made.
TEST_F(FindPathFollowTest, AChasedPersonIsFollowedUntilCaughtAndPlannedForAgainWhenFarOff)
{
    struct Case
    {
        const char* what;
        // where the chased person stands after the route was planned to 300
        float targetX;
        int result;
        int32_t state;
    };
    const Case cases[] = {
        {"it ran more than 250 further", 600.0f, kActionRunning, EActionFindPath::kStatePlan},
        {"it stays where the route leads", 300.0f, kActionRunning, EActionFindPath::kStateFollow},
        {"the follower caught up", 30.0f, kActionDone, EActionFindPath::kStateFollow},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* follower = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f, 5.0f);
        auto* gangster = AddPerson(kit::Vector(c.targetX, 0.0f, 0.0f), 4.0f, 5.0f);
        gangster->SetRole(kPersonRoleGangster);
        auto action = Following(follower, StraightRoute(kit::Vector(0.0f, 0.0f, 0.0f), 300.0f),
                                kit::Vector(300.0f, 0.0f, 0.0f));
        action->mApproachKind = 25;
        action->mTargetId = gangster->GetId();
        action->mArrivalGap = 10.0f;
        // A hold gap of zero keeps the waiting out of this test; the next one covers it.
        action->mHoldGap = 0.0f;
        Travelled(*action, 1.0f);
        SetBox(follower, follower->GetPosition(), 5.0f);
        EXPECT_EQ(action->ProcessNormal(), c.result);
        EXPECT_EQ(action->mState, c.state);
        mScene->RemoveActor(follower);
        mScene->RemoveActor(gangster);
    }
}

// The gangster is 150 away: inside the hold gap of 200, so he is given a wait and goes idle, but
// outside the arrival gap of 10, so the follower keeps running.
TEST_F(FindPathFollowTest, AChasedPersonWithinTheHoldGapIsMadeToWait)
{
    auto* follower = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f, 5.0f);
    auto* gangster = AddPerson(kit::Vector(150.0f, 0.0f, 0.0f), 4.0f, 5.0f);
    gangster->SetRole(kPersonRoleGangster);
    auto action = Following(follower, StraightRoute(kit::Vector(0.0f, 0.0f, 0.0f), 150.0f),
                            kit::Vector(150.0f, 0.0f, 0.0f));
    action->mApproachKind = 25;
    action->mTargetId = gangster->GetId();
    action->mArrivalGap = 10.0f;
    action->mHoldGap = 200.0f;
    Travelled(*action, 1.0f);
    SetBox(follower, follower->GetPosition(), 5.0f);
    EXPECT_EQ(action->ProcessNormal(), kActionRunning);
    ASSERT_NE(gangster->GetCurrentAction(), nullptr);
    EXPECT_TRUE(gangster->GetCurrentAction()->IsClass("EActionWait"));
    EXPECT_EQ(gangster->idles, 1);

    // a squad person is never held
    auto* squad = AddPerson(kit::Vector(150.0f, 50.0f, 0.0f), 4.0f, 5.0f);
    // He stands about as near as the gangster and is followed by the same action, so his role
    // alone makes the difference.
    squad->SetRole(kPersonRoleSquad);
    action->mTargetId = squad->GetId();
    EXPECT_EQ(action->ProcessNormal(), kActionRunning);
    EXPECT_EQ(squad->GetCurrentAction(), nullptr);
    follower->GetActionList().Clear();
    gangster->GetActionList().Clear();
}

// The id belongs to no object of this test. The action must end on the next step although nearly
// the whole route is still ahead, instead of walking on to where the object once was.
TEST_F(FindPathFollowTest, AFollowedObjectThatIsGoneEndsTheAction)
{
    auto* follower = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f, 5.0f);
    auto action = Following(follower, StraightRoute(kit::Vector(0.0f, 0.0f, 0.0f), 300.0f),
                            kit::Vector(300.0f, 0.0f, 0.0f));
    action->mApproachKind = 24;
    action->mTargetId = 987654;
    Travelled(*action, 1.0f);
    EXPECT_EQ(action->ProcessNormal(), kActionDone);
}

// ---- The street route

class FindPathStreetTest : public FollowingTest
{
protected:
    // A join route of 100 along x, the street from (-100, 0) over (100, 0)
    // to (400, 0) joined at its node 1 (100 from its start), and a final
    // route of 150 from the street's end.
    std::unique_ptr<EActionFindPath> StreetDrive(EGenericObject* owner, bool withFinal)
    {
        // The ordinary route stays empty, because the street drive runs on the three pieces set
        // below. They join up end to end: 100 along x, the street from there to 400, and 150 more
        // to the goal at 550.
        auto action = Following(owner, ERouterPath(), kit::Vector(550.0f, 0.0f, 0.0f));
        action->mStreetMode = true;
        action->mJoinPath = StraightRoute(kit::Vector(0.0f, 0.0f, 0.0f), 100.0f);
        ERouterPath street(ERouterPath::kTypePolyline);
        street.AppendPoint(kit::Vector(-100.0f, 0.0f, 0.0f), 0.0f, 0);
        street.AppendPoint(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f, 1);
        street.AppendPoint(kit::Vector(100.0f, 0.0f, 0.0f), 0.0f, 1);
        street.AppendPoint(kit::Vector(400.0f, 0.0f, 0.0f), 0.0f, 1);
        action->mMainPath = street;
        // Nodes count from 0, so node 2 is the point (100, 0), where the join route ends. It lies
        // 200 along the street, and mTravelled starts from there on the main piece, not from 0.
        action->mJoinNode = 2;
        if (withFinal)
            action->mFinalPath = StraightRoute(kit::Vector(400.0f, 0.0f, 0.0f), 150.0f);
        return action;
    }
};

// No part of a step may be lost at a seam. From 95 on the join route, 5 units finish that piece
// and the other 5 count from 200 on the street, giving 205, or x = 105. At 495 of the street's 500
// the same happens again, and the final piece begins at 5.
TEST_F(FindPathStreetTest, TheStepCarriesOverFromOnePieceIntoTheNext)
{
    auto* person = AddPerson(kit::Vector(95.0f, 0.0f, 0.0f), 4.0f);
    auto action = StreetDrive(person, true);
    action->mSegment = EActionFindPath::kPieceJoin;
    action->mTravelled = 95.0f;
    action->mLastMoveFlags = 1;
    EXPECT_EQ(action->ProcessStreet(), kActionRunning);
    // 10 a tick: 5 left on the join route, 5 on the street from its node 2
    EXPECT_EQ(action->mSegment, EActionFindPath::kPieceMain);
    EXPECT_NEAR(action->mTravelled, 205.0f, 1e-3f);
    EXPECT_NEAR(person->GetPosition().x, 105.0f, 1e-3f);

    action->mTravelled = 495.0f;
    EXPECT_EQ(action->ProcessStreet(), kActionRunning);
    EXPECT_EQ(action->mSegment, EActionFindPath::kPieceFinal);
    EXPECT_NEAR(action->mTravelled, 5.0f, 1e-3f);
}

TEST_F(FindPathStreetTest, BrakingOnlyOnTheFinalPieceAndTheEndFinishes)
{
    auto* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f);
    auto action = StreetDrive(person, true);
    action->mBrakeAtEnd = true;
    action->mLastMoveFlags = 1;
    // 150 from the street's end on the main piece: no braking there
    action->mSegment = EActionFindPath::kPieceMain;
    action->mTravelled = 350.0f;
    action->mSpeed = 4.0f;
    EXPECT_EQ(action->ProcessStreet(), kActionRunning);
    EXPECT_FLOAT_EQ(action->mSpeed, 4.0f);
    // a quarter of the final piece left: 0.525 of the speed
    action->mSegment = EActionFindPath::kPieceFinal;
    action->mTravelled = 112.5f;
    EXPECT_EQ(action->ProcessStreet(), kActionRunning);
    EXPECT_NEAR(action->mSpeed, 2.1f, 1e-4f);
    // the last step reaches the end
    action->mTravelled = 149.9f;
    // With 0.1 of 150 left the share is about 0.075, so the speed is about 0.3 and the step about
    // 0.75, more than enough to cover the rest.
    EXPECT_EQ(action->ProcessStreet(), kActionDone);
}

TEST_F(FindPathStreetTest, WithoutAFinalPieceTheUnitStopsAtTheStreetsEnd)
{
    auto* person = AddPerson(kit::Vector(395.0f, 0.0f, 0.0f), 4.0f);
    // Set by hand so that the check for false proves that the action itself stopped the unit.
    person->mKinematic = true;
    auto action = StreetDrive(person, false);
    action->mSegment = EActionFindPath::kPieceMain;
    // The street is 500 long, so a step of 10 from here runs past its end, and there is no piece
    // to take the remainder.
    action->mTravelled = 495.0f;
    action->mLastMoveFlags = 1;
    EXPECT_EQ(action->ProcessStreet(), kActionDone);
    EXPECT_FALSE(person->mKinematic) << "stopped";
    EXPECT_EQ(person->idles, 1);
}

TEST_F(FindPathStreetTest, AStartAtTheEndOrWithoutAnyPieceHasNoRoute)
{
    struct Case
    {
        const char* what;
        kit::Vector at;
        bool join;
        bool main;
        int result;
        int32_t state;
        int32_t segment;
    };
    const Case cases[] = {
        {"standing at the end", kit::Vector(550.0f, 0.0f, 0.0f), true, true, kActionDone,
         EActionFindPath::kStateNoRoute, EActionFindPath::kPieceJoin},
        {"no join route: the street first", kit::Vector(0.0f, 0.0f, 0.0f), false, true, kActionRunning,
         EActionFindPath::kStateFollow, EActionFindPath::kPieceMain},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* person = AddPerson(c.at, 4.0f, 10.0f);
        // Neither the piece nor the distance is set here, so the first call has to choose where
        // the drive begins. With an empty join route it must pass over that piece and start on the
        // street.
        auto action = StreetDrive(person, true);
        if (!c.join)
            action->mJoinPath = ERouterPath();
        EXPECT_EQ(action->ProcessStreet(), c.result);
        EXPECT_EQ(action->mState, c.state);
        EXPECT_EQ(action->mSegment, c.segment);
        mScene->RemoveActor(person);
    }
}

// The side comes from the change of heading at the bend, folded as for steering: 1.2 gives 1 for
// left, and 6.28318 - 1.2 is the same as -1.2 and gives 2 for right. A bend of 0.5 is too slight
// and leaves 0.
TEST_F(FindPathStreetTest, TheIndicatorShowsTheSideOfATurnAheadUntilPastIt)
{
    struct Case
    {
        const char* what;
        float turnTo;
        int32_t side;
    };
    const Case cases[] = {
        {"a left turn", 1.2f, 1},
        {"a right turn", 6.28318f - 1.2f, 2},
        {"a slight bend", 0.5f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* vehicle = Add(new EVehicle(), kit::Vector(0.0f, 0.0f, 0.0f));
        auto action = StreetDrive(vehicle, true);
        ERouterPath street(ERouterPath::kTypePolyline);
        street.AppendPoint(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f, 0);
        street.AppendPoint(kit::Vector(1000.0f, 0.0f, 0.0f), 0.0f, 1);
        // The point is placed with cosine and sine of turnTo, so the shape of the street agrees
        // with the heading stored for its last stretch.
        street.AppendPoint(
            kit::Vector(1000.0f + 2000.0f * std::cos(c.turnTo), 2000.0f * std::sin(c.turnTo), 0.0f), c.turnTo,
            1);
        action->mMainPath = street;
        action->UpdateIndicator(100.0f, EActionFindPath::kPieceMain);
        EXPECT_EQ(action->mIndicator, c.side);
        if (c.side != 0)
        {
            EXPECT_FLOAT_EQ(action->mIndicatorEnd, 600.0f);
        }
        mScene->RemoveActor(vehicle);
    }
}

} // namespace
