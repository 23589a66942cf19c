// The find-path action's obstacle check and blocked response: which of the
// volumes the owner would touch matter (units in the way, units about to
// move, standing obstacles the route does not know), the speed of traffic
// ahead, making way, and waiting before planning again.

#include "game/actions/ActionSettings.h"
#include "game/actions/EActionEvade.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionPush.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLScratchList.h"

#include <vector>

namespace
{

// A unit moving at 45 degrees or more to the owner's heading crosses its
// way.
constexpr float kCrossingAngle = 0.7853982f;
// Speeds at or below this count as standing.
constexpr float kStandingSpeed = 0.05f;
// Below this speed of the unit ahead a person walks slowly.
constexpr float kSlowWalkSpeed = 3.0f;
// Request flag: the owner bulldozes what it may.
constexpr uint32_t kRequestBulldoze = 0x800;
// The object flag of what a bulldozer pushes away.
constexpr uint32_t kFlagBulldozable = 8;
// The bulldozer's vehicle function type.
constexpr int32_t kBulldozerFunction = 100;
// The getaway car never makes way.
constexpr int32_t kGetawayFunction = 28;
// How a person is asked to make way.
constexpr int32_t kMakeWayReaction = 5;
constexpr float kMakeWayStrength = 200.0f;
// The drowning role type.
constexpr int32_t kRoleDrowning = 4;

// Kinematic, or not held by the physics simulation.
bool MovesFreely(const EGenericObject& object)
{
    return object.mKinematic || !object.IsPhysicsDriven();
}

} // namespace

void EActionFindPath::FollowSpeedAhead(const EGenericObject& other)
{
    float speed = other.mReplicatedSpeed;
    if (mOwner->mReversing)
        speed *= 2.0f;
    if (speed <= kStandingSpeed || speed >= mSpeedLimit)
        return;
    mSpeedLimit = speed;
    EPerson* person = EActor::AsPerson(mOwner);
    if (person == nullptr)
        return;
    if (speed < kSlowWalkSpeed)
    {
        person->UpdateMoveAnimation(true, false);
        mWalkSlowed = true;
    }
    else if (speed > kSlowWalkSpeed)
    {
        person->UpdateMoveAnimation(false, false);
        mWalkSlowed = false;
    }
}

int32_t EActionFindPath::CheckCollision(const kit::Vector& position, const kit::Matrix3& rotation,
                                        int32_t step, bool stampFilter)
{
    const ERouteFinder* router = ERouteFinder::GetInstance();
    if (mOwner == nullptr || router == nullptr)
        return 0;
    const int32_t stepsAhead = k7_rf_stepsinadvance.GetInt();
    // borrowed: this runs for every moving unit and step ahead each tick
    BLScratchList<ECollisionObject*> borrowed;
    std::vector<ECollisionObject*>& hits = borrowed.Get();
    router->FindCollisions(mOwner, position, rotation, hits, 0, k7_rf_msd.GetFloat());
    if (hits.empty())
    {
        // free as far as the checks reach: the traffic ahead no longer
        // holds the owner back
        if (step == stepsAhead)
        {
            mSpeedLimit = GetMaxSpeed();
            EPerson* person = EActor::AsPerson(mOwner);
            if (person != nullptr && mWalkSlowed)
            {
                person->UpdateMoveAnimation(false, false);
                mWalkSlowed = false;
            }
        }
        return 0;
    }

    float heading = HeadingFromMatrix(rotation);
    if (mOwner->mReversing)
    {
        heading += kBLPi;
        if (heading > kBLTwoPi)
            heading -= kBLTwoPi;
    }
    EVehicle* ownVehicle = EActor::AsVehicle(mOwner);
    EPerson* ownPerson = EActor::AsPerson(mOwner);
    // a volume older than the route was known to the search
    auto knownToRoute = [this, stampFilter](const ECollisionObject* volume)
    { return stampFilter && volume->GetStamp() < mSearchStamp; };

    int32_t bits = 0;
    for (ECollisionObject* volume : hits)
    {
        EActor* actor = volume->GetOwner();
        EGenericObject* object = EActor::AsGenericObject(actor);

        if (object != nullptr && (mRequestFlags & kRequestBulldoze) != 0 &&
            (object->mFlags & kFlagBulldozable) != 0)
        {
            if (ownVehicle != nullptr && ownVehicle->GetFunctionType() == kBulldozerFunction)
            {
                const FollowHooks& hooks = GetFollowHooks();
                if (hooks.bulldoze)
                    hooks.bulldoze(ownVehicle, object, step);
            }
            continue;
        }

        if (EVehicle* vehicle = EActor::AsVehicle(actor))
        {
            if (MovesFreely(*vehicle))
            {
                if (AngleDifference(heading, HeadingFromMatrix(vehicle->GetRotation())) >= kCrossingAngle)
                {
                    bits |= 1;
                    continue;
                }
                if (step < stepsAhead)
                {
                    FollowSpeedAhead(*vehicle);
                    float speed = vehicle->mReplicatedSpeed;
                    if (mOwner->mReversing)
                        speed *= 2.0f;
                    if (step < 2 || speed < kStandingSpeed)
                        bits |= 1;
                    const EAction* head = vehicle->GetCurrentAction();
                    if (mClearWay && vehicle->IsCivilVehicle() &&
                        (head == nullptr || !head->IsClass("EActionEvade")) &&
                        vehicle->GetFunctionType() != kGetawayFunction)
                        vehicle->PushAction<EActionEvade>(1, static_cast<EGenericObject*>(mOwner));
                }
                continue;
            }
            if (knownToRoute(volume))
                continue;
            bits |= vehicle->mMovementMarkers[0] != 0 ? 4 : 2;
            continue;
        }

        if (EPerson* person = EActor::AsPerson(actor))
        {
            const bool canMakeWay = person->CanBePushedAside();
            const bool linkedToOwner = person->mLinkedPersonId == mOwner->GetId();
            bool madeWay = false;
            if ((mClearWay || linkedToOwner) && canMakeWay)
            {
                person->OnDanger(kMakeWayReaction, kMakeWayStrength, mOwner);
                if (step > 0)
                    continue;
                madeWay = true;
            }
            else if (ownPerson != nullptr && ownPerson->HasDangerOfKind(kMakeWayReaction) && canMakeWay)
            {
                person->OnDanger(kMakeWayReaction, kMakeWayStrength, mOwner);
                if (step > 0)
                    continue;
            }

            if (MovesFreely(*person))
            {
                if (AngleDifference(heading, HeadingFromMatrix(person->GetRotation())) >= kCrossingAngle)
                {
                    bits |= 1;
                    continue;
                }
                if (step < stepsAhead)
                {
                    FollowSpeedAhead(*person);
                    float speed = person->mReplicatedSpeed;
                    if (mOwner->mReversing)
                        speed *= 2.0f;
                    if (step < 3 || speed < kStandingSpeed)
                        bits |= 1;
                }
                continue;
            }
            if (!(mClearWay && linkedToOwner && canMakeWay) && knownToRoute(volume))
                continue;
            if (madeWay)
                bits |= 1;
            else
                bits |= person->mMovementMarkers[0] != 0 ? 4 : 2;
            continue;
        }

        // divers pass through water
        if (ownPerson != nullptr && (ownPerson->CanDive() || ownPerson->GetRoleType() == kRoleDrowning))
        {
            const EVirtualObject* area = EActor::AsVirtualObject(actor);
            if (area != nullptr && area->IsWater())
                continue;
        }
        if (knownToRoute(volume))
            continue;
        bits |= 2;
    }
    return bits;
}

int32_t EActionFindPath::HandleBlocked(int32_t bits, const kit::Vector& position, bool street)
{
    if (!mWaiting && bits != 1 && mTarget != nullptr)
    {
        // blocked this close to the goal counts as arrived
        const float factor = street && mStreetEndAdjusted && (bits & 1) == 0 ? k7_rf_hsrrdf.GetFloat()
                                                                             : k7_rf_hrrdf.GetFloat();
        if (mOwner->GetRadius2D() * factor > mTarget->GetHeuristic(position))
        {
            StopMovement(true);
            return kActionDone;
        }
    }
    if ((bits & 2) != 0)
    {
        if (mHasRedirect)
            return kActionDone;
        StopMovement(true);
        StartSearch();
        return kActionRunning;
    }
    if ((bits & 4) != 0)
        return WaitOrReplan(false) ? kActionRunning : kActionDone;
    if (mWaiting && !MovesFreely(*mOwner))
        return kActionRunning;
    WaitOrReplan(true);
    return kActionRunning;
}

bool EActionFindPath::WaitOrReplan(bool stopNow)
{
    if (mOwner == nullptr)
        return false;
    if (!mWaiting)
    {
        StopMovement(stopNow);
        mWaiting = true;
        mWaitTime = 0.0f;
        return true;
    }
    if (stopNow && MovesFreely(*mOwner))
        StopMovement(true);
    mWaitTime += TickSeconds();
    const float patience = mClearWay ? k7_rf_hrrtuc.GetFloat() : k7_rf_hrrt.GetFloat();
    if (mWaitTime <= patience)
        return true;

    const float factor = mStreetEndAdjusted ? k7_rf_hsrrdf.GetFloat() : k7_rf_hrrdf.GetFloat();
    if (mTarget == nullptr || mOwner->GetRadius2D() * factor >= mTarget->GetHeuristic(mOwner->GetPosition()))
        return false;
    if (mHasRedirect)
        return false;
    StartSearch();
    return true;
}
