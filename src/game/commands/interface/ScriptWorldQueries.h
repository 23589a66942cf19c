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

// ---- Triggers, waiting points and liquids (every one with the name)
bool EnableTrigger(const char* name);
bool DisableTrigger(const char* name);
bool IsPointInTrigger(const char* name, float x, float y);
// "WaitingPoint %s activated" / "deactivated" for each.
bool ActivateWaitingPoint(const char* name);
bool DeactivateWaitingPoint(const char* name);
bool ActivateLiquid(const char* name);
bool DeactivateLiquid(const char* name);

// ---- Existence tests
// An active waiting point of kind 6 (true) or 7 (false).
bool HasActiveWaitingPoint(bool kind6);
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
void SetTimeOfDay(int32_t hours, int32_t minutes, int32_t seconds);
void GetTimeOfDay(int32_t& hours, int32_t& minutes, int32_t& seconds);
// In a game the controller loads the map; false without one.
bool LoadMapByName(const char* mapFile);
float ScaleUp50(float value);
float ScaleDown50(float value);

} // namespace script
