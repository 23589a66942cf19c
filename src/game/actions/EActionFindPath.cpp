// The find-path action: set-ups, route requests, the per-tick state machine,
// starting and stopping the unit, Stop and the published route.

#include "game/actions/EActionFindPath.h"

#include "game/actions/ActionSettings.h"
#include "game/actions/EActionList.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/map/EPath.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/RouterGeometry.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace
{

#if !defined(VX_SANITIZERS)
// Blocks of find-path actions that ended. Never destroyed: actions may end
// while static objects go at exit.
constexpr size_t kKeptBlocks = 512;
// The room for all 512 blocks is reserved at once. As operator delete stops adding at that number,
// returning a block never makes the list allocate.
std::vector<void*>& FreeBlocks()
{
    static auto* blocks = []
    {
        auto* made = new std::vector<void*>();
        made->reserve(kKeptBlocks);
        return made;
    }();
    return *blocks;
}
#endif

// Request flags.
constexpr uint32_t kRequestBulldoze = 0x800;
constexpr uint32_t kRequestClearWay = 0x10;
constexpr uint32_t kRequestDiver = 0x8;
constexpr uint32_t kRequestAvoidPersons = 0x2;
constexpr uint32_t kRequestSelfLinked = 0x100000;
constexpr uint32_t kRequestSetup8000 = 0x8000;
// A map path in this mode keeps a stopping find-path's unit moving.
constexpr int32_t kPathModeKeepsMoving = 2;
// Beyond this estimate a vehicle sounds its siren once when it sets off.
constexpr float kSirenDistance = 1500.0f;
// The force-street column of the terrain table, against virtual objects.
constexpr int32_t kForceStreetColumn = 18;
constexpr int32_t kVirtualObjectMask = kActorVirtualObject;
// Join candidates: the placement test and how far a join may lead.
constexpr int32_t kJoinQueryFlags = 2;
constexpr int32_t kJoinMargin = 50;
// Both the distance to a join node and the estimate from the street's end to the goal must stay
// below this.
constexpr float kJoinFar = 4000.0f;
// Starting value for the nearest-node search, above any distance it is expected to meet.
constexpr float kJoinNoCandidate = 1000000.0f;
// A join route that ends this close (times the 2-D radius) to its node
// reached the street.
constexpr float kJoinReachFactor = 0.5f;
// Street end points are set onto the ground found this far above them.
constexpr float kGroundProbe = 100.0f;
// The classes that take over a stopping find-path's movement.
constexpr const char* kTakeOverClasses[] = {"EActionFindPath", "EActionMove", "EActionLeaveHouse",
                                            "EActionEnterHouse", "EActionTurnTo"};

// May be null. The poll methods then read status 0, the same as a search that found nothing.
ERouteFinder* Router()
{
    return ERouteFinder::GetInstance();
}

// Only the host publishes routes and their progress; without a running game the answer is no.
bool HostsNetworkGame()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && IsHostGameType(game->GetGameType());
}

kit::Matrix3 HeadingRotation(float heading)
{
    return kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), heading);
}

float Distance3D(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float Distance2DSq(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The speed of the object itself: a vehicle's from its equipment, anyone
// else's move speed.
float OwnMaxSpeed(const EGenericObject& object)
{
    if (object.GetType() == kActorVehicle)
        return static_cast<const EVehicle&>(object).GetMaxSpeed();
    return object.GetMoveSpeed();
}

// Kinematic, or not held by the physics simulation.
bool MovesFreely(const EGenericObject& object)
{
    return object.mKinematic || !object.IsPhysicsDriven();
}

// The end of a route: its position at its full length.
kit::Vector RouteEnd(const ERouterPath& path)
{
    return path.GetPositionAtDistance(path.GetLength());
}

} // namespace

EActionFindPath::EActionFindPath() = default;

EActionFindPath::~EActionFindPath()
{
    if (mEffect != nullptr)
    {
        mEffect->Pause();
        ParticleManager* particles = ParticleManager::GetInstance();
        if (particles != nullptr && particles->IsLive(mEffect))
            particles->DestroyEffect(mEffect);
        mEffect = nullptr;
    }
    mJoinPath.Free();
    mMainPath.Free();
    mFinalPath.Free();
}

// ---- Set-ups ----

bool EActionFindPath::BeginSetUp(EGenericObject* owner, int32_t targetId)
{
    // Shared by the set-ups. The redirect action is looked for only now, so one added later does
    // not change how this drive plans or ends. The second movement marker is raised here already
    // and stays up until Stop.
    if (owner == nullptr || !EAction::Init(owner))
        return false;
    mTargetId = targetId;
    mGroupSlotDone = false;
    mStreetEndTried = false;
    mStreetEndAdjusted = false;
    mHasRedirect = owner->HasAction("EActionRedirectCar");
    mIndicator = 0;
    mIndicatorEnd = 0.0f;
    owner->mMovementMarkers[1] = 1;
    return true;
}

bool EActionFindPath::InitToPoint(EGenericObject* owner, float x, float y, float z, uint32_t setupFlags)
{
    if (!BeginSetUp(owner, -1))
        return false;
    // Only this set-up takes flags; StartSearch turns them into request flags. The route target
    // itself is not made here, yet it must exist by the time StartSearch runs.
    mSetupFlags = setupFlags;
    mTargetPoint = kit::Vector(x, y, z, 1.0f);
    mHasArrivalHeading = false;
    SetupFormation();
    return true;
}

bool EActionFindPath::InitToPointWithHeading(EGenericObject* owner, float x, float y, float z, float heading)
{
    if (!BeginSetUp(owner, -1))
        return false;
    mTargetPoint = kit::Vector(x, y, z, 1.0f);
    mHasArrivalHeading = true;
    mArrivalHeading = heading;
    SetupFormation();
    return true;
}

bool EActionFindPath::InitToObject(EGenericObject* owner, EActor* target, int32_t approachKind,
                                   float sightRadius, float arrivalGap, float holdGap)
{
    // The target is checked first, so a null one leaves the owner's movement marker untouched.
    if (target == nullptr || !BeginSetUp(owner, target->GetId()))
        return false;
    mApproachKind = approachKind;
    mSightRadius = sightRadius;
    mArrivalGap = arrivalGap;
    mHoldGap = holdGap;
    // The point is fixed at set-up time; GetOrderTarget prefers the route target's own position
    // once there is one.
    mTargetPoint = target->GetCommandTargetPosition(owner, approachKind, kit::Vector());
    mTargetPoint.w = 1.0f;
    SetupFormation();
    return true;
}

bool EActionFindPath::InitToTarget(EGenericObject* owner, const ERouteTarget* target)
{
    if (target == nullptr || !BeginSetUp(owner, -1))
        return false;
    // The action holds its own clone and does not keep the caller's pointer.
    mTarget = target->Clone();
    return true;
}

bool EActionFindPath::InitOrderLeg(EGenericObject* owner, const EOrderLeg& leg)
{
    switch (leg.mForm)
    {
    // Both point forms are set up alike, and a speed in the leg is not applied here.
    case EOrderLeg::kPoint:
    case EOrderLeg::kPointAtSpeed:
        if (leg.mHasHeading)
            return InitToPointWithHeading(owner, leg.mPoint.x, leg.mPoint.y, leg.mPoint.z, leg.mHeading);
        return InitToPoint(owner, leg.mPoint.x, leg.mPoint.y, leg.mPoint.z, 0);
    case EOrderLeg::kObject:
        // For an object the three arguments are sight radius, arrival gap and hold gap, in that
        // order: 300, 50, 80 means a sight radius of 300, an arrival gap of 50 and a hold gap of
        // 80.
        return InitToObject(owner, leg.mObject, leg.mCommandKind, static_cast<float>(leg.mArgs[0]),
                            static_cast<float>(leg.mArgs[1]), static_cast<float>(leg.mArgs[2]));
    }
    return false;
}

bool EActionFindPath::GetOrderTarget(kit::Vector& target) const
{
    // The result is always true, as the stored point stands in when the route target is missing or
    // gives no position.
    const kit::Vector* goal = mTarget != nullptr ? mTarget->GetPosition(0) : nullptr;
    target = goal != nullptr ? *goal : mTargetPoint;
    return true;
}

// ---- Speeds ----

float EActionFindPath::GetMaxSpeed() const
{
    if (mOwner == nullptr)
        return 0.0f;
    // Three sources in order: the linked person's own speed, the speed on the current path, then
    // the unit's own. A link that no longer leads to a person falls through to the next source.
    if (mOwner->mLinkedPersonId >= 0)
    {
        const EScene* scene = EScene::GetInstance();
        EActor* linked = scene != nullptr ? scene->GetActor(mOwner->mLinkedPersonId) : nullptr;
        if (EPerson* person = EActor::AsPerson(linked))
            return OwnMaxSpeed(*person);
    }
    if (mOwner->mCurrentPath != nullptr)
        return mOwner->mPathSpeed;
    return OwnMaxSpeed(*mOwner);
}

float EActionFindPath::GetTargetSpeed(bool uncapped, bool withTerrain) const
{
    float speed = GetMaxSpeed();
    if (withTerrain && mOwner != nullptr)
    {
        const ERouteFinder* router = Router();
        const float factor =
            router != nullptr ? router->GetSpeedFactorFor(mOwner, mOwner->GetPosition()) : 1.0f;
        // A factor of zero or less is ignored, so terrain can slow or speed up the unit but never
        // stop it. With a speed of 10, a factor of 0.5 and a limit of 4 the result is 5 uncapped
        // and 4 capped.
        if (factor > 0.0f)
            speed *= factor;
    }
    if (!uncapped)
        speed = std::min(speed, mSpeedLimit);
    return speed;
}

// ---- Requests ----

bool EActionFindPath::IsTargetObjectPresent() const
{
    // The cast is unchecked: the caller must have made sure that the target exists and is one of
    // the two object types.
    const auto* objectTarget = static_cast<const EObjectTarget*>(mTarget.get());
    const EScene* scene = EScene::GetInstance();
    const EActor* object = scene != nullptr ? scene->GetActor(objectTarget->GetObjectId()) : nullptr;
    return object != nullptr && !object->IsHidden();
}

void EActionFindPath::RequestLocal(const ERouteTarget* target)
{
    // Without a router nothing is requested and no error is raised; the next poll ends or
    // redirects the drive through status 0.
    if (ERouteFinder* router = Router())
        router->StartLocalSearch(mOwner, mOwner->GetPosition(), mOwner->GetRotation(), target,
                                 static_cast<int32_t>(mRequestFlags));
}

void EActionFindPath::StartSearch()
{
    if (mOwner == nullptr)
        return;
    const QOR::Game* game = RunningGame();
    mSearchStamp = game != nullptr ? static_cast<uint32_t>(game->GetTick()) : 0u;
    // The count goes back to zero once a search delivers a route, so this limits failed tries in a
    // row. Update has no case for the no-route state, so the action ends on the following update.
    if (mAttempts >= kMaxAttempts)
    {
        mState = kStateNoRoute;
        return;
    }
    ++mAttempts;

    // Being kinematic is also what lets StopMovement act on a unit that physics would otherwise
    // hold.
    mOwner->SetKinematic(true);
    mOwner->mMovementMarkers[0] = 1;
    mOwner->mMovementMarkers[1] = 1;

    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    EPerson* person = EActor::AsPerson(mOwner);
    const kit::Vector& position = mOwner->GetPosition();
    if (vehicle != nullptr)
    {
        const int32_t functionType = vehicle->GetFunctionType();
        // the wheel loader's equipment has no busy state of its own yet
        if (functionType == 100)
            mRequestFlags |= kRequestBulldoze;
        // The clear-way request is made on the first try only. The request flags survive from one
        // try to the next, so the other branch has to take the bit away again. After a delivered
        // route the count restarts, and a new plan is a first try once more.
        const bool firstAttempt = mAttempts == 1;
        if (!vehicle->IsCivilVehicle() && firstAttempt)
        {
            mRequestFlags |= kRequestClearWay;
            mClearWay = true;
        }
        else
        {
            mRequestFlags &= ~kRequestClearWay;
            mClearWay = false;
        }
        const int32_t movementClass = mOwner->GetTerrainClass();
        if (movementClass == 6 || movementClass == 5)
            mStreetNetwork = 1;
        // Nothing in this method resets the local-only flag, so once set it holds for the
        // following tries too.
        if (mHasRedirect || mOwner->mCurrentPath != nullptr || functionType == 303 || functionType == 411)
            mLocalOnly = true;
        // In a group move only the lead vehicle sounds the siren, so the others do not all join
        // in.
        if ((!mGroupMove || mGroupLeadVehicle) && mTarget != nullptr &&
            mTarget->GetHeuristic(position) > kSirenDistance)
            vehicle->PlaySiren(0.0f);
    }
    if (person != nullptr)
    {
        if (person->CanDive() || person->GetRoleType() == kPersonRoleDrowning)
            mRequestFlags |= kRequestDiver;
        // A person in danger of kind 5 loses this bit, and it is not put back here when the danger
        // has passed.
        if (person->HasDangerOfKind(5))
            mRequestFlags &= ~kRequestAvoidPersons;
        if (person->mLinkedPersonId == person->GetId())
            mRequestFlags |= kRequestSelfLinked;
    }
    if ((mSetupFlags & kSetupRequest8000) != 0)
        mRequestFlags |= kRequestSetup8000;

    // The limit is taken from the unit's state at this moment and caps GetTargetSpeed for the
    // route, even if the unit could go faster later.
    mSpeedLimit = GetMaxSpeed();
    mSpeed = mSpeedLimit;
    mReplanAfterLimit = false;

    // nothing is requested without a target, nor towards an object that
    // left the scene or hides
    if (mTarget == nullptr || ((mTarget->GetType() == ERouteTarget::kTypeObject ||
                                mTarget->GetType() == ERouteTarget::kTypeSightObject) &&
                               !IsTargetObjectPresent()))
    {
        mState = kStateNoRoute;
        return;
    }

    ERouteFinder* router = Router();
    if (router == nullptr)
    {
        mState = kStateNoRoute;
        return;
    }
    if (vehicle != nullptr)
    {
        EActor* hitActor = nullptr;
        kit::Vector hitPoint;
        // A target may have no position, in which case no line is traced and the line counts as
        // not blocked.
        const kit::Vector* goal = mTarget->GetPosition(0);
        mLineBlocked = goal != nullptr && router->TraceLine(position, *goal, kForceStreetColumn,
                                                            kVirtualObjectMask, hitActor, hitPoint, mOwner);
        if ((mLineBlocked && mTarget->GetHeuristic(position) < k7_rf_minstreetdist.GetFloat()) || mLocalOnly)
        {
            // The mode must match the request just made, because PollMainSearch uses it to decide
            // whether the main route still needs a way onto the street.
            mStreetMode = false;
            RequestLocal(mTarget.get());
        }
        else
        {
            mStreetMode = true;
            router->StartStreetSearch(mOwner, position, mOwner->GetRotation(), mTarget.get(),
                                      static_cast<int32_t>(mRequestFlags), mStreetNetwork, 0);
        }
    }
    else
    {
        mStreetMode = false;
        RequestLocal(mTarget.get());
    }

    // Persons, and every unit in a network game, do without braking; StartMovement then sets them
    // off at full speed instead of from zero.
    mBrakeAtEnd = person == nullptr && !InNetworkGame();
    mWaiting = false;
    // Progress restarts with the new request, as distance travelled on an old route means nothing
    // on the next one.
    mSegment = kPieceJoin;
    mTravelled = 0.0f;
    mState = kStateMainSearch;
}

// ---- The state machine ----

int32_t EActionFindPath::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    switch (mState)
    {
    case kStatePlan:
        // The request goes out in the same update as the goal is prepared, and its result is first
        // polled in the next one.
        if (!PrepareGoal())
            return kActionDone;
        StartSearch();
        return kActionRunning;
    case kStateMainSearch:
        return PollMainSearch();
    case kStateJoinSearch:
        return PollJoinSearch();
    case kStateFinalSearch:
        return PollFinalSearch();
    case kStateFollow:
        return Follow();
    default:
        return kActionDone;
    }
}

// Hands the whole first piece to smoothing: the join piece over streets, otherwise the main one.
// With 8 nodes the range is 0 to 7, and an empty piece gives 0 to 0 instead of -1. The street mode
// must be final before this is called.
void EActionFindPath::BeginFollowing()
{
    PublishRoute();
    mState = kStateFollow;
    mSmoothFrom = 0;
    if (mStreetMode)
    {
        mSmoothTo = std::max(0, mJoinPath.GetNodeCount() - 1);
        mSmoothPath = kPieceJoin;
    }
    else
    {
        mSmoothTo = std::max(0, mMainPath.GetNodeCount() - 1);
        mSmoothPath = kPieceMain;
    }
}

int32_t EActionFindPath::PollMainSearch()
{
    ERouteFinder* router = Router();
    const int32_t status = router != nullptr ? router->GetSearchResult(mOwner, mMainPath) : 0;
    const bool isVehicle = mOwner->GetType() == kActorVehicle;
    switch (status)
    {
    case 0:
        if (isVehicle && mStreetMode)
        {
            // the street search found nothing: plan over free ground instead
            mStreetMode = false;
            // The state stays at the main search, so the next update polls the new request. With
            // street mode off a second status 0 ends the action, which keeps the two searches from
            // alternating for ever.
            mReplanAfterLimit = false;
            RequestLocal(mTarget.get());
            return kActionRunning;
        }
        return kActionDone;
    case 4:
    case 3:
        // Status 4 is a usable route like 3, but Follow will plan again when it has been driven.
        if (status == 4)
            mReplanAfterLimit = true;
        mAttempts = 0;
        if (isVehicle && mStreetMode)
            return PlanStreetJoin();
        BeginFollowing();
        return Follow();
    case 5:
        // A person stands while this status lasts but stays kinematic, as the movement is due to
        // go on.
        if (EActor::AsPerson(mOwner) != nullptr)
            StopMovement(false);
        return kActionRunning;
    default:
        return Follow();
    }
}

// Turns a found street route into candidate nodes where the unit could enter it, then starts one
// search towards all of them and the goal. When no entry is worth it, the drive is planned over
// free ground.
int32_t EActionFindPath::PlanStreetJoin()
{
    ERouteFinder* router = Router();
    const kit::Vector& position = mOwner->GetPosition();
    const float tick = TickSeconds();
    // Nodes nearer than this are no candidates. With 5 steps in advance, a speed of 2 and a tick
    // of 0.05 s one step is 50 * 2 * 0.05 = 5, and the limit 2 * 5 * 5 = 50.
    const float minDistance =
        2.0f * static_cast<float>(k7_rf_stepsinadvance.GetInt()) * (50.0f * GetMaxSpeed() * tick);

    mJoinNodeCount = 0;
    mJoinNode = -1;
    // Candidates are gathered from the start of the street route, so when there are more than fit,
    // the later ones are left out.
    for (int32_t i = 0; i < mMainPath.GetNodeCount() && mJoinNodeCount < kMaxJoinNodes; ++i)
    {
        const ERouterPathNode& node = mMainPath.GetNode(i);
        if (Distance3D(node.mPosition, position) <= minDistance)
            continue;
        // The unit is tested in the direction the street has at the node, since that is how it
        // would stand there.
        if (router != nullptr &&
            router->HasCollision(mOwner, node.mPosition, HeadingRotation(node.mDirection), kJoinQueryFlags,
                                 kJoinMargin))
            continue;
        mJoinNodes[mJoinNodeCount++] = i;
    }

    // The state is still the main search here, so PollMainSearch picks up this request and, with
    // street mode off, follows its route directly.
    auto requestPlainLocal = [this]()
    {
        mStreetMode = false;
        mReplanAfterLimit = false;
        RequestLocal(mTarget.get());
        return kActionRunning;
    };
    if (mJoinNodeCount == 0)
        return requestPlainLocal();

    if (!mLineBlocked && mMainPath.GetNodeCount() > 0)
    {
        const float direct = mTarget->GetHeuristic(position);
        const float fromStreetEnd =
            mTarget->GetHeuristic(mMainPath.GetNode(mMainPath.GetNodeCount() - 1).mPosition);
        for (int32_t k = mJoinNodeCount - 1; k >= 0; --k)
        {
            const float d = Distance3D(mMainPath.GetNode(mJoinNodes[k]).mPosition, position);
            // The street must not be longer than the direct estimate: 300 to the node and 500 from
            // the street's end make 800, too much when the goal is 700 away.
            if (d >= kJoinFar || fromStreetEnd >= kJoinFar || d + fromStreetEnd > direct)
            {
                --mJoinNodeCount;
                if (k == 0)
                    return requestPlainLocal();
            }
        }
    }

    mState = kStateJoinSearch;
    // The three lists run in parallel and must keep equal lengths. The goal goes in last, so 3
    // candidates make 4 entries, and the search may end at the goal without using the street.
    std::vector<kit::Vector> points;
    std::vector<float> headings;
    std::vector<bool> hasHeadings;
    for (int32_t k = 0; k < mJoinNodeCount; ++k)
    {
        const ERouterPathNode& node = mMainPath.GetNode(mJoinNodes[k]);
        kit::Vector point = node.mPosition;
        // Only the copy is set onto the ground; the node in the main route keeps its height.
        SnapToGround(point, kGroundProbe);
        points.push_back(point);
        headings.push_back(node.mDirection);
        hasHeadings.push_back(true);
    }
    const kit::Vector* goal = mTarget->GetPosition(0);
    points.push_back(goal != nullptr ? *goal : mTargetPoint);
    headings.push_back(mTarget->GetHeading(0));
    hasHeadings.push_back(mTarget->HasHeading(0));
    mJoinTarget = std::make_unique<EMultiPositionTarget>(points, headings, hasHeadings);
    RequestLocal(mJoinTarget.get());
    return kActionRunning;
}

int32_t EActionFindPath::PollJoinSearch()
{
    ERouteFinder* router = Router();
    const int32_t status = router != nullptr ? router->GetSearchResult(mOwner, mJoinPath) : 0;
    switch (status)
    {
    case 0:
    case 1:
        // a join that could not even be searched (no volume for the unit)
        // is no route either: following the street from here would put the
        // unit at its first node in one step
        mLocalOnly = true;
        StartSearch();
        return kActionRunning;
    case 5:
        return kActionRunning;
    case 4:
    case 3:
    {
        if (status == 4)
            mReplanAfterLimit = true;
        mAttempts = 0;
        // Which entry the search chose is not reported, so it is worked out from where the route
        // ends. An empty join route counts as ending where the unit stands.
        const kit::Vector end = mJoinPath.GetNodeCount() > 0 ? RouteEnd(mJoinPath) : mOwner->GetPosition();
        mJoinNode = -1;
        float best = kJoinNoCandidate;
        for (int32_t k = 0; k < mJoinNodeCount; ++k)
        {
            const int32_t index = mJoinNodes[k];
            if (index < 0 || index >= mMainPath.GetNodeCount())
                continue;
            // Heights are left out because the searched points were moved to the ground and can
            // differ from the nodes in height alone.
            const float d = std::sqrt(Distance2DSq(mMainPath.GetNode(index).mPosition, end));
            if (d < best)
            {
                best = d;
                mJoinNode = index;
            }
        }
        // With a radius of 60 the limit is 30: a route ending 20 from a node has joined the
        // street, while one ending 45 away has gone to the goal.
        if (mJoinNode >= 0 && best < kJoinReachFactor * mOwner->GetRadius2D() && mMainPath.GetNodeCount() > 0)
        {
            // the join route ends on the street: plan the way from the
            // street's end to the goal
            const ERouterPathNode& last = mMainPath.GetNode(mMainPath.GetNodeCount() - 1);
            kit::Vector start = last.mPosition;
            SnapToGround(start, kGroundProbe);
            if (mStreetEndAdjusted)
                AdjustStreetEnd();
            mState = kStateFinalSearch;
            mReplanAfterLimit = false;
            // This search starts at the street's end, not at the unit, so that its route continues
            // the main piece.
            if (router != nullptr)
                router->StartLocalSearch(mOwner, start, HeadingRotation(last.mDirection), mTarget.get(),
                                         static_cast<int32_t>(mRequestFlags));
            return kActionRunning;
        }
        // the join route reached the goal itself
        mMainPath = mJoinPath;
        // Outside street mode only the main piece is driven, hence the copy above. The mode is
        // switched before BeginFollowing, which reads it to choose the piece to publish and
        // smooth.
        mStreetMode = false;
        BeginFollowing();
        return kActionRunning;
    }
    default:
        return Follow();
    }
}

int32_t EActionFindPath::PollFinalSearch()
{
    ERouteFinder* router = Router();
    const int32_t status = router != nullptr ? router->GetSearchResult(mOwner, mFinalPath) : 0;
    switch (status)
    {
    // An empty final piece is also the sign by which Follow knows to end the drive at the street's
    // end, so nothing of an earlier route may remain in it.
    case 0:
        // driven without a final piece
        mFinalPath.Clear();
        PublishRoute();
        mState = kStateFollow;
        return kActionRunning;
    case 5:
        return kActionRunning;
    case 4:
    case 3:
        if (status == 4)
            mReplanAfterLimit = true;
        mAttempts = 0;
        // The street piece itself is not counted: a join of 300 and a final piece of 600 already
        // lose against a direct estimate of 800. The check is skipped when the line is blocked, as
        // the estimate then says little about the real way.
        if (!mLineBlocked &&
            mFinalPath.GetLength() + mJoinPath.GetLength() > mTarget->GetHeuristic(mOwner->GetPosition()))
        {
            // the detour over the street is longer than the way itself
            mStreetMode = false;
            mReplanAfterLimit = false;
            mState = kStateMainSearch;
            RequestLocal(mTarget.get());
            return kActionRunning;
        }
        PublishRoute();
        mState = kStateFollow;
        return Follow();
    default:
        return Follow();
    }
}

// Moves the unit one step and decides whether the drive ends, goes on or is planned again. It also
// runs while searches are pending, so a unit can move before its route is complete.
int32_t EActionFindPath::Follow()
{
    if (IsAtEndOfStreetWithoutFinal())
    {
        // the final search failed: the unit would stand at the street's end
        // for ever, so the drive ends there
        StopMovement(true);
        return kActionDone;
    }
    // Smoothing waits for the follow state, because the pieces can still be replaced while a
    // search is under way.
    if (mState == kStateFollow)
        DoSmoothing();
    const int32_t result = mStreetMode ? ProcessStreet() : ProcessNormal();
    // Tested again after the step, which may just have brought the unit to the street's end.
    if (result == kActionRunning && IsAtEndOfStreetWithoutFinal())
    {
        StopMovement(true);
        return kActionDone;
    }
    // A route that was cut short is driven to its end and then planned anew from there. The
    // kinematic state given up by StopMovement is set again in StartSearch.
    if (result == kActionDone && mReplanAfterLimit && !mHasRedirect && !CutShortWithoutProgress())
    {
        StopMovement(true);
        mState = kStatePlan;
        return kActionRunning;
    }
    return result;
}

bool EActionFindPath::CutShortWithoutProgress() const
{
    // A goal the search cannot reach (inside a standing unit's box, say)
    // gives a route cut short that ends where the unit stands; planned
    // again from there it is the same route, for ever. The unit has come
    // as near as it can: the move ends and the next action decides.
    const float length = mStreetMode ? mJoinPath.GetLength() + mMainPath.GetLength() + mFinalPath.GetLength()
                                     : mMainPath.GetLength();
    // A radius of 40 asks for a route of at least 20; the floor of 1 covers very small units and a
    // missing owner.
    const float progress = mOwner != nullptr ? std::max(1.0f, 0.5f * mOwner->GetRadius2D()) : 1.0f;
    return length < progress;
}

bool EActionFindPath::IsAtEndOfStreetWithoutFinal() const
{
    // The follow state is part of the test because the final piece may also be empty while its
    // search is still running, and the drive must not end then.
    return mStreetMode && mState == kStateFollow && mSegment == kPieceMain &&
           mFinalPath.GetNodeCount() == 0 && mTravelled >= mMainPath.GetLength();
}

// ---- Movement ----

void EActionFindPath::StartMovement()
{
    if (mOwner == nullptr)
        return;
    if (EPerson* person = EActor::AsPerson(mOwner))
    {
        mWalkSlowed = false;
        person->UpdateMoveAnimation(false, false);
    }
    mOwner->SetKinematic(true);
    if (EVehicle* vehicle = EActor::AsVehicle(mOwner))
    {
        vehicle->OnMovementStarted();
        vehicle->SetHeadlights(false);
    }
    mOwner->mReversing = false;
    // Units that brake at the end also start from zero and have to speed up; the rest begin at
    // full speed.
    mSpeed = mBrakeAtEnd ? 0.0f : GetMaxSpeed();
    mOwner->mRouteDistanceServer = GetRouteProgress();
}

// Halts the unit where it stands. With idle set it also gives up the kinematic state; without it
// the unit stays ready to move on. A unit held by physics and not kinematic is left alone.
void EActionFindPath::StopMovement(bool idle)
{
    if (mOwner == nullptr || !MovesFreely(*mOwner))
        return;
    if (idle)
        mOwner->SetKinematic(false);
    mOwner->mReversing = false;
    const kit::Vector position = mOwner->GetPosition();
    const kit::Matrix3 rotation = mOwner->GetRotation();
    // Moving the unit to its own placement leaves it in position and replaces any movement under
    // way.
    mOwner->MoveTo(position, rotation, true);
    mOwner->mReplicatedSpeed = 0.0f;
    if (EVehicle* vehicle = EActor::AsVehicle(mOwner))
    {
        vehicle->OnMovementStopped();
        if (mIndicator != 0)
        {
            mIndicator = 0;
            vehicle->SetIndicatorLights(0);
        }
        vehicle->SetHeadlights(true);
    }
    else if (EPerson* person = EActor::AsPerson(mOwner))
    {
        person->PlayIdleAnimation();
    }
    mSpeed = 0.0f;
}

void EActionFindPath::Stop(bool aborted)
{
    if (mOwner == nullptr)
        return;
    // Only these states can have a request open at the router; it is cancelled so that no result
    // arrives for an action that has ended.
    if (mState == kStateMainSearch || mState == kStateJoinSearch || mState == kStateFinalSearch)
    {
        if (ERouteFinder* router = Router())
            router->CancelSearch(mOwner);
    }

    bool handedOver = false;
    if (!aborted)
    {
        // the action behind this one takes the movement over without a stop
        const EAction* next = mOwner->GetSecondAction();
        // An aborted action never hands over, so the unit is then brought to a stop whatever comes
        // next.
        if (next != nullptr)
        {
            for (const char* name : kTakeOverClasses)
                handedOver = handedOver || next->IsClass(name);
        }
        const EPath* path = EActor::AsPath(mOwner->mCurrentPath);
        if (path != nullptr && path->mCollisionMode == kPathModeKeepsMoving)
            handedOver = true;
    }
    if (!handedOver)
        StopMovement(true);

    // Vehicles are told even when the movement is handed over, where StopMovement has not run.
    if (EVehicle* vehicle = EActor::AsVehicle(mOwner))
        vehicle->OnMovementStopped();
    mOwner->mMovementMarkers[0] = 0;
    mOwner->mMovementMarkers[1] = 0;

    if (HostsNetworkGame())
    {
        if (ERouterPath* published = mOwner->GetRouterPath())
            published->Clear();
        // A progress of -1 marks that there is no route, as 0 would mean the start of one.
        mOwner->mRouteDistanceServer = -1.0f;
    }
}

void EActionFindPath::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    // Reports the stored point, which can differ from the route target's current position that
    // GetOrderTarget returns.
    info->SetFloat(0, mTargetPoint.x);
    info->SetFloat(1, mTargetPoint.y);
    info->SetFloat(2, mTargetPoint.z);
}

// ---- The published route ----

void EActionFindPath::PublishRoute()
{
    if (mOwner == nullptr || !HostsNetworkGame())
        return;
    ERouterPath* published = mOwner->GetRouterPath();
    if (published == nullptr)
        return;
    // The published route is rebuilt from nothing each time. Over streets it is the join piece,
    // the main piece from the join node on and the final piece, so the part of the street before
    // the join is left out.
    published->Clear();
    if (mStreetMode)
    {
        published->AppendPath(mJoinPath, false);
        if (mJoinNode >= 0 && mJoinNode < mMainPath.GetNodeCount())
            published->AppendPath(mMainPath, mJoinNode, true);
        published->AppendPath(mFinalPath, false);
    }
    else
    {
        published->AppendPath(mMainPath, false);
    }
    mOwner->mRouteDistanceServer = GetRouteProgress();
}

// Turns the distance on the current piece into one along the joined route. On the main piece the
// travelled distance includes the part before the join, which is taken off: 650 travelled, a join
// piece of 300 and a join start of 500 give 450. On the final piece the main length is added: 100
// + 300 - 500 + 2000 = 1900.
float EActionFindPath::GetRouteProgress() const
{
    float progress = mTravelled;
    if (mSegment >= kPieceMain)
    {
        const float joinStart = mJoinNode + 1 >= 0 && mJoinNode + 1 < mMainPath.GetNodeCount()
                                    ? mMainPath.GetSegmentStartDistance(mJoinNode + 1)
                                    : 0.0f;
        progress += mJoinPath.GetLength() - joinStart;
    }
    if (mSegment >= kPieceFinal)
        progress += mMainPath.GetLength();
    return progress;
}

// ---- Blocks ----

// Not inlined where actions are made: the compiler would then take the
// heap's operator new inside for the one the block goes back through.
[[gnu::noinline]] void* EActionFindPath::operator new(size_t size)
{
#if !defined(VX_SANITIZERS)
    // the sanitizers see each action's bounds and its use after the end
    std::vector<void*>& blocks = FreeBlocks();
    // Kept blocks all serve this one size, so a request of another size goes to the heap. The
    // block returned last is used first. There is no lock, so actions must be made and deleted on
    // one thread.
    if (size == sizeof(EActionFindPath) && !blocks.empty())
    {
        void* block = blocks.back();
        blocks.pop_back();
        return block;
    }
#endif
    return ::operator new(size);
}

[[gnu::noinline]] void EActionFindPath::operator delete(void* block)
{
    if (block == nullptr)
        return;
#if !defined(VX_SANITIZERS)
    std::vector<void*>& blocks = FreeBlocks();
    // Beyond 512 kept blocks the memory goes back to the heap, which bounds what the list holds
    // after a burst of actions.
    if (blocks.size() < kKeptBlocks)
    {
        blocks.push_back(block);
        return;
    }
#endif
    ::operator delete(block);
}
