#pragma once
// The terrain of the loaded map. It holds the floor (TerrainFloor.h), the
// painted ground texture; its meshes and heights come with the renderer's
// terrain, and so far it counts the per-frame updates that the scene's
// world tick hands it.

#include "ge_baselib/BLSingleton.h"
#include "render/TerrainFloor.h"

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
    void UploadFinishedTiles()
    {
        mTileUploads += 1;
        mFloor.UploadStreamedTiles();
    }
    // Once per frame, before the frame is drawn: the floor's uploads and
    // the pause of its worker.
    void UpdateFloor() { mFloor.Update(); }
    TerrainFloor& GetFloor() { return mFloor; }
    const TerrainFloor& GetFloor() const { return mFloor; }
    int32_t GetVisibilityUpdateCount() const { return mVisibilityUpdates; }
    int32_t GetTileUploadCount() const { return mTileUploads; }

private:
    TerrainFloor mFloor;
    int32_t mUpdates = 0;
    int32_t mVisibilityUpdates = 0;
    int32_t mTileUploads = 0;
};
