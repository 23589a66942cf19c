#pragma once
// EVolumeGrid: the uniform grid over the ground plane through which the
// collision environment finds the volumes near a point, a box or a segment.
//
// - 513 x 513 cells of 64 units from -16384 on both axes; positions outside
//   fall into the border cells.
// - Every cell lists the volumes whose bounding range reaches into it, each
//   once per cell (an area volume outside the editor: only the cells its
//   outline touches). The volume stores the range it is listed under; the
//   grid writes it and reads it back on update and removal.
// - The lists refer to volumes, they never own them; the environment does.
// - Each query visits a volume at most once, by the volume's query mark.
//   Beside the lists the grid keeps a bit per cell (listed or empty) and
//   the volume of every cell that lists exactly one, which the queries read
//   instead of the lists; they answer in the order of a plain cell scan.
//   Queries use static scratch storage and the marks on the volumes: they
//   are not re-entrant. Main thread only.

#include "ge_baselib/BLArray.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

class ECollisionBox;
class ECollisionObject;
class EGenericObject;

// The volumes a query found, each once, ordered by address (the order of a
// std::set of the pointers), in a sorted array: the first kInline volumes
// need no heap, and a cleared set keeps the room it grew. Queries find a
// handful of volumes, so inserting by moving the tail is cheap.
class EVolumeSet
{
public:
    using value_type = ECollisionObject*;
    using const_iterator = ECollisionObject* const*;
    using iterator = const_iterator;
    using size_type = size_t;
    static constexpr size_t kInline = 16;

    EVolumeSet() = default;
    EVolumeSet(std::initializer_list<ECollisionObject*> volumes) { insert(volumes.begin(), volumes.end()); }
    template <typename It>
    EVolumeSet(It first, It last)
    {
        insert(first, last);
    }
    EVolumeSet(const EVolumeSet& other) { insert(other.begin(), other.end()); }
    EVolumeSet& operator=(const EVolumeSet& other)
    {
        if (this != &other)
        {
            clear();
            insert(other.begin(), other.end());
        }
        return *this;
    }

    // The position of the volume and true when it was not in the set yet.
    std::pair<const_iterator, bool> insert(ECollisionObject* volume);
    template <typename It>
    void insert(It first, It last)
    {
        for (; first != last; ++first)
            insert(*first);
    }
    size_t count(ECollisionObject* volume) const;
    void clear()
    {
        mCount = 0;
        mSpill.clear();
    }

    const_iterator begin() const { return Data(); }
    const_iterator end() const { return Data() + mCount; }
    size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    bool operator==(const EVolumeSet& other) const;
    bool operator!=(const EVolumeSet& other) const { return !(*this == other); }

private:
    ECollisionObject* const* Data() const { return mCount > kInline ? mSpill.data() : mInline; }

    // the volumes while there are at most kInline, then all of them in the
    // spill
    ECollisionObject* mInline[kInline] = {};
    std::vector<ECollisionObject*> mSpill;
    size_t mCount = 0;
};

// Query flags: each bit leaves a class of volumes out. Which query honours
// which bit is said at the queries.
enum VolumeQueryFlags : uint32_t
{
    // every volume of a kind other than 0 (static)
    kQuerySkipNonStatic = 0x1,
    // kind-2 volumes (kinematic or without collision) except those of a
    // drowning person
    kQuerySkipKinematic = 0x2,
    // volumes of objects that are road blocks
    kQuerySkipRoadBlocks = 0x4,
    // water areas: virtual objects closed to cars and open to boats, ships
    // or divers
    kQuerySkipWater = 0x8,
    // persons that give way
    kQuerySkipGiveWay = 0x10,
    // no-flight mode: only flying helicopters and no-flight zones count
    kQueryNoFlight = 0x20,
    // objects with the Bulldozable flag
    kQuerySkipBulldozable = 0x800,
    // persons that carry the moving object
    kQuerySkipCarriers = 0x10000,
    // persons linked to the moving object
    kQuerySkipLinked = 0x100000,
};

// The cell range a volume or a box is listed under (inclusive).
struct VolumeCellRange
{
    int32_t minColumn = 0;
    int32_t minRow = 0;
    int32_t maxColumn = 0;
    int32_t maxRow = 0;

    bool operator==(const VolumeCellRange& other) const = default;
};

class EVolumeGrid
{
public:
    using CellList = BLVector<ECollisionObject*>;

    // 513 x 513 empty cells of 64 units from -16384.
    EVolumeGrid();
    // Releases the cell lists; the volumes belong to the environment.
    ~EVolumeGrid();
    EVolumeGrid(const EVolumeGrid&) = delete;
    EVolumeGrid& operator=(const EVolumeGrid&) = delete;

    // ---- Geometry ----
    // Column of an x coordinate: truncated toward zero, offset by the half
    // extent, shifted right with sign by the cell shift, clamped to the grid.
    // Rows alike with y.
    int32_t GetColumn(float x) const;
    int32_t GetRow(float y) const;
    // The cell containing the point: column + row x columns.
    int32_t GetCellIndex(float x, float y) const;
    // The cells of the box's two corners (x and y only).
    VolumeCellRange GetCellRange(const kit::Vector& minimum, const kit::Vector& maximum) const;

    int32_t GetColumns() const { return mColumns; }
    int32_t GetRows() const { return mRows; }
    // The cell's list (an empty one while the grid has never listed a volume).
    const CellList& GetCell(int32_t column, int32_t row) const;
    // The first column from `column` on in the row whose cell lists a
    // volume; the column count when none does (read from the occupancy
    // bits, not the lists).
    int32_t NextListedColumn(int32_t column, int32_t row) const;

    // ---- Entering, moving and leaving ----
    // Lists the volume in every cell of its bounding range and stores the
    // range in it.
    void AddVolume(ECollisionObject* volume);
    // An area volume: in the editor as AddVolume; otherwise only the cells
    // of the range whose lower-left corner lies inside the volume's outline
    // or one of whose sides crosses it.
    void AddShapedVolume(ECollisionObject* volume);
    // Moves the volume to the cells of its current bounding range; nothing
    // when the range did not change. The outline test of AddShapedVolume is
    // not repeated.
    void UpdateVolume(ECollisionObject* volume);
    // Takes the first occurrence of the volume out of every cell of its
    // stored range; the other volumes keep their order.
    void RemoveVolume(ECollisionObject* volume);
    // Empties every cell list; the storage stays for the next map.
    void ClearCells();

    // ---- Queries (EVolumeGrid_Queries.cpp) ----
    // Whether the box placed for the moving object (or none) meets a volume
    // that blocks it: of movement class movementClass when useClass is set,
    // else of the mover's own class. True at the first hit. Honours the
    // flags 0x2, 0x4, 0x8, 0x10, 0x20, 0x800, 0x10000 and 0x100000.
    bool TestVolume(EGenericObject* mover, ECollisionBox& volume, uint32_t flags, bool useClass,
                    int32_t movementClass);
    // As TestVolume, but every blocking volume hit goes into the set; a
    // person jumping on a pad passes through jump pads. Honours the flags of
    // TestVolume except 0x10000. True when the set grew (or the mover is a
    // boat that is no more than half in water).
    bool CollectVolumes(EGenericObject* mover, ECollisionBox& volume, EVolumeSet& found, uint32_t flags,
                        bool useClass, int32_t movementClass);
    // Every volume listed in the cells of the box that survives the flags
    // 0x1, 0x2, 0x4, 0x8, 0x10, 0x20 and 0x800; no overlap test.
    void QueryBox(const kit::Vector& minimum, const kit::Vector& maximum, EVolumeSet& found, uint32_t flags);
    // The same volumes appended to the list once each, in the order the
    // cells list them; the list is not emptied first. It allocates nothing
    // once the list has room.
    void QueryBox(const kit::Vector& minimum, const kit::Vector& maximum,
                  std::vector<ECollisionObject*>& found, uint32_t flags);
    // The same volumes appended once each in no set order (a caller that
    // sorts them): of a row's cells that list one volume, only the first of
    // a run of cells listing that same volume is read, besides the range's
    // first cell in the row.
    void QueryBoxUnordered(const kit::Vector& minimum, const kit::Vector& maximum,
                           std::vector<ECollisionObject*>& found, uint32_t flags);
    // Every volume listed in the cells along the segment, one cell per step
    // (a segment through a cell corner misses the two side cells); with 0x2
    // no kind-2 volume. No overlap test.
    void QuerySegment(const kit::Vector& start, const kit::Vector& end, EVolumeSet& found, uint32_t flags);

    // The number of the last query.
    int32_t GetQueryCounter() const { return mQueryCounter; }
    // For the tests: sets the number of the last query.
    void SetQueryCounter(int32_t value) { mQueryCounter = value; }

private:
    int32_t CellAt(int32_t column, int32_t row) const { return column + row * mColumns; }
    // Appends the volume to every cell of the range.
    void ListInRange(ECollisionObject* volume, const VolumeCellRange& range);
    // Appends the volume to one cell's list; an empty list without storage
    // takes a spare one first.
    void ListInCell(int32_t column, int32_t row, ECollisionObject* volume);
    // Takes the first occurrence of the volume out of the cell's list; a
    // list left empty gives its storage to the spares.
    void UnlistFromCell(int32_t column, int32_t row, const ECollisionObject* volume);
    // The spare class of the room (-1 below the first).
    static int32_t SpareClass(int32_t room);
    // Fills the first spare classes (moving volumes spread over more cells
    // than they started in).
    void MakeSpares();
    // The number of a new query. Before the counter would pass INT32_MAX
    // every listed volume's mark goes back to 0 and counting starts again
    // at 1, so that no stale mark ever equals a new number.
    int32_t NextQueryMark();
    // Whether the volume was visited by the current query; marks it.
    static bool Visit(ECollisionObject* volume, int32_t mark);
    // Calls visit(entries, count) for every cell of the range that lists a
    // volume, row by row and column by column (the order of a plain scan
    // of the range), until visit returns false; empty cells are skipped
    // through the occupancy bits, a cell of one volume is read from the
    // flat array of single entries.
    // With runStartsOnly, of the cells that list one volume only those
    // whose left neighbour lists another (or more, or none) and the range's
    // first column: the volumes met are the same, each one fewer times.
    template <bool runStartsOnly = false, typename CellVisitor>
    void ForEachListedCell(const VolumeCellRange& range, CellVisitor&& visit) const;
    // The cell lists and single entries come into being with the first
    // volume listed: a grid that never lists one (most short-lived worlds,
    // the area grid of a map without areas) costs only its occupancy bits.
    void EnsureCells();
    // Keeps the cell's occupancy bit and single entry in step with its
    // list; every change of a list is followed by it.
    void NoteCellCount(int32_t column, int32_t row);
    // The box query's scan: hands every surviving volume to add once.
    template <bool runStartsOnly, typename Add>
    void ScanBox(const kit::Vector& minimum, const kit::Vector& maximum, uint32_t flags, Add&& add);
    // Sets the cell's run-start bit from its occupancy and single entry and
    // those of its left neighbour.
    void NoteRunStart(int32_t column, int32_t row);
    // The scan shared by TestVolume and CollectVolumes; found is null for
    // the test.
    bool Scan(EGenericObject* mover, ECollisionBox& volume, EVolumeSet* found, uint32_t flags, bool useClass,
              int32_t movementClass, std::vector<uint8_t>& marks);

    int32_t mColumns = 513;
    int32_t mRows = 513;
    int32_t mHalfExtent = 16384;
    int32_t mCellShift = 6;
    // Empty until EnsureCells, then one list per cell.
    std::vector<CellList> mCells;
    // One bit per cell, set while its list is not empty; each row starts a
    // new 64-bit word. Most cells are empty, and the bits of a query's
    // range fit in a few cache lines where the lists do not.
    int32_t mRowWords = 0;
    std::vector<uint64_t> mOccupied;
    // Per cell the one volume it lists, null when it lists none or more:
    // most listed cells hold one volume, and eight neighbours share a cache
    // line here where each list lives in storage of its own.
    std::vector<ECollisionObject*> mSingle;
    // One bit per cell as mOccupied, set for a listed cell unless it and its
    // left neighbour list the same single volume: a volume that covers a
    // run of cells of a row alone is read once a row from it.
    std::vector<uint64_t> mRunStarts;
    // The storage of lists that emptied, by room (class c holds room of at
    // least kSpareRoom[c] volumes and less than the next class's), for the
    // next list that gets its first volume or outgrows its room: a moving
    // volume leaves cells as it enters others, so that moving grows no
    // storage once the cells in use at one time have had theirs. At most
    // kSparesPerClass are kept a class (room taken up front); a list
    // emptied beyond that keeps its storage.
    static constexpr int32_t kSpareClasses = 10;
    static constexpr size_t kSparesPerClass = 1024;
    // Classes filled when a volume first moves (after a map's volumes were
    // listed): kSparesPerClass in the first, half as many in each next one.
    static constexpr int32_t kPrefilledClasses = 3;
    bool mSparesMade = false;
    std::vector<CellList> mSpareLists[kSpareClasses];
    int32_t mQueryCounter = 0;
};
