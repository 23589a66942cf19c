/*
 * Creates and deletes the one registry; Destroy leaves sDestroyed set so that DestroyAtExit does
 * nothing after it, and Create clears the flag for a new round.
 */
#include "game/map/SpawnPointRegistry.h"

#include <new>

SpawnPointRegistry* SpawnPointRegistry::sInstance = nullptr;
bool SpawnPointRegistry::sDestroyed = false;

SpawnPointRegistry* SpawnPointRegistry::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) SpawnPointRegistry();
        sDestroyed = false;
    }
    return sInstance;
}

void SpawnPointRegistry::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void SpawnPointRegistry::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}
