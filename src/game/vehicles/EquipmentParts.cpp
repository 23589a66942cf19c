#include "game/vehicles/EquipmentParts.h"

#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/vehicles/EVehicle.h"
#include "platform/kit/KitEntity.h"
#include "render/GameEntities.h"

namespace equipmentparts
{

namespace
{

bool IsNamed(const EPrototypeChild* child, const char16_t* name)
{
    return child != nullptr && child->mName.EqualsNoCase(name);
}

} // namespace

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

kit::Matrix3 ShownRotation(const EVehicle& vehicle)
{
    const kit::Entity* entity = vehicle.GetEntity();
    if (vehicle.mRocking != 0 && entity != nullptr)
        return entity->GetRotationMatrix();
    return vehicle.GetRotation();
}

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

void RemoveFromScene(EGenericObject& object)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    scene->RemoveActor(&object);
    if (IsEditorMode())
        delete &object;
}

} // namespace equipmentparts
