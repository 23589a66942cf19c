// The transport helicopter: the ordered units it brings, its turbine part,
// the arrival sound, its cargo record and the cargo lost with a wreck.

#include "game/vehicles/EVFTransEvac.h"

#include "game/actions/EActionPush.h"
#include "game/controller/GameHooks.h"
#include "game/controller/GameQueries.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EquipmentParts.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLLog.h"
#include "ge_baselib/BLRandom.h"

namespace
{

bool BuildingCopy(const EScene* scene)
{
    // A missing scene counts as not building a copy, so callers that go on to use the scene need
    // their own null check.
    return scene != nullptr && scene->IsBuildingNetworkCopy();
}

// A save game is read (a last-sent copy is read through the same path, but
// is no save).
bool ReadingSave(const EScene* scene)
{
    return scene != nullptr && !scene->IsBuildingNetworkCopy() &&
           (scene->IsLoadingSaveGame() || scene->IsReadingSaveGame());
}

// Set while ordered units are made: an ordered transport helicopter is set
// up inside that loop and must neither read the order again (which would
// never end) nor clear it under the loop.
bool g_loadingOrder = false;

bool HasTransportMenu()
{
    // Each hook is tested before it is called. A hook that is not set reads as no menu, no order
    // entry, or nothing to clear.
    const GameHooks& hooks = GetGameHooks();
    return hooks.hasTransportMenu && hooks.hasTransportMenu();
}

bool VehicleOrder(int32_t index, TransportVehicleOrder& entry)
{
    const GameHooks& hooks = GetGameHooks();
    return hooks.transportVehicleOrder && hooks.transportVehicleOrder(index, entry);
}

bool PersonOrder(int32_t index, BLWString& unitName)
{
    const GameHooks& hooks = GetGameHooks();
    return hooks.transportPersonOrder && hooks.transportPersonOrder(index, unitName);
}

bool HasOrder()
{
    TransportVehicleOrder vehicle;
    BLWString person;
    // Only index 0 of each list is asked, so an order is recognised by its first vehicle or its
    // first person.
    return VehicleOrder(0, vehicle) || PersonOrder(0, person);
}

void ClearOrder()
{
    const GameHooks& hooks = GetGameHooks();
    if (hooks.clearTransportOrder)
        hooks.clearTransportOrder();
}

// The alternative when there is one and the dice come up odd; the rand()
// call is made only when there is an alternative.
const BLWString& ChoosePrototype(const BLWString& main, const BLWString& alternative)
{
    // The result refers to one of the two arguments and is valid only as long as they are. An odd
    // draw such as 7 takes the alternative, an even one such as 8 the main file.
    if (!alternative.IsEmpty() && (BLRand() & 1) != 0)
        return alternative;
    return main;
}

// The prototype of the file when it is of the kind; null otherwise.
EPrototype* PrototypeOfKind(const BLWString& file, int32_t kind)
{
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    if (prototypes == nullptr || file.IsEmpty())
        return nullptr;
    EPrototype* prototype = prototypes->GetPrototype(file);
    // The kind is checked before anything is created, so a person's file in a vehicle order makes
    // no object at all.
    return prototype != nullptr && prototype->GetType() == kind ? prototype : nullptr;
}

// Pushes the named action with mode 4, set up with the object alone.
void PushPlain(EGenericObject& object, const char* className)
{
    ActionPush::PushByName(object, EVFTransEvac::kAbortAndAppend, className,
                           [](EAction& action, EGenericObject* owner) { return action.Init(owner); });
}

} // namespace

EVFTransEvac::EVFTransEvac(EVehicle* vehicle, int32_t type) : EVehicleFunction(vehicle, type)
{
    // An empty slot is -1 and not 0, because 0 passes as an identifier in SlotVehicle and
    // SlotPerson.
    mVehicles.fill(-1);
    mPersons.fill(-1);
}

EVFTransEvac::~EVFTransEvac()
{
    EVFTransEvac::Release();
    mParts.clear();
}

// ---- Set-up ----

void EVFTransEvac::DeleteTurbine()
{
    if (mTurbine == nullptr)
        return;
    EObject* turbine = mTurbine;
    // The member and the list entry are dropped before the part is deleted, so no pointer to it
    // remains.
    mTurbine = nullptr;
    mParts.remove(turbine);
    equipmentparts::DeletePart(turbine);
}

void EVFTransEvac::MakeTurbine()
{
    // Starts from nothing, so a repeated set-up, or a vehicle without a prototype, keeps neither
    // an old turbine nor an old door prototype.
    DeleteTurbine();
    mDoorPrototype = nullptr;
    const EPrototype* prototype = mVehicle->GetPrototype();
    if (prototype == nullptr)
        return;
    for (const auto& child : prototype->GetChildren())
    {
        if (child->mName.EqualsNoCase(kTurbineChild))
        {
            // The new part is built before the earlier turbine is deleted: if building fails, the
            // earlier one stays in use.
            EObject* part = equipmentparts::MakePart(*mVehicle, *child);
            if (part == nullptr)
                continue;
            // of several turbines the last one turns; an earlier one is not
            // left behind unowned
            DeleteTurbine();
            equipmentparts::PointEntityAtVehicle(*part, *mVehicle);
            mTurbinePosition = kit::Vector(child->mPosition.x, child->mPosition.y, child->mPosition.z, 1.0f);
            mTurbineRotation = child->mRotation;
            mParts.push_back(part);
            mTurbine = part;
        }
        else if (child->mName.EqualsNoCase(kDoorChild))
            mDoorPrototype = equipmentparts::ChildPrototype(*child);
    }
}

bool EVFTransEvac::Init()
{
    // The turbine is made in every case, also for a helicopter read from a save, built as a
    // network copy or itself created by an order. Only what follows depends on the situation.
    MakeTurbine();
    if (!HasTransportMenu() || g_loadingOrder)
        return true;
    const EScene* scene = EScene::GetInstance();
    // a save read brings back the saved cargo itself: the menu's order is
    // not the save's, and the arrival is over
    if (ReadingSave(scene))
        return true;
    // A network copy creates no units and is not marked as delivered, but it still reaches the
    // clearing of the order below.
    if (!BuildingCopy(scene))
    {
        if (HasOrder())
        {
            LoadOrderedUnits();
            StartUnload();
        }
        MarkDelivered();
    }
    // Cleared only after loading, because LoadOrderedUnits reads the order entry by entry through
    // the hooks.
    ClearOrder();
    return true;
}

void EVFTransEvac::MarkDelivered()
{
    mVehicle->SetPlayerUnit(false);
    // A handle of 0 makes the next Update that has a turbine start the arrival sound.
    mArrivalSound = 0;
}

// The push itself refuses while the helicopter's physics runs and behind a
// head action that may not be interrupted.
void EVFTransEvac::StartUnload()
{
    PushPlain(*mVehicle, kUnloadAction);
}

void EVFTransEvac::LoadOrderedUnits()
{
    EScene* scene = EScene::GetInstance();
    // The null test matters here: Init lets a missing scene through, since both of its scene
    // checks answer false for null.
    if (scene == nullptr || BuildingCopy(scene) || !HasTransportMenu() || g_loadingOrder)
        return;
    EMission* mission = RunningMission();
    // Creating an object below can run the Init of another transport helicopter, which returns
    // early while this is set. Nothing between here and the reset may leave the function, or the
    // flag would stay set and later orders would not be loaded.
    g_loadingOrder = true;

    for (int32_t k = 0; k < static_cast<int32_t>(kVehicleSlots); ++k)
    {
        // Entries are independent: one that is absent, has no fitting prototype or yields no
        // vehicle is skipped, and the loop goes on with the next.
        TransportVehicleOrder entry;
        if (!VehicleOrder(k, entry))
            continue;
        EPrototype* prototype = PrototypeOfKind(
            ChoosePrototype(entry.mPrototype, entry.mAlternativePrototype), EPrototype::kTypeVehicle);
        EVehicle* vehicle =
            prototype != nullptr ? EActor::AsVehicle(scene->CreateObject(prototype, -1)) : nullptr;
        if (vehicle == nullptr)
            continue;
        vehicle->SetNumSeats(entry.mSeats, false);
        vehicle->SetNumTransportPlaces(entry.mTransportPlaces, false);
        vehicle->SetMoveSpeed(entry.mSpeed / kSpeedDivisor);
        vehicle->RemoveCommand(BLString("GoHome"));
        // Stores the identifier and hides the vehicle. The result is not checked, so a vehicle
        // that finds no free slot stays in the scene and still counts as arrived for the mission.
        AddVehicle(vehicle);
        if (mission != nullptr)
            mission->OnVehicleArrived(vehicle);
    }

    const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    for (int32_t k = 0; k < static_cast<int32_t>(kPersonSlots); ++k)
    {
        BLWString unitName;
        if (!PersonOrder(k, unitName))
            continue;
        // A name the catalogue does not know does not end the entry. The settings are asked for
        // with a null unit, and if a person comes of them it gets level 0 and a line in the log.
        const PersonnelUnit* unit = catalogue != nullptr ? catalogue->FindPersonnel(unitName) : nullptr;
        const StringPair& settings = UnitCatalogue::GetDefaultSettings(unit);
        const BLWString& file = ChoosePrototype(settings.mFirst, settings.mSecond);
        EPrototype* prototype = PrototypeOfKind(file, EPrototype::kTypePerson);
        if (prototype == nullptr)
            continue;
        EPerson* person = EActor::AsPerson(scene->CreateObject(prototype, -1));
        if (person == nullptr)
            continue;
        int32_t level = 0;
        if (unit != nullptr)
        {
            const ECampaignProgress* progress = ECampaignProgress::GetInstance();
            // Without campaign progress the level is 0.
            level = progress != nullptr ? progress->GetUnitLevel(unit->mId.GetText()) : 0;
        }
        else
            BLLog::GetInstance()->Printf("?Unknown Prototype %S, using Upgradelevel 0",
                                         prototype->GetName().GetText());
        person->SetUpgradeLevel(level);
        person->RemoveCommand(BLString("GoHome"));
        // all 12 taken: it stays in the scene, visible
        AddPerson(person);
        // An equipment value of 0 means none, and the person is then left as created.
        if (const int32_t equipment = EVehicle::CrewStartingEquipment(*person); equipment != 0)
            person->SetEquipment(equipment);
        // The dog comes after its handler because it is linked by the handler's identifier.
        if (person->HasCommand(BLString("SendDog")))
            BringDog(*person);
        if (mission != nullptr)
            mission->OnPersonArrived(person);
    }
    g_loadingOrder = false;

    StartUnload();
    MarkDelivered();
}

void EVFTransEvac::BringDog(EPerson& handler)
{
    EScene* scene = EScene::GetInstance();
    EPrototype* prototype = PrototypeOfKind(BLWString(kRescueDogPrototype), EPrototype::kTypePerson);
    EPerson* dog = prototype != nullptr && scene != nullptr
                       ? EActor::AsPerson(scene->CreateObject(prototype, -1))
                       : nullptr;
    // Without a dog the handler still arrives, just alone.
    if (dog == nullptr)
        return;
    // The dog is tied to its handler and not passed to AddPerson, so it takes none of the person
    // slots.
    dog->SetCarried(true, &handler);
    dog->SetLinkedPerson(handler.GetId());
    dog->Hide();
}

// ---- Per frame ----

bool EVFTransEvac::Update()
{
    // Without a turbine there is no arrival sound either, since the sound is played at the
    // turbine's position.
    if (mTurbine == nullptr)
        return true;
    const kit::Matrix3& rotation = mVehicle->GetRotation();
    // The rest position is turned with the vehicle and then added to its position: a vehicle at
    // (100, 0, 50) without rotation and a rest position of (0, 0, 20) put the turbine at (100, 0,
    // 70).
    mTurbine->SetTransform(mVehicle->GetPosition() + rotation * mTurbinePosition,
                           rotation * mTurbineRotation);
    if (mArrivalSound == 0)
    {
        if (EGameSound* sound = EGameSound::GetInstance())
        {
            const kit::Vector& at = mTurbine->GetPosition();
            // The handle keeps the sound from being started again each update. If it comes back as
            // 0, or there is no sound system yet, the next update tries again.
            mArrivalSound = sound->PlaySample3D(BLWString(kArrivalSound), at.x, at.y, at.z, false);
        }
    }
    return true;
}

// ---- Destruction ----

void EVFTransEvac::OnDestroyed()
{
    EMission* mission = RunningMission();
    // The cargo is dealt with before Release, which empties the slots and would leave nothing to
    // find. Slots whose object has gone are skipped and not counted.
    for (int32_t& id : mVehicles)
    {
        EVehicle* vehicle = SlotVehicle(id);
        if (vehicle == nullptr)
            continue;
        PushPlain(*vehicle, kDeleteAction);
        if (mission != nullptr)
            mission->AddToCounter("Burnt Vehicles", 1);
        id = -1;
    }
    for (int32_t& id : mPersons)
    {
        EPerson* person = SlotPerson(id);
        if (person == nullptr)
            continue;
        PushPlain(*person, kDeleteAction);
        // The delete action is pushed with or without a mission; only the counting needs one. Each
        // person adds to both counters, so three persons lost raise each of them by 3.
        if (mission != nullptr)
        {
            mission->AddToCounter("Squad deaths", 1);
            mission->AddToCounter("Person deaths", 1);
        }
        id = -1;
    }
    Release();
    mParts.clear();
}

void EVFTransEvac::Release()
{
    // Only the identifiers are forgotten. The cargo objects belong to the scene and stay there, so
    // whoever wants them removed must do that first, as OnDestroyed does.
    mVehicles.fill(-1);
    mPersons.fill(-1);
    DeleteTurbine();
}

// ---- Cargo ----

EVehicle* EVFTransEvac::SlotVehicle(int32_t id) const
{
    const EScene* scene = EScene::GetInstance();
    // Each access looks the object up afresh, so a vehicle that has left the scene reads as null
    // and no dangling pointer can be kept.
    return id >= 0 && scene != nullptr ? scene->GetVehicle(id) : nullptr;
}

EPerson* EVFTransEvac::SlotPerson(int32_t id) const
{
    const EScene* scene = EScene::GetInstance();
    return id >= 0 && scene != nullptr ? scene->GetPerson(id) : nullptr;
}

bool EVFTransEvac::AddVehicle(EVehicle* vehicle)
{
    // an object the scene does not know cannot be held by identifier
    if (vehicle == nullptr || vehicle->GetId() < 0)
        return false;
    for (int32_t& id : mVehicles)
    {
        // A slot is free when its identifier finds no vehicle, not only when it is -1, so the
        // place of a vehicle that has gone is reused. Duplicates are not looked for: adding the
        // same vehicle twice takes two slots.
        if (SlotVehicle(id) != nullptr)
            continue;
        id = vehicle->GetId();
        // Hidden only once a slot is taken, so a refused vehicle stays as it was.
        vehicle->Hide();
        return true;
    }
    return false;
}

bool EVFTransEvac::AddPerson(EPerson* person)
{
    if (person == nullptr || person->GetId() < 0)
        return false;
    for (int32_t& id : mPersons)
    {
        // Follows the same rule as AddVehicle: a person no longer in the scene frees the slot.
        if (SlotPerson(id) != nullptr)
            continue;
        id = person->GetId();
        person->Hide();
        return true;
    }
    return false;
}

EVehicle* EVFTransEvac::GetVehicle(uint32_t slot) const
{
    // The slot is unsigned, so a negative number passed in becomes very large and gives null like
    // any other index out of range.
    return slot < kVehicleSlots ? SlotVehicle(mVehicles[slot]) : nullptr;
}

EPerson* EVFTransEvac::GetPerson(uint32_t slot) const
{
    return slot < kPersonSlots ? SlotPerson(mPersons[slot]) : nullptr;
}

bool EVFTransEvac::RemoveVehicle(const EVehicle* vehicle)
{
    if (vehicle == nullptr)
        return false;
    for (int32_t& id : mVehicles)
    {
        if (id >= 0 && SlotVehicle(id) == vehicle)
        {
            // Only the slot is emptied. The vehicle stays hidden as AddVehicle left it, and
            // showing it is up to the caller.
            id = -1;
            return true;
        }
    }
    return false;
}

bool EVFTransEvac::RemovePerson(const EPerson* person)
{
    if (person == nullptr)
        return false;
    for (int32_t& id : mPersons)
    {
        if (id >= 0 && SlotPerson(id) == person)
        {
            // Ends at the first match, and the person is not shown again here.
            id = -1;
            return true;
        }
    }
    return false;
}

uint8_t EVFTransEvac::CountVehicles() const
{
    uint8_t count = 0;
    // Counts the vehicles that can still be found, so an identifier left over from a deleted one
    // does not add to the number.
    for (int32_t id : mVehicles)
        count = static_cast<uint8_t>(count + (SlotVehicle(id) != nullptr ? 1 : 0));
    return count;
}

int32_t EVFTransEvac::CountPersons() const
{
    int32_t count = 0;
    for (int32_t id : mPersons)
        count += SlotPerson(id) != nullptr ? 1 : 0;
    return count;
}

// ---- Save record ----

bool EVFTransEvac::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    for (uint32_t k = 0; k < kVehicleSlots; ++k)
    {
        const EVehicle* vehicle = GetVehicle(k);
        // Written through the lookup, so a slot whose vehicle has gone is saved as -1 and not as a
        // stale identifier. All slots are written, empty ones too, which gives the record a fixed
        // length without a count.
        archive->WriteInt(vehicle != nullptr ? vehicle->GetId() : -1);
    }
    for (uint32_t k = 0; k < kPersonSlots; ++k)
    {
        const EPerson* person = GetPerson(k);
        archive->WriteInt(person != nullptr ? person->GetId() : -1);
    }
    return true;
}

bool EVFTransEvac::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // Read into local arrays and copied only at the end, so a record cut short fails without
    // touching the present cargo.
    std::array<int32_t, kVehicleSlots> vehicles;
    std::array<int32_t, kPersonSlots> persons;
    saverecord::Reader read(archive);
    for (int32_t& id : vehicles)
        read.Int(id);
    for (int32_t& id : persons)
        read.Int(id);
    if (!read.Ok())
        return false;
    // kept as identifiers: cargo read after the helicopter resolves once it
    // is in the scene, and one that never comes reads as an empty slot
    for (int32_t& id : vehicles)
        id = id >= 0 ? id : -1;
    for (int32_t& id : persons)
        id = id >= 0 ? id : -1;
    // The slots are replaced as a whole. Nothing is hidden or looked up here, as the objects may
    // not exist yet.
    mVehicles = vehicles;
    mPersons = persons;
    return true;
}
