#pragma once
// Getaway car events: the server tells its clients that a getaway car took
// out its rifle; a client builds the same rifle on its copy of the car.
//
// MPAddRifleToGetawayCarEvent (49)
//   int32  vehicle id

#include "game/events/MPEvent.h"

#include <cstdint>

class MPAddRifleToGetawayCarEvent : public MPEvent
{
public:
    MPAddRifleToGetawayCarEvent();
    explicit MPAddRifleToGetawayCarEvent(int32_t vehicleId);
    const char* GetName() const override { return "MPAddRifleToGetawayCarEvent"; }
    // On a vehicle whose equipment is of type 28: the car's AddRifle.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mVehicleId = -1;
};
