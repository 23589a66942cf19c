#include "game/commands/ObjectHandlingCommands.h"

#include "game/commands/ECommandSet.h"

ECommandDrop::ECommandDrop() : ECommand(FindCommandSettings("Drop")) {}

ECommandPickUp::ECommandPickUp() : ECommand(FindCommandSettings("PickUp")) {}

ECommandPlanate::ECommandPlanate() : ECommand(FindCommandSettings("Planate")) {}

ECommandRemoveEquipment::ECommandRemoveEquipment() : ECommand(FindCommandSettings("RemoveEquipment")) {}

ECommandRepair::ECommandRepair() : ECommand(FindCommandSettings("Repair")) {}

ECommandUse::ECommandUse() : ECommand(FindCommandSettings("Use")) {}
