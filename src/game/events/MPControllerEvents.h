#pragma once
// The game controller's own events toward the clients: the game speed that
// the host set, and the end of a particle effect that the clients mirror.
// Payloads: one float; one int32 (the effect's network id).

#include "game/events/MPEvent.h"
#include "game/events/MPEventIds.h"

class MPChangeSpeedEvent : public MPEvent
{
public:
    explicit MPChangeSpeedEvent(float speed = 1.0f) : MPEvent(kMPChangeSpeedEvent), mSpeed(speed) {}
    const char* GetName() const override { return "MPChangeSpeedEvent"; }
    // Ignored in game type 10. Below 0.01 the pause menu opens unless the
    // game is paused already; from 0.01 on it closes when the game is
    // paused. Then the speed setting takes the value.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    float GetSpeed() const { return mSpeed; }

private:
    float mSpeed;
};

class MPRemoveParticleEffectEvent : public MPEvent
{
public:
    explicit MPRemoveParticleEffectEvent(int32_t effectId = 0)
        : MPEvent(kMPRemoveParticleEffectEvent), mEffectId(effectId)
    {
    }
    const char* GetName() const override { return "MPRemoveParticleEffectEvent"; }
    // The particle manager's effect with that id, when there is one, is
    // destroyed.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    int32_t GetEffectId() const { return mEffectId; }

private:
    int32_t mEffectId;
};
