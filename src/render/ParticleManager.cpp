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
    // Hands the layers drawn this frame to their renderers; no effect runs.
}

void ParticleManager::DestroyAll()
{
    // Destroys every running effect and template; the manager holds none.
}
