// The install action: set-up, the ladder's and the crane's supports, the
// basket animation broadcast and the saved state. The pontoon bridge is in
// EActionInstall_Pontoon.cpp.

#include "game/actions/EActionInstall.h"

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/events/MPLadderEvents.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFCrane.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"

namespace
{

// These steps are the ladder's own reading of mState; the crane and the bridge number theirs
// differently. The value is saved as a plain number, so renumbering would make a loaded action go
// on at the wrong step.
enum LadderState : int32_t
{
    kSupportsOut = 0,
    kWaitSupports = 1,
    kBasketDown = 2,
    kWaitBasket = 3,
};

// The basket picks lower while the ladder stands: its trace box (the
// model's collision box while none was set) moves down.
void LowerTraceBox(EObject* basket)
{
    kit::Entity* entity = basket != nullptr ? basket->GetEntity() : nullptr;
    if (entity == nullptr)
        return;
    kit::BoundingBox box;
    if (!entity->GetCustomTraceBBox(box))
    {
        const kit::Model* model = entity->GetModel();
        if (model == nullptr || !model->GetCollisionBoundingBox().IsValid())
            return;
        box = model->GetCollisionBoundingBox();
    }
    // Top and bottom move together, so the box keeps its height: z from 50 to 150 becomes -60 to
    // 40. The drop starts from the box in force, so a second call would lower it by another 110;
    // call this once per installation.
    box.min.z -= EActionInstall::kTraceDrop;
    box.max.z -= EActionInstall::kTraceDrop;
    entity->SetCustomTraceBBox(box);
}

} // namespace

// ---- Set-up ----

EActionInstall::EActionInstall()
{
    mInterruptible = false;
}

bool EActionInstall::Init(EGenericObject* owner)
{
    return Init(owner, owner);
}

bool EActionInstall::Init(EGenericObject* owner, EGenericObject* target)
{
    // The cast picks the EActor overload. Without it the call would resolve to this same method
    // and recurse without end.
    return Init(owner, static_cast<EActor*>(target));
}

bool EActionInstall::Init(EGenericObject* owner, EActor* target)
{
    EAction::Init(owner);
    if (target == nullptr)
        return false;
    // Only the id is kept. The update looks the target up again each tick, so one that vanishes
    // meanwhile fails the action there instead of leaving a dangling pointer.
    mTarget = target->GetId();
    mState = 0;
    mTimer = 0.0f;
    mSegments = 0;
    mGivenBack = false;
    return true;
}

// ---- Update ----

int32_t EActionInstall::Update()
{
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    if (vehicle == nullptr)
        return kActionFailed;
    // The function type also vouches for the class the called method casts the equipment to, as
    // the static casts there check nothing.
    switch (vehicle->GetFunctionType())
    {
    case kLadderType:
        return UpdateLadder(*vehicle);
    case kCraneType:
        return UpdateCrane(*vehicle);
    case kBridgeType:
        return UpdateBridge(*vehicle);
    default:
        return kActionFailed;
    }
}

void EActionInstall::LowerBasketTraceBox(EObject* basket)
{
    LowerTraceBox(basket);
}

int32_t EActionInstall::UpdateLadder(EVehicle& vehicle)
{
    EScene* scene = EScene::GetInstance();
    EGenericObject* target = scene != nullptr ? scene->GetGenericObject(mTarget) : nullptr;
    if (target == nullptr)
        return kActionFailed;
    auto& ladder = static_cast<EVFTurntableLadder&>(*vehicle.GetEquipment());
    // The target was looked up first, so a vanished one fails the action even when the ladder is
    // already installed.
    if (ladder.mInstalled != 0)
        return kActionDone;
    const bool ownTarget = target == &vehicle;
    // The reach is tested only before the supports move; later states don't measure again. A
    // distance of exactly 1000 still passes.
    if (mState == kSupportsOut && !ownTarget)
    {
        const EObject* base = ladder.GetBase();
        const kit::Vector spot = target->GetCommandTargetPosition(&vehicle, kLadderTargetKind, nullptr);
        const kit::Vector from = base != nullptr ? base->GetPosition() : vehicle.GetPosition();
        if ((spot - from).Length() > kLadderReach)
            return kActionFailed;
    }

    mTimer += TickSeconds();
    EObject* basket = ladder.GetBasket();
    switch (mState)
    {
    case kSupportsOut:
        vehicle.PlayAnimation(BLString("dlk_support_out"), 1, 0, 0);
        ladder.SetTarget(ownTarget ? nullptr : target);
        if (!ownTarget)
        {
            if (EOpenHouse* house = EActor::AsOpenHouse(target))
            {
                house->mLadderInstalled = 1;
                house->mLadderVehicleId = vehicle.GetId();
            }
        }
        mTimer = 0.0f;
        mState = kWaitSupports;
        return kActionRunning;
    case kWaitSupports:
        if (vehicle.IsAnimationFinished())
            mState = kBasketDown;
        return kActionRunning;
    case kBasketDown:
    {
        const BLString animation("dlk_basket_down");
        if (basket != nullptr)
            basket->PlayAnimation(animation, 0, 1, 0);
        if (EObject* cannon = ladder.GetCannon())
            cannon->PlayAnimation(animation, 0, 1, 0);
        ladder.mBasketMoving = 1;
        MPPlayDLKBasketAnimEvent::Broadcast(vehicle, "dlk_basket_down");
        mTimer = 0.0f;
        mState = kWaitBasket;
        return kActionRunning;
    }
    case kWaitBasket:
        // A ladder without a basket has nothing to wait for and is installed on this tick. The
        // cannon's animation starts together with the basket's but isn't waited for.
        if (basket != nullptr && !basket->IsAnimationFinished())
            return kActionRunning;
        ladder.mInstalled = 1;
        LowerTraceBox(basket);
        return kActionDone;
    // A loaded state is taken as it was read, so a number outside 0 to 3 ends here.
    default:
        return kActionFailed;
    }
}

int32_t EActionInstall::UpdateCrane(EVehicle& vehicle)
{
    auto& crane = static_cast<EVFCrane&>(*vehicle.GetEquipment());
    if (crane.mInstalled != 0)
        return kActionDone;
    // For the crane 0 means start and 1 means waiting for the supports. It doesn't look at
    // mTarget, so a vanished target doesn't stop it.
    if (mState == 0)
    {
        mInterruptible = false;
        vehicle.PlayAnimation(BLString("supports_out"), 1, 0, 0);
        mState = 1;
        return kActionRunning;
    }
    if (mState == 1)
    {
        if (!vehicle.IsAnimationFinished())
            return kActionRunning;
        crane.mInstalled = 1;
        return kActionDone;
    }
    return kActionFailed;
}

// ---- Information and saved state ----

void EActionInstall::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mTarget);
}

bool EActionInstall::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // SerializeFrom reads these four values in the same order, so both methods must change
    // together.
    archive->WriteInt(mTarget);
    archive->WriteInt(mState);
    archive->WriteFloat(mTimer);
    archive->WriteInt(mSegments);
    return true;
}

bool EActionInstall::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t target = -1;
    int32_t state = 0;
    float timer = 0.0f;
    int32_t segments = 0;
    // Locals take the values because the members may change only after all four reads have
    // succeeded.
    if (!maprecord::ReadInt(archive, target) || !maprecord::ReadInt(archive, state) ||
        !maprecord::ReadFloat(archive, timer) || !maprecord::ReadInt(archive, segments))
        return false;
    mTarget = target;
    mState = state;
    mTimer = timer;
    mSegments = segments;
    // Cleared so that Stop still gives back a loaded bridge build in states 1 to 24; with true it
    // would return at once and leave the point in use.
    mGivenBack = false;
    return true;
}
