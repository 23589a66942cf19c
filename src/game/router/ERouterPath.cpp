/*
 * Keeps a route as two parallel arrays, nodes and (on curve paths) one curve per node, where entry
 * i describes the segment that ends at node i. The append methods build it by adding each
 * segment's length to the last node's distance. Queries first turn a distance into a node index
 * and then work on the remainder within that segment. To make repeated queries cheap, const
 * methods write mutable caches (curve trail, order flag, last node found), so one path object must
 * not be queried from two threads at once. Code that changes nodes or curves has to call
 * ForgetTrail, or the queries go on using answers about the old ones.
 */
#include "game/router/ERouterPath.h"

#include "game/controller/Game.h"
#include "game/router/RouterDebugDraw.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace
{

// A copy into the room the target has; a target without room enough takes
// the source's in one go.
template <typename T>
void CopyIntoRoom(const BLVector<T>& from, BLVector<T>& to)
{
    // Decided on capacity, not count, because the element-wise copy below is meant to run without
    // an allocation.
    if (to.GetCapacity() < from.GetCount())
    {
        to = from;
        return;
    }
    // The two vectors must be different objects: Clear would empty the source before the loop
    // reads it. The self-assignment test in operator= sees to that.
    to.Clear();
    for (int32_t i = 0; i < from.GetCount(); ++i)
        to.PushBack(from[i]);
}

float TurnHalf(float heading)
{
    return heading <= kBLPi ? heading + kBLPi : heading - kBLPi;
}

// Distances travel in records only outside network games: receivers of a
// network delta rebuild them by appending.
bool RecordsDistances()
{
    // Without a game object distances are recorded. The record carries no mark of this choice, so
    // writer and reader have to get the same answer here, or the reader takes the wrong bytes for
    // each field after the first heading.
    const QOR::Game* game = QOR::Game::GetInstance();
    return game == nullptr || !IsNetworkGameType(game->GetGameType());
}

// The scene grid's ground under a point, asked from 50 units above it; 0
// without a scene.
float GroundUnder(const kit::Vector& point)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return 0.0f;
    return scene->GetGrid().GetGroundHeight(kit::Vector(point.x, point.y, point.z + 50.0f));
}

// Stores hundredths of a radian, cut towards zero: 3.14159 becomes 314. Larger values keep their
// low 16 bits, so 400 radians (40000) come out as -25536.
int16_t PackHeading(float heading)
{
    const float scaled = heading * 100.0f;
    // Written as a negated "less than" so that NaN, for which no comparison holds, also ends up
    // here. Casting NaN or a value outside the 32-bit range to int32_t would be undefined.
    if (!(std::fabs(scaled) < 2147483648.0f))
        return 0;
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(scaled))));
}

// The heading of a stored value in hundredths. The plain quotient is for
// many values a little nearer to zero than the stored hundredths (29 / 100
// times 100 gives 28.99...), and the truncating pack would then store one
// hundredth less on the next save: the value is moved outwards by the
// fewest steps that pack back to what was read.
float UnpackHeading(int16_t stored)
{
    float heading = static_cast<float>(stored) / 100.0f;
    // The target of 1000 only gives the direction of the steps: a stored value is at most 327.68
    // in size, so it always lies further out.
    const float outwards = stored < 0 ? -1.0f : 1.0f;
    for (int32_t step = 0; step < 4 && PackHeading(heading) != stored; ++step)
        heading = std::nextafter(heading, outwards * 1000.0f);
    return heading;
}

} // namespace

ERouterPath& ERouterPath::operator=(const ERouterPath& other)
{
    if (this != &other)
    {
        mType = other.mType;
        // a route result copied into the follower's path again and again
        // grows no storage once the path had room for it
        CopyIntoRoom(other.mNodes, mNodes);
        CopyIntoRoom(other.mCurves, mCurves);
    }
    // The mark is set rather than copied from the other path, and set even on self-assignment.
    mChanged = true;
    ForgetTrail();
    return *this;
}

void ERouterPath::Free()
{
    mType = kTypeEmpty;
    mNodes = BLVector<ERouterPathNode>();
    mCurves = BLVector<ERouterCurve>();
    ForgetTrail();
}

// The two forward types answer false whatever flags their nodes carry. For the other types node
// must be a valid index, as it is not checked.
bool ERouterPath::IsReversing(int32_t node) const
{
    if (mType == kTypePolylineForward || mType == kTypeCurveForward)
        return false;
    return (mNodes[node].mMoveFlags & kMoveReverse) != 0;
}

// The trail may be taken over together with its curve number, since the curves keep their indices.
// The order flag and the hint start at their defaults, so the first search checks the order again.
ERouterPath::ERouterPath(ERouterPath&& other) noexcept
    : mType(other.mType), mChanged(other.mChanged), mTrail(other.mTrail), mTrailCurve(other.mTrailCurve)
{
    // This object's arrays are still empty here, so the swap leaves the other path without nodes,
    // curves or storage.
    std::swap(mNodes, other.mNodes);
    std::swap(mCurves, other.mCurves);
    other.mType = kTypeEmpty;
    other.ForgetTrail();
}

ERouterPath& ERouterPath::operator=(ERouterPath&& other) noexcept
{
    // a path without storage (a fresh one) has nothing to hand over: this
    // one empties into its own room
    if (other.GetRoomBytes() == 0)
    {
        // Moving a path without storage onto itself also comes through here. It has no nodes, so
        // clearing loses nothing.
        mType = other.mType;
        mNodes.Clear();
        mCurves.Clear();
    }
    else if (this != &other)
    {
        std::swap(mType, other.mType);
        SwapStorage(other);
    }
    mChanged = true;
    ForgetTrail();
    return *this;
}

void ERouterPath::SwapStorage(ERouterPath& other) noexcept
{
    std::swap(mNodes, other.mNodes);
    std::swap(mCurves, other.mCurves);
    mChanged = true;
    other.mChanged = true;
    // Both paths' caches describe nodes that have just gone to the other one.
    ForgetTrail();
    other.ForgetTrail();
}

void ERouterPath::Clear()
{
    mType = kTypeEmpty;
    mNodes.Clear();
    mCurves.Clear();
    mChanged = true;
    ForgetTrail();
}

void ERouterPath::AppendPoint(const kit::Vector& position, float heading, int32_t moveFlags)
{
    mChanged = true;
    ForgetTrail();
    ERouterPathNode node;
    if (mNodes.GetCount() > 0)
    {
        const ERouterPathNode& last = mNodes[mNodes.GetCount() - 1];
        const float dx = position.x - last.mPosition.x;
        const float dy = position.y - last.mPosition.y;
        // Heights are left out: from a last node at (0, 0) with distance 10, a point at (3, 4)
        // gets 15 whatever its z. The reference to the last node must not be used after PushBack,
        // which may move the storage.
        node.mDistance = last.mDistance + std::sqrt(dx * dx + dy * dy);
    }
    node.mPosition = position;
    node.mDirection = heading;
    node.mMoveFlags = static_cast<uint8_t>(moveFlags);
    mNodes.PushBack(node);
    if (IsCurveType())
    {
        ERouterCurve point;
        // A curve of no extent keeps mCurves as long as mNodes, so that curve i still belongs to
        // node i. Without it the curves appended later would sit one index too low.
        point.SetLine(position, position, position);
        mCurves.PushBack(point);
    }
}

void ERouterPath::AppendCurve(const kit::Vector& end, const ERouterCurve& curve, int32_t moveFlags)
{
    mChanged = true;
    ForgetTrail();
    ERouterPathNode node;
    // A first node appended this way starts at the curve's length, not at 0. That the curve begins
    // at the last node and that the path has a curve type is up to the caller; neither is checked.
    node.mDistance = curve.GetLength();
    if (mNodes.GetCount() > 0)
        node.mDistance += mNodes[mNodes.GetCount() - 1].mDistance;
    float heading = HeadingFromVector(curve.GetDerivative(1.0f));
    // The tangent points along the movement, but a reversing mover faces the other way.
    if ((moveFlags & kMoveReverse) != 0)
        heading = TurnHalf(heading);
    node.mPosition = end;
    node.mDirection = heading;
    node.mMoveFlags = static_cast<uint8_t>(moveFlags);
    mNodes.PushBack(node);
    mCurves.PushBack(curve);
}

float ERouterPath::GetLength() const
{
    const int32_t count = mNodes.GetCount();
    return count > 0 ? mNodes[count - 1].mDistance : 0.0f;
}

int32_t ERouterPath::FindNodeAtDistance(float distance) const
{
    const int32_t count = mNodes.GetCount();
    // For an empty path the 1 is no valid index, so callers have to compare the result with the
    // count before they read a node.
    if (distance <= 0.0f || count == 0)
        return 1;
    // With a single node this answers 0, the case the callers catch with their tests for i < 1.
    if (distance >= mNodes[count - 1].mDistance)
        return count - 1;
    // Reached with a single node whose own distance lies beyond the one asked, such as a lone node
    // at 8 asked for 5, or with NaN.
    if (count == 1)
        return 1;
    // A distance equal to a node's belongs to the segment that ends there: with nodes at 0, 10 and
    // 25, asking for 10 gives 1 and 10.5 gives 2.
    if (SearchesByHalving(distance))
        return std::min(FirstNodeAtOrPast(1, distance), count - 1);
    for (int32_t i = 1; i < count; ++i)
    {
        if (distance <= mNodes[i].mDistance)
            return i;
    }
    return count - 1;
}

bool ERouterPath::SearchesByHalving(float distance) const
{
    // Only NaN differs from itself. It has no place in an order, so the halving could not find a
    // meaningful node for it.
    if (!(distance == distance))
        return false;
    if (mOrderKnown < 0)
    {
        // numbers that never decrease from node to node
        const int32_t count = mNodes.GetCount();
        // Comparing the first distance with itself rejects NaN there; the >= test in the loop
        // fails for NaN in later nodes. The scan over all nodes runs once and its result stays
        // valid until ForgetTrail.
        bool inOrder = count == 0 || mNodes[0].mDistance == mNodes[0].mDistance;
        for (int32_t i = 1; inOrder && i < count; ++i)
            inOrder = mNodes[i].mDistance >= mNodes[i - 1].mDistance;
        mOrderKnown = inOrder ? 1 : 0;
    }
    return mOrderKnown == 1;
}

int32_t ERouterPath::FirstNodeAtOrPast(int32_t begin, float distance) const
{
    // a mover asks about the same stretch tick after tick: the node found
    // last, or the one after it, mostly answers at once
    const int32_t count = mNodes.GetCount();
    // The hint is not reset when the path changes and may point past the end, hence the range
    // test. The distance tests prove that the node is the answer, so an outdated hint costs time
    // but gives no wrong result. With distances 0, 10, 25, 40 and hint 1, asking for 12 fails at
    // node 1 and is answered by node 2.
    for (int32_t hint = mHintNode; hint <= mHintNode + 1; ++hint)
    {
        if (hint >= begin && hint < count && mNodes[hint].mDistance >= distance &&
            (hint == begin || mNodes[hint - 1].mDistance < distance))
        {
            mHintNode = hint;
            return hint;
        }
    }
    // Throughout the loop the nodes from begin up to low lie below the distance and those from
    // high on lie at or past it. When the two meet, low is the first node that qualifies, or the
    // count.
    int32_t low = begin;
    int32_t high = mNodes.GetCount();
    while (low < high)
    {
        const int32_t middle = low + (high - low) / 2;
        if (mNodes[middle].mDistance < distance)
            low = middle + 1;
        else
            high = middle;
    }
    mHintNode = low;
    return low;
}

float ERouterPath::GetSegmentStartDistance(int32_t index) const
{
    const int32_t count = mNodes.GetCount();
    if (index < 1)
        return 0.0f;
    if (index < count)
        return mNodes[index - 1].mDistance;
    return GetLength();
}

kit::Vector ERouterPath::GetPositionAtDistance(float distance) const
{
    const int32_t count = mNodes.GetCount();
    if (count == 0 || !IsKnownType())
        return kit::Vector();
    const int32_t i = FindNodeAtDistance(distance);
    // Not clamped to the segment. Polylines therefore run on in a straight line outside the path:
    // with nodes at (0, 0) and (10, 0), distance 12 gives (12, 0) and -2 gives (-2, 0).
    const float local = i < 1 ? 0.0f : distance - mNodes[i - 1].mDistance;
    if (IsCurveType())
    {
        const int32_t curves = mCurves.GetCount();
        // Covers a curve path with fewer curves than nodes, and a single node asked at 0, for
        // which the index is 1.
        if (i >= curves)
            return curves > 0 ? mCurves[curves - 1].GetPoint(1.0f) : kit::Vector();
        const ERouterCurve& curve = mCurves[i];
        return curve.GetPoint(ParameterAtLength(i, local));
    }
    if (i >= count)
        return mNodes[count - 1].mPosition;
    if (i < 1)
        return mNodes[i].mPosition;
    const kit::Vector from = mNodes[i - 1].mPosition;
    kit::Vector direction = mNodes[i].mPosition - from;
    NormalizeVector(direction);
    kit::Vector result = from + direction * local;
    result.w = 1.0f;
    return result;
}

float ERouterPath::GetDirectionAtDistance(float distance) const
{
    const int32_t count = mNodes.GetCount();
    if (count == 0 || !IsKnownType())
        return 0.0f;
    const int32_t i = FindNodeAtDistance(distance);
    // Polyline headings are not blended: the whole segment has the heading stored in its end node.
    // Curve paths below compute theirs from the tangent instead and use the stored one only when
    // no curve fits the index.
    if (IsPolylineType())
        return i < count ? mNodes[i].mDirection : mNodes[count - 1].mDirection;
    if (i >= mCurves.GetCount() || i >= count)
        return mNodes[count - 1].mDirection;
    const float local = i < 1 ? 0.0f : distance - mNodes[i - 1].mDistance;
    const ERouterCurve& curve = mCurves[i];
    const float heading = HeadingFromVector(curve.GetDerivative(ParameterAtLength(i, local)));
    return IsReversing(i) ? TurnHalf(heading) : heading;
}

void ERouterPath::GetPlacementAtDistance(float distance, kit::Vector& position, float& heading) const
{
    if (mNodes.GetCount() == 0 || !IsKnownType())
    {
        position.x = 0.0f;
        position.y = 0.0f;
        position.z = 0.0f;
        heading = 0.0f;
        return;
    }
    if (IsCurveType())
    {
        // on a curve the parameter found once serves the point and the
        // heading (what the two queries below find each for itself)
        const int32_t i = FindNodeAtDistance(distance);
        // An index without a curve or node falls through to the two separate queries, which have
        // their own fallbacks. A curve path of one node asked at 0 gets index 1 and so ends at the
        // last curve's end point and the last node's heading.
        if (i < mCurves.GetCount() && i < mNodes.GetCount())
        {
            const float local = i < 1 ? 0.0f : distance - mNodes[i - 1].mDistance;
            const ERouterCurve& curve = mCurves[i];
            const float t = ParameterAtLength(i, local);
            position = curve.GetPoint(t);
            const float along = HeadingFromVector(curve.GetDerivative(t));
            heading = IsReversing(i) ? TurnHalf(along) : along;
            return;
        }
    }
    position = GetPositionAtDistance(distance);
    heading = GetDirectionAtDistance(distance);
}

float ERouterPath::ParameterAtLength(int32_t index, float local) const
{
    // A trail holds steps found on one particular curve and means nothing on another. ForgetTrail
    // only sets the number to -1, which matches no index, so the old trail is cleared here on the
    // next query.
    if (mTrailCurve != index)
    {
        mTrail.Clear();
        mTrailCurve = index;
    }
    return mCurves[index].GetParameterAtLength(local, mTrail);
}

int32_t ERouterPath::GetMoveFlagsAtDistance(float distance) const
{
    if (mType == kTypePolylineForward || mType == kTypeCurveForward)
        return 1;
    const int32_t count = mNodes.GetCount();
    // Stricter at the ends than FindNodeAtDistance: the length itself already gives 0, while
    // distance 0 gives the flags of the first segment.
    if (count == 0 || distance < 0.0f || distance >= mNodes[count - 1].mDistance)
        return 0;
    if (SearchesByHalving(distance))
    {
        const int32_t i = FirstNodeAtOrPast(1, distance);
        return i < count ? mNodes[i].mMoveFlags : 0;
    }
    for (int32_t i = 1; i < count; ++i)
    {
        if (distance <= mNodes[i].mDistance)
            return mNodes[i].mMoveFlags;
    }
    // NaN also ends here: it passes the range test above, since no comparison with it holds, and
    // matches no node.
    return 0;
}

float ERouterPath::GetLookAheadLimit(float distance, float lookAhead) const
{
    // These types have no change of direction to stop at, and the sum is not cut to the path's
    // length.
    if (mType == kTypePolylineForward || mType == kTypeCurveForward)
        return distance + lookAhead;
    const int32_t count = mNodes.GetCount();
    if (count == 0)
        return 0.0f;
    const float length = GetLength();
    if (distance <= 0.0f)
        return lookAhead;
    if (distance >= length)
        return length;
    const float end = distance + lookAhead;
    const bool halving = SearchesByHalving(distance);
    int32_t s = 1;
    if (halving)
        s = FirstNodeAtOrPast(1, distance);
    else
        while (s < count && distance > mNodes[s].mDistance)
            ++s;
    if (s >= count)
        return length;
    // the end lies mostly on the same segment or the next
    int32_t j = s;
    while (j < count && end > mNodes[j].mDistance)
        ++j;
    // A plan reaching past the last node is cut back to the length.
    if (j >= count)
        return length;
    // Forwards is 1 and backwards 2, so the lowest bit alone tells them apart. With segments
    // ending at 10 (flags 1) and 25 (flags 2), distance 8 and lookAhead 5 reach 13 on the second
    // segment, and the answer is 11. Only the segments holding the two ends are compared.
    if (((mNodes[j].mMoveFlags ^ mNodes[s].mMoveFlags) & 1) != 0)
        return mNodes[s].mDistance + 1.0f;
    return end;
}

void ERouterPath::AppendPath(const ERouterPath& other, int32_t first, bool join)
{
    if (other.mType == kTypeEmpty)
        return;
    mChanged = true;
    ForgetTrail();
    // The type has to be taken before the family test, which would otherwise turn away every
    // append to a fresh path.
    if (mType == kTypeEmpty)
        mType = other.mType;
    // Types of one family mix freely and this path keeps its own. The path counts as changed even
    // when nothing is appended.
    if (!IsKnownType() || !other.IsKnownType() || IsCurveType() != other.IsCurveType())
        return;
    const int32_t start = std::max(first, 0);
    const int32_t count = other.mNodes.GetCount();
    if (!IsCurveType())
    {
        for (int32_t i = start; i < count; ++i)
        {
            const ERouterPathNode& node = other.mNodes[i];
            // Going through AppendPoint recomputes the distance from this path's last node, so the
            // gap between the two paths counts as a segment, while the stored heading is kept.
            AppendPoint(node.mPosition, node.mDirection, node.mMoveFlags);
        }
        return;
    }
    const int32_t curves = std::min(count, other.mCurves.GetCount());
    for (int32_t i = start; i < curves; ++i)
    {
        const ERouterPathNode& node = other.mNodes[i];
        if (join && i == start && mNodes.GetCount() > 0)
        {
            const kit::Vector from = mNodes[mNodes.GetCount() - 1].mPosition;
            const kit::Vector middle((from.x + node.mPosition.x) * 0.5f, (from.y + node.mPosition.y) * 0.5f,
                                     (from.z + node.mPosition.z) * 0.5f, 1.0f);
            ERouterCurve joint;
            // The straight joint takes the place of the first appended node's own curve, which
            // started somewhere else. AppendCurve then derives the heading from the joint, not
            // from the other path's node.
            joint.SetLine(from, middle, node.mPosition);
            AppendCurve(node.mPosition, joint, node.mMoveFlags);
        }
        else
        {
            AppendCurve(node.mPosition, other.mCurves[i], node.mMoveFlags);
        }
    }
}

bool ERouterPath::ReplaceWithCurve(int32_t first, int32_t last, const ERouterCurve& curve, int32_t moveFlags,
                                   bool refuseLonger)
{
    mChanged = true;
    ForgetTrail();
    const int32_t count = mNodes.GetCount();
    if (!IsCurveType() || mCurves.GetCount() != count || first < 0 || last <= first || last >= count)
        return false;
    const float before = mNodes[last].mDistance;
    // The curve is expected to run from node first to node last; only its length and end tangent
    // are used, and the end position stays that of node last.
    const float after = mNodes[first].mDistance + curve.GetLength();
    const float delta = after - before;
    // Tested before a node is written, so a refusal leaves nodes and curves as they were. With 100
    // before, 105 passes and 112 is refused; a shorter result is accepted without the ratio.
    if (delta >= 0.0f && refuseLonger && after / before > 1.1f)
        return false;

    float heading = HeadingFromVector(curve.GetDerivative(1.0f));
    if ((moveFlags & kMoveReverse) != 0)
        heading = TurnHalf(heading);
    // The slot after first is reused for the merged node. It exists because last is greater than
    // first.
    ERouterPathNode& node = mNodes[first + 1];
    node.mPosition = mNodes[last].mPosition;
    node.mDirection = heading;
    node.mDistance = after;
    node.mMoveFlags = static_cast<uint8_t>(moveFlags);
    mCurves[first + 1] = curve;

    // With first 2 and last 5, two nodes drop out: node 3 becomes the new end and node 6 moves to
    // 4. With last = first + 1 nothing moves and only the later distances shift.
    const int32_t removed = last - first - 1;
    // Runs upwards because each entry moves to a lower or the same index, so no entry is
    // overwritten before it has been read.
    for (int32_t from = last + 1; from < count; ++from)
    {
        ERouterPathNode moved = mNodes[from];
        moved.mDistance += delta;
        mNodes[from - removed] = moved;
        mCurves[from - removed] = mCurves[from];
    }
    mNodes.Truncate(count - removed);
    mCurves.Truncate(count - removed);
    return true;
}

void ERouterPath::Truncate(int32_t count)
{
    mChanged = true;
    ForgetTrail();
    if (count <= 0)
    {
        // Clear also resets the type, whereas a path cut to one node or more keeps it.
        Clear();
        return;
    }
    mNodes.Truncate(count);
    mCurves.Truncate(count);
}

int32_t ERouterPath::FindFirstDifference(const ERouterPath& other) const
{
    const int32_t m = std::min(mNodes.GetCount(), other.mNodes.GetCount());
    for (int32_t i = 0; i < m; ++i)
    {
        const ERouterPathNode& a = mNodes[i];
        const ERouterPathNode& b = other.mNodes[i];
        // Compared exactly, without tolerance, so the smallest change in a value counts as a
        // difference.
        if (a.mPosition.x != b.mPosition.x || a.mPosition.y != b.mPosition.y ||
            a.mPosition.z != b.mPosition.z || a.mDirection != b.mDirection || a.mDistance != b.mDistance ||
            a.mMoveFlags != b.mMoveFlags)
            return i;
        // The types themselves are not compared; this path's type decides whether curves are
        // looked at.
        if (IsCurveType())
        {
            const bool mine = i < mCurves.GetCount();
            const bool theirs = i < other.mCurves.GetCount();
            if (mine != theirs || (mine && mCurves[i] != other.mCurves[i]))
                return i;
        }
    }
    return mNodes.GetCount() == other.mNodes.GetCount() ? -1 : m;
}

bool ERouterPath::WriteRange(EArchive* archive, int32_t start, int32_t end) const
{
    if (archive == nullptr)
        return false;
    const int32_t count = mNodes.GetCount();
    start = std::clamp(start, 0, count);
    // Clamped against the already clamped start, so an end before the start gives an empty record:
    // 4 to 2 writes a count of 0.
    end = std::clamp(end, start, count);
    const bool distances = RecordsDistances();
    archive->WriteUChar(static_cast<uint8_t>(mType));
    // SerializeFrom reads the count as signed and refuses a negative one, so a readable record
    // holds at most 32767 nodes.
    archive->WriteShort(static_cast<int16_t>(static_cast<uint16_t>(end - start)));
    for (int32_t i = start; i < end; ++i)
    {
        const ERouterPathNode& node = mNodes[i];
        const float position[3] = {node.mPosition.x, node.mPosition.y, node.mPosition.z};
        archive->WritePosition(position);
        archive->WriteShort(PackHeading(node.mDirection));
        // Written as it stands, counted from the start of the whole path, even when the range
        // begins further on.
        if (distances)
            archive->WriteFloat(node.mDistance);
        archive->WriteChar(static_cast<char>(node.mMoveFlags));
    }
    if (IsCurveType())
    {
        // Every writer keeps one curve per node: the readers index curve i
        // by node i.
        const int32_t curves = std::min(end, mCurves.GetCount());
        // Nodes without a curve get point curves in the second loop. With 5 nodes, 3 curves and
        // the range 2 to 5, one real curve is written and then two points. The lower bound of 0
        // covers a range that starts beyond the last curve.
        const int32_t written = std::max(curves - start, 0);
        archive->WriteShort(static_cast<int16_t>(static_cast<uint16_t>(end - start)));
        for (int32_t i = start; i < start + written; ++i)
            mCurves[i].SerializeTo(archive);
        for (int32_t i = start + written; i < end; ++i)
        {
            ERouterCurve point;
            point.SetLine(mNodes[i].mPosition, mNodes[i].mPosition, mNodes[i].mPosition);
            point.SerializeTo(archive);
        }
    }
    return true;
}

bool ERouterPath::SerializeRangeTo(EArchive* archive, int32_t start, int32_t end) const
{
    return WriteRange(archive, start, end);
}

bool ERouterPath::SerializeTo(EArchive* archive) const
{
    return WriteRange(archive, 0, mNodes.GetCount());
}

bool ERouterPath::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // Everything is read into a local path and assigned only at the end, so a failed read changes
    // nothing here. That assignment also sets the changed mark and drops the caches.
    ERouterPath read;
    uint8_t type = 0;
    int16_t count = 0;
    if (archive->ReadUChar(&type) <= 0 || archive->ReadShort(&count) <= 0 || count < 0)
        return false;
    // The type is taken unchecked: a value outside the known ones still has its nodes read, but no
    // curves.
    read.mType = type;
    const bool distances = RecordsDistances();
    // Nodes are stored as they arrive, so a count larger than the record
    // allocates no more than the bytes that are really there.
    for (int32_t i = 0; i < count; ++i)
    {
        ERouterPathNode node;
        int16_t heading = 0;
        char flags = 0;
        // Fields must be read in the order WriteRange writes them: position, heading, distance if
        // recorded, flags.
        if (!ReadCoarsePosition(archive, node.mPosition) || archive->ReadShort(&heading) <= 0)
            return false;
        // During a network game the nodes keep distance 0. Appending the read path to another one
        // computes the real values.
        if (distances && archive->ReadFloat(&node.mDistance) <= 0)
            return false;
        if (archive->ReadChar(&flags) <= 0)
            return false;
        node.mDirection = UnpackHeading(heading);
        node.mMoveFlags = static_cast<uint8_t>(flags);
        read.mNodes.PushBack(node);
    }
    if (read.IsCurveType())
    {
        int16_t curves = 0;
        // A differing count is refused because the queries look up curve i by node i.
        if (archive->ReadShort(&curves) <= 0 || curves != count)
            return false;
        for (int32_t i = 0; i < curves; ++i)
        {
            ERouterCurve curve;
            if (!curve.SerializeFrom(archive))
            {
                ConsolePrintf("?ERouterPath::SerializeFrom failed at curve %d", i);
                return false;
            }
            read.mCurves.PushBack(curve);
        }
    }
    *this = read;
    return true;
}

void ERouterPath::DebugDraw(uint8_t red, uint8_t green, uint8_t blue, bool useNodeHeights,
                            bool showCoordinates, bool showIndices, bool curveHeights, bool showHeadings,
                            IRouterDebugDraw* draw) const
{
    KitRouterDebugDraw kitDraw;
    IRouterDebugDraw& out = draw != nullptr ? *draw : kitDraw;
    if (!IsKnownType())
        return;
    const int32_t count = mNodes.GetCount();
    const uint32_t color = RouterDebugColor(red, green, blue, 255);
    float sx = 0.0f;
    float sy = 0.0f;
    char text[64];

    auto label = [&](int32_t index, const kit::Vector& at)
    {
        if (showCoordinates)
        {
            std::snprintf(text, sizeof text, "%.2f, %.2f", mNodes[index].mPosition.x,
                          mNodes[index].mPosition.y);
            out.DrawText3D(at, text, color);
        }
        if (showIndices)
        {
            std::snprintf(text, sizeof text, "%d", index);
            out.DrawText3D(at, text, color);
        }
    };
    auto nodeAt = [&](int32_t index)
    {
        const kit::Vector& p = mNodes[index].mPosition;
        const float ground = GroundUnder(p);
        // With useNodeHeights the node's z counts as a height above the ground: ground 100 and z 5
        // draw at 105. Otherwise the line runs 10 above the ground.
        return kit::Vector(p.x, p.y, useNodeHeights ? ground + p.z : ground + 10.0f, 1.0f);
    };

    if (IsPolylineType())
    {
        const float width = mType == kTypePolyline ? 1.0f : 2.0f;
        for (int32_t i = 0; i + 1 < count; ++i)
        {
            const kit::Vector a = nodeAt(i);
            const kit::Vector b = nodeAt(i + 1);
            // Project2D serves only as a visibility test here, its coordinates go unused. One
            // visible end is enough to draw the segment.
            if (useNodeHeights || out.Project2D(a, sx, sy) || out.Project2D(b, sx, sy))
                out.DrawLine(a, b, color, width);
            label(i, a);
        }
        // The loop labels the start of each segment, which leaves out the last node, or the only
        // one.
        if (count > 0)
            label(count - 1, nodeAt(count - 1));
        return;
    }

    const kit::Vector camera = out.GetCameraPosition();
    // Samples get coarser as the camera rises: 3000 above the ground gives steps of 50, 600 gives
    // the minimum of 20. The minimum also keeps the division by step below away from zero.
    const int32_t step = std::max(static_cast<int32_t>((camera.z - GroundUnder(camera)) / 60.0f), 20);
    const uint32_t reverseColor = RouterDebugColor(red / 2, green / 2, blue / 2, 255);
    auto sampleAt = [&](float distance)
    {
        kit::Vector p = GetPositionAtDistance(distance);
        const float ground = GroundUnder(p);
        if (curveHeights)
            p.z = useNodeHeights ? ground + p.z : ground + 10.0f;
        else
            p.z = std::max(ground + 10.0f, p.z);
        p.w = 1.0f;
        return p;
    };
    if (count > 0)
    {
        kit::Vector previous = sampleAt(mNodes[0].mDistance);
        for (int32_t k = 0; k + 1 < count; ++k)
        {
            const float from = mNodes[k].mDistance;
            // The extra sample carries the line to the segment's end or past it: a length of 65
            // with step 20 gives four samples, at 20, 40, 60 and 80.
            const int32_t samples = static_cast<int32_t>((mNodes[k + 1].mDistance - from) / step) + 1;
            for (int32_t s = 0; s < samples; ++s)
            {
                const float distance = from + static_cast<float>((s + 1) * step);
                const kit::Vector p = sampleAt(distance);
                const bool reversing = (GetMoveFlagsAtDistance(distance) & kMoveReverse) != 0;
                out.DrawLine(previous, p, reversing ? reverseColor : color, 2.0f);
                previous = p;
            }
        }
    }
    const uint32_t markerColor = RouterDebugColor(128, 255, 128, 255);
    for (int32_t i = 0; i < count; ++i)
    {
        const kit::Vector& p = mNodes[i].mPosition;
        const float ground = GroundUnder(p);
        const kit::Vector base(p.x, p.y, ground, 1.0f);
        // A node whose foot point does not project loses its marker, label and heading together.
        if (!out.Project2D(base, sx, sy))
            continue;
        out.DrawLine(base, kit::Vector(p.x, p.y, ground + 50.0f, 1.0f), markerColor, 1.0f);
        label(i, kit::Vector(p.x, p.y, ground + 50.0f, 1.0f));
        if (showHeadings)
        {
            const kit::Vector tip(p.x, p.y, ground + 10.0f, 1.0f);
            // Two strokes of 50 units run back from the tip, 18 degrees to either side of the
            // heading, and form an arrowhead.
            for (const float turn : {-kBLPi / 10.0f, kBLPi / 10.0f})
            {
                const float h = mNodes[i].mDirection + turn;
                const kit::Vector back(tip.x - 50.0f * std::cos(h), tip.y - 50.0f * std::sin(h), tip.z, 1.0f);
                out.DrawLine(tip, back, color, 0.5f);
            }
        }
    }
}
