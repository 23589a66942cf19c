#pragma once
// A spawn point: where civilians and vehicles come into the map.

#include "game/world/EActor.h"

class ESpawnPoint : public EActor
{
public:
    ESpawnPoint() : EActor(kActorSpawnPoint) {}

    // The spawn point's step of every simulation tick; nothing until the
    // spawning itself is built.
    virtual void Update() {}
};
