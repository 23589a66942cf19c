/*
 * Reads and changes one generic object through a handle that pairs the base's id and actor with a
 * typed pointer, mObject. Methods test IsValid before they use the object; on an invalid handle
 * changes are dropped and queries give a fallback or leave their outputs alone. The placement mode
 * decides what z means: in the free mode GetPosition and SetPosition work with the height value,
 * while the distance queries and PrintScript use the stored position. Game and ERouteFinder are
 * fetched on each use and may be absent, which has its own answer in the queries that need them.
 */
#include "game/commands/interface/GameObject.h"

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLConsole.h"
#include "platform/kit/KitEntity.h"

#include <cmath>

namespace
{
// What a distance query answers without two objects to measure.
constexpr float kNoDistance = 1e30f;

kit::Vector Zero()
{
    return kit::Vector(0.0f, 0.0f, 0.0f);
}
} // namespace

// Types without a case, such as a fire object's, give 0, the same answer GetKind has for an
// invalid handle.
int32_t ActorTypeToKind(int32_t actorType)
{
    switch (actorType)
    {
    case kActorObject:
        return 1;
    case kActorPerson:
        return 2;
    case kActorHouse:
        return 3;
    case kActorVehicle:
        return 4;
    case kActorOpenHouse:
        return 5;
    default:
        return 0;
    }
}

GameObject::GameObject(EGenericObject* object) : ObjectHandle(object), mObject(object) {}

// The qualified call runs the plain handle's test and skips overrides. A handle whose own typed
// pointer is null, such as a FireObject made from a house, can thus still hand on its live actor.
GameObject::GameObject(const ObjectHandle& other) : ObjectHandle(other)
{
    // the kind is read only while the actor is alive: a stale handle's
    // pointer may name freed memory
    if (other.ObjectHandle::IsValid())
        mObject = EActor::AsGenericObject(other.GetActorPointer());
}

bool GameObject::IsValid() const
{
    return ObjectHandle::IsValid() && mObject != nullptr;
}

kit::Vector& GameObject::GetPosition(kit::Vector& out) const
{
    if (!IsValid())
    {
        out = Zero();
        return out;
    }
    const kit::Vector& position = mObject->GetPosition();
    out = kit::Vector(position.x, position.y, position.z);
    // In the free mode the stored z is replaced: with a stored z of 12 and a height value of 3 the
    // caller gets 3, in any other mode 12.
    if (mObject->GetPlacement() == EGenericObject::kPlacementFree)
        out.z = mObject->GetHeightOffset();
    return out;
}

void GameObject::SetPosition(const kit::Vector& position)
{
    if (!IsValid())
        return;
    mObject->SetPositionXYZ(position.x, position.y, position.z);
    // a free-height object keeps the height it was given
    if (mObject->GetPlacement() == EGenericObject::kPlacementFree)
        mObject->SetHeightOffset(position.z);
}

void GameObject::UpdatePlacement()
{
    if (!IsValid())
        return;
    mObject->mPlacementDirty = true;
    mObject->UpdatePlacement();
}

void GameObject::ResetPlacement()
{
    if (IsValid())
        mObject->SetPlacement(EGenericObject::kPlacementFree);
}

void GameObject::SetPlacement(int32_t mode)
{
    if (IsValid())
        mObject->SetPlacement(mode);
}

void GameObject::AdjustHeight(const float* x, const float* y, float* z)
{
    if (!IsValid() || x == nullptr || y == nullptr || z == nullptr)
        return;
    // PlaceCustom works on local copies, so whatever it does to x, y or the rotation is dropped
    // and the caller sees a new z only.
    kit::Vector point(*x, *y, *z);
    kit::Matrix3 rotation = mObject->GetRotation();
    mObject->PlaceCustom(point, rotation);
    *z = point.z;
}

void GameObject::CopyPlacement(const GameObject* other)
{
    // the other handle is tested too: a stale one would name freed memory
    if (!IsValid() || other == nullptr || !other->IsValid())
        return;
    const EGenericObject* source = other->mObject;
    mObject->SetPlacement(source->GetPlacement());
    // The stored position is taken, not the handle's GetPosition, which would put the height value
    // into z in the free mode. The rotation is not part of this; CopyRotation carries it.
    mObject->SetPosition(source->GetPosition());
    mObject->SetHeightOffset(source->GetHeightOffset());
}

void GameObject::SetRotation(float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                             float m9)
{
    if (!IsValid())
        return;
    kit::Matrix3 rotation;
    const float values[9] = {m1, m2, m3, m4, m5, m6, m7, m8, m9};
    // The values go in as given, without normalising: m1 lands in m[0], m4 in m[3] and m7 in m[6],
    // which together form the facing axis.
    for (int32_t i = 0; i < 9; ++i)
        rotation.m[i] = values[i];
    mObject->SetRotation(rotation);
}

void GameObject::CopyRotation(const GameObject* other)
{
    if (!IsValid() || other == nullptr || !other->IsValid())
        return;
    mObject->SetRotation(other->mObject->GetRotation());
}

void GameObject::SetHeading(float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                            float m9)
{
    (void)m2;
    (void)m3;
    (void)m5;
    (void)m6;
    (void)m7;
    (void)m8;
    (void)m9;
    if (!IsValid())
        return;
    // the facing axis flattened; a zero one stays zero
    float hx = m1;
    float hy = m4;
    const float length = std::sqrt(hx * hx + hy * hy);
    if (length > 0.0f)
    {
        hx /= length;
        hy /= length;
    }
    // For m1 = 3 and m4 = 4 the length is 5, so hx = 0.6 and hy = 0.8, and the rows become (0.6,
    // -0.8, 0), (0.8, 0.6, 0), (0, 0, 1). The first column is then the flattened facing axis.
    // SetRotation is virtual, so a derived handle's override applies here too.
    SetRotation(hx, -hy, 0.0f, hy, hx, 0.0f, 0.0f, 0.0f, 1.0f);
}

void GameObject::GetRotation(float* m1, float* m2, float* m3, float* m4, float* m5, float* m6, float* m7,
                             float* m8, float* m9) const
{
    if (!IsValid())
        return;
    const kit::Matrix3& r = mObject->GetRotation();
    float* outputs[9] = {m1, m2, m3, m4, m5, m6, m7, m8, m9};
    // Callers may pass null for values they do not want; the console line below still prints all
    // nine.
    for (int32_t i = 0; i < 9; ++i)
        if (outputs[i] != nullptr)
            *outputs[i] = r.m[i];
    ConsolePrintf("Rotation of GameObject: %f %f %f %f %f %f %f %f %f", r.m[0], r.m[1], r.m[2], r.m[3],
                  r.m[4], r.m[5], r.m[6], r.m[7], r.m[8]);
}

void GameObject::GetDirection(float* x, float* y, float* z) const
{
    if (!IsValid())
        return;
    const kit::Matrix3& r = mObject->GetRotation();
    if (x != nullptr)
        *x = r.m[0];
    if (y != nullptr)
        *y = r.m[3];
    if (z != nullptr)
        *z = r.m[6];
}

// An invalid handle writes (0, 0, 0) here, whereas GetDirection leaves its outputs untouched.
kit::Vector& GameObject::GetDirectionVector(kit::Vector& out) const
{
    if (!IsValid())
    {
        out = Zero();
        return out;
    }
    const kit::Matrix3& r = mObject->GetRotation();
    out = kit::Vector(r.m[0], r.m[3], r.m[6]);
    return out;
}

void GameObject::SetDirection(const kit::Vector& direction)
{
    // This goes through the virtual three-float form, so an override of that form serves both.
    SetDirection(direction.x, direction.y, direction.z);
}

void GameObject::SetDirection(float x, float y, float z)
{
    if (!IsValid())
        return;
    // The eye is at the origin, which makes the direction itself the point looked at; the object's
    // own position plays no part.
    mObject->SetRotation(kit::MatrixLookAt(Zero(), kit::Vector(x, y, z), kit::Vector(0.0f, 0.0f, 1.0f)));
}

void GameObject::GetEntityPosition(float* x, float* y, float* z) const
{
    if (!IsValid() || mObject->GetEntity() == nullptr)
        return;
    const kit::Vector& position = mObject->GetEntity()->GetPosition();
    if (x != nullptr)
        *x = position.x;
    if (y != nullptr)
        *y = position.y;
    if (z != nullptr)
        *z = position.z;
}

float GameObject::GetHeight() const
{
    return IsValid() ? mObject->GetHeightOffset() : 0.0f;
}

int32_t GameObject::GetKind() const
{
    // The type comes from the base's actor, not from mObject. SetGenericObject replaces mObject
    // alone, so after it the kind may still be that of the earlier object.
    return IsValid() ? ActorTypeToKind(mActor->GetType()) : 0;
}

// Measures between stored positions, so the height value of a free-placed object is not
// considered. The huge fallback makes a test such as "distance < 50" fail for a missing object.
float GameObject::GetDistance(const GameObject* other) const
{
    if (other == nullptr || !IsValid() || !other->IsValid())
        return kNoDistance;
    return (mObject->GetPosition() - other->mObject->GetPosition()).Length();
}

float GameObject::GetDistance(float x, float y, float z) const
{
    if (!IsValid())
        return kNoDistance;
    return (mObject->GetPosition() - kit::Vector(x, y, z)).Length();
}

float GameObject::GetDistance2D(const GameObject* other) const
{
    if (other == nullptr || !IsValid() || !other->IsValid())
        return kNoDistance;
    const kit::Vector d = mObject->GetPosition() - other->mObject->GetPosition();
    // Leaves z out: an offset of (3, 4, 12) gives 5 here and 13 in GetDistance.
    return std::sqrt(d.x * d.x + d.y * d.y);
}

bool GameObject::IsNearOrderTarget(float range) const
{
    if (!IsValid())
        return false;
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
        return false;
    const kit::Vector target = game->GetCommandPosition();
    // The comparison is strict: an object exactly 5 away is not near for a range of 5, and a range
    // of 0 is never met.
    return range > (mObject->GetPosition() - target).Length();
}

kit::Vector& GameObject::LocalToWorld(kit::Vector& out, const kit::Vector& local) const
{
    if (!IsValid() || mObject->GetEntity() == nullptr)
    {
        out = local;
        return out;
    }
    const kit::Entity* entity = mObject->GetEntity();
    // The offset is turned before it is moved, so a local (0, 0, 0) gives the entity's position.
    // Adding the position first would turn that as well.
    out = entity->GetRotationMatrix() * local + entity->GetPosition();
    return out;
}

void GameObject::GetBoxCorner(int32_t index, float* x, float* y, float* z) const
{
    if (!IsValid())
        return;
    kit::Vector corner;
    mObject->GetBoxCorner(index, corner);
    if (x != nullptr)
        *x = corner.x;
    if (y != nullptr)
        *y = corner.y;
    if (z != nullptr)
        *z = corner.z;
}

void GameObject::DrawBoxCorners(int32_t red, int32_t green, int32_t blue) const
{
    if (!IsValid())
        return;
    // Packs an opaque colour with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: (255,
    // 128, 0) becomes 0xFFFF8000. The mask keeps a channel from spilling into its neighbour, but
    // it wraps and does not clamp, so 300 becomes 44.
    const uint32_t colour = 0xFF000000u | (static_cast<uint32_t>(red & 0xFF) << 16) |
                            (static_cast<uint32_t>(green & 0xFF) << 8) | static_cast<uint32_t>(blue & 0xFF);
    mObject->DrawBoxCorners(colour);
}

kit::Vector& GameObject::GetChildPosition(kit::Vector& out, int32_t childId) const
{
    if (!IsValid())
    {
        out = Zero();
        return out;
    }
    out = mObject->GetChildPosition(childId);
    return out;
}

kit::Vector& GameObject::GetChildPositionByName(kit::Vector& out, const char* name) const
{
    // Set before any test, so an invalid handle, a null name, a missing prototype and an unmatched
    // name all give the zero vector.
    out = Zero();
    if (!IsValid() || name == nullptr || mObject->GetPrototype() == nullptr)
        return out;
    const BLWString wanted(name);
    for (const auto& child : mObject->GetPrototype()->GetChildren())
        if (child != nullptr && child->mName.EqualsNoCase(wanted))
            out = mObject->GetChildPosition(child->mId); // the last match wins
    return out;
}

bool GameObject::IsInsideMapBounds() const
{
    return IsValid() && mObject->IsInsideMapBounds();
}

bool GameObject::HasCollisionAt(const kit::Vector& position) const
{
    // The two fallbacks differ: an invalid handle counts as blocked, but a missing route finder
    // reports no collision.
    if (!IsValid())
        return true;
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    return finder != nullptr && finder->HasCollision(mObject, position, mObject->GetRotation(), 0, 0);
}

float GameObject::GetGroundSpeedAt(const float* point) const
{
    if (!IsValid() || point == nullptr)
        return 0.0f;
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    // Without a route finder the factor is a neutral 1, so a speed multiplied by it is unchanged;
    // 0 is kept for an invalid handle or a null point.
    if (finder == nullptr)
        return 1.0f;
    return finder->GetSpeedFactorFor(mObject, kit::Vector(point[0], point[1], point[2], 1.0f));
}

float GameObject::GetSpeedFactorFor(const GameObject* other) const
{
    if (!IsValid() || other == nullptr || !other->IsValid())
        return 0.0f;
    // The order matters: this object supplies the ground and the other is the one slowed, so
    // swapping them asks a different question.
    return mObject->GetTerrainSpeedFactor(other->mObject);
}

void GameObject::PrintScript(const char* name) const
{
    if (!IsValid())
        return;
    // A null name must not reach %s, where it would be undefined behaviour; the lines then start
    // with the dot.
    const char* variable = name != nullptr ? name : "";
    const kit::Vector& p = mObject->GetPosition();
    const kit::Matrix3& r = mObject->GetRotation();
    // %f prints six decimals, so running the printed lines restores the placement only to that
    // precision.
    ConsolePrintf("%s.SetPosition(%f, %f, %f)", variable, p.x, p.y, p.z);
    ConsolePrintf("%s.SetRotation(%f, %f, %f, %f, %f, %f, %f, %f, %f)", variable, r.m[0], r.m[1], r.m[2],
                  r.m[3], r.m[4], r.m[5], r.m[6], r.m[7], r.m[8]);
}
