// The find-path action's route smoothing: while the unit drives, the part of
// the route still ahead is straightened. From a start node the action tries
// to reach a node as far along the route as possible with one direct
// manoeuvre, by a tiny local search between the two nodes run inside the
// update (not through the route finder's time slice); when that succeeds the
// nodes in between become that single curve.

#include "game/actions/EActionFindPath.h"

#include "game/actions/ActionSettings.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterLocalSearch.h"
#include "game/router/ERouterSearch.h"

#include <algorithm>

namespace
{

// Each shortcut search runs in slices of this many seconds until it ends.
constexpr double kShortcutBudget = 0.1;
// A guard against a search that never leaves the computing state: every
// slice drives at least one manoeuvre and the search's own size limits end
// it long before this.
constexpr int32_t kMaxShortcutSlices = 100000;

// The shortcut search's clock stands still: it runs to its end inside the
// update anyway, and the route finder's clock (the one its slices and the
// benchmarks measure with) is not read outside the route finder's slice.
double StandingClock()
{
    return 0.0;
}

kit::Matrix3 HeadingRotation(float heading)
{
    return kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), heading);
}

bool IsReversingNode(const ERouterPathNode& node)
{
    return (node.mMoveFlags & ERouterPath::kMoveReverse) != 0;
}

} // namespace

void EActionFindPath::DoSmoothing()
{
    int32_t budget = k7_rf_smoothsteps.GetInt();
    // the main route of a street drive is never smoothed
    int32_t pieceIndex = mStreetMode ? mSmoothPath : kPieceMain;
    if (pieceIndex < kPieceJoin || pieceIndex > kPieceFinal || (mStreetMode && pieceIndex == kPieceMain))
        return;
    if (PieceAt(pieceIndex).GetType() == ERouterPath::kTypeEmpty || PieceAt(pieceIndex).GetNodeCount() == 0)
        return;

    // The first node that may still change: the one that ends the segment
    // the unit is on. A street piece the unit has already left lies wholly
    // behind it.
    auto firstNodeAhead = [this](int32_t piece) -> int32_t
    {
        const ERouterPath& path = PieceAt(piece);
        if (mStreetMode && mSegment > piece)
            return path.GetNodeCount();
        if (mTravelled > 0.0f && (!mStreetMode || piece == mSegment))
            return std::min(path.FindNodeAtDistance(mTravelled), path.GetNodeCount());
        return 0;
    };
    mSmoothFrom = std::max(mSmoothFrom, firstNodeAhead(pieceIndex));

    for (;;)
    {
        if (mStreetMode && pieceIndex == kPieceJoin && mSmoothFrom >= mJoinPath.GetNodeCount())
        {
            // the join route is done: on to the final route
            pieceIndex = kPieceFinal;
            mSmoothPath = kPieceFinal;
            mSmoothFrom = firstNodeAhead(kPieceFinal);
            mSmoothTo = std::max(0, mFinalPath.GetNodeCount() - 1);
        }
        ERouterPath& path = PieceAt(pieceIndex);
        if (budget <= 0 || mSmoothFrom >= path.GetNodeCount())
            break;
        mSmoothTo = std::min(mSmoothTo, path.GetNodeCount() - 1);
        // the budget is only tested here: a start node once taken up is
        // tried down to its next node
        while (mSmoothFrom + 1 < mSmoothTo)
        {
            --budget;
            ERouterCurve curve;
            uint8_t moveFlags = 0;
            if (TryShortcut(pieceIndex, mSmoothFrom, mSmoothTo, curve, moveFlags))
            {
                // a refused replacement (the way would grow by more than a
                // tenth) still ends the attempts from this node
                path.ReplaceWithCurve(mSmoothFrom, mSmoothTo, curve, moveFlags, true);
                mSmoothTo = mSmoothFrom;
                PublishRoute();
            }
            else
            {
                --mSmoothTo;
            }
        }
        ++mSmoothFrom;
        mSmoothTo = path.GetNodeCount() - 1;
    }
}

bool EActionFindPath::TryShortcut(int32_t piece, int32_t i, int32_t j, ERouterCurve& curve,
                                  uint8_t& moveFlags)
{
    if (mOwner == nullptr || piece < kPieceJoin || piece > kPieceFinal)
        return false;
    const ERouterPath& path = PieceAt(piece);
    const int32_t count = path.GetNodeCount();
    if (i < 0 || i >= count || j < 0 || j >= count)
        return false;
    const ERouterPathNode& from = path.GetNode(i);
    const ERouterPathNode& to = path.GetNode(j);

    // a shortcut into a reversing node keeps reversing all the way
    const bool reversing = IsReversingNode(to);
    if (reversing)
    {
        for (int32_t k = i + 1; k < j; ++k)
        {
            if (!IsReversingNode(path.GetNode(k)))
                return false;
        }
    }

    ERouteFinder* router = ERouteFinder::GetInstance();
    if (router == nullptr)
        return false;
    // never across the boundary of a containment (an open house, a ship)
    if (router->FindContainmentAt(from.mPosition) != router->FindContainmentAt(to.mPosition))
        return false;

    const kit::Matrix3 startRotation = i == 0 ? mOwner->GetRotation() : HeadingRotation(from.mDirection);
    const EPositionTarget target(to.mPosition, to.mDirection);
    const int32_t flags = static_cast<int32_t>(mRequestFlags) | ERouterLocalSearch::kFlagDirectOnly |
                          (reversing ? 0 : ERouterLocalSearch::kFlagNoReverse);
    ERouterLocalSearch search(mOwner, from.mPosition, startRotation, &target, flags,
                              &router->GetEnvironment());
    search.SetClock(StandingClock);
    for (int32_t slice = 0;
         search.GetStatus() == ERouterSearch::kStatusComputing && slice < kMaxShortcutSlices; ++slice)
        search.Compute(kShortcutBudget);

    // read in place: the search ends here
    const ERouterPath& result = search.GetPath();
    if (search.GetStatus() != ERouterSearch::kStatusFound || result.GetNodeCount() != 2 ||
        result.GetCurveCount() != 2)
        return false;
    curve = result.GetCurve(1);
    moveFlags = result.GetNode(1).mMoveFlags;
    return true;
}
