// The ground-following mesh of a detail polygon: the grid triangulation
// that cuts any outline along the 128-unit world grid (so that every
// triangle is small enough to follow the terrain) and merges runs of flat
// full cells into long quads, the area and path meshes built on it, and the
// upload into the mesh buffer.

#include "game/world/EDetailPolygon.h"

#include "game/controller/Game.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitVisibilityObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

constexpr float kCell = EDetailPolygon::kCellSize;
// Fills runHeight while no run is open. The value is compared or emitted only after runOpen has
// been found true, so it needs no meaning as a height.
constexpr float kNoRun = 1e-30f;
const kit::Vector kUp(0.0f, 0.0f, 1.0f);

// The first cell coordinate of a minimum: trunc(c / 128), less 1 for a
// negative c, times 128.
float FirstCell(float c)
{
    const auto cells = static_cast<int32_t>(c / kCell);
    // The cast truncates towards zero, so a negative coordinate needs the extra step down: -100
    // gives cell 0, less 1, and the walk starts at -128. An exact negative multiple starts one
    // cell early, -128 giving -256.
    return static_cast<float>(c < 0.0f ? cells - 1 : cells) * kCell;
}

// The cell coordinate that ends the walk past a maximum.
float EndCell(float c)
{
    // The result lies strictly beyond c: 300 gives 384, and 256 gives 384 as well. GridTriangulate
    // relies on this, because the last cell of a row then has its far corners outside the outline
    // and closes a run that is still open.
    return static_cast<float>(1 - static_cast<int32_t>(-c / kCell)) * kCell;
}

kit::Vector Point(float x, float y, float z = 0.0f)
{
    return kit::Vector(x, y, z, 1.0f);
}

void Emit(std::vector<kit::Vector>& out, const kit::Vector& a, const kit::Vector& b, const kit::Vector& c)
{
    // The quads of whole cells and of runs pass their corners clockwise as seen from above;
    // swapping two arguments would turn the triangle over.
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// The outline's points and their x-y box.
struct Outline
{
    std::vector<kit::Vector> points;
    // The box starts inverted so that the first point sets all four sides. Without points it stays
    // inverted, so the callers check the point count before they use it.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;

    explicit Outline(const EPolygon& polygon)
    {
        for (const EPolygon::PointNode* node = polygon.GetPoints().GetHead(); node != nullptr;
             node = node->mNext)
        {
            const kit::Vector p = node->mItem->GetPosition();
            points.push_back(p);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
};

// A polygon of the builder's own, which records no undo.
void FillPolygon(EPolygon& polygon, std::initializer_list<kit::Vector> points)
{
    // Undo is switched off before the clearing, so that neither the clearing nor the new points
    // are recorded. This lets the callers refill one polygon for one quad or ear after another.
    // The z of the points is dropped.
    polygon.SetRecordUndo(false);
    polygon.Clear();
    for (const kit::Vector& p : points)
        polygon.AddPoint(p.x, p.y, 0.0f, false);
}

// (v x up), normalised; a vector shorter than 1e-6 stays as it is.
kit::Vector SideOf(const kit::Vector& v)
{
    // This is the right-hand side of v as seen from above: (1, 0) gives (0, -1). Along a
    // counter-clockwise outline it points outwards.
    return kit::Vector(v.y, -v.x, 0.0f).Normalized();
}

// 2-D distance from p to the nearest edge of the closed outline.
float DistanceToOutline(const kit::Vector& p, const std::vector<kit::Vector>& points)
{
    float best = 1e30f;
    // The modulo adds the edge from the last point back to the first.
    for (size_t i = 0; i < points.size(); ++i)
        best = std::min(best, DistancePointToSegment2D(p, points[i], points[(i + 1) % points.size()]));
    return best;
}

// 2-D distance from p to the line through a along the unit direction g.
float DistanceToLine2D(const kit::Vector& p, const kit::Vector& a, const kit::Vector& g)
{
    // The 2-D cross product equals the distance only while g has length 1. The sign is dropped, so
    // points on either side of the line measure the same.
    return std::fabs((p.x - a.x) * g.y - (p.y - a.y) * g.x);
}

uint32_t WithAlpha(int32_t alpha)
{
    // White in the three low bytes, alpha in the top one; alpha must be within 0 to 255, which
    // AlphaOf ensures.
    return 0x00FFFFFFu | (static_cast<uint32_t>(alpha) << 24);
}

// trunc(255 x fraction), 0 when negative.
int32_t AlphaOf(float fraction)
{
    const float alpha = 255.0f * fraction;
    // The value is capped before the cast, since converting a float beyond the integer's range is
    // undefined. A fraction of 0.5 gives 127.5 and so 127.
    return alpha > 0.0f ? static_cast<int32_t>(std::min(alpha, 255.0f)) : 0;
}

} // namespace

float GetPhysicsGroundHeight(float x, float y)
{
    BLTraceHit hit;
    // The line is traced downwards, so the highest physics surface below 10000 counts.
    if (!TraceWorldLine(Point(x, y, 10000.0f), Point(x, y, -30000.0f), kBLTracePhysics, &hit, -1, nullptr))
        return 0.0f;
    return hit.point.z;
}

kit::Vector GetPhysicsGroundNormal(float x, float y)
{
    BLTraceHit hit;
    // This trace starts higher and ends lower than the one for the height.
    if (!TraceWorldLine(Point(x, y, 32000.0f), Point(x, y, -32000.0f), kBLTracePhysics, &hit, -1, nullptr))
        return kit::Vector(0.0f, 0.0f, 0.0f);
    return hit.normal;
}

bool OrderCellPoints(std::vector<kit::Vector>& points)
{
    const size_t n = points.size();
    if (n < 2)
        return true;
    std::vector<bool> used(n, false);
    std::vector<kit::Vector> ordered;
    ordered.reserve(n);
    size_t current = 0;
    // The walk starts at the first point as if it had come from the last one, which gives the
    // first step a direction to measure angles from.
    size_t previous = n - 1;
    ordered.push_back(points[current]);
    while (ordered.size() < n)
    {
        used[current] = true;
        // The next point is the one that turns furthest away from the way back, which keeps the
        // walk on the rim. For (1,0), (0,1), (0,0), (1,1) it starts with its back to (1,1), finds
        // 45 degrees to (0,1) and 90 to (0,0), and goes on as (0,0), (0,1), (1,1).
        const kit::Vector back = (points[previous] - points[current]).Normalized();
        size_t best = n;
        float bestAngle = 0.0f;
        for (size_t i = 0; i < n; ++i)
        {
            // The test for previous matters in the first step only, where the last point is not
            // marked as used yet; later the previous point is.
            if (used[i] || i == previous)
                continue;
            const kit::Vector ahead = (points[i] - points[current]).Normalized();
            // Rounding can push the dot product just past 1, where acos gives no number and the
            // comparison below would pass over the point.
            const float angle = std::acos(std::clamp(back.Dot(ahead), -1.0f, 1.0f));
            // the first of equal angles wins; an angle of 0 never does
            if (angle > bestAngle)
            {
                bestAngle = angle;
                best = i;
            }
        }
        if (best == n)
            return false;
        ordered.push_back(points[best]);
        previous = current;
        current = best;
    }
    // The caller's points change only here, so a failed walk leaves them in their old order.
    points.swap(ordered);
    return true;
}

bool GridTriangulate(const EPolygon& polygon, std::vector<kit::Vector>& out)
{
    const Outline outline(polygon);
    if (outline.points.empty())
        return true;
    // The world spans +-16384; an outline far beyond it (or not a number)
    // would walk millions of cells and overflow the cell arithmetic.
    constexpr float kFar = 1048576.0f;
    if (!(outline.minX > -kFar && outline.minY > -kFar && outline.maxX < kFar && outline.maxY < kFar))
        return false;
    const float xEnd = EndCell(outline.maxX);
    const float yEnd = EndCell(outline.maxY);
    // Multiples of 128 in this range are exact in a float, so neighbouring cells compute identical
    // corners and their triangles meet without gaps.
    for (float y0 = FirstCell(outline.minY); y0 < yEnd; y0 += kCell)
    {
        const float y1 = y0 + kCell;
        bool runOpen = false;
        float runHeight = kNoRun;
        float runX = 0.0f;
        for (float x0 = FirstCell(outline.minX); x0 < xEnd; x0 += kCell)
        {
            const float x1 = x0 + kCell;
            // The four corners are (x0, y0), (x1, y0), (x0, y1) and (x1, y1). Two opposite corners
            // that are both inside while the outline crosses the diagonal between them make the
            // whole triangulation fail.
            const bool f = polygon.IsPointInside(x0, y0);
            const bool i = polygon.IsPointInside(x1, y0);
            const bool l = polygon.IsPointInside(x0, y1);
            const bool m = polygon.IsPointInside(x1, y1);
            // inside corners split by the outline cannot be cut here
            if ((i && l && polygon.IntersectSegment(x1, y0, x0, y1, nullptr, nullptr)) ||
                (f && m && polygon.IntersectSegment(x0, y0, x1, y1, nullptr, nullptr)))
                return false;

            // The cell's piece of the polygon is gathered unordered: corners inside, crossings of
            // the outline with the four cell edges, then outline points in the cell.
            std::vector<kit::Vector> points;
            if (i)
                points.push_back(Point(x1, y0));
            if (l)
                points.push_back(Point(x0, y1));
            if (f)
                points.push_back(Point(x0, y0));
            if (m)
                points.push_back(Point(x1, y1));
            const float edges[4][4] = {
                {x1, y0, x0, y0}, {x0, y0, x0, y1}, {x0, y1, x1, y1}, {x1, y1, x1, y0}};
            for (const auto& edge : edges)
            {
                std::vector<float> parameters;
                std::vector<int32_t> crossed;
                polygon.IntersectSegmentAll(edge[0], edge[1], edge[2], edge[3], parameters, crossed);
                for (float t : parameters)
                    points.push_back(
                        Point(edge[0] + t * (edge[2] - edge[0]), edge[1] + t * (edge[3] - edge[1])));
            }
            // The limits are inclusive, so an outline point on a shared edge goes to the cells on
            // both sides and both pieces use it as a vertex.
            for (const kit::Vector& p : outline.points)
                if (p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1)
                    points.push_back(Point(p.x, p.y));

            // Four points that are all corners mean that no crossing and no outline point was
            // added, so the cell is whole and needs no ordering.
            if (points.size() == 4 && f && i && l && m)
            {
                const float h00 = GetPhysicsGroundHeight(x0, y0);
                const float h10 = GetPhysicsGroundHeight(x1, y0);
                const float h01 = GetPhysicsGroundHeight(x0, y1);
                const float h11 = GetPhysicsGroundHeight(x1, y1);
                if (!runOpen && h00 == h10 && h00 == h01 && h00 == h11)
                {
                    // Nothing is emitted yet; the cell's area is covered when the run is closed.
                    // Three cells merged from 0 to 384 cost two triangles instead of six.
                    runOpen = true;
                    runX = x0;
                    runHeight = h00;
                    continue;
                }
                if (runOpen && h01 == runHeight && h11 == runHeight)
                    continue;
                if (runOpen)
                {
                    // The far edge of the run's quad takes the ground heights at x0, so it joins
                    // the current cell, which is then emitted on its own even if it is flat.
                    Emit(out, Point(runX, y0, runHeight), Point(runX, y1, runHeight), Point(x0, y0, h00));
                    Emit(out, Point(runX, y1, runHeight), Point(x0, y1, h01), Point(x0, y0, h00));
                    runOpen = false;
                    runHeight = kNoRun;
                }
                Emit(out, Point(x0, y0, h00), Point(x0, y1, h01), Point(x1, y0, h10));
                Emit(out, Point(x0, y1, h01), Point(x1, y1, h11), Point(x1, y0, h10));
                continue;
            }

            // A partly covered or empty cell ends the run too. This has to come before the test
            // for empty points, whose continue would otherwise leave the run open across a gap.
            if (runOpen)
            {
                const float h00 = GetPhysicsGroundHeight(x0, y0);
                const float h01 = GetPhysicsGroundHeight(x0, y1);
                Emit(out, Point(runX, y0, runHeight), Point(runX, y1, runHeight), Point(x0, y0, h00));
                Emit(out, Point(runX, y1, runHeight), Point(x0, y1, h01), Point(x0, y0, h00));
                runOpen = false;
                runHeight = kNoRun;
            }
            if (points.empty())
                continue;
            if (!OrderCellPoints(points))
                return false;
            // Heights are set only after the ordering, because its angles are taken from full
            // vectors and must be measured with z at 0.
            for (kit::Vector& p : points)
                p.z = GetPhysicsGroundHeight(p.x, p.y);
            // A fan around the first point gives n - 2 triangles, and none for a single point. A
            // centre outside the polygon shows that the piece is not convex enough for a fan, and
            // the caller has to fall back.
            for (size_t k = 1; k + 1 < points.size(); ++k)
            {
                const kit::Vector& a = points[0];
                const kit::Vector& b = points[k];
                const kit::Vector& c = points[k + 1];
                if (!polygon.IsPointInside((a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f))
                    return false;
                Emit(out, a, b, c);
            }
        }
    }
    return true;
}

void EDetailPolygon::BuildAreaMesh()
{
    const bool gameRunning = QOR::Game::GetInstance() != nullptr;
    if (mOutline.GetPointCount() < 3 || (gameRunning && GetDetailLevel() < 2))
    {
        HideAndFree();
        return;
    }
    const Outline outline(mOutline);
    std::vector<kit::Vector> list;
    if (!GridTriangulate(mOutline, list))
    {
        // cut the outline into ears and each ear along the grid, keeping
        // whatever those give
        list.clear();
        // Ears are triangles, so their pieces within a cell are convex. The results of the calls
        // are ignored on purpose: a failed ear still adds the triangles it had finished.
        std::vector<kit::Vector> ears;
        TriangulatePolygon(outline.points.data(), static_cast<int32_t>(outline.points.size()), ears);
        EPolygon ear;
        for (size_t i = 0; i + 2 < ears.size(); i += 3)
        {
            FillPolygon(ear, {ears[i], ears[i + 1], ears[i + 2]});
            GridTriangulate(ear, list);
        }
    }
    // Vertices before this index are the opaque interior, those from it on belong to the fading
    // border, so it must be taken before the border is appended.
    const size_t innerCount = list.size();

    if (mBorderWidth > 0.0f)
    {
        const bool ccw = mOutline.IsCounterClockwise();
        const std::vector<kit::Vector>& p = outline.points;
        const size_t n = p.size();
        auto outer = [&](size_t before, size_t at, size_t after)
        {
            // The corner moves outwards by the border width along the mean of its two edges'
            // sides. At the corner (0, 0) of a counter-clockwise square the sides are (-1, 0) and
            // (0, -1), so a border of 64 gives about (-45, -45).
            kit::Vector na = SideOf(p[at] - p[before]);
            kit::Vector nb = SideOf(p[after] - p[at]);
            if (!ccw)
            {
                na = -na;
                nb = -nb;
            }
            const kit::Vector q = Point(p[at].x, p[at].y);
            return q + ((na + nb) * 0.5f).Normalized() * mBorderWidth;
        };
        EPolygon quad;
        for (size_t k = 0; k < n; ++k)
        {
            const size_t a = (k + n - 1) % n;
            const size_t c = (k + 1) % n;
            const size_t d = (k + 2) % n;
            // The second outer corner of this quad is computed from the same three points as the
            // first one of the next quad, so the border closes around the outline.
            FillPolygon(quad, {Point(p[k].x, p[k].y), outer(a, k, c), outer(k, c, d), Point(p[c].x, p[c].y)});
            GridTriangulate(quad, list);
        }
    }

    mTriangles.clear();
    mTriangles.resize(list.size() / 3 * 3);
    const float spanX = outline.maxX - outline.minX;
    const float spanY = outline.maxY - outline.minY;
    for (size_t i = 0; i < mTriangles.size(); ++i)
    {
        const kit::Vector& p = list[i];
        int32_t alpha = 255;
        // The fade reaches 0 at half the border width: with a border of 100, a vertex 25 away gets
        // alpha 127, and from 50 on it is 0.
        if (i >= innerCount)
            alpha = AlphaOf(1.0f - DistanceToOutline(p, outline.points) / (mBorderWidth / 2.0f));
        const kit::Vector normal = GetPhysicsGroundNormal(p.x, p.y);
        // Texture coordinates run from 0 to 1 over the outline's box, and border vertices fall
        // outside that range: with x from 100 to 612, 356 gives 0.5 and 36 gives -0.125.
        mTriangles[i] = DetailVertex{p.x,
                                     p.y,
                                     p.z + mHeightOffset,
                                     WithAlpha(alpha),
                                     (p.x - outline.minX) / spanX,
                                     (p.y - outline.minY) / spanY,
                                     normal.x,
                                     normal.y,
                                     normal.z};
    }
    UploadMesh();
}

void EDetailPolygon::BuildPathMesh()
{
    const bool gameRunning = QOR::Game::GetInstance() != nullptr;
    if (mOutline.GetPointCount() < 2 || (gameRunning && GetDetailLevel() < 2))
    {
        HideAndFree();
        return;
    }
    const Outline outline(mOutline);
    const std::vector<kit::Vector>& p = outline.points;
    const float hw = mHalfWidth;
    const float ow = mHalfWidth + mBorderWidth;
    kit::Vector s = SideOf(p[1] - p[0]);
    float along = 0.0f;
    std::vector<DetailVertex> vertices;
    EPolygon quad;
    for (size_t k = 0; k + 1 < p.size(); ++k)
    {
        const kit::Vector& e = p[k];
        const kit::Vector& r = p[k + 1];
        // The side at the joint r follows the line from e to the point after r, so the strip is
        // cut there at a slant between both segments. For (0,0), (100,0), (100,100) it is about
        // (0.71, -0.71). The last segment uses its own direction.
        const kit::Vector t = k + 2 < p.size() ? SideOf(p[k + 2] - e) : SideOf(r - e);
        const kit::Vector K = e - s * hw, L = e + s * hw, N = r - t * hw, M = r + t * hw;
        const kit::Vector P = e - s * ow, Q = e + s * ow, R = r - t * ow, S = r + t * ow;
        std::vector<kit::Vector> list;
        // The first quad is the full-strength middle, the other two are the borders on either
        // side. They are gridded separately, so the edge where the fade begins always lies on
        // triangle edges.
        FillPolygon(quad, {K, L, M, N});
        GridTriangulate(quad, list);
        FillPolygon(quad, {K, N, R, P});
        GridTriangulate(quad, list);
        FillPolygon(quad, {L, Q, S, M});
        GridTriangulate(quad, list);

        const kit::Vector g = Point(R.x - P.x, R.y - P.y).Normalized();
        // The distance to a line has no sign, so the zero line for v is set back by the half
        // width; corners that slant a little behind e still measure forwards. On a straight path
        // with a half width of 150 and 500 already covered, a vertex 100 past e gets (250 + 500) /
        // 2048.
        const kit::Vector across = e - g * hw;
        for (kit::Vector point : list)
        {
            point.z = GetPhysicsGroundHeight(point.x, point.y);
            const kit::Vector normal = GetPhysicsGroundNormal(point.x, point.y);
            const float d = DistancePointToLine(point, e, r);
            int32_t alpha = 255;
            if (d > hw)
                alpha = mBorderWidth > 0.0f ? AlphaOf(1.0f - (d - hw) / mBorderWidth) : 0;
            const float u = DistanceToLine2D(point, P, g) / 2048.0f;
            const float v = (DistanceToLine2D(point, across, Point(-g.y, g.x)) + along) / 2048.0f;
            vertices.push_back(DetailVertex{point.x, point.y, point.z, WithAlpha(alpha), u, v, normal.x,
                                            normal.y, normal.z});
        }
        // The length carries v on into the next segment, and the joint's side becomes that
        // segment's starting side, so both share the same corners.
        along += (r - e).Length();
        s = t;
    }
    vertices.resize(vertices.size() / 3 * 3);
    for (DetailVertex& vertex : vertices)
        vertex.z += mHeightOffset;
    mTriangles.swap(vertices);
    UploadMesh();
}

void EDetailPolygon::UploadMesh()
{
    // Marked before the early returns, so the terrain is also told when the mesh is empty or its
    // vertices cannot be allocated.
    MarkTerrain();
    const auto count = static_cast<int32_t>(mTriangles.size() / 3);
    if (!AllocateMeshVertices(3 * count))
        return;
    // Set for 0 as well, so an emptied polygon does not keep its old count; the visibility, bounds
    // and grid entry below then stay as they were.
    mMeshBuffer->SetPrimitiveCount(count);
    if (count == 0)
        return;
    uint8_t* target = mMeshBuffer->LockVertices(0, 3 * count);
    // A plain copy works because DetailVertex has the mesh's 36-byte layout; two triangles are 216
    // bytes.
    std::memcpy(target, mTriangles.data(), static_cast<size_t>(3 * count) * sizeof(DetailVertex));
    mMeshBuffer->UnlockVertices();
    kit::BoundingBox bounds(kit::Vector(1e30f, 1e30f, 1e30f), kit::Vector(-1e30f, -1e30f, -1e30f));
    for (size_t i = 0; i < static_cast<size_t>(3 * count); ++i)
        bounds.Inflate(kit::Vector(mTriangles[i].x, mTriangles[i].y, mTriangles[i].z));

    mVisible = 1;
    ApplyOrder(mMode == kModeArea ? 1 : 0);
    mMeshObject->SetVisibilityBoundingBox(bounds);
    if (const std::shared_ptr<kit::VisibilityObject>& visibility = mMeshObject->GetVisibilityObject())
    {
        visibility->SetVisTestFlags(0x101);
        visibility->SetBoundsChanged();
    }
    mMeshObject->SetVisibleBitmask(1);
    // A copy is passed because SetTexture takes a reference, which would otherwise refer to the
    // polygon's own name field.
    SetTexture(BLString(mTextureName));

    EScene* scene = EScene::GetInstance();
    // The actor leaves the grid before its box changes and returns afterwards, so the grid never
    // holds it under an outdated box. This box comes from the outline, unlike the mesh bounds
    // above.
    if (scene != nullptr)
        scene->GetGrid().RemoveActor(this, true);
    const kit::BoundingBox box = GetPaintedBox();
    ResetBoundingBox();
    ExtendBoundingBox(box.min, box.max);
    if (scene != nullptr)
        scene->GetGrid().InsertActor(this);
    MarkTerrain();
}
