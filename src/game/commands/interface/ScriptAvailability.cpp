/*
 * Answers whether something a command needs is there at the moment: objects of a kind, a vehicle
 * with room, persons to rescue, or transport for a given unit. Most object questions go through
 * Has, which reads a named counter of the running mission and asks whether it is above 0. The
 * vehicle questions end in AnyVehicle, which walks either the squad's vehicles or the scene's
 * vehicles and tests each with VehicleQualifies. HasTransportFor builds on the same search and
 * tries its cases in a fixed order. Nothing is stored here, so each call sees the current state,
 * and a missing game, mission or scene gives 0 or false.
 */
#include "game/commands/interface/ScriptAvailability.h"

#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/PersonObject.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"

#include <initializer_list>

namespace script
{
namespace
{

// Without a game or a mission the count is 0, so the questions built on it answer no.
int32_t Counter(const char* name)
{
    const QOR::Game* game = QOR::Game::GetInstance();
    const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    return mission != nullptr ? mission->GetCounter(name) : 0;
}

// Null arrives here when a flag has no entry in the table below; it counts as an empty group.
bool Has(const char* group)
{
    return group != nullptr && Counter(group) > 0;
}

struct FlagGroup
{
    uint32_t mFlag;
    const char* mGroup;
    const char* mNbGroup;
};

// The strings are the keys the mission's counters are read by, so they must match the counter
// names letter for letter; note that the "nb" moves to the front from 0x10000 on. 0x4000 has no
// entry.
constexpr FlagGroup kFlagGroups[] = {
    {0x4, "Usable Objects", "Usable nb Objects"},
    {0x8, "Bulldozable Objects", "Bulldozable nb Objects"},
    {0x10, "Transportable Objects", "Transportable nb Objects"},
    {0x20, "Pullable Objects", "Pullable nb Objects"},
    {0x40, "Accessible Objects", "Accessible nb Objects"},
    {0x80, "Coolable Objects", "Coolable nb Objects"},
    {0x100, "Shootable Objects", "Shootable nb Objects"},
    {0x200, "Cutable Objects", "Cutable nb Objects"},
    {0x400, "Usable with megaphone Objects", "Usable with megaphone nb Objects"},
    {0x800, "Recoverable Objects", "Recoverable nb Objects"},
    {0x1000, "Flotsam Objects", "Flotsam nb Objects"},
    {0x2000, "Hidden Objects", "Hidden nb Objects"},
    {0x8000, "Carryable by bulldozer Objects", "Carryable by bulldozer nb Objects"},
    {0x10000, "Objects with fireextinguisher", "nb Objects with fireextinguisher"},
    {0x20000, "Objects with shears", "nb Objects with shears"},
    {0x40000, "Objects with chainsaw", "nb Objects with chainsaw"},
    {0x80000, "Objects with hose", "nb Objects with hose"},
    {0x100000, "Objects with jumppad", "nb Objects with jumppad"},
    {0x200000, "Objects with roadblock", "nb Objects with roadblock"},
    {0x400000, "Objects with flashgrenade", "nb Objects with flashgrenade"},
    {0x800000, "Objects with fireaxe", "nb Objects with fireaxe"},
};

const FlagGroup* FindFlag(uint32_t flag)
{
    // The whole value is compared, not single bits: 0x8 is found, but 0xC, which is 0x4 and 0x8
    // together, gives null.
    for (const FlagGroup& group : kFlagGroups)
        if (group.mFlag == flag)
            return &group;
    return nullptr;
}

// The object flag that hides an object from the queries.
constexpr uint32_t kHiddenFlag = 0x2000;

bool VehicleQualifies(const EVehicle& vehicle, std::initializer_list<int32_t> types, int32_t seats,
                      int32_t places)
{
    // Hidden vehicles, by state or by flag, and wrecks are ruled out whatever their type and room.
    if (vehicle.IsHidden() || (vehicle.GetFlags() & kHiddenFlag) != 0 || vehicle.mDestroyed != 0)
        return false;
    bool typeMatches = false;
    for (int32_t type : types)
        typeMatches = typeMatches || vehicle.GetFunctionType() == type;
    // Seats and transport places are separate minimums and both must be met: asking for 1 and 0
    // accepts a vehicle with one free seat and no free place. One matching type from the list is
    // enough.
    return typeMatches && vehicle.GetNumFreeSeats() >= seats && vehicle.GetFreeTransportPlaces() >= places;
}

bool AnyVehicle(bool squadOnly, std::initializer_list<int32_t> types, int32_t seats, int32_t places)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    // The squad's map is a reference and so always there; the scene's map for a kind can be null,
    // hence the test.
    const EScene::ActorMap* map = squadOnly ? &scene->GetSquadVehicles() : scene->GetMapOfKind(kActorVehicle);
    if (map == nullptr)
        return false;
    for (const auto* node = map->First(); node != nullptr; node = map->Next(node))
    {
        const EVehicle* vehicle = EActor::AsVehicle(node->mValue);
        if (vehicle != nullptr && VehicleQualifies(*vehicle, types, seats, places))
            return true;
    }
    return false;
}

bool Squad(std::initializer_list<int32_t> types, int32_t seats, int32_t places)
{
    return AnyVehicle(true, types, seats, places);
}

bool IsContaminatedPerson(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    // Callers pass relation identifiers as they are, so -1 for nobody has to come out as not
    // contaminated.
    const EPerson* person = scene != nullptr && id >= 0 ? EActor::AsPerson(scene->GetActor(id)) : nullptr;
    return person != nullptr && person->IsContaminated();
}

// Step 5 of the transport check: by the person's unit class.
bool TransportForClass(int32_t unitClass, bool leads, bool carries)
{
    const bool busy = leads || carries;
    // Classes 3 to 6 form a chain through the fallthroughs: each starts at its own vehicle type
    // and goes on to the next. Class 4 tries 200, then 5, then 6, 7, 8 and 11. The order of these
    // cases is therefore part of the logic.
    switch (unitClass)
    {
    case 2:
        return Squad({3, 102}, 1, 0);
    case 3:
    case 4:
        if (busy)
            return false;
        if (Squad({200}, 1, 0))
            return true;
        [[fallthrough]];
    case 5:
        if (busy)
            return false;
        if (Squad({5}, 1, 0))
            return true;
        [[fallthrough]];
    case 6:
        if (busy)
            return false;
        if (Squad({6, 7, 8, 11}, 1, 0))
            return true;
        // Matters to classes 5 and 6, which have not asked for 200 yet; 3 and 4 have already tried
        // it.
        return Squad({200}, 1, 0);
    case 7:
        // The led person needs a transport place in addition to the unit's own seat.
        return Squad({14, 15, 16}, 1, leads ? 1 : 0);
    case 8:
        return Squad({14, 16}, 1, 0);
    case 9:
        return Squad({14, 15, 16, 17}, 1, 0);
    case 10:
        return Squad({14, 15, 16}, 1, 0);
    case 11:
        return Squad({14, 15, 16, 17}, 1, leads ? 1 : 0);
    case 12:
        return Squad({20, 21, 22}, 1, 0);
    case 13:
        // For this class the carried person takes the extra place; a led one does not change the
        // request.
        if (carries)
            return Squad({22, 24, 20}, 1, 1);
        return Squad({20, 22, 24}, 1, 0);
    case 14:
        return Squad({23}, 1, leads ? 1 : 0);
    // Includes class 0, which GetUnitClass gives for roles other than squad member, and class 1.
    default:
        return false;
    }
}

} // namespace

const char* ObjectsWithFlagGroup(uint32_t flag)
{
    const FlagGroup* group = FindFlag(flag);
    return group != nullptr ? group->mGroup : nullptr;
}

const char* NbObjectsWithFlagGroup(uint32_t flag)
{
    const FlagGroup* group = FindFlag(flag);
    return group != nullptr ? group->mNbGroup : nullptr;
}

bool HasObjectsWithFlag(uint32_t flag)
{
    return Has(ObjectsWithFlagGroup(flag));
}

bool HasNbObjectsWithFlag(uint32_t flag)
{
    return Has(NbObjectsWithFlagGroup(flag));
}

bool HasFreeTFMB()
{
    return Has("Free TFMB");
}

bool HasFreeFMB()
{
    return Has("Free FMB");
}

bool HasEmptyFGRRTRL()
{
    return Has("Empty FGRR_TRL");
}

bool HasEmptyFGRRRL()
{
    return Has("Empty FGRR_RL");
}

bool HasCoolableObjects()
{
    // Spelled with an underscore, unlike the table's name for flag 0x80, so the two are separate
    // keys. HasCutableObjects differs from flag 0x200 in the same way.
    return Has("Coolable_Objects");
}

bool HasExtinguishableObjects()
{
    return Has("Extinguishable Objects");
}

bool HasDrowningPersons()
{
    return Has("Drowning");
}

bool HasInjuredPersons()
{
    return Has("Injured Persons");
}

bool HasWoundedSquads()
{
    return Has("Wounded Squads");
}

bool HasAccessibleHouses()
{
    return Has("Accessible Houses");
}

bool HasFreeRescueDogs()
{
    return Has("Free rescue dogs");
}

bool HasCarWithEnclosedPerson()
{
    return Has("Car with enclosed person");
}

bool HasCutableObjects()
{
    return Has("Cutable_Objects");
}

bool HasLockedHouses()
{
    return Has("Locked Houses");
}

bool HasFreeHoseConnections()
{
    return Has("Free hose connections");
}

bool HasAskablePersons()
{
    return Has("Askable Persons");
}

bool HasFreeDLKs()
{
    return Has("Free DLKs");
}

bool HasRepairableCars()
{
    return Has("Repairable cars");
}

bool HasHousesForJumppad()
{
    return Has("Houses for jumppad");
}

bool HasInstalledJumppads()
{
    return Has("Installed Jumppads");
}

bool HasInstalledRoadblocks()
{
    return Has("Installed Roadblocks");
}

bool HasInstalledBarriertape()
{
    return Has("Installed Barriertape");
}

bool HasPickableAnimal()
{
    return Has("PickableAnimal");
}

bool HasUninjuredPersons()
{
    // Derived from two counters: 12 persons with 5 injured leave 7, so true; 5 and 5 leave 0, so
    // false.
    return Counter("Persons") - Counter("Injured Persons") > 0;
}

bool VehicleExists(int32_t type, int32_t seats, int32_t places)
{
    // Looks through the scene's vehicles whoever owns them; the SquadVehicleExists forms pass true
    // and look at the squad's own.
    return AnyVehicle(false, {type}, seats, places);
}

bool VehicleExists2(int32_t type1, int32_t type2, int32_t seats, int32_t places)
{
    return AnyVehicle(false, {type1, type2}, seats, places);
}

bool VehicleExists3(int32_t type1, int32_t type2, int32_t type3, int32_t seats, int32_t places)
{
    return AnyVehicle(false, {type1, type2, type3}, seats, places);
}

bool VehicleExists4(int32_t type1, int32_t type2, int32_t type3, int32_t type4, int32_t seats, int32_t places)
{
    return AnyVehicle(false, {type1, type2, type3, type4}, seats, places);
}

bool SquadVehicleExists(int32_t type, int32_t seats, int32_t places)
{
    return AnyVehicle(true, {type}, seats, places);
}

bool SquadVehicleExists2(int32_t type1, int32_t type2, int32_t seats, int32_t places)
{
    return AnyVehicle(true, {type1, type2}, seats, places);
}

bool SquadVehicleExists3(int32_t type1, int32_t type2, int32_t type3, int32_t seats, int32_t places)
{
    return AnyVehicle(true, {type1, type2, type3}, seats, places);
}

bool SquadVehicleExists4(int32_t type1, int32_t type2, int32_t type3, int32_t type4, int32_t seats,
                         int32_t places)
{
    return AnyVehicle(true, {type1, type2, type3, type4}, seats, places);
}

int32_t CountPersonsToRescue(bool excludeState3)
{
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* persons = scene != nullptr ? scene->GetMapOfKind(kActorPerson) : nullptr;
    if (persons == nullptr)
        return 0;
    int32_t count = 0;
    for (const auto* node = persons->First(); node != nullptr; node = persons->Next(node))
    {
        const EPerson* person = EActor::AsPerson(node->mValue);
        // Animals and healthy persons are passed over. Life states 1 and 2 are counted alike, so
        // the dead are included, and state 3 as well unless the caller excludes it.
        if (person == nullptr || person->IsAnimal() || person->mLifeState <= 0)
            continue;
        if (excludeState3 && person->mLifeState == 3)
            continue;
        const EVehicle* vehicle = person->GetVehicle();
        // A person in a vehicle that is not civil counts as already picked up, except in function
        // type 102. So an injured person in a civil car is counted.
        if (vehicle == nullptr || vehicle->IsCivilVehicle() || vehicle->GetFunctionType() == 102)
            ++count;
    }
    return count;
}

bool HasParamedicCarrying(const GameObject* unit)
{
    if (unit == nullptr || !unit->IsValid())
        return false;
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    // The unit just names the owner; the search covers that owner's whole selection, and the unit
    // itself need not be the paramedic.
    for (const EGenericObject* object : scene->GetSelectionOf(unit->GetGenericObject()->GetOwner()))
    {
        const EPerson* person =
            object != nullptr ? EActor::AsPerson(const_cast<EGenericObject*>(object)) : nullptr;
        if (person != nullptr && person->IsParamedic() && person->mCarriedPersonId >= 0)
            return true;
    }
    return false;
}

bool HasTransportFor(const GameObject* unit)
{
    if (unit == nullptr || !unit->IsValid())
        return false;
    const PersonObject handle(*unit);
    if (!handle.IsValid())
        return false;
    const EPerson& person = *handle.GetPerson();
    const bool leads = person.mLinkedPersonId != -1;
    const bool carries = person.mCarriedPersonId != -1;
    const bool squad = person.GetRoleType() == kPersonRoleSquad;
    // a contaminated squad member only travels decontaminated
    if (squad && person.IsContaminated())
    {
        // Type 5 is asked for places alone, with 0 seats: one place for the unit, two when
        // somebody comes along. No other type is tried.
        if (leads || carries)
            return Squad({5}, 0, 2);
        return Squad({5}, 0, 1);
    }
    // The unit itself is not contaminated here but its companion is, so both go by type 5 and need
    // two places.
    if (squad &&
        (IsContaminatedPerson(person.mLinkedPersonId) || IsContaminatedPerson(person.mCarriedPersonId)))
        return Squad({5}, 0, 2);
    // Tried before the class rules and for any role. For persons outside the squad this is the one
    // chance, as their class 0 gets false below.
    if (Squad({12}, 1, leads || carries ? 1 : 0))
        return true;
    return TransportForClass(handle.GetUnitClass(), leads, carries);
}

} // namespace script
