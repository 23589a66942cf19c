#include "render/BitmapManager.h"

#include <new>

BitmapManager* BitmapManager::sInstance = nullptr;
bool BitmapManager::sDestroyed = false;

BitmapManager* BitmapManager::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) BitmapManager();
        sDestroyed = false;
    }
    return sInstance;
}

void BitmapManager::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void BitmapManager::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

void BitmapManager::DrawAll()
{
    // no bitmap exists yet
}
