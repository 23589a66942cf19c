// The fly-to action: its set-up (heading, kinds that never land, cutscenes),
// the formation of a selected group, the search flags, the state table by
// search status, the landing (turn, descent, blocked spot), the end of the
// flight and its saved state.

#include "FlyToFixture.h"
#include "game/actions/ActionSettings.h"
#include "game/objects/EObject.h"
#include "game/router/ECollisionObject.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

using flytest::Route;
using kit::Matrix3;
using kit::Vector;

// Drives the fly-to action one Update at a time and checks its state, its target and the searches
// it asks for. Tests of the set-up and the search push the action with FlyTo and queue results
// with Answer before the frame that makes the request. Landing tests mostly jump straight to a
// state with InState and let mEnvironment.collides say which poses are blocked. Select has to run
// before FlyTo, because the place in the formation is fixed when the action is pushed. Heights
// equal z, since the ground lies at 0.
class FlyToTest : public flytest::FlightTest
{
protected:
    // Every helicopter of the list selected by the acting player.
    void Select(const std::vector<EVehicle*>& group)
    {
        for (EVehicle* vehicle : group)
        {
            vehicle->mSelectable = true;
            // A failed ASSERT leaves only this helper and not the calling test, which would then
            // go on with a smaller selection.
            ASSERT_TRUE(mScene->AddToSelection(vehicle, false));
        }
    }
    // A fly-to of the vehicle, airborne at the height, set into the state
    // (kinematic, as during a flight).
    EActionFlyTo* InState(EVehicle* vehicle, int32_t state)
    {
        // Landing is wanted with heading 0 and the target lies 5000 away; tests that need another
        // heading write mLandHeading afterwards.
        EActionFlyTo* fly = FlyTo(vehicle, Vector(5000, 0, 0), true, 0.0f);
        EXPECT_NE(fly, nullptr);
        // Done by hand because the action has not run a frame, and it is the first frame of a
        // normal flight that makes the vehicle kinematic.
        vehicle->SetPlacement(EGenericObject::kPlacementFree);
        vehicle->SetKinematic(true);
        // Jumps over the search and the flight, so the action has no route; this suits the
        // climbing and landing states, which work from the vehicle's own pose.
        fly->mState = state;
        return fly;
    }
    static float Z(const EVehicle* vehicle) { return vehicle->GetPosition().z; }
};

// ---- Set-up ----

TEST_F(FlyToTest, TheHeadingIsInDegreesAndSomeKindsLandOnlyInCutscenes)
{
    // The field land is what the order asks for, and lands is what mLand must hold after the
    // set-up.
    struct Case
    {
        int32_t type;
        bool land;
        bool cutscene;
        bool lands;
    };
    // Types 102 and 301 refuse a landing that was asked for, while in a cutscene every listed type
    // lands even though the order said no.
    const Case cases[] = {
        {16, true, false, true},   {16, false, false, false}, {102, true, false, false},
        {301, true, false, false}, {102, false, true, true},  {301, false, true, true},
        {16, false, true, true},   {400, false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // Set before the push, because mLand is decided in the set-up and no frame runs in this
        // test.
        mMission->SetCutsceneMode(c.cutscene);
        EVehicle* heli = AddHeli(c.type, Vector(0, 0, 0));
        EActionFlyTo* fly = FlyTo(heli, Vector(100, 200, 0), c.land, 90.0f);
        ASSERT_NE(fly, nullptr);
        EXPECT_EQ(fly->mLand, c.lands);
        // The order gives 90 degrees and the action keeps radians, so pi / 2 is expected.
        EXPECT_NEAR(fly->mLandHeading, 0.5f * kit::kPi, 1e-6f);
        EXPECT_EQ(fly->mState, EActionFlyTo::kStateStart);
        EXPECT_FLOAT_EQ(fly->mMaxSpeed, heli->GetMaxSpeed());
        EXPECT_FLOAT_EQ(fly->mSpeedLimit, heli->GetMaxSpeed());
        mMission->SetCutsceneMode(false);
    }
    // the vehicle code's form takes radians
    EVehicle* heli = AddHeli(16, Vector(0, 0, 0));
    heli->ClearActions();
    ASSERT_TRUE(
        ActionPush::PushByName(*heli, 0, "EActionFlyTo",
                               [](EAction& action, EGenericObject* owner)
                               { return action.InitFlyTo(owner, Vector(1, 2, 3), true, 0.25f * kit::kPi); }));
    auto* fly = static_cast<EActionFlyTo*>(heli->GetCurrentAction());
    // The value must come back unchanged; converted from degrees a second time it would shrink to
    // about 0.0137.
    EXPECT_NEAR(fly->mLandHeading, 0.25f * kit::kPi, 1e-5f);
    EXPECT_FLOAT_EQ(fly->mTarget.z, 3.0f);
}

TEST_F(FlyToTest, OnlyVehiclesFlyAndOnlyAircraftStart)
{
    auto* object = new EObject();
    ASSERT_EQ(mScene->AddActor(object, false), object);
    // The set-up refuses an owner that is no vehicle: the push returns null and must leave no
    // half-made action in the list.
    EXPECT_EQ(object->PushAction<EActionFlyTo>(0, 1.0f, 2.0f, 3.0f, false, 0.0f), nullptr);
    EXPECT_EQ(object->GetActionCount(), 0);

    // a vehicle that is no aircraft is set up but fails at its start
    EVehicle* truck = AddHeli(8, Vector(0, 0, 0));
    EActionFlyTo* fly = FlyTo(truck, Vector(100, 0, 0));
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->Update(), kActionFailed);
    // The failure comes before the search, so nothing may have been asked of the route finder.
    EXPECT_TRUE(mRequests.empty());
}

// ---- Formation ----

TEST_F(FlyToTest, FiveSelectedHelicoptersFlyInRowsOfThree)
{
    std::vector<EVehicle*> group;
    for (int i = 0; i < 5; ++i)
        group.push_back(AddHeli(16, Vector(100.0f * i, 0, 0)));
    Select(group);
    // Side and back offset by place in the group: the column cycles through 0, 400 and -400, and
    // each full row of three adds 500 to the back. Place 4 is column 1 of row 1, hence 400 and
    // 500.
    const float expected[5][2] = {{0, 0}, {400, 0}, {-400, 0}, {0, 500}, {400, 500}};
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EActionFlyTo* fly = FlyTo(group[i], Vector(5000, 0, 0));
        ASSERT_NE(fly, nullptr);
        EXPECT_TRUE(fly->mInFormation);
        EXPECT_FLOAT_EQ(fly->mFormationSide, expected[i][0]);
        EXPECT_FLOAT_EQ(fly->mFormationBack, expected[i][1]);
        // The centre is the mean of the five start positions: (0 + 100 + 200 + 300 + 400) / 5 =
        // 200.
        EXPECT_NEAR(fly->mFormationCentre.x, 200.0f, 1e-3f);
    }
    // the fourth flies 500 behind the target on the line from the centre,
    // the fifth 400 to its side
    EActionFlyTo* fifth = static_cast<EActionFlyTo*>(group[4]->GetCurrentAction());
    // The push only stores the offsets; the first frame applies them to the target.
    fifth->Update();
    // The line from the centre (200, 0) to the target (5000, 0) runs along x, so 500 back gives
    // 5000 - 500 = 4500 and the side offset goes wholly into y.
    EXPECT_NEAR(fifth->mTarget.x, 4500.0f, 1e-2f);
    EXPECT_NEAR(fifth->mTarget.y, 400.0f, 1e-2f);
    ASSERT_FALSE(mRequests.empty());
    // The search must aim at the shifted point, or the whole group would be routed to the same
    // spot.
    EXPECT_NEAR(mRequests.back().target.y, 400.0f, 1e-2f);
}

TEST_F(FlyToTest, ALandingGroupKeepsTwiceTheRadiusApartAndTheFirstNoOffset)
{
    std::vector<EVehicle*> group = {AddHeli(16, Vector(0, 0, 0)), AddHeli(16, Vector(300, 0, 0))};
    Select(group);
    EActionFlyTo* first = FlyTo(group[0], Vector(5000, 0, 0), true, 0.0f);
    EActionFlyTo* second = FlyTo(group[1], Vector(5000, 0, 0), true, 0.0f);
    EXPECT_FLOAT_EQ(first->mFormationSide, 0.0f);
    EXPECT_FLOAT_EQ(first->mFormationBack, 0.0f);
    // A landing group stands closer than the 400 of a group in flight: two radii and a gap of 8.
    EXPECT_NEAR(second->mFormationSide, 2.0f * group[1]->GetRadius2D() + 8.0f, 1e-4f);

    // alone, or queued behind another action, no formation
    EVehicle* alone = AddHeli(16, Vector(0, 900, 0));
    EXPECT_FALSE(FlyTo(alone, Vector(5000, 0, 0))->mInFormation);
    group[0]->PushWait(0, 5.0f);
    EXPECT_FALSE(FlyTo(group[0], Vector(5000, 0, 0))->mInFormation);
}

TEST_F(FlyToTest, TheFormationPointTakesTheFirstLandingHeadingThatFits)
{
    // The centre is (0, 50) and the targets below also have y = 50, so the line of flight follows
    // x and a side offset shows in y alone.
    std::vector<EVehicle*> group = {AddHeli(16, Vector(0, 0, 0)), AddHeli(16, Vector(0, 100, 0))};
    Select(group);
    // the volumes collide below 80 degrees
    mEnvironment.collides = [](const Matrix3& rotation) { return HeadingFromMatrix(rotation) < 1.4f; };
    EActionFlyTo* second = FlyTo(group[1], Vector(5000, 50, 0), true, 10.0f);
    second->Update();
    // 90 degrees is the first heading tried that reaches 1.4 rad (about 80 degrees). It replaces
    // the ordered 10 degrees on the third collision test.
    EXPECT_NEAR(second->mLandHeading, 0.5f * kit::kPi, 1e-5f);
    EXPECT_NEAR(second->mTarget.y, 50.0f + second->mFormationSide, 1e-2f);
    EXPECT_EQ(mEnvironment.tests.size(), 3u);
    EXPECT_FLOAT_EQ(mEnvironment.tests.back().margin, 8.0f);
    EXPECT_EQ(mEnvironment.tests.back().movementClass, 12);

    // all four collide: the heading stays; where landing is barred none is
    // tried
    mEnvironment.collides = [](const Matrix3&) { return true; };
    // An action queued behind another gets no formation, so the list is emptied before each new
    // order.
    group[0]->ClearActions();
    EActionFlyTo* first = FlyTo(group[0], Vector(5000, 50, 0), true, 10.0f);
    first->Update();
    // With every heading blocked the order's own 10 degrees stay, in radians, instead of the last
    // one tried.
    EXPECT_NEAR(first->mLandHeading, 10.0f * kit::kDegToRad, 1e-5f);
    // Speed 0 for movement class 12, the class seen in the collision tests above, bars landing at
    // the point.
    mEnvironment.speed = [](int32_t movementClass, const Vector&)
    { return movementClass == 12 ? 0.0f : 1.0f; };
    // Empties the record of the earlier orders, so that the check below sees only tests made by
    // the last one.
    mEnvironment.tests.clear();
    group[1]->ClearActions();
    FlyTo(group[1], Vector(5000, 50, 0), true, 10.0f)->Update();
    EXPECT_TRUE(mEnvironment.tests.empty());
}

TEST_F(FlyToTest, AFormationPointInAnotherContainmentIsNotUsed)
{
    std::vector<EVehicle*> group = {AddHeli(16, Vector(0, 0, 0)), AddHeli(16, Vector(0, 100, 0))};
    Select(group);
    // Any actor can serve as the containment; only its difference from null matters here.
    EActor* hangar = group[0];
    // only the target itself lies in the hangar
    mFinder->SetContainmentLookup([hangar](const Vector& point)
                                  { return std::fabs(point.y - 50.0f) < 1.0f ? hangar : nullptr; });
    EActionFlyTo* second = FlyTo(group[1], Vector(5000, 50, 0));
    second->Update();
    // The side offset of 400 would put the point at y = 450, where the lookup gives null and not
    // the hangar, so the target stays at y = 50.
    EXPECT_NEAR(second->mTarget.y, 50.0f, 1e-4f);
    ASSERT_FALSE(mRequests.empty());
    EXPECT_EQ(mRequests.back().targetType, ERouteTarget::kTypePosition);
}

// ---- The search ----

TEST_F(FlyToTest, AircraftKindsCruiseHighAndARetryIgnoresObstacles)
{
    // Types 9 and 400 search with 0x180 from the start; this includes the 0x80 that a helicopter
    // gets only on its retry.
    const std::pair<int32_t, int32_t> cases[] = {{16, 0}, {22, 0}, {9, 0x180}, {400, 0x180}};
    for (const auto& [type, flags] : cases)
    {
        SCOPED_TRACE(type);
        // The record is shared by all cases, so it is emptied for the count of one request to
        // hold.
        mRequests.clear();
        EVehicle* craft = AddHeli(type, Vector(0, 0, 0));
        EActionFlyTo* fly = FlyTo(craft, Vector(3000, 0, 0));
        fly->Update();
        ASSERT_EQ(mRequests.size(), 1u);
        EXPECT_EQ(mRequests[0].flags, flags);
        EXPECT_FALSE(mRequests[0].ground);
        EXPECT_EQ(fly->mState, EActionFlyTo::kStateSearching);
        EXPECT_TRUE(craft->mKinematic);
    }
}

TEST_F(FlyToTest, AFailedSearchClimbs300AndRetriesOnceIgnoringObstacles)
{
    EVehicle* heli = AddHeli(16, Vector(0, 0, 100));
    EActionFlyTo* fly = FlyTo(heli, Vector(3000, 0, 0));
    Answer(ERouterSearch::kStatusNoPath);
    fly->Update();
    // The first frame only started the search; this one reads the failure and turns to climbing
    // without ending the action.
    EXPECT_EQ(fly->Update(), kActionRunning);
    EXPECT_EQ(fly->mState, EActionFlyTo::kStateClimbing);
    EXPECT_TRUE(fly->mIgnoreObstacles);
    EXPECT_FLOAT_EQ(fly->mClimbHeight, 400.0f);
    // 30 per frame; the search starts once above the climb height
    for (int frame = 1; frame <= 11; ++frame)
    {
        // The climb starts at 100: frame 10 reaches exactly 400, which is not yet above the climb
        // height, and frame 11 reaches 430 and starts the search.
        fly->Update();
        EXPECT_NEAR(Z(heli), 100.0f + 30.0f * frame, 1e-3f);
        EXPECT_EQ(fly->mState, frame < 11 ? EActionFlyTo::kStateClimbing : EActionFlyTo::kStateSearching);
    }
    ASSERT_EQ(mRequests.size(), 2u);
    EXPECT_EQ(mRequests[1].flags, 0x80);
    // the second failure ends the flight
    EXPECT_EQ(fly->Update(), kActionDone);

    // a collision at the climbing pose holds the search back
    heli->ClearActions();
    heli->SetTransformRaw(Vector(0, 0, 100), Matrix3());
    mFinder->SetCollisionTest([](EActor*, const Vector&, const Matrix3&, int32_t, int32_t) { return true; });
    fly = InState(heli, EActionFlyTo::kStateClimbing);
    // At 30 per frame the first frame would pass 120, so after three frames only the collision can
    // still hold the action in the climb.
    fly->mClimbHeight = 120.0f;
    Run(fly, 3);
    EXPECT_EQ(fly->mState, EActionFlyTo::kStateClimbing);
}

TEST_F(FlyToTest, ANoFlightFailureOrAFarEndTriesTheGroundFirst)
{
    // Against the target at x = 3000, this route ends 2000 short and the next one 200 short; the
    // first counts as a failure and the second as good enough.
    const ERouterPath farRoute = Route({Vector(0, 0, 0), Vector(1000, 0, 1000)});
    const ERouterPath nearRoute = Route({Vector(0, 0, 0), Vector(2800, 0, 1000)});
    struct Case
    {
        const char* what;
        int32_t status;
        const ERouterPath* route;
    };
    const Case cases[] = {{"no-flight zone", ERouterSearch::kStatusNoFlightZone, nullptr},
                          {"far end", ERouterSearch::kStatusFound, &farRoute}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mRequests.clear();
        EVehicle* heli = AddHeli(16, Vector(0, 0, 0));
        EActionFlyTo* fly = FlyTo(heli, Vector(3000, 0, 0));
        Answer(c.status, c.route != nullptr ? *c.route : ERouterPath());
        // The second frame reads the bad result and asks for the ground search at once, which
        // makes two requests in two frames.
        Run(fly, 2);
        ASSERT_EQ(mRequests.size(), 2u);
        EXPECT_TRUE(mRequests[1].ground);
        EXPECT_EQ(mRequests[1].flags, 0);
        EXPECT_TRUE(fly->mLocalFallback);
        EXPECT_EQ(fly->mState, EActionFlyTo::kStateSearching);
        // the ground route ends far too: climb and ignore obstacles
        mFinder->StartSearch(heli, std::make_unique<flytest::ScriptedSearch>(heli, fly->mRouteTarget.get(), 0,
                                                                             ERouterSearch::kStatusFound,
                                                                             farRoute));
        // The ground request found no queued answer, so its result was put into the finder
        // directly; this frame reads it. The fallback is used up, and the climb is the next
        // resort.
        fly->Update();
        EXPECT_FALSE(fly->mLocalFallback);
        EXPECT_TRUE(fly->mIgnoreObstacles);
        EXPECT_EQ(fly->mState, EActionFlyTo::kStateClimbing);
    }
    // a ground route that ends near is flown
    mRequests.clear();
    EVehicle* heli = AddHeli(16, Vector(0, 0, 0));
    EActionFlyTo* fly = FlyTo(heli, Vector(3000, 0, 0));
    Answer(ERouterSearch::kStatusNoFlightZone);
    Answer(ERouterSearch::kStatusFound, nearRoute);
    // Three frames: air search, ground search, ground route accepted. The helicopter stands on the
    // ground, so the rotor start comes before the flight.
    Run(fly, 3);
    // The flag outlasts the accepted route, which tells a flight on a ground route from one on an
    // air route.
    EXPECT_TRUE(fly->mLocalFallback);
    EXPECT_EQ(fly->mState, EActionFlyTo::kStateRotorStart);
}

TEST_F(FlyToTest, AGoodRouteStartsTheRotorOnTheGroundAndTakesTheRouteEnd)
{
    // The last node lies about 141 from the target at (3000, 0), near enough to be accepted and
    // far enough to tell the route's end from the target.
    const ERouterPath route = Route({Vector(0, 0, 0), Vector(1500, 700, 1000), Vector(2900, 100, 1000)});
    // on the ground: the rotor starts with its sound, then the flight
    EVehicle* heli = AddHeli(16, Vector(0, 0, 0));
    EActionFlyTo* fly = FlyTo(heli, Vector(3000, 0, 0));
    Answer(ERouterSearch::kStatusFound, route);
    Run(fly, 2);
    EXPECT_EQ(fly->mState, EActionFlyTo::kStateRotorStart);
    EXPECT_FALSE(fly->mIgnoreObstacles);
    // the approach slow-down measures the route's end, not the world origin
    EXPECT_FLOAT_EQ(fly->mApproachPoint.x, 2900.0f);
    EXPECT_FLOAT_EQ(fly->mApproachPoint.y, 100.0f);
    // The rotor start takes a single frame here.
    fly->Update();
    EXPECT_EQ(fly->mState, EActionFlyTo::kStateFlying);

    // airborne helicopters and the aircraft kinds fly at once
    for (int32_t type : {16, 400})
    {
        SCOPED_TRACE(type);
        EVehicle* craft = AddHeli(type, Vector(0, 0, 600));
        EActionFlyTo* flight = FlyTo(craft, Vector(3000, 0, 0));
        Answer(ERouterSearch::kStatusFound, route);
        Run(flight, 2);
        EXPECT_EQ(flight->mState, EActionFlyTo::kStateFlying);
    }
    // a stopped search waits
    EVehicle* other = AddHeli(16, Vector(0, 0, 600));
    EActionFlyTo* waiting = FlyTo(other, Vector(3000, 0, 0));
    // Nothing is queued, so this frame leaves the finder without a search; the unfinished one is
    // then put in by hand before the next frame looks.
    waiting->Update();
    mFinder->StartSearch(other, std::make_unique<flytest::ScriptedSearch>(
                                    other, nullptr, 0, ERouterSearch::kStatusComputing, route));
    EXPECT_EQ(waiting->Update(), kActionRunning);
    EXPECT_EQ(waiting->mState, EActionFlyTo::kStateSearching);
}

// ---- Landing ----

TEST_F(FlyToTest, AFreeSpotIsLandedOnStraightAway)
{
    EVehicle* heli = AddHeli(16, Vector(0, 0, 300));
    // No collision is scripted, so the present heading is free and the turn to the wanted heading
    // is skipped.
    EActionFlyTo* fly = InState(heli, EActionFlyTo::kStateLandingCheck);
    fly->Update();
    EXPECT_EQ(fly->mState, EActionFlyTo::kStateDescending);
}

TEST_F(FlyToTest, ABlockedSpotTurnsToTheWantedHeadingOrItsOpposite)
{
    // The field heading is where the helicopter points, wanted is the ordered landing heading, and
    // turnsTo is the heading expected after the check, all in radians.
    struct Case
    {
        const char* what;
        float heading;
        float wanted;
        bool oppositeFree;
        float turnsTo;
    };
    // From 0.5 a wanted 3.5 is 3.0 away but its opposite, about 0.358, only 0.14, so the opposite
    // wins when it is free. From 5.5 a wanted 0.5 becomes about 6.783, a turn of 1.28 forward
    // instead of 5.0 back.
    const Case cases[] = {
        {"near the wanted heading", 0.5f, 1.2f, true, 1.2f},
        {"the opposite is free", 0.5f, 3.5f, true, 3.5f - kit::kPi},
        {"the opposite is blocked", 0.5f, 3.5f, false, 3.5f},
        {"the long way round", 5.5f, 0.5f, true, 0.5f + 2.0f * kit::kPi},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Adds or subtracts pi so that the result stays within one full turn, where it can be
        // compared with HeadingFromMatrix.
        const float opposite = c.wanted > kit::kPi ? c.wanted - kit::kPi : c.wanted + kit::kPi;
        mEnvironment.collides = [&c, opposite](const Matrix3& rotation)
        {
            // The present heading is blocked in every case; otherwise the check would go straight
            // to the descent and choose no heading.
            const float heading = HeadingFromMatrix(rotation);
            return std::fabs(heading - c.heading) < 0.01f ||
                   (!c.oppositeFree && std::fabs(heading - opposite) < 0.01f);
        };
        EVehicle* heli = AddHeli(16, Vector(0, 0, 300));
        Matrix3 rotation;
        MakeRotationZ(c.heading, rotation);
        heli->SetTransformRaw(Vector(0, 0, 300), rotation);
        EActionFlyTo* fly = InState(heli, EActionFlyTo::kStateLandingCheck);
        fly->mLandHeading = c.wanted;
        fly->Update();
        EXPECT_EQ(fly->mState, EActionFlyTo::kStateTurning);
        // The turn begins at the heading the helicopter has, so the first turning frame does not
        // jump.
        EXPECT_NEAR(fly->mTurnHeading, c.heading, 1e-4f);
        EXPECT_NEAR(fly->mLandHeading, c.turnsTo, 1e-4f);
    }
}

TEST_F(FlyToTest, TheLandingTurnTakesFourFramesFromZeroToOne)
{
    EVehicle* heli = AddHeli(16, Vector(0, 0, 300));
    EActionFlyTo* fly = InState(heli, EActionFlyTo::kStateTurning);
    fly->mTurnHeading = 0.0f;
    fly->mLandHeading = 1.0f;
    // The turn goes 0.3 per frame; the fourth step is cut to the 0.1 that is left, so it ends on
    // 1.0 and not on 1.2.
    const float steps[] = {0.3f, 0.6f, 0.9f, 1.0f};
    for (int frame = 0; frame < 4; ++frame)
    {
        fly->Update();
        EXPECT_NEAR(fly->mTurnHeading, steps[frame], 1e-5f);
        EXPECT_NEAR(HeadingFromMatrix(heli->GetRotation()), steps[frame], 1e-4f);
        // The frame that reaches the heading also switches to the descent.
        EXPECT_EQ(fly->mState, frame < 3 ? EActionFlyTo::kStateTurning : EActionFlyTo::kStateDescending);
    }
    // beyond a full turn the rotation wraps
    fly->mState = EActionFlyTo::kStateTurning;
    // Landing headings may exceed 2 pi after the long way round. The 0.2 between the two is less
    // than one step, so a single frame arrives, and the matrix must read 0.1.
    fly->mTurnHeading = 2.0f * kit::kPi - 0.1f;
    fly->mLandHeading = 2.0f * kit::kPi + 0.1f;
    fly->Update();
    EXPECT_NEAR(HeadingFromMatrix(heli->GetRotation()), 0.1f, 1e-3f);
}

TEST_F(FlyToTest, TheDescentSlowsDownBelow500OutsideNetworkGames)
{
    struct Case
    {
        int32_t gameType;
        float height;
        float step;
    };
    // Outside network games 400 gives 30 * 400 / 500 = 24. At 50 the same rule would give 3, yet 5
    // is expected, so the step has a lower bound; in a network game it stays at 30.
    const Case cases[] = {
        {0, 1000.0f, 30.0f}, {0, 400.0f, 24.0f}, {0, 50.0f, 5.0f}, {3, 400.0f, 30.0f}, {3, 50.0f, 30.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.height);
        mGame->SetGameType(c.gameType);
        EVehicle* heli = AddHeli(16, Vector(0, 0, c.height));
        EActionFlyTo* fly = InState(heli, EActionFlyTo::kStateDescending);
        fly->Update();
        EXPECT_EQ(fly->mState, EActionFlyTo::kStateDescending);
        EXPECT_NEAR(Z(heli), c.height - c.step, 1e-3f);
        // The speed sent out is the step turned back into speed units: at a tick of 0.05, a step
        // of 24 gives 24 / 2.5 = 9.6.
        EXPECT_NEAR(heli->mReplicatedSpeed, c.step / (mGame->GetClock().GetTickLength() * 50.0f), 1e-3f);
    }
}

TEST_F(FlyToTest, TouchDownStopsTheRotorAndEndsLevelled)
{
    // A height of 3 is less than the smallest step of 5, so the descent must stop at the ground
    // instead of ending at -2.
    EVehicle* heli = AddHeli(16, Vector(0, 0, 3));
    EActionFlyTo* fly = InState(heli, EActionFlyTo::kStateDescending);
    fly->Update();
    EXPECT_NEAR(Z(heli), 0.0f, 1e-4f);
    EXPECT_EQ(fly->mState, EActionFlyTo::kStateRotorStop);
    // Released on touch-down already, one frame before the action reports that it is done.
    EXPECT_FALSE(heli->mKinematic);
    EXPECT_FLOAT_EQ(heli->mReplicatedSpeed, 0.0f);
    EXPECT_EQ(fly->Update(), kActionDone);
}

TEST_F(FlyToTest, ABlockedDescentClimbsBackToCruiseHeightAndEnds)
{
    EVehicle* heli = AddHeli(16, Vector(0, 0, 900));
    mEnvironment.collides = [](const Matrix3&) { return true; };
    EActionFlyTo* fly = InState(heli, EActionFlyTo::kStateDescending);
    fly->Update();
    EXPECT_EQ(fly->mState, EActionFlyTo::kStateAbortedLanding);
    // The frame that finds the spot blocked only changes the state; the climb begins with the next
    // one.
    EXPECT_NEAR(Z(heli), 900.0f, 1e-4f);
    // The climb adds 30 per frame and the last step is cut to 10, so it ends on 1000 exactly. That
    // frame also ends the action.
    const float heights[] = {930.0f, 960.0f, 990.0f, 1000.0f};
    for (int frame = 0; frame < 4; ++frame)
    {
        EXPECT_EQ(fly->Update(), frame < 3 ? kActionRunning : kActionDone);
        EXPECT_NEAR(Z(heli), heights[frame], 1e-3f);
    }
}

TEST_F(FlyToTest, ALandedHelicopterKeepsItsPoseWithSmoothMovement)
{
    Matrix3 tilted = kit::EulerToMatrix(30.0f, 5.0f, 3.0f);
    for (bool smooth : {true, false})
    {
        SCOPED_TRACE(smooth);
        // This setting is global and outlives the loop, so the end of the test sets it back to
        // true.
        k7_smoothmovement.SetBool(smooth);
        EVehicle* heli = AddHeli(16, Vector(0, 0, 0));
        heli->SetTransformRaw(Vector(0, 0, 0), tilted);
        EActionFlyTo* fly = InState(heli, EActionFlyTo::kStateRotorStop);
        heli->SetRotation(tilted);
        fly->EndFlight(true, true);
        EXPECT_FALSE(heli->mKinematic);
        // The z part of the up axis measures the tilt: tilts of 5 and 3 degrees give about 0.995,
        // below the 0.999 checked, and a levelled vehicle gives 1.
        const Vector up = heli->GetRotation().Column(2);
        if (smooth)
            EXPECT_LT(up.z, 0.999f);
        else
            EXPECT_NEAR(up.z, 1.0f, 1e-5f);
        // Levelling may remove the tilt but not the heading, so 30 degrees must remain with either
        // setting.
        EXPECT_NEAR(HeadingFromMatrix(heli->GetRotation()), 30.0f * kit::kDegToRad, 1e-3f);
    }
    k7_smoothmovement.SetBool(true);
}

TEST_F(FlyToTest, StoppingCancelsAPendingSearchAndEndsTheFlight)
{
    EVehicle* heli = AddHeli(16, Vector(0, 0, 0));
    EActionFlyTo* fly = FlyTo(heli, Vector(3000, 0, 0));
    // An unfinished search is placed in the finder beforehand. The request of the first frame has
    // no queued answer and so does not replace it.
    mFinder->StartSearch(heli, std::make_unique<flytest::ScriptedSearch>(
                                   heli, nullptr, 0, ERouterSearch::kStatusComputing, ERouterPath()));
    // Run through the action list, not through the action itself, so that the list has started the
    // action before it is stopped.
    heli->GetActionList().Update();
    ASSERT_TRUE(fly->IsStarted());
    ASSERT_TRUE(heli->mKinematic);
    heli->ClearActions();
    // A search left behind would go on for a vehicle whose order is gone.
    EXPECT_EQ(mFinder->GetSearch(heli), nullptr);
    EXPECT_FALSE(heli->mKinematic);
}

// ---- Saved state ----

TEST_F(FlyToTest, TheSavedStateComesBackAndADamagedOneChangesNothing)
{
    EVehicle* heli = AddHeli(16, Vector(0, 0, 0));
    EActionFlyTo* fly = FlyTo(heli, Vector(3000, 200, 50), true, 45.0f);
    Answer(ERouterSearch::kStatusFound,
           Route({Vector(0, 0, 0), Vector(1500, 700, 1000), Vector(2900, 100, 1000)}));
    // Three frames bring the action through the rotor start into the flight, so the saved record
    // holds a route, a route target and an approach point.
    Run(fly, 3);
    // These fields get distinct values by hand, so that one lost or swapped in the archive cannot
    // pass as a default.
    fly->mTravelled = 123.0f;
    fly->mWaiting = true;
    fly->mWaitTime = 0.75f;
    fly->mFormationSide = -400.0f;
    fly->mFormationCentre = Vector(7, 8, 9);
    auto written = flytest::Saved(*fly);

    EActionFlyTo loaded;
    ASSERT_TRUE(loaded.SerializeFrom(archivecuts::Readable(*written).get()));
    // Writing the loaded action again and comparing the bytes also covers saved fields that are
    // not checked one by one below.
    auto again = flytest::Saved(loaded);
    EXPECT_EQ(flytest::BytesOf(*again), flytest::BytesOf(*written));
    // The loaded action was made without an owner, so this one can only have come out of the
    // archive.
    EXPECT_EQ(loaded.GetOwner(), heli);
    EXPECT_EQ(loaded.mState, fly->mState);
    ASSERT_NE(loaded.mRouteTarget, nullptr);
    EXPECT_EQ(loaded.mRouteTarget->GetType(), ERouteTarget::kTypePosition);
    EXPECT_EQ(loaded.mPath.GetNodeCount(), 3);
    EXPECT_FLOAT_EQ(loaded.mTravelled, 123.0f);
    EXPECT_FLOAT_EQ(loaded.mApproachPoint.x, 2900.0f);
    EXPECT_NEAR(loaded.mLandHeading, 0.25f * kit::kPi, 1e-6f);
    EXPECT_FLOAT_EQ(loaded.mFormationCentre.y, 8.0f);

    // cut short anywhere: refused, the action as it was
    const int32_t size = static_cast<int32_t>(written->GetSize());
    // The size counts bits, as BytesOf shows by rounding it up to bytes. The cuts run from one bit
    // short down to the first fields, so reading breaks off at different depths.
    for (int32_t cut : {size - 1, size - 40, size / 2, 200, 40})
    {
        SCOPED_TRACE(cut);
        EActionFlyTo damaged;
        // Marks that the saved action does not hold; any field taken over before the read broke
        // off would overwrite them.
        damaged.mState = 10;
        damaged.mTravelled = -5.0f;
        // Clears the earlier messages, so that the one found below belongs to this cut.
        mConsole->Forget();
        EXPECT_FALSE(damaged.SerializeFrom(archivecuts::Cut(*written, cut).get()));
        EXPECT_EQ(damaged.mState, 10);
        EXPECT_FLOAT_EQ(damaged.mTravelled, -5.0f);
        // Even when the cut lies behind the route target, what was already read must not stay in
        // the action.
        EXPECT_EQ(damaged.mRouteTarget, nullptr);
        EXPECT_TRUE(mConsole->Has("?EActionFlyTo::SerializeFrom failed"));
    }
}

} // namespace
