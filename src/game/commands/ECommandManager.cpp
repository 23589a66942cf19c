#include "game/commands/ECommandManager.h"

void ECommandManager::CreateCommands()
{
    mCreated = true;
}
