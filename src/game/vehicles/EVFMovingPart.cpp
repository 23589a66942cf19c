// The moving part: the vehicle's animations "up", "idle" and "down" in turn.

#include "game/vehicles/EVFMovingPart.h"

#include "game/scene/PrototypeAnimation.h"
#include "game/vehicles/EVehicle.h"

EVFMovingPart::EVFMovingPart(EVehicle* vehicle, int32_t type) : EVehicleFunction(vehicle, type) {}

EVFMovingPart::~EVFMovingPart()
{
    Release();
}

bool EVFMovingPart::Init()
{
    return true;
}

bool EVFMovingPart::Update()
{
    if (mVehicle->mDestroyed != 0)
        return true;
    // the animation last started, which stays current once it has played
    // to its end
    const PrototypeAnimation* animation = mVehicle->mCurrentAnimation;
    if (animation == nullptr || animation->mName.IsEmpty())
        return true;
    const BLString& current = animation->mName;
    if (current.EqualsNoCase("up"))
    {
        if (mVehicle->IsAnimationFinished())
            mVehicle->PlayAnimation(BLString("idle"), 1, 0, 0);
    }
    else if (current.EqualsNoCase("idle"))
    {
        if (mVehicle->IsCommandEnabled(BLString("MoveTo")) != 0)
            mVehicle->PlayAnimation(BLString("down"), 1, 0, 0);
    }
    return true;
}

bool EVFMovingPart::UpdateReplica()
{
    return true;
}

bool EVFMovingPart::UpdateParts(const kit::Vector&)
{
    return true;
}

void EVFMovingPart::OnDestroyed()
{
    Release();
    mParts.clear();
}
