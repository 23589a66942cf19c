// The vehicle's wheels and body: wheel kinds and placement, the wheel that
// ends the placement pass, steering and spin (reversed when driving
// backwards), rocking with its refusals and its end, the wreck's hop and its
// landing, and hiding, showing and shading the parts.

#include "VehiclePartsFixture.h"
#include "game/world/EFireObject.h"
#include "game/world/WorldSettings.h"

#include <cmath>
#include <vector>

namespace
{

using kit::Matrix3;
using kit::Vector;
using vehicleparts::WheelSpec;

// Values for SetGameType. The client value is what keeps a landed wreck from igniting in the hop
// test.
constexpr int32_t kSinglePlayer = 0;
constexpr int32_t kClient = 4;

// Four wheels, one of each kind: 1 right front, 2 right rear, 3 left front,
// 4 left rear.
std::vector<WheelSpec> FourWheels()
{
    // Right is negative y and front is positive x. The ids follow the order of the kinds, so wheel
    // 51 + k has kind k + 1, which the placement test relies on.
    return {
        {.id = 51, .position = Vector(100.0f, -50.0f, 0.0f)},
        {.id = 52, .position = Vector(-100.0f, -50.0f, 0.0f)},
        {.id = 53, .position = Vector(100.0f, 50.0f, 0.0f)},
        {.id = 54, .position = Vector(-100.0f, 50.0f, 0.0f)},
    };
}

// Angles are in degrees. A yaw of 90 turns (x, y) into (-y, x).
Matrix3 Euler(float yaw, float pitch, float roll)
{
    return kit::EulerToMatrix(yaw, pitch, roll);
}

class VehicleBodyTest : public VehiclePartsTest
{
protected:
    // Gives null for a wheel whose entity has been taken away by the placement pass, so tests
    // check it before using the result.
    kit::Entity* Wheel(const EVehicle& vehicle, int32_t key) { return PartEntity(vehicle.mWheelParts, key); }
};

TEST_F(VehicleBodyTest, WheelsArePlacedWithTheirKinds)
{
    // The calls probe the borders as well: x = 0 already counts as rear and y = 0 as left, so a
    // front wheel needs x > 0 and a right wheel y < 0.
    EXPECT_EQ(EVehicle::WheelKindAt(Vector(1.0f, -1.0f, 0.0f)), 1);
    EXPECT_EQ(EVehicle::WheelKindAt(Vector(0.0f, -1.0f, 0.0f)), 2);
    EXPECT_EQ(EVehicle::WheelKindAt(Vector(1.0f, 0.0f, 0.0f)), 3);
    EXPECT_EQ(EVehicle::WheelKindAt(Vector(0.0f, 0.0f, 0.0f)), 4);

    EVehicle* truck = MakeVehicle(MakeVehiclePrototype(4, {}, FourWheels()), Vector(500.0f, 0.0f, 0.0f),
                                  Euler(90.0f, 0, 0));
    ASSERT_EQ(truck->mWheelParts.size(), 4u);
    ASSERT_EQ(truck->mWheelKinds.size(), 4u);
    for (int32_t k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        kit::Entity* wheel = Wheel(*truck, 51 + k);
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(truck->mWheelKinds.at(wheel), k + 1);
        EXPECT_EQ(truck->GetPartKeyByEntity(wheel), 51 + k);
        EXPECT_EQ(wheel->GetUserData(), truck);
    }
    // turned by the vehicle: the right front wheel lies at +x
    EXPECT_TRUE(Wheel(*truck, 51)->GetPosition().IsNear(Vector(550.0f, 100.0f, 0.0f), 1e-3f));
    // (-100, 50) turned by 90 degrees is (-50, -100). Added to the vehicle's place at x = 500 this
    // gives (450, -100).
    EXPECT_TRUE(truck->GetChildPosition(54).IsNear(Vector(450.0f, -100.0f, 0.0f), 1e-3f));
}

TEST_F(VehicleBodyTest, AWheelHiddenInTheBurnStageEndsThePlacement)
{
    // The order in the list matters: 61 is placed before the pass reaches 62, and 63 comes after
    // it.
    EVehicle* truck = MakeVehicle(
        MakeVehiclePrototype(4, {},
                             {
                                 {.id = 60, .excluded = true},
                                 {.id = 61, .position = Vector(100.0f, -50.0f, 0.0f)},
                                 {.id = 62, .position = Vector(-100.0f, -50.0f, 0.0f), .burnMask = 1},
                                 {.id = 63, .position = Vector(100.0f, 50.0f, 0.0f)},
                             }));
    // the excluded wheel is never made
    EXPECT_EQ(truck->mWheelParts.count(60), 0u);
    // Both wheels exist before the stage changes, so a missing 62 further down comes from the
    // placement pass and not from the making.
    ASSERT_NE(Wheel(*truck, 62), nullptr);
    ASSERT_NE(Wheel(*truck, 63), nullptr);

    // The cast is unchecked and holds only because MakeVehicle creates the fixture's own vehicle
    // class. The stage has to be set before UpdateAttachments, which compares it with the burn
    // masks.
    static_cast<vehicleparts::PartsVehicle*>(truck)->SetStageOnly(2);
    // Moving the vehicle shows which wheels the pass reached: a placed wheel follows to x = 1100,
    // one that was skipped stays at x = 100.
    truck->SetTransformRaw(Vector(1000.0f, 0.0f, 0.0f), Matrix3());
    truck->UpdateAttachments();
    EXPECT_TRUE(Wheel(*truck, 61)->GetPosition().IsNear(Vector(1100.0f, -50.0f, 0.0f), 1e-3f));
    EXPECT_EQ(Wheel(*truck, 62), nullptr);
    // the wheel after it keeps its last place
    EXPECT_TRUE(Wheel(*truck, 63)->GetPosition().IsNear(Vector(100.0f, 50.0f, 0.0f), 1e-3f));
}

TEST_F(VehicleBodyTest, FrontWheelsSteerAndAllWheelsSpinOncePerCall)
{
    EVehicle* truck = MakeVehicle(MakeVehiclePrototype(4, {}, FourWheels()));
    truck->mSteerAngle = 2.0f;
    // |v| = 10: 19 degrees of spin, whatever the frame's length
    truck->UpdateChildEntityPositions(Vector(6.0f, 8.0f, 0.0f));
    // Wheels on the right side turn by the negative pitch and those on the left by the positive
    // one.
    const Matrix3 negY = Euler(0.0f, -19.0f, 0.0f);
    const Matrix3 posY = Euler(0.0f, 19.0f, 0.0f);
    EXPECT_TRUE(truck->mWheelSpinNegY.IsNear(negY, 1e-5f));
    EXPECT_TRUE(truck->mWheelSpinPosY.IsNear(posY, 1e-5f));
    // Each unit of steering gives 8 degrees, so 2 becomes 16. The product spins the wheel first
    // and then turns it by the steering, and only the front wheels 51 and 53 get that factor.
    const Matrix3 steer = Euler(16.0f, 0.0f, 0.0f);
    EXPECT_TRUE(Wheel(*truck, 51)->GetRotationMatrix().IsNear(steer * negY, 1e-4f));
    EXPECT_TRUE(Wheel(*truck, 52)->GetRotationMatrix().IsNear(negY, 1e-4f));
    EXPECT_TRUE(Wheel(*truck, 53)->GetRotationMatrix().IsNear(steer * posY, 1e-4f));
    EXPECT_TRUE(Wheel(*truck, 54)->GetRotationMatrix().IsNear(posY, 1e-4f));

    // backwards the same speed spins them back; a small steering value does
    // not steer
    truck->mReversing = true;
    truck->mSteerAngle = 0.5f;
    truck->UpdateChildEntityPositions(Vector(0.0f, 0.0f, 10.0f));
    // The spin adds up over the calls: -19 degrees from the first and +19 from this one leave the
    // identity. That also shows that the z part of the velocity counts towards the speed.
    EXPECT_TRUE(truck->mWheelSpinNegY.IsNear(Matrix3(), 1e-4f));
    EXPECT_TRUE(Wheel(*truck, 51)->GetRotationMatrix().IsNear(Matrix3(), 1e-4f));

    // the steering angle stops at 45 degrees
    truck->mReversing = false;
    truck->mSteerAngle = -10.0f;
    // Without speed the spin stays at the identity reached above, so the wheel shows the steering
    // alone. -10 would give -80 degrees and is held at -45.
    truck->UpdateChildEntityPositions(Vector(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Wheel(*truck, 53)->GetRotationMatrix().IsNear(Euler(-45.0f, 0.0f, 0.0f), 1e-4f));
}

TEST_F(VehicleBodyTest, AircraftBoatsAndSomeTerrainsNeverRock)
{
    for (int32_t type : {16, 22, 29, 102, 301, 303, 411, 10, 12})
    {
        SCOPED_TRACE(type);
        EVehicle* vehicle = MakeVehicle(MakeVehiclePrototype(type, {}));
        // An accepted start sets the time back to zero, so a value that stays at 1 shows that the
        // refusal came before anything was changed.
        vehicle->mRockTime = 1.0f;
        vehicle->StartRocking();
        EXPECT_FALSE(vehicle->IsRocking());
        EXPECT_FLOAT_EQ(vehicle->mRockTime, 1.0f);
    }
    for (int32_t terrain : {5, 6})
    {
        SCOPED_TRACE(terrain);
        EVehicle* vehicle = MakeVehicle(MakeVehiclePrototype(4, {}));
        vehicle->SetTerrainClass(terrain);
        vehicle->StartRocking();
        EXPECT_FALSE(vehicle->IsRocking());
    }
    EVehicle* truck = MakeVehicle(MakeVehiclePrototype(4, {}));
    truck->SetTerrainClass(3);
    // StartRocking also refuses while there is no game object. The same truck rocks as soon as one
    // exists again, so neither its type nor its terrain class 3 was the reason.
    QOR::Game::Destroy();
    truck->StartRocking();
    EXPECT_FALSE(truck->IsRocking());
    QOR::Game::Create()->SetGameType(kSinglePlayer);
    truck->StartRocking();
    EXPECT_TRUE(truck->IsRocking());
}

TEST_F(VehicleBodyTest, RockingSwaysTheBodyAndItsDoorsForThreeSeconds)
{
    // A heading other than zero makes the order of the two rotations visible: the body is turned
    // to its heading first and then tilted about the world's y axis.
    const Matrix3 heading = Euler(30.0f, 0.0f, 0.0f);
    EVehicle* truck =
        MakeVehicle(MakeVehiclePrototype(4, {{.id = 11, .position = Vector(100.0f, 100.0f, 0.0f)}}),
                    Vector(0.0f, 0.0f, 0.0f), heading);
    truck->StartRocking();
    ASSERT_TRUE(truck->IsRocking());
    mTime.frame = 0.25f;
    truck->InterpolateTransform(0.25f);
    // box height 300: amplitude 3; t = 0.25: 3 / (3 x 0.0625 + 1)
    const float angle = 3.0f / (3.0f * 0.0625f + 1.0f);
    const Matrix3 rocked = Euler(0.0f, angle, 0.0f) * heading;
    EXPECT_TRUE(truck->GetEntity()->GetRotationMatrix().IsNear(rocked, 1e-4f));
    EXPECT_TRUE(PartEntity(truck->mDoorParts, 11)->GetRotationMatrix().IsNear(rocked, 1e-4f));
    EXPECT_TRUE(PartEntity(truck->mDoorParts, 11)
                    ->GetPosition()
                    .IsNear(rocked * Vector(100.0f, 100.0f, 0.0f), 1e-3f));

    // a new start while rocking begins the time again
    truck->StartRocking();
    EXPECT_FLOAT_EQ(truck->mRockTime, 0.0f);
    // A quarter is exact in binary, so twelve steps add up to exactly 3 seconds. That still counts
    // as rocking, and the thirteenth step ends it.
    for (int32_t step = 0; step < 12; ++step)
        truck->InterpolateTransform(0.25f);
    EXPECT_TRUE(truck->IsRocking());
    truck->InterpolateTransform(0.25f);
    EXPECT_FALSE(truck->IsRocking());
    EXPECT_TRUE(truck->GetEntity()->GetRotationMatrix().IsNear(heading, 1e-6f));

    // a path lock ends it, clearing the lock starts it
    truck->ClearPathLock();
    EXPECT_TRUE(truck->IsRocking());
    // One step tilts the body, so that the lock has a tilt to take away and does not merely clear
    // a flag.
    truck->InterpolateTransform(0.25f);
    truck->SetPathLock();
    EXPECT_FALSE(truck->IsRocking());
    EXPECT_TRUE(truck->GetEntity()->GetRotationMatrix().IsNear(heading, 1e-6f));
}

TEST_F(VehicleBodyTest, TheWreckHopsAndLandsAfterAboutHalfASecond)
{
    EVehicle* truck = MakeVehicle(MakeVehiclePrototype(4, {}), Vector(0.0f, 0.0f, 50.0f));
    EFireObject* fire = truck->GetOwnFireObject();
    ASSERT_NE(fire, nullptr);
    ASSERT_EQ(fire->GetOwner(), truck);
    // The hop's time runs at the pace of this global setting, so the test fixes it first.
    k7_gamespeed.SetFloat(1.0f);
    truck->StartHop();
    EXPECT_FLOAT_EQ(truck->mHopBaseZ, 50.0f);
    // The rise is 2.6 t - 4.905 t^2, scaled by 128. At t = 0.5 the wreck is still about 9.4 units
    // up. At t = 0.55 the rise would be negative, so the next step lands it.
    for (int32_t step = 0; step < 10; ++step)
        truck->InterpolateTransform(0.05f);
    // t = 0.5: h = 1.3 - 1.22625
    ASSERT_TRUE(truck->IsHopping());
    EXPECT_NEAR(truck->GetEntity()->GetPosition().z, 50.0f + 128.0f * 0.07375f, 1e-2f);
    EXPECT_FALSE(fire->IsRegistered());

    truck->InterpolateTransform(0.05f);
    EXPECT_FALSE(truck->IsHopping());
    // Landing puts the wreck back on the height stored at the start and not on the slightly lower
    // one the curve gives.
    EXPECT_FLOAT_EQ(truck->GetEntity()->GetPosition().z, 50.0f);
    // landing sets the wreck's fire going on its own
    EXPECT_EQ(fire->GetOwner(), nullptr);
    EXPECT_TRUE(fire->IsRegistered());
}

TEST_F(VehicleBodyTest, AClientsWreckLandsWithoutIgnitingAndPhysicsHoldsTheHop)
{
    QOR::Game::GetInstance()->SetGameType(kClient);
    EVehicle* truck = MakeVehicle(MakeVehiclePrototype(4, {}), Vector(0.0f, 0.0f, 0.0f));
    EFireObject* fire = truck->GetOwnFireObject();
    ASSERT_NE(fire, nullptr);
    ASSERT_EQ(fire->GetOwner(), truck);
    k7_gamespeed.SetFloat(2.0f);
    truck->StartHop();

    truck->mPhysicsDriven = true;
    // While physics drives the vehicle the hop's clock stands still, so this step leaves the time
    // at zero.
    truck->InterpolateTransform(0.2f);
    EXPECT_FLOAT_EQ(truck->mHopTime, 0.0f);
    truck->mPhysicsDriven = false;

    // at double speed it lands after a quarter of a second
    truck->InterpolateTransform(0.2f);
    EXPECT_TRUE(truck->IsHopping());
    truck->InterpolateTransform(0.1f);
    EXPECT_FALSE(truck->IsHopping());
    // On a client the fire stays with the vehicle and out of the scene's registration, unlike in
    // the test before.
    EXPECT_EQ(fire->GetOwner(), truck);
    EXPECT_FALSE(fire->IsRegistered());
    // The setting is global and would outlive this test.
    k7_gamespeed.SetFloat(1.0f);
}

TEST_F(VehicleBodyTest, HidingAndShowingTakeThePartsAlong)
{
    EVehicle* truck = MakeVehicle(
        MakeVehiclePrototype(4, {{.id = 11, .position = Vector(100.0f, 100.0f, 0.0f)}}, FourWheels()));
    truck->Hide();
    // One door and one wheel stand for the two kinds of parts.
    for (kit::Entity* part : {PartEntity(truck->mDoorParts, 11), Wheel(*truck, 52)})
    {
        EXPECT_EQ(part->GetVisibleBitmask(), 0u);
        EXPECT_EQ(part->GetTraceAccuracy(), 0);
    }
    EXPECT_FALSE(truck->mDoorParts.at(11).mVisible);
    truck->Show();
    for (kit::Entity* part : {PartEntity(truck->mDoorParts, 11), Wheel(*truck, 52)})
    {
        EXPECT_EQ(part->GetVisibleBitmask(), 1u);
        EXPECT_EQ(part->GetTraceAccuracy(), kit::kTracePolygons);
    }
    truck->HideKeepPosition();
    EXPECT_EQ(Wheel(*truck, 54)->GetVisibleBitmask(), 0u);
    // The vehicle still answers with its own place here, while the placement tests read
    // mPlacedPosition after hiding.
    EXPECT_TRUE(truck->GetPosition().IsNear(Vector(0.0f, 0.0f, 0.0f), 1e-3f));
}

TEST_F(VehicleBodyTest, ThePartsCastShadowsAsThePrototypeSays)
{
    EVehiclePrototype* prototype = MakeVehiclePrototype(4, {{.id = 11}}, FourWheels());
    EVehicle* truck = MakeVehicle(prototype);
    truck->ApplyTechniques({}, false);
    // The top bit of the visible mask goes together with the shadow flag. The bit is checked on
    // one part and the flag on the other, and the two swap after the change.
    EXPECT_EQ(PartEntity(truck->mDoorParts, 11)->GetVisibleBitmask() & 0x80000000u, 0x80000000u);
    EXPECT_TRUE(AsGameEntity(Wheel(*truck, 51))->GetCastShadows());
    // The flag belongs to the prototype and is read when the techniques are applied, so the change
    // needs another call to reach the parts.
    prototype->mCastShadow = false;
    truck->ApplyTechniques({}, false);
    EXPECT_EQ(Wheel(*truck, 51)->GetVisibleBitmask() & 0x80000000u, 0u);
    EXPECT_FALSE(AsGameEntity(PartEntity(truck->mDoorParts, 11))->GetCastShadows());
}

TEST_F(VehicleBodyTest, DestroyingTheEntityReleasesTheParts)
{
    EVehicle* truck = MakeVehicle(MakeVehiclePrototype(4, {{.id = 11}}, FourWheels()));
    ASSERT_FALSE(truck->mWheelKinds.empty());
    truck->DestroyEntity(0);
    EXPECT_TRUE(truck->mDoorParts.empty());
    EXPECT_TRUE(truck->mWheelParts.empty());
    // This map is keyed by the wheels' entities, so entries left behind would refer to entities
    // that are gone.
    EXPECT_TRUE(truck->mWheelKinds.empty());
}

} // namespace
