#pragma once
// A liquid: a water or other liquid surface of the map.

#include "game/world/EActor.h"

class ELiquid : public EActor
{
public:
    ELiquid() : EActor(kActorLiquid) {}

    // Switching a liquid off also takes it out of the scene grid.
    void SetVisible(bool visible) { mVisible = visible; }
    bool IsVisible() const { return mVisible; }
    // The liquid's factor setting (the console's liquidfactor sets it for
    // every liquid).
    void SetLiquidFactor(float factor) { mLiquidFactor = factor; }
    float GetLiquidFactor() const { return mLiquidFactor; }

private:
    bool mVisible = true;
    float mLiquidFactor = 1.0f;
};
