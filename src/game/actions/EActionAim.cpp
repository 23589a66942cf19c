/*
 * Runs a rifle aim as a small state machine that one tick at a time takes a person from kneeling
 * to aiming. Each Update finds the target again by its stored identifier, turns the owner towards
 * it and then acts on the state. The owner's link to the target doubles as the mark that aiming
 * has begun, which is how an action still in its first state recognises an aim already under way.
 * The aim ends by queueing the second action, which removes the link and stands the person up,
 * while Stop gives the commands back.
 */
#include "game/actions/EActionAim.h"

#include "game/actions/EActionPrepareAim.h"
#include "game/actions/EActionPush.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/EArchive.h"

namespace
{

// Nearer than this the target turns nothing.
constexpr float kNothingToTurn = 0.01f;

// The first two names are also compared with the running animation when an aim is resumed, so
// playing and recognising must share them.
constexpr const char* kKneelAnimation = "kneelrifle";
constexpr const char* kAimAnimation = "targetrifle";
constexpr const char* kStandAnimation = "standrifle";
// The commands that aiming takes away.
constexpr const char* kDisabledCommands[] = {"MoveTo", "EnterCar", "EnterHouse", "OpenDoor"};

void SetCommandsEnabled(EGenericObject& owner, uint8_t enabled)
{
    for (const char* name : kDisabledCommands)
        owner.SetCommandEnabled(BLString(name), enabled);
}

} // namespace

// ---- EActionAim

bool EActionAim::SetUp(EGenericObject* owner, EGenericObject* target, float range)
{
    // the action links, turns and animates its owner as a person
    if (!EAction::Init(owner) || target == nullptr || EActor::AsPerson(owner) == nullptr)
        return false;
    // Kept as an identifier because the target may leave the scene between two ticks; Update then
    // finds nothing instead of following a stale pointer.
    mTargetId = target->GetId();
    mRange = range;
    return true;
}

bool EActionAim::IsValidTarget(const EPerson& owner, const EGenericObject& target) const
{
    // The range itself still counts as valid: with 2500, a gap of 2500 keeps the aim and 2501 ends
    // it.
    if (owner.GetDistance(&target) > mRange || target.IsHidden())
        return false;
    if (target.GetType() == kActorPerson)
    {
        const auto& person = static_cast<const EPerson&>(target);
        // Relies on the order of the life states: every value below kPersonInjured passes, that
        // value and all above it do not.
        return person.mLifeState < kPersonInjured && !person.IsInVehicle() && person.GetHouse() == nullptr;
    }
    if (target.GetType() == kActorVehicle)
        return static_cast<const EVehicle&>(target).mDestroyed == 0;
    // Objects of other types need only be in range and visible.
    return true;
}

void EActionAim::TakeAim(EPerson& owner, EGenericObject& target)
{
    owner.SetLinkedVehicle(&target);
    SetCommandsEnabled(owner, 0);
}

int32_t EActionAim::EndAiming(EPerson& owner)
{
    // Position 0 queues the stand-up behind this action, so it gets its turn once the done answer
    // has taken this one off the list.
    owner.PushAction<EActionAimEnd>(0);
    return kActionDone;
}

int32_t EActionAim::Update()
{
    EPerson* owner = EActor::AsPerson(mOwner);
    if (owner == nullptr)
        return kActionFailed;
    const EScene* scene = EScene::GetInstance();
    EGenericObject* target = scene != nullptr ? scene->GetGenericObject(mTargetId) : nullptr;
    if (target == nullptr)
    {
        // No stand-up action is queued on this way out, so the link and the pose have to be reset
        // here.
        owner->SetLinkedVehicle(nullptr);
        owner->PlayIdleAnimation();
        return kActionFailed;
    }

    if ((target->GetPosition() - owner->GetPosition()).Length() > kNothingToTurn)
        AimTurnTowards(*owner, target->GetPosition());
    // linked before the first step: the person aimed before (a loaded game)
    if (mState == kStart && owner->mLinkedVehicleId != -1)
        mState = kResuming;

    switch (mState)
    {
    case kStart:
        // Validity is not tested yet; a target out of range still makes the person kneel, and the
        // test follows once that animation has finished.
        owner->PlayAnimation(BLString(kKneelAnimation), 1, 0, 0);
        owner->SetLinkedVehicle(target);
        mState = kKneeling;
        SetCommandsEnabled(*owner, 0);
        return kActionRunning;
    case kKneeling:
        if (!owner->IsAnimationFinished())
            return kActionRunning;
        if (!IsValidTarget(*owner, *target))
            return EndAiming(*owner);
        owner->PlayAnimation(BLString(kAimAnimation), 1, 0, 0);
        mState = kAiming;
        return kActionRunning;
    case kAiming:
        // Tested every tick, so a target that hides, gets hurt or drives off ends the aim at the
        // next Update.
        return IsValidTarget(*owner, *target) ? kActionRunning : EndAiming(*owner);
    case kResuming:
    {
        // The animation tells how far the earlier aim had come: the aiming pose continues in
        // kAiming, the kneeling one in kKneeling, where the rest of it is waited for.
        const BLString current = owner->GetCurrentAnimationName();
        if (current == BLString(kAimAnimation))
        {
            TakeAim(*owner, *target);
            mState = kAiming;
        }
        else if (current == BLString(kKneelAnimation))
        {
            TakeAim(*owner, *target);
            mState = kKneeling;
        }
        else
        {
            // The link must go together with the return to kStart; were it still set, the next
            // Update would switch to kResuming again instead of kneeling.
            owner->SetLinkedVehicle(nullptr);
            mState = kStart;
        }
        return kActionRunning;
    }
    default:
        return kActionRunning;
    }
}

void EActionAim::Stop(bool aborted)
{
    (void)aborted;
    // Needed for a normal end as well as an abort, since the stand-up action does not touch the
    // commands.
    if (mOwner != nullptr)
        SetCommandsEnabled(*mOwner, 1);
}

void EActionAim::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mTargetId);
    info->SetInt(1, mState);
    info->SetFloat(2, mRange);
}

bool EActionAim::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mTargetId);
    archive->WriteInt(mState);
    archive->WriteFloat(mRange);
    return true;
}

bool EActionAim::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t targetId = -1;
    int32_t state = kStart;
    float range = kDefaultRange;
    // Read into locals first, so a record that breaks off here leaves target, state and range as
    // they were.
    if (!maprecord::ReadInt(archive, targetId) || !maprecord::ReadInt(archive, state) ||
        !maprecord::ReadFloat(archive, range))
        return false;
    mTargetId = targetId;
    mState = state;
    mRange = range;
    return true;
}

// ---- EActionAimEnd

EActionAimEnd::EActionAimEnd()
{
    mInterruptible = false;
}

bool EActionAimEnd::Init(EGenericObject* owner)
{
    EAction::Init(owner);
    return EActor::AsPerson(owner) != nullptr;
}

int32_t EActionAimEnd::Update()
{
    if (mDone != 0)
        return kActionDone;
    if (EPerson* owner = EActor::AsPerson(mOwner))
    {
        owner->SetLinkedVehicle(nullptr);
        owner->PlayAnimation(BLString(kStandAnimation), 1, 0, 0);
    }
    return kActionDone;
}

void EActionAimEnd::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetInt(0, mDone);
}

bool EActionAimEnd::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mDone);
    return true;
}

bool EActionAimEnd::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t done = 0;
    if (!maprecord::ReadInt(archive, done))
        return false;
    mDone = done;
    return true;
}
