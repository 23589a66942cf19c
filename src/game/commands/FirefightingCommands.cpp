/*
 * Decides which fire-service orders a unit may carry out and turns them into queued actions:
 * coupling a hose, extinguishing, cooling, stopping the ladder cannon and switching the water
 * thrower. Extinguish and Cool share ECommandFireFight, which picks a water source, brings a
 * turntable ladder into position and fires the basket cannon. Their target check records in
 * mUseBasket and mWithHose how the unit would fight, and ExecuteImpl reads both, so the check for
 * the same unit and target has to be the last one run before it. Within an order the first push
 * uses kAbortAll and the later ones kAppend; a changed water source counts as the first push.
 */
#include "game/commands/FirefightingCommands.h"

#include "game/commands/ECommandSet.h"
#include "game/commands/interface/ObjectList.h"
#include "game/commands/interface/OpenHouseObject.h"
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/ScriptWorldQueries.h"
#include "game/commands/interface/VehicleObject.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EObject.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"

#include <cmath>
#include <cstring>

namespace firecmd
{

// Insert modes of the action list.
constexpr int32_t kAppend = 0;
constexpr int32_t kAbortAll = 4;

// Compared as whole values in most places, but TakeHandEquipment also uses the two as bits of a
// mask.
constexpr int32_t kExtinguisher = 1;
constexpr int32_t kFireHose = 256;

// Vehicle function types.
constexpr int32_t kTurntableLadder = 6;
// The function type of the vehicles a hose can be coupled to.
constexpr int32_t kHoseConnectors = 200;

// The object flag of houses a squad member may walk into.
constexpr uint32_t kAccessible = 64;
// A hydrant with either bit set is taken.
constexpr uint32_t kHydrantTaken = 0xC0000000u;

// The handle kinds of plain objects and vehicles.
constexpr int32_t kKindObject = 1;
constexpr int32_t kKindVehicle = 4;

// Target-point and walk-to kinds.
constexpr int32_t kPointVehicleTurn = 7;
// These kinds serve both as walk-to kinds for PushMoveToObject and as point kinds for TargetPoint.
constexpr int32_t kPointCannon = 8;
constexpr int32_t kPointLadder = 9;
constexpr int32_t kPointVehicleWalk = 11;
constexpr int32_t kPointExtinguish = 28;
constexpr int32_t kPointInsideTurn = 30;
constexpr int32_t kPointHandExtinguish = 33;
constexpr int32_t kPointInside = 34;
constexpr int32_t kPointCoupling = 39;

// The share of the maximum energy a hose connector vehicle needs to serve.
constexpr float kMinConnectorEnergy = 0.1f;
// The ladder's cooling cannon fights with ten times this.
constexpr float kBasketCoolStrength = 100.0f;
// A vehicle that does not cool below this average fire temperature is cold.
constexpr float kColdTemperature = 0.01f;

bool IsOneOf(int32_t value, std::initializer_list<int32_t> values)
{
    for (int32_t v : values)
        if (v == value)
            return true;
    return false;
}

kit::Vector PositionOf(const GameObject& object)
{
    kit::Vector at;
    object.GetPosition(at);
    return at;
}

kit::Vector TargetPoint(const ObjectHandle& target, const GameObject& unit, int32_t kind)
{
    kit::Vector at;
    target.GetCommandTargetPosition(at, &unit, kind);
    return at;
}

float Distance(const kit::Vector& a, const kit::Vector& b)
{
    return (a - b).Length();
}

// A hydrant no hose runs from.
bool IsFreeHydrant(const GameObject& object)
{
    // The flag test also skips hydrants that have no hose yet but are already marked as taken.
    return object.IsHydrant() && !object.HasHoseAttached() && !object.HasFlags(kHydrantTaken);
}

bool IsConnectorVehicleWithFreeConnector(const GameObject& object)
{
    const VehicleObject vehicle(object);
    return vehicle.IsValid() && vehicle.GetFunctionType() == kHoseConnectors && vehicle.HasUnusedConnector();
}

// The open house's entrance a squad member may walk through: narrow,
// accessible, with an entrance door that is not locked.
bool HasWalkInEntrance(const ObjectHandle& target)
{
    const OpenHouseObject house(target);
    // The validity test comes first, so a target that is no open house gives false.
    return house.IsValid() && house.HasNarrowEntrance() && house.HasFlags(kAccessible) &&
           house.GetEntranceDoorId() > 0 && !house.IsEntranceLocked();
}

bool IsNamedHomeBase(const ObjectHandle& target)
{
    const BLString name = target.GetName();
    // The text may be null and strcmp must not get a null pointer. The match is exact, including
    // case.
    return name.GetText() != nullptr && std::strcmp(name.GetText(), "home_base") == 0;
}

// Where the ladder turns: its base, or the vehicle without one.
kit::Vector LadderPivot(const VehicleObject& vehicle)
{
    const EVehicle* truck = vehicle.GetVehicle();
    const auto* ladder =
        truck != nullptr ? dynamic_cast<const EVFTurntableLadder*>(truck->GetEquipment()) : nullptr;
    // Falls back to the vehicle's own position in three cases: no vehicle behind the handle,
    // equipment that is not a turntable ladder (the cast gives null), or a ladder without a base.
    if (ladder != nullptr && ladder->GetBase() != nullptr)
        return ladder->GetBase()->GetPosition();
    return PositionOf(vehicle);
}

} // namespace firecmd

// ---- AttachFireHose

ECommandAttachFireHose::ECommandAttachFireHose() : ECommand(FindCommandSettings("AttachFireHose")) {}

bool ECommandAttachFireHose::CheckGroupVisibilityImpl(GameObject& unit)
{
    // The person's equipment is not looked at here; CheckTargetImpl demands the fire hose.
    return PersonObject(unit).IsValid() && unit.GetHoseId() <= 0;
}

bool ECommandAttachFireHose::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId() || unit.GetHoseId() > 0)
        return false;
    const PersonObject person(unit);
    if (!person.IsValid() || person.GetVehicleId() != -1 || person.GetEquipment() != firecmd::kFireHose)
        return false;
    const GameObject source(target);
    // Plain objects are settled here: only a hydrant without a hose will do. Whatever gets past
    // this must be a connector vehicle.
    if (target.GetType() == kActorObject)
        return source.IsHydrant() && !source.HasHoseAttached();
    const VehicleObject vehicle(target);
    if (!vehicle.IsValid() || vehicle.GetFunctionType() != firecmd::kHoseConnectors)
        return false;
    // The energy must lie strictly above the share: with a maximum of 500, a vehicle at 50 is
    // refused and one at 51 serves if a connector is unused.
    return vehicle.GetEnergy() > vehicle.GetMaxEnergy() * firecmd::kMinConnectorEnergy &&
           vehicle.HasUnusedConnector();
}

void ECommandAttachFireHose::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId)
{
    const GameObject source(target);
    unit.PushMoveToObject(firecmd::kAbortAll, &source, firecmd::kPointCoupling);
    // Queued between the walk and the coupling, so it runs on arrival, when the connector that was
    // free at order time may have been taken.
    if (target.GetType() == kActorVehicle)
        unit.PushCheckFreeConnector(firecmd::kAppend, &source);
    unit.PushUseEquipment(firecmd::kAppend, &source, childId, 1.0f);
}

// ---- What Extinguish and Cool share

ECommandFireFight::ECommandFireFight(const char* name) : ECommand(FindCommandSettings(name)) {}

// Queues the change to a better water source. True means the list now starts with that change and
// the caller must append; false means nothing was queued, because no source was found or the
// present one stays.
bool ECommandFireFight::ChooseWaterSource(GameObject& unit, const ObjectHandle& target, int32_t value)
{
    kit::Vector fire;
    target.GetPosition(fire);
    const kit::Vector self = firecmd::PositionOf(unit);
    const bool coupled = unit.GetHoseId() > 0;
    // A laid hose whose source is no longer valid leaves current invalid, and the unit is then
    // handled like one without a coupling.
    const GameObject current = coupled ? unit.GetHoseSource() : GameObject();

    GameObject best;
    // The range is measured from the present source to the fire, not to the unit. Within it no
    // search is made, so a hose is not moved for a small gain.
    if (current.IsValid() && firecmd::Distance(firecmd::PositionOf(current), fire) < kKeepSourceRange)
    {
        best = current;
    }
    else
    {
        float bestCost = -1.0f;
        const auto consider = [&](const GameObject& candidate)
        {
            const kit::Vector at = firecmd::PositionOf(candidate);
            // Distance to the fire counts double. A hydrant 10 from the fire and 40 from the unit
            // costs 60; one 25 from the fire and 5 from the unit costs 55 and wins.
            const float cost = 2.0f * firecmd::Distance(fire, at) + firecmd::Distance(at, self);
            // the first of equal costs stays
            if (!best.IsValid() || cost < bestCost)
            {
                best = candidate;
                bestCost = cost;
            }
        };
        // Hydrants are considered before vehicles, so a hydrant wins against a vehicle of equal
        // cost.
        ObjectList<GameObject> objects;
        script::GetObjectsByKind(objects, firecmd::kKindObject);
        for (int32_t i = 0; i < objects.GetCount(); ++i)
            if (const GameObject* object = objects.GetAt(i);
                object != nullptr && firecmd::IsFreeHydrant(*object))
                consider(*object);
        ObjectList<GameObject> vehicles;
        script::GetObjectsByKind(vehicles, firecmd::kKindVehicle);
        for (int32_t i = 0; i < vehicles.GetCount(); ++i)
            if (const GameObject* vehicle = vehicles.GetAt(i);
                vehicle != nullptr && firecmd::IsConnectorVehicleWithFreeConnector(*vehicle))
                consider(*vehicle);
    }

    // The present source can win the search again, for instance a vehicle with another unused
    // connector; then there is nothing to change.
    if (!best.IsValid() || (current.IsValid() && best.GetId() == current.GetId()))
        return false;
    const kit::Vector bestAt = firecmd::PositionOf(best);
    if (coupled && current.IsValid())
    {
        const kit::Vector currentAt = firecmd::PositionOf(current);
        // Here only the distance to the fire counts. The cost also rewards sources near the unit,
        // so the winner can lie farther from the fire than the present source, and then the hose
        // stays where it is.
        if (firecmd::Distance(bestAt, fire) > firecmd::Distance(currentAt, fire))
            return false;
        EGenericObject* object = unit.GetGenericObject();
        // The order matters: back to the present source, hose off, on to the new source, hose
        // coupled there. The same PushUseEquipment call does both, depending on the source it is
        // given.
        object->GoToGroundPoint(firecmd::kAbortAll, currentAt, false);
        unit.PushUseEquipment(firecmd::kAppend, &current, value, 1.0f);
        object->GoToGroundPoint(firecmd::kAppend, bestAt, false);
        unit.PushUseEquipment(firecmd::kAppend, &best, value, 1.0f);
        return true;
    }
    unit.GetGenericObject()->GoToGroundPoint(firecmd::kAbortAll, bestAt, false);
    unit.PushUseEquipment(firecmd::kAppend, &best, value, 1.0f);
    return true;
}

// Queues what brings the ladder into position; the caller appends the cannon action. Each branch
// begins with kAbortAll, so nothing queued before this call survives.
void ECommandFireFight::ApproachWithLadder(GameObject& unit, const GameObject& target, int32_t measureKind)
{
    const EMission* mission = RunningMission();
    // Without a mission in special mode there is no range to compare, and a plain drive to the
    // cannon point is enough.
    if (mission == nullptr || !mission->IsSpecialMode())
    {
        unit.PushMoveToObject(firecmd::kAbortAll, &target, firecmd::kPointCannon);
        return;
    }
    const VehicleObject vehicle(unit);
    // Measured from the point the ladder turns on rather than from the vehicle, to the target
    // point the caller chose.
    const float distance =
        firecmd::Distance(firecmd::LadderPivot(vehicle), firecmd::TargetPoint(target, unit, measureKind));
    // The sign of the mission's range is ignored. With a range of -30 or 30, a target at 35 needs
    // the full sequence of driving, installing and turning, while one at exactly 30 is in range.
    if (std::fabs(mission->GetExtinguishRange()) < distance)
    {
        unit.PushMoveToObject(firecmd::kAbortAll, &target, firecmd::kPointLadder);
        unit.PushInstall(firecmd::kAppend, &unit);
        unit.PushTurnBase(firecmd::kAppend, &target);
    }
    else if (vehicle.IsDeployed() != 0)
    {
        unit.PushTurnBase(firecmd::kAbortAll, &target);
    }
    else
    {
        // In range but not deployed: the ladder must be installed before its base can turn.
        unit.PushInstall(firecmd::kAbortAll, &unit);
        unit.PushTurnBase(firecmd::kAppend, &target);
    }
}

bool ECommandFireFight::TakeHandEquipment(const GameObject& unit)
{
    const int32_t equipment = unit.GetEquipment();
    // The mask is 1 | 256 = 257. Equipment 2 gives 2 & 257 = 0 and is refused.
    if ((equipment & (firecmd::kExtinguisher | firecmd::kFireHose)) == 0)
        return false;
    // Set only for a unit that holds exactly the hose; ExecuteImpl looks for a water source only
    // then.
    mWithHose = equipment == firecmd::kFireHose;
    return true;
}

void ECommandFireFight::FireBasketCannon(GameObject& unit, const GameObject& target, float strength,
                                         bool boosted)
{
    int32_t mode = firecmd::kAbortAll;
    // A ladder docked to nothing (-1) is first turned to the target, and the cannon follows. A
    // docked ladder is not turned, so the cannon action itself replaces the list.
    if (PersonObject(unit).GetLadderTargetId() == -1)
    {
        unit.PushTurnBase(firecmd::kAbortAll, &target);
        mode = firecmd::kAppend;
    }
    unit.PushCannonExtinguish(mode, &target, strength, boosted ? 1 : 0);
}

// ---- Extinguish

ECommandExtinguish::ECommandExtinguish() : ECommandFireFight("Extinguish") {}

float ECommandExtinguish::VehicleStrength(int32_t functionType)
{
    // Types 6, 8 and 11 give 25, type 10 gives 30, and any other type gives 70.
    if (firecmd::IsOneOf(functionType, {8, 11, firecmd::kTurntableLadder}))
        return 25.0f;
    if (functionType == 10)
        return 30.0f;
    return 70.0f;
}

bool ECommandExtinguish::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    // what an earlier unit's check found never carries over to this unit
    mUseBasket = false;
    mWithHose = false;
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId() ||
        target.GetType() == kActorPerson)
        return false;
    const GameObject object(target);
    if (!object.IsValid())
        return false;
    // Unless the target burns and has an active fire object, only a vehicle can still pass. One
    // whose IsDefect() is 0 is accepted at once, with both flags still false; a defect one goes on
    // to the tests of the unit.
    if (!object.IsBurning() || object.CountActiveFireObjects() <= 0)
    {
        const VehicleObject vehicle(target);
        if (!vehicle.IsValid())
            return false;
        if (vehicle.IsDefect() == 0)
            return true;
    }

    const PersonObject person(unit);
    if (person.IsValid())
    {
        const int32_t equipment = person.GetEquipment();
        // A house id other than -1 ties the object to a house, and the hose is not used on such
        // objects.
        if (equipment == firecmd::kFireHose && object.GetHouseId() != -1)
            return false;
        // At a house that can be entered, the extinguisher is used only when the flagged burning
        // state is set, the same state ExecuteImpl asks for before it sends the unit inside.
        if (equipment == firecmd::kExtinguisher && firecmd::HasWalkInEntrance(target) &&
            !object.IsBurningFlagged())
            return false;
        // Must come before the vehicle test below, which refuses persons with a vehicle id. This
        // branch gives the final answer for a person in the basket.
        if (person.IsInBasket() && person.IsLadderTargetBurningOrNone())
        {
            mUseBasket = true;
            const int32_t docked = person.GetLadderTargetId();
            // A docked ladder can fight only the object it is docked to.
            if (docked != -1 && docked != target.GetId())
                return false;
            // Docked, the flagged burning state counts; undocked, the unflagged one.
            const bool burnsThere = docked != -1 ? object.IsBurningFlagged() : object.IsBurningUnflagged();
            // The vehicle the person belongs to is excluded, so the basket does not aim at its own
            // truck.
            return object.CountActiveFireObjects() > 0 && target.GetId() != person.GetVehicleId() &&
                   burnsThere && person.IsInBasketReach(&target);
        }
        if (person.GetVehicleId() != -1)
            return false;
    }

    mUseBasket = false;
    const VehicleObject vehicle(unit);
    if (vehicle.IsValid() && vehicle.GetFunctionType() == firecmd::kTurntableLadder)
    {
        const OpenHouseObject house(target);
        // The ladder vehicle is refused while other occupants are in the house.
        if (house.IsValid() && house.GetOtherOccupantCount() > 0)
            return false;
    }
    mWithHose = false;
    // A vehicle needs no hand equipment; anyone else must hold the extinguisher or the hose, and
    // mWithHose is set on the way.
    return vehicle.IsValid() || TakeHandEquipment(unit);
}

void ECommandExtinguish::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId)
{
    const GameObject object(target);
    const PersonObject person(unit);
    // Runs before any other push because it may clear the list. It is skipped without the hose, so
    // the result is then false and the list untouched.
    const bool newCoupling = person.IsValid() && mWithHose && ChooseWaterSource(unit, target, childId);

    // The check leaves mWithHose false for a basket, so no hose walk has been queued before the
    // cannon.
    if (mUseBasket)
    {
        FireBasketCannon(unit, object, kBasketStrength, false);
        return;
    }

    const VehicleObject vehicle(unit);
    if (!vehicle.IsValid())
    {
        const int32_t unitClass = person.GetUnitClass();
        const OpenHouseObject house(target);
        // The unit goes inside only if it is of class 5 or 4, holds the extinguisher and is not
        // already in this house. Holding the extinguisher means mWithHose is false, so kAbortAll
        // below drops no coupling.
        if (person.IsValid() && person.GetEquipment() == firecmd::kExtinguisher &&
            (unitClass == 5 || unitClass == 4) && firecmd::HasWalkInEntrance(target) &&
            object.IsBurningFlagged() && person.GetCurrentHouseId() != target.GetId())
        {
            // in through the door, then to the fire inside
            kit::Vector front;
            kit::Vector back;
            // The two calls give the two sides of the entrance: the unit walks to the first point
            // and turns towards the second before it enters.
            house.GetEntrancePosition(true, &front.x, &front.y, &front.z);
            house.GetEntrancePosition(false, &back.x, &back.y, &back.z);
            unit.PushMoveTo(firecmd::kAbortAll, front, true);
            unit.PushTurnTo(firecmd::kAppend, back, 0.0f);
            unit.PushEnterHouse(firecmd::kAppend, &house);
            unit.PushMoveToObject(firecmd::kAppend, &object, firecmd::kPointInside);
            unit.PushTurnTo(firecmd::kAppend, firecmd::TargetPoint(target, unit, firecmd::kPointInsideTurn),
                            0.0f);
            unit.PushExtinguish(firecmd::kAppend, &object, kPersonStrength);
            return;
        }
        if (target.GetType() == kActorVehicle)
        {
            // a vehicle is approached at its side first
            unit.PushMoveToObject(newCoupling ? firecmd::kAppend : firecmd::kAbortAll, &object,
                                  firecmd::kPointVehicleWalk);
            unit.PushTurnTo(firecmd::kAppend, firecmd::TargetPoint(target, unit, firecmd::kPointVehicleTurn),
                            0.0f);
        }
        // After a new coupling the list already holds the way to the water source, so the move is
        // appended and made with the hose.
        if (newCoupling)
            unit.PushMoveWithHose(firecmd::kAppend,
                                  firecmd::TargetPoint(target, unit, firecmd::kPointCannon));
        else
            unit.PushMoveToObject(firecmd::kAbortAll, &object, firecmd::kPointHandExtinguish);
        unit.PushTurnTo(firecmd::kAppend, firecmd::TargetPoint(target, unit, firecmd::kPointExtinguish),
                        0.0f);
        // Only a unit that holds exactly the hose gets kHoseStrength; otherwise kPersonStrength
        // applies.
        unit.PushExtinguish(firecmd::kAppend, &object,
                            person.GetEquipment() == firecmd::kFireHose ? kHoseStrength : kPersonStrength);
        return;
    }

    const int32_t type = vehicle.GetFunctionType();
    const float strength = VehicleStrength(type);
    if (type == firecmd::kTurntableLadder)
    {
        // The approach starts the list, so the cannon action is appended and fires once the ladder
        // points at the target.
        ApproachWithLadder(unit, object, firecmd::kPointExtinguish);
        unit.PushCannonExtinguish(firecmd::kAppend, &object, strength, 0);
        return;
    }
    // Already in range, the vehicle stays where it is; otherwise it drives to the cannon point
    // first.
    if (vehicle.IsInCannonRange(&object))
    {
        unit.PushExtinguish(firecmd::kAbortAll, &object, strength);
        return;
    }
    unit.PushMoveToObject(firecmd::kAbortAll, &object, firecmd::kPointCannon);
    unit.PushExtinguish(firecmd::kAppend, &object, strength);
}

// ---- Cool

ECommandCool::ECommandCool() : ECommandFireFight("Cool") {}

// Adds a temperature test to the normal target check, so that a target already cold gets no
// marker.
bool ECommandCool::CheckTargetForMarker(EGenericObject* unit, EActor* target, int32_t childId)
{
    EMission* mission = RunningMission();
    EGenericObject* object = EActor::AsGenericObject(target);
    if (object != nullptr && (mission == nullptr || !mission->IsCutsceneMode()))
    {
        // The mission can only lift the temperature test: at 0.005 the target fails unless
        // AllowCooling agrees, and CheckTarget still has the last word. Without a mission the
        // temperature decides; in cutscene mode the test is skipped.
        const bool allowed = mission != nullptr && mission->AllowCooling(unit, object, childId);
        if (!allowed && object->GetAverageFireTemperature() < firecmd::kColdTemperature)
            return false;
    }
    return CheckTarget(unit, target, childId);
}

bool ECommandCool::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    mUseBasket = false;
    mWithHose = false;
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId() ||
        target.GetType() == kActorPerson)
        return false;
    const GameObject object(target);
    // An active fire object is required, but the burning state itself is not tested here.
    if (!object.IsValid() || object.CountActiveFireObjects() <= 0)
        return false;
    if (target.GetType() == kActorVehicle)
    {
        const VehicleObject vehicle(target);
        // Among vehicles only civil ones may be cooled.
        if (!vehicle.IsCivil())
            return false;
        // the landed test knows four of the five helicopters
        if (firecmd::IsOneOf(vehicle.GetFunctionType(), {16, 22, 29, 102, 301}) && vehicle.IsLanded() == 0)
            return false;
    }

    const PersonObject person(unit);
    if (person.IsValid())
    {
        const int32_t equipment = person.GetEquipment();
        const int32_t unitClass = person.GetUnitClass();
        if (equipment == firecmd::kFireHose && object.GetHouseId() != -1)
            return false;
        // Class 5 or 4 with the extinguisher is refused at a house that can be entered; cooling
        // has no counterpart to the walk inside that Extinguish queues.
        if (equipment == firecmd::kExtinguisher && (unitClass == 5 || unitClass == 4) &&
            firecmd::HasWalkInEntrance(target))
            return false;
        if (person.IsInBasket() && person.IsLadderTargetBurningOrNone())
        {
            mUseBasket = true;
            const int32_t docked = person.GetLadderTargetId();
            // Needs an undocked ladder and a target without the unflagged burning state.
            // Extinguish demands that very state from an undocked basket, so the two commands do
            // not both accept the same target.
            return object.CountActiveFireObjects() > 0 && docked == -1 &&
                   target.GetId() != person.GetVehicleId() && person.IsInBasketReach(&target) &&
                   !object.IsBurningUnflagged();
        }
        if (person.GetVehicleId() != -1)
            return false;
    }

    const VehicleObject vehicle(unit);
    if (vehicle.IsValid() && vehicle.GetFunctionType() == firecmd::kTurntableLadder &&
        target.GetType() == kActorOpenHouse)
    {
        const OpenHouseObject house(target);
        // Cooling a house with the ladder demands that nobody is inside, neither squad members nor
        // others; Extinguish counts only the others.
        if (!house.IsValid() || house.GetSquadOccupantCount() > 0 || house.GetOtherOccupantCount() > 0)
            return false;
    }
    if (firecmd::IsNamedHomeBase(target))
        return false;
    mUseBasket = false;
    mWithHose = false;
    return vehicle.IsValid() || TakeHandEquipment(unit);
}

void ECommandCool::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId)
{
    const GameObject object(target);
    const PersonObject person(unit);
    // As in Extinguish, this has to come before the other pushes, and its result decides between
    // append and abort below.
    const bool newCoupling = person.IsValid() && mWithHose && ChooseWaterSource(unit, target, childId);

    if (mUseBasket)
    {
        FireBasketCannon(unit, object, firecmd::kBasketCoolStrength, true);
        return;
    }
    const VehicleObject vehicle(unit);
    if (vehicle.IsValid())
    {
        if (vehicle.GetFunctionType() == firecmd::kTurntableLadder)
        {
            // The range is measured to the ladder point here, while Extinguish measures to its
            // extinguish point.
            ApproachWithLadder(unit, object, firecmd::kPointLadder);
            unit.PushCool(firecmd::kAppend, &object);
            return;
        }
        if (vehicle.IsInCannonRange(&object))
        {
            unit.PushCool(firecmd::kAbortAll, &object);
            return;
        }
        // Out of range, a vehicle target is approached at its walk point, anything else at the
        // cannon point.
        unit.PushMoveToObject(firecmd::kAbortAll, &object,
                              target.GetType() == kActorVehicle ? firecmd::kPointVehicleWalk
                                                                : firecmd::kPointCannon);
        unit.PushCool(firecmd::kAppend, &object);
        return;
    }
    // A new coupling must stay in the list, so the move is appended behind it. Without one, the
    // move replaces whatever the unit was doing.
    const int32_t mode = newCoupling ? firecmd::kAppend : firecmd::kAbortAll;
    if (target.GetType() == kActorVehicle)
    {
        unit.PushMoveToObject(mode, &object, firecmd::kPointVehicleWalk);
        unit.PushTurnTo(firecmd::kAppend, firecmd::TargetPoint(target, unit, firecmd::kPointVehicleTurn),
                        0.0f);
    }
    else
    {
        unit.PushMoveToObject(mode, &object, firecmd::kPointCannon);
        // Other targets are faced as objects; only vehicles have a turn point of their own above.
        unit.PushTurnTo(firecmd::kAppend, &object, 0.0f);
    }
    unit.PushCool(firecmd::kAppend, &object);
}

// ---- StopUseCannon

ECommandStopUseCannon::ECommandStopUseCannon() : ECommand(FindCommandSettings("StopUseCannon")) {}

bool ECommandStopUseCannon::CheckActorImpl(GameObject& unit)
{
    const PersonObject person(unit);
    // Offered only while the person stands in the basket and the ladder's cannon is in use.
    return person.IsInBasket() && person.IsLadderCannonInUse();
}

bool ECommandStopUseCannon::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    const PersonObject person(unit);
    // The order is given on the unit itself, so any other target is refused.
    return person.IsValid() && target.IsValid() && target.GetId() == unit.GetId() &&
           person.IsLadderCannonInUse();
}

void ECommandStopUseCannon::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushStopUseCannon(firecmd::kAbortAll);
}

// ---- WaterOn and WaterOff

ECommandWaterOff::ECommandWaterOff() : ECommand(FindCommandSettings("WaterOff")) {}

bool ECommandWaterOff::CheckGroupVisibilityImpl(GameObject& unit)
{
    // The mirror of the test in WaterOn: for a vehicle, the state of the thrower decides which of
    // the two commands shows.
    return VehicleObject(unit).IsValid() && unit.IsWaterThrowerOn();
}

bool ECommandWaterOff::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    // The state is tested again here, so the order is refused once the water is off.
    return unit.IsValid() && target.IsValid() && target.GetId() == unit.GetId() && unit.IsWaterThrowerOn();
}

void ECommandWaterOff::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushWaterOff(firecmd::kAbortAll);
}

ECommandWaterOn::ECommandWaterOn() : ECommand(FindCommandSettings("WaterOn")) {}

bool ECommandWaterOn::CheckGroupVisibilityImpl(GameObject& unit)
{
    // Shown only for vehicles whose thrower is off, so it trades places with WaterOff when the
    // state changes.
    return VehicleObject(unit).IsValid() && !unit.IsWaterThrowerOn();
}

bool ECommandWaterOn::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    return unit.IsValid() && target.IsValid() && target.GetId() == unit.GetId() && !unit.IsWaterThrowerOn();
}

void ECommandWaterOn::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    // Replaces the vehicle's queued actions, as WaterOff does, so switching the water also ends
    // what it was doing.
    unit.PushWaterOn(firecmd::kAbortAll);
}
