#pragma once
// A waiting point: where persons wait or gather.

#include "game/world/EActor.h"

class EWaitingPoint : public EActor
{
public:
    EWaitingPoint() : EActor(kActorWaitingPoint) {}
};
