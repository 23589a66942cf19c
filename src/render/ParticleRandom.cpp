/*
 * Holds the one particle generator, built on the first call.
 */
#include "render/ParticleRandom.h"

BLRand15& ParticleRandom()
{
    static BLRand15 generator;
    return generator;
}
