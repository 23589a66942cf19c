#include "game/world/Conditions.h"

#include <new>

Conditions* Conditions::sInstance = nullptr;
bool Conditions::sDestroyed = false;

Conditions* Conditions::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) Conditions();
        sDestroyed = false;
    }
    return sInstance;
}

void Conditions::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void Conditions::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}
