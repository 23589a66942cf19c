#include "game/router/ERouteFinder.h"

void ERouteFinder::Update()
{
    ++mUpdates;
}
