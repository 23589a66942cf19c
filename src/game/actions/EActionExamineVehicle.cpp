/*
 * Answers in a single update whether the owner stands close enough to an intact vehicle, and
 * changes neither of them. Init keeps the vehicle's identifier and Update resolves it, so a
 * vehicle removed in between counts as a failure.
 */
#include "game/actions/EActionExamineVehicle.h"

#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

bool EActionExamineVehicle::Init(EGenericObject* owner, EVehicle* vehicle)
{
    EAction::Init(owner);
    if (vehicle == nullptr)
        return false;
    mTarget = vehicle->GetId();
    return true;
}

int32_t EActionExamineVehicle::Update()
{
    const EScene* scene = EScene::GetInstance();
    const EVehicle* vehicle = scene != nullptr ? scene->GetVehicle(mTarget) : nullptr;
    if (mOwner == nullptr || vehicle == nullptr || vehicle->mDestroyed != 0)
        return kActionFailed;
    // The limit is inclusive: a gap of 50 passes, 50.5 fails.
    return mOwner->GetDistance(vehicle) > kMaxGap ? kActionFailed : kActionDone;
}

void EActionExamineVehicle::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mTarget);
}

bool EActionExamineVehicle::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mTarget);
    return true;
}

bool EActionExamineVehicle::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    int32_t target = 0;
    if (!maprecord::ReadInt(archive, target))
    {
        ConsolePrintf("?EActionExamineVehicle::SerializeFrom failed");
        return false;
    }
    // Set after the read has succeeded, so a failed one leaves the old target in place.
    mTarget = target;
    return true;
}
