#pragma once
// Spotlight events: the server tells its clients that a spotlight truck
// raises or lowers its light mast; a client plays the same animation and
// switches the lights with it.
//
// MPPlayRwLightAnimationEvent (50)
//   int32  vehicle id
//   uint8  light state (0 raise and switch on, 1 lower and switch off)

#include "game/events/MPEvent.h"

#include <cstdint>

class MPPlayRwLightAnimationEvent : public MPEvent
{
public:
    MPPlayRwLightAnimationEvent();
    MPPlayRwLightAnimationEvent(int32_t vehicleId, uint8_t state);
    const char* GetName() const override { return "MPPlayRwLightAnimationEvent"; }
    // On a vehicle whose equipment is of type 7: the animation of the
    // state, then the lights on for state 0, off otherwise.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mVehicleId = -1;
    uint8_t mState = 0;
};
