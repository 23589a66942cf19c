#include "gui/hud/SupervisorPlayer.h"

#include <new>

SupervisorPlayer* SupervisorPlayer::sInstance = nullptr;
bool SupervisorPlayer::sDestroyed = false;

SupervisorPlayer* SupervisorPlayer::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) SupervisorPlayer();
        sDestroyed = false;
    }
    return sInstance;
}

void SupervisorPlayer::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void SupervisorPlayer::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

void SupervisorPlayer::Update()
{
    // nothing is queued
}
