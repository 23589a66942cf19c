#include "game/freeplay/EAwards.h"

#include <new>

EAwards* EAwards::sInstance = nullptr;
bool EAwards::sDestroyed = false;

EAwards* EAwards::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) EAwards();
        sDestroyed = false;
    }
    return sInstance;
}

void EAwards::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void EAwards::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

bool EAwards::Load()
{
    return true;
}
