// The heli-follow action: the leader checks, planning a route when far or
// landed, keeping station 1000 behind the leader (backing off, turning on
// the spot, the speed ramp), traffic in direct follow, the mission's
// notice, the info word and the saved state.

#include "FlyToFixture.h"
#include "game/actions/EActionHeliFollow.h"
#include "game/map/EPolygon.h"
#include "game/persons/EPerson.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using flytest::Route;
using kit::Matrix3;
using kit::Vector;

// Counts the direct-follow notices.
class FollowMission : public EMission
{
public:
    // The two pointers are stored in argument order, helicopter first, so a test can check who was
    // reported following whom. They are borrowed and only compared, never followed.
    void OnBlastForce(EGenericObject* helicopter, EGenericObject* leader) override
    {
        notices.push_back({helicopter, leader});
    }
    std::vector<std::pair<EGenericObject*, EGenericObject*>> notices;
};

class HeliFollowTest : public flytest::FlightTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because mGame comes from it. Each test gets a new
        // mission, so the notices start out empty.
        FlightTest::SetUp();
        mFollowMission = new FollowMission();
        mGame->SetMission(mFollowMission);
    }
    EActionHeliFollow* Follow(EVehicle* heli, EGenericObject* leader)
    {
        // The push gives null when the action refuses its owner or leader, as the last test of
        // this file shows for a null leader and for a person as owner.
        return heli->PushAction<EActionHeliFollow>(0, leader);
    }
    FollowMission* mFollowMission = nullptr;
};

TEST_F(HeliFollowTest, AnUnusableLeaderEndsOrFailsIt)
{
    struct Case
    {
        const char* what;
        int32_t result;
    };
    const Case cases[] = {{"missing", kActionFailed},   {"destroyed", kActionDone},
                          {"injured", kActionDone},     {"hidden", kActionFailed},
                          {"invisible", kActionFailed}, {"outside the map", kActionFailed}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The copy makes the comparisons below compare text; == on the two char pointers would
        // compare addresses.
        const std::string what = c.what;
        EVehicle* heli = AddHeli(16, Vector(-1500, 0, 1000));
        EGenericObject* leader = nullptr;
        if (what == "injured")
        {
            EPerson* person = AddPerson(Vector(0, 0, 0));
            // The leader is injured before the push and the push still has to succeed, so it is
            // Update that ends the action, not the initialisation.
            person->mLifeState = kPersonInjured;
            leader = person;
        }
        else
        {
            EVehicle* car = AddHeli(8, Vector(0, 0, 0));
            if (what == "destroyed")
                car->mDestroyed = 1;
            if (what == "invisible")
                car->mFlags |= kObjectFlagInvisible;
            leader = car;
        }
        EActionHeliFollow* follow = Follow(heli, leader);
        ASSERT_NE(follow, nullptr);
        // A null leader would already be refused by the push, so the identifier is swapped
        // afterwards for one that belongs to no object. Update then has a leader to look up and
        // finds none.
        if (what == "missing")
            follow->mLeaderId = 99999;
        if (what == "hidden")
            leader->Hide();
        if (what == "outside the map")
        {
            // The square spans 100 to 500 on both axes, so the leader at (0, 0) lies outside it.
            EPolygon& boundary = mScene->GetMapBoundary();
            boundary.AddPoint(Vector(100, 100, 0), false);
            boundary.AddPoint(Vector(500, 100, 0), false);
            boundary.AddPoint(Vector(500, 500, 0), false);
            boundary.AddPoint(Vector(100, 500, 0), false);
        }
        EXPECT_EQ(follow->Update(), c.result);
        // The boundary belongs to the scene that the cases share. Left in place it would also put
        // the leader of a later case outside the map.
        mScene->GetMapBoundary().Clear();
    }
}

// Two different reasons lead to the same plan. At 1500 the leader is beyond the station distance
// of 1000; at 200 it is well within it, but the helicopter is on the ground and needs a route to
// get into the air.
TEST_F(HeliFollowTest, FarOrLandedItPlansARouteToTheLeader)
{
    struct Case
    {
        const char* what;
        Vector at;
    };
    const Case cases[] = {{"1500 away", Vector(-1500, 0, 1000)}, {"landed next to it", Vector(-200, 0, 0)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The requests pile up over the cases, so without this the size check would see two in the
        // second case and index 0 would be the first case's request.
        mRequests.clear();
        EVehicle* leader = AddHeli(8, Vector(0, 0, 0));
        EVehicle* heli = AddHeli(16, c.at);
        EActionHeliFollow* follow = Follow(heli, leader);
        EXPECT_EQ(follow->Update(), kActionRunning);
        EXPECT_EQ(follow->mState, EActionFlyTo::kStateSearching);
        ASSERT_EQ(mRequests.size(), 1u);
        EXPECT_EQ(mRequests[0].flags, 0);
        EXPECT_EQ(mRequests[0].targetType, ERouteTarget::kTypeObject);
        // The cast is valid because the target's type is the object type, which the line above
        // checks.
        const auto* target = static_cast<const EObjectTarget*>(follow->mRouteTarget.get());
        // The leader's own 2-D radius is taken off the 300: a leader of radius 80 would give a
        // target radius of 220.
        EXPECT_NEAR(target->GetRadius(), 300.0f - leader->GetRadius2D(), 1e-4f);
        EXPECT_FLOAT_EQ(target->GetApproachFactor(), 0.8f);
        // A planned route is not direct follow, so the mission hears nothing yet.
        EXPECT_TRUE(mFollowMission->notices.empty());
    }
}

TEST_F(HeliFollowTest, At900ItBacksOffToTheStationPointWithTheSpeedRamp)
{
    EVehicle* leader = AddHeli(8, Vector(0, 0, 1000));
    EVehicle* heli = AddHeli(16, Vector(-900, 0, 1000));
    EActionHeliFollow* follow = Follow(heli, leader);
    // This first update only switches to direct follow, reports it and makes the helicopter
    // kinematic. The position check further down still counts from -900, so no movement happens
    // here.
    follow->Update();
    EXPECT_EQ(follow->mState, EActionHeliFollow::kStateDirect);
    ASSERT_EQ(mFollowMission->notices.size(), 1u);
    EXPECT_EQ(mFollowMission->notices[0].first, heli);
    EXPECT_EQ(mFollowMission->notices[0].second, leader);
    EXPECT_TRUE(heli->mKinematic);

    // The flight values are set by hand so that the next step can be calculated. The flight height
    // equals the present z, which leaves only the horizontal move to the station.
    follow->mFlightHeight = 1000.0f;
    follow->mTravelled = 1000.0f;
    follow->mApproachDistance = 5000.0f;
    follow->mMaxSpeed = follow->mSpeedLimit = 20.0f;
    follow->Update();
    // 100 off the station: the limit scaled to 0.2 + 0.8 / 3, capped by
    // the current speed plus 5 % of the maximum
    const float speed = std::min(20.0f * (0.2f + 0.8f * 100.0f / 300.0f), 20.0f + 1.0f);
    // With the numbers put in: 0.2 + 0.8 * 100 / 300 is 0.467, times 20 gives 9.33. That is below
    // the cap of 21, so the ramp decides the speed here.
    EXPECT_NEAR(heli->mReplicatedSpeed, speed, 1e-3f);
    // The move goes away from the leader, towards smaller x, and is limited to the 100 that are
    // left, so one long tick cannot carry the helicopter past the station.
    EXPECT_NEAR(heli->GetPosition().x,
                -900.0f - std::min(mGame->GetClock().GetTickLength() * speed * 50.0f, 100.0f), 1e-2f);
    EXPECT_NEAR(heli->GetPosition().z, 1000.0f, 1e-3f);
    // The ramp slows the helicopter as it gets closer, so it is given many frames to settle. It
    // must come to rest at -1000 and stay in direct follow, since reaching the station does not
    // end the action.
    for (int frame = 0; frame < 200; ++frame)
        follow->Update();
    EXPECT_NEAR(heli->GetPosition().x, -1000.0f, 0.5f);
    EXPECT_EQ(follow->mState, EActionHeliFollow::kStateDirect);
}

TEST_F(HeliFollowTest, AtTheStationItOnlyTurnsSixDegreesAFrame)
{
    EVehicle* leader = AddHeli(8, Vector(0, 0, 1000));
    EVehicle* heli = AddHeli(16, Vector(-1000, 0, 1000));
    Matrix3 facingY;
    // Half of pi is a heading of 90 degrees, while the leader lies along +x at heading 0. The
    // helicopter is already at its station, so turning is all that is left to do.
    MakeRotationZ(0.5f * kit::kPi, facingY);
    heli->SetTransformRaw(Vector(-1000, 0, 1000), facingY);
    EActionHeliFollow* follow = Follow(heli, leader);
    // The update that enters direct follow does not turn yet. The loop therefore starts from the
    // full 90 degrees and expects 84, 78 and 72.
    follow->Update();
    ASSERT_EQ(follow->mState, EActionHeliFollow::kStateDirect);
    for (int frame = 1; frame <= 3; ++frame)
    {
        follow->Update();
        EXPECT_NEAR(HeadingFromMatrix(heli->GetRotation()) * kit::kRadToDeg, 90.0f - 6.0f * frame, 1e-2f);
        EXPECT_NEAR(heli->GetPosition().x, -1000.0f, 1e-3f);
    }
}

TEST_F(HeliFollowTest, TrafficInDirectFollowPlansAgainOrStopsNearTheLeader)
{
    EVehicle* parked = AddHeli(8, Vector(-2000, 500, 0));
    flytest::TrafficVolume volume(parked, 1000);
    // Every collision query now reports the parked vehicle's volume, wherever the helicopter tries
    // to go, so each step in direct follow is blocked.
    mFinder->SetCollisionCollector(
        [&volume](EActor*, const Vector&, const Matrix3&, int32_t, float,
                  std::vector<ECollisionObject*>& hits)
        {
            // The assign replaces whatever the list held, so the volume is the only hit.
            hits.assign(1, &volume);
            return true;
        });
    struct Case
    {
        const char* what;
        float distance;
        size_t notices;
        bool kinematic;
    };
    // far from the leader the plan finds it within 1000 again: direct
    // follow resumes (the mission hears of it); next to it the flight ends
    const Case cases[] = {{"far from the leader", 900.0f, 1, true}, {"next to the leader", 60.0f, 0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mFollowMission->notices.clear();
        EVehicle* leader = AddHeli(8, Vector(0, 0, 1000));
        EVehicle* heli = AddHeli(16, Vector(-c.distance, 0, 1000));
        EActionHeliFollow* follow = Follow(heli, leader);
        // The state is set directly instead of being reached by an update. No notice has been sent
        // at this point, so a count of 1 can only come from planning again.
        follow->mState = EActionHeliFollow::kStateDirect;
        heli->SetPlacement(EGenericObject::kPlacementFree);
        // The flag has to start as true for the second case to mean something: there the end of
        // the flight must switch it off.
        heli->SetKinematic(true);
        follow->Update();
        EXPECT_TRUE(follow->mWaiting);
        EXPECT_EQ(follow->mState, EActionHeliFollow::kStateDirect);
        EXPECT_EQ(mFollowMission->notices.size(), c.notices);
        EXPECT_EQ(heli->mKinematic, c.kinematic);
        // The blocked step is not taken in either case.
        EXPECT_NEAR(heli->GetPosition().x, -c.distance, 1e-3f);
    }
    // The collector holds a reference to the local volume, so it must be gone before the test
    // returns.
    mFinder->SetCollisionCollector(nullptr);
}

TEST_F(HeliFollowTest, ARouteFlownToItsEndIsPlannedAgain)
{
    // The leader is 1200 away, more than the station distance, so the action starts with a route
    // instead of direct follow.
    EVehicle* leader = AddHeli(8, Vector(1200, 0, 0));
    EVehicle* heli = AddHeli(16, Vector(0, 0, 1000));
    EActionHeliFollow* follow = Follow(heli, leader);
    // The route ends at x = 300, short of the leader. What counts here is what the action does
    // when the waypoints run out.
    Answer(ERouterSearch::kStatusFound, Route({Vector(0, 0, 1000), Vector(300, 0, 1000)}));
    Run(follow, 2);
    ASSERT_EQ(follow->mState, EActionFlyTo::kStateFlying);
    int32_t frames = 0;
    // The limit keeps a route that never ends from hanging the test; the state check after the
    // loop then fails.
    while (follow->mState == EActionFlyTo::kStateFlying && frames < 500)
    {
        EXPECT_EQ(follow->Update(), kActionRunning);
        ++frames;
    }
    // At the last waypoint the leader is only 900 away along x, yet the state is start and not
    // direct. The end of a route leads back to the beginning, where the way to follow is chosen
    // again.
    EXPECT_EQ(follow->mState, EActionFlyTo::kStateStart);
    EXPECT_NEAR(heli->GetPosition().x, 300.0f, 1e-2f);
}

TEST_F(HeliFollowTest, TheInfoNamesTheLeaderAndTheSavedStateComesBack)
{
    EVehicle* leader = AddHeli(8, Vector(1200, 0, 0));
    EVehicle* heli = AddHeli(16, Vector(0, 0, 1000));
    // The cast gives the null a pointer type that the push can pass on; a refused push returns
    // null.
    EXPECT_EQ(heli->PushAction<EActionHeliFollow>(0, static_cast<EGenericObject*>(nullptr)), nullptr);
    EXPECT_EQ(AddPerson(Vector(0, 0, 0))->PushAction<EActionHeliFollow>(0, leader), nullptr);
    EActionHeliFollow* follow = Follow(heli, leader);
    ASSERT_NE(follow, nullptr);
    EActionInfo info;
    follow->GetInfo(&info);
    EXPECT_EQ(info.mOwner, heli);
    EXPECT_EQ(info.GetObjectId(0), leader->GetId());

    Answer(ERouterSearch::kStatusFound, Route({Vector(0, 0, 1000), Vector(300, 0, 1000)}));
    Run(follow, 3);
    auto written = flytest::Saved(*follow);
    EActionHeliFollow loaded;
    ASSERT_TRUE(loaded.SerializeFrom(archivecuts::Readable(*written).get()));
    EXPECT_EQ(loaded.mLeaderId, leader->GetId());
    EXPECT_EQ(loaded.mState, follow->mState);
    EXPECT_EQ(loaded.mRouteTarget->GetType(), ERouteTarget::kTypeObject);
    // Saving the loaded action again must give the same bytes, which also covers fields not
    // compared one by one above.
    EXPECT_EQ(flytest::BytesOf(*flytest::Saved(loaded)), flytest::BytesOf(*written));

    // cut in the leader's identifier: the fly-to part stays as it was too
    EActionHeliFollow damaged;
    // The 10 is only a marker. A load that wrote the state before noticing the cut would overwrite
    // it.
    damaged.mState = 10;
    // The archive size counts bits, so taking off 8 removes just the last byte of the record.
    EXPECT_FALSE(damaged.SerializeFrom(
        archivecuts::Cut(*written, static_cast<int32_t>(written->GetSize()) - 8).get()));
    EXPECT_EQ(damaged.mState, 10);
    EXPECT_EQ(damaged.mLeaderId, -1);
    EXPECT_EQ(damaged.mRouteTarget, nullptr);
}

} // namespace
