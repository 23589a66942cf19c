#pragma once
// A spawn point: where civilians and vehicles come into the map.

#include "game/world/EActor.h"

class ESpawnPoint : public EActor
{
public:
    ESpawnPoint() : EActor(kActorSpawnPoint) {}
};
