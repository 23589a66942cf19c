// The move action's look-ahead checks: what the owner would touch, the
// mission's say about it, the getaway car's ramming, waiting for traffic
// and the hand-over to find-path actions that go round a standing obstacle
// (through an open house's narrow entrance with the house actions).

#include "game/actions/ActionSettings.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionMove.h"
#include "game/actions/EActionPush.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/RouterGeometry.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFGetawayCar.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLMath.h"

#include <cmath>
#include <vector>

namespace
{

// Query flag of divers and persons in water: water does not block them.
constexpr int32_t kQueryDiver = 8;
// How a person is asked to make way for a squad vehicle.
constexpr int32_t kMakeWayReaction = 5;
constexpr float kMakeWayStrength = 200.0f;
// Route nodes that the way round may take: the placement test and margin,
// the spacing of nodes taken in the owner's own area, how many at most.
constexpr int32_t kRoundQueryFlags = 2;
constexpr int32_t kRoundMargin = 50;
constexpr float kOwnAreaSpacing = 500.0f;
constexpr size_t kMaxRoundNodes = 3;
// Goals of the way round are set onto the ground found this far above.
constexpr float kGroundProbe = 150.0f;
// The getaway car's shot takes this part of a rammed vehicle's energy.
constexpr float kRamShotShare = 0.2f;

// Kinematic, or not held by the physics simulation.
bool MovesFreely(const EGenericObject& object)
{
    return object.mKinematic || !object.IsPhysicsDriven();
}

// The bits of a unit met: moving 1, about to move 4, standing 2.
int32_t UnitBits(const EGenericObject& unit)
{
    if (MovesFreely(unit))
        return 1;
    return unit.mMovementMarkers[0] != 0 ? 4 : 2;
}

float Distance3D(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

kit::Vector Snapped(const kit::Vector& point)
{
    kit::Vector snapped(point.x, point.y, point.z, 1.0f);
    SnapToGround(snapped, kGroundProbe);
    return snapped;
}

// A person that is not run over: one waiting where it stands, or one no
// longer in the world.
bool IsWaiting(const EPerson& person)
{
    const EAction* head = person.GetCurrentAction();
    return head != nullptr && head->IsClass("EActionWait");
}

bool IsRemoved(EPerson& person)
{
    const EScene* scene = EScene::GetInstance();
    return person.IsHidden() || scene == nullptr || scene->GetGenericObject(person.GetId()) != &person;
}

// Pushes a house action by its registered name, with the house as its leg.
void PushHouseAction(EGenericObject& owner, const char* className, EOpenHouse* house)
{
    EOrderLeg leg;
    leg.mForm = EOrderLeg::kObject;
    leg.mObject = house;
    ActionPush::PushByName(owner, 2, className,
                           [&leg](EAction& action, EGenericObject* unit)
                           { return action.InitOrderLeg(unit, leg); });
}

} // namespace

int32_t EActionMove::AskMission(EGenericObject* mover, EActor* met, int32_t step)
{
    EMission* mission = RunningMission();
    return mission != nullptr ? mission->GetPathMode(mover, met, step) : 0;
}

EVFGetawayCar* EActionMove::GetawayCar() const
{
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    if (vehicle == nullptr || vehicle->GetFunctionType() != EVFGetawayCar::kFunctionType)
        return nullptr;
    return static_cast<EVFGetawayCar*>(vehicle->GetEquipment());
}

int32_t EActionMove::CheckCollision(const kit::Vector& position, const kit::Matrix3& rotation, int32_t step,
                                    int32_t& answer)
{
    if (mRamming)
        return CheckRamming(position, rotation);
    const ERouteFinder* router = ERouteFinder::GetInstance();
    if (mOwner == nullptr || router == nullptr)
        return 0;

    int32_t flags = 0;
    if (const EPerson* person = EActor::AsPerson(mOwner))
    {
        if (person->mInWater || person->CanDive() || person->GetRoleType() == kPersonRoleDrowning)
            flags = kQueryDiver;
    }
    std::vector<ECollisionObject*> hits;
    router->FindCollisions(mOwner, position, rotation, hits, flags, k7_rf_msd.GetFloat());
    if (hits.empty())
        return 0;

    answer = AskMission(mOwner, hits.front()->GetOwner(), step);

    const EVehicle* ownVehicle = EActor::AsVehicle(mOwner);
    const bool squadVehicle = ownVehicle != nullptr && !ownVehicle->IsCivilVehicle();
    int32_t bits = 0;
    for (ECollisionObject* volume : hits)
    {
        EActor* actor = volume->GetOwner();
        if (EPerson* person = EActor::AsPerson(actor))
        {
            if (squadVehicle && person->CanBePushedAside())
                person->OnDanger(kMakeWayReaction, kMakeWayStrength, mOwner);
            bits |= UnitBits(*person);
        }
        else if (EVehicle* vehicle = EActor::AsVehicle(actor))
        {
            bits |= UnitBits(*vehicle);
        }
        else
        {
            bits |= 2;
        }
    }
    return bits;
}

int32_t EActionMove::CheckRamming(const kit::Vector& position, const kit::Matrix3& rotation)
{
    const ERouteFinder* router = ERouteFinder::GetInstance();
    if (mOwner == nullptr || router == nullptr)
        return 0;
    std::vector<ECollisionObject*> hits;
    router->FindCollisions(mOwner, position, rotation, hits, 0, k7_rf_msd.GetFloat());
    EVFGetawayCar* car = GetawayCar();

    int32_t blocked = 0;
    for (ECollisionObject* volume : hits)
    {
        EActor* actor = volume->GetOwner();
        if (EPerson* person = EActor::AsPerson(actor))
        {
            if (person->GetRoleType() == kPersonRoleGangster)
            {
                blocked = 1;
            }
            else if (IsRemoved(*person))
            {
                // nothing left to run over
            }
            else if (IsWaiting(*person))
            {
                // a waiting person is not run over; the car stops for it
                blocked = 1;
            }
            else
            {
                person->Injure(kDamageBlow, true, mOwner->GetId());
                person->EnablePhysics();
            }
        }
        else if (EVehicle* vehicle = EActor::AsVehicle(actor))
        {
            // rammed: an armed car's gangsters shoot at a vehicle in the way
            // and leave the car at a wreck that has nothing more to do
            if (car != nullptr && car->mArmed != 0 && car->mRifleState == EVFGetawayCar::kRifleIdle)
            {
                if (vehicle->mDestroyed == 0)
                {
                    if (car->GetRifle() != nullptr || car->AddRifle())
                        car->TakeAim(vehicle, kRamShotShare * vehicle->mMaxEnergy);
                }
                else if (vehicle->GetActionCount() == 0)
                {
                    car->Abandon();
                }
            }
            blocked = 1;
        }
        else if (EGenericObject* object = EActor::AsGenericObject(actor))
        {
            if (object->mIsRoadBlock)
            {
                // a road block bursts the tyres and is driven through
                if (car != nullptr)
                    car->StartTyreBurst();
                continue;
            }
            if (car != nullptr && car->mArmed != 0)
                car->Abandon();
            blocked = 1;
        }
        else
        {
            blocked = 1;
        }
    }
    return blocked;
}

int32_t EActionMove::OnBlocked(int32_t bits)
{
    if (mCollisionMode == 1 || (bits & 1) != 0)
    {
        if (!mWaiting)
        {
            StopMovement();
            mWaiting = true;
            mWaitTime = 0.0f;
            if (EVehicle* vehicle = EActor::AsVehicle(mOwner))
                vehicle->SetHeadlights(true);
        }
        return kActionRunning;
    }
    if ((bits & (2 | 4)) != 0)
    {
        StopMovement();
        RouteAround();
        return kActionDone;
    }
    return kActionRunning;
}

void EActionMove::RouteAround()
{
    if (mOwner == nullptr)
        return;
    const ERouteFinder* router = ERouteFinder::GetInstance();
    const float threshold = mTravelled + static_cast<float>(k7_rf_stepsinadvance_move.GetInt()) *
                                             GetMaxSpeed() * LookAheadFactor();
    EPerson* ownPerson = EActor::AsPerson(mOwner);
    EOpenHouse* ownHouse = ownPerson != nullptr ? ownPerson->GetHouse() : nullptr;
    EOpenHouse* otherHouse = ownHouse;

    // the free nodes ahead, by the house rules: within the owner's own area
    // spaced at least 500 apart, else in the first other house met only
    bool ownArea = false;
    std::vector<kit::Vector> taken;
    for (int32_t i = 0; i < mPath.GetNodeCount() && taken.size() < kMaxRoundNodes; ++i)
    {
        const ERouterPathNode& node = mPath.GetNode(i);
        if (node.mDistance < threshold)
            continue;
        kit::Matrix3 rotation;
        MakeRotationZ(node.mDirection, rotation);
        if (router != nullptr &&
            router->HasCollision(mOwner, node.mPosition, rotation, kRoundQueryFlags, kRoundMargin))
            continue;
        EOpenHouse* house = EGenericObject::FindOpenHouseAt(node.mPosition, false);
        if (house == ownHouse)
        {
            if (!taken.empty() && Distance3D(node.mPosition, taken.back()) < kOwnAreaSpacing)
                continue;
            taken.push_back(node.mPosition);
            ownArea = true;
        }
        else if (!ownArea && otherHouse == ownHouse)
        {
            otherHouse = house;
            taken.push_back(node.mPosition);
        }
        else if (house == otherHouse)
        {
            taken.push_back(node.mPosition);
        }
    }

    mOwner->mSteerAngle = 0.0f;

    std::vector<kit::Vector> goals;
    goals.reserve(taken.size());
    for (const kit::Vector& point : taken)
        goals.push_back(Snapped(point));

    // the entrance crossed: the other house's, or the own one's when the
    // way leads out into the open
    const EOpenHouse* crossed = otherHouse != nullptr ? otherHouse : ownHouse;
    const bool narrow = otherHouse != ownHouse && crossed != nullptr && crossed->HasNarrowEntrance();
    if (!narrow)
    {
        if (!ownArea)
        {
            if (mPath.GetNodeCount() == 0)
                return;
            const kit::Vector end = Snapped(mPath.GetNode(mPath.GetNodeCount() - 1).mPosition);
            mOwner->PushAction<EActionFindPath>(2, end.x, end.y, end.z);
        }
        else
        {
            const EMultiPositionTarget target(goals);
            mOwner->PushAction<EActionFindPath>(2, static_cast<const ERouteTarget*>(&target));
        }
        return;
    }

    // through a narrow entrance: to the entrance, out of the own house, into
    // the other, then on to the nodes (mode 2 puts the last pushed first)
    const EMultiPositionTarget target(goals);
    mOwner->PushAction<EActionFindPath>(2, static_cast<const ERouteTarget*>(&target));
    kit::Vector goal = mOwner->GetPosition();
    if (otherHouse != nullptr)
    {
        PushHouseAction(*mOwner, "EActionEnterHouse", otherHouse);
        goal = otherHouse->GetEntrancePosition(true);
    }
    if (ownHouse != nullptr)
    {
        PushHouseAction(*mOwner, "EActionLeaveHouse", ownHouse);
        goal = ownHouse->GetEntrancePosition(false);
    }
    goal = Snapped(goal);
    mOwner->PushAction<EActionFindPath>(2, goal.x, goal.y, goal.z);
}
