// The bridge-laying truck: the boat and supports from the prototype, the
// heading rule, the winch and rope, the hanging and falling boat, the whole
// installation driven as the install action drives it, the save record and
// the network state.

#include "BoatTestFixture.h"

#include "game/objects/PrototypeLookup.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLRandom.h"
#include "platform/kit/KitMeshBuffer.h"

#include <cmath>
#include <cstring>
#include <functional>

using boattest::BoatTest;
using boattest::Cut;
using boattest::kParts;
using boattest::Readable;

namespace
{

// The tolerance for positions in world units. Rotations, rope lengths and times are compared
// against tighter bounds given in place.
constexpr float kEpsilon = 0.01f;
// Enough frames for any leg of the installation.
constexpr int32_t kFrameCap = 20000;

// The tests on this fixture stand in for the install action. They set mState and the rope target
// by hand at the start of a leg, then call Update until the equipment reports the leg done, mostly
// by falling back to kFloating. The truck stands at y = 3600 and the install point lies at y =
// 3000, so the work runs towards smaller y.
class BoatInstallTest : public BoatTest
{
protected:
    void SetUp() override
    {
        BoatTest::SetUp();
        mPoint = AddInstallPoint();
        mTruck = AddTruck(kit::Vector(0.0f, 3600.0f, 0.0f));
        ASSERT_NE(mTruck, nullptr);
        // SetCommandsEnabled needs assigned commands to act on: the installation test reads
        // "Install" and "GoHome" as 1 before the launch and as 0 during it.
        mTruck->AssignCommand(BLString("GoHome"), 1);
        mTruck->AssignCommand(BLString("MoveTo"), 1);
        mTruck->AssignCommand(BLString("Install"), 1);
    }

    EVFBoat& Equipment() { return Boat(mTruck); }

    // Frames until the condition holds; false when it never did.
    bool RunUntil(const std::function<bool()>& done)
    {
        // The condition is tested before the update, so one that already holds costs no frame.
        // mFrames adds up over successive calls and leaves out updates a test makes directly. The
        // test after the loop covers the state that the last permitted update reached.
        for (int32_t k = 0; k < kFrameCap; ++k)
        {
            if (done())
                return true;
            Equipment().Update();
            ++mFrames;
        }
        return done();
    }
    bool RunUntilState(int32_t state)
    {
        return RunUntil([this, state] { return Equipment().mState == state; });
    }
    // Both bounds are inclusive. Callers that care about one side pass 1e9 or -1e9 for the other.
    bool RunUntilRope(float atLeast, float atMost)
    {
        return RunUntil(
            [this, atLeast, atMost]
            {
                const float length = Equipment().GetCurrentRopeLength();
                return length >= atLeast && length <= atMost;
            });
    }

    // The install action's first steps up to the floating boat.
    void LaunchAndFloat()
    {
        EVFBoat& boat = Equipment();
        boat.SetSupportsOut(true);
        boat.SetCommandsEnabled(false);
        boat.SetInstallPoint(mPoint);
        // The winch stops anywhere within 2 of its target, so waiting for the exact target could
        // use up all the frames. The waits here leave 5: a target of 200 counts as reached from
        // 195, and a target of 30 from 35 downwards.
        boat.SetRopeTarget(200.0f);
        ASSERT_TRUE(RunUntilRope(195.0f, 1e9f));
        boat.SetRopeTarget(30.0f);
        // From here on the boat follows the rope end. While the rope was first paid out the boat
        // was still in its carried state and stayed on the truck.
        boat.mState = EVFBoat::kHanging;
        ASSERT_TRUE(RunUntilRope(-1e9f, 35.0f));
        boat.SetRopeTarget(100.0f);
        ASSERT_TRUE(RunUntilRope(95.0f, 1e9f));
        boat.SetRopeTarget(10.0f);
        // LaunchBoat needs the install point set above and turns the carried part into an object
        // of the scene. It does not start the fall; the state set next does that, and the fall
        // then ends in kFloating without further help.
        boat.LaunchBoat();
        boat.mState = EVFBoat::kFalling;
        ASSERT_TRUE(RunUntilState(EVFBoat::kFloating));
    }

    // One pontoon segment as the install action runs it; the laid
    // pontoon.
    EGenericObject* LaySegment()
    {
        // The helper returns a value, so it has to use EXPECT, because the ASSERT macros need a
        // void function. It expects a floating boat at the start and leaves one at the end, which
        // is what lets a test call it twice in a row.
        EVFBoat& boat = Equipment();
        boat.SetRopeTarget(200.0f);
        EXPECT_TRUE(RunUntilRope(195.0f, 1e9f));
        boat.SetRopeTarget(10.0f);
        boat.CreatePontoon();
        EGenericObject* pontoon = boat.GetPontoon();
        EXPECT_NE(pontoon, nullptr);
        boat.mPontoonOnRope = true;
        boat.mState = EVFBoat::kApproach;
        // Two things run side by side here: the boat sails through kApproach and kAlign while the
        // winch hauls in from about 200 to 10. The pontoon may be lowered once both are finished,
        // so the condition asks for the state and the length together.
        EXPECT_TRUE(RunUntil(
            [&boat]
            {
                return boat.mState != EVFBoat::kApproach && boat.mState != EVFBoat::kAlign &&
                       boat.GetCurrentRopeLength() <= 15.0f;
            }));
        boat.SetRopeTarget(100.0f);
        EXPECT_TRUE(RunUntilRope(95.0f, 1e9f));
        // While this flag is set, Update places the pontoon 75 below the rope end. It is cleared
        // before the drop so that the fall alone moves the pontoon.
        boat.mPontoonOnRope = false;
        boat.DropPontoon();
        // DropPontoon enters the falling state itself, unlike LaunchBoat, after which the caller
        // sets it.
        EXPECT_EQ(boat.mState, EVFBoat::kPontoonFalling);
        boat.SetRopeTarget(10.0f);
        EXPECT_TRUE(RunUntilState(EVFBoat::kFloating));
        // it floats 5 above the water point, a bridge element of the point
        EXPECT_NEAR(pontoon->GetPosition().z, boat.mWaterPoint.z + 5.0f, kEpsilon);
        EXPECT_EQ(pontoon->mBridgeInstallPoint, mPoint);
        // Sailing to the pontoon and pushing it are separate legs. The first ends in kFloating and
        // waits there, so the push has to be started by hand.
        boat.mState = EVFBoat::kToPontoon;
        EXPECT_TRUE(RunUntilState(EVFBoat::kFloating));
        boat.mState = EVFBoat::kPush;
        EXPECT_TRUE(RunUntil([&boat] { return boat.mState == EVFBoat::kFloating; }));
        // After the push the equipment lets go of the segment, which makes room for the next
        // CreatePontoon. The object itself stays in the scene, so the pointer taken earlier is
        // still good for the caller.
        EXPECT_EQ(boat.GetPontoon(), nullptr);
        return pontoon;
    }

    EBridgeInstallPoint* mPoint = nullptr;
    EVehicle* mTruck = nullptr;
    // Updates run through RunUntil since the fixture was set up; the fall test turns this count
    // into seconds.
    int32_t mFrames = 0;
};

} // namespace

// ---- Parts ----

TEST_F(BoatTest, InitMakesTheBoatAndSupportsFromTheFirstMatchingChildren)
{
    // The extra child named "BOAT" is given a different prototype from the real boat, so the check
    // on GetPrototype below tells which of the two children was taken.
    EVehiclePrototype* prototype = MakeTruck();
    // a second "Boat" and an unrelated child change nothing
    EPrototypeChild* second = prototype->AddChild(mPartPrototypes[1]);
    second->mName = BLWString(u"BOAT");
    EPrototypeChild* other = prototype->AddChild(mPartPrototypes[1]);
    other->mName = BLWString(u"wheel");
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f), prototype);
    ASSERT_NE(truck, nullptr);
    EVFBoat& boat = Boat(truck);
    ASSERT_NE(boat.GetBoat(), nullptr);
    EXPECT_TRUE(boat.IsBoatCarried());
    EXPECT_EQ(boat.GetBoat()->GetPrototype(), mPartPrototypes[0]);
    ASSERT_NE(boat.GetSupport1(), nullptr);
    ASSERT_NE(boat.GetSupport2(), nullptr);
    EXPECT_EQ(boat.GetParts().size(), 3u);
    EXPECT_EQ(boat.mPontoonPrototype, mPontoon);
    // The parts were already there before this call, so it is a repeated Init. It has to succeed
    // again without adding a second set, hence the count of 3 on both sides.
    EXPECT_TRUE(boat.Init());
    EXPECT_EQ(boat.GetParts().size(), 3u);
    // the parts pick the truck; the rope starts hidden
    EXPECT_EQ(boat.GetBoat()->GetEntity()->GetUserData(), static_cast<EGenericObject*>(truck));
    EXPECT_FALSE(boat.IsRopeVisible());
    EXPECT_EQ(truck->mPontoonState[0], 0);
    EXPECT_EQ(truck->mPontoonState[1], 0);

    // carried: the boat rides at its rest place on the truck
    truck->SetPosition(kit::Vector(1000.0f, 500.0f, 0.0f));
    // Moving the truck does not move its parts by itself; the update does. The boat's rest place
    // is (-100, 0, 300), so a truck at (1000, 500, 0) carries it at (900, 500, 300).
    boat.Update();
    const kit::Vector& at = boat.GetBoat()->GetPosition();
    EXPECT_NEAR(at.x, 900.0f, kEpsilon);
    EXPECT_NEAR(at.y, 500.0f, kEpsilon);
    EXPECT_NEAR(at.z, 300.0f, kEpsilon);
    EXPECT_NEAR(boat.GetSupport2()->GetPosition().x, 1300.0f, kEpsilon);
    EXPECT_NEAR(boat.GetSupport2()->GetPosition().y, 650.0f, kEpsilon);
}

TEST_F(BoatTest, InitAnswersFalseWithoutTheBoatOrThePontoonPrototype)
{
    // The name passed to MakeTruck is the child to leave out. Init then answers false, yet the
    // supports are still made: a false result does not mean that nothing was created.
    EVehicle* noBoat = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f), MakeTruck(u"boat"));
    ASSERT_NE(noBoat, nullptr);
    EXPECT_FALSE(Boat(noBoat).Init());
    EXPECT_EQ(Boat(noBoat).GetBoat(), nullptr);
    EXPECT_NE(Boat(noBoat).GetSupport1(), nullptr);
    // without a boat every state leaves the truck's parts alone
    EVFBoat& inert = Boat(noBoat);
    inert.SetInstallPoint(AddInstallPoint());
    // One update is run in each state with kPontoonFalling replaced by kFloating. The state must
    // come out as it went in, since without a boat no leg can make progress or finish.
    for (int32_t state = 1; state <= 11; ++state)
    {
        inert.mState = state == EVFBoat::kPontoonFalling ? EVFBoat::kFloating : state;
        inert.Update();
        EXPECT_EQ(inert.mState, state == EVFBoat::kPontoonFalling ? EVFBoat::kFloating : state) << state;
    }
    inert.LaunchBoat();
    EXPECT_EQ(inert.GetBoat(), nullptr);

    // the pontoon prototype gone from the index
    auto& entries =
        EPrototypeManager::GetInstance()->GetDirectory(EPrototype::kTypeObject, BLWString(u"known"));
    // The entry has to go before the next truck is added, because the equipment looks the pontoon
    // prototype up when it is made and keeps the pointer.
    entries.Remove(BLWString(boattest::kPontoonPath));
    mKnown.erase(boattest::kPontoonPath);
    mKnownTypes.erase(boattest::kPontoonPath);
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EXPECT_FALSE(Boat(truck).Init());
    EXPECT_NE(Boat(truck).GetBoat(), nullptr);
    EXPECT_EQ(Boat(truck).mPontoonPrototype, nullptr);
    // no pontoon without its prototype
    Boat(truck).SetInstallPoint(AddInstallPoint());
    Boat(truck).CreatePontoon();
    EXPECT_EQ(Boat(truck).GetPontoon(), nullptr);
}

// ---- Headings ----

TEST_F(BoatTest, HeadingsAreWholeDegreesAndTheirDifferenceWrapsOnce)
{
    // Truncation happens within the quadrant, so the second one rounds up where the others round
    // down. For 135.5 the mirrored angle is 44.5, cut to 44, and 180 - 44 gives 136, while 200.7
    // simply becomes 200.
    struct Case
    {
        float degrees;
        float heading;
    } cases[] = {// the second quadrant mirrors the truncated first: 180 - 44
                 {0.0f, 0.0f},     {45.5f, 45.0f},   {90.0f, 90.0f},
                 {135.5f, 136.0f}, {200.7f, 200.0f}, {300.2f, 300.0f}};
    for (const Case& c : cases)
    {
        const float r = c.degrees * kit::kDegToRad;
        EXPECT_FLOAT_EQ(EVFBoat::HeadingOf(kit::Vector(std::cos(r), std::sin(r), 0.0f)), c.heading)
            << c.degrees;
    }
    // The result is the first heading minus the second, brought back by one full turn if needed:
    // 10 - 350 = -340 becomes 20, and 350 - 10 = 340 becomes -20. Exactly 180 is kept with its
    // sign.
    EXPECT_FLOAT_EQ(EVFBoat::HeadingDifference(10.0f, 350.0f), 20.0f);
    EXPECT_FLOAT_EQ(EVFBoat::HeadingDifference(350.0f, 10.0f), -20.0f);
    EXPECT_FLOAT_EQ(EVFBoat::HeadingDifference(180.0f, 0.0f), 180.0f);
}

TEST_F(BoatTest, ADifferenceBelowOneDegreeNeverTurnsTheBoat)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFBoat& boat = Boat(truck);
    boat.SetInstallPoint(AddInstallPoint());
    boat.LaunchBoat();
    EGenericObject* launched = boat.GetBoat();
    ASSERT_NE(launched, nullptr);
    // the steering axis (-1, 0, 0) turned 0.7 degrees off the way to the
    // approach point, straight along -x: both headings truncate to 180
    const kit::Matrix3 turned = kit::EulerToMatrix(0.7f, 0.0f, 0.0f);
    launched->SetTransform(kit::Vector(1000.0f, 0.0f, 0.0f), turned);
    launched->SetHeightOffset(0.0f);
    // The point is put in by hand so that the way from (1000, 0, 0) runs exactly along -x, at
    // heading 180.
    boat.mApproachPoint = kit::Vector(0.0f, 0.0f, 0.0f);
    boat.mState = EVFBoat::kApproach;
    boat.Update();
    EXPECT_TRUE(launched->GetRotation().IsNear(turned, 1e-5f));
    // it moved 120 a second along the way
    EXPECT_NEAR(launched->GetPosition().x, 1000.0f - 120.0f * Dt(), kEpsilon);
    // 1.7 degrees off: a turn of 0.4 towards the way
    const kit::Matrix3 further = kit::EulerToMatrix(1.7f, 0.0f, 0.0f);
    // The axis now points at 181.7, which truncates to 181, one whole degree off the way. That is
    // enough to turn the boat by 0.4 in this frame, from 1.7 to 1.3, whereas 180.7 above truncated
    // to 180 and left no difference.
    launched->SetRotation(further);
    boat.Update();
    EXPECT_TRUE(launched->GetRotation().IsNear(kit::EulerToMatrix(1.3f, 0.0f, 0.0f), 1e-4f));
}

// ---- Winch and rope ----

TEST_F(BoatTest, TheWinchMovesOutsideItsBandButRebuildsTheRopeEveryFrame)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFBoat& boat = Boat(truck);
    // A positive target sets the winch going at once, before any update. The length itself changes
    // in Update, by 200 a second.
    boat.SetRopeTarget(100.0f);
    EXPECT_TRUE(boat.mWinchMoving);
    boat.Update();
    // the first frame sees the length reached so far (0) and pays out
    EXPECT_NEAR(boat.mRopeLength, 200.0f * Dt(), 1e-4f);
    EXPECT_TRUE(boat.IsRopeVisible());
    // the tip: the bone's point 110 along its x, on the truck
    const kit::Vector tip = boat.GetCraneTip();
    EXPECT_NEAR(tip.x, 210.0f, kEpsilon);
    EXPECT_NEAR(tip.z, 500.0f, kEpsilon);
    EXPECT_NEAR(boat.mRopeTop.z - boat.mRopeBottom.z, boat.mRopeLength, 1e-3f);

    // inside the band of +-2 the length stays, yet the rope is rebuilt
    boat.mRopeLength = 99.0f;
    boat.UpdateRope();
    const kit::MeshBuffer* mesh = boat.GetRopeBuffer();
    ASSERT_NE(mesh, nullptr);
    // The rebuilt ribbon has the same shape as before, because the length did not change. A rising
    // revision is therefore what shows that the rebuild took place.
    const uint64_t revision = mesh->GetRevision();
    boat.Update();
    EXPECT_FLOAT_EQ(boat.mRopeLength, 99.0f);
    EXPECT_GT(mesh->GetRevision(), revision);
    // the ribbon: 5 wide, v = length / 50 at the top and 0 at the bottom
    const kit::Vector a = mesh->GetVertexPosition(0);
    const kit::Vector b = mesh->GetVertexPosition(1);
    EXPECT_NEAR((a - b).Length(), 5.0f, 1e-3f);
    float uv[2] = {0.0f, 0.0f};
    // A vertex takes 24 bytes: three floats of position, then the two texture coordinates at byte
    // 12. Offset 3 * 24 + 12 below therefore reads vertex 3, at the bottom of the ribbon. For this
    // rope v at the top is 99 / 50 = 1.98. The copy avoids reading floats through a byte pointer.
    std::memcpy(uv, mesh->GetVertexData() + 12, sizeof(uv));
    EXPECT_NEAR(uv[1], 99.0f / 50.0f, 1e-4f);
    std::memcpy(uv, mesh->GetVertexData() + 3 * 24 + 12, sizeof(uv));
    EXPECT_FLOAT_EQ(uv[0], 1.0f);
    EXPECT_FLOAT_EQ(uv[1], 0.0f);
    EXPECT_NEAR(mesh->GetVertexPosition(2).z, 500.0f - 99.0f, 1e-3f);

    // above the band it hauls in
    boat.SetRopeTarget(50.0f);
    boat.Update();
    EXPECT_NEAR(boat.mRopeLength, 99.0f - 200.0f * Dt(), 1e-3f);

    // a target of 0 hides the rope and stops the winch at once
    boat.SetRopeTarget(0.0f);
    EXPECT_FALSE(boat.mWinchMoving);
    EXPECT_FALSE(boat.IsRopeVisible());
    const float kept = boat.mRopeLength;
    boat.Update();
    EXPECT_FLOAT_EQ(boat.mRopeLength, kept);
    EXPECT_FALSE(boat.IsRopeVisible());
    // a positive target shows it again with the next rope update
    boat.SetRopeTarget(10.0f);
    EXPECT_FALSE(boat.IsRopeVisible());
    boat.Update();
    EXPECT_TRUE(boat.IsRopeVisible());
}

TEST_F(BoatTest, TheBoatHangsSixtyAndAPontoonSeventyFiveBelowTheRopeEnd)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFBoat& boat = Boat(truck);
    boat.SetInstallPoint(AddInstallPoint());
    boat.mRopeLength = 150.0f;
    // The rope's lower end must exist before anything can hang from it. With the tip at 500 and
    // 150 paid out it is at 350, which puts the boat at 290 and the pontoon at 275.
    boat.UpdateRope();
    boat.mState = EVFBoat::kHanging;
    boat.CreatePontoon();
    ASSERT_NE(boat.GetPontoon(), nullptr);
    EXPECT_EQ(boat.GetPontoon()->GetPlacement(), EGenericObject::kPlacementFree);
    // The boat hangs because of the state, the pontoon because of this flag, so the two can be on
    // the rope in the same frame.
    boat.mPontoonOnRope = true;
    boat.Update();
    EXPECT_NEAR(boat.GetBoat()->GetPosition().z, 500.0f - 150.0f - 60.0f, kEpsilon);
    EXPECT_NEAR(boat.GetBoat()->GetPosition().x, 210.0f, kEpsilon);
    EXPECT_NEAR(boat.GetPontoon()->GetPosition().z, 500.0f - 150.0f - 75.0f, kEpsilon);
}

TEST_F(BoatTest, LaunchBoatAndTheDropsNeedAnInstallPoint)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFBoat& boat = Boat(truck);
    // The number of scene objects is compared as well as the equipment's pointers, so a boat or
    // pontoon that was created and then forgotten would still show up.
    const int32_t objects = static_cast<int32_t>(mScene->GetGenericObjects().GetCount());
    boat.LaunchBoat();
    boat.CreatePontoon();
    boat.DropPontoon();
    EXPECT_TRUE(boat.IsBoatCarried());
    EXPECT_EQ(boat.GetPontoon(), nullptr);
    EXPECT_EQ(boat.mState, EVFBoat::kCarried);
    EXPECT_EQ(static_cast<int32_t>(mScene->GetGenericObjects().GetCount()), objects);
    // with a point but no pontoon the drop does nothing either
    boat.SetInstallPoint(AddInstallPoint());
    // The second pontoon state follows the install point: 1 while one is set, 0 once it is
    // cleared. The first one turns 1 with SetInstalled.
    EXPECT_EQ(truck->mPontoonState[1], 1);
    boat.DropPontoon();
    EXPECT_EQ(boat.mState, EVFBoat::kCarried);
}

// ---- The installation ----

TEST_F(BoatInstallTest, TheInstallSequenceLaysTwoOverlappingPontoonsAndTheBoatReturns)
{
    EVFBoat& boat = Equipment();
    EXPECT_EQ(mTruck->IsCommandEnabled(BLString("Install")), 1);
    LaunchAndFloat();
    // An ASSERT inside the helper leaves the helper alone, not the test. Without this check the
    // test would go on with a boat that may not have been launched.
    if (HasFatalFailure())
        return;
    EXPECT_EQ(mTruck->IsCommandEnabled(BLString("Install")), 0);
    EXPECT_EQ(mTruck->IsCommandEnabled(BLString("GoHome")), 0);
    EGenericObject* launched = boat.GetBoat();
    ASSERT_NE(launched, nullptr);
    EXPECT_FALSE(boat.IsBoatCarried());
    // A launched boat is an object of the scene with an identifier, by which a save record finds
    // it again. It also picks itself now instead of the truck, and it has left the truck's parts,
    // so the two supports remain.
    EXPECT_GE(launched->GetId(), 0);
    EXPECT_EQ(launched->GetEntity()->GetUserData(), launched);
    EXPECT_EQ(boat.GetParts().size(), 2u);
    // the water point: 157 behind the point, at half the deck height above
    // the box's height
    EXPECT_NEAR(boat.mWaterPoint.x, -157.0f, kEpsilon);
    EXPECT_NEAR(boat.mWaterPoint.y, 3000.0f, kEpsilon);
    EXPECT_NEAR(boat.mWaterPoint.z, 19.5f + 100.0f, kEpsilon);
    EXPECT_TRUE(boat.mFinalRotation.IsNear(kit::EulerToMatrix(-90.0f, 0.0f, 0.0f), 1e-5f));
    // The approach and align points lie on the truck's side of the install point, at 0.7 and 1.2
    // boat lengths, and the place point lies 200 beyond it on the other side.
    EXPECT_NEAR(boat.mApproachPoint.y, 3000.0f + 0.7f * boattest::kBoatLength, kEpsilon);
    EXPECT_NEAR(boat.mAlignPoint.y, 3000.0f + 1.2f * boattest::kBoatLength, kEpsilon);
    EXPECT_NEAR(boat.mPlacePoint.y, 2800.0f, kEpsilon);
    EXPECT_NEAR(launched->GetPosition().z, boat.mWaterPoint.z, kEpsilon);
    EXPECT_GT(boat.mMotorSound, 0);
    EXPECT_NE(boat.mSplashEffect, nullptr);

    EGenericObject* first = LaySegment();
    EGenericObject* second = LaySegment();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    // laid along the point's rotation; the second one 400 - 12 further on,
    // so the two overlap by 12
    EXPECT_TRUE(first->GetRotation().IsNear(kit::Matrix3(), 1e-5f));
    EXPECT_NEAR(first->GetPosition().y, 2600.0f, kEpsilon);
    // With a pontoon 400 long the second segment lies 388 further towards -x. Both are at the same
    // y, so the bridge grows in a straight line.
    EXPECT_NEAR(first->GetPosition().x - second->GetPosition().x, boattest::kPontoonLength - 12.0f, kEpsilon);
    EXPECT_NEAR(first->GetPosition().y, second->GetPosition().y, kEpsilon);

    // the return: the boat faces the last segment from its waiting place,
    // and the motor stops there
    const int32_t motor = boat.mMotorSound;
    boat.mState = EVFBoat::kReturn;
    boat.SetRopeTarget(0.0f);
    EXPECT_FALSE(boat.IsRopeVisible());
    ASSERT_TRUE(RunUntilState(EVFBoat::kFloating));
    EXPECT_EQ(boat.mMotorSound, 0);
    EXPECT_NE(motor, 0);
    // The final rotation is a turn of -90 degrees, which takes (-250, 100) to (100, 250). The
    // waiting place is thus 100 to the +x side of the steering target and 250 back towards the
    // truck. Height is left out of the distance, and stopping within 10 counts as arrived.
    const kit::Vector waiting = boat.mSteerTarget + boat.mFinalRotation * kit::Vector(-250.0f, 100.0f, 0.0f);
    EXPECT_LE(std::hypot(launched->GetPosition().x - waiting.x, launched->GetPosition().y - waiting.y),
              10.0f);
    boat.SetSupportsOut(false);
    boat.SetInstalled(true);
    boat.SetCommandsEnabled(true);
    boat.SetInstallPoint(nullptr);
    EXPECT_EQ(mTruck->IsCommandEnabled(BLString("Install")), 1);
    EXPECT_EQ(mTruck->mPontoonState[0], 1);
    EXPECT_EQ(mTruck->mPontoonState[1], 0);
}

TEST_F(BoatInstallTest, TheBoatFallsForTheTimeOfItsHeightAboveTheWater)
{
    EVFBoat& boat = Equipment();
    boat.SetInstallPoint(mPoint);
    boat.mRopeLength = 100.0f;
    boat.UpdateRope();
    boat.mState = EVFBoat::kHanging;
    // This update moves the boat from the truck to the rope end. LaunchBoat takes the fall height
    // from where the boat is, so without the update it would start from the rest place at 300
    // instead of 340.
    boat.Update();
    boat.LaunchBoat();
    const float h0 = boat.mFallStartHeight;
    EXPECT_NEAR(h0, 500.0f - 100.0f - 60.0f, kEpsilon);
    boat.mState = EVFBoat::kFalling;
    // The counter is read after the launch and before the landing, so the two new sounds checked
    // below belong to the landing.
    const int32_t handles = EGameSound::GetInstance()->GetCounter();
    ASSERT_TRUE(RunUntilState(EVFBoat::kFloating));
    // The boat drops by 245.25 * t * t. From 340 down to the water at 119.5 that is 220.5, so the
    // fall takes the square root of 220.5 / 245.25, about 0.948 seconds.
    const float fall = std::sqrt((h0 - boat.mWaterPoint.z) / 245.25f);
    // The fall has to end on the first frame whose summed time reaches that value: this many
    // frames are enough, and one fewer is not. The count starts at the fall, because the earlier
    // update was called directly and not through RunUntil.
    EXPECT_GE(static_cast<float>(mFrames) * Dt(), fall - 1e-4f);
    EXPECT_LT(static_cast<float>(mFrames - 1) * Dt(), fall);
    EXPECT_FLOAT_EQ(boat.mFallTime, 0.0f);
    // the landing: splash, one splash sample, one motor loop
    EXPECT_NE(boat.mSplashEffect, nullptr);
    EXPECT_EQ(EGameSound::GetInstance()->GetCounter(), handles + 2);
    EXPECT_GT(boat.mMotorSound, 0);
}

TEST_F(BoatInstallTest, TheFloatingBoatWobblesItsEntityOnly)
{
    // The wobble draws random targets; a fixed seed makes a failure repeatable.
    BLSRand(7);
    EVFBoat& boat = Equipment();
    boat.SetInstallPoint(mPoint);
    boat.LaunchBoat();
    boat.mState = EVFBoat::kFloating;
    EGenericObject* launched = boat.GetBoat();
    ASSERT_NE(launched, nullptr);
    const kit::Matrix3 own = launched->GetRotation();
    for (int32_t k = 0; k < 200; ++k)
    {
        boat.Update();
        EXPECT_LE(std::fabs(boat.mWobbleRollTarget), 7.5f);
        EXPECT_LE(std::fabs(boat.mWobblePitchTarget), 7.5f);
    }
    // The steering reads and turns the object's own rotation, so the wobble must not leak into it.
    // It is laid over that rotation on the drawn entity, with the wobble matrix on the left.
    EXPECT_TRUE(launched->GetRotation().IsNear(own, 1e-6f));
    EXPECT_TRUE(boat.mWobbleRoll != 0.0f || boat.mWobblePitch != 0.0f);
    const kit::Matrix3 drawn = kit::EulerToMatrix(0.0f, boat.mWobbleRoll, boat.mWobblePitch) * own;
    EXPECT_TRUE(launched->GetEntity()->GetRotationMatrix().IsNear(drawn, 1e-4f));
    // 6 degrees a second at most
    const float before = boat.mWobbleRoll;
    boat.Update();
    EXPECT_LE(std::fabs(boat.mWobbleRoll - before), 6.0f * Dt() + 1e-5f);
}

TEST_F(BoatInstallTest, DestroyingTheTruckHidesTheBoatAndLeavesTheSupportsGone)
{
    EVFBoat& boat = Equipment();
    // The winch is set running and the rope built first, so that finding the winch stopped and the
    // buffer gone afterwards means something.
    boat.SetRopeTarget(50.0f);
    boat.Update();
    ASSERT_NE(boat.GetSupport1(), nullptr);
    boat.OnDestroyed();
    EXPECT_TRUE(boat.GetBoat()->IsHidden());
    EXPECT_EQ(boat.GetSupport1(), nullptr);
    EXPECT_EQ(boat.GetSupport2(), nullptr);
    EXPECT_TRUE(boat.GetParts().empty());
    EXPECT_FALSE(boat.mWinchMoving);
    EXPECT_EQ(boat.GetRopeBuffer(), nullptr);
    // a wreck's update leaves everything where it is
    mTruck->mDestroyed = 1;
    const kit::Vector at = boat.GetBoat()->GetPosition();
    mTruck->SetPosition(kit::Vector(500.0f, 0.0f, 0.0f));
    EXPECT_TRUE(boat.Update());
    EXPECT_TRUE(boat.UpdateReplica());
    EXPECT_NEAR(boat.GetBoat()->GetPosition().x, at.x, kEpsilon);
}

// ---- The save record ----

TEST_F(BoatInstallTest, ASaveWithTheBoatCarriedKeepsTheBoatThatInitMade)
{
    EVFBoat& boat = Equipment();
    boat.mRopeLength = 42.0f;
    boat.mWobbleRoll = 1.5f;
    EMemoryArchive written;
    ASSERT_TRUE(mTruck->SerializeEquipmentTo(&written));

    EVehicle* other = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(other, nullptr);
    // The boat this truck made for itself. A record that says "carried" has to leave exactly this
    // object in place, so the pointer is kept for comparison.
    EGenericObject* own = Boat(other).GetBoat();
    const int32_t handles = EGameSound::GetInstance()->GetCounter();
    auto readable = Readable(written);
    ASSERT_TRUE(other->SerializeEquipmentFrom(readable.get()));
    EVFBoat& back = Boat(other);
    EXPECT_TRUE(back.IsBoatCarried());
    EXPECT_EQ(back.GetBoat(), own);
    EXPECT_EQ(back.GetParts().size(), 3u);
    EXPECT_FLOAT_EQ(back.mRopeLength, 42.0f);
    EXPECT_FLOAT_EQ(back.mWobbleRoll, 1.5f);
    EXPECT_EQ(back.mPontoonPrototype, mPontoon);
    // no motor ran, none starts
    EXPECT_EQ(back.mMotorSound, 0);
    EXPECT_EQ(EGameSound::GetInstance()->GetCounter(), handles);
    // A carried boat is a part of its truck and does not count among the scene's objects, so
    // loading must not have put one there.
    EXPECT_EQ(CountObjectsOf(mPartPrototypes[0]), 0);
}

TEST_F(BoatInstallTest, ASaveAfterTheLaunchBringsTheBoatBackByIdentifierWithOneMotorLoop)
{
    EVFBoat& boat = Equipment();
    LaunchAndFloat();
    if (HasFatalFailure())
        return;
    // With a pontoon made and an approach under way, the record has to carry a second object
    // reference, a running state and the points worked out for the installation.
    boat.CreatePontoon();
    boat.mState = EVFBoat::kApproach;
    boat.Update();
    EMemoryArchive written;
    ASSERT_TRUE(mTruck->SerializeEquipmentTo(&written));

    EVehicle* other = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(Boat(other).IsBoatCarried());
    const int32_t handles = EGameSound::GetInstance()->GetCounter();
    auto readable = Readable(written);
    ASSERT_TRUE(other->SerializeEquipmentFrom(readable.get()));
    EVFBoat& back = Boat(other);
    // the launched boat, and no second one left on the truck
    EXPECT_FALSE(back.IsBoatCarried());
    // The record names the launched boat and the pontoon by identifier. Both trucks are in the
    // same scene, so the reader ends up with the very objects the writer uses, and the boat it
    // carried itself has to go.
    EXPECT_EQ(back.GetBoat(), boat.GetBoat());
    EXPECT_EQ(back.GetParts().size(), 2u);
    EXPECT_EQ(CountObjectsOf(mPartPrototypes[0]), 1);
    EXPECT_EQ(back.GetPontoon(), boat.GetPontoon());
    EXPECT_EQ(back.GetInstallPoint(), mPoint);
    EXPECT_EQ(back.mState, EVFBoat::kApproach);
    EXPECT_TRUE(back.mFinalRotation.IsNear(boat.mFinalRotation, 1e-6f));
    EXPECT_NEAR(back.mPlacePoint.y, boat.mPlacePoint.y, kEpsilon);
    EXPECT_EQ(back.mWinchMoving, boat.mWinchMoving);
    EXPECT_FLOAT_EQ(back.mRopeTarget, boat.mRopeTarget);
    // exactly one new motor loop
    EXPECT_GT(back.mMotorSound, 0);
    EXPECT_EQ(EGameSound::GetInstance()->GetCounter(), handles + 1);
}

TEST_F(BoatInstallTest, ATruncatedRecordIsRefusedAndChangesNothing)
{
    EVFBoat& boat = Equipment();
    LaunchAndFloat();
    if (HasFatalFailure())
        return;
    EMemoryArchive written;
    ASSERT_TRUE(mTruck->SerializeEquipmentTo(&written));
    EVehicle* other = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(other, nullptr);
    const int32_t effects = ParticleManager::GetInstance()->GetEffectCount();
    // Archive sizes are in bits. The three cuts fall just before the end, somewhere inside, and 8
    // bits after the 32-bit type. One truck serves for all three, so anything a refused record
    // left behind would also upset the next round.
    for (const int32_t bits : {static_cast<int32_t>(written.GetSize()) - 8, 600, 40})
    {
        SCOPED_TRACE(bits);
        auto cut = Cut(written, bits);
        int32_t type = 0;
        // SerializeFrom is called directly here and starts after the function type, which the
        // whole record begins with. The type therefore has to be read off first.
        ASSERT_EQ(cut->ReadInt(&type), 32);
        EXPECT_FALSE(Boat(other).SerializeFrom(cut.get()));
        EXPECT_TRUE(Boat(other).IsBoatCarried());
        EXPECT_EQ(Boat(other).mState, EVFBoat::kCarried);
        EXPECT_EQ(Boat(other).mMotorSound, 0);
        EXPECT_EQ(Boat(other).mSplashEffect, nullptr);
        EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effects);
    }
    (void)boat;
}

TEST_F(BoatInstallTest, APontoonPrototypeOutsideTheGameDevicesIsNotLookedUp)
{
    EVFBoat& boat = Equipment();
    // a prototype the manager would find, but named on the save device
    EPrototype* foreign = MakeObjectPrototype("save:Prototypes/evil.k7p", u"evil", boattest::kPontoonModel);
    ASSERT_EQ(EPrototypeManager::GetInstance()->GetPrototype(BLWString(u"save:Prototypes/evil.k7p")),
              foreign);
    EXPECT_FALSE(protolookup::IsAcceptedPrototypePath(foreign->GetFileName()));
    // The foreign prototype is put in by hand so that its path ends up in the record.
    boat.mPontoonPrototype = foreign;
    EMemoryArchive written;
    ASSERT_TRUE(mTruck->SerializeEquipmentTo(&written));
    EVehicle* other = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(other, nullptr);
    auto readable = Readable(written);
    ASSERT_TRUE(other->SerializeEquipmentFrom(readable.get()));
    // The record as a whole is still accepted. The reference becomes null and does not fall back
    // to the prototype this truck had found for itself.
    EXPECT_EQ(Boat(other).mPontoonPrototype, nullptr);
    // so no pontoon is created
    Boat(other).SetInstallPoint(mPoint);
    Boat(other).CreatePontoon();
    EXPECT_EQ(Boat(other).GetPontoon(), nullptr);
}

// ---- The network state ----

namespace
{

// mLive is the sending truck and mShown the receiving one. mSent holds what was last sent from
// mLive, and changes are measured against it. The scene holds the trucks, while the two copies
// belong to the fixture.
class BoatNetTest : public BoatTest
{
protected:
    void SetUp() override
    {
        BoatTest::SetUp();
        mLive = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
        mShown = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
        ASSERT_NE(mLive, nullptr);
        ASSERT_NE(mShown, nullptr);
        mSent = std::make_unique<EVehicle>();
        mTarget = std::make_unique<EVehicle>();
        for (EVehicle* copy : {mSent.get(), mTarget.get()})
        {
            copy->SetIsNetCopy(true);
            copy->SetFunctionType(EVFBoat::kFunctionType);
        }
        mLive->SetNetCopy(mSent.get());
        mShown->SetNetCopy(mTarget.get());
    }
    void TearDown() override
    {
        // The trucks hold plain pointers to the copies, so they are detached before the copies are
        // freed and before the base class takes the scene down. The null checks cover a SetUp that
        // stopped early.
        if (mLive != nullptr)
            mLive->SetNetCopy(nullptr);
        if (mShown != nullptr)
            mShown->SetNetCopy(nullptr);
        mSent.reset();
        mTarget.reset();
        BoatTest::TearDown();
    }

    // With 0 as its second argument WriteNetworkState writes nothing and answers how urgent an
    // update is. With 1 it writes the message.
    int32_t Probe()
    {
        EMemoryArchive probe;
        const int32_t priority = Boat(mLive).WriteNetworkState(&probe, 0);
        EXPECT_EQ(probe.GetSize(), 0);
        return priority;
    }

    EVehicle* mLive = nullptr;
    EVehicle* mShown = nullptr;
    std::unique_ptr<EVehicle> mSent;
    std::unique_ptr<EVehicle> mTarget;
};

} // namespace

TEST_F(BoatNetTest, TheWinchFlagAndTheRopeLengthTravelBehindBoolMarks)
{
    EVFBoat& live = Boat(mLive);
    EXPECT_EQ(Probe(), 0);
    live.mRopeLength = 0.5f;
    EXPECT_EQ(Probe(), 0);
    live.mRopeLength = 30.0f;
    EXPECT_EQ(Probe(), 1);
    live.mRopeLength = 60.0f;
    EXPECT_EQ(Probe(), 2);
    // Back at the length last sent, so the priority of 2 comes from the winch flag alone.
    live.mRopeLength = 0.0f;
    live.mWinchMoving = true;
    EXPECT_EQ(Probe(), 2);

    live.mRopeLength = 30.0f;
    mLive->SetNetRoundsWaited(7);
    EMemoryArchive message;
    // When writing, the result says that something was sent and is not the priority: the changed
    // flag by itself would already give 2.
    EXPECT_EQ(live.WriteNetworkState(&message, 1), 1);
    // a bit for each mark, a bit for the flag, 32 for the length
    EXPECT_EQ(message.GetSize(), 1 + 1 + 1 + 32);
    // Writing also brings the last-sent copy up to date. That is why the second message below
    // finds nothing changed and consists of two false marks.
    EXPECT_TRUE(Boat(mSent.get()).mWinchMoving);
    EXPECT_FLOAT_EQ(Boat(mSent.get()).mRopeLength, 30.0f);
    auto readable = Readable(message);
    Boat(mShown).ReadNetworkState(readable.get());
    // stored straight into the equipment, no interpolation
    EXPECT_TRUE(Boat(mShown).mWinchMoving);
    EXPECT_FLOAT_EQ(Boat(mShown).mRopeLength, 30.0f);
    // the replica update rebuilds the rope from them
    Boat(mShown).UpdateReplica();
    EXPECT_TRUE(Boat(mShown).IsRopeVisible());
    EXPECT_NEAR(Boat(mShown).GetCurrentRopeLength(), 30.0f, 1e-3f);

    // nothing changed: two false marks
    EMemoryArchive quiet;
    EXPECT_EQ(live.WriteNetworkState(&quiet, 1), 0);
    EXPECT_EQ(quiet.GetSize(), 2);
    // a short message stops the reader without harm
    auto cut = Cut(message, 3);
    Boat(mShown).mRopeLength = 5.0f;
    Boat(mShown).ReadNetworkState(cut.get());
    EXPECT_FLOAT_EQ(Boat(mShown).mRopeLength, 5.0f);
}

namespace
{

// A vehicle that runs a test's step while the scene saves it for its
// last-sent copy.
class CopiedTruck : public EVehicle
{
public:
    using EVehicle::EVehicle;
    bool SerializeTo(EArchive* archive) override
    {
        // The scene may save this truck before a test has set its step, and calling an empty
        // std::function throws.
        if (mWhileCopied)
            mWhileCopied();
        return EVehicle::SerializeTo(archive);
    }
    std::function<void()> mWhileCopied;
};

} // namespace

TEST_F(BoatInstallTest, ARecordReadForALastSentCopyStartsNoMotor)
{
    EVFBoat& boat = Equipment();
    LaunchAndFloat();
    if (HasFatalFailure())
        return;
    ASSERT_GT(boat.mMotorSound, 0);
    EMemoryArchive written;
    ASSERT_TRUE(mTruck->SerializeEquipmentTo(&written));
    EVehicle* other = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(other, nullptr);
    auto* copied = new CopiedTruck(MakeTruck());
    ASSERT_EQ(mScene->AddActor(copied, false), copied);
    const int32_t handles = EGameSound::GetInstance()->GetCounter();
    bool read = false;
    // The step captures locals by reference, which works because MakeNetworkCopy runs it before
    // returning. The flag keeps a further save from reading the record a second time once it has
    // succeeded.
    copied->mWhileCopied = [&]
    {
        if (read)
            return;
        auto readable = Readable(written);
        // The record is read only if the scene says it is building a copy at that moment. A true
        // result therefore proves both that the condition held and that the reading succeeded.
        read = mScene->IsBuildingNetworkCopy() && other->SerializeEquipmentFrom(readable.get());
    };
    mScene->MakeNetworkCopy(copied);
    ASSERT_TRUE(read);
    // The same kind of record read outside a network copy starts one motor loop. Here the boat is
    // still restored, but without its sound.
    EXPECT_EQ(Boat(other).mMotorSound, 0);
    EXPECT_EQ(EGameSound::GetInstance()->GetCounter(), handles);
    EXPECT_EQ(Boat(other).GetBoat(), boat.GetBoat());
}

TEST_F(BoatTest, TheChildPositioningPlacesTheCarriedBoatByTheEntityAndTheSupportsByTheTruck)
{
    EVehicle* truck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFBoat& boat = Boat(truck);
    // the drawn truck stands elsewhere and turned a quarter
    truck->GetEntity()->SetPosition(kit::Vector(100.0f, 0.0f, 0.0f));
    truck->GetEntity()->SetRotationMatrix(kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
    // The boat's rest place (-100, 0, 300) turned by 90 degrees is (0, -100, 300), and the
    // entity's position of 100 along x brings it to (100, -100, 300). The support's expected place
    // shows no such turn.
    EXPECT_TRUE(boat.UpdateParts(kit::Vector(0.0f, 0.0f, 0.0f)));
    const kit::Vector& carried = boat.GetBoat()->GetPosition();
    EXPECT_NEAR(carried.x, 100.0f, kEpsilon);
    EXPECT_NEAR(carried.y, -100.0f, kEpsilon);
    EXPECT_NEAR(carried.z, 300.0f, kEpsilon);
    const kit::Vector& support = boat.GetSupport1()->GetPosition();
    EXPECT_NEAR(support.x, 400.0f, kEpsilon);
    EXPECT_NEAR(support.y, -150.0f, kEpsilon);
    // a launched boat is no longer placed on the truck
    boat.SetInstallPoint(AddInstallPoint());
    boat.mState = EVFBoat::kHanging;
    boat.LaunchBoat();
    // This is a copy and not a reference as above, because the position is compared after the next
    // UpdateParts.
    const kit::Vector launched = boat.GetBoat()->GetPosition();
    truck->GetEntity()->SetPosition(kit::Vector(900.0f, 0.0f, 0.0f));
    boat.UpdateParts(kit::Vector(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(boat.GetBoat()->GetPosition().x, launched.x, kEpsilon);
}

TEST_F(BoatInstallTest, ARecordWithoutABoatRemovesTheOneInitMadeAndAVanishedBoatIsNone)
{
    // a truck without a boat writes -1
    EVehicle* bare = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f), MakeTruck(u"boat"));
    ASSERT_NE(bare, nullptr);
    EMemoryArchive written;
    ASSERT_TRUE(bare->SerializeEquipmentTo(&written));
    auto readable = Readable(written);
    ASSERT_TRUE(mTruck->SerializeEquipmentFrom(readable.get()));
    EVFBoat& boat = Equipment();
    EXPECT_EQ(boat.GetBoat(), nullptr);
    EXPECT_FALSE(boat.IsBoatCarried());
    // The boat that Init made is gone and the two supports stay, so the record replaces the boat
    // and leaves the other parts alone.
    EXPECT_EQ(boat.GetParts().size(), 2u);
    EXPECT_EQ(CountObjectsOf(mPartPrototypes[0]), 0);

    // a launched boat the scene deleted meanwhile is simply gone
    EVehicle* other = AddTruck(kit::Vector(0.0f, 3600.0f, 0.0f));
    ASSERT_NE(other, nullptr);
    EVFBoat& second = Boat(other);
    second.SetInstallPoint(mPoint);
    second.LaunchBoat();
    ASSERT_NE(second.GetBoat(), nullptr);
    mScene->RemoveActor(second.GetBoat());
    // The equipment notices that the scene deleted its boat and answers null instead of keeping
    // the old pointer. The updates below and the record written after them depend on that.
    EXPECT_EQ(second.GetBoat(), nullptr);
    for (int32_t state = EVFBoat::kHanging; state <= EVFBoat::kReturn; ++state)
    {
        second.mState = state;
        EXPECT_TRUE(second.Update());
    }
    EMemoryArchive after;
    ASSERT_TRUE(other->SerializeEquipmentTo(&after));
    int32_t type = 0;
    int32_t boatField = 0;
    auto check = Readable(after);
    ASSERT_EQ(check->ReadInt(&type), 32);
    ASSERT_EQ(check->ReadInt(&boatField), 32);
    EXPECT_EQ(boatField, -1);
}

TEST_F(BoatInstallTest, AFileRecordCarriesTheSplashStateAndACutFileIsRefused)
{
    EVFBoat& boat = Equipment();
    LaunchAndFloat();
    if (HasFatalFailure())
        return;
    ASSERT_NE(boat.mSplashEffect, nullptr);
    const auto osPath = [this](const char* name) { return FSDevice::FromOsPath(Path(name).string()); };
    {
        // The inner scope ends the archive's life before the file is read back, so that its
        // contents are complete on disk.
        EArchive archive;
        ASSERT_TRUE(archive.Create(osPath("boat.vsg").GetText(), nullptr, 0, 1));
        archive.SetVersion(EScene::kSaveBodyVersion);
        ASSERT_TRUE(mTruck->SerializeEquipmentTo(&archive));
    }
    const std::string bytes = ReadFile("boat.vsg");
    ASSERT_FALSE(bytes.empty());
    EVehicle* other = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(other, nullptr);
    const auto load = [&](const std::string& content, int64_t* left)
    {
        WriteFile("read.vsg", content);
        EArchive archive;
        if (!archive.Open(osPath("read.vsg").GetText(), nullptr, nullptr, 0, false))
            return false;
        // The version has to match the one set when writing, since the equipment record is read
        // here without the scene's own save around it.
        archive.SetVersion(EScene::kSaveBodyVersion);
        const bool ok = other->SerializeEquipmentFrom(&archive);
        if (left != nullptr)
            *left = archive.GetBytesLeft();
        return ok;
    };
    const int32_t effects = ParticleManager::GetInstance()->GetEffectCount();
    // cut inside the splash's state and inside the last float
    for (const size_t keep : {bytes.size() - 2, bytes.size() / 2})
    {
        SCOPED_TRACE(keep);
        EXPECT_FALSE(load(bytes.substr(0, keep), nullptr));
        EXPECT_TRUE(Boat(other).IsBoatCarried());
        EXPECT_EQ(Boat(other).mSplashEffect, nullptr);
        EXPECT_EQ(Boat(other).mMotorSound, 0);
        // The count shows that a refused record leaves no splash effect behind, even when the cut
        // lies inside the effect's own state.
        EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effects);
    }
    // Starting at -1 keeps the check for 0 from passing when the size was never filled in. Zero
    // bytes left means that the reader took exactly what the writer wrote.
    int64_t left = -1;
    ASSERT_TRUE(load(bytes, &left));
    EXPECT_EQ(left, 0);
    EVFBoat& back = Boat(other);
    ASSERT_NE(back.mSplashEffect, nullptr);
    // The splash is restored as a new effect with the saved state, whereas the boat is found by
    // its identifier and is the same object as the writer's.
    EXPECT_NE(back.mSplashEffect, boat.mSplashEffect);
    EXPECT_EQ(back.mSplashEffect->GetName(), "watersplash02");
    EXPECT_EQ(back.GetBoat(), boat.GetBoat());
    EXPECT_EQ(back.mPontoonPrototype, mPontoon);
    EXPECT_NEAR(back.mWaterPoint.z, boat.mWaterPoint.z, 1e-4f);
    EXPECT_GT(back.mMotorSound, 0);
}
