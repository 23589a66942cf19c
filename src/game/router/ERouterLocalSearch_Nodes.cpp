// The local search's graph: nodes with their identifiers and keys, the
// recycled node blocks, the connection of a node to the target positions,
// and the look-ups that turn stored identifiers back into volumes.

#include "game/objects/EGenericObject.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterEnvironment.h"
#include "game/router/ERouterLocalSearch.h"
#include "game/router/RouterSettings.h"
#include "game/router/RouterSpareList.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLMath.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <tuple>
#include <vector>

namespace
{

// Equipment types with their own manoeuvres.
constexpr int32_t kFunctionWatercraft = 10;
constexpr int32_t kFunctionPoliceDrone = 303;
constexpr int32_t kFunctionFireDrone = 411;

// One counter for every search of the program; never reset.
int32_t g_NodeIdCounter = 0;

// Node blocks waiting to be used again. An empty list is refilled with a
// slab of blocks made in one piece: at least kNodeRefill, else half as many
// as were made before, at most kNodeSlabMost. When the free blocks are many
// and outnumber the live ones (searches that grew large have ended), the
// slabs whose blocks are all free go back to the heap (GiveBackFreeSlabs).
constexpr size_t kNodeRefill = 10;
constexpr size_t kNodeSlabMost = 256;
constexpr size_t kNodeGiveBackAt = 16384;
// The blocks the slabs hold, and the number of free blocks at which free
// slabs are looked for next.
size_t g_NodeBlocksMade = 0;
size_t g_NodeGiveBackAt = kNodeGiveBackAt;
// Never destroyed: the blocks stay the program's until it ends.
std::vector<void*>& FreeNodeBlocks()
{
    static std::vector<void*>* blocks = new std::vector<void*>();
    return *blocks;
}

// The slabs made so far, each with its number of blocks.
std::vector<std::pair<void*, size_t>>& NodeSlabs()
{
    static auto* slabs = new std::vector<std::pair<void*, size_t>>();
    return *slabs;
}

void RefillNodeBlocks()
{
    std::vector<std::pair<void*, size_t>>& slabs = NodeSlabs();
    const size_t count = std::clamp(g_NodeBlocksMade / 2, kNodeRefill, kNodeSlabMost);
    constexpr size_t kBlock = sizeof(ERouterLocalSearch::SearchNode);
    constexpr auto kAlign = std::align_val_t(alignof(ERouterLocalSearch::SearchNode));
    auto* slab = static_cast<unsigned char*>(::operator new(count* kBlock, kAlign));
    slabs.push_back({slab, count});
    g_NodeBlocksMade += count;
    std::vector<void*>& blocks = FreeNodeBlocks();
    blocks.reserve(blocks.size() + count);
    // the first block of the slab is handed out first
    for (size_t i = count; i > 0; --i)
        blocks.push_back(slab + (i - 1) * kBlock);
}

// The slabs whose blocks are all on the free list back to the heap: the
// nodes of a peak stay the program's no longer than its searches. The
// free list is walked in address order, once the free blocks reach the
// mark and outnumber the live ones; the next look waits until another
// quarter of the blocks made came free.
void GiveBackFreeSlabs()
{
    std::vector<void*>& blocks = FreeNodeBlocks();
    if (blocks.size() < g_NodeGiveBackAt || blocks.size() * 2 < g_NodeBlocksMade)
        return;
    std::vector<std::pair<void*, size_t>>& slabs = NodeSlabs();
    const auto address = [](const void* block) { return reinterpret_cast<uintptr_t>(block); };
    std::sort(blocks.begin(), blocks.end(), [&](void* a, void* b) { return address(a) < address(b); });
    std::sort(slabs.begin(), slabs.end(),
              [&](const auto& a, const auto& b) { return address(a.first) < address(b.first); });
    constexpr size_t kBlock = sizeof(ERouterLocalSearch::SearchNode);
    constexpr auto kAlign = std::align_val_t(alignof(ERouterLocalSearch::SearchNode));
    size_t read = 0;
    size_t write = 0;
    size_t keptSlabs = 0;
    size_t givenBack = 0;
    for (const auto& slab : slabs)
    {
        const uintptr_t begin = address(slab.first);
        const uintptr_t end = begin + slab.second * kBlock;
        size_t first = read;
        while (read < blocks.size() && address(blocks[read]) < end)
            ++read;
        // (a block below the slab would lie in no slab: it is kept as it is)
        while (first < read && address(blocks[first]) < begin)
            blocks[write++] = blocks[first++];
        if (read - first == slab.second)
        {
            ::operator delete(slab.first, kAlign);
            givenBack += slab.second;
            continue;
        }
        while (first < read)
            blocks[write++] = blocks[first++];
        slabs[keptSlabs++] = slab;
    }
    while (read < blocks.size())
        blocks[write++] = blocks[read++];
    blocks.resize(write);
    slabs.resize(keptSlabs);
    g_NodeBlocksMade -= givenBack;
    g_NodeGiveBackAt = blocks.size() + std::max(kNodeGiveBackAt, g_NodeBlocksMade / 8);
    if (givenBack > 0)
        blocks.shrink_to_fit();
    ERouterArrayStore::NoteGivenToHeap(givenBack * kBlock);
}

// The graph's containers of searches that ended, emptied but with their
// room, so that the next searches fill them without growing them from
// nothing. A few suffice: the route finder computes one search at a time.
struct SpareStorage
{
    ERouterLocalSearch::NodeMap nodes;
    ERouterLocalSearch::OpenList open;
    ERouterLocalSearch::CornerNodeMap cornerNodes;
    ERouterLocalSearch::ReachedSet reached;
    ERouterLocalSearch::ExpandedCornerSet expandedCorners;
    ERouterLocalSearch::MoveMap moves;
    ERouterLocalSearch::ParentMap parents;

    size_t Room() const
    {
        return nodes.capacity() + open.capacity() + cornerNodes.capacity() + reached.capacity() +
               expandedCorners.capacity() + moves.capacity() + parents.capacity();
    }
};
constexpr size_t kSpareStorage = 8;

// The room of an ended search's own volume: its outline (cleared) and its
// terrain name. Many searches wait at once, each holding its copy from its
// start on, so more of these are kept than of the graph's containers; they
// are small.
struct SpareOutline
{
    ERouterPolygon outline;
    BLString terrainName;
};
constexpr size_t kSpareOutlines = 256;
// Room beyond this many bytes per array is given back rather than handed
// on: the search that takes it may stay small and wait for many frames, and
// it would hold the room all that time.
constexpr size_t kKeptRoomBytes = 32 * 1024;

template <class Container>
void LimitRoom(Container& container)
{
    if (container.capacity() * sizeof(typename Container::value_type) > kKeptRoomBytes)
        Container().swap(container);
}

const BLString& EmptyName()
{
    static const BLString* empty = new BLString();
    return *empty;
}

std::vector<SpareOutline>& SpareOutlines()
{
    return RouterSpareList<SpareOutline, kSpareOutlines>();
}

std::vector<SpareStorage>& Spares()
{
    return RouterSpareList<SpareStorage, kSpareStorage>();
}

} // namespace

// ---- Keys ----

bool ERouterLocalSearch::NodeKey::operator<(const NodeKey& other) const
{
    return std::tie(mVolumeId, mCorner, mSide, mObjectId) <
           std::tie(other.mVolumeId, other.mCorner, other.mSide, other.mObjectId);
}

bool ERouterLocalSearch::NodeKey::operator==(const NodeKey& other) const
{
    return mVolumeId == other.mVolumeId && mCorner == other.mCorner && mSide == other.mSide &&
           mObjectId == other.mObjectId;
}

// ---- Node blocks ----

void* ERouterLocalSearch::SearchNode::operator new(size_t size)
{
    if (size != sizeof(SearchNode))
        return ::operator new(size);
    std::vector<void*>& blocks = FreeNodeBlocks();
    if (blocks.empty())
        RefillNodeBlocks();
    void* block = blocks.back();
    blocks.pop_back();
    return block;
}

void ERouterLocalSearch::SearchNode::operator delete(void* block)
{
    if (block != nullptr)
        FreeNodeBlocks().push_back(block);
}

int32_t ERouterLocalSearch::GetNodeIdCounter()
{
    return g_NodeIdCounter;
}

void ERouterLocalSearch::RaiseNodeIdCounter(int32_t id)
{
    if (g_NodeIdCounter < id)
        g_NodeIdCounter = id;
}

size_t ERouterLocalSearch::GetFreeNodeBlockCount()
{
    return FreeNodeBlocks().size();
}

void ERouterLocalSearch::GiveBackStorage()
{
    GiveBackFreeSlabs();
    ERouterArrayStore::TrimAfterPeak();
}

// ---- Construction ----

ERouterLocalSearch::ERouterLocalSearch() : ERouterSearch(kKindLocal)
{
    TakeSpareStorage();
}

ERouterLocalSearch::ERouterLocalSearch(EGenericObject* object, const kit::Vector& startPosition,
                                       const kit::Matrix3& startRotation, const ERouteTarget* target,
                                       int32_t flags)
    : ERouterSearch(kKindLocal, object, startPosition, startRotation, target, flags)
{
    TakeSpareStorage();
    mStartPlacement.mPosition = startPosition;
    mStartPlacement.mHeading = HeadingFromMatrix(startRotation);
    mStartPlacement.mDirection = kDirectionNone;
    const int32_t type = object != nullptr ? object->GetType() : 0;
    const bool person = (type & kActorPerson) != 0;
    mVehicle = (type & kActorVehicle) != 0;
    // drones hover and turn on the spot like persons
    const EVehicle* vehicle = mVehicle ? EActor::AsVehicle(object) : nullptr;
    const int32_t function = vehicle != nullptr ? vehicle->GetFunctionType() : 0;
    const bool turnsOnSpot = person || function == kFunctionPoliceDrone || function == kFunctionFireDrone;
    mMayTurnOnSpot = turnsOnSpot ? 1 : 0;
    mMayReverse = !turnsOnSpot && (flags & kFlagNoReverse) == 0 ? 1 : 0;
    mMayCurve = (flags & kFlagNoCurves) == 0 && !(person && !k7_rf_personusecurve.GetBool()) ? 1 : 0;
    mTryAlternatives = !turnsOnSpot && (flags & kFlagDirectOnly) == 0 ? 1 : 0;
    if (!mVehicle)
        mManoeuvreLength = k7_rf_bop.GetFloat();
    else
        mManoeuvreLength = function == kFunctionWatercraft ? k7_rf_bos.GetFloat() : k7_rf_bov.GetFloat();
}

ERouterLocalSearch::~ERouterLocalSearch()
{
    ReleaseNodes();
    KeepSpareStorage();
}

void* ERouterLocalSearch::operator new(size_t size)
{
    return ERouterArrayStore::Take(size);
}

void ERouterLocalSearch::operator delete(void* block, size_t size) noexcept
{
    ERouterArrayStore::Give(block, size);
}

void ERouterLocalSearch::TakeSpareStorage()
{
    std::vector<SpareOutline>& outlines = SpareOutlines();
    if (!outlines.empty())
    {
        mCollisionBox.SwapOutlineStorage(outlines.back().outline, outlines.back().terrainName);
        outlines.pop_back();
    }
    std::vector<SpareStorage>& spares = Spares();
    if (spares.empty())
        return;
    SpareStorage& spare = spares.back();
    mNodes.swap(spare.nodes);
    mOpen.swap(spare.open);
    mCornerNodes.swap(spare.cornerNodes);
    mReached.swap(spare.reached);
    mExpandedCorners.swap(spare.expandedCorners);
    mMoves.swap(spare.moves);
    mParents.swap(spare.parents);
    spares.pop_back();
}

void ERouterLocalSearch::KeepSpareStorage()
{
    SpareStorage kept;
    mNodes.clear();
    mOpen.clear();
    mCornerNodes.clear();
    mReached.clear();
    mExpandedCorners.clear();
    mMoves.clear();
    mParents.clear();
    kept.nodes.swap(mNodes);
    kept.open.swap(mOpen);
    kept.cornerNodes.swap(mCornerNodes);
    kept.reached.swap(mReached);
    kept.expandedCorners.swap(mExpandedCorners);
    kept.moves.swap(mMoves);
    kept.parents.swap(mParents);
    std::vector<SpareOutline>& outlines = SpareOutlines();
    if (outlines.size() < kSpareOutlines)
    {
        SpareOutline& outline = outlines.emplace_back();
        mCollisionBox.SwapOutlineStorage(outline.outline, outline.terrainName);
        outline.outline.Clear();
        // emptied in its own room: the next search may end before it takes
        // its object's volume, and must not carry this one's terrain
        if (!outline.terrainName.IsEmpty())
            outline.terrainName = EmptyName();
    }
    LimitRoom(kept.nodes);
    kept.open.LimitRoom(kKeptRoomBytes);
    LimitRoom(kept.cornerNodes);
    LimitRoom(kept.reached);
    LimitRoom(kept.expandedCorners);
    LimitRoom(kept.moves);
    LimitRoom(kept.parents);
    std::vector<SpareStorage>& spares = Spares();
    if (spares.size() < kSpareStorage)
    {
        spares.push_back(std::move(kept));
        return;
    }
    // full: the one with the least room makes way for a roomier one
    auto least =
        std::min_element(spares.begin(), spares.end(),
                         [](const SpareStorage& a, const SpareStorage& b) { return a.Room() < b.Room(); });
    if (least->Room() < kept.Room())
        std::swap(*least, kept);
}

void ERouterLocalSearch::SetCapabilities(bool mayReverse, bool mayTurnOnSpot, bool mayCurve,
                                         bool tryAlternatives)
{
    mMayReverse = mayReverse ? 1 : 0;
    mMayTurnOnSpot = mayTurnOnSpot ? 1 : 0;
    mMayCurve = mayCurve ? 1 : 0;
    mTryAlternatives = tryAlternatives ? 1 : 0;
}

void ERouterLocalSearch::SetRadius2D(float radius)
{
    mRadius2D = radius;
    mClearance = radius * k7_rf_adf.GetFloat() + 5.0f;
    mCornerReach = radius * k7_rf_adf.GetFloat() + 1.0f;
}

// ---- Nodes ----

ERouterLocalSearch::SearchNode* ERouterLocalSearch::AddNode(SearchNode* node)
{
    node->mId = ++g_NodeIdCounter;
    mNodes[node->mId] = node;
    return node;
}

ERouterLocalSearch::SearchNode* ERouterLocalSearch::CreateNode(const kit::Vector& position)
{
    SearchNode* node = new SearchNode();
    node->mPosition = position;
    return AddNode(node);
}

ERouterLocalSearch::SearchNode* ERouterLocalSearch::CreateHeadingNode(const kit::Vector& position,
                                                                      float heading)
{
    SearchNode* node = new SearchNode();
    node->mPosition = position;
    node->mHeading = heading;
    node->mHasHeading = 1;
    return AddNode(node);
}

ERouterLocalSearch::SearchNode* ERouterLocalSearch::CreatePassageNode(const kit::Vector& position,
                                                                      int32_t code, int32_t containerId)
{
    SearchNode* node = new SearchNode();
    node->mPosition = position;
    node->mCorner = code;
    node->mObjectId = containerId;
    return AddNode(node);
}

ERouterLocalSearch::SearchNode* ERouterLocalSearch::CreateCornerNode(int32_t volumeId, uint8_t side,
                                                                     int32_t corner,
                                                                     const kit::Vector& position)
{
    return CreateChainedCornerNode(volumeId, side, corner, 0, position);
}

ERouterLocalSearch::SearchNode* ERouterLocalSearch::CreateChainedCornerNode(int32_t volumeId, uint8_t side,
                                                                            int32_t corner, int32_t chain,
                                                                            const kit::Vector& position)
{
    SearchNode* node = new SearchNode();
    node->mVolumeId = volumeId;
    node->mSide = side;
    node->mCorner = corner;
    node->mChain = chain;
    node->mPosition = position;
    return AddNode(node);
}

ERouterLocalSearch::SearchNode* ERouterLocalSearch::GetNode(int32_t id) const
{
    const auto it = mNodes.find(id);
    return it != mNodes.end() ? it->second : nullptr;
}

void ERouterLocalSearch::ReleaseNodes()
{
    for (auto& entry : mNodes)
        delete entry.second;
    mNodes.clear();
    mStartNode = nullptr;
    mCornerNodes.clear();
    mOpen.clear();
}

ERouterLocalSearch::SearchNode* ERouterLocalSearch::CreateStartNode()
{
    mStartNode = CreateNode(mStartPlacement.mPosition);
    return mStartNode;
}

// ---- Look-ups ----

ECollisionObject* ERouterLocalSearch::FindVolume(int32_t id) const
{
    if (id == kNone || mEnvironment == nullptr)
        return nullptr;
    return mEnvironment->GetVolumeById(id);
}

EGenericObject* ERouterLocalSearch::GetLiveObject() const
{
    // The search outlives frames in which its object may go: only the
    // scene's object of the stored identifier is asked, never a stale one.
    if (mObject == nullptr)
        return nullptr;
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr || scene->GetGenericObject(mObjectId) != mObject)
        return nullptr;
    return mObject;
}

kit::Vector ERouterLocalSearch::GetMoverPosition() const
{
    const EGenericObject* object = GetLiveObject();
    return object != nullptr ? object->GetPosition() : mStartPlacement.mPosition;
}

float ERouterLocalSearch::GetMoverRadius2D() const
{
    const EGenericObject* object = GetLiveObject();
    return object != nullptr ? object->GetRadius2D() : mRadius2D;
}

bool ERouterLocalSearch::PassesPlayableArea(const kit::Vector& point, const kit::Vector& toPosition) const
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return true;
    const EPolygon& area = scene->GetEffectiveBounds();
    if (area.GetPointCount() == 0 || area.IsPointInside(point.x, point.y))
        return true;
    const kit::Vector mover = GetMoverPosition();
    return !(area.IsPointInside(toPosition.x, toPosition.y) && area.IsPointInside(mover.x, mover.y));
}

// ---- Targets ----

void ERouterLocalSearch::ConnectToTargets(SearchNode* node, bool expandNow)
{
    if (node == nullptr || mTarget == nullptr)
        return;
    const int32_t kind = mTarget->GetType();
    const int32_t count = mTarget->GetPositionCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const kit::Vector* position = mTarget->GetPosition(i);
        if (position == nullptr)
            continue;
        SearchNode* targetNode = nullptr;
        if (kind == ERouteTarget::kTypeSphere || kind == ERouteTarget::kTypeObject ||
            kind == ERouteTarget::kTypeSightObject)
        {
            kit::Vector goal;
            const float radius = GetMoverRadius2D();
            if (kind == ERouteTarget::kTypeSphere)
                goal = static_cast<const ESphereTarget*>(mTarget.get())
                           ->GetApproachPoint(node->mPosition, radius);
            else if (kind == ERouteTarget::kTypeSightObject)
                goal = static_cast<const ESightObjectTarget*>(mTarget.get())
                           ->GetApproachPoint(GetLiveObject(), node->mPosition, radius);
            else
                goal = static_cast<const EObjectTarget*>(mTarget.get())
                           ->GetApproachPoint(node->mPosition, radius);
            switch (mTarget->GetHeadingMode(i))
            {
            case ERouteTarget::kHeadingFaceTarget:
                targetNode = CreateHeadingNode(goal, HeadingFromVector(*position - goal));
                break;
            case ERouteTarget::kHeadingFaceAway:
                targetNode = CreateHeadingNode(goal, HeadingFromVector(goal - *position));
                break;
            default:
                targetNode = CreateNode(goal);
                break;
            }
        }
        else if (mTarget->HasHeading(i))
        {
            targetNode = CreateHeadingNode(*position, mTarget->GetHeading(i));
        }
        else
        {
            targetNode = CreateNode(*position);
        }
        node->mNeighbours.insert(targetNode->mId);
        if (expandNow)
            ExpandEdge(node, targetNode, mStartPlacement, 0, 1, 0.0f, false);
    }
}
