#pragma once
// A decal: a texture laid onto the ground.

#include "game/world/EActor.h"

class EDecal : public EActor
{
public:
    EDecal() : EActor(kActorDecal) {}
};
