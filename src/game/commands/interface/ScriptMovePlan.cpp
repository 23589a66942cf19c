/*
 * Decides whether and how a unit can carry out a move order and writes the answer into a MovePlan;
 * nothing is moved here. PlanMoveOrder resets the plan, reads the target point and splits by unit:
 * a person goes on to PlanPersonInHouse or PlanPersonOutside, any other unit gets a ground test
 * and then PlanVehicleFunction. The small predicates answer one question each about the Order, and
 * PlanEnter, PlanLeave and PlanHouseToHouse write the house modes. A fresh plan is already
 * refused, so a return that has not touched the mode is a refusal.
 */
#include "game/commands/interface/ScriptMovePlan.h"

#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/commands/interface/ScriptWorldQueries.h"
#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/vehicles/EVFCrane.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EVehicleFunction.h"
#include "game/world/EActorTypes.h"

#include <algorithm>
#include <vector>

namespace script
{
namespace
{

// The burn stages that have a model entry of their own, in entry order.
constexpr int32_t kBurnStages[] = {1, 2, 4};
// The hose connectors' slots the planner looks at.
constexpr int32_t kConnectorSlots = 4;
// IsPositionFree's flag: the height is not tested.
constexpr int32_t kAnyHeight = 1;

// What the planner knows of the order: the unit, its target point and the
// person the order concerns.
struct Order
{
    // The unit and its object are held by reference, so an Order must not outlive the
    // PlanMoveOrder call that builds it.
    const GameObject& unit;
    EGenericObject& self;
    kit::Vector point;
    int32_t personId;
};

// Asks only for the unit's speed at the target point, which must be above zero; no route to it is
// searched here.
bool Reachable(const Order& order)
{
    const float at[3] = {order.point.x, order.point.y, order.point.z};
    return order.unit.GetGroundSpeedAt(at) > 0.0f;
}

// The prototype's walkable flag is enough by itself. Without it, or without a prototype, the
// object's terrain must give this very unit a speed factor above zero.
bool IsWalkable(const EGenericObject& object, const Order& order)
{
    const EPrototype* prototype = object.GetPrototype();
    if (prototype != nullptr && (prototype->mFlags & EPrototype::kObjectFlagWalkable) != 0)
        return true;
    return object.GetTerrainSpeedFactor(&order.self) > 0.0f;
}

// For persons this is tested before IsBarrier and the ground tests, so it overrides them. For
// other units it only stands in for IsWalkable.
bool IsAlwaysEnterable(const EGenericObject& object)
{
    const EPrototype* prototype = object.GetPrototype();
    return prototype != nullptr && prototype->mAlwaysEnterable != 0;
}

// Blocking, a jump pad or a road block: nobody is sent onto it.
bool IsBarrier(const EGenericObject& object)
{
    return object.mBlocking != 0 || object.mIsJumpPad || object.mIsRoadBlock;
}

bool IsUsable(const EOpenHouse& house)
{
    const QOR::Game* game = QOR::Game::GetInstance();
    // Without a running game the house is tested for player 0.
    const int32_t player = game != nullptr ? game->GetActingPlayerIndex() : 0;
    return house.HasNarrowEntrance() && house.IsOpenTo(player, IsNetworkGame());
}

// Occupants are spread over three lists, and being in one of them is enough.
bool Holds(const EOpenHouse& house, int32_t personId)
{
    const auto has = [personId](const std::vector<int32_t>& ids)
    { return std::find(ids.begin(), ids.end(), personId) != ids.end(); };
    return has(house.GetSquadOccupants()) || has(house.GetOtherOccupants()) || has(house.mOccupantIds);
}

// The open house the object is in, or null.
EOpenHouse* HouseOf(const EGenericObject& object)
{
    // A negative house id means the object is in no house; 0 is looked up like the ids above it.
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && object.mHouseId >= 0 ? scene->GetOpenHouse(object.mHouseId) : nullptr;
}

// The entrance point of a house being left (side 0) or entered (side 1).
kit::Vector Entrance(const EOpenHouse& house, bool entering, bool dropped)
{
    kit::Vector point = house.GetEntrancePosition(entering);
    if (dropped)
        DropToGround(point);
    return point;
}

// Whether the object's model entry for its burn stage lets a diver reach
// it: the entry's terrain type has a positive diver value.
bool PassesDiverTest(const EGenericObject& object)
{
    const EPrototype* prototype = object.GetPrototype();
    if (prototype == nullptr)
        return false;
    // The index, not the stage, selects the terrain type: stage 4 is entry 2, so GetTerrainType
    // gets 2. Stage 3 matches no entry and fails. kBurnStages must hold at least kBurnStageCount
    // values, or the loop reads past its end.
    for (int32_t entry = 0; entry < EPrototype::kBurnStageCount; ++entry)
        if (kBurnStages[entry] == object.GetBurnStage())
        {
            const ETerrainType* terrain = prototype->GetTerrainType(entry);
            return terrain != nullptr && terrain->GetValue(kTerrainDiver) > 0.0f;
        }
    return false;
}

bool CanDive(EGenericObject& unit)
{
    const EPerson* person = EActor::AsPerson(&unit);
    return person != nullptr && person->GetRole() != nullptr && person->GetRole()->CanDive();
}

void PlanLeave(MovePlan& plan, EOpenHouse& from)
{
    plan.mMode = MovePlan::kLeaveHouse;
    plan.mHouseToLeave = OpenHouseObject(&from);
    plan.mExitPoint = Entrance(from, false, true);
}

void PlanHouseToHouse(MovePlan& plan, EOpenHouse& from, EOpenHouse& to)
{
    PlanLeave(plan, from);
    // Has to follow PlanLeave, which sets the mode to kLeaveHouse.
    plan.mMode = MovePlan::kHouseToHouse;
    plan.mHouseToEnter = OpenHouseObject(&to);
    plan.mEntryPoint = Entrance(to, true, true);
}

void PlanEnter(MovePlan& plan, EOpenHouse& house)
{
    plan.mMode = MovePlan::kEnterHouse;
    plan.mHouseToEnter = OpenHouseObject(&house);
    // The entrance of the house being entered goes into mExitPoint here, at its own height, and
    // mEntryPoint stays zero. Whoever reads the points must look at the mode first.
    plan.mExitPoint = Entrance(house, true, false);
}

// A person inside the house H.
void PlanPersonInHouse(MovePlan& plan, const Order& order, EOpenHouse& house, EActor* target)
{
    EGenericObject* object = EActor::AsGenericObject(target);
    if (object != nullptr && (object == &house || object->mHouseId == house.GetId()))
    {
        // A person id decides alone, with no test of the ground: if the house already holds that
        // person the order is refused, otherwise it is straight.
        if (order.personId != 0)
            plan.mMode = Holds(house, order.personId) ? MovePlan::kRefused : MovePlan::kStraight;
        else if (object == &house)
            plan.mMode = MovePlan::kStraight;
        else
            plan.mMode =
                IsWalkable(*object, order) && Reachable(order) ? MovePlan::kStraight : MovePlan::kRefused;
        return;
    }
    // A house that fails this test is not left by any plan; only the orders within it, settled
    // above, can succeed.
    if (!house.HasNarrowEntrance())
        return;
    if (target == nullptr)
    {
        PlanLeave(plan, house);
        return;
    }
    if (target->GetType() == kActorOpenHouse)
    {
        auto& other = static_cast<EOpenHouse&>(*target);
        if ((order.personId != 0 && Holds(other, order.personId)) || !IsUsable(other))
            return;
        PlanHouseToHouse(plan, house, other);
        return;
    }
    // Targets of other types stay refused. Past this check the target is a plain object, which the
    // dereferences below rely on.
    if (target->GetType() != kActorObject)
        return;
    if (IsAlwaysEnterable(*object))
    {
        PlanLeave(plan, house);
        return;
    }
    if (IsBarrier(*object) || !IsWalkable(*object, order) || !Reachable(order))
        return;
    // An object standing in another house is reached through that house or not at all, so a house
    // that is not usable must return here and not fall through to PlanLeave.
    if (EOpenHouse* inside = HouseOf(*object))
    {
        if (IsUsable(*inside))
            PlanHouseToHouse(plan, house, *inside);
        return;
    }
    PlanLeave(plan, house);
}

// A person in no house.
void PlanPersonOutside(MovePlan& plan, const Order& order, EActor* target)
{
    if (target == nullptr)
    {
        plan.mMode = Reachable(order) ? MovePlan::kStraight : MovePlan::kRefused;
        return;
    }
    // the object's hose identifier is -1 while it holds none
    const bool holdsHose = order.self.GetFirehoseId() >= 0;
    if (target->GetType() == kActorOpenHouse)
    {
        auto& house = static_cast<EOpenHouse&>(*target);
        // Holding a hose bars a person from entering a house, here and for an object inside one
        // below; moves outside are not affected by it.
        if (!IsUsable(house) || (order.personId != 0 && Holds(house, order.personId)) || holdsHose)
            return;
        PlanEnter(plan, house);
        return;
    }
    if (target->GetType() != kActorObject)
        return;
    const EGenericObject& object = *EActor::AsGenericObject(target);
    if (IsAlwaysEnterable(object))
    {
        plan.mMode = MovePlan::kStraight;
        return;
    }
    if (IsBarrier(object))
        return;
    if (EOpenHouse* house = HouseOf(object))
    {
        if (holdsHose || !IsUsable(*house) || !IsWalkable(object, order) || !Reachable(order))
            return;
        PlanEnter(plan, *house);
        return;
    }
    // Diving is only tried when walking fails, and it skips the Reachable test.
    if (IsWalkable(object, order) && Reachable(order))
        plan.mMode = MovePlan::kStraight;
    else if (CanDive(order.self) && PassesDiverTest(object))
        plan.mMode = MovePlan::kStraight;
}

// What a vehicle's equipment says about the move; the plan keeps its mode
// unless the equipment refuses.
void PlanVehicleFunction(MovePlan& plan, const Order& order)
{
    // Can turn a straight plan into a refused one but never the reverse. It also runs on plans
    // that are already refused, so the flags may be set while the mode is kRefused.
    if (order.self.GetType() != kActorVehicle)
        return;
    auto& vehicle = static_cast<EVehicle&>(order.self);
    EVehicleFunction* function = vehicle.mEquipment.get();
    if (function == nullptr)
        return;
    switch (vehicle.GetFunctionType())
    {
    case 1:
    {
        // the crane moves only while it is not at work; its state byte
        // tells whether it stands installed
        const auto* crane = dynamic_cast<const EVFCrane*>(function);
        // A vehicle with anything in its contained list is refused even when the crane is idle. If
        // the equipment is not an EVFCrane, the flag ends up false.
        if (!vehicle.GetContainedIds().empty() || (crane != nullptr && crane->mBusy != 0))
            plan.mMode = MovePlan::kRefused;
        else
            plan.mFlag1 = crane != nullptr && crane->mInstalled != 0;
        break;
    }
    case 6:
    {
        const auto* ladder = dynamic_cast<const EVFTurntableLadder*>(function);
        // A moving basket refuses the move and leaves both flags false; they are filled only for a
        // basket at rest.
        if (ladder != nullptr && ladder->mBasketMoving != 0)
            plan.mMode = MovePlan::kRefused;
        else if (ladder != nullptr)
        {
            plan.mFlag1 = ladder->mInstalled != 0;
            plan.mFlag2 = ladder->mBasketUp != 0;
        }
        break;
    }
    case 10:
    case 12:
        if (!IsPositionFree(order.point, kAnyHeight))
            plan.mMode = MovePlan::kRefused;
        break;
    case 200:
        // One used connector among slots 0 to 3 is enough to refuse.
        if (const auto* connectors = dynamic_cast<const EVFHoseConnectors*>(function))
            for (int32_t slot = 0; slot < kConnectorSlots; ++slot)
                if (connectors->IsConnectorUsed(slot))
                    plan.mMode = MovePlan::kRefused;
        break;
    default:
        break;
    }
}

} // namespace

MovePlan& PlanMoveOrder(MovePlan& plan, const GameObject* unit, const ObjectHandle* target, int32_t personId)
{
    // The caller may hand in a plan used before; without this reset its old houses, points and
    // flags would show through a refusal.
    plan = MovePlan();
    if (unit == nullptr || !unit->IsValid())
        return plan;
    const kit::Vector point = GetOrderTargetPosition();
    // Tested before mTarget is filled, so a plan refused here keeps a zero target.
    if (IsInDivingArea(point))
        return plan;
    plan.mTarget = point;
    // The unit's object is dereferenced, which is why the validity check has to come first.
    const Order order{*unit, *unit->GetGenericObject(), point, personId};
    // A handle that is no longer valid counts as no target, and the order then concerns the point
    // alone.
    EActor* targetActor = target != nullptr && target->IsValid() ? target->GetActorPointer() : nullptr;

    if (const EPerson* person = EActor::AsPerson(&order.self))
    {
        // A person with a vehicle id of 0 or more is refused before any house is considered.
        if (person->mVehicleId >= 0)
            return plan;
        if (EOpenHouse* house = HouseOf(order.self))
            PlanPersonInHouse(plan, order, *house, targetActor);
        else
            PlanPersonOutside(plan, order, targetActor);
        return plan;
    }

    // Units that are not persons get no house modes: an open house as target matches neither
    // branch, and the plan stays refused.
    if (targetActor == nullptr)
    {
        if (!Reachable(order))
            return plan;
        plan.mMode = MovePlan::kStraight;
    }
    else if (targetActor->GetType() == kActorObject)
    {
        const EGenericObject& object = *EActor::AsGenericObject(targetActor);
        // Unlike IsBarrier for persons, this does not look at mIsRoadBlock. An object that is
        // always enterable must still pass the blocking, ground and jump pad tests.
        if (object.mBlocking == 0 && (IsAlwaysEnterable(object) || IsWalkable(object, order)) &&
            Reachable(order) && !object.mIsJumpPad)
            plan.mMode = MovePlan::kStraight;
    }
    PlanVehicleFunction(plan, order);
    return plan;
}

} // namespace script
