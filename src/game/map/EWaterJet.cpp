// The water jet: setters, switching and the shader time. The path walk,
// the effects and the tube mesh follow in Update.

#include "game/map/EWaterJet.h"

#include "game/controller/Game.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitShader.h"
#include "render/CoreTime.h"
#include "render/ParticleManager.h"

EWaterJet::EWaterJet(EGenericObject* owner) : mOwner(owner) {}

EWaterJet::~EWaterJet() = default;

void EWaterJet::SetStart(const kit::Vector& start)
{
    if (start.x != mStart.x || start.y != mStart.y || start.z != mStart.z)
        mDirty = true;
    mStart = start;
}

void EWaterJet::SetTarget(const kit::Vector& target)
{
    if (target.x != mTarget.x || target.y != mTarget.y || target.z != mTarget.z)
        mDirty = true;
    mTarget = target;
}

void EWaterJet::SetElevation(float degrees)
{
    if (degrees != mElevation)
        mDirty = true;
    mElevation = degrees;
}

void EWaterJet::SetRotation(const kit::Matrix3& rotation)
{
    mRotation = rotation;
}

void EWaterJet::SetActive(bool on)
{
    if (on == mActive)
        return;
    mActive = on;
    mDirty = true;
    if (on)
        mShaderTime = 0.0f;
}

void EWaterJet::Update() {}

void EWaterJet::UpdateShaderTime()
{
    if (!mActive)
        return;
    const ICoreTime* time = GetCoreTimeSource();
    mShaderTime += time != nullptr ? time->GetFrameDelta() : 0.0f;
}
