/*
 * Remembers the path given to Load, turning null into an empty string.
 */
#include "game/scene/ETerrainTypeTable.h"

bool ETerrainTypeTable::Load(const char* path)
{
    mPath = path != nullptr ? path : "";
    return true;
}
