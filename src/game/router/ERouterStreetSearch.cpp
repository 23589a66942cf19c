/*
 * Finds a vehicle's way over a street network and turns it into a curve path. The constructor, or
 * SerializeFrom for a saved search, fixes the street places of start and end. Compute then turns
 * away ends that touch, runs FindChain and hands the node chain to BuildRoute. BuildRoute moves
 * the nodes sideways onto the lane in MakeLanePoints and joins them with rounded corners in
 * BuildStreetPath, which fills mPath. mStatus carries the outcome, and Compute does nothing once
 * it has left kStatusComputing. The working arrays are shared by all searches, so one search's
 * results there last only until the next.
 */
#include "game/router/ERouterStreetSearch.h"

#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterEnvironment.h"
#include "game/router/EStreetGraph.h"
#include "game/router/EStreetNetwork.h"
#include "game/router/RouterDebugDraw.h"
#include "game/router/RouterGeometry.h"
#include "game/router/RouterSettings.h"
#include "game/scene/EScene.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLLinePlane.h"
#include "ge_baselib/BLMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

// Kept inside a function so that the source is constructed on first use, whatever the order in
// which global objects are set up.
ERouterStreetSearch::NetworkSource& Source()
{
    static ERouterStreetSearch::NetworkSource source;
    return source;
}

// Like Add and Scale, gives a direction with w 0; AsPoint sets w to 1 where the result is used as
// a position.
kit::Vector Sub(const kit::Vector& a, const kit::Vector& b)
{
    return kit::Vector(a.x - b.x, a.y - b.y, a.z - b.z, 0.0f);
}

kit::Vector Add(const kit::Vector& a, const kit::Vector& b)
{
    return kit::Vector(a.x + b.x, a.y + b.y, a.z + b.z, 0.0f);
}

kit::Vector Scale(const kit::Vector& v, float s)
{
    return kit::Vector(v.x * s, v.y * s, v.z * s, 0.0f);
}

float Length(const kit::Vector& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The unit vector along v; zero for a zero vector.
kit::Vector Normalised(const kit::Vector& v)
{
    const float length = Length(v);
    if (length <= 0.0f)
        return kit::Vector(0.0f, 0.0f, 0.0f, 0.0f);
    return Scale(v, 1.0f / length);
}

kit::Vector AsPoint(const kit::Vector& v)
{
    return kit::Vector(v.x, v.y, v.z, 1.0f);
}

// The side of the centre line the lane lies on, seen along d.
kit::Vector SideNormal(const kit::Vector& d, bool laneSide)
{
    // For d = (1, 0, 0) the lane side is (0, 1, 0) and the other side (0, -1, 0). The length of d
    // is kept, so a unit direction gives a unit normal that can be scaled by a lane offset.
    if (laneSide)
        return kit::Vector(-d.y, d.x, d.z, 0.0f);
    return kit::Vector(d.y, -d.x, -d.z, 0.0f);
}

bool LaneSide()
{
    // Without a route finder the answer is false, so a route can still be built from an installed
    // network source.
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    return finder != nullptr && finder->GetLaneSide();
}

// The edge from one node to another; null when the graph has none.
const EStreetEdge* FindEdge(const EStreetNetwork& network, int32_t from, int32_t to)
{
    const EStreetNode* node = network.GetNode(from);
    if (node == nullptr)
        return nullptr;
    // Edges are stored with the node they leave: an edge from 3 to 4 does not answer a query from
    // 4 to 3. The returned pointer refers into the node's own edges.
    for (const EStreetEdge& edge : node->GetEdges())
    {
        if (edge.GetTargetNode() == to)
            return &edge;
    }
    return nullptr;
}

void ReportMissingEdge(int32_t from, int32_t to)
{
    ConsolePrintf("?no street segment found between nodes %d and %d", from, to);
}

// The lane offset of the edge, 0 (with the console line) when it is gone.
float EdgeLaneOffset(const EStreetNetwork& network, int32_t from, int32_t to)
{
    const EStreetEdge* edge = FindEdge(network, from, to);
    if (edge == nullptr)
    {
        ReportMissingEdge(from, to);
        return 0.0f;
    }
    return edge->GetLaneOffset();
}

// The open list of the search: a binary min-heap on cost in which a new
// entry rises only above entries of strictly greater cost, so among equal
// costs the earlier entry is taken first where the heap's shape allows.
struct HeapEntry
{
    int32_t node;
    // The node this one was reached from; -1 for a node the search starts at.
    int32_t predecessor;
    // The total from the start up to node, not the cost of the last step alone.
    float cost;
};

class OpenHeap
{
public:
    // The entries' array is lent for the search and emptied first.
    explicit OpenHeap(std::vector<HeapEntry>& entries) : mEntries(entries) { mEntries.clear(); }

    bool Empty() const { return mEntries.empty(); }

    void Push(const HeapEntry& entry)
    {
        mEntries.push_back(entry);
        size_t at = mEntries.size() - 1;
        while (at > 0)
        {
            const size_t parent = (at - 1) / 2;
            if (!(mEntries[parent].cost > mEntries[at].cost))
                break;
            std::swap(mEntries[parent], mEntries[at]);
            at = parent;
        }
    }

    // Needs a non-empty heap. The last entry takes the root's place and sinks, swapping with its
    // cheaper child until neither child is strictly cheaper. From costs 1, 3, 2, 5 the 1 is
    // returned, the 5 goes to the root and swaps with the 2, leaving 2, 3, 5.
    HeapEntry Pop()
    {
        const HeapEntry top = mEntries.front();
        mEntries.front() = mEntries.back();
        mEntries.pop_back();
        size_t at = 0;
        const size_t count = mEntries.size();
        for (;;)
        {
            const size_t left = at * 2 + 1;
            const size_t right = left + 1;
            size_t smallest = at;
            if (left < count && mEntries[left].cost < mEntries[smallest].cost)
                smallest = left;
            if (right < count && mEntries[right].cost < mEntries[smallest].cost)
                smallest = right;
            if (smallest == at)
                break;
            std::swap(mEntries[smallest], mEntries[at]);
            at = smallest;
        }
        return top;
    }

private:
    // A reference to the caller's vector, which must outlive the heap.
    std::vector<HeapEntry>& mEntries;
};

// The arrays of a chain search and of the route built along the chain, kept
// with their room for the next one so that a search allocates nothing once
// they are large enough (main thread only, like the route finder; never
// destroyed).
struct ChainScratch
{
    std::vector<int32_t> settled;
    std::vector<HeapEntry> open;
    std::vector<int32_t> chain;
    std::vector<float> offsets;
    std::vector<kit::Vector> points;
    std::vector<float> arms;
    std::vector<kit::Vector> directions;
};

// The arrays are in use side by side: BuildRoute reads chain while offsets and points are being
// filled, and BuildStreetPath reads points while it fills arms and directions. Using one of them
// for a second purpose would overwrite data still being read.
ChainScratch& GetChainScratch()
{
    static auto* scratch = new ChainScratch();
    return *scratch;
}

// A saved node field: -1 where the place kind has no such node, a node of
// the network otherwise.
bool IsValidPlace(const EStreetNetwork* network, int32_t kind, int32_t node, int32_t node2)
{
    // Without a network the count is 0, so no index counts as a node and only kPlaceNone can pass.
    const int32_t count = network != nullptr ? network->GetNodeCount() : 0;
    auto isNode = [count](int32_t index) { return index >= 0 && index < count; };
    switch (kind)
    {
    case ERouterStreetSearch::kPlaceNone:
        return node == -1 && node2 == -1;
    case ERouterStreetSearch::kPlaceNode:
        return isNode(node) && node2 == -1;
    case ERouterStreetSearch::kPlaceSegment:
        return isNode(node) && isNode(node2);
    default:
        return false;
    }
}

} // namespace

void ERouterStreetSearch::SetNetworkSource(NetworkSource source)
{
    Source() = std::move(source);
}

// An installed source has the last word: when it answers null, the route finder is not asked.
// Setting an empty source brings the route finder's networks back.
EStreetNetwork* ERouterStreetSearch::GetNetwork(int32_t network)
{
    if (network != kCarStreets && network != kWaterStreets)
        return nullptr;
    const NetworkSource& source = Source();
    if (source)
        return source(network);
    ERouteFinder* finder = ERouteFinder::GetInstance();
    return finder != nullptr ? &finder->GetEnvironment().GetStreetNetwork(network) : nullptr;
}

ERouterStreetSearch::ERouterStreetSearch(EGenericObject* object, const kit::Vector& startPosition,
                                         const kit::Matrix3& startRotation, const ERouteTarget* target,
                                         int32_t flags, int32_t network, int32_t costMode)
    : ERouterSearch(kKindStreet, object, startPosition, startRotation, target, flags), mNetwork(network),
      mCostMode(costMode)
{
    const EStreetNetwork* streets = GetNetwork(mNetwork);
    // Without a network mStartKind keeps its initial kPlaceNone, so the return below also guards
    // the use of *streets for the end.
    if (streets != nullptr)
        mStartKind = FindNearestStreetPoint(*streets, mStartPosition, mStartNode, mStartNode2);
    if (mStartKind == kPlaceNone)
    {
        mStartNode = -1;
        mStartNode2 = -1;
        mStatus = kStatusNoPath;
        return;
    }
    const kit::Vector* goal = mTarget != nullptr ? mTarget->GetPosition(0) : nullptr;
    if (goal != nullptr)
        mEndKind = FindNearestStreetPoint(*streets, *goal, mEndNode, mEndNode2);
    // The start place stays filled in here; only the end nodes are put back to -1.
    if (mEndKind == kPlaceNone)
    {
        mEndNode = -1;
        mEndNode2 = -1;
        mStatus = kStatusNoPath;
    }
}

ERouterStreetSearch::ERouterStreetSearch() : ERouterSearch(kKindStreet) {}

ERouterStreetSearch::~ERouterStreetSearch() = default;

float ERouterStreetSearch::GetEstimatedTime() const
{
    if (mObject == nullptr)
        return 0.0f;
    const float speed = mObject->GetMoveSpeed();
    return speed > 0.0f ? mRouteCost / speed : 0.0f;
}

// Tells whether the two places share a node. Equal first nodes are not tested here, because
// Compute compares mStartNode with mEndNode itself. For example, a start on 3-4 and an end on 4-7
// touch, as mEndNode equals mStartNode2, while 3-4 and 3-9 are caught by the comparison in
// Compute.
bool ERouterStreetSearch::AreEndsAdjacent() const
{
    const bool startOnSegment = mStartKind == kPlaceSegment;
    const bool endOnSegment = mEndKind == kPlaceSegment;
    if (!startOnSegment && endOnSegment)
        return mEndNode2 == mStartNode;
    if (startOnSegment && endOnSegment)
        return mStartNode == mEndNode2 || mEndNode == mStartNode2 || mStartNode2 == mEndNode2;
    if (startOnSegment && !endOnSegment)
        return mEndNode == mStartNode2;
    return false;
}

// Settles nodes in order of rising cost and stops at the first end node taken from the heap. That
// this node is the cheapest relies on step costs not being negative.
void ERouterStreetSearch::FindChain(const EStreetNetwork& network, std::vector<int32_t>& chain) const
{
    chain.clear();
    // Each slot of settled holds -2 until its node is settled, then the predecessor, with -1 for a
    // starting node. The two values must stay distinct, or a starting node would look unsettled.
    constexpr int32_t kUnsettled = -2;
    ChainScratch& scratch = GetChainScratch();
    std::vector<int32_t>& settled = scratch.settled;
    settled.assign(static_cast<size_t>(network.GetNodeCount()), kUnsettled);
    auto isSettled = [&](int32_t node) { return settled[static_cast<size_t>(node)] != kUnsettled; };

    OpenHeap open(scratch.open);
    open.Push({mStartNode, -1, 0.0f});
    // Either node of a start segment may begin the route. Both enter at cost 0, so the stretch
    // from the start position to them does not influence the choice.
    if (mStartKind == kPlaceSegment)
        open.Push({mStartNode2, -1, 0.0f});

    int32_t reached = -1;
    while (!open.Empty())
    {
        const HeapEntry entry = open.Pop();
        // A node can be in the heap several times, since cheaper ways are pushed without removing
        // dearer ones. The first entry popped is the cheapest and settles the node; later ones are
        // dropped here. The range test comes first because isSettled indexes the array.
        if (entry.node < 0 || entry.node >= network.GetNodeCount() || isSettled(entry.node))
            continue;
        settled[static_cast<size_t>(entry.node)] = entry.predecessor;
        if (entry.node == mEndNode || (mEndKind == kPlaceSegment && entry.node == mEndNode2))
        {
            reached = entry.node;
            break;
        }
        for (const EStreetEdge& edge : network.GetNode(entry.node)->GetEdges())
        {
            if (!edge.IsPassable(mTerrainClass))
                continue;
            // Any cost mode other than kCostTravelTime counts lengths.
            const float step =
                mCostMode == kCostTravelTime ? edge.GetTravelTime(mTerrainClass) : edge.GetLength();
            open.Push({edge.GetTargetNode(), entry.node, entry.cost + step});
        }
    }

    // Walks the predecessors back from the end node to the -1 of a starting node, hence the
    // reversal afterwards. When nothing was reached the loop does not run and the chain stays
    // empty, which BuildRoute reports as no path.
    for (int32_t node = reached; node != -1; node = settled[static_cast<size_t>(node)])
        chain.push_back(node);
    std::reverse(chain.begin(), chain.end());
}

kit::Vector ERouterStreetSearch::LaneOffset(int32_t mode, const kit::Vector& p, const kit::Vector& c,
                                            const kit::Vector& n, float a, float b, float cc, bool laneSide)
{
    // d1 and d2 are the directions into and out of C, q1 and q2 their lane sides. If two nodes
    // coincide, the direction and its normal are zero.
    const kit::Vector d1 = Normalised(Sub(c, p));
    const kit::Vector d2 = Normalised(Sub(n, c));
    const kit::Vector q1 = SideNormal(d1, laneSide);
    const kit::Vector q2 = SideNormal(d2, laneSide);
    switch (mode)
    {
    case kLaneMitre:
    {
        // The lane lines are cut only when the sides differ by more than about 26 degrees (cosine
        // 0.9). On a nearly straight run they are almost parallel and could meet far from the
        // node, so the offset is then taken square to the incoming street.
        const float dot = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z;
        if (dot < 0.9f)
        {
            // With P (0, 0), C (100, 0), N (100, 100), all offsets 10 and laneSide true, the first
            // line runs from (0, 10) to (100, 10) and the second from (90, 0) to (90, 100). They
            // meet at (90, 10), so the offset from C is (-10, 10).
            const kit::Vector l1a = Add(p, Scale(q1, a));
            const kit::Vector l1b = Add(c, Scale(q1, b));
            const kit::Vector l2a = Add(c, Scale(q2, b));
            const kit::Vector l2b = Add(n, Scale(q2, cc));
            const double p1[2] = {l1a.x, l1a.y};
            const double p2[2] = {l1b.x, l1b.y};
            const double p3[2] = {l2a.x, l2a.y};
            const double p4[2] = {l2b.x, l2b.y};
            double x = 0.0;
            double y = 0.0;
            if (IntersectLines2D(p1, p2, p3, p4, &x, &y))
                return kit::Vector(static_cast<float>(x) - c.x, static_cast<float>(y) - c.y, 0.0f, 0.0f);
        }
        return kit::Vector(b * q1.x, b * q1.y, 0.0f, 0.0f);
    }
    case kLaneLineCut:
    {
        const float cross = d1.x * d2.y - d1.y * d2.x;
        // cross is the divisor of t below, so nearly parallel directions have to leave before it.
        if (std::fabs(cross) < 0.1f)
            return Scale(q1, a);
        const kit::Vector from1 = Add(p, Scale(q1, a));
        const kit::Vector from2 = Add(c, Scale(q2, b));
        const float wx = from1.x - from2.x;
        const float wy = from1.y - from2.y;
        // t is how far along d2 from from2 the incoming lane line is met. In the right-angle
        // example of the mitre, from1 is (0, 10), from2 is (90, 0) and cross is 1, so t is 10 and
        // the offset is again (-10, 10).
        const float t = (d1.x * wy - d1.y * wx) / cross;
        return Add(Scale(q2, b), Scale(d2, t));
    }
    case kLaneBisector:
        // The distance from the node is the mean of both offsets, so a corner is cut closer than
        // by the mitre: the same right angle gives about (-7.1, 7.1). For exactly opposite
        // directions the sum is zero and the point stays on the node.
        return Scale(Normalised(SideNormal(Add(d1, d2), laneSide)), (a + b) / 2.0f);
    case kLaneOutgoing:
        return Scale(q2, b);
    default:
        return kit::Vector(0.0f, 0.0f, 0.0f, 0.0f);
    }
}

// Needs a chain of at least two nodes that all exist; BuildRoute checks this first. With fewer,
// count - 1 would wrap around or position(1) would read past the chain.
void ERouterStreetSearch::MakeLanePoints(const EStreetNetwork& network, const std::vector<int32_t>& chain,
                                         std::vector<kit::Vector>& points)
{
    const size_t count = chain.size();
    const bool laneSide = LaneSide();
    const int32_t mode = k7_rf_streetmode.GetInt();

    // one lane offset per step of the chain; a step whose edge is gone
    // counts 0
    std::vector<float>& offsets = GetChainScratch().offsets;
    offsets.assign(count - 1, 0.0f);
    for (size_t i = 0; i + 1 < count; ++i)
        offsets[i] = EdgeLaneOffset(network, chain[i], chain[i + 1]);

    auto position = [&](size_t i) { return network.GetNode(chain[i])->GetPosition(); };
    points.clear();
    points.reserve(count + 2);
    for (size_t i = 0; i < count; ++i)
    {
        kit::Vector offset;
        // The first and last node have just one street each, so their points are set square to it.
        // Only the nodes between go through LaneOffset and its mode.
        if (i == 0)
            offset = Scale(SideNormal(Normalised(Sub(position(1), position(0))), laneSide), offsets[0]);
        else if (i + 1 == count)
            offset =
                Scale(SideNormal(Normalised(Sub(position(i), position(i - 1))), laneSide), offsets[i - 1]);
        else
        {
            // The last inner node has a single edge after it, whose offset is used again. In a
            // chain of four nodes, node 2 takes offsets[2] for both b and cc.
            const float after = i + 2 < count ? offsets[i + 1] : offsets[i];
            offset = LaneOffset(mode, position(i - 1), position(i), position(i + 1), offsets[i - 1],
                                offsets[i], after, laneSide);
        }
        kit::Vector point = AsPoint(Add(position(i), offset));
        SnapToGround(point, kSnapOffset);
        points.push_back(point);
    }

    const kit::Vector* goal = mTarget != nullptr ? mTarget->GetPosition(0) : nullptr;
    const bool exactEnds = (mFlags & kFlagExactEnds) != 0 && goal != nullptr;
    if (exactEnds)
    {
        // Done after the lane points are complete, because this insertion moves each of them up by
        // one index; the cost below therefore walks the chain and not the points.
        points.insert(points.begin(), AsPoint(mStartPosition));
        points.push_back(AsPoint(*goal));
    }

    // Cleared even without kFlagRouteCost, so the cost of an earlier build does not linger.
    mRouteCost = 0.0f;
    if ((mFlags & kFlagRouteCost) != 0)
    {
        for (size_t i = 0; i + 1 < count; ++i)
            mRouteCost += EdgeCost(network, chain[i], chain[i + 1], true);
        if (exactEnds)
        {
            const size_t last = points.size() - 1;
            // The two joining stretches have no street edge, so their plain length is added.
            mRouteCost += Length(Sub(points[1], points[0]));
            mRouteCost += Length(Sub(points[last], points[last - 1]));
        }
    }
}

float ERouterStreetSearch::EdgeCost(const EStreetNetwork& network, int32_t from, int32_t to,
                                    bool travelTime) const
{
    const EStreetEdge* edge = FindEdge(network, from, to);
    if (edge == nullptr)
    {
        ReportMissingEdge(from, to);
        return 0.0f;
    }
    return travelTime ? edge->GetTravelTime(mTerrainClass) : edge->GetLength();
}

// With fewer than two points path is left untouched; otherwise its former content is replaced.
void ERouterStreetSearch::BuildStreetPath(const std::vector<kit::Vector>& points, ERouterPath& path)
{
    const size_t count = points.size();
    if (count < 2)
        return;
    path = ERouterPath(ERouterPath::kTypeCurveForward);
    auto midpoint = [](const kit::Vector& a, const kit::Vector& b)
    { return kit::Vector((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, 1.0f); };

    path.AppendPoint(points[0], HeadingFromVector(Sub(points[1], points[0])), 0);
    ERouterCurve curve;
    // Two points have no corner, so one straight piece reaches the last point itself.
    if (count == 2)
    {
        curve.SetLine(points[0], midpoint(points[0], points[1]), points[1]);
        path.AppendCurve(points[1], curve, 1);
        return;
    }

    // the corner arm on each side of segment i
    ChainScratch& scratch = GetChainScratch();
    std::vector<float>& arms = scratch.arms;
    std::vector<kit::Vector>& directions = scratch.directions;
    arms.assign(count - 1, 0.0f);
    directions.assign(count - 1, kit::Vector());
    for (size_t i = 0; i + 1 < count; ++i)
    {
        const kit::Vector step = Sub(points[i + 1], points[i]);
        // A segment of 300 gets arms of 120, one of 1000 gets 200. As an arm takes at most 0.4 of
        // its segment, the two corners of a segment cannot overlap, and its midpoint stays on the
        // straight piece between them.
        arms[i] = std::min(kCornerArmShare * Length(step), kMaxCornerArm);
        directions[i] = Normalised(step);
    }

    kit::Vector end = AsPoint(Sub(points[1], Scale(directions[0], arms[0])));
    curve.SetLine(points[0], midpoint(points[0], points[1]), end);
    // Each round first appends the straight piece prepared before it, then the corner at point i,
    // and prepares the next straight piece. The last prepared one is appended after the loop.
    // Every piece starts where the previous one ended, which keeps the path unbroken.
    for (size_t i = 1; i + 1 < count; ++i)
    {
        path.AppendCurve(end, curve, 1);
        const kit::Vector cornerIn = AsPoint(Sub(points[i], Scale(directions[i - 1], arms[i - 1])));
        const kit::Vector cornerOut = AsPoint(Add(points[i], Scale(directions[i], arms[i])));
        ERouterCurve corner;
        // The corner point itself is the middle point of the curve, while the curve's ends lie one
        // arm before and after it.
        corner.SetLine(cornerIn, points[i], cornerOut);
        path.AppendCurve(cornerOut, corner, 1);
        end = AsPoint(Sub(points[i + 1], Scale(directions[i], arms[i])));
        curve.SetLine(cornerOut, midpoint(points[i], points[i + 1]), end);
    }
    path.AppendCurve(end, curve, 1);
}

void ERouterStreetSearch::Compute(double budget)
{
    (void)budget;
    if (mStatus != kStatusComputing)
        return;
    const EScene* scene = EScene::GetInstance();
    // Looked up by id each time, because the object may have left the scene since the request. An
    // id that now leads to another object also fails the search.
    const EGenericObject* object = scene != nullptr ? scene->GetGenericObject(mObjectId) : nullptr;
    if (object == nullptr || object != mObject)
    {
        mStatus = kStatusFailed;
        return;
    }
    const EStreetNetwork* network = GetNetwork(mNetwork);
    // The shared-node cases end before the search, which would otherwise settle a common node at
    // once and return a chain of one node.
    if (network == nullptr || mStartNode == mEndNode || AreEndsAdjacent())
    {
        mStatus = kStatusNoPath;
        return;
    }
    std::vector<int32_t>& chain = GetChainScratch().chain;
    FindChain(*network, chain);
    BuildRoute(*network, chain);
}

void ERouterStreetSearch::BuildRoute(const EStreetNetwork& network, const std::vector<int32_t>& chain)
{
    // The size is tested first; the node test then lets the later steps dereference GetNode
    // without asking again.
    const bool valid =
        chain.size() >= 2 && std::all_of(chain.begin(), chain.end(),
                                         [&](int32_t node) { return network.GetNode(node) != nullptr; });
    if (!valid)
    {
        mStatus = kStatusNoPath;
        return;
    }
    std::vector<kit::Vector>& points = GetChainScratch().points;
    MakeLanePoints(network, chain, points);
    TakePathRoom();
    BuildStreetPath(points, mPath);
    mStatus = kStatusFound;
}

int32_t ERouterStreetSearch::GetResult(ERouterPath& path)
{
    return ReportResult(path);
}

bool ERouterStreetSearch::SerializeTo(EArchive* archive)
{
    if (!ERouterSearch::SerializeTo(archive))
        return false;
    // SerializeFrom reads these eight integers and the float back in the same order, so both must
    // change together.
    archive->WriteInt(mStartKind);
    archive->WriteInt(mStartNode);
    archive->WriteInt(mStartNode2);
    archive->WriteInt(mEndKind);
    archive->WriteInt(mEndNode);
    archive->WriteInt(mEndNode2);
    archive->WriteInt(mNetwork);
    archive->WriteInt(mCostMode);
    archive->WriteFloat(mRouteCost);
    return true;
}

bool ERouterStreetSearch::SerializeFrom(EArchive* archive)
{
    if (!ERouterSearch::SerializeFrom(archive))
    {
        ConsolePrintf("ERouterStreetSearch::SerializeFrom failed ");
        return false;
    }
    saverecord::Reader in(archive);
    // Everything is read into locals and checked before any member of this class is set, so a
    // refused record leaves them as they were. The base part has already been loaded by then.
    int32_t fields[8] = {kPlaceNone, -1, -1, kPlaceNone, -1, -1, kCarStreets, kCostLength};
    for (int32_t& field : fields)
        in.Int(field);
    float routeCost = 0.0f;
    in.Float(routeCost);
    const int32_t network = fields[6];
    // the node fields index the network's node array: a record naming
    // another network or a node it does not have would run off it
    const bool knownNetwork = network == kCarStreets || network == kWaterStreets;
    const EStreetNetwork* streets = knownNetwork ? GetNetwork(network) : nullptr;
    if (!in.Ok() || !knownNetwork || !IsValidPlace(streets, fields[0], fields[1], fields[2]) ||
        !IsValidPlace(streets, fields[3], fields[4], fields[5]))
    {
        ConsolePrintf("?ERouterStreetSearch::SerializeFrom failed");
        return false;
    }
    mStartKind = fields[0];
    mStartNode = fields[1];
    mStartNode2 = fields[2];
    mEndKind = fields[3];
    mEndNode = fields[4];
    mEndNode2 = fields[5];
    mNetwork = network;
    // The cost mode is taken as it is, since FindChain treats every value but kCostTravelTime as
    // length.
    mCostMode = fields[7];
    mRouteCost = routeCost;
    return true;
}

void ERouterStreetSearch::DebugDraw(IRouterDebugDraw* draw)
{
    // Declared outside the choice below so that it lives until the last draw call through out.
    KitRouterDebugDraw kitDraw;
    IRouterDebugDraw* out = draw != nullptr ? draw : &kitDraw;
    mPath.DebugDraw(255, 255, 0, false, false, false, true, false, out);
    if (const char* text = GetStatusText(mStatus))
        out->DrawText3D(mStartPosition, text, RouterDebugColor(255, 255, 0, 255));
}
