/*
 * Keeps a closed outline as three arrays indexed by corner (positions, edges to the following
 * corner, avoidance distances) plus a signed area. Changes go through the corners first, then area
 * and edges are derived again, because the offset, inflation and crossing code reads the stored
 * edges instead of subtracting corners. The distance queries share one per-edge projection, while
 * the containment test decides whether that projection is needed at all. Loading gathers a whole
 * record into temporaries and enters through the same corner setter as any other caller.
 */
#include "game/router/ERouterPolygon.h"

#include "game/world/MapRecordIO.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLLinePlane.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EArchive.h"

#include <cmath>

namespace
{

// Empties the destination before reading the source, so the two must be different vectors.
template <typename T>
void CopyItems(const BLVector<T>& from, BLVector<T>& to)
{
    to.Clear();
    for (int32_t i = 0; i < from.GetCount(); ++i)
        to.PushBack(from[i]);
}

} // namespace

ERouterPolygon& ERouterPolygon::operator=(const ERouterPolygon& other)
{
    // Without this test a self-assignment would clear each array before copying from it and leave
    // an empty outline that still has its old area.
    if (this != &other)
    {
        CopyItems(other.mVertices, mVertices);
        CopyItems(other.mEdges, mEdges);
        CopyItems(other.mAvoidance, mAvoidance);
        mArea = other.mArea;
    }
    return *this;
}

void ERouterPolygon::Clear()
{
    mVertices.Clear();
    mEdges.Clear();
    mAvoidance.Clear();
    mArea = 0.0f;
}

// A null pointer or a count of 0 or less leaves an outline without corners, with area 0. Distances
// are pushed together with the corners so that both arrays have the same length.
void ERouterPolygon::SetVertices(const kit::Vector* vertices, int32_t count)
{
    mVertices.Clear();
    mAvoidance.Clear();
    for (int32_t i = 0; vertices != nullptr && i < count; ++i)
    {
        mVertices.PushBack(vertices[i]);
        mAvoidance.PushBack(0.0f);
    }
    ComputeArea();
    ComputeEdges();
}

void ERouterPolygon::SetVertices(const std::vector<kit::Vector>& vertices)
{
    SetVertices(vertices.data(), static_cast<int32_t>(vertices.size()));
}

void ERouterPolygon::AddVertex(const kit::Vector& vertex)
{
    const int32_t n = mVertices.GetCount();
    if (n >= 2)
    {
        // The last stored edge ran from corner n-1 back to V0. It is redirected to the new corner,
        // and a fresh closing edge is appended. With (0,0), (4,0) and a new (4,3), the edges
        // (4,0), (-4,0) become (4,0), (0,3), (-4,-3).
        kit::Vector closing = vertex - mVertices[n - 1];
        closing.w = 1.0f;
        mEdges[n - 1] = closing;
        mEdges.PushBack(mVertices[0] - vertex);
    }
    else if (n == 1)
    {
        // A single corner set through SetVertices already has one zero-length edge to itself,
        // which has to go before the two real edges are added.
        mEdges.Clear();
        mEdges.PushBack(vertex - mVertices[0]);
        mEdges.PushBack(mVertices[0] - vertex);
    }
    mVertices.PushBack(vertex);
    // Sums over all corners again, so the cost of adding a corner grows with the outline.
    ComputeArea();
    mAvoidance.PushBack(0.0f);
}

void ERouterPolygon::SetAvoidance(int32_t index, float value)
{
    if (index < 0 || index >= mAvoidance.GetCount())
        return;
    mAvoidance[index] = value;
}

// With an avoidance of 0.5 a distance of 2 becomes 0.5; with 3 it stays 2, and with 0 there is no
// cap. A negative distance passes unchanged, since it cannot exceed a positive cap. The index must
// not be negative.
float ERouterPolygon::CappedDistance(int32_t index, float distance, bool capped) const
{
    if (capped && index < mAvoidance.GetCount() && mAvoidance[index] > 0.0f && distance > mAvoidance[index])
        return mAvoidance[index];
    return distance;
}

void ERouterPolygon::Inflate(float distance, bool capped)
{
    const int32_t n = mVertices.GetCount();
    if (n == 0)
        return;
    // The sign picks the side of the edges that lies outside: right for a positive area, left
    // otherwise, which includes area 0.
    const float c = mArea > 0.0f ? -1.0f : 1.0f;
    std::vector<kit::Vector> moved;
    moved.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
    {
        const kit::Vector& previousEdge = mEdges[i == 0 ? n - 1 : i - 1];
        const kit::Vector& edge = mEdges[i];
        const kit::Vector a = kit::Vector(previousEdge.x, previousEdge.y, 0.0f).Normalized();
        const kit::Vector b = kit::Vector(edge.x, edge.y, 0.0f).Normalized();
        // (f, e) is the sum of both edge directions turned by 90 degrees. On a counter-clockwise
        // square of side 4, corner (4,0) has directions (1,0) and (0,1), giving (1,-1); a distance
        // of 1 moves it to about (4.71,-0.71). The corner itself travels the distance, so the
        // adjacent edges move less, unlike in GetOffsetCorner.
        const float e = c * (b.x + a.x);
        const float f = -c * (b.y + a.y);
        const float g = std::sqrt(f * f + e * e);
        const kit::Vector& corner = mVertices[i];
        if (g <= 0.0f)
        {
            // opposite edges: no bisector
            moved.push_back(corner);
            continue;
        }
        const float h = CappedDistance(i, distance, capped);
        moved.emplace_back(corner.x + f * h / g, corner.y + e * h / g, corner.z, 1.0f);
    }
    for (int32_t i = 0; i < n; ++i)
        mVertices[i] = moved[static_cast<size_t>(i)];
    ComputeArea();
    ComputeEdges();
}

bool ERouterPolygon::Contains(const kit::Vector& point) const
{
    const int32_t n = mVertices.GetCount();
    int32_t winding = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        const kit::Vector& a = mVertices[i];
        const kit::Vector& b = mVertices[(i + 1) % n];
        // Positive when the point lies left of the edge a to b. Upward edges with the point on
        // their left count +1, downward edges with it on their right count -1, so either
        // orientation gives a nonzero sum inside. The half-open ranges skip horizontal edges and
        // keep a corner shared by two edges from counting twice.
        const float side = (b.x - a.x) * (point.y - a.y) - (point.x - a.x) * (b.y - a.y);
        if (a.y <= point.y && point.y < b.y && side > 0.0f)
            ++winding;
        else if (b.y <= point.y && point.y < a.y && side < 0.0f)
            --winding;
    }
    return winding != 0;
}

kit::Vector ERouterPolygon::EdgeCandidate(int32_t index, const kit::Vector& point) const
{
    const int32_t n = mVertices.GetCount();
    kit::Vector candidate = ClosestSegmentPoint2D(mVertices[index], mVertices[(index + 1) % n], point);
    candidate.w = 1.0f;
    return candidate;
}

float ERouterPolygon::GetDistance(const kit::Vector& point, kit::Vector* closest) const
{
    // The test ignores z, so a point high above the outline still has distance 0.
    if (Contains(point))
    {
        if (closest != nullptr)
            *closest = point;
        return 0.0f;
    }
    float best = kNoDistance;
    for (int32_t i = 0; i < mVertices.GetCount(); ++i)
    {
        const kit::Vector candidate = EdgeCandidate(i, point);
        const float distance = (candidate - point).Length();
        if (distance < best)
        {
            // The closest point is overwritten at each improvement and therefore ends as the one
            // belonging to the returned distance.
            best = distance;
            if (closest != nullptr)
                *closest = candidate;
        }
    }
    return best;
}

float ERouterPolygon::GetDistanceAtBaseHeight(const kit::Vector& point, kit::Vector* closest) const
{
    if (mVertices.GetCount() == 0)
        return 0.0f;
    // For an inside point the closest point handed back is this copy, with V0's height and not the
    // caller's. The 0 returned without corners cannot be told from the 0 for a point inside.
    kit::Vector atBase = point;
    atBase.z = mVertices[0].z;
    return GetDistance(atBase, closest);
}

int32_t ERouterPolygon::GetNearestEdge(const kit::Vector& point) const
{
    // There is no containment test here, so a point inside the outline also gets its nearest edge.
    // Edge i runs from corner i to the following one.
    int32_t nearest = 0;
    float best = kNoDistance;
    for (int32_t i = 0; i < mVertices.GetCount(); ++i)
    {
        const float distance = (EdgeCandidate(i, point) - point).Length();
        if (distance < best)
        {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

int32_t ERouterPolygon::GetNearestVertex(const kit::Vector& point) const
{
    int32_t nearest = 0;
    float best = kNoDistance;
    for (int32_t i = 0; i < mVertices.GetCount(); ++i)
    {
        const float distance = (mVertices[i] - point).Length();
        if (distance < best)
        {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

bool ERouterPolygon::IsReflexCorner(int32_t index) const
{
    const int32_t n = mVertices.GetCount();
    if (index < 0 || index >= n)
        return false;
    const kit::Vector& p = mVertices[index == 0 ? n - 1 : index - 1];
    const kit::Vector& v = mVertices[index];
    const kit::Vector& q = mVertices[(index + 1) % n];
    // This is the negated cross product of the incoming and outgoing edges. From (0,0) over (4,0),
    // going on to (4,-4) gives 16 and is reflex, going on to (4,4) gives -16 and is not. Collinear
    // corners give 0 and do not count.
    return (v.y - p.y) * (q.x - v.x) - (v.x - p.x) * (q.y - v.y) > 0.0f;
}

bool ERouterPolygon::IsConcave() const
{
    const int32_t n = mVertices.GetCount();
    // Beyond three corners the answer presumes a counter-clockwise outline: each corner of a
    // clockwise square turns clockwise and counts as reflex.
    if (n <= 3)
        return false;
    for (int32_t i = 0; i < n; ++i)
    {
        if (IsReflexCorner(i))
            return true;
    }
    return false;
}

bool ERouterPolygon::CrossesSegment(float x0, float y0, float x1, float y1, float* x, float* y) const
{
    const int32_t n = mVertices.GetCount();
    const double q0[2] = {x0, y0};
    const double q1[2] = {x1, y1};
    const float qx = x1 - x0;
    const float qy = y1 - y0;
    // For a query of zero length this is 0, the division below yields no number, and the range
    // test rejects it, so such a query never crosses.
    const float queryLength2 = qx * qx + qy * qy;
    for (int32_t i = 0; i < n; ++i)
    {
        const kit::Vector& a = mVertices[i];
        const kit::Vector& b = mVertices[(i + 1) % n];
        const double e0[2] = {a.x, a.y};
        const double e1[2] = {b.x, b.y};
        double hitX = 0.0;
        double hitY = 0.0;
        if (!IntersectLines2D(q0, q1, e0, e1, &hitX, &hitY))
            continue;
        const float hx = static_cast<float>(hitX);
        const float hy = static_cast<float>(hitY);
        const kit::Vector& edge = mEdges[i];
        // The intersection is taken between whole lines, so u and v place the hit along the edge
        // and along the query, and both must lie in 0 to 1. The negated comparisons also reject a
        // NaN from a zero-length edge.
        const float u = ((hx - a.x) * edge.x + (hy - a.y) * edge.y) / (edge.x * edge.x + edge.y * edge.y);
        if (!(u >= 0.0f && u <= 1.0f))
            continue;
        const float v = ((hx - x0) * qx + (hy - y0) * qy) / queryLength2;
        if (!(v >= 0.0f && v <= 1.0f))
            continue;
        if (x != nullptr)
            *x = hx;
        if (y != nullptr)
            *y = hy;
        // The first hit need not be the one nearest to the start. On a square (0,0), (4,0), (4,4),
        // (0,4), the query (-1,2) to (5,2) reports (4,2), because that edge comes before the one
        // at x = 0.
        return true;
    }
    return false;
}

// Shifts the lines of both adjacent edges to their right by d and intersects them. The area sign
// is not consulted, so on a clockwise outline a positive distance moves the corner inwards.
kit::Vector ERouterPolygon::GetOffsetCorner(int32_t index, float distance, bool capped) const
{
    const int32_t n = mVertices.GetCount();
    if (index < 0 || index >= n)
        return kit::Vector();
    const float d = CappedDistance(index, distance, capped);
    const kit::Vector a = mEdges[index == 0 ? n - 1 : index - 1].Normalized();
    const kit::Vector b = mEdges[index].Normalized();
    const kit::Vector& corner = mVertices[index];
    const kit::Vector& following = mVertices[(index + 1) % n];
    const kit::Vector p1(corner.x + d * a.y, corner.y - d * a.x, corner.z);
    const kit::Vector p2(following.x + d * b.y, following.y - d * b.x, following.z - d * b.z);
    const float m = b.y * a.x - b.x * a.y;
    // m is the cross product of the two directions, near 0 for almost parallel edges, where
    // dividing by it would throw the intersection far away.
    if (std::fabs(m) > 0.001f)
    {
        // s is the way from p2 along b to the shifted previous edge. For corner (4,0) of the
        // square above with d = 1, p1 is (4,-1), p2 is (5,4), m is 1 and s is -5, which gives
        // (5,-1).
        const float s = (a.x * (p1.y - p2.y) - a.y * (p1.x - p2.x)) / m;
        return kit::Vector(p2.x + s * b.x, p2.y + s * b.y, p2.z + s * b.z, 1.0f);
    }
    return kit::Vector(p2.x, p2.y, p2.z, 1.0f);
}

void ERouterPolygon::ComputeArea()
{
    const int32_t n = mVertices.GetCount();
    if (n <= 2)
    {
        mArea = 0.0f;
        return;
    }
    float sum = 0.0f;
    for (int32_t i = 0; i < n; ++i)
    {
        const kit::Vector& v = mVertices[i];
        const kit::Vector& next = mVertices[(i + 1) % n];
        sum += v.x * next.y - v.y * next.x;
    }
    // Half the sum of the corner cross products: (0,0), (4,0), (4,3) sum to 12 and give 6; the
    // reverse order gives -6. Inflate relies on this sign.
    mArea = 0.5f * sum;
}

// Produces one edge per corner, as the code indexing edges by corner requires; a lone corner gets
// a zero-length edge.
void ERouterPolygon::ComputeEdges()
{
    const int32_t n = mVertices.GetCount();
    mEdges.Clear();
    for (int32_t i = 0; i < n; ++i)
        mEdges.PushBack(mVertices[(i + 1) % n] - mVertices[i]);
}

bool ERouterPolygon::SerializeTo(EArchive* archive) const
{
    if (archive == nullptr)
        return false;
    // Edges, area and w are not written; the reader sets w to 1 and derives the rest from the
    // corners.
    archive->WriteInt(mVertices.GetCount());
    for (int32_t i = 0; i < mVertices.GetCount(); ++i)
    {
        const float xyz[3] = {mVertices[i].x, mVertices[i].y, mVertices[i].z};
        archive->WriteVector(xyz);
    }
    archive->WriteInt(mAvoidance.GetCount());
    for (int32_t i = 0; i < mAvoidance.GetCount(); ++i)
        archive->WriteFloat(mAvoidance[i]);
    return true;
}

bool ERouterPolygon::SerializeFrom(EArchive* archive)
{
    using maprecord::ArchiveComplete;
    if (archive == nullptr)
        return false;
    // The 16 bytes checked per corner are 12 for its three floats and 4 for its avoidance
    // distance.
    int32_t count = 0;
    // Each corner takes a vector and an avoidance distance: a count the
    // archive cannot hold is refused before anything is gathered.
    if (!ArchiveComplete(archive->ReadInt(&count), 4) || !saverecord::CountFits(archive, count, 16))
        return false;
    // Corners and distances are gathered as they arrive, never reserved from
    // a count, so a damaged count allocates no more than the archive holds.
    std::vector<kit::Vector> vertices;
    for (int32_t i = 0; i < count; ++i)
    {
        float xyz[3] = {};
        if (!ArchiveComplete(archive->ReadVector(xyz), 12))
            return false;
        vertices.emplace_back(xyz[0], xyz[1], xyz[2], 1.0f);
    }
    int32_t avoidanceCount = 0;
    if (!ArchiveComplete(archive->ReadInt(&avoidanceCount), 4))
        return false;
    // The offset operations index the distances by corner.
    if (avoidanceCount != count)
        return false;
    std::vector<float> avoidance;
    for (int32_t i = 0; i < avoidanceCount; ++i)
    {
        float value = 0.0f;
        if (!ArchiveComplete(archive->ReadFloat(&value), 4))
            return false;
        avoidance.push_back(value);
    }
    // Nothing in the outline changes before this point, so each earlier return keeps the old one.
    // The distances have to follow SetVertices, which resets them to 0; the equal counts keep the
    // indices in range.
    SetVertices(vertices);
    for (int32_t i = 0; i < avoidanceCount; ++i)
        mAvoidance[i] = avoidance[static_cast<size_t>(i)];
    return true;
}
