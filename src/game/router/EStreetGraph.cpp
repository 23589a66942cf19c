/*
 * Measures the edges of a street graph and finds where a position joins it. Adding an edge to a
 * node builds an EStreetEdge, which computes its length and samples the speed factors along the
 * street once, so that searches need not ask for them again. FindNearestStreetPoint walks each
 * edge of each node, projects the position with NearestSegmentPoint and reports the best place as
 * a node or a segment.
 */
#include "game/router/EStreetGraph.h"

#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/EStreetNetwork.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace
{

// The speed factors of the areas at the point for every terrain class;
// without a route finder nothing slows down.
void SpeedFactorsAt(const ERouteFinder* finder, const kit::Vector& point,
                    float (&factors)[kTerrainClassCount])
{
    if (finder != nullptr)
        finder->GetSpeedFactors(point, factors, kTerrainClassCount);
    else
        std::fill(std::begin(factors), std::end(factors), 1.0f);
}

// Exact comparison is enough here, because NearestSegmentPoint returns the end point itself when
// the projection falls off the segment.
bool SamePosition(const kit::Vector& a, const kit::Vector& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

void EStreetSegment::Reverse()
{
    std::swap(mStart, mEnd);
}

EStreetEdge::EStreetEdge()
{
    for (int32_t c = 0; c < kTerrainClassCount; ++c)
        mSpeeds.SetValue(c, 1.0f);
}

EStreetEdge::EStreetEdge(int32_t targetNode, float laneOffset, ETerrainType* streetTerrain,
                         const kit::Vector& from, const kit::Vector& to)
    : mTargetNode(targetNode), mLaneOffset(laneOffset), mStreetTerrain(streetTerrain), mFrom(from), mTo(to)
{
    const kit::Vector delta = to - from;
    mLength = delta.Length();

    // At least one sample is taken, even for a zero length. The points start at from and never
    // reach to: a street 2.5 spacings long gets three samples, at 0, 1/3 and 2/3 of its length.
    const int32_t samples = 1 + static_cast<int32_t>(std::floor(mLength / kSampleSpacing));
    float sums[kTerrainClassCount] = {};
    int32_t counts[kTerrainClassCount] = {};
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    for (int32_t k = 0; k < samples; ++k)
    {
        const float t = static_cast<float>(k) / static_cast<float>(samples);
        const kit::Vector point = from + delta * t;
        float factors[kTerrainClassCount];
        SpeedFactorsAt(finder, point, factors);
        for (int32_t c = 0; c < kTerrainClassCount; ++c)
        {
            const float factor = factors[c];
            // Factors of zero or less are left out of the mean. Samples of 1, 0 and 0.5 average to
            // 0.75 over two counts; a class without any positive sample gets 1.
            if (factor > 0.0f)
            {
                sums[c] += factor;
                ++counts[c];
            }
        }
    }
    for (int32_t c = 0; c < kTerrainClassCount; ++c)
        mSpeeds.SetValue(c, counts[c] > 0 ? sums[c] / static_cast<float>(counts[c]) : 1.0f);
}

bool EStreetEdge::IsPassable(int32_t movementClass) const
{
    // A street without a terrain type is closed to every class.
    return mStreetTerrain != nullptr && mStreetTerrain->GetValue(movementClass) > 0.0f;
}

bool EStreetEdge::IsPassableFor(const EGenericObject* object) const
{
    return object != nullptr && IsPassable(object->GetTerrainClass());
}

float EStreetEdge::GetSpeedFor(const EGenericObject* object) const
{
    return object != nullptr ? GetSpeed(object->GetTerrainClass()) : 0.0f;
}

// Keeps at most one edge per target. For a known target the existing index is returned, and the
// new lane offset and terrain are ignored.
int32_t EStreetNode::AddEdge(int32_t targetIndex, float laneOffset, ETerrainType* streetTerrain,
                             const EStreetNode& targetNode)
{
    for (size_t k = 0; k < mEdges.size(); ++k)
    {
        if (mEdges[k].GetTargetNode() == targetIndex)
            return static_cast<int32_t>(k);
    }
    mEdges.emplace_back(targetIndex, laneOffset, streetTerrain, mPosition, targetNode.GetPosition());
    return static_cast<int32_t>(mEdges.size()) - 1;
}

bool EStreetNode::HasEdgeTo(int32_t targetIndex) const
{
    for (const EStreetEdge& edge : mEdges)
    {
        if (edge.GetTargetNode() == targetIndex)
            return true;
    }
    return false;
}

// Projects in the x-y plane and lets z follow the slope. For a (0, 0, 0), b (10, 0, 20) and p (4,
// 3, 0), u is 40, f is 0.4 and the result (4, 0, 8).
kit::Vector NearestSegmentPoint(const kit::Vector& p, const kit::Vector& a, const kit::Vector& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float u = (p.x - a.x) * dx + (p.y - a.y) * dy;
    // Also takes segments with no extent in x and y, where u is 0, before the division below.
    if (u <= 0.0f)
        return a;
    const float lengthSquared = dx * dx + dy * dy;
    if (u >= lengthSquared)
        return b;
    const float f = u / lengthSquared;
    return kit::Vector(a.x + dx * f, a.y + dy * f, a.z + (b.z - a.z) * f, 1.0f);
}

// Returns 0, 1 or 2, the values of the street search's place kinds. On 0, first and second are not
// written.
int32_t FindNearestStreetPoint(const EStreetNetwork& network, const kit::Vector& p, int32_t& first,
                               int32_t& second)
{
    // a far height counts ten times over: a street on a bridge above or
    // below is a poor place to join
    constexpr float kHeightFree = 100.0f;
    constexpr float kHeightWeight = 10.0f;

    float best = 1e30f;
    int32_t result = 0;
    const int32_t count = network.GetNodeCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const EStreetNode& node = *network.GetNode(i);
        for (const EStreetEdge& edge : node.GetEdges())
        {
            const int32_t k = edge.GetTargetNode();
            const EStreetNode* target = network.GetNode(k);
            if (target == nullptr)
                continue;
            const kit::Vector q = NearestSegmentPoint(p, node.GetPosition(), target->GetPosition());
            const float dz = std::fabs(p.z - q.z);
            float score = (p - q).Length();
            // A point 100 above scores its distance alone, while one 150 straight above scores 150
            // + 1500 = 1650.
            if (dz > kHeightFree)
                score += kHeightWeight * dz;
            // On equal scores the edge found first is kept, so the result follows node and edge
            // order.
            if (!(score < best))
                continue;
            best = score;
            if (SamePosition(q, node.GetPosition()))
            {
                result = 1;
                first = i;
                second = -1;
            }
            else if (SamePosition(q, target->GetPosition()))
            {
                result = 1;
                first = k;
                second = -1;
            }
            else
            {
                result = 2;
                first = i;
                second = k;
            }
        }
    }
    return result;
}
