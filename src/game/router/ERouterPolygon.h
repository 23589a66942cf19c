#pragma once
// ERouterPolygon: a closed outline on the ground plane, the footprint of a
// collision volume (a box's convex hull or a virtual object's area). Its
// geometry is 2-D in x and y; z is carried along. The corners V0..Vn-1 are
// closed by the edge Vn-1 -> V0; edges and the signed area follow from the
// corners and every change of the corners recomputes them. Each corner has
// an avoidance distance (0 by default): a positive value caps how far the
// offset and inflation operations move that corner when asked to cap. The
// outline is taken to be simple; nothing checks it.

#include "ge_baselib/BLArray.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <vector>

class EArchive;

class ERouterPolygon
{
public:
    // What the distance queries answer without corners.
    static constexpr float kNoDistance = 1e30f;

    ERouterPolygon() = default;
    ERouterPolygon(const ERouterPolygon& other) = default;
    ERouterPolygon(ERouterPolygon&& other) noexcept = default;
    // A copy into the storage this outline has: no new storage while the
    // corners fit (placed copies of a volume, made again and again).
    ERouterPolygon& operator=(const ERouterPolygon& other);
    ERouterPolygon& operator=(ERouterPolygon&& other) noexcept = default;

    // No corners, edges or avoidance distances, area 0; storage stays.
    void Clear();
    // Replaces the corners; every avoidance distance becomes 0.
    void SetVertices(const kit::Vector* vertices, int32_t count);
    void SetVertices(const std::vector<kit::Vector>& vertices);
    // Appends a corner after the last one, keeping the outline closed, with
    // avoidance distance 0.
    void AddVertex(const kit::Vector& vertex);
    // Ignored for an index outside the corners.
    void SetAvoidance(int32_t index, float value);
    // Moves every corner by distance along the outward bisector of its two
    // edges (capped by a positive avoidance distance when capped is set);
    // a corner between opposite edges stays. Avoidance distances stay.
    void Inflate(float distance, bool capped);

    // Winding-number test in x, y with half-open edges (A.y <= P.y < B.y):
    // points on a right or top edge are outside.
    bool Contains(const kit::Vector& point) const;
    // 0 inside (closest = the point), else the 3-D distance to the nearest
    // point of the outline, found per edge in 2-D; the first edge wins ties.
    // kNoDistance without corners, closest then untouched.
    float GetDistance(const kit::Vector& point, kit::Vector* closest = nullptr) const;
    // GetDistance with the point's z replaced by V0's; 0 without corners.
    float GetDistanceAtBaseHeight(const kit::Vector& point, kit::Vector* closest = nullptr) const;
    // The edge nearest to the point (3-D distance, first wins ties); 0
    // without corners.
    int32_t GetNearestEdge(const kit::Vector& point) const;
    // The corner nearest to the point (3-D, first wins ties); 0 without
    // corners.
    int32_t GetNearestVertex(const kit::Vector& point) const;
    // Whether the outline turns clockwise at corner index (a reflex corner
    // of a counter-clockwise outline).
    bool IsReflexCorner(int32_t index) const;
    // False for three corners or fewer, else whether any corner is reflex.
    bool IsConcave() const;
    // Whether the segment (x0, y0)-(x1, y1) crosses an edge; the first
    // crossing found, in edge order, goes to x and y.
    bool CrossesSegment(float x0, float y0, float x1, float y1, float* x = nullptr, float* y = nullptr) const;
    // Corner index moved outwards (to the right of the edges' direction) so
    // that both adjacent edges lie distance away; with capped set a positive
    // avoidance distance caps the distance. Parallel edges give the moved
    // point beside the following corner.
    kit::Vector GetOffsetCorner(int32_t index, float distance, bool capped) const;

    int32_t GetVertexCount() const { return mVertices.GetCount(); }
    const kit::Vector& GetVertex(int32_t index) const { return mVertices[index]; }
    const kit::Vector& GetEdge(int32_t index) const { return mEdges[index]; }
    float GetAvoidance(int32_t index) const { return mAvoidance[index]; }
    int32_t GetAvoidanceCount() const { return mAvoidance.GetCount(); }
    // Positive counter-clockwise, negative clockwise, 0 below three corners.
    float GetArea() const { return mArea; }

    // Corner count, corners (three floats each), avoidance count, avoidance
    // distances. The reader refuses a record whose avoidance count differs
    // from its corner count and leaves the outline unchanged on failure.
    bool SerializeTo(EArchive* archive) const;
    bool SerializeFrom(EArchive* archive);

private:
    void ComputeArea();
    void ComputeEdges();
    // The distance point and candidate of edge index (2-D projection,
    // clamped to the edge).
    kit::Vector EdgeCandidate(int32_t index, const kit::Vector& point) const;
    // The distance to cap at corner index.
    float CappedDistance(int32_t index, float distance, bool capped) const;

    BLVector<kit::Vector> mVertices;
    BLVector<kit::Vector> mEdges;
    BLVector<float> mAvoidance;
    float mArea = 0.0f;
};
