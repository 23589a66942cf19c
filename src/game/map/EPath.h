#pragma once
// A path: a line of points that objects follow on their own.

#include "game/world/EActor.h"

class EPath : public EActor
{
public:
    EPath() : EActor(kActorPath) {}
};
