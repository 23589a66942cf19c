/*
 * Carries one vehicle id between machines: Write and Read pass it through the archive, and Execute
 * looks that vehicle up in the scene and has its getaway car equipment add the rifle. The id is -1
 * until a constructor or Read sets it.
 */
#include "game/events/MPGetawayCarEvents.h"

#include "game/events/MPEventIds.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFGetawayCar.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/EMemoryArchive.h"

MPAddRifleToGetawayCarEvent::MPAddRifleToGetawayCarEvent() : MPEvent(kMPAddRifleToGetawayCarEvent) {}

MPAddRifleToGetawayCarEvent::MPAddRifleToGetawayCarEvent(int32_t vehicleId)
    : MPEvent(kMPAddRifleToGetawayCarEvent), mVehicleId(vehicleId)
{
}

void MPAddRifleToGetawayCarEvent::Execute()
{
    EScene* scene = EScene::GetInstance();
    EVehicle* vehicle = scene != nullptr ? scene->GetVehicle(mVehicleId) : nullptr;
    if (vehicle == nullptr || vehicle->GetFunctionType() != EVFGetawayCar::kFunctionType)
        return;
    // A vehicle without equipment ends here too, as a dynamic_cast of a null pointer gives null.
    if (auto* car = dynamic_cast<EVFGetawayCar*>(vehicle->GetEquipment()))
        car->AddRifle();
}

bool MPAddRifleToGetawayCarEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mVehicleId);
    return true;
}

bool MPAddRifleToGetawayCarEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mVehicleId) > 0;
}
