/*
 * Applies the host's game speed and removes mirrored particle effects. A speed change also brings
 * the pause menu in line with the new speed, through hooks that may be empty, before the speed
 * setting is written. A removal finds its effect by network id and ignores an id it cannot find.
 */
#include "game/events/MPControllerEvents.h"

#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/ParticleManager.h"

void MPChangeSpeedEvent::Execute()
{
    // no game runs backwards
    if (mSpeed < 0.0f)
        return;
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr)
    {
        // This return also skips the speed setting below, not just the menu.
        if (game->GetGameType() == 10)
            return;
        GameHooks& hooks = GetGameHooks();
        // A speed of 0.005 counts as a pause and 0.01 as running. The paused state is asked first,
        // so a repeated event does not open or close the menu twice.
        if (mSpeed < 0.01f)
        {
            if (!game->IsPaused() && hooks.openPauseMenu)
                hooks.openPauseMenu();
        }
        else if (game->IsPaused() && hooks.closePauseMenu)
        {
            hooks.closePauseMenu();
        }
    }
    // Reached without a game too, in which case just the setting changes.
    k7_gamespeed.SetFloat(mSpeed);
}

bool MPChangeSpeedEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteFloat(mSpeed) > 0;
}

bool MPChangeSpeedEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadFloat(&mSpeed) > 0;
}

void MPRemoveParticleEffectEvent::Execute()
{
    ParticleManager* particles = ParticleManager::GetInstance();
    if (particles == nullptr)
        return;
    if (ParticleEffect* effect = particles->FindEffectByNetworkId(mEffectId))
        particles->DestroyEffect(effect);
}

bool MPRemoveParticleEffectEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteInt(mEffectId) > 0;
}

bool MPRemoveParticleEffectEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mEffectId) > 0;
}
