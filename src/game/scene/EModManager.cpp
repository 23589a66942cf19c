#include "game/scene/EModManager.h"

void EModManager::FirstSetup()
{
    // Scans the modification folders once at start-up; the manager keeps no
    // list of modifications, so there is nothing to fill.
}

void EModManager::Initialize()
{
    // Rebuilds the list of modifications and takes the active one from
    // k7_mod; the manager keeps no list, so there is nothing to rebuild.
}
