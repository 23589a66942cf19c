#pragma once
// A force field: pushes physical objects within its reach.

#include "game/world/EActor.h"

class EForceField : public EActor
{
public:
    EForceField() : EActor(kActorForceField) {}
};
