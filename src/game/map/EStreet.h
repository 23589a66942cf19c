#pragma once
// A street: the route finder's road network between its points.

#include "game/world/EActor.h"

class EStreet : public EActor
{
public:
    EStreet() : EActor(kActorStreet) {}
};
