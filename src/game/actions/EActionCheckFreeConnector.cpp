/*
 * Checks a vehicle and the owner's distance to it within one update and, when he stands too far
 * off, queues a walk followed by a new check of the same kind. Check and walk can so alternate
 * until he is near enough or a check fails.
 */
#include "game/actions/EActionCheckFreeConnector.h"

#include "game/actions/EActionPush.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

bool EActionCheckFreeConnector::Init(EGenericObject* owner, EGenericObject* vehicle)
{
    EAction::Init(owner);
    if (vehicle == nullptr)
        return false;
    mVehicleId = vehicle->GetId();
    return true;
}

int32_t EActionCheckFreeConnector::Update()
{
    const EScene* scene = EScene::GetInstance();
    EVehicle* vehicle = scene != nullptr ? scene->GetVehicle(mVehicleId) : nullptr;
    if (vehicle == nullptr || mOwner == nullptr)
        return 2;
    const auto* connectors = vehicle->GetFunctionType() == kHoseConnectorFunction
                                 ? dynamic_cast<const EVFHoseConnectors*>(vehicle->GetEquipment())
                                 : nullptr;
    if (connectors == nullptr || !connectors->HasFreeConnector())
        return 2;
    // Nearest to the owner's present position. The check after a walk works it out again, so it
    // may settle on another connector if this one has been taken meanwhile.
    const int32_t index = connectors->FindNearestFreeConnector(mOwner->GetPosition());
    EGenericObject* connector = index >= 0 ? connectors->GetConnector(index) : nullptr;
    if (connector == nullptr)
        return 2;
    // Both gaps have to be kept: 30 from the vehicle but 120 from the connector still means a
    // walk.
    if (mOwner->GetDistance(vehicle) > kVehicleGap || mOwner->GetDistance(connector) > kConnectorGap)
    {
        // both go right behind this action: the walk first, then the check
        // again
        mOwner->PushAction<EActionCheckFreeConnector>(2, static_cast<EGenericObject*>(vehicle));
        // Swapping the two pushes would put the check ahead of the walk, and it would find the
        // owner no nearer.
        mOwner->GoToObject(2, vehicle, kWalkKind, kWalkArgs[0], kWalkArgs[1], kWalkArgs[2]);
    }
    // Success also when a walk was queued, since 2 would abort the list that now holds it.
    return 1;
}

void EActionCheckFreeConnector::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mVehicleId);
}

bool EActionCheckFreeConnector::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mVehicleId);
    return true;
}

bool EActionCheckFreeConnector::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t vehicleId = -1;
    if (!maprecord::ReadInt(archive, vehicleId))
        return false;
    mVehicleId = vehicleId;
    return true;
}
