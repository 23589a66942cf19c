/*
 * Decides whether a unit may drop, pick up, level, use, repair or put away something, and queues
 * the actions that do it. The check methods only read state through handles and mission counters,
 * while the execute methods queue pushes. Execution repeats none of the checks, so it relies on a
 * unit and target that have already passed them. The pushes are issued in the order of the work,
 * as a rule walk, turn, act: the first in mode 4 and the followers in mode 0. The commandrules
 * helpers hold no state of their own and read the running game afresh on each call.
 */
#include "game/commands/ObjectHandlingCommands.h"

#include "game/actions/EActionGetEquipment.h"
#include "game/actions/EActionPush.h"
#include "game/commands/ECommandSet.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/VehicleObject.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/world/EActorTypes.h"

#include <algorithm>
#include <array>

namespace
{

constexpr int32_t kFunctionFireBoat = 12;
constexpr int32_t kFunctionWheelLoader = 100;
constexpr int32_t kFunctionHelicopterNeverLanded = 29;
// Type 29 has to stay in this list although it has its own constant: IsLandedIfHelicopter passes a
// type that it does not find here, so without the entry type 29 would count as landed.
constexpr std::array<int32_t, 5> kHelicopterFunctions = {29, 16, 22, 102, 301};

// Compared with the whole equipment value, not tested as a bit, so a combined value would match
// neither constant.
constexpr int32_t kEquipmentGun = 64;
constexpr int32_t kEquipmentPaddle = 4096;
constexpr uint32_t kObjectPullable = 0x20;
constexpr uint32_t kObjectFlotsam = 0x1000;
constexpr uint32_t kObjectCarryableByBulldozer = 0x8000;
// Repair needs more energy than this share of the maximum.
constexpr float kRepairMinShare = 0.1f;

// The walk-to kinds the target gives its approach point for.
constexpr int32_t kWalkToFishing = 25;
constexpr int32_t kWalkToHand = 37;
constexpr int32_t kWalkToVehicle = 0;
constexpr int32_t kWalkToPlanate = 42;
constexpr float kPlanateTurn = 1.0f;
// The bucket: 0 lowers it, 1 raises it.
constexpr int32_t kBucketDown = 0;
constexpr int32_t kBucketUp = 1;

// Anything that is not a valid vehicle yields -1, which equals none of the function constants, so
// persons and objects fail the tests built on this without a type check of their own.
int32_t FunctionType(const GameObject& unit)
{
    VehicleObject vehicle(unit);
    return vehicle.IsValid() ? vehicle.GetFunctionType() : -1;
}

bool IsWheelLoader(const GameObject& unit)
{
    return FunctionType(unit) == kFunctionWheelLoader;
}

bool IsFireBoat(const GameObject& unit)
{
    return FunctionType(unit) == kFunctionFireBoat;
}

// Does not test that the unit is a vehicle. Callers ask IsWheelLoader first, and the execution of
// Planate relies on its target check for that.
bool BucketBusy(const GameObject& unit)
{
    return VehicleObject(unit).IsWheelLoaderBusy() != 0;
}

// One positive counter is enough. Without a mission both read 0 and the answer is false.
bool HasPositiveCounter(const char* a, const char* b)
{
    return commandrules::MissionCounter(a) > 0 || commandrules::MissionCounter(b) > 0;
}

// The gun while "HolsterWeapon" is enabled goes away by that command; the
// signal paddle never goes.
bool KeepsEquipment(const GameObject& unit)
{
    // A gun whose "HolsterWeapon" is disabled is not kept, so RemoveEquipment then accepts it.
    const int32_t equipment = unit.GetEquipment();
    return (equipment == kEquipmentGun && unit.IsCommandEnabled("HolsterWeapon")) ||
           equipment == kEquipmentPaddle;
}

// A road block or barrier tape this unit laid out: the laid object keeps
// the layer's identifier as its linked person.
bool LaidOutBy(const GameObject& object, const GameObject& unit)
{
    // The handle may have no object behind it, hence the null test before the linked identifier is
    // read.
    const EGenericObject* laid = object.GetGenericObject();
    return laid != nullptr && (object.IsRoadBlock() || object.IsBarrierTape()) &&
           laid->mLinkedPersonId == unit.GetId();
}

} // namespace

// ---- Rules the command groups share

namespace commandrules
{

// Since a missing mission reads as 0, the commands gated on a counter above 0 are refused then
// instead of failing.
int32_t MissionCounter(const char* name)
{
    const QOR::Game* game = QOR::Game::GetInstance();
    const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    return mission != nullptr ? mission->GetCounter(name) : 0;
}

// Without a game the machine counts as no client, so callers go on to change the unit themselves.
bool IsNetworkClient()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && game->IsClient();
}

// Type 100 is not in the list and passes without a look at its landed state, type 16 passes only
// while landed, and type 29 is found but refused even when it stands on the ground.
bool IsLandedIfHelicopter(const VehicleObject& vehicle)
{
    const int32_t type = vehicle.GetFunctionType();
    if (std::find(kHelicopterFunctions.begin(), kHelicopterFunctions.end(), type) ==
        kHelicopterFunctions.end())
        return true;
    return type != kFunctionHelicopterNeverLanded && vehicle.IsLanded() != 0;
}

bool IsInNoVehicle(const PersonObject& person)
{
    return person.GetVehicleId() == -1;
}

// The permission is asked before anything is allocated, so a refused push leaves no trace. The
// action enters the list before Init runs, which is why a failed Init has to take it out again.
// Recording comes last, so that only an action that really started is recorded.
void PushGetEquipmentFrom(EGenericObject& unit, int32_t mode, EGenericObject* source, int32_t equipment,
                          bool onTheSpot)
{
    if (!ActionPush::MayPush(unit, mode, false))
        return;
    auto* action = new EActionGetEquipment();
    unit.GetActionList().Insert(mode, action);
    if (!action->Init(&unit, source, equipment, onTheSpot))
    {
        unit.GetActionList().Remove(action);
        return;
    }
    ActionPush::RecordIfRecorded(unit, *action, mode);
}

} // namespace commandrules

// ---- Drop

ECommandDrop::ECommandDrop() : ECommand(FindCommandSettings("Drop")) {}

bool ECommandDrop::CheckGroupVisibilityImpl(GameObject& unit)
{
    return unit.IsValid() && unit.IsLoaded();
}

// Drop is aimed at the unit itself; any other target is refused.
bool ECommandDrop::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || target.GetId() != unit.GetId())
        return false;
    // A wheel loader whose bucket is not busy is refused before its contents are looked at.
    if (IsWheelLoader(unit) && !BucketBusy(unit))
        return false;
    return unit.HasContainedObjects();
}

void ECommandDrop::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushDrop(4);
}

// ---- PickUp

ECommandPickUp::ECommandPickUp() : ECommand(FindCommandSettings("PickUp")) {}

// Goes from the special vehicles to the general case, and the first matching branch decides. A
// unit with "GetRoadBlock" never reaches the last line: if it also has "Extinguish" and only
// "Installed Jumppads" is above 0, the answer is still false.
bool ECommandPickUp::CheckActorImpl(GameObject& unit)
{
    if (IsFireBoat(unit))
    {
        return VehicleObject(unit).GetFreeTransportPlaces() > 0 &&
               HasPositiveCounter("Flotsam nb Objects", "Drowning");
    }
    if (IsWheelLoader(unit))
        return !unit.IsLoaded() && commandrules::MissionCounter("Carryable by bulldozer nb Objects") > 0;
    if (PersonObject(unit).IsLeadingPerson())
        return false;
    if (unit.IsLoaded())
        return false;
    if (unit.HasCommand("GetRoadBlock"))
        return HasPositiveCounter("Installed Roadblocks", "Installed Barriertape");
    return unit.HasCommand("Extinguish") && HasPositiveCounter("Installed Jumppads", "PickableAnimal");
}

bool ECommandPickUp::CheckGroupVisibilityImpl(GameObject& unit)
{
    // A loaded wheel loader loses the command, while other vehicles keep it whatever they carry.
    if (unit.GetType() == kActorVehicle)
        return !IsWheelLoader(unit) || !unit.IsLoaded();
    // placed a road block: only "PickUp" is left to it
    if (unit.HasCommand("PickUseRoadblockPosition") && !unit.IsCommandEnabled("MoveTo"))
        return true;
    return !unit.IsLoaded();
}

// The wheel loader and the fire boat first try the targets peculiar to them. A target that neither
// accepts nor refuses there falls through to the general rules below, so those must hold for
// vehicles too.
bool ECommandPickUp::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || unit.HasEquipment() || !target.IsValid() || target.GetId() == unit.GetId())
        return false;
    const int32_t type = target.GetType();
    GameObject object(target);
    if (IsWheelLoader(unit))
    {
        if (unit.HasContainedObjects())
            return false;
        if (type == kActorObject && object.HasFlags(kObjectCarryableByBulldozer))
            return true;
    }
    else if (IsFireBoat(unit))
    {
        // Without a free transport place the boat refuses even a drowning person.
        if (type == kActorVehicle || VehicleObject(unit).GetFreeTransportPlaces() <= 0)
            return false;
        if ((type == kActorObject && object.HasFlags(kObjectFlotsam)) || PersonObject(target).IsDrowning())
            return true;
    }
    else if (unit.GetType() == kActorVehicle && type == kActorVehicle)
    {
        return false;
    }

    if (unit.IsLoaded())
        return false;
    // A jump pad that still has actions running is refused before the rule for "Extinguish" could
    // accept it.
    if (object.IsJumpPad() && object.HasActions())
        return false;
    if (type != kActorPerson && type != kActorVehicle)
    {
        if (object.IsJumpPad() && unit.HasCommand("Extinguish"))
            return true;
        // Only the unit that laid a road block or tape may take it back.
        if (unit.HasCommand("GetRoadBlock") && LaidOutBy(object, unit))
            return true;
    }
    if (type == kActorPerson)
    {
        PersonObject person(target);
        // The person data can be absent, so it is tested before the life state is read. Living
        // animals and dead humans both fail.
        const EPerson* animal = person.GetPerson();
        return animal != nullptr && person.HasFlags(kObjectPullable) && animal->mLifeState == kPersonDead &&
               animal->IsAnimal();
    }
    return false;
}

// Fire boat, other vehicle and person each get their own queue. The fire boat must be tested
// first, because it is a vehicle as well.
void ECommandPickUp::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    GameObject object(target);
    if (IsFireBoat(unit))
    {
        unit.PushMoveToObject(4, &object, kWalkToFishing);
        unit.PushTurnTo(0, &object, 0.0f);
        unit.PushPickUp(0, &object);
        return;
    }
    if (unit.GetType() == kActorVehicle)
    {
        kit::Vector point;
        object.GetCommandTargetPosition(point, &unit, kWalkToVehicle);
        unit.PushMoveTo(4, point, true);
        unit.PushTurnTo(0, &object, 0.0f);
        const bool loader = IsWheelLoader(unit);
        // The bucket state is read when the order is given, not when the loader arrives. Lowering
        // is queued only for a busy bucket; raising always follows the pick-up.
        if (loader && BucketBusy(unit))
            unit.PushMoveBucket(0, &object, kBucketDown);
        unit.PushPickUp(0, &object);
        if (loader)
            unit.PushMoveBucket(0, &object, kBucketUp);
        return;
    }
    // The old actions are cleared here because all pushes of this branch use mode 0, unlike the
    // other branches, which open with mode 4.
    unit.ClearActions();
    // Road blocks and tapes are picked up from where the person stands, with a turn but no walk.
    if (!object.IsRoadBlock() && !object.IsBarrierTape())
        unit.PushMoveToObject(0, &object, kWalkToHand);
    unit.PushTurnTo(0, &object, 0.0f);
    unit.PushPickUp(0, &object);
}

// ---- Planate

ECommandPlanate::ECommandPlanate() : ECommand(FindCommandSettings("Planate")) {}

bool ECommandPlanate::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || unit.HasEquipment() || !target.IsValid() || target.GetId() == unit.GetId())
        return false;
    // Only an empty wheel loader passes, which lets ExecuteImpl ask for the bucket without testing
    // the vehicle again.
    if (!IsWheelLoader(unit) || unit.IsLoaded())
        return false;
    return GameObject(target).IsValid();
}

void ECommandPlanate::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    GameObject object(target);
    unit.PushMoveToObject(4, &object, kWalkToPlanate);
    unit.PushTurnTo(0, &object, kPlanateTurn);
    // Lowering must come before the levelling and raising after it, so the bucket ends up raised
    // whether or not it had to be lowered.
    if (BucketBusy(unit))
        unit.PushMoveBucket(0, &object, kBucketDown);
    unit.PushPlanate(0, &object);
    unit.PushMoveBucket(0, &object, kBucketUp);
}

// ---- Use

ECommandUse::ECommandUse() : ECommand(FindCommandSettings("Use")) {}

bool ECommandUse::CheckActorImpl(GameObject& unit)
{
    return PersonObject(unit).IsValid() && commandrules::MissionCounter("Usable Objects") > 0;
}

// Takes any valid object except the unit itself; the test for usable objects in the mission is
// made in CheckActorImpl.
bool ECommandUse::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    return GameObject(target).IsValid();
}

void ECommandUse::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    GameObject object(target);
    unit.PushMoveToObject(4, &object, kWalkToHand);
    unit.PushTurnTo(0, &object, 0.0f);
    unit.PushUse(0, &object);
}

// ---- Repair

ECommandRepair::ECommandRepair() : ECommand(FindCommandSettings("Repair")) {}

bool ECommandRepair::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    VehicleObject vehicle(target);
    if (!vehicle.IsValid() || !commandrules::IsLandedIfHelicopter(vehicle) || vehicle.IsCivil())
        return false;
    const float energy = vehicle.GetEnergy();
    const float maximum = vehicle.GetMaxEnergy();
    // Both limits are exclusive. With a maximum of 200, an energy of 20 is refused, 21 is accepted
    // and 200 is refused as undamaged.
    return energy > kRepairMinShare * maximum && energy < maximum;
}

void ECommandRepair::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    GameObject vehicle(target);
    unit.PushMoveToObject(4, &vehicle, kWalkToVehicle);
    unit.PushTurnTo(0, &vehicle, 0.0f);
    unit.PushRepair(0, &vehicle);
}

// ---- RemoveEquipment

ECommandRemoveEquipment::ECommandRemoveEquipment() : ECommand(FindCommandSettings("RemoveEquipment")) {}

// Looks neither at the vehicle nor at the hose, so a person can pass here and still be refused by
// CheckTargetImpl.
bool ECommandRemoveEquipment::CheckActorImpl(GameObject& unit)
{
    return PersonObject(unit).IsValid() && !KeepsEquipment(unit) && unit.GetEquipment() != 0;
}

bool ECommandRemoveEquipment::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    // The unit is its own target, and a positive hose identifier refuses the order.
    if (!unit.IsValid() || target.GetId() != unit.GetId() || unit.GetHoseId() > 0)
        return false;
    PersonObject person(unit);
    return person.IsValid() && commandrules::IsInNoVehicle(person) && !KeepsEquipment(unit) &&
           unit.GetEquipment() != 0;
}

void ECommandRemoveEquipment::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    // the held hose leaves the scene first
    unit.PushRemoveEquipment(4);
}
