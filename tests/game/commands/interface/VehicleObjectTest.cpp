// The vehicle handle: which handles see a vehicle, the department ranges,
// the defect timer's floor, the siren name, passengers and transported
// persons as lists, the enclosed person, the waiting-point searches and the
// bridge install point search; the equipment by function type: the ladder's
// flags, the connectors, the landing test on a car, the transport
// helicopter's twelve places and the crane's top reach.
#include "game/commands/interface/VehicleObject.h"
#include "HandleTestFixture.h"

#include "game/map/EWaitingPoint.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVFTransEvac.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicleFunction.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/SceneGrid.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

using handletest::HandleTest;

// The waiting-point searches need points with known kinds, radii and states, so this fixture adds
// a helper for them to the handle tests' scene. The equipment tests further down need no points
// and use the base fixture directly.
class VehicleHandleTest : public HandleTest
{
protected:
    // The direction is fixed to +x, so a spot computed from a point can differ from its centre
    // only in x. The scene creates the point, and the tests never delete it.
    EWaitingPoint* AddWaitingPoint(int32_t kind, const kit::Vector& at, float radius, float catchment,
                                   bool active = true)
    {
        auto* point = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
        point->mKind = kind;
        point->mActive = active;
        point->mPosition = at;
        point->mDirection = kit::Vector(1.0f, 0.0f, 0.0f);
        point->mRadius = radius;
        point->mCatchmentRadius = catchment;
        // The fields are written directly, so Refresh comes last and works from the final position
        // and radii.
        point->Refresh();
        return point;
    }
};

TEST_F(VehicleHandleTest, VehicleHandleSeesOnlyVehicles)
{
    EPerson* person = AddPerson(kPersonRoleCivilian);
    // The person is a real object of the wrong type. The handle then answers like one without a
    // vehicle, and those answers are not uniformly false: IsCivil is true, the function type is 0
    // and the passenger list is empty.
    VehicleObject fromPerson{GameObject(person)};
    EXPECT_FALSE(fromPerson.IsValid());
    EXPECT_TRUE(fromPerson.IsCivil());
    EXPECT_EQ(fromPerson.GetFunctionType(), 0);
    EXPECT_EQ(fromPerson.GetPassengers().GetCount(), 0);
    EXPECT_FALSE(fromPerson.GetOwnFireObject().IsValid());

    EVehicle* vehicle = AddVehicle();
    EXPECT_TRUE(VehicleObject(GameObject(vehicle)).IsValid());
    EXPECT_TRUE(VehicleObject(ObjectHandle(vehicle)).IsValid());
    // a vehicle seen as a person
    EXPECT_FALSE(PersonObject(ObjectHandle(vehicle)).IsValid());
    VehicleObject set;
    // The type check holds for the setter as well as for the constructors: a person passed here
    // leaves the vehicle pointer null.
    set.SetVehicle(person);
    EXPECT_EQ(set.GetVehicle(), nullptr);
}

TEST_F(VehicleHandleTest, DepartmentsByFunctionTypeRange)
{
    EVehicle* vehicle = AddVehicle();
    VehicleObject handle(vehicle);
    struct Case
    {
        int32_t type;
        bool fire;
        bool police;
        bool medical;
        bool technical;
    };
    // The rows sit on both sides of the range borders: 4 is technical and 5 fire brigade, 13 fire
    // brigade and 14 police, 19 police and 20 medical, 24 medical and 25 nothing. Above these, 100
    // and 102 are technical while 103 is not, and 200, 300 and 400 each belong to one department.
    // A type can belong to no department, so callers cannot rely on one of the four answers being
    // true.
    const Case cases[] = {
        {1, false, false, false, true},    {4, false, false, false, true},
        {5, true, false, false, false},    {13, true, false, false, false},
        {14, false, true, false, false},   {19, false, true, false, false},
        {20, false, false, true, false},   {24, false, false, true, false},
        {25, false, false, false, false},  {100, false, false, false, true},
        {102, false, false, false, true},  {103, false, false, false, false},
        {200, true, false, false, false},  {300, false, true, false, false},
        {301, false, false, false, false}, {303, false, false, false, false},
        {400, false, false, true, false},  {411, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        handle.SetFunctionType(c.type);
        // One vehicle serves all rows, so a type that was not stored would leave the previous
        // row's type in place and make the four answers below meaningless.
        ASSERT_EQ(handle.GetFunctionType(), c.type);
        EXPECT_EQ(handle.IsFireBrigadeVehicle(), c.fire);
        EXPECT_EQ(handle.IsPoliceVehicle(), c.police);
        EXPECT_EQ(handle.IsMedicalVehicle(), c.medical);
        EXPECT_EQ(handle.IsTechnicalVehicle(), c.technical);
    }
    VehicleObject empty;
    EXPECT_FALSE(empty.IsPoliceVehicle());
}

TEST_F(VehicleHandleTest, DefectTimerScaleHasAFloorAndSirenNamesWiden)
{
    EVehicle* vehicle = AddVehicle();
    VehicleObject handle(vehicle);
    // Zero and negative values are raised to 0.01, 0.01 itself passes, and 2.5 is stored
    // unchanged. Only the first entry names std::pair: the element type of the list is deduced
    // from it, so it cannot be written as bare braces like the rest.
    for (const auto& [given, stored] : {std::pair{0.0f, 0.01f}, {-3.0f, 0.01f}, {0.01f, 0.01f}, {2.5f, 2.5f}})
    {
        handle.SetDefectTimerScale(given);
        EXPECT_FLOAT_EQ(vehicle->mSmoke, stored) << given;
    }
    handle.SetSirenSound("mod:Audio/FX/Sirens/fast.wav");
    EXPECT_EQ(vehicle->mSirenSoundFile, BLWString(u"mod:Audio/FX/Sirens/fast.wav"));
    // A null name is accepted and clears the siren set just before, instead of keeping it.
    handle.SetSirenSound(nullptr);
    EXPECT_TRUE(vehicle->mSirenSoundFile.IsEmpty());
    // The path name goes the other way from the siren: a wide string in the vehicle, read as
    // narrow text through the handle.
    vehicle->mStandardPath = BLWString(u"Route_North");
    EXPECT_EQ(std::string(handle.GetPathName().GetText()), "Route_North");
}

TEST_F(VehicleHandleTest, PassengersAsListsWithEmptyHandlesForVanishedPersons)
{
    EVehicle* vehicle = AddVehicle();
    VehicleObject handle(vehicle);
    handle.SetNumSeats(3, true);
    // Only the driver carries the repair equipment, so HasRepairer depends on him alone and must
    // turn false once he is gone.
    EPerson* driver = AddPerson(kPersonRoleSquad, {"Repair"});
    EPerson* crew = AddPerson(kPersonRoleSquad);
    PersonObject driverHandle(driver);
    PersonObject crewHandle(crew);
    ASSERT_TRUE(handle.AddPassenger(&driverHandle));
    ASSERT_TRUE(handle.AddPassenger(&crewHandle));
    EXPECT_EQ(handle.GetNumPassengers(), 2);
    EXPECT_EQ(handle.GetFreeSeats(), 1);
    EXPECT_TRUE(handle.HasRepairer());

    // the scene loses the driver while the seat still names him
    const int32_t driverId = driver->GetId();
    // After this the driver's pointer is not used again; the seat is examined only through the
    // handle.
    mScene->RemoveActor(driver);
    // A vanished person keeps his place in the list: the count stays 2, index 0 holds a handle
    // that is not valid, and the crew member stays at index 1. Code that walks the list must
    // therefore test each handle with IsValid, since a non-null entry does not promise a person.
    const ObjectList<PersonObject> passengers = handle.GetPassengers();
    ASSERT_EQ(passengers.GetCount(), 2);
    ASSERT_NE(passengers.GetAt(0), nullptr);
    EXPECT_FALSE(passengers.GetAt(0)->IsValid());
    EXPECT_NE(driverId, 0);
    ASSERT_NE(passengers.GetAt(1), nullptr);
    EXPECT_EQ(passengers.GetAt(1)->GetPerson(), crew);
    EXPECT_FALSE(handle.HasRepairer());

    // an invalid person handle is refused
    PersonObject stale(driverHandle);
    // The copied handle was valid when the driver boarded and is not valid now that he has left
    // the scene. Three seats were set and two are listed, so the refusal is not for want of room.
    EXPECT_FALSE(handle.AddPassenger(&stale));
    EXPECT_FALSE(handle.AddPassenger(nullptr));
    EXPECT_TRUE(handle.RemovePassenger(&crewHandle));
}

TEST_F(VehicleHandleTest, TransportedPersonsAsList)
{
    EVehicle* vehicle = AddVehicle();
    VehicleObject handle(vehicle);
    // Transport places are counted apart from seats: with two places and one person loaded, one
    // remains free.
    handle.SetNumTransportPlaces(2, true);
    EPerson* injured = AddPerson(kPersonRoleCivilian);
    PersonObject injuredHandle(injured);
    ASSERT_TRUE(handle.AddTransported(&injuredHandle));
    EXPECT_EQ(handle.GetNumTransported(), 1);
    EXPECT_EQ(handle.GetFreeTransportPlaces(), 1);
    const ObjectList<PersonObject> transported = handle.GetTransported();
    ASSERT_EQ(transported.GetCount(), 1);
    EXPECT_EQ(transported.GetAt(0)->GetPerson(), injured);
}

TEST_F(VehicleHandleTest, EncloseInjuredPersonOnceAndOnlyForAKnownName)
{
    EVehicle* vehicle = AddVehicle();
    VehicleObject handle(vehicle);
    // An unknown name must fail without a trace: neither the flag nor the enclosed state may be
    // set.
    EXPECT_FALSE(handle.EncloseInjuredPerson("Nobody"));
    EXPECT_FALSE(vehicle->HasFlags(EVehicle::kPersonEnclosedFlag));
    EXPECT_FALSE(handle.HasEnclosedPerson());

    EPerson* first = AddPerson(kPersonRoleCivilian);
    first->SetName(BLWString(u"Trapped"));
    EPerson* second = AddPerson(kPersonRoleCivilian);
    // The two names differ from each other and from the name asked for only in case, so the lookup
    // has to ignore case to find them.
    second->SetName(BLWString(u"TRAPPED"));
    EXPECT_TRUE(handle.EncloseInjuredPerson("trapped"));
    EXPECT_TRUE(handle.HasEnclosedPerson());
    // One call takes in every person with the matching name, not just the first one found. Each
    // ends up hidden and with a life state above 0.
    for (EPerson* person : {first, second})
    {
        EXPECT_GT(person->mLifeState, 0);
        EXPECT_TRUE(person->IsHidden());
    }
    // a second time while one is enclosed
    EXPECT_FALSE(handle.EncloseInjuredPerson("trapped"));
    EXPECT_TRUE(handle.ReleaseEnclosedPerson());
    EXPECT_FALSE(handle.HasEnclosedPerson());
    // Releasing also has to empty the stored name, not only drop the enclosed state.
    EXPECT_TRUE(vehicle->mDriverName.IsEmpty());
    // Releasing when nobody is enclosed still succeeds. False is the answer of a handle without a
    // vehicle, as the next line shows.
    EXPECT_TRUE(handle.ReleaseEnclosedPerson());
    EXPECT_FALSE(VehicleObject().ReleaseEnclosedPerson());
}

TEST_F(VehicleHandleTest, WaitingPointSearchTakesTheNearestQualifyingPoint)
{
    // The vehicle stands far outside all catchments below, so a hit proves that the search starts
    // from the position passed in and not from the vehicle.
    VehicleObject handle(AddVehicle(kit::Vector(1000.0f, 1000.0f, 0.0f)));
    const kit::Vector origin(0.0f, 0.0f, 0.0f);
    AddWaitingPoint(7, kit::Vector(100.0f, 0.0f, 0.0f), 10.0f, 150.0f);
    // Both this point and the one before cover the origin with their catchment of 150. Their
    // distances are 80 and 100, so this one wins although it was added later.
    EWaitingPoint* nearer = AddWaitingPoint(7, kit::Vector(0.0f, 80.0f, 0.0f), 10.0f, 150.0f);
    AddWaitingPoint(7, kit::Vector(0.0f, 50.0f, 0.0f), 10.0f, 40.0f);         // catchment too small
    AddWaitingPoint(7, kit::Vector(0.0f, 20.0f, 0.0f), 10.0f, 150.0f, false); // inactive
    AddWaitingPoint(6, kit::Vector(0.0f, 10.0f, 0.0f), 10.0f, 150.0f);        // other kind

    // The position is both input and output: the search starts from it and, on success, overwrites
    // it with the spot to drive to.
    kit::Vector position = origin;
    // False selects kind 7 here, which is why the kind 6 point only 10 away is passed over. The
    // spot is (0, 80) + (1, 0) x 10 x 2 = (20, 80).
    EXPECT_EQ(handle.FindWaitingPoint(false, position, 2.0f), nearer->GetId());
    // the spot: position + direction x radius x factor
    EXPECT_TRUE(position.IsNear(kit::Vector(20.0f, 80.0f, 0.0f), 1e-4f));

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // The overload with separate coordinates also reads and writes them. With factor 0 the spot is
    // the centre of the point, so y becomes 80.
    EXPECT_EQ(handle.FindWaitingPoint(false, &x, &y, &z, 0.0f), nearer->GetId());
    EXPECT_FLOAT_EQ(y, 80.0f);

    // No catchment reaches this far. The result is -1 and the position must stay exactly as it
    // was, hence the tolerance of zero.
    kit::Vector far(5000.0f, 5000.0f, 0.0f);
    EXPECT_EQ(handle.FindWaitingPoint(false, far, 1.0f), -1);
    EXPECT_TRUE(far.IsNear(kit::Vector(5000.0f, 5000.0f, 0.0f), 0.0f));
}

TEST_F(VehicleHandleTest, NearestWaitingPointPrefersKindSixOnATie)
{
    VehicleObject handle(AddVehicle(kit::Vector(1000.0f, 1000.0f, 0.0f)));
    // Both points are 50 away. The kind 7 point is added first, so the order of creation cannot be
    // what lets kind 6 win.
    AddWaitingPoint(7, kit::Vector(50.0f, 0.0f, 0.0f), 10.0f, 100.0f);
    AddWaitingPoint(6, kit::Vector(0.0f, 50.0f, 0.0f), 10.0f, 100.0f);
    kit::Vector position(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(handle.FindNearestWaitingPoint(position, 0.0f));
    EXPECT_TRUE(position.IsNear(kit::Vector(0.0f, 50.0f, 0.0f), 1e-4f));

    kit::Vector nothing(5000.0f, 5000.0f, 0.0f);
    EXPECT_FALSE(handle.FindNearestWaitingPoint(nothing, 0.0f));
    // The position was moved to (0, 50) by the successful search above and now lies right on a
    // point, so this false comes from the empty handle alone.
    EXPECT_FALSE(VehicleObject().FindNearestWaitingPoint(position, 0.0f));
}

TEST_F(VehicleHandleTest, WaitingPointAtVehicleTakesTheFirstInGridOrder)
{
    EVehicle* vehicle = AddVehicle(kit::Vector(0.0f, 0.0f, 0.0f));
    VehicleObject handle(vehicle);
    // Here the point's own radius decides and not the catchment: the vehicle is 30 away, outside
    // the radius of 20, although the catchment of 500 covers it.
    AddWaitingPoint(6, kit::Vector(30.0f, 0.0f, 0.0f), 20.0f, 500.0f); // radius too small
    EWaitingPoint* far = AddWaitingPoint(6, kit::Vector(90.0f, 0.0f, 0.0f), 100.0f, 100.0f);
    EWaitingPoint* near = AddWaitingPoint(6, kit::Vector(10.0f, 0.0f, 0.0f), 100.0f, 100.0f);

    // Both remaining points qualify, at 90 and 10 within a radius of 100, and the nearer one has
    // no priority. Which comes first depends on the grid, so the expected identifier is read from
    // the grid's own results rather than written down.
    ASSERT_TRUE(mScene->GetGrid().CollectActorsNearActor(vehicle, 0.0f, kActorWaitingPoint));
    int32_t firstQualifying = -1;
    for (EActor* actor : mScene->GetGrid().GetResults())
        if (actor == far || actor == near)
        {
            firstQualifying = actor->GetId();
            break;
        }
    kit::Vector spot;
    EXPECT_EQ(handle.FindWaitingPointAtVehicle(true, spot, 0.0f), firstQualifying);
    // True selected kind 6 above. False asks for the other kind, and no such point was placed.
    EXPECT_EQ(handle.FindWaitingPointAtVehicle(false, spot, 0.0f), -1);
}

TEST_F(VehicleHandleTest, BridgeInstallPointWithinItsRadiusInIdentifierOrder)
{
    VehicleObject handle(AddVehicle());
    // This point is created first and marked as installed. The search has to skip it and return
    // the second one.
    auto* installed = static_cast<EBridgeInstallPoint*>(mScene->CreateBridgeInstallPoint());
    installed->MarkInstalled();
    auto* point = static_cast<EBridgeInstallPoint*>(mScene->CreateBridgeInstallPoint());
    const kit::Vector endA = point->GetEndA();
    const float radius = point->GetMarkerRadius();
    ASSERT_GT(radius, 0.0f);

    kit::Vector onTheEdge(endA.x + radius, endA.y, endA.z);
    EXPECT_EQ(handle.FindBridgeInstallPoint(onTheEdge), -1); // strictly inside only
    // Half the radius from end A is inside, while the full radius just above was not. On success
    // the position is replaced by the standing place for end A, so it serves as input and output
    // as in the waiting-point searches.
    kit::Vector inside(endA.x + radius * 0.5f, endA.y, endA.z);
    EXPECT_EQ(handle.FindBridgeInstallPoint(inside), point->GetId());
    const kit::Vector stand =
        point->GetCommandTargetPosition(handle.GetVehicle(), EBridgeInstallPoint::kPurposeEndA, nullptr);
    EXPECT_TRUE(inside.IsNear(stand, 1e-4f));
}

// ---- Equipment

TEST_F(HandleTest, EquipmentRowsAnswerOnlyForTheirFunctionType)
{
    EVehicle* car = AddVehicle();
    const VehicleObject carHandle(car);
    // no function, then a plain function of another type
    for (int32_t type : {0, 8})
    {
        SCOPED_TRACE(type);
        // The pass with 0 leaves the car without equipment and has to come first, because the pass
        // with 8 installs a function that is not removed again.
        if (type != 0)
            car->mEquipment = std::make_unique<EVehicleFunction>(car, type);
        // The two overloads report a missing landing value differently: -1 for the vector form and
        // 0 for the form with three coordinates. Callers must not treat them as interchangeable.
        EXPECT_FLOAT_EQ(carHandle.GetLandingValue(nullptr, kit::Vector(0.0f, 0.0f, 0.0f)), -1.0f);
        EXPECT_FLOAT_EQ(carHandle.GetLandingValue(nullptr, 0.0f, 0.0f, 0.0f), 0.0f);
        EXPECT_EQ(carHandle.IsDeployed(), 0);
        EXPECT_EQ(carHandle.IsLanded(), 0);
        EXPECT_EQ(carHandle.IsBasketRaised(), 0);
        // Without a ladder there is no basket, and the answer is false rather than true.
        // IsBasketEmpty thus also implies that a ladder is present.
        EXPECT_FALSE(carHandle.IsBasketEmpty());
        EXPECT_EQ(carHandle.GetLadderTargetId(), -1);
        EXPECT_FALSE(carHandle.HasUnusedConnector());
        EXPECT_EQ(carHandle.CountUsedConnectors(), 0);
        EXPECT_FALSE(carHandle.IsTransEvacLoaded());
    }
    // the invalid values of an empty handle
    const VehicleObject empty;
    EXPECT_FLOAT_EQ(empty.GetLandingValue(nullptr, kit::Vector(0.0f, 0.0f, 0.0f)), -1.0f);
    EXPECT_FLOAT_EQ(empty.GetLandingValue(nullptr, 0.0f, 0.0f, 0.0f), 0.0f);
}

TEST_F(HandleTest, LadderFlagsComeFromTheTurntableLadder)
{
    EVehicle* truck = AddVehicle();
    auto ladder = std::make_unique<EVFTurntableLadder>(truck, EVFTurntableLadder::kFunctionType);
    // Ownership moves to the truck on the next line. The raw pointer stays usable only as long as
    // the truck keeps this equipment.
    EVFTurntableLadder* raw = ladder.get();
    truck->mEquipment = std::move(ladder);
    const VehicleObject handle(truck);
    EXPECT_EQ(handle.IsDeployed(), 0);
    EXPECT_TRUE(handle.IsBasketEmpty());
    // The handle was made before these writes and must show them, so it reads the ladder at each
    // call and keeps no copy of its state.
    raw->mInstalled = 1;
    raw->mBasketUp = 1;
    raw->mBasketMoving = 1;
    raw->mUsingCannon = 1;
    raw->mBasketPersonId = 12;
    raw->mTargetId = 34;
    EXPECT_EQ(handle.IsDeployed(), 1);
    EXPECT_EQ(handle.IsBasketRaised(), 1);
    EXPECT_EQ(handle.IsBasketMoving(), 1);
    EXPECT_EQ(handle.IsLadderCannonInUse(), 1);
    EXPECT_FALSE(handle.IsBasketEmpty());
    EXPECT_EQ(handle.GetLadderTargetId(), 34);
    // crane operations on a ladder truck: the ladder is not read as a
    // crane; the top reach answers false as for every vehicle
    const GameObject target(AddObject(kit::Vector(100.0f, 0.0f, 0.0f)));
    EXPECT_EQ(handle.IsCraneReady(), 0);
    EXPECT_FALSE(handle.CanCraneReachTop(&target));
    EXPECT_EQ(handle.IsSpotlightOn(), 0);
}

TEST_F(HandleTest, AConnectorVehicleIsDeployedWithOneConnectorInUse)
{
    EVehicle* distributor = AddVehicle();
    auto connectors = std::make_unique<EVFHoseConnectors>(distributor, 200);
    EVFHoseConnectors* raw = connectors.get();
    distributor->mEquipment = std::move(connectors);
    EObject* first = AddObject(kit::Vector(60.0f, 0.0f, 0.0f));
    EObject* second = AddObject(kit::Vector(-60.0f, 0.0f, 0.0f));
    // Slot 1 stays empty between two filled slots. The object in slot 2 is the first to be marked
    // below, so counting has to go on past an empty slot to find it.
    raw->mConnectorRefs[0] = first->GetId();
    raw->mConnectorRefs[2] = second->GetId();
    const VehicleObject handle(distributor);
    EXPECT_EQ(handle.IsDeployed(), 0);
    EXPECT_TRUE(handle.HasUnusedConnector());
    EXPECT_EQ(handle.CountUsedConnectors(), 0);

    // A connector counts as used through the marker of the object it refers to, not through the
    // reference itself. One marked object out of two gives a count of 1, makes the vehicle
    // deployed and still leaves one unused.
    second->mHoseMarker = 1;
    EXPECT_EQ(handle.IsDeployed(), 1);
    EXPECT_EQ(handle.CountUsedConnectors(), 1);
    EXPECT_TRUE(handle.HasUnusedConnector());
    first->mHoseMarker = 1;
    EXPECT_EQ(handle.CountUsedConnectors(), 2);
    // the empty slots are no unused connectors
    EXPECT_FALSE(handle.HasUnusedConnector());
}

TEST_F(HandleTest, TheTransportHelicopterTakesTwelvePersons)
{
    EVehicle* transporter = AddVehicle();
    transporter->mEquipment = std::make_unique<EVFTransEvac>(transporter, EVFTransEvac::kType);
    VehicleObject handle(transporter);
    // The loaded state is checked only with nobody aboard and with all twelve; the steps between
    // are not pinned down here.
    EXPECT_FALSE(handle.IsTransEvacLoaded());
    EXPECT_FALSE(handle.LoadIntoTransEvac(nullptr));
    for (int32_t n = 0; n < 12; ++n)
    {
        EPerson* person = AddPerson(kPersonRoleCivilian);
        const PersonObject personHandle(person);
        EXPECT_TRUE(handle.LoadIntoTransEvac(&personHandle)) << n;
        EXPECT_TRUE(person->IsHidden());
    }
    EXPECT_TRUE(handle.IsTransEvacLoaded());
    EPerson* thirteenth = AddPerson(kPersonRoleCivilian);
    const PersonObject last(thirteenth);
    EXPECT_FALSE(handle.LoadIntoTransEvac(&last));
    // A refused person must stay visible. If the room were checked only after hiding, the
    // thirteenth would vanish without being aboard.
    EXPECT_FALSE(thirteenth->IsHidden());
}

} // namespace
