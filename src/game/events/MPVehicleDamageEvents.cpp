/*
 * Passes a vehicle's explosion to the clients by id alone; each client finds its own copy of the
 * vehicle and explodes that.
 */
#include "game/events/MPVehicleDamageEvents.h"

#include "game/events/MPEventIds.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/EMemoryArchive.h"

MPExplodeVehicleEvent::MPExplodeVehicleEvent() : MPEvent(kMPExplodeVehicleEvent) {}

MPExplodeVehicleEvent::MPExplodeVehicleEvent(int32_t vehicleId)
    : MPEvent(kMPExplodeVehicleEvent), mVehicleId(vehicleId)
{
}

void MPExplodeVehicleEvent::Execute()
{
    EScene* scene = EScene::GetInstance();
    // The pointer is tested within the condition, so a missing scene and an unknown id both end
    // here without effect.
    if (EVehicle* vehicle = scene != nullptr ? scene->GetVehicle(mVehicleId) : nullptr)
        vehicle->ExplodeReplica();
}

bool MPExplodeVehicleEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mVehicleId);
    return true;
}

bool MPExplodeVehicleEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mVehicleId) > 0;
}
