#include "game/world/EBridgeInstallPoint.h"

#include "game/scene/EditorHooks.h"

void EBridgeInstallPoint::SetArea(const kit::Vector& halfExtents, const kit::Vector& centre,
                                  const kit::Matrix3& rotation)
{
    mHalfExtents = halfExtents;
    mCentre = centre;
    mRotation = rotation;
    ComputeEndPoints();
}

void EBridgeInstallPoint::ComputeEndPoints()
{
    const kit::Vector a = mRotation * kit::Vector(mHalfExtents.x + 50.0f, 0.0f, 0.0f);
    const kit::Vector b = mRotation * kit::Vector(0.0f, 400.0f, 0.0f);
    mEndA = mCentre + a + b;
    mEndB = mCentre - a + b;
    mEndA.w = 1.0f;
    mEndB.w = 1.0f;
}

kit::Vector EBridgeInstallPoint::GetCommandTargetPosition(const EActor* other, int32_t mode,
                                                          const kit::Vector& hint) const
{
    if (mode != kPurposeEndA && mode != kPurposeApproachA && mode != kPurposeApproachB)
        return EActor::GetCommandTargetPosition(other, mode, hint);
    float s = 0.0f;
    if (other != nullptr)
        s = other->GetRadius2D() * 1.05f;
    else if (IsEditorMode())
        s = 200.0f;
    const kit::Vector k = mRotation * kit::Vector(s, 0.0f, 0.0f);
    const kit::Vector d = mRotation * kit::Vector(0.0f, -400.0f, 0.0f);
    kit::Vector result =
        mode == kPurposeEndA ? mEndA + k : (mode == kPurposeApproachA ? mEndA + k + d : mEndB - k + d);
    result.w = 1.0f;
    return result;
}
