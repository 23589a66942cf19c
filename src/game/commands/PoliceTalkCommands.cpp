#include "game/commands/PoliceTalkCommands.h"

#include "game/commands/ECommandSet.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectHandle.h"
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/world/EActorTypes.h"

namespace
{

// Insert modes of the action list: append, and abort everything first.
constexpr int32_t kAppend = 0;
constexpr int32_t kReplace = 4;
// Walk-to kinds: to a house to talk to through the megaphone, to a person.
constexpr int32_t kWalkToMegaphoneHouse = 15;
constexpr int32_t kWalkToPerson = 25;
constexpr float kTurnAtOnce = 0.0f;
// The object flag of houses whose occupants hear the megaphone.
constexpr uint32_t kObjectUsableWithMegaphone = 1024;
// The civilians' behaviour that a negotiator can talk down.
constexpr int32_t kBehaviourDesperate = 6;
// Equipment values.
constexpr int32_t kEquipmentGun = 64;
constexpr int32_t kEquipmentSignalPaddle = 4096;
constexpr int32_t kEquipmentGloves = 0x200000;
constexpr int32_t kEquipmentMegaphone = 0x4000;
// How far the people are sent, and how far from the unit the point may
// lie.
constexpr float kSendPeopleValue = 250.0f;
constexpr float kSendPeopleReach = 800.0f;

bool IsMegaphoneHouse(const ObjectHandle& target)
{
    return target.GetType() == kActorOpenHouse && GameObject(target).HasFlags(kObjectUsableWithMegaphone);
}

bool IsFreeHandedForCrowd(int32_t equipment)
{
    return equipment == 0 || equipment == kEquipmentSignalPaddle || equipment == kEquipmentGloves ||
           equipment == kEquipmentMegaphone;
}

} // namespace

// ---- Negotiate

ECommandNegotiate::ECommandNegotiate() : ECommand(FindCommandSettings("Negotiate")) {}

bool ECommandNegotiate::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    const PersonObject negotiator(unit);
    if (negotiator.IsValid() && IsMegaphoneHouse(target))
        return true;
    const PersonObject person(target);
    if (!person.IsValid() || !negotiator.IsValid() || person.GetLifeState() != kPersonHealthy)
        return false;
    const int32_t role = person.GetRoleType();
    return role == kPersonRoleGangster ||
           (role == kPersonRoleCivilian && person.GetBehaviour() == kBehaviourDesperate);
}

void ECommandNegotiate::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    const GameObject other(target);
    const bool personUnit = PersonObject(unit).IsValid();
    if (personUnit && IsMegaphoneHouse(target))
        unit.PushMoveToObject(kReplace, &other, kWalkToMegaphoneHouse);
    else if (PersonObject(target).IsValid())
        unit.PushMoveToObject(kReplace, &other, kWalkToPerson);
    unit.PushTurnTo(kAppend, &other, kTurnAtOnce);
    unit.PushNegotiate(kAppend, &other);
}

// ---- AskPerson

ECommandAskPerson::ECommandAskPerson() : ECommand(FindCommandSettings("AskPerson")) {}

bool ECommandAskPerson::CheckActorImpl(GameObject& unit)
{
    const PersonObject officer(unit);
    return !officer.IsLeadingPerson() && !officer.IsCarryingPerson();
}

bool ECommandAskPerson::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    const PersonObject officer(unit);
    if (!officer.IsValid() || officer.GetVehicleId() != -1 || officer.IsLeadingPerson() ||
        officer.IsCarryingPerson() || officer.GetEquipment() == kEquipmentGun)
        return false;
    const PersonObject witness(target);
    return witness.IsValid() && witness.GetRoleType() != kPersonRoleGangster && witness.GetStatusFlag() != 0;
}

void ECommandAskPerson::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    const PersonObject witness(target);
    unit.PushMoveToObject(kReplace, &witness, kWalkToPerson);
    unit.PushTurnTo(kAppend, &witness, kTurnAtOnce);
    unit.PushAskPerson(kAppend, &witness);
}

// ---- SendPeople

ECommandSendPeople::ECommandSendPeople() : ECommand(FindCommandSettings("SendPeople")) {}

bool ECommandSendPeople::CheckActorImpl(GameObject& unit)
{
    const PersonObject officer(unit);
    return officer.IsValid() && IsFreeHandedForCrowd(officer.GetEquipment()) && !officer.IsLeadingPerson() &&
           officer.GetVehicleId() == -1;
}

bool ECommandSendPeople::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId)
{
    // The command's kinds admit only ground clicks and objects, which the
    // generic rules have already checked: the target is taken as it is (a
    // test of it being the unit itself would refuse every one).
    if (!unit.IsValid())
        return false;
    script::PlanMoveOrder(mPlan, &unit, &target, childId);
    if (mPlan.mMode == MovePlan::kRefused || !CheckActorImpl(unit))
        return false;
    const kit::Vector point = script::GetOrderTargetPosition();
    return unit.GetDistance(point.x, point.y, point.z) < kSendPeopleReach;
}

void ECommandSendPeople::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushSendPeople(kReplace, kSendPeopleValue, script::GetOrderTargetPosition());
}

// ---- Redirect

ECommandRedirect::ECommandRedirect() : ECommand(FindCommandSettings("Redirect")) {}

bool ECommandRedirect::CheckActorImpl(GameObject& unit)
{
    const PersonObject officer(unit);
    return officer.IsValid() && officer.GetEquipment() == kEquipmentSignalPaddle &&
           !officer.IsLeadingPerson() && officer.GetVehicleId() == -1;
}

bool ECommandRedirect::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid())
        return false;
    if (target.IsValid() && target.GetId() != unit.GetId())
        return false;
    return CheckActorImpl(unit);
}

void ECommandRedirect::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushRedirect(kReplace);
}
