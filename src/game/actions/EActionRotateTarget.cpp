/*
 * Turns a target object by a set of Euler angles in per-tick shares. SetUp stores the target's
 * identifier, the angles and the duration; Update finds the target again on each tick and
 * multiplies a small rotation onto its current one. The remaining time drives everything: it sizes
 * the last share and, once at or below zero, makes the next Update report done. Saving carries the
 * countdown along, so a loaded action continues with the shares still due.
 */
#include "game/actions/EActionRotateTarget.h"

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"

namespace
{

// Without a game the tick counts as 0, so Update applies no turn and the remaining time stands
// still.
float TickTime()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

} // namespace

bool EActionRotateTarget::SetUp(EGenericObject* owner, EGenericObject* target, float first, float second,
                                float third, float duration)
{
    // Tested before the base Init, so a refused set-up leaves the action as it was.
    if (target == nullptr || duration <= 0.0f)
        return false;
    EAction::Init(owner);
    mTargetId = target->GetId();
    mAngles[0] = first;
    mAngles[1] = second;
    mAngles[2] = third;
    mDuration = duration;
    mRemaining = duration;
    return true;
}

int32_t EActionRotateTarget::Update()
{
    if (mRemaining <= 0.0f)
        return kActionDone;
    const EScene* scene = EScene::GetInstance();
    EGenericObject* target = scene != nullptr ? scene->GetGenericObject(mTargetId) : nullptr;
    if (target == nullptr)
        return kActionFailed;

    float step = TickTime();
    // Caps the last step so that the shares add up to 1. With a duration of 1 s, 0.05 s remaining
    // and a tick of 0.1 s, the step becomes 0.05 and the share 0.05, not 0.1.
    if (step > mRemaining)
    {
        step = mRemaining;
        mRemaining = kFinished;
    }
    else
    {
        mRemaining -= step;
    }
    // a loaded record may carry any duration: only a positive one has shares
    const float share = mDuration > 0.0f ? step / mDuration : 0.0f;
    const kit::Matrix3 increment =
        kit::EulerToMatrix(mAngles[1] * share, mAngles[0] * share, mAngles[2] * share);
    // Multiplying from the left turns the target about the world's axes, not its own, and keeps
    // whatever other code did to its rotation since the last tick.
    target->SetRotation(increment * target->GetRotation());
    return kActionRunning;
}

void EActionRotateTarget::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mTargetId);
}

bool EActionRotateTarget::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mTargetId);
    archive->WriteFloat(mDuration);
    archive->WriteFloat(mRemaining);
    for (float angle : mAngles)
        archive->WriteFloat(angle);
    return true;
}

bool EActionRotateTarget::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Read into locals first, so a record cut short leaves this class's fields unchanged.
    int32_t targetId = -1;
    float duration = 0.0f;
    float remaining = 0.0f;
    float angles[3] = {0.0f, 0.0f, 0.0f};
    if (!maprecord::ReadInt(archive, targetId) || !maprecord::ReadFloat(archive, duration) ||
        !maprecord::ReadFloat(archive, remaining) || !maprecord::ReadFloat(archive, angles[0]) ||
        !maprecord::ReadFloat(archive, angles[1]) || !maprecord::ReadFloat(archive, angles[2]))
        return false;
    mTargetId = targetId;
    mDuration = duration;
    mRemaining = remaining;
    for (int32_t i = 0; i < 3; ++i)
        mAngles[i] = angles[i];
    return true;
}
