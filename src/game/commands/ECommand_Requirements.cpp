// The requirement tests of the command base: the two flag words against a
// target, the mission availability, the acting person's equipment and the
// equipment sources left on the map.

#include "game/commands/ECommand.h"

#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"

#include <cstdint>

namespace
{

constexpr int32_t kFunctionTurntableLadder = 6;
constexpr int32_t kFunctionHoseDistributor = 200;
constexpr int32_t kEquipmentFireHose = 0x100;
constexpr int32_t kHoseMustBeConnected = 1;
constexpr int32_t kHoseMustNotBeConnected = 2;

// mFlags bits with the ObjectFlags bit each demands, in the order of the
// test; a zero ObjectFlags bit marks the place of the link tests.
struct ObjectFlagRule
{
    uint32_t mCommandBit;
    uint32_t mObjectBit;
};
constexpr uint32_t kLinkTests = 0;
constexpr ObjectFlagRule kObjectFlagRules[] = {
    {0x20, 0x80},        // coolable
    {0x80, 0x200},       // cutable
    {0x40, 0x100},       // shootable
    {0, kLinkTests},     // third link identifier set or not
    {0x200000, 0x20},    // pullable
    {0x2, 0x4},          // usable
    {0x4, 0x8},          // bulldozable
    {0x8, 0x10},         // transportable
    {0x10, 0x40},        // accessible
    {0x1, 0x2},          // object flag 0x2
    {0x100, 0x400},      // usable with megaphone
    {0x200, 0x800},      // recoverable
    {0x400, 0x1000},     // flotsam
    {0x1000, 0x8000},    // carryable by bulldozer
    {0x2000, 0x10000},   // carries a fire extinguisher
    {0x4000, 0x20000},   // carries shears
    {0x8000, 0x40000},   // carries a chainsaw
    {0x10000, 0x100000}, // carries a jump pad
    {0x20000, 0x200000}, // carries a road block
    {0x40000, 0x400000}, // carries a flash grenade
    {0x80000, 0x800000}, // carries a fire axe
};

constexpr uint32_t kFlagBurns = 0x400000;
constexpr uint32_t kFlagNotBurning = 0x800000;
constexpr uint32_t kFlagLinkSet = 0x1000000;
constexpr uint32_t kFlagLinkUnset = 0x2000000;
constexpr uint32_t kFlagIdle = 0x40000000;
constexpr uint32_t kFlagVehicleIntact = 0x800;
constexpr uint32_t kFlagPersonHurt = 0x4000000;
constexpr uint32_t kFlagPersonHealthy = 0x8000000;
constexpr uint32_t kFlagPersonCarried = 0x10000000;
constexpr uint32_t kFlagPersonNotCarried = 0x20000000;
constexpr int32_t kFlag2WaterSource = 0x1;
constexpr int32_t kFlag2PickUp = 0x4;

constexpr uint32_t kObjectPullable = 0x20;
constexpr uint32_t kObjectFlotsam = 0x1000;
constexpr uint32_t kObjectCarryableByBulldozer = 0x8000;

// The availability bits with their counters, in the order they are read;
// 0x40 reads "Persons" minus "Injured Persons", 0x200 names none.
struct AvailabilityCounter
{
    int32_t mBit;
    const char* mCounter;
};
constexpr int32_t kAvailabilityHealthyPersons = 0x40;
constexpr AvailabilityCounter kAvailabilityCounters[] = {
    {0x1, "Cutable_Objects"},
    {0x2, "Locked Houses"},
    {0x4, "Houses for jumppad"},
    {0x8, "Car with enclosed person"},
    {0x10, "Free hose connections"},
    {0x20, "Coolable_Objects"},
    {kAvailabilityHealthyPersons, nullptr},
    {0x80, "Free DLKs"},
    {0x100, "Accessible Houses"},
    {0x400, "Extinguishable Objects"},
    {0x800, "Pullable Objects"},
    {0x1000, "Repairable cars"},
    {0x2000, "Askable Persons"},
    {0x4000, "Injured Persons"},
    {0x8000, "Wounded Squads"},
    {0x10000, "Usable with megaphone Objects"},
    {0x20000, "Drowning"},
};

// The equipment sources: the ObjectFlags bit, the equipment value a person
// holds when it took it, and the counter of the objects that hand it out.
struct EquipmentSource
{
    uint32_t mObjectBit;
    int32_t mEquipment;
    const char* mCounter;
};
constexpr EquipmentSource kEquipmentSources[] = {
    {0x10000, 1, "Objects with fireextinguisher"}, {0x20000, 2, "Objects with shears"},
    {0x40000, 4, "Objects with chainsaw"},         {0x80000, 256, "Objects with hose"},
    {0x100000, 8, "Objects with jumppad"},         {0x200000, 16, "Objects with roadblock"},
    {0x400000, 32, "Objects with flashgrenade"},   {0x800000, 512, "Objects with fireaxe"},
};

// 0 without a running mission.
int32_t Counter(const char* name)
{
    const QOR::Game* game = QOR::Game::GetInstance();
    const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    return mission != nullptr ? mission->GetCounter(name) : 0;
}

bool IsClient()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && IsClientGameType(game->GetGameType());
}

// The actor's own burning byte, whatever the kind's burning query adds.
bool BurningByte(const EActor& actor)
{
    return actor.EActor::IsBurning();
}

bool IsGenericKind(int32_t type)
{
    return type == kActorObject || type == kActorHouse || type == kActorVehicle || type == kActorPerson ||
           type == kActorOpenHouse;
}

bool PassesBurningTests(uint32_t flags, const EGenericObject& object)
{
    const EVehicle* vehicle =
        object.GetType() == kActorVehicle ? static_cast<const EVehicle*>(&object) : nullptr;
    // a vehicle burns by its burning query alone: a set byte with the query
    // false does not count
    const bool burns = vehicle != nullptr ? vehicle->IsBurning() : BurningByte(object);
    if ((flags & kFlagBurns) != 0 && !burns)
        return false;
    if ((flags & kFlagNotBurning) != 0 && burns)
        return false;
    return true;
}

bool PassesObjectFlagTests(uint32_t flags, const EGenericObject& object)
{
    const uint32_t objectFlags = object.GetFlags();
    for (const ObjectFlagRule& rule : kObjectFlagRules)
    {
        if (rule.mObjectBit == kLinkTests)
        {
            // the third link identifier: the person led on the link
            const bool linked = object.mLinkedPersonId > 0;
            if ((flags & kFlagLinkSet) != 0 && !linked)
                return false;
            if ((flags & kFlagLinkUnset) != 0 && linked)
                return false;
            continue;
        }
        if ((flags & rule.mCommandBit) != 0 && (objectFlags & rule.mObjectBit) == 0)
            return false;
    }
    return true;
}

bool IsIdle(const EGenericObject& object)
{
    // a client runs no action lists: the server's replicated answer counts
    if (IsClient())
        return object.mCanTakeOrders;
    return !object.HasActions();
}

bool IsWaterSource(const EGenericObject& object)
{
    if (object.mIsHydrant)
        return true;
    return object.GetType() == kActorVehicle &&
           static_cast<const EVehicle&>(object).GetFunctionType() == kFunctionHoseDistributor;
}

bool CanBePickedUp(const EGenericObject& object)
{
    if (object.GetType() == kActorObject)
    {
        return object.mIsJumpPad || object.mIsRoadBlock || object.mIsBarrierTape ||
               (object.GetFlags() & (kObjectFlotsam | kObjectCarryableByBulldozer)) != 0;
    }
    if (object.GetType() == kActorPerson)
    {
        const auto& person = static_cast<const EPerson&>(object);
        if (person.IsAnimal())
            return person.mLifeState == kPersonDead && (person.GetFlags() & kObjectPullable) != 0;
        return person.IsDrowning();
    }
    return true;
}

bool PassesPersonTests(uint32_t flags, const EPerson& person)
{
    if ((flags & kFlagPersonHurt) != 0 && person.mLifeState < kPersonInjured)
        return false;
    if ((flags & kFlagPersonHealthy) != 0 && person.mLifeState != kPersonHealthy)
        return false;
    if ((flags & kFlagPersonCarried) != 0 && !person.IsCarried())
        return false;
    if ((flags & kFlagPersonNotCarried) != 0 && person.IsCarried())
        return false;
    return true;
}

} // namespace

bool ECommand::CheckRequirements(EActor* target) const
{
    if (target == nullptr || !IsGenericKind(target->GetType()))
        return true;
    const EGenericObject* object = EActor::AsGenericObject(target);
    if (object == nullptr)
        return true;
    if (!PassesBurningTests(mFlags, *object) || !PassesObjectFlagTests(mFlags, *object))
        return false;
    if ((mFlags & kFlagIdle) != 0 && !IsIdle(*object))
        return false;
    if ((mFlags2 & kFlag2WaterSource) != 0 && !IsWaterSource(*object))
        return false;
    if ((mFlags2 & kFlag2PickUp) != 0 && !CanBePickedUp(*object))
        return false;
    if (object->GetType() == kActorPerson)
        return PassesPersonTests(mFlags, static_cast<const EPerson&>(*object));
    if (object->GetType() == kActorVehicle && (mFlags & kFlagVehicleIntact) != 0)
    {
        const auto& vehicle = static_cast<const EVehicle&>(*object);
        return vehicle.mDestroyed == 0 && !vehicle.IsDefect();
    }
    return true;
}

bool ECommand::IsAvailableInMission() const
{
    if (mAvailability == -1)
        return true;
    for (const AvailabilityCounter& entry : kAvailabilityCounters)
    {
        if ((mAvailability & entry.mBit) == 0)
            continue;
        const int32_t count = entry.mBit == kAvailabilityHealthyPersons
                                  ? Counter("Persons") - Counter("Injured Persons")
                                  : Counter(entry.mCounter);
        if (count > 0)
            return true;
    }
    return false;
}

bool ECommand::ActorHasRequiredEquipment(EGenericObject* unit) const
{
    const EPerson* person = EActor::AsPerson(unit);
    if (person == nullptr)
        return true;
    const int32_t equipment = person->GetEquipment();
    const bool holdsHoseLine = person->GetFirehoseId() != -1;
    if (equipment == kEquipmentFireHose)
    {
        if (mHoseRequirement == kHoseMustBeConnected && !holdsHoseLine)
            return false;
        if (mHoseRequirement == kHoseMustNotBeConnected && holdsHoseLine)
            return false;
    }
    if (mRequiredEquipment == -1)
        return true;
    if (mRequiredEquipment == 0)
        return equipment == 0;
    if ((mRequiredEquipment & kEquipmentFireHose) != 0 && mHoseRequirement == kHoseMustBeConnected)
    {
        const EVehicle* vehicle = person->GetVehicle();
        if (vehicle != nullptr && vehicle->GetFunctionType() == kFunctionTurntableLadder)
        {
            // in the ladder's basket the cannon serves as the hose: usable
            // while the ladder serves nothing or what it serves burns
            const auto* ladder = dynamic_cast<const EVFTurntableLadder*>(vehicle->GetEquipment());
            if (ladder != nullptr)
            {
                const EGenericObject* served = ladder->GetTarget();
                return served == nullptr || BurningByte(*served);
            }
        }
    }
    return (equipment & mRequiredEquipment) != 0;
}

bool ECommand::EquipmentSourceAvailable(EGenericObject* unit) const
{
    const EPerson* person = EActor::AsPerson(unit);
    if (mEquipmentSource == 0 || person == nullptr)
        return true;
    if (person->mCarriedPersonId != -1 || person->GetFirehoseId() != -1 || person->mPulledObjectId != -1 ||
        person->mLinkedPersonId != -1)
        return false;
    for (const EquipmentSource& source : kEquipmentSources)
    {
        if (source.mObjectBit != mEquipmentSource)
            continue;
        if (person->GetEquipment() == source.mEquipment)
            return false;
        return Counter(source.mCounter) > 0;
    }
    return false;
}
