#pragma once
// EActionEmitParticles: shows a particle effect at the owner for a time.
// Each step adds the tick's seconds to the time elapsed, creates the effect
// by name when there is none yet (the first step, and the first after
// loading, since the effect itself is not saved), moves it to the owner
// and mirrors it to the clients of a served game. Done once the elapsed
// time exceeds the duration; a duration of 0 or less shows the effect for
// exactly one step. The effect lives until the action is destroyed (Stop
// does not end it). An effect that the particle manager has meanwhile
// removed (all effects go when a map is left) counts as none. Never
// refuses. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "ge_baselib/BLString.h"

#include <cstdint>

class EArchive;
class ParticleEffect;

class EActionEmitParticles : public EAction
{
    VX_ACTION_CLASS("EActionEmitParticles")

    EActionEmitParticles() = default;
    // Destroys the effect.
    ~EActionEmitParticles() override;

    using EAction::Init;
    bool Init(EGenericObject* owner, const BLString& effectName, float duration);
    int32_t Update() override;
    // The common part, then effect name, duration and elapsed time.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    const BLString& GetEffectName() const { return mEffectName; }
    float GetDuration() const { return mDuration; }
    float GetElapsed() const { return mElapsed; }
    // The running effect; null before the first step.
    ParticleEffect* GetEffect() const { return mEffect; }

private:
    // Forgets an effect the manager no longer runs.
    void DropLostEffect();

    // saved
    BLString mEffectName;
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
    // not saved; owned through the particle manager
    ParticleEffect* mEffect = nullptr;
};
