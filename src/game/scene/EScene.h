#pragma once
// The scene: owns every actor by identifier and advances them each frame.
// It holds no actor: a world tick counts the ticks, and the fog intensity of
// its weather is kept within 0 to 2. The game systems' start-up creates it and
// their shutdown deletes it.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class EScene : public BLSingleton<EScene>
{
public:
    EScene() = default;
    virtual ~EScene() = default;

    void Reset();
    void WorldTick(float timeStep);
    void PostTickUpdate();
    void PostTickCleanup();
    int32_t GetTickCount() const { return mTicks; }
    // The weather's fog intensity, kept within 0 to 2.
    void SetFogIntensity(float intensity);
    float GetFogIntensity() const { return mFogIntensity; }

private:
    int32_t mTicks = 0;
    float mFogIntensity = 0.0f;
};
