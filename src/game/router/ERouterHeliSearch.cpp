// The helicopter search: set-up, record, the obstacle graph and its
// breadth-first loop. The path assembly with take-off and landing curves
// lives in ERouterHeliSearch_Flight.cpp.

#include "game/router/ERouterHeliSearch.h"

#include "game/map/EVirtualObject.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/RouterGeometry.h"
#include "game/scene/EScene.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLMath.h"

#include <algorithm>
#include <cmath>

namespace
{

// The node identifiers of every helicopter search of the process.
int32_t g_heliNodeCounter = 0;

// The volume kind of a virtual object's prism.
constexpr int32_t kVolumeKindVirtual = 3;
// Corners whose two edges see the start on the same side within this band
// are no silhouette corners.
constexpr float kSilhouetteBand = 0.001f;
// A start and goal closer than this are already there.
constexpr float kArrivedDistance = 1.0f;
// The clearance is the 2-D radius plus this.
constexpr float kClearanceMargin = 0.5f;

// Height is left out on purpose: the search holds the start at its height above the surface and
// the goal at cruise height, so only x and y give a usable distance.
float Distance2D(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

kit::Vector Point(float x, float y, float z)
{
    return kit::Vector(x, y, z, 1.0f);
}

bool IsFinitePoint(const kit::Vector& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The horizontal unit vector of v; zero for a vertical or zero vector.
kit::Vector Horizontal(const kit::Vector& v)
{
    kit::Vector flat(v.x, v.y, 0.0f, 0.0f);
    const float length = std::sqrt(flat.x * flat.x + flat.y * flat.y);
    if (length < 0.000001f)
        return kit::Vector(0.0f, 0.0f, 0.0f, 0.0f);
    return kit::Vector(flat.x / length, flat.y / length, 0.0f, 0.0f);
}

bool IsNoFlightZone(const ECollisionObject& volume)
{
    // AsVirtualObject gives null for an owner of another kind, so the name is compared only for
    // virtual objects, and without regard to case.
    const EVirtualObject* area = EActor::AsVirtualObject(volume.GetOwner());
    return area != nullptr && area->GetName().EqualsNoCase(u"noflight");
}

} // namespace

float ERouterHeliSearch::SurfaceHeightAt(const kit::Vector& point)
{
    EScene* scene = EScene::GetInstance();
    // Without a scene the surface counts as height 0, so callers then work with the plain z value.
    return scene != nullptr ? scene->GetGrid().GetSurfaceHeight(point) : 0.0f;
}

// ---- Set-up ----

ERouterHeliSearch::ERouterHeliSearch(EGenericObject* owner, const kit::Vector& startPosition,
                                     const kit::Matrix3& startRotation, const ERouteTarget* target,
                                     int32_t flags, float arrivalHeading)
    : ERouterSearch(kKindHelicopter, owner, startPosition, startRotation, target, flags)
{
    mStartHeading = HeadingFromMatrix(startRotation);
    mArrivalHeading = arrivalHeading;
    // Fixed here from the owner's radius and saved with the record, whereas the clearance is
    // worked out again from the object in each Compute that gets as far as the obstacles.
    mCornerOffset = (owner != nullptr ? owner->GetRadius2D() : 0.0f) * kCornerOffsetFactor;
    // Heights in the search are measured from the surface, not from the world's zero: a start at z
    // 130 over a surface at 100 gives 30. Compute uses this value as the start's z, next to a goal
    // at cruise height.
    mStartHeight = mStartPosition.z - SurfaceHeightAt(mStartPosition);
    mLand = (flags & kFlagLand) != 0;
    mNoFlightZoneSeen = false;
}

ERouterHeliSearch::ERouterHeliSearch() : ERouterSearch(kKindHelicopter) {}

ERouterHeliSearch::~ERouterHeliSearch() = default;

int32_t ERouterHeliSearch::GetNodeCounter()
{
    // The counter runs on across searches and ResetGraph leaves it alone, so a node identifier
    // from one search does not come back in the next.
    return g_heliNodeCounter;
}

float ERouterHeliSearch::GetCruiseHeight() const
{
    return (mFlags & kFlagHighCruise) != 0 ? kHighCruiseHeight : kCruiseHeight;
}

// ---- Record ----

bool ERouterHeliSearch::SerializeTo(EArchive* archive)
{
    if (!ERouterSearch::SerializeTo(archive))
        return false;
    // The order and types here must match the reads in SerializeFrom exactly; a value added on one
    // side only shifts everything after it.
    saverecord::WriteVector(archive, mStartPosition);
    archive->WriteFloat(mStartHeading);
    archive->WriteFloat(mArrivalHeading);
    archive->WriteFloat(mCornerOffset);
    archive->WriteBool(mLand);
    archive->WriteFloat(mStartHeight);
    archive->WriteBool(mNoFlightZoneSeen);
    return true;
}

bool ERouterHeliSearch::SerializeFrom(EArchive* archive)
{
    // The base part comes first in the record, so it has to be read before the values of this
    // class.
    if (!ERouterSearch::SerializeFrom(archive))
    {
        ConsolePrintf("ERouterHeliSearch::SerializeFrom failed");
        return false;
    }
    saverecord::Reader in(archive);
    // The values go into locals first and reach the members only after in.Ok(), so a record that
    // ends early leaves none of these members half replaced. The initial values stand in for an
    // unread start heading, offset or flag only until that check.
    kit::Vector start = mStartPosition;
    float startHeading = 0.0f;
    // A negative arrival heading means that none is wanted; MakeFirstEdge uses the heading only
    // from 0 upwards.
    float arrivalHeading = -1.0f;
    float cornerOffset = 0.0f;
    bool land = false;
    float startHeight = 0.0f;
    bool noFlight = false;
    in.Vector(start);
    in.Float(startHeading);
    in.Float(arrivalHeading);
    in.Float(cornerOffset);
    in.Bool(land);
    in.Float(startHeight);
    in.Bool(noFlight);
    // a record cut inside these values belongs to no search
    if (!in.Ok())
    {
        ConsolePrintf("ERouterHeliSearch::SerializeFrom failed");
        return false;
    }
    mStartPosition = start;
    mStartHeading = startHeading;
    mArrivalHeading = arrivalHeading;
    mCornerOffset = cornerOffset;
    mLand = land;
    mStartHeight = startHeight;
    mNoFlightZoneSeen = noFlight;
    // the graph is not saved: a computing search starts again
    ResetGraph();
    return true;
}

int32_t ERouterHeliSearch::GetResult(ERouterPath& path)
{
    // Only a failed search is reworded. The flag says that a no-flight zone turned up among the
    // volumes near the route, not that this zone was the one that blocked it, and a search that
    // found a path keeps its status.
    const int32_t status = ReportResult(path);
    if (status == kStatusNoPath && mNoFlightZoneSeen)
        return kStatusNoFlightZone;
    return status;
}

// ---- The search ----

void ERouterHeliSearch::ResetGraph()
{
    // The containers must be emptied together: the queue and the parents refer to curves by
    // identifier, and AddCurve starts again at 0 once mCurves is empty, so an old entry left
    // behind would point at a new, unrelated curve. mNoFlightZoneSeen is not part of the graph and
    // stays as it is.
    mNodes.clear();
    mCurves.clear();
    mParents.clear();
    mQueue.clear();
    mUsedCorners.clear();
    mObstacles.clear();
    mStartNode = -1;
    mGoalNode = -1;
}

// Runs the stages in a fixed order: goal point, obstacles, first edge, queue, route, path. Every
// way out past the first check leaves a status other than computing, so a further call returns at
// once.
void ERouterHeliSearch::Compute(double budget)
{
    // one call does everything; the budget is not consulted
    (void)budget;
    if (mStatus != kStatusComputing)
        return;
    ResetGraph();

    kit::Vector goal;
    if (!FindGoalPoint(goal))
    {
        mStatus = kStatusNoPath;
        return;
    }
    // The target's own height is dropped, because the graph is searched at cruise height.
    goal.z = GetCruiseHeight();
    goal.w = 1.0f;
    const kit::Vector start = Point(mStartPosition.x, mStartPosition.y, mStartHeight);
    // a damaged record or target must not feed the curve arithmetic
    if (!IsFinitePoint(start) || !IsFinitePoint(goal) || !std::isfinite(mStartHeading) ||
        !std::isfinite(mCornerOffset))
    {
        mStatus = kStatusNoPath;
        return;
    }
    const float distance = Distance2D(start, goal);
    // This case ends as found before any obstacle is collected or curve made; a goal 0.6 away, for
    // example, has no route to assemble.
    if (distance < kArrivedDistance)
    {
        mStatus = kStatusFound;
        return;
    }

    // A radius of 4 gives a clearance of 4.5. Without an object only the margin remains.
    const float clearance = (mObject != nullptr ? mObject->GetRadius2D() : 0.0f) + kClearanceMargin;
    CollectObstacles(start, goal, clearance);
    MakeFirstEdge(start, goal, distance);

    const Outcome outcome = RunQueue(clearance);
    if (!outcome.mFound)
    {
        // RunQueue sets the status itself in some failures but leaves it at computing when the
        // queue just runs dry; that case is settled here so that the search does not stay open.
        if (mStatus == kStatusComputing)
            mStatus = kStatusNoPath;
        return;
    }
    std::vector<int32_t> route;
    if (!RecoverRoute(outcome.mGoalCurve, route))
    {
        ConsolePrintf("?ERouterHeliSearch::Compute: error while retrieving heli path");
        mStatus = kStatusNoPath;
        return;
    }
    if (!AssemblePath(route))
    {
        mStatus = kStatusNoPath;
        return;
    }
    mStatus = kStatusFound;
}

bool ERouterHeliSearch::FindGoalPoint(kit::Vector& goal) const
{
    const ERouteTarget* target = mTarget.get();
    if (target == nullptr)
        return false;
    const float radius = mObject != nullptr ? mObject->GetRadius2D() : 0.0f;
    // The type value decides the casts below, so a target must report the type that matches its
    // class. The two object kinds work out a point from the start and the radius; other kinds
    // supply their first position, and one without positions gives no goal.
    switch (target->GetType())
    {
    case ERouteTarget::kTypeObject:
        goal = static_cast<const EObjectTarget*>(target)->GetApproachPoint(mStartPosition, radius);
        return true;
    case ERouteTarget::kTypeSightObject:
        goal =
            static_cast<const ESightObjectTarget*>(target)->GetApproachPoint(mObject, mStartPosition, radius);
        return true;
    default:
        break;
    }
    const kit::Vector* position = target->GetPositionCount() > 0 ? target->GetPosition(0) : nullptr;
    if (position == nullptr)
        return false;
    goal = *position;
    return true;
}

void ERouterHeliSearch::CollectObstacles(const kit::Vector& start, const kit::Vector& goal, float clearance)
{
    const ERouteFinder* router = ERouteFinder::GetInstance();
    if (router == nullptr)
        return;
    // The box spans start and goal and grows by the clearance sideways but not in height. With a
    // start at (0, 0, 10), a goal at (100, 50, 40) and a clearance of 4.5 it runs from (-4.5,
    // -4.5, 10) to (104.5, 54.5, 40). The query is made once, and detour edges added later are
    // tested against the same list.
    const kit::Vector low = Point(std::min(start.x, goal.x) - clearance,
                                  std::min(start.y, goal.y) - clearance, std::min(start.z, goal.z));
    const kit::Vector high = Point(std::max(start.x, goal.x) + clearance,
                                   std::max(start.y, goal.y) + clearance, std::max(start.z, goal.z));
    std::set<ECollisionObject*> found;
    // 0x20: only flying helicopters and no-flight zones
    router->QueryBox(low, high, found, kObstacleQueryFlags);
    // With this flag no volume is kept, and no-flight zones are not noted either, so GetResult has
    // no new reason to report one.
    const bool ignoreAll = (mFlags & kFlagIgnoreObstacles) != 0;
    for (ECollisionObject* volume : found)
    {
        if (volume->GetKind() == kVolumeKindVirtual)
        {
            if (ignoreAll)
                continue;
            if (IsNoFlightZone(*volume))
                mNoFlightZoneSeen = true;
            mObstacles.push_back(volume);
            continue;
        }
        // The helicopter's own volume would block its route from the very first point, so it is
        // left out.
        if (ignoreAll || volume->GetOwner() == mObject)
            continue;
        mObstacles.push_back(volume);
    }
    // the set is ordered by address; the identifiers give every run the
    // same order of zones, and so the same corners
    std::sort(mObstacles.begin(), mObstacles.end(),
              [](const ECollisionObject* a, const ECollisionObject* b) { return a->GetId() < b->GetId(); });
}

ERouterHeliSearch::HeliRouteNode* ERouterHeliSearch::AddNode(const kit::Vector& position, float heading,
                                                             int32_t cornerIndex)
{
    HeliRouteNode node;
    // The counter is raised before use, so the first identifier is 1 and -1 stays free to mean no
    // node.
    node.mId = ++g_heliNodeCounter;
    node.mCornerIndex = cornerIndex;
    node.mPosition = position;
    node.mPosition.w = 1.0f;
    node.mHeading = heading;
    auto placed = mNodes.emplace(node.mId, node);
    return &placed.first->second;
}

ERouterHeliSearch::HeliRouteNode* ERouterHeliSearch::FindNode(int32_t id)
{
    const auto found = mNodes.find(id);
    return found != mNodes.end() ? &found->second : nullptr;
}

int32_t ERouterHeliSearch::AddCurve(const ERouterCurve& curve)
{
    // a new curve takes the map's size as its identifier
    const int32_t id = static_cast<int32_t>(mCurves.size());
    // Taking the size as identifier gives 0, 1, 2 and so on. It stays unique only because curves
    // are not removed one by one; erasing a single curve would let the next one overwrite an
    // existing entry.
    mCurves[id] = curve;
    return id;
}

void ERouterHeliSearch::MakeFirstEdge(const kit::Vector& start, const kit::Vector& goal, float distance)
{
    // The control arm is half the distance, so short hops get short arms, and it is capped so that
    // long flights do not swing out widely.
    const float arm = std::min(0.5f * distance, kMaxControlLength);
    const kit::Vector h = VectorFromHeading(mStartHeading);
    const kit::Vector ahead = Point(h.x, h.y, 0.0f);
    // This is the heading turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
    const kit::Vector left = Point(-h.y, h.x, 0.0f);
    const bool useArrival = mLand && mArrivalHeading >= 0.0f;

    // Only the identifiers are kept, and the nodes are looked up again through FindNode where they
    // are needed. The corner index -1 marks nodes that belong to no zone corner.
    const int32_t startId = AddNode(start, mStartHeading, -1)->mId;
    const int32_t goalId = AddNode(goal, useArrival ? mArrivalHeading : 0.0f, -1)->mId;
    mStartNode = startId;
    mGoalNode = goalId;
    FindNode(startId)->mNeighbours.insert(goalId);

    auto along = [](const kit::Vector& p, const kit::Vector& d, float length)
    { return Point(p.x + d.x * length, p.y + d.y * length, p.z); };
    const kit::Vector startArm = along(start, ahead, arm);
    // The line through the start at right angles to the heading splits the plane. Heading along
    // (1, 0), left is (0, 1): a goal at (-20, 0) gives a positive area and counts as behind, one
    // at (20, 0) gives a negative area. A goal exactly abeam gives 0 and is treated as ahead.
    const bool behind = SignedArea2D(start, along(start, left, 1.0f), goal) > 0.0f;

    ERouterCurve first;
    int32_t firstTo = goalId;
    if (!behind)
    {
        if (useArrival)
        {
            const kit::Vector a = VectorFromHeading(mArrivalHeading);
            // The third control point lies one arm short of the goal against the arrival heading,
            // so the last leg points along that heading.
            first.SetCubic(start, startArm, along(goal, a, -arm), goal);
        }
        else
        {
            first.SetLine(start, startArm, goal);
        }
    }
    else if (!useArrival)
    {
        // turn towards the side the goal lies on
        const float side = SignedArea2D(start, along(start, ahead, 1.0f), goal) > 0.0f ? 1.0f : -1.0f;
        // Heading along (1, 0), a goal at (-20, 5) gives side 1 and the third control point lies
        // to the left. A goal straight behind has area 0 and is turned to on the right.
        first.SetCubic(start, startArm, along(start, left, side * arm), goal);
    }
    else
    {
        // A goal behind the start with a heading to arrive at: a turning
        // curve leaves the start along its heading and ends at a turn point
        // beside it, heading for the goal; the goal is reached from there
        // over the turn node, so both pieces stay on the route in order.
        const kit::Vector a = VectorFromHeading(mArrivalHeading);
        const kit::Vector goalAhead = Point(goal.x + a.x, goal.y + a.y, goal.z);
        // Picks the side from which the goal can be met along its heading. With the start at the
        // origin heading (1, 0), a goal at (-20, 0), an arrival heading of (0, 1) and an arm of
        // 10, the area is negative and side is -1. The turn point becomes (10, -10), below the
        // goal, so that the helicopter comes up to it in the +y direction.
        const float side = SignedArea2D(start, goal, goalAhead) >= 0.0f ? 1.0f : -1.0f;
        kit::Vector turn = along(startArm, left, side * arm);
        // The height change is finished at the turn point, and the piece from there to the goal is
        // level.
        turn.z = goal.z;
        const kit::Vector w = Horizontal(goal - turn);
        // The third control point lies behind the turn point on the line towards the goal, so the
        // curve arrives already heading that way. The node stores the same heading, and TestEdge
        // starts the next curve along it, which avoids a kink at the joint.
        first.SetCubic(start, startArm, along(turn, w, -0.5f * arm), turn);
        HeliRouteNode* turnNode = AddNode(turn, HeadingFromVector(w), -1);
        turnNode->mNeighbours.insert(goalId);
        firstTo = turnNode->mId;
        HeliRouteNode* startNode = FindNode(startId);
        // The direct link to the goal made above has to go, since the route now leads over the
        // turn node.
        startNode->mNeighbours.clear();
        startNode->mNeighbours.insert(firstTo);
    }
    const int32_t curveId = AddCurve(first);
    // The parent -1 marks the first curve of a route; RecoverRoute stops when it reaches it.
    mQueue.push_back(HeliEdge{startId, firstTo, curveId, -1});
}

ERouterHeliSearch::Outcome ERouterHeliSearch::RunQueue(float clearance)
{
    // Edges are taken in the order they were added, and the first one that reaches the goal or
    // ends short of a zone there decides the search. The lengths of competing routes are not
    // compared.
    while (!mQueue.empty())
    {
        const HeliEdge edge = mQueue.front();
        mQueue.pop_front();
        const auto curve = mCurves.find(edge.mCurve);
        if (curve == mCurves.end())
        {
            ConsolePrintf("?ERouterHeliSearch::Compute: error gettting curve");
            mStatus = kStatusNoPath;
            return Outcome{true, false, -1};
        }
        // a copy: new curves may be stored while the edge is tested
        const ERouterCurve tested = curve->second;
        const Outcome outcome = TestEdge(edge, tested, clearance);
        if (outcome.mDone)
            return outcome;
    }
    // An empty queue means that the edges are used up: done, but not found. Compute turns this
    // into the final status.
    return Outcome{true, false, -1};
}

ERouterHeliSearch::Outcome ERouterHeliSearch::TestEdge(const HeliEdge& edge, const ERouterCurve& curve,
                                                       float clearance)
{
    // The three values are done, found and the last curve of the route. This one tells RunQueue to
    // go on with the next edge.
    const Outcome next{false, false, -1};
    bool expanded = false;
    for (ECollisionObject* zone : mObstacles)
    {
        // Zones are visited in the sorted order, and one edge may be blocked by several of them;
        // each blocking zone whose distance to the destination exceeds the clearance adds its own
        // corners.
        if (ClearanceDistance(curve, *zone) >= clearance)
            continue;
        const HeliRouteNode* to = FindNode(edge.mTo);
        if (to == nullptr)
            return next;
        const kit::Vector toOffset = OffsetFromVolume(*zone, to->mPosition);
        // If the destination is clear of the zone, flying round it can help. If the destination
        // itself is too close, no detour can reach it, and the code below tries to stop short
        // instead.
        if (std::sqrt(toOffset.x * toOffset.x + toOffset.y * toOffset.y) > clearance)
        {
            ExpandCorners(zone, edge);
            expanded = true;
            continue;
        }
        // the edge's destination lies at the zone: the route ends before it
        if (expanded)
            return next;
        const kit::Vector first = curve.GetControlPoint(0);
        const kit::Vector v = OffsetFromVolume(*zone, first);
        const float r = std::sqrt(v.x * v.x + v.y * v.y);
        const float stop = kZoneStopFactor * clearance;
        if (r > stop)
        {
            const kit::Vector tangent = Horizontal(curve.GetDerivative(0.0f));
            // The end point moves from the edge's start straight towards the zone until the stop
            // distance is left. With r = 30 and stop = 10, moved is 2/3 and the end lies 20
            // nearer. Since r is greater than stop here, the division cannot meet a zero r.
            const float moved = (r - stop) / r;
            const kit::Vector end = Point(first.x - v.x * moved, first.y - v.y * moved, first.z);
            ERouterCurve shortened;
            // The middle control point keeps the direction in which the blocked curve left its
            // start, so the shortened one still joins the curve before it.
            shortened.SetLine(first, Point(first.x + tangent.x, first.y + tangent.y, first.z), end);
            const int32_t id = AddCurve(shortened);
            // The shortened curve takes over the blocked edge's parent, so RecoverRoute walks back
            // as if it had been the edge itself.
            mParents[id] = edge.mParent;
            return Outcome{true, true, id};
        }
        // too close to end short of it: the previous curve ends the route
        if (edge.mParent == -1)
        {
            mStatus = kStatusNoPath;
            return Outcome{true, false, -1};
        }
        // The parent curve was accepted before this edge was queued, so it has its own entry in
        // mParents and can end the route.
        return Outcome{true, true, edge.mParent};
    }
    if (expanded)
        return next;

    // Curves enter mParents only once accepted; blocked ones stay out. This must happen before the
    // goal check, since RecoverRoute begins by looking up the goal curve.
    mParents[edge.mCurve] = edge.mParent;
    if (edge.mTo == mGoalNode)
        return Outcome{true, true, edge.mCurve};
    const HeliRouteNode* to = FindNode(edge.mTo);
    if (to == nullptr)
        return next;
    const kit::Vector u = VectorFromHeading(to->mHeading);
    // copies: new nodes are not made here, but curves are
    const kit::Vector from = to->mPosition;
    const std::set<int32_t> neighbours = to->mNeighbours;
    for (const int32_t id : neighbours)
    {
        // a neighbour the graph lacks is skipped
        const HeliRouteNode* neighbour = FindNode(id);
        if (neighbour == nullptr)
            continue;
        const float arm = std::min(0.5f * Distance2D(from, neighbour->mPosition), kMaxControlLength);
        ERouterCurve link;
        // The link leaves along the node's stored heading, the direction in which the curve before
        // it arrived, so that the two join smoothly.
        link.SetLine(from, Point(from.x + u.x * arm, from.y + u.y * arm, from.z), neighbour->mPosition);
        const int32_t curveId = AddCurve(link);
        // The accepted curve becomes the parent of each follow-up edge; this chain is what
        // RecoverRoute follows back.
        mQueue.push_back(HeliEdge{edge.mTo, id, curveId, edge.mCurve});
    }
    return next;
}

void ERouterHeliSearch::ExpandCorners(ECollisionObject* zone, const HeliEdge& edge)
{
    HeliRouteNode* from = FindNode(edge.mFrom);
    if (from == nullptr)
        return;
    // The blocked link is taken out so that it is not followed again from this node; the corners
    // found below are linked in its place.
    from->mNeighbours.erase(edge.mTo);
    const kit::Vector origin = from->mPosition;
    const float originHeading = from->mHeading;
    const kit::Vector u = VectorFromHeading(originHeading);
    // This control point lies straight ahead of the node, so the detour first follows the heading
    // and then bends to the corner.
    const kit::Vector middle =
        Point(origin.x + u.x * mCornerOffset, origin.y + u.y * mCornerOffset, origin.z);

    const ERouterPolygon& outline = zone->GetFootprint();
    const int32_t count = outline.GetVertexCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const kit::Vector& corner = outline.GetVertex(i);
        const kit::Vector toCorner = corner - origin;
        const kit::Vector& edgeHere = outline.GetEdge(i);
        const kit::Vector& edgeBefore = outline.GetEdge(i > 0 ? i - 1 : count - 1);
        // The signs tell on which side of each edge the origin lies, and a corner where they
        // differ is on the outline's rim as seen from there. Take the origin (0, 0) and the square
        // (10, -5), (20, -5), (20, 5), (10, 5), with edge i running from corner i to the next.
        // Corner 0 gives -50 and 100 and is kept; corner 1 gives -200 and -50 and is skipped.
        // Corners 0 and 3 remain, one for each way round.
        const float here = edgeHere.x * toCorner.y - edgeHere.y * toCorner.x;
        const float before = edgeBefore.x * toCorner.y - edgeBefore.y * toCorner.x;
        const bool silhouette = (here < -kSilhouetteBand && before > kSilhouetteBand) ||
                                (here > kSilhouetteBand && before < -kSilhouetteBand);
        if (!silhouette)
            continue;
        // A zone's corner serves once per search, whichever edge comes to it first, which limits
        // how far the graph can grow. The mark is set after the silhouette test, so a corner
        // rejected from one origin stays open to another.
        if (!mUsedCorners.insert({zone->GetId(), i}).second)
            continue;
        kit::Vector point = outline.GetOffsetCorner(i, mCornerOffset, true);
        point.z = GetCruiseHeight();
        point.w = 1.0f;
        ERouterCurve detour;
        detour.SetLine(origin, middle, point);
        // The heading is that of the detour's last leg, ready for the link that TestEdge will
        // start from this node.
        HeliRouteNode* node = AddNode(point, HeadingFromVector(point - middle), i);
        // The corner takes over the blocked destination, so once the detour is accepted the search
        // heads for the old target from there.
        node->mNeighbours.insert(edge.mTo);
        const int32_t nodeId = node->mId;
        // the map may have moved nothing, but look the start up again
        if (HeliRouteNode* again = FindNode(edge.mFrom))
            again->mNeighbours.insert(nodeId);
        const int32_t curveId = AddCurve(detour);
        // the corner edge takes the blocked edge's place on the route
        mQueue.push_back(HeliEdge{edge.mFrom, nodeId, curveId, edge.mParent});
    }
}

bool ERouterHeliSearch::RecoverRoute(int32_t goalCurve, std::vector<int32_t>& route) const
{
    route.clear();
    int32_t current = goalCurve;
    // every curve appears once on a route; more steps mean a loop
    const size_t limit = mCurves.size() + 1;
    // Walks from the goal curve back to the first one. With parents 5 to 2 and 2 to -1 it collects
    // 5, 2, which is then turned into 2, 5. A curve without an entry was not accepted, so the
    // route is refused.
    while (current != -1)
    {
        const auto parent = mParents.find(current);
        if (parent == mParents.end() || route.size() >= limit)
            return false;
        route.push_back(current);
        current = parent->second;
    }
    // route order: the first curve first
    std::reverse(route.begin(), route.end());
    return true;
}

// ---- Geometry ----

float ERouterHeliSearch::ClearanceDistance(const ERouterCurve& curve, ECollisionObject& zone)
{
    const ERouterPolygon& outline = zone.GetFootprint();
    const int32_t degree = curve.GetDegree();
    // A control point inside the outline counts as no clearance at all, even where the legs stay
    // far from every side of a large zone.
    for (int32_t j = 0; j < degree; ++j)
    {
        if (outline.Contains(curve.GetControlPoint(j)))
            return 0.0f;
    }
    float best = ERouterPolygon::kNoDistance;
    const int32_t count = outline.GetVertexCount();
    // The distance is measured to the legs between the control points, not to the curve itself. A
    // curve of degree n has points 0 to n, so the legs from j to j + 1 reach the last point too.
    // Heights play no part, and an outline without vertices leaves kNoDistance, which does not
    // block.
    for (int32_t j = 0; j < degree; ++j)
    {
        const kit::Vector& a = curve.GetControlPoint(j);
        const kit::Vector& b = curve.GetControlPoint(j + 1);
        for (int32_t i = 0; i < count; ++i)
        {
            const kit::Vector& c = outline.GetVertex(i);
            // The last vertex is joined to the first, which closes the outline.
            const kit::Vector& d = outline.GetVertex(i + 1 < count ? i + 1 : 0);
            best = std::min(best, SegmentDistance2D(a, b, c, d));
        }
    }
    return best;
}

kit::Vector ERouterHeliSearch::OffsetFromVolume(ECollisionObject& volume, const kit::Vector& point)
{
    // The result points from the volume to the point and its length is the horizontal distance;
    // TestEdge relies on both. Zero stands for a point on or inside the outline.
    kit::Vector offset(0.0f, 0.0f, 0.0f, 0.0f);
    const auto* box = ToCollisionBox(&volume);
    if (box == nullptr)
    {
        // a prism has no box: its outline measures the distance
        kit::Vector nearest = point;
        // For a point (12, 3) with the nearest outline point (10, 3) the offset is (2, 0). If
        // there is no distance to measure, a very long offset along x makes the volume count as
        // far away; its direction has no meaning.
        const float distance = volume.GetFootprintDistance(point, &nearest);
        if (distance > 0.0f && distance < ERouterPolygon::kNoDistance)
            offset = kit::Vector(point.x - nearest.x, point.y - nearest.y, 0.0f, 0.0f);
        else if (distance >= ERouterPolygon::kNoDistance)
            offset = kit::Vector(ERouterPolygon::kNoDistance, 0.0f, 0.0f, 0.0f);
        return offset;
    }
    const kit::Vector fromBox = box->GetBox().GetOffsetFromBox(point);
    // The height part is dropped, so a point directly above or below the box counts as being at
    // it.
    return kit::Vector(fromBox.x, fromBox.y, 0.0f, 0.0f);
}
