#include "game/freeplay/EAchievements.h"

bool EAchievements::Load()
{
    // Reads the player's achievements; the table keeps none, so nothing is
    // read and the load succeeds.
    return true;
}

void EAchievements::Shutdown()
{
    // The table's own tear-down before it is deleted; it holds nothing.
}
