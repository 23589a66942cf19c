#pragma once
// The pieces of a street network: the segments it is cut into, its nodes
// (street points) and the edges between them, one per direction, each with
// the speed factors averaged along it for every movement class; and the
// query for the street point nearest to a position.
//
// - An edge is passable for a class when the street's own terrain type lets
//   the class through; the averages only say how fast it goes there.
// - Nodes are addressed by their index in the network's node array; an edge
//   names its target by that index.
// Main thread only.

#include "game/scene/ETerrainTable.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <vector>

class EGenericObject;
class EStreetNetwork;

// A straight piece of a street between two points.
class EStreetSegment
{
public:
    EStreetSegment() = default;
    EStreetSegment(const kit::Vector& start, const kit::Vector& end, float laneOffset,
                   ETerrainType* terrainType)
        : mStart(start), mEnd(end), mLaneOffset(laneOffset), mTerrainType(terrainType)
    {
    }

    // Swaps start and end; lane offset and terrain type stay.
    void Reverse();

    kit::Vector mStart = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    kit::Vector mEnd = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    // the street's lane offset at the segment's first street point
    float mLaneOffset = 0.0f;
    // the street's terrain type, not owned
    ETerrainType* mTerrainType = nullptr;
};

// One direction of a street segment between two nodes.
class EStreetEdge
{
public:
    // The distance between samples of the speed averages.
    static constexpr float kSampleSpacing = 50.0f;

    // Target -1, no street terrain, length 0 and every average 1.
    EStreetEdge();
    // Measures the edge and averages the route finder's speed factors along
    // it: 1 + floor(length / 50) samples from the start on (the end is not
    // sampled); a class that never got a factor above 0 averages 1.
    EStreetEdge(int32_t targetNode, float laneOffset, ETerrainType* streetTerrain, const kit::Vector& from,
                const kit::Vector& to);

    int32_t GetTargetNode() const { return mTargetNode; }
    float GetLaneOffset() const { return mLaneOffset; }
    float GetLength() const { return mLength; }
    ETerrainType* GetStreetTerrain() const { return mStreetTerrain; }
    const kit::Vector& GetFrom() const { return mFrom; }
    const kit::Vector& GetTo() const { return mTo; }
    const ETerrainType& GetSpeeds() const { return mSpeeds; }

    // The street terrain's value for the class is above 0 (false without a
    // street terrain).
    bool IsPassable(int32_t movementClass) const;
    // The average speed factor for the class; 0 outside the 19 classes.
    float GetSpeed(int32_t movementClass) const { return mSpeeds.GetValue(movementClass); }
    float GetTravelTime(int32_t movementClass) const { return mLength / GetSpeed(movementClass); }
    // The same with the object's movement class.
    bool IsPassableFor(const EGenericObject* object) const;
    float GetSpeedFor(const EGenericObject* object) const;
    float GetTravelTimeFor(const EGenericObject* object) const { return mLength / GetSpeedFor(object); }

private:
    int32_t mTargetNode = -1;
    float mLaneOffset = 0.0f;
    float mLength = 0.0f;
    ETerrainType* mStreetTerrain = nullptr;
    kit::Vector mFrom = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    kit::Vector mTo = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    // the averaged speed factors, one per movement class
    ETerrainType mSpeeds;
};

// A street point of the graph with the edges that leave it.
class EStreetNode
{
public:
    EStreetNode() = default;
    explicit EStreetNode(const kit::Vector& position) : mPosition(position) {}

    const kit::Vector& GetPosition() const { return mPosition; }
    const std::vector<EStreetEdge>& GetEdges() const { return mEdges; }
    int32_t GetEdgeCount() const { return static_cast<int32_t>(mEdges.size()); }

    // The index of the edge to the target when there is one already;
    // otherwise appends an edge from this node to the target node and
    // answers its index.
    int32_t AddEdge(int32_t targetIndex, float laneOffset, ETerrainType* streetTerrain,
                    const EStreetNode& targetNode);
    bool HasEdgeTo(int32_t targetIndex) const;

private:
    kit::Vector mPosition = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    std::vector<EStreetEdge> mEdges;
};

// The point of the segment a-b nearest to p in the ground plane: a or b
// beyond the ends, else the projection with z interpolated by the same
// fraction (w 1).
kit::Vector NearestSegmentPoint(const kit::Vector& p, const kit::Vector& a, const kit::Vector& b);

// The street position nearest to p: 0 none (no edges), 1 on the node first
// (second -1), 2 on the segment between the nodes first and second. Every
// edge is scored by the 3-D distance to its nearest point plus 10 times the
// height difference when that exceeds 100; the first best candidate wins.
int32_t FindNearestStreetPoint(const EStreetNetwork& network, const kit::Vector& p, int32_t& first,
                               int32_t& second);
