#include "game/commands/FirefightingCommands.h"

#include "game/commands/ECommandSet.h"

ECommandAttachFireHose::ECommandAttachFireHose() : ECommand(FindCommandSettings("AttachFireHose")) {}

ECommandCool::ECommandCool() : ECommand(FindCommandSettings("Cool")) {}

ECommandExtinguish::ECommandExtinguish() : ECommand(FindCommandSettings("Extinguish")) {}

ECommandStopUseCannon::ECommandStopUseCannon() : ECommand(FindCommandSettings("StopUseCannon")) {}

ECommandWaterOff::ECommandWaterOff() : ECommand(FindCommandSettings("WaterOff")) {}

ECommandWaterOn::ECommandWaterOn() : ECommand(FindCommandSettings("WaterOn")) {}
