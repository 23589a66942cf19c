#pragma once
// ParticleRandom: the particle system's own 15-bit sequence. Particles are a
// look, not game state: their draws never take numbers from the game's
// shared sequence (BLRand), which saves, replays and network peers rely on,
// so an effect of any size or birth rate leaves the game's draws alone.
//
// The generator is the shared one's (BLRand15, its state starting at 1) with
// a state of its own, so a particle's randomised quantities read as
// rand() / 32767 and rand() / 16383.5 - 1 and are drawn in the same fixed
// order.

#include "ge_baselib/BLRandom.h"

#include <cstdint>

// The generator the particle system owns.
BLRand15& ParticleRandom();

inline int ParticleRand()
{
    return ParticleRandom().Next();
}

inline void ParticleSRand(uint32_t seed)
{
    ParticleRandom().Seed(seed);
}

// One draw as a fraction from 0 to 1.
inline float ParticleRand01()
{
    return ParticleRandom().Next01();
}

// One draw as a fraction from -1 to 1.
inline float ParticleRand11()
{
    return ParticleRandom().Next11();
}
