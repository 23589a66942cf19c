#pragma once
// ERouterLocalSearch: the route search over free ground for one person,
// ground vehicle or boat. It grows a small directed graph while it searches:
// the start node, one node per target position, passage nodes at the ends of
// containers and corner nodes beside the obstacles that a manoeuvre ran
// into. Candidate manoeuvres (items) from a reached placement to a
// neighbour node wait in an open list, a binary heap with the smallest
// priority on top.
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
// The search reaches the collision environment through the pointer it is
// given; without one it knows no containers and no volumes.
// Main thread only.

#include "game/router/ECollisionObject.h"
#include "game/router/ERouterCurve.h"
#include "game/router/ERouterSearch.h"
#include "game/router/EVolumeGrid.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <map>
#include <set>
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
        // the nodes the search should try to reach from here, ascending
        std::set<int32_t> mNeighbours;
        // the volume whose corner this node stands beside; kNone otherwise
        int32_t mVolumeId = kNone;
        // outline walking direction: 0 increasing index, 1 decreasing
        uint8_t mSide = 0;
        // outline corner, passage code, or -1 for start and target nodes
        int32_t mCorner = -1;
        // corners walked along the outline before this one
        int32_t mChain = 0;
        kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
        // required arrival heading (target nodes only)
        float mHeading = 0.0f;
        uint8_t mHasHeading = 0;
        // the container of a passage node; kNone otherwise
        int32_t mObjectId = kNone;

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

    using NodeMap = std::map<int32_t, SearchNode*>;

    // What the manoeuvre generations share about one edge
    // (ERouterLocalSearch_Expand.cpp).
    struct Expansion;

    // The graph's state only: the base with kind 1, the start placement
    // (heading from the rotation, direction 0), the capabilities (persons
    // and drones turn on the spot; reversing and alternatives for the
    // others; the flags narrow them) and the manoeuvre length (k7_rf_bop,
    // for vehicles k7_rf_bov, for watercraft k7_rf_bos). The collision
    // box, clearance and water volume are the caller's to set.
    ERouterLocalSearch(EGenericObject* object, const kit::Vector& startPosition,
                       const kit::Matrix3& startRotation, const ERouteTarget* target, int32_t flags);
    // For loading: kind 1, empty.
    ERouterLocalSearch();
    ~ERouterLocalSearch() override;

    // The search loop comes with the search's set-up; until then Compute
    // leaves the status as it is.
    void Compute(double budget) override;
    int32_t GetResult(ERouterPath& path) override;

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

    // Adds one target node per target position as a neighbour of the node;
    // with expandNow also queues manoeuvres from the start placement to
    // each (parent 0, depth 1, cost 0).
    void ConnectToTargets(SearchNode* node, bool expandNow);

    // ---- Items and the open list (ERouterLocalSearch_Items.cpp) ----
    void PushItem(const SearchItem& item);
    // The item with the smallest priority, taken off the heap; false when
    // the list is empty.
    bool PopItem(SearchItem& out);
    const std::vector<SearchItem>& GetOpenList() const { return mOpen; }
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
    std::set<NodeKey>& GetReached() { return mReached; }
    const std::map<NodeKey, int32_t>& GetCornerNodes() const { return mCornerNodes; }
    const std::set<CornerExpansionKey>& GetExpandedCorners() const { return mExpandedCorners; }
    float GetClearance() const { return mClearance; }
    float GetCornerReach() const { return mCornerReach; }
    float GetManoeuvreLength() const { return mManoeuvreLength; }
    bool MayReverse() const { return mMayReverse != 0; }
    bool MayTurnOnSpot() const { return mMayTurnOnSpot != 0; }
    bool MayCurve() const { return mMayCurve != 0; }
    bool TriesAlternatives() const { return mTryAlternatives != 0; }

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

    // ---- Corners (ERouterLocalSearch_Corners.cpp) ----
    // The outline corner pushed out by the clearance (in for water), at
    // the collision box's height, put onto the ground.
    kit::Vector CornerPoint(const ERouterPolygon& outline, int32_t corner, bool inwards) const;
    // Inserts the key; false when it was there.
    bool ClaimCorner(const kit::Vector& position, float heading, int32_t volumeId, int32_t corner);
    void RegisterCornerNode(const SearchNode* node);

    ERouterEnvironment* mEnvironment = nullptr;
    NodeMap mNodes;
    SearchNode* mStartNode = nullptr;
    std::vector<SearchItem> mOpen;
    std::map<NodeKey, int32_t> mCornerNodes;
    Placement mStartPlacement;
    std::set<NodeKey> mReached;
    std::set<CornerExpansionKey> mExpandedCorners;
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
};
