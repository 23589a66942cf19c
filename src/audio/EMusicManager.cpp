#include "audio/EMusicManager.h"

#include <new>

EMusicManager* EMusicManager::sInstance = nullptr;
bool EMusicManager::sDestroyed = false;

EMusicManager* EMusicManager::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) EMusicManager();
        sDestroyed = false;
    }
    return sInstance;
}

void EMusicManager::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void EMusicManager::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

bool EMusicManager::Update()
{
    return true;
}
