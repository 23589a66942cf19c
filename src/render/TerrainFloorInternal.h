#pragma once
// What the floor's source files share among themselves.

#include <cstdint>

// Row pitches of the uploads: 256 DXT5 blocks of 16 bytes, 256 DXT1 blocks
// of 8 bytes.
inline constexpr int32_t kFloorColourPitch = 4096;
inline constexpr int32_t kFloorNormalPitch = 2048;

// The lighting detail the program was started with ("start_lightingdetail",
// 0 while the setting does not exist).
int32_t FloorLightingDetail();
