// The local search's items: their costs and priorities, and the open list,
// a binary heap with the smallest priority on top (no tie-break).

#include "game/router/ERouteTarget.h"
#include "game/router/ERouterLocalSearch.h"
#include "game/router/RouterSettings.h"

#include <algorithm>
#include <cmath>

namespace
{

// Orders a before b when a's priority is greater, so the heap's top is the
// smallest priority.
bool ComesAfter(const ERouterLocalSearch::SearchItem& a, const ERouterLocalSearch::SearchItem& b)
{
    return a.mPriority > b.mPriority;
}

float Distance2D(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

ERouterLocalSearch::SearchItem::SearchItem(const Placement& placement, int32_t parent, const SearchNode& from,
                                           const SearchNode& to, int32_t depth, float costBefore,
                                           uint8_t direction, const ERouteTarget& target)
    : mType(kItemStraight), mStartPlacement(placement), mParentMove(parent), mStart(from.mId),
      mTarget(to.mId), mDepth(depth), mCostBefore(costBefore), mDirection(direction)
{
    // The comparisons take the direction as passed, fallback mark included:
    // a fallback item always pays the change penalty and the back factor.
    mCost = costBefore;
    if (direction != placement.mDirection)
        mCost += k7_rf_changepenalty.GetFloat();
    const float length = Distance2D(from.mPosition, to.mPosition);
    mCost += direction == kDirectionForward ? length : k7_rf_backfactor.GetFloat() * length;
    mPriority = mCost + k7_rf_tef.GetFloat() * target.GetHeuristic(to.mPosition);
    if ((direction & kFallbackMark) != 0)
    {
        mDirection = static_cast<uint8_t>(direction & ~kFallbackMark);
        mType = kItemFallback;
        mPriority = (mPriority + 10000.0f) * 4.0f;
    }
}

ERouterLocalSearch::SearchItem::SearchItem(const Placement& placement, int32_t parent, const SearchNode& from,
                                           const SearchNode& to, int32_t depth, float costBefore,
                                           uint8_t direction, const ERouteTarget& target,
                                           const ERouterCurve& curve)
    : mType(kItemCurve), mStartPlacement(placement), mParentMove(parent), mStart(from.mId), mTarget(to.mId),
      mDepth(depth), mCostBefore(costBefore), mDirection(direction), mCurve1(curve)
{
    mCost = costBefore;
    if (direction != placement.mDirection)
        mCost += k7_rf_changepenalty.GetFloat();
    const float length = curve.GetLength();
    mCost += direction == kDirectionForward ? length : k7_rf_backfactor.GetFloat() * length;
    mPriority = mCost + k7_rf_tef.GetFloat() * target.GetHeuristic(to.mPosition);
}

ERouterLocalSearch::SearchItem::SearchItem(const Placement& placement, int32_t parent, const SearchNode& from,
                                           const SearchNode& to, int32_t depth, float costBefore,
                                           uint8_t direction, const ERouteTarget& target,
                                           const ERouterCurve& curve1, const ERouterCurve& curve2)
    : mType(kItemTwoCurves), mStartPlacement(placement), mParentMove(parent), mStart(from.mId),
      mTarget(to.mId), mDepth(depth), mCostBefore(costBefore), mDirection(direction), mCurve1(curve1),
      mCurve2(curve2)
{
    const float back = k7_rf_backfactor.GetFloat();
    const float penalty = k7_rf_changepenalty.GetFloat();
    mCost = costBefore;
    if (direction != placement.mDirection)
        mCost += penalty;
    mCost += direction == kDirectionForward ? curve1.GetLength() : back * curve1.GetLength();
    // the second curve runs the other way
    mCost += penalty;
    mCost += direction == kDirectionForward ? back * curve2.GetLength() : curve2.GetLength();
    mPriority = (mCost + k7_rf_tef.GetFloat() * target.GetHeuristic(to.mPosition)) * 4.0f;
}

void ERouterLocalSearch::PushItem(const SearchItem& item)
{
    mOpen.push_back(item);
    std::push_heap(mOpen.begin(), mOpen.end(), ComesAfter);
}

bool ERouterLocalSearch::PopItem(SearchItem& out)
{
    if (mOpen.empty())
        return false;
    std::pop_heap(mOpen.begin(), mOpen.end(), ComesAfter);
    out = mOpen.back();
    mOpen.pop_back();
    return true;
}
