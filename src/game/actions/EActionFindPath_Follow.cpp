// The find-path action's route following: one step per tick along the
// single route (ProcessNormal) or the three-piece street route
// (ProcessStreet), with speed, braking, placement, steering, the checks
// ahead, the tether, the followed object of approach kinds 24 and 25, the
// turn indicator and the drive-through effect.

#include "game/actions/ActionSettings.h"
#include "game/actions/DriveThroughEffect.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/EPlayerInfo.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteTarget.h"
#include "game/router/RouterSettings.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLMath.h"
#include "platform/kit/KitEntity.h"
#include "render/CoreTime.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>

namespace
{

// Within this remaining length a braking unit slows down.
constexpr float kBrakeLength = 200.0f;
// A unit standing this close in heading to the goal's arrival heading
// faces it already.
constexpr float kHeadingMatch = 0.17453293f;
// Route flags: bit 0 marks forward travel, bit 1 reversing.
constexpr int32_t kMoveForward = 1;
constexpr int32_t kMoveReverse = 2;
// Approach kinds that follow an object.
constexpr int32_t kApproachFollow = 24;
// Unlike the plain follower, this kind also makes the person it pursues stand still once the gap
// falls below mHoldGap.
constexpr int32_t kApproachChase = 25;
// A followed object that moved this far from where the route was planned
// to is planned for again.
constexpr float kReplanDistance = 250.0f;
// The seconds a linked person waits when it caught up, and a chased
// person is held.
constexpr float kLinkedWait = 2.0f;
constexpr float kHoldWait = 10.0f;
// The vehicle function types of the drones, which roll into their turns.
constexpr int32_t kPoliceDrone = 303;
constexpr int32_t kFireDrone = 411;
// Degrees of roll at maximum speed. The roll grows with the speed, so a drone at half its maximum
// is drawn at 15 degrees.
constexpr float kDroneRoll = 30.0f;
// The turn indicator: a turn of 45 degrees within 1500 ahead switches it on
// until 500 past the point.
constexpr float kIndicatorLookAhead = 1500.0f;
// In radians, as the path directions it is compared with.
constexpr float kIndicatorTurn = 0.7853982f;
constexpr float kIndicatorHold = 500.0f;
// Hints about an unreachable fire come at most once in this many seconds,
// for all units together.
constexpr float kHintInterval = 10.0f;
constexpr const char* kUnreachableHint = "HINT_FIRE_NOT_REACHABLE";
// The squad's role type: a chased squad person is never held.
constexpr int32_t kRoleSquad = 2;

// The time of the last unreachable-fire hint, shared by all units.
float g_LastHintTime = 0.0f;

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

// The w component takes no part, but the height does: two points above each other are not at the
// same place.
float Distance3D(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

kit::Matrix3 TurnAboutVertical(float heading)
{
    kit::Matrix3 rotation;
    MakeRotationZ(heading, rotation);
    return rotation;
}

// Degrees folded into [-180, 180].
float FoldDegrees(float degrees)
{
    // Corrects by one full turn at most, which suits the difference of two headings that each lie
    // within half a turn of zero: 170 to -170 degrees gives -340 and becomes 20.
    if (degrees > 180.0f)
        degrees -= 360.0f;
    else if (degrees < -180.0f)
        degrees += 360.0f;
    return degrees;
}

// Radians folded into (-pi, pi].
float FoldRadians(float radians)
{
    // Loops, so several turns too many are also folded. One and a half pi becomes minus half a pi,
    // and exactly -pi becomes +pi because the lower end is excluded.
    while (radians > kBLPi)
        radians -= kBLTwoPi;
    while (radians <= -kBLPi)
        radians += kBLTwoPi;
    return radians;
}

bool IsDrone(const EVehicle* vehicle)
{
    if (vehicle == nullptr)
        return false;
    const int32_t type = vehicle->GetFunctionType();
    return type == kPoliceDrone || type == kFireDrone;
}

// A person linked to another person (its linked-person identifier names
// one).
bool IsLinkedPerson(const EGenericObject& object)
{
    // The cast is there because the lookup wants a mutable actor; nothing is changed through it.
    // Identifiers of 0 and below mean no link.
    if (EActor::AsPerson(const_cast<EGenericObject*>(&object)) == nullptr || object.mLinkedPersonId <= 0)
        return false;
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && EActor::AsPerson(scene->GetActor(object.mLinkedPersonId)) != nullptr;
}

EOpenHouse* HouseOf(EActor* actor)
{
    // Null stands both for a person outside and for an actor that is no person, so comparing two
    // results treats both as standing outdoors.
    const EPerson* person = EActor::AsPerson(actor);
    return person != nullptr ? person->GetHouse() : nullptr;
}

} // namespace

EActionFindPath::FollowHooks& EActionFindPath::GetFollowHooks()
{
    // One set of hooks serves all units. It is built on the first call, so code that registers a
    // hook during start-up does not depend on the order of static initialisation.
    static FollowHooks hooks;
    return hooks;
}

float EActionFindPath::GetLastHintTime()
{
    return g_LastHintTime;
}

void EActionFindPath::SetLastHintTime(float time)
{
    g_LastHintTime = time;
}

bool EActionFindPath::IsOutOfReach(const kit::Vector& point) const
{
    const FollowHooks& hooks = GetFollowHooks();
    return hooks.outOfReach && hooks.outOfReach(mOwner, point);
}

// ---- The single route ----

bool EActionFindPath::IsAtGoal() const
{
    // Reads mTarget without a check, so the caller must have ruled out null. With a required
    // heading, the unit must stand nearer than its own radius to the end of the main route and
    // face within ten degrees of the heading there; without one the target decides.
    const kit::Vector& position = mOwner->GetPosition();
    if (mTarget->HasHeading(0))
    {
        kit::Vector end;
        float heading = 0.0f;
        mMainPath.GetPlacementAtDistance(mMainPath.GetLength(), end, heading);
        return mOwner->GetRadius2D() > Distance3D(position, end) &&
               AngleDifference(HeadingFromMatrix(mOwner->GetRotation()), heading) < kHeadingMatch;
    }
    return mTarget->IsReached(mOwner, position, mOwner->GetRotation());
}

// Works out mSpeed for this tick and returns the look-ahead length. The path must be the piece
// that mTravelled counts on, because the braking length is measured from it. The order matters:
// first the reset, then the wanted speed, then braking or acceleration towards it.
float EActionFindPath::UpdateSpeed(const ERouterPath& path, int32_t flags, bool brakes, bool resetToZero,
                                   bool& braking, float& targetSpeed)
{
    const float maxSpeed = GetMaxSpeed();
    // A unit that brakes at its end stops dead when it switches between forward and reverse. A
    // waiting unit is reset too: to zero when it brakes or the caller asks for it, otherwise to
    // full speed so that it walks on without a run-up; the wanted speed below still caps that.
    if ((mBrakeAtEnd && (flags & kMoveForward) != (mLastMoveFlags & kMoveForward)) || mWaiting)
        mSpeed = (mBrakeAtEnd || resetToZero) ? 0.0f : maxSpeed;

    float v = GetTargetSpeed(false, true);
    if ((flags & kMoveReverse) != 0)
        v *= 0.5f;

    // The gain is per tick and is not scaled by the tick time. With a factor of 0.1, a standing
    // unit needs about ten ticks to reach its maximum.
    const float acceleration = maxSpeed * k7_rf_acf.GetFloat();
    const float length = path.GetLength();
    const float remaining = length - mTravelled;
    braking = false;
    if (brakes && mBrakeAtEnd && remaining < kBrakeLength)
    {
        // Routes shorter than the braking length use their own length, so the factor starts at 1
        // there too. With 50 of 200 left it is sqrt(0.25) x 0.95 + 0.05 = 0.525. The 0.05 keeps
        // the unit creeping; without it the speed would fade to nothing near the end.
        const float brakeLength = length < kBrakeLength ? length : kBrakeLength;
        v = (std::sqrt(std::max(remaining, 0.0f) / brakeLength) * 0.95f + 0.05f) * v;
        // Braking sets the speed directly and skips the gradual acceleration.
        mSpeed = v;
        braking = true;
    }
    else if (v > mSpeed)
    {
        mSpeed = std::min(mSpeed + acceleration, v);
    }
    else
    {
        // Slowing down takes effect at once; only speeding up is spread over ticks.
        mSpeed = v;
    }
    targetSpeed = v;

    // the look-ahead reaches as far as the next tick's speed would carry
    const float dt = TickSeconds();
    // Speed 4 with a tick of 0.04 s gives a step of 4 x 50 x 0.04 = 8. At constant speed the
    // look-ahead is 16; while accelerating by 1 per tick it is 8 + 10 = 18.
    const float step = mSpeed * 50.0f * dt;
    if (!braking && mSpeed < v)
        return step + std::min(mSpeed + acceleration, v) * 50.0f * dt;
    return 2.0f * step;
}

void EActionFindPath::PlaceAlong(const ERouterPath& path, float distance, kit::Vector& position,
                                 kit::Matrix3& rotation, float& heading, bool rolls)
{
    path.GetPlacementAtDistance(distance, position, heading);
    // The route supplies x and y only. The owner's present height is the starting value that
    // PlaceCustom then works from.
    position.z = mOwner->GetPosition().z;
    position.w = 1.0f;
    if (rolls)
    {
        const float maxSpeed = GetMaxSpeed();
        // A unit without a maximum speed gets no roll, which avoids a division by zero.
        const float roll = maxSpeed > 0.0f ? mSpeed / maxSpeed * kDroneRoll : 0.0f;
        rotation = kit::EulerToMatrix(heading * kit::kRadToDeg, roll, 0.0f);
    }
    else
    {
        rotation = TurnAboutVertical(heading);
    }
    mOwner->PlaceCustom(position, rotation);
}

// Makes a checked step real. Call it after the obstacle and tether checks; the caller then stores
// the new distance itself.
void EActionFindPath::CommitStep(const kit::Vector& position, const kit::Matrix3& rotation, int32_t flags)
{
    mOwner->MoveTo(position, rotation, false);
    mOwner->mReplicatedSpeed = mSpeed;
    if (HostsNetworkGame() && mOwner->IsCommandable())
    {
        if (EPlayerInfo* player = RunningGame()->GetPlayerSlot(mOwner->GetOwner()))
            player->AddScore(0);
    }
    UpdateDriveThroughEffect(position);
    // MoveTo keeps the step's own direction for the drawn movement; the
    // marker tells the wheels and the obstacle check which way it goes
    mOwner->mReversing = (flags & kMoveReverse) != 0;
    // The next UpdateSpeed compares its flags with these to notice a change of direction. As they
    // are stored with the step, a blocked tick leaves the flags of the last step that was really
    // made.
    mLastMoveFlags = static_cast<uint8_t>(flags);
}

void EActionFindPath::ReportUnreachable()
{
    EMission* mission = RunningMission();
    if (mission == nullptr)
        return;
    const float now = GetCoreTime();
    // The second test covers a clock that runs behind the stored time, which would otherwise mute
    // the hint until it caught up. With the last hint at 100, a call at 105 is silent, one at 111
    // plays, and one at 3 plays at once.
    if (now - g_LastHintTime > kHintInterval || now < g_LastHintTime)
    {
        mission->PlayHint(BLWString(kUnreachableHint));
        g_LastHintTime = now;
    }
}

// One tick on the single route: choose the speed, compute the placement of this step and of the
// look-ahead, check both obstacles and tether, and only then commit. Returning before the commit
// leaves the unit and mTravelled where they were, so a later tick tries from the same distance.
int32_t EActionFindPath::ProcessNormal()
{
    if (mOwner == nullptr)
        return kActionDone;
    if (k7_rf_debug.GetBool())
        mMainPath.DebugDraw(255, 0, 255, false, false, false, true, false);
    // This check also covers IsAtGoal and FollowTargetStep, which use mTarget without testing it.
    if (mMainPath.GetType() == ERouterPath::kTypeEmpty || mTarget == nullptr)
        return kActionDone;

    // Zero distance marks the start of a route. A unit held up before its first step also stands
    // at zero, and mWaiting keeps it from being started anew each tick.
    if (mTravelled == 0.0f && !mWaiting)
    {
        if (IsAtGoal())
            return kActionDone;
        StartMovement();
        if (mBrakeAtEnd)
            mSpeed = 0.0f;
        // Seeded with the flags of the route's start, so that the first UpdateSpeed sees no change
        // of direction.
        mLastMoveFlags = static_cast<uint8_t>(mMainPath.GetMoveFlagsAtDistance(0.0f));
    }

    // a linked person that caught up with its target waits for it
    if (mWaiting && IsLinkedPerson(*mOwner))
    {
        const EScene* scene = EScene::GetInstance();
        EActor* target = scene != nullptr ? scene->GetActor(mTargetId) : nullptr;
        if (target != nullptr && mOwner->GetDistance(target) < mArrivalGap)
        {
            // Returns with mWaiting still set and without a step, so the distance is tested again
            // when this action next runs.
            mOwner->PushAction<EActionWait>(1, kLinkedWait);
            return kActionRunning;
        }
    }

    // Taken at the distance before the step; the same flags set the speed and are later committed
    // with the move.
    const int32_t flags = mMainPath.GetMoveFlagsAtDistance(mTravelled);
    bool braking = false;
    float targetSpeed = 0.0f;
    const float lookAhead = UpdateSpeed(mMainPath, flags, true, false, braking, targetSpeed);
    const float step = mSpeed * 50.0f * TickSeconds();

    const float reached = mMainPath.GetLookAheadLimit(mTravelled, step);
    const float aheadAt = mMainPath.GetLookAheadLimit(mTravelled, lookAhead);
    const bool rolls = IsDrone(EActor::AsVehicle(mOwner));
    kit::Vector position;
    kit::Matrix3 rotation;
    float heading = 0.0f;
    kit::Vector ahead;
    kit::Matrix3 aheadRotation;
    float aheadHeading = 0.0f;
    PlaceAlong(mMainPath, reached, position, rotation, heading, rolls);
    PlaceAlong(mMainPath, aheadAt, ahead, aheadRotation, aheadHeading, rolls);
    // The steering angle is the change of heading between the step and the look-ahead point, in
    // degrees. It is set even when the step is then found blocked.
    mOwner->mSteerAngle = FoldDegrees((aheadHeading - heading) * kit::kRadToDeg);

    const int32_t bits = CheckAhead(mMainPath, mTravelled, position, rotation, true);
    if (bits != 0)
        return HandleBlocked(bits, position, false);

    if (mWaiting)
    {
        // Cleared only once the way is free, and after UpdateSpeed, which needs the flag to
        // restart the speed.
        mWaiting = false;
        StartMovement();
    }

    // a unit on a tether (a hose) goes no further than it reaches
    if ((mSetupFlags & kSetupNoLeash) == 0 && (IsOutOfReach(position) || IsOutOfReach(ahead)))
    {
        kit::Vector drawn = mOwner->GetPosition();
        if (const kit::Entity* entity = mOwner->GetEntity())
            drawn = entity->GetPosition();
        // The drawn entity may be at another place than the owner's own position. If the drawn one
        // is beyond reach, the owner is put on its own position again before the action ends; this
        // tick's step is not taken.
        if (IsOutOfReach(drawn))
            mOwner->SetPosition(mOwner->GetPosition());
        ReportUnreachable();
        return kActionDone;
    }

    CommitStep(position, rotation, flags);
    // Takes the distance that was placed and checked, not the old distance plus the step.
    mTravelled = reached;

    if (mApproachKind == kApproachFollow || mApproachKind == kApproachChase)
    {
        const int32_t result = FollowTargetStep();
        if (result >= 0)
            return result;
    }

    if (mTravelled < mMainPath.GetLength())
        return kActionRunning;
    return EndOfRoute();
}

// Runs after a committed step and decides whether the present route still suits the moving object.
// Changing mState to planning and answering "running" makes a later tick plan afresh; -1 lets the
// caller go on to its end-of-route test.
int32_t EActionFindPath::FollowTargetStep()
{
    EScene* scene = EScene::GetInstance();
    EGenericObject* target = scene != nullptr ? scene->GetGenericObject(mTargetId) : nullptr;
    if (target == nullptr)
        return kActionDone;

    EOpenHouse* ownHouse = HouseOf(mOwner);
    EOpenHouse* targetHouse = HouseOf(target);
    if (ownHouse != targetHouse)
    {
        // Already on the way to the entrance: keep the route, otherwise each step would ask for a
        // new plan.
        if (mViaEntrance)
            return -1;
        // the two are on different sides of a house wall: plan via the
        // entrance
        mViaEntrance = true;
        mState = kStatePlan;
        return kActionRunning;
    }
    if (mViaEntrance)
    {
        // Both are on the same side again, so the detour through the entrance is dropped for a
        // direct route.
        mViaEntrance = false;
        mState = kStatePlan;
        return kActionRunning;
    }

    const float gap = mOwner->GetDistance(target);
    // With the default gaps of 50 and 200, a unit 40 away has arrived, while a chaser 120 away
    // goes on and holds its target below.
    if (gap < mArrivalGap)
    {
        if (!IsLinkedPerson(*mOwner))
            return kActionDone;
        WaitOrReplan(true);
        mOwner->PushAction<EActionWait>(1, kLinkedWait);
        return kActionRunning;
    }
    EPerson* chased = EActor::AsPerson(target);
    if (gap < mHoldGap && mApproachKind == kApproachChase && chased != nullptr &&
        chased->GetRoleType() != kRoleSquad)
    {
        const EAction* head = chased->GetCurrentAction();
        // A person busy with an action that may not be interrupted is left alone.
        if (head == nullptr || head->IsInterruptible())
        {
            chased->PushAction<EActionWait>(4, kHoldWait);
            if (chased->mMovementMarkers[1] == 0)
                chased->PlayIdleAnimation();
        }
    }
    if (HasLeftBounds(*target))
        return kActionDone;
    const kit::Vector* plannedAt = mTarget->GetPosition(0);
    // Compares with the place this route was planned to, not with the last tick, so slow drifting
    // adds up until it passes 250. Height counts as well.
    if (plannedAt != nullptr && Distance3D(target->GetPosition(), *plannedAt) > kReplanDistance)
    {
        mState = kStatePlan;
        return kActionRunning;
    }
    return -1;
}

bool EActionFindPath::HasLeftBounds(const EGenericObject& target) const
{
    // A target held by the physics simulation is not judged. A missing scene or a boundary without
    // points also answers false, so the pursuit is not ended for want of bounds.
    if (!MovesFreely(target))
        return false;
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    const EPolygon& bounds = scene->GetEffectiveBounds();
    const kit::Vector& at = target.GetPosition();
    return bounds.GetPointCount() > 0 && !bounds.IsPointInside(at.x, at.y);
}

// Reaching the end finishes an ordinary order. For the two following kinds it leads to a new plan
// instead, after a house action where the route led to an entrance.
int32_t EActionFindPath::EndOfRoute()
{
    if (mApproachKind != kApproachFollow && mApproachKind != kApproachChase)
        return kActionDone;
    EScene* scene = EScene::GetInstance();
    EGenericObject* target = scene != nullptr ? scene->GetGenericObject(mTargetId) : nullptr;
    if (target == nullptr)
        return kActionDone;

    if (mViaEntrance)
    {
        // a narrow entrance is walked through with the house actions, put
        // in front of this one; at a wide one (the ladder's window) the
        // unit stops
        auto narrow = [](const EOpenHouse* house) { return house->HasNarrowEntrance(); };
        auto pushHouseAction = [this](const char* className, EOpenHouse* house)
        {
            // The push counts as failed when no action comes back, and the callers then end this
            // one.
            return ActionPush::PushByName(*mOwner, 1, className,
                                          [house](EAction& action, EGenericObject* owner)
                                          { return action.InitWithObject(owner, house, 0, 0); }) != nullptr;
        };
        // Leaving comes before entering. If the two are in different houses, this route's end only
        // takes the owner out; entering the target's house is left to the end of a later route,
        // since mViaEntrance stays set here.
        if (EOpenHouse* ownHouse = HouseOf(mOwner))
        {
            if (!narrow(ownHouse) || !pushHouseAction("EActionLeaveHouse", ownHouse))
                return kActionDone;
        }
        else if (EOpenHouse* targetHouse = HouseOf(target))
        {
            if (!narrow(targetHouse) || !pushHouseAction("EActionEnterHouse", targetHouse))
                return kActionDone;
        }
    }
    if (HasLeftBounds(*target))
        return kActionDone;
    mState = kStatePlan;
    return kActionRunning;
}

// ---- The street route ----

ERouterPath& EActionFindPath::PieceAt(int32_t piece)
{
    // Any number other than join or main yields the final route, so callers check the range first.
    switch (piece)
    {
    case kPieceJoin:
        return mJoinPath;
    case kPieceMain:
        return mMainPath;
    default:
        return mFinalPath;
    }
}

// Measures from mTravelled, so the piece passed in must be the current one. It crosses at most one
// boundary per call: what exceeds the next piece as well is not carried into the one after.
void EActionFindPath::AdvanceOnStreet(int32_t piece, float distance, int32_t& outPiece, float& outDistance)
{
    const ERouterPath& current = PieceAt(piece);
    if (piece < kPieceFinal)
    {
        const ERouterPath& next = PieceAt(piece + 1);
        // On a join route of 300 with 290 travelled, a distance of 25 leaves an overflow of 15. If
        // the join node lies at 120 on the main route, the result is looked up from 120 with 15 to
        // go.
        const float overflow = mTravelled + distance - current.GetLength();
        if (next.GetType() != ERouterPath::kTypeEmpty && overflow > 0.0f)
        {
            // the main route is entered where the join route met it
            float start = 0.0f;
            // Without a valid join node the main route is entered at its beginning.
            if (piece + 1 == kPieceMain && mJoinNode >= 0 && mJoinNode < mMainPath.GetNodeCount())
                start = mMainPath.GetNode(mJoinNode).mDistance;
            outPiece = piece + 1;
            outDistance = next.GetLookAheadLimit(start, overflow);
            return;
        }
    }
    outPiece = piece;
    outDistance = current.GetLookAheadLimit(mTravelled, distance);
}

// The street counterpart of ProcessNormal. A step may carry over into the next piece, so piece and
// distance are kept in locals and stored together after the commit; a blocked step changes
// neither.
int32_t EActionFindPath::ProcessStreet()
{
    if (mOwner == nullptr)
        return kActionDone;
    if (k7_rf_debug.GetBool())
    {
        mJoinPath.DebugDraw(255, 0, 128, false, false, false, true, false);
        mMainPath.DebugDraw(255, 0, 255, false, false, false, true, false);
        mFinalPath.DebugDraw(128, 0, 255, false, false, false, true, false);
    }
    if (mSegment < kPieceJoin || mSegment > kPieceFinal)
        return kActionDone;

    if (mSegment == kPieceJoin && mTravelled == 0.0f && !mWaiting)
    {
        // Finds the last piece that holds a route, since its end is the real destination. A unit
        // already within its radius of that point has nothing to drive.
        int32_t last = kPieceJoin;
        if (mFinalPath.GetType() != ERouterPath::kTypeEmpty)
            last = kPieceFinal;
        else if (mMainPath.GetType() != ERouterPath::kTypeEmpty)
            last = kPieceMain;
        const ERouterPath& lastPiece = PieceAt(last);
        const kit::Vector end = lastPiece.GetPositionAtDistance(lastPiece.GetLength());
        if (mOwner->GetRadius2D() > Distance3D(mOwner->GetPosition(), end))
        {
            mState = kStateNoRoute;
            return kActionDone;
        }
        if (mJoinPath.GetType() == ERouterPath::kTypeEmpty)
        {
            // Without a join route the drive begins on the main one. If the last piece found is
            // still the join, all three are empty and there is no route.
            mSegment = kPieceMain;
            if (last == kPieceJoin)
            {
                mState = kStateNoRoute;
                return kActionDone;
            }
        }
        StartMovement();
        if (mBrakeAtEnd)
            mSpeed = 0.0f;
        mLastMoveFlags = static_cast<uint8_t>(mMainPath.GetMoveFlagsAtDistance(0.0f));
    }

    ERouterPath& current = PieceAt(mSegment);
    const int32_t flags = current.GetMoveFlagsAtDistance(mTravelled);
    bool braking = false;
    float targetSpeed = 0.0f;
    // Only the final piece brakes towards its end; slowing at the end of the others would stall
    // traffic between pieces. After waiting, the speed restarts from zero even for units that do
    // not brake.
    const float lookAhead = UpdateSpeed(current, flags, mSegment == kPieceFinal, true, braking, targetSpeed);
    const float step = mSpeed * 50.0f * TickSeconds();

    int32_t piece = mSegment;
    float reached = 0.0f;
    AdvanceOnStreet(mSegment, step, piece, reached);
    int32_t aheadPiece = mSegment;
    float aheadAt = 0.0f;
    AdvanceOnStreet(mSegment, lookAhead, aheadPiece, aheadAt);

    ERouterPath& path = PieceAt(piece);
    // AdvanceOnStreet does not move on to an empty piece, so this is the case where the current
    // piece itself is empty.
    if (path.GetType() == ERouterPath::kTypeEmpty)
    {
        if (piece > kPieceJoin)
            StopMovement(true);
        return kActionDone;
    }

    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    if (vehicle != nullptr)
    {
        // Looked up before the expiry test below, so that a turn just found extends mIndicatorEnd
        // first and the lights do not go out in between.
        if (piece == kPieceMain)
            UpdateIndicator(reached, kPieceMain);
        if (reached > mIndicatorEnd)
        {
            mIndicator = 0;
            vehicle->SetIndicatorLights(0);
        }
    }

    kit::Vector position;
    kit::Matrix3 rotation;
    float heading = 0.0f;
    kit::Vector ahead;
    kit::Matrix3 aheadRotation;
    float aheadHeading = 0.0f;
    PlaceAlong(path, reached, position, rotation, heading, false);
    PlaceAlong(PieceAt(aheadPiece), aheadAt, ahead, aheadRotation, aheadHeading, false);
    mOwner->mSteerAngle = FoldDegrees((aheadHeading - heading) * kit::kRadToDeg);

    // the street is not in the local searches' picture of the obstacles:
    // there everything counts
    const bool stampFilter = piece != kPieceMain;
    const int32_t bits = CheckAhead(path, reached, position, rotation, stampFilter);
    if (bits != 0)
        return HandleBlocked(bits, position, true);

    if (mWaiting)
    {
        mWaiting = false;
        StartMovement();
    }

    CommitStep(position, rotation, flags);
    // Distance and piece belong together: mTravelled has no meaning without the piece it is
    // counted on.
    mSegment = piece;
    mTravelled = reached;

    if (piece == kPieceFinal)
        return reached >= mFinalPath.GetLength() ? kActionDone : kActionRunning;
    // a street route whose final search failed ends at the street's end
    // instead of standing there for ever
    if (piece == kPieceMain && mFinalPath.GetType() == ERouterPath::kTypeEmpty &&
        reached >= mMainPath.GetLength())
    {
        StopMovement(true);
        return kActionDone;
    }
    return kActionRunning;
}

// Compares the direction at the distance with the one 1500 further on. While the turn stays in
// view, each call pushes the switch-off point ahead: found at 1000, it lasts until 1500.
void EActionFindPath::UpdateIndicator(float distance, int32_t piece)
{
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    if (vehicle == nullptr || piece < kPieceJoin || piece > kPieceFinal)
        return;
    const ERouterPath& path = PieceAt(piece);
    const float now = path.GetDirectionAtDistance(distance);
    const float later = path.GetDirectionAtDistance(distance + kIndicatorLookAhead);
    if (AngleDifference(now, later) <= kIndicatorTurn)
        return;
    mIndicatorEnd = distance + kIndicatorHold;
    // The difference is folded first, because directions jump at pi. From 3.0 to -2.2 is -5.2,
    // which folds to about 1.08: a positive turn, side 1.
    const int32_t side = FoldRadians(later - now) < 0.0f ? 2 : 1;
    // The lights are set only when the side changes, not on every tick of the same turn.
    if (side != mIndicator)
    {
        mIndicator = side;
        vehicle->SetIndicatorLights(side);
    }
}

void EActionFindPath::UpdateDriveThroughEffect(const kit::Vector& point)
{
    if (EActor::AsVehicle(mOwner) == nullptr)
        return;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    SceneGrid& grid = scene->GetGrid();
    // The cell's flags are a cheap filter before the real work. Outside marked cells mEffect and
    // mEffectName are left as they are.
    if ((grid.GetCornerFlags(point.x, point.y) & drivethrough::kCell) == 0)
        return;
    drivethrough::Update(*this, grid, mEffect, mEffectName, point, false);
}
