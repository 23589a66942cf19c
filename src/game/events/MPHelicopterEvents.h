#pragma once
// Helicopter events: the server tells its clients that a helicopter raised
// its rotor dust; a client starts the same effect at the helicopter.
//
// MPStartHeliDustEffectEvent (46)
//   int32  vehicle id

#include "game/events/MPEvent.h"

#include <cstdint>

class MPStartHeliDustEffectEvent : public MPEvent
{
public:
    MPStartHeliDustEffectEvent();
    explicit MPStartHeliDustEffectEvent(int32_t vehicleId);
    const char* GetName() const override { return "MPStartHeliDustEffectEvent"; }
    // On a vehicle whose equipment is an aircraft: its rotor dust with a
    // zero offset.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mVehicleId = -1;
};
