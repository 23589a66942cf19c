#pragma once
// The command interface's availability queries: whether the world holds a
// group of objects (the mission's statistics counters that the game
// controller fills each update), whether a vehicle of some function types
// with free seats and transport places exists, and whether a person could
// be taken by a squad vehicle.
//
// A group test reads the current mission's counter of that name (0 without
// a mission or a counter of that name) and answers counter > 0.
// Main thread only.

#include <cstdint>

class GameObject;

namespace script
{

// The group of the object flag bit; false for any other argument, without
// reading a counter.
bool HasObjectsWithFlag(uint32_t flag);
bool HasNbObjectsWithFlag(uint32_t flag);
// The counter's name for the flag bit, or null.
const char* ObjectsWithFlagGroup(uint32_t flag);
const char* NbObjectsWithFlagGroup(uint32_t flag);

bool HasFreeTFMB();
bool HasFreeFMB();
bool HasEmptyFGRRTRL();
bool HasEmptyFGRRRL();
bool HasCoolableObjects();
bool HasExtinguishableObjects();
bool HasDrowningPersons();
bool HasInjuredPersons();
bool HasWoundedSquads();
bool HasAccessibleHouses();
bool HasFreeRescueDogs();
bool HasCarWithEnclosedPerson();
bool HasCutableObjects();
bool HasLockedHouses();
bool HasFreeHoseConnections();
bool HasAskablePersons();
bool HasFreeDLKs();
bool HasRepairableCars();
bool HasHousesForJumppad();
bool HasInstalledJumppads();
bool HasInstalledRoadblocks();
bool HasInstalledBarriertape();
bool HasPickableAnimal();
// "Persons" minus "Injured Persons" above 0.
bool HasUninjuredPersons();

// A vehicle that is not hidden (state or object flag), not a wreck, of one
// of the function types, with at least the free seats and free transport
// places. Vehicle... searches every vehicle, SquadVehicle... the squad
// vehicles only.
bool VehicleExists(int32_t type, int32_t seats, int32_t places);
bool VehicleExists2(int32_t type1, int32_t type2, int32_t seats, int32_t places);
bool VehicleExists3(int32_t type1, int32_t type2, int32_t type3, int32_t seats, int32_t places);
bool VehicleExists4(int32_t type1, int32_t type2, int32_t type3, int32_t type4, int32_t seats,
                    int32_t places);
bool SquadVehicleExists(int32_t type, int32_t seats, int32_t places);
bool SquadVehicleExists2(int32_t type1, int32_t type2, int32_t seats, int32_t places);
bool SquadVehicleExists3(int32_t type1, int32_t type2, int32_t type3, int32_t seats, int32_t places);
bool SquadVehicleExists4(int32_t type1, int32_t type2, int32_t type3, int32_t type4, int32_t seats,
                         int32_t places);

// Persons that are no animals, injured or dead (not state 3 when asked),
// and in no vehicle, a civil one or one of function type 102.
int32_t CountPersonsToRescue(bool excludeState3);
// The selection of the unit's owner holds a paramedic who carries someone.
bool HasParamedicCarrying(const GameObject* unit);
// Whether a squad vehicle could take the person (false for other units).
bool HasTransportFor(const GameObject* unit);

} // namespace script
