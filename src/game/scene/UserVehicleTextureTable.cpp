#include "game/scene/UserVehicleTextureTable.h"

void UserVehicleTextureTable::Clear()
{
    // nothing is generated yet
}
