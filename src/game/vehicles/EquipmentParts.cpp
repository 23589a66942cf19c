// Part objects of vehicle equipment: the prototype's children by name, the
// parts made from them, their placement and the small geometry they share.

#include "game/vehicles/EquipmentParts.h"

#include "game/objects/EObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLMath.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "render/GameEntities.h"

#include <new>

namespace equipmentparts
{

namespace
{

// A null child matches no name, so callers can pass each entry unchecked and use the child after a
// match.
bool IsNamed(const EPrototypeChild* child, const char16_t* name)
{
    return child != nullptr && child->mName.EqualsNoCase(name);
}

} // namespace

// The child stays owned by the prototype's list, so the pointer must not be deleted.
EPrototypeChild* FindChild(const EVehicle& vehicle, const char16_t* name)
{
    const EPrototype* prototype = vehicle.GetPrototype();
    if (prototype == nullptr)
        return nullptr;
    for (const auto& child : prototype->GetChildren())
    {
        if (IsNamed(child.get(), name))
            return child.get();
    }
    return nullptr;
}

// Has no early exit: each later match replaces the earlier one. For children A, B, A and the name
// A it gives the third, where FindChild gives the first.
EPrototypeChild* FindLastChild(const EVehicle& vehicle, const char16_t* name)
{
    const EPrototype* prototype = vehicle.GetPrototype();
    if (prototype == nullptr)
        return nullptr;
    EPrototypeChild* last = nullptr;
    for (const auto& child : prototype->GetChildren())
    {
        if (IsNamed(child.get(), name))
            last = child.get();
    }
    return last;
}

EPrototype* ChildPrototype(EPrototypeChild& child)
{
    child.ResolvePrototype();
    return child.GetPrototype();
}

// Position and rotation come from the same source, never one from the entity and the other from
// the vehicle.
void EntityTransform(const EVehicle& vehicle, kit::Vector& position, kit::Matrix3& rotation)
{
    if (const kit::Entity* entity = vehicle.GetEntity())
    {
        position = entity->GetPosition();
        rotation = entity->GetRotationMatrix();
        return;
    }
    position = vehicle.GetPosition();
    rotation = vehicle.GetRotation();
}

void PointEntityAtVehicle(EGenericObject& part, EVehicle& vehicle)
{
    kit::Entity* entity = part.GetEntity();
    if (entity == nullptr)
        return;
    entity->SetUserData(&vehicle);
    if (BaseGameEntity* game = AsGameEntity(entity))
        game->SetOwnerType(vehicle.GetType());
}

// The rest transform is in the vehicle's frame: with an identity rotation, base (10, 0, 0) and
// rest position (0, 2, 1) place the part at (10, 2, 1). The factor order matters, as matrix
// products don't commute.
void PlaceAtRest(EGenericObject& part, const kit::Vector& base, const kit::Matrix3& rotation,
                 const kit::Vector& restPosition, const kit::Matrix3& restRotation)
{
    part.SetTransformRaw(base + rotation * restPosition, rotation * restRotation);
}

void RemoveFromGrid(EGenericObject& part)
{
    if (EScene* scene = EScene::GetInstance())
        scene->GetGrid().RemoveActor(&part, true);
}

// Without a scene nothing happens, not even the delete in the editor. After the call the caller
// must treat the object as gone.
void RemoveFromScene(EGenericObject& object)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    scene->RemoveActor(&object);
    if (IsEditorMode())
        delete &object;
}

// The caller owns the result and gives it back through DeletePart. Only the rotation is set here;
// the position is left to the caller.
EObject* MakePart(EVehicle& vehicle, EPrototypeChild& child)
{
    if (!child.ResolvePrototype())
        return nullptr;
    auto* part = new (std::nothrow) EObject(child.GetPrototype());
    if (part == nullptr)
        return nullptr;
    part->InitInstance();
    if (kit::Entity* entity = part->GetEntity())
        entity->SetUserData(static_cast<EGenericObject*>(&vehicle));
    part->SetRotation(vehicle.GetRotation());
    return part;
}

void DeletePart(EObject* part)
{
    if (part == nullptr)
        return;
    // The grid must let go of the part before the delete, or it could keep a pointer to freed
    // memory.
    if (EScene* scene = EScene::GetInstance())
        scene->GetGrid().RemoveActor(part, true);
    // the entity refers to the vehicle, not to the part
    if (kit::Entity* entity = part->GetEntity())
        entity->SetUserData(nullptr);
    delete part;
}

// Adds to parts without clearing it, and writes child only when a part was made, so the caller
// should set child beforehand.
EObject* MakeNamedParts(EVehicle& vehicle, const char16_t* name, bool firstOnly, std::list<EObject*>& parts,
                        const EPrototypeChild** child)
{
    const EPrototype* prototype = vehicle.GetPrototype();
    if (prototype == nullptr)
        return nullptr;
    EObject* made = nullptr;
    for (const auto& candidate : prototype->GetChildren())
    {
        if (!IsNamed(candidate.get(), name))
            continue;
        EObject* part = MakePart(vehicle, *candidate);
        // A failed child is skipped before the firstOnly test. If the first of three matches
        // fails, firstOnly yields the second; without firstOnly, the list gains two parts and the
        // third is returned.
        if (part == nullptr)
            continue;
        parts.push_back(part);
        made = part;
        if (child != nullptr)
            *child = candidate.get();
        if (firstOnly)
            break;
    }
    return made;
}

kit::Matrix3 PoseRotation(const EVehicle& vehicle)
{
    const kit::Entity* entity = vehicle.GetEntity();
    const bool tilted = vehicle.mRocking != 0 || vehicle.mHopping != 0;
    return tilted && entity != nullptr ? entity->GetRotationMatrix() : vehicle.GetRotation();
}

// An invalid collision box also gives zero, so a zero extent doesn't prove that the model is
// missing.
kit::Vector CollisionExtent(const EGenericObject& part)
{
    const kit::Entity* entity = part.GetEntity();
    const kit::Model* model = entity != nullptr ? entity->GetModel() : nullptr;
    if (model == nullptr || !model->GetCollisionBoundingBox().IsValid())
        return kit::Vector(0.0f, 0.0f, 0.0f);
    return model->GetCollisionBoundingBox().Extent();
}

float HeadingDegrees(const kit::Vector& v)
{
    float heading = HeadingFromVector(v) * kit::kRadToDeg;
    // 270 becomes -90, while exactly 180 stays. At most one full turn is taken off.
    if (heading > 180.0f)
        heading -= 360.0f;
    return heading;
}

// Takes out scale only: a column (0, 2, 0) becomes (0, 1, 0), but columns that aren't
// perpendicular stay so.
kit::Matrix3 NormalizeColumns(const kit::Matrix3& rotation)
{
    kit::Matrix3 out = rotation;
    for (int column = 0; column < 3; ++column)
        out.SetColumn(column, rotation.Column(column).Normalized());
    return out;
}

} // namespace equipmentparts
