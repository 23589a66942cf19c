// The collision environment: volumes by kind, registration with its flags,
// bounds and containment boxes, virtual objects and the speed factor, the
// load-time passes, clearing and the debug drawing.

#include "RouterEnvironmentTestKit.h"

#include "game/map/EVirtualObject.h"
#include "game/missions/EMission.h"
#include "game/objects/EHouse.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/vehicles/EVehicle.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"

namespace
{

using namespace envtest;

// A person whose anchor offset is given.
class AnchoredPerson : public EPerson
{
public:
    AnchoredPerson(EPrototype* prototype, const Vector& anchor) : EPerson(prototype), mAnchor(anchor) {}
    // The anchor is read at the time of the call, so a test can change mAnchor between two
    // CreateVolumes calls and see the new box without placing another person.
    void GetAnchorOffset(Vector& out) const override { out = mAnchor; }
    Vector mAnchor;
};

// Answers 1 where the environment starts with 0, so a lane side taken over from the mission can be
// told apart from one left as it was.
class LaneMission : public EMission
{
public:
    uint8_t GetLaneSide() const override { return 1; }
};

// An entity whose model has the collision box min..max.
struct BoxEntity
{
    // The box is given in the model's own space and the position in the world. Without a turn the
    // world centre is the position plus the middle of min and max: min (-10, -20, 0) and max (10,
    // 20, 40) at (1300, 2000, 0) give (1300, 2000, 20).
    BoxEntity(const Vector& min, const Vector& max, const Vector& position, const Matrix3& rotation)
    {
        auto model = std::make_shared<kit::Model>();
        model->SetCollisionBoundingBox(kit::BoundingBox(min, max));
        entity.SetModel(model);
        entity.SetPosition(position);
        entity.SetRotationMatrix(rotation);
    }
    // Held by value while tests hand out its address, so whatever points to it must let go before
    // this struct is destroyed.
    kit::Entity entity;
};

class RouterEnvironmentTest : public EnvironmentTest
{
protected:
    // Made at the first call and then shared by the persons of one test. GoogleTest builds a new
    // fixture for each test, so a changed prototype does not carry over into the next one.
    EPersonPrototype& PersonPrototype()
    {
        if (mPersonPrototype == nullptr)
            mPersonPrototype =
                std::make_unique<EPersonPrototype>(BLWString(), BLWString(u"man"), BLWString(u"man.k7p"));
        return *mPersonPrototype;
    }

    std::unique_ptr<EPersonPrototype> mPersonPrototype;
};

// ---- Volumes by kind ----

TEST_F(RouterEnvironmentTest, PersonsStandAsABoxGrownForAnimalsAndCarriedPersons)
{
    EPerson* man = Place(new EPerson(&PersonPrototype()), Vector(100, 200, 10));
    ERouterEnvironment::VolumeList volumes;
    // ASSERT rather than EXPECT, because the lines below index volumes[0] and must not run on an
    // empty list.
    ASSERT_EQ(mEnv->CreateVolumes(man, volumes), 1);
    ExpectNear(BoxOf(volumes[0]).GetBox().GetExtents(), Vector(14, 14, 55), "plain");
    // The person's position is at the bottom of the box, not in its middle: 10 + 55 = 65 for the
    // centre's height, so the box spans z 10 to 120.
    ExpectNear(BoxOf(volumes[0]).GetBox().GetCenter(), Vector(100, 200, 65), "plain centre");
    ExpectNear(BoxOf(volumes[0]).GetLocalOffset(), Vector(0, 0, 55), "plain offset");
    // Volumes from CreateVolumes that were not registered are the caller's to delete. The list
    // still holds the dead pointer afterwards, which is why it is cleared before it is used again.
    delete volumes[0];

    struct Case
    {
        int32_t kind;
        float half;
    };
    // Pairs an animal's behaviour number with half the side of its square footprint. Kind 7
    // expects the 14 of a plain person, which covers a kind without a width of its own. The half
    // height stays 55 throughout.
    for (const Case& c : {Case{2, 40}, Case{3, 70}, Case{5, 60}, Case{6, 50}, Case{12, 30}, Case{7, 14}})
    {
        EPerson animal(&PersonPrototype());
        animal.SetRole(kPersonRoleAnimal);
        // Guards the cast below: the role may be treated as PersonRoleAnimal only if SetRole
        // really produced that type.
        ASSERT_EQ(animal.GetRoleType(), kPersonRoleAnimal);
        static_cast<PersonRoleAnimal*>(animal.GetRole())->mBehaviour = c.kind;
        volumes.clear();
        ASSERT_EQ(mEnv->CreateVolumes(&animal, volumes), 1);
        ExpectNear(BoxOf(volumes[0]).GetBox().GetExtents(), Vector(c.half, c.half, 55),
                   "animal kind " + std::to_string(c.kind));
        delete volumes[0];
    }

    // a carried person whose anchor has a y part widens and raises the box
    auto* carried = Place(new AnchoredPerson(&PersonPrototype(), Vector(30, 20, 10)), Vector(0, 0, 0));
    // The carrier names the carried person by identifier, not by pointer, so CreateVolumes has to
    // find the person through that number. This is why the carried person is placed in the world
    // first.
    man->mCarriedPersonId = carried->GetId();
    volumes.clear();
    ASSERT_EQ(mEnv->CreateVolumes(man, volumes), 1);
    // Against the plain box the half width grows by 15 (14 to 29) and the half height by 10 (55 to
    // 65), the latter being the anchor's z part.
    ExpectNear(BoxOf(volumes[0]).GetBox().GetExtents(), Vector(29, 29, 65), "carrying");
    // The centre stays at z 65 while the half height grows, so the box now spans 0 to 130 instead
    // of 10 to 120: it grows downwards as much as upwards.
    ExpectNear(BoxOf(volumes[0]).GetBox().GetCenter(), Vector(100, 200, 65), "carrying centre");
    delete volumes[0];
    // without a y part the anchor changes nothing
    carried->mAnchor = Vector(30, 0, 10);
    volumes.clear();
    ASSERT_EQ(mEnv->CreateVolumes(man, volumes), 1);
    // The anchor still has x 30 and z 10 here, yet neither the width nor the height changes: the y
    // part alone decides whether the anchor counts.
    ExpectNear(BoxOf(volumes[0]).GetBox().GetExtents(), Vector(14, 14, 55), "anchor without y");
    delete volumes[0];
}

TEST_F(RouterEnvironmentTest, ObjectsWithoutPrototypeCollisionOrShapesStayUnregistered)
{
    // Four different reasons for having no volume: no prototype at all, a prototype with collision
    // switched off although it has a shape, one with an empty shape list, and one whose shape
    // yields no box.
    Shape shape;
    EPrototype* ghost = MakePrototype({shape});
    ghost->mCollision = false;
    EObject* none = Place(new EObject(), Vector(0, 0, 0));
    EObject* ghostly = Place(new EObject(ghost), Vector(0, 0, 0));
    EObject* empty = Place(new EObject(MakePrototype({})), Vector(0, 0, 0));
    // a shape of a kind without a box (a mesh)
    Shape mesh;
    mesh.kind = 5;
    EObject* meshy = Place(new EObject(MakePrototype({mesh})), Vector(0, 0, 0));
    for (EObject* object : {none, ghostly, empty, meshy})
    {
        // Puts the flag into a known state, so the check after AddObject does not depend on what
        // the constructor or Place left in it.
        object->SetRouteRegistered(false);
        mEnv->AddObject(object);
        EXPECT_FALSE(mEnv->IsRegistered(object));
        EXPECT_FALSE(object->IsRouteRegistered());
        // An object without volumes has no entry at all. Callers get a null pointer rather than an
        // empty list and must check for it.
        EXPECT_EQ(mEnv->GetVolumes(object), nullptr);
    }
    EXPECT_TRUE(mEnv->GetRegisteredObjects().empty());
}

TEST_F(RouterEnvironmentTest, PrototypeShapesArePlacedByGroupShapeAndObjectAndDisabledOnesSkipped)
{
    // One shape for each of the kinds that give a box, plus a second one in group 1 that is
    // switched off below. Shapes without a kind set here are boxes, whose size is the full edge
    // length.
    std::vector<Shape> shapes(5);
    shapes[0].size = Vector(10, 20, 30);
    shapes[0].position = Vector(100, 0, 0);
    shapes[1].kind = 2;
    shapes[1].radius = 7;
    shapes[2].kind = 3;
    shapes[2].radius = 4;
    shapes[2].length = 10;
    shapes[3].kind = 4;
    shapes[3].radius = 4;
    shapes[3].length = 10;
    shapes[3].group = 1;
    shapes[3].position = Vector(0, 5, 0);
    shapes[4].group = 1;
    EPrototype* prototype = MakePrototype(shapes);
    // Moves the whole of group 1 by 50 along x, on top of the positions of the shapes in it.
    prototype->mPhysics.mBodies[1].mPosition[0] = 50.0f;
    // group 1 x 1024 + shape 1: the last box is switched off
    prototype->mPhysics.SetCollision(1, 1, false);
    // The second index counts within the group, not within the whole list: shapes[3] is shape 0 of
    // group 1 and shapes[4] is shape 1, so the latter drops out and four of five volumes remain.
    EObject object(prototype);
    object.SetPosition(Vector(1000, 2000, 0));
    object.SetRotation(TurnZ(kit::kPi / 2));

    ERouterEnvironment::VolumeList volumes;
    ASSERT_EQ(mEnv->CreateVolumes(&object, volumes), 4);
    // Half sizes by kind. The box halves (10, 20, 30) to (5, 10, 15), and kind 2 takes its radius
    // 7 on every axis. Kinds 3 and 4 share radius 4 and length 10 but differ in height: 10 / 2 = 5
    // against 10 / 2 + 4 = 9, so kind 4 adds its radius at both ends.
    const Vector halves[] = {Vector(5, 10, 15), Vector(7, 7, 7), Vector(4, 4, 5), Vector(4, 4, 9)};
    for (size_t i = 0; i < 4; ++i)
        ExpectNear(BoxOf(volumes[i]).GetBox().GetExtents(), halves[i], "shape " + std::to_string(i));
    // local (100, 0, 0) turned a quarter: (0, 100, 0)
    ExpectNear(BoxOf(volumes[0]).GetBox().GetCenter(), Vector(1000, 2100, 0), "turned shape");
    // The offset is kept in the object's own space, before its turn and position are applied. That
    // lets a volume be placed anew when the object moves.
    ExpectNear(BoxOf(volumes[0]).GetLocalOffset(), Vector(100, 0, 0), "local offset");
    // group offset (50, 0, 0) + shape (0, 5, 0), turned: (-5, 50, 0)
    ExpectNear(BoxOf(volumes[3]).GetBox().GetCenter(), Vector(995, 2050, 0), "group offset");
    // Each volume must point back to the object it was made for, whichever group or kind of shape
    // it came from.
    for (ECollisionObject* volume : volumes)
    {
        EXPECT_EQ(volume->GetOwner(), &object);
        delete volume;
    }
}

TEST_F(RouterEnvironmentTest, ChildModelsAddTheirShapesWhenEnabledShownAndColliding)
{
    Shape body;
    EPrototype* prototype = MakePrototype({body});
    Shape part;
    part.size = Vector(2, 4, 6);
    part.position = Vector(10, 0, 0);
    EPrototype* partPrototype = MakePrototype({part});
    EPrototypeChild* child = prototype->AddChild(partPrototype);
    ASSERT_NE(child, nullptr);
    child->mWithCollisionBox = true;
    // A bare entity without a model: it just has to be there, as the part's box comes from its
    // prototype's shapes.
    kit::Entity partEntity;

    // The object's own body always gives one volume, so 2 means the part was added and 1 that it
    // was left out. Every row after the first changes a single condition, which shows that each of
    // them alone is enough to keep the part out.
    struct Case
    {
        const char* name;
        bool enabled;
        bool visible;
        bool entity;
        bool collision;
        bool separate;
        int32_t volumes;
    };
    const Case cases[] = {
        {"counts", true, true, true, true, false, 2},        {"disabled", false, true, true, true, false, 1},
        {"hidden", true, false, true, true, false, 1},       {"no part", true, true, false, true, false, 1},
        {"no collision", true, true, true, false, false, 1}, {"own object", true, true, true, true, true, 1},
    };
    for (const Case& c : cases)
    {
        EObject object(prototype);
        object.SetPosition(Vector(0, 0, 0));
        // A reference into the object's own table, so the flag that CreateVolumes writes into the
        // state can be read back through it below.
        ChildModelState& state = object.GetChildModels()[child->mId];
        state.mId = child->mId;
        state.mEnabled = c.enabled;
        state.mVisible = c.visible;
        state.mEntity = c.entity ? &partEntity : nullptr;
        state.mLocalPosition = Vector(0, 100, 0);
        state.mLocalRotation = TurnZ(kit::kPi / 2);
        // These two flags sit on the prototype's child, which all cases share, so both are written
        // in every round. Otherwise a value from the row before would leak into the next.
        child->mWithCollisionBox = c.collision;
        child->mInstantiate = c.separate;
        ERouterEnvironment::VolumeList volumes;
        EXPECT_EQ(mEnv->CreateVolumes(&object, volumes), c.volumes) << c.name;
        // CreateVolumes also records in the state whether the part contributed volumes, and a part
        // that was left out must end up unmarked.
        EXPECT_EQ(state.mRouterRegistered, c.volumes == 2) << c.name;
        if (c.volumes == 2)
        {
            // (10, 0, 0) turned by the part, then its offset: (0, 110, 0)
            ExpectNear(BoxOf(volumes[1]).GetBox().GetCenter(), Vector(0, 110, 0), c.name);
            // Extents are measured along the box's own axes, so the quarter turn does not swap x
            // and y: (2, 4, 6) halves to (1, 2, 3).
            ExpectNear(BoxOf(volumes[1]).GetBox().GetExtents(), Vector(1, 2, 3), c.name);
        }
        for (ECollisionObject* volume : volumes)
            delete volume;
        // The entity is a local of the test and not the object's, so the object gives up the
        // pointer before it is destroyed.
        state.mEntity = nullptr;
    }
}

TEST_F(RouterEnvironmentTest, VehiclesStandAsOneMergedVolumeAndDronesAsASquare)
{
    // Three boxes in a row along x, at 0, 20 and 40 and each 10 wide, span -5 to 45. Merged they
    // are 50 long, hence the half length 25. The other two halves stay 10 and 5.
    std::vector<Shape> shapes(3);
    shapes[0].size = Vector(10, 20, 10);
    shapes[1].size = Vector(10, 20, 10);
    shapes[1].position = Vector(20, 0, 0);
    shapes[2].size = Vector(10, 20, 10);
    shapes[2].position = Vector(40, 0, 0);
    EPrototype* prototype = MakePrototype(shapes, "Stone", EPrototype::kTypeVehicle);
    struct Case
    {
        int32_t type;
        int32_t volumes;
        Vector half;
    };
    // Types 8 and 0 merge into one box, 411 merges and then takes the larger horizontal half for
    // both axes (10 becomes 25), and 400 keeps its three boxes of (5, 10, 5). The z of the 411 row
    // is not compared.
    const Case cases[] = {
        {8, 1, Vector(25, 10, 5)},
        {0, 1, Vector(25, 10, 5)},
        {411, 1, Vector(25, 25, 0)},
        {400, 3, Vector(5, 10, 5)},
    };
    const int32_t idsBefore = ECollisionObject::GetIdCounter();
    for (const Case& c : cases)
    {
        EVehicle vehicle(prototype);
        vehicle.SetFunctionType(c.type);
        vehicle.SetPosition(Vector(0, 0, 0));
        ERouterEnvironment::VolumeList volumes;
        ASSERT_EQ(mEnv->CreateVolumes(&vehicle, volumes), c.volumes) << c.type;
        const Vector& e = BoxOf(volumes[0]).GetBox().GetExtents();
        if (c.type == 411)
        {
            // the first two axes made equal
            EXPECT_NEAR(e.x, c.half.x, 1e-3f);
            EXPECT_NEAR(e.y, c.half.y, 1e-3f);
        }
        else
        {
            // the merged box takes its own axes: compare the sorted extents
            float got[3] = {e.x, e.y, e.z};
            float want[3] = {c.half.x, c.half.y, c.half.z};
            std::sort(got, got + 3);
            std::sort(want, want + 3);
            for (int32_t i = 0; i < 3; ++i)
                EXPECT_NEAR(got[i], want[i], 1e-3f) << c.type;
        }
        EXPECT_EQ(volumes[0]->GetOwner(), &vehicle);
        for (ECollisionObject* volume : volumes)
            delete volume;
    }
    // Making volumes draws on the shared identifier counter, even for volumes that are never
    // registered.
    EXPECT_GT(ECollisionObject::GetIdCounter(), idsBefore);
}

TEST_F(RouterEnvironmentTest, OpenHousesStandAsTheirEntityWallsAndClosedDoors)
{
    EOpenHousePrototype prototype(BLWString(u"mod:Prototypes"), BLWString(u"House"), BLWString(u"house.k7p"));
    prototype.SetTerrainTypeName(0, BLString("Stone"));
    // This wall brings a collision shape of its own, unlike the other walls and the doors, whose
    // prototype has none and which depend on their entity's box.
    Shape wallShape;
    wallShape.size = Vector(100, 10, 50);
    wallShape.position = Vector(0, 50, 25);
    EPrototype* wallPrototype = MakePrototype({wallShape});
    EPrototype* plainPrototype = MakePrototype({});
    // Three walls for three outcomes: one with shapes, one without shapes but with an entity, and
    // one with neither. The doors follow the same idea with closed, open and lost.
    EPrototypeChild* shapedWall = prototype.AddWall(EPrototypeChild(wallPrototype));
    EPrototypeChild* plainWall = prototype.AddWall(EPrototypeChild(plainPrototype));
    EPrototypeChild* lostWall = prototype.AddWall(EPrototypeChild(plainPrototype));
    EPrototypeDoor doorData(plainPrototype);
    EPrototypeChild* closedDoor = prototype.AddDoor(doorData);
    EPrototypeChild* openDoor = prototype.AddDoor(EPrototypeDoor(plainPrototype));
    EPrototypeChild* lostDoor = prototype.AddDoor(EPrototypeDoor(plainPrototype));

    EOpenHouse house(&prototype);
    house.SetPosition(Vector(1000, 2000, 0));
    house.SetRotation(Matrix3());
    BoxEntity houseEntity(Vector(-200, -100, 0), Vector(200, 100, 300), Vector(1000, 2000, 0), Matrix3());
    BoxEntity wallEntity(Vector(-10, -20, 0), Vector(10, 20, 40), Vector(1300, 2000, 0), Matrix3());
    BoxEntity doorEntity(Vector(-5, -30, 0), Vector(5, 30, 80), Vector(1000, 2300, 0), Matrix3());
    house.SetEntity(&houseEntity.entity);
    // Fills in what an enabled part needs. Every part gets the same local position (300, 0, 0),
    // which makes it visible whether a volume was placed by that offset or by something else.
    auto entry = [](ChildModelState& state, int32_t id, kit::Entity* entity)
    {
        state.mId = id;
        state.mEnabled = true;
        state.mEntity = entity;
        state.mLocalPosition = Vector(300, 0, 0);
    };
    entry(house.mWallModels[shapedWall->mId], shapedWall->mId, nullptr);
    entry(house.mWallModels[plainWall->mId], plainWall->mId, &wallEntity.entity);
    entry(house.mWallModels[lostWall->mId], lostWall->mId, nullptr);
    entry(house.mDoorModels[closedDoor->mId], closedDoor->mId, &doorEntity.entity);
    entry(house.mDoorModels[openDoor->mId], openDoor->mId, &doorEntity.entity);
    entry(house.mDoorModels[lostDoor->mId], lostDoor->mId, nullptr);
    // The closed door's state is left as the house created it, which shows that a door counts as
    // closed unless its state says otherwise.
    house.mDoorStates[openDoor->mId].mState = EOpenHouse::kDoorAlwaysOpen;

    ERouterEnvironment::VolumeList volumes;
    // Drops messages from the set-up, so the count of lines starting with '?' further down covers
    // this one CreateVolumes call.
    mConsole->Forget();
    // the house's entity, the shaped wall, the plain wall, the closed door
    ASSERT_EQ(mEnv->CreateVolumes(&house, volumes), 4);
    // From the entity's model box: x -200 to 200, y -100 to 100 and z 0 to 300 give halves of 200,
    // 100 and 150, with the centre 150 above the house's position.
    ExpectNear(BoxOf(volumes[0]).GetBox().GetExtents(), Vector(200, 100, 150), "house entity");
    ExpectNear(BoxOf(volumes[0]).GetBox().GetCenter(), Vector(1000, 2000, 150), "house centre");
    // the wall's shapes stand on the house without the part's offset
    ExpectNear(BoxOf(volumes[1]).GetBox().GetCenter(), Vector(1000, 2050, 25), "shaped wall");
    ExpectNear(BoxOf(volumes[2]).GetBox().GetExtents(), Vector(10, 20, 20), "plain wall");
    ExpectNear(BoxOf(volumes[2]).GetBox().GetCenter(), Vector(1300, 2000, 20), "plain wall centre");
    // Relative to the house, not to the wall's entity: the centre (1300, 2000, 20) less the
    // house's (1000, 2000, 0).
    ExpectNear(BoxOf(volumes[2]).GetLocalOffset(), Vector(300, 0, 20), "plain wall offset");
    ExpectNear(BoxOf(volumes[3]).GetBox().GetExtents(), Vector(5, 30, 40), "closed door");
    EXPECT_TRUE(mConsole->Has("?ERouter: wall of open house has no entity (1000/2000)"));
    EXPECT_TRUE(mConsole->Has("?ERouter: door of open house has no entity (1000/2000)"));
    // Two messages, not three: the shaped wall has no entity either, but its prototype's shapes
    // are enough, so it is not reported as lost.
    EXPECT_EQ(mConsole->CountStartingWith('?'), 2u);
    for (ECollisionObject* volume : volumes)
        delete volume;

    // an opening door lets units through as well; a closed one again not
    house.mDoorStates[openDoor->mId].mState = EOpenHouse::kDoorOpen;
    // Both doors are now in the same open state and drop out alike, leaving the house's entity and
    // two walls: three volumes.
    house.mDoorStates[closedDoor->mId].mState = EOpenHouse::kDoorOpen;
    volumes.clear();
    EXPECT_EQ(mEnv->CreateVolumes(&house, volumes), 3);
    for (ECollisionObject* volume : volumes)
        delete volume;

    // a house moved far beyond the world's reach still stands as volumes:
    // its position, taken as whole units for the messages, stays in range
    house.SetPosition(Vector(-7e15f, 2000, 0));
    volumes.clear();
    EXPECT_GT(mEnv->CreateVolumes(&house, volumes), 0);
    for (ECollisionObject* volume : volumes)
        delete volume;

    // The entities were declared after the house and so are destroyed before it. Without this the
    // house's destructor would run with pointers to dead entities.
    house.SetEntity(nullptr);
    for (auto* models : {&house.mWallModels, &house.mDoorModels})
        for (auto& [id, state] : *models)
            state.mEntity = nullptr;
}

// ---- Registration ----

TEST_F(RouterEnvironmentTest, RegistrationSetsTheFlagsBoundsIdsAndAnUprightContainmentBox)
{
    Shape shape;
    shape.size = Vector(20, 40, 60);
    EPrototype* prototype = MakePrototype({shape});
    // Tilted a quarter turn about x, so its half size 20 along y points upwards. This makes an
    // upright box differ from a mere copy of the prototype's box.
    const OrientedBox contvol(Vector(10, 20, 5), Vector(100, 0, 0),
                              Matrix3::FromAxisAngle(Vector(1, 0, 0), kit::kPi / 2));
    prototype->SetCollisionBox(&contvol);
    EObject* object = Place(new EObject(prototype), Vector(1000, 2000, 0), TurnZ(kit::kPi / 6));
    // Both flags are cleared first, so finding them set afterwards proves that AddObject did it.
    object->SetRouteRegistered(false);
    object->SetSingleRouteVolume(false);

    mEnv->AddObject(object);
    ASSERT_TRUE(mEnv->IsRegistered(object));
    EXPECT_TRUE(object->IsRouteRegistered());
    EXPECT_TRUE(object->HasSingleRouteVolume());
    // A reference to the environment's own list. It is valid only while the object stays
    // registered.
    const ERouterEnvironment::VolumeList& volumes = *mEnv->GetVolumes(object);
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(mEnv->GetVolumeById(volumes[0]->GetId()), volumes[0]);
    // bounds from the single volume
    ExpectNear(object->mBoundCenter, Vector(1000, 2000, 0), "bound centre");
    // The radius is the half diagonal of the box: the root of 100 + 400 + 900, about 37.42. The
    // flat radius leaves out z: the root of 100 + 400, about 22.36.
    EXPECT_NEAR(object->mBoundRadius, Vector(10, 20, 30).Length(), 1e-3f);
    EXPECT_NEAR(object->mBoundRadius2D, Vector(10, 20, 0).Length(), 1e-3f);

    // the box turned up on its side stands 40 high, turned only about z
    const OrientedBox* box = mEnv->GetContainmentVolume(object);
    ASSERT_NE(box, nullptr);
    // The z half becomes the tilted box's reach upwards, 20 in place of 5, while x and y keep the
    // box's own 10 and 20.
    ExpectNear(box->GetExtents(), Vector(10, 20, 20), "upright extents");
    // The local centre (100, 0, 0) turned by 30 degrees is (86.6025, 50, 0), added to the object's
    // position (1000, 2000, 0).
    ExpectNear(box->GetCenter(), Vector(1000 + 86.6025f, 2050, 0), "upright centre");
    EXPECT_TRUE(box->GetRotation().IsNear(TurnZ(kit::kPi / 6), 1e-4f));

    // a second add changes nothing
    const int32_t id = volumes[0]->GetId();
    mEnv->AddObject(object);
    // The same identifier means the volumes were kept and not made again, so a repeated add is
    // harmless to anyone holding them.
    EXPECT_EQ(mEnv->GetVolumes(object)->front()->GetId(), id);

    mEnv->RemoveObject(object);
    EXPECT_FALSE(mEnv->IsRegistered(object));
    EXPECT_FALSE(object->IsRouteRegistered());
    EXPECT_FALSE(object->HasSingleRouteVolume());
    EXPECT_EQ(mEnv->GetContainmentVolume(object), nullptr);
    EXPECT_EQ(mEnv->GetVolumeById(id), nullptr);
    // Removing an object that is no longer registered must do nothing.
    mEnv->RemoveObject(object);

    // two shapes: no single-volume flag
    Shape second = shape;
    second.position = Vector(100, 0, 0);
    EObject* pair = Place(new EObject(MakePrototype({shape, second})), Vector(0, 0, 0));
    // Set to the wrong value on purpose: AddObject has to clear the flag for two volumes, not
    // merely leave it alone.
    pair->SetSingleRouteVolume(true);
    mEnv->AddObject(pair);
    EXPECT_TRUE(pair->IsRouteRegistered());
    EXPECT_FALSE(pair->HasSingleRouteVolume());
}

TEST_F(RouterEnvironmentTest, UpdatesMoveTheVolumesAndTheirCellsAndTheEditorRebuilds)
{
    EObject* object = PlaceBox(Vector(0, 0, 0), Vector(20, 20, 20));
    Shape shape;
    Shape apart = shape;
    apart.position = Vector(50, 0, 0);
    EObject* pair = Place(new EObject(MakePrototype({shape, apart})), Vector(0, 0, 0));
    // Never added, so UpdateObject has to answer false for it without registering it.
    EObject* stranger = PlaceBox(Vector(0, 0, 0), Vector(20, 20, 20));
    mEnv->AddObject(object);
    mEnv->AddObject(pair);

    EXPECT_FALSE(mEnv->UpdateObject(stranger));
    object->SetPosition(Vector(1000, 500, 0));
    // True needs both a registered object and exactly the case where the bounds follow from a
    // single volume. The pair further down is moved as well and still answers false.
    EXPECT_TRUE(mEnv->UpdateObject(object));
    ECollisionObject* volume = mEnv->GetVolumes(object)->front();
    ExpectNear(BoxOf(volume).GetBox().GetCenter(), Vector(1000, 500, 0), "moved");
    ExpectNear(volume->GetBoundsMin(), Vector(990, 490, -10), "moved bounds");
    ExpectNear(object->mBoundCenter, Vector(1000, 500, 0), "moved bound centre");
    EVolumeGrid& grid = mEnv->GetVolumeGrid();
    // Tells whether the volume is listed in the grid cell under a point. Both the new and the old
    // place are asked, as a volume left behind in its old cell would still be found where it no
    // longer stands.
    const auto listed = [&](float x, float y)
    {
        const EVolumeGrid::CellList& cell = grid.GetCell(grid.GetColumn(x), grid.GetRow(y));
        for (int32_t i = 0; i < cell.GetCount(); ++i)
            if (cell[i] == volume)
                return true;
        return false;
    };
    EXPECT_TRUE(listed(1000, 500));
    EXPECT_FALSE(listed(0, 0));
    // two volumes: moved, but no bounds and false
    pair->SetPosition(Vector(0, 300, 0));
    EXPECT_FALSE(mEnv->UpdateObject(pair));
    // The second shape keeps its local offset: (0, 300, 0) + (50, 0, 0).
    ExpectNear(BoxOf(mEnv->GetVolumes(pair)->at(1)).GetBox().GetCenter(), Vector(50, 300, 0), "pair moved");

    // in the editor the volumes are made anew
    EnterEditor();
    // Read before the update, because the editor's rebuild destroys the volume and the pointer
    // must not be used after it.
    const int32_t id = volume->GetId();
    object->SetPosition(Vector(0, 0, 0));
    // False here does not mean the object was missed: the rebuild path gives false too, and the
    // object is registered with new volumes at its new place.
    EXPECT_FALSE(mEnv->UpdateObject(object));
    ASSERT_TRUE(mEnv->IsRegistered(object));
    EXPECT_NE(mEnv->GetVolumes(object)->front()->GetId(), id);
    EXPECT_EQ(mEnv->GetVolumeById(id), nullptr);
    ExpectNear(BoxOf(mEnv->GetVolumes(object)->front()).GetBox().GetCenter(), Vector(0, 0, 0), "rebuilt");
}

TEST_F(RouterEnvironmentTest, TerrainRebuildAndRefreshFollowTheObject)
{
    EObject* object = PlaceBox(Vector(0, 0, 0), Vector(20, 20, 20), "Stone");
    mEnv->AddObject(object);
    EXPECT_FLOAT_EQ(mEnv->GetVolumes(object)->front()->GetSpeedValueAt(kTerrainCivilian), 0.5f);
    // The name changes on the prototype first, and UpdateObjectTerrain then carries it over to the
    // registered volume, raising the civilian value from 0.5 to 1.
    object->GetPrototype()->SetTerrainTypeName(0, BLString("Grass"));
    mEnv->UpdateObjectTerrain(object);
    EXPECT_FLOAT_EQ(mEnv->GetVolumes(object)->front()->GetSpeedValueAt(kTerrainCivilian), 1.0f);

    const int32_t id = mEnv->GetVolumes(object)->front()->GetId();
    mEnv->RebuildObject(object);
    EXPECT_NE(mEnv->GetVolumes(object)->front()->GetId(), id);
    // not registered: nothing
    EObject* stranger = PlaceBox(Vector(0, 0, 0), Vector(20, 20, 20));
    // A rebuild must not become a way to register: an object that was not in before stays out.
    mEnv->RebuildObject(stranger);
    EXPECT_FALSE(mEnv->IsRegistered(stranger));

    // a refresh rebuilds the outline after a fast placement
    auto* box = static_cast<ECollisionBox*>(mEnv->GetVolumes(object)->front());
    box->PlaceFast(Vector(500, 0, 0), Matrix3());
    mEnv->RefreshObject(object);
    EXPECT_FALSE(box->IsFootprintDirty());
    // Vertex 0 may be any corner, at x 490 or 510, so the tolerance is the half width 10 plus a
    // little. An outline left at the old place would be about 490 or more away and fail.
    EXPECT_NEAR(box->GetOutline().GetVertex(0).x, 500.0f, 10.001f);
}

TEST_F(RouterEnvironmentTest, ObjectsAreWalkedInIdentifierOrderWhateverOrderTheyCameIn)
{
    std::vector<EObject*> objects;
    for (int32_t i = 0; i < 5; ++i)
        objects.push_back(PlaceBox(Vector(100.0f * i, 0, 0), Vector(10, 10, 10)));
    // A mixed order, so a list that simply kept the order of arrival would fail the check below.
    for (int32_t order : {3, 0, 4, 2, 1})
        mEnv->AddObject(objects[static_cast<size_t>(order)]);
    const std::vector<EActor*> walked = mEnv->GetRegisteredObjects();
    ASSERT_EQ(walked.size(), 5u);
    // Strictly less, so an object listed twice would fail as well.
    for (size_t i = 1; i < walked.size(); ++i)
        EXPECT_LT(walked[i - 1]->GetId(), walked[i]->GetId());
}

// ---- Virtual objects and the speed factor ----

TEST_F(RouterEnvironmentTest, NeutralAreasStayOutAndAreasSlowDownTheClassesInThem)
{
    // A square from (0, 0) to (100, 100). With every value of its terrain at 1 it would slow
    // nobody, so it is not worth registering.
    EVirtualObject* area = MakeArea(0, 0, 100, "Open");
    mEnv->AddVirtualObject(area);
    EXPECT_FALSE(mEnv->IsRegistered(area));
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactor(kTerrainCivilian, Vector(50, 50, 10)), 1.0f);

    // one value at 0.5 makes the area count
    ETerrainTable::GetInstance()->GetTerrainType("Open")->mValues[kTerrainCivilian] = 0.5f;
    area->SetTerrainType(BLString("Open"));
    // The area was not registered until now, so an update can also bring an area in once its
    // terrain has begun to matter.
    mEnv->UpdateVirtualObject(area);
    ASSERT_TRUE(mEnv->IsRegistered(area));
    ECollisionObject* volume = mEnv->GetVolumes(area)->front();
    EXPECT_EQ(volume->GetKind(), 3);
    EXPECT_EQ(mEnv->GetVolumeById(volume->GetId()), volume);
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactor(kTerrainCivilian, Vector(50, 50, 10)), 0.5f);
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactor(kTerrainCar, Vector(50, 50, 10)), 1.0f);
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactor(kTerrainCivilian, Vector(150, 50, 10)), 1.0f);
    // above the prism: outside
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactor(kTerrainCivilian, Vector(50, 50, 500)), 1.0f);

    // overlapping areas: the smallest value; blocked classes 0
    EVirtualObject* slow = MakeArea(40, 40, 100, "Slow");
    mEnv->AddVirtualObject(slow);
    // The second area spans 40 to 140 on both axes, so (50, 50) lies in both. For cars the values
    // are 1 and 0.25, for civilians 0.5 and 0, and the smaller wins each time.
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactor(kTerrainCar, Vector(50, 50, 10)), 0.25f);
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactor(kTerrainCivilian, Vector(50, 50, 10)), 0.0f);
    // (120, 120) is past the first area's edge at 100 and lies in the slow one alone.
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactor(kTerrainBoat, Vector(120, 120, 10)), 0.5f);

    // no virtual floor: registered even with every other value at 1
    for (float& value : ETerrainTable::GetInstance()->GetTerrainType("Open")->mValues)
        value = 1.0f;
    ETerrainTable::GetInstance()->GetTerrainType("Open")->mValues[kTerrainVirtualFloor] = 0.0f;
    // Placed far from the other two areas, so it does not affect the factors measured around (50,
    // 50).
    EVirtualObject* floorless = MakeArea(1000, 1000, 100, "Open");
    mEnv->AddVirtualObject(floorless);
    EXPECT_TRUE(mEnv->IsRegistered(floorless));

    mEnv->RemoveVirtualObject(slow);
    EXPECT_FALSE(mEnv->IsRegistered(slow));
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactor(kTerrainCar, Vector(50, 50, 10)), 1.0f);
    // Still 0.5 although the table's values for this terrain were set to 1 above: the registered
    // volume goes on with the values it was given and does not follow the table by itself.
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactor(kTerrainCivilian, Vector(50, 50, 10)), 0.5f);
}

TEST_F(RouterEnvironmentTest, TheSpeedFactorServesTheRouteFinder)
{
    EVirtualObject* slow = MakeArea(0, 0, 100, "Slow");
    mEnv->AddVirtualObject(slow);
    ERouteFinder* finder = ERouteFinder::GetInstance();
    // The finder is a single shared instance, while the query captures this fixture. It therefore
    // has to be taken out again at the end, or later calls would reach a destroyed test.
    finder->SetSpeedFactorQuery([this](int32_t movementClass, const Vector& position)
                                { return mEnv->GetSpeedFactor(movementClass, position); });
    EXPECT_FLOAT_EQ(finder->GetSpeedFactor(kTerrainCar, Vector(10, 10, 0)), 0.25f);
    EXPECT_FLOAT_EQ(finder->GetSpeedFactor(kTerrainCar, Vector(-10, 10, 0)), 1.0f);
    finder->SetSpeedFactorQuery(nullptr);
}

// ---- Load-time passes ----

TEST_F(RouterEnvironmentTest, ObjectsEnclosedInAbsoluteObstaclesLeaveUnlessTheAreaLetsMoreThrough)
{
    // nothing happens without an absolute obstacle
    EObject* lone = PlaceBox(Vector(50, 50, 10), Vector(10, 10, 10));
    mEnv->AddObject(lone);
    mEnv->RemoveEnclosedObjects();
    EXPECT_TRUE(mEnv->IsRegistered(lone));

    // The wall area covers 0 to 100 on both axes and now encloses the lone object, which spans 45
    // to 55. The same object that stayed in the first pass goes in the second.
    EVirtualObject* wall = MakeArea(0, 0, 100, "Wall");
    mEnv->AddVirtualObject(wall);
    EVirtualObject* seeWall = MakeArea(1000, 0, 100, "SeeWall");
    mEnv->AddVirtualObject(seeWall);

    // This one and the next two lie inside the wall and stay for reasons of their own: a usable
    // flag, more than one volume, and being a house.
    EObject* flagged = PlaceBox(Vector(30, 30, 10), Vector(10, 10, 10));
    flagged->mFlags = kObjectFlagUsable;
    Shape shape;
    Shape second = shape;
    second.position = Vector(20, 0, 0);
    EObject* twoBoxes = Place(new EObject(MakePrototype({shape, second})), Vector(50, 20, 10));
    Shape houseShape;
    auto* house = Place(new EHouse(MakePrototype({houseShape})), Vector(70, 70, 10));
    // Spans x 85 to 105 and so crosses the wall's edge at 100. Lying partly inside is not enough
    // to be removed.
    EObject* sticksOut = PlaceBox(Vector(95, 50, 10), Vector(20, 10, 10));
    EObject* behindGlass = PlaceBox(Vector(1050, 50, 10), Vector(10, 10, 10), "Stone");
    EObject* glassToo = PlaceBox(Vector(1020, 20, 10), Vector(10, 10, 10), "SeeWall");
    for (EGenericObject* object :
         std::vector<EGenericObject*>{flagged, twoBoxes, house, sticksOut, behindGlass, glassToo})
        mEnv->AddObject(object);

    mEnv->RemoveEnclosedObjects();
    EXPECT_FALSE(mEnv->IsRegistered(lone));
    EXPECT_FALSE(lone->IsRouteRegistered());
    EXPECT_TRUE(mEnv->IsRegistered(flagged));
    EXPECT_TRUE(mEnv->IsRegistered(twoBoxes));
    EXPECT_TRUE(mEnv->IsRegistered(house));
    EXPECT_TRUE(mEnv->IsRegistered(sticksOut));
    // the area lets shots through, the object does not: it stays
    EXPECT_TRUE(mEnv->IsRegistered(behindGlass));
    // both let shots through alike: it goes
    EXPECT_FALSE(mEnv->IsRegistered(glassToo));
    // The pass takes out what an obstacle encloses, never this obstacle itself.
    EXPECT_TRUE(mEnv->IsRegistered(wall));
}

TEST_F(RouterEnvironmentTest, AvoidanceIsHalfTheDistanceToTheOutlineTheMovedCornerFallsInto)
{
    // the corner (10, 10) moved out by 493.5 on both sides lands at
    // (503.5, 503.5), inside the other box's outline widened by 493.5
    EObject* near = PlaceBox(Vector(0, 0, 0), Vector(20, 20, 0.001f));
    EObject* other = PlaceBox(Vector(400, 400, 0), Vector(20, 20, 0.001f));
    EObject* far = PlaceBox(Vector(5000, 0, 0), Vector(20, 20, 0.001f));
    // beside it, the moved corners miss the widened outline
    EObject* beside = PlaceBox(Vector(5200, 0, 0), Vector(20, 20, 0.001f));
    for (EObject* object : {near, other, far, beside})
        mEnv->AddObject(object);
    mEnv->OptimiseAvoidance();

    // From corner (10, 10) to corner (390, 390) is 380 on each axis, so about 537.4 along the
    // diagonal. Half of it, about 268.7, goes to each side's facing corner.
    const float gap = std::sqrt(2.0f) * 380.0f;
    struct Case
    {
        EObject* object;
        float cornerX;
        float cornerY;
    };
    for (const Case& c : {Case{near, 10, 10}, Case{other, 390, 390}})
    {
        const ERouterPolygon& outline = mEnv->GetVolumes(c.object)->front()->GetOutline();
        ASSERT_EQ(outline.GetVertexCount(), 4);
        for (int32_t k = 0; k < outline.GetVertexCount(); ++k)
        {
            const Vector& corner = outline.GetVertex(k);
            // The corner is found by its place and not by its index, so the test does not rely on
            // where the outline starts or which way it runs.
            const bool facing =
                std::fabs(corner.x - c.cornerX) < 0.01f && std::fabs(corner.y - c.cornerY) < 0.01f;
            EXPECT_NEAR(outline.GetAvoidance(k), facing ? gap * 0.5f : 0.0f, 0.01f) << k;
        }
    }
    for (EObject* object : {far, beside})
    {
        const ERouterPolygon& outline = mEnv->GetVolumes(object)->front()->GetOutline();
        // Compared exactly: a corner that faces nothing keeps a plain 0, not a small computed
        // distance.
        for (int32_t k = 0; k < outline.GetVertexCount(); ++k)
            EXPECT_EQ(outline.GetAvoidance(k), 0.0f);
    }
}

// ---- Clearing and drawing ----

TEST_F(RouterEnvironmentTest, ClearEmptiesEverythingAndTakesTheLaneSideFromTheMission)
{
    Shape shape;
    EPrototype* prototype = MakePrototype({shape});
    const OrientedBox contvol(Vector(10, 10, 10), Vector(0, 0, 0), Matrix3());
    prototype->SetCollisionBox(&contvol);
    EObject* object = Place(new EObject(prototype), Vector(0, 0, 0));
    mEnv->AddObject(object);
    EVirtualObject* slow = MakeArea(0, 0, 100, "Slow");
    mEnv->AddVirtualObject(slow);
    // Kept as a number, since Clear destroys the volume and the lookup afterwards needs something
    // to ask for.
    const int32_t id = mEnv->GetVolumes(object)->front()->GetId();

    mEnv->Clear();
    EXPECT_TRUE(mEnv->GetRegisteredObjects().empty());
    EXPECT_EQ(mEnv->GetVolumeById(id), nullptr);
    EXPECT_EQ(mEnv->GetContainmentVolume(object), nullptr);
    EXPECT_FLOAT_EQ(mEnv->GetSpeedFactor(kTerrainCar, Vector(10, 10, 10)), 1.0f);
    EXPECT_EQ(mEnv->GetVolumeGrid()
                  .GetCell(mEnv->GetVolumeGrid().GetColumn(0), mEnv->GetVolumeGrid().GetRow(0))
                  .GetCount(),
              0);
    // no game: the lane side stays
    EXPECT_EQ(mEnv->GetLaneSide(), 0);
    // A running game without a mission must leave the lane side alone too, which is checked before
    // a mission is set.
    QOR::Game* game = StartGame(0);
    mEnv->Clear();
    EXPECT_EQ(mEnv->GetLaneSide(), 0);
    game->SetMission(new LaneMission());
    // The lane side is picked up during Clear, so a mission set after it has no effect until the
    // next Clear.
    mEnv->Clear();
    EXPECT_EQ(mEnv->GetLaneSide(), 1);

    // everything can come back
    mEnv->AddObject(object);
    EXPECT_TRUE(mEnv->IsRegistered(object));
    // Clear had dropped this box together with the volumes, so adding the object has to build it
    // again from the prototype.
    EXPECT_NE(mEnv->GetContainmentVolume(object), nullptr);
}

TEST_F(RouterEnvironmentTest, DebugDrawShowsVolumesAndContainmentBoxesInTheirColours)
{
    Shape shape;
    EPrototype* prototype = MakePrototype({shape});
    const OrientedBox contvol(Vector(30, 30, 30), Vector(0, 0, 0), Matrix3());
    prototype->SetCollisionBox(&contvol);
    mEnv->AddObject(Place(new EObject(prototype), Vector(0, 0, 0)));
    // Has volumes but no containment box, so the two boxes do not contribute alike to the cyan
    // count.
    mEnv->AddObject(PlaceBox(Vector(500, 0, 0), Vector(10, 10, 10)));
    RecordingDraw draw;
    mEnv->DebugDraw(&draw);
    const uint32_t white = RouterDebugColor(255, 255, 255, 255);
    const uint32_t cyan = RouterDebugColor(0, 255, 255, 255);
    // twelve white edges per static box, each with its outline in cyan
    EXPECT_EQ(draw.CountColor(white), 24);
    // Four outline edges for each of the two volumes, then twelve edges of the one containment
    // box: 20 cyan lines and, with the 24 white ones, 44 in all.
    EXPECT_EQ(draw.CountColor(cyan), 8 + 12);
    EXPECT_EQ(draw.lines.size(), 44u);
    // the twelve edges of the containment box, after the volumes
    int32_t containment = 0;
    // The two volumes take 2 x (12 + 4) = 32 lines, so the containment box starts at index 32.
    for (size_t i = 32; i < draw.lines.size(); ++i)
    {
        const RecordingDraw::Line& line = draw.lines[i];
        EXPECT_EQ(line.color, cyan);
        for (const Vector& end : {line.a, line.b})
        {
            // The box is centred on the origin with halves of 30, so every end of every edge is a
            // corner with each coordinate at plus or minus 30.
            EXPECT_NEAR(std::fabs(end.x), 30.0f, 1e-3f);
            EXPECT_NEAR(std::fabs(end.y), 30.0f, 1e-3f);
            EXPECT_NEAR(std::fabs(end.z), 30.0f, 1e-3f);
        }
        ++containment;
    }
    EXPECT_EQ(containment, 12);
}

TEST_F(RouterEnvironmentTest, RemovingAnObjectWhoseVolumesWereMergedAwayDropsItsContainmentBox)
{
    Shape shape;
    EPrototype* prototype = MakePrototype({shape});
    const OrientedBox contvol(Vector(10, 10, 10), Vector(0, 0, 0), Matrix3());
    prototype->SetCollisionBox(&contvol);
    EObject* first = PlaceBox(Vector(0, 0, 5), Vector(10, 10, 10));
    EObject* second = Place(new EObject(prototype), Vector(15, 0, 5));
    mEnv->AddObject(first);
    mEnv->AddObject(second);
    // Merges the volumes of the two neighbours, which span x -5 to 5 and 10 to 20. The second
    // object loses its registration by this but keeps its containment box, a state in which the
    // two no longer go together.
    mEnv->OptimiseBoxes();
    ASSERT_FALSE(mEnv->IsRegistered(second));
    ASSERT_NE(mEnv->GetContainmentVolume(second), nullptr);
    // RemoveObject must not stop at finding the object unregistered, or the containment box would
    // stay behind for an object that has left.
    mEnv->RemoveObject(second);
    EXPECT_EQ(mEnv->GetContainmentVolume(second), nullptr);
}

} // namespace
