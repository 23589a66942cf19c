// The route finder's street searches and its settings.

#include "game/router/ERouteFinder.h"

bool ERouteFinder::IsDebugDrawOn()
{
    return false;
}
