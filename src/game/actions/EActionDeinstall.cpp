/*
 * Packs a vehicle's crane or turntable ladder step by step, choosing the sequence from the
 * vehicle's function type on each update. One step starts an animation and moves mState on, and
 * later updates wait until that animation has finished. The equipment's mInstalled flag is cleared
 * only in the last step, so the equipment counts as installed for the whole sequence. Both
 * sequences share mState but number it differently: 1 is the crane's only wait, but the ladder's
 * wait for the basket. The state is saved, so a loaded action goes on in the step it had reached.
 */
#include "game/actions/EActionDeinstall.h"

#include "game/actions/EActionInstall.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/events/MPLadderEvents.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/vehicles/EVFCrane.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"

namespace
{

// Ladder steps only; the crane uses plain 0 and 1. The values go into the archive through mState,
// so renumbering them would make an older record resume in the wrong step.
enum LadderState : int32_t
{
    kBasketUp = 0,
    kWaitBasket = 1,
    kSupportsIn = 2,
    kWaitSupports = 3,
};

// The packed basket picks with its model's collision box again.
void ResetTraceBox(EObject* basket)
{
    kit::Entity* entity = basket != nullptr ? basket->GetEntity() : nullptr;
    const kit::Model* model = entity != nullptr ? entity->GetModel() : nullptr;
    if (model != nullptr)
        entity->SetCustomTraceBBox(model->GetCollisionBoundingBox());
}

} // namespace

EActionDeinstall::EActionDeinstall()
{
    mInterruptible = false;
}

bool EActionDeinstall::Init(EGenericObject* owner)
{
    EAction::Init(owner);
    mState = 0;
    mTimer = 0.0f;
    return true;
}

int32_t EActionDeinstall::Update()
{
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    if (vehicle == nullptr)
        return kActionFailed;
    switch (vehicle->GetFunctionType())
    {
    case EActionInstall::kCraneType:
        return UpdateCrane(*vehicle);
    case EActionInstall::kLadderType:
        return UpdateLadder(*vehicle);
    default:
        return kActionFailed;
    }
}

int32_t EActionDeinstall::UpdateCrane(EVehicle& vehicle)
{
    // The cast is unchecked: it relies on Update having matched the function type and on the
    // vehicle having its equipment.
    auto& crane = static_cast<EVFCrane&>(*vehicle.GetEquipment());
    if (crane.mInstalled == 0)
        return kActionDone;
    if (mState == 0)
    {
        mInterruptible = false;
        vehicle.PlayAnimation(BLString("supports_in"), 1, 0, 0);
        mState = 1;
        return kActionRunning;
    }
    if (mState == 1)
    {
        if (!vehicle.IsAnimationFinished())
            return kActionRunning;
        // Cleared only once the supports are in; an action ended before this leaves the crane
        // marked as installed.
        crane.mInstalled = 0;
        return kActionDone;
    }
    return kActionFailed;
}

int32_t EActionDeinstall::UpdateLadder(EVehicle& vehicle)
{
    auto& ladder = static_cast<EVFTurntableLadder&>(*vehicle.GetEquipment());
    mTimer += TickSeconds();
    if (ladder.mInstalled == 0)
        return kActionDone;
    EObject* basket = ladder.GetBasket();
    switch (mState)
    {
    case kBasketUp:
    {
        const BLString animation("dlk_basket_up");
        if (basket != nullptr)
            basket->PlayAnimation(animation, 0, 1, 0);
        if (EObject* cannon = ladder.GetCannon())
            cannon->PlayAnimation(animation, 0, 1, 0);
        ladder.mBasketMoving = 1;
        MPPlayDLKBasketAnimEvent::Broadcast(vehicle, "dlk_basket_up");
        mTimer = 0.0f;
        mState = kWaitBasket;
        return kActionRunning;
    }
    case kWaitBasket:
        // A ladder without a basket has no animation to wait for and goes on with the next update.
        if (basket == nullptr || basket->IsAnimationFinished())
            mState = kSupportsIn;
        return kActionRunning;
    case kSupportsIn:
        vehicle.PlayAnimation(BLString("dlk_support_in"), 1, 0, 0);
        mState = kWaitSupports;
        mTimer = 0.0f;
        return kActionRunning;
    case kWaitSupports:
        if (!vehicle.IsAnimationFinished())
            return kActionRunning;
        ladder.mInstalled = 0;
        // The house has to be read from the ladder before SetTarget(nullptr) below drops it;
        // otherwise it would keep its installed mark and this vehicle's identifier.
        if (EOpenHouse* house = EActor::AsOpenHouse(ladder.GetTarget()))
        {
            house->mLadderInstalled = 0;
            house->mLadderVehicleId = -1;
        }
        ladder.SetTarget(nullptr);
        ladder.mBasketMoving = 0;
        ResetTraceBox(basket);
        return kActionDone;
    default:
        return kActionFailed;
    }
}

void EActionDeinstall::GetInfo(EActionInfo* info) const
{
    if (info != nullptr)
        info->mOwner = mOwner;
}

bool EActionDeinstall::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mState);
    archive->WriteFloat(mTimer);
    return true;
}

bool EActionDeinstall::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Read into locals first, so that a failed second read does not leave a new state beside an
    // old timer.
    int32_t state = 0;
    float timer = 0.0f;
    if (!maprecord::ReadInt(archive, state) || !maprecord::ReadFloat(archive, timer))
        return false;
    mState = state;
    mTimer = timer;
    return true;
}
