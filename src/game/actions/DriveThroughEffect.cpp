/*
 * Keeps a caller's particle effect in line with the drive-through area near a point. The collected
 * areas are asked in turn for an effect name, and the first name found decides whether the effect
 * is reused or replaced. The effect and its name live with the caller, who must pass the same pair
 * in again on the next call.
 */
#include "game/actions/DriveThroughEffect.h"

#include "game/actions/EActionFindPath.h"
#include "game/world/EActorTypes.h"
#include "game/world/SceneGrid.h"
#include "render/ParticleManager.h"

namespace drivethrough
{

void Update(EAction& action, SceneGrid& grid, ParticleEffect*& effect, BLString& effectName,
            const kit::Vector& point, bool resumePaused)
{
    if (!grid.CollectActorsNearPoint(point.x, point.y, point.z, kRadius, kActorVirtualObject))
        return;

    BLString name;
    const EActionFindPath::FollowHooks& hooks = EActionFindPath::GetFollowHooks();
    if (hooks.driveThroughEffect)
    {
        for (EActor* area : grid.GetResults())
        {
            name = hooks.driveThroughEffect(area);
            if (!name.IsEmpty())
                break;
        }
    }

    if (name.IsEmpty())
    {
        if (effect != nullptr)
            effect->Stop();
        return;
    }
    if (effect != nullptr && effectName == name)
    {
        if (resumePaused && effect->IsPaused())
            effect->Resume();
        if (effect->IsStopped())
            effect->Restart();
        effect->SetPosition(point);
        return;
    }
    ParticleManager* particles = ParticleManager::GetInstance();
    if (particles == nullptr)
        return;
    if (effect != nullptr)
        particles->DestroyEffect(effect);
    // CreateEffect may answer null. The name is stored all the same, and the next call tries again
    // because reuse also needs an effect.
    effect = particles->CreateEffect(name.GetText());
    effectName = name;
    if (effect != nullptr)
    {
        // Set first, so the effect is already at the point when it is broadcast.
        effect->SetPosition(point);
        action.BroadcastParticleEffect(effect);
    }
}

} // namespace drivethrough
