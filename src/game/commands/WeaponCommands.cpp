/*
 * Decides when an armed unit may draw, holster, aim, shoot or throw, and queues the actions that
 * do it. The checks look at the unit and the target; the executions push actions and test little
 * again, so they rely on the checks having passed. Commands on the unit itself demand a target
 * with the unit's own identifier. Drawing and holstering share one table of stored equipment,
 * filled at the draw and emptied at the holster. An aimed shot needs a unit that is preparing its
 * aim, while Aim refuses such a unit.
 */
#include "game/commands/WeaponCommands.h"

#include "game/commands/ECommandSet.h"
#include "game/commands/ObjectHandlingCommands.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/ScriptHelpers.h"
#include "game/commands/interface/VehicleObject.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/world/EActorTypes.h"

#include <map>

namespace
{

constexpr int32_t kEquipmentFlashGrenade = 32;
constexpr int32_t kEquipmentGun = 64;
constexpr int32_t kEquipmentRifle = 128;
constexpr int32_t kShootPriority = 700;
// Vehicles and objects must carry this flag to be hit by an aimed shot; persons are accepted
// without it.
constexpr uint32_t kObjectShootable = 0x100;
// The squad class of a sharpshooter (police with the command "Aim").
constexpr int32_t kUnitClassSharpshooter = 8;
constexpr const char* kTutorialTarget = "field_grenade";
// The equipment comes back on the spot, from the person itself.
constexpr bool kOnTheSpot = true;

// Compares whole values, not bits: 64 or 128 passes, but a combined 192 would not.
bool HoldsGunOrRifle(const GameObject& unit)
{
    const int32_t equipment = unit.GetEquipment();
    return equipment == kEquipmentGun || equipment == kEquipmentRifle;
}

// Asks about the current action by its name, so the string must match the action's name exactly.
bool IsShooting(const GameObject& unit)
{
    return unit.IsCurrentAction("EActionShoot");
}

// A valid person who leads nobody and sits in no vehicle.
bool IsFreePerson(const PersonObject& person)
{
    return person.IsValid() && !person.IsLeadingPerson() && commandrules::IsInNoVehicle(person);
}

// Houses compare by identifier; outside both (-1) counts as the same.
bool SameHouse(int32_t a, int32_t b)
{
    return a == b;
}

// The throw's checks on the unit: valid, carrying the flash grenade, not
// the target, a person in no vehicle.
bool CanThrowAt(GameObject& unit, ObjectHandle& target)
{
    // The target is only compared by identifier here; what kind of target is acceptable is left to
    // each caller.
    if (!unit.IsValid() || unit.GetEquipment() != kEquipmentFlashGrenade || unit.GetId() == target.GetId())
        return false;
    PersonObject person(unit);
    return person.IsValid() && commandrules::IsInNoVehicle(person);
}

// One table entry: the equipment value and the person it belongs to, so a lookup can tell that
// person from another one with the same identifier.
struct StoredEquipment
{
    // Only compared with the pointer handed in, never dereferenced, so an entry may outlive its
    // person.
    const EPerson* mPerson = nullptr;
    int32_t mEquipment = 0;
};

// Built on first use and kept until the program ends. Entries go away only when SetStoredEquipment
// is called with 0. There is no lock, so access must stay on the main thread.
std::map<int32_t, StoredEquipment>& StoredTable()
{
    static std::map<int32_t, StoredEquipment> table;
    return table;
}

} // namespace

// ---- Aim

ECommandAim::ECommandAim() : ECommand(FindCommandSettings("Aim")) {}

// Accepts only a sharpshooter who leads nobody and is neither aiming nor shooting, so a second Aim
// cannot be queued on top of a running one.
bool ECommandAim::CheckActorImpl(GameObject& unit)
{
    PersonObject person(unit);
    return person.IsValid() && !person.IsLeadingPerson() && person.GetUnitClass() == kUnitClassSharpshooter &&
           !person.IsPreparingAim() && !IsShooting(person);
}

bool ECommandAim::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    // Runs the actor check again, so the target check refuses the same states even when it is
    // called on its own.
    return unit.IsValid() && target.GetId() == unit.GetId() && CheckActorImpl(unit);
}

void ECommandAim::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    // In these commands 4 goes with the first action pushed and 0 with one that follows it, as in
    // Shoot and Throw.
    unit.PushPrepareAim(4);
}

// ---- AimedShot

ECommandAimedShot::ECommandAimedShot() : ECommand(FindCommandSettings("AimedShot")) {}

bool ECommandAimedShot::CheckActorImpl(GameObject& unit)
{
    PersonObject person(unit);
    return person.IsValid() && person.IsPreparingAim();
}

// Tests from general to specific: both handles, the aiming state, the range, and then rules by
// target type. A type without a branch of its own is refused at the end.
bool ECommandAimedShot::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    PersonObject shooter(unit);
    if (!shooter.IsValid() || !shooter.IsPreparingAim())
        return false;
    GameObject object(target);
    float range = 0.0f;
    const QOR::Game* game = QOR::Game::GetInstance();
    // The mission may set a range for this shooter and this target. Without a game or mission the
    // range stays 0, which selects the default below.
    if (EMission* mission = game != nullptr ? game->GetMission() : nullptr)
        range = mission->GetAimedShotRange(shooter.GetPerson(), object.GetGenericObject());
    // 0 means no range was named, so a mission cannot use it to forbid the shot. With 0 the limit
    // is 2048; with 1500 it is 1500.
    if (range == 0.0f)
        range = mDefaultRange;
    // The limit itself is still in range: at 2048 a distance of 2048 passes and 2049 is refused.
    if (shooter.GetDistance(&object) > range)
        return false;

    const int32_t type = target.GetType();
    if (type == kActorPerson)
    {
        // Shooter and target must be in the same house or both outside. House 3 against -1 is
        // refused, -1 against -1 passes.
        PersonObject person(target);
        return person.IsValid() && SameHouse(person.GetCurrentHouseId(), shooter.GetCurrentHouseId());
    }
    if (type == kActorVehicle)
    {
        // The actor type also serves as a bit in the mask of target kinds, so the command's
        // settings can rule out vehicles altogether. Persons are not tested against the mask.
        if ((mTargetKinds & kActorVehicle) == 0)
            return false;
        // Only an intact vehicle counts, and the shooter must be outdoors (-1). A helicopter must
        // also have landed.
        VehicleObject vehicle(target);
        return vehicle.IsValid() && vehicle.IsDestroyed() == 0 && vehicle.IsDefect() == 0 &&
               vehicle.HasFlags(kObjectShootable) && shooter.GetCurrentHouseId() == -1 &&
               commandrules::IsLandedIfHelicopter(vehicle);
    }
    if (type == kActorObject)
    {
        // As with vehicles, the settings must admit objects; unlike them, an object may be shot at
        // inside a house, provided the shooter is in the same one.
        if ((mTargetKinds & kActorObject) == 0)
            return false;
        return object.HasFlags(kObjectShootable) &&
               SameHouse(object.GetHouseId(), shooter.GetCurrentHouseId());
    }
    return false;
}

void ECommandAimedShot::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    // before the head: the shot runs while the aiming still holds the head
    GameObject object(target);
    unit.PushShoot(1, &object);
}

// ---- AimEnd

ECommandAimEnd::ECommandAimEnd() : ECommand(FindCommandSettings("AimEnd")) {}

bool ECommandAimEnd::CheckActorImpl(GameObject& unit)
{
    // Needs no person view, because the aiming state can be asked of the plain unit.
    return unit.IsPreparingAim();
}

bool ECommandAimEnd::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    return unit.IsValid() && target.GetId() == unit.GetId() && unit.IsPreparingAim();
}

void ECommandAimEnd::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushAimEnd(4);
}

// ---- DrawWeapon

ECommandDrawWeapon::ECommandDrawWeapon() : ECommand(FindCommandSettings("DrawWeapon")) {}

// Shown only for a person with empty hands, which is stricter than the target check: that one
// refuses just the gun, so other equipment can still be swapped for it.
bool ECommandDrawWeapon::CheckGroupVisibilityImpl(GameObject& unit)
{
    PersonObject person(unit);
    return person.IsValid() && !person.HasEquipment();
}

bool ECommandDrawWeapon::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || target.GetId() != unit.GetId())
        return false;
    PersonObject person(unit);
    return person.IsValid() && !person.IsLeadingPerson() && person.GetEquipment() != kEquipmentGun;
}

// Yields 0 for a null person, a missing entry, or an entry whose pointer belongs to somebody else.
int32_t ECommandDrawWeapon::GetStoredEquipment(const EPerson* person)
{
    const auto& table = StoredTable();
    const auto entry = person != nullptr ? table.find(person->GetId()) : table.end();
    return entry != table.end() && entry->second.mPerson == person ? entry->second.mEquipment : 0;
}

void ECommandDrawWeapon::SetStoredEquipment(const EPerson* person, int32_t equipment)
{
    if (person == nullptr)
        return;
    // Storing 0 removes the entry, so the table holds no entries with 0. Any other value replaces
    // what was stored before.
    if (equipment == 0)
        StoredTable().erase(person->GetId());
    else
        StoredTable()[person->GetId()] = StoredEquipment{person, equipment};
}

void ECommandDrawWeapon::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    PersonObject person(unit);
    // Must be read before the gun is pushed, while the hands still hold the old equipment. A
    // person holding 32 gets 32 stored; one with empty hands clears any older entry.
    if (person.IsValid())
        SetStoredEquipment(person.GetPerson(), person.GetEquipment());
    unit.PushEquipWeapon(4, 1);
}

// ---- HolsterWeapon

ECommandHolsterWeapon::ECommandHolsterWeapon() : ECommand(FindCommandSettings("HolsterWeapon")) {}

bool ECommandHolsterWeapon::CheckGroupVisibilityImpl(GameObject& unit)
{
    PersonObject person(unit);
    return person.IsValid() && person.GetEquipment() == kEquipmentGun;
}

bool ECommandHolsterWeapon::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    return unit.IsValid() && target.GetId() == unit.GetId() && unit.GetEquipment() == kEquipmentGun;
}

// Puts the gun away first and then gives back what the draw stored. With nothing stored, the
// person is left with empty hands.
void ECommandHolsterWeapon::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushEquipWeapon(4, 0);
    PersonObject person(unit);
    if (!person.IsValid())
        return;
    EPerson* holder = person.GetPerson();
    const int32_t stored = ECommandDrawWeapon::GetStoredEquipment(holder);
    if (stored == 0)
        return;
    // The person is both receiver and source, so nobody else has to supply the equipment.
    commandrules::PushGetEquipmentFrom(*holder, 0, holder, stored, kOnTheSpot);
    // Clears the entry once the return is queued; otherwise the next holster would hand out the
    // same equipment again.
    ECommandDrawWeapon::SetStoredEquipment(holder, 0);
}

// ---- Shoot

ECommandShoot::ECommandShoot() : ECommand(FindCommandSettings("Shoot")) {}

bool ECommandShoot::CheckActorImpl(GameObject& unit)
{
    PersonObject person(unit);
    return IsFreePerson(person) && HoldsGunOrRifle(person);
}

bool ECommandShoot::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    // Set before the remaining checks, so that a -700 left by an earlier vehicle does not carry
    // over to the next target.
    mClickPriority = kShootPriority;
    PersonObject person(unit);
    GameObject object(target);
    if (!IsFreePerson(person) || !object.IsValid())
        return false;
    if (target.GetType() == kActorVehicle && (mTargetKinds & kActorVehicle) != 0)
    {
        VehicleObject vehicle(target);
        // The sign flips for a vehicle that is not civil: the shot stays possible, but with
        // priority -700 instead of 700.
        if (!vehicle.IsCivil())
            mClickPriority = -kShootPriority;
        if (!vehicle.IsValid() || !commandrules::IsLandedIfHelicopter(vehicle))
            return false;
    }
    return HoldsGunOrRifle(person);
}

void ECommandShoot::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    GameObject object(target);
    // The turn has to come before the shot, so that the unit faces the target when it fires.
    unit.PushTurnTo(4, &object, 0.0f);
    unit.PushShoot(0, &object);
}

// ---- Throw

ECommandThrow::ECommandThrow() : ECommandThrow("Throw") {}

// Lets a derived command load its own settings row and still share the actor check and the
// execution.
ECommandThrow::ECommandThrow(const char* rowName) : ECommand(FindCommandSettings(rowName)) {}

bool ECommandThrow::CheckActorImpl(GameObject& unit)
{
    PersonObject person(unit);
    return person.IsValid() && person.GetEquipment() == kEquipmentFlashGrenade;
}

bool ECommandThrow::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!CanThrowAt(unit, target))
        return false;
    PersonObject person(target);
    if (!person.IsValid() || person.IsInjured())
        return false;
    // Only uninjured civilians and gangsters are valid; any other role is refused.
    const int32_t role = person.GetRoleType();
    return role == kPersonRoleCivilian || role == kPersonRoleGangster;
}

void ECommandThrow::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
        return;
    const kit::Vector at = game->GetCommandPosition();
    int32_t mode = 4;
    PersonObject person(unit);
    if (person.IsValid())
    {
        // A copy, because the call may move the point. The turn and the throw below still use the
        // original position.
        kit::Vector walkTo = at;
        if (person.BringPointIntoRange(walkTo))
        {
            // When a walk is needed it takes over as the first action, so the turn drops from 4 to
            // 0 and waits behind it.
            unit.PushMoveTo(4, walkTo, true);
            mode = 0;
        }
    }
    unit.PushTurnTo(mode, at, 0.0f);
    unit.PushThrow(0, at);
}

// ---- TutThrow

ECommandTutThrow::ECommandTutThrow() : ECommandThrow("TutThrow") {}

// Replaces the role and injury rules of the plain throw with a test for one object name, so the
// target need not be a person.
bool ECommandTutThrow::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    script::ScriptPrintf("CheckTarget");
    return CanThrowAt(unit, target) && target.HasName(kTutorialTarget);
}
