#include "game/commands/ECommandManager.h"

#include <new>

ECommandManager* ECommandManager::sInstance = nullptr;
bool ECommandManager::sDestroyed = false;

ECommandManager* ECommandManager::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) ECommandManager();
        sDestroyed = false;
    }
    return sInstance;
}

void ECommandManager::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void ECommandManager::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

void ECommandManager::CreateCommands()
{
    mCreated = true;
}
