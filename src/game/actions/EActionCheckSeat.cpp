/*
 * Settles in a single update whether the owner has reached its waiting point. Init keeps the
 * point's identifier, not its pointer, and Update looks it up again, so a point that has left the
 * scene meanwhile gives a failure. That identifier is also what the save record adds to the common
 * part.
 */
#include "game/actions/EActionCheckSeat.h"

#include "game/map/EWaitingPoint.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

bool EActionCheckSeat::Init(EGenericObject* owner, EWaitingPoint* point)
{
    EAction::Init(owner);
    if (point == nullptr)
        return false;
    mWaitingPoint = point->GetId();
    return true;
}

int32_t EActionCheckSeat::Update()
{
    const EScene* scene = EScene::GetInstance();
    const EWaitingPoint* point = scene != nullptr ? scene->GetWaitingPoint(mWaitingPoint) : nullptr;
    if (point == nullptr || mOwner == nullptr)
        return kActionFailed;
    // A gap of exactly 50 still counts as seated; 50.5 fails.
    return mOwner->GetDistanceToPoint(point->GetPosition()) > kMaxGap ? kActionFailed : kActionDone;
}

void EActionCheckSeat::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetInt(0, mWaitingPoint);
}

bool EActionCheckSeat::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mWaitingPoint);
    return true;
}

bool EActionCheckSeat::SerializeFrom(EArchive* archive)
{
    int32_t point = -1;
    // Read into a local, so a failed read leaves mWaitingPoint as it was.
    if (!EAction::SerializeFrom(archive) || !maprecord::ReadInt(archive, point))
        return false;
    mWaitingPoint = point;
    return true;
}
