#include "game/freeplay/EAwards.h"

bool EAwards::Load()
{
    // Reads the awards won; the table keeps none, so nothing is read and the
    // load succeeds.
    return true;
}
