#pragma once
// A force volume: a force field bounded by an outline.

#include "game/world/EActor.h"

class EForceVolume : public EActor
{
public:
    EForceVolume() : EActor(kActorForceVolume) {}
};
