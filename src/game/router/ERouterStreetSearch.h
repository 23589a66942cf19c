#pragma once
// ERouterStreetSearch: a route along a street network (car streets or water
// streets) from the street point nearest to the vehicle to the street point
// nearest to its target, as a smooth curve path on the driving lane. The
// find-path action drives it between a local route onto the street and a
// local route from the street's end to the goal.
//
// - The whole search (Dijkstra over the network, with lazy deletion) runs
//   in the first Compute, whatever the budget; it never ends with status 4.
// - Start and end are each either a node (kind 1) or a segment between two
//   nodes (kind 2); kind 0 means no street was found, and the search then
//   ends with status 0 at construction.
// - Start and end on the same or touching segments end with status 0: the
//   caller drives there with a local route.
// - The lane points lie beside the nodes on the route finder's lane side,
//   the inner ones by the method of k7_rf_streetmode; the path ends a corner
//   arm short of the last lane point, the caller goes on from its last node.
// - Request flags read here: kFlagExactEnds puts the exact start position
//   and the target's position before and after the lane points;
//   kFlagRouteCost sums the travel time of the route into GetRouteCost.
// - Save record (after the base record): start kind and nodes, end kind and
//   nodes, network, cost mode, route cost. A record whose network is not 0
//   or 1, whose kinds are not 0 to 2, or whose node fields name no node of
//   that network (-1 where the kind has no such node) is refused.
// Main thread only.

#include "game/router/ERouterSearch.h"

#include <cstdint>
#include <functional>
#include <vector>

class EStreetNetwork;
class IRouterDebugDraw;

class ERouterStreetSearch : public ERouterSearch
{
public:
    // Where the start or end lies on the network.
    static constexpr int32_t kPlaceNone = 0;
    static constexpr int32_t kPlaceNode = 1;
    static constexpr int32_t kPlaceSegment = 2;
    // Networks.
    static constexpr int32_t kCarStreets = 0;
    static constexpr int32_t kWaterStreets = 1;
    // Cost modes: the edge's length (0 and 2) or its travel time (1).
    static constexpr int32_t kCostLength = 0;
    static constexpr int32_t kCostTravelTime = 1;
    static constexpr int32_t kCostLength2 = 2;
    // Request flags.
    static constexpr int32_t kFlagExactEnds = 0x20000;
    static constexpr int32_t kFlagRouteCost = 0x40000;
    // Lane points are put this far above the ground, then onto it.
    static constexpr float kSnapOffset = 150.0f;
    // A corner arm is 0.4 of its segment's length, at most 200.
    static constexpr float kCornerArmShare = 0.4f;
    static constexpr float kMaxCornerArm = 200.0f;
    // Lane offset methods (k7_rf_streetmode).
    static constexpr int32_t kLaneMitre = 0;
    static constexpr int32_t kLaneLineCut = 1;
    static constexpr int32_t kLaneBisector = 2;
    static constexpr int32_t kLaneOutgoing = 3;

    // The street networks the searches use: the route finder's environment's
    // two unless another source is installed (tests install their own).
    // Without either (or with a null answer) no street is found and every
    // search ends at once with status 0. A network other than 0 or 1 has no
    // streets.
    using NetworkSource = std::function<EStreetNetwork*(int32_t network)>;
    static void SetNetworkSource(NetworkSource source);
    static EStreetNetwork* GetNetwork(int32_t network);

    // A request: finds the street points nearest to the start position and
    // to the target's first position on the network; status 0 at once when
    // either has none.
    ERouterStreetSearch(EGenericObject* object, const kit::Vector& startPosition,
                        const kit::Matrix3& startRotation, const ERouteTarget* target, int32_t flags,
                        int32_t network, int32_t costMode);
    // For loading: kind 2, nothing found yet.
    ERouterStreetSearch();
    ~ERouterStreetSearch() override;

    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // The whole search; the budget is not used.
    void Compute(double budget) override;
    int32_t GetResult(ERouterPath& path) override;
    void DebugDraw() override { DebugDraw(nullptr); }
    // The path in yellow and the status as text at the start; through the
    // kit without a drawer.
    void DebugDraw(IRouterDebugDraw* draw);

    // The route's travel time divided by the object's speed; 0 without an
    // object or with a speed of 0 or less.
    float GetEstimatedTime() const;
    float GetRouteCost() const { return mRouteCost; }

    int32_t GetStartKind() const { return mStartKind; }
    int32_t GetStartNode() const { return mStartNode; }
    int32_t GetStartNode2() const { return mStartNode2; }
    int32_t GetEndKind() const { return mEndKind; }
    int32_t GetEndNode() const { return mEndNode; }
    int32_t GetEndNode2() const { return mEndNode2; }
    int32_t GetNetworkIndex() const { return mNetwork; }
    int32_t GetCostMode() const { return mCostMode; }

    // Builds the route along the node chain (start to end): the lane
    // points, the route cost when asked for and the path; status 3. A step
    // of the chain without an edge counts lane offset 0 and cost 0 and says
    // so on the console. A chain of fewer than two nodes, or naming a node
    // the network does not have, gives status 0.
    void BuildRoute(const EStreetNetwork& network, const std::vector<int32_t>& chain);

    // The offset of the lane point of node C from C, between the previous
    // node P and the next node N: a is the lane offset of the edge P-C, b of
    // C-N and c of the edge after N. laneSide picks the side of the centre
    // line. Zero for an unknown mode.
    static kit::Vector LaneOffset(int32_t mode, const kit::Vector& p, const kit::Vector& c,
                                  const kit::Vector& n, float a, float b, float cc, bool laneSide);
    // The curve path (type 3) through the points: straight pieces joined by
    // corner curves whose arms are min(0.4 x segment length, 200); it ends
    // that arm short of the last point. Fewer than two points: nothing.
    static void BuildStreetPath(const std::vector<kit::Vector>& points, ERouterPath& path);

private:
    // True when start and end lie on the same or touching segments.
    bool AreEndsAdjacent() const;
    // Dijkstra from the start to the end: fills the chain with the nodes
    // from start to end, empty when the end cannot be reached.
    void FindChain(const EStreetNetwork& network, std::vector<int32_t>& chain) const;
    // Fills points with the lane points of a valid chain (with the exact
    // ends when asked for) and sets the route cost when asked for.
    void MakeLanePoints(const EStreetNetwork& network, const std::vector<int32_t>& chain,
                        std::vector<kit::Vector>& points);
    float EdgeCost(const EStreetNetwork& network, int32_t from, int32_t to, bool travelTime) const;

    int32_t mStartKind = kPlaceNone;
    int32_t mStartNode = -1;
    int32_t mStartNode2 = -1;
    int32_t mEndKind = kPlaceNone;
    int32_t mEndNode = -1;
    int32_t mEndNode2 = -1;
    int32_t mNetwork = kCarStreets;
    int32_t mCostMode = kCostLength;
    float mRouteCost = 0.0f;
};
