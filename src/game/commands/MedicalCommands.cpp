#include "game/commands/MedicalCommands.h"

#include "game/commands/ECommandSet.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectHandle.h"
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/ScriptAvailability.h"
#include "game/commands/interface/VehicleObject.h"
#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFTwinRopeHelicopter.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/SceneGrid.h"
#include "platform/kit/KitMath.h"

namespace
{

// Insert modes of the action list: append, and abort everything first.
constexpr int32_t kAppend = 0;
constexpr int32_t kReplace = 4;
// Walk-to kinds: to an injured patient, to a person to talk to or treat,
// to a victim to examine.
constexpr int32_t kWalkToInjured = 20;
constexpr int32_t kWalkToPerson = 25;
constexpr int32_t kWalkToVictim = 36;
// The target point of a house that a helicopter flies to.
constexpr int32_t kEvacuationPoint = 0;
// An instant turn.
constexpr float kTurnAtOnce = 0.0f;
// How long the examination of a victim lasts.
constexpr float kVictimCheckValue = 5.0f;
// The fly-to's heading value: towards the house, and keep the heading.
constexpr float kHeadingToHouse = 0.0f;
constexpr float kKeepHeading = -1.0f;
constexpr int32_t kLandingOff = 0;
// The biological contamination kind.
constexpr int32_t kBiological = 2;
// Helicopter function types: landed answers come from 16, 22, 102 and 301;
// the stretcher of 16, 22 and 102 holds the fastened person.
constexpr int32_t kFunctionPoliceHelicopter = 16;
constexpr int32_t kFunctionRescueHelicopter = 22;
constexpr int32_t kFunctionTechnicalHelicopter = 102;
// The handle kinds of persons and vehicles.
constexpr int32_t kKindPerson = 2;
constexpr int32_t kKindVehicle = 4;
// The technical rescue helicopter takes only persons of this object flag.
constexpr uint32_t kObjectHelicopterRescuable = 0x1000000;
// A person in a water area this high above the terrain is out of the
// rope's reach.
constexpr float kEvacuationMaxHeight = 20.0f;

bool IsStretcherHelicopter(int32_t type)
{
    return type == kFunctionPoliceHelicopter || type == kFunctionRescueHelicopter ||
           type == kFunctionTechnicalHelicopter;
}

// Landed, with a person on the stretcher.
bool HasFastenedPersonLanded(const VehicleObject& vehicle)
{
    return vehicle.IsValid() && vehicle.IsLanded() != 0 && IsStretcherHelicopter(vehicle.GetFunctionType()) &&
           vehicle.HasRopeLoad() != 0;
}

bool IsDeadPerson(const PersonObject& person)
{
    return person.GetLifeState() == kPersonDead;
}

// A person that lies in a water area and stands high above the terrain.
bool IsHighInWaterArea(const PersonObject& person)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr || person.GetPerson() == nullptr)
        return false;
    const kit::Vector& at = person.GetPerson()->GetPosition();
    SceneGrid& grid = scene->GetGrid();
    if (!grid.IsInWater(at.x, at.y, at.z, true))
        return false;
    return at.z - grid.GetTerrainHeight(at.x, at.y) >= kEvacuationMaxHeight;
}

} // namespace

bool IsFreeplayVictimCheckOn()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || !game->IsFreeplay())
        return false;
    const EFreeplay* freeplay = EFreeplay::GetController();
    return freeplay != nullptr && freeplay->IsVictimCheckOn();
}

// ---- Heal

ECommandHeal::ECommandHeal() : ECommand(FindCommandSettings("Heal")) {}

bool ECommandHeal::CheckActorImpl(GameObject& unit)
{
    const PersonObject medic(unit);
    return !(medic.IsParamedic() && medic.IsCarryingPerson());
}

bool ECommandHeal::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    const PersonObject medic(unit);
    if (medic.IsParamedic() && medic.IsCarryingPerson())
        return false;
    const PersonObject patient(target);
    if (!patient.IsValid())
        return false;
    const bool contaminated = patient.IsContaminatedWith(kBiological);
    // nothing to heal: a sound person at full energy. An injured person's
    // condition is his remaining life, so a script that raises his energy
    // (the tutorial's dummy) does not make him untreatable.
    if (!patient.IsInjured() && !(patient.GetMaxEnergy() > patient.GetEnergy()) && !contaminated)
        return false;
    // a doctor has already started on the dead person
    if (IsDeadPerson(patient) && patient.GetStateByteC() != 0 && patient.GetStateByteD() != 0)
        return false;
    if (!patient.IsInjured() && patient.GetRoleType() != kPersonRoleSquad && !contaminated)
        return false;
    return !patient.IsDrowning() && patient.IsTreated() == 0 && patient.GetRoleType() != kPersonRoleAnimal &&
           !patient.IsRescueDog() && patient.GetVehicleId() == -1 && patient.IsBeingCarried() == 0;
}

void ECommandHeal::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    const PersonObject patient(target);
    unit.PushMoveToObject(kReplace, &patient, patient.IsInjured() ? kWalkToInjured : kWalkToPerson);
    unit.PushTurnTo(kAppend, &patient, kTurnAtOnce);
    unit.PushTreatPerson(kAppend, &patient, 0);
}

// ---- CheckVictim

ECommandCheckVictim::ECommandCheckVictim() : ECommand(FindCommandSettings("CheckVictim")) {}

bool ECommandCheckVictim::CheckGroupVisibilityImpl(GameObject& unit)
{
    return PersonObject(unit).IsValid() && IsFreeplayVictimCheckOn();
}

bool ECommandCheckVictim::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || unit.HasEquipment() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    const PersonObject examiner(unit);
    const PersonObject victim(target);
    if (!examiner.IsValid() || !victim.IsValid())
        return false;
    if (!IsDeadPerson(victim) || victim.IsBeingCarried() != 0 || victim.GetRoleType() == kPersonRoleAnimal ||
        victim.IsRescueDog() || victim.IsDrowning())
        return false;
    const bool inVehicle = examiner.GetVehicleId() != -1;
    const int32_t victimHouse = victim.GetCurrentHouseId();
    // from a vehicle only out of the basket docked at the victim's house
    if (inVehicle && (victimHouse == -1 || victimHouse != examiner.GetLadderTargetId()))
        return false;
    if (!inVehicle && victimHouse != -1 && victimHouse != examiner.GetCurrentHouseId() &&
        !victim.HasNarrowHouseEntrance())
        return false;
    return victim.IsVictim();
}

void ECommandCheckVictim::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    const PersonObject examiner(unit);
    const PersonObject victim(target);
    if (examiner.GetVehicleId() == -1)
    {
        unit.PushMoveToObject(kReplace, &victim, kWalkToVictim);
        unit.PushTurnTo(kAppend, &victim, kTurnAtOnce);
    }
    else if (victim.GetCurrentHouseId() != -1 && victim.GetCurrentHouseId() == examiner.GetLadderTargetId())
    {
        unit.PushEnterHouse(kReplace, examiner.GetLadderTargetId());
        unit.PushMoveToObject(kAppend, &victim, kWalkToVictim);
        unit.PushTurnTo(kAppend, &victim, kTurnAtOnce);
    }
    else
    {
        unit.PushTurnTo(kReplace, &victim, kTurnAtOnce);
    }
    unit.PushCheckVictim(kAppend, &victim, kVictimCheckValue);
}

// ---- UnfastenPerson

ECommandUnfastenPerson::ECommandUnfastenPerson() : ECommand(FindCommandSettings("UnfastenPerson")) {}

bool ECommandUnfastenPerson::CheckActorImpl(GameObject& unit)
{
    return HasFastenedPersonLanded(VehicleObject(unit));
}

bool ECommandUnfastenPerson::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    return unit.IsValid() && target.IsValid() && target.GetId() == unit.GetId() &&
           HasFastenedPersonLanded(VehicleObject(unit));
}

void ECommandUnfastenPerson::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushUnfastenPerson(kReplace);
}

// ---- Evacuate

ECommandEvacuate::ECommandEvacuate() : ECommand(FindCommandSettings("Evacuate")) {}

bool ECommandEvacuate::CheckGroupVisibilityImpl(GameObject& unit)
{
    const int32_t kind = unit.GetKind();
    if (!unit.IsValid() || (kind != kKindPerson && kind != kKindVehicle))
        return false;
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* houses = scene != nullptr ? scene->GetMapOfKind(kActorOpenHouse) : nullptr;
    return houses != nullptr && houses->GetCount() > 0;
}

bool ECommandEvacuate::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || !VehicleObject(unit).IsValid())
        return false;
    const QOR::Game* game = QOR::Game::GetInstance();
    if (EMission* mission = game != nullptr ? game->GetMission() : nullptr)
    {
        bool allowed = false;
        const GameObject house(target);
        if (mission->CanEvacuate(allowed, house.GetGenericObject()))
            return allowed;
    }
    return target.GetType() == kActorOpenHouse;
}

void ECommandEvacuate::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    kit::Vector point;
    target.GetCommandTargetPosition(point, &unit, kEvacuationPoint);
    unit.PushFlyTo(kReplace, point, kLandingOff, kHeadingToHouse);
    const GameObject house(target);
    unit.PushEvacuate(kAppend, &house);
}

// ---- EvacuatePerson

ECommandEvacuatePerson::ECommandEvacuatePerson() : ECommand(FindCommandSettings("EvacuatePerson")) {}

bool ECommandEvacuatePerson::CheckActorImpl(GameObject& unit)
{
    const VehicleObject vehicle(unit);
    return vehicle.IsValid() && vehicle.GetFreeTransportPlaces() > 0 && script::HasUninjuredPersons();
}

bool ECommandEvacuatePerson::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    const VehicleObject vehicle(unit);
    const PersonObject person(target);
    if (!vehicle.IsValid() || !person.IsValid())
        return false;
    if (IsHighInWaterArea(person))
        return false;
    if (vehicle.GetFreeTransportPlaces() <= 0 || person.IsBeingCarried() != 0 || person.IsDrowning() ||
        person.GetCurrentHouseId() != -1 || person.GetRoleType() != kPersonRoleCivilian ||
        person.IsRescueDog())
        return false;
    return !(vehicle.GetFunctionType() == kFunctionTechnicalHelicopter &&
             !person.HasFlags(kObjectHelicopterRescuable));
}

void ECommandEvacuatePerson::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    const VehicleObject vehicle(unit);
    const PersonObject person(target);
    kit::Vector point;
    person.GetPosition(point);
    if (vehicle.GetFunctionType() == kFunctionTechnicalHelicopter)
    {
        // the rope, not the helicopter's centre, comes down over the person
        const EVehicle* helicopter = vehicle.GetVehicle();
        const auto* rope = helicopter != nullptr
                               ? dynamic_cast<const EVFTwinRopeHelicopter*>(helicopter->GetEquipment())
                               : nullptr;
        if (rope != nullptr)
        {
            const kit::Matrix3 toward = kit::MatrixLookAt(helicopter->GetPosition(), point);
            const kit::Vector offset = toward * rope->mRope2Offset;
            point = kit::Vector(point.x + offset.x, point.y + offset.y, point.z + offset.z, 1.0f);
        }
    }
    unit.PushFlyTo(kReplace, point, kLandingOff, kKeepHeading);
    unit.PushEvacuatePerson(kAppend, &person);
}
