#include "game/scene/UserVehicleTextureTable.h"

void UserVehicleTextureTable::Clear()
{
    // Empties the table of generated textures; no texture is ever generated.
}
