/*
 * Takes an object from the scene on behalf of a person or a vehicle. Init decides whether the
 * owner may take the target at all; Update then finds the target by identifier on each call and
 * passes it to the routine for a jump pad, a person or a vehicle. mStep carries the progress
 * between calls, and its numbers mean something different in each routine. What happens to the
 * target depends on its kind: it becomes equipment, is stored in the owner, rides as a passenger,
 * or is hidden and later deleted.
 */
#include "game/actions/EActionPickUp.h"

#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionThrow.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EArchive.h"

#include <cmath>

namespace
{

float BoxHeight(const EActor& actor)
{
    return actor.GetBoxMax().z - actor.GetBoxMin().z;
}

float GameTime()
{
    QOR::Game* game = RunningGame();
    return game != nullptr ? game->GetClock().GetGameTime() : 0.0f;
}

void PlayLooped(EGenericObject& object, const char* animation)
{
    object.PlayAnimation(BLString(animation), 1, 0, 0);
}

// Every open house whose jump pad is this one.
template <typename Fn>
void ForEachHouseOfPad(int32_t padId, Fn fn)
{
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* houses = scene != nullptr ? scene->GetMapOfKind(kActorOpenHouse) : nullptr;
    if (houses == nullptr)
        return;
    // The walk moves on from the current node after fn returns. fn may change the house, even the
    // pad identifier compared here, but should not remove houses from the map.
    for (auto* node = houses->First(); node != nullptr; node = houses->Next(node))
    {
        EOpenHouse* house = EActor::AsOpenHouse(node->mValue);
        if (house != nullptr && house->mJumpPadId == padId)
            fn(*house);
    }
}

// Off its map path, as the map path names it.
void LeavePath(EGenericObject& object)
{
    object.AssignPath(nullptr, 1, 0.0f, 0);
    if (EPerson* person = EActor::AsPerson(&object))
        person->mPathName = BLWString();
}

} // namespace

bool EActionPickUp::Init(EGenericObject* owner, EGenericObject* target)
{
    EAction::Init(owner);
    if (target == nullptr)
        return false;
    const EPerson* person = EActor::AsPerson(owner);
    const EVehicle* vehicle = EActor::AsVehicle(owner);
    if (person != nullptr)
    {
        // A person needs free hands: nothing contained and nobody carried. An owner that is
        // neither person nor vehicle is refused below.
        if (!person->GetContainedIds().empty() || person->mCarriedPersonId != -1)
            return false;
    }
    else if (vehicle == nullptr)
    {
        return false;
    }
    // A jump pad that still has actions of its own is busy and cannot be taken.
    if (target->mIsJumpPad && target->HasActions())
        return false;
    if (vehicle != nullptr && vehicle->GetFunctionType() == kWheelLoader)
        SetInterruptible(false);
    const EPerson* targetPerson = EActor::AsPerson(target);
    if (targetPerson != nullptr && targetPerson->mFixed != 0)
        return false;
    mTargetId = target->GetId();
    return true;
}

// Only the identifier is kept between updates, so a target that has left the scene shows up as
// null and not as a stale pointer.
EGenericObject* EActionPickUp::FindTarget() const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGenericObject(mTargetId) : nullptr;
}

// The houses are released while the pad's identifier can still be read; the pad goes to the scene
// last. Callers must not use the pad after this returns.
void EActionPickUp::RemoveJumpPad(EGenericObject& pad)
{
    pad.Hide();
    ForEachHouseOfPad(pad.GetId(),
                      [](EOpenHouse& house)
                      {
                          house.mJumpPadState = 0;
                          house.mJumpPadId = 0;
                      });
    if (EScene* scene = EScene::GetInstance())
        scene->RemoveActor(&pad);
}

void EActionPickUp::SayPush(EPerson& person)
{
    if (EVoiceTable* voices = EVoiceTable::GetInstance())
        voices->PlayVoice3D("push", person.mGender, person.GetVoiceSet(), person.GetPosition());
}

// Near means two things: the distance is below reach, and the height difference is below the sum
// of both box heights. With boxes 180 and 40 high, a difference of 219 passes and 220 does not.
// byOffset takes the target's height offset in place of its z position.
bool EActionPickUp::WithinReach(const EPerson& person, const EGenericObject& target, float reach,
                                bool byOffset)
{
    const float targetHeight = byOffset ? target.GetHeightOffset() : target.GetPosition().z;
    const float dz = std::fabs(person.GetPosition().z - targetHeight);
    return person.GetDistance(&target) < reach && dz < BoxHeight(person) + BoxHeight(target);
}

void EActionPickUp::Stop(bool aborted)
{
    if (!aborted || mOwner == nullptr)
        return;
    const EVehicle* vehicle = EActor::AsVehicle(mOwner);
    if (vehicle != nullptr && vehicle->GetFunctionType() == kWheelLoader)
        PlayLooped(*mOwner, "none");
    // mJumpPad is filled in by the first update, so it means something only once mFirst is
    // cleared.
    if (mJumpPad && !mFirst && mStep <= 1)
    {
        // only a pad that is still there comes back into the hands
        EGenericObject* pad = FindTarget();
        if (pad == nullptr)
            return;
        RemoveJumpPad(*pad);
        if (EPerson* person = EActor::AsPerson(mOwner))
            person->SetEquipment(kJumpPadEquipment);
    }
}

int32_t EActionPickUp::Update()
{
    if (mOwner == nullptr)
        return kActionFailed;
    EGenericObject* target = FindTarget();
    if (mFirst)
    {
        mFirst = false;
        if (target == nullptr)
            return kActionFailed;
        // The kind is remembered because the target may be gone before the action ends: a
        // roadblock or a jump pad is removed while the person is still getting up, and the later
        // steps must still be routed correctly.
        mJumpPad = target->mIsJumpPad;
        mRoadblock = target->mIsRoadBlock;
        mBarrierTape = target->mIsBarrierTape;
    }
    // Applies an animation time from a loaded game, once, as soon as the target can be found. A
    // saved 2.50 is set as 2.49; afterwards -1 marks that nothing is left to restore.
    if (target != nullptr && mRestoreAnimationTime > -1.0f)
    {
        target->SetAnimationTime(mRestoreAnimationTime - 0.01f, false);
        mRestoreAnimationTime = -1.0f;
    }
    if (EPerson* person = EActor::AsPerson(mOwner))
        return mJumpPad ? PackJumpPad(*person, target) : UpdatePerson(*person, target);
    if (EVehicle* vehicle = EActor::AsVehicle(mOwner))
        return UpdateVehicle(*vehicle, target);
    return kActionRunning;
}

// Step 0 starts the bending animation, step 1 waits for it to end and takes the target, step 2
// waits until the person is up again. Step 2 never touches the target, which may no longer exist
// by then.
int32_t EActionPickUp::UpdatePerson(EPerson& person, EGenericObject* target)
{
    if (mStep == 0 || mStep == 1)
    {
        if (target == nullptr)
            return kActionFailed;
        const bool byOffset = target->GetPlacement() == EGenericObject::kPlacementFree;
        // Being out of reach is not a failure: the action keeps running and tests again on the
        // next update, in step 1 as well.
        if (!WithinReach(person, *target, kPersonReach, byOffset))
            return kActionRunning;
        if (mStep == 0)
        {
            PlayLooped(person, "putobj03");
            mStep = 1;
            return kActionRunning;
        }
        if (person.IsAnimationFinished())
            TakeUp(person, *target);
        return kActionRunning;
    }
    if (mStep == 2)
    {
        if (!person.IsAnimationFinished())
            return kActionRunning;
        // The command states are refreshed only for a person who has the roadblock position
        // command and whose PickUp is enabled while MoveTo is disabled.
        if (person.HasCommand(BLString("PickUseRoadblockPosition")) &&
            person.IsCommandEnabled(BLString("PickUp")) != 0 &&
            person.IsCommandEnabled(BLString("MoveTo")) == 0)
            person.UpdateCommandStates(true);
        return kActionDone;
    }
    return kActionRunning;
}

// Called once, at the end of step 1. Every branch ends in the rising animation and step 2; what
// differs is where the target goes.
void EActionPickUp::TakeUp(EPerson& person, EGenericObject& target)
{
    EScene* scene = EScene::GetInstance();
    if (mRoadblock || mBarrierTape)
    {
        // The object itself is not kept: the person gets matching equipment and the target leaves
        // the scene.
        person.SetEquipment(mRoadblock ? kRoadblockEquipment : kBarrierTapeEquipment);
        target.Hide();
        // the scene deletes it
        if (scene != nullptr)
            scene->RemoveActor(&target);
    }
    else if (EActor::AsPerson(&target) != nullptr)
    {
        // A picked up person is not stored in the carrier. The target is hidden and given a wait
        // of kCarriedWaitSeconds, followed by an action that deletes it. This branch returns early
        // and so skips the push voice.
        target.Hide();
        EGenericObject* taken = &target;
        EActionThrow::PutOnThrownObject(
            *taken, 4, new EActionWait(),
            [taken](EAction& action)
            { return static_cast<EActionWait&>(action).Init(taken, kCarriedWaitSeconds); });
        taken->PushAction<EActionDeleteOwner>(0);
        PlayLooped(person, "putobj03_b");
        mStep = 2;
        return;
    }
    else
    {
        // The link is made from both sides: the person lists the target, and the target knows its
        // carrier.
        person.AddContained(&target);
        target.SetCarrier(&person, false);
    }
    SayPush(person);
    PlayLooped(person, "putobj03_b");
    mStep = 2;
}

// Step 0 starts the pad's packing animation, step 1 waits for it and makes the person bend down,
// step 2 swaps the pad for equipment, and step 3 waits for the person to rise. The pad must exist
// up to step 2; in step 3 it has been removed and a null pad is expected.
int32_t EActionPickUp::PackJumpPad(EPerson& person, EGenericObject* pad)
{
    if (mStep <= 2)
    {
        if (pad == nullptr)
            return kActionFailed;
        if (!WithinReach(person, *pad, kJumpPadReach, true))
            return kActionRunning;
        switch (mStep)
        {
        case 0:
        {
            PlayLooped(*pad, "packup");
            const kit::Vector& at = pad->GetPosition();
            if (EGameSound* sound = EGameSound::GetInstance())
                sound->PlaySample3D(BLWString(kCushionSound), at.x, at.y, at.z, false);
            // Houses using this pad are marked as packing from the first moment; RemoveJumpPad
            // later clears both that state and the link.
            ForEachHouseOfPad(pad->GetId(),
                              [](EOpenHouse& house) { house.mJumpPadState = kHousePadPacking; });
            mStep = 1;
            break;
        }
        case 1:
            if (pad->IsAnimationFinished())
            {
                PlayLooped(person, "putobj03");
                mStep = 2;
            }
            break;
        default:
            if (person.IsAnimationFinished())
            {
                person.SetEquipment(kJumpPadEquipment);
                // This is the last use of the pad; the lines after it deal only with the person.
                RemoveJumpPad(*pad);
                SayPush(person);
                PlayLooped(person, "putobj03_b");
                mStep = 3;
            }
            break;
        }
        return kActionRunning;
    }
    return person.IsAnimationFinished() ? kActionDone : kActionRunning;
}

// A wheel loader in reach scoops its target over several updates. Any other vehicle settles the
// matter in one: a person becomes a passenger, anything else is stored as contained.
int32_t EActionPickUp::UpdateVehicle(EVehicle& vehicle, EGenericObject* target)
{
    if (target == nullptr)
        return kActionFailed;
    const float gap = vehicle.GetDistance(target);
    // The gap is measured again on every update, so a loader that loses its reach during the scoop
    // drops to the check below and ends the action.
    if (vehicle.GetFunctionType() == kWheelLoader && gap <= kVehicleReach)
    {
        switch (mStep)
        {
        case 0:
            PlayLooped(vehicle, "pickup");
            if (EGameSound* sound = EGameSound::GetInstance())
                sound->PlaySample3DAt(BLWString(kScoopSound), vehicle.GetPosition());
            mStartTime = GameTime();
            mStep = 1;
            return kActionRunning;
        case 1:
            // The wait must be strictly longer than kScoopSeconds. Step 2 is only noted here; the
            // target is taken on the next update, when the switch falls through its default.
            if (GameTime() - mStartTime > kScoopSeconds)
                mStep = 2;
            return kActionRunning;
        default:
            break;
        }
        vehicle.AddContained(target);
        target->ClearFlags(kRecoverableFlag);
        // Taking a linked target frees the linked object and reports that object, not the target,
        // to the mission. mHasLink is cleared even when no linked object is found, so this happens
        // once at most.
        if (target->mLinkName.Length() > 0 && target->mHasLink)
        {
            if (EGenericObject* linked = EActor::AsGenericObject(target->FindLinkedObject()))
            {
                linked->ClearFlags(kHeldFlag);
                if (EMission* mission = RunningMission())
                    mission->OnPickedUp(linked);
            }
            target->mHasLink = false;
        }
        // a scooped person goes with the loader when it is destroyed
        if (EPerson* person = EActor::AsPerson(target))
            person->SetDummy(true);
        target->Hide();
        mStep = 0;
        return kActionDone;
    }
    // Too far away ends the action as done, not as failed, with the target untouched.
    if (gap > kVehicleReach)
        return kActionDone;
    if (EPerson* person = EActor::AsPerson(target))
    {
        // Somebody who is already being carried cannot be taken by a second carrier.
        if (person->mCarried != 0 || person->GetCarrierId() != -1)
            return kActionFailed;
        // When the vehicle does not accept the person, the action ends as done and the person
        // keeps role, actions and path.
        if (!vehicle.AddTransported(person))
            return kActionDone;
        // Once aboard, a drowning person becomes an ordinary civilian.
        if (person->GetRoleType() == kPersonRoleDrowning)
            person->SetRole(kPersonRoleCivilian);
        person->ClearActions();
        LeavePath(*person);
        return kActionDone;
    }
    // The object is hidden, stilled and taken off its actions and path before it is stored, so
    // nothing keeps moving it inside the vehicle.
    target->Hide();
    PlayLooped(*target, "none");
    target->ClearActions();
    LeavePath(*target);
    vehicle.AddContained(target);
    if (vehicle.GetFunctionType() == kFireBoat)
        AddDummyPassenger(vehicle);
    return kActionDone;
}

void EActionPickUp::AddDummyPassenger(EVehicle& boat)
{
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    EScene* scene = EScene::GetInstance();
    EPrototype* prototype =
        prototypes != nullptr ? prototypes->GetPrototype(BLWString(kDummyPrototype)) : nullptr;
    // Checked before the new person is made, so nothing is allocated that no scene could take
    // over.
    if (prototype == nullptr || scene == nullptr)
        return;
    auto* dummy = new EPerson(prototype);
    dummy->InitInstance();
    dummy->SetName(BLWString(kDummyName));
    dummy->SetDummy(true);
    // The dummy joins the scene before boarding, which is why a refused one is removed through the
    // scene.
    scene->AddActor(dummy, false);
    // a boat without a free place takes no dummy, and none is left behind
    if (!boat.AddTransported(dummy))
        scene->DeleteActor(dummy);
}

void EActionPickUp::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mTargetId);
    info->SetInt(1, mStep);
}

bool EActionPickUp::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mTargetId);
    archive->WriteInt(mStep);
    archive->WriteFloat(mStartTime);
    archive->WriteBool(mJumpPad);
    archive->WriteBool(mRoadblock);
    archive->WriteBool(mFirst);
    // written whether or not the target exists, so that the reader never
    // depends on which objects a loaded game holds
    if (archive->GetVersion() >= kAnimationTimeVersion)
    {
        const EGenericObject* target = FindTarget();
        // The -1 written for a missing target is the value that Update takes as nothing to
        // restore.
        archive->WriteFloat(target != nullptr ? target->GetAnimationTime() : -1.0f);
    }
    // Comes after the optional animation time, so writer and reader must apply the same version
    // test or this flag is read from the wrong place.
    archive->WriteBool(mBarrierTape);
    return true;
}

bool EActionPickUp::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    int32_t target = -1;
    int32_t step = 0;
    float startTime = 0.0f;
    bool jumpPad = false;
    bool roadblock = false;
    bool first = true;
    float animationTime = -1.0f;
    bool tape = false;
    in.Int(target);
    in.Int(step);
    in.Float(startTime);
    in.Bool(jumpPad);
    in.Bool(roadblock);
    in.Bool(first);
    // A record older than kAnimationTimeVersion has no such field; the local then stays at -1 and
    // no time is restored.
    if (archive->GetVersion() >= kAnimationTimeVersion)
        in.Float(animationTime);
    in.Bool(tape);
    if (!in.Ok())
        return false;
    mTargetId = target;
    mStep = step;
    mStartTime = startTime;
    mJumpPad = jumpPad;
    mRoadblock = roadblock;
    mFirst = first;
    // Only noted here; Update hands it to the target once the scene can supply that object.
    mRestoreAnimationTime = animationTime;
    mBarrierTape = tape;
    return true;
}
