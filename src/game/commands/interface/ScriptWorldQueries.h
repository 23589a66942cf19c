#pragma once
// The command interface's free functions on the world: actors made from
// prototypes, found and counted, lists filled, triggers, waiting points and
// liquids switched, diving areas and ground heights queried.
//
// Contracts:
// - Names compare without regard to case against the actor's name.
// - A fill empties the list, counts the matches, sizes the list once to
//   the count and stores one new handle per match in the scene map's order
//   (ascending identifier); the list owns the handles.
// - An invalid handle makes an operation do nothing and answer false, 0 or
//   an empty result.
// Main thread only.

#include "game/commands/interface/ObjectList.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class PersonObject;
class VehicleObject;

namespace script
{

// ---- Creation, look-up and removal
// An empty handle, with nothing added, when the prototype is missing.
GameObject CreateObject(const char* prototype, const char* name);
PersonObject CreatePerson(const char* prototype, const char* name);
VehicleObject CreateVehicle(const char* prototype, const char* name);
void DeleteObject(const GameObject& object);
ObjectHandle GetActorById(int32_t id);
// The kinds with a map of their own; any other value gives 0.
int32_t GetActorCount(int32_t actorType);
int32_t CountObjectsWithFlags(uint32_t mask);
int32_t GetSelectionCount();
void HideObjects(const ObjectList<GameObject>& list);
void ShowObjects(const ObjectList<GameObject>& list);
void ExtinguishAllFires();
// The scene's numbered identifier lists 0 to 5; other numbers are ignored
// (the removal and the test then answer false).
void AddToSceneList(const GameObject& object, int32_t list);
bool RemoveFromSceneList(const GameObject& object, int32_t list);
bool IsInSceneList(const GameObject& object, int32_t list);
// The text at the actor's centre for this frame.
void ShowText3D(const ObjectHandle& handle, const char* text);
// A running effect of that name at the position; the particle manager
// owns it.
void StartParticleEffect(const char* effect, const kit::Vector& position);

// ---- Lists
ObjectList<ObjectHandle>& GetAllActors(ObjectList<ObjectHandle>& list);
ObjectList<ObjectHandle>& GetActorsByName(ObjectList<ObjectHandle>& list, const char* name);
ObjectList<ObjectHandle>& GetActorsByType(ObjectList<ObjectHandle>& list, int32_t actorType);
ObjectList<GameObject>& GetAllObjects(ObjectList<GameObject>& list);
// By the handle kind code (1 object, 2 person, 3 house, 4 vehicle, 5 open
// house).
ObjectList<GameObject>& GetObjectsByKind(ObjectList<GameObject>& list, int32_t kind);
ObjectList<GameObject>& GetObjectsByName(ObjectList<GameObject>& list, const char* name);
ObjectList<GameObject>& GetObjectsByNamePrefix(ObjectList<GameObject>& list, const char* prefix);
ObjectList<GameObject>& GetSelectedObjects(ObjectList<GameObject>& list);
ObjectList<PersonObject>& GetParamedics(ObjectList<PersonObject>& list);
ObjectList<PersonObject>& GetDoctors(ObjectList<PersonObject>& list);
// Persons with "Extinguish" and "GetShears" whose heat resistance is
// below 4000.
ObjectList<PersonObject>& GetFireFighters(ObjectList<PersonObject>& list);
// The objects, vehicles and persons along the path's lane, each once;
// false for a null or empty name, true (with an empty list) for a name no
// path bears.
bool GetObjectsAlongPath(const char* pathName, ObjectList<GameObject>& list);
// The grid's actors of the mask near the handle's actor (itself left out);
// false when invalid or nothing was found.
bool GetActorsNear(const ObjectHandle& handle, ObjectList<ObjectHandle>& list, float radius,
                   int32_t typeMask);
// What every virtual object (trigger) with the name holds, grouped by area
// in scene order. The first answers whether an area had the name, the
// second whether anything was found; a null or empty name answers false.
bool GetObjectsInVirtualObjects(const char* name, ObjectList<GameObject>& list, int32_t typeMask);
bool GetObjectsInTriggers(const char* name, ObjectList<GameObject>& list, int32_t typeMask);

// ---- Triggers, waiting points and liquids (every one with the name)
bool EnableTrigger(const char* name);
bool DisableTrigger(const char* name);
bool IsPointInTrigger(const char* name, float x, float y);
void PlaceTriggerLights(const char* triggerName, const char* objectName, float spacing);
// What the first trigger with the name holds after its test with the mask:
// a squad vehicle or a shown squad person; a civil vehicle, a squad vehicle
// with a transport place or a shown civilian (injured only: life state 1
// or more).
bool TriggerHasSquad(const char* name, int32_t typeMask);
bool TriggerHasCivilians(const char* name, int32_t typeMask, bool injuredOnly);
// The same over the first virtual object with the name (objects, vehicles
// and persons inside): a squad vehicle (function 1 to 24) or a shown squad
// person; a civil vehicle or a shown civilian; a burning person or open
// house.
bool VirtualObjectHasSquad(const char* name);
bool VirtualObjectHasCivilians(const char* name);
bool VirtualObjectHasBurning(const char* name);
// "WaitingPoint %s activated" / "deactivated" for each.
bool ActivateWaitingPoint(const char* name);
bool DeactivateWaitingPoint(const char* name);
bool ActivateLiquid(const char* name);
bool DeactivateLiquid(const char* name);
// The first ambient polygon with the name leaves the scene; the rest are
// registered again.
void RemoveAmbientPolygon(const char* name);
// Every ambient sound named like the first such polygon's sound.
void SetAmbientPolygonVolume(const char* name, float volume);
void SetAmbientVolume(const char* soundName, float volume);

// ---- Existence tests
// An active waiting point of kind 6 (true) or 7 (false).
bool HasActiveWaitingPoint(bool kind6);
// A bridge install point neither installed nor in use.
bool HasFreeBridgeInstallPoint();
// A shown open house with a wide entrance.
bool HasAccessibleOpenHouse();
// A virtual object whose terrain lets divers in.
bool HasDivingArea();
bool IsInDivingArea(const kit::Vector& point);

// ---- World queries
float GetTerrainHeight(float x, float y);
// The ground or the highest floor under a point at height 32000.
float GetGroundHeight(float x, float y);
// z becomes the ground measured from 150 above it: higher floors do not
// count.
void DropToGround(kit::Vector& position);
// Water a boat can use and a car cannot; flag bit 0 leaves the height
// untested.
bool IsPositionFree(const kit::Vector& position, int32_t flags);
// A free place for the object within the radius, written back; false when
// invalid or none was found.
bool FindFreePosition(const GameObject& object, kit::Vector& position, float radius);
bool FindFreeSpot(const GameObject& object, kit::Vector& position, float radius, bool anyGround);
// The scene's bounds test on or off; the outer boundary is emptied, so the
// test takes the inner one alone.
void SetBoundsCheck(bool on);
int32_t GetSceneValue();
void SetSceneValue(int32_t value);
void SetSceneText(const char* text);
void SetTimeOfDay(int32_t hours, int32_t minutes, int32_t seconds);
void GetTimeOfDay(int32_t& hours, int32_t& minutes, int32_t& seconds);
// In the editor the editor's map loader, else the game controller's;
// false without either.
bool LoadMapByName(const char* mapFile);
float ScaleUp50(float value);
float ScaleDown50(float value);

} // namespace script
