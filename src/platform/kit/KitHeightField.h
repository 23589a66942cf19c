#pragma once
// A height field standing in for the physics scene's terrain: a grid of
// heights over the x-y plane, bilinear between the samples, answering the
// closest-hit ray query. It works in whatever units it is given (the world
// queries hand it physics units). Outside the grid there is no ground.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <vector>

namespace kit
{

struct RayHit
{
    Vector impact{0.0f, 0.0f, 0.0f};
    Vector normal{0.0f, 0.0f, 1.0f};
    float distance = 0.0f;
};

class HeightField
{
public:
    HeightField() = default;
    // columns x rows samples (each at least 2), sample (0, 0) at (originX,
    // originY), spacing apart; heights row by row (x fastest). False, and
    // the field left empty, when the sizes do not fit.
    bool Init(int32_t columns, int32_t rows, float spacing, float originX, float originY,
              std::vector<float> heights);
    bool IsEmpty() const { return mHeights.empty(); }

    // Bilinear height and the normal of that surface; false outside.
    bool GetHeight(float x, float y, float& height) const;
    bool GetNormal(float x, float y, Vector& normal) const;

    // The first place where the ray (unit direction) goes from above the
    // surface to below it within maxDistance.
    bool RaycastClosest(const Vector& origin, const Vector& direction, float maxDistance, RayHit& hit) const;

private:
    // The grid cell under a point: its four corner heights and where the
    // point lies inside it.
    struct Patch
    {
        float fx, fy;
        float h00, h10, h01, h11;
    };
    bool FindPatch(float x, float y, Patch& patch) const;
    float Sample(int32_t column, int32_t row) const;
    // The ray's height above the surface at distance t; false outside.
    bool Gap(const Vector& origin, const Vector& direction, float t, float& gap) const;

    int32_t mColumns = 0;
    int32_t mRows = 0;
    float mSpacing = 1.0f;
    float mOriginX = 0.0f;
    float mOriginY = 0.0f;
    std::vector<float> mHeights;
};

} // namespace kit
