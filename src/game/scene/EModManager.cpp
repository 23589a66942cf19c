#include "game/scene/EModManager.h"

#include <new>

EModManager* EModManager::sInstance = nullptr;
bool EModManager::sDestroyed = false;

EModManager* EModManager::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) EModManager();
        sDestroyed = false;
    }
    return sInstance;
}

void EModManager::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void EModManager::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

void EModManager::FirstSetup()
{
    // the folder scan comes with the modification list
}

void EModManager::Initialize()
{
    // the active modification is read from k7_mod when the list exists
}
