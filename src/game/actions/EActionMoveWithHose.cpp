/*
 * Turns one order into a queue of find-path actions within a single Update and then ends. The
 * final walk is pushed first and the joint points after it, because each later push lands in front
 * of the earlier ones. A target object is kept by id and looked up when the action runs, while
 * mDestination serves as the fallback and as the point that selects the hose segment.
 */
#include "game/actions/EActionMoveWithHose.h"

#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionPush.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/EFirehose.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

bool EActionMoveWithHose::Init(EGenericObject* owner, float x, float y, float z)
{
    EAction::Init(owner);
    mDestination = kit::Vector(x, y, z);
    // -1 stands for no object; Update looks up ids from 0 upwards only.
    mTargetId = -1;
    return true;
}

bool EActionMoveWithHose::InitToObject(EGenericObject* owner, EActor* object)
{
    EAction::Init(owner);
    if (object == nullptr)
        return false;
    mTargetId = object->GetId();
    // Taken once at set-up. Update does not refresh it, so an object that moves later is still
    // judged by this position when the hose segment is chosen.
    mDestination = object->GetCommandTargetPosition(owner, kDestinationKind, kit::Vector());
    return true;
}

int32_t EActionMoveWithHose::Update()
{
    if (mOwner == nullptr)
        return 1;
    const EScene* scene = EScene::GetInstance();
    // If the object is gone by now, target is null and the walk goes to the stored point instead.
    EActor* target = mTargetId >= 0 && scene != nullptr ? scene->GetActor(mTargetId) : nullptr;
    if (target != nullptr)
        mOwner->PushAction<EActionFindPath>(2, target, kObjectKind, kObjectArgs[0], kObjectArgs[1],
                                            kObjectArgs[2]);
    else
        mOwner->PushAction<EActionFindPath>(2, mDestination.x, mDestination.y, mDestination.z,
                                            kDestinationFlags);

    const EFirehose* hose = mOwner->GetFirehoseId() != -1 && scene != nullptr
                                ? scene->GetFirehose(mOwner->GetFirehoseId())
                                : nullptr;
    if (hose == nullptr)
        return 1;
    const int32_t side = hose->GetSegmentAt(mDestination.x, mDestination.y);
    // every push goes right behind this action, so the walk runs the points
    // in the reverse order of their pushes
    auto pushJoint = [this, hose](int32_t joint)
    {
        kit::Vector before;
        kit::Vector after;
        // A joint without waypoints adds no walk; the other joint is still handled.
        if (!hose->GetJointWaypoints(joint, before, after))
            return;
        mOwner->PushAction<EActionFindPath>(2, before.x, before.y, before.z, kJointFlags);
        mOwner->PushAction<EActionFindPath>(2, after.x, after.y, after.z, kJointFlags);
    };
    // For segment 1 the pushes after the destination are joint 1 before, joint 1 after, joint 2
    // before, joint 2 after. The walk therefore runs joint 2 after, joint 2 before, joint 1 after,
    // joint 1 before, destination. Segment 2 needs joint 2 only, and other results lead straight
    // to the destination.
    if (side == 1)
        pushJoint(1);
    if (side == 1 || side == 2)
        pushJoint(2);
    return 1;
}

void EActionMoveWithHose::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFloat(0, mDestination.x);
    info->SetFloat(1, mDestination.y);
    info->SetFloat(2, mDestination.z);
}

bool EActionMoveWithHose::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mTargetId);
    archive->WriteFloat(mDestination.x);
    archive->WriteFloat(mDestination.y);
    archive->WriteFloat(mDestination.z);
    return true;
}

bool EActionMoveWithHose::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Read into locals first, so a failed read leaves the target id and the destination as a
    // matching pair.
    int32_t targetId = -1;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    if (!maprecord::ReadInt(archive, targetId) || !maprecord::ReadFloat(archive, x) ||
        !maprecord::ReadFloat(archive, y) || !maprecord::ReadFloat(archive, z))
        return false;
    mTargetId = targetId;
    mDestination = kit::Vector(x, y, z);
    return true;
}
