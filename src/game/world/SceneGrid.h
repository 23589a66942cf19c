#pragma once
// SceneGrid: the spatial index of the world, a member of the scene.
//
// - The world is the square -16384 ... +16384 on x and y, z up, split into
//   W x W cells of 128 units (W = 256). A coordinate c lies in cell
//   trunc((c + 16384) / 128), truncated toward zero, so c down to -16511.99
//   still gives 0; corners form a (W + 1) x (W + 1) lattice, corner (i, j)
//   being the lower corner of cell (i, j).
// - Actors enter and leave through their own code; the scene's registration
//   does not insert them. A moving actor is RemoveActor(actor, false) and,
//   when that answers true, InsertActor(actor).
// - Every query fills one shared result array: a caller copies what it needs
//   before its next query. Each actor comes at most once per query, never
//   the querying actor.
// - Corner heights are traced from the physics world lazily: every reader
//   traces stale corners first. Outside the grid heights are -780.
// Main thread only.

#include "game/world/EActorTypes.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class BLFile;
class EArchive;
class ECollisionBox;
class EGenericObject;
class EScene;

// The route finder's collision volumes of an object, as the area map asks
// for them. The route finder's environment answers; until it keeps volumes
// an object has none.
class IRouteVolumeQuery
{
public:
    virtual ~IRouteVolumeQuery() = default;
    virtual int32_t GetVolumeCount(const EGenericObject* object) const = 0;
    // Whether volume index of the object intersects the box
    // (ECollisionBox::Intersects).
    virtual bool VolumeIntersects(const EGenericObject* object, int32_t index,
                                  const ECollisionBox& box) const = 0;
};

// Format versions of the grid's records.
inline constexpr int32_t kSceneGridMapVersion = 256;

// The actors of one grid cell, in the order they came. The first kInline
// live in the cell itself; a cell that ever holds more takes heap room and
// keeps it when actors leave. So a unit that moves into a cell no actor has
// used before allocates nothing, as long as the cell holds no more than
// kInline actors (or has held as many before).
class SceneGridCell
{
public:
    static constexpr uint32_t kInline = 4;

    SceneGridCell() = default;
    ~SceneGridCell()
    {
        if (OnHeap())
            delete[] mStore.heap;
    }
    SceneGridCell(const SceneGridCell&) = delete;
    SceneGridCell& operator=(const SceneGridCell&) = delete;
    SceneGridCell(SceneGridCell&& other) noexcept { TakeFrom(other); }
    SceneGridCell& operator=(SceneGridCell&& other) noexcept
    {
        if (this != &other)
        {
            if (OnHeap())
                delete[] mStore.heap;
            TakeFrom(other);
        }
        return *this;
    }

    EActor* const* begin() const { return Data(); }
    EActor* const* end() const { return Data() + mSize; }
    size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    void push_back(EActor* actor)
    {
        if (mSize == Capacity())
            Grow();
        Data()[mSize++] = actor;
    }
    // Takes the first entry of the actor out, the others keeping their
    // order; false when the actor is not there.
    bool Remove(const EActor* actor)
    {
        EActor** data = Data();
        for (uint32_t i = 0; i < mSize; ++i)
        {
            if (data[i] != actor)
                continue;
            for (uint32_t k = i + 1; k < mSize; ++k)
                data[k - 1] = data[k];
            --mSize;
            return true;
        }
        return false;
    }
    // Empties the cell; its room stays.
    void clear() { mSize = 0; }

private:
    // heap room once a capacity is set; the cell's own slots before
    bool OnHeap() const { return mCapacity != 0; }
    EActor** Data() { return OnHeap() ? mStore.heap : mStore.own; }
    EActor* const* Data() const { return OnHeap() ? mStore.heap : mStore.own; }
    uint32_t Capacity() const { return OnHeap() ? mCapacity : kInline; }
    void Grow()
    {
        const uint32_t capacity = Capacity() * 2;
        auto* grown = new EActor*[capacity];
        for (uint32_t i = 0; i < mSize; ++i)
            grown[i] = Data()[i];
        if (OnHeap())
            delete[] mStore.heap;
        mStore.heap = grown;
        mCapacity = capacity;
    }
    void TakeFrom(SceneGridCell& other)
    {
        mStore = other.mStore;
        mSize = other.mSize;
        mCapacity = other.mCapacity;
        other.mSize = 0;
        other.mCapacity = 0;
    }

    union Store
    {
        EActor* own[kInline];
        EActor** heap;
    } mStore = {};
    uint32_t mSize = 0;
    uint32_t mCapacity = 0;
};

class SceneGrid
{
public:
    static constexpr int32_t kCellSize = 128;
    static constexpr int32_t kWidth = 32768 / kCellSize;
    static constexpr int32_t kCorners = kWidth + 1;
    static constexpr float kWorldOffset = 16384.0f;
    static constexpr float kOutsideHeight = -780.0f;
    static constexpr float kNoHeight = -1.0e30f;

    // Corner flags.
    static constexpr uint8_t kCornerMarker1 = 1;
    static constexpr uint8_t kCornerStale = 2;
    static constexpr uint8_t kCornerVisible = 4;
    static constexpr uint8_t kCornerWater = 8;
    static constexpr uint8_t kCornerMarker2 = 0x10;

    // Area map values.
    static constexpr uint8_t kAreaNone = 0;
    static constexpr uint8_t kAreaLast = 250;
    static constexpr uint8_t kAreaBlockedWater = 253;
    static constexpr uint8_t kAreaUnreachable = 254;
    static constexpr uint8_t kAreaOutside = 255;

    struct Corner
    {
        kit::Vector normal{0.0f, 0.0f, 1.0f, 1.0f};
        float ground = kOutsideHeight;
        float secondLayer = kNoHeight;
        uint8_t flags = kCornerStale;
    };

    struct FloorTriangle
    {
        kit::Vector p[3];
    };

    // The owner's scene gives the area map its boundary and bridge install
    // points; a grid without one builds without them.
    explicit SceneGrid(EScene* owner = nullptr);
    ~SceneGrid();
    SceneGrid(const SceneGrid&) = delete;
    SceneGrid& operator=(const SceneGrid&) = delete;

    void Clear();

    // --- cells ---
    // Far-off and non-number coordinates give an index outside the grid.
    static int32_t CellIndex(float c) { return ClampToIndex((c + kWorldOffset) * 0.0078125f); }
    // Truncation toward zero of a cell coordinate, kept within -2 ... 2 W
    // so that nothing overflows.
    static int32_t ClampToIndex(float v)
    {
        if (!(v > -2.0f))
            return -2;
        if (v >= 2.0f * kWidth)
            return 2 * kWidth;
        return static_cast<int32_t>(v);
    }
    static float CornerCoord(int32_t index) { return static_cast<float>(index * kCellSize) - kWorldOffset; }

    // Outside the grid nothing happens and the actor keeps its range.
    // While the owner scene loads a save game the actor keeps its query
    // stamp, as KeepLoadedStamp keeps it.
    void InsertActor(EActor* actor);
    // A save game's actor takes the stamp its record brought: queries made
    // before the grid's own record arrives pass every such stamp, and that
    // record, read after the actors, restores the counter the stamps belong
    // to and clears any stamp the counter would hand out again. So a load
    // keeps the stamps a save holds and no query ever takes one for its own.
    void KeepLoadedStamp(EActor* actor, int32_t stamp);
    // False only when, not forced, the actor's box still covers the stored
    // cells (it stays stored). True otherwise, also when it was in no cell.
    bool RemoveActor(EActor* actor, bool forced);

    // --- queries; each refills the shared result array ---
    bool CollectActorsNearActor(EActor* actor, float margin, int32_t typeMask);
    bool CollectActorsNearPoint(float x, float y, float z, float radius, int32_t typeMask);
    bool CollectActorsInRect(float x, float y, float width, float height, int32_t typeMask);
    bool CollectActorsInVisibleArea(int32_t typeMask);
    // Leaves the result array and the stamp alone.
    bool HasActorNear(float x, float y, float z, float radius, int32_t typeMask) const;
    const std::vector<EActor*>& GetResults() const { return mResults; }
    int32_t GetResultCount() const { return static_cast<int32_t>(mResults.size()); }
    EActor* GetResult(int32_t index) const { return mResults[static_cast<size_t>(index)]; }
    bool IsBusy() const { return mBusy != 0; }
    int32_t GetStamp() const { return mStamp; }
    // Puts the counter back, for a caller that has put back every stamp
    // the queries since then gave out (the load's grouping of decals).
    void SetStamp(int32_t stamp) { mStamp = stamp < 0 ? 0 : stamp; }
    // The actors stored in a cell, in insertion order; empty outside.
    std::vector<EActor*> GetCellActors(int32_t column, int32_t row) const;

    // --- visible area ---
    bool UpdateVisibleArea(const kit::Vector& p1, const kit::Vector& p2, const kit::Vector& p3,
                           const kit::Vector& p4);
    bool IsCellVisible(const kit::Vector& point) const;
    void GetVisibleRect(int32_t& minCol, int32_t& minRow, int32_t& maxCol, int32_t& maxRow) const
    {
        minCol = mVisMinCol;
        minRow = mVisMinRow;
        maxCol = mVisMaxCol;
        maxRow = mVisMaxRow;
    }

    // --- ambient bits ---
    void ClearAmbientBits();
    void AddAmbientPolygon(const EAmbientPolygon* polygon, int32_t bits);
    void RemoveAmbientPolygon(const EAmbientPolygon* polygon, int32_t bits);
    int32_t GetAmbientBits(int32_t column, int32_t row) const;
    // counters: 32 entries, one per ambient sound bit.
    bool CountVisibleAmbience(int32_t* counters, int32_t ignored, int32_t* visible, int32_t* burning) const;

    // --- records ---
    bool WriteMapData(BLFile* file);
    bool ReadMapData(BLFile* file);
    bool SerializeTo(EArchive* archive);
    bool SerializeFrom(EArchive* archive);

    // --- heights (SceneGrid_Heights.cpp) ---
    void RetraceAll();
    bool RetraceSquare(float x, float y, float z, float radius);
    bool RetraceCorners(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow);
    bool MarkStale(float x, float y, float z, float radius);
    float GetTerrainHeight(float x, float y);
    float GetSecondLayerHeight(float x, float y);
    float GetSurfaceHeight(const kit::Vector& point);
    float GetGroundHeight(const kit::Vector& point);
    float GetFloorHeight(const kit::Vector& point) const;
    const Corner& GetCornerRecord(float x, float y);
    uint8_t GetCornerFlags(float x, float y) const;
    // Bounds of the traced ground's steepness over the cells an x-y box
    // touches, read from the corners as they stand (nothing is traced): the
    // largest height change per unit between neighbouring corners along x
    // and along y, which bounds the terrain height's change between any two
    // points of those cells, and the largest tangent of the tilt of a
    // touched cell's lower corner normal (infinite for one pointing
    // sideways, down or nowhere; 0 unless asked for). False when the box is
    // not wholly inside the grid, a value is not a number, or a corner is
    // stale: a reader would trace it anew.
    struct SlopeBound
    {
        float alongX = 0.0f;
        float alongY = 0.0f;
        float normalTan = 0.0f;
    };
    bool GetSlopeBound(float minX, float minY, float maxX, float maxY, bool normals, SlopeBound& out) const;
    // The raw corner of the lattice (no tracing); null outside.
    const Corner* GetCorner(int32_t column, int32_t row) const;

    // --- water ---
    void MarkWater();
    void RebuildWater();
    int32_t GetWaterCoverage(float x, float y, float radius) const;
    bool IsInWater(float x, float y, float z, bool ignoreHeight);

    // --- floors ---
    void AddFloorTriangles(EActor* actor);
    void RemoveFloorTriangles(EActor* actor);
    int32_t GetFloorTriangleCount(const EActor* actor) const;
    void DrawDebug() const;

    // --- area map (SceneGrid_AreaMap.cpp) ---
    bool BuildAreaMap();
    uint8_t GetAreaId(int32_t column, int32_t row) const;
    uint8_t GetAreaIdAt(const kit::Vector& point) const;
    uint8_t FindAreaIdNear(const kit::Vector& point) const;
    void SetAreaId(int32_t column, int32_t row, uint8_t value);

    // The route finder's volumes for the area map; not owned. Without one
    // no object has volumes (the route finder keeps none yet).
    void SetRouteVolumeQuery(const IRouteVolumeQuery* query) { mVolumeQuery = query; }

private:
    struct CellRange
    {
        int32_t c0, r0, c1, r1;
    };
    struct FloorRecord
    {
        std::vector<std::unique_ptr<FloorTriangle>> triangles;
    };

    // Unclamped indices of the box grown by the margin; false outside.
    static bool ComputeRange(float x0, float y0, float x1, float y1, CellRange& range);
    static int32_t CellOf(int32_t column, int32_t row) { return column + row * kWidth; }
    Corner& CornerAt(int32_t column, int32_t row)
    {
        return mCorners[static_cast<size_t>(column + row * kCorners)];
    }
    const Corner& CornerAt(int32_t column, int32_t row) const
    {
        return mCorners[static_cast<size_t>(column + row * kCorners)];
    }
    // Retraces the four corners of cell (column, row) when one is stale.
    void RetraceCellIfStale(int32_t column, int32_t row);
    // The next query stamp: never -1 nor a value an actor still carries.
    int32_t NextStamp();
    // Walks the clamped range and collects.
    bool Collect(const CellRange& range, int32_t typeMask, int32_t stamp, bool visibleOnly);
    void TraceCorner(int32_t column, int32_t row);
    bool ClampCornerSquare(float x, float y, float radius, CellRange& range) const;
    void AddFloorTriangle(FloorTriangle* triangle);
    static int32_t BucketIndex(float c);
    void ApplyAmbient(const EAmbientPolygon* polygon, int32_t bits, bool set);
    bool IsWaterVirtualObject(const EActor* actor) const;
    void FloodFillZero(int32_t column, int32_t row, uint8_t id);

    EScene* mOwner;
    const IRouteVolumeQuery* mVolumeQuery = nullptr;

    // saved (map file and save game)
    std::vector<uint8_t> mAreaIds;
    int32_t mStamp = 0;
    // the highest stamp a save game's actors brought, until the grid's own
    // record comes (KeepLoadedStamp)
    int32_t mLoadedStampTop = 0;
    // derived (rebuilt by the actors and the tracing)
    std::vector<SceneGridCell> mCells;
    std::vector<Corner> mCorners;
    std::vector<int32_t> mAmbientBits;
    std::vector<std::vector<FloorTriangle*>> mBuckets;
    std::map<const EActor*, FloorRecord> mFloorsByActor;
    std::vector<int32_t> mFloodStack;
    // presentation (never saved)
    std::vector<EActor*> mResults;
    uint8_t mBusy = 0;
    kit::Vector mViewPoints[4];
    int32_t mVisMinRow = 0;
    int32_t mVisMinCol = 0;
    int32_t mVisMaxRow = 0;
    int32_t mVisMaxCol = 0;
};

// The grid's ground height for the base library's world queries (the
// scene's grid; 0 without a scene).
void InstallSceneGridHook();
