// The containment boxes' look-up grid: every box is filed under the cells of
// a coarse grid that its upright footprint touches. A point query tests the
// boxes of the point's cell (and the few large ones) and answers the box of
// the lowest key that holds the point, as a walk of all boxes in key order
// would.

#include "game/router/ERouterEnvironment.h"

#include <algorithm>
#include <cmath>

namespace
{

// The grid's cell edge in world units: a house or two across.
constexpr float kCellSize = 512.0f;
// A footprint over more cells than this stays out of the grid.
constexpr int64_t kMaxCellsPerBox = 4096;
// Beyond this the cell numbers would not fit: such boxes stay out too.
constexpr double kMaxCellIndex = 1.0e6;
// Room around the footprint for the point test's tolerance.
constexpr float kFootprintMargin = 1.0f;
// A box turned out of the upright by more than this has no bounded
// footprint.
constexpr float kUprightTolerance = 1.0e-5f;

int64_t CellKey(int32_t column, int32_t row)
{
    return (static_cast<int64_t>(column) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(row));
}

// The cell of a coordinate; false when it is not finite or too far out.
bool CellOf(float v, int32_t& cell)
{
    const double c = std::floor(static_cast<double>(v) / kCellSize);
    if (!std::isfinite(c) || std::fabs(c) > kMaxCellIndex)
        return false;
    cell = static_cast<int32_t>(c);
    return true;
}

} // namespace

void ERouterEnvironment::IndexContainment(ContainmentEntry* entry)
{
    const OrientedBox& box = entry->box;
    const kit::Matrix3& r = box.GetRotation();
    const kit::Vector& e = box.GetExtents();
    const kit::Vector& c = box.GetCenter();
    entry->cellX0 = 0;
    entry->cellY0 = 0;
    entry->cellX1 = -1;
    entry->cellY1 = -1;
    bool bounded = std::fabs(r(2, 0)) <= kUprightTolerance && std::fabs(r(2, 1)) <= kUprightTolerance;
    if (bounded)
    {
        const float hx = std::fabs(r(0, 0)) * e.x + std::fabs(r(0, 1)) * e.y + kFootprintMargin;
        const float hy = std::fabs(r(1, 0)) * e.x + std::fabs(r(1, 1)) * e.y + kFootprintMargin;
        int32_t x0 = 0;
        int32_t y0 = 0;
        int32_t x1 = 0;
        int32_t y1 = 0;
        bounded =
            CellOf(c.x - hx, x0) && CellOf(c.y - hy, y0) && CellOf(c.x + hx, x1) && CellOf(c.y + hy, y1) &&
            (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(y1) - y0 + 1) <= kMaxCellsPerBox;
        if (bounded)
        {
            entry->cellX0 = x0;
            entry->cellY0 = y0;
            entry->cellX1 = x1;
            entry->cellY1 = y1;
        }
    }
    if (!bounded)
    {
        mLargeContainments.push_back(entry);
        return;
    }
    for (int32_t row = entry->cellY0; row <= entry->cellY1; ++row)
    {
        for (int32_t column = entry->cellX0; column <= entry->cellX1; ++column)
            mContainmentCells[CellKey(column, row)].push_back(entry);
    }
}

void ERouterEnvironment::UnindexContainment(const ContainmentEntry* entry)
{
    if (entry->cellX0 > entry->cellX1)
    {
        mLargeContainments.erase(std::remove(mLargeContainments.begin(), mLargeContainments.end(), entry),
                                 mLargeContainments.end());
        return;
    }
    for (int32_t row = entry->cellY0; row <= entry->cellY1; ++row)
    {
        for (int32_t column = entry->cellX0; column <= entry->cellX1; ++column)
        {
            const auto found = mContainmentCells.find(CellKey(column, row));
            if (found == mContainmentCells.end())
                continue;
            std::vector<ContainmentEntry*>& cell = found->second;
            cell.erase(std::remove(cell.begin(), cell.end(), entry), cell.end());
            if (cell.empty())
                mContainmentCells.erase(found);
        }
    }
}

void ERouterEnvironment::ClearContainmentIndex()
{
    mContainmentCells.clear();
    mLargeContainments.clear();
}

const ERouterEnvironment::ContainmentEntry* ERouterEnvironment::FindContainmentEntry(const kit::Vector& point,
                                                                                     bool in3D) const
{
    const ContainmentEntry* best = nullptr;
    const auto consider = [&](const ContainmentEntry* entry)
    {
        if (best != nullptr && best->key <= entry->key)
            return;
        if (in3D ? entry->box.ContainsPoint(point) : entry->box.ContainsPointXY(point))
            best = entry;
    };
    int32_t column = 0;
    int32_t row = 0;
    if (!CellOf(point.x, column) || !CellOf(point.y, row))
    {
        // a point off the grid: every box, as the walk in key order does
        for (const ContainmentMap::Node* node = mContainmentVolumes.First(); node != nullptr;
             node = mContainmentVolumes.Next(node))
            consider(node->mValue);
        return best;
    }
    const auto found = mContainmentCells.find(CellKey(column, row));
    if (found != mContainmentCells.end())
    {
        for (const ContainmentEntry* entry : found->second)
            consider(entry);
    }
    for (const ContainmentEntry* entry : mLargeContainments)
        consider(entry);
    return best;
}
