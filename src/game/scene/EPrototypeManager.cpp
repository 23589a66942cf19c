#include "game/scene/EPrototypeManager.h"

void EPrototypeManager::ScanFolders()
{
    // Indexes the prototype folders by category; no prototype file is read,
    // so the index stays empty.
}

void EPrototypeManager::PrecacheList(const char16_t* path)
{
    // Loads every prototype the list names ahead of its first use; no
    // prototype file is read, so nothing is loaded.
    (void)path;
}

int32_t EPrototypeManager::GetDirectoryCount(int32_t type) const
{
    (void)type;
    return 0;
}
