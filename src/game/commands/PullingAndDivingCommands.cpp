#include "game/commands/PullingAndDivingCommands.h"

#include "game/commands/ECommandSet.h"

ECommandDive::ECommandDive() : ECommand(FindCommandSettings("Dive")) {}

ECommandPull::ECommandPull() : ECommand(FindCommandSettings("Pull")) {}

ECommandStopPull::ECommandStopPull() : ECommand(FindCommandSettings("StopPull")) {}
