// The crew of a squad vehicle, made from the unit catalogue: the persons of
// the vehicle unit's crew list in its seats, the drones its commands call
// for, and a rescue dog in a transport place for a dog handler.

#include "game/vehicles/EVehicle.h"

#include "game/controller/GameQueries.h"
#include "game/controller/UnitCatalogue.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"

#include <string>
#include <vector>

namespace
{

constexpr const char16_t* kPoliceDronePrototype = u"mod:Prototypes/Vehicles/Police/sekd.k7p";
constexpr const char16_t* kFireDronePrototype = u"mod:Prototypes/Vehicles/Fire Department/FWD.k7p";
constexpr const char16_t* kRescueDogPrototype = u"mod:Prototypes/Persons/Ambulance/rescuedog.k7p";

constexpr uint32_t kCrewCreationFlag = 256;

// Starting equipment values not named by the person (its equipment table:
// rifle, road-block scoop, tool bag, scout laptop, flash grenade).
constexpr int32_t kEquipmentRifle = 0x80;
constexpr int32_t kEquipmentScoop = 0x1000;
constexpr int32_t kEquipmentToolBag = 0x2000;
constexpr int32_t kEquipmentScoutLaptop = 0x20000;
constexpr int32_t kEquipmentFlashGrenade = 0x800000;

// A null text becomes an empty string here, because building a std::u16string from a null pointer
// is undefined behaviour.
std::u16string Text(const BLWString& text)
{
    return text.GetText() != nullptr ? std::u16string(text.GetText()) : std::u16string();
}

// The prototype of the file when it is one of the kind; null otherwise.
EPrototype* FindPrototypeOfKind(EPrototypeManager& prototypes, const BLWString& file, int32_t kind)
{
    // An empty file name never reaches the prototype manager. It gives null, the same answer as a
    // prototype of another kind, so callers need just one null test.
    EPrototype* prototype = file.IsEmpty() ? nullptr : prototypes.GetPrototype(file);
    return prototype != nullptr && prototype->GetType() == kind ? prototype : nullptr;
}

} // namespace

// Cuts the prototype's name at its first blank to get the key for the catalogue lookup: "ABC 01"
// gives "ABC". Without a blank, find returns npos and substr keeps the whole name; a leading blank
// gives an empty key.
BLWString EVehicle::CrewUnitName(const BLWString& prototypeName)
{
    const std::u16string name = Text(prototypeName);
    const size_t blank = name.find(u' ');
    return BLWString(name.substr(0, blank).c_str());
}

// Builds the fallback file name that CreateCrew tries when the catalogue's own file gives no
// person prototype. The marker goes before a trailing _m or _f: "medic_m.k7p" becomes
// "medic_upgraded2_m.k7p", and "medic.k7p" becomes "medic_upgraded2.k7p".
BLWString EVehicle::UpgradedCrewFile(const BLWString& file)
{
    const std::u16string name = Text(file);
    const size_t extension = name.find(u".k7p");
    // The empty result makes FindPrototypeOfKind answer null, so a name without the extension has
    // no fallback.
    if (extension == std::u16string::npos)
        return BLWString();
    std::u16string stem = name.substr(0, extension);
    std::u16string suffix;
    // The size test comes first because compare throws std::out_of_range when size() - 2 wraps
    // around on a shorter stem.
    if (stem.size() >= 2 &&
        (stem.compare(stem.size() - 2, 2, u"_m") == 0 || stem.compare(stem.size() - 2, 2, u"_f") == 0))
    {
        suffix = stem.substr(stem.size() - 2);
        stem.resize(stem.size() - 2);
    }
    return BLWString((stem + u"_upgraded2" + suffix + u".k7p").c_str());
}

// The first matching ability decides, so the order of the tests is a priority: a person who can
// both heal and repair gets the case, not the tool bag. Zero means no match, and CreateCrew then
// leaves the person's equipment as it is.
int32_t EVehicle::CrewStartingEquipment(const EPerson& person)
{
    if (person.CanHeal())
        return EPerson::kEquipmentCase;
    if (person.CanAimedShot())
        return kEquipmentRifle;
    if (person.CanRepair())
        return kEquipmentToolBag;
    if (person.HasCommand(BLString("ScoutHouse")))
        return kEquipmentScoutLaptop;
    if (person.IsFireFighter())
        return EPerson::kEquipmentNoModelPlaced;
    if (person.CanUseRoadBlock())
        return kEquipmentScoop;
    if (person.CanGetFlashgrenade())
        return kEquipmentFlashGrenade;
    return 0;
}

void EVehicle::CreateCrew()
{
    const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    EScene* scene = EScene::GetInstance();
    if (catalogue == nullptr || prototypes == nullptr || scene == nullptr || mPrototype == nullptr)
        return;
    const VehicleUnit* unit = catalogue->FindVehicle(CrewUnitName(mPrototype->GetName()));
    if (unit == nullptr)
        return;

    // A local copy, so changes to this list leave the catalogue's unit alone. The mission is
    // called before anyone is created.
    std::vector<BLWString> crew = unit->GetDefaultCrewIds();
    if (EMission* mission = RunningMission())
        mission->OnVehicleCrew(this, crew);

    const struct
    {
        const char* command;
        const char16_t* prototype;
    } drones[] = {{"SendDrone", kPoliceDronePrototype}, {"SendDroneFW", kFireDronePrototype}};
    // Each row is tested on its own: a vehicle with both commands gets both drones, whether or not
    // its crew list is empty.
    for (const auto& drone : drones)
    {
        if (!HasCommand(BLString(drone.command)))
            continue;
        EPrototype* prototype =
            FindPrototypeOfKind(*prototypes, BLWString(drone.prototype), EPrototype::kTypeVehicle);
        EGenericObject* object =
            prototype != nullptr ? EActor::AsGenericObject(scene->CreateObject(prototype, -1)) : nullptr;
        if (object != nullptr)
            AddContained(object);
    }

    for (const BLWString& name : crew)
    {
        const BLWString file = UnitCatalogue::GetDefaultSettings(catalogue->FindPersonnel(name)).mFirst;
        EPrototype* prototype = FindPrototypeOfKind(*prototypes, file, EPrototype::kTypePerson);
        if (prototype == nullptr)
            prototype = FindPrototypeOfKind(*prototypes, UpgradedCrewFile(file), EPrototype::kTypePerson);
        EPerson* person =
            prototype != nullptr ? EActor::AsPerson(scene->CreateObject(prototype, -1)) : nullptr;
        // A name that yields no person is skipped and the rest of the crew is still made.
        if (person == nullptr)
            continue;
        person->SetOwner(GetOwner());
        person->SetContainer(this);
        AddPassenger(person);
        person->ClearFlags(kCrewCreationFlag);
        if (const int32_t equipment = CrewStartingEquipment(*person); equipment != 0)
            person->SetEquipment(equipment);

        // One dog is made per handler, so two handlers bring two. It goes in through
        // AddTransported rather than AddPassenger, and gets neither the flag change nor starting
        // equipment.
        if (person->HasCommand(BLString("SendDog")))
        {
            EPrototype* dogPrototype =
                FindPrototypeOfKind(*prototypes, BLWString(kRescueDogPrototype), EPrototype::kTypePerson);
            EPerson* dog =
                dogPrototype != nullptr ? EActor::AsPerson(scene->CreateObject(dogPrototype, -1)) : nullptr;
            if (dog != nullptr)
            {
                dog->SetOwner(GetOwner());
                dog->SetContainer(this);
                AddTransported(dog);
            }
        }

        // Called last, when the person already has an owner, container, equipment and any dog. The
        // dog itself is not reported.
        if (EMission* mission = RunningMission())
            mission->OnCrewMemberCreated(person, this);
    }
}
