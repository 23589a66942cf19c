/*
 * Indexes the world's actors by square cell and keeps per-cell state beside them: corner heights
 * and flags, ambient bits and area ids. InsertActor files an actor under the cells its box meets
 * and writes that range into the actor; RemoveActor walks the written range, not the current box,
 * to take it out. The Collect queries empty one shared result array, draw a fresh stamp and mark
 * what they list with it, which keeps an actor spanning several cells from being listed twice.
 * UpdateVisibleArea sets the flags and bounds that the visible-area query and the ambience count
 * read, so both answer for the last view it accepted.
 */
#include "game/world/SceneGrid.h"

#include "game/map/ELiquid.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/world/EActor.h"
#include "game/world/EAmbientPolygon.h"
#include "game/world/MapRecordIO.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{

// Well outside the world square: on x and y it is over 49000 units from the nearest corner of the
// world, far beyond the 128 units that make UpdateVisibleArea rebuild.
const kit::Vector kFarAway(-65500.0f, 65500.0f, -65500.0f, 1.0f);

// Highest z among the polygon's points. A polygon without points gives -1.0e30, the same value as
// kNoHeight.
float PolygonTop(const EPolygon& polygon)
{
    float top = -1.0e30f;
    for (const EPolygonPoint* point : polygon.GetPoints())
        top = std::max(top, point->z);
    return top;
}

// Objects whose prototype asks for it and every open house stand on floors.
bool HasWalkableFloors(EActor* actor)
{
    if (actor->GetType() == kActorOpenHouse)
        return true;
    if (actor->GetType() != kActorObject)
        return false;
    const auto* object = static_cast<const EGenericObject*>(actor);
    const EPrototype* prototype = object->GetPrototype();
    // The flag alone is not enough: an object without a current terrain type gets no floors,
    // whatever its prototype says.
    return prototype != nullptr && object->GetCurrentTerrainType() != nullptr &&
           (prototype->GetDefaultObjectFlags() & EPrototype::kObjectFlagWalkable) != 0;
}

} // namespace

// Cell arrays hold 256 * 256 = 65536 entries, corner and bucket arrays 257 * 257 = 66049, because
// the last row and column of cells need a closing line of corners. The two strides differ, so an
// index from CellOf must not be used on mCorners.
SceneGrid::SceneGrid(EScene* owner)
    : mOwner(owner), mAreaIds(static_cast<size_t>(kWidth * kWidth), 0),
      mCells(static_cast<size_t>(kWidth * kWidth)), mCorners(static_cast<size_t>(kCorners * kCorners)),
      mAmbientBits(static_cast<size_t>(kWidth * kWidth), 0),
      mBuckets(static_cast<size_t>(kCorners * kCorners))
{
    mFloodStack.reserve(static_cast<size_t>(kWidth * kWidth));
    mResults.reserve(512);
    for (kit::Vector& point : mViewPoints)
        point = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

// The triangles are owned by the unique_ptrs in mFloorsByActor; mBuckets holds plain pointers and
// frees nothing.
SceneGrid::~SceneGrid()
{
    for (auto& entry : mFloorsByActor)
        entry.second.triangles.clear();
}

// Actors are not told: they keep their recorded cell range and stamp. A later RemoveActor then
// finds them in no cell and changes no corner.
void SceneGrid::Clear()
{
    for (auto& cell : mCells)
        cell.clear();
    std::fill(mAmbientBits.begin(), mAmbientBits.end(), 0);
    std::fill(mAreaIds.begin(), mAreaIds.end(), 0);
    mFloodStack.clear();
    // A fresh Corner carries kCornerStale and the height -780, so no height from before survives
    // and readers have to trace again.
    std::fill(mCorners.begin(), mCorners.end(), Corner());
    // The buckets' plain pointers go before the records that own the triangles, so no bucket is
    // left pointing at a freed one.
    for (auto& bucket : mBuckets)
        bucket.clear();
    mFloorsByActor.clear();
    mStamp = 0;
    mLoadedStampTop = 0;
    mVisMinRow = mVisMinCol = mVisMaxRow = mVisMaxCol = 0;
    mBusy = 0;
    mResults.clear();
    // far away, so that the next visible area is always rebuilt
    for (kit::Vector& point : mViewPoints)
        point = kFarAway;
}

// The range is only valid for indexing after ClampRange. A box from x = -20000 to -16000 gives c0
// = -2 and c1 = 3: it reaches into the grid, so the answer is true although c0 is no real column.
// The range is filled in even when the answer is false.
bool SceneGrid::ComputeRange(float x0, float y0, float x1, float y1, CellRange& range)
{
    range.c0 = CellIndex(x0);
    range.r0 = CellIndex(y0);
    range.c1 = CellIndex(x1);
    range.r1 = CellIndex(y1);
    if (range.c0 >= kWidth || range.r0 >= kWidth || range.c1 < 0 || range.r1 < 0)
        return false;
    return true;
}

namespace
{

// Expects a range ComputeRange has accepted. That one starts at 255 or lower and ends at 0 or
// higher, so clamping cannot turn a box that meets the grid into an empty or reversed range.
void ClampRange(int32_t& c0, int32_t& r0, int32_t& c1, int32_t& r1)
{
    c0 = std::max(c0, 0);
    r0 = std::max(r0, 0);
    c1 = std::min(c1, SceneGrid::kWidth - 1);
    r1 = std::min(r1, SceneGrid::kWidth - 1);
}

} // namespace

// Hands out a copy, so a caller may insert or remove actors while walking it.
std::vector<EActor*> SceneGrid::GetCellActors(int32_t column, int32_t row) const
{
    if (column < 0 || row < 0 || column >= kWidth || row >= kWidth)
        return {};
    const SceneGridCell& cell = mCells[static_cast<size_t>(CellOf(column, row))];
    return std::vector<EActor*>(cell.begin(), cell.end());
}

// Expects an actor that is in no cell: push_back does not look for an existing entry, and
// RemoveActor takes out only one per cell. Liquids and virtual objects are filed only under cells
// whose lower corner lies inside their polygon, so a small one between corners is in no cell even
// though its range is recorded.
void SceneGrid::InsertActor(EActor* actor)
{
    if (actor == nullptr)
        return;
    const kit::Vector& lo = actor->GetBoxMin();
    const kit::Vector& hi = actor->GetBoxMax();
    CellRange range{};
    if (!ComputeRange(lo.x, lo.y, hi.x, hi.y, range))
        return;
    ClampRange(range.c0, range.r0, range.c1, range.r1);
    // RemoveActor depends on this record, since the actor's box may have moved by the time it
    // runs. The clamped values are stored, not the raw ones.
    actor->mCellMinX = range.c0;
    actor->mCellMinY = range.r0;
    actor->mCellMaxX = range.c1;
    actor->mCellMaxY = range.r1;

    ELiquid* liquid = EActor::AsLiquid(actor);
    EVirtualObject* area = EActor::AsVirtualObject(actor);
    float top = 0.0f;
    const ETerrainType* terrain = nullptr;
    if (liquid != nullptr)
        top = PolygonTop(liquid->GetPolygon());
    if (area != nullptr)
    {
        top = PolygonTop(area->GetOutline());
        terrain = area->GetTerrainType();
    }
    // Worked out once before the loops, as it is the same for every corner. RemoveActor makes the
    // same test to decide whether to reset secondLayer.
    const bool virtualFloor = terrain != nullptr && terrain->GetValue(kTerrainVirtualFloor) > 0.0f;
    for (int32_t row = range.r0; row <= range.r1; ++row)
    {
        for (int32_t column = range.c0; column <= range.c1; ++column)
        {
            const float x = CornerCoord(column);
            const float y = CornerCoord(row);
            Corner& corner = CornerAt(column, row);
            if (liquid != nullptr)
            {
                if (!liquid->ContainsPoint(x, y))
                    continue;
                // Only ever raises the corner. With top = 30, a ground of -780 becomes 40, while a
                // ground of 50 stays 50.
                if (liquid->GetUpdateHeight())
                    corner.ground = std::max(corner.ground, top + 10.0f);
            }
            else if (area != nullptr)
            {
                if (!area->GetOutline().IsPointInside(x, y))
                    continue;
                if (area->mFootprints)
                    corner.flags |= kCornerMarker1;
                if (area->mSnowEffects)
                    corner.flags |= kCornerMarker2;
                if (virtualFloor)
                {
                    const float t = area->GetHeight();
                    const float d = area->GetOutline().GetDistance(kit::Vector(x, y, 0.0f), true, nullptr);
                    const float D = k7_smooth_Camfloor_dist.GetFloat();
                    // Ramps the second layer up from the outline inwards. With t = 300 and D =
                    // 200, a corner 50 units from the edge gets top + 75, and one 200 or more away
                    // gets top + 300. For a distance of 0 or more, D > d also means D is positive,
                    // so a D of 0 never divides.
                    corner.secondLayer = top + (D > d ? d * t / D : t);
                }
            }
            mCells[static_cast<size_t>(CellOf(column, row))].push_back(actor);
        }
    }
    // An actor of a save game keeps the stamp its record brought (see
    // KeepLoadedStamp); any other starts again from 0.
    if (mOwner != nullptr && mOwner->IsLoadingSaveGame())
        mLoadedStampTop = std::max(mLoadedStampTop, actor->mQueryStamp);
    else
        actor->mQueryStamp = 0;
    // Reached only by actors whose box meets the grid; one outside returned earlier and adds no
    // floor triangles.
    if (HasWalkableFloors(actor))
        AddFloorTriangles(actor);
}

// The answer tells the caller whether to insert again: false means the actor is still filed
// correctly. A null actor counts as removed.
bool SceneGrid::RemoveActor(EActor* actor, bool forced)
{
    if (actor == nullptr)
        return true;
    const int32_t c0 = actor->mCellMinX;
    const int32_t r0 = actor->mCellMinY;
    const int32_t c1 = actor->mCellMaxX;
    const int32_t r1 = actor->mCellMaxY;
    // An actor already taken out carries -1 in all four fields and leaves here, so removing twice
    // does no harm.
    if (c0 >= kWidth || r0 >= kWidth || c1 < 0 || r1 < 0)
        return true;
    if (!forced)
    {
        const kit::Vector& lo = actor->GetBoxMin();
        const kit::Vector& hi = actor->GetBoxMax();
        // Compares raw indices with the clamped ones InsertActor stored. A box hanging over the
        // world's edge, say from x = -16600, gives -1 against a stored 0 and never matches, so
        // such an actor is refiled on each move even within the same cells.
        if (CellIndex(lo.x) == c0 && CellIndex(lo.y) == r0 && CellIndex(hi.x) == c1 && CellIndex(hi.y) == r1)
            return false;
    }
    EVirtualObject* area = EActor::AsVirtualObject(actor);
    const bool isLiquid = actor->GetType() == kActorLiquid;
    const ETerrainType* terrain = area != nullptr ? area->GetTerrainType() : nullptr;
    const bool virtualFloor = terrain != nullptr && terrain->GetValue(kTerrainVirtualFloor) > 0.0f;
    for (int32_t row = std::max(r0, 0); row <= std::min(r1, kWidth - 1); ++row)
    {
        for (int32_t column = std::max(c0, 0); column <= std::min(c1, kWidth - 1); ++column)
        {
            // A cell inside the range may not hold the actor, because InsertActor skips corners
            // outside a polygon. Those corners were not changed by it and must not be reset here.
            if (!mCells[static_cast<size_t>(CellOf(column, row))].Remove(actor))
                continue;
            Corner& corner = CornerAt(column, row);
            if (area != nullptr)
            {
                if (area->mFootprints)
                    corner.flags &= static_cast<uint8_t>(~kCornerMarker1);
                if (area->mSnowEffects)
                    corner.flags &= static_cast<uint8_t>(~kCornerMarker2);
                if (virtualFloor)
                    corner.secondLayer = kNoHeight;
            }
            else if (isLiquid)
            {
                // the traced height comes back in place of the raised one
                corner.flags &= static_cast<uint8_t>(~kCornerStale);
                RetraceCorners(column, row, column, row);
            }
        }
    }
    // Goes by type alone and not by HasWalkableFloors: an object that has lost its terrain type
    // since insertion would fail that test and leave its triangles behind.
    if (actor->GetType() == kActorObject || actor->GetType() == kActorOpenHouse)
        RemoveFloorTriangles(actor);
    // Marks the actor as being in no cell, which the range test at the top of this method
    // recognises.
    actor->mCellMinX = actor->mCellMinY = actor->mCellMaxX = actor->mCellMaxY = -1;
    return true;
}

void SceneGrid::KeepLoadedStamp(EActor* actor, int32_t stamp)
{
    actor->mQueryStamp = stamp;
    // Raised here as well as in InsertActor, so that the stamp of an actor that never reaches a
    // cell is counted too.
    mLoadedStampTop = std::max(mLoadedStampTop, stamp);
}

// If the counter stands at 5 and loaded actors brought stamps up to 900, the next query gets 901.
// Without that jump a query could draw a stamp some actor already carries, and Collect would skip
// that actor as already listed.
int32_t SceneGrid::NextStamp()
{
    // a query while a save game's actors arrive passes every stamp they
    // brought
    if (mLoadedStampTop > mStamp)
        mStamp = mLoadedStampTop;
    // A counter of 2147483645 still hands out 2147483646; the call after that clears the stamps
    // and returns 1. Restarting without clearing would let old stamps match new queries.
    if (mStamp >= INT32_MAX - 1 || mStamp < 0)
    {
        // every actor that can be met forgets its stamp, and counting
        // starts again; -1 (the decals' grouping mark) is never reached
        for (auto& cell : mCells)
        {
            for (EActor* actor : cell)
                actor->mQueryStamp = 0;
        }
        mStamp = 0;
    }
    return ++mStamp;
}

// Appends matching actors row by row, within a cell in the order they came. The answer is whether
// mResults holds anything, so callers must empty it first. The range must be clamped already, as
// the cells are indexed without a check.
bool SceneGrid::Collect(const CellRange& clamped, int32_t typeMask, int32_t stamp, bool visibleOnly)
{
    for (int32_t row = clamped.r0; row <= clamped.r1; ++row)
    {
        for (int32_t column = clamped.c0; column <= clamped.c1; ++column)
        {
            if (visibleOnly && (CornerAt(column, row).flags & kCornerVisible) == 0)
                continue;
            for (EActor* actor : mCells[static_cast<size_t>(CellOf(column, row))])
            {
                // typeMask is a set of type bits, and one shared bit is enough. An actor of
                // another type is passed over without being stamped.
                if (actor->mQueryStamp == stamp || (actor->GetType() & typeMask) == 0)
                    continue;
                // Grows by about half: a full array of 512 goes to 769. The added 1 gives room
                // even when the capacity is 0.
                if (mResults.size() == mResults.capacity())
                    mResults.reserve(1 + mResults.size() * 3 / 2);
                mResults.push_back(actor);
                actor->mQueryStamp = stamp;
            }
        }
    }
    return !mResults.empty();
}

// The array is emptied and a stamp used up before any early return, so a failed query leaves no
// results of the previous one behind.
bool SceneGrid::CollectActorsNearActor(EActor* actor, float margin, int32_t typeMask)
{
    mResults.clear();
    const int32_t stamp = NextStamp();
    if (actor == nullptr)
        return false;
    // the querying actor carries the stamp, so it never lists itself
    actor->mQueryStamp = stamp;
    const kit::Vector& lo = actor->GetBoxMin();
    const kit::Vector& hi = actor->GetBoxMax();
    CellRange range{};
    if (!ComputeRange(lo.x - margin, lo.y - margin, hi.x + margin, hi.y + margin, range))
        return false;
    ClampRange(range.c0, range.r0, range.c1, range.r1);
    return Collect(range, typeMask, stamp, false);
}

// Collects by whole cells of a square, with no distance test. At x = 0 with radius 100 the columns
// are 127 and 128, which span -128 to 128, so a caller needing a true circle must check distances
// itself. z plays no part.
bool SceneGrid::CollectActorsNearPoint(float x, float y, float z, float radius, int32_t typeMask)
{
    (void)z;
    mResults.clear();
    const int32_t stamp = NextStamp();
    CellRange range{};
    if (!ComputeRange(x - radius, y - radius, x + radius, y + radius, range))
        return false;
    ClampRange(range.c0, range.r0, range.c1, range.r1);
    return Collect(range, typeMask, stamp, false);
}

bool SceneGrid::CollectActorsInRect(float x, float y, float width, float height, int32_t typeMask)
{
    mResults.clear();
    const int32_t stamp = NextStamp();
    CellRange range{};
    // The far edge is pulled in by 1 so that a rectangle aligned to cells does not touch the next
    // one: x = -16384 with width 128 ends at -16257, still in column 0.
    if (!ComputeRange(x, y, x + width - 1.0f, y + height - 1.0f, range))
        return false;
    ClampRange(range.c0, range.r0, range.c1, range.r1);
    return Collect(range, typeMask, stamp, false);
}

// The bounds are only the rectangle around the view; the visible flag, tested in Collect, drops
// the cells in its corners that the view does not cover.
bool SceneGrid::CollectActorsInVisibleArea(int32_t typeMask)
{
    mResults.clear();
    const int32_t stamp = NextStamp();
    CellRange range{mVisMinCol, mVisMinRow, mVisMaxCol, mVisMaxRow};
    ClampRange(range.c0, range.r0, range.c1, range.r1);
    return Collect(range, typeMask, stamp, true);
}

// Stops at the first match, so it needs no stamps to avoid duplicates and can be called while the
// results of an earlier query are still being walked.
bool SceneGrid::HasActorNear(float x, float y, float z, float radius, int32_t typeMask) const
{
    (void)z;
    CellRange range{};
    if (!ComputeRange(x - radius, y - radius, x + radius, y + radius, range))
        return false;
    ClampRange(range.c0, range.r0, range.c1, range.r1);
    for (int32_t row = range.r0; row <= range.r1; ++row)
    {
        for (int32_t column = range.c0; column <= range.c1; ++column)
        {
            for (const EActor* actor : mCells[static_cast<size_t>(CellOf(column, row))])
            {
                if ((actor->GetType() & typeMask) != 0)
                    return true;
            }
        }
    }
    return false;
}

// --- visible area ---

bool SceneGrid::UpdateVisibleArea(const kit::Vector& p1, const kit::Vector& p2, const kit::Vector& p3,
                                  const kit::Vector& p4)
{
    // The four points are taken as the corners of the view in order around it, each joined to the
    // next and the last to the first.
    const kit::Vector points[4] = {p1, p2, p3, p4};
    bool moved = false;
    for (int32_t k = 0; k < 4; ++k)
    {
        // Measured from the points of the last rebuild, not of the last call, so slow movement
        // adds up: two steps of 100 units in one direction trigger on the second.
        if ((points[k] - mViewPoints[k]).Length() >= 128.0f)
            moved = true;
    }
    if (!moved)
        return false;
    // The previous rebuild's marks all lie within its bounds, so clearing that rectangle is
    // enough. It has to happen before the bounds are overwritten below, or old marks outside the
    // new rectangle would stay.
    for (int32_t row = std::max(mVisMinRow, 0); row <= std::min(mVisMaxRow, kWidth - 1); ++row)
    {
        for (int32_t column = std::max(mVisMinCol, 0); column <= std::min(mVisMaxCol, kWidth - 1); ++column)
            CornerAt(column, row).flags &= static_cast<uint8_t>(~kCornerVisible);
    }
    for (int32_t k = 0; k < 4; ++k)
        mViewPoints[k] = points[k];

    // Keeps indices within 1 to 254, so that the fill below can step one cell beyond the bounds on
    // each side and still stay within 0 to 255.
    auto clampIndex = [](float value)
    {
        const int32_t index = static_cast<int32_t>(std::floor(value));
        return std::clamp(index, 1, kWidth - 2);
    };
    auto toCells = [](float c) { return (c + kWorldOffset) / static_cast<float>(kCellSize); };
    int32_t minCol = kWidth, minRow = kWidth, maxCol = -1, maxRow = -1;
    for (int32_t k = 0; k < 4; ++k)
    {
        const kit::Vector& v = points[k];
        const kit::Vector& w = points[(k + 1) % 4];
        // Each edge starts one cell lower and ends one cell higher than its points. A corner at x
        // = 0 is cell 128, giving 127 as a start and 129 as an end. Each corner serves as both, so
        // the bounds take in a margin of one cell around the view.
        const int32_t sx = clampIndex(toCells(v.x) - 1.0f);
        const int32_t sy = clampIndex(toCells(v.y) - 1.0f);
        const int32_t ex = clampIndex(toCells(w.x) + 1.0f);
        const int32_t ey = clampIndex(toCells(w.y) + 1.0f);
        minCol = std::min(minCol, sx);
        minRow = std::min(minRow, sy);
        maxCol = std::max(maxCol, ex);
        maxRow = std::max(maxRow, ey);
        // Bresenham from the start cell to the end cell
        int32_t x = sx;
        int32_t y = sy;
        const int32_t dx = std::abs(ex - sx);
        const int32_t dy = -std::abs(ey - sy);
        const int32_t stepX = sx < ex ? 1 : -1;
        const int32_t stepY = sy < ey ? 1 : -1;
        int32_t error = dx + dy;
        for (;;)
        {
            CornerAt(x, y).flags |= kCornerVisible;
            if (x == ex && y == ey)
                break;
            // Read once so that both tests use the same error and a step can go diagonally. For 3
            // columns and 1 row the marked cells are (0,0), (1,0), (2,1) and (3,1).
            const int32_t twice = 2 * error;
            if (twice >= dy)
            {
                error += dy;
                x += stepX;
            }
            if (twice <= dx)
            {
                error += dx;
                y += stepY;
            }
        }
    }
    mVisMinCol = minCol;
    mVisMinRow = minRow;
    mVisMaxCol = maxCol;
    mVisMaxRow = maxRow;

    // fill between the outline's runs, row by row
    for (int32_t row = mVisMinRow - 1; row <= mVisMaxRow + 1; ++row)
    {
        auto marked = [&](int32_t column) { return (CornerAt(column, row).flags & kCornerVisible) != 0; };
        int32_t column = mVisMinCol - 1;
        const int32_t last = mVisMaxCol + 1;
        while (column <= last)
        {
            if (!marked(column))
            {
                ++column;
                continue;
            }
            while (column <= last && marked(column))
                ++column;
            // With columns 10 and 14 marked in a row, the gap 11 to 13 is filled. The scan then
            // stands on 14 and goes on from there.
            const int32_t gapStart = column;
            while (column <= last && !marked(column))
                ++column;
            // a gap that no marked cell closes lies outside the outline
            if (column <= last)
            {
                for (int32_t fill = gapStart; fill < column; ++fill)
                    CornerAt(fill, row).flags |= kCornerVisible;
            }
        }
    }
    return true;
}

// UpdateVisibleArea marks only indices 1 to 254, so a point off the grid, clamped to 0 or 255,
// finds no mark of its making.
bool SceneGrid::IsCellVisible(const kit::Vector& point) const
{
    const int32_t column = std::clamp(CellIndex(point.x), 0, kWidth - 1);
    const int32_t row = std::clamp(CellIndex(point.y), 0, kWidth - 1);
    return (CornerAt(column, row).flags & kCornerVisible) != 0;
}

// --- ambient bits ---

void SceneGrid::ClearAmbientBits()
{
    std::fill(mAmbientBits.begin(), mAmbientBits.end(), 0);
}

// Touches the cells whose lower corner lies inside the outline. With a cell at 5, setting bits 2
// gives 7 and clearing them gives 5 again; other bits are left alone.
void SceneGrid::ApplyAmbient(const EAmbientPolygon* polygon, int32_t bits, bool set)
{
    if (polygon == nullptr)
        return;
    const EPolygon& outline = polygon->GetPolygon();
    const kit::Vector& lo = outline.GetBoundsMin();
    const kit::Vector& hi = outline.GetBoundsMax();
    CellRange range{};
    if (outline.GetPointCount() == 0 || !ComputeRange(lo.x, lo.y, hi.x, hi.y, range))
        return;
    ClampRange(range.c0, range.r0, range.c1, range.r1);
    for (int32_t row = range.r0; row <= range.r1; ++row)
    {
        for (int32_t column = range.c0; column <= range.c1; ++column)
        {
            if (!outline.IsPointInside(CornerCoord(column), CornerCoord(row)))
                continue;
            int32_t& cell = mAmbientBits[static_cast<size_t>(CellOf(column, row))];
            cell = set ? (cell | bits) : (cell & ~bits);
        }
    }
}

void SceneGrid::AddAmbientPolygon(const EAmbientPolygon* polygon, int32_t bits)
{
    ApplyAmbient(polygon, bits, true);
}

void SceneGrid::RemoveAmbientPolygon(const EAmbientPolygon* polygon, int32_t bits)
{
    ApplyAmbient(polygon, bits, false);
}

int32_t SceneGrid::GetAmbientBits(int32_t column, int32_t row) const
{
    if (column < 0 || row < 0 || column >= kWidth || row >= kWidth)
        return 0;
    return mAmbientBits[static_cast<size_t>(CellOf(column, row))];
}

// All totals count visible cells, not sounds or objects: a cell adds at most 1 to each counter.
bool SceneGrid::CountVisibleAmbience(int32_t* counters, int32_t ignored, int32_t* visible,
                                     int32_t* burning) const
{
    (void)ignored;
    *visible = 0;
    *burning = 0;
    for (int32_t k = 0; k < 32; ++k)
        counters[k] = 0;
    for (int32_t row = std::max(mVisMinRow, 0); row <= std::min(mVisMaxRow, kWidth - 1); ++row)
    {
        for (int32_t column = std::max(mVisMinCol, 0); column <= std::min(mVisMaxCol, kWidth - 1); ++column)
        {
            if ((CornerAt(column, row).flags & kCornerVisible) == 0)
                continue;
            ++*visible;
            for (const EActor* actor : mCells[static_cast<size_t>(CellOf(column, row))])
            {
                if (actor->GetType() == kActorFireObject && actor->IsBurning())
                {
                    ++*burning;
                    // One burning object is enough for the cell. A fire filed under two visible
                    // cells still counts twice, once for each.
                    break;
                }
            }
            // Unsigned, so that testing bit 31 with a shift is well defined.
            const auto bits = static_cast<uint32_t>(mAmbientBits[static_cast<size_t>(CellOf(column, row))]);
            for (int32_t k = 0; k < 32; ++k)
            {
                if ((bits & (1u << k)) != 0)
                    ++counters[k];
            }
        }
    }
    return true;
}

// --- records ---

bool SceneGrid::WriteMapData(BLFile* file)
{
    if (file == nullptr)
        return false;
    // The record is version, width and 65536 area bytes, in the order ReadMapData expects. Each
    // write is tried even after one fails, and a single failure makes the answer false.
    bool written = maprecord::WriteInt(file, kSceneGridMapVersion);
    written &= maprecord::WriteInt(file, kWidth);
    written &= file->Write(mAreaIds.data(), kWidth * kWidth) == kWidth * kWidth;
    return written;
}

bool SceneGrid::ReadMapData(BLFile* file)
{
    if (file == nullptr)
        return false;
    int32_t version = 0;
    int32_t width = 0;
    if (!maprecord::ReadInt(file, version))
        return false;
    // Only newer versions are refused; older ones are read with this same layout.
    if (version > kSceneGridMapVersion)
    {
        ConsolePrintf("?Invalid grid version.");
        return false;
    }
    if (!maprecord::ReadInt(file, width))
        return false;
    if (width != kWidth)
    {
        ConsolePrintf("?Invalid grid size.");
        return false;
    }
    // read aside first: a short file keeps the area map that was there
    std::vector<uint8_t> areas(static_cast<size_t>(kWidth * kWidth));
    if (file->Read(areas.data(), kWidth * kWidth) != kWidth * kWidth)
        return false;
    mAreaIds.swap(areas);
    return true;
}

bool SceneGrid::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // SerializeFrom reads the same order: width, area bytes, stamp. The stamp is saved because the
    // actors' own stamps mean something only next to the counter that gave them out.
    bool written = archive->WriteInt(kWidth) > 0;
    written &= archive->WriteBlock(mAreaIds.data(), kWidth * kWidth) > 0;
    written &= archive->WriteInt(mStamp) > 0;
    return written;
}

// Everything is read into locals before a member changes, so a failure at any point leaves the
// area map and the counter as they were.
bool SceneGrid::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    int32_t width = 0;
    if (archive->ReadInt(&width) <= 0)
        return false;
    if (width != kWidth)
    {
        ConsolePrintf("?Invalid grid size: %i", width);
        return false;
    }
    std::vector<uint8_t> areas(static_cast<size_t>(kWidth * kWidth));
    if (archive->ReadBlock(areas.data(), kWidth * kWidth) != kWidth * kWidth)
        return false;
    int32_t stamp = 0;
    if (archive->ReadInt(&stamp) <= 0)
        return false;
    mAreaIds.swap(areas);
    mStamp = stamp < 0 ? 0 : stamp;
    mLoadedStampTop = 0;
    // the stamps the actors carry stay where the counter has passed them;
    // one it would hand out again must not match a later query
    for (auto& cell : mCells)
    {
        for (EActor* actor : cell)
        {
            // With a restored counter of 900, an actor at 950 is reset, since the counter would
            // get there later. One at 900 keeps its stamp, as the next query draws 901.
            if (actor->mQueryStamp > mStamp)
                actor->mQueryStamp = 0;
        }
    }
    return true;
}

void InstallSceneGridHook()
{
    // The lambda captures nothing and looks the scene up on each call, so the hook can be
    // installed before a scene exists and follows whichever one is current.
    GetWorldHooks().gridGroundHeight = [](float x, float y, float z)
    {
        EScene* scene = EScene::GetInstance();
        return scene != nullptr ? scene->GetGrid().GetGroundHeight(kit::Vector(x, y, z)) : 0.0f;
    };
}
