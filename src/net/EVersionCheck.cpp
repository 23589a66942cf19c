#include "net/EVersionCheck.h"

#include <new>

EVersionCheck* EVersionCheck::sInstance = nullptr;
bool EVersionCheck::sDestroyed = false;

EVersionCheck* EVersionCheck::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) EVersionCheck();
        sDestroyed = false;
    }
    return sInstance;
}

void EVersionCheck::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void EVersionCheck::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}
