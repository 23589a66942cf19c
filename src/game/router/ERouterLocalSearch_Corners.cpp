// The local search's obstacle corners and water edges. A blocked manoeuvre
// gives up its edge and adds nodes beside the obstacle's silhouette
// corners, pushed out by the clearance; nodes beside one corner lead on to
// the next corner of the outline where the route has to follow it. A boat
// that would leave its water gets nodes just inside the water's corners.
// Each corner is expanded at most once from one cell of the placement that
// hit it (the corner-expansion keys).

#include "game/router/ERouterEnvironment.h"
#include "game/router/ERouterLocalSearch.h"
#include "game/router/RouterGeometry.h"
#include "ge_baselib/BLMath.h"
#include "platform/kit/KitMath.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace
{

// The z part of the cross product: positive when b points counter-clockwise of a with x to the
// right and y up, zero when they are parallel. For a = (1, 0) and b = (0, 1) it is 1. The corner
// search below relies on this sign.
float Cross2D(const kit::Vector& a, const kit::Vector& b)
{
    return a.x * b.y - a.y * b.x;
}

float Distance2D(const kit::Vector& a, const kit::Vector& b)
{
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

// Side 0 walks towards increasing index, any other side towards decreasing. The added count keeps
// the remainder from going negative: with four corners, side 0 leads from 3 to 0 and side 1 from 0
// to 3. The count must not be zero.
int32_t NextCorner(int32_t corner, uint8_t side, int32_t count)
{
    return side == 0 ? (corner + 1) % count : (corner + count - 1) % count;
}

// The 2-D distance of the point from the segment a-b when it projects
// strictly inside the segment; -1 otherwise.
float PerpendicularDistance(const kit::Vector& point, const kit::Vector& a, const kit::Vector& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSq = dx * dx + dy * dy;
    // Both divisions below need a length above zero.
    if (lengthSq <= 0.0f)
        return -1.0f;
    const float t = ((point.x - a.x) * dx + (point.y - a.y) * dy) / lengthSq;
    if (t <= 0.0f || t >= 1.0f)
        return -1.0f;
    // The cross product is the segment's length times the distance sought, so one division by the
    // length is enough.
    return std::fabs(Cross2D(kit::Vector(dx, dy, 0.0f), point - a)) / std::sqrt(lengthSq);
}

// Holds the same five fields that operator< compares, so that the table and the ordering agree on
// which keys are equal.
ERouterKeyTable::Key TableKey(const ERouterLocalSearch::CornerExpansionKey& key)
{
    return {key.mVolumeId, key.mCorner, key.mHeadingStep, key.mCellX, key.mCellY};
}

} // namespace

// ---- Corner-expansion keys ----

ERouterLocalSearch::CornerExpansionKey::CornerExpansionKey(const kit::Vector& position, float heading,
                                                           int32_t volumeId, int32_t corner, bool vehicle)
    : mVolumeId(volumeId), mCorner(corner)
{
    // A vehicle's key also depends on its heading, in steps of 0.2 radians, because the same spot
    // offers other manoeuvres when it faces another way. Rounding down instead of truncating keeps
    // the cells equal in size across zero: x = -10 falls in cell -1 and x = 10 in cell 0.
    if (vehicle)
    {
        mHeadingStep = static_cast<int32_t>(std::floor(heading * 5.0f));
        mCellX = static_cast<int32_t>(std::floor(position.x / 80.0f));
        mCellY = static_cast<int32_t>(std::floor(position.y / 80.0f));
    }
    else
    {
        // Everyone else gets cells of 4 units, so x = 10 gives cell 2. The heading is left out of
        // the key here.
        mCellX = static_cast<int32_t>(std::floor(position.x * 0.25f));
        mCellY = static_cast<int32_t>(std::floor(position.y * 0.25f));
    }
}

bool ERouterLocalSearch::CornerExpansionKey::operator<(const CornerExpansionKey& other) const
{
    return std::tie(mVolumeId, mCorner, mHeadingStep, mCellX, mCellY) <
           std::tie(other.mVolumeId, other.mCorner, other.mHeadingStep, other.mCellX, other.mCellY);
}

// Returns true the first time a key is claimed and false afterwards. Callers claim before they
// test the playable area, so a corner rejected there stays claimed for that cell.
bool ERouterLocalSearch::ClaimCorner(const kit::Vector& position, float heading, int32_t volumeId,
                                     int32_t corner)
{
    const CornerExpansionKey key(position, heading, volumeId, corner, mVehicle);
    // The table is a fast lookup over the list. When their sizes differ, it is built again from
    // the list, which is the one that counts. Code that adds a claim has to extend both, as the
    // end of this method does.
    if (mClaimedCorners.Size() != mExpandedCorners.size())
    {
        mClaimedCorners.Clear();
        for (const CornerExpansionKey& claimed : mExpandedCorners)
            mClaimedCorners.Insert(TableKey(claimed));
    }
    if (!mClaimedCorners.Insert(TableKey(key)))
        return false;
    mExpandedCorners.push_back(key);
    return true;
}

// Gives the place for a node beside a corner: outside the outline by the clearance, or inside it
// for water. The height starts from the current centre of the mover's box, so it depends on where
// that box was last placed.
kit::Vector ERouterLocalSearch::CornerPoint(const ERouterPolygon& outline, int32_t corner, bool inwards) const
{
    kit::Vector point = outline.GetOffsetCorner(corner, inwards ? -mClearance : mClearance, true);
    point.z = mCollisionBox.GetBox().GetCenter().z;
    point.w = 1.0f;
    SnapToGround(point, kCornerSnapOffset);
    return point;
}

// A later node with the same key takes the place of the earlier one.
void ERouterLocalSearch::RegisterCornerNode(const SearchNode* node)
{
    mCornerNodes[node->GetKey()] = node->mId;
}

// ---- Obstacles ----

void ERouterLocalSearch::AddObstacleNodes(const SearchItem& item, ECollisionObject* obstacle)
{
    if ((mFlags & kFlagDirectOnly) != 0 || obstacle == nullptr)
        return;
    SearchNode* from = GetNode(item.mStart);
    SearchNode* to = GetNode(item.mTarget);
    if (from == nullptr || to == nullptr)
        return;
    // The blocked edge goes before the outline is looked at, so it is gone even when the obstacle
    // has no corners or its corners are already claimed.
    from->mNeighbours.erase(to->mId);
    const ERouterPolygon& outline = obstacle->GetFootprint();
    const int32_t count = outline.GetVertexCount();
    if (count == 0)
        return;
    const int32_t id = obstacle->GetId();
    const kit::Vector& start = item.mStartPlacement.mPosition;
    const float heading = item.mStartPlacement.mHeading;

    // Walking on along the outline from a corner node of this obstacle.
    if (from->mVolumeId == id && from->mCorner >= 0 && from->mCorner < count)
    {
        // Each step along the outline raises the chain by one. With four corners a node of chain 3
        // leads no further, which ends the walk before it circles the obstacle.
        if (from->mChain == count - 1)
            return;
        const int32_t next = NextCorner(from->mCorner, from->mSide, count);
        if (!ClaimCorner(start, heading, id, next))
            return;
        const kit::Vector point = CornerPoint(outline, next, false);
        if (!PassesPlayableArea(point, to->mPosition))
            return;
        // The new node keeps the side of the old one, so the walk goes on in the same direction.
        SearchNode* node = CreateChainedCornerNode(id, from->mSide, next, from->mChain + 1, point);
        LinkCornerNode(item, node, from, to);
        return;
    }

    // The silhouette corners as seen from the start: one per side.
    // on the stack for the usual outlines of a few corners
    constexpr int32_t kFacingOnStack = 16;
    float facingOnStack[kFacingOnStack];
    std::vector<float> facingOnHeap;
    if (count > kFacingOnStack)
        facingOnHeap.resize(static_cast<size_t>(count));
    float* const facing = count > kFacingOnStack ? facingOnHeap.data() : facingOnStack;
    for (int32_t i = 0; i < count; ++i)
        facing[i] = Cross2D(outline.GetVertex(i) - start, outline.GetEdge(i));
    // Corner kept per side, -1 for none. A silhouette corner is one where the sign of facing
    // changes between the edge before it and the edge after it. Seen from (0, 0), the square
    // (1,-1), (2,-1), (2,1), (1,1) gives 1, 4, 1, -2: corner 0 turns positive and goes to side 0,
    // corner 3 turns negative and goes to side 1. A start in line with an edge gives a value near
    // zero there, which counts as neither sign.
    int32_t kept[2] = {-1, -1};
    for (int32_t i = 0; i < count; ++i)
    {
        const float before = facing[i == 0 ? count - 1 : i - 1];
        const float here = facing[i];
        const bool toNegative = before > 0.001f && here < -0.001f;
        const bool toPositive = before < -0.001f && here > 0.001f;
        if (!toNegative && !toPositive)
            continue;
        const int32_t side = toNegative ? 1 : 0;
        int32_t& slot = kept[side];
        if (slot < 0)
        {
            slot = i;
            continue;
        }
        const kit::Vector& incoming = outline.GetEdge(i == 0 ? count - 1 : i - 1);
        if (Cross2D(incoming, outline.GetEdge(i)) > 0.0f)
            continue;
        // Where a later corner gets this far, side 0 takes it if it lies clockwise of the kept one
        // as seen from the start, and side 1 if it lies counter-clockwise.
        const float l = Cross2D(outline.GetVertex(i) - start, outline.GetVertex(slot) - start);
        if ((side == 0 && l > 0.0f) || (side == 1 && l < 0.0f))
            slot = i;
    }
    // From inside a convex outline all values have the same sign, so neither side has found a
    // corner.
    if (kept[0] < 0 && kept[1] < 0)
    {
        // No tangent: the two corners behind the start nearest to the
        // target node, the nearer walked towards increasing index; of equal
        // distances the lower index comes first.
        float distances[2] = {0.0f, 0.0f};
        for (int32_t i = 0; i < count; ++i)
        {
            if (!IsBehindSegmentStart(start, to->mPosition, outline.GetVertex(i)))
                continue;
            const float distance = (outline.GetVertex(i) - to->mPosition).Length();
            if (kept[0] < 0 || distance < distances[0])
            {
                kept[1] = kept[0];
                distances[1] = distances[0];
                kept[0] = i;
                distances[0] = distance;
            }
            else if (kept[1] < 0 || distance < distances[1])
            {
                kept[1] = i;
                distances[1] = distance;
            }
        }
    }

    // Either entry can still be -1 here, and the loop skips it. The search for a corner in between
    // needs both ends.
    const bool both = kept[0] >= 0 && kept[1] >= 0;
    for (int32_t side = 0; side < 2; ++side)
    {
        const int32_t corner = kept[side];
        if (corner < 0 || !ClaimCorner(start, heading, id, corner))
            continue;
        const kit::Vector point = CornerPoint(outline, corner, false);
        if (!PassesPlayableArea(point, to->mPosition))
            continue;
        if (both)
        {
            // A corner between the two that the way from the start to this
            // corner would graze gets a node of its own first.
            const int32_t other = kept[1 - side];
            const uint8_t walk = side == 1 ? 0 : 1;
            // Walks against the direction in which this side's nodes follow the outline, towards
            // the other kept corner. A negative distance means that the corner does not lie
            // alongside the way. The first corner within reach ends the search, whether or not it
            // gets a node.
            for (int32_t j = NextCorner(corner, walk, count); j != other && j != corner;
                 j = NextCorner(j, walk, count))
            {
                const kit::Vector between = CornerPoint(outline, j, false);
                const float distance = PerpendicularDistance(between, point, start);
                if (distance < 0.0f || distance >= mCornerReach)
                    continue;
                if (PassesPlayableArea(between, to->mPosition))
                    LinkCornerNode(item, CreateCornerNode(id, static_cast<uint8_t>(side), j, between), from,
                                   to);
                break;
            }
        }
        LinkCornerNode(item, CreateCornerNode(id, static_cast<uint8_t>(side), corner, point), from, to);
    }

    // The silhouette can miss corners inside a notch, so the vertex nearest the start and the one
    // after it are tried too, walking away from each other. With six corners and nearest 5, corner
    // 5 leads on to 4 and corner 0 to 1. Corners already claimed above are skipped.
    if (obstacle->IsConcave())
    {
        const int32_t nearest = outline.GetNearestVertex(start);
        const std::pair<int32_t, uint8_t> extra[2] = {{nearest, 1}, {(nearest + 1) % count, 0}};
        for (const auto& [corner, side] : extra)
        {
            if (!ClaimCorner(start, heading, id, corner))
                continue;
            const kit::Vector point = CornerPoint(outline, corner, false);
            if (PassesPlayableArea(point, to->mPosition))
                LinkCornerNode(item, CreateCornerNode(id, side, corner, point), from, to);
        }
    }
}

// Joins a corner node to the graph behind from, settles whether it leads straight to the target or
// first along the outline, and then expands the edge to it. Returns false and changes nothing when
// a node is null, the edge exists already or the node's key has been reached.
bool ERouterLocalSearch::LinkCornerNode(const SearchItem& item, SearchNode* node, SearchNode* from,
                                        SearchNode* to)
{
    if (node == nullptr || from == nullptr || to == nullptr)
        return false;
    if (from->mNeighbours.count(node->mId) != 0 || mReached.count(node->GetKey()) != 0)
        return false;
    from->mNeighbours.insert(node->mId);

    // A node whose volume is gone is a plain point and follows no outline.
    ECollisionObject* volume = node->mVolumeId != mWaterVolumeId ? FindVolume(node->mVolumeId) : nullptr;
    const ERouterPolygon* outline = volume != nullptr ? &volume->GetFootprint() : nullptr;
    const int32_t count = outline != nullptr ? outline->GetVertexCount() : 0;
    bool followed = false;
    if (count > 0 && node->mCorner >= 0 && node->mCorner < count)
    {
        const int32_t next = NextCorner(node->mCorner, node->mSide, count);
        const kit::Vector point = CornerPoint(*outline, next, false);
        const kit::Vector& n = node->mPosition;
        const kit::Vector towardsFrom = (from->mPosition - n).Normalized();
        // Angles are measured at the node against the way back, so a larger one means a straighter
        // route. If the next corner lies at 170 degrees and the target at 90, heading for the
        // target means the sharper turn, and the outline is followed. A target nearer than the
        // next corner is approached directly.
        if (PassesPlayableArea(point, to->mPosition) && Distance2D(n, to->mPosition) > Distance2D(n, point) &&
            kit::AngleBetweenVectors((point - n).Normalized(), towardsFrom) >
                kit::AngleBetweenVectors((to->mPosition - n).Normalized(), towardsFrom))
        {
            // The route follows the outline one corner further.
            SearchNode* further =
                CreateChainedCornerNode(node->mVolumeId, node->mSide, next, node->mChain + 1, point);
            RegisterCornerNode(further);
            if (volume->GetKind() != 3)
            {
                // Room for a curve: one of the two nodes moves sideways.
                const kit::Vector e = point - n;
                const float length = e.Length();
                if (length > 0.0f)
                {
                    // The shift grows with the sine of the turn and takes its sign from it. With a
                    // manoeuvre length of 10, level corners 20 apart and a right-angled turn, a is
                    // 5, k is 0.125 in size and the node moves by 2.5. Capping a at half the
                    // length keeps the shift within a quarter of the gap on level ground.
                    const float a = std::min(mManoeuvreLength / 2.0f, length / 2.0f);
                    const float t = std::sin(
                        AngleDifference(HeadingFromVector(e), HeadingFromVector(n - from->mPosition)));
                    const float k = t * a * 0.5f / length;
                    const kit::Vector offset = kit::Vector(-e.y, e.x, e.z) * k;
                    const bool sideOne = node->mSide == 1;
                    if (IsBehindSegmentStart(outline->GetVertex(node->mCorner), outline->GetVertex(next),
                                             from->mPosition))
                        further->mPosition = sideOne ? point + offset : point - offset;
                    else
                        node->mPosition = sideOne ? n - offset : n + offset;
                }
            }
            // The node reaches the target only through the further one, unlike below, where it is
            // linked directly. The shift above comes first so that the connections start from the
            // final positions.
            node->mNeighbours.insert(further->mId);
            ConnectToTargets(further, false);
            further->mNeighbours.insert(to->mId);
            followed = true;
        }
    }
    if (!followed)
    {
        ConnectToTargets(node, false);
        node->mNeighbours.insert(to->mId);
    }
    ExpandEdge(from, node, item.mStartPlacement, item.mParentMove, item.mDepth, item.mCostBefore, false);
    RegisterCornerNode(node);
    return true;
}

// ---- Water ----

bool ERouterLocalSearch::WaterCheck(const SearchItem& item, ECollisionBox& moving,
                                    const EVolumeSet& candidates)
{
    // The candidates in identifier order, so every run notes the same.
    std::vector<ECollisionObject*> waters;
    for (ECollisionObject* volume : candidates)
    {
        if (volume == nullptr || volume->GetKind() != 3)
            continue;
        // The same water test as IsWaterOwner in the driving code, plus the demand that the
        // mover's own class can move there. Classify lets such volumes through to this check, so
        // the two tests have to agree.
        const bool water = volume->GetSpeedValueAt(1) <= 0.0f &&
                           (volume->GetSpeedValueAt(5) > 0.0f || volume->GetSpeedValueAt(6) > 0.0f ||
                            volume->GetSpeedValueAt(7) > 0.0f) &&
                           volume->GetSpeedValueAt(mTerrainClass) > 0.0f;
        if (water)
            waters.push_back(volume);
    }
    std::sort(waters.begin(), waters.end(),
              [](const ECollisionObject* a, const ECollisionObject* b) { return a->GetId() < b->GetId(); });

    // The caller has just moved the box, so its outline is rebuilt before the corners are read.
    moving.RebuildFootprint();
    const ERouterPolygon& outline = moving.GetOutline();
    const int32_t count = outline.GetVertexCount();
    int32_t wet = 0;
    std::vector<ECollisionObject*> noted;
    for (int32_t i = 0; i < count; ++i)
    {
        for (ECollisionObject* volume : waters)
        {
            // A corner counts once, for the first water that holds it, so overlapping waters do
            // not raise the count.
            if (volume->GetFootprint().Contains(outline.GetVertex(i)))
            {
                ++wet;
                noted.push_back(volume);
                break;
            }
        }
    }
    // More than half of the corners must be in water: three of four pass, two of four do not. An
    // outline without corners fails as well.
    if (wet > count - wet)
        return true;
    if ((mFlags & kFlagDirectOnly) != 0 || wet == 0)
        return false;

    SearchNode* start = GetNode(item.mStart);
    SearchNode* target = GetNode(item.mTarget);
    if (start == nullptr || target == nullptr)
        return false;
    const kit::Vector centre = moving.GetBox().GetCenter();
    // A volume is noted once per wet corner and can come up repeatedly. The claims drop the
    // repeats, and also the doubles among the three corners tried when the outline has fewer than
    // three.
    for (ECollisionObject* volume : noted)
    {
        const ERouterPolygon& water = volume->GetFootprint();
        const int32_t corners = water.GetVertexCount();
        if (corners == 0)
            continue;
        const int32_t nearest = water.GetNearestVertex(centre);
        const int32_t tried[3] = {nearest, (nearest + 1) % corners, (nearest + corners - 1) % corners};
        for (const int32_t corner : tried)
        {
            if (!ClaimCorner(item.mStartPlacement.mPosition, item.mStartPlacement.mHeading, volume->GetId(),
                             corner))
                continue;
            const kit::Vector point = CornerPoint(water, corner, true);
            if (!PassesPlayableArea(point, target->mPosition))
                continue;
            SearchNode* node =
                CreateChainedCornerNode(volume->GetId(), start->mSide, corner, start->mChain + 1, point);
            LinkCornerNode(item, node, start, target);
        }
    }
    // The manoeuvre fails even when nodes were added; they only offer other routes to the search.
    return false;
}
