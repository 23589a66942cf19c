// The technical rescue (102) and special-unit (301) helicopters: what Init
// builds, the rotor sound, the lift arm, both ropes' movement and geometry,
// the swing of the special unit's rope, the engineer test and destruction.
// Their records and network state are in RescueHelicopterRecordsTest.cpp.

#include "RescueHelicopterFixture.h"

#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/sound/EGameSound.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitMeshBuffer.h"
#include "render/ParticleManager.h"

#include <cmath>

using helitest::TestEvacuatePerson;
using helitest::TestLetDownEngineer;
using helitest::TestLetDownOnRope;
using helitest::TestLetDownPolice;
using helitest::TestLiftWithRope;
using helitest::TestOtherAction;
using helitest::TwinRopeTest;

namespace
{

// Rope tops lie 35 above this for the attachment and a further 40, at z = 1000 + 35 + 40 = 1075.
// Many of the heights below are counted down from there.
const kit::Vector kAir(0.0f, 0.0f, 1000.0f);

} // namespace

// ---- Init ----

TEST_F(TwinRopeTest, BothTypesBuildBothRopesTheStretcherTheLastLiftArmAndAHiddenStrap)
{
    for (int32_t type : {102, 301})
    {
        SCOPED_TRACE(type);
        // two lift arm children: the last one stands
        EVehicle* vehicle =
            AddTwin(type, kAir, {{kit::Vector(1, 2, 3), 0.0f}, {kit::Vector(-10, 80, 35), 90.0f}});
        EVFTwinRopeHelicopter& heli = Twin(vehicle);
        EXPECT_EQ(heli.mType, type);
        EXPECT_TRUE(heli.IsAircraft());
        EXPECT_TRUE(heli.HasRope());
        ASSERT_NE(heli.GetRopeMesh(), nullptr);
        ASSERT_NE(heli.GetRope2Mesh(), nullptr);
        // Four vertices make a single flat band, whatever the length of the rope.
        EXPECT_EQ(heli.GetRope2Mesh()->GetVertexCount(), 4);
        EXPECT_EQ(heli.GetRope2Mesh()->GetLayout().stride, 24);
        EXPECT_FALSE(heli.IsRopeVisible());
        EXPECT_FALSE(heli.IsRope2Visible());
        // both start with the rescue stretcher, hidden
        ASSERT_NE(heli.GetStretcher(), nullptr);
        // This holds for the special unit too, although its own empty stretcher model, checked at
        // the end of this test, is a different one.
        EXPECT_TRUE(HasModel(heli.GetStretcher(), "fgr_t_stretcher01"));
        EXPECT_TRUE(heli.GetStretcher()->IsInvisible());
        // Flying alone does not start the sound; it comes with the first update, not with the
        // building of the equipment.
        EXPECT_EQ(heli.mRotorSound, 0);
        EXPECT_EQ(heli.mRopePersonId, -1);
        EXPECT_FALSE(heli.mRopeActive);
        EXPECT_FALSE(heli.mRope2Active);
        EXPECT_FLOAT_EQ(heli.mRope2Length, 0.0f);

        ASSERT_NE(heli.GetLiftArm(), nullptr);
        // These are the second child's values; the first child's (1, 2, 3) without a turn has been
        // replaced.
        EXPECT_TRUE(heli.mLiftArmPosition.IsNear(kit::Vector(-10, 80, 35), 1e-5f));
        EXPECT_TRUE(heli.mLiftArmRotation.IsNear(kit::EulerToMatrix(90.0f, 0.0f, 0.0f), 1e-5f));
        ASSERT_NE(heli.GetLiftArm()->GetEntity(), nullptr);
        // picking the arm picks the vehicle
        EXPECT_EQ(heli.GetLiftArm()->GetEntity()->GetUserData(), static_cast<EGenericObject*>(vehicle));
        // The arm's entity carries the vehicle as its user data, so a trace that hits the arm can
        // be led back to the vehicle.
        EXPECT_EQ(heli.GetLiftArm()->GetEntity()->GetTraceAccuracy(), 2);

        ASSERT_NE(heli.GetStrap(), nullptr);
        EXPECT_TRUE(heli.GetStrap()->HasFlags(kObjectFlagInvisible));
        EXPECT_EQ(heli.GetStrap()->GetPlacement(), EGenericObject::kPlacementFree);
        // One lift arm and the strap. Two lift arm children still leave two parts, not three, so
        // the earlier arm is dropped and not kept alongside.
        EXPECT_EQ(heli.mParts.size(), 2u);
    }
    // the stretchers of a person and of none
    EVFRescueHelicopter& rescue = Rescue(AddTwin(102, kAir));
    EXPECT_STREQ(rescue.GetEmptyStretcherModel(),
                 "mod:/Models/Objects/ObjectChildren/fgr_t_stretcher01.MODEL");
    EXPECT_STREQ(rescue.GetFullStretcherModel(),
                 "mod:/Models/Objects/ObjectChildren/fgr_t_stretcher02.MODEL");
    EVFPoliceHelicopter& police = Police(AddTwin(301, kAir));
    EXPECT_STREQ(police.GetEmptyStretcherModel(),
                 "mod:/Models/Objects/ObjectChildren/rhc_stretcher_empty.MODEL");
}

class TwinRopeWithoutStrapTest : public TwinRopeTest
{
protected:
    void SetUp() override
    {
        // Has to come before the base class's SetUp, which builds the scene's prototypes according
        // to this flag.
        mWithStrap = false;
        TwinRopeTest::SetUp();
    }
};

TEST_F(TwinRopeWithoutStrapTest, WithoutALiftArmChildOrStrapPrototypeThoseStepsAreSkipped)
{
    // The empty list gives the vehicle no lift arm child, where the default call adds one.
    EVehicle* vehicle = AddTwin(102, kAir, {});
    EVFRescueHelicopter& heli = Rescue(vehicle);
    EXPECT_EQ(heli.GetLiftArm(), nullptr);
    EXPECT_EQ(heli.GetStrap(), nullptr);
    EXPECT_TRUE(heli.mParts.empty());
    EPerson* person = AddPerson(kit::Vector(0, 0, 0));
    heli.SetRope2Target(kit::Vector(0, 0, 0), person);
    SetHead<TestLetDownEngineer>(vehicle);
    // With a person on the active rope the updates run through the placing of arm, strap and
    // person. The null arm and strap must be passed over while the person and the rope are still
    // handled.
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_TRUE(heli.Update());
    EXPECT_TRUE(heli.IsRope2Visible());
}

// ---- Sound and the lift arm ----

TEST_F(TwinRopeTest, TheRotorLoopIsTheTypesAndFollowsTheVehicle)
{
    struct Case
    {
        int32_t type;
        const char* sound;
    };
    for (const Case& c :
         {Case{102, "mod:Audio/FX/Vehicles/Thwrotor01.wav"}, Case{301, "mod:Audio/FX/Vehicles/Rotor01.wav"}})
    {
        SCOPED_TRACE(c.type);
        EVehicle* vehicle = AddTwin(c.type, kit::Vector(0, 0, 0));
        EVFTwinRopeHelicopter& heli = Twin(vehicle);
        heli.Update();
        // On the ground no loop is started, so the handle stays 0 until the vehicle is placed in
        // the air.
        EXPECT_EQ(heli.mRotorSound, 0);
        Place(*vehicle, kAir);
        heli.Update();
        ASSERT_GT(heli.mRotorSound, 0);
        EXPECT_STREQ(heli.mRotorSoundName.GetText(), c.sound);
        EXPECT_TRUE(heli.mRotorSoundLooped);
        Play(heli.mRotorSound, kAir);
        // the sound goes where the vehicle goes, landed or not
        for (const kit::Vector& at : {kit::Vector(500, 100, 900), kit::Vector(700, 100, 0)})
        {
            // The second place has z = 0. Height decides whether the loop starts, but once started
            // it goes on and follows the vehicle down.
            Place(*vehicle, at);
            heli.Update();
            EXPECT_TRUE(AHelper::GetInstance()->GetSamplePosition(heli.mRotorSound).IsNear(at, 1e-4f));
        }
        // no searchlight on these two
        vehicle->SetType4LightsState(1);
        // A marker value: with the lights switched on, a searchlight update would overwrite it, so
        // finding it unchanged shows that none ran.
        heli.mSpotTarget = kit::Vector(1, 2, 3);
        Place(*vehicle, kAir);
        heli.Update();
        EXPECT_TRUE(heli.mSpotTarget.IsNear(kit::Vector(1, 2, 3), 1e-6f));
    }
}

TEST_F(TwinRopeTest, TheLiftArmSitsAtItsPlaceOnTheTurnedVehicle)
{
    EVehicle* vehicle = AddTwin(102, kAir, {{kit::Vector(-10, 80, 35), 0.0f}});
    EVFRescueHelicopter& heli = Rescue(vehicle);
    const kit::Matrix3 turned = kit::EulerToMatrix(90.0f, 0.0f, 0.0f);
    vehicle->SetTransformRaw(kit::Vector(100, 200, 1000), turned);
    heli.Update();
    // The quarter turn takes (-10, 80, 35) to (-80, -10, 35), so the arm belongs at (20, 190,
    // 1035). Adding the offset unturned would give (90, 280, 1035).
    const kit::Vector expected = kit::Vector(100, 200, 1000) + turned * kit::Vector(-10, 80, 35);
    EXPECT_TRUE(heli.GetLiftArm()->GetPosition().IsNear(expected, 1e-3f));
    EXPECT_TRUE(heli.GetLiftArm()->GetRotation().IsNear(turned, 1e-5f));
}

// ---- The stretcher rope ----

TEST_F(TwinRopeTest, TheStretcherRopeMovesUnderEitherRopeActionOnlyBeyondTwenty)
{
    // Fixes the length of a world tick, from which the expected step is worked out below.
    k7_tickspersecond.SetInt(10);
    struct Case
    {
        int32_t action; // 0 none, 1 let down, 2 lift
        float left;     // height of the rope end above its target
        float change;   // of the length, in steps
    };
    // The direction comes from where the rope end is, not from the action: an end above its target
    // lengthens the rope and one below shortens it, under either action. Within 20 of the target,
    // or with no action, nothing moves.
    const Case cases[] = {
        {1, 15.0f, 0.0f}, {1, 25.0f, 1.0f},   {2, 15.0f, 0.0f},   {2, 25.0f, 1.0f},
        {0, 25.0f, 0.0f}, {1, -25.0f, -1.0f}, {2, -25.0f, -1.0f}, {2, -15.0f, 0.0f},
    };
    for (int32_t type : {102, 301})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << type << " action " << c.action << " left " << c.left);
            // A new vehicle for each case, so neither the action nor the rope length carries over.
            EVehicle* vehicle = AddTwin(type, kAir);
            EVFTwinRopeHelicopter& heli = Twin(vehicle);
            if (c.action == 1)
                SetHead<TestLetDownOnRope>(vehicle);
            else if (c.action == 2)
                SetHead<TestLiftWithRope>(vehicle);
            heli.LowerRope(kit::Vector(0, 0, 0));
            heli.mRopeLength = 300.0f;
            heli.UpdateRopes();
            // the end hangs 300 below the top, 1075 above the origin
            ASSERT_NEAR(heli.mRopeBottom.z, 775.0f, 1e-3f);
            // Puts the target relative to the end: a left of 25 gives a target at 750, below the
            // end at 775, so the rope has to grow.
            heli.mRopeTarget.z = heli.mRopeBottom.z - c.left;
            const float step = 200.0f * TickSeconds();
            heli.Update();
            // the stretcher rope keeps its unclamped step
            EXPECT_NEAR(heli.mRopeLength, 300.0f + c.change * step, 1e-3f);
        }
    }
}

TEST_F(TwinRopeTest, TheRescueStretcherHangsAtTheRopeEndFromItsAttachment)
{
    kit::GetMainCamera().SetPosition(kit::Vector(-2000, 0, 1000));
    // The kit's main camera and the scene's camera are separate objects, so both are given the
    // same place.
    mScene->GetCamera()->SetPosition(kit::Vector(-2000, 0, 1000));
    EVehicle* vehicle = AddTwin(102, kAir);
    EVFRescueHelicopter& heli = Rescue(vehicle);
    EPerson* person = AddPerson(kit::Vector(0, 0, 0));
    heli.LowerRope(kit::Vector(0, 0, 0));
    heli.AttachRopePerson(person);
    // Attaching a person changes the stretcher to the model with someone on it.
    EXPECT_TRUE(HasModel(heli.GetStretcher(), "fgr_t_stretcher02"));
    heli.mRopeLength = 100.0f;
    heli.UpdateRopes();
    // The attachment (33, -55, 35) plus 40 on a vehicle at height 1000. With 100 of rope out the
    // end is at 1075 - 100 = 975.
    EXPECT_TRUE(heli.mRopeTop.IsNear(kit::Vector(33, -55, 1075), 1e-4f));
    EXPECT_TRUE(heli.mRopeBottom.IsNear(kit::Vector(33, -55, 975), 1e-4f));
    EXPECT_TRUE(heli.GetStretcher()->GetPosition().IsNear(heli.mRopeBottom, 1e-4f));
    EXPECT_FALSE(heli.GetStretcher()->IsInvisible());
    EXPECT_TRUE(heli.IsRopeVisible());
    // a band 5 wide
    const kit::MeshBuffer& mesh = *heli.GetRopeMesh();
    EXPECT_NEAR((mesh.GetVertexPosition(1) - mesh.GetVertexPosition(0)).Length(), 5.0f, 1e-4f);
    // the second rope is not out, so neither it nor the strap shows
    EXPECT_FALSE(heli.IsRope2Visible());
    EXPECT_TRUE(heli.GetStrap()->HasFlags(kObjectFlagInvisible));
}

TEST_F(TwinRopeTest, TheSpecialUnitNeverShowsItsStretcherRope)
{
    kit::GetMainCamera().SetPosition(kit::Vector(-2000, 0, 1000));
    mScene->GetCamera()->SetPosition(kit::Vector(-2000, 0, 1000));
    EVehicle* vehicle = AddTwin(301, kAir);
    EVFPoliceHelicopter& heli = Police(vehicle);
    SetHead<TestLetDownOnRope>(vehicle);
    heli.LowerRope(kit::Vector(0, 0, 0));
    heli.mRopeLength = 100.0f;
    // Several updates in a row, since one that switched the rope on again from its active flag
    // would do so here.
    for (int32_t k = 0; k < 3; ++k)
    {
        heli.Update();
        EXPECT_TRUE(heli.mRopeActive);
        EXPECT_FALSE(heli.IsRopeVisible());
    }
    // drawn 3 wide, from (33, -55, 35)
    const kit::MeshBuffer& mesh = *heli.GetRopeMesh();
    // The mesh is still built although it is not shown, 3 wide where the technical rescue's is 5.
    EXPECT_NEAR((mesh.GetVertexPosition(1) - mesh.GetVertexPosition(0)).Length(), 3.0f, 1e-4f);
    EXPECT_NEAR(heli.mRopeTop.x, 33.0f, 1e-4f);
    EXPECT_NEAR(heli.mRopeTop.y, -55.0f, 1e-4f);
    // its calls show and hide the second rope instead
    heli.SetRopeVisible(false);
    EXPECT_FALSE(heli.IsRope2Visible());
    // On this type the visibility call acts on the second rope. Code that shows or hides the rope
    // through the common helicopter interface therefore changes the second one, and the stretcher
    // rope stays hidden.
    heli.SetRopeVisible(true);
    EXPECT_TRUE(heli.IsRope2Visible());
    EXPECT_FALSE(heli.IsRopeVisible());
}

// ---- The second rope ----

TEST_F(TwinRopeTest, TheRescueRopeLetsTheEngineerDownToHundredAboveTheGround)
{
    k7_tickspersecond.SetInt(10);
    EVehicle* vehicle = AddTwin(102, kAir);
    EVFRescueHelicopter& heli = Rescue(vehicle);
    EPerson* engineer = AddPerson(kit::Vector(-10, 80, 1000));
    heli.SetRope2Target(kit::Vector(-10, 80, 0), engineer);
    EXPECT_TRUE(heli.mRope2Active);
    // The target is raised by 100 over the given ground point. The engineer hangs well below the
    // rope end, so an end lowered to the ground itself would put him under it.
    EXPECT_TRUE(heli.mRope2Target.IsNear(kit::Vector(-10, 80, 100), 1e-5f));
    EXPECT_EQ(heli.GetRope2PersonA(), engineer);
    heli.UpdateRopes();
    EXPECT_TRUE(heli.mRope2Top.IsNear(kit::Vector(-10, 80, 1075), 1e-4f));
    // With length 0 both ends meet at the top, the lift arm's place (-10, 80, 35) plus 40.
    EXPECT_TRUE(heli.mRope2Bottom.IsNear(kit::Vector(-10, 80, 1075), 1e-4f));

    // only its actions move it
    SetHead<TestOtherAction>(vehicle);
    // An unrelated action at the head leaves the rope alone even though it is active and far from
    // its target.
    heli.Update();
    EXPECT_FLOAT_EQ(heli.mRope2Length, 0.0f);
    SetHead<TestLetDownEngineer>(vehicle);
    const float step = 200.0f * TickSeconds();
    heli.Update();
    EXPECT_NEAR(heli.mRope2Length, step, 1e-3f);
    // the engineer hangs 115 below the end, the strap at it
    EXPECT_NEAR(engineer->GetPosition().z, heli.mRope2Bottom.z - 115.0f, 1e-3f);
    EXPECT_NEAR(engineer->GetPosition().x, -10.0f, 1e-4f);
    EXPECT_FALSE(heli.GetStrap()->HasFlags(kObjectFlagInvisible));
    EXPECT_TRUE(heli.GetStrap()->GetPosition().IsNear(heli.mRope2Bottom, 1e-3f));
    EXPECT_TRUE(heli.IsRope2Visible());

    // the action sees the arrival within 40; the rope moves on until its
    // end is within 20, then stays
    int32_t frames = 0;
    // The frame limit ends the loop if the rope never arrives, and the next check then reports the
    // failure.
    while (!heli.IsRope2AtTarget() && frames++ < 1000)
        heli.Update();
    EXPECT_LT(std::fabs(heli.mRope2Bottom.z - 100.0f), 40.0f);
    // Arrival is reported within 40 but the movement goes on until 20. These further updates close
    // that gap, after which the length has to stand still.
    for (int32_t k = 0; k < 3; ++k)
        heli.Update();
    EXPECT_LE(std::fabs(heli.mRope2Bottom.z - 100.0f), 20.0f);
    const float length = heli.mRope2Length;
    heli.Update();
    EXPECT_FLOAT_EQ(heli.mRope2Length, length);

    // up again with two persons
    EPerson* other = AddPerson(kit::Vector(0, 0, 0));
    SetHead<TestEvacuatePerson>(vehicle);
    heli.RaiseRope2(engineer, other);
    // Going up, the target is the vehicle's own position without the extra 100. The top is at
    // 1075, so an end at 1000 leaves 75 of rope out.
    EXPECT_TRUE(heli.mRope2Target.IsNear(kAir, 1e-5f));
    EXPECT_EQ(heli.GetRope2PersonB(), other);
    heli.Update();
    EXPECT_NEAR(heli.mRope2Length, length - step, 1e-3f);
    // The second person is hung at the same depth below the end as the first, so both are carried
    // up together.
    EXPECT_NEAR(other->GetPosition().z, heli.mRope2Bottom.z - 115.0f, 1e-3f);
    for (const auto& [offset, arrived] :
         {std::pair{39.9f, true}, std::pair{-39.9f, true}, std::pair{40.0f, false}})
    {
        // The end is set by hand because the arrival test compares only the end with the target.
        // The window is open at its edge: 39.9 either way counts as arrived and exactly 40 does
        // not.
        heli.mRope2Bottom.z = heli.mRope2Target.z + offset;
        EXPECT_EQ(heli.IsRope2AtTarget(), arrived) << offset;
    }

    heli.HideRope2();
    EXPECT_FALSE(heli.mRope2Active);
    EXPECT_FALSE(heli.IsRope2Visible());
    EXPECT_TRUE(heli.GetStrap()->HasFlags(kObjectFlagInvisible));
}

TEST_F(TwinRopeTest, TheSpecialUnitRopeLetsOutAtSixHundredAndHaulsInAtEighteenHundred)
{
    k7_tickspersecond.SetInt(10);
    EVehicle* vehicle = AddTwin(301, kAir);
    EVFPoliceHelicopter& heli = Police(vehicle);
    EPerson* officer = AddPerson(kit::Vector(0, 0, 0));
    heli.SetRope2Target(kit::Vector(10, 20, 0), officer);
    // Unlike the technical rescue's, this target is the given point itself, with no 100 added.
    EXPECT_TRUE(heli.mRope2Target.IsNear(kit::Vector(10, 20, 0), 1e-5f));
    heli.UpdateRopes();
    EXPECT_NEAR(heli.mRope2Bottom.z, 1075.0f, 1e-3f);
    const float seconds = TickSeconds();

    // the technical rescue's let-down action does not move this rope
    SetHead<TestLetDownEngineer>(vehicle);
    heli.Update();
    EXPECT_FLOAT_EQ(heli.mRope2Length, 0.0f);
    SetHead<TestLetDownPolice>(vehicle);
    heli.Update();
    EXPECT_NEAR(heli.mRope2Length, 600.0f * seconds, 1e-3f);

    heli.RaiseRope2();
    // The target lies 100 above the vehicle and so 25 above the rope top at 1075. For the end to
    // reach it the length has to go to 1075 - 1100 = -25; holding the length at 0 would leave the
    // end outside the arrival window of 20.
    EXPECT_TRUE(heli.mRope2Target.IsNear(kit::Vector(0, 0, 1100), 1e-5f));
    EXPECT_EQ(heli.GetRope2PersonA(), nullptr);
    heli.mRope2Length = 500.0f;
    // Brings the end to 1075 - 500 = 575 to match the new length, since the next update judges the
    // way still to go from the end.
    heli.UpdateRopes();
    SetHead<TestLiftWithRope>(vehicle);
    heli.Update();
    // Hauling in runs at three times the speed of letting out, 1800 against 600 a second.
    EXPECT_NEAR(heli.mRope2Length, 500.0f - 1800.0f * seconds, 1e-3f);

    // arrival within 20, both ways
    for (const auto& [offset, arrived] :
         {std::pair{20.0f, true}, std::pair{-20.0f, true}, std::pair{20.5f, false}, std::pair{-21.0f, false}})
    {
        // Here the edge belongs to the window: exactly 20 counts as arrived, where the technical
        // rescue's open window stops short of its 40.
        heli.mRope2Bottom.z = heli.mRope2Target.z + offset;
        EXPECT_EQ(heli.IsRope2AtTarget(), arrived) << offset;
    }
}

TEST_F(TwinRopeTest, ALongFrameStillLandsTheRopeEndWhereTheActionSeesIt)
{
    // one world tick of a whole second: a step of 1800 or 600 crosses the
    // 40-unit window around the target
    k7_tickspersecond.SetInt(1);
    // Makes sure the ticks are long enough for the test to mean anything. Even at half a second
    // the slowest rope steps 200 * 0.5 = 100, more than the 80 units its window spans.
    ASSERT_GE(TickSeconds(), 0.5f);
    struct Case
    {
        int32_t type;
        float length; // at the start
        bool up;      // raise the rope, else let it down to the ground
    };
    // The way to go is 1100 - 75 = 1025 and 1075 - 950 = 125 for the special unit, and 1000 - 825
    // = 175 and 125 for the technical rescue.
    for (const Case& c :
         {Case{301, 1000.0f, true}, Case{301, 0.0f, false}, Case{102, 250.0f, true}, Case{102, 0.0f, false}})
    {
        SCOPED_TRACE(testing::Message() << c.type << (c.up ? " up" : " down"));
        EVehicle* vehicle = AddTwin(c.type, kAir);
        EVFTwinRopeHelicopter& heli = Twin(vehicle);
        if (c.type == 301)
        {
            SetHead<TestLetDownPolice>(vehicle);
            if (c.up)
                Police(vehicle).RaiseRope2();
            else
                Police(vehicle).SetRope2Target(kit::Vector(0, 0, 950), nullptr);
        }
        else
        {
            SetHead<TestLiftWithRope>(vehicle);
            if (c.up)
                Rescue(vehicle).RaiseRope2(nullptr, nullptr);
            else
                Rescue(vehicle).SetRope2Target(kit::Vector(0, 0, 850), nullptr);
        }
        heli.mRope2Length = c.length;
        // The end has to match the starting length before the loop asks whether it has arrived.
        heli.UpdateRopes();
        int32_t frames = 0;
        while (!heli.IsRope2AtTarget() && frames++ < 20)
            heli.Update();
        EXPECT_TRUE(heli.IsRope2AtTarget());
        // More than two updates would mean that the end had jumped over the window and was
        // swinging back and forth across it.
        EXPECT_LE(frames, 2);
        // The last step is cut to the way that remains, so the end lies on the target and not just
        // somewhere inside the window.
        EXPECT_NEAR(heli.mRope2Bottom.z, heli.mRope2Target.z, 1e-3f);
    }
}

TEST_F(TwinRopeTest, TheSpecialUnitRopeSwingsItsPersonAcrossTheVehicle)
{
    struct Case
    {
        float length;
        float offset;
    };
    // The samples follow (1000 - length) / 10 * sin(length / 100), in radians: 500 gives 50 *
    // sin(5), about -47.9, and 100 gives 90 * sin(1). From 1000 on there is no swing; at 1500 the
    // formula alone would give about -32.5, yet 0 is expected.
    for (const Case& c : {Case{500.0f, 50.0f * std::sin(5.0f)}, Case{1000.0f, 0.0f}, Case{1500.0f, 0.0f},
                          Case{0.0f, 0.0f}, Case{100.0f, 90.0f * std::sin(1.0f)}})
        EXPECT_NEAR(EVFPoliceHelicopter::SwingOffset(c.length), c.offset, 1e-3f) << c.length;

    // turned a quarter: the sideways swing runs along -x
    EVehicle* vehicle = AddTwin(301, kAir);
    EVFPoliceHelicopter& heli = Police(vehicle);
    const kit::Matrix3 turned = kit::EulerToMatrix(90.0f, 0.0f, 0.0f);
    vehicle->SetTransformRaw(kAir, turned);
    EPerson* officer = AddPerson(kit::Vector(0, 0, 0));
    heli.SetRope2Target(kit::Vector(0, 0, 0), officer);
    heli.mRope2Length = 500.0f;
    heli.UpdateRopes();
    // The turned attachment is (-20, 10, 35), so the top is at (-20, 10, 1075). This rope starts
    // from (10, 20, 35) and not from the lift arm's place.
    const kit::Vector top = kAir + turned * kit::Vector(10, 20, 35) + kit::Vector(0, 0, 40);
    // The offset at 500 is negative, about -47.9, so after the turn the end moves towards +x, to
    // about 27.9.
    const kit::Vector swing = turned * kit::Vector(0, 50.0f * std::sin(5.0f), 0);
    EXPECT_NEAR(heli.mRope2Bottom.x, top.x + swing.x, 1e-3f);
    EXPECT_NEAR(heli.mRope2Bottom.y, top.y + swing.y, 1e-3f);
    EXPECT_NEAR(heli.mRope2Bottom.z, top.z - 500.0f, 1e-3f);
    EXPECT_NEAR(officer->GetPosition().x, heli.mRope2Bottom.x, 1e-3f);
    EXPECT_NEAR(officer->GetPosition().y, heli.mRope2Bottom.y, 1e-3f);
    // The officer hangs 40 below the end, at 1075 - 500 - 40 = 535, and swings with it.
    EXPECT_NEAR(officer->GetPosition().z, heli.mRope2Bottom.z - 40.0f, 1e-3f);
    EXPECT_TRUE(heli.IsRope2Visible());
    // the strap is never placed
    EXPECT_TRUE(heli.GetStrap()->HasFlags(kObjectFlagInvisible));

    // without a person the end hangs straight
    heli.RaiseRope2();
    // The length is still 500, where a person would swing by about 48, so the straight rope comes
    // from the person being gone and not from the length.
    heli.UpdateRopes();
    EXPECT_NEAR(heli.mRope2Bottom.x, top.x, 1e-3f);
    EXPECT_NEAR(heli.mRope2Bottom.y, top.y, 1e-3f);
}

TEST_F(TwinRopeTest, TheReplicaDrawsTheRopesButLeavesTheirLengthsToTheNetwork)
{
    k7_tickspersecond.SetInt(10);
    for (int32_t type : {102, 301})
    {
        SCOPED_TRACE(type);
        EVehicle* vehicle = AddTwin(type, kAir);
        EVFTwinRopeHelicopter& heli = Twin(vehicle);
        // This action would move both ropes in a normal update, so unchanged lengths show that the
        // replica's update skips the movement.
        SetHead<TestLiftWithRope>(vehicle);
        heli.LowerRope(kit::Vector(0, 0, 0));
        heli.mRopeLength = 100.0f;
        heli.mRope2Active = true;
        heli.mRope2Target = kit::Vector(0, 0, 0);
        heli.mRope2Length = 200.0f;
        // Moved after the ropes were set up, so the ends and the arm have to be worked out anew
        // from the vehicle's present place.
        vehicle->SetTransformRaw(kit::Vector(50, 60, 1000), kit::Matrix3());
        heli.UpdateReplica();
        EXPECT_FLOAT_EQ(heli.mRopeLength, 100.0f);
        EXPECT_FLOAT_EQ(heli.mRope2Length, 200.0f);
        // The top at 1075 less the 200 of rope that is out.
        EXPECT_NEAR(heli.mRope2Bottom.z, 875.0f, 1e-3f);
        EXPECT_TRUE(heli.IsRope2Visible());
        // The default arm place (-10, 80, 35) added to the vehicle at (50, 60, 1000).
        EXPECT_TRUE(heli.GetLiftArm()->GetPosition().IsNear(kit::Vector(40, 140, 1035), 1e-3f));
        // the rotor loop runs here too
        EXPECT_GT(heli.mRotorSound, 0);
    }
}

// ---- Letting an engineer down ----

TEST_F(TwinRopeTest, AnEngineerCanBeLetDownWhereHisBoxIsFreeAndPersonsMayWalk)
{
    EVehicle* vehicle = AddTwin(102, kAir);
    EVFRescueHelicopter& heli = Rescue(vehicle);
    const kit::Vector spot(400, 0, 0);
    std::vector<kit::Vector> boxes;
    bool blocked = false;
    // Stands in for the pathfinder's box query. It records every box asked for, so the number of
    // entries also tells whether the check got as far as asking.
    mFinder->SetBoxTest(
        [&](const kit::Vector& half, const kit::Vector& centre, const kit::Matrix3&, int32_t movementClass,
            int32_t flags)
        {
            EXPECT_EQ(movementClass, 10);
            EXPECT_EQ(flags, 0);
            EXPECT_TRUE(centre.IsNear(spot, 1e-4f));
            boxes.push_back(half);
            return blocked;
        });
    // nobody aboard, then a passenger without "Repair"
    EXPECT_FALSE(heli.CanLetDownEngineerAt(nullptr, spot));
    EPerson* passenger = AddPerson(kit::Vector(0, 0, 0));
    ASSERT_TRUE(vehicle->AddPassenger(passenger));
    // A passenger without the command ends the check before the box query, which is why no box has
    // been recorded.
    EXPECT_FALSE(heli.CanLetDownEngineerAt(nullptr, spot));
    EXPECT_TRUE(boxes.empty());

    // The manager may already exist; the test destroys it at the end only if it created it here.
    const bool ownManager = ECommandManager::GetInstance() == nullptr;
    if (ownManager)
        ECommandManager::Create();
    // the manager owns it from here
    new ECommand("Repair");
    EPerson* engineer = AddPerson(kit::Vector(0, 0, 0));
    engineer->AssignCommand(BLString("Repair"), 1);
    ASSERT_TRUE(engineer->HasCommand(BLString("Repair")));
    ASSERT_TRUE(vehicle->AddPassenger(engineer));
    EXPECT_TRUE(heli.CanLetDownEngineerAt(nullptr, spot));
    ASSERT_EQ(boxes.size(), 1u);
    // The half size is the engineer's own radius plus 45 in both directions, so the box depends on
    // who would be let down.
    EXPECT_NEAR(boxes[0].x, engineer->GetRadius2D() + 45.0f, 1e-4f);
    EXPECT_NEAR(boxes[0].y, engineer->GetRadius2D() + 45.0f, 1e-4f);
    blocked = true;
    EXPECT_FALSE(heli.CanLetDownEngineerAt(nullptr, spot));

    // ground where persons cannot walk
    blocked = false;
    // Makes the ground impassable for movement class 10 alone, the class the box query was made
    // with, so the refusal has to come from asking about that class.
    mEnvironment.speed = [](int32_t movementClass, const kit::Vector&)
    { return movementClass == 10 ? 0.0f : 1.0f; };
    EXPECT_FALSE(heli.CanLetDownEngineerAt(nullptr, spot));
    // Still two, from the free and the blocked try. The ground is tested before the box, so
    // impassable ground costs no query.
    EXPECT_EQ(boxes.size(), 2u);
    // The function set above refers to local variables of this test and must not remain in the
    // finder after they are gone.
    mFinder->SetBoxTest(nullptr);
    vehicle->RemovePassenger(engineer);
    if (ownManager)
        ECommandManager::Destroy();
}

// ---- Destruction ----

TEST_F(TwinRopeTest, AWreckSetsTheStretcherPersonDownAndReleasesEverything)
{
    for (int32_t type : {102, 301})
    {
        SCOPED_TRACE(type);
        EVehicle* vehicle = AddTwin(type, kit::Vector(300, 400, 800));
        vehicle->SetHeightOffset(800.0f);
        EVFTwinRopeHelicopter& heli = Twin(vehicle);
        EPerson* patient = AddPerson(kit::Vector(0, 0, 0));
        ASSERT_TRUE(vehicle->AddTransported(patient));
        patient->Hide();
        // The patient is set up as someone aboard: counted as transported, hidden and tied to the
        // vehicle. The wreck has to undo all three, or the person would stay invisible and
        // attached to it.
        patient->SetVehicle(vehicle);
        heli.LowerRope(kit::Vector(300, 400, 0));
        heli.AttachRopePerson(patient);
        EPerson* hanging = AddPerson(kit::Vector(300, 400, 500));
        heli.mRope2Active = true;
        heli.mRope2PersonAId = hanging->GetId();
        // The same person in both places, so the release must cope with meeting one person twice.
        heli.mRope2PersonBId = hanging->GetId();
        heli.mRopeLength = 200.0f;
        heli.Update();
        ASSERT_GT(heli.mRotorSound, 0);
        Play(heli.mRotorSound, vehicle->GetPosition());
        // Sound and dust are remembered outside the equipment, because the wreck clears its own
        // fields and the checks still have to ask the managers about them.
        const int32_t sound = heli.mRotorSound;
        heli.StartRotorDust(kit::Vector(0, 0, 0));
        ParticleEffect* dust = heli.mDustEffect;
        const int32_t objects = static_cast<int32_t>(mScene->GetGenericObjects().GetCount());

        heli.OnDestroyed();
        // This field ends at 0, not at the -1 it starts with, while the second rope's two fields
        // go back to -1.
        EXPECT_EQ(heli.mRopePersonId, 0);
        EXPECT_FALSE(patient->IsHidden());
        EXPECT_EQ(patient->GetVehicle(), nullptr);
        EXPECT_GE(patient->mLifeState, 1);
        // The patient is put down below the place where the vehicle was, at its x and y.
        EXPECT_FLOAT_EQ(patient->GetPosition().x, 300.0f);
        EXPECT_FLOAT_EQ(patient->GetPosition().y, 400.0f);
        EXPECT_EQ(vehicle->GetNumTransported(), 0);
        EXPECT_EQ(vehicle->GetPlacement(), EGenericObject::kPlacementPhysics);
        // the second rope's part
        EXPECT_EQ(heli.GetLiftArm(), nullptr);
        EXPECT_EQ(heli.GetStrap(), nullptr);
        EXPECT_EQ(heli.GetRope2Mesh(), nullptr);
        EXPECT_TRUE(heli.mParts.empty());
        EXPECT_EQ(heli.GetRope2PersonA(), nullptr);
        EXPECT_EQ(heli.GetRope2PersonB(), nullptr);
        EXPECT_EQ(heli.mRope2PersonAId, -1);
        EXPECT_EQ(heli.mRope2PersonBId, -1);
        // and the helicopter's part
        EXPECT_EQ(heli.GetStretcher(), nullptr);
        EXPECT_EQ(heli.GetRopeMesh(), nullptr);
        EXPECT_FALSE(AHelper::GetInstance()->IsSampleActive(sound));
        EXPECT_EQ(heli.mDustEffect, nullptr);
        EXPECT_FALSE(ParticleManager::GetInstance()->IsLive(dust));
        // the persons on the rope stay in the scene
        EXPECT_EQ(static_cast<int32_t>(mScene->GetGenericObjects().GetCount()), objects);
        // nothing to lower any more, and updates run on
        heli.LowerRope(kit::Vector(0, 0, 0));
        if (type == 102)
            Rescue(vehicle).SetRope2Target(kit::Vector(0, 0, 0), hanging);
        else
            Police(vehicle).SetRope2Target(kit::Vector(0, 0, 0), hanging);
        // With its mesh gone the second rope takes no new person, just as the stretcher is not
        // made again.
        EXPECT_EQ(heli.GetRope2PersonA(), nullptr);
        EXPECT_EQ(heli.GetStretcher(), nullptr);
        // With the flag back at 0 the updates run as for an intact vehicle, while meshes, arm,
        // strap and stretcher are null. They have to get through without any of these.
        vehicle->mDestroyed = 0;
        EXPECT_TRUE(heli.Update());
        EXPECT_TRUE(heli.UpdateReplica());
    }
}

TEST_F(TwinRopeTest, AClientReplayingTheExplosionReleasesBothParts)
{
    EVehicle* vehicle = AddTwin(102, kAir);
    EVFRescueHelicopter& heli = Rescue(vehicle);
    heli.Update();
    ASSERT_GT(heli.mRotorSound, 0);
    Play(heli.mRotorSound, kAir);
    const int32_t sound = heli.mRotorSound;
    // Called directly, without OnDestroyed, so the release of both ropes' parts cannot depend on
    // the steps that set the patient down.
    heli.Deinit();
    EXPECT_TRUE(heli.mParts.empty());
    EXPECT_EQ(heli.GetLiftArm(), nullptr);
    EXPECT_EQ(heli.GetStrap(), nullptr);
    EXPECT_EQ(heli.GetStretcher(), nullptr);
    EXPECT_EQ(heli.GetRopeMesh(), nullptr);
    // The handle was kept from before, as the loop itself must stop and not merely be forgotten by
    // the equipment.
    EXPECT_FALSE(AHelper::GetInstance()->IsSampleActive(sound));
}

TEST_F(TwinRopeTest, ChangingTheTypeReplacesTheEquipmentAndItsParts)
{
    EVehicle* vehicle = AddTwin(102, kAir);
    ASSERT_NE(Rescue(vehicle).GetLiftArm(), nullptr);
    vehicle->SetFunctionType(301);
    // The equipment is fetched again after the change; a reference taken before it would belong to
    // the replaced object.
    EVFPoliceHelicopter& police = Police(vehicle);
    EXPECT_NE(police.GetLiftArm(), nullptr);
    // Again two: the new equipment builds its own arm and strap and takes over none of the old
    // ones.
    EXPECT_EQ(police.mParts.size(), 2u);
    vehicle->SetFunctionType(22);
    auto* plain = dynamic_cast<EVFHelicopter*>(vehicle->GetEquipment());
    ASSERT_NE(plain, nullptr);
    // Type 22 is a helicopter without the second rope, so the change also has to work towards a
    // class that knows nothing of these parts.
    EXPECT_EQ(dynamic_cast<EVFTwinRopeHelicopter*>(plain), nullptr);
}
