#include "game/commands/MovementCommands.h"

#include "game/commands/ECommandSet.h"

ECommandFollow::ECommandFollow() : ECommand(FindCommandSettings("Follow")) {}

ECommandGoHome::ECommandGoHome() : ECommand(FindCommandSettings("GoHome")) {}

ECommandGoHomeButton::ECommandGoHomeButton() : ECommand(FindCommandSettings("GoHomeButton")) {}

ECommandMoveTo::ECommandMoveTo() : ECommand(FindCommandSettings("MoveTo")) {}

ECommandStop::ECommandStop() : ECommand(FindCommandSettings("Stop")) {}

ECommandMoveToFieldFire::ECommandMoveToFieldFire() : ECommand(FindCommandSettings("MoveToFieldFire")) {}

ECommandMoveToFieldSmoke::ECommandMoveToFieldSmoke() : ECommand(FindCommandSettings("MoveToFieldSmoke")) {}

ECommandMoveToFieldDummy::ECommandMoveToFieldDummy() : ECommand(FindCommandSettings("MoveToFieldDummy")) {}

ECommandMoveToFieldHouse::ECommandMoveToFieldHouse() : ECommand(FindCommandSettings("MoveToFieldHouse")) {}
