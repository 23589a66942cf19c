// The local search's set-up and loop: the start-overlap rounds that size
// the mover's volume, the water volume of watercraft, the time-sliced
// best-first loop with its three size limits, the result path built from
// the chain of moves and the release of the graph after every end.

#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterEnvironment.h"
#include "game/router/ERouterLocalSearch.h"
#include "game/router/RouterSettings.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLMath.h"
#include "platform/kit/KitProfiling.h"
#include "render/GameClock.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace
{

// Movement classes of watercraft.
constexpr int32_t kClassBoat = 5;
constexpr int32_t kClassShip = 6;

// Start-overlap margins: persons, helicopters, everything else; the height
// margin never exceeds kMaxHeightMargin.
constexpr float kPersonMargin = 3.0f;
constexpr float kHelicopterMargin = 25.0f;
constexpr float kOtherMargin = 8.0f;
// For helicopters and everything else this caps the height margin; at a person's 3 it changes
// nothing.
constexpr float kMaxHeightMargin = 3.0f;
constexpr float kMarginShrink = 0.95f;
constexpr int32_t kOverlapRounds = 3;

// A new best placement must come this much closer to the target.
constexpr float kBestImprovement = 5.0f;

// The rotation of a heading about the vertical axis.
kit::Matrix3 RotationOf(float heading)
{
    return kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), heading);
}

// The volumes in identifier order, in a list that keeps its room for the
// next search (main thread only; each caller is done with it before the
// next call).
const std::vector<ECollisionObject*>& ById(const EVolumeSet& found)
{
    // The reference binds to a heap object that is not destroyed at exit, so no destructor of the
    // list runs during shutdown.
    static std::vector<ECollisionObject*>& out = *new std::vector<ECollisionObject*>();
    out.clear();
    for (ECollisionObject* volume : found)
    {
        if (volume != nullptr)
            out.push_back(volume);
    }
    // Sorting by identifier makes the choices below independent of the set's own order:
    // FitStartVolume takes the first overlap it meets, and ChooseWaterVolume depends on which
    // volume comes first or last.
    std::sort(out.begin(), out.end(),
              [](const ECollisionObject* a, const ECollisionObject* b) { return a->GetId() < b->GetId(); });
    return out;
}

} // namespace

// ---- Set-up ----

ERouterLocalSearch::ERouterLocalSearch(EGenericObject* object, const kit::Vector& startPosition,
                                       const kit::Matrix3& startRotation, const ERouteTarget* target,
                                       int32_t flags, ERouterEnvironment* environment)
    : ERouterLocalSearch(object, startPosition, startRotation, target, flags)
{
    mEnvironment = environment;
    // A value larger than a real distance, so that without a starting heuristic the first
    // successful move becomes the best placement.
    mBestDistance = 1e30f;
    mStepLength = mVehicle ? 20.0f : 5.0f;
    if (mTarget == nullptr)
    {
        mStatus = kStatusFailed;
        return;
    }
    // For a sight object the best distance stays at 1e30. For other targets a move must beat the
    // start itself before it counts as progress.
    if (mTarget->GetType() != ERouteTarget::kTypeSightObject)
        mBestDistance = mTarget->GetHeuristic(startPosition);
    // A mover already at its target ends here with no volume, node or path; Compute then returns
    // at once because the status is no longer kStatusComputing.
    if (mTarget->IsReached(object, startPosition, startRotation))
    {
        mStatus = kStatusFound;
        return;
    }

    // the volume the environment holds for the object, else one made for
    // the object and dropped again
    const ECollisionBox* registered =
        object != nullptr && environment != nullptr ? environment->GetCollisionObject(object) : nullptr;
    if (registered != nullptr)
    {
        mCollisionBox = *registered;
    }
    else
    {
        ERouterEnvironment::VolumeList made;
        if (object != nullptr && environment != nullptr)
            environment->CreateVolumes(object, made);
        const ECollisionBox* box = nullptr;
        for (const ECollisionObject* volume : made)
        {
            box = ToCollisionBox(volume);
            // Volumes of kind 3 are passed over, and box is reset to null after each unsuitable
            // one, so a non-null box after the loop is one that qualified.
            if (box != nullptr && volume->GetKind() != 3)
                break;
            box = nullptr;
        }
        // The copy has to come before the deletion below, since box points at one of the volumes
        // in the list.
        if (box != nullptr)
            mCollisionBox = *box;
        for (ECollisionObject* volume : made)
            delete volume;
        if (box == nullptr)
        {
            mStatus = kStatusFailed;
            return;
        }
    }
    mBestMoveId = 0;
    // Reset before FitStartVolume, which sets it only when an overlap remains in the last round.
    mIgnoredVolumeId = kNone;
    FitStartVolume();

    if (mVehicle && (mTerrainClass == kClassBoat || mTerrainClass == kClassShip))
    {
        // Watercraft need a water volume under them at the start; without one the search ends as
        // kStatusNoPath before a node is made.
        ChooseWaterVolume();
        if (mWaterVolumeId == kNone)
        {
            mStatus = kStatusNoPath;
            return;
        }
    }
    ConnectToTargets(CreateStartNode(), true);
}

// Tries the box with full, then half, then no margin, and keeps the first size that overlaps
// nothing. With c = 8 the margins run (8, 8, 3), (4, 4, 3), (0, 0, 0). If the bare box still
// overlaps, that volume's identifier is stored as the one to ignore.
void ERouterLocalSearch::FitStartVolume()
{
    const int32_t type = mObject->GetType();
    float c = kOtherMargin;
    if ((type & kActorPerson) != 0)
        c = kPersonMargin;
    else if (const EVehicle* vehicle = EActor::AsVehicle(mObject);
             vehicle != nullptr && vehicle->IsHelicopter())
        c = kHelicopterMargin;
    const kit::Vector start = mStartPlacement.mPosition;
    // Computed with the full margin before c is halved, so one query covers all the rounds.
    const float reach = c + mObject->GetRadius2D();
    EVolumeSet found;
    if (mEnvironment != nullptr)
        mEnvironment->QueryBox(kit::Vector(start.x - reach, start.y - reach, 0.0f),
                               kit::Vector(start.x + reach, start.y + reach, 0.0f), found,
                               static_cast<uint32_t>(mFlags));
    // This refers to the list shared by all callers of ById, so ById must not be called again
    // before the rounds are over.
    const std::vector<ECollisionObject*>& near = ById(found);

    const kit::Vector base = mCollisionBox.GetBox().GetExtents();
    kit::Vector margins(c, c, std::min(c, kMaxHeightMargin));
    mCollisionBox.SetPlacement(start, mStartRotation, true);
    for (int32_t round = 0; round < kOverlapRounds; ++round)
    {
        // Each round starts from the unchanged base extents, so margins of earlier rounds do not
        // add up.
        mCollisionBox.SetExtents(base + margins, true);
        ECollisionObject* overlap = nullptr;
        for (ECollisionObject* volume : near)
        {
            // The mover's own volumes do not block it, nor do volumes that give its terrain class
            // a positive speed.
            if (volume->GetOwner() == mObject || volume->GetSpeedValueAt(mTerrainClass) > 0.0f)
                continue;
            const EPerson* person = EActor::AsPerson(volume->GetOwner());
            if (person != nullptr && person->mNoRouteCollision != 0)
                continue;
            if (mCollisionBox.Intersects(*volume))
            {
                overlap = volume;
                break;
            }
        }
        // Leaving here keeps the margins of the round that fitted; they were set at the end of the
        // round before.
        if (overlap == nullptr)
            break;
        if (round == 0)
        {
            c *= 0.5f;
            margins = kit::Vector(c, c, std::min(c, kMaxHeightMargin));
        }
        else if (round == 1)
        {
            margins = kit::Vector(0.0f, 0.0f, 0.0f);
        }
        else
        {
            // Only one identifier is kept: the lowest among the volumes that still overlap the
            // bare box.
            mIgnoredVolumeId = overlap->GetId();
        }
    }
    // The stored box is a little smaller than the one tested, so it does not start out just
    // touching a neighbour: a margin of 8 becomes 7.6, and zero stays zero.
    margins = margins * kMarginShrink;
    const kit::Vector extents = base + margins;
    mCollisionBox.SetExtents(extents, true);
    SetRadius2D(std::sqrt(extents.x * extents.x + extents.y * extents.y));
    // The height extent counts twice, the plan extents once. Extents of (3, 4, 6) give a plan
    // radius of 5 and a 3D radius of sqrt(25 + 144) = 13.
    mRadius3D = std::sqrt(extents.x * extents.x + extents.y * extents.y + 4.0f * extents.z * extents.z);
}

// Picks among the kind 3 volumes at the object's position. For a boat the last volume with boat
// speed wins, and one with ship speed serves only while nothing is chosen; for a ship the first
// with ship speed wins. If volume 4 carries ships only and volume 9 boats, a boat ends with 9 and
// a ship with 4, provided 9 gives ships no speed or comes later as here.
void ERouterLocalSearch::ChooseWaterVolume()
{
    mWaterVolumeId = kNone;
    if (mEnvironment == nullptr)
        return;
    const kit::Vector at = mObject->GetPosition();
    EVolumeSet found;
    mEnvironment->QueryBox(at, at, found, 0);
    for (const ECollisionObject* volume : ById(found))
    {
        if (volume->GetKind() != 3)
            continue;
        if (mTerrainClass == kClassBoat && volume->GetSpeedValueAt(kClassBoat) > 0.0f)
            mWaterVolumeId = volume->GetId();
        else if (mWaterVolumeId == kNone && volume->GetSpeedValueAt(kClassShip) > 0.0f)
            mWaterVolumeId = volume->GetId();
    }
}

// ---- The loop ----

double ERouterLocalSearch::ClockNow() const
{
    // A clock set on the search takes precedence, then the route finder's, then the game's. The
    // budget given to Compute is in the same unit as this clock.
    if (mClock)
        return mClock();
    if (const ERouteFinder* router = ERouteFinder::GetInstance(); router != nullptr)
        return router->GetClockTime();
    return GameClock::Instance()->GetTime();
}

// Runs one slice of the search. The open items, counters and best move are members, so a call that
// uses up its budget leaves the status at kStatusComputing and the next call carries on from
// there.
void ERouterLocalSearch::Compute(double budget)
{
    if (mStatus != kStatusComputing)
        return;
    // a named element for the engine's profiler; no timings are recorded
    static const int32_t profiling = kit::GetProfiling().AddElement("ERouterLocalSearch::Compute");
    (void)profiling;
    const double started = ClockNow();
    const int32_t maxItems = k7_rf_mscl.GetInt();
    const int32_t maxOpen = k7_rf_mqsl.GetInt();
    const int32_t maxNodes = k7_rf_mtsl.GetInt();

    // Checked in every slice, because the object may have gone since the last one.
    if (GetLiveObject() == nullptr || mTarget == nullptr)
    {
        mStatus = kStatusFailed;
        ReleaseGraph();
        return;
    }
    mCheckLength = mVehicle ? 400.0f : 100.0f;

    bool limitHit = false;
    while (!mOpen.empty())
    {
        ++mIterations;
        // Both peaks only rise, so the limits apply to the highest count seen and not just to the
        // present one.
        mMaxOpen = std::max(mMaxOpen, static_cast<int32_t>(mOpen.size()));
        mMaxNodes = std::max(mMaxNodes, static_cast<int32_t>(mNodes.size()));
        // The comparisons are strict: with maxItems at 500, 500 items are handled and the 501st
        // round stops before popping.
        if (mIterations > maxItems || mMaxOpen > maxOpen || mMaxNodes > maxNodes)
        {
            // Emptying the list is what lets the closing block below settle the status; with items
            // left it would stay kStatusComputing.
            mOpen.clear();
            limitHit = true;
            break;
        }
        SearchItem item;
        PopItem(item);
        SearchNode* target = GetNode(item.mTarget);
        // Several items may lead to the same node; once it is reached the others are dropped here.
        // They count as iterations but skip the clock check.
        if (target == nullptr || mReached.count(target->GetKey()) != 0)
            continue;

        Placement end;
        const int32_t moveId = DriveItem(item, end);
        if (moveId != 0)
        {
            // A fallback arrival does not mark the node, so a regular item can still reach and
            // expand it.
            if (item.mType != kItemFallback)
                mReached.insert(target->GetKey());
            const float distance = mTarget->GetHeuristic(end.mPosition);
            // With a best of 100, a distance of 95 is not enough but 94 is.
            if (mBestDistance > distance + kBestImprovement)
            {
                mBestDistance = distance;
                mBestDepth = item.mDepth;
                mBestMoveId = moveId;
            }
            // Reaching the target makes this move the best even if it gained less than
            // kBestImprovement.
            if (mTarget->IsReached(GetLiveObject(), end.mPosition, RotationOf(end.mHeading)))
            {
                mStatus = kStatusFound;
                mBestMoveId = moveId;
                mBestDepth = item.mDepth;
                break;
            }
            // the container step may replace entries of this very set:
            // the i-th neighbour is looked up anew in every round
            for (size_t i = 0; i < target->mNeighbours.size(); ++i)
            {
                const int32_t neighbourId =
                    *std::next(target->mNeighbours.begin(), static_cast<std::ptrdiff_t>(i));
                SearchNode* neighbour = GetNode(neighbourId);
                if (neighbour != nullptr)
                    ExpandEdge(target, neighbour, end, moveId, item.mDepth, item.mCost,
                               item.mType == kItemFallback);
            }
        }
        // Checked after the work, so even a zero budget handles an item and the search advances
        // with every call.
        if (ClockNow() - started >= budget)
            break;
    }

    if (mStatus == kStatusComputing && mOpen.empty())
    {
        if (mBestMoveId == 0)
        {
            mStatus = kStatusNoPath;
            ReleaseGraph();
            return;
        }
        // An exhausted search with a best move also reports kStatusFound, so this status can stand
        // for the closest placement rather than the target itself.
        mStatus = limitHit ? kStatusCutShort : kStatusFound;
    }
    if (mStatus == kStatusFound || mStatus == kStatusCutShort)
    {
        // the chain's room is kept for the next search (main thread only)
        static std::vector<int32_t>& chain = *new std::vector<int32_t>();
        CollectMoveChain(mBestMoveId, chain);
        BuildPath(chain);
        if (mPath.GetLength() == 0.0f)
            mStatus = kStatusNoPath;
        // Must follow the path's construction; the nodes are freed, while the moves and parents
        // are left alone.
        ReleaseGraph();
    }
}

int32_t ERouterLocalSearch::GetResult(ERouterPath& path)
{
    return ReportResult(path);
}

// ---- The result ----

std::vector<int32_t> ERouterLocalSearch::CollectMoveChain(int32_t bestMoveId) const
{
    std::vector<int32_t> chain;
    CollectMoveChain(bestMoveId, chain);
    return chain;
}

void ERouterLocalSearch::CollectMoveChain(int32_t bestMoveId, std::vector<int32_t>& chain) const
{
    // The depth is only a hint for the room to reserve: a loaded record may
    // hold any value there, and its parent map may even run in a circle.
    chain.clear();
    // A depth of -1 reserves nothing, and a depth of 1000000 with 40 moves reserves 40.
    chain.reserve(
        static_cast<size_t>(std::clamp<int64_t>(mBestDepth, 0, static_cast<int64_t>(mMoves.size()))));
    // Identifiers 1 to the number of moves (all of them, unless a loaded
    // record says otherwise) are marked in a table; any other in a set.
    // Both are kept for the next search (main thread only).
    static std::vector<uint8_t>& taken = *new std::vector<uint8_t>();
    static ERouterFlatSet<int32_t>& takenElsewhere = *new ERouterFlatSet<int32_t>();
    // One slot more than there are moves, so that the highest identifier is a valid index; slot 0
    // stays unused because 0 ends the chain.
    taken.assign(mMoves.size() + 1, 0);
    takenElsewhere.clear();
    const auto take = [&](int32_t id)
    {
        if (id > 0 && static_cast<size_t>(id) < taken.size())
        {
            if (taken[static_cast<size_t>(id)] != 0)
                return false;
            taken[static_cast<size_t>(id)] = 1;
            return true;
        }
        return takenElsewhere.insert(id).second;
    };
    int32_t id = bestMoveId;
    // take comes last because it marks the identifier. Parents running 5, 3, 5 give the chain 5, 3
    // and stop at the repeat.
    while (id != 0 && chain.size() < mMoves.size() + 1 && take(id))
    {
        chain.push_back(id);
        const auto parent = mParents.find(id);
        if (parent == mParents.end())
            break;
        id = parent->second;
    }
}

// The chain runs from the last move back to the first, so the path begins with the start of
// chain.back() and then appends each move's end in reverse order: three moves give one point and
// three curves.
void ERouterLocalSearch::BuildPath(const std::vector<int32_t>& chain)
{
    TakePathRoom();
    mPath.Clear();
    mPath.SetType(ERouterPath::kTypeCurve);
    if (chain.empty())
        return;
    const auto first = mMoves.find(chain.back());
    if (first == mMoves.end())
    {
        mPath.Clear();
        return;
    }
    mPath.AppendPoint(first->second.mStart.mPosition, first->second.mStart.mHeading, 0);
    for (auto entry = chain.rbegin(); entry != chain.rend(); ++entry)
    {
        const auto move = mMoves.find(*entry);
        if (move == mMoves.end())
        {
            // One unknown move discards the whole path rather than leaving a gap; Compute turns a
            // path of zero length into kStatusNoPath.
            mPath.Clear();
            return;
        }
        mPath.AppendCurve(move->second.mEnd.mPosition, move->second.mCurve, move->second.mDirection);
    }
}

// Deletes the nodes through the map, which owns them. mStartNode is only reset, not deleted
// separately, and a second call finds nothing to do.
void ERouterLocalSearch::ReleaseGraph()
{
    if (mStartNode == nullptr && mNodes.empty())
        return;
    for (auto& entry : mNodes)
    {
        delete entry.second;
        entry.second = nullptr;
    }
    mNodes.clear();
    mStartNode = nullptr;
}
