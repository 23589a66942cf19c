/*
 * Keeps one global byte per sector: a box becomes a clamped range of columns and rows whose bytes
 * are set, and they stay set until all are cleared together.
 */
#include "render/TerrainSectors.h"

#include <algorithm>
#include <iterator>

namespace
{

uint8_t g_marks[kTerrainSectorCount][kTerrainSectorCount] = {};

// For c = 3000, (3000 + 16384) / 2048 is 9.46, so sector 9.
int32_t SectorIndex(float c)
{
    const float v = (c + 16384.0f) / kTerrainSectorSize;
    // far-off and non-number coordinates land on the edge sectors
    if (!(v > 0.0f))
        return 0;
    if (v >= kTerrainSectorCount - 1)
        return kTerrainSectorCount - 1;
    return static_cast<int32_t>(v);
}

} // namespace

void MarkTerrainSectorsDirty(const kit::BoundingBox& box)
{
    // A maximum exactly on a border also marks the sector beyond it: 0 gives index 8.
    const int32_t c0 = SectorIndex(box.min.x);
    const int32_t c1 = SectorIndex(box.max.x);
    const int32_t r0 = SectorIndex(box.min.y);
    const int32_t r1 = SectorIndex(box.max.y);
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c)
            g_marks[r][c] = 1;
}

bool IsTerrainSectorDirty(int32_t column, int32_t row)
{
    if (column < 0 || row < 0 || column >= kTerrainSectorCount || row >= kTerrainSectorCount)
        return false;
    return g_marks[row][column] != 0;
}

int32_t CountDirtyTerrainSectors()
{
    int32_t count = 0;
    for (const auto& row : g_marks)
        count += static_cast<int32_t>(std::count(std::begin(row), std::end(row), 1));
    return count;
}

void ClearTerrainSectorMarks()
{
    for (auto& row : g_marks)
        std::fill(std::begin(row), std::end(row), 0);
}
