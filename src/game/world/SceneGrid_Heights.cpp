// The scene grid's height layers: traced corner heights, the second layer,
// water marks and the floor triangles of walkable objects.

#include "game/map/EVirtualObject.h"
#include "game/objects/EGenericObject.h"
#include "game/world/EActor.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Drops a line from far above to far below the corner, so the ground height is that of the first
// thing hit from the top. A miss stores height 0.
void SceneGrid::TraceCorner(int32_t column, int32_t row)
{
    Corner& corner = CornerAt(column, row);
    const float x = CornerCoord(column);
    const float y = CornerCoord(row);
    // a line that hits nothing leaves point and normal at zero
    BLTraceHit hit;
    hit.point = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    hit.normal = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    TraceWorldLine(kit::Vector(x, y, 32000.0f), kit::Vector(x, y, -32000.0f), kBLTracePhysics, &hit, -1,
                   nullptr);
    kit::Vector normal = hit.normal;
    normal.Normalize();
    normal.w = 1.0f;
    corner.normal = normal;
    corner.ground = hit.point.z;
    // Clears the stale bit alone; the water mark shares this byte and has to survive a retrace.
    corner.flags &= static_cast<uint8_t>(~kCornerStale);
}

// Covers the last corner row and column too, which RetraceCorners leaves out.
void SceneGrid::RetraceAll()
{
    for (int32_t row = 0; row < kCorners; ++row)
    {
        for (int32_t column = 0; column < kCorners; ++column)
            TraceCorner(column, row);
    }
}

// The bounds are inclusive and may reach over the grid's edge, where they are clamped. False means
// that the rectangle misses the grid altogether and nothing was traced.
bool SceneGrid::RetraceCorners(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow)
{
    if (firstColumn >= kWidth || firstRow >= kWidth || lastColumn < 0 || lastRow < 0)
        return false;
    firstColumn = std::max(firstColumn, 0);
    firstRow = std::max(firstRow, 0);
    lastColumn = std::min(lastColumn, kWidth - 1);
    lastRow = std::min(lastRow, kWidth - 1);
    for (int32_t row = firstRow; row <= lastRow; ++row)
    {
        for (int32_t column = firstColumn; column <= lastColumn; ++column)
            TraceCorner(column, row);
    }
    return true;
}

// Turns a square around a point into inclusive corner indices. The range may be used only when
// this returns true.
bool SceneGrid::ClampCornerSquare(float x, float y, float radius, CellRange& range) const
{
    if (!ComputeRange(x - radius, y - radius, x + radius, y + radius, range))
        return false;
    range.c0 = std::max(range.c0, 0);
    range.r0 = std::max(range.r0, 0);
    range.c1 = std::min(range.c1, kWidth - 1);
    range.r1 = std::min(range.r1, kWidth - 1);
    return true;
}

// Traces at once, where MarkStale leaves the work to a later height query. The height z plays no
// part, since each trace spans the same full column.
bool SceneGrid::RetraceSquare(float x, float y, float z, float radius)
{
    (void)z;
    CellRange range{};
    if (!ClampCornerSquare(x, y, radius, range))
        return false;
    return RetraceCorners(range.c0, range.r0, range.c1, range.r1);
}

// Cheap way to announce a change: the tracing waits until GetTerrainHeight, GetSecondLayerHeight
// or GetCornerRecord next reads a cell with a marked corner. The clamped range is the one
// RetraceCorners can reach, so each mark set here can be cleared again.
bool SceneGrid::MarkStale(float x, float y, float z, float radius)
{
    (void)z;
    CellRange range{};
    if (!ClampCornerSquare(x, y, radius, range))
        return false;
    for (int32_t row = range.r0; row <= range.r1; ++row)
    {
        for (int32_t column = range.c0; column <= range.c1; ++column)
            CornerAt(column, row).flags |= kCornerStale;
    }
    return true;
}

namespace
{

// Cell and fractions of a point; false outside the grid.
bool Locate(float x, float y, int32_t& c, int32_t& d, float& fu, float& fv)
{
    const float u = (x + SceneGrid::kWorldOffset) / static_cast<float>(SceneGrid::kCellSize);
    const float v = (y + SceneGrid::kWorldOffset) / static_cast<float>(SceneGrid::kCellSize);
    c = SceneGrid::ClampToIndex(u);
    d = SceneGrid::ClampToIndex(v);
    // Indices stop at kWidth - 1, so the corners at c + 1 and d + 1 that callers read still exist.
    if (c >= SceneGrid::kWidth || d >= SceneGrid::kWidth || c < 0 || d < 0)
        return false;
    fu = u - static_cast<float>(c);
    fv = v - static_cast<float>(d);
    return true;
}

// The height at fractions fu, fv of cell (c, d) between its corners' heights
// h(column, row).
template <typename Height>
float Bilinear(int32_t c, int32_t d, float fu, float fv, Height h)
{
    // Blends along x on both rows, then between the rows. With heights 0 and 10 on row d, 20 and
    // 30 on row d + 1, fu = 0.25 and fv = 0.5, the rows give 2.5 and 22.5 and the result is 12.5.
    return (fu * h(c + 1, d) + (1.0f - fu) * h(c, d)) * (1.0f - fv) +
           fv * (fu * h(c + 1, d + 1) + (1.0f - fu) * h(c, d + 1));
}

} // namespace

// One stale corner is enough to retrace all four, because the height inside the cell depends on
// each of them. The caller passes a cell index, not a corner index, as column + 1 and row + 1 are
// read too.
void SceneGrid::RetraceCellIfStale(int32_t column, int32_t row)
{
    if (((CornerAt(column, row).flags | CornerAt(column + 1, row).flags | CornerAt(column, row + 1).flags |
          CornerAt(column + 1, row + 1).flags) &
         kCornerStale) != 0)
        RetraceCorners(column, row, column + 1, row + 1);
}

// Not const, since a stale cell is retraced on the way. Points off the grid get kOutsideHeight.
float SceneGrid::GetTerrainHeight(float x, float y)
{
    int32_t c = 0, d = 0;
    float fu = 0.0f, fv = 0.0f;
    if (!Locate(x, y, c, d, fu, fv))
        return kOutsideHeight;
    // the cell's four corners by pointer: this row's two and the next row's
    const Corner* low = &CornerAt(c, d);
    // Corners are stored row after row, kCorners to a row, so this is the corner at (c, d + 1).
    // Both pointers stay valid through the retrace, which writes the corners in place.
    const Corner* high = low + kCorners;
    if (((low[0].flags | low[1].flags | high[0].flags | high[1].flags) & kCornerStale) != 0)
        RetraceCorners(c, d, c + 1, d + 1);
    auto h = [low, high, c, d](int32_t a, int32_t b) { return (b == d ? low : high)[a - c].ground; };
    return Bilinear(c, d, fu, fv, h);
}

float SceneGrid::GetSecondLayerHeight(float x, float y)
{
    int32_t c = 0, d = 0;
    float fu = 0.0f, fv = 0.0f;
    if (!Locate(x, y, c, d, fu, fv))
        return kOutsideHeight;
    RetraceCellIfStale(c, d);
    auto h = [&](int32_t a, int32_t b)
    {
        // The higher layer is chosen at each corner before blending, so a second layer below the
        // ground cannot pull the height down.
        const Corner& corner = CornerAt(a, b);
        return std::max(corner.ground, corner.secondLayer);
    };
    return Bilinear(c, d, fu, fv, h);
}

float SceneGrid::GetSurfaceHeight(const kit::Vector& point)
{
    return std::max(GetTerrainHeight(point.x, point.y), GetSecondLayerHeight(point.x, point.y));
}

// Floors above point.z are ignored by GetFloorHeight, so the result depends on the height asked
// from: a point under an upper floor gets what lies beneath it. The terrain has no such limit and
// may come out above the point.
float SceneGrid::GetGroundHeight(const kit::Vector& point)
{
    return std::max(GetTerrainHeight(point.x, point.y), GetFloorHeight(point));
}

// Returns the corner at the cell's low column and row, not the nearest one. Inside the grid the
// reference points at the live record, so a later retrace shows through it; outside, it is a
// shared default with no flags set.
const SceneGrid::Corner& SceneGrid::GetCornerRecord(float x, float y)
{
    static const Corner kDefault = []
    {
        Corner corner;
        corner.flags = 0;
        return corner;
    }();
    int32_t c = 0, d = 0;
    float fu = 0.0f, fv = 0.0f;
    if (!Locate(x, y, c, d, fu, fv))
        return kDefault;
    RetraceCellIfStale(c, d);
    return CornerAt(c, d);
}

// Being const, this does not retrace, so kCornerStale may be among the flags returned.
uint8_t SceneGrid::GetCornerFlags(float x, float y) const
{
    int32_t c = 0, d = 0;
    float fu = 0.0f, fv = 0.0f;
    if (!Locate(x, y, c, d, fu, fv))
        return 0;
    return CornerAt(c, d).flags;
}

// Gives upper bounds for the slope along x and y over the rectangle and, when normals is set, for
// the tilt of the corner normals. It cannot retrace, so a stale corner or a height that is not
// finite makes it fail. On false, out is untouched.
bool SceneGrid::GetSlopeBound(float minX, float minY, float maxX, float maxY, bool normals,
                              SlopeBound& out) const
{
    // The height is bilinear in each cell, so its change along x inside a
    // cell lies between those of the cell's lower and upper edges; one unit
    // inside the grid's border keeps the rounding of a point's cell lookup
    // off the heights outside it.
    const float low = -kWorldOffset + 1.0f;
    const float high = kWorldOffset - 1.0f;
    // Written as a negated conjunction so that a coordinate that is not a number fails as well.
    if (!(minX >= low && minY >= low && maxX <= high && maxY <= high && minX <= maxX && minY <= maxY))
        return false;
    const int32_t c0 = CellIndex(minX);
    const int32_t r0 = CellIndex(minY);
    const int32_t c1 = CellIndex(maxX);
    const int32_t r1 = CellIndex(maxY);
    float stepX = 0.0f;
    float stepY = 0.0f;
    float normalTan = 0.0f;
    const auto usable = [](const Corner& corner)
    { return (corner.flags & kCornerStale) == 0 && std::isfinite(corner.ground); };
    // Row by row from a pointer into it, the last column and the last row
    // (which have no corner after them) apart; the same steps in the same
    // order as a corner-by-corner walk.
    const int32_t last = c1 + 1 - c0;
    for (int32_t row = r0; row <= r1 + 1; ++row)
    {
        const Corner* line = &CornerAt(c0, row);
        if (row <= r1)
        {
            const Corner* below = line + kCorners;
            for (int32_t i = 0; i < last; ++i)
            {
                const Corner& corner = line[i];
                if (!usable(corner))
                    return false;
                // The neighbours read here may not have been checked yet. Their own turn comes
                // later in the walk, and a bad one then returns false before the steps reach out.
                stepX = std::max(stepX, std::fabs(line[i + 1].ground - corner.ground));
                stepY = std::max(stepY, std::fabs(below[i].ground - corner.ground));
                if (normals)
                {
                    const kit::Vector& n = corner.normal;
                    // The tangent of the angle from the vertical is the horizontal length over z:
                    // a normal of (0.6, 0, 0.8) gives 0.75. The corners looked at are the low ones
                    // of each cell, the same that GetCornerRecord hands out for points in the
                    // rectangle.
                    const float side = std::sqrt(n.x * n.x + n.y * n.y);
                    // a normal of no number or pointing nowhere gives an infinity
                    normalTan = n.z > 0.0f && side == side ? std::max(normalTan, side / n.z)
                                                           : std::numeric_limits<float>::infinity();
                }
            }
            if (!usable(line[last]))
                return false;
            // The last column has no step along x within the rectangle, but its step along y still
            // bounds the rightmost cells.
            stepY = std::max(stepY, std::fabs(below[last].ground - line[last].ground));
        }
        else
        {
            for (int32_t i = 0; i < last; ++i)
            {
                if (!usable(line[i]))
                    return false;
                // The row after the last cells closes them from above, so just its steps along x
                // are needed.
                stepX = std::max(stepX, std::fabs(line[i + 1].ground - line[i].ground));
            }
            if (!usable(line[last]))
                return false;
        }
    }
    constexpr float kPerUnit = 1.0f / static_cast<float>(kCellSize);
    out.alongX = stepX * kPerUnit;
    out.alongY = stepY * kPerUnit;
    out.normalTan = normalTan;
    return true;
}

// Accepts the last corner row and column as well, unlike the lookups by coordinate. The record may
// be stale.
const SceneGrid::Corner* SceneGrid::GetCorner(int32_t column, int32_t row) const
{
    if (column < 0 || row < 0 || column >= kCorners || row >= kCorners)
        return nullptr;
    return &CornerAt(column, row);
}

// --- water ---

bool SceneGrid::IsWaterVirtualObject(const EActor* actor) const
{
    // The type check has to come before the cast below.
    if (actor == nullptr || actor->GetType() != kActorVirtualObject)
        return false;
    return static_cast<const EVirtualObject*>(actor)->IsWater();
}

// Sets marks but clears none, so after a water area has gone or moved RebuildWater is the one to
// call. A corner is tested against the actors listed in the cell with the same column and row.
void SceneGrid::MarkWater()
{
    for (int32_t row = 0; row < kWidth; ++row)
    {
        for (int32_t column = 0; column < kWidth; ++column)
        {
            for (const EActor* actor : mCells[static_cast<size_t>(CellOf(column, row))])
            {
                if (!IsWaterVirtualObject(actor))
                    continue;
                const auto* area = static_cast<const EVirtualObject*>(actor);
                if (area->GetOutline().IsPointInside(CornerCoord(column), CornerCoord(row)))
                    CornerAt(column, row).flags |= kCornerWater;
            }
        }
    }
}

void SceneGrid::RebuildWater()
{
    for (Corner& corner : mCorners)
        corner.flags &= static_cast<uint8_t>(~kCornerWater);
    MarkWater();
}

// Returns 0 for no water, 1 when all cells are marked and 2 when it is undecided. One wet cell out
// of four gives 2, and so does a cell that lists more than one actor, even if none of them is
// water.
int32_t SceneGrid::GetWaterCoverage(float x, float y, float radius) const
{
    // Indices are clamped, so a square off the grid is judged by the cells at the edge. Keeping c1
    // and r1 at or above c0 and r0 leaves at least one cell to count, even with a negative radius.
    const int32_t c0 = std::clamp(CellIndex(x - radius), 0, kWidth - 1);
    const int32_t r0 = std::clamp(CellIndex(y - radius), 0, kWidth - 1);
    const int32_t c1 = std::max(std::clamp(CellIndex(x + radius), 0, kWidth - 1), c0);
    const int32_t r1 = std::max(std::clamp(CellIndex(y + radius), 0, kWidth - 1), r0);
    int32_t cells = 0;
    int32_t water = 0;
    for (int32_t row = r0; row <= r1; ++row)
    {
        for (int32_t column = c0; column <= c1; ++column)
        {
            ++cells;
            if ((CornerAt(column, row).flags & kCornerWater) != 0)
                ++water;
            if (mCells[static_cast<size_t>(CellOf(column, row))].size() > 1)
                return 2;
        }
    }
    if (water == 0)
        return 0;
    return water == cells ? 1 : 2;
}

bool SceneGrid::IsInWater(float x, float y, float z, bool ignoreHeight)
{
    // Cheap way out: with radius 0 this looks at the point's own cell. Answers 1 and 2 both go on
    // to the exact outline test.
    if (GetWaterCoverage(x, y, 0.0f) == 0)
        return false;
    if (!CollectActorsNearPoint(x, y, z, 1.0f, kActorVirtualObject))
        return false;
    // mBusy stands at 1 while the shared mResults list is walked. A hit leaves the loop by break
    // instead of returning, so that the reset below is reached.
    mBusy = 1;
    bool inside = false;
    for (EActor* actor : mResults)
    {
        if (!IsWaterVirtualObject(actor))
            continue;
        const auto* area = static_cast<const EVirtualObject*>(actor);
        if (area->GetOutline().GetPointCount() == 0 || !area->GetOutline().IsPointInside(x, y))
            continue;
        // The height bounds are exclusive: a point exactly on the top or bottom of the area's box
        // is not inside.
        if (ignoreHeight || (z > area->GetBoxMin().z && z < area->GetBoxMax().z))
        {
            inside = true;
            break;
        }
    }
    mBusy = 0;
    return inside;
}

// --- floors ---

int32_t SceneGrid::BucketIndex(float c)
{
    // The negated test also sends a value that is not a number to bucket 0. Both range checks come
    // before the conversion to int, which is undefined for floats that do not fit.
    if (!(c > -16384.0f))
        return 0;
    if (c >= 16384.0f)
        return kWidth;
    // Shifting by 7 divides by 128: c = 100 gives 16484 >> 7 = 128, and c = -16000 gives 384 >> 7
    // = 3. Triangles and query points go through the same mapping, which does not decrease as c
    // grows, so a point within a triangle's extent lands in one of its buckets.
    const int32_t index = (static_cast<int32_t>(c) + 16384) >> 7;
    return std::clamp(index, 0, kWidth);
}

// Enters the triangle in each bucket that its bounding rectangle touches, so a query has to read a
// single bucket. Buckets hold plain pointers; the triangle belongs to its FloorRecord and must
// outlive these entries.
void SceneGrid::AddFloorTriangle(FloorTriangle* triangle)
{
    float x0 = triangle->p[0].x, x1 = x0, y0 = triangle->p[0].y, y1 = y0;
    for (const kit::Vector& p : triangle->p)
    {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    for (int32_t row = BucketIndex(y0); row <= BucketIndex(y1); ++row)
    {
        for (int32_t column = BucketIndex(x0); column <= BucketIndex(x1); ++column)
        {
            auto& bucket = mBuckets[static_cast<size_t>(column + row * kCorners)];
            // Grows by about half: capacities asked for run 1, 2, 4, 7 when each request is met
            // exactly.
            if (bucket.size() == bucket.capacity())
                bucket.reserve(1 + bucket.size() * 3 / 2);
            bucket.push_back(triangle);
        }
    }
}

// An actor already recorded is skipped, so after it moves or changes its model
// RemoveFloorTriangles has to run first. An actor without usable triangles still gets an empty
// record, which keeps it from being examined again.
void SceneGrid::AddFloorTriangles(EActor* actor)
{
    if (actor == nullptr || mFloorsByActor.count(actor) != 0)
        return;
    FloorRecord record;
    const EGenericObject* object = (actor->GetType() == kActorObject || actor->GetType() == kActorOpenHouse)
                                       ? static_cast<const EGenericObject*>(actor)
                                       : nullptr;
    const kit::Entity* entity = object != nullptr ? object->GetEntity() : nullptr;
    const kit::Model* model = entity != nullptr ? entity->GetModel() : nullptr;
    if (model != nullptr)
    {
        const kit::Matrix3& rotation = entity->GetRotationMatrix();
        const kit::Vector& position = entity->GetPosition();
        for (int32_t index = 0; index < model->GetTriangleCount(); ++index)
        {
            kit::Vector p[3];
            if (!model->GetTriangle(index, p[0], p[1], p[2]))
                continue;
            // The slope is judged in the model's own coordinates, before rotation. A limit of 0.8
            // admits faces up to about 37 degrees from level; faces that point down fail, and so
            // does a normal that is not a number.
            kit::Vector normal = (p[1] - p[0]).Cross(p[2] - p[0]);
            normal.Normalize();
            if (!(normal.z > 0.8f))
                continue;
            auto triangle = std::make_unique<FloorTriangle>();
            kit::Vector world[3];
            for (int32_t k = 0; k < 3; ++k)
                world[k] = rotation * p[k] + position;
            // each corner pushed outward, away from the other two
            for (int32_t k = 0; k < 3; ++k)
            {
                const kit::Vector& a = world[(k + 1) % 3];
                const kit::Vector& b = world[(k + 2) % 3];
                // The sum of two unit vectors, so a sharper corner moves further: at a right angle
                // its length is about 1.41 and the corner shifts by about 3.5 units, at 60 degrees
                // by about 4.3. Neighbouring triangles then overlap, which leaves no gap along a
                // shared edge.
                const kit::Vector out = (world[k] - a).Normalized() + (world[k] - b).Normalized();
                triangle->p[k] = world[k] + out * 2.5f;
                triangle->p[k].w = 1.0f;
            }
            record.triangles.push_back(std::move(triangle));
        }
    }
    // The record is stored before its triangles enter the buckets. Each triangle is a separate
    // allocation, so moving the record does not change the addresses that the buckets keep.
    FloorRecord& stored = mFloorsByActor[actor];
    stored = std::move(record);
    for (auto& triangle : stored.triangles)
        AddFloorTriangle(triangle.get());
}

// Takes the pointers out of the buckets before the record is erased, because erasing frees the
// triangles. An actor without a record is ignored.
void SceneGrid::RemoveFloorTriangles(EActor* actor)
{
    auto found = mFloorsByActor.find(actor);
    if (found == mFloorsByActor.end())
        return;
    for (auto& triangle : found->second.triangles)
    {
        for (auto& bucket : mBuckets)
        {
            if (bucket.empty())
                continue;
            // AddFloorTriangle enters a triangle at most once per bucket, so removing the first
            // match is enough.
            auto at = std::find(bucket.begin(), bucket.end(), triangle.get());
            if (at != bucket.end())
                bucket.erase(at);
        }
    }
    mFloorsByActor.erase(found);
}

// Tells an actor that was never added, -1, from one that was added but has no floor, 0.
int32_t SceneGrid::GetFloorTriangleCount(const EActor* actor) const
{
    auto found = mFloorsByActor.find(actor);
    return found != mFloorsByActor.end() ? static_cast<int32_t>(found->second.triangles.size()) : -1;
}

// Finds the highest floor at or below the point, or kNoHeight if there is none.
float SceneGrid::GetFloorHeight(const kit::Vector& point) const
{
    const auto& bucket =
        mBuckets[static_cast<size_t>(BucketIndex(point.x) + BucketIndex(point.y) * kCorners)];
    float best = kNoHeight;
    for (const FloorTriangle* triangle : bucket)
    {
        const kit::Vector& p0 = triangle->p[0];
        const kit::Vector& p1 = triangle->p[1];
        const kit::Vector& p2 = triangle->p[2];
        bool below = false;
        for (const kit::Vector& p : triangle->p)
        {
            // Cheap filter ahead of the exact test: some corner must lie at or below the point and
            // above the best height so far.
            if (p.z <= point.z && p.z > best)
                below = true;
        }
        if (!below)
            continue;
        bool inside = true;
        for (int32_t k = 0; k < 3 && inside; ++k)
        {
            const kit::Vector& a = triangle->p[k];
            const kit::Vector& b = triangle->p[(k + 1) % 3];
            // The point has to be on the left of each edge or on it, which holds for triangles
            // that run counterclockwise seen from above. For the edge (0, 0) to (10, 0) and the
            // point (5, 2) the value is 20, so it passes.
            inside = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x) >= 0.0f;
        }
        if (!inside)
            continue;
        const float denominator = (p1.y - p0.y) * (p2.x - p0.x) - (p1.x - p0.x) * (p2.y - p0.y);
        // Zero means that the triangle has no area seen from above, and the division below would
        // fail.
        if (denominator == 0.0f)
            continue;
        // Solves point = p0 + s * (p1 - p0) + t * (p2 - p0) in x and y. With corners (0, 0), (10,
        // 0), (0, 10) and the point (2, 3), t is -30 / -100 = 0.3 and s is 0.2; corner heights 0,
        // 10 and 20 then give h = 8.
        const float t = ((p1.y - p0.y) * (point.x - p0.x) - (p1.x - p0.x) * (point.y - p0.y)) / denominator;
        float s = 0.0f;
        // If p1 and p0 share x, they must differ in y, or the denominator would have been zero, so
        // one of the two divisions is possible.
        if (p1.x != p0.x)
            s = (point.x - p0.x - t * (p2.x - p0.x)) / (p1.x - p0.x);
        else
            s = (point.y - p0.y - t * (p2.y - p0.y)) / (p1.y - p0.y);
        const float h = p0.z + s * (p1.z - p0.z) + t * (p2.z - p0.z);
        if (h <= point.z && h > best)
            best = h;
    }
    return best;
}

// Draws the stored heights without retracing, so stale corners appear at their old height. The
// floor outlines show the corners after the outward push.
void SceneGrid::DrawDebug() const
{
    const auto& draw = GetWorldHooks().drawLine3D;
    if (!draw)
        return;
    for (int32_t row = 0; row < kWidth; ++row)
    {
        for (int32_t column = 0; column < kWidth; ++column)
        {
            const float x = CornerCoord(column);
            const float y = CornerCoord(row);
            // 0xFFFF00FF
            draw(kit::Vector(x, y, -800.0f), kit::Vector(x, y, CornerAt(column, row).ground), 0xFF, 0x00,
                 0xFF, 0xFF, 2.0f);
        }
    }
    for (const auto& entry : mFloorsByActor)
    {
        for (const auto& triangle : entry.second.triangles)
        {
            for (int32_t k = 0; k < 3; ++k)
                draw(triangle->p[k], triangle->p[(k + 1) % 3], 0x00, 0xFF, 0xFF, 0xFF, 2.0f);
        }
    }
}
