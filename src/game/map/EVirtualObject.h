#pragma once
// A virtual object: an invisible area with a terrain type for the route
// finder (water, blocked ground, traffic areas ...).

#include "game/world/EActor.h"

class EVirtualObject : public EActor
{
public:
    EVirtualObject() : EActor(kActorVirtualObject) {}
};
