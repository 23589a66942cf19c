#pragma once
// ERouterLocalSearch: the route search over free ground for one person,
// ground vehicle or boat. It grows a small directed graph while it searches:
// the start node, one node per target position, passage nodes at the ends of
// containers and corner nodes beside the obstacles that a manoeuvre ran
// into. Candidate manoeuvres (items) from a reached placement to a
// neighbour node wait in an open list, a binary heap with the smallest
// priority on top.
// The graph, its keys and the open list live in flat arrays whose room a
// finished search hands on to the next ones (ERouterLocalSearch_Storage.h).
//
// - Node identifiers come from one program-wide counter (pre-increment,
//   first node 1, never reset); node blocks are recycled through one
//   program-wide free list.
// - A search lives over several frames while volumes come and go (objects
//   removed or registered again, boxes merged after a load), so nodes, node
//   keys, the corner registry, the corner-expansion keys and the water
//   volume hold volume and object identifiers, never pointers, and look
//   them up in the collision environment or the scene where they use them.
//   A corner node whose volume is gone counts as a plain point.
// - Node keys (volume, corner, side, object) order by volume identifier,
//   corner, side and object identifier, the same in every run; start and
//   target nodes all share (none, -1, 0, none), so all target nodes count
//   as reached together.
// - Request flags read here: 0x200 only direct manoeuvres (no containers,
//   no obstacle corners, no alternatives), 0x1000 no reversing, 0x8000 no
//   curves.
// - A taken item is driven through the environment; a free manoeuvre
//   becomes a move (identifiers 1, 2, ... within the search, each with the
//   move it continues), a blocked one adds obstacle corners. The result path
//   follows the chain of moves back from the best one; the walk stops at an
//   identifier met before, so a damaged parent map cannot loop.
// - The node graph goes after every end of the search; moves, parents and
//   the path stay until the search is destroyed.
// The search reaches the collision environment through the pointer it is
// given; without one it knows no containers and no volumes.
// Main thread only.

#include "game/router/ECollisionObject.h"
#include "game/router/ERouterCurve.h"
#include "game/router/ERouterKeyTable.h"
#include "game/router/ERouterLocalSearch_Storage.h"
#include "game/router/ERouterNodeIdSet.h"
#include "game/router/ERouterSearch.h"
#include "game/router/EVolumeGrid.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

class EActor;
class ERouterEnvironment;

class ERouterLocalSearch : public ERouterSearch
{
public:
    // Request flags.
    static constexpr int32_t kFlagDirectOnly = 0x200;
    static constexpr int32_t kFlagNoReverse = 0x1000;
    static constexpr int32_t kFlagNoCurves = 0x8000;
    // Driving directions; the fallback mark is added to a direction to ask
    // for a straight fallback item.
    static constexpr uint8_t kDirectionNone = 0;
    static constexpr uint8_t kDirectionForward = 1;
    static constexpr uint8_t kDirectionBackward = 2;
    static constexpr uint8_t kFallbackMark = 4;
    // Item types.
    static constexpr int32_t kItemStraight = 0;
    static constexpr int32_t kItemCurve = 1;
    static constexpr int32_t kItemTwoCurves = 2;
    static constexpr int32_t kItemFallback = 3;
    // "No volume" and "no object" in node keys.
    static constexpr int32_t kNone = -1;
    // Corner points are raised this far, then put onto the ground.
    static constexpr float kCornerSnapOffset = 150.0f;

    // Position, heading (radians) and driving direction of the mover.
    struct Placement
    {
        kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
        float mHeading = 0.0f;
        uint8_t mDirection = kDirectionNone;
    };

    // What identifies a node across the search: reached set and corner
    // registry.
    struct NodeKey
    {
        int32_t mVolumeId = kNone;
        int32_t mCorner = -1;
        uint8_t mSide = 0;
        int32_t mObjectId = kNone;
        bool operator<(const NodeKey& other) const;
        bool operator==(const NodeKey& other) const;
    };

    // One point of the graph. Blocks come from a recycling free list.
    struct SearchNode
    {
        int32_t mId = 0;
        // the volume whose corner this node stands beside; kNone otherwise
        int32_t mVolumeId = kNone;
        // outline corner, passage code, or -1 for start and target nodes
        int32_t mCorner = -1;
        // corners walked along the outline before this one
        int32_t mChain = 0;
        // the container of a passage node; kNone otherwise
        int32_t mObjectId = kNone;
        // required arrival heading (target nodes only)
        float mHeading = 0.0f;
        // outline walking direction: 0 increasing index, 1 decreasing
        uint8_t mSide = 0;
        uint8_t mHasHeading = 0;
        kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
        // the nodes the search should try to reach from here, ascending
        ERouterNodeIdSet mNeighbours;

        NodeKey GetKey() const { return NodeKey{mVolumeId, mCorner, mSide, mObjectId}; }

        static void* operator new(size_t size);
        static void operator delete(void* block);
    };

    // One candidate manoeuvre: from a reached placement to a node, straight,
    // one curve, or two curves with a change of direction between them.
    struct SearchItem
    {
        int32_t mType = kItemStraight;
        Placement mStartPlacement;
        // the move this item continues; 0 at the start placement
        int32_t mParentMove = 0;
        // identifiers of the node left and the node aimed at
        int32_t mStart = 0;
        int32_t mTarget = 0;
        int32_t mDepth = 0;
        float mCostBefore = 0.0f;
        float mCost = 0.0f;
        float mPriority = 0.0f;
        uint8_t mDirection = kDirectionForward;
        ERouterCurve mCurve1;
        ERouterCurve mCurve2;

        SearchItem() = default;
        // Straight: the length is the 2-D distance from the from node to the
        // to node; a direction carrying the fallback mark makes a fallback
        // item (type 3) whose priority is (p + 10000) x 4.
        SearchItem(const Placement& placement, int32_t parent, const SearchNode& from, const SearchNode& to,
                   int32_t depth, float costBefore, uint8_t direction, const ERouteTarget& target);
        // One curve: the length is the curve's.
        SearchItem(const Placement& placement, int32_t parent, const SearchNode& from, const SearchNode& to,
                   int32_t depth, float costBefore, uint8_t direction, const ERouteTarget& target,
                   const ERouterCurve& curve);
        // Two curves: the second runs against the direction and pays the
        // change penalty; the priority is (g + weighted estimate) x 4.
        SearchItem(const Placement& placement, int32_t parent, const SearchNode& from, const SearchNode& to,
                   int32_t depth, float costBefore, uint8_t direction, const ERouteTarget& target,
                   const ERouterCurve& curve1, const ERouterCurve& curve2);
    };

    // The open list: a binary heap of (priority, slot) pairs, the smallest
    // priority on top, over slots that hold the items. An item keeps only
    // the curves it has (straight items none) beside the slots: the control
    // points of a curve that its setter rebuilds exactly from them, any
    // other curve whole. The heap's order is exactly that of a heap of the items
    // themselves, so the save record lists them in the same order.
    class OpenList
    {
    public:
        class const_iterator
        {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = SearchItem;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = SearchItem;
            const_iterator(const OpenList* list, size_t at) : mList(list), mAt(at) {}
            SearchItem operator*() const { return (*mList)[mAt]; }
            const_iterator& operator++()
            {
                ++mAt;
                return *this;
            }
            bool operator==(const const_iterator& other) const { return mAt == other.mAt; }
            bool operator!=(const const_iterator& other) const { return mAt != other.mAt; }

        private:
            const OpenList* mList;
            size_t mAt;
        };

        size_t size() const { return mHeap.size(); }
        bool empty() const { return mHeap.empty(); }
        // The items it holds room for.
        size_t capacity() const { return mSlots.capacity(); }
        // Empties the list; its room stays.
        void clear();
        // Gives back the room of each of its arrays that holds more than
        // the bytes.
        void LimitRoom(size_t bytes);
        void Push(const SearchItem& item);
        // A curve as a save record holds it (ERouterCurve::ReadRecord).
        struct CurveRecord
        {
            int32_t mDegree = 0;
            kit::Vector mPoints[ERouterCurve::kMaxDegree + 1];
        };
        // Push for an item of a save record, its curves as the record holds
        // them (the item's own curves are not used): one of degree 2 to 4 is
        // kept as its points without being built, since the record's reader
        // builds of them just the curve the setter makes, and any other is
        // built as the reader builds it (ERouterLocalSearch_Save.cpp).
        void PushRead(const SearchItem& item, const CurveRecord& first, const CurveRecord& second);
        // The items' part of the save record, in heap order: each item
        // written from its slot, a curve kept as its points written from
        // them without being built (ERouterLocalSearch_Save.cpp).
        bool SerializeTo(EArchive* archive) const;
        // The top item taken off; false when the list is empty.
        bool Pop(SearchItem& out);
        // The i-th item in heap order (0 is the top).
        SearchItem operator[](size_t i) const;
        SearchItem front() const { return (*this)[0]; }
        const_iterator begin() const { return const_iterator(this, 0); }
        const_iterator end() const { return const_iterator(this, mHeap.size()); }
        // The items in heap order.
        std::vector<SearchItem> Items() const;
        void swap(OpenList& other) noexcept;

    private:
        // How a slot keeps a curve: none (a default curve), the control
        // points of a curve of degree 2 to 4 (the form is the degree), or
        // the whole curve.
        static constexpr uint8_t kCurveDefault = 0;
        static constexpr uint8_t kCurveWhole = 5;
        // the length of a curve kept as its points that nobody measured yet
        static constexpr float kUnmeasured = -1.0f;
        struct Entry
        {
            float mPriority;
            int32_t mSlot;
        };
        struct Slot
        {
            Placement mStartPlacement;
            int32_t mType;
            int32_t mParentMove;
            int32_t mStart;
            int32_t mTarget;
            int32_t mDepth;
            float mCostBefore;
            float mCost;
            float mPriority;
            int32_t mCurve1;
            int32_t mCurve2;
            // the lengths of curves kept as their control points
            float mLength1;
            float mLength2;
            uint8_t mDirection;
            uint8_t mForm1;
            uint8_t mForm2;
        };
        // Where the curve is kept, with its form and its length.
        int32_t KeepCurve(const ERouterCurve& curve, uint8_t& form, float& length);
        // Where the control points of a curve of degree 2 to 4 are kept.
        int32_t KeepPoints(int32_t degree, const kit::Vector* points);
        // A curve of a save record: one of degree 2 to 4 kept as its points
        // and not yet measured (its length kUnmeasured), any other built.
        int32_t KeepRecord(const CurveRecord& record, uint8_t& form, float& length);
        // The item's slot with its kept curves, onto the heap.
        void PushSlot(const SearchItem& item, int32_t curve1, uint8_t form1, float length1, int32_t curve2,
                      uint8_t form2, float length2);
        // The kept curve; one kept as its points is made with the length
        // kept for it, or through its setter when that is kUnmeasured.
        void RestoreCurve(int32_t index, uint8_t form, float length, ERouterCurve& out) const;
        void DropCurve(int32_t index, uint8_t form);

        ERouterArray<Entry> mHeap;
        ERouterArray<Slot> mSlots;
        ERouterArray<int32_t> mFreeSlots;
        ERouterArray<ERouterCurve> mCurves;
        ERouterArray<int32_t> mFreeCurves;
        // control points (x, y, z; w is 1) of curves of degree 2, 3 and 4,
        // and the free runs of each length
        struct Point
        {
            float x;
            float y;
            float z;
        };
        ERouterArray<Point> mPoints;
        ERouterArray<int32_t> mFreePoints[3];
    };

    // Where a corner was expanded from. Vehicles: same volume and corner,
    // floor(heading x 5), floor(x / 80), floor(y / 80); others: same volume
    // and corner, floor(x / 4), floor(y / 4).
    struct CornerExpansionKey
    {
        int32_t mVolumeId = kNone;
        int32_t mCorner = 0;
        int32_t mHeadingStep = 0;
        int32_t mCellX = 0;
        int32_t mCellY = 0;

        CornerExpansionKey() = default;
        CornerExpansionKey(const kit::Vector& position, float heading, int32_t volumeId, int32_t corner,
                           bool vehicle);
        bool operator<(const CornerExpansionKey& other) const;
    };

    // One realised manoeuvre: the curve the object drives, in which
    // direction, and the placements at its two ends.
    struct SearchMove
    {
        int32_t mDirection = kDirectionForward;
        ERouterCurve mCurve;
        Placement mStart;
        Placement mEnd;
    };

    using NodeMap = ERouterFlatMap<int32_t, SearchNode*>;
    using MoveMap = ERouterFlatMap<int32_t, SearchMove>;
    using ParentMap = ERouterFlatMap<int32_t, int32_t>;
    using ReachedSet = ERouterFlatSet<NodeKey>;
    using CornerNodeMap = ERouterFlatMap<NodeKey, int32_t>;
    // The corner-expansion keys in the order they were claimed, each once
    // (a hash table answers whether one was).
    using ExpandedCornerSet = ERouterArray<CornerExpansionKey>;
    // Seconds of game-clock time; the search reads it to slice its work.
    using Clock = std::function<double()>;

    // What the manoeuvre generations share about one edge
    // (ERouterLocalSearch_Expand.cpp).
    struct Expansion;

    // The graph's state only: the base with kind 1, the start placement
    // (heading from the rotation, direction 0), the capabilities (persons
    // and drones turn on the spot; reversing and alternatives for the
    // others; the flags narrow them) and the manoeuvre length (k7_rf_bop,
    // for vehicles k7_rf_bov, for watercraft k7_rf_bos). The collision
    // box, clearance and water volume are the caller's to set; requests
    // take the full set-up below.
    ERouterLocalSearch(EGenericObject* object, const kit::Vector& startPosition,
                       const kit::Matrix3& startRotation, const ERouteTarget* target, int32_t flags);
    // The full set-up of a request: the state above, then the best
    // distance (heuristic of the start), the target reached at the start
    // (status 3, empty path), the collision volume the environment holds
    // for the object or a temporary one (none: status 1), the start-overlap
    // rounds that size the volume and may pick a volume to ignore, the radii,
    // the water volume of watercraft (none: status 0) and the start node
    // connected to the targets. Status 5 when the search is ready.
    ERouterLocalSearch(EGenericObject* object, const kit::Vector& startPosition,
                       const kit::Matrix3& startRotation, const ERouteTarget* target, int32_t flags,
                       ERouterEnvironment* environment);
    // For loading: kind 1, empty.
    ERouterLocalSearch();
    ~ERouterLocalSearch() override;
    // A search's own block comes from the array store as well: searches
    // start and end all the time.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size) noexcept;

    // ---- Search loop (ERouterLocalSearch_Search.cpp) ----
    // Advances a computing search: takes items off the open list and drives
    // them until the target is reached, the list runs dry, a size limit
    // (k7_rf_mscl, k7_rf_mqsl, k7_rf_mtsl) is hit or the budget in seconds of
    // clock time is used; the clock is read after every driven item, so a
    // budget of 0 still drives one. Nothing in any other status.
    void Compute(double budget) override;
    // The status; with 3 or 4 the result path is copied into the caller's.
    int32_t GetResult(ERouterPath& path) override;
    // The clock the loop measures its budget with; an empty function reads
    // the route finder's clock (the game clock without a finder).
    void SetClock(Clock clock) { mClock = std::move(clock); }
    // The result path from a chain of move identifiers, best move first and
    // the first move after the start last; a missing move empties it.
    void BuildPath(const std::vector<int32_t>& chain);
    // The chain of moves from the move back to the start: it stops at a
    // move without parent (or parent 0), at an identifier already taken and
    // after as many entries as there are moves.
    std::vector<int32_t> CollectMoveChain(int32_t bestMoveId) const;
    // The same chain into the caller's vector, which keeps its room.
    void CollectMoveChain(int32_t bestMoveId, std::vector<int32_t>& chain) const;
    // Every node back to the free list and the start node gone; items,
    // registries, reached keys and moves stay.
    void ReleaseGraph();

    // ---- Driving (ERouterLocalSearch_Drive.cpp) ----
    // How a volume counts for the manoeuvres of this search.
    static constexpr int32_t kVolumeIgnored = 1;
    static constexpr int32_t kVolumeAlwaysTested = 2;
    static constexpr int32_t kVolumeTestedWhenNear = 0;
    int32_t Classify(const ECollisionObject& volume) const;
    // Drives the item through the environment: the new move's identifier
    // (the second one for two curves) with its end placement, or 0 when the
    // manoeuvre is blocked (ordinary items then add obstacle corners).
    int32_t DriveItem(const SearchItem& item, Placement& end);
    int32_t DriveStraight(const SearchItem& item, bool fallback, Placement& end);
    int32_t DriveCurve(const SearchItem& item, Placement& end);
    int32_t DriveTwoCurves(const SearchItem& item, Placement& end);
    // Stores the move under the next identifier (entries + 1; an existing
    // entry stays) with its parent (an existing parent entry stays).
    int32_t RegisterMove(int32_t parent, const SearchMove& move);

    // ---- Nodes (ERouterLocalSearch_Nodes.cpp) ----
    // Each takes the next identifier and joins the node map.
    SearchNode* CreateNode(const kit::Vector& position);
    SearchNode* CreateHeadingNode(const kit::Vector& position, float heading);
    SearchNode* CreatePassageNode(const kit::Vector& position, int32_t code, int32_t containerId);
    SearchNode* CreateCornerNode(int32_t volumeId, uint8_t side, int32_t corner, const kit::Vector& position);
    SearchNode* CreateChainedCornerNode(int32_t volumeId, uint8_t side, int32_t corner, int32_t chain,
                                        const kit::Vector& position);
    // Null when the search has no such node.
    SearchNode* GetNode(int32_t id) const;
    // Every node back to the free list; the registries that name nodes are
    // emptied with them.
    void ReleaseNodes();
    // The last identifier handed out.
    static int32_t GetNodeIdCounter();
    // Blocks waiting on the free list.
    static size_t GetFreeNodeBlockCount();
    // After searches' graphs went (the route finder calls it once a frame,
    // before its slice): when the free node blocks are many and outnumber the
    // live ones, the slabs whose blocks are all free go back to the heap,
    // and after a peak the heap's free pages to the system
    // (ERouterArrayStore::TrimAfterPeak); cheap otherwise.
    static void GiveBackStorage();

    // Adds one target node per target position as a neighbour of the node;
    // with expandNow also queues manoeuvres from the start placement to
    // each (parent 0, depth 1, cost 0).
    void ConnectToTargets(SearchNode* node, bool expandNow);

    // ---- Items and the open list (ERouterLocalSearch_Items.cpp) ----
    void PushItem(const SearchItem& item);
    // The item with the smallest priority, taken off the heap; false when
    // the list is empty.
    bool PopItem(SearchItem& out);
    const OpenList& GetOpenList() const { return mOpen; }
    void ClearOpenList() { mOpen.clear(); }

    // ---- Manoeuvre generation (ERouterLocalSearch_Expand.cpp) ----
    // Generates and queues the items from the placement to the to node.
    void ExpandEdge(SearchNode* from, SearchNode* to, const Placement& placement, int32_t parent,
                    int32_t depth, float cost, bool fallback);

    // ---- Containers (ERouterLocalSearch_Containers.cpp) ----
    // The passage into, out of or past a container; true when the edge is
    // handled and nothing else is generated for it.
    bool RouteThroughContainment(SearchNode* from, SearchNode* to, const Placement& placement, int32_t parent,
                                 int32_t depth, float cost);

    // ---- Obstacle corners and water (ERouterLocalSearch_Corners.cpp) ----
    // The item's manoeuvre ran into the obstacle: the direct edge is given
    // up and nodes beside the obstacle's silhouette corners are added.
    void AddObstacleNodes(const SearchItem& item, ECollisionObject* obstacle);
    // Links the corner node into the graph from the from node towards the
    // to node, following the outline one corner further where the route
    // must; false when the from node knows it or its key was reached.
    bool LinkCornerNode(const SearchItem& item, SearchNode* node, SearchNode* from, SearchNode* to);
    // Boats: whether more than half of the moving volume's corners lie on
    // water; otherwise nodes inside the nearest water corners are added.
    bool WaterCheck(const SearchItem& item, ECollisionBox& moving, const EVolumeSet& candidates);

    // ---- State ----
    void SetEnvironment(ERouterEnvironment* environment) { mEnvironment = environment; }
    ERouterEnvironment* GetEnvironment() const { return mEnvironment; }
    void SetCapabilities(bool mayReverse, bool mayTurnOnSpot, bool mayCurve, bool tryAlternatives);
    void SetManoeuvreLength(float length) { mManoeuvreLength = length; }
    // The clearance and the corner reach from a 2-D radius.
    void SetRadius2D(float radius);
    void SetCollisionBox(const ECollisionBox& box) { mCollisionBox = box; }
    void SetWaterVolumeId(int32_t id) { mWaterVolumeId = id; }
    void SetVehicle(bool vehicle) { mVehicle = vehicle; }
    void SetMovementClass(int32_t movementClass) { mTerrainClass = movementClass; }
    void SetStartPlacement(const Placement& placement) { mStartPlacement = placement; }
    // The start node at the start position.
    SearchNode* CreateStartNode();

    const NodeMap& GetNodes() const { return mNodes; }
    SearchNode* GetStartNode() const { return mStartNode; }
    const Placement& GetStartPlacement() const { return mStartPlacement; }
    ReachedSet& GetReached() { return mReached; }
    const CornerNodeMap& GetCornerNodes() const { return mCornerNodes; }
    const ExpandedCornerSet& GetExpandedCorners() const { return mExpandedCorners; }
    float GetClearance() const { return mClearance; }
    float GetCornerReach() const { return mCornerReach; }
    float GetManoeuvreLength() const { return mManoeuvreLength; }
    bool MayReverse() const { return mMayReverse != 0; }
    bool MayTurnOnSpot() const { return mMayTurnOnSpot != 0; }
    bool MayCurve() const { return mMayCurve != 0; }
    bool TriesAlternatives() const { return mTryAlternatives != 0; }
    int32_t GetIgnoredVolumeId() const { return mIgnoredVolumeId; }
    void SetIgnoredVolumeId(int32_t id) { mIgnoredVolumeId = id; }
    int32_t GetWaterVolumeId() const { return mWaterVolumeId; }
    const ECollisionBox& GetCollisionBox() const { return mCollisionBox; }
    float GetRadius2D() const { return mRadius2D; }
    float GetRadius3D() const { return mRadius3D; }
    float GetStepLength() const { return mStepLength; }
    void SetStepLength(float length) { mStepLength = length; }
    float GetCheckLength() const { return mCheckLength; }
    void SetCheckLength(float length) { mCheckLength = length; }
    const MoveMap& GetMoves() const { return mMoves; }
    const ParentMap& GetParents() const { return mParents; }
    int32_t GetBestMoveId() const { return mBestMoveId; }
    float GetBestDistance() const { return mBestDistance; }
    int32_t GetBestDepth() const { return mBestDepth; }
    int32_t GetIterations() const { return mIterations; }
    int32_t GetMaxOpen() const { return mMaxOpen; }
    int32_t GetMaxNodes() const { return mMaxNodes; }

    // ---- Persistence (ERouterLocalSearch_Save.cpp) ----
    // The base part; while computing, the whole state after it (graph,
    // open list, corner registry, moves, reached keys, sizes and the
    // collision box). The expanded-corner set is not stored.
    bool SerializeTo(EArchive* archive) override;
    // Fills a search made for loading (give it its environment first):
    // volumes and containers are looked up by identifier, the node counter
    // is raised past every loaded node. A damaged record leaves no graph,
    // items or moves and the status 1; its console line names the part.
    bool SerializeFrom(EArchive* archive) override;
    // Raises the program-wide node counter to the identifier when lower.
    static void RaiseNodeIdCounter(int32_t id);

private:
    bool ReadComputingState(EArchive* archive);

public:
    // ---- end of persistence ----

    // ---- Debug drawing (ERouterLocalSearch_Debug.cpp) ----
    // The graph from the start node, the open items and the status text,
    // through the kit's renderer unless another drawer is given.
    void DebugDraw() override { DebugDraw(nullptr); }
    void DebugDraw(IRouterDebugDraw* draw);

private:
    void DrawGraph(IRouterDebugDraw& out) const;
    void DrawOpenItems(IRouterDebugDraw& out) const;

public:
    // ---- end of debug drawing ----

private:
    SearchNode* AddNode(SearchNode* node);
    // The volume of an identifier in the environment; null when it is gone.
    ECollisionObject* FindVolume(int32_t id) const;
    // The moving object while the scene still has it under its identifier.
    EGenericObject* GetLiveObject() const;
    // Where the mover stands now (its start position without an object).
    kit::Vector GetMoverPosition() const;
    // Its 2-D radius (the search's own without an object).
    float GetMoverRadius2D() const;
    // Whether a passage or corner point may be used: outside the playable
    // area it may not while the to position and the mover lie inside.
    bool PassesPlayableArea(const kit::Vector& point, const kit::Vector& toPosition) const;

    // ---- Manoeuvre generation (ERouterLocalSearch_Expand.cpp) ----
    void GenerateStraightAhead(const Expansion& x);
    void GenerateReverse(const Expansion& x);
    void GenerateTurning(const Expansion& x);
    void AddAuxiliaryNodes(const Expansion& x);

    // ---- Containers (ERouterLocalSearch_Containers.cpp) ----
    // Replaces the direct edge from -> to by from -> passage -> to.
    void LinkPassageNode(SearchNode* from, SearchNode* to, SearchNode* passage, const Placement& placement,
                         int32_t parent, int32_t depth, float cost);

    // ---- Set-up and loop (ERouterLocalSearch_Search.cpp) ----
    // The start-overlap rounds: the volume grown by shrinking margins until
    // it overlaps nothing at the start, else the overlapped volume ignored;
    // then the final extents, the radii, the clearance and the corner reach.
    void FitStartVolume();
    // Watercraft: the water area at the object's position, or none.
    void ChooseWaterVolume();
    double ClockNow() const;

    // ---- Driving (ERouterLocalSearch_Drive.cpp) ----
    struct StretchVolumes;
    // A stretch list lent to one drive (ERouterLocalSearch_Drive.cpp).
    class BorrowedStretchVolumes;
    // The volumes of the box over a..b widened on every side that the
    // search does not ignore, in identifier order; with a curve, of the
    // boxes tested when near only those the curve passes near.
    void QueryStretch(const kit::Vector& a, const kit::Vector& b, float widen, StretchVolumes& out,
                      const ERouterCurve* curve = nullptr);
    // The set WaterCheck reads, from the ordered list.
    // Whether the curve driven passes within the box's circumradius (and
    // the mover's reach) of its centre, asked once per drive.
    bool IsCurveNear(const ERouterCurve& curve, const ECollisionBox& box, StretchVolumes& volumes) const;
    void KeepVolumes(StretchVolumes& volumes) const;
    // The mover's volume placed at the sample: false when it is blocked
    // there (ordinary items add the obstacles' corners first). A sample
    // whose ground circle reaches no volume's bounds is free without being
    // placed; the placement is owed until PlaceOwedSample.
    // The heading's cosine and sine come with it (std::cos and std::sin of
    // it, taken once for a straight drive).
    bool TestSample(const SearchItem& item, const kit::Vector& position, float heading, float cosine,
                    float sine, bool fallback, StretchVolumes& volumes);
    // Whether no volume of the stretch can reach the mover's box at the
    // sample, wherever the placement puts it in height or tilt (never with
    // a water test, which reads the placed box).
    bool IsSampleClear(const kit::Vector& position, const StretchVolumes& volumes) const;
    // The same answer for a sample the ground circle does not clear, from
    // the box's footprint at the heading: a placement keeps the heading and
    // tilts an upright pose by a bounded angle, so the footprint lies in a
    // rectangle along the heading (never with a water test, a box of fixed
    // rotation or a mover with its own placement rule). The rectangle holds
    // the steepest tilt first, then the tilt the ground under the box
    // allows. The heading comes as its cosine and sine; they may differ
    // from std::cos and std::sin of the heading placed by a rounding (the
    // margins of the rectangle are far wider).
    bool IsSampleClearAtHeading(const kit::Vector& position, float cosine, float sine,
                                const StretchVolumes& volumes) const;
    // Whether the rectangle of the given half sizes along the heading
    // (cosine c, sine s) and across it is apart from every volume's box
    // that the sample reaches.
    static bool IsFootprintApart(const kit::Vector& position, float c, float s, float hf, float hs,
                                 const StretchVolumes& volumes);
    // TestSample's placement and overlap tests.
    bool PlaceAndTestSample(const SearchItem& item, const kit::Vector& position, float heading, bool fallback,
                            StretchVolumes& volumes);
    // Places the collision box at the last sample passed over unplaced, so
    // that the box stands where the drive left it (the corners and the
    // saved record read it).
    void PlaceOwedSample();
    // Heights follow the manoeuvre only for movers placed freely (mode 0).
    bool FollowsHeight() const;
    float CurveHeading(const ERouterCurve& curve, float t, uint8_t direction) const;
    // Drives one curve in the direction (samples adaptive in the parameter,
    // or at equal arc lengths); end gets its last placement.
    bool DriveOneCurve(const SearchItem& item, const ERouterCurve& curve, uint8_t direction, bool byArcLength,
                       Placement& end);

    // ---- Corners (ERouterLocalSearch_Corners.cpp) ----
    // The outline corner pushed out by the clearance (in for water), at
    // the collision box's height, put onto the ground.
    kit::Vector CornerPoint(const ERouterPolygon& outline, int32_t corner, bool inwards) const;
    // Inserts the key; false when it was there.
    bool ClaimCorner(const kit::Vector& position, float heading, int32_t volumeId, int32_t corner);
    void RegisterCornerNode(const SearchNode* node);

    ERouterEnvironment* mEnvironment = nullptr;
    // by identifier; identifiers of other searches lie between ours, so
    // GetNode goes through the map's table of runs of consecutive keys
    NodeMap mNodes;
    // The room of the graph's containers: taken from a finished search when
    // one is waiting, handed on at the end (ERouterLocalSearch_Nodes.cpp).
    void TakeSpareStorage();
    void KeepSpareStorage();
    SearchNode* mStartNode = nullptr;
    OpenList mOpen;
    CornerNodeMap mCornerNodes;
    Placement mStartPlacement;
    ReachedSet mReached;
    ExpandedCornerSet mExpandedCorners;
    int32_t mIgnoredVolumeId = kNone;
    float mClearance = 5.0f;
    float mCornerReach = 1.0f;
    uint8_t mMayReverse = 1;
    uint8_t mMayTurnOnSpot = 0;
    uint8_t mMayCurve = 1;
    uint8_t mTryAlternatives = 1;
    float mManoeuvreLength = 80.0f;
    float mRadius2D = 0.0f;
    ECollisionBox mCollisionBox;
    int32_t mWaterVolumeId = kNone;
    bool mVehicle = false;
    // ---- Search state (ERouterLocalSearch_Search.cpp, ERouterLocalSearch_Drive.cpp) ----
    // length of one collision-query stretch: 400 for vehicles, 100 others
    float mCheckLength = 100.0f;
    // distance between two collision tests: 20 for vehicles, 5 others
    float mStepLength = 5.0f;
    float mRadius3D = 0.0f;
    MoveMap mMoves;
    // move identifier -> the move it continues (0 at the start placement)
    ParentMap mParents;
    // the realised move that came closest to the target so far
    int32_t mBestMoveId = 0;
    float mBestDistance = 1e30f;
    // depth of the item that made the best move; a size hint only
    int32_t mBestDepth = 0;
    int32_t mIterations = 0;
    int32_t mMaxOpen = 0;
    int32_t mMaxNodes = 0;
    Clock mClock;
    // ---- end of search state ----
    // ---- per-search geometry caches (b1-drive) ----
    // The corner-expansion keys again, in a hash table that answers
    // ClaimCorner without walking the ordered set; it follows the set and
    // is rebuilt from it when their sizes differ (the set emptied by a
    // load).
    ERouterKeyTable mClaimedCorners;
    // The live object whose placement the samples take, looked up once by
    // each drive before its first sample: nothing a drive does changes the
    // scene.
    EGenericObject* mDrivenObject = nullptr;
    // The last sample found free without placing the box (see TestSample).
    bool mSampleOwed = false;
    kit::Vector mOwedPosition;
    float mOwedHeading = 0.0f;
    // A curve sample's heading is taken from the curve only when it is
    // placed: the curve (alive until its drive ends), parameter, direction.
    const ERouterCurve* mOwedCurve = nullptr;
    float mOwedT = 0.0f;
    uint8_t mOwedDirection = 0;
    // ---- end of per-search geometry caches ----
};
