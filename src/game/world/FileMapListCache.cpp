#include "game/world/FileMapListCache.h"

#include <new>

FileMapListCache* FileMapListCache::sInstance = nullptr;
bool FileMapListCache::sDestroyed = false;

FileMapListCache* FileMapListCache::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) FileMapListCache();
        sDestroyed = false;
    }
    return sInstance;
}

void FileMapListCache::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void FileMapListCache::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

void FileMapListCache::Startup()
{
    // the lists are read when a menu asks for them
}
