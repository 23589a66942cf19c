/*
 * Checks that a world-space box marks those 2048-unit ground sectors that its x and y extent
 * touches; the marks are shared global state, so the fixture wipes them before and after each
 * test.
 */
#include "render/TerrainSectors.h"

#include <gtest/gtest.h>

namespace
{

class TerrainSectorsTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearTerrainSectorMarks(); }
    void TearDown() override { ClearTerrainSectorMarks(); }
};

TEST_F(TerrainSectorsTest, BoxMarksTheSectorsItsGroundExtentOverlaps)
{
    // x -2100 .. 10 spans sectors 6 .. 8; y 0 .. 2047 sector 8
    MarkTerrainSectorsDirty(kit::BoundingBox(kit::Vector(-2100, 0, -500), kit::Vector(10, 2047, 900)));
    EXPECT_EQ(CountDirtyTerrainSectors(), 3);
    for (int32_t column : {6, 7, 8})
        EXPECT_TRUE(IsTerrainSectorDirty(column, 8)) << column;
    EXPECT_FALSE(IsTerrainSectorDirty(9, 8));
    EXPECT_FALSE(IsTerrainSectorDirty(7, 9));
    EXPECT_FALSE(IsTerrainSectorDirty(-1, 8));
    ClearTerrainSectorMarks();
    EXPECT_EQ(CountDirtyTerrainSectors(), 0);
}

TEST_F(TerrainSectorsTest, FarBoxesAreClampedAndEmptyBoxesMarkNothing)
{
    // Both x values lie west of the map and clamp to column 0; y 30000 gives (30000 + 16384) /
    // 2048 = 22.6, clamped to row 15.
    MarkTerrainSectorsDirty(kit::BoundingBox(kit::Vector(-1e9f, 30000, 0), kit::Vector(-20000, 1e30f, 0)));
    EXPECT_EQ(CountDirtyTerrainSectors(), 1);
    EXPECT_TRUE(IsTerrainSectorDirty(0, 15));
    ClearTerrainSectorMarks();
    MarkTerrainSectorsDirty(kit::BoundingBox());
    EXPECT_EQ(CountDirtyTerrainSectors(), 0);
}

} // namespace
