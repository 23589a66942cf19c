// The helicopter's flight along its route, one frame at a time: the speed
// and tilt profiles, the heights above the terrain, and the reactions to
// other aircraft that appeared after the route was planned.

#include "game/actions/ActionSettings.h"
#include "game/actions/EActionFlyTo.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLRandom.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// Below this flight height the height rule governs the speed.
constexpr float kAirborneHeight = 990.0f;
// The speed ramps over the first stretch of a route and near its end.
constexpr float kStartStretch = 400.0f;
constexpr float kApproachStretch = 200.0f;
// The tilt at full speed, in degrees.
constexpr float kFullTilt = 15.0f;
// The ground search's route rises this much per frame up to cruise height.
constexpr float kFallbackRise = 10.0f;
// Collision query flag: flying helicopters and no-flight zones only.
constexpr int32_t kAirTrafficQuery = 0x20;
// Traffic crossing at this angle or more is in the way.
constexpr float kCrossingAngle = 0.25f * kit::kPi;
// Same-way traffic: this share of its speed.
constexpr float kFollowShare = 0.98f;
// Kinds 9 and 400 close this share of their height gap per tenth second.
constexpr float kHeightSmoothing = 0.8f;
// Height gaps and smoothing steps below this count as no change.
constexpr float kHeightEpsilon = 0.001f;

float HorizontalDistance(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The body is at rest: no simulation moves it.
bool IsAtRest(const EGenericObject& object)
{
    return object.IsPhysicsSettled();
}

} // namespace

// The first matching rule wins, so a low flight height hides both route ramps. Each ramp keeps a
// floor of 10 or 20 percent of the limit; without it the step would be zero at the start and the
// helicopter would not move off.
float EActionFlyTo::CurrentSpeed() const
{
    if (InNetworkGame() || IsFixedWingKind())
        return mSpeedLimit;
    if (mPathActorId == -1 && mFlightHeight < kAirborneHeight)
    {
        // Half of cruise height gives 0.1 + 0.9 * 0.25, or 32.5 percent of the limit.
        const float share = mFlightHeight / kCruiseHeight;
        return mSpeedLimit * (0.1f + 0.9f * share * share);
    }
    if (mTravelled < kStartStretch)
        return mSpeedLimit * (0.2f + 0.8f * mTravelled / kStartStretch);
    if (mApproachDistance < kApproachStretch)
        return mSpeedLimit * (0.1f + 0.9f * mApproachDistance / kApproachStretch);
    return mSpeedLimit;
}

// The reference for the tilt. It builds on mMaxSpeed, so a limit lowered for traffic does not show
// in it, and it has no approach ramp, so CurrentSpeed drops against it near the end.
float EActionFlyTo::FullSpeed() const
{
    if (IsFixedWingKind())
        return mMaxSpeed;
    if (mFlightHeight < kAirborneHeight)
    {
        const float share = mFlightHeight / kCruiseHeight;
        return mMaxSpeed * (0.1f + 0.9f * share * share);
    }
    if (mTravelled < kStartStretch && mPathActorId == -1)
        return mMaxSpeed * (0.2f + 0.8f * mTravelled / kStartStretch);
    return mMaxSpeed;
}

int32_t EActionFlyTo::FlightStep()
{
    // A path of type 0 is not flown: only a landing flight that already stands at its target goes
    // on, to the landing check.
    if (mPath.GetType() == 0)
    {
        if (!mLand || mRouteTarget == nullptr)
            return kActionDone;
        const kit::Vector& at = mOwner->GetPosition();
        const kit::Vector* goal = mRouteTarget->GetPosition(0);
        // The target's own height is put in, so the owner's height above it does not count against
        // having arrived.
        const kit::Vector standing(at.x, at.y, goal != nullptr ? goal->z : at.z, 1.0f);
        if (mRouteTarget->IsReached(mOwner, standing, mOwner->GetRotation()))
        {
            mState = kStateLandingCheck;
            return kActionRunning;
        }
        return kActionDone;
    }

    const float frame = FrameTime();
    // A local copy: mFlightHeight changes only once the frame is known to be clear. CurrentSpeed
    // still works with the approach distance of the frame before.
    float height = mFlightHeight;
    const float speed = CurrentSpeed();
    const float step = frame * speed * 50.0f;
    mApproachPoint.z = mOwner->GetPosition().z;
    mApproachDistance = (mOwner->GetPosition() - mApproachPoint).Length();

    const float ahead = mPath.GetLookAheadLimit(mTravelled, 10.0f * step);
    const float next = mPath.GetLookAheadLimit(mTravelled, step);
    kit::Vector position = mPath.GetPositionAtDistance(next);
    kit::Vector aheadPosition = mPath.GetPositionAtDistance(ahead);

    // heights on the route are above the terrain
    if (mLocalFallback)
    {
        // The rise is per frame, not per second, and the test comes first, so the height can end
        // up to just under 10 above cruise height.
        if (height < kCruiseHeight)
            height += kFallbackRise;
        position.z = height;
        aheadPosition.z = height;
    }
    else
    {
        // Taken before the terrain is added, because the speed rules compare mFlightHeight with
        // heights above the ground.
        height = position.z;
    }
    if (mPathActorId == -1)
    {
        // the terrain under the nose
        const kit::Vector facing = mOwner->GetRotation().Column(0);
        const kit::Vector extent = mOwner->GetBoxMax() - mOwner->GetBoxMin();
        // Moves the terrain sample from the centre towards the front: a box of 600 by 400 samples
        // 300 ahead.
        const float half = 0.5f * std::max(extent.x, extent.y);
        EScene* scene = EScene::GetInstance();
        if (scene != nullptr)
        {
            SceneGrid& grid = scene->GetGrid();
            position.z += grid.GetSurfaceHeight(position + facing * half);
            aheadPosition.z += grid.GetSurfaceHeight(aheadPosition + facing * half);
        }
    }
    if (IsFixedWingKind())
    {
        const float current = mOwner->GetHeightOffset();
        for (kit::Vector* point : {&position, &aheadPosition})
        {
            if (std::fabs(point->z - current) <= kHeightEpsilon)
                continue;
            // The power is the share of the gap that remains. A frame of 0.1 s leaves 0.8, so a
            // gap of 50 shrinks to 40; two frames of 0.05 s leave the same, which keeps the climb
            // independent of the frame rate.
            const float smoothed =
                current + (1.0f - std::pow(kHeightSmoothing, frame * 10.0f)) * (point->z - current);
            point->z = std::fabs(smoothed - current) >= kHeightEpsilon ? smoothed : current;
        }
    }

    float pitch = 0.0f;
    if (!IsFixedWingKind())
    {
        const float full = FullSpeed();
        float share = 0.0f;
        // On the approach the tilt follows the real speed: at 55 percent of full speed it is 8.25
        // degrees. Elsewhere it follows the height and start ramps only, so slowing for traffic
        // does not level the helicopter.
        if (mApproachDistance < kApproachStretch)
            share = full > 0.0f ? speed / full : 0.0f;
        else
            share = mMaxSpeed > 0.0f ? full / mMaxSpeed : 0.0f;
        pitch = kFullTilt * share;
    }
    const kit::Matrix3 rotation =
        kit::EulerToMatrix(mPath.GetDirectionAtDistance(next) * kit::kRadToDeg, pitch, 0.0f);
    const kit::Matrix3 aheadRotation =
        kit::EulerToMatrix(mPath.GetDirectionAtDistance(ahead) * kit::kRadToDeg, pitch, 0.0f);

    int32_t flags = 0;
    if (mPathActorId == -1 && !IsFixedWingKind())
    {
        // the look-ahead first: it may give the speed limit back
        flags = TrafficCheck(aheadPosition, aheadRotation, true);
        // This call can lower the speed limit again; the step of this frame is already fixed, so
        // that acts from the next frame.
        flags |= TrafficCheck(position, rotation, false);
    }

    // A flagged frame returns before Pose and before mTravelled is updated, so this step along the
    // route is not taken.
    if (flags != 0)
    {
        if (!mWaiting && mRouteTarget != nullptr && mRouteTarget->GetPosition(0) != nullptr &&
            HorizontalDistance(mOwner->GetPosition(), *mRouteTarget->GetPosition(0)) <
                2.0f * mOwner->GetRadius2D())
        {
            EndFlight(true, true);
            return kActionDone;
        }
        // The strongest reaction wins: an obstacle that stays (2) forces a new route, even when a
        // vehicle that may move on (4) or moving traffic (1) is flagged too.
        if ((flags & 2) != 0)
        {
            EndFlight(true, true);
            StartSearch();
        }
        else if ((flags & 4) != 0)
        {
            HoverWait(true, false);
        }
        else if (!mWaiting || mOwner->mKinematic || !IsAtRest(*mOwner))
        {
            // Moving traffic only: the first call starts the wait, later ones run its timer only
            // while the owner is kinematic or not at rest.
            HoverWait(false, true);
        }
        return kActionRunning;
    }

    if (mWaiting)
    {
        mWaiting = false;
        Resume();
    }
    mFlightHeight = height;
    Pose(position, rotation);
    mOwner->mReplicatedSpeed = speed;
    mTravelled = next;
    const float length = mPath.GetLength();
    // An empty path counts as flown, which also avoids the division by zero.
    if (length <= 0.0f || next / length >= 1.0f)
    {
        if (!mLand)
        {
            EndFlight(true, true);
            return kActionDone;
        }
        mState = kStateLandingCheck;
    }
    return kActionRunning;
}

// Returns the reaction bits and changes mSpeedLimit on the way. Only a look-ahead query without
// hits gives the limit back; hits that are all skipped below leave it as it is.
int32_t EActionFlyTo::TrafficCheck(const kit::Vector& position, const kit::Matrix3& rotation, bool lookAhead)
{
    std::vector<ECollisionObject*> hits;
    const ERouteFinder* router = ERouteFinder::GetInstance();
    if (router == nullptr ||
        !router->FindCollisions(mOwner, position, rotation, hits, kAirTrafficQuery, k7_rf_hsd.GetFloat()) ||
        hits.empty())
    {
        if (lookAhead)
            mSpeedLimit = mMaxSpeed;
        return 0;
    }
    const float heading = HeadingFromMatrix(rotation);
    int32_t flags = 0;
    for (const ECollisionObject* volume : hits)
    {
        // the search already knew volumes made before it started
        if (volume == nullptr || static_cast<int64_t>(volume->GetStamp()) < static_cast<int64_t>(mSearchTick))
            continue;
        EActor* actor = volume->GetOwner();
        if (actor == nullptr || actor == mOwner)
            continue;
        if (EVehicle* vehicle = EActor::AsVehicle(actor))
        {
            if (vehicle->mKinematic || !IsAtRest(*vehicle))
            {
                if (AngleDifference(heading, HeadingFromMatrix(vehicle->GetRotation())) >= kCrossingAngle)
                {
                    flags |= 1;
                    continue;
                }
                const float theirs =
                    vehicle->mCurrentPath != nullptr ? vehicle->GetMoveSpeed() : vehicle->mReplicatedSpeed;
                // Behind traffic at speed 10 the limit becomes 9.8. That is no longer above 10, so
                // repeated checks do not shrink it further.
                if (mSpeedLimit > theirs)
                    mSpeedLimit = theirs * kFollowShare;
                // Same-way traffic ten steps ahead only slows the flight; at the very next
                // position it also stops it.
                if (!lookAhead)
                    flags |= 1;
            }
            else
            {
                // A resting vehicle that is on a route may clear the way, so it is worth a wait;
                // one without a route has to be flown around.
                const bool onRoute = vehicle->IsCurrentAction("EActionFindPath") || vehicle->mOnRoute;
                flags |= onRoute ? 4 : 2;
            }
            continue;
        }
        if (actor->GetType() != kActorVirtualObject)
            flags |= 2;
    }
    return flags;
}

bool EActionFlyTo::HoverWait(bool level, bool release)
{
    if (!mWaiting)
    {
        EndFlight(level, release);
        mWaiting = true;
        mWaitTime = 0.0f;
        return true;
    }
    mWaitTime += FrameTime();
    // The bound is drawn again on each call and is at most 1.5 s, so a longer wait ends in a new
    // search whatever the draw.
    if (mWaitTime > static_cast<float>(BLRand() % 4) * 0.5f)
    {
        StartSearch();
        mWaiting = false;
    }
    return true;
}

void EActionFlyTo::Resume()
{
    mOwner->SetKinematic(true);
    mOwner->mReversing = false;
}
