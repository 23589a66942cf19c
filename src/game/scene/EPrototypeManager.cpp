#include "game/scene/EPrototypeManager.h"

#include "ge_baselib/BLConsole.h"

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

EPrototype* EPrototypeManager::GetPrototype(const BLWString& path)
{
    EPrototype* prototype = mResolver ? mResolver(path) : nullptr;
    if (prototype == nullptr)
        ConsolePrintf("?Prototype not found: %S", path.GetText() != nullptr ? path.GetText() : u"");
    return prototype;
}
