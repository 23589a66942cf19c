#pragma once
// ParticleRandom: the particle system's own 15-bit generator. Particles are a
// look, not game state: their draws never take numbers from the game's
// shared sequence (BLRand), which saves, replays and network peers rely on,
// so an effect of any size or birth rate leaves the game's draws alone.
//
// The formula and the ranges are those of the shared generator (x = x *
// 214013 + 2531011, result (x >> 16) & 0x7FFF, the state starting at 1), so a
// particle's randomised quantities read as rand() / 32767 and rand() /
// 16383.5 - 1 and are drawn in the same fixed order.

#include <cstdint>

int ParticleRand();
void ParticleSRand(uint32_t seed);

// One draw as a fraction from 0 to 1.
inline float ParticleRand01()
{
    return static_cast<float>(ParticleRand()) / 32767.0f;
}

// One draw as a fraction from -1 to 1.
inline float ParticleRand11()
{
    return static_cast<float>(ParticleRand()) / 16383.5f - 1.0f;
}
