/*
 * Queues a particle effect for the clients while this game is serving.
 */
#include "game/actions/EAction.h"
#include "game/controller/Game.h"
#include "game/events/MPEffectEvents.h"
#include "render/ParticleManager.h"

void EAction::BroadcastParticleEffect(ParticleEffect* effect)
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (effect == nullptr || game == nullptr || !game->IsServing())
        return;
    // Clients need an id to refer to the effect; one already above 0 is kept.
    if (effect->GetNetworkId() <= 0)
    {
        ParticleManager* particles = ParticleManager::GetInstance();
        if (particles == nullptr)
            return;
        effect->SetNetworkId(particles->NextId());
    }
    game->QueueEventToClients(new MPRunParticleEffectEvent(*effect));
}
