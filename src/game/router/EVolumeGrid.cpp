// The volume grid: cells of a coordinate, and volumes entering, moving
// within and leaving the cells.

#include "game/router/EVolumeGrid.h"

#include "game/router/ECollisionObject.h"
#include "game/scene/EditorHooks.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>

namespace
{

// Coordinates beyond this fall into the border cells anyway; clamping first
// keeps the conversion to an integer defined.
constexpr float kCoordinateLimit = 1073741824.0f;

// x truncated toward zero. NaN counts as 0's far side: the first cell.
int32_t TruncateCoordinate(float x)
{
    // Comparisons with NaN are false, so it would pass both limits below and reach the cast, which
    // is undefined for it. Half of INT32_MIN leaves room to add the half extent without overflow.
    if (std::isnan(x))
        return INT32_MIN / 2;
    if (x >= kCoordinateLimit)
        return static_cast<int32_t>(kCoordinateLimit);
    if (x <= -kCoordinateLimit)
        return -static_cast<int32_t>(kCoordinateLimit);
    return static_cast<int32_t>(x);
}

// Anything outside the grid lands in a border cell, so the result is a valid index. Truncation
// puts -0.5 at 0 and so into the origin's cell, while -1 falls into the one below.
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

// The word count rounds up: 64 columns take one word, 65 take two. Each initializer uses the one
// before it, and members are initialized in the order of their declaration, so that order must
// stay. The cells wait for EnsureCells.
EVolumeGrid::EVolumeGrid()
    : mRowWords((mColumns + 63) / 64),
      mOccupied(static_cast<size_t>(mRowWords) * static_cast<size_t>(mRows), 0),
      mRunStarts(mOccupied.size(), 0)
{
}

// Keeps the pointers sorted and without duplicates. Up to kInline entries sit in the object
// itself; one more moves them all to mSpill. An insert that adds an entry can invalidate iterators
// handed out before.
std::pair<EVolumeSet::const_iterator, bool> EVolumeSet::insert(ECollisionObject* volume)
{
    // std::less gives a total order even for pointers to unrelated objects, which the built-in <
    // does not promise.
    const std::less<ECollisionObject*> before;
    ECollisionObject* const* data = Data();
    const size_t at = static_cast<size_t>(std::lower_bound(data, data + mCount, volume, before) - data);
    if (at < mCount && data[at] == volume)
        return {data + at, false};
    if (mCount < kInline)
    {
        // Copied from the back, as the target range overlaps the source one place higher.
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
    // Data is asked again because the entries may have moved to other storage.
    return {Data() + at, true};
}

size_t EVolumeSet::count(ECollisionObject* volume) const
{
    return std::binary_search(begin(), end(), volume, std::less<ECollisionObject*>()) ? 1 : 0;
}

// Both sides are sorted, so equal contents compare equal whatever order they were inserted in.
bool EVolumeSet::operator==(const EVolumeSet& other) const
{
    return mCount == other.mCount && std::equal(begin(), end(), other.begin());
}

namespace
{

// The room a list grows to from nothing, one push at a time (1, 2, 4, 7,
// ...): the least room of each spare class.
constexpr int32_t kSpareRoom[] = {1, 2, 4, 7, 11, 17, 26, 40, 61, 92};

} // namespace

// Runs before the first listing; until then an empty mCells tells the other methods that there is
// nothing to search. The spare lists are reserved up to their cap, so handing storage back to them
// does not allocate.
void EVolumeGrid::EnsureCells()
{
    if (!mCells.empty())
        return;
    const size_t count = static_cast<size_t>(mColumns) * static_cast<size_t>(mRows);
    mCells.resize(count);
    mSingle.assign(count, nullptr);
    for (std::vector<CellList>& spares : mSpareLists)
        spares.reserve(kSparesPerClass);
}

// Column and row are not checked, so take them from GetColumn and GetRow.
const EVolumeGrid::CellList& EVolumeGrid::GetCell(int32_t column, int32_t row) const
{
    static const CellList empty;
    return mCells.empty() ? empty : mCells[CellAt(column, row)];
}

// Answers the first column from the given one on whose cell lists a volume, or mColumns when the
// row has none left.
int32_t EVolumeGrid::NextListedColumn(int32_t column, int32_t row) const
{
    if (column < 0)
        column = 0;
    if (row < 0 || row >= mRows || column >= mColumns)
        return mColumns;
    const uint64_t* words = mOccupied.data() + static_cast<size_t>(row) * static_cast<size_t>(mRowWords);
    int32_t index = column >> 6;
    // Only the first word needs the columns before the asked one masked out. For column 70 that is
    // word 1 without its lowest 6 bits; if bit 9 is then the lowest one set, the answer is 64 + 9
    // = 73.
    uint64_t word = words[index] & (~uint64_t{0} << (column & 63));
    while (word == 0)
    {
        if (++index == mRowWords)
            return mColumns;
        word = words[index];
    }
    return std::min(index * 64 + std::countr_zero(word), mColumns);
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

// Both ends are inclusive. Bounds wholly outside the grid still give border cells.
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

// The cells the volume was last filed under, which can differ from those its bounds cover now.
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

// Must follow every change to a cell's list, since the occupancy bit, the single volume and the
// run starts are derived from it.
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
    NoteRunStart(column, row);
    // The next cell's run start depends on this cell's single volume.
    if (column + 1 < mColumns)
        NoteRunStart(column + 1, row);
}

// A run is a stretch of cells in a row that list the same single volume, and the bit marks its
// first cell. If columns 3 and 4 list only A, and column 5 lists A and B, the bits are set at 3
// and 5.
void EVolumeGrid::NoteRunStart(int32_t column, int32_t row)
{
    const size_t at = static_cast<size_t>(row * mRowWords + (column >> 6));
    const uint64_t bit = uint64_t{1} << (column & 63);
    const int32_t cell = CellAt(column, row);
    const ECollisionObject* single = mSingle[static_cast<size_t>(cell)];
    const bool continues =
        column > 0 && single != nullptr && mSingle[static_cast<size_t>(cell - 1)] == single;
    if ((mOccupied[at] & bit) != 0 && !continues)
        mRunStarts[at] |= bit;
    else
        mRunStarts[at] &= ~bit;
}

// The highest class whose least room fits into the given one: room 5 gives class 2, as 4 <= 5 < 7.
// Room 0 gives -1, which must not be used as an index.
int32_t EVolumeGrid::SpareClass(int32_t room)
{
    static_assert(sizeof kSpareRoom / sizeof kSpareRoom[0] == kSpareClasses);
    int32_t found = -1;
    while (found + 1 < kSpareClasses && kSpareRoom[found + 1] <= room)
        ++found;
    return found;
}

void EVolumeGrid::ListInCell(int32_t column, int32_t row, ECollisionObject* volume)
{
    CellList& list = mCells[CellAt(column, row)];
    const int32_t count = list.GetCount();
    if (count == list.GetCapacity())
    {
        // full (or without storage): the least spare room that holds one
        // more, the items moved into it and the list's own room kept
        for (int32_t c = std::max(0, SpareClass(count + 1)); c < kSpareClasses; ++c)
        {
            // A class spans several capacities. A full list of 4 items starts at class 2, where
            // some spares may hold only 4, so each spare's own capacity decides.
            std::vector<CellList>& spares = mSpareLists[c];
            const auto roomy =
                std::find_if(spares.rbegin(), spares.rend(),
                             [count](const CellList& spare) { return spare.GetCapacity() > count; });
            if (roomy == spares.rend())
                continue;
            CellList taken = std::move(*roomy);
            *roomy = std::move(spares.back());
            spares.pop_back();
            for (int32_t i = 0; i < count; ++i)
                taken.PushBack(list[i]);
            std::swap(taken, list);
            // taken now holds the list's former storage. A list that had none would give class -1.
            if (taken.GetCapacity() > 0)
            {
                taken.Clear();
                std::vector<CellList>& own = mSpareLists[SpareClass(taken.GetCapacity())];
                if (own.size() < kSparesPerClass)
                    own.push_back(std::move(taken));
            }
            break;
        }
    }
    // When no spare had the room, this push makes the list grow by itself.
    list.PushBack(volume);
    NoteCellCount(column, row);
}

// An emptied list hands its storage to the spares, and one that shrank enough trades down. With
// capacity 7 (class 3), 4 remaining items can move into a spare of class 2, while 5 stay where
// they are. When the spares of its class are full, the cell keeps its storage.
void EVolumeGrid::UnlistFromCell(int32_t column, int32_t row, const ECollisionObject* volume)
{
    CellList& list = mCells[CellAt(column, row)];
    // Does nothing for a volume that is not listed. RemoveVolume needs that, because
    // AddShapedVolume stores a wider range than it lists.
    RemoveFirst(list, volume);
    const int32_t count = list.GetCount();
    const int32_t own = SpareClass(list.GetCapacity());
    if (own >= 0 && mSpareLists[own].size() < kSparesPerClass)
    {
        if (count == 0)
        {
            mSpareLists[own].push_back(std::move(list));
            list = CellList();
        }
        else if (own > 0 && count <= kSpareRoom[own - 1] && !mSpareLists[own - 1].empty() &&
                 mSpareLists[own - 1].back().GetCapacity() >= count)
        {
            // down to the room of the class below: the items move into a
            // spare of that room and this room goes to the spares, so that
            // a volume passing through a listed cell leaves the room it
            // grew there for the next such cell
            CellList smaller = std::move(mSpareLists[own - 1].back());
            mSpareLists[own - 1].pop_back();
            for (int32_t i = 0; i < count; ++i)
                smaller.PushBack(list[i]);
            std::swap(smaller, list);
            smaller.Clear();
            mSpareLists[own].push_back(std::move(smaller));
        }
    }
    NoteCellCount(column, row);
}

// Stocks the small classes ahead, each with half as many spares as the one before; the shift binds
// tighter than the comparison.
void EVolumeGrid::MakeSpares()
{
    mSparesMade = true;
    for (int32_t c = 0; c < kPrefilledClasses; ++c)
    {
        std::vector<CellList>& spares = mSpareLists[c];
        while (spares.size() < kSparesPerClass >> c)
        {
            // The null entries only make the list grow; clearing it afterwards leaves the room
            // behind.
            CellList spare;
            for (int32_t k = 0; k < kSpareRoom[c]; ++k)
                spare.PushBack(nullptr);
            spare.Clear();
            spares.push_back(std::move(spare));
        }
    }
}

void EVolumeGrid::ListInRange(ECollisionObject* volume, const VolumeCellRange& range)
{
    EnsureCells();
    for (int32_t row = range.minRow; row <= range.maxRow; ++row)
    {
        for (int32_t column = range.minColumn; column <= range.maxColumn; ++column)
            ListInCell(column, row, volume);
    }
}

// For a volume that is not in the grid yet: a second call would list it twice, and RemoveVolume
// takes out one entry per cell.
void EVolumeGrid::AddVolume(ECollisionObject* volume)
{
    const VolumeCellRange range = GetCellRange(volume->GetBoundsMin(), volume->GetBoundsMax());
    StoreRange(*volume, range);
    ListInRange(volume, range);
}

// Outside the editor only the cells found touched by the outline list the volume, so a slanted
// shape does not fill the corners of its bounding box.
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
            // The low corner of the cell, the reverse of CellOf: column 0 begins at -mHalfExtent.
            const float cx = static_cast<float>(column * cellSize - mHalfExtent);
            const float cy = static_cast<float>(row * cellSize - mHalfExtent);
            // The corner test catches cells inside the outline, where no side is crossed; the side
            // tests catch those its border runs through.
            const bool touched = outline.Contains(kit::Vector(cx, cy, 0.0f)) ||
                                 outline.CrossesSegment(cx, cy, cx + sideX, cy) ||
                                 outline.CrossesSegment(cx + sideX, cy, cx + sideX, cy + sideY) ||
                                 outline.CrossesSegment(cx + sideX, cy + sideY, cx, cy + sideY) ||
                                 outline.CrossesSegment(cx, cy + sideY, cx, cy);
            if (touched)
                ListInCell(column, row, volume);
        }
    }
}

void EVolumeGrid::UpdateVolume(ECollisionObject* volume)
{
    const VolumeCellRange range = GetCellRange(volume->GetBoundsMin(), volume->GetBoundsMax());
    if (range == StoredRange(*volume))
        return;
    // Spares are made only once a volume changes cells, so a grid whose volumes stay put goes
    // without them.
    if (!mSparesMade && !mCells.empty())
        MakeSpares();
    // Must come before StoreRange, because the removal reads the old range from the volume.
    RemoveVolume(volume);
    StoreRange(*volume, range);
    ListInRange(volume, range);
}

// Goes by the stored range, as the bounds may have moved since. That range is not reset, so
// UpdateVolume does not bring the volume back while it covers the same cells; AddVolume does.
void EVolumeGrid::RemoveVolume(ECollisionObject* volume)
{
    if (mCells.empty())
        return;
    const VolumeCellRange range = StoredRange(*volume);
    for (int32_t row = range.minRow; row <= range.maxRow; ++row)
    {
        for (int32_t column = range.minColumn; column <= range.maxColumn; ++column)
        {
            UnlistFromCell(column, row, volume);
        }
    }
}

// Everything derived from the lists is reset with them. The ranges stored in the volumes stay as
// they are.
void EVolumeGrid::ClearCells()
{
    for (CellList& list : mCells)
        list.Clear();
    std::fill(mOccupied.begin(), mOccupied.end(), uint64_t{0});
    std::fill(mRunStarts.begin(), mRunStarts.end(), uint64_t{0});
    std::fill(mSingle.begin(), mSingle.end(), nullptr);
}

int32_t EVolumeGrid::NextQueryMark()
{
    // Tested before the increment, as signed overflow is undefined. The listed volumes go back to
    // mark 0, which is never handed out, so an old mark of theirs cannot equal one of the new low
    // numbers.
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
