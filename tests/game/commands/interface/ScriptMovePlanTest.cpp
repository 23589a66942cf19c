// The move order planner: which way a unit goes to the order's point or a
// clicked object, and what a vehicle's equipment says about it.

#include "../../map/AreaTestFixture.h"

#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ScriptMovePlan.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVehicle.h"

#include <functional>
#include <memory>

namespace
{

class ScriptMovePlanTest : public AreaTest
{
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        mGame = StartGame(0);
        // the order aims where a client's command would
        Aim(kit::Vector(2000.0f, 2000.0f, 0.0f));
    }
    void Aim(const kit::Vector& point) { mGame->BeginRemoteCommand(point, 0); }

    // A terrain area over the square from (x0, y0) with the side.
    EVirtualObject* Area(const char* terrain, float x0, float y0, float side)
    {
        auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        area->SetTerrainType(BLString(terrain));
        EPolygon outline;
        Square(outline, x0, y0, x0 + side, y0 + side);
        area->SetOutline(outline);
        area->UpdateRouter();
        return area;
    }
    EOpenHouse* House(float x, float y)
    {
        auto* house = new EOpenHouse();
        Place(house, kit::Vector(x - 100.0f, y - 100.0f, 0.0f), kit::Vector(x + 100.0f, y + 100.0f, 300.0f));
        house->SetTransformRaw(kit::Vector(x, y, 0.0f), kit::Matrix3());
        return house;
    }
    EPerson* Person(int32_t role = kPersonRoleSquad)
    {
        auto* person = new EPerson();
        Place(person, kit::Vector(-10.0f, -10.0f, 0.0f), kit::Vector(10.0f, 10.0f, 180.0f));
        person->SetRole(role);
        return person;
    }
    EObject* Crate(float x, float y)
    {
        auto* crate = new EObject();
        Place(crate, kit::Vector(x - 10.0f, y - 10.0f, 0.0f), kit::Vector(x + 10.0f, y + 10.0f, 50.0f));
        return crate;
    }
    MovePlan Plan(EGenericObject* unit, EActor* target, int32_t personId = 0)
    {
        const GameObject handle(unit);
        const ObjectHandle targetHandle(target);
        MovePlan plan;
        plan.mMode = 99;
        return script::PlanMoveOrder(plan, &handle, target != nullptr ? &targetHandle : nullptr, personId);
    }

    QOR::Game* mGame = nullptr;
};

TEST_F(ScriptMovePlanTest, APointInADivingAreaIsRefusedForEveryUnit)
{
    Area("Water", 1500.0f, 1500.0f, 1000.0f);
    EPerson* person = Person();
    auto* vehicle = new EVehicle();
    Place(vehicle, kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(100.0f, 100.0f, 100.0f));
    for (EGenericObject* unit : {static_cast<EGenericObject*>(person), static_cast<EGenericObject*>(vehicle)})
    {
        const MovePlan plan = Plan(unit, nullptr);
        EXPECT_EQ(plan.mMode, MovePlan::kRefused);
        EXPECT_FALSE(plan.mHouseToEnter.IsValid());
    }
    // outside the area the same person goes straight
    Aim(kit::Vector(5000.0f, 5000.0f, 0.0f));
    EXPECT_EQ(Plan(person, nullptr).mMode, MovePlan::kStraight);
    // no unit, no plan
    MovePlan plan;
    EXPECT_EQ(script::PlanMoveOrder(plan, nullptr, nullptr, 0).mMode, MovePlan::kRefused);
}

TEST_F(ScriptMovePlanTest, PersonsLeaveEnterAndChangeHouses)
{
    EOpenHouse* first = House(1000.0f, 0.0f);
    EOpenHouse* second = House(3000.0f, 0.0f);
    EPerson* person = Person();

    // outside, onto open ground and into a house
    EXPECT_EQ(Plan(person, nullptr).mMode, MovePlan::kStraight);
    MovePlan plan = Plan(person, second);
    EXPECT_EQ(plan.mMode, MovePlan::kEnterHouse);
    EXPECT_EQ(plan.mHouseToEnter.GetId(), second->GetId());
    EXPECT_FALSE(plan.mHouseToLeave.IsValid());
    EXPECT_FLOAT_EQ(plan.mTarget.x, 2000.0f);

    // inside the first house: open ground means leaving it
    person->mHouseId = first->GetId();
    plan = Plan(person, nullptr);
    EXPECT_EQ(plan.mMode, MovePlan::kLeaveHouse);
    EXPECT_EQ(plan.mHouseToLeave.GetId(), first->GetId());
    EXPECT_FALSE(plan.mHouseToEnter.IsValid());
    // a house without an entrance door answers its own position
    EXPECT_FLOAT_EQ(plan.mExitPoint.x, 1000.0f);

    // from house to house: both houses and both points
    plan = Plan(person, second);
    EXPECT_EQ(plan.mMode, MovePlan::kHouseToHouse);
    EXPECT_EQ(plan.mHouseToLeave.GetId(), first->GetId());
    EXPECT_EQ(plan.mHouseToEnter.GetId(), second->GetId());
    EXPECT_FLOAT_EQ(plan.mExitPoint.x, 1000.0f);
    EXPECT_FLOAT_EQ(plan.mEntryPoint.x, 3000.0f);

    // the house it is in: straight, unless the person sent is inside already
    EXPECT_EQ(Plan(person, first).mMode, MovePlan::kStraight);
    EPerson* sent = Person(kPersonRoleCivilian);
    EXPECT_EQ(Plan(person, first, sent->GetId()).mMode, MovePlan::kStraight);
    first->AddOtherOccupant(sent);
    EXPECT_EQ(Plan(person, first, sent->GetId()).mMode, MovePlan::kRefused);
    // a house the sent person is in already is not entered
    second->AddSquadOccupant(sent);
    EXPECT_EQ(Plan(person, second, sent->GetId()).mMode, MovePlan::kRefused);
    // a house closed to the player is not entered
    second->mAccess = 0;
    EXPECT_EQ(Plan(person, second).mMode, MovePlan::kRefused);
}

TEST_F(ScriptMovePlanTest, APersonHoldingAHoseStaysOutOfHouses)
{
    EOpenHouse* house = House(1000.0f, 0.0f);
    EPerson* person = Person();
    EXPECT_EQ(Plan(person, house).mMode, MovePlan::kEnterHouse);
    person->SetFirehoseId(0);
    EXPECT_EQ(Plan(person, house).mMode, MovePlan::kRefused);
    // an object inside the house is refused the same way
    EObject* crate = Crate(1000.0f, 0.0f);
    crate->mHouseId = house->GetId();
    EXPECT_EQ(Plan(person, crate).mMode, MovePlan::kRefused);
}

TEST_F(ScriptMovePlanTest, ObjectTargetsOfPersonsOutsideHouses)
{
    EPerson* person = Person();
    struct Case
    {
        const char* what;
        std::function<void(EObject&)> stage;
        int32_t mode;
    };
    const Case cases[] = {
        {"blocking", [](EObject& o) { o.mBlocking = 1; }, MovePlan::kRefused},
        {"jump pad", [](EObject& o) { o.mIsJumpPad = true; }, MovePlan::kRefused},
        {"road block", [](EObject& o) { o.mIsRoadBlock = true; }, MovePlan::kRefused},
        // an object of no prototype slows nobody: walkable ground
        {"plain", [](EObject&) {}, MovePlan::kStraight},
    };
    for (const Case& c : cases)
    {
        EObject* crate = Crate(2000.0f, 2000.0f);
        c.stage(*crate);
        EXPECT_EQ(Plan(person, crate).mMode, c.mode) << c.what;
    }
    // a vehicle as the target is no target the planner knows
    auto* vehicle = new EVehicle();
    Place(vehicle, kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(100.0f, 100.0f, 100.0f));
    EXPECT_EQ(Plan(person, vehicle).mMode, MovePlan::kRefused);
    // a person in a vehicle goes nowhere
    person->mVehicleId = vehicle->GetId();
    EXPECT_EQ(Plan(person, nullptr).mMode, MovePlan::kRefused);
}

TEST_F(ScriptMovePlanTest, AVehicleToAnUnreachablePointIsRefusedBeforeItsEquipment)
{
    auto* vehicle = new EVehicle();
    Place(vehicle, kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(100.0f, 100.0f, 100.0f));
    EXPECT_EQ(Plan(vehicle, nullptr).mMode, MovePlan::kStraight);

    Area("Barricade", 1500.0f, 1500.0f, 1000.0f);
    const MovePlan plan = Plan(vehicle, nullptr);
    EXPECT_EQ(plan.mMode, MovePlan::kRefused);
    EXPECT_FALSE(plan.mFlag1);
    EXPECT_FALSE(plan.mFlag2);
}

TEST_F(ScriptMovePlanTest, VehicleEquipmentCanRefuseTheMove)
{
    auto* vehicle = new EVehicle();
    Place(vehicle, kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(100.0f, 100.0f, 100.0f));
    // the fire boats and cannons need water that a boat can use
    vehicle->SetFunctionType(12);
    EXPECT_EQ(Plan(vehicle, nullptr).mMode, MovePlan::kRefused);
    vehicle->SetFunctionType(5);
    EXPECT_EQ(Plan(vehicle, nullptr).mMode, MovePlan::kStraight);
}

} // namespace
