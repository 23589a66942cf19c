#pragma once
// Ground spot events: the server tells its clients about new blood spots;
// prints and burned spots are made by each machine's own simulation.
//
// MPAddBloodspotEvent (81)
//   int32  owner id (-1 none)
//   float  x, y, z, w of the position
//   float  target size
//   float  lifetime
//   byte   full size: 1 when the spot has its target size already

#include "game/events/MPEvent.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EBloodSpot;

class MPAddBloodspotEvent : public MPEvent
{
public:
    MPAddBloodspotEvent();
    // The spot as the server placed it.
    explicit MPAddBloodspotEvent(const EBloodSpot& spot);
    const char* GetName() const override { return "MPAddBloodspotEvent"; }
    // Lays the same spot: placed with target size / 2.5, so that its own
    // target size is the server's, and handed to the scene.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mOwnerId = -1;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    float mTargetSize = 0.0f;
    float mLifetime = 0.0f;
    uint8_t mFullSize = 0;
};
