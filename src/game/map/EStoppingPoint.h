#pragma once
// A stopping point: where vehicles on a path stop.

#include "game/world/EActor.h"

class EStoppingPoint : public EActor
{
public:
    EStoppingPoint() : EActor(kActorStoppingPoint) {}
};
