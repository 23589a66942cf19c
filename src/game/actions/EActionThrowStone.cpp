/*
 * Runs a brick throw as a small state machine in which one Update call makes at most one step: it
 * starts the first animation, waits for its end, starts the second, launches the brick on the
 * following call and then waits for the second animation to end. Both set-up methods only store
 * values, so nothing is created before Release. From there the brick lives on two queued actions
 * of its own, a wait and a deletion, and this action keeps just its identifier.
 */
#include "game/actions/EActionThrowStone.h"

#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionThrow.h"
#include "game/actions/EScriptActions.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

bool EActionThrowStone::Init(EGenericObject* owner, float x, float y, float z, float lieTime)
{
    EAction::Init(owner);
    mState = kStateStart;
    mTargetPoint = kit::Vector(x, y, z, 1.0f);
    mLieTime = lieTime;
    return true;
}

bool EActionThrowStone::InitThrow(EGenericObject* owner, const kit::Vector& target, float value)
{
    return Init(owner, target.x, target.y, target.z, value);
}

int32_t EActionThrowStone::Update()
{
    // Without an owner there is nothing to animate or throw from, so the action counts as done.
    if (mOwner == nullptr)
        return kActionDone;
    switch (mState)
    {
    case kStateStart:
        mOwner->PlayAnimation(BLString("throwgrenade01"), 1, 0, 0);
        mState = kStateWindUp;
        return kActionRunning;
    case kStateWindUp:
        if (mOwner->IsAnimationFinished())
        {
            mOwner->PlayAnimation(BLString("throwgrenade02"), 1, 0, 0);
            mState = kStateRelease;
        }
        return kActionRunning;
    case kStateRelease:
        // Reached one update after the second animation was started, without waiting for its end,
        // so the brick flies while the arm still moves.
        Release();
        mState = kStateFinish;
        return kActionRunning;
    case kStateFinish:
        return mOwner->IsAnimationFinished() ? kActionDone : kActionRunning;
    default:
        return kActionRunning;
    }
}

void EActionThrowStone::Release()
{
    EObject* stone = EActionThrow::MakeThrownObject(kStonePrototype, u"stone");
    if (stone == nullptr)
        return;
    // Stored before the launch, so GetInfo reports the brick even when the launch fails.
    mThrownObject = stone->GetId();
    // a person throws from its hand, anything else from its centre
    kit::Vector start = mOwner->GetPosition();
    if (const EPerson* person = EActor::AsPerson(mOwner))
        person->GetRightHandTransform(&start, nullptr);
    if (EActionThrow::LaunchThrownObject(*stone, start, mTargetPoint, kMaxThrow, false))
    {
        // Copied so that the callback below holds the value itself and no pointer to this action.
        const float lieTime = mLieTime;
        // The deletion is queued only when the wait was accepted; alone it would have nothing in
        // front of it to delay it.
        if (EActionThrow::PutOnThrownObject(*stone, 4, new EActionWait(),
                                            [stone, lieTime](EAction& action) {
                                                return static_cast<EActionWait&>(action).Init(stone, lieTime);
                                            }))
        {
            // behind the wait, also while the brick's physics runs
            EActionThrow::PutOnThrownObject(*stone, 0, new EActionDeleteOwner(),
                                            [stone](EAction& action) { return action.Init(stone); });
        }
    }
    else
    {
        ConsolePrintf("?stone has no/wrong physics object");
    }
    // Counts only at this moment, after the launch; a byte written through GetInfo later no longer
    // reaches this brick.
    if (mKeepAnimated > 0)
        stone->SetBodiesAnimated(true, -1.0f);
}

void EActionThrowStone::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFloat(0, mTargetPoint.x);
    info->SetFloat(1, mTargetPoint.y);
    info->SetFloat(2, mTargetPoint.z);
    info->SetObjectId(3, mThrownObject);
    // the mission's hooks may keep the brick's bodies free
    info->SetByteRef(4, const_cast<uint8_t*>(&mKeepAnimated));
}

bool EActionThrowStone::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    const float point[3] = {mTargetPoint.x, mTargetPoint.y, mTargetPoint.z};
    archive->WriteVector(point);
    archive->WriteInt(mState);
    archive->WriteFloat(mLieTime);
    archive->WriteInt(mThrownObject);
    archive->WriteChar(static_cast<char>(mKeepAnimated));
    return true;
}

bool EActionThrowStone::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    // Read into locals in the order SerializeTo writes. The members change only after the last
    // read has succeeded, so a short archive leaves them as they were.
    float point[3] = {0.0f, 0.0f, 0.0f};
    int32_t state = 0;
    float lieTime = 0.0f;
    int32_t stone = -1;
    char keep = 0;
    if (!maprecord::ReadVector(archive, point) || !maprecord::ReadInt(archive, state) ||
        !maprecord::ReadFloat(archive, lieTime) || !maprecord::ReadInt(archive, stone) ||
        !maprecord::ArchiveComplete(archive->ReadChar(&keep), 1))
    {
        ConsolePrintf("?EActionThrowStone::SerializeFrom failed");
        return false;
    }
    mTargetPoint = kit::Vector(point[0], point[1], point[2], 1.0f);
    mState = state;
    mLieTime = lieTime;
    mThrownObject = stone;
    mKeepAnimated = static_cast<uint8_t>(keep);
    return true;
}
