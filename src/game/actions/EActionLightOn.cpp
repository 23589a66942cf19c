/*
 * Switches a vehicle's spotlight in two phases: the first Update checks the vehicle and starts the
 * mast animation, and later ones poll it while mWaiting is set. Each exit reports done and none
 * reports failed, because EActionList answers a failure by aborting the actions queued behind.
 */
#include "game/actions/EActionLightOn.h"

#include "game/objects/EObject.h"
#include "game/vehicles/EVFSpotLight.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

namespace
{

// The mast animations of the spotlight.
constexpr int32_t kRaiseMast = 0;
constexpr int32_t kLowerMast = 1;

} // namespace

EActionLightOn::EActionLightOn()
{
    mInterruptible = false;
}

bool EActionLightOn::Init(EGenericObject* owner, bool on)
{
    EAction::Init(owner);
    if (EActor::AsVehicle(owner) == nullptr)
        return false;
    mOn = on;
    mWaiting = false;
    return true;
}

int32_t EActionLightOn::Update()
{
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    if (vehicle == nullptr || vehicle->GetFunctionType() != kSpotLightType)
        return kActionDone;
    auto* spotlight = dynamic_cast<EVFSpotLight*>(vehicle->GetEquipment());
    if (spotlight == nullptr || spotlight->GetPart() == nullptr)
        return kActionDone;
    // Must come before the comparison of wanted and actual state. When switching off, the lights
    // are already out by the second update, so that comparison would end the action while the mast
    // is still moving.
    if (mWaiting)
    {
        if (!spotlight->GetPart()->IsAnimationFinished())
            return kActionRunning;
        if (mOn)
            spotlight->SetLightOn(1);
        return kActionDone;
    }
    if (mOn == (spotlight->mLightOn != 0))
        return kActionDone;
    if (mOn)
    {
        if (vehicle->IsMoving())
            return kActionDone;
        spotlight->PlayLightAnimation(kRaiseMast);
    }
    else
    {
        spotlight->PlayLightAnimation(kLowerMast);
        spotlight->SetLightOn(0);
    }
    // Saved with the action, so a loaded game goes on polling instead of starting the animation
    // again.
    mWaiting = true;
    return kActionRunning;
}

bool EActionLightOn::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteBool(mOn);
    archive->WriteBool(mWaiting);
    return true;
}

bool EActionLightOn::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Both flags are read before either is stored, so a short record changes neither.
    bool on = false;
    bool waiting = false;
    if (!maprecord::ReadBool(archive, on) || !maprecord::ReadBool(archive, waiting))
        return false;
    mOn = on;
    mWaiting = waiting;
    return true;
}
