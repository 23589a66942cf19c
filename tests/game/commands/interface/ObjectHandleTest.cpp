// The handle base: validity against the scene (a removed actor, an
// identifier given to another actor), the invalid values, names, the
// generic-only and area-only operations, the actor value, and the list that
// owns heap handles; then the fire object handle.
#include "game/commands/interface/ObjectHandle.h"
#include "HandleTestFixture.h"
#include "game/commands/interface/FireObject.h"
#include "game/commands/interface/ObjectList.h"

#include "game/router/ERouteFinder.h"

#include <string>

namespace
{

using handletest::HandleTest;

TEST_F(HandleTest, HandleOnRemovedActorAnswersTheInvalidValues)
{
    // The fixture files the person under an identifier, and the handle made from it has to notice
    // on its own when that person leaves the scene.
    EPerson* person = AddPerson(kPersonRoleCivilian, {}, kit::Vector(10.0f, 20.0f, 0.0f));
    person->SetName(BLWString(u"Walker"));
    ObjectHandle handle(person);
    ASSERT_TRUE(handle.IsValid());
    EXPECT_EQ(handle.GetType(), kActorPerson);
    EXPECT_EQ(std::string(handle.GetName().GetText()), "Walker");
    EXPECT_FALSE(handle.IsHidden());

    // The person pointer must not be used after this line. All later checks go through the handle,
    // which received no notice of the removal.
    mScene->RemoveActor(person);
    // The vector starts away from zero, so the zero position expected below has to come from the
    // handle's own write.
    kit::Vector position(5.0f, 5.0f, 5.0f);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(handle.GetId(), 0);
    // The invalid type is 1 while the invalid identifier is 0, so a caller cannot test both values
    // in the same way.
    EXPECT_EQ(handle.GetType(), 1);
    EXPECT_EQ(std::string(handle.GetName().GetText()), "");
    // An invalid handle counts as hidden. The same call answered false while the person was in the
    // scene, so a true here does not prove that a hidden actor exists.
    EXPECT_TRUE(handle.IsHidden());
    EXPECT_TRUE(handle.GetPosition(position).IsNear(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f));
    EXPECT_FALSE(handle.HasName("Walker"));
}

TEST_F(HandleTest, IdentifierGivenToAnotherActorLeavesTheHandleEmpty)
{
    EFireObject* first = AddFire();
    // The identifier is read now because the first fire is gone after RemoveActor.
    const int32_t id = first->GetId();
    ObjectHandle handle(first);
    FireObject fire(first);
    mScene->RemoveActor(first); // deleted outside the editor

    // a map load or an undo hands the identifier out again
    auto* second = new EFireObject();
    // The identifier is set before the actor joins the scene, so the scene files the new fire
    // under the old number. A lookup by number alone would then find this fire, and the old
    // handles must still not accept it as theirs.
    second->SetId(id);
    ASSERT_EQ(mScene->AddActor(second, false), second);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(handle.GetType(), 1);
    EXPECT_FALSE(fire.IsValid());
    // The invalid fuel value is 1, not 0, so a lost fire reads as full rather than burned out.
    EXPECT_FLOAT_EQ(fire.GetFuel(), 1.0f);

    // a handle made on the new actor is valid
    EXPECT_TRUE(ObjectHandle(second).IsValid());
}

TEST_F(HandleTest, EmptyHandlesAreSafe)
{
    ObjectHandle empty;
    // A null actor has to give the same state as the default constructor, so both handles run
    // through one set of checks.
    ObjectHandle fromNull(nullptr);
    for (const ObjectHandle* handle : {&empty, &fromNull})
    {
        EXPECT_FALSE(handle->IsValid());
        EXPECT_EQ(handle->GetId(), 0);
        EXPECT_FLOAT_EQ(handle->GetRadius(), 0.0f);
        EXPECT_FLOAT_EQ(handle->GetHeight(), 0.0f);
        EXPECT_EQ(handle->GetActorValue(), 0);
        EXPECT_FALSE(handle->IsPointInside(1.0f, 1.0f));
    }
}

TEST_F(HandleTest, NamesCompareWithoutCaseAndNullTextsAnswerFalse)
{
    EObject* object = AddObject();
    object->SetName(BLWString(u"Fire_Truck01"));
    ObjectHandle handle(object);
    // HasName compares the whole name and NameStartsWith compares a prefix, both without regard to
    // case. "FIRE_" is a prefix but not the name, "Fire_Truck012" is one character too long for
    // either, and "truck" occurs only in the middle. The empty text is a prefix of the name but
    // not equal to it, and null matches neither way.
    struct Case
    {
        const char* text;
        bool has;
        bool startsWith;
    };
    const Case cases[] = {
        {nullptr, false, false},         {"", false, true},
        {"fire_truck01", true, true},    {"FIRE_", false, true},
        {"Fire_Truck012", false, false}, {"truck", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        EXPECT_EQ(handle.HasName(c.text), c.has);
        EXPECT_EQ(handle.NameStartsWith(c.text), c.startsWith);
    }
    // an empty prefix matches only a valid handle
    EXPECT_FALSE(ObjectHandle().NameStartsWith(""));
}

TEST_F(HandleTest, RouteFinderAndTerrainOperationsTakeOnlyTheirKinds)
{
    EPerson* person = AddPerson(kPersonRoleCivilian);
    EVirtualObject* area = AddArea();
    ObjectHandle personHandle(person);
    ObjectHandle areaHandle(area);
    // Both counters are read after the actors exist and before the refused calls, so the equality
    // checks below cover exactly those three refusals.
    const int32_t updates = ERouteFinder::GetInstance()->GetObjectUpdateCount();
    const int32_t terrainUpdates = ERouteFinder::GetInstance()->GetTerrainUpdateCount();

    // A call on the wrong kind must answer false and also leave the route finder alone. The return
    // value by itself would not show a stray update.
    EXPECT_FALSE(personHandle.SetTerrainType("Freely accessible"));
    EXPECT_FALSE(areaHandle.SetRouteFinderValue(7));
    EXPECT_FALSE(areaHandle.RemoveFromRouteFinder());
    EXPECT_EQ(ERouteFinder::GetInstance()->GetObjectUpdateCount(), updates);
    EXPECT_EQ(ERouteFinder::GetInstance()->GetTerrainUpdateCount(), terrainUpdates);

    EXPECT_TRUE(personHandle.SetRouteFinderValue(7));
    // The route finder value ends up in the person's carrier identifier, so the two names refer to
    // one stored number.
    EXPECT_EQ(person->GetCarrierId(), 7);
    EXPECT_TRUE(personHandle.RemoveFromRouteFinder());
    EXPECT_TRUE(areaHandle.SetTerrainType("Freely accessible"));

    EXPECT_TRUE(areaHandle.IsPointInside(50.0f, 50.0f));
    EXPECT_FALSE(areaHandle.IsPointInside(150.0f, 50.0f));
    // A person has no area, so the answer is false instead of a test against its position.
    EXPECT_FALSE(personHandle.IsPointInside(0.0f, 0.0f));
}

TEST_F(HandleTest, PlainHandleKeepsItsActorWhereItIs)
{
    EObject* object = AddObject(kit::Vector(30.0f, 40.0f, 0.0f));
    ObjectHandle handle(object);
    // On the base handle SetPosition changes nothing. FireObject behaves differently and does move
    // its actor, as a later test shows. The target is far from (30, 40, 0), so even a partial move
    // would fail the exact comparison.
    handle.SetPosition(kit::Vector(500.0f, 500.0f, 500.0f));
    EXPECT_TRUE(object->GetPosition().IsNear(kit::Vector(30.0f, 40.0f, 0.0f), 0.0f));
    kit::Vector centre;
    // The base handle reports the actor's centre, not the position it was placed at.
    EXPECT_TRUE(handle.GetPosition(centre).IsNear(object->GetCenter(), 0.0f));
    EXPECT_FLOAT_EQ(handle.GetHeight(), 10.0f);
}

TEST_F(HandleTest, DistanceAndCommandTargetAskTheOtherHandle)
{
    EObject* a = AddObject(kit::Vector(0.0f, 0.0f, 0.0f));
    EObject* b = AddObject(kit::Vector(100.0f, 0.0f, 0.0f));
    ObjectHandle ha(a);
    ObjectHandle hb(b);
    EXPECT_FLOAT_EQ(ha.GetDistance(&hb), a->GetDistance(b));
    // A missing or removed partner gives distance 0, which is also the distance between two things
    // in the same place. A caller has to check validity to tell these apart.
    EXPECT_FLOAT_EQ(ha.GetDistance(nullptr), 0.0f);
    // The handle is the only thing that keeps track of this object, so the removal fetches the
    // actor back out of it.
    ObjectHandle gone(AddObject());
    mScene->RemoveActor(gone.GetActorPointer());
    EXPECT_FLOAT_EQ(ha.GetDistance(&gone), 0.0f);

    kit::Vector first;
    kit::Vector second;
    // The two methods have to agree exactly for the same arguments, hence the tolerance of 0.
    ha.GetCommandTargetPosition(first, &hb, 0);
    ha.GetCommandTargetPositionFor(second, &hb, 0);
    EXPECT_TRUE(first.IsNear(second, 0.0f));
    EXPECT_TRUE(gone.GetCommandTargetPosition(first, &hb, 0).IsNear(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f));
}

TEST_F(HandleTest, ActorValueIsTheSavedValueOfTheActor)
{
    EObject* object = AddObject();
    ObjectHandle handle(object);
    // The value is written through to the actor instead of being kept in the handle, so another
    // handle on the same object would read 42 as well.
    handle.SetActorValue(42);
    EXPECT_EQ(object->GetExtra(), 42);
    EXPECT_EQ(handle.GetActorValue(), 42);
    handle.Hide();
    EXPECT_TRUE(object->IsHidden());
    handle.Show();
    EXPECT_FALSE(handle.IsHidden());
}

TEST_F(HandleTest, CopyAndAttachFollowTheActor)
{
    EObject* a = AddObject();
    EObject* b = AddObject();
    ObjectHandle handle(a);
    ObjectHandle copy(handle);
    EXPECT_EQ(copy.GetId(), a->GetId());
    // Attach points only the copy at the second object. The original handle still answers with the
    // first one's identifier further down.
    copy.Attach(b);
    EXPECT_EQ(copy.GetId(), b->GetId());
    ObjectHandle& same = handle;
    // Assigning a handle to itself must leave it on its actor.
    handle = same;
    EXPECT_EQ(handle.GetId(), a->GetId());
    // Attaching null is the way to empty a handle that was in use.
    copy.Attach(nullptr);
    EXPECT_FALSE(copy.IsValid());
}

TEST_F(HandleTest, ListOwnsItsHandlesAndCopiesThem)
{
    EObject* a = AddObject();
    ObjectList<ObjectHandle> list;
    list.Allocate(2);
    // The list takes over the heap handle, so the test never deletes it. This also holds for the
    // index outside the list further down, where the caller has given up the pointer although
    // nothing is stored.
    list.SetAt(0, new ObjectHandle(a));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_NE(list.GetAt(0), nullptr);
    EXPECT_EQ(list.GetAt(1), nullptr); // a slot never filled
    EXPECT_EQ(list.GetAt(2), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    list.SetAt(5, new ObjectHandle(a)); // outside: dropped, not stored

    ObjectList<ObjectHandle> copy(list);
    ASSERT_NE(copy.GetAt(0), nullptr);
    // The copy must hold a handle of its own on the same actor. With shared pointers both lists
    // would delete the same handle.
    EXPECT_NE(copy.GetAt(0), list.GetAt(0));
    EXPECT_EQ(copy.GetAt(0)->GetId(), a->GetId());
    EXPECT_EQ(copy.GetAt(1), nullptr);
    copy.Assign(ObjectList<ObjectHandle>());
    EXPECT_EQ(copy.GetCount(), 0);
}

// ---- the fire object handle

TEST_F(HandleTest, FireHandleFromAnotherKindIsEmpty)
{
    EVehicle* vehicle = AddVehicle();
    ObjectHandle vehicleHandle(vehicle);
    FireObject fromVehicle(vehicleHandle);
    // Building a fire handle from a vehicle handle fails quietly: the result is empty and the
    // source stays as it was.
    EXPECT_TRUE(vehicleHandle.IsValid());
    EXPECT_FALSE(fromVehicle.IsValid());
    EXPECT_EQ(fromVehicle.GetFireObject(), nullptr);

    EFireObject* fire = AddFire();
    // The braces matter. With round brackets this line would declare a function that takes an
    // ObjectHandle parameter named fire, not a variable.
    FireObject fromFire{ObjectHandle(fire)};
    EXPECT_TRUE(fromFire.IsValid());
    EXPECT_EQ(fromFire.GetFireObject(), fire);
    FireObject copy(fromFire);
    EXPECT_TRUE(copy.IsValid());

    // SetFireObject replaces only the fire pointer; id and actor stay
    FireObject set(vehicleHandle);
    set.SetFireObject(fire);
    EXPECT_EQ(set.GetFireObject(), fire);
    EXPECT_EQ(set.GetActorPointer(), vehicle);
    set.SetFireObject(nullptr);
    EXPECT_EQ(set.GetFireObject(), nullptr);
}

TEST_F(HandleTest, FireHandleMovesTheFireAndKeepsItsRotation)
{
    EFireObject* fire = AddFire(kit::Vector(1.0f, 2.0f, 3.0f));
    // The angle is in radians, so the fire is turned by about 29 degrees. A SetPosition that
    // rebuilt the transform without the old rotation would fail the last check.
    const kit::Matrix3 turned = kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), 0.5f);
    fire->SetTransform(kit::Vector(1.0f, 2.0f, 3.0f), turned);
    FireObject handle(fire);
    kit::Vector position;
    EXPECT_TRUE(handle.GetPosition(position).IsNear(kit::Vector(1.0f, 2.0f, 3.0f), 0.0f));
    handle.SetPosition(kit::Vector(10.0f, 20.0f, 30.0f));
    EXPECT_TRUE(fire->GetPosition().IsNear(kit::Vector(10.0f, 20.0f, 30.0f), 0.0f));
    EXPECT_TRUE(fire->GetRotation().IsNear(turned, 1e-6f));
}

TEST_F(HandleTest, FireHandleStateOperations)
{
    EFireObject* fire = AddFire();
    FireObject handle(fire);
    handle.SetFuel(0.0f);
    EXPECT_TRUE(handle.IsBurnedOut());
    handle.SetTemperature(250.0f);
    EXPECT_FLOAT_EQ(fire->GetTemperature(), 250.0f);
    // Reset has to undo both changes made above: the temperature goes from 250 to 0 and the fuel
    // from 0 back to 1, which also ends the burned-out state.
    handle.Reset();
    EXPECT_FLOAT_EQ(fire->GetTemperature(), 0.0f);
    EXPECT_FLOAT_EQ(handle.GetFuel(), 1.0f);
    EXPECT_FALSE(handle.IsBurning());

    handle.SetActive(true);
    EXPECT_TRUE(fire->IsActive());
    handle.SetActive(false);
    EXPECT_FALSE(fire->IsActive());

    handle.SetMaterial("NoSuchMaterial");
    // The name is stored as given, even though no such material is expected to exist.
    EXPECT_EQ(std::string(fire->GetMaterialName().GetText()), "NoSuchMaterial");

    // a quench books a billion units of heat taken away
    const float before = fire->GetHeatInput();
    handle.Quench();
    // The difference is compared because the fire may already hold some heat input. Near a
    // billion, neighbouring floats lie 64 apart, so a small starting value is lost in rounding and
    // does not upset the comparison.
    EXPECT_FLOAT_EQ(fire->GetHeatInput() - before, -1.0e9f);

    FireObject empty;
    EXPECT_FALSE(empty.Ignite());
    EXPECT_FLOAT_EQ(empty.GetFuel(), 1.0f);
    EXPECT_FLOAT_EQ(empty.GetMaxTemperature(), 0.0f);
    // This follows from the neutral fuel value of 1: an empty handle is not burned out.
    EXPECT_FALSE(empty.IsBurnedOut());
}

} // namespace
