#pragma once
// What the floor's source files share among themselves.

#include "render/TerrainFloor.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// Row pitches of the uploads: 256 DXT5 blocks of 16 bytes, 256 DXT1 blocks
// of 8 bytes.
inline constexpr int32_t kFloorColourPitch = 4096;
inline constexpr int32_t kFloorNormalPitch = 2048;

// The lighting detail the program was started with ("start_lightingdetail",
// 0 while the setting does not exist).
int32_t FloorLightingDetail();

// A dirty tile's bake as the main thread hands it to the worker.
struct TerrainFloor::BakeJob
{
    int32_t tileIndex = 0;
    std::vector<uint32_t> basePixels;
    // in painting order
    std::vector<FloorPaintObject> objects;
};

// One tile's colour and normal blocks read from the floor file, waiting
// for the main thread's upload.
struct TerrainFloor::StreamBuffer
{
    std::vector<uint8_t> mData;
    std::atomic<bool> mBusy{false};
    std::atomic<bool> mReady{false};
    std::mutex mLock;
    int32_t mTile = -1;
};
