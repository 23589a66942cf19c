#include "game/scene/EModManager.h"

void EModManager::FirstSetup()
{
    // the folder scan comes with the modification list
}

void EModManager::Initialize()
{
    // the active modification is read from k7_mod when the list exists
}
