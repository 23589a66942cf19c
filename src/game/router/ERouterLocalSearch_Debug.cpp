// The local search's debug view: its graph as far as it reaches from the
// start node, its open items with their curves, and its status at the
// start position. A finished search has released its graph and shows only
// its status.

#include "game/router/ECollisionObject.h"
#include "game/router/ERouterLocalSearch.h"
#include "game/router/RouterDebugDraw.h"
#include "ge_baselib/BLMath.h"

#include <set>
#include <vector>

namespace
{

// Graph lines float this far above the nodes.
constexpr float kGraphLift = 2.0f;
// The length of the line that shows a node's required heading.
constexpr float kHeadingLineLength = 100.0f;
// Curves are drawn as this many chords.
constexpr int32_t kCurveChords = 20;

kit::Vector Lifted(const kit::Vector& position)
{
    return kit::Vector(position.x, position.y, position.z + kGraphLift, 1.0f);
}

void DrawCurve(IRouterDebugDraw& out, const ERouterCurve& curve, uint32_t color)
{
    const int32_t degree = curve.GetDegree();
    if (degree < 2 || degree > ERouterCurve::kMaxDegree)
        return;
    kit::Vector previous = curve.GetPoint(0.0f);
    for (int32_t i = 1; i <= kCurveChords; ++i)
    {
        const kit::Vector next = curve.GetPoint(static_cast<float>(i) * 0.05f);
        out.DrawLine(previous, next, color, 1.0f);
        previous = next;
    }
}

} // namespace

void ERouterLocalSearch::DebugDraw(IRouterDebugDraw* draw)
{
    KitRouterDebugDraw kitDraw;
    IRouterDebugDraw& out = draw != nullptr ? *draw : kitDraw;
    // the nodes and with them the items' ends go when the search ends
    if (mStartNode != nullptr)
    {
        DrawGraph(out);
        DrawOpenItems(out);
    }
    const char* text = GetStatusText(mStatus);
    out.DrawText3D(mStartPosition, text != nullptr ? text : "", RouterDebugColor(255, 255, 255, 255));
}

void ERouterLocalSearch::DrawGraph(IRouterDebugDraw& out) const
{
    const uint32_t edgeColor = RouterDebugColor(192, 0, 192, 255);
    const uint32_t headingColor = RouterDebugColor(255, 255, 0, 255);
    // depth first with a stack of its own: a long outline walk would run a
    // recursion deep
    std::set<int32_t> visited{mStartNode->mId};
    std::vector<const SearchNode*> stack{mStartNode};
    while (!stack.empty())
    {
        const SearchNode* node = stack.back();
        stack.pop_back();
        for (int32_t id : node->mNeighbours)
        {
            const SearchNode* neighbour = GetNode(id);
            if (neighbour == nullptr)
                continue;
            const kit::Vector from = Lifted(node->mPosition);
            const kit::Vector to = Lifted(neighbour->mPosition);
            if (!IsSegmentVisible(from, to, &out))
                continue;
            out.DrawLine(from, to, edgeColor, 1.0f);
            if (neighbour->mHasHeading != 0)
                out.DrawLine(to, to + VectorFromHeading(neighbour->mHeading) * kHeadingLineLength,
                             headingColor, 1.0f);
            if (visited.insert(id).second)
                stack.push_back(neighbour);
        }
    }
}

void ERouterLocalSearch::DrawOpenItems(IRouterDebugDraw& out) const
{
    const uint32_t itemColor = RouterDebugColor(128, 128, 255, 255);
    const uint32_t firstCurveColor = RouterDebugColor(128, 255, 128, 255);
    const uint32_t secondCurveColor = RouterDebugColor(255, 128, 128, 255);
    for (size_t i = 0; i < mOpen.size(); ++i)
    {
        const SearchItem& item = mOpen[i];
        const SearchNode* target = GetNode(item.mTarget);
        if (target != nullptr && IsSegmentVisible(item.mStartPlacement.mPosition, target->mPosition, &out))
        {
            // the heap's top stands out
            out.DrawLine(item.mStartPlacement.mPosition, target->mPosition, itemColor, i == 0 ? 4.0f : 1.0f);
        }
        DrawCurve(out, item.mCurve1, firstCurveColor);
        DrawCurve(out, item.mCurve2, secondCurveColor);
    }
}
