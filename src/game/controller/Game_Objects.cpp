// The object pass of every simulation tick: the generic objects that have
// something to do are updated, those whose update asks for it are removed,
// and every object is counted by about a hundred categories that the rule
// object reads by name.

#include "game/controller/Game.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"

#include <array>
#include <bit>
#include <cstddef>

namespace
{

// The counters in the order in which they are handed over.
enum Counter : int32_t
{
    kObjects,
    kPersons,
    kHouses,
    kVehicles,
    kSquadVehicles,
    kBurningObjects,
    kBurntObjects,
    kBurningHouses,
    kBurntHouses,
    kBurntVehicles,
    kSmokingVehicles,
    kBurningVehicles,
    kCivils,
    kSquads,
    kAnimals,
    kGangsters,
    kGangstersNotInCar,
    kDrowning,
    kInjuredCivils,
    kInjuredSquads,
    kInjuredGangsters,
    kInjuredPersons,
    kInjuredPersonsNotInCar,
    kInjuredPersonsBlocked,
    kContaminatedPersons,
    kContaminatedCivils,
    kContaminatedAnimals,
    kContaminatedGangsters,
    kContaminatedSquads,
    kDeadCivils,
    kDeadSquads,
    kDeadGangsters,
    kDeadPersons,
    kDeadAnimals,
    kVehiclesShouldMove,
    kVehiclesMoving,
    kFirstFlagCounter, // 21 flag counters, then their 21 free variants
    kFirstFreeFlagCounter = kFirstFlagCounter + 21,
    kFreeTFMB = kFirstFreeFlagCounter + 21,
    kFreeFMB,
    kEmptyFGRR_TRL,
    kEmptyFGRR_RL,
    kCoolable_Objects,
    kExtinguishableObjects,
    kWoundedSquads,
    kAccessibleHouses,
    kFreeRescueDogs,
    kCarWithEnclosedPerson,
    kCutable_Objects,
    kLockedHouses,
    kFreeHoseConnections,
    kAskablePersons,
    kFreeDLKs,
    kRepairableCars,
    kHousesForJumppad,
    kInstalledJumppads,
    kInstalledRoadblocks,
    kAreaLights,
    kPickableAnimal,
    kInstalledBarriertape,
    kCounterCount
};
static_assert(kCounterCount == 100);

const char* const kCounterNames[kCounterCount] = {
    "Objects",
    "Persons",
    "Houses",
    "Vehicles",
    "Squad Vehicles",
    "Burning Objects",
    "Burnt Objects",
    "Burning Houses",
    "Burnt Houses",
    "Burnt Vehicles",
    "Smoking Vehicles",
    "Burning Vehicles",
    "Civils",
    "Squads",
    "Animals",
    "Gangsters",
    "Gangsters NotInCar",
    "Drowning",
    "Injured Civils",
    "Injured Squads",
    "Injured Gangsters",
    "Injured Persons",
    "Injured Persons NotInCar",
    "Injured Persons Blocked",
    "Contaminated Persons",
    "Contaminated Civils",
    "Contaminated Animals",
    "Contaminated Gangsters",
    "Contaminated Squads",
    "Dead Civils",
    "Dead Squads",
    "Dead Gangsters",
    "Dead Persons",
    "Dead Animals",
    "Vehicles should move",
    "Vehicles moving",
    "Usable Objects",
    "Bulldozable Objects",
    "Transportable Objects",
    "Pullable Objects",
    "Accessible Objects",
    "Coolable Objects",
    "Shootable Objects",
    "Cutable Objects",
    "Usable with megaphone Objects",
    "Recoverable Objects",
    "Flotsam Objects",
    "Hidden Objects",
    "Carryable by bulldozer Objects",
    "Objects with fireextinguisher",
    "Objects with shears",
    "Objects with chainsaw",
    "Objects with hose",
    "Objects with jumppad",
    "Objects with roadblock",
    "Objects with flashgrenade",
    "Objects with fireaxe",
    "Usable nb Objects",
    "Bulldozable nb Objects",
    "Transportable nb Objects",
    "Pullable nb Objects",
    "Accessible nb Objects",
    "Coolable nb Objects",
    "Shootable nb Objects",
    "Cutable nb Objects",
    "Usable with megaphone nb Objects",
    "Recoverable nb Objects",
    "Flotsam nb Objects",
    "Hidden nb Objects",
    "Carryable by bulldozer nb Objects",
    "nb Objects with fireextinguisher",
    "nb Objects with shears",
    "nb Objects with chainsaw",
    "nb Objects with hose",
    "nb Objects with jumppad",
    "nb Objects with roadblock",
    "nb Objects with flashgrenade",
    "nb Objects with fireaxe",
    "Free TFMB",
    "Free FMB",
    "Empty FGRR_TRL",
    "Empty FGRR_RL",
    "Coolable_Objects",
    "Extinguishable Objects",
    "Wounded Squads",
    "Accessible Houses",
    "Free rescue dogs",
    "Car with enclosed person",
    "Cutable_Objects",
    "Locked Houses",
    "Free hose connections",
    "Askable Persons",
    "Free DLKs",
    "Repairable cars",
    "Houses for jumppad",
    "Installed Jumppads",
    "Installed Roadblocks",
    "AreaLights",
    "PickableAnimal",
    "Installed Barriertape",
};

// The flag of each of the 21 flag counters; 0 for "Coolable Objects", which
// is handed over as 1 whatever the objects are.
constexpr std::array<uint32_t, 21> kCounterFlags = {
    0x4,    0x8,    0x10,    0x20,    0x40,    0,       0x100,    0x200,    0x400,    0x800,    0x1000,
    0x2000, 0x8000, 0x10000, 0x20000, 0x40000, 0x80000, 0x100000, 0x200000, 0x400000, 0x800000,
};
// Every counted flag is one bit of its own: the bits together, and for each
// bit its flag's index (-1 for a bit no counter names).
constexpr uint32_t kCounterFlagMask = []
{
    uint32_t mask = 0;
    for (const uint32_t flag : kCounterFlags)
        mask |= flag;
    return mask;
}();
constexpr std::array<int8_t, 32> kCounterOfBit = []
{
    std::array<int8_t, 32> index{};
    index.fill(-1);
    for (size_t k = 0; k < kCounterFlags.size(); ++k)
    {
        for (int32_t bit = 0; bit < 32; ++bit)
        {
            if (kCounterFlags[k] == (uint32_t{1} << bit))
                index[static_cast<size_t>(bit)] = static_cast<int8_t>(k);
        }
    }
    return index;
}();
constexpr int32_t kCoolableFlagIndex = 5;
constexpr int32_t kHiddenFlagIndex = 11;

constexpr uint32_t kFlagPullable = 0x20;
constexpr uint32_t kFlagAccessible = 0x40;
constexpr uint32_t kFlagCoolable = 0x80;
constexpr uint32_t kFlagCutable = 0x200;
constexpr uint32_t kFlagHidden = 0x2000;
constexpr uint32_t kFlagHeld = 0x80000000u;

constexpr int32_t kBurntStage = 4;
constexpr int32_t kDeadState = 3;

enum Role : int32_t
{
    kRoleCivilian = 1,
    kRoleSquad = 2,
    kRoleGangster = 3,
    kRoleDrowning = 4,
    kRoleAnimal = 5,
};

using Counts = std::array<int32_t, kCounterCount>;

bool IsBurnt(const EGenericObject& object)
{
    return object.GetBurnStage() == kBurntStage;
}

// Neither hidden nor flagged as a hidden object.
bool IsShown(const EGenericObject& object)
{
    return !object.IsHidden() && (object.GetFlags() & kFlagHidden) == 0;
}

// The vehicle the object sits in; null when it is in none.
const EVehicle* VehicleOf(const EGenericObject& object)
{
    const EGenericObject* container = object.GetContainer();
    if (container == nullptr || container->GetType() != kActorVehicle)
        return nullptr;
    return static_cast<const EVehicle*>(container);
}

void CountHouse(const EGenericObject& house, Counts& c)
{
    ++c[kHouses];
    if (house.IsBurning())
        ++c[kBurningHouses];
    else if (IsBurnt(house))
        ++c[kBurntHouses];
}

void CountOpenHouse(const EOpenHouse& house, int32_t actingPlayer, Counts& c)
{
    CountHouse(house, c);
    if (!IsShown(house))
        return;
    // open for the acting player: its interior shows for that player
    if (house.ShouldShowInterior(actingPlayer) && (house.GetFlags() & kFlagAccessible) != 0)
        ++c[kAccessibleHouses];
    if (house.IsEntranceLocked())
        ++c[kLockedHouses];
    if (house.HasJumpPadTarget())
        ++c[kHousesForJumppad];
}

void CountVehicle(const EVehicle& vehicle, Counts& c)
{
    ++c[kVehicles];
    if (vehicle.IsMoving() || !vehicle.mAtRest)
        ++c[kVehiclesMoving];
    if (vehicle.mShouldMove)
        ++c[kVehiclesShouldMove];
    const bool civil = vehicle.IsCivilVehicle();
    if (IsBurnt(vehicle))
    {
        ++c[kBurntVehicles];
    }
    else
    {
        if (!civil)
            ++c[kSquadVehicles];
        if (vehicle.mDefect)
            ++c[kSmokingVehicles];
        if (vehicle.IsBurning())
            ++c[kBurningVehicles];
    }
    if (!IsShown(vehicle) || vehicle.mDestroyed)
        return;
    const bool cargoEmpty = vehicle.mCargoId == -1;
    switch (vehicle.GetFunctionType())
    {
    case 13:
        c[kFreeTFMB] += !vehicle.mRampDown;
        break;
    case 12:
        c[kFreeFMB] += cargoEmpty && vehicle.mOccupantIds.empty() && vehicle.GetContainedIds().empty();
        break;
    case 101:
        c[kEmptyFGRR_TRL] += !vehicle.mRampDown;
        break;
    case 100:
        c[kEmptyFGRR_RL] += cargoEmpty;
        break;
    case 200:
        c[kFreeHoseConnections] += vehicle.HasFreeHoseConnector();
        break;
    case 6:
        c[kFreeDLKs] += vehicle.mLadderPlaces[0] == -1 || vehicle.mLadderPlaces[1] == -1;
        break;
    default:
        break;
    }
    if (vehicle.HasLinkedObjectName())
        ++c[kCarWithEnclosedPerson];
    if (!civil && vehicle.mEnergy > vehicle.mMaxEnergy * 0.1f && vehicle.mEnergy < vehicle.mMaxEnergy)
        ++c[kRepairableCars];
}

// The role counter of a civilian (or drowning person), squad member or
// gangster; -1 for any other role.
int32_t ByRole(int32_t role, int32_t civil, int32_t squad, int32_t gangster)
{
    switch (role)
    {
    case kRoleCivilian:
    case kRoleDrowning:
        return civil;
    case kRoleSquad:
        return squad;
    case kRoleGangster:
        return gangster;
    default:
        return -1;
    }
}

void Add(Counts& c, int32_t counter)
{
    if (counter >= 0)
        ++c[static_cast<size_t>(counter)];
}

void CountPerson(const EPerson& person, Counts& c)
{
    ++c[kPersons];
    const int32_t role = person.GetRoleType();
    const bool dog = role == kRoleSquad && person.IsRescueDog();
    const bool animalLike = role == kRoleAnimal || dog;
    const int32_t state = person.mLifeState;
    const uint32_t flags = person.GetFlags();
    const bool shown = IsShown(person);
    const EVehicle* vehicle = VehicleOf(person);

    switch (role)
    {
    case kRoleCivilian:
        ++c[kCivils];
        break;
    case kRoleSquad:
        ++c[kSquads];
        if (shown)
        {
            if (!dog && person.mMaxEnergy > person.mEnergy)
                ++c[kWoundedSquads];
            if (dog && state < 1 && !person.mRescueDogMark)
                ++c[kFreeRescueDogs];
        }
        break;
    case kRoleGangster:
        if ((flags & kFlagHidden) == 0)
        {
            ++c[kGangsters];
            if (state < 1 && (vehicle == nullptr || vehicle->IsCivilVehicle()))
                ++c[kGangstersNotInCar];
        }
        break;
    case kRoleDrowning:
        ++c[kDrowning];
        break;
    case kRoleAnimal:
        ++c[kAnimals];
        if (state == kDeadState && (flags & kFlagPullable) != 0)
            ++c[kPickableAnimal];
        break;
    default:
        break;
    }
    if (shown)
        c[kAskablePersons] += person.GetStatusFlag();

    // every state above 0 is injured, the dead included
    if (state > 0 && !animalLike &&
        (shown || person.IsCarried() || (vehicle != nullptr && IsShown(*vehicle))))
    {
        ++c[kInjuredPersons];
        if ((flags & kFlagHeld) != 0)
            ++c[kInjuredPersonsBlocked];
        if (vehicle == nullptr)
            ++c[kInjuredPersonsNotInCar];
        Add(c, ByRole(role, kInjuredCivils, kInjuredSquads, kInjuredGangsters));
    }
    if (state == kDeadState)
    {
        if (animalLike)
        {
            ++c[kDeadAnimals];
        }
        else
        {
            ++c[kDeadPersons];
            Add(c, ByRole(role, kDeadCivils, kDeadSquads, kDeadGangsters));
        }
    }
    if (person.IsContaminated())
    {
        if (animalLike)
        {
            ++c[kContaminatedAnimals];
        }
        else
        {
            ++c[kContaminatedPersons];
            Add(c, ByRole(role, kContaminatedCivils, kContaminatedSquads, kContaminatedGangsters));
        }
    }
}

// The flag rules and the rules of every visible object.
void CountFlagsAndVisible(const EGenericObject& object, Counts& c)
{
    const uint32_t flags = object.GetFlags();
    const bool burning = object.IsBurning();
    const bool burnt = IsBurnt(object);
    const bool free = !burnt && IsShown(object);
    // the object's counted flags one bit at a time
    for (uint32_t rest = flags & kCounterFlagMask; rest != 0; rest &= rest - 1)
    {
        const size_t k = static_cast<size_t>(kCounterOfBit[static_cast<size_t>(std::countr_zero(rest))]);
        ++c[kFirstFlagCounter + k];
        if (free)
            ++c[kFirstFreeFlagCounter + k];
    }

    if (!IsShown(object))
        return;
    const bool hasFire = !object.mFireObjects.empty();
    if ((flags & kFlagCoolable) != 0 && !burning && hasFire && !burnt)
        ++c[kCoolable_Objects];
    if (burning && hasFire && !burnt)
        ++c[kExtinguishableObjects];
    if ((flags & kFlagCutable) != 0 && !burning)
        ++c[kCutable_Objects];
    // a water source whose hose marker is free (0 or -1)
    if (object.mIsHydrant && object.mHoseMarker <= 0)
        ++c[kFreeHoseConnections];
    if (object.mIsJumpPad)
        ++c[kInstalledJumppads];
    else if (object.mIsRoadBlock)
        ++c[kInstalledRoadblocks];
    else if (object.mIsBarrierTape)
        ++c[kInstalledBarriertape];
    else if (object.mIsAreaLight)
        ++c[kAreaLights];
}

// Counts the object by its kind and answers whether it is to be updated.
bool CountByKind(EGenericObject& object, bool replica, int32_t actingPlayer, Counts& c)
{
    switch (object.GetType())
    {
    case kActorObject:
        if (object.IsBurning())
            ++c[kBurningObjects];
        else if (IsBurnt(object))
            ++c[kBurntObjects];
        ++c[kObjects];
        // idle objects skip their update: only those that act, burn or
        // carry one of the activity markers run it
        return replica || object.HasActions() || object.IsBurning() || object.mContaminationSource ||
               object.mPhysicsDriven || object.mTrafficState == 3 || object.mPlacementDirty ||
               object.mCurrentPath != nullptr;
    case kActorHouse:
        CountHouse(object, c);
        return replica || object.HasActions() || object.IsBurning() || object.mPlacementDirty;
    case kActorOpenHouse:
        CountOpenHouse(static_cast<EOpenHouse&>(object), actingPlayer, c);
        return true;
    case kActorVehicle:
        CountVehicle(static_cast<EVehicle&>(object), c);
        return true;
    case kActorPerson:
        CountPerson(static_cast<EPerson&>(object), c);
        return true;
    default:
        return false;
    }
}

} // namespace

namespace QOR
{

void Game::UpdateObjects()
{
    constexpr int32_t kPrefetchAhead = 4;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    const bool replica = IsClientReplicaGameType(mGameType);
    const int32_t actingPlayer = GetActingPlayerIndex();
    Counts counts{};
    const ESceneActorTable& table = scene->GetUpdateTable();

    // Each entry is read afresh: an update may remove objects, itself or
    // others, and the table's removal moves its last entry into the freed
    // slot. After its update an object is touched again only while it is
    // still the entry at its index; otherwise the entry now there, which has
    // not been updated in this pass, is examined in its place.
    int32_t index = 0;
    while (index < ESceneActorTable::kCapacity)
    {
        EActor* actor = table.GetAt(index);
        if (actor == nullptr)
            break;
        // the walk's entries lie all over the heap: fetch a few ahead
        if (const EActor* ahead = table.GetAt(index + kPrefetchAhead))
            __builtin_prefetch(ahead);
        auto* object = static_cast<EGenericObject*>(actor);
        const int32_t type = object->GetType();
        const bool update = CountByKind(*object, replica, actingPlayer, counts);
        CountFlagsAndVisible(*object, counts);

        if (update)
        {
            const bool remove = object->Tick();
            if (table.GetAt(index) != actor)
                continue;
            if (remove)
            {
                scene->RemoveActor(object);
                continue;
            }
        }
        if (!object->IsHidden())
        {
            if (object->mLightsDirty)
            {
                object->UpdateLights(false);
                if (table.GetAt(index) != actor)
                    continue;
            }
            if (!object->mPhysicsSettled && type != kActorVehicle && type != kActorPerson)
            {
                object->InterpolateTransform(0.0f);
                if (table.GetAt(index) != actor)
                    continue;
            }
        }
        ++index;
    }

    // the missions read these three so: they are not counted
    counts[kFirstFlagCounter + kCoolableFlagIndex] = 1;
    counts[kFirstFreeFlagCounter + kCoolableFlagIndex] = 1;
    counts[kFirstFreeFlagCounter + kHiddenFlagIndex] = 0;
    EMission* mission = mMission.get();
    if (mission == nullptr)
        return;
    for (size_t k = 0; k < counts.size(); ++k)
        mission->SetCounter(kCounterNames[k], counts[k]);
}

} // namespace QOR
