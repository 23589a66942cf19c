#pragma once
// The names of the vehicle function types. The editor's full table names
// every listed type; the short table of its filters and of the entry and
// exit points reads "TEC ASF" for 4 and "All Squad Vehicles" for the civil
// types, 500 and every type without a name. The spellings are the ones the
// data and the players know, misspellings included.

#include <cstdint>
#include <span>

// The code that stands for every squad vehicle.
inline constexpr int32_t kAllSquadVehicles = 500;

struct VehicleTypeName
{
    int32_t type;
    const char* name;
};

// The full table, in type order: "No Squad Vehicle" (0) to
// "FireFighters FWD" (411).
std::span<const VehicleTypeName> GetVehicleFunctionTypeNames();
// The full table's name of the type; null for a type it does not list.
const char* GetVehicleFunctionTypeName(int32_t type);

// The short table: "TEC FGrB BLF", "FireFighters DLK" ...; 500 and codes
// without a name give "All Squad Vehicles".
const char* GetVehicleTypeName(int32_t type);
