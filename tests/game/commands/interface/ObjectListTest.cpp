// The object list: fills by name (null, empty, unknown, another case) for
// several kinds, by type, role and function-type range, the group queries
// over persons and vehicles with gone and empty entries, and copies,
// assignment and slot replacement (the sanitizer's leak check watches the
// handles).
#include "game/commands/interface/ObjectList.h"
#include "HandleTestFixture.h"

#include "game/commands/interface/FireObject.h"
#include "game/commands/interface/OpenHouseObject.h"
#include "game/commands/interface/PathObject.h"
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/SpawnPointObject.h"
#include "game/commands/interface/VehicleObject.h"
#include "game/map/EPath.h"
#include "game/map/ESpawnPoint.h"

#include <string>
#include <vector>

namespace
{

using handletest::HandleTest;

// Turns a list into plain numbers so that content and order can be compared in one step. An empty
// slot becomes -99, which keeps it apart from an invalid handle, whose identifier is 0.
template <typename H>
std::vector<int32_t> IdsOf(const ObjectList<H>& list)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        ids.push_back(list.GetAt(i) != nullptr ? list.GetAt(i)->GetId() : -99);
    return ids;
}

class ObjectListTest : public HandleTest
{
protected:
    EVehicle* AddVehicleOfType(int32_t type)
    {
        EVehicle* vehicle = AddVehicle();
        // The type is set after the vehicle has joined the scene, so the fills must read it at the
        // time of the call.
        vehicle->SetFunctionType(type);
        return vehicle;
    }
};

TEST_F(ObjectListTest, FillByNameTakesTheWholeMapOrTheMatchesInOrder)
{
    // The order in which the actors are added matters, since the expected lists below follow it.
    // Three of them share one name in different case, spread over persons and a vehicle, and a
    // path carries it too.
    EPerson* anna = AddPerson(kPersonRoleCivilian);
    anna->SetName(BLWString(u"Anna"));
    EVehicle* car = AddVehicle();
    car->SetName(BLWString(u"ANNA"));
    EPerson* bert = AddPerson(kPersonRoleSquad);
    bert->SetName(BLWString(u"Bert"));
    EPerson* anna2 = AddPerson(kPersonRoleGangster);
    anna2->SetName(BLWString(u"anna"));
    auto* path = static_cast<EPath*>(mScene->CreatePath());
    path->SetName(BLWString(u"anna"));

    struct Case
    {
        const char* name;
        std::vector<int32_t> persons;
        std::vector<int32_t> objects;
    };
    // Null and the empty text both select everything of the kind. Any other text has to match the
    // whole name without regard to case, so "aNNa" finds both persons and the car while "Ann"
    // finds nothing. The path is missing from the object column because it is not a game object.
    const std::vector<Case> cases = {
        {nullptr,
         {anna->GetId(), bert->GetId(), anna2->GetId()},
         {anna->GetId(), car->GetId(), bert->GetId(), anna2->GetId()}},
        {"",
         {anna->GetId(), bert->GetId(), anna2->GetId()},
         {anna->GetId(), car->GetId(), bert->GetId(), anna2->GetId()}},
        {"nobody", {}, {}},
        {"aNNa", {anna->GetId(), anna2->GetId()}, {anna->GetId(), car->GetId(), anna2->GetId()}},
        {"Ann", {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        ObjectList<PersonObject> persons;
        // The list is filled with Bert first, so the next fill has to replace the old content. For
        // "nobody" a leftover Bert would show up where an empty list is expected.
        persons.FillByName("Bert");
        persons.FillByName(c.name);
        EXPECT_EQ(IdsOf(persons), c.persons);
        EXPECT_EQ(IdsOf(ObjectList<GameObject>(c.name)), c.objects);
    }
    // every handle of a fill is of its kind and valid
    ObjectList<PersonObject> persons(nullptr);
    // Passing null to the constructor works like FillByName with null and takes all persons on the
    // map.
    for (int32_t i = 0; i < persons.GetCount(); ++i)
        EXPECT_TRUE(persons.GetAt(i)->IsValid());
    // the other kinds walk their own maps
    ObjectList<PathObject> paths("ANNA");
    ASSERT_EQ(paths.GetCount(), 1);
    EXPECT_TRUE(paths.GetAt(0)->IsValid());
    // A list of plain handles is not bound to one kind, so it finds the path along with the
    // persons and the car.
    EXPECT_EQ(IdsOf(ObjectList<ObjectHandle>("anna")),
              (std::vector<int32_t>{anna->GetId(), car->GetId(), anna2->GetId(), path->GetId()}));
    // Two persons share this name, but a vehicle list counts only the car.
    EXPECT_EQ(ObjectList<VehicleObject>("anna").GetCount(), 1);
    // Kinds with no actor on the map give an empty list, not a failure.
    EXPECT_EQ(ObjectList<OpenHouseObject>(nullptr).GetCount(), 0);
    EXPECT_EQ(ObjectList<SpawnPointObject>(nullptr).GetCount(), 0);
}

TEST_F(ObjectListTest, TypeRoleAndFunctionTypeFills)
{
    EPerson* civilian = AddPerson(kPersonRoleCivilian);
    EPerson* squad = AddPerson(kPersonRoleSquad);
    EObject* object = AddObject();
    EVehicle* police = AddVehicleOfType(14);
    EVehicle* nineteen = AddVehicleOfType(19);
    EVehicle* twenty = AddVehicleOfType(20);
    FireObject fire(AddFire());

    struct TypeCase
    {
        int32_t type;
        std::vector<int32_t> ids;
    };
    const std::vector<TypeCase> types = {
        {kActorPerson, {civilian->GetId(), squad->GetId()}},
        // a type is one bit, never a mask
        {kActorPerson | kActorVehicle, {}},
        {kActorObject, {object->GetId()}},
        {kActorFireObject, {fire.GetId()}},
    };
    for (const TypeCase& c : types)
    {
        SCOPED_TRACE(c.type);
        ObjectList<ObjectHandle> list;
        // The fill compares for equality with one type. The combined value therefore finds
        // nothing, although persons and vehicles are both present.
        list.FillByType(c.type);
        EXPECT_EQ(IdsOf(list), c.ids);
    }
    ObjectList<PersonObject> roles;
    roles.FillByRoleType(kPersonRoleSquad);
    EXPECT_EQ(IdsOf(roles), (std::vector<int32_t>{squad->GetId()}));
    // A fill without matches must also clear the list, which still holds the squad member from the
    // call before.
    roles.FillByRoleType(kPersonRoleAnimal);
    EXPECT_EQ(roles.GetCount(), 0);

    ObjectList<VehicleObject> vehicles;
    // Both ends of the range belong to it: 14 and 19 are found and 20 is left out. The next call,
    // with equal ends, picks exactly one type.
    vehicles.FillByFunctionTypes(14, 19);
    EXPECT_EQ(IdsOf(vehicles), (std::vector<int32_t>{police->GetId(), nineteen->GetId()}));
    vehicles.FillByFunctionTypes(20, 20);
    EXPECT_EQ(IdsOf(vehicles), (std::vector<int32_t>{twenty->GetId()}));
    vehicles.FillByFunctionTypes(19, 19);
    // type 19 is no police unit here
    EXPECT_FALSE(vehicles.ContainsPoliceUnit());
    // Type 19 belongs to the squad without being police, so the two queries must not be derived
    // from each other.
    EXPECT_TRUE(vehicles.ContainsSquadUnit());
}

TEST_F(ObjectListTest, GroupQueriesCountOnlyValidHandles)
{
    struct Case
    {
        const char* what;
        int32_t role; // a person of that role, or 0
        std::vector<const char*> commands;
        int32_t vehicleType; // a vehicle of that function type, or -1
        bool squad;
        bool civilian;
        bool police;
    };
    // A person counts as police only with the squad role and a command to arrest or shoot.
    // "Extinguish" is not enough, and a gangster who shoots counts for nothing. A civil car is not
    // a civilian either, since that query looks for persons. Vehicles are judged by function type:
    // 18 and 300 are police, 19 is squad only, and 0 is neither.
    const std::vector<Case> cases = {
        {"civilian", kPersonRoleCivilian, {}, -1, false, true, false},
        {"squad member without police commands", kPersonRoleSquad, {"Extinguish"}, -1, true, false, false},
        {"squad member who arrests", kPersonRoleSquad, {"Arrest"}, -1, true, false, true},
        {"squad member who shoots", kPersonRoleSquad, {"Shoot"}, -1, true, false, true},
        {"gangster who shoots", kPersonRoleGangster, {"Shoot"}, -1, false, false, false},
        {"civil car", 0, {}, 0, false, false, false},
        {"police car 18", 0, {}, 18, true, false, true},
        {"police 300", 0, {}, 300, true, false, true},
        {"type 19", 0, {}, 19, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObjectList<GameObject> list;
        // Slot 1 is never filled and slot 0 gets a handle without an actor, so each query has to
        // step over both kinds of gap before it reaches the real entry in slot 2.
        list.Allocate(3);
        // an empty handle and an empty slot never count
        list.SetAt(0, new GameObject());
        EGenericObject* object = nullptr;
        // The test is for zero or more because 0 is a real function type, the civil car. Only -1
        // means that the case uses a person.
        if (c.vehicleType >= 0)
            object = AddVehicleOfType(c.vehicleType);
        else
        {
            EPerson* person = AddPerson(c.role);
            for (const char* command : c.commands)
                person->AssignCommand(BLString(command), 1);
            object = person;
        }
        list.SetAt(2, new GameObject(object));
        EXPECT_EQ(list.ContainsSquadUnit(), c.squad);
        EXPECT_EQ(list.ContainsCivilian(), c.civilian);
        EXPECT_EQ(list.ContainsPoliceUnit(), c.police);
        // once the object has left the scene nothing counts
        mScene->RemoveActor(object);
        EXPECT_FALSE(list.ContainsSquadUnit());
        EXPECT_FALSE(list.ContainsCivilian());
        EXPECT_FALSE(list.ContainsPoliceUnit());
    }
}

TEST_F(ObjectListTest, BurningAndBurnStages)
{
    EObject* intact = AddObject();
    EObject* half = AddObject();
    EObject* burned = AddObject();
    EObject* gone = AddObject();
    // Stages are single bits. The untouched object is found by mask 1, this one by 2 and the
    // burned one by 4.
    half->SetBurnStage(2);
    burned->SetBurnStage(4);
    gone->SetBurnStage(4);
    half->SetBurning(true);
    gone->SetBurning(true);
    // The list is filled before the removal below, so it keeps a fourth handle whose object is
    // gone.
    ObjectList<GameObject> list(nullptr);
    ASSERT_EQ(list.GetCount(), 4);
    mScene->RemoveActor(gone);
    // Two objects were set burning, but the one that left the scene must not count.
    EXPECT_EQ(list.CountBurning(), 1);
    struct Case
    {
        int32_t mask;
        int32_t count;
    };
    // The mask may join several stages: 6 finds the half-burned and the burned object, and 7 finds
    // all three that remain. Mask 4 gives 1 and not 2, because the removed object had that stage
    // as well. Masks 8 and 0 meet no stage.
    for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{4, 1}, Case{6, 2}, Case{7, 3}, Case{8, 0}, Case{0, 0}})
    {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(list.CountBurnStage(c.mask), c.count);
    }
    (void)intact;
}

TEST_F(ObjectListTest, CopiesAssignmentAndReplacedSlots)
{
    EPerson* a = AddPerson(kPersonRoleCivilian);
    EPerson* b = AddPerson(kPersonRoleSquad);
    ObjectList<PersonObject> list(nullptr);
    ASSERT_EQ(list.GetCount(), 2);

    ObjectList<PersonObject> copy(list);
    EXPECT_EQ(IdsOf(copy), IdsOf(list));
    EXPECT_NE(copy.GetAt(0), list.GetAt(0));
    // the copy's handles are its own kind, with their person
    EXPECT_EQ(copy.GetAt(1)->GetRoleType(), kPersonRoleSquad);

    ObjectList<PersonObject> assigned;
    // The list already holds handles when Assign runs, so the assignment has to release them.
    // Otherwise the leak check would report them.
    assigned.FillByName(nullptr);
    assigned.Assign(list);
    auto& same = assigned;
    // Self-assignment must not free the handles before copying them, or the list would end up
    // empty or point to deleted memory.
    assigned = same;
    EXPECT_EQ(IdsOf(assigned), IdsOf(list));

    // replacing a slot and allocating anew delete what was held
    list.SetAt(0, new PersonObject(b));
    EXPECT_EQ(IdsOf(list), (std::vector<int32_t>{b->GetId(), b->GetId()}));
    // Allocate does not carry old entries over. Slot 0 is empty afterwards, although a handle on
    // the second person was there.
    list.Allocate(1);
    EXPECT_EQ(list.GetAt(0), nullptr);
    list.SetAt(0, new PersonObject(a));
    EXPECT_EQ(IdsOf(list), (std::vector<int32_t>{a->GetId()}));
    EXPECT_EQ(list.GetAt(1), nullptr);
    // the copies do not follow
    EXPECT_EQ(copy.GetCount(), 2);
}

} // namespace

namespace
{

TEST_F(ObjectListTest, SlotsBeyondWhatMemoryCanHoldRaiseOutOfMemory)
{
    AddPerson(kPersonRoleCivilian);
    AddPerson(kPersonRoleCivilian);
    // With slots of 8 bytes, 0x20000000 of them need 2^32 bytes, which becomes 0 in 32-bit
    // arithmetic. INT32_MAX slots need 2^34 - 8 bytes. Such a size must raise the error instead of
    // yielding a block that is too small.
    for (int32_t count : {0x20000000, INT32_MAX})
    {
        SCOPED_TRACE(count);
        ObjectList<PersonObject> list(nullptr);
        // Each pass starts with a filled list, so the failing call has real handles to give up.
        ASSERT_EQ(list.GetCount(), 2);
        try
        {
            list.Allocate(count);
            // Reached only if Allocate returns normally, which would otherwise let the test pass
            // without checking the error.
            ADD_FAILURE() << "no BLError thrown";
        }
        catch (const BLError& error)
        {
            EXPECT_EQ(error.GetCode(), BLError::kOutOfMemory);
            EXPECT_STREQ(error.GetMessage(), "Out of memory");
        }
        // the handles it held are gone with the old storage, and the list
        // takes a size it can hold again
        EXPECT_EQ(list.GetCount(), 0);
        list.Allocate(3);
        EXPECT_EQ(list.GetCount(), 3);
        // The last slot of the new storage has to be usable and empty, as after any other
        // Allocate.
        EXPECT_EQ(list.GetAt(2), nullptr);
    }
}

} // namespace
