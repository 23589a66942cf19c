#pragma once
// Turntable ladder events: the server tells its clients that a ladder
// truck's basket moves down to the ground or back up onto the ladder; a
// client plays the same animation on the basket and on its cannon.
//
// MPPlayDLKBasketAnimEvent (36)
//   int32         vehicle id
//   table string  animation name ("dlk_basket_down", "dlk_basket_up")

#include "game/events/MPEvent.h"
#include "ge_baselib/BLString.h"

#include <cstdint>

class EVehicle;

class MPPlayDLKBasketAnimEvent : public MPEvent
{
public:
    MPPlayDLKBasketAnimEvent();
    MPPlayDLKBasketAnimEvent(int32_t vehicleId, const BLString& animation);
    const char* GetName() const override { return "MPPlayDLKBasketAnimEvent"; }
    // On a vehicle whose equipment is the turntable ladder (type 6): the
    // basket and the cannon play the animation. Nothing for a missing
    // vehicle, another equipment or a ladder without those parts.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    // A cut event leaves the fields as they were and answers false.
    bool Read(EMemoryArchive* archive) override;

    // On a machine that serves a network game: queues the event with the
    // vehicle and the animation for every client. Otherwise nothing.
    static void Broadcast(const EVehicle& vehicle, const char* animation);

    int32_t mVehicleId = -1;
    BLString mAnimation;
};
