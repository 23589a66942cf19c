/*
 * Each Update looks the target up again, settles which of the two objects carries the other, and
 * hands the step either to the transporter's own transfer function or to a three-state recovery
 * driven by one timer. Recovery runs from approach through open doors to loaded, and only its last
 * state queues further orders behind this action. The transporter branch keeps almost no state of
 * its own: it reads the equipment's progress each time and remembers only whether it started the
 * transfer itself. Stop undoes a transfer still in progress, so it must run whenever a started
 * action ends early.
 */
#include "game/actions/EActionLoadUp.h"

#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionReturnToBase.h"
#include "game/actions/EActionShowHide.h"
#include "game/actions/EActionUnitArrived.h"
#include "game/actions/EActionUnload.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/events/MPChangeModelAsfEvent.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFBoatTransporter.h"
#include "game/vehicles/EVFLowLoader.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EArchive.h"

#include <cmath>

namespace loadup_detail
{

// Centre distance minus both radii, in three or two dimensions.
float Gap(const EActor& a, const EActor& b, bool threeD)
{
    // The result is negative when the two bodies overlap. Centres 600 apart with radii 60 and 50
    // give 490, which passes a limit of 500 although the centres are farther apart than that.
    const kit::Vector ca = a.GetCenter();
    const kit::Vector cb = b.GetCenter();
    const float dx = ca.x - cb.x;
    const float dy = ca.y - cb.y;
    // The flat measure drops the height difference and also switches to the 2D radii, so the two
    // results for one pair can differ even on level ground.
    const float dz = threeD ? ca.z - cb.z : 0.0f;
    const float radii = threeD ? a.GetRadius() + b.GetRadius() : a.GetRadius2D() + b.GetRadius2D();
    return std::sqrt(dx * dx + dy * dy + dz * dz) - radii;
}

// Neither freeplay nor a network game.
bool InSinglePlayerCampaign()
{
    const QOR::Game* game = RunningGame();
    // With no game running the answer is false, so whatever depends on the campaign is skipped.
    return game != nullptr && !game->IsFreeplay() && !IsNetworkGameType(game->GetGameType());
}

// The object flag "TransportWreck": the wreck stays where it is taken.
bool StaysWhereTaken(const EGenericObject& target)
{
    return target.mSavedByteD != 0;
}

// A turntable ladder has its supports out for the object: its served
// object is the target from the install until the deinstall.
bool ServedByLadder(const EGenericObject& target)
{
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* vehicles = scene != nullptr ? scene->GetMapOfKind(kActorVehicle) : nullptr;
    if (vehicles == nullptr)
        return false;
    // No link leads from the target back to a ladder, so the whole vehicle map is walked. The
    // function type is compared before the static_cast, because that cast does no check of its
    // own.
    for (auto* node = vehicles->First(); node != nullptr; node = vehicles->Next(node))
    {
        const EVehicle* vehicle = EActor::AsVehicle(node->mValue);
        const EVehicleFunction* function = vehicle != nullptr ? vehicle->GetEquipment() : nullptr;
        if (function != nullptr && function->GetType() == EVFTurntableLadder::kFunctionType &&
            static_cast<const EVFTurntableLadder*>(function)->GetTargetId() == target.GetId())
            return true;
    }
    return false;
}

} // namespace loadup_detail

using loadup_detail::Gap;
using loadup_detail::InSinglePlayerCampaign;
using loadup_detail::ServedByLadder;
using loadup_detail::StaysWhereTaken;

EActionLoadUp::EActionLoadUp()
{
    // An order that respects this flag has to wait. TakeInside lifts it once the target is aboard.
    mInterruptible = false;
}

bool EActionLoadUp::Init(EGenericObject* owner, EGenericObject* target)
{
    EAction::Init(owner);
    // An owner that already holds something is refused here, so a recovery starts with an empty
    // carrier.
    if (target == nullptr || owner == nullptr || !owner->GetContainedIds().empty())
        return false;
    // The identifier is kept instead of a pointer: the target may be deleted between two steps,
    // and a number can be written to a saved game.
    mTarget = target->GetId();
    mState = kStateApproach;
    mTimer = 0.0f;
    mRampStarted = false;
    return true;
}

void EActionLoadUp::Stop(bool aborted)
{
    if (mOwner == nullptr)
        return;
    const EScene* scene = EScene::GetInstance();
    EGenericObject* target = scene != nullptr ? scene->GetGenericObject(mTarget) : nullptr;
    // This part runs after a normal finish as well as after an abort. The link flag is dropped
    // before the mission is told, so a second Stop does not report the same linked object again.
    if (target != nullptr && target->mLinkName.Length() > 0 && target->mHasLink)
    {
        EGenericObject* linked = EActor::AsGenericObject(target->FindLinkedObject());
        target->mHasLink = false;
        if (linked != nullptr)
        {
            linked->ClearFlags(kHeldFlag);
            if (EMission* mission = RunningMission())
                mission->OnPickedUp(linked);
        }
    }
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    if (vehicle != nullptr)
    {
        if (auto* boat = dynamic_cast<EVFBoatTransporter*>(vehicle->GetEquipment()))
        {
            EVehicle* load = EActor::AsVehicle(target);
            // An idle transporter has either not begun or already finished, and a finished load
            // must stay where it is. Only a transfer in progress is aborted.
            if (boat->GetState() != EVFTransporter::kIdle && load != nullptr)
                boat->AbortLoad(load);
        }
        else if (auto* loader = dynamic_cast<EVFLowLoader*>(vehicle->GetEquipment()))
        {
            if (loader->GetState() != EVFTransporter::kIdle)
                loader->AbortLoad();
        }
        // On a normal finish TakeInside has already started closing the doors. After an abort they
        // may still be open, so they are shut with a duration of zero.
        if (aborted)
            vehicle->PlayAnimCloseDoor(kDoorType, 0.0f, nullptr);
    }
}

int32_t EActionLoadUp::Update()
{
    const EScene* scene = EScene::GetInstance();
    EGenericObject* target = scene != nullptr ? scene->GetGenericObject(mTarget) : nullptr;
    // The mask 0xc0000000 contains the held bit 0x80000000, so a load that another transporter has
    // already finished with is refused here.
    if (mOwner == nullptr || target == nullptr || (target->GetFlags() & kUnusableFlags) != 0)
        return kActionFailed;
    // TakeInside hides the target, and from then on its distance no longer matters. Without the
    // exception for hidden targets a carried one could still fail the action.
    if (!target->IsHidden() && Gap(*mOwner, *target, true) > kMaxGap)
        return kActionFailed;

    EGenericObject* carrier = mOwner;
    EGenericObject* load = target;
    const EVehicle* ownerVehicle = EActor::AsVehicle(mOwner);
    // The wheel loader may be the one that received the order. Its target is then the truck, so
    // the roles are swapped before the carrier's type decides the branch.
    if (ownerVehicle != nullptr && ownerVehicle->GetFunctionType() == kWheelLoaderType)
    {
        carrier = target;
        load = mOwner;
    }
    EVehicle* carrierVehicle = EActor::AsVehicle(carrier);
    const int32_t carrierType = carrierVehicle != nullptr ? carrierVehicle->GetFunctionType() : 0;
    if (carrierType == kBoatTransporterType || carrierType == kLowLoaderType)
        return LoadOntoTransporter(*carrierVehicle, *load);
    return Recover(*target);
}

int32_t EActionLoadUp::LoadOntoTransporter(EVehicle& carrier, EGenericObject& load)
{
    EVehicle* vehicle = EActor::AsVehicle(&load);
    // These conditions are tested on every step, so a load that is destroyed or boarded during the
    // transfer ends the action as failed.
    if (vehicle == nullptr || vehicle->mDestroyed != 0 || vehicle->GetNumPassengers() > 0 ||
        vehicle->GetNumTransported() > 0)
        return kActionFailed;
    auto* transporter = dynamic_cast<EVFTransporter*>(carrier.GetEquipment());
    if (transporter == nullptr)
        return kActionFailed;
    auto* boat = dynamic_cast<EVFBoatTransporter*>(transporter);
    auto* loader = dynamic_cast<EVFLowLoader*>(transporter);
    // The normal course is idle and empty, then in progress, then idle and loaded. The first
    // starts the transfer, the second waits and the third completes the action.
    const bool inProgress = transporter->GetState() != EVFTransporter::kIdle;
    // the transfer is over: the load stands on the truck
    const bool rampDown = !inProgress && transporter->IsLoaded();
    const bool accepts = boat != nullptr
                             ? boat->CanLoad(vehicle) && (vehicle->GetFlags() & kUnusableFlags) == 0
                             : loader != nullptr && loader->CanLoad(vehicle);
    if (accepts && !inProgress && !rampDown)
    {
        const bool started =
            boat != nullptr ? boat->StartTransfer(true, vehicle, -1) : loader->StartTransfer(true, vehicle);
        if (!started)
            return kActionFailed;
        // This marks the transfer as the action's own. It is saved too, so a game loaded halfway
        // through can still recognise the end of the transfer as its success.
        mRampStarted = true;
        return kActionRunning;
    }
    if (accepts && inProgress)
        return kActionRunning;
    // A truck that was already loaded when the order came also looks idle and loaded, but
    // mRampStarted is false then and the order fails. A transfer in progress whose load is no
    // longer accepted ends here as well.
    if (!(mRampStarted && rampDown))
        return kActionFailed;
    if (boat != nullptr)
    {
        if (QOR::Game* game = RunningGame())
        {
            game->SelectWithHint(&carrier, vehicle);
            game->RemoveFromSelection(vehicle);
        }
    }
    // The held bit is part of kUnusableFlags, so from now on another load order for this vehicle
    // fails in its Update.
    vehicle->SetFlags(kHeldFlag);
    const EAction* head = vehicle->GetCurrentAction();
    // Mode 4 aborts and clears the whole list of the load, so it is used only when no action runs
    // or the current one permits interruption.
    if (head == nullptr || head->IsInterruptible())
        vehicle->PushAction<EActionDeleteOwner>(4);
    return kActionDone;
}

int32_t EActionLoadUp::Recover(EGenericObject& target)
{
    // Time counts only while this action is the head. Actions inserted in front of it do not use
    // up the door seconds.
    mTimer += TickSeconds();
    switch (mState)
    {
    case kStateApproach:
        return StartRecovery(target);
    case kStateDoorOpen:
        return TakeInside(target);
    case kStateLoaded:
        if (mTimer < kDoorSeconds)
            return kActionRunning;
        QueueTripHome(target);
        return kActionDone;
    default:
        return kActionFailed;
    }
}

int32_t EActionLoadUp::StartRecovery(EGenericObject& target)
{
    // This limit is tighter than the one in Update and ignores height. A flat gap of 300 passes
    // the 500 there but fails here.
    if (Gap(*mOwner, target, false) > kMaxStartGap)
        return kActionFailed;
    const EVehicle* wreck = EActor::AsVehicle(&target);
    if (wreck != nullptr && (wreck->IsBurning() || ServedByLadder(*wreck) || wreck->GetCarrierId() != -1))
        return kActionFailed;
    if (EVehicle* vehicle = EActor::AsVehicle(mOwner))
    {
        vehicle->PlayAnimOpenDoor(kDoorType, kDoorSeconds, nullptr);
        // The ticks counted during the approach are discarded, so the doors get their full 2.0
        // seconds.
        mTimer = 0.0f;
        mState = kStateDoorOpen;
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->PlaySample3DAt(BLWString(kWinchSample), vehicle->GetPosition());
    }
    else
    {
        mState = kStateLoaded;
    }
    // The owner is going to drive home by itself, so for a vehicle wreck it stops taking commands
    // as soon as the doors open. For other objects this waits until QueueTripHome.
    if (wreck != nullptr && !StaysWhereTaken(target) && InSinglePlayerCampaign())
        mOwner->SetCommandable(false, 0);
    return kActionRunning;
}

int32_t EActionLoadUp::TakeInside(EGenericObject& target)
{
    if (mTimer < kDoorSeconds)
        return kActionRunning;
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    // Another carrier may have taken the target during the two seconds of door movement. The doors
    // close again and nothing is changed on the target.
    if (target.GetContainer() != nullptr)
    {
        if (vehicle != nullptr)
            vehicle->PlayAnimCloseDoor(kDoorType, kDoorSeconds, nullptr);
        return kActionFailed;
    }
    // Containment is recorded on both sides, the target's container and the owner's contained
    // list. Change the two together, since Init relies on the list and the check above on the
    // container.
    target.SetContainer(mOwner);
    mOwner->AddContained(&target);
    if (EMission* mission = RunningMission())
        mission->OnLoadedUp(&target);
    target.Hide();
    QOR::Game* game = RunningGame();
    if (game != nullptr)
        game->RemoveFromSelection(&target);
    if (vehicle == nullptr)
        return kActionFailed;
    if (vehicle->GetFunctionType() == kRecoveryTruckType)
    {
        ApplyRecoveryTruckModel(*vehicle, true);
        // Only a game that serves clients sends the model change; the local model has been
        // switched already.
        if (game != nullptr && IsServingGameType(game->GetGameType()))
            game->QueueEventToClients(new MPChangeModelAsfEvent(vehicle->GetId(), true));
    }
    vehicle->PlayAnimCloseDoor(kDoorType, kDoorSeconds, nullptr);
    const BLString tag = BLString::Formatted("loadup_%s", target.GetName().ToNarrow().GetText());
    // Mode 1 puts the tag in front of this running action. The tag runs first, then this action is
    // the head again and waits for the doors. A target named wreck7 gives the tag loadup_wreck7.
    vehicle->PushAction<EActionTag>(1, tag.GetText());
    mTimer = 0.0f;
    mState = kStateLoaded;
    mInterruptible = true;
    return kActionRunning;
}

void EActionLoadUp::QueueTripHome(EGenericObject& target)
{
    const int32_t type = target.GetType();
    // In the other cases the action simply ends with the target still inside, and unloading is
    // left to a later order.
    if ((type != kActorVehicle && type != kActorObject) || !InSinglePlayerCampaign() ||
        StaysWhereTaken(target))
        return;
    mOwner->SetCommandable(false, 0);
    if (type == kActorVehicle)
    {
        if (QOR::Game* game = RunningGame())
            game->RemoveFromSelection(mOwner);
    }
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    const kit::Vector home = vehicle != nullptr ? vehicle->mHomePosition : mOwner->GetPosition();
    const float heading =
        HeadingFromMatrix(vehicle != nullptr ? vehicle->mHomeRotation : mOwner->GetRotation());
    // Mode 0 appends, so the actions run in the order written here once this one has returned
    // done. The unloading must stay behind the return and ahead of the wait, and the arrival
    // notice must come last.
    mOwner->PushAction<EActionReturnToBase>(0);
    mOwner->PushAction<EActionUnload>(0, -1);
    mOwner->PushAction<EActionWait>(0, vehicle != nullptr ? vehicle->mReturnDelay : 0.0f);
    mOwner->PushAction<EActionShowIfNotColliding>(0);
    if (vehicle != nullptr && vehicle->IsHelicopter())
    {
        // The lambda holds home by reference, as the one below does with leg, so it has to be
        // called before this method returns.
        ActionPush::PushByName(*mOwner, 0, EActionFlyTo::StaticClassName(),
                               [&home, heading](EAction& action, EGenericObject* owner)
                               { return action.InitFlyTo(owner, home, true, heading); });
    }
    else
    {
        EOrderLeg leg;
        leg.mPoint = home;
        leg.mHasHeading = true;
        leg.mHeading = heading;
        ActionPush::PushByName(*mOwner, 0, "EActionFindPath",
                               [&leg](EAction& action, EGenericObject* owner)
                               { return action.InitOrderLeg(owner, leg); });
    }
    mOwner->PushAction<EActionUnitArrived>(0, true);
}

void EActionLoadUp::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mTarget);
}

bool EActionLoadUp::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // SerializeFrom reads by position, so the order and types of these four values must match
    // there.
    archive->WriteInt(mTarget);
    archive->WriteInt(mState);
    archive->WriteFloat(mTimer);
    archive->WriteBool(mRampStarted);
    return true;
}

bool EActionLoadUp::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    int32_t target = 0;
    int32_t state = 0;
    float timer = 0.0f;
    bool rampStarted = false;
    in.Int(target);
    in.Int(state);
    in.Float(timer);
    in.Bool(rampStarted);
    // One check covers all four reads. The values wait in locals until it passes, so a short
    // record does not leave a new target beside an old state.
    if (!in.Ok())
        return false;
    mTarget = target;
    mState = state;
    mTimer = timer;
    mRampStarted = rampStarted;
    return true;
}
