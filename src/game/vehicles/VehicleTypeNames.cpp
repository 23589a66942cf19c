/*
 * Turns vehicle function types into display names from one constant table. The full lookup answers
 * the table's entry or null, and the short lookup builds on it, first folding some types together
 * and renaming one, then replacing null with a general name.
 */
#include "game/vehicles/VehicleTypeNames.h"

#include <iterator>

namespace
{

// The numbers have gaps, for instance 19, so a type must not be used as an index.
constexpr VehicleTypeName kNames[] = {
    {0, "No Squad Vehicle"},
    {1, "TEC FGrR BKF"},
    {2, "TEC FGrB BLF"},
    {3, "TEC FGrI EKW"},
    {4, "FireFighters ASF"},
    {5, "FireFighters DeKon-P"},
    {6, "FireFighters DLK"},
    {7, "FireFigthers RW"},
    {8, "FireFighters TLF"},
    {9, "FireFighters LF"},
    {10, "FireFighters FLB"},
    {11, "FireFighters LPF"},
    {12, "FireFighters FMB"},
    {13, "FireFighters TFMB"},
    {14, "Police SW"},
    {15, "Police MTW"},
    {16, "Police PHC"},
    {17, "Police StW"},
    {18, "Police WaW"},
    {20, "Ambulance ITW"},
    {21, "Ambulance NEF"},
    {22, "Ambulance RHC"},
    {23, "Ambulance RHF"},
    {24, "Ambulance RTW"},
    {25, "Taxi"},
    {26, "Bus"},
    {27, "Driver Car"},
    {28, "Gangster Getaway Car"},
    {29, "TV Heli"},
    {100, "TEC FGrR RL"},
    {101, "TEC FGrR TRL"},
    {102, "TEC FGrT BH"},
    {200, "FireFighters GTF"},
    {201, "FireFigthers LFKF"},
    {300, "Police GTW"},
    {301, "Police SEKHC"},
    {302, "Police SEKDF"},
    {303, "Police SEKD"},
    {400, "Ambulance TransEvac"},
    {410, "FireFighters FWDF"},
    {411, "FireFighters FWD"},
};

constexpr const char* kAllSquadVehiclesName = "All Squad Vehicles";

} // namespace

std::span<const VehicleTypeName> GetVehicleFunctionTypeNames()
{
    // The span points at static data and stays valid for the whole run.
    return {kNames, std::size(kNames)};
}

const char* GetVehicleFunctionTypeName(int32_t type)
{
    for (const VehicleTypeName& entry : kNames)
        if (entry.type == type)
            return entry.name;
    return nullptr;
}

const char* GetVehicleTypeName(int32_t type)
{
    // the filters know squad vehicles only
    if (type == 0 || (type >= 25 && type <= 29))
        return kAllSquadVehiclesName;
    // This must come before the table lookup, which would answer "FireFighters ASF" for 4.
    if (type == 4)
        return "TEC ASF";
    const char* name = GetVehicleFunctionTypeName(type);
    // 500 is not in the table, so it ends here with the general name, while 303 gives "Police
    // SEKD".
    return name != nullptr ? name : kAllSquadVehiclesName;
}
