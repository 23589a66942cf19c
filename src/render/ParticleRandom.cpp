#include "render/ParticleRandom.h"

namespace
{

uint32_t g_particleRandState = 1;

} // namespace

int ParticleRand()
{
    g_particleRandState = g_particleRandState * 214013u + 2531011u;
    return static_cast<int>((g_particleRandState >> 16) & 0x7FFFu);
}

void ParticleSRand(uint32_t seed)
{
    g_particleRandState = seed;
}
