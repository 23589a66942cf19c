// The local search's passages through containers (objects with a
// containment volume, such as a hall or a ship's deck): a route out of a
// container leaves through an end face, a route into one enters through an
// end face, and a route past one passes its near end outside its corners.

#include "game/router/ERouterEnvironment.h"
#include "game/router/ERouterLocalSearch.h"
#include "game/router/RouterGeometry.h"
#include "game/world/EActor.h"
#include "ge_baselib/BLWorldQuery.h"

#include <cmath>

namespace
{

// A container's frame: local (x, y) is centre + R (x, y, 0); u and v are
// positions along the length and width in units of the half extents.
struct ContainerFrame
{
    kit::Vector centre;
    kit::Matrix3 rotation;
    kit::Vector ax;
    kit::Vector ay;
    float hx = 0.0f;
    float hy = 0.0f;

    explicit ContainerFrame(const OrientedBox& box)
        : centre(box.GetCenter()), rotation(box.GetRotation()), hx(box.GetExtents().x), hy(box.GetExtents().y)
    {
        ax = box.GetRotation() * kit::Vector(hx, 0.0f, 0.0f);
        ay = box.GetRotation() * kit::Vector(0.0f, hy, 0.0f);
    }
    kit::Vector Local(float x, float y) const { return centre + rotation * kit::Vector(x, y, 0.0f); }
    float U(const kit::Vector& p) const { return Along(p, ax); }
    float V(const kit::Vector& p) const { return Along(p, ay); }

private:
    float Along(const kit::Vector& p, const kit::Vector& axis) const
    {
        const float length = axis.Dot(axis);
        return length > 0.0f ? (p - centre).Dot(axis) / length : 0.0f;
    }
};

// The ground height of the passage point.
kit::Vector OnGround(kit::Vector point)
{
    point.z = TraceGroundHeight(point.x, point.y);
    point.w = 1.0f;
    return point;
}

float Cross2D(const kit::Vector& a, const kit::Vector& b)
{
    return a.x * b.y - a.y * b.x;
}

// Where the line through a and b meets the segment q0-q1, clamped to the
// segment; q0 when the two are parallel within 0.001.
kit::Vector LineMeetsSegment(const kit::Vector& a, const kit::Vector& b, const kit::Vector& q0,
                             const kit::Vector& q1)
{
    const kit::Vector d = b - a;
    const kit::Vector e = q1 - q0;
    const float dl = std::sqrt(d.x * d.x + d.y * d.y);
    const float el = std::sqrt(e.x * e.x + e.y * e.y);
    if (dl <= 0.0f || el <= 0.0f || std::fabs(Cross2D(d, e) / (dl * el)) < 0.001f)
        return q0;
    float r = Cross2D(a - q0, d) / Cross2D(e, d);
    r = r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
    return q0 + e * r;
}

} // namespace

void ERouterLocalSearch::LinkPassageNode(SearchNode* from, SearchNode* to, SearchNode* passage,
                                         const Placement& placement, int32_t parent, int32_t depth,
                                         float cost)
{
    from->mNeighbours.erase(to->mId);
    from->mNeighbours.insert(passage->mId);
    passage->mNeighbours.insert(to->mId);
    ExpandEdge(from, passage, placement, parent, depth, cost, false);
}

bool ERouterLocalSearch::RouteThroughContainment(SearchNode* from, SearchNode* to, const Placement& placement,
                                                 int32_t parent, int32_t depth, float cost)
{
    if ((mFlags & kFlagDirectOnly) != 0 || to->mObjectId != kNone || mEnvironment == nullptr)
        return false;
    const float clearance = mClearance;
    EActor* a = mEnvironment->FindContainmentAt(placement.mPosition);
    EActor* b = mEnvironment->FindContainmentAt(to->mPosition);

    if (a == b)
    {
        if (a != nullptr)
            return false;
        // Passing a container's near end outside its corners.
        EActor* c = mEnvironment->FindContainmentAt3D(to->mPosition);
        const OrientedBox* box = c != nullptr ? mEnvironment->GetContainmentVolume(c) : nullptr;
        if (box == nullptr)
            return false;
        const ContainerFrame frame(*box);
        const float u = frame.U(placement.mPosition);
        if (u >= -1.0f && u <= 1.0f)
            return false;
        const float s = u > 0.0f ? 1.0f : -1.0f;
        const float x = s * frame.hx;
        const float w = frame.hy + clearance;
        kit::Vector p;
        kit::Vector q;
        if (IntersectSegments(from->mPosition, to->mPosition, frame.Local(x, -w), frame.Local(x, w), p, q) <
            1)
            return false;
        SearchNode* first = CreatePassageNode(OnGround(frame.Local(x, w)), s > 0.0f ? 20 : 22, c->GetId());
        LinkPassageNode(from, to, first, placement, parent, depth, cost);
        SearchNode* second = CreatePassageNode(OnGround(frame.Local(x, -w)), s > 0.0f ? 21 : 23, c->GetId());
        LinkPassageNode(from, to, second, placement, parent, depth, cost);
        return true;
    }

    // Leaving a (step 1 handled a = b) or entering b.
    const bool leaving = a != nullptr;
    EActor* container = leaving ? a : b;
    const OrientedBox* box = mEnvironment->GetContainmentVolume(container);
    if (box == nullptr)
        return false;
    const ContainerFrame frame(*box);
    const kit::Vector& reference = leaving ? to->mPosition : placement.mPosition;
    const float u = frame.U(reference);
    const float halfWidth = frame.hy - clearance;
    // exits lie one unit beyond the end face, entries one unit inside it
    const float end = leaving ? frame.hx + 1.0f : frame.hx - 1.0f;
    const int32_t codeBase = leaving ? 0 : 10;
    if (std::fabs(u) > 1.0f)
    {
        const float s = u > 0.0f ? 1.0f : -1.0f;
        const kit::Vector point =
            OnGround(LineMeetsSegment(from->mPosition, to->mPosition, frame.Local(s * end, -halfWidth),
                                      frame.Local(s * end, halfWidth)));
        if (!PassesPlayableArea(point, to->mPosition))
            return true;
        SearchNode* passage = CreatePassageNode(point, codeBase + (s > 0.0f ? 0 : 1), container->GetId());
        LinkPassageNode(from, to, passage, placement, parent, depth, cost);
        return true;
    }
    const bool positive = frame.V(reference) > 0.0f;
    const float w = positive ? halfWidth : -halfWidth;
    const kit::Vector near = OnGround(frame.Local(end, w));
    if (PassesPlayableArea(near, to->mPosition))
    {
        SearchNode* passage = CreatePassageNode(near, codeBase + (positive ? 2 : 4), container->GetId());
        LinkPassageNode(from, to, passage, placement, parent, depth, cost);
    }
    const kit::Vector far = OnGround(frame.Local(-end, w));
    if (PassesPlayableArea(far, to->mPosition))
    {
        SearchNode* passage = CreatePassageNode(far, codeBase + (positive ? 3 : 5), container->GetId());
        LinkPassageNode(from, to, passage, placement, parent, depth, cost);
    }
    return true;
}
