/*
 * Lets scripts create, find, list and test the scene's actors and change some settings of the
 * scene. Most look-ups take one path: Named or PersonsWhere supplies a test, Collect walks one of
 * the scene's actor maps with it, and Fill turns the pointers into script handles. Questions about
 * areas first make a trigger, virtual object or the scene grid gather its contents and then read
 * them. The code keeps no state of its own between calls; it fetches EScene, the grid or the route
 * finder anew, and without a scene the look-ups come back empty and the scene setters do nothing.
 */
#include "game/commands/interface/ScriptWorldQueries.h"

#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/VehicleObject.h"
#include "game/controller/Game.h"
#include "game/map/ELiquid.h"
#include "game/map/EPath.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/CurrentSceneGrid.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/scene/EditorHooks.h"
#include "game/sound/EAmbientSoundManager.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/EAmbientPolygon.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/EFireObject.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitRenderer.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace script
{
namespace
{

// Below this heat resistance a person counts as a firefighter of the
// light gear.
constexpr float kFireFighterResistance = 4000.0f;
// Objects, vehicles and persons.
constexpr int32_t kPathActorMask = 26;
// The object flag that hides an object from the player.
constexpr uint32_t kHiddenFlag = 0x2000;
// The free-position search's clearance.
constexpr float kFreePositionMargin = 0.5f;
// FindFreeSpot's flag word when the spot must not lie on any ground.
constexpr int32_t kFreeSpotRestricted = 8192;

// The actors of the scene's map for the type (0: all actors, -1: the
// generic objects) that pass the test, in the map's order.
std::vector<EActor*> Collect(int32_t mapType, const std::function<bool(EActor*)>& test)
{
    // Callers get their own vector of pointers, so they can go on through it while an action
    // changes the scene's maps. It does not keep the actors alive: an action that deletes another
    // actor of the result would leave a dangling pointer in it.
    std::vector<EActor*> actors;
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return actors;
    const EScene::ActorMap* map = mapType == 0    ? &scene->GetActors()
                                  : mapType == -1 ? &scene->GetGenericObjects()
                                                  : scene->GetMapOfKind(mapType);
    // A kind without a map ends as an empty result, the same as a kind with no actors.
    if (map == nullptr)
        return actors;
    for (const auto* node = map->First(); node != nullptr; node = map->Next(node))
        if (node->mValue != nullptr && test(node->mValue))
            actors.push_back(node->mValue);
    return actors;
}

// Names are compared without regard to case, and several actors may share one, so the result can
// hold more than one.
std::vector<EActor*> Named(int32_t mapType, const char* name)
{
    const BLWString wide(name != nullptr ? name : "");
    return Collect(mapType, [&wide](EActor* actor) { return actor->GetName().EqualsNoCase(wide); });
}

// Entry i of the list is the handle for actor i, so the order of the vector is kept. An empty
// vector still allocates, with a size of 0.
template <typename H>
ObjectList<H>& Fill(ObjectList<H>& list, const std::vector<EActor*>& actors)
{
    list.Allocate(static_cast<int32_t>(actors.size()));
    for (size_t i = 0; i < actors.size(); ++i)
        list.SetAt(static_cast<int32_t>(i), objectlist::MakeHandle<H>(actors[i]));
    return list;
}

std::vector<EActor*> PersonsWhere(const std::function<bool(const EPerson&)>& test)
{
    return Collect(kActorPerson,
                   [&test](EActor* actor)
                   {
                       const EPerson* person = EActor::AsPerson(actor);
                       return person != nullptr && test(*person);
                   });
}

// The generic object made from the prototype and added under the name, or
// null (nothing added) when the prototype is missing.
template <typename T>
T* Create(const char* prototypeFile, const char* name)
{
    EScene* scene = EScene::GetInstance();
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    if (scene == nullptr || prototypes == nullptr || prototypeFile == nullptr)
        return nullptr;
    // Everything that can be missing is checked before the object is made, so a failure up to here
    // has nothing to undo.
    EPrototype* prototype = prototypes->GetPrototype(BLWString(prototypeFile));
    if (prototype == nullptr)
        return nullptr;
    auto* object = new T(prototype);
    // The name is set before the object joins the scene, so it is already there while AddActor
    // runs.
    object->SetName(BLWString(name != nullptr ? name : ""));
    // Any answer other than the object itself means it was not added. This function still owns it
    // then and must delete it; after success the pointer is returned and must not be deleted here.
    if (scene->AddActor(object, false) != object)
    {
        delete object;
        return nullptr;
    }
    return object;
}

// Calls the action on every actor of the kind with the name; true when
// there was one.
template <typename T>
bool ForEachNamed(int32_t actorType, const char* name, const std::function<void(T&)>& action)
{
    // T has to be the class of the actors kept under actorType, because the cast below is not
    // checked.
    const std::vector<EActor*> actors = Named(actorType, name);
    for (EActor* actor : actors)
        action(*static_cast<T*>(actor));
    return !actors.empty();
}

// True means that a waiting point with the name exists, not that its state has changed; a point
// already in the wanted state is set and logged again.
bool SetWaitingPoints(const char* name, bool active)
{
    return ForEachNamed<EWaitingPoint>(kActorWaitingPoint, name,
                                       [active](EWaitingPoint& point)
                                       {
                                           point.SetActive(active);
                                           ConsolePrintf(active ? "WaitingPoint %S activated"
                                                                : "WaitingPoint %S deactivated",
                                                         point.GetName().GetText());
                                       });
}

// An area without a terrain type allows no divers.
bool AllowsDivers(const EVirtualObject& area)
{
    const ETerrainType* terrain = area.GetTerrainType();
    return terrain != nullptr && terrain->GetValue(kTerrainDiver) > 0.0f;
}

bool IsShown(const EGenericObject& object)
{
    return (object.GetFlags() & kHiddenFlag) == 0;
}

// The person of the role type, not hidden by its flag.
const EPerson* ShownPersonOfRole(EActor* actor, int32_t roleType)
{
    const EPerson* person = EActor::AsPerson(actor);
    return person != nullptr && person->GetRoleType() == roleType && IsShown(*person) ? person : nullptr;
}

const EVehicle* AsVehicle(EActor* actor)
{
    return actor != nullptr && actor->GetType() == kActorVehicle ? static_cast<const EVehicle*>(actor)
                                                                 : nullptr;
}

// What the first trigger with the name holds after its test; empty for
// none.
std::vector<EActor*> TriggerContents(const char* name, int32_t typeMask)
{
    // Only the first trigger in the map's order is used, even if several share the name.
    // GetObjectsInTriggers, by contrast, goes through all of them.
    const std::vector<EActor*> triggers = Named(kActorTrigger, name);
    if (triggers.empty())
        return {};
    auto* trigger = static_cast<ETrigger*>(triggers.front());
    // The test has to run before GetInside is read, as it applies the caller's mask.
    trigger->Test(typeMask);
    return trigger->GetInside();
}

// What the first virtual object with the name holds (objects, vehicles and
// persons); empty for a null or empty name or none.
std::vector<EActor*> AreaContents(const char* name)
{
    // A null or empty name stops here, so it is never compared with the names of the areas.
    if (name == nullptr || name[0] == '\0')
        return {};
    const std::vector<EActor*> areas = Named(kActorVirtualObject, name);
    if (areas.empty())
        return {};
    auto* area = static_cast<EVirtualObject*>(areas.front());
    // The mask is fixed here, so callers sort out the kinds they want from the result themselves.
    area->CollectInside(kPathActorMask);
    return area->GetInside();
}

// False for an empty vector, which is how the tests below answer for a trigger or area that does
// not exist.
template <typename Fn>
bool Any(const std::vector<EActor*>& actors, Fn test)
{
    return std::any_of(actors.begin(), actors.end(), test);
}

// The groups are the scene's numbered identifier lists.
EGenericObject* GroupMember(const GameObject& object, int32_t list)
{
    // Valid lists run from 0 to kUnitGroupCount - 1. The scene is checked here as well, so a
    // caller that gets an object back may use EScene::GetInstance() without testing it again.
    if (list < 0 || list >= EScene::kUnitGroupCount || !object.IsValid() || EScene::GetInstance() == nullptr)
        return nullptr;
    return object.GetGenericObject();
}

} // namespace

// ---- Creation, look-up and removal

GameObject CreateObject(const char* prototype, const char* name)
{
    // A failed creation still yields a handle, built from null; the same goes for persons and
    // vehicles below.
    return GameObject(Create<EObject>(prototype, name));
}

PersonObject CreatePerson(const char* prototype, const char* name)
{
    return PersonObject(Create<EPerson>(prototype, name));
}

VehicleObject CreateVehicle(const char* prototype, const char* name)
{
    return VehicleObject(Create<EVehicle>(prototype, name));
}

void DeleteObject(const GameObject& object)
{
    EScene* scene = EScene::GetInstance();
    // The validity check comes first because the object behind the handle is passed straight to
    // the scene.
    if (scene != nullptr && object.IsValid())
        scene->DeleteActor(object.GetGenericObject());
}

ObjectHandle GetActorById(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return ObjectHandle(scene != nullptr ? scene->GetActor(id) : nullptr);
}

// Only a single bit from 2 to 524288 is looked up. For 8, 8 & 7 is 0 and the map is counted; for
// 24, 24 & 23 is 16, so a mask of two kinds gives 0, as does a missing scene.
int32_t GetActorCount(int32_t actorType)
{
    // the kinds the scene keeps a map of their own for
    const bool ownMap = actorType >= 2 && actorType <= 524288 && (actorType & (actorType - 1)) == 0;
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* map = ownMap && scene != nullptr ? scene->GetMapOfKind(actorType) : nullptr;
    return map != nullptr ? map->GetCount() : 0;
}

// One shared bit is enough: with mask 3 an object that has only flag 1 is counted. A mask of 0
// counts nothing.
int32_t CountObjectsWithFlags(uint32_t mask)
{
    return static_cast<int32_t>(Collect(-1,
                                        [mask](EActor* actor)
                                        {
                                            const EGenericObject* object = EActor::AsGenericObject(actor);
                                            return object != nullptr && (object->GetFlags() & mask) != 0;
                                        })
                                    .size());
}

// Reads the scene's own selection, whereas GetSelectedObjects asks each generic object whether it
// is selected.
int32_t GetSelectionCount()
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? static_cast<int32_t>(scene->GetSelection().size()) : 0;
}

void HideObjects(const ObjectList<GameObject>& list)
{
    // Handles whose object is gone are skipped, so a script may pass a list it collected earlier.
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (GameObject* handle = list.GetAt(i); handle != nullptr && handle->IsValid())
            handle->Hide();
}

void ShowObjects(const ObjectList<GameObject>& list)
{
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (GameObject* handle = list.GetAt(i); handle != nullptr && handle->IsValid())
            handle->Show();
}

void ExtinguishAllFires()
{
    // Goes through a collected copy, so the loop does not depend on the scene's map staying
    // unchanged while fires go out.
    for (EActor* actor : Collect(kActorFireObject, [](EActor*) { return true; }))
        static_cast<EFireObject*>(actor)->Extinguish();
}

// ---- Lists

ObjectList<ObjectHandle>& GetAllActors(ObjectList<ObjectHandle>& list)
{
    return Fill(list, Collect(0, [](EActor*) { return true; }));
}

ObjectList<ObjectHandle>& GetActorsByName(ObjectList<ObjectHandle>& list, const char* name)
{
    return Fill(list, Named(0, name));
}

// Walks all actors and compares types, so unlike GetActorCount it does not need the type to have a
// map of its own.
ObjectList<ObjectHandle>& GetActorsByType(ObjectList<ObjectHandle>& list, int32_t actorType)
{
    return Fill(list, Collect(0, [actorType](EActor* actor) { return actor->GetType() == actorType; }));
}

ObjectList<GameObject>& GetAllObjects(ObjectList<GameObject>& list)
{
    return Fill(list, Collect(-1, [](EActor*) { return true; }));
}

ObjectList<GameObject>& GetObjectsByKind(ObjectList<GameObject>& list, int32_t kind)
{
    // Actor types are first translated to kinds, so the number passed is a kind and not an actor
    // type.
    return Fill(list,
                Collect(-1, [kind](EActor* actor) { return ActorTypeToKind(actor->GetType()) == kind; }));
}

ObjectList<GameObject>& GetObjectsByName(ObjectList<GameObject>& list, const char* name)
{
    return Fill(list, Named(-1, name));
}

ObjectList<GameObject>& GetObjectsByNamePrefix(ObjectList<GameObject>& list, const char* prefix)
{
    const BLWString wide(prefix != nullptr ? prefix : "");
    return Fill(list, Collect(-1,
                              [&wide](EActor* actor)
                              {
                                  const BLWString& name = actor->GetName();
                                  // The length is compared first, so a name shorter than the
                                  // prefix fails without being cut. With a prefix of 4 letters,
                                  // only the first 4 of the name are compared, ignoring case; a
                                  // prefix of length 0 passes every object.
                                  return name.Length() >= wide.Length() &&
                                         name.Left(wide.Length()).EqualsNoCase(wide);
                              }));
}

ObjectList<GameObject>& GetSelectedObjects(ObjectList<GameObject>& list)
{
    // The list follows the order of the scene's object map, not the order in which the objects
    // were selected.
    return Fill(list, Collect(-1,
                              [](EActor* actor)
                              {
                                  const EGenericObject* object = EActor::AsGenericObject(actor);
                                  return object != nullptr && object->IsSelected();
                              }));
}

ObjectList<PersonObject>& GetParamedics(ObjectList<PersonObject>& list)
{
    return Fill(list, PersonsWhere([](const EPerson& person) { return person.IsParamedic(); }));
}

ObjectList<PersonObject>& GetDoctors(ObjectList<PersonObject>& list)
{
    return Fill(list, PersonsWhere([](const EPerson& person) { return person.CanHeal(); }));
}

ObjectList<PersonObject>& GetFireFighters(ObjectList<PersonObject>& list)
{
    return Fill(list, PersonsWhere(
                          [](const EPerson& person)
                          {
                              // All three conditions must hold: both commands and a fire
                              // resistance below the limit. A person with 3999 passes, one with
                              // exactly 4000 does not.
                              return person.HasCommand(BLString("Extinguish")) &&
                                     person.HasCommand(BLString("GetShears")) &&
                                     person.mResistance[kDamageFire] < kFireFighterResistance;
                          }));
}

// False is returned only for a null or empty name, and the list is then left as it was. An unknown
// path, or one with nothing along it, answers true with an empty list.
bool GetObjectsAlongPath(const char* pathName, ObjectList<GameObject>& list)
{
    if (pathName == nullptr || pathName[0] == '\0')
        return false;
    const std::vector<EActor*> paths = Named(kActorPath, pathName);
    SceneGrid* grid = GetSceneGrid();
    std::vector<EActor*> found;
    if (!paths.empty() && grid != nullptr)
    {
        const EPolygon& lane = static_cast<EPath*>(paths.front())->GetLane();
        // Each pair of neighbouring lane points is one segment; a lane with fewer than two points
        // has none. The last point is not joined to the first.
        for (int32_t i = 0; i + 1 < lane.GetPointCount(); ++i)
        {
            const EPolygonPoint* p = lane.GetPoint(i);
            const EPolygonPoint* q = lane.GetPoint(i + 1);
            const float dx = q->x - p->x;
            const float dy = q->y - p->y;
            const float dz = q->z - p->z;
            // The search is a sphere around the segment's middle that reaches 200 beyond both
            // ends. A segment from (0, 0, 0) to (600, 0, 0) is searched from (300, 0, 0) with
            // radius 300 + 200 = 500, so actors well to the side of the path are found too.
            const float radius = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz) + 200.0f;
            if (!grid->CollectActorsNearPoint(0.5f * (p->x + q->x), 0.5f * (p->y + q->y),
                                              0.5f * (p->z + q->z), radius, kPathActorMask))
                continue;
            // The results sit in the grid, so they are copied out before the next segment's
            // search.
            for (EActor* actor : grid->GetResults())
            {
                const EGenericObject* object = EActor::AsGenericObject(actor);
                if (object == nullptr)
                    continue;
                // plain objects count only while physics moves them
                if (actor->GetType() == kActorObject && !object->IsPhysicsDriven())
                    continue;
                // The spheres of neighbouring segments overlap, so the same actor can turn up
                // several times; it is listed once, at its first find.
                if (std::find(found.begin(), found.end(), actor) == found.end())
                    found.push_back(actor);
            }
        }
    }
    Fill(list, found);
    return true;
}

// ---- Triggers, waiting points and liquids

bool EnableTrigger(const char* name)
{
    // Applies to all triggers with the name, and answers true if there was one, whether or not it
    // was already enabled.
    return ForEachNamed<ETrigger>(kActorTrigger, name, [](ETrigger& trigger) { trigger.mEnabled = true; });
}

bool DisableTrigger(const char* name)
{
    return ForEachNamed<ETrigger>(kActorTrigger, name, [](ETrigger& trigger) { trigger.mEnabled = false; });
}

bool IsPointInTrigger(const char* name, float x, float y)
{
    // Being inside one of the triggers with this name is enough. The test is flat: it takes x and
    // y and no height.
    for (EActor* actor : Named(kActorTrigger, name))
        if (static_cast<ETrigger*>(actor)->GetOutline().IsPointInside(x, y))
            return true;
    return false;
}

bool ActivateWaitingPoint(const char* name)
{
    return SetWaitingPoints(name, true);
}

bool DeactivateWaitingPoint(const char* name)
{
    return SetWaitingPoints(name, false);
}

bool ActivateLiquid(const char* name)
{
    return ForEachNamed<ELiquid>(kActorLiquid, name, [](ELiquid& liquid) { liquid.SetActive(true); });
}

bool DeactivateLiquid(const char* name)
{
    return ForEachNamed<ELiquid>(kActorLiquid, name, [](ELiquid& liquid) { liquid.SetActive(false); });
}

// ---- Existence tests

bool HasActiveWaitingPoint(bool kind6)
{
    // The flag chooses between two kinds of waiting point, and the point must be of that kind and
    // active as well.
    const int32_t kind = kind6 ? EWaitingPoint::kTfmbLandingStage : EWaitingPoint::kFmbLandingStage;
    return !Collect(kActorWaitingPoint,
                    [kind](EActor* actor)
                    {
                        const auto* point = static_cast<const EWaitingPoint*>(actor);
                        return point->IsActive() && point->mKind == kind;
                    })
                .empty();
}

bool HasDivingArea()
{
    return !Collect(kActorVirtualObject,
                    [](EActor* actor) { return AllowsDivers(*static_cast<const EVirtualObject*>(actor)); })
                .empty();
}

// Only x and y count, so a point above or below the area's outline is inside it too. PlanMoveOrder
// refuses an order when this is true.
bool IsInDivingArea(const kit::Vector& point)
{
    return !Collect(kActorVirtualObject,
                    [&point](EActor* actor)
                    {
                        const auto* area = static_cast<const EVirtualObject*>(actor);
                        return AllowsDivers(*area) && area->GetOutline().IsPointInside(point.x, point.y);
                    })
                .empty();
}

// ---- World queries

float GetTerrainHeight(float x, float y)
{
    SceneGrid* grid = GetSceneGrid();
    return grid != nullptr ? grid->GetTerrainHeight(x, y) : 0.0f;
}

float GetGroundHeight(float x, float y)
{
    SceneGrid* grid = GetSceneGrid();
    // The query starts from a fixed height of 32000, while DropToGround starts just above the
    // given point.
    return grid != nullptr ? grid->GetGroundHeight(kit::Vector(x, y, 32000.0f)) : 0.0f;
}

void DropToGround(kit::Vector& position)
{
    SceneGrid* grid = GetSceneGrid();
    // The query uses the point's own height plus 150, so a z of 100 asks from 250. Only z is
    // changed, and without a grid the point stays as it is.
    if (grid != nullptr)
        position.z = grid->GetGroundHeight(kit::Vector(position.x, position.y, position.z + 150.0f));
}

void SetTimeOfDay(int32_t hours, int32_t minutes, int32_t seconds)
{
    if (EScene* scene = EScene::GetInstance())
        scene->SetTimeOfDay(hours, minutes, seconds);
}

void GetTimeOfDay(int32_t& hours, int32_t& minutes, int32_t& seconds)
{
    const EScene* scene = EScene::GetInstance();
    // Without a scene a default SceneTime is used, so the three outputs are written in either
    // case.
    const SceneTime time = scene != nullptr ? scene->GetTimeOfDay() : SceneTime{};
    hours = time.hours;
    minutes = time.minutes;
    seconds = time.seconds;
}

bool LoadMapByName(const char* mapFile)
{
    if (mapFile == nullptr)
        return false;
    // In the editor the hook alone decides: with no hook set the answer is false, and the game is
    // not tried instead.
    if (IsEditorMode())
    {
        const EditorHooks& hooks = GetEditorHooks();
        return hooks.loadMap && hooks.loadMap(BLWString(mapFile));
    }
    QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && game->LoadMap(BLWString(mapFile));
}

// Counterpart of ScaleDown50: 2 becomes 100 here, and 100 * 0.02 leads back to 2, apart from float
// rounding.
float ScaleUp50(float value)
{
    return value * 50.0f;
}

float ScaleDown50(float value)
{
    return value * 0.02f;
}

// ---- Scene lists, text and effects

void AddToSceneList(const GameObject& object, int32_t list)
{
    // An invalid object or a list number out of range is ignored silently; the other two list
    // functions answer false for it.
    if (EGenericObject* member = GroupMember(object, list))
        EScene::GetInstance()->AddToGroup(member, list);
}

bool RemoveFromSceneList(const GameObject& object, int32_t list)
{
    EGenericObject* member = GroupMember(object, list);
    return member != nullptr && EScene::GetInstance()->RemoveFromGroup(member, list);
}

bool IsInSceneList(const GameObject& object, int32_t list)
{
    EGenericObject* member = GroupMember(object, list);
    return member != nullptr && EScene::GetInstance()->IsInGroup(member, list);
}

void ShowText3D(const ObjectHandle& handle, const char* text)
{
    // Must come before the actor pointer is dereferenced for its centre.
    if (!handle.IsValid() || text == nullptr)
        return;
    kit::GetRenderer().DrawText3D(handle.GetActorPointer()->GetCenter(), text, 0xffffffffu);
}

void StartParticleEffect(const char* effect, const kit::Vector& position)
{
    ParticleManager* particles = ParticleManager::GetInstance();
    if (particles == nullptr || effect == nullptr)
        return;
    // CreateEffect may give null, and then nothing is shown. The position is passed on with w set
    // to 1, whatever w the caller's vector has.
    if (ParticleEffect* running = particles->CreateEffect(effect))
        running->SetPosition(kit::Vector(position.x, position.y, position.z, 1.0f));
}

// ---- Lists of what areas hold

bool GetActorsNear(const ObjectHandle& handle, ObjectList<ObjectHandle>& list, float radius, int32_t typeMask)
{
    // An invalid handle, a missing grid or a failed search returns before the list is touched, so
    // false does not promise an empty list.
    SceneGrid* grid = GetSceneGrid();
    if (!handle.IsValid() || grid == nullptr)
        return false;
    EActor* self = handle.GetActorPointer();
    if (!grid->CollectActorsNearActor(self, radius, typeMask))
        return false;
    std::vector<EActor*> found;
    // The actor the search is centred on is left out. If it was the only one found, the list is
    // emptied and the answer is false.
    for (EActor* actor : grid->GetResults())
        if (actor != self)
            found.push_back(actor);
    Fill(list, found);
    return !found.empty();
}

bool GetObjectsInVirtualObjects(const char* name, ObjectList<GameObject>& list, int32_t typeMask)
{
    // Cleared before the name is checked, so no old entries remain on any way out.
    list.Allocate(0);
    if (name == nullptr || name[0] == '\0')
        return false;
    const std::vector<EActor*> areas = Named(kActorVirtualObject, name);
    std::vector<EActor*> found;
    for (EActor* actor : areas)
    {
        auto* area = static_cast<EVirtualObject*>(actor);
        area->CollectInside(typeMask);
        // Contents are added without looking for duplicates: an actor inside two areas of the same
        // name is listed twice.
        for (EActor* inside : area->GetInside())
            found.push_back(inside);
    }
    if (!found.empty())
        Fill(list, found);
    // Tells whether an area with the name exists, even an empty one. GetObjectsInTriggers answers
    // instead whether something was found.
    return !areas.empty();
}

bool GetObjectsInTriggers(const char* name, ObjectList<GameObject>& list, int32_t typeMask)
{
    list.Allocate(0);
    if (name == nullptr || name[0] == '\0')
        return false;
    std::vector<EActor*> found;
    for (EActor* actor : Named(kActorTrigger, name))
    {
        auto* trigger = static_cast<ETrigger*>(actor);
        trigger->Test(typeMask);
        // As with the areas above, an actor inside two triggers of the same name is listed twice.
        for (EActor* inside : trigger->GetInside())
            found.push_back(inside);
    }
    if (!found.empty())
        Fill(list, found);
    // False covers both a missing trigger and an empty one.
    return !found.empty();
}

// ---- Trigger and virtual-object tests

void PlaceTriggerLights(const char* triggerName, const char* objectName, float spacing)
{
    for (EActor* actor : Named(kActorTrigger, triggerName))
        static_cast<ETrigger*>(actor)->PlaceAreaLights(objectName != nullptr ? objectName : "", spacing);
}

// A vehicle counts unless it is a civil one, whatever its hidden flag; a person must have the
// squad role and not be hidden. The mask limits what the trigger test looks for, so without the
// persons' bit no person can be found.
bool TriggerHasSquad(const char* name, int32_t typeMask)
{
    if (name == nullptr)
        return false;
    return Any(TriggerContents(name, typeMask),
               [](EActor* actor)
               {
                   const EVehicle* vehicle = AsVehicle(actor);
                   return (vehicle != nullptr && !vehicle->IsCivilVehicle()) ||
                          ShownPersonOfRole(actor, kPersonRoleSquad) != nullptr;
               });
}

// A vehicle is settled first and counts if it is civil or has at least one transport place. The
// injuredOnly flag narrows persons only: such a vehicle still gives true when it is set.
bool TriggerHasCivilians(const char* name, int32_t typeMask, bool injuredOnly)
{
    if (name == nullptr)
        return false;
    return Any(TriggerContents(name, typeMask),
               [injuredOnly](EActor* actor)
               {
                   if (const EVehicle* vehicle = AsVehicle(actor))
                       return vehicle->IsCivilVehicle() || vehicle->mNumTransportPlaces >= 1;
                   const EPerson* civilian = ShownPersonOfRole(actor, kPersonRoleCivilian);
                   return civilian != nullptr && (!injuredOnly || civilian->mLifeState >= kPersonInjured);
               });
}

// Vehicles are judged differently from TriggerHasSquad: the function type must lie from 1 to 24,
// so 0 and 25 do not count, and the civil test is not used.
bool VirtualObjectHasSquad(const char* name)
{
    return Any(AreaContents(name),
               [](EActor* actor)
               {
                   const EVehicle* vehicle = AsVehicle(actor);
                   if (vehicle != nullptr)
                       return vehicle->GetFunctionType() >= 1 && vehicle->GetFunctionType() <= 24;
                   return ShownPersonOfRole(actor, kPersonRoleSquad) != nullptr;
               });
}

// Here a vehicle counts only if it is civil; transport places, which matter in
// TriggerHasCivilians, are not looked at.
bool VirtualObjectHasCivilians(const char* name)
{
    return Any(AreaContents(name),
               [](EActor* actor)
               {
                   const EVehicle* vehicle = AsVehicle(actor);
                   if (vehicle != nullptr)
                       return vehicle->IsCivilVehicle();
                   return ShownPersonOfRole(actor, kPersonRoleCivilian) != nullptr;
               });
}

bool VirtualObjectHasBurning(const char* name)
{
    return Any(AreaContents(name),
               [](EActor* actor)
               {
                   const int32_t type = actor->GetType();
                   // The type is checked as well as the fire, so a burning vehicle or plain object
                   // does not make this true.
                   return (type == kActorPerson || type == kActorOpenHouse) && actor->IsBurning();
               });
}

// ---- Ambient polygons and sounds

void RemoveAmbientPolygon(const char* name)
{
    EScene* scene = EScene::GetInstance();
    const std::vector<EActor*> polygons = Named(kActorAmbientPolygon, name);
    if (scene == nullptr || polygons.empty())
        return;
    // Only the first polygon with the name is removed, and the scene's ambient polygons are
    // rebuilt after the removal. If several share the name, the call has to be repeated for each.
    scene->RemoveAmbientPolygon(polygons.front());
    scene->RebuildAmbientPolys();
}

void SetAmbientPolygonVolume(const char* name, float volume)
{
    const EScene* scene = EScene::GetInstance();
    const std::vector<EActor*> polygons = Named(kActorAmbientPolygon, name);
    if (scene == nullptr || polygons.empty() || scene->GetAmbientSounds() == nullptr)
        return;
    // The polygon only supplies the name of its sound; the volume is set for that sound name, not
    // for the polygon.
    scene->GetAmbientSounds()->SetSoundVolume(static_cast<EAmbientPolygon*>(polygons.front())->GetSoundName(),
                                              volume);
}

void SetAmbientVolume(const char* soundName, float volume)
{
    const EScene* scene = EScene::GetInstance();
    // Takes the name of the sound itself, whereas SetAmbientPolygonVolume takes the name of a
    // polygon.
    if (scene != nullptr && scene->GetAmbientSounds() != nullptr && soundName != nullptr)
        scene->GetAmbientSounds()->SetSoundVolume(BLWString(soundName), volume);
}

// ---- Existence tests

bool HasFreeBridgeInstallPoint()
{
    return !Collect(kActorBridgeInstallPoint,
                    [](EActor* actor)
                    {
                        const auto* point = static_cast<const EBridgeInstallPoint*>(actor);
                        // Both conditions are needed: a point in use does not count as free even
                        // though nothing is installed on it yet.
                        return !point->IsInstalled() && !point->IsInUse();
                    })
                .empty();
}

bool HasAccessibleOpenHouse()
{
    return !Collect(kActorOpenHouse,
                    [](EActor* actor)
                    {
                        const auto* house = static_cast<const EOpenHouse*>(actor);
                        return !house->IsHidden() && IsShown(*house) && !house->HasNarrowEntrance();
                    })
                .empty();
}

// ---- Free positions and the scene's settings

bool IsPositionFree(const kit::Vector& position, int32_t flags)
{
    SceneGrid* grid = GetSceneGrid();
    return grid != nullptr && grid->IsInWater(position.x, position.y, position.z, (flags & 1) != 0);
}

bool FindFreePosition(const GameObject& object, kit::Vector& position, float radius)
{
    const ERouteFinder* router = ERouteFinder::GetInstance();
    if (!object.IsValid() || router == nullptr)
        return false;
    // The router works on a copy with w set to 1, so the caller's own w can be put back
    // afterwards.
    kit::Vector at(position.x, position.y, position.z, 1.0f);
    const bool found =
        router->FindFreePosition(object.GetGenericObject(), at, radius, kFreePositionMargin, 0, nullptr);
    // Written back whether or not a position was found, so a caller that needs its old point after
    // a failure must keep it.
    position = kit::Vector(at.x, at.y, at.z, position.w);
    return found;
}

bool FindFreeSpot(const GameObject& object, kit::Vector& position, float radius, bool anyGround)
{
    const ERouteFinder* router = ERouteFinder::GetInstance();
    if (!object.IsValid() || router == nullptr)
        return false;
    // The caller's vector goes to the router directly, without the copy FindFreePosition makes, so
    // w is not restored here.
    return router->FindFreeSpot(object.GetGenericObject(), position, radius,
                                anyGround ? 0 : kFreeSpotRestricted);
}

void SetBoundsCheck(bool on)
{
    // The boundary is cleared for on and off alike, so one set up earlier does not survive a call
    // with either value.
    if (EScene* scene = EScene::GetInstance())
    {
        scene->SetBoundsEnabled(on);
        scene->GetMapBoundary().Clear();
    }
}

int32_t GetSceneValue()
{
    const EScene* scene = EScene::GetInstance();
    // A missing scene also reads as 0, so a caller cannot tell it from a stored 0.
    return scene != nullptr ? scene->GetScriptValue() : 0;
}

void SetSceneValue(int32_t value)
{
    if (EScene* scene = EScene::GetInstance())
        scene->SetScriptValue(value);
}

void SetSceneText(const char* text)
{
    if (EScene* scene = EScene::GetInstance())
        scene->SetScriptText(BLString(text != nullptr ? text : ""));
}

} // namespace script
