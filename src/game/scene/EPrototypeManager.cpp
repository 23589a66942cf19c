#include "game/scene/EPrototypeManager.h"

#include <new>

EPrototypeManager* EPrototypeManager::sInstance = nullptr;
bool EPrototypeManager::sDestroyed = false;

EPrototypeManager* EPrototypeManager::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) EPrototypeManager();
        sDestroyed = false;
    }
    return sInstance;
}

void EPrototypeManager::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void EPrototypeManager::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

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
