#include "game/commands/PlacementCommands.h"

#include "game/commands/ECommandSet.h"

ECommandHalt::ECommandHalt() : ECommand(FindCommandSettings("Halt")) {}

ECommandUseChainSaw::ECommandUseChainSaw() : ECommand(FindCommandSettings("UseChainSaw")) {}

ECommandUseJumppad::ECommandUseJumppad() : ECommand(FindCommandSettings("UseJumppad")) {}

ECommandUseRoadBlock::ECommandUseRoadBlock() : ECommand(FindCommandSettings("UseRoadBlock")) {}

ECommandUseShears::ECommandUseShears() : ECommand(FindCommandSettings("UseShears")) {}

ECommandPickUseRoadblockPosition::ECommandPickUseRoadblockPosition()
    : ECommand(FindCommandSettings("PickUseRoadblockPosition"))
{
}

ECommandPickHaltPosition::ECommandPickHaltPosition() : ECommand(FindCommandSettings("PickHaltPosition")) {}
