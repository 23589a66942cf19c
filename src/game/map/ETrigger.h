#pragma once
// A trigger: an area that tells the mission when objects enter it.

#include "game/world/EActor.h"

class ETrigger : public EActor
{
public:
    ETrigger() : EActor(kActorTrigger) {}
};
