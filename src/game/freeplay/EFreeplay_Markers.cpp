// The world-change notifications of the freeplay controller: each queues the
// destruction marker that later clears or repairs the damage, and two of
// them steer the getaway-car chases. Nothing happens on a network client:
// the host's markers reach the clients through the objects' updates.

#include "game/controller/GameQueries.h"
#include "game/freeplay/EDestructionMarkerTypes.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/EPath.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFGetawayCar.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLConsole.h"

#include <cstring>

namespace
{

// Turns reports of damage into queued marker objects, each built from the object it concerns and
// handed to AddDestructionMarker. The handlers share one order: leave on a network client, run the
// EMission version, then check the arguments, so the base class sees null pointers too. Which
// marker is queued depends on name tests, the getaway-car test and the vehicle's lights. Loading,
// physics, pulling and debris reports all pass through QueueRestorePosition, which decides by a
// variant number.
constexpr int32_t kPoliceHelicopter = 16;
constexpr const char16_t* kContaminatedVehicle = u"vehicle_contam";
constexpr const char16_t* kEscapePathPrefix = u"escapepath";

// The text holds the pattern from the position on, any case.
bool HoldsAt(const BLWString& text, int32_t position, const BLWString& pattern)
{
    // The length test comes before Mid, so a text that is too short answers false and is never cut
    // past its end: "ccar" at position 3 needs at least 7 characters.
    const int32_t length = pattern.Length();
    return position >= 0 && text.Length() >= position + length &&
           text.Mid(position, length).EqualsNoCase(pattern);
}

bool IsGetawayCar(const EVehicle& vehicle)
{
    return vehicle.GetFunctionType() == EVFGetawayCar::kFunctionType;
}

float FloatOf(int32_t bits)
{
    // Copies the bits instead of converting the number: 0x3F800000 becomes 1.0, not 1065353216.0.
    // memcpy does this without breaking the aliasing rules, as reading through a cast pointer
    // would.
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

} // namespace

bool EFreeplay::IsIncidentCar(const BLWString& name)
{
    const BLWString pattern(u"ccar");
    // Leaves room for a prefix of 0, 1, 3 or 4 characters, but not of 2: "xccar01" passes and
    // "xxccar01" does not.
    for (int32_t position : {0, 1, 3, 4})
    {
        if (HoldsAt(name, position, pattern))
            return true;
    }
    return false;
}

bool EFreeplay::IsSpareCarName(const BLWString& name, const BLWString& prefix)
{
    // A "d" or "s" right after "ccar" rules the name out. With the prefix "x", "xccar01" passes
    // and "xccard1" fails.
    return HoldsAt(name, 0, prefix + u"ccar") && !HoldsAt(name, 0, prefix + u"ccard") &&
           !HoldsAt(name, 0, prefix + u"ccars");
}

void EFreeplay::OnTreeChopped(const int32_t* values, int32_t count)
{
    if (InClientGame())
        return;
    EMission::OnTreeChopped(values, count);
    // The highest index read below is 13, hence the 14: the tree's id at 0, the position at 1 to 3
    // and nine matrix entries at 5 to 13. Entry 4 is not read here.
    if (values == nullptr || count < 14)
        return;
    EScene* scene = EScene::GetInstance();
    EGenericObject* tree = scene != nullptr ? scene->GetGenericObject(values[0]) : nullptr;
    if (tree == nullptr)
        return;
    const kit::Vector position(FloatOf(values[1]), FloatOf(values[2]), FloatOf(values[3]), 1.0f);
    kit::Matrix3 rotation;
    for (int32_t k = 0; k < 9; ++k)
        rotation.m[k] = FloatOf(values[5 + k]);
    AddDestructionMarker(std::make_unique<EDestructionMarkerChoppedTree>(*tree, position, rotation));
}

void EFreeplay::OnTreeReplaced(EGenericObject* object)
{
    if (InClientGame())
        return;
    EMission::OnTreeReplaced(object);
    if (object != nullptr)
        AddDestructionMarker(std::make_unique<EDestructionMarkerDeleteObject>(*object));
}

void EFreeplay::OnPersonPutDown(EGenericObject* stretcher)
{
    if (InClientGame())
        return;
    EMission::OnPersonPutDown(stretcher);
    if (stretcher != nullptr)
        AddDestructionMarker(std::make_unique<EDestructionMarkerDeleteObject>(*stretcher));
}

void EFreeplay::OnVehicleDestroyed(EVehicle* vehicle)
{
    if (InClientGame())
        return;
    EMission::OnVehicleDestroyed(vehicle);
    if (vehicle == nullptr)
        return;
    // Tested before all else: this vehicle gets a gas cloud and no marker from this method,
    // whatever its type or lights.
    if (vehicle->GetName().EqualsNoCase(kContaminatedVehicle))
    {
        SpawnGasCloud(vehicle);
        return;
    }
    // A car is put back only if it is no incident car, is no getaway car and has its lights off.
    // If one of these fails, the wreck marker at the end is used instead.
    if (!IsIncidentCar(vehicle->GetName()) && !IsGetawayCar(*vehicle) && vehicle->AreLightsOff())
    {
        AddDestructionMarker(std::make_unique<EDestructionMarkerRestorePosition>(*vehicle));
        return;
    }
    AddDestructionMarker(std::make_unique<EDestructionMarkerDeleteWreck>(*vehicle, false));
}

void EFreeplay::OnFlightStarted(EVehicle* vehicle)
{
    if (InClientGame())
        return;
    EMission::OnFlightStarted(vehicle);
    if (vehicle == nullptr || !vehicle->AreLightsOff())
        return;
    // the car is made again where it stands now
    auto marker = std::make_unique<EDestructionMarkerRestorePosition>(*vehicle);
    // Set after the constructor has run on the vehicle, so the marker is queued with -1 whatever
    // id it was built with.
    marker->SetObjectId(-1);
    AddDestructionMarker(std::move(marker));
}

void EFreeplay::OnObjectBurnedDown(EGenericObject* object)
{
    if (InClientGame())
        return;
    EMission::OnObjectBurnedDown(object);
    if (object != nullptr && !HasRemovingMarker(object->GetId()))
        AddDestructionMarker(std::make_unique<EDestructionMarkerUnburnObject>(*object));
}

void EFreeplay::OnLoadedUp(EGenericObject* object)
{
    if (InClientGame())
        return;
    EMission::OnLoadedUp(object);
    QueueRestorePosition(object, 1);
}

void EFreeplay::OnPhysicsEvent(EGenericObject* object)
{
    if (InClientGame())
        return;
    EMission::OnPhysicsEvent(object);
    QueueRestorePosition(object, 2);
}

void EFreeplay::OnPulled(EGenericObject* object)
{
    if (InClientGame())
        return;
    EMission::OnPulled(object);
    QueueRestorePosition(object, 0);
}

void EFreeplay::OnDebrisTouched(EGenericObject* object)
{
    if (InClientGame())
        return;
    EMission::OnDebrisTouched(object);
    QueueRestorePosition(object, 3);
}

// Variants 1 to 3 bring their own exclusions; another number, such as the 0 from OnPulled, brings
// none. A return inside the switch refuses the object, while a break sends it on to the marker
// test at the end.
void EFreeplay::QueueRestorePosition(EGenericObject* object, int32_t variant)
{
    if (object == nullptr)
        return;
    const EVehicle* vehicle = EActor::AsVehicle(object);
    // Incident and getaway cars are refused by variants 1 to 3, yet a pulled one still gets its
    // marker.
    const bool managedCar =
        vehicle != nullptr && (IsIncidentCar(vehicle->GetName()) || IsGetawayCar(*vehicle));
    switch (variant)
    {
    case 1: // loaded up
        // Objects that are not vehicles pass. A vehicle must be unmanaged, at burn stage 1 and
        // with its lights off, so one at stage 2 is refused even when dark.
        if (vehicle != nullptr && (managedCar || vehicle->GetBurnStage() != 1 || !vehicle->AreLightsOff()))
            return;
        break;
    case 2: // moved by physics
        if (object->GetType() == kActorPerson || managedCar)
            return;
        // The names are compared whole and in any case, and only for plain objects: a "Grenade" is
        // refused, a "grenade2" is not.
        if (object->GetType() == kActorObject)
        {
            const BLWString& name = object->GetName();
            if (name.EqualsNoCase(u"molotov") || name.EqualsNoCase(u"grenade") || name.EqualsNoCase(u"stone"))
                return;
        }
        break;
    case 3: // lifted by a crane
        if (managedCar)
            return;
        break;
    default: // pulled: no exclusions
        break;
    }
    if (HasRemovingMarker(object->GetId(), EDestructionMarker::kRestorePosition))
        return;
    AddDestructionMarker(std::make_unique<EDestructionMarkerRestorePosition>(*object));
}

void EFreeplay::OnBlastForce(EGenericObject* helicopter, EGenericObject* target)
{
    if (InClientGame())
        return;
    EMission::OnBlastForce(helicopter, target);
    EVehicle* heli = EActor::AsVehicle(helicopter);
    EVehicle* car = EActor::AsVehicle(target);
    // Besides choosing the right pair, the getaway-car test is what justifies the static_cast of
    // the equipment below.
    if (heli == nullptr || car == nullptr || heli->GetFunctionType() != kPoliceHelicopter ||
        !IsGetawayCar(*car))
        return;
    heli->ClearActions();
    car->ClearActions();
    // A car without equipment has its actions cleared but nothing to abandon.
    if (auto* getaway = static_cast<EVFGetawayCar*>(car->GetEquipment()))
        getaway->Abandon();
}

void EFreeplay::OnGangsterNear(EPerson* gangster, EVehicle* vehicle)
{
    if (InClientGame())
        return;
    EMission::OnGangsterNear(gangster, vehicle);
    if (gangster == nullptr || gangster->GetRoleType() != kPersonRoleGangster)
        return;
    // The path is chosen once: a gangster who already has a path name skips the search and goes
    // straight to the marker for the car.
    if (gangster->mEscapePathName.IsEmpty())
    {
        const EScene* scene = EScene::GetInstance();
        const EScene::ActorMap* paths = scene != nullptr ? scene->GetMapOfKind(kActorPath) : nullptr;
        const BLWString prefix(kEscapePathPrefix);
        const EPath* nearest = nullptr;
        // Starts far above the distances on a map, so the first matching path replaces it. The
        // strict comparison keeps the earlier of two equal paths: distances 12, 8, 8 pick the
        // second.
        float best = 1e30f;
        for (const EScene::ActorMap::Node* node = paths != nullptr ? paths->First() : nullptr;
             node != nullptr; node = paths->Next(node))
        {
            const auto* path = static_cast<const EPath*>(node->mValue);
            if (path == nullptr || !HoldsAt(path->GetName(), 0, prefix))
                continue;
            const float distance =
                path->GetDistanceToLane(gangster->GetPosition(), EPath::kLineCentre, nullptr, nullptr);
            if (distance < best)
            {
                best = distance;
                nearest = path;
            }
        }
        if (nearest == nullptr)
        {
            ConsolePrintf("?OnGangsterLeaveGetwayCar: No nearest path found.");
            // Leaves before the marker step, so without a path the car is not queued for removal
            // either. The name stays empty, and the next call searches again.
            return;
        }
        gangster->mEscapePathName = nearest->GetName();
    }
    if (vehicle != nullptr && !HasRemovingMarker(vehicle->GetId()))
        AddDestructionMarker(std::make_unique<EDestructionMarkerDeleteWreck>(*vehicle, false));
}
