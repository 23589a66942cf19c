// The vehicle handle's equipment rows by function type: the neutral answers
// of other types, of a function object of another class under the type's
// number and of invalid handles; the fire boat's and the wheel loader's
// deployed flags; the cannon range to the fires' aim points and to a
// vehicle's own fire only; the cannons' values and ignore mark; the hose
// connector that carries a person's hose; the helicopters' rope load and
// follow target; the transporters' ramps, the boat, the decontamination
// unit and the getaway car.
#include "HandleTestFixture.h"
#include "game/commands/interface/VehicleObject.h"

#include "game/actions/EActionHeliFollow.h"
#include "game/controller/Game.h"
#include "game/map/EWaterJet.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFBoat.h"
#include "game/vehicles/EVFCannon.h"
#include "game/vehicles/EVFDecontamination.h"
#include "game/vehicles/EVFFireBoat.h"
#include "game/vehicles/EVFGetawayCar.h"
#include "game/vehicles/EVFHelicopter.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVFWheelLoader.h"
#include "game/vehicles/EVehicleFunction.h"

#include <cmath>
#include <memory>

namespace
{

using handletest::HandleTest;

class EquipmentTest : public HandleTest
{
protected:
    template <typename T>
    T* Equip(EVehicle* vehicle, int32_t type)
    {
        auto function = std::make_unique<T>(vehicle, type);
        T* raw = function.get();
        vehicle->mEquipment = std::move(function);
        return raw;
    }
    // A fire object of radius 20 / 40 at the point, on the object's list.
    EFireObject* AddFireTo(EGenericObject* owner, const kit::Vector& at)
    {
        auto* fire = new EFireObject(at, 20.0f, 40.0f, "Standard");
        EXPECT_EQ(mScene->AddActor(fire, false), fire);
        fire->SetOwner(owner);
        owner->mFireObjects.push_back(fire);
        return fire;
    }
    static float Distance3(const kit::Vector& a, const kit::Vector& b)
    {
        const kit::Vector d = a - b;
        return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
};

// Every row on a handle that must answer its neutral value; setters answer
// the given value (the function type, or 0 for an invalid handle).
void ExpectNeutral(VehicleObject& handle, int32_t setterAnswer)
{
    const kit::Vector at(100.0f, 0.0f, 0.0f);
    GameObject someone;
    EXPECT_FALSE(handle.IsInCannonRange(&someone));
    EXPECT_EQ(handle.SetCannonIgnoreValue(5), setterAnswer);
    EXPECT_EQ(handle.SetCannonValueA(3.0f), setterAnswer);
    EXPECT_EQ(handle.SetCannonValueB(3.0f), setterAnswer);
    EXPECT_FLOAT_EQ(handle.GetCannonValueA(), -1.0f);
    EXPECT_FLOAT_EQ(handle.GetCannonValueB(), -1.0f);
    EXPECT_FALSE(handle.HasConnectorForHose(&someone));
    kit::Vector untouched(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(handle.GetConnectorPositionForHose(&someone, untouched));
    EXPECT_EQ(handle.HasRopeLoad(), 0);
    EXPECT_EQ(handle.IsSearchLightOn(), 0);
    EXPECT_FALSE(handle.CanSetDownRopeLoad(nullptr, at));
    EXPECT_FALSE(handle.CanSetDownRopeLoad(nullptr, 1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(handle.CanLetDownEngineer(nullptr, at));
    EXPECT_FALSE(handle.GetHeliFollowTarget().IsValid());
    EXPECT_EQ(handle.IsCraneReady(), 0);
    EXPECT_FLOAT_EQ(handle.GetLandingValue(nullptr, at), -1.0f);
    EXPECT_FLOAT_EQ(handle.GetLandingValue(nullptr, 1.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_FALSE(handle.GetCraneLiftPosition(&someone, untouched));
    EXPECT_FALSE(handle.CanCraneDropAt(at));
    EXPECT_FALSE(handle.CanCraneDropAt(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(handle.IsWheelLoaderReady(), 0);
    EXPECT_EQ(handle.IsWheelLoaderBusy(), 0);
    EXPECT_FALSE(handle.CanWheelLoaderReach(&someone));
    EXPECT_EQ(handle.IsBoatTransporterReady(), 0);
    EXPECT_EQ(handle.IsLowLoaderReady(), 0);
    EXPECT_EQ(handle.IsBoatFlagSet(), 0);
    EXPECT_EQ(handle.IsDecontaminationActive(), 0);
    EXPECT_EQ(handle.HasRifle(), 0);
    EXPECT_FALSE(handle.IsRifleOut());
    EXPECT_FALSE(handle.AddRifle());
    handle.TakeOutRifle(&someone, 1.0f);
    EXPECT_FALSE(handle.SetGetawayFlag(1));
    EXPECT_EQ(handle.GetGetawayFlag(), 0);
    EXPECT_TRUE(untouched.IsNear(kit::Vector(1.0f, 2.0f, 3.0f), 0.0f));
}

TEST_F(EquipmentTest, OtherTypesAnotherClassUnderTheNumberAndInvalidHandlesAnswerNeutrally)
{
    // a car without equipment, and plain function objects under the numbers
    // of a cannon, a crane, a helicopter, a getaway car and the transporters
    for (int32_t type : {0, 8, 1, 16, 22, 102, 28, 13, 101, 2, 5, 100})
    {
        SCOPED_TRACE(type);
        EVehicle* car = AddVehicle();
        if (type != 0)
            car->mEquipment = std::make_unique<EVehicleFunction>(car, type);
        car->mRampDown = false;
        VehicleObject handle(car);
        ExpectNeutral(handle, type);
        EXPECT_TRUE(handle.SetAutoCannon(false));
    }
    VehicleObject empty;
    ExpectNeutral(empty, 0);
    EXPECT_FALSE(empty.SetAutoCannon(true));
    // a handle whose vehicle has left the scene
    EVehicle* gone = AddVehicle();
    Equip<EVFCannonType8>(gone, 8);
    VehicleObject stale(gone);
    mScene->RemoveActor(gone);
    ExpectNeutral(stale, 0);
}

TEST_F(EquipmentTest, FireBoatAndWheelLoaderAreDeployedByTheirOwnFlag)
{
    EVehicle* boat = AddVehicle();
    EVFFireBoat* fireBoat = Equip<EVFFireBoat>(boat, EVFFireBoat::kFunctionType);
    EVehicle* dozer = AddVehicle();
    EVFWheelLoader* loader = Equip<EVFWheelLoader>(dozer, EVFWheelLoader::kFunctionType);
    const VehicleObject boatHandle(boat);
    const VehicleObject dozerHandle(dozer);
    EXPECT_EQ(boatHandle.IsDeployed(), 0);
    EXPECT_EQ(dozerHandle.IsDeployed(), 0);
    fireBoat->mReserved = true;
    EXPECT_EQ(boatHandle.IsDeployed(), 1);
    EXPECT_EQ(dozerHandle.IsDeployed(), 0);
    loader->mReserved = true;
    EXPECT_EQ(dozerHandle.IsDeployed(), 1);

    // the bucket: up is ready, moving is busy
    struct Case
    {
        bool up;
        bool moving;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}})
    {
        loader->SetBucketUp(c.up);
        loader->SetBucketMoving(c.moving);
        EXPECT_EQ(dozerHandle.IsWheelLoaderReady(), c.up ? 1 : 0);
        EXPECT_EQ(dozerHandle.IsWheelLoaderBusy(), c.moving ? 1 : 0);
        EXPECT_EQ(boatHandle.IsWheelLoaderReady(), 0);
    }
}

TEST_F(EquipmentTest, CannonRangeReachesTheAimPointOfAnyFireOfTheTarget)
{
    EVehicle* tanker = AddVehicle();
    EVFCannonType8* cannon = Equip<EVFCannonType8>(tanker, 8);
    const VehicleObject handle(tanker);
    EObject* house = AddObject(kit::Vector(2000.0f, 0.0f, 0.0f));
    EFireObject* far = AddFireTo(house, kit::Vector(3000.0f, 0.0f, 0.0f));
    EFireObject* near = AddFireTo(house, kit::Vector(1500.0f, 0.0f, 0.0f));
    const GameObject target(house);
    // the aim point lies on the fire's edge towards the vehicle
    const float nearDistance = Distance3(tanker->GetPosition(), near->GetTargetPosition(tanker, 28, nullptr));
    ASSERT_LT(nearDistance, 1500.0f);
    (void)far;

    struct Case
    {
        float reach;
        bool inRange;
    };
    for (const Case c : {Case{nearDistance + 1.0f, true}, Case{nearDistance, false}, Case{100.0f, false}})
    {
        SCOPED_TRACE(c.reach);
        cannon->mReach = c.reach;
        EXPECT_EQ(handle.IsInCannonRange(&target), c.inRange);
    }
    // an invalid or missing target
    cannon->mReach = 100000.0f;
    EXPECT_FALSE(handle.IsInCannonRange(nullptr));
    const GameObject none;
    EXPECT_FALSE(handle.IsInCannonRange(&none));
    EXPECT_TRUE(handle.IsInCannonRange(&target));
}

TEST_F(EquipmentTest, ATargetVehicleIsInRangeOnlyByItsOwnFire)
{
    EVehicle* tanker = AddVehicle();
    EVFCannonType8* cannon = Equip<EVFCannonType8>(tanker, 8);
    const VehicleObject handle(tanker);
    EVehicle* burning = AddVehicle(kit::Vector(3000.0f, 0.0f, 0.0f));
    const GameObject target(burning);
    // a fire on its list near by does not count
    AddFireTo(burning, kit::Vector(500.0f, 0.0f, 0.0f));
    cannon->mReach = 1000.0f;
    EXPECT_FALSE(handle.IsInCannonRange(&target));
    // its own fire far away, then near
    auto* own = new EFireObject(kit::Vector(3000.0f, 0.0f, 0.0f), 20.0f, 40.0f, "Standard");
    ASSERT_EQ(mScene->AddActor(own, false), own);
    burning->mFireObject = own;
    EXPECT_FALSE(handle.IsInCannonRange(&target));
    own->SetTransform(kit::Vector(800.0f, 0.0f, 0.0f), kit::Matrix3());
    EXPECT_TRUE(handle.IsInCannonRange(&target));
    burning->mFireObject = nullptr;

    // the ladder's basket cannon reaches 750 around the vehicle
    EVehicle* ladderTruck = AddVehicle();
    Equip<EVFTurntableLadder>(ladderTruck, EVFTurntableLadder::kFunctionType);
    const VehicleObject ladder(ladderTruck);
    EObject* shed = AddObject(kit::Vector(700.0f, 0.0f, 0.0f));
    AddFireTo(shed, kit::Vector(700.0f, 0.0f, 0.0f));
    EObject* barn = AddObject(kit::Vector(900.0f, 0.0f, 0.0f));
    AddFireTo(barn, kit::Vector(900.0f, 0.0f, 0.0f));
    const GameObject shedHandle(shed);
    const GameObject barnHandle(barn);
    EXPECT_TRUE(ladder.IsInCannonRange(&shedHandle));
    EXPECT_FALSE(ladder.IsInCannonRange(&barnHandle));
}

TEST_F(EquipmentTest, CannonValuesAndIgnoreMarkOnTheCannonsOnly)
{
    EVehicle* tanker = AddVehicle();
    EVFCannonType8* cannon = Equip<EVFCannonType8>(tanker, 8);
    VehicleObject handle(tanker);
    EXPECT_EQ(handle.SetCannonValueA(40.0f), 8);
    EXPECT_EQ(handle.SetCannonValueB(250.0f), 8);
    EXPECT_FLOAT_EQ(handle.GetCannonValueA(), 40.0f);
    EXPECT_FLOAT_EQ(handle.GetCannonValueB(), 250.0f);
    EXPECT_FLOAT_EQ(cannon->GetWaterJet()->GetStartWidth(), 40.0f);
    EXPECT_FLOAT_EQ(cannon->GetWaterJet()->GetWidthGrowth(), 250.0f);
    EXPECT_EQ(handle.SetCannonIgnoreValue(7), 8);
    EXPECT_EQ(cannon->mExcludedMark, 7);
    EXPECT_EQ(handle.SetCannonIgnoreValue(0), 8);
    EXPECT_EQ(cannon->mExcludedMark, 0);
    EXPECT_TRUE(handle.SetAutoCannon(false));
    EXPECT_EQ(cannon->mAutoCannon, 0);

    // the ladder's cannon has a jet of its own but no shape values here
    EVehicle* ladderTruck = AddVehicle();
    EVFTurntableLadder* ladder = Equip<EVFTurntableLadder>(ladderTruck, EVFTurntableLadder::kFunctionType);
    VehicleObject ladderHandle(ladderTruck);
    EXPECT_FLOAT_EQ(ladderHandle.GetCannonValueA(), -1.0f);
    EXPECT_FLOAT_EQ(ladderHandle.GetCannonValueB(), -1.0f);
    EXPECT_EQ(ladderHandle.SetCannonIgnoreValue(3), 6);
    EXPECT_TRUE(ladderHandle.SetAutoCannon(false));
    EXPECT_EQ(ladder->mAutoCannon, 0);
}

TEST_F(EquipmentTest, TheConnectorCarryingThePersonsHose)
{
    EVehicle* distributor = AddVehicle();
    auto* connectors = Equip<EVFHoseConnectors>(distributor, 200);
    EObject* first = AddObject(kit::Vector(60.0f, 0.0f, 0.0f));
    EObject* second = AddObject(kit::Vector(-60.0f, 0.0f, 0.0f));
    connectors->mConnectorRefs[0] = first->GetId();
    connectors->mConnectorRefs[1] = second->GetId();
    EPerson* fireman = AddPerson(kPersonRoleSquad, {}, kit::Vector(-300.0f, 0.0f, 0.0f));
    EPerson* other = AddPerson(kPersonRoleSquad, {}, kit::Vector(300.0f, 0.0f, 0.0f));
    const GameObject firemanHandle(fireman);
    const GameObject otherHandle(other);
    const VehicleObject handle(distributor);

    // no hose in hand
    EXPECT_FALSE(handle.HasConnectorForHose(&firemanHandle));
    // the fireman's hose runs from the second connector; the first carries
    // another hose
    ASSERT_NE(mScene->AddFirehose(fireman, second, -1), nullptr);
    ASSERT_NE(mScene->AddFirehose(other, first, -1), nullptr);
    EXPECT_TRUE(handle.HasConnectorForHose(&firemanHandle));
    // a connector that counts no hose is not in use
    second->mHoseMarker = 0;
    EXPECT_FALSE(handle.HasConnectorForHose(&firemanHandle));
    EXPECT_TRUE(handle.HasConnectorForHose(&otherHandle));
    second->mHoseMarker = 1;
    kit::Vector position(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(handle.GetConnectorPositionForHose(&firemanHandle, position));
    EXPECT_TRUE(position.IsNear(second->GetCommandTargetPosition(fireman, 37, nullptr), 1e-4f));
    kit::Vector otherPosition(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(handle.GetConnectorPositionForHose(&otherHandle, otherPosition));
    EXPECT_TRUE(otherPosition.IsNear(first->GetCommandTargetPosition(other, 37, nullptr), 1e-4f));
    EXPECT_FALSE(position.IsNear(otherPosition, 1.0f));
}

TEST_F(EquipmentTest, HelicopterRopeLoadAndTheFollowedObject)
{
    EVehicle* police = AddVehicle();
    EVFHelicopter* heli = Equip<EVFHelicopter>(police, EVFHelicopter::kTypePolice);
    VehicleObject handle(police);
    EXPECT_EQ(handle.HasRopeLoad(), 0);
    heli->mRopePersonId = 12;
    EXPECT_EQ(handle.HasRopeLoad(), 1);
    heli->mRopePersonId = 0;
    EXPECT_EQ(handle.HasRopeLoad(), 0);

    // following: the action's leader, while the action is the head
    EXPECT_FALSE(handle.GetHeliFollowTarget().IsValid());
    EVehicle* getaway = AddVehicle(kit::Vector(1000.0f, 0.0f, 0.0f));
    ASSERT_NE(police->PushAction<EActionHeliFollow>(0, static_cast<EGenericObject*>(getaway)), nullptr);
    const GameObject followed = handle.GetHeliFollowTarget();
    ASSERT_TRUE(followed.IsValid());
    EXPECT_EQ(followed.GetId(), getaway->GetId());
    // the leader gone: empty
    mScene->RemoveActor(getaway);
    EXPECT_FALSE(handle.GetHeliFollowTarget().IsValid());

    // a rescue helicopter following is not asked
    EVehicle* rescue = AddVehicle();
    Equip<EVFHelicopter>(rescue, EVFHelicopter::kTypeRescue);
    EVehicle* car = AddVehicle(kit::Vector(500.0f, 0.0f, 0.0f));
    ASSERT_NE(rescue->PushAction<EActionHeliFollow>(0, static_cast<EGenericObject*>(car)), nullptr);
    EXPECT_FALSE(VehicleObject(rescue).GetHeliFollowTarget().IsValid());
}

TEST_F(EquipmentTest, TransportersBoatDecontaminationByTheirOwnState)
{
    EVehicle* transporter = AddVehicle();
    transporter->mEquipment = std::make_unique<EVehicleFunction>(transporter, 13);
    EVehicle* lowLoader = AddVehicle();
    lowLoader->mEquipment = std::make_unique<EVehicleFunction>(lowLoader, 101);
    transporter->mRampDown = true;
    lowLoader->mRampDown = true;
    EXPECT_EQ(VehicleObject(transporter).IsBoatTransporterReady(), 1);
    EXPECT_EQ(VehicleObject(transporter).IsLowLoaderReady(), 0);
    EXPECT_EQ(VehicleObject(lowLoader).IsLowLoaderReady(), 1);
    EXPECT_EQ(VehicleObject(lowLoader).IsBoatTransporterReady(), 0);

    EVehicle* pontoonTruck = AddVehicle();
    EVFBoat* boat = Equip<EVFBoat>(pontoonTruck, EVFBoat::kFunctionType);
    EXPECT_EQ(VehicleObject(pontoonTruck).IsBoatFlagSet(), 0);
    boat->mInstalled = true;
    EXPECT_EQ(VehicleObject(pontoonTruck).IsBoatFlagSet(), 1);

    EVehicle* unit = AddVehicle();
    EVFDecontamination* decontamination = Equip<EVFDecontamination>(unit, 5);
    EXPECT_EQ(VehicleObject(unit).IsDecontaminationActive(), 0);
    decontamination->mDeployed = 1;
    EXPECT_EQ(VehicleObject(unit).IsDecontaminationActive(), 1);
}

TEST_F(EquipmentTest, TheGetawayCarsRifleIsTakenOutOutsideNetworkGamesOnly)
{
    EVehicle* car = AddVehicle();
    EVFGetawayCar* getaway = Equip<EVFGetawayCar>(car, EVFGetawayCar::kFunctionType);
    VehicleObject handle(car);
    EVehicle* blocker = AddVehicle(kit::Vector(300.0f, 0.0f, 0.0f));
    const GameObject target(blocker);

    EXPECT_EQ(handle.HasRifle(), 1);
    EXPECT_FALSE(handle.IsRifleOut());
    // the car's prototype has no rifle: nothing to take out
    EXPECT_FALSE(handle.AddRifle());
    handle.TakeOutRifle(&target, 5.0f);
    EXPECT_FALSE(handle.IsRifleOut());

    // with a rifle: not during a network game, then outside one
    getaway->mRifle = new EObject();
    QOR::Game* game = StartGame(3);
    ASSERT_TRUE(IsNetworkGameType(game->GetGameType()));
    handle.TakeOutRifle(&target, 5.0f);
    EXPECT_FALSE(handle.IsRifleOut());
    game->SetGameType(0);
    handle.TakeOutRifle(nullptr, 5.0f);
    EXPECT_FALSE(handle.IsRifleOut());
    handle.TakeOutRifle(&target, 5.0f);
    EXPECT_TRUE(handle.IsRifleOut());
    EXPECT_EQ(getaway->GetShotTarget(), blocker);
    EXPECT_FLOAT_EQ(getaway->mShotStrength, 5.0f);

    // the flag
    EXPECT_EQ(handle.GetGetawayFlag(), 0);
    EXPECT_TRUE(handle.SetGetawayFlag(1));
    EXPECT_EQ(handle.GetGetawayFlag(), 1);
    EXPECT_TRUE(handle.SetGetawayFlag(0));
    EXPECT_EQ(handle.GetGetawayFlag(), 0);
}

} // namespace
