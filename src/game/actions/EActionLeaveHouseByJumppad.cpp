/*
 * Moves one occupant out of a house and onto a shared cushion, as a state machine that Update
 * steps through and the archive methods can save midway. The cushion's own action list serves as
 * the lock between occupants: a placeholder on it means taken, and clearing the list hands the
 * cushion on. House and cushion are looked up again on every Update, so either may disappear
 * between two calls. Init raises a counter on the person which Stop lowers again, so the two have
 * to stay paired.
 */
#include "game/actions/EActionLeaveHouseByJumppad.h"

#include "game/actions/EActionJumpOnPad.h"
#include "game/actions/EActionLeaveHouse.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>

bool EActionLeaveHouseByJumppad::IsFit(const EGenericObject* owner)
{
    // The cast is there only for the lookup; nothing is changed through it. A life state of 0 or
    // below passes as healthy, 1 or more does not.
    const EPerson* person = EActor::AsPerson(const_cast<EGenericObject*>(owner));
    return person != nullptr && person->GetRoleType() == kPersonRoleCivilian && person->mLifeState <= 0 &&
           person->mCarried == 0 && !person->IsCarried();
}

bool EActionLeaveHouseByJumppad::Init(EGenericObject* owner, EGenericObject* house, EGenericObject* cushion)
{
    if (!EAction::Init(owner) || house == nullptr || cushion == nullptr)
        return false;
    EPerson* person = EActor::AsPerson(owner);
    if (person == nullptr || EActor::AsOpenHouse(house) == nullptr || !IsFit(owner))
        return false;
    // Raised only after the last check, so a refused Init leaves the person's counter as it was.
    ++person->mAirborneCount;
    mInterruptible = false;
    mHouse = house->GetId();
    mCushion = cushion->GetId();
    return true;
}

bool EActionLeaveHouseByJumppad::InitLeaveByJumpPad(EGenericObject* owner, EGenericObject* house,
                                                    EGenericObject* jumpPad)
{
    return Init(owner, house, jumpPad);
}

void EActionLeaveHouseByJumppad::Stop(bool aborted)
{
    // The clamp keeps the counter from going negative: 2 becomes 1, while 0 stays 0.
    if (EPerson* person = EActor::AsPerson(mOwner))
        person->mAirborneCount = std::max(0, person->mAirborneCount - 1);
    // A person who is still waiting holds nothing, and the cushion's list may then carry another
    // occupant's placeholder, which clearing would throw away. After a normal end Update has
    // already freed the cushion.
    if (!aborted || mState == kWaitForCushion)
        return;
    const EScene* scene = EScene::GetInstance();
    if (EGenericObject* cushion = scene != nullptr ? scene->GetGenericObject(mCushion) : nullptr)
        cushion->ClearActions();
}

bool EActionLeaveHouseByJumppad::IsCushionFree(EGenericObject& cushion)
{
    // Another occupant's placeholder shows up here, which is what keeps two people from taking the
    // cushion at once.
    if (cushion.HasActions())
        return false;
    const BLString playing = cushion.GetCurrentAnimationName();
    return playing.IsEmpty() || playing.EqualsNoCase("blownup") || playing.EqualsNoCase("none");
}

int32_t EActionLeaveHouseByJumppad::Update()
{
    const EScene* scene = EScene::GetInstance();
    EGenericObject* cushion = scene != nullptr ? scene->GetGenericObject(mCushion) : nullptr;
    EOpenHouse* house = scene != nullptr ? scene->GetOpenHouse(mHouse) : nullptr;
    if (mOwner == nullptr || cushion == nullptr || house == nullptr)
        return kActionFailed;
    // Tested again on every Update, because the person can be hurt or picked up after Init
    // accepted him.
    if (!IsFit(mOwner))
    {
        if (mState != kWaitForCushion)
            cushion->ClearActions();
        return kActionFailed;
    }

    switch (mState)
    {
    case kWaitForCushion:
        if (!IsCushionFree(*cushion))
            return kActionRunning;
        // the cushion is this person's until it clears the cushion's list
        cushion->PushAction<EActionNOP>(0);
        if (mOwner->GetCurrentAnimationName().EqualsNoCase(kWindowAnimation))
        {
            mOwner->PushAction<EActionLeaveHouse>(1, static_cast<EGenericObject*>(house));
            mState = kJump;
        }
        else
        {
            mOwner->GoToGroundPoint(1, house->GetEntrancePosition(false), false);
            mState = kWalkToExit;
        }
        return kActionRunning;
    // There is no branch for still being on the way: the first Update in this state either leaves
    // the house or gives up the cushion. A distance of exactly 50 still counts as arrived.
    case kWalkToExit:
        if (mOwner->GetDistanceToPoint(house->GetEntrancePosition(false)) <= kExitReach &&
            mOwner->PushAction<EActionLeaveHouse>(1, static_cast<EGenericObject*>(house)) != nullptr)
        {
            mState = kJump;
        }
        else
        {
            // Freed before the wait, so another occupant can use the cushion in the meantime; this
            // person then has to claim it anew.
            cushion->ClearActions();
            mOwner->PushAction<EActionWait>(1, kRetryWait);
            mState = kWaitForCushion;
        }
        return kActionRunning;
    case kJump:
        mOwner->PushAction<EActionJumpOnPad>(1, cushion);
        mState = kJumping;
        return kActionRunning;
    case kJumping:
        mState = kJumped;
        return kActionRunning;
    // Reached with kJumped, one Update after kJumping. A state number outside the enum also ends
    // here.
    default:
        cushion->ClearActions();
        return kActionDone;
    }
}

bool EActionLeaveHouseByJumppad::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mHouse);
    archive->WriteInt(mCushion);
    archive->WriteCount(static_cast<uint32_t>(mState));
    return true;
}

bool EActionLeaveHouseByJumppad::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Read into locals first, so a record that breaks off leaves the three fields untouched. The
    // order has to match SerializeTo.
    int32_t house = -1;
    int32_t cushion = -1;
    uint32_t state = 0;
    if (!maprecord::ReadInt(archive, house) || !maprecord::ReadInt(archive, cushion) ||
        !maprecord::ArchiveComplete(archive->ReadCount(&state), 4))
        return false;
    mHouse = house;
    mCushion = cushion;
    mState = static_cast<int32_t>(state);
    return true;
}
