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
    // Once per frame: which of the 16 x 16 tiles are in view; once per
    // simulation tick: the floor tiles the baking finished are uploaded.
    // Both only count so far.
    void UpdateVisibility() { mVisibilityUpdates += 1; }
    void UploadFinishedTiles() { mTileUploads += 1; }
    int32_t GetVisibilityUpdateCount() const { return mVisibilityUpdates; }
    int32_t GetTileUploadCount() const { return mTileUploads; }

private:
    int32_t mUpdates = 0;
    int32_t mVisibilityUpdates = 0;
    int32_t mTileUploads = 0;
};
