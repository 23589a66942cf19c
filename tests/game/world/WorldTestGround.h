#pragma once
// The physics ground of the world-object tests: a height field behind the
// world queries' physics hook, as the physics scene would answer.

#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitHeightField.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Installs a field of columns x rows samples in physics units, spacing
// apart, sample (0, 0) at (x0, y0); the hook stays until ClearGround.
inline void InstallPhysicsGround(int32_t columns, int32_t rows, float spacing, float x0, float y0,
                                 std::vector<float> heights)
{
    auto field = std::make_shared<kit::HeightField>();
    ASSERT_TRUE(field->Init(columns, rows, spacing, x0, y0, std::move(heights)));
    GetWorldHooks().physicsRaycast = [field](const kit::Vector& origin, const kit::Vector& direction,
                                             float maxDistance, kit::Vector& impact, kit::Vector& normal,
                                             float& distance)
    {
        kit::RayHit hit;
        if (!field->RaycastClosest(origin, direction, maxDistance, hit))
            return false;
        impact = hit.impact;
        normal = hit.normal;
        distance = hit.distance;
        return true;
    };
}

// The same in world units: sample (0, 0) at world (x0, y0), heights in world
// units.
inline void InstallGround(int32_t columns, int32_t rows, float spacing, float x0, float y0,
                          std::vector<float> heights)
{
    for (float& h : heights)
        h *= kBLToPhysics;
    InstallPhysicsGround(columns, rows, spacing * kBLToPhysics, x0 * kBLToPhysics, y0 * kBLToPhysics,
                         std::move(heights));
}

// Flat ground at height h over the square -half ... +half.
inline void InstallFlatGround(float h, float half = 8192.0f)
{
    InstallGround(2, 2, 2.0f * half, -half, -half, {h, h, h, h});
}

inline void ClearGround()
{
    GetWorldHooks().physicsRaycast = nullptr;
}
