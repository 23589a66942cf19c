#pragma once
// The terrain's marks of sectors whose baked floor textures must be painted
// again: 16 x 16 sectors of 2048 units over -16384 ... +16384. Decals and
// detail polygons mark the sectors under their boxes whenever they are
// placed, changed or removed; the floor's painter takes the marks over.
// Main thread only.

#include "platform/kit/KitMath.h"

#include <cstdint>

inline constexpr int32_t kTerrainSectorCount = 16;
inline constexpr float kTerrainSectorSize = 2048.0f;

// Marks every sector that the box's x-y extent overlaps, sector indices
// clamped to 0 ... 15. Nothing for a box whose maximum lies below its
// minimum.
void MarkTerrainSectorsDirty(const kit::BoundingBox& box);
bool IsTerrainSectorDirty(int32_t column, int32_t row);
int32_t CountDirtyTerrainSectors();
// Clears every mark (the floor took them over, or a map was loaded).
void ClearTerrainSectorMarks();
