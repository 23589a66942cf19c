/*
 * Checks that debug lines reach the kit renderer with the right colour, and that the base
 * library's world hook is present while the render layer's singleton exists.
 */
#include "render/DebugLines.h"

#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitRenderer.h"
#include "render/RenderUtil.h"

#include <gtest/gtest.h>

TEST(DebugLines, DrawLine3DPacksTheColourAndBothFormsDrawTheSameLine)
{
    const auto& lines = kit::GetRenderer().GetCurrentFrame().lines;
    // The renderer is shared by the whole program, so lines are counted from here and not from
    // zero.
    const size_t before = lines.size();
    DrawLine3D(kit::Vector(1, 2, 3), kit::Vector(4, 5, 6), 255, 0, 0, 255, 2.0f);
    DrawLine3D(1, 2, 3, 4, 5, 6, 0x12, 0x34, 0x56, 0x78, 1.0f);
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before].color, 0xFFFF0000u); // opaque red
    EXPECT_EQ(lines[before].width, 2.0f);
    // Packed as alpha, red, green, blue from the highest byte down.
    EXPECT_EQ(lines[before + 1].color, 0x78123456u);
    EXPECT_TRUE(lines[before + 1].start.IsNear(lines[before].start, 0.0f));
    EXPECT_TRUE(lines[before + 1].end.IsNear(kit::Vector(4, 5, 6), 0.0f));
}

TEST(DebugLines, TheRenderLayersStartUpInstallsTheWorldHookUntilItEnds)
{
    // Another test may have left the instance alive, so it is destroyed first.
    RenderUtil::DestroyInstance();
    EXPECT_FALSE(GetWorldHooks().drawLine3D);
    RenderUtil::Instance();
    ASSERT_TRUE(GetWorldHooks().drawLine3D);

    // the base library's ground circle now reaches the kit
    const auto& lines = kit::GetRenderer().GetCurrentFrame().lines;
    const size_t before = lines.size();
    // Eight segments make eight lines.
    DrawGroundCircle(kit::Vector(0, 0, 0), 10.0f, 8, 0, 255, 0, 1.0f);
    ASSERT_EQ(lines.size(), before + 8);
    EXPECT_EQ(lines[before].color, 0xFF00FF00u);

    RenderUtil::DestroyInstance();
    EXPECT_FALSE(GetWorldHooks().drawLine3D);
}
