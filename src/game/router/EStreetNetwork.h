#pragma once
// The street graph that long vehicle and boat routes follow: the map's
// streets of one kind cut at every level crossing and into terrain-following
// pieces, with nodes where segment ends meet and edges both ways.
//
// - Streets are kept in the order of their actor identifiers, so segment
//   order and node numbering are the same in every run and whatever order
//   the streets came in; a street search that saved node indices finds the
//   same nodes after loading.
// - The graph (segments, nodes, edges) reflects the streets only after a
//   Rebuild; an add or removal without the rebuild flag leaves it stale.
// - Streets cross only where two of them meet in one point away from their
//   ends at heights at most 250 apart: a bridge higher up does not cross.
// - Segment ends closer than 50 across and 250 in height become one node at
//   their average.
// Main thread only.

#include "game/router/EStreetGraph.h"
#include "ge_baselib/BLMapTree.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <vector>

class ConsoleVar;
class EActor;
class EStreet;
class IRouterDebugDraw;

// Shows every street node's index and position in the network's debug view
// (registered with the router's settings, RouterSettings.cpp).
extern ConsoleVar k7_rf_showstreetpos;

class EStreetNetwork
{
public:
    // The longest segment taken whole; longer ones are cut into equal pieces.
    static constexpr float kMaxSegmentLength = 1000.0f;
    // Ends of a long segment nearer than this to the terrain make its inner
    // cut points follow the terrain.
    static constexpr float kOnTerrainHeight = 10.0f;
    // Two streets whose heights at a crossing differ more do not cross.
    static constexpr float kMaxCrossingHeight = 250.0f;
    // Segment ends nearer than these (each strictly) merge into one node.
    static constexpr float kMergeAcross = 50.0f;
    static constexpr float kMergeHeight = 250.0f;

    // A network that takes every street of the scene when rebuilt from it.
    EStreetNetwork();
    // A network of the streets of one street type (EStreet::kCarStreet or
    // kWaterStreet): RebuildFromScene takes only those.
    explicit EStreetNetwork(int32_t streetType);
    ~EStreetNetwork();
    EStreetNetwork(const EStreetNetwork&) = delete;
    EStreetNetwork& operator=(const EStreetNetwork&) = delete;

    // street is an EStreet; rebuild: run Rebuild afterwards.
    void AddStreet(EActor* street, bool rebuild);
    void AddOrUpdateStreet(EActor* street, bool rebuild);
    void RemoveStreet(EActor* street, bool rebuild);
    bool HasStreet(const EActor* street) const;
    // The segment pass, then the node pass.
    void Rebuild();
    // Empties the network and adds every street of the scene (of the
    // network's street type when it has one), rebuilding after each.
    void RebuildFromScene();
    void Clear();
    // Whether every node is reachable from node 0 (true when empty).
    bool IsConnected() const;
    // The result of the last connectivity check (made in the editor only).
    bool GetConnectedState() const { return mConnected; }
    // Nodes as white posts (index and position with k7_rf_showstreetpos)
    // and edges as lines, blue on "Freely accessible" streets, light blue on
    // others. Without a drawer, through the kit.
    void DebugDraw(IRouterDebugDraw* draw = nullptr) const;

    // -1 when the network takes every street.
    int32_t GetStreetType() const { return mStreetType; }
    int32_t GetStreetCount() const { return mStreets.GetCount(); }
    // The segments of the last rebuild, cut at every crossing.
    const std::vector<EStreetSegment>& GetSegments() const { return mSegments; }
    int32_t GetNodeCount() const { return static_cast<int32_t>(mNodes.size()); }
    // Null outside 0 .. count - 1.
    const EStreetNode* GetNode(int32_t index) const;
    // The index of the node at exactly this position; -1 when none.
    int32_t FindNodeAt(const kit::Vector& position) const;

private:
    struct StreetEntry
    {
        EStreet* mStreet = nullptr;
        // one per pair of consecutive street points
        std::vector<EStreetSegment> mSegments;
    };
    // keyed by the street's actor identifier
    using StreetMap = BLMapTree<int32_t, StreetEntry>;

    StreetMap::Node* FindEntry(const EActor* street) const;
    static std::vector<EStreetSegment> MakeSegments(const EStreet& street);
    void CutAtCrossings();
    void BuildNodes();

    int32_t mStreetType = -1;
    StreetMap mStreets;
    // derived (rebuilt from the streets)
    std::vector<EStreetSegment> mSegments;
    std::vector<std::unique_ptr<EStreetNode>> mNodes;
    bool mConnected = false;
};
