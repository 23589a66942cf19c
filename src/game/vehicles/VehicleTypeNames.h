#pragma once
// The display names of the squad vehicle type codes, as the editor and the
// entry and exit points show them.

#include <cstdint>

// The code that stands for every squad vehicle.
inline constexpr int32_t kAllSquadVehicles = 500;

// "TEC FGrB BLF", "FireFighters DLK" ...; 500 and codes without a name give
// "All Squad Vehicles".
const char* GetVehicleTypeName(int32_t type);
