#include "game/freeplay/EAchievements.h"

bool EAchievements::Load()
{
    return true;
}

void EAchievements::Shutdown()
{
    // nothing is held yet
}
