#pragma once
// An ambient polygon: an outline that plays an ambient sound.

#include "game/world/EActor.h"

class EAmbientPolygon : public EActor
{
public:
    EAmbientPolygon() : EActor(kActorAmbientPolygon) {}
};
