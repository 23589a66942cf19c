// The move action: set-ups, the route built on the first tick, starting and
// stopping the unit, the per-tick step with off-screen catch-up, the turn
// indicator and the drive-through effect, Stop and the published route.

#include "game/actions/EActionMove.h"

#include "game/actions/ActionSettings.h"
#include "game/actions/DriveThroughEffect.h"
#include "game/actions/EActionFindPath.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/map/EPath.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouterCurve.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFGetawayCar.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLMath.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>

namespace
{

// The speed of objects that are neither persons nor vehicles.
constexpr float kDefaultSpeed = 5.0f;
// The turn indicator: a turn of 45 degrees within 1500 ahead switches it on
// until 500 past the point.
constexpr float kIndicatorLookAhead = 1500.0f;
constexpr float kIndicatorTurn = 0.7853982f;
constexpr float kIndicatorHold = 500.0f;

// Decides whether this machine publishes the route and its distance on the owner. Begin, Update
// and Stop all ask it, so a change here affects all three. Without a running game the answer is
// false.
bool HostsNetworkGame()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && IsHostGameType(game->GetGameType());
}

// Kinematic, or not held by the physics simulation.
bool MovesFreely(const EGenericObject& object)
{
    return object.mKinematic || !object.IsPhysicsDriven();
}

// Degrees folded into [-180, 180].
float FoldDegrees(float degrees)
{
    // Corrects by one turn only, so the input has to lie within -540 to 540. A route turning from
    // a heading of 170 to -170 gives -340 and becomes 20.
    if (degrees > 180.0f)
        degrees -= 360.0f;
    else if (degrees < -180.0f)
        degrees += 360.0f;
    return degrees;
}

// Radians folded into (-pi, pi].
float FoldRadians(float radians)
{
    while (radians > kBLPi)
        radians -= kBLTwoPi;
    // The test includes -pi itself, so a half turn has a single form: -pi becomes pi, which
    // UpdateIndicator then takes as a positive turn.
    while (radians <= -kBLPi)
        radians += kBLTwoPi;
    return radians;
}

// Helicopters and the flying animals move at a free height.
bool MovesAtFreeHeight(EGenericObject& owner)
{
    if (const EVehicle* vehicle = EActor::AsVehicle(&owner))
        return vehicle->IsHelicopter();
    const EPerson* person = EActor::AsPerson(&owner);
    // The role is fetched separately and may be null; an animal without one counts as bound to the
    // ground.
    return person != nullptr && person->IsAnimal() && person->GetRole() != nullptr &&
           person->GetRole()->IsFlyingAnimalBehaviour();
}

} // namespace

EActionMove::EActionMove() = default;

EActionMove::~EActionMove()
{
    if (mEffect != nullptr)
    {
        mEffect->Pause();
        ParticleManager* particles = ParticleManager::GetInstance();
        if (particles != nullptr && particles->IsLive(mEffect))
            particles->DestroyEffect(mEffect);
        mEffect = nullptr;
    }
    mPath.Free();
}

// ---- Set-ups ----

int32_t EActionMove::ResolveCollisionMode(int32_t mode) const
{
    // anything but the three known modes counts as unset
    if ((mode >= 0 && mode <= 2) || mOwner == nullptr)
        return mode;
    if (mOwner->GetType() == kActorVehicle)
        return 1;
    if (mOwner->GetType() == kActorPerson)
        return 2;
    // Mode 0 switches off both the collision block in Update and the terrain factor in
    // GetTargetSpeed.
    return 0;
}

bool EActionMove::InitToPoint(EGenericObject* owner, float x, float y, float z, int32_t collisionMode,
                              int32_t stopWhenBlocked)
{
    return InitCommon(owner, kit::Vector(x, y, z, 1.0f), collisionMode, stopWhenBlocked);
}

bool EActionMove::InitCommon(EGenericObject* owner, const kit::Vector& point, int32_t collisionMode,
                             int32_t stopWhenBlocked)
{
    // Runs before any field is written, so a refused set-up leaves the move's state as it was.
    // ResolveCollisionMode further down also depends on it, since it reads mOwner.
    if (owner == nullptr || !EAction::Init(owner))
        return false;
    // The route starts where the owner stands at the first Update, not where it stands now, so
    // nothing is built here.
    mNeedsBegin = true;
    mStopWhenBlocked = stopWhenBlocked;
    // An id below 0 makes Begin build the straight line and keeps Update from looking at the
    // owner's path pause.
    mPathId = -1;
    mPath.Clear();
    mForward = true;
    mTargetPoint = point;
    mSpeed = 0.0f;
    mTravelled = 0.0f;
    mWaitTime = 0.0f;
    mSkippedFrames = 0;
    mWaiting = false;
    mCollisionMode = ResolveCollisionMode(collisionMode);
    // Stays set for the whole action, also while the unit waits. Stop clears it, StopMovement does
    // not.
    owner->mMovementMarkers[1] = 1;
    mIndicator = 0;
    mIndicatorEnd = 0.0f;
    return true;
}

bool EActionMove::InitToPath(EGenericObject* owner, EPath* path, bool forward)
{
    if (owner == nullptr || path == nullptr || !EAction::Init(owner))
        return false;
    mNeedsBegin = true;
    mStopWhenBlocked = 0;
    // Keeps the id and not the pointer: Begin looks the path up again and so notices when it has
    // gone in the meantime.
    mPathId = path->GetId();
    mPath.Clear();
    mCollisionMode = ResolveCollisionMode(path->mCollisionMode);
    mForward = forward;
    // the end of the lane the owner will use
    const EPolygon* lane = path->GetLaneForDirection(forward);
    // Without a usable lane the old target point stays. That only affects what GetOrderTarget and
    // GetInfo report, because on a map path Begin takes the route from the path itself.
    if (lane != nullptr && lane->GetPointCount() > 0)
    {
        if (const EPolygonPoint* end = lane->GetPoint(lane->GetPointCount() - 1))
            mTargetPoint = end->GetPosition();
    }
    mSpeed = 0.0f;
    mTravelled = 0.0f;
    mWaitTime = 0.0f;
    mSkippedFrames = 0;
    mWaiting = false;
    owner->mMovementMarkers[1] = 1;
    mIndicator = 0;
    mIndicatorEnd = 0.0f;
    return true;
}

bool EActionMove::InitOrderLeg(EGenericObject* owner, const EOrderLeg& leg)
{
    if (leg.mForm == EOrderLeg::kObject)
        return false;
    // Any value other than 0 is turned into 1, because Update tests mStopWhenBlocked for exactly
    // 1.
    return InitToPoint(owner, leg.mPoint.x, leg.mPoint.y, leg.mPoint.z, -1, leg.mArgs[1] != 0 ? 1 : 0);
}

bool EActionMove::GetOrderTarget(kit::Vector& target) const
{
    target = kit::Vector(mTargetPoint.x, mTargetPoint.y, mTargetPoint.z, 1.0f);
    return true;
}

// ---- Speeds ----

float EActionMove::GetMaxSpeed() const
{
    if (mOwner == nullptr)
        return 0.0f;
    // Asks the owner's current path, not this action's mPathId, so a straight move also runs at
    // the path speed while the owner has a map path. It has to come before the vehicle and person
    // speeds to take precedence.
    if (mOwner->mCurrentPath != nullptr)
        return mOwner->mPathSpeed;
    if (const EVehicle* vehicle = EActor::AsVehicle(mOwner))
        return vehicle->GetMaxSpeed();
    if (mOwner->GetType() == kActorPerson)
        return mOwner->GetMoveSpeed();
    return kDefaultSpeed;
}

float EActionMove::GetTargetSpeed(bool withTerrain) const
{
    float speed = GetMaxSpeed();
    const bool unit =
        mOwner != nullptr && (mOwner->GetType() == kActorPerson || mOwner->GetType() == kActorVehicle);
    if (withTerrain && unit && mCollisionMode != 0)
    {
        const ERouteFinder* router = ERouteFinder::GetInstance();
        const float factor =
            router != nullptr ? router->GetSpeedFactorFor(mOwner, mOwner->GetPosition()) : 1.0f;
        // A factor of 0 or less is ignored and so cannot bring the unit to a halt. A maximum speed
        // of 10 with factor 0.6 gives 6, with factor 0 it stays 10.
        if (factor > 0.0f)
            speed *= factor;
    }
    return speed;
}

// ---- Begin, start and stop ----

bool EActionMove::Begin()
{
    // Cleared before anything can fail, so the route is built once per set-up.
    mNeedsBegin = false;
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    // PlaceAt and Update take the height from the route only under free placement, so this has to
    // be set before the first step.
    if (MovesAtFreeHeight(*mOwner))
        mOwner->SetPlacement(EGenericObject::kPlacementFree);
    if (vehicle != nullptr && vehicle->GetFunctionType() == EVFGetawayCar::kFunctionType)
        mRamming = true;

    const kit::Vector position = mOwner->GetPosition();
    mPath.Clear();
    if (mPathId < 0)
    {
        // one straight curve from the owner to the target
        const kit::Vector target(mTargetPoint.x, mTargetPoint.y, mTargetPoint.z, 1.0f);
        // Points from the target back to the owner, against the direction of travel, and is flat
        // because z is 0. From (0, 0) to (100, 0) it is (-100, 0).
        const kit::Vector back(position.x - target.x, position.y - target.y, 0.0f, 1.0f);
        mPath.SetType(ERouterPath::kTypeCurve);
        mPath.AppendPoint(position, HeadingFromVector(back), 0);
        // Halfway between both ends, so the three points given to SetLine lie on one straight
        // line: (0, 0, 0) and (100, 40, 0) give (50, 20, 0).
        const kit::Vector middle((position.x + target.x) * 0.5f, (position.y + target.y) * 0.5f,
                                 (position.z + target.z) * 0.5f, 1.0f);
        ERouterCurve line;
        line.SetLine(position, middle, target);
        mPath.AppendCurve(target, line, 1);
    }
    else
    {
        const EScene* scene = EScene::GetInstance();
        const EPath* path = scene != nullptr ? scene->GetPath(mPathId) : nullptr;
        // a path that is gone, or that yields no route, ends the move where
        // the owner stands
        if (path == nullptr || !path->BuildRouteFromPosition(mPath, position, mForward) ||
            mPath.GetNodeCount() == 0)
        {
            mPath.Clear();
            // Update turns this into done, not failed. StartMovement has not run yet, so the owner
            // is neither made kinematic nor path-locked.
            return false;
        }
        // Read again because the path's mode may have changed since the set-up.
        mCollisionMode = ResolveCollisionMode(path->mCollisionMode);
    }

    if (HostsNetworkGame())
    {
        if (ERouterPath* published = mOwner->GetRouterPath())
            *published = mPath;
        // 0 goes with a freshly published route; Stop sets -1 when it clears that route.
        mOwner->mRouteDistanceServer = 0.0f;
    }

    mSpeed = 0.0f;
    mTravelled = 0.0f;
    mSkippedFrames = 0;
    StartMovement();
    if (vehicle != nullptr)
        vehicle->PlaySiren(0.0f);
    return true;
}

// Runs from Begin and again when a wait ends. It undoes what StopMovement did, so kinematic state
// and path lock have to be changed in both methods together.
void EActionMove::StartMovement()
{
    if (mOwner == nullptr)
        return;
    mOwner->SetKinematic(true);
    mOwner->mReversing = false;
    mOwner->SetPathLock();
    if (EVehicle* vehicle = EActor::AsVehicle(mOwner))
    {
        vehicle->SetHeadlights(false);
        if (vehicle->IsHelicopter())
            vehicle->PlayAnimation(BLString("fly"), 1, 0, 0);
    }
    else if (EPerson* person = EActor::AsPerson(mOwner))
    {
        person->UpdateMoveAnimation(false, false);
    }
}

void EActionMove::StopMovement()
{
    // For a physics-driven owner a second call ends here, since the first one took the kinematic
    // state away. Stop can therefore follow a halt made in Update without placing the owner again.
    if (mOwner == nullptr || !MovesFreely(*mOwner))
        return;
    mOwner->SetKinematic(false);
    mOwner->mReversing = false;
    const kit::Vector position = mOwner->GetPosition();
    const kit::Matrix3 rotation = mOwner->GetRotation();
    // Writes the owner's own position and rotation back, so it does not move. The last step may
    // have been a catch-up through SetTransformRaw, and this gives it a proper placement.
    mOwner->SetTransformAndPlace(position, rotation);
    mSpeed = 0.0f;
    mOwner->mReplicatedSpeed = 0.0f;
    mOwner->ClearPathLock();
    if (EPerson* person = EActor::AsPerson(mOwner))
    {
        person->PlayIdleAnimation();
    }
    else if (EVehicle* vehicle = EActor::AsVehicle(mOwner))
    {
        if (mIndicator != 0)
        {
            mIndicator = 0;
            vehicle->SetIndicatorLights(0);
        }
    }
}

void EActionMove::Stop(bool aborted)
{
    (void)aborted;
    if (mOwner == nullptr)
        return;
    StopMovement();
    // Update switches the headlights on when it halts a blocked vehicle, and StopMovement may
    // return early, so they are switched off here in either case.
    if (EVehicle* vehicle = EActor::AsVehicle(mOwner))
        vehicle->SetHeadlights(false);
    mOwner->mMovementMarkers[1] = 0;
    if (HostsNetworkGame())
    {
        if (ERouterPath* published = mOwner->GetRouterPath())
            published->Clear();
        mOwner->mRouteDistanceServer = -1.0f;
    }
}

void EActionMove::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFloat(0, mTargetPoint.x);
    info->SetFloat(1, mTargetPoint.y);
    info->SetFloat(2, GetMaxSpeed());
    info->SetFloat(3, mTargetPoint.z);
}

// ---- The step ----

float EActionMove::LookAheadFactor() const
{
    return EActor::AsPerson(mOwner) != nullptr ? 5.0f : 3.3333333f;
}

void EActionMove::PlaceAt(float distance, kit::Vector& position, kit::Matrix3& rotation, float& heading) const
{
    mPath.GetPlacementAtDistance(distance, position, heading);
    position.w = 1.0f;
    // Only free placement uses the route's height; any other owner keeps its present z before its
    // own placement rule is applied.
    if (mOwner->GetPlacement() != EGenericObject::kPlacementFree)
        position.z = mOwner->GetPosition().z;
    MakeRotationZ(heading, rotation);
    mOwner->PlaceCustom(position, rotation);
}

int32_t EActionMove::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    if (mNeedsBegin && !Begin())
        return kActionDone;

    // a map path paused for the owner holds it where it is
    if (mPathId >= 0 && mOwner->mPathPaused)
    {
        // A waiting unit has already been stopped. The return below also comes before the skip
        // counter, so paused ticks are not made up later.
        if (!mWaiting)
            StopMovement();
        if (mEffect != nullptr)
            mEffect->Pause();
        return kActionRunning;
    }

    // off screen two ticks are skipped and made up in the third
    if (!mOwner->IsInView(false) && mSkippedFrames < kMaxSkippedFrames)
    {
        // The view is tested anew each tick, so a unit that comes into view after one skipped tick
        // makes up two ticks at once.
        ++mSkippedFrames;
        return kActionRunning;
    }
    // Taken before the counter is reset, because the choice of the transform call at the end needs
    // it.
    const bool catchUp = mSkippedFrames > 0;

    // A waiting vehicle picks up speed from rest. The distance worked out below then only serves
    // the collision test, as mTravelled is left alone until the step is made.
    if (mWaiting)
        mSpeed = 0.0f;
    const float maxSpeed = GetMaxSpeed();
    const float target = GetTargetSpeed(true);
    const float dt = TickSeconds();
    const float perTick = 1000.0f / TicksPerSecond();
    const float acceleration = maxSpeed * k7_rf_acf.GetFloat();
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    // Persons, and everything in a network game, take the target speed at once. Slowing down is
    // immediate for all owners.
    const bool accelerates = vehicle != nullptr && !InNetworkGame();
    float advance = 0.0f;
    for (int32_t i = 0; i <= mSkippedFrames; ++i)
    {
        if (target > mSpeed && accelerates)
            mSpeed = std::min(mSpeed + acceleration, target);
        else
            mSpeed = target;
        // With 25 ticks per second, a tick time of 0.04 and speed 5, one pass adds 40 x 5 x 0.04 =
        // 8 units, and three passes add 24.
        advance += perTick * mSpeed * dt;
    }
    mSkippedFrames = 0;

    const float reached = mPath.GetLookAheadLimit(mTravelled, advance);
    kit::Vector position;
    kit::Matrix3 rotation;
    float heading = 0.0f;
    PlaceAt(reached, position, rotation, heading);

    if (vehicle != nullptr)
    {
        const float next = mSpeed < target ? std::min(mSpeed + acceleration, target) : mSpeed;
        const float ahead = mPath.GetLookAheadLimit(mTravelled, advance + perTick * next * dt);
        const float aheadHeading = mPath.GetDirectionAtDistance(ahead);
        // The route's change of direction between this step's end and one tick further on; a
        // straight stretch gives 0.
        mOwner->mSteerAngle = FoldDegrees((aheadHeading - heading) * kit::kRadToDeg);
        UpdateIndicator(reached);
        // Comes after UpdateIndicator, which moves the end on while a turn still lies ahead, so
        // the light does not go out before the bend.
        if (reached > mIndicatorEnd && mIndicator != 0)
        {
            mIndicator = 0;
            vehicle->SetIndicatorLights(0);
        }
    }

    int32_t result = kActionRunning;
    if (mCollisionMode != 0)
    {
        int32_t answer = 0;
        int32_t bits = CheckCollision(position, rotation, 0, answer);
        // The look-ahead runs only when the next placement itself is free; otherwise the answer
        // already received stands.
        if (bits == 0)
        {
            // At maximum speed 5 with 25 ticks per second and a tick time of 0.04, a tick covers 8
            // units, so a person's samples lie 40 apart. The maximum speed is used, so a unit that
            // is still accelerating looks just as far.
            const float reach = maxSpeed * perTick * dt * LookAheadFactor();
            const int32_t steps = k7_rf_stepsinadvance_move.GetInt();
            float at = mTravelled;
            // Ends at the first sample that touches something. Step 0 was the placement of this
            // tick, so the numbers count outwards from the owner.
            for (int32_t step = 1; step <= steps && bits == 0; ++step)
            {
                const float next = mPath.GetLookAheadLimit(at, reach);
                kit::Vector aheadPosition;
                kit::Matrix3 aheadRotation;
                float aheadHeading = 0.0f;
                mPath.GetPlacementAtDistance(next, aheadPosition, aheadHeading);
                aheadPosition.w = 1.0f;
                MakeRotationZ(aheadHeading, aheadRotation);
                mOwner->PlaceCustom(aheadPosition, aheadRotation);
                bits |= CheckCollision(aheadPosition, aheadRotation, step, answer);
                at = next;
            }
        }

        if (bits != 0)
        {
            // Takes precedence over the mission's answer and ends as done. Outside the map bounds
            // the unit does not stop here and the answer decides.
            if (mStopWhenBlocked == 1 && mOwner->IsInsideMapBounds())
            {
                StopMovement();
                if (vehicle != nullptr)
                    vehicle->SetHeadlights(true);
                return kActionDone;
            }
            // 0 leaves the decision to OnBlocked, 2 and 4 halt at once as done or failed, 3 and 5
            // still make this step and then end as done or failed. Any other answer drives on.
            switch (answer)
            {
            case 0:
                return OnBlocked(bits);
            case 2:
            case 4:
                StopMovement();
                if (vehicle != nullptr)
                    vehicle->SetHeadlights(true);
                return answer == 2 ? kActionDone : kActionFailed;
            case 3:
                result = kActionDone;
                break;
            case 5:
                result = kActionFailed;
                break;
            default:
                result = kActionRunning;
                break;
            }
        }
        else if (mWaiting)
        {
            // Counts only ticks in which nothing was touched. With a tick time of 0.04 the delay
            // of 0.6 takes about 15 of them.
            mWaitTime += dt;
            if (mWaitTime >= kResumeDelay)
            {
                if (HostsNetworkGame())
                    mOwner->mRouteDistanceServer = mTravelled;
                mWaiting = false;
                StartMovement();
            }
            // Also returns in the tick that ends the wait, so the first step follows in the next
            // Update.
            return kActionRunning;
        }
    }

    // the step itself
    if (mOwner->GetPlacement() == EGenericObject::kPlacementFree)
        mOwner->SetHeightOffset(position.z);
    if (catchUp)
        mOwner->SetTransformRaw(position, rotation);
    else
        mOwner->MoveTo(position, rotation, false);
    mOwner->mReplicatedSpeed = mSpeed;
    UpdateDriveThroughEffect(position);
    // Written only once the step is made. The returns above leave it unchanged, so a blocked unit
    // tries again from the same route distance.
    mTravelled = reached;
    // Reaching the end counts as done even when the mission's answer had set the result to failed.
    if (reached >= mPath.GetLength())
        return kActionDone;
    return result;
}

// ---- Indicator and drive-through effect ----

void EActionMove::UpdateIndicator(float distance)
{
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    if (vehicle == nullptr || mPath.GetNodeCount() == 0)
        return;
    const float now = mPath.GetDirectionAtDistance(distance);
    const float later = mPath.GetDirectionAtDistance(distance + kIndicatorLookAhead);
    // Only the directions at the two points are compared, so a bend that swings back within the
    // look-ahead does not switch the light on.
    if (AngleDifference(now, later) <= kIndicatorTurn)
        return;
    mIndicatorEnd = distance + kIndicatorHold;
    // Folding keeps the side right across the pi border: from 3.0 to -2.4 the raw difference is
    // -5.4, folded about 0.88, which gives side 1 and not 2.
    const int32_t side = FoldRadians(later - now) < 0.0f ? 2 : 1;
    if (side != mIndicator)
    {
        mIndicator = side;
        vehicle->SetIndicatorLights(side);
    }
}

void EActionMove::UpdateDriveThroughEffect(const kit::Vector& point)
{
    if (EActor::AsVehicle(mOwner) == nullptr)
        return;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    SceneGrid& grid = scene->GetGrid();
    // Off the area the effect is only paused and the pointer kept; the destructor is what has it
    // destroyed.
    if ((grid.GetCornerFlags(point.x, point.y) & drivethrough::kCell) == 0 || mWaiting || mOwner->mPathPaused)
    {
        if (mEffect != nullptr)
            mEffect->Pause();
        return;
    }
    drivethrough::Update(*this, grid, mEffect, mEffectName, point, true);
}
