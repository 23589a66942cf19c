#pragma once
// The terrain of the loaded map. So far it only counts the per-frame updates
// that the scene's world tick hands it; the floor, its textures and its
// painting come with the renderer's terrain.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class ETerrain : public BLSingleton<ETerrain>
{
public:
    ETerrain() = default;
    virtual ~ETerrain() = default;

    // Once per world tick.
    void Update() { mUpdates += 1; }
    int32_t GetUpdateCount() const { return mUpdates; }

private:
    int32_t mUpdates = 0;
};
