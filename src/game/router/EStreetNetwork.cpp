/*
 * Turns a set of streets into a graph of nodes and directed edges. Each street is kept as raw
 * segments copied from its centre line. A rebuild splits the long ones, cuts them where they cross
 * in a left-to-right sweep, merges ends that lie close together into nodes and links the nodes
 * both ways. The cutting pass must run before the node pass, which reads and moves the segment
 * ends the first one wrote. The raw segments are not changed by a rebuild, so it can be repeated
 * from the same input.
 */
#include "game/router/EStreetNetwork.h"

#include "game/map/EStreet.h"
#include "game/router/ECollisionObject.h"
#include "game/router/RouterDebugDraw.h"
#include "game/router/RouterGeometry.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/EActorTypes.h"
#include "game/world/SceneGrid.h"
#include "game/world/WorldBounds.h"
#include "ge_baselib/ConsoleVar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <queue>
#include <tuple>
#include <unordered_set>
#include <utility>

namespace
{

const char* const kFreelyAccessible = "Freely accessible";

// A number within the world's reach (WorldBounds.h): the longest segment
// between two such points splits into a few hundred pieces.
bool InReach(const kit::Vector& v)
{
    return worldbounds::IsRecordPosition(v.x, v.y, v.z);
}

// The scene grid's terrain height; false without a scene.
bool TerrainHeightAt(float x, float y, float& height)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    height = scene->GetGrid().GetTerrainHeight(x, y);
    return true;
}

// Without a scene no point counts as on the terrain. The limit is strict: a point exactly 10 above
// the terrain is off it.
bool IsOnTerrain(const kit::Vector& point)
{
    float height = 0.0f;
    return TerrainHeightAt(point.x, point.y, height) &&
           std::fabs(point.z - height) < EStreetNetwork::kOnTerrainHeight;
}

// Smaller by x, then by y.
bool PointBefore(const kit::Vector& a, const kit::Vector& b)
{
    // Equal x is settled by y, so a segment straight along y starts at its lower end. Height does
    // not count: of two ends that differ only in z, neither is before the other.
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// The segment's y at x along it; a segment across the sweep line (equal x
// at both ends) answers its start's y.
float YAt(const EStreetSegment& segment, float x)
{
    const kit::Vector& s = segment.mStart;
    const kit::Vector& e = segment.mEnd;
    if (s.x == e.x)
        return s.y;
    // A segment from (0, 0) to (100, 50) gives 0 + 40 / 100 * 50 = 20 at x = 40.
    return s.y + (x - s.x) / (e.x - s.x) * (e.y - s.y);
}

// dy / dx; a segment across the sweep line (equal x at both ends) is the
// steepest.
float Slope(const EStreetSegment& segment)
{
    // Not negative here, since CutAtCrossings turns the segments left to right first. Zero is thus
    // the one special case, and infinity sorts it above every finite slope.
    const float dx = segment.mEnd.x - segment.mStart.x;
    if (dx == 0.0f)
        return std::numeric_limits<float>::infinity();
    return (segment.mEnd.y - segment.mStart.y) / dx;
}

using PositionKey = std::tuple<float, float, float>;

// The match is exact and leaves w out; nearness is dealt with earlier, when ends are merged.
PositionKey KeyOf(const kit::Vector& v)
{
    return PositionKey(v.x, v.y, v.z);
}

// The crossing sweep over the plane (Bentley-Ottmann): every work segment
// leaves it as pieces cut at each level crossing with another.
class CrossingSweep
{
public:
    // Holds references to both vectors. The starts in work move during the run, and out is only
    // appended to. Each segment must already run from its smaller end to its larger one.
    CrossingSweep(std::vector<EStreetSegment>& work, std::vector<EStreetSegment>& out)
        : mWork(work), mOut(out)
    {
    }

    void Run()
    {
        // Both ends of every segment are queued up front, crossings only as they are found. The
        // queue runs empty because an ordered pair is tested once and adds one crossing at most.
        for (int32_t k = 0; k < static_cast<int32_t>(mWork.size()); ++k)
        {
            Push(kStart, k, mWork[k].mStart);
            Push(kEnd, k, mWork[k].mEnd);
        }
        while (!mEvents.empty())
        {
            // A copy, because the pop ends the life of the top element and the handlers push new
            // events.
            const Event event = mEvents.top();
            mEvents.pop();
            switch (event.kind)
            {
            case kStart:
                OnStart(event);
                break;
            case kEnd:
                OnEnd(event);
                break;
            default:
                OnCrossing(event);
                break;
            }
        }
    }

private:
    // The values are part of the event order: at one point starts come before ends, and ends
    // before crossings.
    static constexpr int32_t kStart = 0;
    static constexpr int32_t kEnd = 1;
    static constexpr int32_t kCrossing = 2;

    struct Event
    {
        kit::Vector point;
        int32_t kind = kStart;
        int32_t segment = 0;
        // ties at one point go by kind, then by the order of queueing, so
        // the same streets always give the same pieces in the same order
        uint64_t sequence = 0;
    };
    struct Later
    {
        bool operator()(const Event& a, const Event& b) const
        {
            // Reversed, because std::priority_queue hands out its greatest element first and the
            // sweep needs the smallest.
            return std::tie(a.point.x, a.point.y, a.kind, a.sequence) >
                   std::tie(b.point.x, b.point.y, b.kind, b.sequence);
        }
    };

    void Push(int32_t kind, int32_t segment, const kit::Vector& point)
    {
        Event event;
        event.point = point;
        event.kind = kind;
        event.segment = segment;
        event.sequence = mNextSequence++;
        mEvents.push(event);
    }

    // Searched each time, as starts, ends and swaps keep shifting the positions in mActive.
    int32_t Find(int32_t segment) const
    {
        const auto it = std::find(mActive.begin(), mActive.end(), segment);
        return it != mActive.end() ? static_cast<int32_t>(it - mActive.begin()) : -1;
    }

    // Queues the crossing of the adjacent pair (lower, upper) once: one
    // intersection point away from the ends of both, at heights at most 250
    // apart.
    void TestPair(int32_t lower, int32_t upper)
    {
        // The lower index fills the high 32 bits, so (2, 5) and (5, 2) are different keys. A pair
        // can become adjacent again when a segment between them ends; without the set its crossing
        // would be queued twice.
        const uint64_t key =
            static_cast<uint64_t>(static_cast<uint32_t>(lower)) << 32 | static_cast<uint32_t>(upper);
        if (!mTested.insert(key).second)
            return;
        const EStreetSegment& a = mWork[lower];
        const EStreetSegment& b = mWork[upper];
        kit::Vector p;
        kit::Vector q;
        if (IntersectSegments(a.mStart, a.mEnd, b.mStart, b.mEnd, p, q) != 1)
            return;
        // A touch at an end of either segment cuts neither of them; a cut there would leave a
        // piece of no length.
        if (IsSegmentEndpoint(a.mStart, a.mEnd, p) || IsSegmentEndpoint(b.mStart, b.mEnd, p))
            return;
        // p lies on a and q on b at the same place in the plane, so their heights give the gap
        // between the streets. A gap of exactly 250 still crosses.
        if (std::fabs(p.z - q.z) > EStreetNetwork::kMaxCrossingHeight)
            return;
        Push(kCrossing, lower, p);
    }

    // A new segment goes before the first active one whose y at the
    // event's x is not below its own. Where it starts on another segment
    // (equal y) it goes above the flatter ones: placed below a segment it
    // rises across, it would never meet what lies above that one.
    void OnStart(const Event& event)
    {
        const int32_t segment = event.segment;
        const float x = event.point.x;
        const float y = YAt(mWork[segment], x);
        const float slope = Slope(mWork[segment]);
        // A new segment at y 10 with slope 1 goes after an active one at y 10 with slope 0 and
        // before one at y 10 with slope 2. The binary search needs mActive in order at this x,
        // which is why OnCrossing swaps its pair.
        const auto at =
            std::lower_bound(mActive.begin(), mActive.end(), y,
                             [&](int32_t other, float value)
                             {
                                 const float otherY = YAt(mWork[other], x);
                                 return otherY < value || (otherY == value && Slope(mWork[other]) < slope);
                             });
        // Taken before the insert, which invalidates the iterator.
        const int32_t index = static_cast<int32_t>(at - mActive.begin());
        mActive.insert(at, segment);
        // Only neighbours are tested. Segments further apart must become adjacent before they can
        // cross, and the start, end or swap that brings them together tests them then.
        if (index > 0)
            TestPair(mActive[index - 1], segment);
        if (index + 1 < static_cast<int32_t>(mActive.size()))
            TestPair(segment, mActive[index + 1]);
    }

    // Removes the segment from the order and writes its last piece, from its latest crossing to
    // its end. A segment that was never cut comes out whole.
    void OnEnd(const Event& event)
    {
        const int32_t segment = event.segment;
        const int32_t index = Find(segment);
        if (index >= 0)
        {
            const int32_t count = static_cast<int32_t>(mActive.size());
            // Only a removal from between two segments makes a new adjacent pair; at the bottom or
            // top of the order there is nothing to test.
            const bool between = index > 0 && index + 1 < count;
            const int32_t below = between ? mActive[index - 1] : -1;
            const int32_t above = between ? mActive[index + 1] : -1;
            mActive.erase(mActive.begin() + index);
            if (between)
                TestPair(below, above);
        }
        mOut.push_back(mWork[segment]);
    }

    // Beyond the crossing the lower segment runs above the other, so the two change places. Two
    // segments that cross once leave four pieces: two written here, up to the point, and two by
    // OnEnd, from the point on.
    void OnCrossing(const Event& event)
    {
        const int32_t a = event.segment;
        const int32_t index = Find(a);
        if (index < 0 || index + 1 >= static_cast<int32_t>(mActive.size()))
            return;
        const int32_t b = mActive[index + 1];
        // both pieces end at the point on a, so that one node joins them
        const kit::Vector& point = event.point;
        // Written before the starts move below, as these pieces begin at the old starts. b is cut
        // at a's height, so its pieces bend to meet a.
        mOut.emplace_back(mWork[a].mStart, point, mWork[a].mLaneOffset, mWork[a].mTerrainType);
        mOut.emplace_back(mWork[b].mStart, point, mWork[b].mLaneOffset, mWork[b].mTerrainType);
        std::swap(mActive[index], mActive[index + 1]);
        mWork[a].mStart = point;
        mWork[b].mStart = point;
        // b is the lower one now
        if (index > 0)
            TestPair(mActive[index - 1], b);
        // a now stands at index + 1, so its new upper neighbour is at index + 2.
        if (index + 2 < static_cast<int32_t>(mActive.size()))
            TestPair(a, mActive[index + 2]);
    }

    std::vector<EStreetSegment>& mWork;
    std::vector<EStreetSegment>& mOut;
    std::priority_queue<Event, std::vector<Event>, Later> mEvents;
    uint64_t mNextSequence = 0;
    // segment indices, lowest y first
    std::vector<int32_t> mActive;
    std::unordered_set<uint64_t> mTested;
};

} // namespace

EStreetNetwork::EStreetNetwork() = default;

EStreetNetwork::EStreetNetwork(int32_t streetType) : mStreetType(streetType) {}

EStreetNetwork::~EStreetNetwork() = default;

// The identifier finds the entry and the pointer confirms it: an entry under the same identifier
// that holds another street object counts as not found. The street must still exist, since its
// identifier is read.
EStreetNetwork::StreetMap::Node* EStreetNetwork::FindEntry(const EActor* street) const
{
    if (street == nullptr)
        return nullptr;
    StreetMap::Node* node = mStreets.Find(street->GetId());
    return node != nullptr && node->mValue.mStreet == street ? node : nullptr;
}

// A street of n points gives n - 1 segments, and one with fewer than two points gives none.
// Positions are copied, so a street point moved later has no effect until AddOrUpdateStreet. The
// width at the first point of each pair becomes the lane offset.
std::vector<EStreetSegment> EStreetNetwork::MakeSegments(const EStreet& street)
{
    std::vector<EStreetSegment> segments;
    const EPolygonPoint* previous = nullptr;
    for (const EPolygonPoint* point : street.GetCentreLine().GetPoints())
    {
        if (previous != nullptr)
            segments.emplace_back(previous->GetPosition(), point->GetPosition(), street.GetWidth(previous),
                                  street.GetTerrainType());
        previous = point;
    }
    return segments;
}

// A street already listed keeps its old segments; AddOrUpdateStreet reads them anew. Null or an
// actor of another type returns before the rebuild, while a listed street still gets one when
// asked.
void EStreetNetwork::AddStreet(EActor* street, bool rebuild)
{
    if (street == nullptr || street->GetType() != kActorStreet)
        return;
    if (FindEntry(street) == nullptr)
    {
        StreetEntry entry;
        entry.mStreet = static_cast<EStreet*>(street);
        entry.mSegments = MakeSegments(*entry.mStreet);
        mStreets.Insert(street->GetId(), entry, true);
    }
    if (rebuild)
        Rebuild();
}

void EStreetNetwork::AddOrUpdateStreet(EActor* street, bool rebuild)
{
    if (street == nullptr || street->GetType() != kActorStreet)
        return;
    // A new street goes in without a rebuild of its own, as the one below serves both branches.
    if (StreetMap::Node* node = FindEntry(street))
        node->mValue.mSegments = MakeSegments(*node->mValue.mStreet);
    else
        AddStreet(street, false);
    if (rebuild)
        Rebuild();
}

// A null or unlisted street removes nothing, but the rebuild still runs when asked for.
void EStreetNetwork::RemoveStreet(EActor* street, bool rebuild)
{
    if (StreetMap::Node* node = FindEntry(street))
        mStreets.RemoveEntry(node);
    if (rebuild)
        Rebuild();
}

bool EStreetNetwork::HasStreet(const EActor* street) const
{
    return FindEntry(street) != nullptr;
}

void EStreetNetwork::Rebuild()
{
    CutAtCrossings();
    BuildNodes();
}

void EStreetNetwork::RebuildFromScene()
{
    // The old content goes first, so without a scene or a street map the network ends up empty.
    Clear();
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    const EScene::ActorMap* streets = scene->GetMapOfKind(kActorStreet);
    if (streets == nullptr)
        return;
    for (const EScene::ActorMap::Node* node = streets->First(); node != nullptr; node = streets->Next(node))
    {
        EActor* actor = node->mValue;
        if (actor == nullptr || actor->GetType() != kActorStreet)
            continue;
        // a network of one kind leaves the other kind's streets out
        if (mStreetType >= 0 && static_cast<const EStreet*>(actor)->GetStreetType() != mStreetType)
            continue;
        AddStreet(actor, true);
    }
}

// Frees the nodes, so a pointer from GetNode does not outlive this call. The same holds for a
// rebuild.
void EStreetNetwork::Clear()
{
    mStreets.Clear();
    mSegments.clear();
    mNodes.clear();
}

const EStreetNode* EStreetNetwork::GetNode(int32_t index) const
{
    return index >= 0 && index < GetNodeCount() ? mNodes[index].get() : nullptr;
}

// Compares exactly, node by node. A merged node stands at the average of its ends, so a street
// point's own position may find nothing.
int32_t EStreetNetwork::FindNodeAt(const kit::Vector& position) const
{
    for (int32_t i = 0; i < GetNodeCount(); ++i)
    {
        const kit::Vector& at = mNodes[i]->GetPosition();
        if (at.x == position.x && at.y == position.y && at.z == position.z)
            return i;
    }
    return -1;
}

void EStreetNetwork::CutAtCrossings()
{
    mSegments.clear();
    std::vector<EStreetSegment> work;
    {
        StreetMap::ScopedIterationLock lock(mStreets);
        for (StreetMap::Node* node = mStreets.First(); node != nullptr; node = mStreets.Next(node))
        {
            for (const EStreetSegment& segment : node->mValue.mSegments)
            {
                // a point that is not a number would upset every ordering
                // below, and one beyond the world's reach would be split
                // into pieces without end: such segments stay out of the
                // graph
                if (!InReach(segment.mStart) || !InReach(segment.mEnd))
                    continue;
                const kit::Vector delta = segment.mEnd - segment.mStart;
                const float length = delta.Length();
                if (length <= kMaxSegmentLength)
                {
                    work.push_back(segment);
                    continue;
                }
                // Exactly 1000 stays whole. Above that, 2500 gives 2 + 1 = 3 pieces of about 833,
                // and 2000 also gives 3, of about 667.
                const int32_t pieces = static_cast<int32_t>(std::floor(length / kMaxSegmentLength)) + 1;
                // Both ends must be on the terrain; with one end off it the pieces keep to the
                // straight line between the ends.
                const bool followTerrain = IsOnTerrain(segment.mStart) && IsOnTerrain(segment.mEnd);
                kit::Vector from = segment.mStart;
                for (int32_t k = 1; k <= pieces; ++k)
                {
                    // The last piece takes the end itself, not a computed point, so that it meets
                    // the street's next segment exactly. The inner points are measured from the
                    // start each time, which keeps rounding from adding up.
                    kit::Vector to = segment.mEnd;
                    if (k < pieces)
                    {
                        to = segment.mStart + delta * (static_cast<float>(k) / static_cast<float>(pieces));
                        float height = 0.0f;
                        if (followTerrain && TerrainHeightAt(to.x, to.y, height))
                            to.z = height;
                    }
                    work.emplace_back(from, to, segment.mLaneOffset, segment.mTerrainType);
                    from = to;
                }
            }
        }
    }
    // The sweep relies on the start being the left end. From here on the start no longer tells
    // which way the street was laid out.
    for (EStreetSegment& segment : work)
    {
        if (PointBefore(segment.mEnd, segment.mStart))
            segment.Reverse();
    }
    // The least that comes out: every work segment leaves at least one piece, and each crossing
    // adds two.
    mSegments.reserve(work.size());
    CrossingSweep(work, mSegments).Run();
}

void EStreetNetwork::BuildNodes()
{
    mNodes.clear();

    // end 2k is segment k's start, end 2k + 1 its end; the table is sized to
    // the segments, however many there are
    const size_t endCount = mSegments.size() * 2;
    auto end = [&](size_t i) -> kit::Vector&
    { return (i & 1) == 0 ? mSegments[i / 2].mStart : mSegments[i / 2].mEnd; };

    // The ends by x, to find the near ones without comparing every pair.
    // Nothing compared is ever moved before it is merged, so the result is
    // that of comparing each end with every later one.
    std::vector<std::pair<float, size_t>> byX(endCount);
    for (size_t i = 0; i < endCount; ++i)
        byX[i] = {end(i).x, i};
    std::sort(byX.begin(), byX.end());

    std::vector<bool> merged(endCount, false);
    std::vector<kit::Vector> positions;
    std::map<PositionKey, int32_t> nodeAt;
    // The index in positions becomes the node's index. An average that lands exactly on an earlier
    // position shares that node, as emplace leaves an existing key alone.
    auto addNode = [&](const kit::Vector& position)
    {
        if (nodeAt.emplace(KeyOf(position), static_cast<int32_t>(positions.size())).second)
            positions.push_back(position);
    };

    std::vector<size_t> close;
    // Near ends do not chain. Take ends at x 0, 40 and 80, in this order, with equal y and z: the
    // first takes the second (40 < 50) but not the third, and both move to 20. The third keeps a
    // node of its own at 80, though it lay only 40 from the second.
    for (size_t i = 0; i < endCount; ++i)
    {
        if (merged[i])
            continue;
        const kit::Vector origin = end(i);
        close.clear();
        // endCount is above every index in byX, so the search starts past the ends exactly 50 to
        // the left, which the strict limit excludes.
        auto from =
            std::upper_bound(byX.begin(), byX.end(), std::make_pair(origin.x - kMergeAcross, endCount));
        for (auto it = from; it != byX.end() && it->first - origin.x < kMergeAcross; ++it)
        {
            const size_t j = it->second;
            // Earlier ends have had their turn, and merged ones already sit at their average.
            if (j <= i || merged[j])
                continue;
            const kit::Vector& other = end(j);
            if (std::fabs(other.x - origin.x) < kMergeAcross &&
                std::fabs(other.y - origin.y) < kMergeAcross && std::fabs(other.z - origin.z) < kMergeHeight)
                close.push_back(j);
        }
        if (close.empty())
        {
            addNode(origin);
            continue;
        }
        // Back to index order, because a float sum can depend on the order of its terms.
        std::sort(close.begin(), close.end());
        kit::Vector sum = origin;
        for (size_t j : close)
            sum += end(j);
        kit::Vector average = sum / static_cast<float>(close.size() + 1);
        // w comes from the first end, whatever the arithmetic left in it.
        average.w = origin.w;
        addNode(average);
        for (size_t j : close)
        {
            merged[j] = true;
            end(j) = average;
        }
        // The first end moves too: the edge pass looks nodes up by exact position, so every merged
        // end must carry the node's own.
        end(i) = average;
    }

    // Nodes keep the order of positions, so the indices in nodeAt hold for mNodes. All of them
    // exist before the first edge, as AddEdge needs its target node.
    mNodes.reserve(positions.size());
    for (const kit::Vector& position : positions)
        mNodes.push_back(std::make_unique<EStreetNode>(position));

    for (const EStreetSegment& segment : mSegments)
    {
        const auto start = nodeAt.find(KeyOf(segment.mStart));
        const auto finish = nodeAt.find(KeyOf(segment.mEnd));
        if (start == nodeAt.end() || finish == nodeAt.end())
            continue;
        EStreetNode& a = *mNodes[start->second];
        EStreetNode& b = *mNodes[finish->second];
        // AddEdge keeps an edge that is already there, so when several segments join the same two
        // nodes, the first in mSegments decides lane offset and terrain type.
        a.AddEdge(finish->second, segment.mLaneOffset, segment.mTerrainType, b);
        b.AddEdge(start->second, segment.mLaneOffset, segment.mTerrainType, a);
    }

    // Outside the editor mConnected keeps its earlier value.
    if (IsEditorMode())
        mConnected = IsConnected();
}

// Walks the graph from node 0. That start is enough because BuildNodes links both ways: if node 0
// reaches every node, they all reach each other.
bool EStreetNetwork::IsConnected() const
{
    const int32_t count = GetNodeCount();
    if (count == 0)
        return true;
    std::vector<bool> visited(count, false);
    std::vector<int32_t> open{0};
    visited[0] = true;
    int32_t reached = 1;
    while (!open.empty())
    {
        const int32_t at = open.back();
        open.pop_back();
        for (const EStreetEdge& edge : mNodes[at]->GetEdges())
        {
            const int32_t next = edge.GetTargetNode();
            if (next < 0 || next >= count || visited[next])
                continue;
            // Marked when put on the list, not when taken off, so that each node is counted once.
            visited[next] = true;
            ++reached;
            open.push_back(next);
        }
    }
    return reached == count;
}

void EStreetNetwork::DebugDraw(IRouterDebugDraw* draw) const
{
    KitRouterDebugDraw kitDraw;
    IRouterDebugDraw& out = draw != nullptr ? *draw : kitDraw;
    const ETerrainTable* table = ETerrainTable::GetInstance();
    const ETerrainType* freely = table != nullptr ? table->GetTerrainType(kFreelyAccessible) : nullptr;

    constexpr uint32_t kNodeColor = 0xFFFFFFFFu;
    constexpr uint32_t kFreeEdgeColor = 0xFF0000FFu;
    constexpr uint32_t kOtherEdgeColor = 0xFF00A0FFu;
    constexpr float kPostHeight = 50.0f;
    constexpr float kLineWidth = 2.0f;

    // nodes on the terrain are drawn just above it
    auto drawn = [](kit::Vector position)
    {
        float height = 0.0f;
        if (TerrainHeightAt(position.x, position.y, height) &&
            std::fabs(position.z - height) < kOnTerrainHeight)
            position.z = height + 2.0f;
        return position;
    };

    int32_t width = 0;
    int32_t height = 0;
    out.GetScreenSize(width, height);
    const int32_t count = GetNodeCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const kit::Vector at = drawn(mNodes[i]->GetPosition());
        float sx = 0.0f;
        float sy = 0.0f;
        // A node off the screen gets no post or text. Its edges are judged separately below, since
        // a line can be visible while its nodes are not.
        if (!out.Project2D(at, sx, sy) || sx < 0.0f || sy < 0.0f || sx >= static_cast<float>(width) ||
            sy >= static_cast<float>(height))
            continue;
        out.DrawLine(at, at + kit::Vector(0.0f, 0.0f, kPostHeight), kNodeColor, kLineWidth);
        if (k7_rf_showstreetpos.GetBool())
        {
            char text[128];
            std::snprintf(text, sizeof text, "%d: %.1f, %.1f, %.1f,", i, static_cast<double>(at.x),
                          static_cast<double>(at.y), static_cast<double>(at.z));
            out.DrawText3D(at, text, kNodeColor);
        }
    }
    for (int32_t i = 0; i < count; ++i)
    {
        // Edges exist in both directions, so the line between two nodes is drawn from either side.
        const kit::Vector from = drawn(mNodes[i]->GetPosition());
        for (const EStreetEdge& edge : mNodes[i]->GetEdges())
        {
            const EStreetNode* target = GetNode(edge.GetTargetNode());
            if (target == nullptr)
                continue;
            const kit::Vector to = drawn(target->GetPosition());
            if (!IsSegmentVisible(from, to, &out))
                continue;
            out.DrawLine(from, to, edge.GetStreetTerrain() == freely ? kFreeEdgeColor : kOtherEdgeColor,
                         kLineWidth);
        }
    }
}
