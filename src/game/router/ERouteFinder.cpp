#include "game/router/ERouteFinder.h"

#include <new>

ERouteFinder* ERouteFinder::sInstance = nullptr;
bool ERouteFinder::sDestroyed = false;

ERouteFinder* ERouteFinder::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) ERouteFinder();
        sDestroyed = false;
    }
    return sInstance;
}

void ERouteFinder::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void ERouteFinder::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

void ERouteFinder::Update()
{
    ++mUpdates;
}
