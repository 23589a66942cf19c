#pragma once
// Free-standing particle effects that actions start: the server mirrors each
// one to its clients under a network id that both sides share, so that the
// end of the effect (MPRemoveParticleEffectEvent) finds the client's copy.
//
// MPRunParticleEffectEvent (79)
//   int32         effect id (the network id, -1 none)
//   table string  effect name
//   vector        position x, y, z
//   float4        orientation as a quaternion x, y, z, w

#include "game/events/MPEvent.h"
#include "game/events/MPEventIds.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class ParticleEffect;

class MPRunParticleEffectEvent : public MPEvent
{
public:
    MPRunParticleEffectEvent() : MPEvent(kMPRunParticleEffectEvent) {}
    // The effect's network id, name and placement.
    explicit MPRunParticleEffectEvent(const ParticleEffect& effect);
    const char* GetName() const override { return "MPRunParticleEffectEvent"; }
    // The client's effect of that id is placed and restarted; without one a
    // new effect of the name is made under the id and placed. Nothing
    // happens without a particle manager or when the name makes no effect.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mEffectId = -1;
    BLString mEffectName;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Quaternion mOrientation;
};
