/*
 * Leads an arrest through four states: walk up, check the reach and turn, secure the person, tidy
 * up. A state queues the sub-actions it needs ahead of this action and sets the following state at
 * once, so the next Update comes after they have run and carries on from there. The target is
 * looked up and checked again on every Update, because it may have changed while a sub-action ran.
 * If it is out of reach after the walk, control goes back to the approach.
 */
#include "game/actions/EActionArrestPerson.h"

#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionFistFight.h"
#include "game/actions/EActionGetEquipment.h"
#include "game/actions/EActionLinkPerson.h"
#include "game/actions/EActionPrepareAim.h"
#include "game/actions/EActionPush.h"
#include "game/map/EPolygon.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

#include <cmath>

namespace
{

// The sub-actions run before the arrest, the last queued first.
constexpr int32_t kBeforeHead = 1;
// Positions nearer than this need no turn.
constexpr float kTurnGap = 0.1f;

} // namespace

// Refuses only a missing person; whether the object is a person at all, and fit to be arrested, is
// left to the first Update.
bool EActionArrestPerson::Init(EGenericObject* owner, EGenericObject* person, bool fight)
{
    if (!EAction::Init(owner) || person == nullptr)
        return false;
    mTargetId = person->GetId();
    mFight = fight;
    mState = kApproach;
    return true;
}

int32_t EActionArrestPerson::Update()
{
    EScene* scene = EScene::GetInstance();
    EGenericObject* object = scene != nullptr ? scene->GetGenericObject(mTargetId) : nullptr;
    if (object == nullptr)
    {
        ConsolePrintf("?target to arrest not found.");
        return kActionFailed;
    }
    // An injured target, one in a vehicle or one moved by physics ends the arrest in whatever
    // state it is.
    EPerson* target = EActor::AsPerson(object);
    if (mOwner == nullptr || target == nullptr || target->mLifeState > kPersonHealthy ||
        target->IsInVehicle() || target->IsPhysicsDriven())
        return kActionFailed;
    switch (mState)
    {
    case kApproach:
        return Approach(*target);
    case kGetClose:
        return GetClose(*target);
    case kSecure:
        return Secure(*target);
    case kFinish:
        return Finish(*target);
    default:
        return kActionRunning;
    }
}

int32_t EActionArrestPerson::Approach(EPerson& target)
{
    if (mOwner->GetDistance(&target) > kReach)
    {
        const EScene* scene = EScene::GetInstance();
        const EPolygon& bounds = scene->GetEffectiveBounds();
        const kit::Vector& at = target.GetPosition();
        // A target outside the bounds is not followed. Bounds without points set no limit, hence
        // the count is tested first.
        if (bounds.GetPointCount() > 0 && !bounds.IsPointInside(at.x, at.y))
            return kActionFailed;
        mOwner->PushAction<EActionFindPath>(kBeforeHead, static_cast<EActor*>(&target), kApproachKind,
                                            kSightRadius, kArrivalGap, kHoldGap);
    }
    mState = kGetClose;
    return kActionRunning;
}

int32_t EActionArrestPerson::GetClose(EPerson& target)
{
    const float boxHeight = mOwner->GetBoxMax().z - mOwner->GetBoxMin().z;
    // Height is tested apart from the distance, with twice the owner's box height as the limit:
    // for a box 180 high, a gap of 300 passes and 400 leads back to the approach.
    const float heightGap = std::fabs(mOwner->GetPosition().z - target.GetPosition().z);
    if (mOwner->GetDistance(&target) >= kReach || heightGap >= 2.0f * boxHeight)
    {
        mState = kApproach;
        return kActionRunning;
    }
    // A turn that finds no room is only reported; the arrest goes on with the old heading.
    const kit::Vector offset = target.GetPosition() - mOwner->GetPosition();
    if (std::hypot(offset.x, offset.y, offset.z) > kTurnGap && !AimTurnTowards(*mOwner, target.GetPosition()))
        ConsolePrintf("?TurnTo collision and no free position for new rotation found!");
    // Someone else may have picked the target up during the walk.
    if (target.mCarried != 0)
        return kActionFailed;
    // Queued ahead of this action, so the fight is over before Secure runs.
    if (mFight)
        mOwner->PushAction<EActionFistFight>(kBeforeHead, static_cast<EGenericObject*>(&target));
    mState = kSecure;
    return kActionRunning;
}

int32_t EActionArrestPerson::Secure(EPerson& target)
{
    // Each push goes to the front, so the order here is the reverse of what happens: the gloves
    // queued below are fetched first, then the person is linked, then Finish runs.
    if (target.mCarried == 0)
        mOwner->PushAction<EActionLinkPerson>(kBeforeHead, static_cast<EGenericObject*>(&target));
    const EPerson* owner = EActor::AsPerson(mOwner);
    const int32_t equipment = owner != nullptr ? owner->GetEquipment() : 0;
    // Gloves are fetched only by an owner that has the command for them and does not wear them
    // yet; an owner that is not a person counts as having no equipment.
    if (mOwner->HasCommand(BLString("GetGloves")) && equipment != kGloves)
        mOwner->PushAction<EActionGetEquipment>(kBeforeHead, static_cast<EGenericObject*>(&target), kGloves);
    mState = kFinish;
    return kActionRunning;
}

int32_t EActionArrestPerson::Finish(EPerson& target)
{
    // A house's second link names the person shown at its window; once that
    // person is arrested the house shows nobody there any more.
    EOpenHouse* house = target.GetHouse();
    // Cleared only when the name matches, ignoring case, so a house showing somebody else keeps
    // its entry.
    if (house != nullptr && house->mHasLink2 && !house->mLinkName2.IsEmpty() &&
        house->mLinkName2.EqualsNoCase(target.GetName()))
    {
        house->mHasLink2 = false;
        house->mLinkName2 = BLWString();
    }
    // An owner that now has a person linked keeps its current animation; idling is for one left
    // without a link.
    EPerson* owner = EActor::AsPerson(mOwner);
    if (owner != nullptr && owner->mLinkedPersonId == -1)
        owner->PlayIdleAnimation();
    return kActionDone;
}

void EActionArrestPerson::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mTargetId);
    info->SetFlag(1, mFight);
}

bool EActionArrestPerson::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // Target, fight flag and state must be written in the order in which SerializeFrom reads them;
    // the state lets a loaded arrest go on where it stood.
    archive->WriteInt(mTargetId);
    archive->WriteBool(mFight);
    archive->WriteInt(mState);
    return true;
}

bool EActionArrestPerson::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t target = -1;
    bool fight = false;
    int32_t state = kApproach;
    if (!maprecord::ReadInt(archive, target) || !maprecord::ReadBool(archive, fight) ||
        !maprecord::ReadInt(archive, state))
        return false;
    mTargetId = target;
    mFight = fight;
    mState = state;
    return true;
}
