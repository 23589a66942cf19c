#pragma once
// An ambient polygon: an outline that plays an ambient sound.

#include "game/map/EPolygon.h"
#include "game/world/EActor.h"

class EAmbientPolygon : public EActor
{
public:
    EAmbientPolygon() : EActor(kActorAmbientPolygon) {}

    EPolygon& GetPolygon() { return mPolygon; }
    const EPolygon& GetPolygon() const { return mPolygon; }

private:
    EPolygon mPolygon;
};
