#include "game/vehicles/VehicleTypeNames.h"

namespace
{

struct TypeName
{
    int32_t type;
    const char* name;
};

// The names as the data and the players know them, misspellings included.
constexpr TypeName kNames[] = {
    {1, "TEC FGrR BKF"},          {2, "TEC FGrB BLF"},
    {3, "TEC FGrI EKW"},          {4, "TEC ASF"},
    {5, "FireFighters DeKon-P"},  {6, "FireFighters DLK"},
    {7, "FireFigthers RW"},       {8, "FireFighters TLF"},
    {9, "FireFighters LF"},       {10, "FireFighters FLB"},
    {11, "FireFighters LPF"},     {12, "FireFighters FMB"},
    {13, "FireFighters TFMB"},    {14, "Police SW"},
    {15, "Police MTW"},           {16, "Police PHC"},
    {17, "Police StW"},           {18, "Police WaW"},
    {20, "Ambulance ITW"},        {21, "Ambulance NEF"},
    {22, "Ambulance RHC"},        {23, "Ambulance RHF"},
    {24, "Ambulance RTW"},        {100, "TEC FGrR RL"},
    {101, "TEC FGrR TRL"},        {102, "TEC FGrT BH"},
    {200, "FireFighters GTF"},    {201, "FireFigthers LFKF"},
    {300, "Police GTW"},          {301, "Police SEKHC"},
    {302, "Police SEKDF"},        {303, "Police SEKD"},
    {400, "Ambulance Transevac"}, {410, "FireFighters FWDF"},
    {411, "FireFighters FWD"},
};

} // namespace

const char* GetVehicleTypeName(int32_t type)
{
    for (const TypeName& entry : kNames)
        if (entry.type == type)
            return entry.name;
    return "All Squad Vehicles";
}
