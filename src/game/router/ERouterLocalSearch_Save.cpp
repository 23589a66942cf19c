// The local search's save record. A search that still computes writes its
// whole state after the base part and goes on after loading where it
// stopped; a finished one writes only the base part with its path.
//
// - Volumes and containers are stored by identifier (0, respectively -1, for
//   none) and resolved again on loading: an identifier that the
//   environment or the scene no longer knows stands for none.
// - Every count is checked against what the archive still holds before
//   anything is made for it; a node identifier may appear once, items and
//   corner entries must name stored nodes, and a stored water volume must be
//   a prism of this environment.
// - The record is read whole before the search takes it (the open items go
//   to the open list as they arrive, and a damaged record empties it): a
//   damaged one leaves no nodes, items or moves behind, and the search ends
//   as failed.
// - The expanded-corner set is not stored; a loaded search starts it empty.
// - The open items are written from the open list's slots and read into
//   them: a curve kept as its control points goes to the record and comes
//   back without being built.
// - The search's own box is written with its outline rebuilt when it was
//   stale (the box's reader rebuilds a stale one at once), so that a loaded
//   search is written again as it was read.
// - Loading raises the program-wide node counter past every loaded node, so
//   nodes made later never take a loaded identifier.

#include "game/objects/EGenericObject.h"
#include "game/router/ERouterEnvironment.h"
#include "game/router/ERouterLocalSearch.h"
#include "game/scene/EScene.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace
{

// The fewest bytes one stored entry of each list takes (untyped values;
// typed archives only add to them).
constexpr int64_t kNodeBytes = 4 + 4 + 4 + 1 + 4 + 4 + 12 + 4 + 1 + 4;
constexpr int64_t kNeighbourBytes = 4;
constexpr int64_t kItemBytes = 4 + 12 + 4 + 1 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 1 + 2;
constexpr int64_t kCornerEntryBytes = 4 + 4 + 1 + 4 + 4;
constexpr int64_t kMoveBytes = 4 + 1 + 1 + 12 + 4 + 1 + 12 + 4 + 1;
constexpr int64_t kParentBytes = 4 + 4;
constexpr int64_t kReachedBytes = 4 + 4 + 1 + 4;

// The kind of the prisms of virtual objects.
constexpr int32_t kPrismKind = 3;

void WriteByte(EArchive* archive, uint8_t value)
{
    archive->PutUChar(value);
}

void ReadByte(saverecord::Reader& in, uint8_t& value)
{
    if (!in.Ok())
        return;
    uint8_t read = 0;
    const int32_t result = in.Archive()->TakeUChar(&read);
    if (result != 1 && result != 8)
    {
        in.Fail();
        return;
    }
    value = read;
}

void WritePlacement(EArchive* archive, const ERouterLocalSearch::Placement& placement)
{
    saverecord::WriteVector(archive, placement.mPosition);
    archive->PutFloat(placement.mHeading);
    WriteByte(archive, placement.mDirection);
}

bool Finite(const kit::Vector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Manoeuvres are cut into pieces by their lengths: a position or heading
// that is not a number would cut them into no sensible count.
void ReadPlacement(saverecord::Reader& in, ERouterLocalSearch::Placement& placement)
{
    in.Vector(placement.mPosition);
    in.Float(placement.mHeading);
    ReadByte(in, placement.mDirection);
    if (in.Ok() && (!Finite(placement.mPosition) || !std::isfinite(placement.mHeading)))
        in.Fail();
}

int32_t StoredVolumeId(int32_t id)
{
    return id == ERouterLocalSearch::kNone ? 0 : id;
}

void WriteKey(EArchive* archive, const ERouterLocalSearch::NodeKey& key)
{
    archive->PutInt(StoredVolumeId(key.mVolumeId));
    archive->PutInt(key.mCorner);
    archive->PutBool(key.mSide != 0);
    archive->PutInt(key.mObjectId);
}

// Nodes made while reading: back to the free list unless the search takes
// them.
// Room for a record's entries before they are read, so that a container
// grows once rather than by doubling. The counts were checked against the
// bytes left, but an entry takes more room than its record: beyond this many
// entries the container grows as the entries arrive.
constexpr int32_t kMostReserved = 1 << 16;

template <class Container>
void ReserveFor(Container& container, int32_t count)
{
    container.reserve(static_cast<size_t>(std::clamp(count, 0, kMostReserved)));
}

struct LoadedNodes
{
    ERouterLocalSearch::NodeMap nodes;
    ~LoadedNodes()
    {
        for (auto& entry : nodes)
            delete entry.second;
    }
    ERouterLocalSearch::SearchNode* Find(int32_t id) const
    {
        const auto it = nodes.find(id);
        return it != nodes.end() ? it->second : nullptr;
    }
};

// A stored volume identifier. It stays as stored: every use looks the
// volume up and finds none for one the environment no longer holds (a load
// builds the volumes anew), while keys that differed in it stay apart, so
// that no corner or reached entry of the search is lost.
int32_t ResolveVolumeId(int32_t storedId)
{
    return storedId == 0 ? ERouterLocalSearch::kNone : storedId;
}

// A stored container identifier while the scene still has that object.
int32_t ResolveObjectId(int32_t storedId)
{
    if (storedId == ERouterLocalSearch::kNone)
        return ERouterLocalSearch::kNone;
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && scene->GetGenericObject(storedId) != nullptr ? storedId
                                                                            : ERouterLocalSearch::kNone;
}

bool ReadKey(EArchive* archive, ERouterLocalSearch::NodeKey& key)
{
    saverecord::Reader in(archive);
    int32_t volumeId = 0;
    int32_t objectId = ERouterLocalSearch::kNone;
    bool side = false;
    in.Int(volumeId);
    in.Int(key.mCorner);
    in.Bool(side);
    in.Int(objectId);
    if (!in.Ok())
        return false;
    key.mVolumeId = ResolveVolumeId(volumeId);
    key.mSide = side ? 1 : 0;
    key.mObjectId = ResolveObjectId(objectId);
    return true;
}

// Whether a loaded node has the identifier; the items of one node come one
// after another, so the last identifier found is asked first.
class LoadedNodeIds
{
public:
    explicit LoadedNodeIds(const ERouterLocalSearch::NodeMap& nodes) : mNodes(nodes) {}
    bool Has(int32_t id)
    {
        if (id == mLast[0] || id == mLast[1])
            return true;
        if (mNodes.find(id) == mNodes.end())
            return false;
        mLast[1] = mLast[0];
        mLast[0] = id;
        return true;
    }

private:
    const ERouterLocalSearch::NodeMap& mNodes;
    // identifiers start at 1
    int32_t mLast[2] = {0, 0};
};

// One open-list item, its curves as the record holds them; its nodes must
// be among the loaded ones.
bool ReadItem(saverecord::Reader& in, LoadedNodeIds& nodes, ERouterLocalSearch::SearchItem& item,
              ERouterLocalSearch::OpenList::CurveRecord& first,
              ERouterLocalSearch::OpenList::CurveRecord& second)
{
    int32_t startId = 0;
    int32_t targetId = 0;
    in.Int(item.mType);
    ReadPlacement(in, item.mStartPlacement);
    in.Int(item.mParentMove);
    in.Int(startId);
    in.Int(targetId);
    if (!in.Ok())
        return false;
    if (!nodes.Has(startId))
    {
        ConsolePrintf("?SearchItem::SerializeFrom failed with !mStart");
        return false;
    }
    if (!nodes.Has(targetId))
    {
        ConsolePrintf("?SearchItem::SerializeFrom failed with !mTarget");
        return false;
    }
    item.mStart = startId;
    item.mTarget = targetId;
    in.Int(item.mDepth);
    in.Float(item.mCostBefore);
    in.Float(item.mCost);
    in.Float(item.mPriority);
    ReadByte(in, item.mDirection);
    if (!in.Ok())
        return false;
    if (!ERouterCurve::ReadRecord(in.Archive(), first.mDegree, first.mPoints))
    {
        ConsolePrintf("?SearchItem::SerializeFrom failed (3)");
        return false;
    }
    if (!ERouterCurve::ReadRecord(in.Archive(), second.mDegree, second.mPoints))
    {
        ConsolePrintf("?SearchItem::SerializeFrom failed (4)");
        return false;
    }
    return true;
}

} // namespace

int32_t ERouterLocalSearch::OpenList::KeepRecord(const CurveRecord& record, uint8_t& form, float& length)
{
    if (record.mDegree >= 2 && record.mDegree <= ERouterCurve::kMaxDegree)
    {
        form = static_cast<uint8_t>(record.mDegree);
        length = kUnmeasured;
        return KeepPoints(record.mDegree, record.mPoints);
    }
    return KeepCurve(ERouterCurve::FromRecord(record.mDegree, record.mPoints), form, length);
}

void ERouterLocalSearch::OpenList::PushRead(const SearchItem& item, const CurveRecord& first,
                                            const CurveRecord& second)
{
    uint8_t form1 = kCurveDefault;
    uint8_t form2 = kCurveDefault;
    float length1 = 0.0f;
    float length2 = 0.0f;
    const int32_t curve1 = KeepRecord(first, form1, length1);
    const int32_t curve2 = KeepRecord(second, form2, length2);
    PushSlot(item, curve1, form1, length1, curve2, form2, length2);
}

bool ERouterLocalSearch::OpenList::SerializeTo(EArchive* archive) const
{
    archive->PutInt(static_cast<int32_t>(mHeap.size()));
    // a curve's record (ERouterCurve::SerializeTo): the degree, then the
    // control points 0 to the degree as coarse positions
    static const ERouterCurve kNoCurve;
    const auto writeCurve = [this, archive](int32_t index, uint8_t form)
    {
        if (form == kCurveDefault)
            return kNoCurve.SerializeTo(archive);
        if (form == kCurveWhole)
            return mCurves[static_cast<size_t>(index)].SerializeTo(archive);
        archive->PutChar(static_cast<char>(form));
        for (int32_t i = 0; i <= form; ++i)
        {
            const Point& point = mPoints[static_cast<size_t>(index + i)];
            const float position[3] = {point.x, point.y, point.z};
            archive->WritePosition(position);
        }
        return true;
    };
    bool written = true;
    for (const Entry& entry : mHeap)
    {
        const Slot& slot = mSlots[static_cast<size_t>(entry.mSlot)];
        archive->PutInt(slot.mType);
        WritePlacement(archive, slot.mStartPlacement);
        archive->PutInt(slot.mParentMove);
        archive->PutInt(slot.mStart);
        archive->PutInt(slot.mTarget);
        archive->PutInt(slot.mDepth);
        archive->PutFloat(slot.mCostBefore);
        archive->PutFloat(slot.mCost);
        archive->PutFloat(slot.mPriority);
        WriteByte(archive, slot.mDirection);
        written = writeCurve(slot.mCurve1, slot.mForm1) && written;
        written = writeCurve(slot.mCurve2, slot.mForm2) && written;
    }
    return written;
}

bool ERouterLocalSearch::SerializeTo(EArchive* archive)
{
    if (!ERouterSearch::SerializeTo(archive))
        return false;
    if (mStatus != kStatusComputing)
        return true;
    archive->PutInt(mIterations);
    archive->PutInt(mMaxOpen);
    archive->PutInt(mMaxNodes);

    archive->PutInt(static_cast<int32_t>(mNodes.size()));
    for (const auto& [id, node] : mNodes)
    {
        archive->PutInt(id);
        archive->PutInt(static_cast<int32_t>(node->mNeighbours.size()));
        for (int32_t neighbour : node->mNeighbours)
            archive->PutInt(neighbour);
        archive->PutInt(StoredVolumeId(node->mVolumeId));
        archive->PutBool(node->mSide != 0);
        archive->PutInt(node->mCorner);
        archive->PutInt(node->mChain);
        saverecord::WriteVector(archive, node->mPosition);
        archive->PutFloat(node->mHeading);
        archive->PutBool(node->mHasHeading != 0);
        archive->PutInt(node->mObjectId);
    }
    archive->PutInt(mStartNode != nullptr ? mStartNode->mId : 0);

    bool written = mOpen.SerializeTo(archive);

    archive->PutInt(static_cast<int32_t>(mCornerNodes.size()));
    for (const auto& [key, nodeId] : mCornerNodes)
    {
        WriteKey(archive, key);
        archive->PutInt(nodeId);
    }

    WritePlacement(archive, mStartPlacement);

    archive->PutInt(static_cast<int32_t>(mMoves.size()));
    for (const auto& [id, move] : mMoves)
    {
        archive->PutInt(id);
        WriteByte(archive, static_cast<uint8_t>(move.mDirection));
        written = move.mCurve.SerializeTo(archive) && written;
        WritePlacement(archive, move.mStart);
        WritePlacement(archive, move.mEnd);
    }

    archive->PutInt(static_cast<int32_t>(mParents.size()));
    for (const auto& [id, parent] : mParents)
    {
        archive->PutInt(id);
        archive->PutInt(parent);
    }

    archive->PutInt(static_cast<int32_t>(mReached.size()));
    for (const NodeKey& key : mReached)
        WriteKey(archive, key);

    archive->PutFloat(mClearance);
    archive->PutFloat(mCornerReach);
    archive->PutInt(mBestMoveId);
    archive->PutFloat(mBestDistance);
    archive->PutInt(mBestDepth);
    archive->PutBool(mMayReverse != 0);
    archive->PutBool(mMayTurnOnSpot != 0);
    archive->PutBool(mMayCurve != 0);
    archive->PutBool(mTryAlternatives != 0);
    archive->PutFloat(mManoeuvreLength);
    archive->PutFloat(mRadius2D);
    archive->PutFloat(mRadius3D);
    // a stale outline of the search's own box is rebuilt before it is
    // written, as any reader of the outline would: the box's reader
    // rebuilds a stale one at once, and the record holds what the load
    // makes of it (the search itself reads only the box, never its outline)
    mCollisionBox.GetFootprint();
    written = mCollisionBox.SerializeTo(archive) && written;
    archive->PutInt(mWaterVolumeId);
    archive->PutFloat(mStepLength);
    return written;
}

bool ERouterLocalSearch::SerializeFrom(EArchive* archive)
{
    if (!ERouterSearch::SerializeFrom(archive))
    {
        ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed");
        return false;
    }
    // whatever the search held before goes; a finished search keeps only
    // its base part
    ReleaseNodes();
    mReached.clear();
    mExpandedCorners.clear();
    mMoves.clear();
    mParents.clear();
    mIgnoredVolumeId = kNone;
    mVehicle = mObject != nullptr && (mObject->GetType() & kActorVehicle) != 0;
    if (mStatus != kStatusComputing)
        return true;
    if (!ReadComputingState(archive))
    {
        // nothing of the damaged record stays, and the route finder drops
        // the search
        ReleaseNodes();
        mReached.clear();
        mMoves.clear();
        mParents.clear();
        mStatus = kStatusFailed;
        return false;
    }
    return true;
}

bool ERouterLocalSearch::ReadComputingState(EArchive* archive)
{
    saverecord::Reader in(archive);
    int32_t iterations = 0;
    int32_t maxOpen = 0;
    int32_t maxNodes = 0;
    in.Int(iterations);
    in.Int(maxOpen);
    in.Int(maxNodes);
    int32_t nodeCount = 0;
    in.IntCountOf(nodeCount, kNodeBytes);
    if (!in.Ok())
    {
        ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed");
        return false;
    }

    LoadedNodes loaded;
    ReserveFor(loaded.nodes, nodeCount);
    int32_t highestId = 0;
    for (int32_t i = 0; i < nodeCount; ++i)
    {
        int32_t id = 0;
        int32_t neighbourCount = 0;
        in.Int(id);
        in.IntCountOf(neighbourCount, kNeighbourBytes);
        // identifiers start at 1, and a second node under one would be lost
        // (the record lists them ascending: one above all before is new)
        if (!in.Ok() || id <= 0 || (id <= highestId && loaded.Find(id) != nullptr))
        {
            ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed at node %d", i);
            return false;
        }
        auto* node = new SearchNode();
        node->mId = id;
        loaded.nodes[id] = node;
        highestId = std::max(highestId, id);
        for (int32_t n = 0; n < neighbourCount; ++n)
        {
            int32_t neighbour = 0;
            in.Int(neighbour);
            node->mNeighbours.insert(neighbour);
        }
        int32_t volumeId = 0;
        bool side = false;
        bool hasHeading = false;
        int32_t objectId = kNone;
        in.Int(volumeId);
        in.Bool(side);
        in.Int(node->mCorner);
        in.Int(node->mChain);
        in.Vector(node->mPosition);
        in.Float(node->mHeading);
        in.Bool(hasHeading);
        in.Int(objectId);
        if (!in.Ok() || !Finite(node->mPosition) || !std::isfinite(node->mHeading))
        {
            ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed at node %d", i);
            return false;
        }
        node->mVolumeId = ResolveVolumeId(volumeId);
        node->mSide = side ? 1 : 0;
        node->mHasHeading = hasHeading ? 1 : 0;
        node->mObjectId = ResolveObjectId(objectId);
    }

    int32_t startId = 0;
    int32_t itemCount = 0;
    in.Int(startId);
    in.IntCountOf(itemCount, kItemBytes);
    if (!in.Ok())
    {
        ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed");
        return false;
    }
    // the items go straight into the open list (empty since the release
    // of the nodes); a damaged record empties it again
    LoadedNodeIds itemNodes(loaded.nodes);
    SearchItem item;
    OpenList::CurveRecord first;
    OpenList::CurveRecord second;
    for (int32_t i = 0; i < itemCount; ++i)
    {
        if (!ReadItem(in, itemNodes, item, first, second))
        {
            ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed at item %d", i);
            return false;
        }
        mOpen.PushRead(item, first, second);
    }

    int32_t cornerCount = 0;
    in.IntCountOf(cornerCount, kCornerEntryBytes);
    if (!in.Ok())
    {
        ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed");
        return false;
    }
    CornerNodeMap cornerNodes;
    ReserveFor(cornerNodes, cornerCount);
    for (int32_t i = 0; i < cornerCount; ++i)
    {
        NodeKey key;
        int32_t nodeId = 0;
        if (ReadKey(archive, key))
            in.Int(nodeId);
        else
            in.Fail();
        if (!in.Ok())
        {
            ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed at ap %d", i);
            return false;
        }
        if (loaded.Find(nodeId) == nullptr)
        {
            ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed because of !node");
            return false;
        }
        cornerNodes.emplace(key, nodeId);
    }

    Placement startPlacement;
    ReadPlacement(in, startPlacement);
    int32_t moveCount = 0;
    in.IntCountOf(moveCount, kMoveBytes);
    if (!in.Ok())
    {
        ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed");
        return false;
    }
    MoveMap moves;
    ReserveFor(moves, moveCount);
    for (int32_t i = 0; i < moveCount; ++i)
    {
        int32_t id = 0;
        uint8_t direction = 0;
        SearchMove move;
        in.Int(id);
        ReadByte(in, direction);
        if (!in.Ok() || !move.mCurve.SerializeFrom(archive))
        {
            ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed at move %d", i);
            return false;
        }
        ReadPlacement(in, move.mStart);
        ReadPlacement(in, move.mEnd);
        if (!in.Ok())
        {
            ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed at move %d", i);
            return false;
        }
        move.mDirection = direction;
        moves.emplace(id, move);
    }

    int32_t parentCount = 0;
    in.IntCountOf(parentCount, kParentBytes);
    if (!in.Ok())
    {
        ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed");
        return false;
    }
    ParentMap parents;
    ReserveFor(parents, parentCount);
    for (int32_t i = 0; i < parentCount; ++i)
    {
        int32_t id = 0;
        int32_t parent = 0;
        in.Int(id);
        in.Int(parent);
        if (!in.Ok())
        {
            ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed");
            return false;
        }
        parents.emplace(id, parent);
    }

    int32_t reachedCount = 0;
    in.IntCountOf(reachedCount, kReachedBytes);
    if (!in.Ok())
    {
        ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed");
        return false;
    }
    ReachedSet reached;
    ReserveFor(reached, reachedCount);
    for (int32_t i = 0; i < reachedCount; ++i)
    {
        NodeKey key;
        if (!ReadKey(archive, key))
        {
            ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed at reached %d", i);
            return false;
        }
        reached.insert(key);
    }

    float clearance = 0.0f;
    float cornerReach = 0.0f;
    int32_t bestMoveId = 0;
    float bestDistance = 0.0f;
    int32_t bestDepth = 0;
    bool mayReverse = false;
    bool mayTurnOnSpot = false;
    bool mayCurve = false;
    bool tryAlternatives = false;
    float manoeuvreLength = 0.0f;
    float radius2D = 0.0f;
    float radius3D = 0.0f;
    in.Float(clearance);
    in.Float(cornerReach);
    in.Int(bestMoveId);
    in.Float(bestDistance);
    in.Int(bestDepth);
    in.Bool(mayReverse);
    in.Bool(mayTurnOnSpot);
    in.Bool(mayCurve);
    in.Bool(tryAlternatives);
    in.Float(manoeuvreLength);
    in.Float(radius2D);
    in.Float(radius3D);
    const float sizes[] = {clearance, cornerReach, bestDistance, manoeuvreLength, radius2D, radius3D};
    if (!in.Ok() ||
        !std::all_of(std::begin(sizes), std::end(sizes), [](float v) { return std::isfinite(v); }))
    {
        ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed");
        return false;
    }
    ECollisionBox collisionBox;
    if (!collisionBox.SerializeFrom(archive))
    {
        ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed with !mCollisionBox.SerializeFrom");
        return false;
    }
    int32_t waterVolumeId = kNone;
    float stepLength = 0.0f;
    in.Int(waterVolumeId);
    in.Float(stepLength);
    // the manoeuvres are sampled every step length: one that is not a
    // positive number would never get anywhere
    if (!in.Ok() || !std::isfinite(stepLength) || stepLength <= 0.0f)
    {
        ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed");
        return false;
    }
    // a boat's search tests every sample against its water: a prism it
    // cannot find would let it drive anywhere
    if (waterVolumeId != kNone)
    {
        const ECollisionObject* water =
            mEnvironment != nullptr ? mEnvironment->GetVolumeById(waterVolumeId) : nullptr;
        if (water == nullptr || water->GetKind() != kPrismKind)
        {
            ConsolePrintf("?ERouterLocalSearch::SerializeFrom failed because of !mWaterVolume");
            return false;
        }
    }

    // the whole record arrived: the search takes it
    mIterations = iterations;
    mMaxOpen = maxOpen;
    mMaxNodes = maxNodes;
    mNodes.swap(loaded.nodes);
    mStartNode = GetNode(startId);
    mCornerNodes.swap(cornerNodes);
    mStartPlacement = startPlacement;
    mMoves.swap(moves);
    mParents.swap(parents);
    mReached.swap(reached);
    mClearance = clearance;
    mCornerReach = cornerReach;
    mBestMoveId = bestMoveId;
    mBestDistance = bestDistance;
    mBestDepth = bestDepth;
    mMayReverse = mayReverse ? 1 : 0;
    mMayTurnOnSpot = mayTurnOnSpot ? 1 : 0;
    mMayCurve = mayCurve ? 1 : 0;
    mTryAlternatives = tryAlternatives ? 1 : 0;
    mManoeuvreLength = manoeuvreLength;
    mRadius2D = radius2D;
    mRadius3D = radius3D;
    mCollisionBox = collisionBox;
    mWaterVolumeId = waterVolumeId;
    mStepLength = stepLength;
    RaiseNodeIdCounter(highestId);
    return true;
}
