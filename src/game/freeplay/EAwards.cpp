#include "game/freeplay/EAwards.h"

bool EAwards::Load()
{
    return true;
}
