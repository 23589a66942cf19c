#pragma once
// EWaterJet: the water stream of a fire fighter's hose, made for a person
// and owned by its squad role. So far it keeps the one value its holder
// advances each frame: the time its stream shader reads as "gTime". Main
// thread only.

#include <cstdint>

class EWaterJet
{
public:
    virtual ~EWaterJet() = default;

    // The per-frame time step: while the stream shows, its shader time
    // advances by the frame time.
    virtual void UpdateTime(float frameSeconds)
    {
        if (mVisible != 0)
            mShaderTime += frameSeconds;
    }

    uint8_t mVisible = 0;
    float mShaderTime = 0.0f;
};
