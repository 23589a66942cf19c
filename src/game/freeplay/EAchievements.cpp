#include "game/freeplay/EAchievements.h"

#include <new>

EAchievements* EAchievements::sInstance = nullptr;
bool EAchievements::sDestroyed = false;

EAchievements* EAchievements::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) EAchievements();
        sDestroyed = false;
    }
    return sInstance;
}

void EAchievements::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void EAchievements::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

bool EAchievements::Load()
{
    return true;
}

void EAchievements::Shutdown()
{
    // nothing is held yet
}
