// What the per-frame update asks of the placement code. Until the placement
// modes, the drawn-transform interpolation and the followers of a transform
// exist, the setters only store what they are given.

#include "game/objects/EGenericObject.h"

#include "platform/kit/KitMeshBuffer.h"

void EGenericObject::UpdatePlacement() {}

void EGenericObject::MoveTo(const kit::Vector& position, const kit::Matrix3& rotation, bool place)
{
    mPosition = position;
    mRotation = rotation;
    if (place)
        mPlacementDirty = true;
}

void EGenericObject::SetTransformRaw(const kit::Vector& position, const kit::Matrix3& rotation)
{
    mInterpolating = false;
    mPosition = position;
    mRotation = rotation;
}

void EGenericObject::SetHeightOffset(float offset)
{
    mHeightOffset = offset;
    mPlacementDirty = true;
}

void EGenericObject::SetPlacement(int32_t mode)
{
    mPlacement = mode;
}

void EGenericObject::UpdateCarriedPerson(const kit::Vector& position, const kit::Matrix3& rotation)
{
    (void)position;
    (void)rotation;
}

void EGenericObject::PlaceSelectionMarker(const kit::Vector& point)
{
    const kit::Vector at(point.x, point.y, point.z + 15.0f, 1.0f);
    for (const std::shared_ptr<kit::MeshBufferObject>& marker : {mSelectionMarker, mSelectionMarker2})
        if (marker != nullptr)
            marker->SetPosition(at);
}
