/*
 * Walks a person out of an open house in resumable steps, each guarded by a saved flag: distance
 * check, door, choice of target, walk, arrival. Update falls through the finished steps on every
 * call, so a loaded action goes on where it stopped. The helpers in housewalk do the door, the
 * stepping and the search for places, while this code decides the order and what happens when no
 * place is free. Arrive has the last word and can end the action, send the person back in or ask
 * for another try.
 */
#include "game/actions/EActionLeaveHouse.h"

#include "game/actions/EActionHouseWalk.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionUpdateEnteredHouse.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

#include <cmath>

namespace
{

using housewalk::FreePlaceTry;

// Insert mode: right behind the head.
constexpr int32_t kAfterHead = 2;

// The free place in front of the house, farther out step by step.
bool FindPlaceOutside(EPerson& owner, kit::Vector& place)
{
    return housewalk::FindFreePlace(
        owner, place, {FreePlaceTry{70.0f, 10.0f}, FreePlaceTry{140.0f, 15.0f}, FreePlaceTry{200.0f, 20.0f}},
        housewalk::kOutsideFlags);
}

} // namespace

EActionLeaveHouse::EActionLeaveHouse()
{
    mInterruptible = false;
}

bool EActionLeaveHouse::Init(EGenericObject* owner, EGenericObject* house)
{
    EAction::Init(owner);
    if (EActor::AsPerson(owner) == nullptr || EActor::AsOpenHouse(house) == nullptr)
        return false;
    mHouse = house->GetId();
    mDoorOpened = false;
    mWalkStarted = false;
    mDoorOnly = false;
    mCheckDistance = true;
    return true;
}

bool EActionLeaveHouse::InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                                       int32_t value2)
{
    (void)value1;
    (void)value2;
    return Init(owner, object);
}

bool EActionLeaveHouse::InitOrderLeg(EGenericObject* owner, const EOrderLeg& leg)
{
    return Init(owner, EActor::AsOpenHouse(leg.mObject));
}

int32_t EActionLeaveHouse::Update()
{
    const EScene* scene = EScene::GetInstance();
    EOpenHouse* house = scene != nullptr ? scene->GetOpenHouse(mHouse) : nullptr;
    EPerson* owner = EActor::AsPerson(mOwner);
    if (house == nullptr || owner == nullptr)
        return kActionFailed;

    // Done once, because the walk itself takes the person away from the inside point and a
    // repeated test could fail halfway. Height is ignored, and exactly 100 still passes: an offset
    // of (60, 80) is accepted.
    if (mCheckDistance)
    {
        owner->SetKinematic(true);
        const kit::Vector inside = house->GetEntrancePosition(false);
        const kit::Vector& at = owner->GetPosition();
        if (std::hypot(inside.x - at.x, inside.y - at.y) > kMaxDistance)
        {
            ConsolePrintf("?ActionLeaveHouse: Entrance door is too far away to leave house");
            return kActionFailed;
        }
        mCheckDistance = false;
    }

    if (!house->HasNarrowEntrance())
    {
        // The person leaves the house before the occupants are tested, or the last one out would
        // still count and the entrance would stay open.
        owner->SetHouse(nullptr);
        if (!house->HasOccupants())
            house->CloseEntrance(true);
        return kActionDone;
    }

    if (housewalk::WaitForDoor(*owner, *house, mDoorOpened))
        return kActionRunning;
    // Init clears mDoorOnly, so it can be true only in a loaded action. If the door was not opened
    // by this action, the walk goes ahead even then.
    if (mDoorOnly)
    {
        if (mDoorOpened)
            return kActionDone;
    }
    else
    {
        mDoorOpened = false;
    }

    if (!mWalkStarted)
    {
        mTarget = house->GetEntrancePosition(true);
        housewalk::TurnTowards(*owner, mTarget);
        const kit::Vector back = owner->GetPosition();
        // The search is made with the person standing at the outside point, then the old position
        // is put back. That must happen before the failure return too, or a failed search would
        // leave the person outside.
        owner->SetPosition(mTarget);
        kit::Vector place = mTarget;
        const bool found = FindPlaceOutside(*owner, place);
        owner->SetPosition(back);
        if (!found)
            return kActionFailed;
        mTarget = place;
        // Needs the final mTarget, and is pushed once because mWalkStarted is set just below;
        // since the flag is saved, loading does not queue a second one.
        owner->PushAction<EActionUpdateEnteredHouse>(kAfterHead, mTarget, nullptr);
        owner->UpdateMoveAnimation(false, false);
        mWalkStarted = true;
    }

    const kit::Vector at = housewalk::Step(*owner, mTarget);
    // Both axes must be within tolerance: 0.05 off in x and 0.2 in y keeps walking. Height is not
    // compared, and the negated form makes a NaN count as not arrived.
    if (!(std::fabs(at.x - mTarget.x) < kArrivalTolerance && std::fabs(at.y - mTarget.y) < kArrivalTolerance))
        return kActionRunning;
    return Arrive(*owner, *house);
}

// Searches again because the place chosen at the start may have been taken during the walk. The
// fallbacks run in order: outside, inside, then wait.
int32_t EActionLeaveHouse::Arrive(EPerson& owner, EOpenHouse& house)
{
    kit::Vector place = owner.GetPosition();
    if (FindPlaceOutside(owner, place))
    {
        owner.SetPosition(place);
        return kActionDone;
    }
    ConsolePrintf("?ActionLeaveHouse: No free position found in front of entrance door.");
    place = house.GetEntrancePosition(false);
    // Moved to the inside point first, so that the second search is made from within the house.
    owner.SetPosition(place);
    if (!housewalk::FindFreePlace(owner, place, {FreePlaceTry{30.0f, 2.0f}, FreePlaceTry{100.0f, 3.0f}},
                                  housewalk::kInsideFlags))
    {
        ConsolePrintf("?ActionLeaveHouse: No free position found inside house.");
        // Back on the target, the person counts as arrived at the next update, which brings
        // control here again.
        owner.SetPosition(mTarget);
        return kActionRunning;
    }
    // Someone put back inside has to be matched with a house again by position, as the exit did
    // not succeed.
    owner.SetTransformAndPlace(place, owner.GetRotation());
    housewalk::UpdateHouseByPosition(owner);
    return kActionFailed;
}

void EActionLeaveHouse::Stop(bool aborted)
{
    housewalk::StopWalking(mOwner, aborted);
}

void EActionLeaveHouse::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mHouse);
}

bool EActionLeaveHouse::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // The order here is the file format; door-only comes before walk-started, unlike the order of
    // the fields in the class.
    archive->WriteInt(mHouse);
    archive->WriteBool(mDoorOpened);
    archive->WriteBool(mDoorOnly);
    archive->WriteBool(mWalkStarted);
    saverecord::WriteVector(archive, mTarget);
    archive->WriteBool(mCheckDistance);
    return true;
}

bool EActionLeaveHouse::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    int32_t house = 0;
    bool doorOpened = false;
    bool doorOnly = false;
    bool walkStarted = false;
    kit::Vector target(0.0f, 0.0f, 0.0f, 1.0f);
    bool checkDistance = true;
    in.Int(house);
    in.Bool(doorOpened);
    in.Bool(doorOnly);
    in.Bool(walkStarted);
    in.Vector(target);
    in.Bool(checkDistance);
    // One test covers all the reads above, and the fields are assigned only after it, so a damaged
    // record does not leave them half loaded.
    if (!in.Ok())
        return false;
    mHouse = house;
    mDoorOpened = doorOpened;
    mDoorOnly = doorOnly;
    mWalkStarted = walkStarted;
    mTarget = target;
    mCheckDistance = checkDistance;
    return true;
}
