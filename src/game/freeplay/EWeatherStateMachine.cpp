#include "game/freeplay/EWeatherStateMachine.h"

#include <new>

EWeatherStateMachine* EWeatherStateMachine::sInstance = nullptr;
bool EWeatherStateMachine::sDestroyed = false;

EWeatherStateMachine* EWeatherStateMachine::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) EWeatherStateMachine();
        sDestroyed = false;
    }
    return sInstance;
}

void EWeatherStateMachine::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void EWeatherStateMachine::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}
