// The fire-fighting boat: its effects play while it lies still.

#include "game/vehicles/EVFFireBoat.h"

#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

EVFFireBoat::EVFFireBoat(EVehicle* vehicle, int32_t type) : EVehicleFunction(vehicle, type) {}

EVFFireBoat::~EVFFireBoat() = default;

bool EVFFireBoat::SerializeTo(EArchive* archive)
{
    // The result is the archive's write count turned into a bool, so a null archive and a failed
    // write both report false.
    return archive != nullptr && archive->WriteBool(mReserved) > 0;
}

bool EVFFireBoat::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    saverecord::Reader read(archive);
    // Reading into a local keeps mReserved unchanged when the record is cut short.
    bool reserved = false;
    read.Bool(reserved);
    if (!read.Ok())
        return false;
    mReserved = reserved;
    return true;
}

bool EVFFireBoat::Update()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0 || mEffects.empty())
        return false;
    const ParticleManager* particles = ParticleManager::GetInstance();
    // A kinematic vehicle counts as still whatever its physics state says.
    const bool still = mVehicle->mKinematic || mVehicle->IsPhysicsSettled();
    for (ParticleEffect* effect : mEffects)
    {
        // The list holds plain pointers, so the manager is asked first; an effect it has dropped
        // must not be called.
        if (particles == nullptr || !particles->IsLive(effect))
            continue;
        if (still)
        {
            // Only a paused effect is restarted. Without this test each update at rest would set
            // the effect back to its beginning.
            if (effect->IsPaused())
            {
                effect->Resume();
                effect->Restart();
            }
        }
        else if (!effect->IsPaused())
            effect->Pause();
    }
    return true;
}

void EVFFireBoat::OnDestroyed()
{
    // With the list empty, Update returns false from here on.
    mEffects.clear();
    if (mVehicle != nullptr)
        mVehicle->EnablePhysics();
    mParts.clear();
}

void EVFFireBoat::CollectEffects()
{
    if (mVehicle == nullptr)
        return;
    for (auto& [id, child] : mVehicle->GetChildModels())
    {
        (void)id;
        // The cast is tried only for children flagged as emitters; others give null and are
        // skipped.
        const Emitter* emitter = child.mEmitter ? AsEmitter(child.mEntity) : nullptr;
        if (ParticleEffect* effect = emitter != nullptr ? emitter->GetParticleEffect() : nullptr)
            mEffects.push_back(effect);
    }
}
