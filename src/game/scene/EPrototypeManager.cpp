#include "game/scene/EPrototypeManager.h"

void EPrototypeManager::ScanFolders()
{
    // the folder index comes with the prototype readers
}

void EPrototypeManager::PrecacheList(const char16_t* path)
{
    (void)path;
}

int32_t EPrototypeManager::GetDirectoryCount(int32_t type) const
{
    (void)type;
    return 0;
}
