// The recovery crane's step operations and queries: aiming the boom,
// lowering the hook, lifting, carrying the load over obstacles, setting it
// down, stowing, the reach tests and the stand-position search with its
// one-entry cache. The lifting and dropping actions call the steps once a
// frame until they answer true; the parts' pose moves between the calls
// (EVFCrane::PlaceParts), so headings and heights are read from the parts.

#include "game/controller/GameQueries.h"
#include "game/objects/EObject.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/RouterGeometry.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/vehicles/EVFCrane.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EquipmentParts.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{

constexpr float kDegreesPerRadian = 57.29578f;
// The boom rises no steeper than this above the horizontal.
constexpr float kElevationLimit = 60.0f;
// Objects, houses, vehicles and persons.
constexpr int32_t kObstacleMask = kActorObject | kActorHouse | kActorVehicle | kActorPerson;
// The same and open houses.
constexpr int32_t kSolidMask = kObstacleMask | kActorOpenHouse;
// The object flags Pullable and Recoverable.
constexpr uint32_t kPushableFlags = 32u | 2048u;
// The kind of a virtual object's prism, which is no object's volume.
constexpr int32_t kPrismKind = 3;
// A load's bottom clears the obstacles below it by this much.
constexpr float kClearance = 75.0f;
// The superstructure turns once the load is within this of its height.
constexpr float kTurnClearance = 50.0f;
// The boom comes down at the target while the load hangs higher than this.
constexpr float kHangingHeight = 37.5f;
constexpr float kSteepBoom = -25.0f;
// A hit this low is stepped over.
constexpr float kLowObstacle = 2.5f;
constexpr float kTargetRaise = 10.0f;
constexpr float kLandingProbe = 150.0f;
// The boom stands for stowing at this elevation and with the telescope
// below this share of its reach.
constexpr float kStowPitch = -40.0f;
constexpr float kStowExtensionShare = 0.4f;
constexpr float kFrontDistance = 4096.0f;
// The aim point above the object, and above the vehicle with the high flag.
constexpr float kAboveObject = 100.0f;
constexpr float kHighAim = 220.0f;
constexpr float kBoomLookAbove = 30.0f;
constexpr float kLiftClearance = 75.0f;
// The stand-position search: shares of Emax, the free-spot radius and the
// ring's angles.
constexpr float kStandShares[] = {0.25f, 0.40f, 0.55f, 0.70f, 0.85f};
constexpr float kFreeSpotRadius = 50.0f;
constexpr float kGroundProbe = 100.0f;
constexpr int32_t kRingAngles = 19;
constexpr float kRingStep = 20.0f;
// The terrain values of an obstacle read for a landing place.
constexpr int32_t kLandingTerrainValues = 6;

float GroundHeight(const kit::Vector& point)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGrid().GetGroundHeight(point) : 0.0f;
}

// The highest ground over a 5 x 5 grid of points radius / 2 apart around
// the point, each probed from 200 above it.
float MaxGroundHeightAround(float radius, const kit::Vector& point)
{
    float highest = -std::numeric_limits<float>::max();
    for (int32_t i = -2; i <= 2; ++i)
    {
        for (int32_t j = -2; j <= 2; ++j)
        {
            const kit::Vector probe(point.x + static_cast<float>(i) * radius / 2.0f,
                                    point.y + static_cast<float>(j) * radius / 2.0f, point.z + 200.0f);
            highest = std::max(highest, GroundHeight(probe));
        }
    }
    return highest;
}

void VolumesOf(const EActor* object, std::vector<ECollisionObject*>& out)
{
    out.clear();
    if (const ERouteFinder* finder = ERouteFinder::GetInstance())
        finder->GetCollisionVolumes(object, out);
}

// The lowest bottom of the object's volumes; the largest float without one.
float GetLowestCollisionZ(const EActor* object)
{
    std::vector<ECollisionObject*> volumes;
    VolumesOf(object, volumes);
    float lowest = std::numeric_limits<float>::max();
    for (const ECollisionObject* volume : volumes)
    {
        if (volume != nullptr)
            lowest = std::min(lowest, volume->GetBoundsMin().z);
    }
    return lowest;
}

float Top(const ECollisionObject& volume)
{
    return volume.GetBoundsMax().z;
}

bool FindCollisions(EActor* object, const kit::Vector& position, const kit::Matrix3& rotation,
                    std::vector<ECollisionObject*>& hits)
{
    hits.clear();
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    return finder != nullptr && finder->FindCollisions(object, position, rotation, hits, 0, 0.0f);
}

bool OfKind(const EActor* actor, int32_t mask)
{
    return actor != nullptr && (actor->GetType() & mask) != 0;
}

bool SamePoint(const kit::Vector& a, const kit::Vector& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

float Horizontal(const kit::Vector& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Elevation in degrees of the direction: negative above the horizontal.
float Elevation(const kit::Vector& direction)
{
    const kit::Vector d = direction.Normalized();
    return std::acos(std::clamp(d.z, -1.0f, 1.0f)) * kDegreesPerRadian - 90.0f;
}

} // namespace

ECollisionObject* EVFCrane::VolumeOf(const EGenericObject* object)
{
    std::vector<ECollisionObject*> volumes;
    VolumesOf(object, volumes);
    for (ECollisionObject* volume : volumes)
    {
        if (volume != nullptr && volume->GetKind() != kPrismKind)
            return volume;
    }
    return nullptr;
}

// ---- Angles ----

float EVFCrane::GetCurrentHeading() const
{
    return mBase != nullptr ? kit::MatrixToEuler(mBase->GetRotation()).x : 0.0f;
}

kit::Vector EVFCrane::GetFrontPoint() const
{
    const kit::Vector forward = mVehicle->GetRotation() * kit::Vector(1.0f, 0.0f, 0.0f);
    const kit::Vector front = mVehicle->GetPosition() + forward * kFrontDistance;
    return kit::Vector(front.x, front.y, front.z, 1.0f);
}

float EVFCrane::GetElevationTo(const kit::Vector& point) const
{
    if (mBase == nullptr)
        return 0.0f;
    return Elevation(point - mBase->GetPosition());
}

float EVFCrane::GetMinReach() const
{
    return mArmLength * std::cos(kElevationLimit / kDegreesPerRadian);
}

// ---- Joint steps ----

bool EVFCrane::PitchTowards(const kit::Vector& point)
{
    if (!HasAllParts())
        return true;
    const float difference = GetElevationTo(point) - mPitch;
    RotatePitch(std::clamp(difference, -kTurnStep, kTurnStep));
    return std::fabs(difference) < kTurnStep;
}

bool EVFCrane::TurnTowards(const kit::Vector& point)
{
    if (!HasAllParts())
        return true;
    const float wanted = equipmentparts::HeadingDegrees(point - mBase->GetPosition());
    const float difference = AngleDifferenceDegrees(GetCurrentHeading(), wanted);
    const float step = std::clamp(difference, -kTurnStep, kTurnStep);
    RotateYaw(step);
    return std::fabs(step) < kTurnStep;
}

bool EVFCrane::ExtendTowards(const kit::Vector& point)
{
    if (!HasAllParts())
        return true;
    const float need = (point - mBase->GetPosition()).Length() - mArmLength;
    Extend(std::clamp(need - mExtension, -kTelescopeStep, kTelescopeStep));
    const float maximum = GetMaxExtension();
    return need == mExtension || (need >= maximum && mExtension >= maximum) ||
           (need <= 0.0f && mExtension <= 0.0f);
}

// ---- Lifting ----

bool EVFCrane::AimAt(EGenericObject* object, bool high)
{
    mBlocked = 0;
    if (StopInert())
        return true;
    const ECollisionObject* volume = VolumeOf(object);
    if (volume == nullptr)
        return true;
    const kit::Vector& at = object->GetPosition();
    const kit::Vector aim(at.x, at.y,
                          high ? mVehicle->GetPosition().z + kHighAim : Top(*volume) + kAboveObject);
    // a point level with or below the base leaves the boom alone
    bool pitched = true;
    const kit::Vector above(aim.x, aim.y, aim.z + kBoomLookAbove);
    if (GetElevationTo(above) < 0.0f)
        pitched = PitchTowards(above);
    const bool turned = TurnTowards(aim);
    const bool extended = turned && ExtendTowards(aim);
    const bool done = pitched && turned && extended;
    mBusy = done ? 0 : 1;
    return done;
}

bool EVFCrane::LowerHookTo(float height)
{
    mBlocked = 0;
    if (StopInert())
        return true;
    const float hook = mHook->GetPosition().z;
    // the object stands higher than the hook can go
    if (mRope >= 0.0f && height >= hook)
    {
        mBlocked = 1;
        return true;
    }
    const float error = height - hook;
    MoveRope(std::clamp(error, -kRopeStep, kRopeStep));
    const bool done = std::fabs(error) < kRopeStep;
    mBusy = done ? 0 : 1;
    return done;
}

bool EVFCrane::GetTargetHeight(int32_t mode, EGenericObject* object, kit::Vector& out) const
{
    if (object == nullptr || !HasAllParts())
        return false;
    out = object->GetPosition();
    const ECollisionObject* volume = VolumeOf(object);
    if (mode == 1)
    {
        if (volume != nullptr)
            out.z = Top(*volume);
        return true;
    }
    if (mode != 2 || volume == nullptr)
        return false;
    out.z = Top(*volume) + kLiftClearance;
    return true;
}

bool EVFCrane::LiftStep(float height)
{
    mBlocked = 0;
    if (StopInert())
        return true;
    EGenericObject* load = GetLoad();
    if (load == nullptr)
    {
        mBusy = 0;
        return true;
    }
    float raise = 0.0f;
    if (const ECollisionObject* volume = VolumeOf(load))
    {
        const float top = Top(*volume);
        if (top >= height - 0.001f)
            return true;
        raise = std::min(height - top, kRopeStep);
    }

    // loose objects in the way are pushed aside by physics
    const kit::Vector& at = load->GetPosition();
    std::vector<ECollisionObject*> hits;
    FindCollisions(load, kit::Vector(at.x, at.y, at.z + raise), load->GetRotation(), hits);
    for (const ECollisionObject* hit : hits)
    {
        EGenericObject* owner = EActor::AsGenericObject(hit != nullptr ? hit->GetOwner() : nullptr);
        if (owner == nullptr || owner == load || owner == mVehicle || owner->GetType() != kActorObject)
            continue;
        if ((owner->GetFlags() & kPushableFlags) != 0 && !owner->IsPhysicsDriven())
            owner->EnablePhysics();
    }

    if (raise > 0.0f)
    {
        MoveRope(raise);
        if (mRope >= 0.0f)
        {
            mBusy = 0;
            return true;
        }
    }
    mCarryValue = 0.0f;
    const bool done = raise <= 0.0f;
    mBusy = done ? 0 : 1;
    return done;
}

// ---- Carrying and setting down ----

float EVFCrane::GetObstacleHeight(float radius, const kit::Vector& point) const
{
    float highest = MaxGroundHeightAround(radius, point);
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return highest;
    SceneGrid& grid = scene->GetGrid();
    if (!grid.CollectActorsNearPoint(point.x, point.y, point.z, radius, kObstacleMask))
        return highest;
    // the grid's list is shared: walk a copy
    const std::vector<EActor*> near = grid.GetResults();
    const EGenericObject* load = GetLoad();
    for (EActor* actor : near)
    {
        if (actor == nullptr || actor == load)
            continue;
        if (const ECollisionObject* volume = VolumeOf(EActor::AsGenericObject(actor)))
            highest = std::max(highest, Top(*volume));
    }
    return highest;
}

bool EVFCrane::MoveLoadTo(kit::Vector& target)
{
    mBlocked = 0;
    if (StopInert())
        return true;
    EGenericObject* load = GetLoad();
    if (load == nullptr)
    {
        mBusy = 1;
        return false;
    }
    const ECollisionObject* volume = VolumeOf(load);
    if (volume == nullptr)
    {
        ConsolePrintf("?FGRR: Target has no collisionBox!");
        return true;
    }

    // the top must rise until the bottom clears what lies below by 75
    const float top = Top(*volume);
    const float bottom = volume->GetBoundsMin().z;
    const float obstacles = GetObstacleHeight(load->GetRadius2D(), load->GetPosition());
    const float need = (top - bottom) + kClearance + obstacles;
    const float raise = need > top ? std::min(need - top, kRopeStep) : 0.0f;

    // the superstructure turns only once the load hangs high enough
    const bool clear = need - top < kTurnClearance || std::fabs(mRope) < 5.0f;
    const bool turned = clear && TurnTowards(target);
    const bool extended = ExtendTowards(target);
    bool arrived = turned && extended;
    if (arrived && mPitch <= kSteepBoom)
    {
        const float ground = GroundHeight(load->GetPosition());
        if (GetLowestCollisionZ(load) - kHangingHeight > ground)
        {
            RotatePitch(kTurnStep);
            arrived = false;
        }
    }
    MoveRope(raise);

    // where the load hangs after this step
    EVFCranePose pose;
    ComputePose(pose);
    const kit::Matrix3 rotation = equipmentparts::NormalizeColumns(pose.mBaseRotation * mLoadRotation);
    const kit::Vector position = pose.mHook + mLoadOffset;
    std::vector<ECollisionObject*> hits;
    FindCollisions(load, kit::Vector(position.x, position.y, position.z, 1.0f), rotation, hits);
    bool pushable = false;
    bool raiseTarget = false;
    bool stopped = false;
    ERouteFinder* finder = ERouteFinder::GetInstance();
    for (ECollisionObject* hit : hits)
    {
        EActor* owner = hit != nullptr ? hit->GetOwner() : nullptr;
        if (owner == nullptr || owner == load || owner == mVehicle || !OfKind(owner, kSolidMask))
            continue;
        const EGenericObject* object = EActor::AsGenericObject(owner);
        if (owner->GetType() == kActorObject && object != nullptr &&
            (object->GetFlags() & kPushableFlags) != 0)
        {
            if (finder != nullptr)
                finder->UpdateObject(owner);
            pushable = true;
            continue;
        }
        if (owner->GetType() == kActorPerson)
        {
            pushable = true;
            continue;
        }
        const ECollisionObject* ownerVolume = VolumeOf(object);
        if (ownerVolume == nullptr)
            ownerVolume = hit;
        const float ownerHeight = ownerVolume->GetBoundsMax().z - ownerVolume->GetBoundsMin().z;
        raiseTarget = ownerHeight <= kLowObstacle || pushable;
        stopped = true;
        break;
    }
    if (!stopped)
        raiseTarget = pushable;
    mCarryValue = 0.0f;
    if (raiseTarget)
        target.z += kTargetRaise;
    mBusy = arrived ? 0 : 1;
    return arrived;
}

bool EVFCrane::LowerLoad()
{
    mBlocked = 0;
    if (StopInert())
        return true;
    EGenericObject* load = GetLoad();
    if (load == nullptr)
    {
        mBusy = 1;
        return false;
    }
    kit::Vector landing = load->GetPosition();
    SnapToGround(landing, kLandingProbe);
    landing.w = 1.0f;

    // an occupied landing place ends the lowering with the load held
    std::vector<ECollisionObject*> hits;
    FindCollisions(load, landing, load->GetRotation(), hits);
    for (const ECollisionObject* hit : hits)
    {
        const EActor* owner = hit != nullptr ? hit->GetOwner() : nullptr;
        if (owner != nullptr && owner != load && owner != mVehicle && OfKind(owner, kSolidMask))
        {
            mBlocked = 1;
            return true;
        }
    }

    float step = 0.0f;
    bool touching = false;
    if (VolumeOf(load) != nullptr)
    {
        const float ground = MaxGroundHeightAround(load->GetRadius2D(), landing);
        const float lowest = GetLowestCollisionZ(load);
        if (lowest <= ground + 1.0f)
            touching = true;
        else
            step = std::min(lowest - (ground + 1.0f), kRopeStep);
    }

    // units below make the load wait; the crane itself makes the telescope
    // reach further out
    FindCollisions(load, kit::Vector(landing.x, landing.y, landing.z - step, 1.0f), load->GetRotation(),
                   hits);
    for (const ECollisionObject* hit : hits)
    {
        const EGenericObject* unit = EActor::AsGenericObject(hit != nullptr ? hit->GetOwner() : nullptr);
        if (!OfKind(unit, kActorVehicle | kActorPerson) || !unit->IsCommandable())
            continue;
        if (unit == mVehicle)
        {
            if (GetMaxExtension() > mExtension + 1.0f)
                Extend(kTelescopeStep);
            else
            {
                mBusy = 0;
                mBlocked = 1;
                return true;
            }
        }
        step = 0.0f;
        break;
    }

    if (touching)
        load->EnablePhysics();
    else
        MoveRope(-step);
    if (touching)
        SetLoad(nullptr);
    mBusy = touching ? 0 : 1;
    return touching;
}

// ---- Stowing ----

bool EVFCrane::PrepareStow()
{
    if (StopInert())
        return true;
    if (mPitch > kStowPitch)
        RotatePitch(-kTurnStep);
    const bool ropeIn = RetractRopeStep();
    Extend(-kTelescopeStep);
    const bool done = ropeIn && mExtension < kStowExtensionShare * GetMaxExtension() && mPitch <= kStowPitch;
    mBusy = done ? 0 : 1;
    return done;
}

bool EVFCrane::Stow()
{
    if (StopInert())
        return true;
    const bool turned = TurnTowards(GetFrontPoint());
    Extend(-kTelescopeStep);
    RotatePitch(kTurnStep);
    RetractRopeStep();
    const bool done = mExtension == 0.0f && turned && mPitch == 0.0f && mRope == 0.0f;
    // at rest the offsets go back to the children's, without the drift of
    // many telescope steps
    if (done)
        ResetOffsets();
    mBusy = done ? 0 : 1;
    return done;
}

bool EVFCrane::IsReadyToDrive() const
{
    // an inert crane has nothing to stow
    if (!HasAllParts())
        return true;
    const float front = equipmentparts::HeadingDegrees(GetFrontPoint() - mBase->GetPosition());
    bool facing = std::fabs(AngleDifferenceDegrees(GetCurrentHeading(), front)) < kTurnStep;
    if (!facing)
    {
        // a path search running turns the superstructure on the way
        facing = InClientGame() ? mVehicle->IsCurrentActionKindNamed("EActionFindPath")
                                : mVehicle->IsCurrentAction("EActionFindPath");
    }
    return mExtension == 0.0f && facing && mPitch == 0.0f && mRope == 0.0f;
}

// ---- Reach and placement ----

bool EVFCrane::CanReachFrom(const kit::Vector& stand, const kit::Vector& target) const
{
    if (!HasAllParts())
        return false;
    // where the base would be with the vehicle at the stand position
    const kit::Vector base = stand + (mBase->GetPosition() - mVehicle->GetPosition());
    if (Elevation(target - base) < -kElevationLimit)
        return false;
    const float reach = Horizontal(target - base);
    return GetMinReach() <= reach && reach <= mArmLength + GetMaxExtension();
}

bool EVFCrane::CanReachObject(const kit::Vector& stand, EGenericObject* object) const
{
    const ECollisionObject* volume = VolumeOf(object);
    if (object == nullptr || volume == nullptr)
        return false;
    const kit::Vector& at = object->GetPosition();
    return CanReachFrom(stand, kit::Vector(at.x, at.y, Top(*volume) + kAboveObject));
}

bool EVFCrane::CheckLoadPlacement(const kit::Vector& point) const
{
    EGenericObject* load = GetLoad();
    if (load == nullptr || !HasAllParts())
        return false;
    // the load's lowest point on the ground
    const float ground = GroundHeight(kit::Vector(point.x, point.y, point.z + 200.0f));
    const kit::Vector place(point.x, point.y, ground + (load->GetPosition().z - GetLowestCollisionZ(load)));
    // the load turns with the superstructure
    const float turn = AngleDifferenceDegrees(GetCurrentHeading(),
                                              equipmentparts::HeadingDegrees(point - mBase->GetPosition()));
    const kit::Matrix3 rotation = load->GetRotation() * kit::EulerToMatrix(turn, 0.0f, 0.0f);
    if (!EGenericObject::IsPlaceFreeOfUnits(load, place, rotation))
        return false;

    std::vector<ECollisionObject*> hits;
    FindCollisions(load, place, rotation, hits);
    for (const ECollisionObject* hit : hits)
    {
        EActor* owner = hit != nullptr ? hit->GetOwner() : nullptr;
        if (!OfKind(owner, kSolidMask))
            continue;
        if (owner == mVehicle)
            return false;
        // passable objects (a positive sum of the terrain's values) count
        // as free ground
        const EGenericObject* object = EActor::AsGenericObject(owner);
        const int32_t stage = object != nullptr ? object->GetBurnStage() : 0;
        const ETerrainType* terrain =
            stage == 1 || stage == 2 || stage == 4 ? object->GetCurrentTerrainType() : nullptr;
        if (terrain == nullptr)
            return false;
        float sum = 0.0f;
        for (int32_t k = 0; k < kLandingTerrainValues; ++k)
            sum += terrain->GetValue(k);
        if (sum <= 0.0f)
            return false;
    }
    return true;
}

// ---- The stand-position search ----

bool EVFCrane::FindCranePosition(kit::Vector& point, EGenericObject* object)
{
    if (object == nullptr || !HasAllParts())
        return false;
    const kit::Vector at = object->GetPosition();
    // the same question as last time: the same answer
    if (mSearchCache.mValid && SamePoint(mSearchCache.mPoint, point) &&
        SamePoint(mSearchCache.mObjectPosition, at))
    {
        if (mSearchCache.mFound)
            point = mSearchCache.mAnswer;
        return mSearchCache.mFound;
    }
    mSearchCache.mValid = true;
    mSearchCache.mPoint = point;
    mSearchCache.mObjectPosition = at;
    mSearchCache.mFound = false;

    const ERouteFinder* finder = ERouteFinder::GetInstance();
    const auto remember = [this, &point](const kit::Vector& stand)
    {
        point = stand;
        mSearchCache.mFound = true;
        mSearchCache.mAnswer = stand;
        return true;
    };
    const auto standsFree = [&](kit::Vector& stand)
    {
        return finder != nullptr && finder->FindFreeSpot(mVehicle, stand, kFreeSpotRadius, 0) &&
               CanReachObject(stand, object);
    };

    // first in a line from the object towards the point
    const kit::Vector towards = (point - at).Normalized();
    for (float share : kStandShares)
    {
        const float reach = GetMaxExtension() * share + mArmLength;
        kit::Vector stand = at + towards * reach;
        stand.z = GroundHeight(kit::Vector(stand.x, stand.y, stand.z + kGroundProbe));
        stand.w = 1.0f;
        if (standsFree(stand))
            return remember(stand);
    }
    // then on a ring around the object, nearest to the point
    for (float share : kStandShares)
    {
        const float reach = GetMaxExtension() * share + mArmLength;
        float best = 2.0f * (at - point).Length();
        bool found = false;
        kit::Vector chosen;
        for (int32_t k = 0; k < kRingAngles; ++k)
        {
            const float angle = (-180.0f + kRingStep * static_cast<float>(k)) / kDegreesPerRadian;
            kit::Vector stand = at - kit::Vector(std::cos(angle), std::sin(angle), 0.0f) * reach;
            stand.z = GroundHeight(kit::Vector(stand.x, stand.y, at.z + kGroundProbe));
            stand.w = 1.0f;
            if (!standsFree(stand))
                continue;
            const float distance = (stand - point).Length();
            // later angles win ties
            if (distance <= best)
            {
                best = distance;
                chosen = stand;
                found = true;
            }
        }
        if (found)
            return remember(chosen);
    }
    return false;
}
