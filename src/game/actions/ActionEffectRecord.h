#pragma once
// The effect block of an action's saved state: a flag whether the action
// holds a particle effect and, when it does, the effect's own state. Main
// thread only.

class EArchive;
class ParticleEffect;

namespace actioneffect
{

// The flag, then the effect's state when there is one.
void Write(EArchive* archive, ParticleEffect* effect);
// Reads the block: with the flag set a new effect of the name is made and
// reads its state (without a particle manager the state is read past and no
// effect made). False for a cut-short or damaged block; no effect is left
// made then. out gets the effect or null.
bool Read(EArchive* archive, const char* name, ParticleEffect*& out);
// Destroys the effect when the particle manager still holds it; null
// afterwards.
void Destroy(ParticleEffect*& effect);

} // namespace actioneffect
