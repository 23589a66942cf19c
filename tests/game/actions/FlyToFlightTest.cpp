// The flight step of the fly-to action: the speed and tilt profiles, the
// flight along a route with its heights above the ground, the end of the
// route, and the reactions to air traffic (crossing, same way, resting
// vehicles, old volumes, conflicts near the target, hovering retries).

#include "FlyToFixture.h"
#include "game/actions/ActionSettings.h"
#include "game/objects/EObject.h"
#include "game/router/ECollisionObject.h"
#include "ge_baselib/BLRandom.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using flytest::Route;
using kit::Matrix3;
using kit::Vector;

using flytest::TrafficVolume;

// Flies vehicles frame by frame along scripted routes and checks how the flight answers scripted
// air traffic. SetUp installs a collector that records each collision query in mQueries and hands
// back the volumes held in mTraffic. A test usually calls Flying to bring the action to
// kStateFlying, then adds vehicles with Traffic and steps Update; some call TrafficCheck or the
// speed methods directly on an action that never ran. Traffic comes after Flying, so that the
// flight is under way before the first conflict.
class FlyToFlightTest : public flytest::FlightTest
{
protected:
    // No matching TearDown is needed: the collector captures this, and FlightTest::TearDown takes
    // it out of the finder before the fixture goes.
    void SetUp() override
    {
        FlightTest::SetUp();
        mFinder->SetCollisionCollector(
            [this](EActor* object, const Vector& position, const Matrix3&, int32_t flags, float radius,
                   std::vector<ECollisionObject*>& hits)
            {
                hits.clear();
                // Recorded ahead of the early returns, so queries answered with nothing count too;
                // the odd and even test of mAheadOnly relies on that.
                mQueries.push_back({position, flags, radius});
                if (object == mQuiet)
                    return false;
                // ahead only: the first query of each step's pair (the
                // look-ahead) sees the traffic
                if (mAheadOnly && mQueries.size() % 2 == 0)
                    return false;
                // Every volume is reported whatever position and radius were asked for, so a test
                // decides by the content of mTraffic and not by distance. The pointers stay owned
                // by mTraffic.
                for (const auto& volume : mTraffic)
                    hits.push_back(volume.get());
                return !hits.empty();
            });
    }

    // A helicopter in flight along a route from its position, at the route
    // state.
    EActionFlyTo* Flying(EVehicle* heli, const ERouterPath& route, bool land = false)
    {
        // The route needs at least one node, since its last one supplies the target; an empty
        // route has to be set up by hand.
        const Vector& end = route.GetNode(route.GetNodeCount() - 1).mPosition;
        EActionFlyTo* fly = FlyTo(heli, Vector(end.x, end.y, 0), land, 0.0f);
        // Queued before the first Update, because the request made there takes the front answer at
        // once; with an empty queue no search would reach the finder.
        Answer(ERouterSearch::kStatusFound, route);
        // The first frame starts the search and the second reads its result. That ends in
        // kStateFlying only for an airborne helicopter or an aircraft kind; a helicopter on the
        // ground would be at kStateRotorStart here.
        Run(fly, 2);
        EXPECT_EQ(fly->mState, EActionFlyTo::kStateFlying);
        return fly;
    }

    // Another vehicle's volume in the traffic, made at the tick.
    EVehicle* Traffic(const Vector& at, float heading, bool moving, uint32_t stamp = 1000)
    {
        // The heading and mKinematic decide how the flight judges this vehicle: not kinematic
        // counts as resting. The default stamp of 1000 is newer than the search tick of 10 used
        // below, while a stamp of 5 is older and gets ignored.
        EVehicle* other = AddHeli(16, at);
        Matrix3 rotation;
        MakeRotationZ(heading, rotation);
        other->SetTransformRaw(at, rotation);
        other->mKinematic = moving;
        mTraffic.push_back(std::make_unique<TrafficVolume>(other, stamp));
        return other;
    }

    struct Query
    {
        Vector position;
        int32_t flags;
        float radius;
    };
    std::vector<Query> mQueries;
    std::vector<std::unique_ptr<ECollisionObject>> mTraffic;
    EActor* mQuiet = nullptr;
    // Lets only odd-numbered queries see the traffic, counted from the first query of the test, so
    // it holds only while mQueries has an even size as a step begins.
    bool mAheadOnly = false;
};

// ---- Speed profiles ----

TEST_F(FlyToFlightTest, TheSpeedFollowsHeightStartAndApproach)
{
    // The last two columns are shares: current applies to mSpeedLimit and full to mMaxSpeed.
    struct Case
    {
        const char* what;
        int32_t type;
        int32_t gameType;
        float height;
        float travelled;
        float approach;
        int32_t pathActor;
        float current;
        float full;
    };
    // The rows separate the two methods. A path actor lifts the low-height slow-down from
    // CurrentSpeed but the start slow-down from FullSpeed, and the approach slows CurrentSpeed
    // alone. The start share grows with the distance travelled: 0.2 at 0, 0.6 at 200 and 1 at
    // 1000.
    const Case cases[] = {
        {"on the ground", 16, 0, 0.0f, 0.0f, 5000.0f, -1, 0.1f, 0.1f},
        {"at 500", 16, 0, 500.0f, 1000.0f, 5000.0f, -1, 0.325f, 0.325f},
        {"at 500 on a path", 16, 0, 500.0f, 1000.0f, 5000.0f, 7, 1.0f, 0.325f},
        {"airborne start", 16, 0, 1000.0f, 0.0f, 5000.0f, -1, 0.2f, 0.2f},
        {"airborne halfway up", 16, 0, 1000.0f, 200.0f, 5000.0f, -1, 0.6f, 0.6f},
        {"start on a path", 16, 0, 1000.0f, 200.0f, 5000.0f, 7, 0.6f, 1.0f},
        {"approach", 16, 0, 1000.0f, 1000.0f, 100.0f, -1, 0.55f, 1.0f},
        {"cruise", 16, 0, 1000.0f, 1000.0f, 5000.0f, -1, 1.0f, 1.0f},
        {"network game", 16, 3, 0.0f, 0.0f, 0.0f, -1, 1.0f, 0.1f},
        {"extinguishing plane", 9, 0, 0.0f, 0.0f, 0.0f, -1, 1.0f, 1.0f},
        {"transport helicopter", 400, 0, 0.0f, 0.0f, 0.0f, -1, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mGame->SetGameType(c.gameType);
        EActionFlyTo* fly = FlyTo(AddHeli(c.type, Vector(0, 0, 0)), Vector(3000, 0, 0));
        // The two speeds differ so that a mix-up shows: the row at 500 expects 10 * 0.325 = 3.25
        // from CurrentSpeed and 20 * 0.325 = 6.5 from FullSpeed.
        fly->mMaxSpeed = 20.0f;
        fly->mSpeedLimit = 10.0f;
        fly->mFlightHeight = c.height;
        fly->mTravelled = c.travelled;
        fly->mApproachDistance = c.approach;
        fly->mPathActorId = c.pathActor;
        EXPECT_NEAR(fly->CurrentSpeed(), 10.0f * c.current, 1e-4f);
        EXPECT_NEAR(fly->FullSpeed(), 20.0f * c.full, 1e-4f);
    }
}

// ---- Along the route ----

TEST_F(FlyToFlightTest, AnAirborneHelicopterFliesTheRouteAtItsHeightAndEnds)
{
    EVehicle* heli = AddHeli(16, Vector(0, 0, 1000));
    EActionFlyTo* fly = Flying(heli, Route({Vector(0, 0, 1000), Vector(3000, 0, 1000)}));
    const float limit = fly->mSpeedLimit;
    // With a tick of 1/20 s the expected first step is 0.05 * 0.2 * 50, which is half the speed
    // limit in world units.
    const float tick = mGame->GetClock().GetTickLength();
    fly->Update();
    // the first step at 0.2 of the limit, tilted by the full-speed share
    EXPECT_NEAR(heli->GetPosition().x, tick * 0.2f * limit * 50.0f, 1e-3f);
    EXPECT_NEAR(heli->GetPosition().z, 1000.0f, 1e-3f);
    EXPECT_NEAR(heli->mReplicatedSpeed, 0.2f * limit, 1e-4f);
    EXPECT_NEAR(kit::MatrixToEuler(heli->GetRotation()).y, 15.0f * 0.2f, 1e-2f);
    EXPECT_FLOAT_EQ(fly->mTravelled, heli->GetPosition().x);
    // the approach distance measures the route's end
    EXPECT_NEAR(fly->mApproachDistance, 3000.0f, 1e-2f);
    int32_t result = kActionRunning;
    // The frame bound turns a flight that never ends into a failed check of the result instead of
    // a hang.
    for (int frame = 0; frame < 2000 && result == kActionRunning; ++frame)
        result = fly->Update();
    EXPECT_EQ(result, kActionDone);
    EXPECT_NEAR(heli->GetPosition().x, 3000.0f, 1e-2f);
    EXPECT_FALSE(heli->mKinematic);
}

TEST_F(FlyToFlightTest, ALandingFlightEndsInTheLandingCheck)
{
    EVehicle* heli = AddHeli(16, Vector(0, 0, 1000));
    EActionFlyTo* fly = Flying(heli, Route({Vector(0, 0, 1000), Vector(300, 0, 1000)}), true);
    // The frame that enters the landing check must still return kActionRunning, because with
    // landing wanted the end of the route is not the end of the action.
    for (int frame = 0; frame < 500 && fly->mState == EActionFlyTo::kStateFlying; ++frame)
        EXPECT_EQ(fly->Update(), kActionRunning);
    EXPECT_EQ(fly->mState, EActionFlyTo::kStateLandingCheck);

    // an empty route: landing where the target is reached
    EVehicle* there = AddHeli(16, Vector(1000, 0, 500));
    // Set up without Flying, which reads the last node of the route. The vehicle already hovers
    // over the target, so the third frame goes on to the landing check.
    EActionFlyTo* empty = FlyTo(there, Vector(1000, 0, 0), true, 0.0f);
    Answer(ERouterSearch::kStatusFound, ERouterPath());
    Run(empty, 3);
    EXPECT_EQ(empty->mState, EActionFlyTo::kStateLandingCheck);
    EVehicle* away = AddHeli(16, Vector(0, 0, 500));
    // The same empty route 600 away from the target: there is nothing to fly and no place to land,
    // so the third frame ends the action.
    EActionFlyTo* notThere = FlyTo(away, Vector(600, 0, 0), true, 0.0f);
    Answer(ERouterSearch::kStatusFound, ERouterPath());
    Run(notThere, 2);
    EXPECT_EQ(notThere->Update(), kActionDone);
}

TEST_F(FlyToFlightTest, TheAircraftKindsSmoothTheirHeightAndDoNotTilt)
{
    EVehicle* plane = AddHeli(9, Vector(0, 0, 1000));
    // The route runs 300 above the plane, which gives the height smoothing something to close.
    EActionFlyTo* fly = Flying(plane, Route({Vector(0, 0, 1300), Vector(3000, 0, 1300)}));
    fly->Update();
    const float tick = mGame->GetClock().GetTickLength();
    // With a tick of 0.05 the power is 0.8^0.5, about 0.894, so one frame closes about 10.6 % of
    // the 300 and the plane stands near 1031.7.
    EXPECT_NEAR(plane->GetPosition().z, 1000.0f + (1.0f - std::pow(0.8f, tick * 10.0f)) * 300.0f, 1e-2f);
    EXPECT_NEAR(kit::MatrixToEuler(plane->GetRotation()).y, 0.0f, 1e-3f);
    // no traffic checks for them
    EXPECT_TRUE(mQueries.empty());
}

TEST_F(FlyToFlightTest, TheGroundSearchRouteRisesToCruiseHeight)
{
    EVehicle* heli = AddHeli(16, Vector(0, 0, 0));
    EActionFlyTo* fly = FlyTo(heli, Vector(3000, 0, 0));
    Answer(ERouterSearch::kStatusNoFlightZone);
    Answer(ERouterSearch::kStatusFound, Route({Vector(0, 0, 0), Vector(2900, 0, 0)}));
    // Four frames: the air search starts, its failure starts the ground search, the ground route
    // is accepted, and the rotor start leads into the flight.
    Run(fly, 4);
    ASSERT_EQ(fly->mState, EActionFlyTo::kStateFlying);
    // Both route nodes lie at height 0, so the rise of 10 per frame comes from the flight step and
    // not from the route.
    const float heights[] = {10.0f, 20.0f, 30.0f};
    for (float height : heights)
    {
        fly->Update();
        EXPECT_NEAR(heli->GetPosition().z, height, 1e-3f);
        EXPECT_NEAR(fly->mFlightHeight, height, 1e-3f);
    }
}

// ---- Traffic ----

TEST_F(FlyToFlightTest, TrafficIsJudgedByWayAndRest)
{
    // Expected TrafficCheck results for the look-ahead and for the current position. In these rows
    // 1 stands for crossing traffic, 2 for a new obstacle, 4 for a vehicle resting on its own
    // route and 0 for no conflict.
    struct Case
    {
        const char* what;
        float heading;
        bool moving;
        bool onRoute;
        uint32_t stamp;
        int32_t lookAheadFlags;
        int32_t currentFlags;
    };
    // The own heading is 0. The second row lies 0.001 beyond 45 degrees and still crosses, while
    // 0.3 (about 17 degrees) is the same way: no conflict ahead, but one at the current position.
    const Case cases[] = {
        {"crossing at 90", 0.5f * kit::kPi, true, false, 1000, 1, 1},
        {"crossing at 45", 0.25f * kit::kPi + 0.001f, true, false, 1000, 1, 1},
        {"same way", 0.3f, true, false, 1000, 0, 1},
        {"resting on its route", 0.0f, false, true, 1000, 4, 4},
        {"resting", 0.0f, false, false, 1000, 2, 2},
        {"known to the search", 0.5f * kit::kPi, true, false, 5, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mTraffic.clear();
        EActionFlyTo* fly = FlyTo(AddHeli(16, Vector(0, 0, 1000)), Vector(3000, 0, 0));
        // Splits the stamps: 1000 is newer than the search and counts, 5 is older, so the search
        // already knew that volume.
        fly->mSearchTick = 10;
        EVehicle* other = Traffic(Vector(100, 0, 1000), c.heading, c.moving, c.stamp);
        other->mOnRoute = c.onRoute;
        other->mReplicatedSpeed = 4.0f;
        EXPECT_EQ(fly->TrafficCheck(Vector(50, 0, 1000), Matrix3(), true), c.lookAheadFlags);
        EXPECT_EQ(fly->TrafficCheck(Vector(50, 0, 1000), Matrix3(), false), c.currentFlags);
        ASSERT_FALSE(mQueries.empty());
        EXPECT_EQ(mQueries.back().flags, 0x20);
        EXPECT_FLOAT_EQ(mQueries.back().radius, k7_rf_hsd.GetFloat());
    }
    // same way: the limit drops to 98 % of the other's speed; a clear
    // look-ahead gives it back
    mTraffic.clear();
    EActionFlyTo* fly = FlyTo(AddHeli(16, Vector(0, 0, 1000)), Vector(3000, 0, 0));
    // Both start at 20, so the drop to 4 * 0.98 = 3.92 and the return to mMaxSpeed can be told
    // apart.
    fly->mMaxSpeed = fly->mSpeedLimit = 20.0f;
    Traffic(Vector(100, 0, 1000), 0.0f, true)->mReplicatedSpeed = 4.0f;
    fly->TrafficCheck(Vector(50, 0, 1000), Matrix3(), true);
    EXPECT_FLOAT_EQ(fly->mSpeedLimit, 4.0f * 0.98f);
    mTraffic.clear();
    // A clear check of the current position leaves the lowered limit alone; only the look-ahead
    // may lift it.
    fly->TrafficCheck(Vector(50, 0, 1000), Matrix3(), false);
    EXPECT_FLOAT_EQ(fly->mSpeedLimit, 4.0f * 0.98f);
    fly->TrafficCheck(Vector(50, 0, 1000), Matrix3(), true);
    EXPECT_FLOAT_EQ(fly->mSpeedLimit, 20.0f);

    // other owners: a virtual object never counts, any other object re-plans
    auto* object = new EObject();
    ASSERT_EQ(mScene->AddActor(object, false), object);
    mTraffic.push_back(std::make_unique<TrafficVolume>(object, 1000));
    EXPECT_EQ(fly->TrafficCheck(Vector(50, 0, 1000), Matrix3(), false), 2);
}

TEST_F(FlyToFlightTest, CrossingTrafficMakesItHoverUntilTheWayIsClear)
{
    EVehicle* heli = AddHeli(16, Vector(0, 0, 1000));
    EActionFlyTo* fly = Flying(heli, Route({Vector(0, 0, 1000), Vector(3000, 0, 1000)}));
    Traffic(Vector(100, 0, 1000), 0.5f * kit::kPi, true);
    const size_t searches = mRequests.size();
    Run(fly, 5);
    EXPECT_TRUE(fly->mWaiting);
    // Hovering gives up the kinematic state, and flying on has to take it back.
    EXPECT_FALSE(heli->mKinematic);
    EXPECT_NEAR(heli->GetPosition().x, 0.0f, 1e-4f);
    // Crossing traffic is waited out: five blocked frames must not start a search.
    EXPECT_EQ(mRequests.size(), searches);
    // the way clear, it flies on
    mTraffic.clear();
    fly->Update();
    EXPECT_FALSE(fly->mWaiting);
    EXPECT_TRUE(heli->mKinematic);
    EXPECT_GT(heli->GetPosition().x, 0.0f);
}

TEST_F(FlyToFlightTest, AVehicleBusyOnItsRouteMakesItWaitAndRetry)
{
    EVehicle* heli = AddHeli(16, Vector(0, 0, 1000));
    EActionFlyTo* fly = Flying(heli, Route({Vector(0, 0, 1000), Vector(3000, 0, 1000)}));
    Traffic(Vector(100, 0, 1000), 0.0f, false)->mOnRoute = true;
    const size_t searches = mRequests.size();
    fly->Update();
    EXPECT_TRUE(fly->mWaiting);
    EXPECT_FLOAT_EQ(fly->mWaitTime, 0.0f);
    // the wait is drawn anew every frame from 0, 0.5, 1 and 1.5 seconds
    BLSRand(7);
    // 100 frames are 5 s at 1/20 s each, well past the longest wait of 1.5 s, so reaching the
    // bound means that the retry never came.
    int32_t frames = 0;
    while (mRequests.size() == searches && frames < 100)
    {
        fly->Update();
        ++frames;
    }
    EXPECT_EQ(mRequests.size(), searches + 1);
    EXPECT_LT(frames, 100);
    EXPECT_EQ(fly->mState, EActionFlyTo::kStateSearching);
}

TEST_F(FlyToFlightTest, ANewObstacleEndsTheFlightAndPlansAgain)
{
    EVehicle* heli = AddHeli(16, Vector(0, 0, 1000));
    EActionFlyTo* fly = Flying(heli, Route({Vector(0, 0, 1000), Vector(3000, 0, 1000)}));
    Traffic(Vector(100, 0, 1000), 0.0f, false);
    const size_t searches = mRequests.size();
    fly->Update();
    // A resting vehicle without a route of its own will not clear the way, so the new search
    // starts in the very frame that meets it, without a wait.
    EXPECT_EQ(mRequests.size(), searches + 1);
    EXPECT_EQ(fly->mState, EActionFlyTo::kStateSearching);
}

TEST_F(FlyToFlightTest, NearTheTargetAnyConflictEndsTheFlight)
{
    EVehicle* heli = AddHeli(16, Vector(2950, 0, 1000));
    EActionFlyTo* fly = Flying(heli, Route({Vector(2950, 0, 1000), Vector(3000, 0, 1000)}));
    // Precondition of the case: the 50 left to fly must be less than twice the radius, or this
    // crossing vehicle would only make the helicopter hover.
    ASSERT_LT(50.0f, 2.0f * heli->GetRadius2D());
    Traffic(Vector(3000, 0, 1000), 0.5f * kit::kPi, true);
    EXPECT_EQ(fly->Update(), kActionDone);
    EXPECT_FALSE(heli->mKinematic);
}

TEST_F(FlyToFlightTest, SameWayTrafficAheadOnlySlowsItDown)
{
    EVehicle* heli = AddHeli(16, Vector(0, 0, 1000));
    EActionFlyTo* fly = Flying(heli, Route({Vector(0, 0, 1000), Vector(3000, 0, 1000)}));
    // The distance travelled and the position are moved together past the slow start, as if the
    // first 1000 of the route had been flown.
    fly->mTravelled = 1000.0f;
    heli->SetTransformRaw(Vector(1000, 0, 1000), Matrix3());
    Traffic(Vector(1400, 0, 1000), 0.0f, true)->mReplicatedSpeed = 2.0f;
    // seen only by the look-ahead, 10 steps ahead
    mAheadOnly = true;
    // The look-ahead sees the vehicle and lowers the limit to 1.96; the second query sees nothing.
    // Seen at the current position too, the same vehicle would count as a conflict and stop the
    // flight.
    fly->Update();
    EXPECT_FALSE(fly->mWaiting);
    EXPECT_FLOAT_EQ(fly->mSpeedLimit, 2.0f * 0.98f);
    EXPECT_GT(heli->GetPosition().x, 1000.0f);
}

} // namespace
