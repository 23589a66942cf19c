// Part objects of vehicle equipment and the small geometry they share.

#include "game/vehicles/EquipmentParts.h"

#include "game/objects/EObject.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLMath.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"

#include <new>

namespace equipmentparts
{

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
    if (EScene* scene = EScene::GetInstance())
        scene->GetGrid().RemoveActor(part, true);
    // the entity refers to the vehicle, not to the part
    if (kit::Entity* entity = part->GetEntity())
        entity->SetUserData(nullptr);
    delete part;
}

kit::Matrix3 PoseRotation(const EVehicle& vehicle)
{
    const kit::Entity* entity = vehicle.GetEntity();
    const bool tilted = vehicle.mRocking != 0 || vehicle.mHopping != 0;
    return tilted && entity != nullptr ? entity->GetRotationMatrix() : vehicle.GetRotation();
}

kit::Vector CollisionExtent(const EObject& part)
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
    if (heading > 180.0f)
        heading -= 360.0f;
    return heading;
}

kit::Matrix3 NormalizeColumns(const kit::Matrix3& rotation)
{
    kit::Matrix3 out = rotation;
    for (int column = 0; column < 3; ++column)
        out.SetColumn(column, rotation.Column(column).Normalized());
    return out;
}

} // namespace equipmentparts
