#include "render/ParticleManager.h"

#include <new>

ParticleManager* ParticleManager::sInstance = nullptr;
bool ParticleManager::sDestroyed = false;

ParticleManager* ParticleManager::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) ParticleManager();
        sDestroyed = false;
    }
    return sInstance;
}

void ParticleManager::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void ParticleManager::DestroyAtExit()
{
    if (!sDestroyed)
        Destroy();
}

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
