// The collision environment: the volumes of an object by its kind, and the
// load-time passes over enclosed objects and avoidance distances.

#include "game/router/ERouterEnvironment.h"

#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ECollisionObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/WorldBounds.h"
#include "ge_baselib/BLConsole.h"
#include "platform/kit/KitEntity.h"

#include <algorithm>
#include <cmath>

namespace
{

// The person's box: 14 x 14 x 55 half extents, centred 55 above its feet.
constexpr float kPersonHalfWidth = 14.0f;
constexpr float kPersonHalfHeight = 55.0f;

// Function types: the ambulance transport plane keeps its shapes apart; the
// two drones stand as a square.
constexpr int32_t kFunctionTransEvac = 400;
constexpr int32_t kFunctionPoliceDrone = 303;
constexpr int32_t kFunctionFireDrone = 411;

// Geom classes of the physics description.
constexpr int32_t kShapeBox = 1;
constexpr int32_t kShapeSphere = 2;
constexpr int32_t kShapeCylinder = 3;
constexpr int32_t kShapeCapsule = 4;

// How far apart the outlines of static volumes may lie and still make each
// other's corners keep away.
constexpr float kAvoidanceReach = 493.5f;

// The horizontal half extent of an animal's box by its kind; 14 for others.
float AnimalHalfWidth(int32_t kind)
{
    // The kind sets only the horizontal size. AddPersonBox keeps the person's half height for
    // animals too, so a kind 3 box measures 140 x 140 x 110 in full.
    switch (kind)
    {
    case 2:
        return 40.0f;
    case 3:
        return 70.0f;
    case 5:
        return 60.0f;
    case 6:
        return 50.0f;
    case 12:
        return 30.0f;
    default:
        return kPersonHalfWidth;
    }
}

// The nine values are copied in their stored order with no transposing, so the description must
// use the same element order as kit::Matrix3.
kit::Matrix3 MatrixOf(const float values[9])
{
    kit::Matrix3 m;
    std::copy(values, values + 9, m.m);
    return m;
}

// The half extents of a shape; false for a kind that makes no volume.
bool ShapeHalfExtents(const PhysicsGeom& geom, kit::Vector& half)
{
    // The description gives full edge lengths and full lengths, while the boxes want half extents.
    // Radii are half sizes already and are taken as they are. A false return leaves half
    // untouched.
    const float r = geom.mRadius;
    const float h = geom.mLength;
    switch (geom.mClass)
    {
    case kShapeBox:
        half = kit::Vector(geom.mSize[0] * 0.5f, geom.mSize[1] * 0.5f, geom.mSize[2] * 0.5f);
        return true;
    case kShapeSphere:
        half = kit::Vector(r, r, r);
        return true;
    case kShapeCylinder:
        half = kit::Vector(r, r, h * 0.5f);
        return true;
    case kShapeCapsule:
        // The round caps lie beyond the length, so each end adds one radius: radius 10 and length
        // 40 give a half height of 20 + 10 = 30. A cylinder of the same numbers gets 20.
        half = kit::Vector(r, r, h * 0.5f + r);
        return true;
    default:
        return false;
    }
}

// The prototype of a child model's description; null without one.
EPrototypeChild* ChildDescription(const EGenericObject& object, int32_t id)
{
    const EPrototype* prototype = object.GetPrototype();
    return prototype != nullptr ? prototype->FindChildById(id) : nullptr;
}

// An absolute obstacle: an area that no movement class may enter (the
// columns "virtualfloor", "shootable", "seethrough" and "forcestreet" do
// not count).
bool IsAbsoluteObstacle(const ECollisionObject& volume)
{
    if (volume.GetKind() != 3)
        return false;
    // One column above 0 among those that count is enough to make the area enterable and end the
    // search. A factor of exactly 0 still counts as closed.
    for (int32_t i = 0; i < ECollisionObject::kMovementClasses; ++i)
    {
        if (i == kTerrainVirtualFloor || i == kTerrainShootable || i == kTerrainSeeThrough ||
            i == kTerrainForceStreet)
            continue;
        if (volume.GetSpeedValueAt(i) > 0.0f)
            return false;
    }
    return true;
}

// The area lets shots (or sight) through where the object does not.
bool AreaPassesMore(float area, float object)
{
    // Equal factors do not count as passing more. An area of 1 over an object of 0 gives true, 1
    // over 1 gives false, and an area of 0 gives false whatever the object has.
    return area > 0.0f && area > object;
}

} // namespace

// ---- Making volumes ----

int32_t ERouterEnvironment::CreateVolumes(EActor* object, VolumeList& out) const
{
    EGenericObject* generic = EActor::AsGenericObject(object);
    if (generic == nullptr)
        return 0;
    const EPrototype* prototype = generic->GetPrototype();
    // AddOpenHouseVolumes and AddMergedVolume use the prototype without testing it again, so this
    // check must stay ahead of the switch.
    if (prototype == nullptr || !prototype->mCollision)
        return 0;
    // The list may already hold volumes, so the result is the growth and not the size: a list
    // going from 2 to 5 entries returns 3. VolumesForQuery reads 0 as an object without volumes.
    // The new volumes belong to whoever holds the list, and BuiltVolumes deletes them after a
    // query.
    const size_t before = out.size();
    switch (generic->GetType())
    {
    case kActorPerson:
        AddPersonBox(*generic, out);
        break;
    case kActorOpenHouse:
        AddOpenHouseVolumes(*generic, out);
        break;
    case kActorVehicle:
        if (static_cast<EVehicle*>(generic)->GetFunctionType() != kFunctionTransEvac)
            AddMergedVolume(*generic, out);
        else
            AddPrototypeShapes(*generic, *prototype, out);
        break;
    default:
        AddPrototypeShapes(*generic, *prototype, out);
        break;
    }
    return static_cast<int32_t>(out.size() - before);
}

// Adds one box for each shape that has collision and a known kind. Every box gets its pose twice:
// in the world, and relative to the object. A null part means the shapes are already given in the
// object's own frame, otherwise the part's pose is put in between.
void ERouterEnvironment::AddShapes(EGenericObject& object, const EPrototype& prototype,
                                   const ChildModelState* part, VolumeList& out)
{
    const PhysicsObject& shapes = prototype.mPhysics;
    const kit::Matrix3& turn = object.GetRotation();
    const kit::Vector& position = object.GetPosition();
    for (size_t g = 0; g < shapes.mBodies.size(); ++g)
    {
        const PhysicsRigidBody& group = shapes.mBodies[g];
        const kit::Vector offset(group.mPosition[0], group.mPosition[1], group.mPosition[2]);
        for (size_t s = 0; s < group.mGeoms.size(); ++s)
        {
            if (!shapes.GetCollision(static_cast<int32_t>(g), static_cast<int32_t>(s)))
                continue;
            const PhysicsGeom& geom = group.mGeoms[s];
            kit::Vector half;
            if (!ShapeHalfExtents(geom, half))
                continue;
            // Shape positions are relative to their group. A group at (0, 0, 50) with a shape at
            // (10, 0, 0) gives local (10, 0, 50). For an object at (100, 0, 0) with a quarter turn
            // taking x to y, the box centre lands at (100, 10, 50).
            kit::Vector local = offset + kit::Vector(geom.mPosition[0], geom.mPosition[1], geom.mPosition[2]);
            kit::Matrix3 localTurn = MatrixOf(geom.mRotation);
            if (part != nullptr)
            {
                // The part's turn comes before its shift. Adding mLocalPosition first would swing
                // the shape around the object's origin instead of the part's.
                local = part->mLocalRotation * local + part->mLocalPosition;
                localTurn = part->mLocalRotation * localTurn;
            }
            out.push_back(new ECollisionBox(half, turn * local + position, turn * localTurn, local, localTurn,
                                            &object, false));
        }
    }
}

// Adds the shapes of the enabled, visible child models that have an entity. With requireCollision
// the description must also ask for a collision box. AddPrototypeShapes demands that, while an
// open house takes its child models without it.
void ERouterEnvironment::AddChildModelShapes(EGenericObject& object, VolumeList& out, bool requireCollision)
{
    for (auto& [id, state] : object.GetChildModels())
    {
        if (!state.mEnabled || state.mEntity == nullptr || !state.mVisible)
            continue;
        const EPrototypeChild* description = ChildDescription(object, id);
        if (description == nullptr || description->mInstantiate)
            continue;
        if (requireCollision && !description->mWithCollisionBox)
            continue;
        const EPrototype* childPrototype = description->GetPrototype();
        if (childPrototype == nullptr || !childPrototype->HasPhysicsGeometry())
            continue;
        AddShapes(object, *childPrototype, &state, out);
        // This writes to the object's own child model record, which is why the loop binds by
        // reference. It is set once the part has been handed to AddShapes, even if none of its
        // shapes made a box.
        state.mRouterRegistered = true;
    }
}

void ERouterEnvironment::AddPrototypeShapes(EGenericObject& object, const EPrototype& prototype,
                                            VolumeList& out)
{
    AddShapes(object, prototype, nullptr, out);
    AddChildModelShapes(object, out, true);
}

// Makes exactly one box, from fixed sizes and not from the prototype's shapes. It is not turned
// with the person, so its footprint is kept square and fits the same whichever way the person
// faces.
void ERouterEnvironment::AddPersonBox(EGenericObject& object, VolumeList& out)
{
    auto& person = static_cast<EPerson&>(object);
    float width = kPersonHalfWidth;
    float height = kPersonHalfHeight;
    if (person.GetRoleType() == kPersonRoleAnimal && person.GetRole() != nullptr)
        width = AnimalHalfWidth(person.GetRole()->GetBehaviour());
    kit::Vector half(width, width, height);
    const EScene* scene = EScene::GetInstance();
    // The carried person is looked up by id, and -1 means nobody is carried. Without a scene, or
    // when the look-up gives null, the box keeps its plain size.
    const EPerson* carried = person.mCarriedPersonId != -1 && scene != nullptr
                                 ? scene->GetPerson(person.mCarriedPersonId)
                                 : nullptr;
    if (carried != nullptr)
    {
        kit::Vector anchor;
        carried->GetAnchorOffset(anchor);
        if (anchor.y != 0.0f)
        {
            // The larger sideways offset widens both axes alike. An anchor of (20, -60, 30) gives
            // grow = 60 * 0.5 = 30, so half extents of 14, 14, 55 become 44, 44, 85. An anchor
            // with y of 0 leaves the box as it was.
            const float grow = std::max(std::fabs(anchor.x), std::fabs(anchor.y)) * 0.5f;
            half = kit::Vector(half.x + grow, half.y + grow, half.z + std::fabs(anchor.z));
        }
    }
    // The person's position is at its feet, so the centre is raised by the standard half height.
    const kit::Vector lift(0.0f, 0.0f, kPersonHalfHeight);
    out.push_back(new ECollisionBox(half, person.GetPosition() + lift, kit::Matrix3(), lift, kit::Matrix3(),
                                    &person, false));
}

bool ERouterEnvironment::AddEntityBox(EGenericObject& object, const ChildModelState* part,
                                      const kit::Entity& entity, VolumeList& out)
{
    kit::BoundingBox bounds;
    if (!entity.GetPhysicsBoundingBox(bounds))
        return false;
    // The bounds need not be centred on the entity's origin. From (-10, 0, 0) to (30, 20, 100) the
    // centre is (10, 10, 50) and the half extents are (20, 10, 50), so the centre has to be
    // carried into the box's position.
    const kit::Vector c = (bounds.max + bounds.min) * 0.5f;
    const kit::Vector half = (bounds.max - bounds.min) * 0.5f;
    const kit::Matrix3& turn = object.GetRotation();
    if (part == nullptr)
    {
        const kit::Matrix3& entityTurn = entity.GetRotationMatrix();
        out.push_back(new ECollisionBox(half, entity.GetPosition() + turn * c, entityTurn, c,
                                        entityTurn * turn.Transposed(), &object, false));
        return true;
    }
    const kit::Matrix3 world = part->mLocalRotation * turn;
    out.push_back(new ECollisionBox(half, entity.GetPosition() + world * c, world,
                                    part->mLocalRotation * c + part->mLocalPosition, part->mLocalRotation,
                                    &object, false));
    return true;
}

// Collects the house's body, its enabled walls, its closed doors and its other child models as
// separate boxes, all owned by the house. Each of the first three uses prototype shapes where
// there are some and an entity box otherwise.
void ERouterEnvironment::AddOpenHouseVolumes(EGenericObject& object, VolumeList& out)
{
    auto& house = static_cast<EOpenHouse&>(object);
    const EPrototype* prototype = house.GetPrototype();
    if (prototype->HasPhysicsGeometry())
        AddShapes(house, *prototype, nullptr, out);
    else if (house.GetEntity() != nullptr)
        AddEntityBox(house, nullptr, *house.GetEntity(), out);

    // the position as whole units for the messages below; one beyond the
    // world's reach is shown at the reach's edge (0 for no number)
    const auto whole = [](float v)
    {
        // std::clamp hands NaN through, and converting NaN to an integer is undefined, so it is
        // caught first.
        if (std::isnan(v))
            return 0;
        // The clamp must come before the cast, as converting a float outside the integer's range
        // is undefined too.
        return static_cast<int32_t>(std::clamp(v, -worldbounds::kRecordReach, worldbounds::kRecordReach));
    };
    const int32_t x = whole(house.GetPosition().x);
    const int32_t y = whole(house.GetPosition().y);
    // walls stand as their prototype shapes say, else as their entity
    for (const auto& [id, wall] : house.mWallModels)
    {
        if (!wall.mEnabled)
            continue;
        const EPrototypeChild* description = prototype->FindChildById(id);
        const EPrototype* wallPrototype = description != nullptr ? description->GetPrototype() : nullptr;
        if (wallPrototype != nullptr && wallPrototype->HasPhysicsGeometry())
        {
            // The null part places these shapes in the house's own frame. Door shapes further down
            // go through the door's pose.
            AddShapes(house, *wallPrototype, nullptr, out);
            continue;
        }
        if (wall.mEntity == nullptr)
        {
            ConsolePrintf("?ERouter: wall of open house has no entity (%d/%d)", x, y);
            continue;
        }
        AddEntityBox(house, &wall, *wall.mEntity, out);
    }
    // open and opening doors let units through
    for (const auto& [id, door] : house.mDoorModels)
    {
        if (!door.mEnabled)
            continue;
        // A door with no recorded state counts as closed and gets its volume. Just the two states
        // tested here leave the doorway free.
        const auto state = house.mDoorStates.find(id);
        if (state != house.mDoorStates.end() && (state->second.mState == EOpenHouse::kDoorOpen ||
                                                 state->second.mState == EOpenHouse::kDoorAlwaysOpen))
            continue;
        const EPrototypeChild* description = prototype->FindChildById(id);
        const EPrototype* doorPrototype = description != nullptr ? description->GetPrototype() : nullptr;
        if (doorPrototype != nullptr && doorPrototype->HasPhysicsGeometry())
        {
            AddShapes(house, *doorPrototype, &door, out);
            continue;
        }
        if (door.mEntity == nullptr)
        {
            ConsolePrintf("?ERouter: door of open house has no entity (%d/%d)", x, y);
            continue;
        }
        AddEntityBox(house, &door, *door.mEntity, out);
    }
    AddChildModelShapes(house, out, false);
}

// Makes a single box for the whole vehicle out of its own shapes and those of its child models.
// The parts are collected in a list of their own, so that volumes already in out are neither
// merged nor deleted. A vehicle without shapes adds nothing.
void ERouterEnvironment::AddMergedVolume(EGenericObject& object, VolumeList& out)
{
    VolumeList parts;
    AddPrototypeShapes(object, *object.GetPrototype(), parts);
    if (parts.empty())
        return;
    // A lone part is passed on as it is, and its ownership moves to out with it.
    ECollisionObject* result = parts.front();
    if (parts.size() > 1)
    {
        ECollisionBox* merged = nullptr;
        // The boxes are merged one after the other: with three parts, 0 and 1 give a first box,
        // and that box with 2 gives the last. Each intermediate box is deleted once the next is
        // made from it. The casts hold because AddShapes makes nothing but ECollisionBox.
        for (size_t i = 1; i < parts.size(); ++i)
        {
            const auto& a = static_cast<const ECollisionBox&>(merged != nullptr ? *merged : *parts.front());
            ECollisionBox* next = ECollisionBox::MergeBoxes(a, static_cast<const ECollisionBox&>(*parts[i]));
            delete merged;
            merged = next;
        }
        // The parts can go only now, as the first merge reads parts.front() and every step reads
        // parts[i].
        for (ECollisionObject* part : parts)
            delete part;
        result = merged;
    }
    const int32_t type = static_cast<EVehicle&>(object).GetFunctionType();
    // one volume resulted: a drone stands as a square
    if (type == kFunctionPoliceDrone || type == kFunctionFireDrone)
    {
        auto* box = static_cast<ECollisionBox*>(result);
        const kit::Vector& e = box->GetBox().GetExtents();
        // The x half extent is used for y as well: (30, 50, 10) becomes (30, 30, 10). Bounds and
        // footprint depend on the size, so both are renewed after it changes, in the order TestBox
        // uses.
        box->SetExtents(kit::Vector(e.x, e.x, e.z), true);
        box->GetBox().ComputeBounds();
        box->RebuildFootprint();
    }
    out.push_back(result);
}

// ---- Load-time passes ----

void ERouterEnvironment::RemoveEnclosedObjects()
{
    // The closed areas are gathered first, so that each object can be tested against all of them
    // wherever they stand in the map.
    std::vector<const ECollisionVObject*> obstacles;
    for (const ObjectMap::Node* node = mObjectVolumes.First(); node != nullptr;
         node = mObjectVolumes.Next(node))
    {
        for (const ECollisionObject* volume : node->mValue->volumes)
        {
            if (IsAbsoluteObstacle(*volume))
            {
                if (const auto* area = ToCollisionPrism(volume))
                    obstacles.push_back(area);
            }
        }
    }
    if (obstacles.empty())
        return;

    // Objects are only noted during the walk and removed afterwards, since RemoveObject changes
    // the map being walked. The inner block ends the iteration lock before the removals start.
    std::vector<EActor*> enclosed;
    {
        ObjectMap::ScopedIterationLock lock(mObjectVolumes);
        for (const ObjectMap::Node* node = mObjectVolumes.First(); node != nullptr;
             node = mObjectVolumes.Next(node))
        {
            const ObjectEntry& entry = *node->mValue;
            // An object with several volumes stays, even if each of them lies inside an area.
            if (entry.volumes.size() != 1 || entry.volumes.front()->GetKind() != 0)
                continue;
            const auto* box = ToCollisionBox(entry.volumes.front());
            const EActor* owner = box != nullptr ? box->GetOwner() : nullptr;
            if (owner == nullptr || owner->GetType() != kActorObject ||
                static_cast<const EGenericObject*>(owner)->mFlags != 0)
                continue;
            const float shootable = box->GetSpeedValueAt(kTerrainShootable);
            const float seeThrough = box->GetSpeedValueAt(kTerrainSeeThrough);
            for (const ECollisionVObject* area : obstacles)
            {
                // A single area has to contain the whole box. Two areas that cover it only
                // together do not count. The object also stays if the area lets through shots or
                // sight that the object stops, because removing it would open that line.
                if (area->ContainsBox(box->GetBox()) &&
                    !AreaPassesMore(area->GetSpeedValueAt(kTerrainShootable), shootable) &&
                    !AreaPassesMore(area->GetSpeedValueAt(kTerrainSeeThrough), seeThrough))
                {
                    enclosed.push_back(entry.object);
                    // One match is enough. Going on could list the same object twice and remove it
                    // twice.
                    break;
                }
            }
        }
    }
    for (EActor* object : enclosed)
        RemoveObject(object);
}

// For each corner of a static volume's outline, finds the nearest neighbour close enough to matter
// and stores half the distance to it. Corners without such a neighbour are not written and keep
// the value they have.
void ERouterEnvironment::OptimiseAvoidance()
{
    // Both the corner and the neighbour's outline are moved out by kAvoidanceReach below, so the
    // search reaches twice as far, 987 units to each side. The height is not widened.
    const kit::Vector widen(2.0f * kAvoidanceReach, 2.0f * kAvoidanceReach, 0.0f);
    EVolumeSet near;
    for (ObjectMap::Node* node = mObjectVolumes.First(); node != nullptr; node = mObjectVolumes.Next(node))
    {
        for (ECollisionObject* volume : node->mValue->volumes)
        {
            if (volume->GetKind() != 0)
                continue;
            // The set is reused for every volume and must be emptied, or neighbours of the
            // previous volume would be tested again.
            near.clear();
            mVolumeGrid.QueryBox(volume->GetBoundsMin() - widen, volume->GetBoundsMax() + widen, near,
                                 kQuerySkipNonStatic);
            const ERouterPolygon& outline = volume->GetFootprint();
            for (int32_t k = 0; k < outline.GetVertexCount(); ++k)
            {
                // kNoDistance is both the start value for the minimum and the mark that no
                // neighbour was found.
                float nearest = ERouterPolygon::kNoDistance;
                const kit::Vector moved = outline.GetOffsetCorner(k, kAvoidanceReach, false);
                for (ECollisionObject* other : near)
                {
                    // The query covers the volume's own place, so the volume can turn up among its
                    // neighbours.
                    if (other == volume)
                        continue;
                    const ERouterPolygon& otherOutline = other->GetFootprint();
                    // Inflate changes the polygon in place, so it works on a copy. The neighbour's
                    // real outline is still needed for the distance.
                    ERouterPolygon widened = otherOutline;
                    widened.Inflate(kAvoidanceReach, false);
                    // The widened outline and the moved corner only decide whether the neighbour
                    // matters. The distance itself is taken from the real corner to the real
                    // outline.
                    if (widened.Contains(moved))
                        nearest = std::min(nearest, otherOutline.GetDistance(outline.GetVertex(k)));
                }
                // With neighbours at 300 and 200 the nearest is 200 and the corner gets 100. Two
                // corners facing each other across a gap of 200 get 100 each, which together just
                // fill the gap.
                if (nearest != ERouterPolygon::kNoDistance)
                    volume->SetOutlineAvoidance(k, nearest * 0.5f);
            }
        }
    }
}
