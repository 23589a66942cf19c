/*
 * Drives a turntable ladder through its set-up, at most one state per Update, and then hands the
 * rescue over to the passenger in the first seat. Init keeps only the target's id, which Update
 * resolves again on each call. The ladder's mInstalled flag is shared with EActionInstall and ends
 * the action whatever its own state is. The reach limit and the lowering of the trace box also
 * come from there, so both ways of installing agree. The rescue is queued on the passenger in one
 * go, and this action finishes without waiting for it.
 */
#include "game/actions/EActionInstallAndSaveWithDLK.h"

#include "game/actions/EActionArrestPerson.h"
#include "game/actions/EActionBasket.h"
#include "game/actions/EActionEnterBasket.h"
#include "game/actions/EActionEnterHouse.h"
#include "game/actions/EActionInstall.h"
#include "game/actions/EActionLeaveCar.h"
#include "game/actions/EActionLiftPerson.h"
#include "game/actions/EActionPush.h"
#include "game/controller/GameQueries.h"
#include "game/events/MPLadderEvents.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

namespace
{

constexpr int32_t kAppend = 0;
constexpr int32_t kAbortAllAndAppend = 4;
// The passenger's walks: to the vehicle's door and to the linked person.
constexpr int32_t kToVehicleKind = 19;
constexpr int32_t kToPersonKind = 36;
constexpr int32_t kWalkArgs[3] = {0, 50, 200};

} // namespace

EActionInstallAndSaveWithDLK::EActionInstallAndSaveWithDLK()
{
    mInterruptible = false;
}

bool EActionInstallAndSaveWithDLK::Init(EGenericObject* owner, int32_t targetId)
{
    if (!EAction::Init(owner))
        return false;
    // The id isn't looked up here; one that matches no object fails on the first Update.
    mTargetId = targetId;
    mState = kSupportsOut;
    return true;
}

int32_t EActionInstallAndSaveWithDLK::Update()
{
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    EVFTurntableLadder* ladder = basketaction::LadderOf(vehicle);
    EScene* scene = EScene::GetInstance();
    EGenericObject* target = scene != nullptr ? scene->GetGenericObject(mTargetId) : nullptr;
    if (ladder == nullptr || target == nullptr)
        return kActionFailed;
    // This return comes before the state switch, so a ladder that was already installed gets
    // neither the hint nor the passenger's queue.
    if (ladder->mInstalled != 0)
        return kActionDone;
    const bool ownTarget = target == vehicle;
    if (mState == kSupportsOut && !ownTarget)
    {
        // The distance counts from the ladder's base, not from the vehicle's position, when there
        // is a base: a spot 1200 from the vehicle but 950 from the base is accepted.
        const EObject* base = ladder->GetBase();
        const kit::Vector from = base != nullptr ? base->GetPosition() : vehicle->GetPosition();
        const kit::Vector spot =
            target->GetCommandTargetPosition(vehicle, EActionInstall::kLadderTargetKind, nullptr);
        if ((spot - from).Length() > EActionInstall::kLadderReach)
            return kActionFailed;
    }

    switch (mState)
    {
    case kSupportsOut:
        vehicle->PlayAnimation(BLString("dlk_support_out"), 1, 0, 0);
        ladder->SetTarget(ownTarget ? nullptr : target);
        if (EOpenHouse* house = ownTarget ? nullptr : EActor::AsOpenHouse(target))
        {
            house->mLadderInstalled = 1;
            house->mLadderVehicleId = vehicle->GetId();
        }
        // The next state both waits for the supports and starts the basket, where EActionInstall
        // uses two states. kBasketDown is therefore 1 here and 2 there, and the saved numbers of
        // the two actions don't match.
        mState = kBasketDown;
        return kActionRunning;
    case kBasketDown:
        if (vehicle->IsAnimationFinished())
        {
            // played once and at once, as the installation plays it, so
            // that the next state sees it end
            const BLString animation("dlk_basket_down");
            if (EObject* basket = ladder->GetBasket())
                basket->PlayAnimation(animation, 0, 1, 0);
            if (EObject* cannon = ladder->GetCannon())
                cannon->PlayAnimation(animation, 0, 1, 0);
            MPPlayDLKBasketAnimEvent::Broadcast(*vehicle, "dlk_basket_down");
            mState = kInstalled;
        }
        return kActionRunning;
    case kInstalled:
    {
        EObject* basket = ladder->GetBasket();
        if (basket != nullptr && !basket->IsAnimationFinished())
            return kActionRunning;
        // Set only after the basket's animation has ended, because from here on any Update of
        // either install action returns done at once.
        ladder->mInstalled = 1;
        EActionInstall::LowerBasketTraceBox(basket);
        if (vehicle->GetNumPassengers() < 1)
        {
            if (EMission* mission = RunningMission())
                mission->PlayHint(BLWString(kHint));
        }
        else
        {
            SendPassenger(*vehicle, *target);
        }
        mState = kDone;
        return kActionDone;
    }
    default:
        return kActionFailed;
    }
}

void EActionInstallAndSaveWithDLK::SendPassenger(EVehicle& vehicle, EGenericObject& target)
{
    const EScene* scene = EScene::GetInstance();
    // Only seat 0 is looked at. No seats, an id of 0 or a person the scene can't find ends the
    // method with nothing queued.
    EPerson* passenger = scene != nullptr && !vehicle.mSeats.empty() && vehicle.mSeats[0] != 0
                             ? scene->GetPerson(vehicle.mSeats[0])
                             : nullptr;
    if (passenger == nullptr)
        return;
    // The first push clears what the passenger was doing. The ones after it must append, or they
    // would wipe out the steps queued before them.
    passenger->PushAction<EActionLeaveCar>(kAbortAllAndAppend, static_cast<EGenericObject*>(&vehicle));
    passenger->GoToObject(kAppend, &vehicle, kToVehicleKind, kWalkArgs[0], kWalkArgs[1], kWalkArgs[2]);
    passenger->PushAction<EActionEnterBasket>(kAppend, static_cast<EGenericObject*>(&vehicle));
    passenger->PushAction<EActionEnterHouse>(kAppend, &target);
    EGenericObject* linked = EActor::AsGenericObject(target.FindLinkedObject2());
    // Without a linked object the queue stops after entering the building, with no way back to the
    // basket added.
    if (linked == nullptr)
        return;
    passenger->GoToObject(kAppend, linked, kToPersonKind, kWalkArgs[0], kWalkArgs[1], kWalkArgs[2]);
    const EPerson* person = EActor::AsPerson(linked);
    // The choice is made now, while queueing, not when the passenger arrives: a person who is
    // healthy at this moment gets the arrest even if that changes on the way. A linked object that
    // is no person falls to the lift.
    if (person != nullptr && person->mLifeState == kPersonHealthy)
        passenger->PushAction<EActionArrestPerson>(kAppend, linked, false);
    else
        passenger->PushAction<EActionLiftPerson>(kAppend, linked);
    passenger->PushAction<EActionEnterBasket>(kAppend, static_cast<EGenericObject*>(&vehicle));
}

void EActionInstallAndSaveWithDLK::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mTargetId);
}

bool EActionInstallAndSaveWithDLK::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mTargetId);
    archive->WriteInt(mState);
    return true;
}

bool EActionInstallAndSaveWithDLK::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t target = -1;
    int32_t state = kSupportsOut;
    if (!maprecord::ReadInt(archive, target) || !maprecord::ReadInt(archive, state))
        return false;
    mTargetId = target;
    // A state outside the table restarts the set-up: 7 or -1 becomes 0, while 2 stays and goes on
    // waiting for the basket.
    mState = state >= kSupportsOut && state <= kDone ? state : kSupportsOut;
    return true;
}
