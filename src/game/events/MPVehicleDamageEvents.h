#pragma once
// Vehicle damage events: the server tells its clients that a vehicle
// exploded; a client shows the explosion in its own form (no statistics,
// blast or sound).
//
// MPExplodeVehicleEvent (55)
//   int32  vehicle id

#include "game/events/MPEvent.h"

#include <cstdint>

class MPExplodeVehicleEvent : public MPEvent
{
public:
    MPExplodeVehicleEvent();
    explicit MPExplodeVehicleEvent(int32_t vehicleId);
    const char* GetName() const override { return "MPExplodeVehicleEvent"; }
    // EVehicle::ExplodeReplica on the vehicle the scene knows; nothing for
    // an identifier that names no vehicle.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mVehicleId = -1;
};
