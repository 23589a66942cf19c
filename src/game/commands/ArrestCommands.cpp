#include "game/commands/ArrestCommands.h"

#include "game/commands/ECommandSet.h"

ECommandArrest::ECommandArrest() : ECommand(FindCommandSettings("Arrest")) {}

ECommandDriveAwayPerson::ECommandDriveAwayPerson() : ECommand(FindCommandSettings("DriveAwayPerson")) {}

ECommandLeadAway::ECommandLeadAway() : ECommand(FindCommandSettings("LeadAway")) {}

ECommandReleaseArrested::ECommandReleaseArrested() : ECommand(FindCommandSettings("ReleaseArrested")) {}

ECommandCatchPerson::ECommandCatchPerson() : ECommand(FindCommandSettings("CatchPerson")) {}

ECommandUncatchPerson::ECommandUncatchPerson() : ECommand(FindCommandSettings("UncatchPerson")) {}
