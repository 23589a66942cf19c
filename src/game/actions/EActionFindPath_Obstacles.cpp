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
#include "game/router/ERouterEnvironment.h"
#include "game/router/ERouterPath.h"
#include "game/router/EVolumeGrid.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLScratchList.h"

#include <algorithm>
#include <cmath>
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

// Movement classes of watercraft: their collision query also weighs the
// water under them.
constexpr int32_t kClassBoat = 5;
constexpr int32_t kClassShip = 6;
// The ticks without a look-up after one that spared no query.
constexpr int32_t kLookUpPause = 8;
// The look-ahead's region reaches this much beyond the steps' own
// distances along the route (a step that lands outside it is asked).
constexpr float kSpreadSlack = 8.0f;
// Added all round to the reach of the owner's volumes: rounding, and the
// overlap tests' own tolerances, stay far inside it.
constexpr float kReachPad = 4.0f;

struct Rect
{
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;

    bool Meets(const Rect& other) const
    {
        return !(other.minX > maxX || other.maxX < minX || other.minY > maxY || other.maxY < minY);
    }
};

bool IsNumber(float value)
{
    return value == value && std::fabs(value) < 1e30f;
}

// A turn about the vertical axis: it keeps z and moves nothing into it.
bool IsUpright(const kit::Matrix3& rotation)
{
    return rotation(0, 2) == 0.0f && rotation(1, 2) == 0.0f && rotation(2, 0) == 0.0f &&
           rotation(2, 1) == 0.0f;
}

// The ground-plane rectangle that the owner's widened volumes may cover
// when the owner stands at the point in any rotation.
Rect ReachAround(const kit::Vector& point, float reach)
{
    return Rect{point.x - reach, point.y - reach, point.x + reach, point.y + reach};
}

kit::Matrix3 TurnAboutVertical(float heading)
{
    kit::Matrix3 rotation;
    MakeRotationZ(heading, rotation);
    return rotation;
}

// The volumes of other owners that the look-ahead placements of one tick
// may touch. A collision query collects only volumes listed in the grid
// cells its placed box covers that really overlap the box and that the
// owner may not cross (no speed for it); every one of
// them is listed in the cells of a region that holds the box, and its own
// bounds meet the rectangle around the placement it touches. The region is
// laid around this tick's placement as far as the steps ahead should reach
// along the route; a placement whose rectangle lies inside it and meets
// none of the volumes listed there touches nothing: its query is not asked.
class AheadVolumes
{
public:
    // False where the query answers otherwise (a collector of its own, a
    // boat weighing the water under it, an owner without registered
    // volumes, a placement or bounds that are no number): every placement
    // is then asked.
    bool Collect(EGenericObject& owner, const kit::Vector& centre, float spread, float margin)
    {
        ERouteFinder* router = ERouteFinder::GetInstance();
        if (router == nullptr || router->HasCollisionCollector())
            return false;
        const int32_t terrainClass = owner.GetTerrainClass();
        if (terrainClass == kClassBoat || terrainClass == kClassShip)
            return false;
        ERouterEnvironment& environment = router->GetEnvironment();
        const ERouterEnvironment::VolumeList* volumes = environment.GetVolumes(&owner);
        if (volumes == nullptr || volumes->empty())
            return false;
        // a volume placed at the point: its centre lies the local offset
        // away, its widened box no further than its half diagonal. A person
        // is placed turned about the vertical only (its ground placement
        // keeps the rotation): an upright box then reaches no further on
        // the ground than the diagonal of its ground rectangle.
        const bool turnedAboutVertical = EActor::AsPerson(&owner) != nullptr;
        float reach = 0.0f;
        for (const ECollisionObject* volume : *volumes)
        {
            const ECollisionBox* box = ToCollisionBox(volume);
            if (box == nullptr)
                continue;
            const kit::Vector& e = box->GetBox().GetExtents();
            const float wx = e.x + margin;
            const float wy = e.y + margin;
            const float wz = e.z + margin;
            const kit::Vector& offset = box->GetLocalOffset();
            const float offsetOnGround = std::sqrt(offset.x * offset.x + offset.y * offset.y);
            const float onGround = std::sqrt(wx * wx + wy * wy);
            if (turnedAboutVertical && !box->HasFixedRotation() && IsUpright(box->GetLocalRotation()))
                reach = std::max(reach, offsetOnGround + onGround);
            else
                reach = std::max(reach, std::sqrt(offsetOnGround * offsetOnGround + offset.z * offset.z) +
                                            std::sqrt(onGround * onGround + wz * wz));
        }
        if (!IsNumber(reach) || !IsNumber(spread) || !IsNumber(centre.x) || !IsNumber(centre.y))
            return false;
        mReach = reach + kReachPad;
        mRegion = ReachAround(centre, std::max(spread, 0.0f) + mReach);
        BLScratchList<ECollisionObject*> borrowed;
        std::vector<ECollisionObject*>& listed = borrowed.Get();
        environment.GetVolumeGrid().QueryBox(kit::Vector(mRegion.minX, mRegion.minY, 0.0f),
                                             kit::Vector(mRegion.maxX, mRegion.maxY, 0.0f), listed, 0);
        std::vector<Rect>& near = mNear.Get();
        for (const ECollisionObject* volume : listed)
        {
            // the owner's own volumes, and ground it may cross (the query
            // passes over both)
            if (volume->GetOwner() == &owner || volume->GetSpeedValue(&owner) > 0.0f)
                continue;
            const kit::Vector low = volume->GetBoundsMin();
            const kit::Vector high = volume->GetBoundsMax();
            // bounds that are no numbers could meet anything
            if (!IsNumber(low.x) || !IsNumber(low.y) || !IsNumber(high.x) || !IsNumber(high.y))
                return false;
            const Rect bounds{low.x, low.y, high.x, high.y};
            if (bounds.Meets(mRegion))
                near.push_back(bounds);
        }
        return true;
    }

    // Whether the owner placed at the point may touch one of the volumes:
    // always outside the region.
    bool MayTouch(const kit::Vector& point) const
    {
        if (!IsNumber(point.x) || !IsNumber(point.y))
            return true;
        const Rect around = ReachAround(point, mReach);
        if (around.minX < mRegion.minX || around.maxX > mRegion.maxX || around.minY < mRegion.minY ||
            around.maxY > mRegion.maxY)
            return true;
        const std::vector<Rect>& near = mNear.Get();
        return std::any_of(near.begin(), near.end(),
                           [&around](const Rect& bounds) { return bounds.Meets(around); });
    }

private:
    float mReach = 0.0f;
    Rect mRegion;
    BLScratchList<Rect> mNear;
};

} // namespace

int32_t EActionFindPath::CheckAhead(const ERouterPath& path, float from, const kit::Vector& position,
                                    const kit::Matrix3& rotation, bool stampFilter)
{
    const float dt = TickSeconds();
    const float factor = dt * 50.0f * (EActor::AsPerson(mOwner) != nullptr ? 3.0f : 2.0f);
    const float reach = GetMaxSpeed() * factor;
    const int32_t steps = k7_rf_stepsinadvance.GetInt();
    // near the goal one step ahead is enough: the last regular one when more
    // movement follows, else one beyond the regular steps
    int32_t first = 1;
    int32_t last = steps;
    const float nearGoal = mOwner->GetRadius2D() * k7_rf_hsiadf.GetFloat();
    if (steps > 0 && mTarget != nullptr && nearGoal > mTarget->GetHeuristic(position))
    {
        const bool moreMovement =
            mOwner->GetActionCount() > 1 &&
            (mOwner->IsCurrentAction("EActionFindPath") || mOwner->IsCurrentAction("EActionMove"));
        first = moreMovement ? steps : steps + 1;
        last = first;
    }
    const int32_t count = std::max(0, last - first + 1);

    // what this tick's placement and the steps ahead may touch is looked up
    // once for all of them, around the placement as far as the steps reach
    // (in a crowd every placement has volumes near it: after a look-up that
    // spared no query the next few ticks ask every query without one)
    AheadVolumes near;
    bool filtered = false;
    if (mAheadLookUpPause > 0)
        --mAheadLookUpPause;
    else
        filtered = near.Collect(*mOwner, position, static_cast<float>(count) * reach + kSpreadSlack,
                                k7_rf_msd.GetFloat());
    const bool lookedUp = filtered;
    int32_t spared = 0;
    int32_t bits = 0;
    if (filtered && !near.MayTouch(position))
    {
        OnNothingTouched(0);
        ++spared;
    }
    else
    {
        bool touched = false;
        bits = CheckCollision(position, rotation, 0, stampFilter, &touched);
        // what the query met may have been moved (making way): the later
        // steps ask their own queries
        filtered = filtered && !touched;
    }
    float at = from;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t step = first + i;
        at = path.GetLookAheadLimit(at, reach);
        kit::Vector ahead;
        float heading = 0.0f;
        path.GetPlacementAtDistance(at, ahead, heading);
        ahead.z = mOwner->GetPosition().z;
        ahead.w = 1.0f;
        if (filtered && !near.MayTouch(ahead))
        {
            // the ground placement keeps x and y: nothing is met there
            OnNothingTouched(step);
            ++spared;
        }
        else
        {
            kit::Matrix3 aheadRotation = TurnAboutVertical(heading);
            mOwner->PlaceCustom(ahead, aheadRotation);
            bool touched = false;
            bits |= CheckCollision(ahead, aheadRotation, step, stampFilter, &touched);
            filtered = filtered && !touched;
        }
        if (bits != 0)
            break;
    }
    if (lookedUp && spared == 0)
        mAheadLookUpPause = kLookUpPause;
    return bits;
}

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

void EActionFindPath::OnNothingTouched(int32_t step)
{
    // free as far as the checks reach: the traffic ahead no longer holds
    // the owner back
    if (step != k7_rf_stepsinadvance.GetInt())
        return;
    mSpeedLimit = GetMaxSpeed();
    EPerson* person = EActor::AsPerson(mOwner);
    if (person != nullptr && mWalkSlowed)
    {
        person->UpdateMoveAnimation(false, false);
        mWalkSlowed = false;
    }
}

int32_t EActionFindPath::CheckCollision(const kit::Vector& position, const kit::Matrix3& rotation,
                                        int32_t step, bool stampFilter, bool* touched)
{
    if (touched != nullptr)
        *touched = false;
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
        OnNothingTouched(step);
        return 0;
    }
    if (touched != nullptr)
        *touched = true;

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
