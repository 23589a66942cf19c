/*
 * Stores a regular grid of heights and answers three questions about it: the height at a point,
 * the surface normal there, and where a ray first comes down onto the surface. Point queries go
 * through FindPatch, which picks the grid cell and its four corner heights for bilinear blending.
 * The raycast clips the ray to the grid, samples its clearance through Gap and refines the first
 * crossing. An empty height array marks a field without data, so queries fail until Init has
 * succeeded.
 */
#include "platform/kit/KitHeightField.h"

#include <algorithm>
#include <cmath>

namespace kit
{

bool HeightField::Init(int32_t columns, int32_t rows, float spacing, float originX, float originY,
                       std::vector<float> heights)
{
    // Cleared before the checks, so a failed Init drops the old grid too and later queries return
    // false.
    mHeights.clear();
    // Two samples per axis are the least that make one cell. The negated comparison also turns
    // away a NaN spacing.
    if (columns < 2 || rows < 2 || !(spacing > 0.0f) ||
        heights.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows))
        return false;
    mColumns = columns;
    mRows = rows;
    mSpacing = spacing;
    mOriginX = originX;
    mOriginY = originY;
    mHeights = std::move(heights);
    return true;
}

// Heights lie row by row. There is no bounds check, so callers must pass indices inside the grid.
float HeightField::Sample(int32_t column, int32_t row) const
{
    return mHeights[static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column)];
}

namespace
{

struct Cell
{
    int32_t column;
    int32_t row;
    float fx;
    float fy;
};

} // namespace

bool HeightField::FindPatch(float x, float y, Patch& patch) const
{
    if (mHeights.empty())
        return false;
    const float gx = (x - mOriginX) / mSpacing;
    const float gy = (y - mOriginY) / mSpacing;
    // Written as negations so that NaN coordinates fail as well. The far border itself still
    // counts as inside.
    if (!(gx >= 0.0f) || !(gy >= 0.0f) || gx > static_cast<float>(mColumns - 1) ||
        gy > static_cast<float>(mRows - 1))
        return false;
    // The clamp keeps c + 1 valid on the far border. With 3 columns and gx = 2, c becomes 1 and fx
    // 1, which selects the last column exactly.
    const int32_t c = std::min(static_cast<int32_t>(gx), mColumns - 2);
    const int32_t r = std::min(static_cast<int32_t>(gy), mRows - 2);
    patch.fx = gx - static_cast<float>(c);
    patch.fy = gy - static_cast<float>(r);
    patch.h00 = Sample(c, r);
    patch.h10 = Sample(c + 1, r);
    patch.h01 = Sample(c, r + 1);
    patch.h11 = Sample(c + 1, r + 1);
    return true;
}

bool HeightField::GetHeight(float x, float y, float& height) const
{
    Patch p;
    if (!FindPatch(x, y, p))
        return false;
    // Blends along x on both rows, then along y. Corners 0 and 4, then 2 and 6, with fx 0.25 and
    // fy 0.5 give 1 and 3, hence 2.
    height = (p.h00 * (1.0f - p.fx) + p.h10 * p.fx) * (1.0f - p.fy) +
             (p.h01 * (1.0f - p.fx) + p.h11 * p.fx) * p.fy;
    return true;
}

bool HeightField::GetNormal(float x, float y, Vector& normal) const
{
    Patch p;
    if (!FindPatch(x, y, p))
        return false;
    // Partial derivatives of the bilinear patch.
    const float dhdx = ((p.h10 - p.h00) * (1.0f - p.fy) + (p.h11 - p.h01) * p.fy) / mSpacing;
    const float dhdy = ((p.h01 - p.h00) * (1.0f - p.fx) + (p.h11 - p.h10) * p.fx) / mSpacing;
    // A slope rising 1 per unit along x gives (-1, 0, 1) before scaling. The fixed z of 1 keeps
    // the normal pointing up and its length above zero.
    normal = Vector(-dhdx, -dhdy, 1.0f).Normalized();
    return true;
}

// Signed clearance of the ray point at t: positive above the surface, negative below. False when
// the point is off the grid.
bool HeightField::Gap(const Vector& origin, const Vector& direction, float t, float& gap) const
{
    const Vector p = origin + direction * t;
    float h;
    if (!GetHeight(p.x, p.y, h))
        return false;
    gap = p.z - h;
    return true;
}

bool HeightField::RaycastClosest(const Vector& origin, const Vector& direction, float maxDistance,
                                 RayHit& hit) const
{
    if (mHeights.empty() || !(maxDistance > 0.0f))
        return false;
    const float horizontal = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Negative means no hit yet; real hits have t >= 0.
    float tHit = -1.0f;
    if (horizontal < 1e-6f)
    {
        // Straight up or down: the answer is where the column meets the
        // surface.
        float h;
        if (!GetHeight(origin.x, origin.y, h) || std::fabs(direction.z) < 1e-6f)
            return false;
        if (origin.z < h)
            return false; // starts below the ground
        // A ray pointing up from above the ground gets a negative t and is rejected below.
        const float t = (origin.z - h) / -direction.z;
        if (t < 0.0f || t > maxDistance)
            return false;
        tHit = t;
    }
    else
    {
        // Only the part of the ray over the grid can hit.
        float tMin = 0.0f;
        float tMax = maxDistance;
        const float lo[2] = {mOriginX, mOriginY};
        const float hi[2] = {mOriginX + mSpacing * static_cast<float>(mColumns - 1),
                             mOriginY + mSpacing * static_cast<float>(mRows - 1)};
        const float o[2] = {origin.x, origin.y};
        const float d[2] = {direction.x, direction.y};
        for (int axis = 0; axis < 2; ++axis)
        {
            // Parallel to this axis: no division, the origin must already lie between the borders.
            if (std::fabs(d[axis]) < 1e-9f)
            {
                if (o[axis] < lo[axis] || o[axis] > hi[axis])
                    return false;
                continue;
            }
            float t0 = (lo[axis] - o[axis]) / d[axis];
            float t1 = (hi[axis] - o[axis]) / d[axis];
            // A negative direction meets the far border first. Borders 0 and 10, origin 12 and
            // direction -1 give 12 and 2, swapped to 2 and 12.
            if (t0 > t1)
                std::swap(t0, t1);
            tMin = std::max(tMin, t0);
            tMax = std::min(tMax, t1);
        }
        if (tMin > tMax)
            return false;
        // March in quarter cells, then halve the bracket around the crossing.
        const float step = mSpacing * 0.25f / horizontal;
        float prevT = tMin;
        float prevGap = 0.0f;
        bool prevValid = Gap(origin, direction, tMin, prevGap);
        // Capped before the cast so the count fits int32_t.
        const int32_t steps = static_cast<int32_t>(std::min(std::ceil((tMax - tMin) / step), 16777216.0f));
        for (int32_t i = 1; i <= steps && tHit < 0.0f; ++i)
        {
            const float t = std::min(tMin + static_cast<float>(i) * step, tMax);
            float gap = 0.0f;
            const bool valid = Gap(origin, direction, t, gap);
            // Only a crossing from above to below counts, and both samples must be on the grid.
            if (valid && prevValid && prevGap >= 0.0f && gap < 0.0f)
            {
                float lo = prevT;
                float hi = t;
                for (int32_t k = 0; k < 40; ++k)
                {
                    const float mid = 0.5f * (lo + hi);
                    float g;
                    // Keeps lo at or above the surface and hi below it; a midpoint off the grid is
                    // treated as below.
                    if (!Gap(origin, direction, mid, g) || g < 0.0f)
                        hi = mid;
                    else
                        lo = mid;
                }
                tHit = 0.5f * (lo + hi);
            }
            prevT = t;
            prevGap = gap;
            prevValid = valid;
        }
        if (tHit < 0.0f)
            return false;
    }
    hit.impact = origin + direction * tHit;
    float h;
    // Puts the impact exactly on the surface, removing the error left by the halving.
    if (GetHeight(hit.impact.x, hit.impact.y, h))
        hit.impact.z = h;
    GetNormal(hit.impact.x, hit.impact.y, hit.normal);
    hit.distance = tHit;
    return true;
}

} // namespace kit
