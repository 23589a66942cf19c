/*
 * Sends the id of a vehicle and, where the event is executed, starts the rotor dust of the
 * helicopter that the scene finds under that id. No position travels with it, so the effect
 * depends on the receiver's own copy of the vehicle.
 */
#include "game/events/MPHelicopterEvents.h"

#include "game/events/MPEventIds.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFHelicopter.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/EMemoryArchive.h"

MPStartHeliDustEffectEvent::MPStartHeliDustEffectEvent() : MPEvent(kMPStartHeliDustEffectEvent) {}

MPStartHeliDustEffectEvent::MPStartHeliDustEffectEvent(int32_t vehicleId)
    : MPEvent(kMPStartHeliDustEffectEvent), mVehicleId(vehicleId)
{
}

void MPStartHeliDustEffectEvent::Execute()
{
    EScene* scene = EScene::GetInstance();
    EVehicle* vehicle = scene != nullptr ? scene->GetVehicle(mVehicleId) : nullptr;
    // The order counts: the vehicle must exist before its equipment is asked for, and the
    // equipment before IsAircraft.
    if (vehicle == nullptr || vehicle->GetEquipment() == nullptr || !vehicle->GetEquipment()->IsAircraft())
        return;
    // the aircraft without a dust effect of their own have nothing to start
    if (auto* helicopter = dynamic_cast<EVFHelicopter*>(vehicle->GetEquipment()))
        helicopter->StartRotorDust(kit::Vector(0.0f, 0.0f, 0.0f));
}

bool MPStartHeliDustEffectEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mVehicleId);
    return true;
}

bool MPStartHeliDustEffectEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mVehicleId) > 0;
}
