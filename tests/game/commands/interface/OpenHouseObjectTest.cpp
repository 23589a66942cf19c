// The open-house handle: which handles see an open house, the invalid
// values, door states through the handle, door side and entrance points,
// the jump pad on a turned house, occupants and the flagged fire objects.
#include "game/commands/interface/OpenHouseObject.h"

#include "../../objects/OpenHouseDoorsFixture.h"
#include "game/commands/interface/FireObject.h"
#include "game/commands/interface/PersonObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"

namespace
{

using openhousetest::DoorSpec;

class OpenHouseHandleTest : public OpenHouseDoorsTest
{
protected:
    // Adds a person and then gives it the role. The check uses EXPECT because the ASSERT macros
    // return without a value and do not compile in a function that returns a pointer.
    EPerson* AddPerson(int32_t role)
    {
        auto* person = new EPerson();
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(role);
        return person;
    }
    // Builds a fire and links it in both directions: the fire knows its owner, and the owner lists
    // the fire. The order of the calls is the order in the owner's list, which the test of the
    // flagged fires relies on.
    EFireObject* AddFire(EGenericObject* owner, bool inside)
    {
        auto* fire = new EFireObject(owner->GetPosition(), 20.0f, 40.0f, "Standard");
        EXPECT_EQ(mScene->AddActor(fire, false), fire);
        fire->SetInHouse(inside);
        fire->SetOwner(owner);
        owner->mFireObjects.push_back(fire);
        return fire;
    }
};

TEST_F(OpenHouseHandleTest, OnlyAnOpenHouseMakesTheHandleValid)
{
    // The door has identifier 1 and group 3. The different numbers show further down that
    // GetDoorIdByKey searches by group and answers with the identifier.
    EOpenHouse* house = MakeHouse(MakeHousePrototype({{.id = 1, .group = 3, .entrance = true}}));
    auto* vehicle = new EVehicle();
    ASSERT_EQ(mScene->AddActor(vehicle, false), vehicle);

    EXPECT_TRUE(OpenHouseObject(house).IsValid());
    EXPECT_TRUE(OpenHouseObject(GameObject(house)).IsValid());
    EXPECT_TRUE(OpenHouseObject(ObjectHandle(house)).IsValid());

    // a vehicle: the game object part is valid, the handle is not, and
    // every operation answers its neutral value
    const GameObject vehicleObject(vehicle);
    ASSERT_TRUE(vehicleObject.IsValid());
    // The three ways of building a handle from a vehicle, through a game object, a plain handle
    // and the actor itself, must all end in the same invalid state.
    for (const OpenHouseObject& handle :
         {OpenHouseObject(vehicleObject), OpenHouseObject(ObjectHandle(vehicle)), OpenHouseObject(vehicle)})
    {
        EXPECT_FALSE(handle.IsValid());
        // A missing entrance door is reported as 0, but a failed search by key as -1, so the two
        // results need different checks.
        EXPECT_EQ(handle.GetEntranceDoorId(), 0);
        EXPECT_EQ(handle.GetDoorIdByKey(3), -1);
        EXPECT_FALSE(handle.IsDoorLockable(1));
        EXPECT_FALSE(handle.HasJumpPadTarget());
        EXPECT_EQ(handle.GetSquadOccupantCount(), 0);
        // The two output styles differ on an invalid handle. The vector form writes zero over (5,
        // 5, 5), while the forms with three float pointers leave 7, 8 and 9 untouched.
        kit::Vector point(5.0f, 5.0f, 5.0f);
        EXPECT_TRUE(handle.GetDoorSidePosition(point, 1, true).IsNear(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f));
        float x = 7.0f, y = 8.0f, z = 9.0f;
        handle.GetEntrancePosition(true, &x, &y, &z);
        handle.GetJumpPadTarget(&x, &y, &z);
        EXPECT_EQ(x, 7.0f);
        EXPECT_EQ(y, 8.0f);
        EXPECT_EQ(z, 9.0f);
        ObjectList<FireObject> fires;
        EXPECT_FALSE(handle.GetFlaggedFireObjects(fires));
    }
    // the open house's own values through a valid handle
    const OpenHouseObject handle(house);
    EXPECT_EQ(handle.GetEntranceDoorId(), 1);
    EXPECT_EQ(handle.GetDoorIdByKey(3), 1);
    EXPECT_EQ(handle.GetDoorIdByKey(4), -1);
    EXPECT_TRUE(handle.IsDoorLockable(1));
    // Door 2 does not exist in this house. An unknown identifier answers false, just as a door
    // without that property would.
    EXPECT_FALSE(handle.IsDoorLockable(2));
    EXPECT_TRUE(handle.HasDoorPart(1));
    EXPECT_FALSE(handle.HasDoorPart(2));

    OpenHouseObject set(house);
    // Setting an actor of another kind does not keep the old house. The pointer becomes null and
    // the handle turns invalid.
    set.SetOpenHouse(vehicle);
    EXPECT_EQ(set.GetOpenHouse(), nullptr);
    EXPECT_FALSE(set.IsValid());

    // a house that left the scene
    OpenHouseObject stale(house);
    // The order matters: the fixture's list is emptied first so that it keeps no pointer to the
    // house, and the parts are destroyed while the house still exists. Only then may the house
    // leave the scene.
    mHouses.clear();
    house->DestroyPartEntities();
    mScene->RemoveActor(house);
    EXPECT_FALSE(stale.IsValid());
    // Converting a stale handle must go through the same check as direct use and must not bring
    // the old pointer back.
    EXPECT_EQ(OpenHouseObject(ObjectHandle(stale)).GetOpenHouse(), nullptr);
}

TEST_F(OpenHouseHandleTest, DoorsChangeOnlyFromTheirStates)
{
    // The action types choose the starting state: door 1 starts closed, door 2 with type 16 starts
    // open, and door 3 with type 17 starts locked.
    EOpenHouse* house =
        MakeHouse(MakeHousePrototype({{.id = 1}, {.id = 2, .actionType = 16}, {.id = 3, .actionType = 17}}));
    OpenHouseObject handle(house);
    struct Case
    {
        const char* what;
        int32_t door;
        bool open; // OpenDoor, else CloseDoor
        int32_t expected;
    };
    // The rows run in order on one house and build on each other. The third closes the door that
    // the second opened, so they cannot be reordered freely. A locked door ignores both calls.
    const Case cases[] = {
        {"closing a closed door", 1, false, EOpenHouse::kDoorClosed},
        {"opening a closed door", 1, true, EOpenHouse::kDoorOpen},
        {"closing the opened door", 1, false, EOpenHouse::kDoorClosed},
        {"closing an open door", 2, false, EOpenHouse::kDoorClosed},
        {"opening a locked door", 3, true, EOpenHouse::kDoorLocked},
        {"closing a locked door", 3, false, EOpenHouse::kDoorLocked},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.open)
            handle.OpenDoor(c.door);
        else
            handle.CloseDoor(c.door);
        // The state is read from the house itself, so an error in the handle's own queries cannot
        // hide a wrong change.
        EXPECT_EQ(StateOf(*house, c.door), c.expected);
    }
    EXPECT_TRUE(handle.IsDoorLocked(3));
    // Door 1 ends up closed, which must not be taken for locked.
    EXPECT_FALSE(handle.IsDoorLocked(1));
}

TEST_F(OpenHouseHandleTest, DoorSidesAndEntrancePoints)
{
    // the door model's box centre lies at (40, 2) from the door
    EOpenHouse* house =
        MakeHouse(MakeHousePrototype({{.id = 1, .entrance = true, .position = kit::Vector(100, 0, 0)}}));
    const OpenHouseObject handle(house);
    struct Case
    {
        const char* what;
        bool front;
        float distance;
        kit::Vector expected;
    };
    // The door stands at x = 100, so its box centre is at (140, 2). Without a distance the point
    // lies 60 to either side: 140 + 60 = 200 in front and 140 - 60 = 80 behind. A distance other
    // than 0 is added directly, giving 140 + 25 = 165. With -10 the result is 130, and the side is
    // ignored.
    const Case cases[] = {
        {"front side", true, 0.0f, kit::Vector(200, 2, 0)},
        {"back side", false, 0.0f, kit::Vector(80, 2, 0)},
        {"at a distance", true, 25.0f, kit::Vector(165, 2, 0)},
        {"a distance wins over the side", false, -10.0f, kit::Vector(130, 2, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        kit::Vector point;
        EXPECT_TRUE(handle.GetEntrancePoint(point, c.front, c.distance).IsNear(c.expected, 1e-3f));
        // The two methods below take no distance, so they can be compared only in the rows that
        // use the default one.
        if (c.distance != 0.0f)
            continue;
        // Door 1 is the entrance, so asking for it by identifier must give the same point as
        // asking for the entrance.
        EXPECT_TRUE(handle.GetDoorSidePosition(point, 1, c.front).IsNear(c.expected, 1e-3f));
        float x = 0.0f, y = 0.0f, z = 0.0f;
        handle.GetEntrancePosition(c.front, &x, &y, &z);
        EXPECT_TRUE(kit::Vector(x, y, z).IsNear(c.expected, 1e-3f));
    }

    // no entrance door: a console line and the house's own position
    EOpenHouse* plain = MakeHouse(MakeHousePrototype({{.id = 1}}), kit::Vector(120.0f, -40.0f, 0.0f));
    // Earlier console output is dropped so that the line found below must come from this call.
    mConsole->Forget();
    float x = 0.0f, y = 0.0f, z = 0.0f;
    OpenHouseObject(plain).GetEntrancePosition(true, &x, &y, &z);
    // The message shows the house's position as whole numbers, the same values that the call
    // returns.
    EXPECT_TRUE(mConsole->Has("?open house has NO entrance door! (120 / -40)"));
    EXPECT_FLOAT_EQ(x, 120.0f);
    EXPECT_FLOAT_EQ(y, -40.0f);
}

TEST_F(OpenHouseHandleTest, JumpPadOnATurnedHouse)
{
    EOpenHousePrototype* prototype = MakeHousePrototype({{.id = 1}});
    const float position[4] = {0.0f, 300.0f, 40.0f, 1.0f};
    // a quarter turn of its own
    const float matrix[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    prototype->SetJumppadTarget(position, matrix);
    const kit::Matrix3 turn = kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), kit::kPi / 2.0f);
    EOpenHouse* house = MakeHouse(prototype, kit::Vector(1000.0f, 0.0f, 0.0f), turn);
    const OpenHouseObject handle(house);
    EXPECT_TRUE(handle.HasJumpPadTarget());

    // (0, 300) turned a quarter is (-300, 0); the ground is probed from 100
    // above the target's height
    const float ground = mScene->GetGrid().GetGroundHeight(kit::Vector(700.0f, 0.0f, 140.0f));
    kit::Vector target;
    handle.GetJumpPadTarget(target);
    EXPECT_TRUE(target.IsNear(kit::Vector(700.0f, 0.0f, ground), 1e-3f));
    float x = 0.0f, y = 0.0f, z = 0.0f;
    handle.GetJumpPadTarget(&x, &y, &z);
    EXPECT_TRUE(kit::Vector(x, y, z).IsNear(target, 1e-3f));
    // two quarter turns take (-200, 200) to (200, -200)
    kit::Vector pad;
    // The pad is offset from the target and not from the house: (700, 0) plus (200, -200) gives
    // (900, -200). Its height is the ground value already found for the target.
    EXPECT_TRUE(handle.GetJumpPadPosition(pad).IsNear(kit::Vector(900.0f, -200.0f, ground), 1e-3f));

    // a prototype without a used target element
    EOpenHouse* bare = MakeHouse(MakeHousePrototype({{.id = 1}}), kit::Vector(1000.0f, 0.0f, 0.0f), turn);
    EXPECT_FALSE(OpenHouseObject(bare).HasJumpPadTarget());
}

TEST_F(OpenHouseHandleTest, OccupantsComeInOrderAndGoneOnesStayEmpty)
{
    EOpenHouse* house = MakeHouse(MakeHousePrototype({{.id = 1}}));
    EPerson* squadA = AddPerson(kPersonRoleSquad);
    EPerson* squadB = AddPerson(kPersonRoleSquad);
    EPerson* civilian = AddPerson(kPersonRoleCivilian);
    // B enters before A although it was created later, so the check on the order can tell entry
    // order from creation order.
    house->AddSquadOccupant(squadB);
    house->AddSquadOccupant(squadA);
    house->AddOtherOccupant(civilian);
    const OpenHouseObject handle(house);
    EXPECT_EQ(handle.GetSquadOccupantCount(), 2);
    EXPECT_EQ(handle.GetOtherOccupantCount(), 1);

    // The occupant leaves the scene but not the house's list. It keeps its place as an invalid
    // handle, so the positions of the others do not shift.
    mScene->RemoveActor(squadB);
    ObjectList<PersonObject> squad;
    // The list starts larger than the result and with an entry in its last slot. The call must
    // resize it to 2 and release that handle.
    squad.Allocate(5);
    squad.SetAt(4, new PersonObject(civilian));
    handle.GetSquadOccupants(squad);
    ASSERT_EQ(squad.GetCount(), 2);
    ASSERT_NE(squad.GetAt(0), nullptr);
    EXPECT_FALSE(squad.GetAt(0)->IsValid());
    ASSERT_NE(squad.GetAt(1), nullptr);
    EXPECT_EQ(squad.GetAt(1)->GetId(), squadA->GetId());
    ObjectList<PersonObject> others;
    handle.GetOtherOccupants(others);
    ASSERT_EQ(others.GetCount(), 1);
    EXPECT_EQ(others.GetAt(0)->GetId(), civilian->GetId());
}

TEST_F(OpenHouseHandleTest, FlaggedFireObjectsInOrderElseTheListStays)
{
    EOpenHouse* house = MakeHouse(MakeHousePrototype({{.id = 1}}));
    const OpenHouseObject handle(house);
    ObjectList<FireObject> list;
    list.Allocate(1);
    // This empty handle serves as a marker. As long as the answer is false, the caller's list must
    // keep its size and its content.
    list.SetAt(0, new FireObject());

    // none at all, then only fires outside
    EXPECT_FALSE(handle.GetFlaggedFireObjects(list));
    AddFire(house, false);
    // A fire that is not marked as inside the house does not count, so the answer stays false
    // although the house now has a fire.
    EXPECT_FALSE(handle.GetFlaggedFireObjects(list));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_NE(list.GetAt(0), nullptr);

    EFireObject* first = AddFire(house, true);
    AddFire(house, false);
    EFireObject* second = AddFire(house, true);
    // The house now owns four fires, alternating between outside and inside. Only the two inside
    // ones come back, in the order they were added, and the marker handle is replaced.
    EXPECT_TRUE(handle.GetFlaggedFireObjects(list));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0)->GetId(), first->GetId());
    EXPECT_EQ(list.GetAt(1)->GetId(), second->GetId());
}

} // namespace
