// The vehicle's placement (drones hovering over land and water, tilt on a
// slope), its use positions for every command kind with and without doors,
// objects, equipment and connectors, the entry from the start entry point,
// the return to base, path assignment of a wreck, the standard path's
// terrain class and the maximum speed.

#include "../actions/OrderLegTestActions.h"
#include "../world/WorldTestGround.h"
#include "VehiclePartsFixture.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/actions/EActionUnitArrived.h"
#include "game/actions/EScriptActions.h"
#include "game/map/ELiquid.h"
#include "game/map/EPath.h"
#include "game/map/EStartEntryPoint.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "ge_baselib/BLMath.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

using kit::Vector;
using vehicleparts::DoorSpec;

// Tolerance for each component of a position or direction, in world units.
constexpr float kEps = 1e-3f;

// Crew doors on either side at the front, a load door at the back.
std::vector<DoorSpec> CrewAndLoadDoors()
{
    // Type 1 is a crew door and type 3 a load door. The command kinds in the tests below have
    // their own numbers: kind 1 looks for type 1, while kinds 2, 3 and 5 look for type 3.
    return {
        {.id = 11, .type = 1, .name = u"LeftDoor", .position = Vector(100.0f, 100.0f, 0.0f)},
        {.id = 12, .type = 1, .name = u"RightDoor", .position = Vector(100.0f, -100.0f, 0.0f)},
        {.id = 13, .type = 3, .name = u"RearDoor", .position = Vector(-200.0f, 0.0f, 0.0f)},
    };
}

// Compares each axis on its own, so a failure shows which one is off. A mismatch does not stop the
// test.
void ExpectNear(const Vector& actual, const Vector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

// A rotation about the z axis. A quarter turn takes the local x axis to world y and the local y
// axis to world -x, which the turned cases below use for their expected values.
kit::Matrix3 Heading(float degrees)
{
    kit::Matrix3 rotation;
    MakeRotationZDegrees(degrees, rotation);
    return rotation;
}

// Lets a test choose whether arriving helicopters land, by setting the field before the vehicle
// starts.
class LandingMission : public EMission
{
public:
    bool LandArrivingHelicopters() override { return land; }
    bool land = true;
};

class VehiclePlacementTest : public VehiclePartsTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the action registry is dereferenced below and must
        // exist by then.
        VehiclePartsTest::SetUp();
        ERouteFinder::Create();
        ordertest::RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());
    }
    void TearDown() override
    {
        // Undoes the setup from the outside in: the mission and the scene's actors go while the
        // route finder still exists, and the base fixture goes last.
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        mScene->Clear();
        ERouteFinder::Destroy();
        ClearGround();
        VehiclePartsTest::TearDown();
    }

    // A plain object or a person standing at the point, registered.
    template <typename T>
    T* UnitAt(const Vector& at)
    {
        auto* unit = new T();
        // The scene answers with the actor it took in, so a different result means that the unit
        // was not registered.
        EXPECT_EQ(mScene->AddActor(unit, false), unit);
        unit->SetTransformRaw(at, kit::Matrix3());
        unit->ResetBoundingBox();
        // The box is 40 by 40 and 180 high, standing on the point, so the unit's centre lies above
        // the ground and not at z = 0. Tests that work with the centre must keep this height in
        // mind.
        unit->ExtendBoundingBox(Vector(at.x - 20.0f, at.y - 20.0f, at.z),
                                Vector(at.x + 20.0f, at.y + 20.0f, at.z + 180.0f));
        return unit;
    }

    // The class names of the vehicle's queued actions, head first.
    static std::vector<std::string> Queue(const EGenericObject& object)
    {
        std::vector<std::string> names;
        // The action list is only reached through a non-const object. The cast is harmless here
        // because the names are merely read.
        EGenericObject& mutableObject = const_cast<EGenericObject&>(object);
        for (int32_t k = 0; k < object.GetActionCount(); ++k)
            names.emplace_back(mutableObject.GetActionList().GetAt(k)->GetClassName());
        return names;
    }
    template <typename T>
    static T* ActionAt(EGenericObject& object, int32_t index)
    {
        // The cast is unchecked, so index and type must match the queue. The tests assert the
        // queue's names or its length before they call this.
        return static_cast<T*>(object.GetActionList().GetAt(index));
    }

    EStartEntryPoint* EntryPoint(const Vector& at, const Vector& direction)
    {
        // The scene makes the point, which gives it the id that a vehicle stores in
        // mStartObjectId.
        auto* point = static_cast<EStartEntryPoint*>(mScene->CreateStartEntryPoint());
        point->mPosition = at;
        point->SetDirection(direction);
        return point;
    }
};

// ---- Placement ----

TEST_F(VehiclePlacementTest, DronesHoverAboveTheSurfaceAndOverWater)
{
    InstallFlatGround(0.0f);
    // The grid takes its heights from the ground by tracing, so this has to follow every change of
    // the ground and come before anything is placed on it.
    mScene->GetGrid().RetraceAll();
    // a lake whose surface lies at 500 round the origin
    ELiquid lake;
    lake.SetUpdateHeight(true);
    for (const auto& [x, y] :
         {std::pair{-300.0f, -300.0f}, {300.0f, -300.0f}, {300.0f, 300.0f}, {-300.0f, 300.0f}})
        lake.GetPolygon().AddPoint(x, y, 490.0f, false);
    lake.ExtendBoundingBox(-300, -300, 490);
    lake.ExtendBoundingBox(300, 300, 490);
    mScene->GetGrid().InsertActor(&lake);
    // The water height is asked from the grid and used in the expected values. The check that
    // follows makes sure that the lake was found and not the ground at 0.
    const float water = mScene->GetGrid().GetSurfaceHeight(Vector(0, 0, 600));
    ASSERT_GT(water, 400.0f);

    struct Case
    {
        int32_t type;
        float x;
        float expected;
    };
    // Type 303 hovers 400 above the surface and type 411 1000 above it. At x = 3000 the drone is
    // far outside the lake, which ends at 300, so the ground at 0 counts.
    for (const Case& c : {Case{303, 0.0f, water + 400.0f}, Case{411, 0.0f, water + 1000.0f},
                          Case{303, 3000.0f, 400.0f}, Case{411, 3000.0f, 1000.0f}})
    {
        SCOPED_TRACE(c.type);
        EVehicle* drone = MakeVehicle(MakeVehiclePrototype(c.type, {}), Vector(c.x, 0, 0));
        // PlaceCustom does its work only in this placement mode. In the free mode it leaves
        // position and rotation alone, as the slope test shows.
        drone->SetPlacement(EGenericObject::kPlacementCustom);
        // The starting height of 50 must be replaced and not added to: over land type 303 ends at
        // 400, not at 450.
        Vector position(c.x, 0.0f, 50.0f);
        const kit::Matrix3 turned = Heading(30.0f);
        kit::Matrix3 rotation = turned;
        drone->PlaceCustom(position, rotation);
        EXPECT_NEAR(position.z, c.expected, 0.05f);
        EXPECT_FLOAT_EQ(position.x, c.x);
        // the rotation stays
        for (int k = 0; k < 9; ++k)
            EXPECT_FLOAT_EQ(rotation.m[k], turned.m[k]);
    }
    // The lake lives on the stack, so the grid must let go of it before the test returns.
    mScene->GetGrid().RemoveActor(&lake, true);
}

TEST_F(VehiclePlacementTest, AVehicleTiltsToTheSlopeUnderIt)
{
    // the ground rises by 0.1 per unit in x
    InstallGround(2, 2, 16384.0f, -8192.0f, -8192.0f, {-819.2f, 819.2f, -819.2f, 819.2f});
    mScene->GetGrid().RetraceAll();
    // The corner heights go from -819.2 to 819.2 over 16384 units, and 1638.4 / 16384 = 0.1. The
    // surface z = 0.1 x has the normal (-0.1, 0, 1) before it is brought to length 1.
    const Vector normal = Vector(-0.1f, 0.0f, 1.0f).Normalized();

    EVehicle* truck = MakeVehicle(MakeVehiclePrototype(4, {}), Vector(1000, 0, 0));
    truck->SetPlacement(EGenericObject::kPlacementCustom);
    // Facing uphill, along the slope and at an angle downhill, so that both pitch and roll are
    // needed.
    for (float heading : {0.0f, 90.0f, 210.0f})
    {
        SCOPED_TRACE(heading);
        Vector position(1000.0f, 0.0f, 0.0f);
        kit::Matrix3 rotation = Heading(heading);
        truck->PlaceCustom(position, rotation);
        // the body's up axis is the slope's normal; x and y stay
        ExpectNear(rotation.Column(2), normal);
        // At x = 1000 the ground lies at 0.1 x 1000 = 100.
        EXPECT_NEAR(position.z, 100.0f, 0.05f);
        EXPECT_FLOAT_EQ(position.x, 1000.0f);
        // the heading is kept in the ground plane, the axes stay square
        const Vector forward = rotation.Column(0);
        // Sending the expected heading through atan2 too brings both sides into the same range:
        // 210 degrees becomes -150 on either side.
        EXPECT_NEAR(std::atan2(forward.y, forward.x),
                    std::atan2(std::sin(heading * kit::kDegToRad), std::cos(heading * kit::kDegToRad)),
                    1e-3f);
        EXPECT_NEAR(forward.Dot(rotation.Column(1)), 0.0f, 1e-4f);
        EXPECT_NEAR(forward.Dot(rotation.Column(2)), 0.0f, 1e-4f);
    }
    // facing uphill the nose rises
    Vector position(1000.0f, 0.0f, 0.0f);
    kit::Matrix3 rotation;
    truck->PlaceCustom(position, rotation);
    // The forward axis rises by 0.1 / sqrt(1.01), about 0.0995, just above the limit of 0.09.
    EXPECT_GT(rotation.Column(0).z, 0.09f);

    // placement mode 0 places nothing
    truck->SetPlacement(EGenericObject::kPlacementFree);
    // A height of 7 lies well below the ground at 100, so any placing would show.
    Vector free(1000.0f, 0.0f, 7.0f);
    kit::Matrix3 level;
    truck->PlaceCustom(free, level);
    EXPECT_FLOAT_EQ(free.z, 7.0f);
    EXPECT_FLOAT_EQ(level.Column(2).z, 1.0f);
}

// ---- Use positions ----

TEST_F(VehiclePlacementTest, DoorKindsStandAtTheDoorOfTheirType)
{
    EVehicle* truck = MakeVehicle(MakeVehiclePrototype(4, CrewAndLoadDoors()), Vector(500, 0, 0));
    // Stands beside the right door at (600, -100). The left door comes first in the list, so
    // choosing the right one proves that distance decides.
    EObject* right = UnitAt<EObject>(Vector(600, -300, 0));
    // With a unit, the distance from the door is its radius plus a tenth and another 20, instead
    // of the fixed 50 or 80 used without one.
    const float d = right->GetRadius2D() * 1.1f + 20.0f;
    // the door model is 4 wide in y: its middle lies 2 out
    struct Case
    {
        const char* what;
        int32_t kind;
        EActor* unit;
        Vector expected;
    };
    // Each expected point is the vehicle's place plus the door's place, then the distance along x
    // and 2 in y. For the crew door that is 500 + 100 + 50 = 650 and 100 + 2 = 102.
    const Case cases[] = {
        // without a unit: the first door of the type, 50 out
        {"crew door", 1, nullptr, Vector(500 + 100 + 50, 100 + 2, 0)},
        {"load door", 2, nullptr, Vector(500 - 200 + 50, 2, 0)},
        {"load door further out", 3, nullptr, Vector(500 - 200 + 80, 2, 0)},
        {"load door again", 5, nullptr, Vector(500 - 200 + 50, 2, 0)},
        // a unit takes the crew door nearest to it
        {"nearest crew door", 1, right, Vector(500 + 100 + d, -100 + 2, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Vector direction;
        ExpectNear(truck->GetCommandTargetPosition(c.unit, c.kind, &direction), c.expected);
        // The direction is at right angles to the offset: the unit stands off along x and the
        // answer points along y.
        ExpectNear(direction, Vector(0, 1, 0));
    }

    // turned a quarter, the door's offset turns with the vehicle
    EVehicle* turned =
        MakeVehicle(MakeVehiclePrototype(4, CrewAndLoadDoors()), Vector(-2000, 0, 0), Heading(90.0f));
    // The load door with its distance is (-150, 2) in the vehicle's own axes. A quarter turn makes
    // it (-2, -150), which is then added to the vehicle's place.
    ExpectNear(turned->GetCommandTargetPosition(nullptr, 2, nullptr), Vector(-2000 - 2, -200 + 50, 0));
}

TEST_F(VehiclePlacementTest, MissingDoorsFallBackToTheSecondDoorAndThenTheGenericAnswer)
{
    // Stands away from the vehicle in y only, so the distance found along x comes from the door's
    // axis and not from the unit's side.
    EObject* unit = UnitAt<EObject>(Vector(500, 400, 0));
    // no crew door: kind 1 answers as kind 4, the second entry door
    EVehicle* van = MakeVehicle(
        MakeVehiclePrototype(4, {{.id = 21, .type = 2, .name = u"Side", .position = Vector(0, 150, 0)}}),
        Vector(500, 0, 0));
    const float d = unit->GetRadius2D() * 1.1f + 20.0f;
    // The only door is of type 2, at y = 150 with its middle 2 further out. Kinds 1 and 4 must
    // therefore give the same point.
    ExpectNear(van->GetCommandTargetPosition(unit, 1, nullptr), Vector(500 + d, 152, 0));
    ExpectNear(van->GetCommandTargetPosition(unit, 4, nullptr), Vector(500 + d, 152, 0));
    // no load door: the generic answer
    ExpectNear(van->GetCommandTargetPosition(unit, 2, nullptr),
               van->EGenericObject::GetCommandTargetPosition(unit, 2, nullptr));

    // no doors at all
    EVehicle* bare = MakeVehicle(MakeVehiclePrototype(4, {}), Vector(-1500, 0, 0));
    // These are the kinds that look for a door. With no doors in the prototype none of them may
    // fail or return a door's place.
    for (int32_t kind : {1, 2, 3, 4, 5})
    {
        SCOPED_TRACE(kind);
        // The qualified name calls the base class directly and so passes by the vehicle's own
        // override. This gives the generic answer to compare with, without writing its numbers
        // here.
        ExpectNear(bare->GetCommandTargetPosition(unit, kind, nullptr),
                   bare->EGenericObject::GetCommandTargetPosition(unit, kind, nullptr));
    }
}

TEST_F(VehiclePlacementTest, OnlyAPersonIsMovedToAFreeSpotAtTheDoor)
{
    // Stays empty as long as the search is not called, which is how the test sees that a plain
    // object is not sent through it.
    std::vector<float> asked;
    ERouteFinder::GetInstance()->SetFreePositionSearch(
        [&asked](EActor*, Vector& position, float radius, float margin, int32_t flags, const EActor* ignored)
        {
            // All arguments are kept as floats, so one comparison checks the whole call. The last
            // entry is 1 when no actor is to be ignored.
            asked = {radius, margin, static_cast<float>(flags), ignored == nullptr ? 1.0f : 0.0f};
            // The shift makes the search's result recognisable: it must turn up in the returned
            // position. Returning true reports that a spot was found.
            position.x += 7.0f;
            return true;
        });
    EVehicle* truck = MakeVehicle(MakeVehiclePrototype(4, CrewAndLoadDoors()), Vector(500, 0, 0));
    EObject* object = UnitAt<EObject>(Vector(100, 0, 0));
    const float d = object->GetRadius2D() * 1.1f + 20.0f;
    // The load door lies at 500 - 200 = 300.
    ExpectNear(truck->GetCommandTargetPosition(object, 2, nullptr), Vector(300 + d, 2, 0));
    EXPECT_TRUE(asked.empty());

    EPerson* person = UnitAt<EPerson>(Vector(100, 0, 0));
    const float dp = person->GetRadius2D() * 1.1f + 20.0f;
    ExpectNear(truck->GetCommandTargetPosition(person, 2, nullptr), Vector(300 + dp + 7.0f, 2, 0));
    // The search is asked with radius 150, margin 10, flags 1024 and nobody ignored. These values
    // are part of what the test holds fixed.
    EXPECT_EQ(asked, (std::vector<float>{150.0f, 10.0f, 1024.0f, 1.0f}));
}

TEST_F(VehiclePlacementTest, FrontBesideCentreAndBackKinds)
{
    // the body reaches from -200 to 200 in x
    EVehicle* truck = MakeVehicle(MakeVehiclePrototype(4, {}), Vector(500, 0, 0));
    const float vehicleRadius = truck->GetRadius2D();
    EObject* ahead = UnitAt<EObject>(Vector(900, 50, 0));
    const float r = ahead->GetRadius2D();

    // 7: 0.6 of the front end, the direction from the unit
    Vector direction;
    // The front end lies 200 ahead of the centre, so the point is 500 + 0.6 x 200 = 620. With or
    // without a unit it is the same; the unit only sets the direction.
    ExpectNear(truck->GetCommandTargetPosition(ahead, 7, &direction), Vector(620, 0, 0));
    // The direction runs from the unit's centre, which lies above the ground, so it has a downward
    // part.
    ExpectNear(direction, (Vector(620, 0, 0) - ahead->GetCenter()).Normalized());
    ExpectNear(truck->GetCommandTargetPosition(nullptr, 7, nullptr), Vector(620, 0, 0));

    // 11: towards a unit ahead of that point, to the side of one behind it
    const Vector aheadCentre = ahead->GetCenter();
    // The vector is brought to length 1 with its height still in it, and only then is the height
    // dropped. The distance on the ground is therefore a little less than the sum of the two
    // radii.
    const Vector out =
        Vector(aheadCentre.x - 620.0f, aheadCentre.y, aheadCentre.z).Normalized() * (vehicleRadius + r);
    ExpectNear(truck->GetCommandTargetPosition(ahead, 11, nullptr), Vector(620 + out.x, out.y, 0));
    EObject* behindLeft = UnitAt<EObject>(Vector(100, 80, 0));
    EObject* behindRight = UnitAt<EObject>(Vector(100, -80, 0));
    // Both units lie at x = 100, behind the point at 620. Only the sign of their y decides the
    // side, and the distance is then the full sum of the radii. The radius r of the first unit
    // serves here too, since UnitAt builds them alike.
    ExpectNear(truck->GetCommandTargetPosition(behindLeft, 11, nullptr), Vector(620, vehicleRadius + r, 0));
    ExpectNear(truck->GetCommandTargetPosition(behindRight, 11, nullptr),
               Vector(620, -(vehicleRadius + r), 0));
    // a person carrying someone keeps 200 more away
    EPerson* carrier = UnitAt<EPerson>(Vector(100, 80, 0));
    // No person with this id is added to the scene: having an id set is enough to count as
    // carrying.
    carrier->mCarriedPersonId = 4711;
    ExpectNear(truck->GetCommandTargetPosition(carrier, 11, nullptr),
               Vector(620, vehicleRadius + carrier->GetRadius2D() + 200.0f, 0));

    // turned a quarter: "behind" and "left" are the vehicle's own
    EVehicle* turned = MakeVehicle(MakeVehiclePrototype(4, {}), Vector(-3000, 0, 0), Heading(90.0f));
    // The front point is (-3000, 120) here, because the vehicle faces +y. The unit is 120 behind
    // it along that axis and 200 towards -x, which is the left side of a vehicle facing +y.
    EObject* westOf = UnitAt<EObject>(Vector(-3200, 0, 0));
    // the unit stands behind the front point and on the vehicle's left
    ExpectNear(turned->GetCommandTargetPosition(westOf, 11, nullptr),
               Vector(-3000 - (turned->GetRadius2D() + r), 120, 0));

    // 17: the centre; 21: beyond the back end, facing away
    ExpectNear(truck->GetCommandTargetPosition(ahead, 17, nullptr), truck->GetCenter());
    // The back end lies at 500 - 200 = 300. From there it is the unit's radius and another 100
    // further back, whatever side the unit itself stands on.
    ExpectNear(truck->GetCommandTargetPosition(ahead, 21, &direction), Vector(300 - r - 100, 0, 0));
    ExpectNear(direction, Vector(-1, 0, 0));

    // 11 and 21 need a unit; without one the generic answer (the centre)
    for (int32_t kind : {11, 21})
        ExpectNear(truck->GetCommandTargetPosition(nullptr, kind, nullptr), truck->GetCenter());
    // equipment kinds on a vehicle without that equipment, and other kinds
    for (int32_t kind : {16, 19, 39, 6, 40})
    {
        SCOPED_TRACE(kind);
        // Kinds 16 and 19 belong to the ladder and 39 to the hose connectors, as the next test
        // shows. A plain truck has neither and must not look for them.
        ExpectNear(truck->GetCommandTargetPosition(ahead, kind, nullptr),
                   truck->EGenericObject::GetCommandTargetPosition(ahead, kind, nullptr));
    }
}

TEST_F(VehiclePlacementTest, EquipmentKindsUseTheLadderAndTheHoseConnectors)
{
    EObject* unit = UnitAt<EObject>(Vector(900, 300, 0));
    // the ladder's basket rest position, and below it
    EVehicle* ladder = MakeVehicle(MakeVehiclePrototype(4, {}), Vector(500, 0, 0), Heading(90.0f));
    ladder->SetFunctionType(6);
    // The function type decides which equipment object the vehicle gets. The cast below is
    // unchecked, so the test stops here if the type was not accepted.
    ASSERT_EQ(ladder->GetFunctionType(), 6);
    auto* equipment = static_cast<EVFTurntableLadder*>(ladder->GetEquipment());
    // The quarter turn brings the basket's place behind the vehicle to the world's -y side. The
    // answer for kind 19 lies on the ground, not at the basket's height.
    equipment->mBasketRestPosition = Vector(-100, 0, 250);
    // (-50, 0, 100) turned a quarter: (0, -50)
    ExpectNear(ladder->GetCommandTargetPosition(unit, 19, nullptr), Vector(500, -50, 0));
    // Whether there is a basket depends on the equipment. With one, kind 16 answers with the
    // basket's own position; without one it falls back to the generic answer.
    if (equipment->GetBasket() == nullptr)
        ExpectNear(ladder->GetCommandTargetPosition(unit, 16, nullptr),
                   ladder->EGenericObject::GetCommandTargetPosition(unit, 16, nullptr));
    else
        ExpectNear(ladder->GetCommandTargetPosition(unit, 16, nullptr),
                   equipment->GetBasket()->GetPosition());

    // the free connector nearest to the unit, its x axis out
    EVehicle* pump = MakeVehicle(MakeVehiclePrototype(4, {}), Vector(-1000, 0, 0));
    pump->SetFunctionType(200);
    // Guards the unchecked cast to the connectors in the same way as for the ladder.
    ASSERT_EQ(pump->GetFunctionType(), 200);
    auto* connectors = static_cast<EVFHoseConnectors*>(pump->GetEquipment());
    EObject* used = UnitAt<EObject>(Vector(-1000, 200, 0));
    EObject* free = UnitAt<EObject>(Vector(-1000, -200, 0));
    // Replaces the transform from UnitAt. Turned by -90 degrees, the connector's x axis points
    // along -y, away from the pump.
    free->SetTransformRaw(Vector(-1000, -200, 0), Heading(-90.0f));
    // A marker other than zero means that the connector is taken.
    used->mHoseMarker = 1;
    // The slots hold object ids, and -1 marks an empty one.
    connectors->mConnectorRefs[0] = used->GetId();
    connectors->mConnectorRefs[1] = free->GetId();
    connectors->mConnectorRefs[2] = connectors->mConnectorRefs[3] = -1;
    // The taken connector is only 200 away from this unit and the free one 600. Picking the
    // farther one proves that taken connectors are left out before distances are compared.
    EObject* asking = UnitAt<EObject>(Vector(-1000, 400, 0));
    // Room for both radii and a gap of 10, measured along the connector's x axis. In y that gives
    // -200 - reach.
    const float reach = free->GetRadius2D() + asking->GetRadius2D() + 10.0f;
    ExpectNear(pump->GetCommandTargetPosition(asking, 39, nullptr), Vector(-1000, -200 - reach, 0));
    // no free connector: the generic answer
    free->mHoseMarker = 1;
    ExpectNear(pump->GetCommandTargetPosition(asking, 39, nullptr),
               pump->EGenericObject::GetCommandTargetPosition(asking, 39, nullptr));
    // Empties the slots again, so the pump goes into the teardown without references to the two
    // objects.
    connectors->mConnectorRefs[0] = connectors->mConnectorRefs[1] = -1;
}

// ---- Entry and return ----

TEST_F(VehiclePlacementTest, AVehicleEntersAtItsStartEntryPointAndDrivesHome)
{
    EStartEntryPoint* gate = EntryPoint(Vector(-2000, 300, 0), Vector(0, 1, 0));
    EVehicle* car = MakeVehicle(MakeVehiclePrototype(4, {}), Vector(500, 100, 0), Heading(180.0f));
    // The vehicle knows its entry point by id only and looks it up when it starts.
    car->mStartObjectId = gate->GetId();
    car->mStartDelay = 3.0f;
    car->StartFromEntryPoint();

    // Home is the place and heading the vehicle had before the call. Both must be stored before it
    // is moved to the gate, or it would later drive back to the gate.
    ExpectNear(car->mHomePosition, Vector(500, 100, 0));
    EXPECT_NEAR(HeadingFromMatrix(car->mHomeRotation), kit::kPi, 1e-4f);
    EXPECT_TRUE(car->IsHidden());
    // hidden, the vehicle remembers where it stands
    EXPECT_FLOAT_EQ(car->mPlacedPosition.x, -2000.0f);
    EXPECT_FLOAT_EQ(car->mPlacedPosition.y, 300.0f);
    // turned to the point's heading
    ExpectNear(car->GetRotation().Column(0), Vector(0, 1, 0));
    // The order carries the entry: wait out the start delay, appear once nothing is in the way,
    // drive home, then report the arrival.
    ASSERT_EQ(Queue(*car), (std::vector<std::string>{"EActionWait", "EActionShowIfNotColliding",
                                                     "EActionFindPath", "EActionUnitArrived"}));
    EXPECT_FLOAT_EQ(ActionAt<EActionWait>(*car, 0)->GetDuration(), 3.0f);
    ExpectNear(ActionAt<EActionFindPath>(*car, 2)->mTargetPoint, Vector(500, 100, 0));
    // On the first entry the arrival is announced; on the way back to base this flag is set
    // instead.
    EXPECT_FALSE(ActionAt<EActionUnitArrived>(*car, 3)->mNoticeOff);
}

TEST_F(VehiclePlacementTest, AHelicopterFliesInFromAboveTheEntryPoint)
{
    InstallFlatGround(120.0f);
    // Ground and entry point both lie at 120, so the height expected below is 120 + 1000.
    mScene->GetGrid().RetraceAll();
    for (bool land : {true, false})
    {
        SCOPED_TRACE(land);
        auto* mission = new LandingMission();
        mission->land = land;
        QOR::Game::GetInstance()->SetMission(mission);
        EStartEntryPoint* gate = EntryPoint(Vector(-2000, 0, 120), Vector(-1, 0, 0));
        EVehicle* heli = MakeVehicle(MakeVehiclePrototype(16, {}), Vector(800, 0, 120), Heading(90.0f));
        ASSERT_TRUE(heli->IsHelicopter());
        heli->mStartObjectId = gate->GetId();
        heli->StartFromEntryPoint();
        // In the free mode the ground placement no longer sets the height, so the helicopter keeps
        // the offset it is given here.
        EXPECT_EQ(heli->GetPlacement(), EGenericObject::kPlacementFree);
        EXPECT_NEAR(heli->GetHeightOffset(), 1120.0f, 0.05f);
        EXPECT_TRUE(heli->IsHidden());
        // It faces the way the entry point does. The heading it stood with before is kept for the
        // landing, where 90 degrees is half of pi.
        ExpectNear(heli->GetRotation().Column(0), Vector(-1, 0, 0));
        ASSERT_EQ(Queue(*heli), (std::vector<std::string>{"EActionWait", "EActionShowIfNotColliding",
                                                          "EActionFlyTo", "EActionUnitArrived"}));
        const auto* fly = ActionAt<EActionFlyTo>(*heli, 2);
        ExpectNear(fly->mTarget, Vector(800, 0, 120));
        EXPECT_EQ(fly->mLand, land);
        EXPECT_NEAR(fly->mLandHeading, 0.5f * kit::kPi, 1e-4f);
    }
    // without a mission it does not land
    QOR::Game::GetInstance()->SetMission(nullptr);
    EStartEntryPoint* gate = EntryPoint(Vector(-2000, 0, 120), Vector(-1, 0, 0));
    EVehicle* heli = MakeVehicle(MakeVehiclePrototype(16, {}), Vector(800, 0, 120));
    heli->mStartObjectId = gate->GetId();
    heli->StartFromEntryPoint();
    // The count has to be right before the third action is cast and read.
    ASSERT_EQ(heli->GetActionCount(), 4);
    EXPECT_FALSE(ActionAt<EActionFlyTo>(*heli, 2)->mLand);
}

TEST_F(VehiclePlacementTest, EntryStopsShortForStayNetworkFreeplayAndAMissingPoint)
{
    EStartEntryPoint* gate = EntryPoint(Vector(-2000, 0, 0), Vector(1, 0, 0));
    QOR::Game* game = QOR::Game::GetInstance();
    // The last two fields are the outcome: whether the vehicle was moved to the gate, and whether
    // it is hidden afterwards. The two are separate, since the aircraft hides without being moved.
    struct Case
    {
        const char* what;
        int32_t gameType;
        bool freeplay;
        bool stay;
        int32_t pointId;
        int32_t type;
        bool placed;
        bool hidden;
    };
    const Case cases[] = {
        {"stays at the start", 0, false, true, gate->GetId(), 4, true, true},
        {"network game", 3, false, false, gate->GetId(), 4, false, false},
        {"client", 4, false, false, gate->GetId(), 4, false, false},
        {"freeplay", 0, true, false, gate->GetId(), 4, false, false},
        {"no point", 0, false, false, -1, 4, false, false},
        {"a point that is not there", 0, false, false, 9999, 4, false, false},
        // the extinguishing aircraft hides whatever else happens
        {"aircraft in a network game", 3, false, false, gate->GetId(), 9, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The vehicle is made in a single player game and only then gets the game type of the
        // case, so that StartFromEntryPoint is the call that meets it.
        game->SetGameType(0);
        EVehicle* car = MakeVehicle(MakeVehiclePrototype(c.type, {}), Vector(500, 0, 0));
        game->SetGameType(c.gameType);
        game->SetFreeplay(c.freeplay);
        car->mStartObjectId = c.pointId;
        car->mStayAtStart = c.stay ? 1 : 0;
        car->StartFromEntryPoint();
        // No case here queues an action, not even the one that is moved to the gate and hidden.
        EXPECT_FALSE(car->HasActions());
        EXPECT_EQ(car->IsHidden(), c.hidden);
        // A hidden vehicle keeps its place on the map in mPlacedPosition, so its current position
        // would not answer the question.
        const Vector at = car->IsHidden() ? car->mPlacedPosition : car->GetPosition();
        EXPECT_FLOAT_EQ(at.x, c.placed ? -2000.0f : 500.0f);
    }
    game->SetFreeplay(false);
    game->SetGameType(0);
}

TEST_F(VehiclePlacementTest, ReturnToBaseQueuesTheWayHomeOutsideFreeplayAndNetworkGames)
{
    QOR::Game* game = QOR::Game::GetInstance();
    struct Case
    {
        const char* what;
        int32_t type;
        int32_t gameType;
        bool freeplay;
        std::vector<std::string> queue;
    };
    // The return action is queued in every case. The way home follows only in a single player game
    // without freeplay, and there car and helicopter differ in the travelling action alone.
    const Case cases[] = {
        {"car",
         4,
         0,
         false,
         {"EActionReturnToBase", "EActionWait", "EActionShowIfNotColliding", "EActionFindPath",
          "EActionUnitArrived"}},
        {"helicopter",
         22,
         0,
         false,
         {"EActionReturnToBase", "EActionWait", "EActionShowIfNotColliding", "EActionFlyTo",
          "EActionUnitArrived"}},
        {"freeplay", 4, 0, true, {"EActionReturnToBase"}},
        {"network game", 4, 3, false, {"EActionReturnToBase"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        game->SetGameType(0);
        EVehicle* car = MakeVehicle(MakeVehiclePrototype(c.type, {}), Vector(500, 0, 0));
        game->SetGameType(c.gameType);
        game->SetFreeplay(c.freeplay);
        car->mHomePosition = Vector(-700, 40, 0);
        car->mHomeRotation = Heading(90.0f);
        car->mReturnDelay = 2.5f;
        // Made commandable first, so that the zero checked below shows that ReturnToBase took the
        // command away.
        car->SetCommandable(true, 0);
        // A long wait already in the queue must be gone afterwards. The expected lists begin with
        // the return action, so a leftover would show at once.
        car->PushWait(0, 60.0f);
        car->ReturnToBase();
        EXPECT_EQ(car->GetCommandable(), 0);
        ASSERT_EQ(Queue(*car), c.queue);
        // Only the return action is queued in these cases, so the indices read below would lie
        // past the end.
        if (c.queue.size() == 1)
            continue;
        EXPECT_FLOAT_EQ(ActionAt<EActionWait>(*car, 1)->GetDuration(), 2.5f);
        if (car->IsHelicopter())
        {
            const auto* fly = ActionAt<EActionFlyTo>(*car, 3);
            ExpectNear(fly->mTarget, Vector(-700, 40, 0));
            // Coming home ends with a landing although the test sets no mission, whereas the entry
            // asks the mission.
            EXPECT_TRUE(fly->mLand);
            EXPECT_NEAR(fly->mLandHeading, 0.5f * kit::kPi, 1e-4f);
        }
        else
        {
            const auto* find = ActionAt<EActionFindPath>(*car, 3);
            ExpectNear(find->mTargetPoint, Vector(-700, 40, 0));
            // The car is also given a heading to arrive with, taken from the home rotation.
            EXPECT_TRUE(find->mHasArrivalHeading);
            EXPECT_NEAR(find->mArrivalHeading, 0.5f * kit::kPi, 1e-4f);
        }
        EXPECT_TRUE(ActionAt<EActionUnitArrived>(*car, 4)->mNoticeOff);
    }
    game->SetFreeplay(false);
    game->SetGameType(0);
}

// ---- Paths and speed ----

class VehiclePathTest : public VehiclePlacementTest
{
protected:
    // Adds a path that vehicles can find by its name through the scene. One point in each of the
    // two lanes is enough, since these tests assign paths but never drive along them.
    EPath* AddPath(const char16_t* name)
    {
        auto* path = new EPath();
        EXPECT_EQ(mScene->AddActor(path, false), path);
        path->SetName(BLWString(name));
        path->GetLane().AddPoint(Vector(0, 0, 0), false);
        path->GetOppositeLane().AddPoint(Vector(0, 10, 0), false);
        return path;
    }
};

TEST_F(VehiclePathTest, AWreckOnlyLeavesItsPathAndAGivenPathSwitchesTheLightsOn)
{
    EPath* road = AddPath(u"road");
    EPath* other = AddPath(u"other");
    EVehicle* car = MakeVehicle(MakeVehiclePrototype(0, {}), Vector(500, 0, 0));
    // Starts with the lights off, so that the change made by taking a path can be seen.
    car->mLightsOff = 1;
    car->AssignPath(road, 1, 0.0f, 0);
    EXPECT_EQ(car->mCurrentPath, road);
    EXPECT_EQ(car->mLightsOff, 0);
    // leaving the path leaves the lights as they are
    car->mLightsOff = 1;
    car->AssignPath(nullptr, 1, 0.0f, 0);
    EXPECT_EQ(car->mCurrentPath, nullptr);
    EXPECT_EQ(car->mLightsOff, 1);

    // Puts the car back on a path while it is still intact, because once it is a wreck it would
    // refuse.
    car->AssignPath(road, 1, 0.0f, 0);
    car->mDestroyed = 1;
    car->mLightsOff = 1;
    // a wreck ignores a new path, by object and by name
    car->AssignPath(other, 1, 0.0f, 0);
    // A path of this name exists, so the refusal comes from the wreck and not from a failed
    // search.
    car->SetPathByWideName(BLWString(u"other"), true, 0.0f);
    EXPECT_EQ(car->mCurrentPath, road);
    EXPECT_EQ(car->mLightsOff, 1);
    // but it does leave its path, with the direction flag set and no speed
    car->mPathForward = false;
    car->AssignPath(nullptr, 0, 5.0f, 0);
    EXPECT_EQ(car->mCurrentPath, nullptr);
}

TEST_F(VehiclePathTest, TheStandardPathSetsTheTrafficTerrainClassUnlessOnWater)
{
    AddPath(u"road");
    // The two classes are separate fields: the vehicle's own is set after it is made and may
    // differ from its prototype's.
    struct Case
    {
        const char* what;
        const char16_t* standardPath;
        int32_t terrainClass;
        int32_t prototypeClass;
        bool wreck;
        int32_t expectedClass;
        bool onPath;
    };
    // Class 15 replaces the vehicle's own unless that is 5 or 6. It is set even when no path is
    // taken in the end: the wreck and the vehicle with an unknown path name both get it. An empty
    // name changes nothing.
    const Case cases[] = {
        {"no standard path", u"", 3, 0, false, 3, false},
        {"a road", u"road", 0, 0, false, 15, true},
        {"another class", u"road", 3, 0, false, 15, true},
        {"a boat", u"road", 5, 0, false, 5, true},
        {"a ship", u"road", 6, 0, false, 6, true},
        // only the vehicle's own class counts
        {"a boat prototype", u"road", 0, 5, false, 15, true},
        {"a wreck", u"road", 0, 0, true, 15, false},
        {"a path that does not exist", u"nowhere", 0, 0, false, 15, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EVehiclePrototype* prototype = MakeVehiclePrototype(4, {});
        prototype->SetTerrainClass(c.prototypeClass);
        EVehicle* car = MakeVehicle(prototype, Vector(500, 0, 0));
        car->mStandardPath = BLWString(c.standardPath);
        // Set after the making, so that the prototype's class cannot decide the result.
        car->SetTerrainClass(c.terrainClass);
        car->mDestroyed = c.wreck ? 1 : 0;
        car->mLightsOff = 1;
        car->ApplyStandardPath();
        EXPECT_EQ(car->GetTerrainClass(), c.expectedClass);
        EXPECT_EQ(car->mCurrentPath != nullptr, c.onPath);
        // The lights go on only together with a path that was really taken, just as when a path is
        // assigned directly.
        EXPECT_EQ(car->mLightsOff, c.onPath ? 0 : 1);
        if (c.onPath)
        {
            // The standard path is followed in its forward direction.
            EXPECT_TRUE(car->mPathForward);
        }
    }
}

TEST_F(VehiclePathTest, BoatsTakeTheCurrentIntoTheirMaximumSpeed)
{
    // the current flows along +x: half speed with it, double against it
    mScene->SetCurrent(Vector(1, 0, 0), 0.5f, 2.0f);
    struct Case
    {
        int32_t type;
        float heading;
        bool reversing;
        float factor;
    };
    // What counts is the way the boat moves, not the way it faces: turned by 180 degrees and
    // reversing it drifts along +x and gets 0.5. Across the current the factor is 1, and type 4 is
    // no boat, so the current does not touch it.
    for (const Case& c :
         {Case{10, 0.0f, false, 0.5f}, Case{12, 180.0f, false, 2.0f}, Case{10, 180.0f, true, 0.5f},
          Case{10, 90.0f, false, 1.0f}, Case{4, 0.0f, false, 1.0f}})
    {
        SCOPED_TRACE(c.type);
        SCOPED_TRACE(c.heading);
        EVehicle* vehicle =
            MakeVehicle(MakeVehiclePrototype(c.type, {}), Vector(500, 0, 0), Heading(c.heading));
        vehicle->mReversing = c.reversing;
        vehicle->SetMoveSpeed(20.0f);
        // With equipment the maximum speed comes from there, otherwise from the move speed of 20.
        // A boat without equipment therefore reaches 10 with the current and 40 against it.
        const float base =
            vehicle->GetEquipment() != nullptr ? vehicle->GetEquipment()->GetMaxSpeed() : 20.0f;
        EXPECT_NEAR(vehicle->GetMaxSpeed(), base * c.factor, 1e-3f);
    }
}

} // namespace
