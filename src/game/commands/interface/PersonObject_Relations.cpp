// The person handle's relations: whom the person carries or leads, the
// open house it is in, the vehicle it is at and that vehicle's turntable
// ladder, boarding with a hose, placing objects at its equipment, pulling a
// point into range, and the squad, police and named vehicles around it.
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/VehicleObject.h"

#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/SceneGrid.h"
#include "platform/kit/KitEntity.h"

#include <cmath>
#include <vector>

namespace
{
// Contamination flags that let a hose carrier board.
constexpr int32_t kRelationAtomic = 0;
constexpr int32_t kRelationChemical = 1;
// Equipment words that leave nothing to place an object at.
constexpr int32_t kNoPlaceEquipmentA = 0x200000;
constexpr int32_t kNoPlaceEquipmentB = 0x800000;
// The basket's reach: a target higher than this above the vehicle takes
// the wide band.
constexpr float kBasketHighTarget = 150.0f;
constexpr float kBasketHighMin = 100.0f;
constexpr float kBasketHighMax = 1400.0f;
constexpr float kBasketLowMin = 350.0f;
constexpr float kBasketLowMax = 850.0f;
// Command-target modes: the basket at a building, anything else.
constexpr int32_t kBasketBuildingMode = 26;
constexpr int32_t kBasketOtherMode = 8;
// Pulling a point into range.
constexpr float kPullRange = 1300.0f;
// Must stay below kPullRange, or a pulled point could land on the person or beyond it. With 950
// the closest result is 350 away, from a point that was exactly 1300 away.
constexpr float kPullDistance = 950.0f;
// Police units by vehicle function type.
constexpr int32_t kPoliceFirst = 14;
constexpr int32_t kPoliceLast = 19;
constexpr int32_t kPoliceExtra = 300;
// The commands that make a squad member a police unit, tested in order.
constexpr const char* kPoliceCommands[] = {"Arrest", "Shoot", "Aim", "Negotiate", "ScoutHouse"};

// Relations are kept as identifiers, so they are looked up at each call. -1 (nobody), no scene, or
// an identifier the scene can't resolve all end as null, and callers need just one test.
EPerson* SceneRelationPerson(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return id != -1 && scene != nullptr ? scene->GetPerson(id) : nullptr;
}

// Contamination kind 2 is left out on purpose of this test: a person with that flag alone counts
// as not contaminated here.
bool AtomicOrChemical(const EPerson& person)
{
    return person.mContaminated[kRelationAtomic] != 0 || person.mContaminated[kRelationChemical] != 0;
}

// The person's vehicle when its identifier is not -1.
EVehicle* RelationVehicle(const EPerson& person)
{
    // The identifier test comes after the null test because it reads through the pointer. The
    // ladder queries below take their vehicle from here, except GetLadderTargetId.
    EVehicle* vehicle = person.GetVehicle();
    return vehicle != nullptr && vehicle->GetId() != -1 ? vehicle : nullptr;
}

// Accepts null, so callers can pass a lookup's result straight in. The function type has to be
// tested before the cast: static_cast checks nothing, and another vehicle's equipment would be
// read as a ladder. A null equipment pointer comes out as null, so callers still test the result.
EVFTurntableLadder* LadderOf(const EVehicle* vehicle)
{
    if (vehicle == nullptr || vehicle->GetFunctionType() != EVFTurntableLadder::kFunctionType)
        return nullptr;
    return static_cast<EVFTurntableLadder*>(vehicle->GetEquipment());
}

// Height counts too: two objects on the same spot but 400 apart in height are 400 apart here.
float Distance3D(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The grid's hits around the person (itself left out), copied out so that
// nothing that runs while they are walked can refill the shared list.
std::vector<EActor*> ActorsNear(EPerson& person, float range, int32_t typeMask)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return {};
    SceneGrid& grid = scene->GetGrid();
    // A null entry or the person itself may be in the grid's list; both are dropped below, so the
    // searches can dereference each hit and a unit does not find itself.
    if (!grid.CollectActorsNearActor(&person, range, typeMask))
        return {};
    std::vector<EActor*> hits;
    for (EActor* hit : grid.GetResults())
        if (hit != nullptr && hit != &person)
            hits.push_back(hit);
    return hits;
}

// A healthy squad member nearer than the range.
bool IsSquadPersonNear(const EPerson& person, const EPerson& other, float range)
{
    // Strictly nearer than the range, while the vehicle test below includes the limit: with range
    // 500, a person exactly 500 away does not count, a vehicle does.
    return other.mLifeState == 0 && other.GetRoleType() == kPersonRoleSquad &&
           Distance3D(person.GetPosition(), other.GetPosition()) < range;
}

// A vehicle in range that is no wreck and no civil vehicle.
bool IsSquadVehicleInRange(const EPerson& person, const EVehicle& vehicle, float range)
{
    // The grid's pick is made around the person's box; this distance between the two positions is
    // what decides.
    return vehicle.mDestroyed == 0 && !vehicle.IsCivilVehicle() &&
           Distance3D(person.GetPosition(), vehicle.GetPosition()) <= range;
}

bool IsPoliceFunction(int32_t type)
{
    return (type >= kPoliceFirst && type <= kPoliceLast) || type == kPoliceExtra;
}

bool HasPoliceCommand(const EPerson& person)
{
    // One command out of the list is enough, and the search ends at the first one found.
    for (const char* command : kPoliceCommands)
        if (person.HasCommand(BLString(command)))
            return true;
    return false;
}
} // namespace

// ---- Carrying and leading

bool PersonObject::IsCarryingPerson() const
{
    // IsValid must stay on the left: mPerson is not touched when it answers false. The getters
    // below rely on the same order.
    return IsValid() && mPerson->mCarriedPersonId != -1;
}

uint8_t PersonObject::IsBeingCarried() const
{
    return IsValid() ? mPerson->mCarried : 0;
}

bool PersonObject::HasCarrier() const
{
    return IsValid() && mPerson->mCarrierId != -1;
}

bool PersonObject::IsLeadingPerson() const
{
    return IsValid() && mPerson->mLinkedPersonId != -1;
}

int32_t PersonObject::GetLedPersonId() const
{
    return IsValid() ? mPerson->mLinkedPersonId : -1;
}

PersonObject PersonObject::GetCarriedPerson() const
{
    // The handle is built anew from the lookup, so it reflects the person carried at the moment of
    // the call. A stored identifier without a person in the scene gives the empty handle, which
    // makes IsCarryingPerson true and this result invalid at the same time.
    EPerson* carried = IsValid() ? SceneRelationPerson(mPerson->mCarriedPersonId) : nullptr;
    return carried != nullptr ? PersonObject(carried) : PersonObject();
}

PersonObject PersonObject::GetLedPerson() const
{
    EPerson* led = IsValid() ? SceneRelationPerson(mPerson->mLinkedPersonId) : nullptr;
    return led != nullptr ? PersonObject(led) : PersonObject();
}

bool PersonObject::IsCarriedPersonContaminated() const
{
    const EPerson* carried = IsValid() ? SceneRelationPerson(mPerson->mCarriedPersonId) : nullptr;
    // A carried person the scene can't find counts as not contaminated.
    return carried != nullptr && carried->IsContaminated();
}

bool PersonObject::IsLedPersonContaminated() const
{
    const EPerson* led = IsValid() ? SceneRelationPerson(mPerson->mLinkedPersonId) : nullptr;
    return led != nullptr && led->IsContaminated();
}

void PersonObject::SetCarried(bool carried, const GameObject* carrier)
{
    if (!IsValid())
        return;
    // An invalid carrier does not stop the call: the person's carried state is still set, with
    // null as the carrier.
    EGenericObject* object = carrier != nullptr && carrier->IsValid() ? carrier->GetGenericObject() : nullptr;
    mPerson->SetCarried(carried, object);
}

void PersonObject::SetCarrier(bool attach, int32_t hide, const GameObject* carrier)
{
    if (!IsValid())
        return;
    EGenericObject* object = carrier != nullptr && carrier->IsValid() ? carrier->GetGenericObject() : nullptr;
    // Two sides are kept in step here: the person's carrier and the carrier's contained objects.
    // When detaching, the person's carrier becomes null whatever handle was passed; the handle
    // then just tells whose contained list to shorten. Callers therefore name the carrier for both
    // directions.
    mPerson->SetCarrier(attach ? object : nullptr, hide != 0);
    // Without a valid carrier no contained list is changed here, and the person has been given
    // null as its carrier even when attach is true.
    if (object == nullptr)
        return;
    if (attach)
        object->AddContained(mPerson);
    else
        object->RemoveContained(mPerson);
}

// ---- Houses

bool PersonObject::SetHouse(int32_t houseId)
{
    const EScene* scene = EScene::GetInstance();
    if (!IsValid() || scene == nullptr)
        return false;
    EOpenHouse* house = scene->GetOpenHouse(houseId);
    // Null means two things: with -1 it is the wish to leave, with another identifier a failed
    // lookup. The failed lookup returns before SetHouse, so the person stays in the house it was
    // in.
    if (house == nullptr && houseId != -1)
        return false;
    mPerson->SetHouse(house);
    return true;
}

int32_t PersonObject::GetCurrentHouseId() const
{
    const EOpenHouse* house = IsValid() ? mPerson->GetHouse() : nullptr;
    return house != nullptr ? house->GetId() : -1;
}

bool PersonObject::HasNarrowHouseEntrance() const
{
    const EOpenHouse* house = IsValid() ? mPerson->GetHouse() : nullptr;
    return house != nullptr && house->HasNarrowEntrance();
}

kit::Vector PersonObject::GetHouseEntrancePosition(bool inFront) const
{
    const EOpenHouse* house = IsValid() ? mPerson->GetHouse() : nullptr;
    return house != nullptr ? house->GetEntrancePosition(inFront) : kit::Vector(0.0f, 0.0f, 0.0f);
}

void PersonObject::GetHouseEntrancePosition(bool inFront, float* x, float* y, float* z) const
{
    const EOpenHouse* house = IsValid() ? mPerson->GetHouse() : nullptr;
    if (house == nullptr)
        return;
    // Each output may be null on its own, so a caller can ask for a single coordinate.
    const kit::Vector at = house->GetEntrancePosition(inFront);
    if (x != nullptr)
        *x = at.x;
    if (y != nullptr)
        *y = at.y;
    if (z != nullptr)
        *z = at.z;
}

// ---- The vehicle and its ladder

int32_t PersonObject::GetVehicleId() const
{
    const EVehicle* vehicle = IsValid() ? mPerson->GetVehicle() : nullptr;
    return vehicle != nullptr ? vehicle->GetId() : -1;
}

int32_t PersonObject::GetLinkedVehicleId() const
{
    // Reads the person's own link field, which is separate from the vehicle GetVehicleId asks for;
    // the two can differ.
    return IsValid() ? mPerson->mLinkedVehicleId : -1;
}

int32_t PersonObject::GetLadderTargetId() const
{
    // Takes the vehicle directly, without the test for identifier -1 that the other ladder queries
    // make.
    const EVFTurntableLadder* ladder = IsValid() ? LadderOf(mPerson->GetVehicle()) : nullptr;
    return ladder != nullptr ? ladder->GetTargetId() : -1;
}

bool PersonObject::IsInBasket() const
{
    const EVFTurntableLadder* ladder = IsValid() ? LadderOf(RelationVehicle(*mPerson)) : nullptr;
    // Being at the ladder vehicle is not enough: the ladder must name this very person as the one
    // in its basket.
    return ladder != nullptr && ladder->GetBasketPersonId() == mPerson->GetId();
}

bool PersonObject::IsBasketRaisedAtVehicle() const
{
    const EVFTurntableLadder* ladder = IsValid() ? LadderOf(RelationVehicle(*mPerson)) : nullptr;
    return ladder != nullptr && ladder->mBasketUp != 0;
}

bool PersonObject::IsLadderCannonInUse() const
{
    const EVFTurntableLadder* ladder = IsValid() ? LadderOf(RelationVehicle(*mPerson)) : nullptr;
    return ladder != nullptr && ladder->mUsingCannon != 0;
}

bool PersonObject::IsLadderTargetBurningOrNone() const
{
    const EVFTurntableLadder* ladder = IsValid() ? LadderOf(RelationVehicle(*mPerson)) : nullptr;
    if (ladder == nullptr)
        return false;
    const EGenericObject* target = ladder->GetTarget();
    // No target answers true, but no ladder has already answered false above, so false does not
    // prove that a target exists.
    return target == nullptr || target->IsBurning();
}

bool PersonObject::IsAtSameLadderAs(const VehicleObject& vehicle) const
{
    if (!IsValid() || !vehicle.IsValid())
        return false;
    const EVFTurntableLadder* ladder = LadderOf(RelationVehicle(*mPerson));
    // The given vehicle is compared with what the basket is aimed at, not with the vehicle the
    // person stands at. A hose identifier of 0 or below counts as no hose.
    return ladder != nullptr && GetLadderTargetId() == vehicle.GetId() && mPerson->GetFirehoseId() <= 0 &&
           ladder->mBasketUp != 0;
}

bool PersonObject::IsInBasketReach(const ObjectHandle* target) const
{
    if (!IsValid() || target == nullptr || !target->IsValid())
        return false;
    const EVehicle* vehicle = RelationVehicle(*mPerson);
    // A ladder that is not null proves that vehicle is not null either, since LadderOf returns
    // null for a null vehicle. The height calculation below depends on that.
    const EVFTurntableLadder* ladder = LadderOf(vehicle);
    if (ladder == nullptr || ladder->mBasketUp == 0)
        return false;
    // A basket that already has a target answers true for whatever target is passed in; no
    // distance is measured.
    if (ladder->GetTargetId() != -1)
        return true;
    const EObject* basket = ladder->GetBasket();
    if (basket == nullptr)
        return false;
    const EActor* actor = target->GetActorPointer();
    const int32_t type = actor->GetType();
    // Buildings work out their point with the basket and the building mode; other actors get no
    // basket and the general mode.
    const bool building = type == kActorOpenHouse || type == kActorHouse;
    const kit::Vector hint(0.0f, 0.0f, 0.0f, 0.0f);
    const kit::Vector point = building ? actor->GetCommandTargetPosition(basket, kBasketBuildingMode, hint)
                                       : actor->GetCommandTargetPosition(nullptr, kBasketOtherMode, hint);
    const kit::Vector& basketAt = basket->GetPosition();
    // Height is measured from the vehicle, the horizontal distance from the basket. Mixing them up
    // would shift the choice of band, because the basket is raised at this point.
    const float dz = point.z - vehicle->GetPosition().z;
    const float dx = point.x - basketAt.x;
    const float dy = point.y - basketAt.y;
    const float reach = std::sqrt(dx * dx + dy * dy);
    // A point 200 above the vehicle and 1000 from the basket is in reach, as 1000 lies in 100 to
    // 1400. At 120 above, the same 1000 fails against 350 to 850. Exactly 150 above still takes
    // the narrow band, and both ends of a band count as inside.
    const bool high = dz > kBasketHighTarget;
    const float low = high ? kBasketHighMin : kBasketLowMin;
    const float far = high ? kBasketHighMax : kBasketLowMax;
    return reach >= low && reach <= far;
}

// ---- Boarding, placing and range

bool PersonObject::CanEnterVehicleWithHose() const
{
    if (!IsValid())
        return false;
    // Having the command marks the person as a hose unit here; whether a hose is in its hands is
    // not asked.
    const bool hoseUnit = mPerson->HasCommand(BLString("AttachFireHose"));
    // A hose unit boards just when it has contamination kind 0 or 1 itself and neither carries nor
    // leads someone. Every other combination is refused by these two tests.
    if (hoseUnit && !AtomicOrChemical(*mPerson))
        return false;
    if (hoseUnit && (mPerson->mCarriedPersonId != -1 || mPerson->mLinkedPersonId != -1))
        return false;
    // Reached with somebody led just by persons without the hose command. The led person must then
    // have contamination kind 0 or 1, and one the scene can't find refuses boarding. Carrying
    // someone does not matter on this path.
    if (mPerson->mLinkedPersonId != -1)
    {
        const EPerson* led = SceneRelationPerson(mPerson->mLinkedPersonId);
        return led != nullptr && AtomicOrChemical(*led);
    }
    return true;
}

bool PersonObject::PlaceAtEquipment(const GameObject* target, bool atPerson) const
{
    if (!IsValid() || target == nullptr || !target->IsValid())
        return false;
    const int32_t equipment = mPerson->mEquipment;
    if (equipment == 0 || equipment == kNoPlaceEquipmentA || equipment == kNoPlaceEquipmentB)
        return false;
    const kit::Entity* entity = mPerson->GetEquipmentEntity();
    // no model in hand gives no place (the entity is read only without the
    // flag)
    if (!atPerson && entity == nullptr)
        return false;
    // Position and rotation come from the same source, the person or the entity, so the target
    // gets a matching pair. Both are copies, taken before the target is changed.
    const kit::Vector at = atPerson ? mPerson->GetPosition() : entity->GetPosition();
    const kit::Matrix3 rotation = atPerson ? mPerson->GetRotation() : entity->GetRotationMatrix();
    EGenericObject* object = target->GetGenericObject();
    object->SetPlacement(EGenericObject::kPlacementFree);
    // The height goes in as the offset and the position gets 0 for it: a source at (10, 20, 5)
    // gives offset 5 and position (10, 20, 0).
    object->SetHeightOffset(at.z);
    object->SetPosition(kit::Vector(at.x, at.y, 0.0f));
    object->SetRotation(rotation);
    return true;
}

bool PersonObject::BringPointIntoRange(kit::Vector& point) const
{
    if (!IsValid())
        return false;
    const kit::Vector& at = mPerson->GetPosition();
    const kit::Vector d(point.x - at.x, point.y - at.y, point.z - at.z);
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // This return also keeps the division below away from a length of 0, when the point is at the
    // person.
    if (length < kPullRange)
        return false;
    // The fraction of the way to go. A point 1900 away gets 950 / 1900 = 0.5, so it ends halfway,
    // 950 from the person. The fourth component is passed through unchanged.
    const float scale = kPullDistance / length;
    point = kit::Vector(point.x - d.x * scale, point.y - d.y * scale, point.z - d.z * scale, point.w);
    return true;
}

bool PersonObject::BringPointIntoRange(float* x, float* y, float* z) const
{
    if (x == nullptr || y == nullptr || z == nullptr)
        return false;
    kit::Vector point(*x, *y, *z);
    // The outputs are written just when the point was moved; on false they keep the caller's
    // values.
    if (!BringPointIntoRange(point))
        return false;
    *x = point.x;
    *y = point.y;
    *z = point.z;
    return true;
}

// ---- Surroundings

bool PersonObject::IsSquadUnitNear(float range) const
{
    if (!IsValid())
        return false;
    // The type is asked again for every hit before its cast, since the search asks for two types
    // at once and the cast itself checks nothing.
    for (EActor* hit : ActorsNear(*mPerson, range, kActorVehicle | kActorPerson))
    {
        if (hit->GetType() == kActorPerson && IsSquadPersonNear(*mPerson, *static_cast<EPerson*>(hit), range))
            return true;
        if (hit->GetType() == kActorVehicle &&
            IsSquadVehicleInRange(*mPerson, *static_cast<EVehicle*>(hit), range))
            return true;
    }
    return false;
}

bool PersonObject::IsPoliceUnitNear(float range) const
{
    if (!IsValid())
        return false;
    for (EActor* hit : ActorsNear(*mPerson, range, kActorVehicle | kActorPerson))
    {
        if (hit->GetType() == kActorPerson)
        {
            const auto& other = *static_cast<EPerson*>(hit);
            // A person needs one of the police commands, a vehicle below one of the police
            // function types. The commands are asked last, after health, role and distance have
            // passed.
            if (IsSquadPersonNear(*mPerson, other, range) && HasPoliceCommand(other))
                return true;
        }
        else if (hit->GetType() == kActorVehicle)
        {
            const auto& vehicle = *static_cast<EVehicle*>(hit);
            if (IsSquadVehicleInRange(*mPerson, vehicle, range) &&
                IsPoliceFunction(vehicle.GetFunctionType()))
                return true;
        }
    }
    return false;
}

bool PersonObject::IsSquadVehicleNear(float range) const
{
    if (!IsValid())
        return false;
    for (EActor* hit : ActorsNear(*mPerson, range, kActorVehicle))
        if (hit->GetType() == kActorVehicle &&
            IsSquadVehicleInRange(*mPerson, *static_cast<EVehicle*>(hit), range))
            return true;
    return false;
}

bool PersonObject::FindVehicleByNamePrefix(float range, const char* name, int32_t* id) const
{
    if (!IsValid() || name == nullptr)
        return false;
    // Takes the first match in the grid's order, which need not be the nearest one. Civil vehicles
    // count too, unlike in IsSquadVehicleNear; wrecks do not.
    for (EActor* hit : ActorsNear(*mPerson, range, kActorVehicle))
    {
        if (hit->GetType() != kActorVehicle)
            continue;
        const auto& vehicle = *static_cast<EVehicle*>(hit);
        if (vehicle.mDestroyed != 0 || Distance3D(mPerson->GetPosition(), vehicle.GetPosition()) > range)
            continue;
        if (!ObjectHandle(hit).NameStartsWith(name))
            continue;
        // The output may be null when the caller just wants to know whether there is such a
        // vehicle.
        if (id != nullptr)
            *id = vehicle.GetId();
        return true;
    }
    return false;
}
