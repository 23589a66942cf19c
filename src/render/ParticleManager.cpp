#include "render/ParticleManager.h"

int32_t ParticleManager::DetailForEffectDetail(int32_t effectDetail)
{
    if (effectDetail == 3)
        return 2;
    if (effectDetail == 4 || effectDetail == 5)
        return 4;
    return 1;
}

void ParticleManager::Update(float /*timeStep*/)
{
    ++mUpdates;
}

void ParticleManager::PostUpdate()
{
    // no effect is running yet
}

void ParticleManager::DestroyAll()
{
    // no effect is running yet
}
