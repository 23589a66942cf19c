// The helicopter's searchlight spot, its landing and set-down tests and the
// camera-under-helicopter icon.

#include "HelicopterTestFixture.h"

#include "game/map/ELightSource.h"

#include <cmath>

using helitest::HelicopterTest;
using helitest::TestHeliFollow;

namespace
{

// Exercises one helicopter at a time through public fields and single calls: a test places it,
// sets the state it needs, calls one update or query, then reads the result back. The answers
// about terrain and collisions come from mEnvironment, whose hooks a test fills in and whose tests
// list records the volume tests made. The icon is watched through mIcon, which logs its calls by
// name. Both logs grow through a test, so the counts checked depend on the order of the steps, and
// hooks or flags left set still apply to the steps after them.
const kit::Vector kAir(0.0f, 0.0f, 1000.0f);

// Calling front() on an empty list would be undefined, so a vehicle without lights gives null. The
// pointer is borrowed from the vehicle's own list.
const ELightSource* FirstLight(const EVehicle& vehicle)
{
    return vehicle.GetLights().empty() ? nullptr : vehicle.GetLights().front().get();
}

} // namespace

// ---- Searchlight ----

TEST_F(HelicopterTest, WithTheSearchlightOffTheSpotRestsAtTheVehicle)
{
    EVehicle* vehicle = AddHeli(16, kAir, true);
    EVFHelicopter& heli = Heli(vehicle);
    const ELightSource* light = FirstLight(*vehicle);
    ASSERT_NE(light, nullptr);
    ASSERT_FALSE(vehicle->IsSearchlightOn());
    // Starts the spot away from the vehicle, so that the first pass fails if Update leaves it
    // where it was.
    heli.mSpotPosition = kit::Vector(5, 5, 5);
    for (const kit::Vector& at : {kAir, kit::Vector(300, -200, 900)})
    {
        Place(*vehicle, at);
        heli.Update();
        EXPECT_TRUE(heli.mSpotPosition.IsNear(at, 1e-4f));
        EXPECT_TRUE(heli.mSpotTarget.IsNear(at, 1e-4f));
    }
    EXPECT_TRUE(light->GetGlowOffset().IsNear(kit::Vector(0, 0, 0), 1e-6f));
    // a vehicle without a light of type 4 has no searchlight
    EVehicle* plain = AddHeli(16, kAir);
    EXPECT_FALSE(plain->IsSearchlightOn());
}

TEST_F(HelicopterTest, TheSpotGlidesSeventyFivePerUpdateAndOffsetsTheGlow)
{
    EVehicle* vehicle = AddHeli(16, kAir, true);
    EVFHelicopter& heli = Heli(vehicle);
    vehicle->SetType4LightsState(1);
    ASSERT_TRUE(vehicle->IsSearchlightOn());
    // 300 short of the point 500 ahead
    heli.mSpotPosition = kit::Vector(200, 0, 1000);
    // From 200 the spot gains 75 a call: 275, 350, 425. That leaves exactly 75 for the fourth call
    // below, which ends on 500.
    for (float expected : {275.0f, 350.0f, 425.0f})
    {
        heli.UpdateSearchlight();
        EXPECT_TRUE(heli.mSpotTarget.IsNear(kit::Vector(500, 0, 1000), 1e-3f));
        EXPECT_NEAR(heli.mSpotPosition.x, expected, 1e-3f);
    }
    heli.UpdateSearchlight();
    EXPECT_TRUE(heli.mSpotPosition.IsNear(kit::Vector(500, 0, 1000), 1e-3f));
    // (distance to the target, 0, ground at the spot - height + 100)
    const ELightSource* light = FirstLight(*vehicle);
    ASSERT_NE(light, nullptr);
    // With the ground at 0 and the helicopter at 1000, the last component is 0 - 1000 + 100 =
    // -900.
    EXPECT_TRUE(light->GetGlowOffset().IsNear(kit::Vector(500, 0, -900), 1e-2f));

    // the aim turns with the vehicle
    vehicle->SetTransformRaw(kAir, kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
    heli.UpdateSearchlight();
    // A yaw of 90 degrees turns "ahead" from x to y, so the point 500 ahead moves from (500, 0) to
    // (0, 500) at the same height.
    EXPECT_TRUE(heli.mSpotTarget.IsNear(kit::Vector(0, 500, 1000), 1e-2f));

    // the replica glides towards the target it received
    heli.mSpotTarget = kit::Vector(-100, 0, 1000);
    heli.mSpotPosition = kit::Vector(0, 0, 1000);
    // UpdateSearchlight would overwrite the target with the helicopter's own aim; this call keeps
    // the one set by hand and takes a single step of 75 towards it, ending 25 short of -100.
    heli.FollowSearchlightSpot();
    EXPECT_TRUE(heli.mSpotPosition.IsNear(kit::Vector(-75, 0, 1000), 1e-3f));
}

TEST_F(HelicopterTest, AFollowedObjectNearAndAheadTakesTheSpot)
{
    struct Case
    {
        float distance;
        float angle; // degrees off the heading
        bool followed;
    };
    // The range limit is pinned between 700 and 800 and the angle limit between 15 and 25 degrees,
    // on both sides of the heading for the accepted angle. The distances lie in the ground plane;
    // the person stands 1000 below the helicopter.
    for (const Case& c : {Case{700.0f, 15.0f, true}, Case{700.0f, -15.0f, true}, Case{800.0f, 0.0f, false},
                          Case{700.0f, 25.0f, false}})
    {
        SCOPED_TRACE(testing::Message() << c.distance << " at " << c.angle);
        EVehicle* vehicle = AddHeli(16, kAir, true);
        EVFHelicopter& heli = Heli(vehicle);
        vehicle->SetType4LightsState(1);
        const float a = c.angle * kit::kDegToRad;
        EPerson* target = AddPerson(kit::Vector(c.distance * std::cos(a), c.distance * std::sin(a), 0.0f));
        SetHead<TestHeliFollow>(vehicle)->mFollowedId = target->GetId();
        heli.UpdateSearchlight();
        // A followed object draws the spot to its own position, here on the ground. One that is
        // refused leaves the usual point 500 ahead at the helicopter's height.
        const kit::Vector expected = c.followed ? target->GetPosition() : kit::Vector(500, 0, 1000);
        EXPECT_TRUE(heli.mSpotTarget.IsNear(expected, 1e-2f));
    }
}

// ---- Spot tests ----

TEST_F(HelicopterTest, TheLandingAngleIsTheFirstOrientationThatFits)
{
    EVehicle* vehicle = AddHeli(16, kAir);
    EVFHelicopter& heli = Heli(vehicle);
    const kit::Vector spot(1000, 2000, 0);

    // helicopters cannot land here: no volume test at all
    mEnvironment.speed = [](int32_t movementClass, const kit::Vector&)
    { return movementClass == 12 ? 0.0f : 1.0f; };
    // -1 stands for "no angle". The empty test log shows that the terrain is asked before any
    // volume is tested.
    EXPECT_FLOAT_EQ(heli.FindLandingAngle(nullptr, spot), -1.0f);
    EXPECT_TRUE(mEnvironment.tests.empty());
    mEnvironment.speed = nullptr;

    // only the unturned placement collides
    mEnvironment.collides = [](const kit::Matrix3& rotation)
    { return rotation.IsNear(kit::Matrix3(), 1e-6f); };
    // The placement at 0 collides and the one at 45 does not, so the search ends after two tests
    // and returns the angle of the second.
    EXPECT_FLOAT_EQ(heli.FindLandingAngle(nullptr, spot), 45.0f);
    ASSERT_EQ(mEnvironment.tests.size(), 2u);
    EXPECT_FLOAT_EQ(mEnvironment.tests[0].margin, 8.0f);
    EXPECT_EQ(mEnvironment.tests[0].movementClass, 12);
    EXPECT_TRUE(mEnvironment.tests[0].position.IsNear(spot, 1e-4f));
    const kit::Vector turned = mEnvironment.tests[1].rotation * kit::Vector(1, 0, 0);
    EXPECT_TRUE(turned.IsNear(kit::Vector(std::sqrt(0.5f), std::sqrt(0.5f), 0), 1e-4f));

    // everything collides: all four are tried
    mEnvironment.tests.clear();
    mEnvironment.collides = [](const kit::Matrix3&) { return true; };
    EXPECT_FLOAT_EQ(heli.FindLandingAngle(nullptr, spot), -1.0f);
    EXPECT_EQ(mEnvironment.tests.size(), 4u);

    // nothing collides
    mEnvironment.collides = nullptr;
    // 0 is a valid angle, so a caller has to tell failure by -1 and not by testing for zero.
    EXPECT_FLOAT_EQ(heli.FindLandingAngle(nullptr, spot), 0.0f);
}

TEST_F(HelicopterTest, APersonIsLetDownOnlyFromTheRopeWhereItFitsOnTheGround)
{
    EVehicle* vehicle = AddHeli(22, kAir);
    EVFHelicopter& heli = Heli(vehicle);
    const kit::Vector spot(100, 0, 500);
    // nobody on the rope
    EXPECT_FALSE(heli.CanLetDownRopePersonAt(nullptr, spot));
    EXPECT_FALSE(heli.CanPlaceAt(nullptr, nullptr, spot));

    EPerson* person = AddPerson(kit::Vector(0, 0, 0));
    heli.AttachRopePerson(person);
    EXPECT_TRUE(heli.CanLetDownRopePersonAt(nullptr, spot));
    ASSERT_EQ(mEnvironment.tests.size(), 1u);
    // grown by 45, snapped to the ground from 150 above, for persons
    EXPECT_FLOAT_EQ(mEnvironment.tests[0].margin, 45.0f);
    EXPECT_EQ(mEnvironment.tests[0].movementClass, 10);
    EXPECT_TRUE(mEnvironment.tests[0].position.IsNear(kit::Vector(100, 0, 0), 1e-3f));

    mEnvironment.collides = [](const kit::Matrix3&) { return true; };
    EXPECT_FALSE(heli.CanLetDownRopePersonAt(nullptr, spot));
    // an object without volumes is not tested
    mEnvironment.hasVolumes = false;
    // The collision hook still answers true here, so success shows that the volume test was
    // skipped.
    EXPECT_TRUE(heli.CanLetDownRopePersonAt(nullptr, spot));
    // persons cannot walk there
    mEnvironment.speed = [](int32_t movementClass, const kit::Vector&)
    { return movementClass == 10 ? 0.0f : 1.0f; };
    // Volumes are still switched off, so this refusal comes from the terrain alone.
    EXPECT_FALSE(heli.CanLetDownRopePersonAt(nullptr, spot));
}

// ---- The camera-under-helicopter icon ----

TEST_F(HelicopterTest, TheIconMarksAHelicopterAboveTheViewUntilItEntersOrLands)
{
    LookAlongX(kit::Vector(0, 0, 500));
    // 2000 ahead, 500 to the left, far above the top of the view
    EVehicle* vehicle = AddHeli(16, kit::Vector(2000, 500, 3000));
    EVFHelicopter& heli = Heli(vehicle);
    ASSERT_TRUE(EVFHelicopter::IsOverheadOutOfView(vehicle));
    EXPECT_EQ(EVFHelicopter::FindOverheadHelicopter(), vehicle->GetId());

    heli.UpdateOverheadIcon();
    // The first update only starts the slide; the flag is set by the next one, which finds the
    // icon already there.
    EXPECT_FALSE(heli.mOverheadIconShown);
    ASSERT_EQ(mIcon.calls.size(), 1u);
    EXPECT_EQ(mIcon.calls[0], "slideIn");
    EXPECT_EQ(mIcon.helicopterId, vehicle->GetId());
    // (0.5 - 0.5 x (500 / 2000) / tan 45) x 1024 - 24
    EXPECT_NEAR(mIcon.left, 360.0f, 1e-2f);
    EXPECT_FLOAT_EQ(mIcon.top, 0.0f);
    // shown: it only moves
    heli.UpdateOverheadIcon();
    EXPECT_TRUE(heli.mOverheadIconShown);
    EXPECT_EQ(mIcon.calls.size(), 1u);
    // on its way out: back, to the front
    mIcon.hiding = true;
    heli.UpdateOverheadIcon();
    // The count goes from one to three: the update that only moved the icon logged nothing.
    ASSERT_EQ(mIcon.calls.size(), 3u);
    EXPECT_EQ(mIcon.calls[1], "show");
    EXPECT_EQ(mIcon.calls[2], "front");

    // in the view: hidden and forgotten
    Place(*vehicle, kit::Vector(2000, 500, 1000));
    EXPECT_FALSE(EVFHelicopter::IsOverheadOutOfView(vehicle));
    heli.UpdateOverheadIcon();
    EXPECT_EQ(mIcon.calls.back(), "hide");
    EXPECT_EQ(mIcon.helicopterId, -1);

    // back above, then landed
    Place(*vehicle, kit::Vector(2000, 500, 3000));
    // Puts the icon's flags back to "not there" by hand, so that the next update starts afresh and
    // takes up the helicopter's identifier again.
    mIcon.shown = false;
    mIcon.hiding = false;
    heli.UpdateOverheadIcon();
    EXPECT_EQ(mIcon.helicopterId, vehicle->GetId());
    Place(*vehicle, kit::Vector(2000, 500, 0));
    EXPECT_FALSE(EVFHelicopter::IsOverheadOutOfView(vehicle));
    heli.UpdateOverheadIcon();
    EXPECT_EQ(mIcon.calls.back(), "hide");
    EXPECT_EQ(mIcon.helicopterId, -1);
}

// The helicopter stays in a place that would earn it the icon, so that each condition in turn is
// the one thing keeping the icon away.
TEST_F(HelicopterTest, TheIconStaysAwayDuringCutscenesFarAwayAndForOtherVehicles)
{
    LookAlongX(kit::Vector(0, 0, 500));
    EVehicle* vehicle = AddHeli(16, kit::Vector(2000, 500, 3000));
    EVFHelicopter& heli = Heli(vehicle);
    // a truck in the same place does not count
    EVehicle* truck = AddHeli(8, kit::Vector(2000, 500, 3000));
    EXPECT_FALSE(EVFHelicopter::IsOverheadOutOfView(truck));

    mMission->SetCutsceneMode(true);
    // An icon has to be showing for the cutscene to have something to hide.
    mIcon.shown = true;
    heli.UpdateOverheadIcon();
    ASSERT_EQ(mIcon.calls.size(), 1u);
    EXPECT_EQ(mIcon.calls[0], "hide");
    // a hiding icon is not hidden again
    heli.UpdateOverheadIcon();
    EXPECT_EQ(mIcon.calls.size(), 1u);
    mMission->SetCutsceneMode(false);

    mIcon.shown = false;
    mIcon.hiding = false;
    mScene->SetCameraLocked(true);
    heli.UpdateOverheadIcon();
    // The one call is still the "hide" from the cutscene; a locked camera adds none, not even a
    // slide in.
    EXPECT_TRUE(mIcon.calls.size() == 1u);
    mScene->SetCameraLocked(false);

    // more than 3000 from the scene camera
    Place(*vehicle, kit::Vector(3500, 500, 3000));
    EXPECT_FALSE(EVFHelicopter::IsOverheadOutOfView(vehicle));
    // The truck still hangs at the old place above the view, so -1 also shows that the search
    // passes over vehicles that are not helicopters.
    EXPECT_EQ(EVFHelicopter::FindOverheadHelicopter(), -1);
}
