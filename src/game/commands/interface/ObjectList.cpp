/*
 * Selects actors from the scene's maps, answers yes/no and counting questions about groups of
 * handles, and ties each handle kind to its map and its constructor. The CollectBy functions
 * reduce to Collect, which walks one map and keeps the actors that pass a test. ObjectList's fills
 * take the resulting pointers and pass each to MakeHandle, so the heap handles arise only after
 * the walk has ended. The group queries run over the pointers gathered by ObjectList::Handles and
 * share AnyValid and CountValid.
 */
#include "game/commands/interface/ObjectList.h"

#include "game/commands/interface/FireObject.h"
#include "game/commands/interface/OpenHouseObject.h"
#include "game/commands/interface/PathObject.h"
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/SpawnPointObject.h"
#include "game/commands/interface/VehicleObject.h"
#include "game/map/EPath.h"
#include "game/map/ESpawnPoint.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"

#include <functional>

namespace objectlist
{
namespace
{
// The map a fill walks: 0 all actors, -1 the generic objects, else the map
// of that type.
const EScene::ActorMap* MapOf(const EScene& scene, int32_t mapType)
{
    // The two special values are handled first; any other number goes to the scene as a type, and
    // Collect treats a null answer as an empty map.
    if (mapType == 0)
        return &scene.GetActors();
    if (mapType == -1)
        return &scene.GetGenericObjects();
    return scene.GetMapOfKind(mapType);
}

// Returns plain pointers that the scene still owns, in map order. No scene or no map gives an
// empty vector, so a fill then yields an empty list. The test is never called with null, which
// lets the lambdas below follow their actor unchecked.
std::vector<EActor*> Collect(int32_t mapType, const std::function<bool(EActor*)>& test)
{
    std::vector<EActor*> actors;
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* map = scene != nullptr ? MapOf(*scene, mapType) : nullptr;
    if (map == nullptr)
        return actors;
    for (const auto* node = map->First(); node != nullptr; node = map->Next(node))
        if (node->mValue != nullptr && test(node->mValue))
            actors.push_back(node->mValue);
    return actors;
}

// The police's own commands.
constexpr const char* kPoliceCommands[] = {"Arrest", "Aim", "ScoutHouse", "Negotiate", "Shoot"};

bool IsPoliceFunction(int32_t functionType)
{
    // A closed range plus one single value: 14, 16 and 18 pass, while 13, 19 and 299 do not.
    return (functionType >= 14 && functionType <= 18) || functionType == 300;
}

// The first valid handle whose object passes the test.
bool AnyValid(const std::vector<const GameObject*>& handles, const std::function<bool(EGenericObject&)>& test)
{
    // The pointers themselves must not be null; ObjectList::Handles leaves out empty slots for
    // this reason. IsValid stands before the test because the object is fetched and dereferenced
    // only once the handle has passed. The walk ends at the first match.
    for (const GameObject* handle : handles)
        if (handle->IsValid() && test(*handle->GetGenericObject()))
            return true;
    return false;
}

// Counts handles, not distinct actors: two valid handles on the same burning object add 2.
int32_t CountValid(const std::vector<const GameObject*>& handles,
                   const std::function<bool(EGenericObject&)>& test)
{
    int32_t count = 0;
    for (const GameObject* handle : handles)
        if (handle->IsValid() && test(*handle->GetGenericObject()))
            ++count;
    return count;
}
} // namespace

std::vector<EActor*> CollectByName(int32_t mapType, const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return Collect(mapType, [](EActor*) { return true; });
    // Converted once, outside the walk. The lambda may hold it by reference because Collect
    // finishes calling the test before it returns.
    const BLWString wide(name);
    return Collect(mapType, [&wide](EActor* actor) { return actor->GetName().EqualsNoCase(wide); });
}

std::vector<EActor*> CollectByType(int32_t type)
{
    // Walks the map of all actors and compares, instead of passing the type as the map number. A
    // type of -1 is therefore compared literally here and does not select the generic objects.
    return Collect(0, [type](EActor* actor) { return actor->GetType() == type; });
}

std::vector<EActor*> CollectByRoleType(int32_t roleType)
{
    return Collect(kActorPerson,
                   [roleType](EActor* actor)
                   {
                       const EPerson* person = EActor::AsPerson(actor);
                       return person != nullptr && person->GetRoleType() == roleType;
                   });
}

std::vector<EActor*> CollectByFunctionTypes(int32_t minimum, int32_t maximum)
{
    return Collect(kActorVehicle,
                   [minimum, maximum](EActor* actor)
                   {
                       const EVehicle* vehicle = EActor::AsVehicle(actor);
                       if (vehicle == nullptr)
                           return false;
                       const int32_t type = vehicle->GetFunctionType();
                       // Both ends count: 14 to 18 accepts 14 and 18. A minimum above the maximum
                       // matches nothing.
                       return type >= minimum && type <= maximum;
                   });
}

int32_t CountBurning(const std::vector<const GameObject*>& handles)
{
    return CountValid(handles, [](EGenericObject& object) { return object.IsBurning(); });
}

// One shared bit is enough. With mask 6, stages 2 and 4 count and stage 1 does not, as 1 & 6 is 0;
// mask 0 counts nothing.
int32_t CountBurnStage(const std::vector<const GameObject*>& handles, int32_t mask)
{
    return CountValid(handles,
                      [mask](EGenericObject& object) { return (object.GetBurnStage() & mask) != 0; });
}

bool ContainsSquadUnit(const std::vector<const GameObject*>& handles)
{
    return AnyValid(handles,
                    [](EGenericObject& object)
                    {
                        // A person is decided by role alone and returns here, so the vehicle test
                        // below sees only objects that are not persons.
                        if (const EPerson* person = EActor::AsPerson(&object))
                            return person->GetRoleType() == kPersonRoleSquad;
                        const EVehicle* vehicle = EActor::AsVehicle(&object);
                        return vehicle != nullptr && !vehicle->IsCivilVehicle();
                    });
}

bool ContainsCivilian(const std::vector<const GameObject*>& handles)
{
    return AnyValid(handles,
                    [](EGenericObject& object)
                    {
                        const EPerson* person = EActor::AsPerson(&object);
                        return person != nullptr && person->GetRoleType() == kPersonRoleCivilian;
                    });
}

bool ContainsPoliceUnit(const std::vector<const GameObject*>& handles)
{
    return AnyValid(handles,
                    [](EGenericObject& object)
                    {
                        if (const EPerson* person = EActor::AsPerson(&object))
                        {
                            if (person->GetRoleType() != kPersonRoleSquad)
                                return false;
                            // The role alone does not make a person police: one of the listed
                            // commands must be present as well, and the first one found settles
                            // it.
                            for (const char* command : kPoliceCommands)
                                if (object.HasCommand(BLString(command)))
                                    return true;
                            return false;
                        }
                        const EVehicle* vehicle = EActor::AsVehicle(&object);
                        // The civil test comes first, so a civil vehicle is refused even when its
                        // function type lies in the police range.
                        return vehicle != nullptr && !vehicle->IsCivilVehicle() &&
                               IsPoliceFunction(vehicle->GetFunctionType());
                    });
}

// ---- The kinds

template <>
int32_t MapTypeOf<ObjectHandle>()
{
    return 0;
}
// The new handle belongs to the caller; ObjectList::Fill puts it straight into the slot's
// unique_ptr. The other MakeHandle versions follow the same rule.
template <>
ObjectHandle* MakeHandle<ObjectHandle>(EActor* actor)
{
    return new ObjectHandle(actor);
}

template <>
int32_t MapTypeOf<GameObject>()
{
    // Chooses the generic objects' map in MapOf, in keeping with the AsGenericObject conversion in
    // MakeHandle below.
    return -1;
}
template <>
GameObject* MakeHandle<GameObject>(EActor* actor)
{
    return new GameObject(EActor::AsGenericObject(actor));
}

template <>
int32_t MapTypeOf<PersonObject>()
{
    // The map type and the conversion in MakeHandle must name the same kind; if they diverge, a
    // fill walks actors that the handle cannot represent.
    return kActorPerson;
}
template <>
PersonObject* MakeHandle<PersonObject>(EActor* actor)
{
    return new PersonObject(EActor::AsPerson(actor));
}

template <>
int32_t MapTypeOf<VehicleObject>()
{
    return kActorVehicle;
}
template <>
VehicleObject* MakeHandle<VehicleObject>(EActor* actor)
{
    return new VehicleObject(EActor::AsVehicle(actor));
}

template <>
int32_t MapTypeOf<FireObject>()
{
    return kActorFireObject;
}
template <>
FireObject* MakeHandle<FireObject>(EActor* actor)
{
    return new FireObject(EActor::AsFireObject(actor));
}

template <>
int32_t MapTypeOf<OpenHouseObject>()
{
    return kActorOpenHouse;
}
template <>
OpenHouseObject* MakeHandle<OpenHouseObject>(EActor* actor)
{
    // the open-house map holds open houses only
    return new OpenHouseObject(EActor::AsGenericObject(actor));
}

template <>
int32_t MapTypeOf<PathObject>()
{
    return kActorPath;
}
template <>
PathObject* MakeHandle<PathObject>(EActor* actor)
{
    // static_cast does no check at run time, so the exact type is compared first. Another kind of
    // actor, or null, gives a handle built on null rather than a wrongly typed pointer.
    return new PathObject(actor != nullptr && actor->GetType() == kActorPath ? static_cast<EPath*>(actor)
                                                                             : nullptr);
}

template <>
int32_t MapTypeOf<SpawnPointObject>()
{
    return kActorSpawnPoint;
}
template <>
SpawnPointObject* MakeHandle<SpawnPointObject>(EActor* actor)
{
    // The same guard as for paths: the cast happens only after the type has matched.
    return new SpawnPointObject(actor != nullptr && actor->GetType() == kActorSpawnPoint
                                    ? static_cast<ESpawnPoint*>(actor)
                                    : nullptr);
}

} // namespace objectlist
