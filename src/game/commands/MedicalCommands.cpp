#include "game/commands/MedicalCommands.h"

#include "game/commands/ECommandSet.h"

ECommandCheckVictim::ECommandCheckVictim() : ECommand(FindCommandSettings("CheckVictim")) {}

ECommandEvacuate::ECommandEvacuate() : ECommand(FindCommandSettings("Evacuate")) {}

ECommandEvacuatePerson::ECommandEvacuatePerson() : ECommand(FindCommandSettings("EvacuatePerson")) {}

ECommandHeal::ECommandHeal() : ECommand(FindCommandSettings("Heal")) {}

ECommandUnfastenPerson::ECommandUnfastenPerson() : ECommand(FindCommandSettings("UnfastenPerson")) {}
