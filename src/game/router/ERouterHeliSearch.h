#pragma once
// ERouterHeliSearch: the route of a helicopter from its start transform to a
// route target. A helicopter flies at a fixed cruise height above the ground
// and only avoids no-flight zones (virtual objects named "noflight") and
// other flying helicopters; the route is a chain of Bezier curves in a
// curve path (type 4).
//
// - The whole search runs in the first Compute, whatever the budget: a
//   breadth-first search over a small graph of start, goal and detour
//   corners placed 1.3 x the helicopter's 2-D radius off each zone that
//   blocks a curve. Every (zone, corner) pair becomes a node at most once,
//   so the graph is finite. Status 3 or 0 afterwards; 5 never stays.
// - Heights inside the route (nodes, curves, path) are heights above the
//   ground surface. Cruise height 1000, or 1300 with flag 0x100.
// - Flags: 0x40 land at the target, 0x80 ignore every obstacle, 0x100 high
//   cruise. A helicopter standing on the ground (990 or less above the
//   surface) climbs along a take-off curve fitted on the first route curve;
//   a landing ends on a descent fitted on the last one. Both are tested
//   every 20 units against the collision environment with the helicopter's
//   own volumes, pitched as it flies; a fit is halved after each collision
//   and fails after 10 tests.
// - GetResult answers 2 instead of 0 when the search failed and met a
//   no-flight zone on the way.
// - Save record (after the base record): start position (x, y, z), start
//   heading, arrival heading, corner offset, land flag, start height,
//   no-flight mark. The graph is not saved: a search loaded while computing
//   runs again from the start on its next Compute.
// Main thread only.

#include "game/router/ERouterCurve.h"
#include "game/router/ERouterSearch.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class ECollisionObject;

class ERouterHeliSearch : public ERouterSearch
{
public:
    // Request flags.
    static constexpr int32_t kFlagLand = 0x40;
    static constexpr int32_t kFlagIgnoreObstacles = 0x80;
    static constexpr int32_t kFlagHighCruise = 0x100;
    // Heights above the surface.
    static constexpr float kCruiseHeight = 1000.0f;
    static constexpr float kHighCruiseHeight = 1300.0f;
    // Above this a helicopter counts as airborne (cruise height less 10).
    static constexpr float kAirborneHeight = 990.0f;
    // Detour corners stand this many 2-D radii off a zone's outline.
    static constexpr float kCornerOffsetFactor = 1.3f;
    // A route into a zone stops this many clearances before it.
    static constexpr float kZoneStopFactor = 1.2f;
    // Control arms of the route curves are at most this long.
    static constexpr float kMaxControlLength = 400.0f;
    // Take-off and landing curves: the longest tried, the number of tests,
    // the test step along the curve, the collision query and margin.
    static constexpr float kMaxFitLength = 1100.0f;
    static constexpr int32_t kFitAttempts = 10;
    static constexpr float kFitTestStep = 20.0f;
    static constexpr int32_t kObstacleQueryFlags = 0x22;
    static constexpr int32_t kFitCollisionMargin = 5;
    // The pitch at full speed, in degrees.
    static constexpr float kFullSpeedPitch = 15.0f;

    // A request: arrivalHeading in radians, negative for none.
    ERouterHeliSearch(EGenericObject* owner, const kit::Vector& startPosition,
                      const kit::Matrix3& startRotation, const ERouteTarget* target, int32_t flags,
                      float arrivalHeading);
    // For loading: kind 3, nothing set.
    ERouterHeliSearch();
    ~ERouterHeliSearch() override;

    bool SerializeTo(EArchive* archive) override;
    // Refuses a record whose base part or whose own seven values cannot be
    // read; the search keeps its own values then (the route finder drops a
    // search that failed to load).
    bool SerializeFrom(EArchive* archive) override;
    // The whole search while the status is 5; nothing otherwise.
    void Compute(double budget) override;
    // The status (2 in place of 0 after meeting a no-flight zone); a found
    // path is copied into the caller's path.
    int32_t GetResult(ERouterPath& path) override;
    // This search draws nothing.
    void DebugDraw() override {}

    float GetStartHeading() const { return mStartHeading; }
    float GetArrivalHeading() const { return mArrivalHeading; }
    float GetCornerOffset() const { return mCornerOffset; }
    bool IsLanding() const { return mLand; }
    float GetStartHeight() const { return mStartHeight; }
    bool HasMetNoFlightZone() const { return mNoFlightZoneSeen; }
    // The graph of the last Compute (kept until the search goes).
    int32_t GetGraphNodeCount() const { return static_cast<int32_t>(mNodes.size()); }
    int32_t GetGraphCurveCount() const { return static_cast<int32_t>(mCurves.size()); }
    // The cruise height of this search's flags.
    float GetCruiseHeight() const;

    // The last node identifier handed out; one counter for every search of
    // the process, never reset.
    static int32_t GetNodeCounter();

private:
    // A node of the search graph: the start, the goal or a detour corner.
    struct HeliRouteNode
    {
        int32_t mId = 0;
        // ascending, as the search visits them
        std::set<int32_t> mNeighbours;
        // the zone corner the node stands at; -1 for the start and the goal
        int32_t mCornerIndex = -1;
        // z is a height above the ground
        kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
        float mHeading = 0.0f;
    };
    // An edge waiting to be tested: its curve and the curve before it.
    struct HeliEdge
    {
        int32_t mFrom = 0;
        int32_t mTo = 0;
        int32_t mCurve = -1;
        int32_t mParent = -1;
    };
    // Where the search ends: a goal curve or a failure.
    struct Outcome
    {
        bool mDone = false;
        bool mFound = false;
        int32_t mGoalCurve = -1;
    };

    // The steps of Compute; each failure sets the status.
    void ResetGraph();
    bool FindGoalPoint(kit::Vector& goal) const;
    void CollectObstacles(const kit::Vector& start, const kit::Vector& goal, float clearance);
    void MakeFirstEdge(const kit::Vector& start, const kit::Vector& goal, float distance);
    Outcome RunQueue(float clearance);
    // Tests one edge against every obstacle.
    Outcome TestEdge(const HeliEdge& edge, const ERouterCurve& curve, float clearance);
    void ExpandCorners(ECollisionObject* zone, const HeliEdge& edge);
    bool RecoverRoute(int32_t goalCurve, std::vector<int32_t>& route) const;
    bool AssemblePath(const std::vector<int32_t>& route);
    // The route's curves by id; false (with the line) when one is missing.
    bool CollectCurves(const std::vector<int32_t>& route, std::vector<ERouterCurve>& curves) const;

    // Graph building.
    HeliRouteNode* AddNode(const kit::Vector& position, float heading, int32_t cornerIndex);
    HeliRouteNode* FindNode(int32_t id);
    int32_t AddCurve(const ERouterCurve& curve);

    // Geometry.
    // The clearance of the curve's control polygon from the zone's outline;
    // 0 when a control point but the last lies inside it.
    static float ClearanceDistance(const ERouterCurve& curve, ECollisionObject& zone);
    // The horizontal vector from the volume to the point: from the nearest
    // point of a box, or of a prism's outline (zero inside either).
    static kit::Vector OffsetFromVolume(ECollisionObject& volume, const kit::Vector& point);

    // The scene grid's surface height under the point; 0 without a scene.
    static float SurfaceHeightAt(const kit::Vector& point);

    // Take-off and landing (ERouterHeliSearch_Flight.cpp).
    bool FitTakeOff(const ERouterCurve& route, float wanted, ERouterCurve& out) const;
    bool FitLanding(const ERouterCurve& route, float wanted, ERouterCurve& out) const;
    void MakeTakeOff(const ERouterCurve& route, float length, ERouterCurve& out) const;
    void MakeLanding(const ERouterCurve& route, float length, ERouterCurve& out) const;
    // Whether the helicopter flies the curve without a collision.
    bool IsFlightFree(const ERouterCurve& curve, bool landing) const;
    // The owner's maximum speed; 0 without an owner.
    float GetOwnerMaxSpeed() const;

    // saved (the start position is the base's, written again in this
    // record)
    float mStartHeading = 0.0f;
    float mArrivalHeading = -1.0f;
    float mCornerOffset = 0.0f;
    bool mLand = false;
    float mStartHeight = 0.0f;
    bool mNoFlightZoneSeen = false;

    // derived (rebuilt by every Compute)
    std::map<int32_t, HeliRouteNode> mNodes;
    std::map<int32_t, ERouterCurve> mCurves;
    std::map<int32_t, int32_t> mParents;
    std::deque<HeliEdge> mQueue;
    // (volume identifier, corner index)
    std::set<std::pair<int32_t, int32_t>> mUsedCorners;
    // the obstacles of this Compute, in volume identifier order
    std::vector<ECollisionObject*> mObstacles;
    int32_t mStartNode = -1;
    int32_t mGoalNode = -1;
};
