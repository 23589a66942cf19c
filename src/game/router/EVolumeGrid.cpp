// The volume grid: cells of a coordinate, and volumes entering, moving
// within and leaving the cells.

#include "game/router/EVolumeGrid.h"

#include "game/router/ECollisionObject.h"
#include "game/scene/EditorHooks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <functional>

namespace
{

// Coordinates beyond this fall into the border cells anyway; clamping first
// keeps the conversion to an integer defined.
constexpr float kCoordinateLimit = 1073741824.0f;

// x truncated toward zero. NaN counts as 0's far side: the first cell.
int32_t TruncateCoordinate(float x)
{
    if (std::isnan(x))
        return INT32_MIN / 2;
    if (x >= kCoordinateLimit)
        return static_cast<int32_t>(kCoordinateLimit);
    if (x <= -kCoordinateLimit)
        return -static_cast<int32_t>(kCoordinateLimit);
    return static_cast<int32_t>(x);
}

int32_t CellOf(float coordinate, int32_t halfExtent, int32_t shift, int32_t count)
{
    // arithmetic shift: -64 .. -1 go to the cell below the origin's
    const int32_t cell = (TruncateCoordinate(coordinate) + halfExtent) >> shift;
    if (cell < 0)
        return 0;
    if (cell > count - 1)
        return count - 1;
    return cell;
}

} // namespace

EVolumeGrid::EVolumeGrid()
    : mRowWords((mColumns + 63) / 64),
      mOccupied(static_cast<size_t>(mRowWords) * static_cast<size_t>(mRows), 0)
{
}

std::pair<EVolumeSet::const_iterator, bool> EVolumeSet::insert(ECollisionObject* volume)
{
    const std::less<ECollisionObject*> before;
    ECollisionObject* const* data = Data();
    const size_t at = static_cast<size_t>(std::lower_bound(data, data + mCount, volume, before) - data);
    if (at < mCount && data[at] == volume)
        return {data + at, false};
    if (mCount < kInline)
    {
        std::copy_backward(mInline + at, mInline + mCount, mInline + mCount + 1);
        mInline[at] = volume;
    }
    else
    {
        if (mCount == kInline)
            mSpill.assign(mInline, mInline + kInline);
        mSpill.insert(mSpill.begin() + static_cast<std::ptrdiff_t>(at), volume);
    }
    ++mCount;
    return {Data() + at, true};
}

size_t EVolumeSet::count(ECollisionObject* volume) const
{
    return std::binary_search(begin(), end(), volume, std::less<ECollisionObject*>()) ? 1 : 0;
}

bool EVolumeSet::operator==(const EVolumeSet& other) const
{
    return mCount == other.mCount && std::equal(begin(), end(), other.begin());
}

void EVolumeGrid::EnsureCells()
{
    if (!mCells.empty())
        return;
    const size_t count = static_cast<size_t>(mColumns) * static_cast<size_t>(mRows);
    mCells.resize(count);
    mSingle.assign(count, nullptr);
}

const EVolumeGrid::CellList& EVolumeGrid::GetCell(int32_t column, int32_t row) const
{
    static const CellList empty;
    return mCells.empty() ? empty : mCells[CellAt(column, row)];
}

EVolumeGrid::~EVolumeGrid() = default;

int32_t EVolumeGrid::GetColumn(float x) const
{
    return CellOf(x, mHalfExtent, mCellShift, mColumns);
}

int32_t EVolumeGrid::GetRow(float y) const
{
    return CellOf(y, mHalfExtent, mCellShift, mRows);
}

int32_t EVolumeGrid::GetCellIndex(float x, float y) const
{
    return CellAt(GetColumn(x), GetRow(y));
}

VolumeCellRange EVolumeGrid::GetCellRange(const kit::Vector& minimum, const kit::Vector& maximum) const
{
    VolumeCellRange range;
    range.minColumn = GetColumn(minimum.x);
    range.minRow = GetRow(minimum.y);
    range.maxColumn = GetColumn(maximum.x);
    range.maxRow = GetRow(maximum.y);
    return range;
}

namespace
{

VolumeCellRange StoredRange(const ECollisionObject& volume)
{
    VolumeCellRange range;
    range.minColumn = volume.mCellMinX;
    range.minRow = volume.mCellMinY;
    range.maxColumn = volume.mCellMaxX;
    range.maxRow = volume.mCellMaxY;
    return range;
}

void StoreRange(ECollisionObject& volume, const VolumeCellRange& range)
{
    volume.mCellMinX = range.minColumn;
    volume.mCellMinY = range.minRow;
    volume.mCellMaxX = range.maxColumn;
    volume.mCellMaxY = range.maxRow;
}

// Removes the first occurrence; the later entries move down by one.
void RemoveFirst(EVolumeGrid::CellList& list, const ECollisionObject* volume)
{
    const int32_t count = list.GetCount();
    for (int32_t i = 0; i < count; ++i)
    {
        if (list[i] != volume)
            continue;
        for (int32_t k = i + 1; k < count; ++k)
            list[k - 1] = list[k];
        list.Truncate(count - 1);
        return;
    }
}

} // namespace

void EVolumeGrid::NoteCellCount(int32_t column, int32_t row)
{
    uint64_t& word = mOccupied[static_cast<size_t>(row * mRowWords + (column >> 6))];
    const uint64_t bit = uint64_t{1} << (column & 63);
    const CellList& list = mCells[CellAt(column, row)];
    if (list.GetCount() > 0)
        word |= bit;
    else
        word &= ~bit;
    mSingle[CellAt(column, row)] = list.GetCount() == 1 ? list[0] : nullptr;
}

void EVolumeGrid::ListInRange(ECollisionObject* volume, const VolumeCellRange& range)
{
    EnsureCells();
    for (int32_t row = range.minRow; row <= range.maxRow; ++row)
    {
        for (int32_t column = range.minColumn; column <= range.maxColumn; ++column)
        {
            mCells[CellAt(column, row)].PushBack(volume);
            NoteCellCount(column, row);
        }
    }
}

void EVolumeGrid::AddVolume(ECollisionObject* volume)
{
    const VolumeCellRange range = GetCellRange(volume->GetBoundsMin(), volume->GetBoundsMax());
    StoreRange(*volume, range);
    ListInRange(volume, range);
}

void EVolumeGrid::AddShapedVolume(ECollisionObject* volume)
{
    const VolumeCellRange range = GetCellRange(volume->GetBoundsMin(), volume->GetBoundsMax());
    StoreRange(*volume, range);
    if (IsEditorMode())
    {
        ListInRange(volume, range);
        return;
    }

    EnsureCells();
    const ERouterPolygon& outline = volume->GetFootprint();
    // the side of the tested square is the grid's span over its cells
    // (63.875 with the standard sizes), a little short of a cell
    const float sideX = 2.0f * static_cast<float>(mHalfExtent) / static_cast<float>(mColumns);
    const float sideY = 2.0f * static_cast<float>(mHalfExtent) / static_cast<float>(mRows);
    const int32_t cellSize = 1 << mCellShift;
    for (int32_t row = range.minRow; row <= range.maxRow; ++row)
    {
        for (int32_t column = range.minColumn; column <= range.maxColumn; ++column)
        {
            const float cx = static_cast<float>(column * cellSize - mHalfExtent);
            const float cy = static_cast<float>(row * cellSize - mHalfExtent);
            const bool touched = outline.Contains(kit::Vector(cx, cy, 0.0f)) ||
                                 outline.CrossesSegment(cx, cy, cx + sideX, cy) ||
                                 outline.CrossesSegment(cx + sideX, cy, cx + sideX, cy + sideY) ||
                                 outline.CrossesSegment(cx + sideX, cy + sideY, cx, cy + sideY) ||
                                 outline.CrossesSegment(cx, cy + sideY, cx, cy);
            if (touched)
            {
                mCells[CellAt(column, row)].PushBack(volume);
                NoteCellCount(column, row);
            }
        }
    }
}

void EVolumeGrid::UpdateVolume(ECollisionObject* volume)
{
    const VolumeCellRange range = GetCellRange(volume->GetBoundsMin(), volume->GetBoundsMax());
    if (range == StoredRange(*volume))
        return;
    RemoveVolume(volume);
    StoreRange(*volume, range);
    ListInRange(volume, range);
}

void EVolumeGrid::RemoveVolume(ECollisionObject* volume)
{
    if (mCells.empty())
        return;
    const VolumeCellRange range = StoredRange(*volume);
    for (int32_t row = range.minRow; row <= range.maxRow; ++row)
    {
        for (int32_t column = range.minColumn; column <= range.maxColumn; ++column)
        {
            RemoveFirst(mCells[CellAt(column, row)], volume);
            NoteCellCount(column, row);
        }
    }
}

void EVolumeGrid::ClearCells()
{
    for (CellList& list : mCells)
        list.Clear();
    std::fill(mOccupied.begin(), mOccupied.end(), uint64_t{0});
    std::fill(mSingle.begin(), mSingle.end(), nullptr);
}

int32_t EVolumeGrid::NextQueryMark()
{
    if (mQueryCounter >= INT32_MAX || mQueryCounter < 0)
    {
        for (CellList& list : mCells)
            for (int32_t i = 0; i < list.GetCount(); ++i)
                list[i]->mQueryMark = 0;
        mQueryCounter = 0;
    }
    mQueryCounter += 1;
    return mQueryCounter;
}
