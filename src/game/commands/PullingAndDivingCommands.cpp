/*
 * Turns a click into queued actions for a person who drags an object, lets it go or dives. The
 * checks only read state, except that the dive check keeps the clicked point in mDivePoint for the
 * execution. A pull empties the action list once and then appends each step, so the order of the
 * pushes is the order of the work. The other two commands instead let their first push replace the
 * list. Whether somebody is pulling is read from mPulledObjectId on the person's object, which
 * both "Pull" and "StopPull" consult.
 */
#include "game/commands/PullingAndDivingCommands.h"

#include "game/actions/EActionPull.h"
#include "game/actions/EActionPush.h"
#include "game/commands/ECommandSet.h"
#include "game/commands/RopeAndCraneCommands.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectHandle.h"
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/ScriptWorldQueries.h"
#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/world/EActor.h"

namespace
{

constexpr int32_t kRoleAnimal = 5;
constexpr int32_t kEquipmentGloves = 0x200000;
constexpr int32_t kKindPullObject = 38;
constexpr float kHoseReturnTime = 10.0f;
constexpr float kDiveValue = 5.0f;
// Insert modes.
constexpr int32_t kAppend = 0;
constexpr int32_t kReplaceAll = 4;

// Falls back to the origin when there is no game instance, so callers need no null test.
kit::Vector CommandPosition()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetCommandPosition() : kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

// An id of -1 means nothing is pulled. An invalid person also gives false, so a caller that
// negates the result must test validity itself.
bool IsPulling(const PersonObject& person)
{
    return person.IsValid() && person.GetGenericObject()->mPulledObjectId != -1;
}

// A person with free hands for dragging: pulls nothing, leads nobody and
// sits in no vehicle.
bool IsFreeToPull(const PersonObject& person)
{
    return person.IsValid() && !IsPulling(person) && !person.IsLeadingPerson() && person.GetVehicleId() == -1;
}

bool IsFreeToDive(const PersonObject& person)
{
    return person.IsValid() && !person.IsCarryingPerson() && !person.IsLeadingPerson();
}

} // namespace

// ---- "Pull"

ECommandPull::ECommandPull() : ECommand(FindCommandSettings("Pull")) {}

// Looser than CheckActorImpl: a person who leads somebody or sits in a vehicle still shows the
// command but cannot use it.
bool ECommandPull::CheckGroupVisibilityImpl(GameObject& unit)
{
    PersonObject person(unit);
    return person.IsValid() && !IsPulling(person);
}

bool ECommandPull::CheckActorImpl(GameObject& unit)
{
    return IsFreeToPull(PersonObject(unit));
}

// Adds the rope point test for marking only. CheckTarget does not ask for it, so an unmarked
// object can still pass there; a target that is no generic object goes straight to CheckTarget.
bool ECommandPull::CheckTargetForMarker(EGenericObject* unit, EActor* target, int32_t childId)
{
    if (EGenericObject* object = EActor::AsGenericObject(target))
    {
        // the rope point: a link name and its flag
        if (!GameObject(object).HasLink())
            return false;
    }
    return CheckTarget(unit, target, childId);
}

bool ECommandPull::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    PersonObject person(unit);
    if (!IsFreeToPull(person))
        return false;
    // A target that is no person, or a person of another role, skips this rule and meets only the
    // tests below.
    PersonObject animal(target);
    if (animal.IsValid() && animal.GetRoleType() == kRoleAnimal)
    {
        // only a firefighter without shears takes a contaminated animal away
        if (!person.HasCommand("Extinguish") || person.HasCommand("GetShears") || !animal.IsContaminated())
            return false;
    }
    // Carrying somebody does not by itself refuse the pull, since IsFreeToPull does not ask about
    // it; the execution unloads that person first.
    if (!CarriedPersonCanStand(person))
        return false;
    GameObject object(target);
    return object.IsValid() && !object.IsCarried();
}

void ECommandPull::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId)
{
    PersonObject person(unit);
    GameObject object(target);
    if (!person.IsValid() || !object.IsValid())
        return;
    // Must come before the pushes below: they all append, so older actions left in the list would
    // run ahead of them.
    person.ClearActions();
    // With kNoConnector the order ends here, and the person is left with the list already cleared.
    const HoseReturn hose = QueueHoseReturn(person, childId, kHoseReturnTime);
    if (hose == HoseReturn::kNoConnector)
        return;
    // Only units that have the "GetGloves" command fetch gloves, and not when they already hold
    // them.
    if (person.HasCommand("GetGloves") && person.GetEquipment() != kEquipmentGloves)
        person.PushGetEquipment(kAppend, nullptr, kEquipmentGloves);
    if (person.IsCarryingPerson())
        person.PushUnloadPerson(kAppend);
    QueueWalkToObject(person, object, kKindPullObject, hose == HoseReturn::kQueued);
    // pushed as the action itself: the handle's order sets it up by name
    // with a set-up that the pull does not take
    person.GetGenericObject()->PushAction<EActionPull>(kAppend, object.GetGenericObject());
}

// ---- "StopPull"

ECommandStopPull::ECommandStopPull() : ECommand(FindCommandSettings("StopPull")) {}

bool ECommandStopPull::CheckGroupVisibilityImpl(GameObject& unit)
{
    return IsPulling(PersonObject(unit));
}

// The command is given on the unit itself; a click on the pulled object is refused, as its id
// differs.
bool ECommandStopPull::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    return IsPulling(PersonObject(unit)) && target.IsValid() && target.GetId() == unit.GetId();
}

void ECommandStopPull::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushStopPulling(kReplaceAll);
}

// ---- "Dive"

ECommandDive::ECommandDive() : ECommand(FindCommandSettings("Dive")) {}

bool ECommandDive::CheckActorImpl(GameObject& unit)
{
    return IsFreeToDive(PersonObject(unit)) && script::HasDivingArea();
}

// Stores the point before testing it, so even a refused check overwrites mDivePoint. The actor
// check asks only whether a diving area exists, this one whether the point lies in it.
bool ECommandDive::CheckTargetImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    if (!IsFreeToDive(PersonObject(unit)))
        return false;
    mDivePoint = CommandPosition();
    return script::IsInDivingArea(mDivePoint);
}

void ECommandDive::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    // The walk replaces the list and the dive is appended, so it starts only after the walk;
    // swapped modes would discard the walk.
    unit.PushMoveTo(kReplaceAll, mDivePoint, false);
    unit.PushDive(kAppend, kDiveValue);
}
