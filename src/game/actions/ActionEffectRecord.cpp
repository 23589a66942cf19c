/*
 * Saves and restores an optional particle effect as a flag followed by the effect's state, and
 * releases it through the particle manager.
 */
#include "game/actions/ActionEffectRecord.h"

#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"
#include "render/ParticleManager.h"

namespace actioneffect
{

void Write(EArchive* archive, ParticleEffect* effect)
{
    archive->WriteBool(effect != nullptr);
    if (effect != nullptr)
        archive->WriteParticleEffect(effect);
}

bool Read(EArchive* archive, const char* name, ParticleEffect*& out)
{
    out = nullptr;
    bool has = false;
    if (!maprecord::ReadBool(archive, has))
        return false;
    if (!has)
        return true;
    ParticleManager* particles = ParticleManager::GetInstance();
    ParticleEffect* effect = particles != nullptr ? particles->CreateEffect(name) : nullptr;
    if (effect == nullptr)
    {
        // The state is still read, into a throwaway effect, so that the archive moves on to the
        // value behind it; out stays null even when the answer is true.
        ParticleEffect scratch(name);
        return archive->ReadParticleEffect(&scratch) > 0;
    }
    if (archive->ReadParticleEffect(effect) <= 0)
    {
        // An effect whose state could not be read goes back to the manager, and out is still null.
        particles->DestroyEffect(effect);
        return false;
    }
    out = effect;
    return true;
}

void Destroy(ParticleEffect*& effect)
{
    ParticleManager* particles = ParticleManager::GetInstance();
    if (effect != nullptr && particles != nullptr && particles->IsLive(effect))
        particles->DestroyEffect(effect);
    effect = nullptr;
}

} // namespace actioneffect
