#include "game/commands/WeaponCommands.h"

#include "game/commands/ECommandSet.h"

ECommandAim::ECommandAim() : ECommand(FindCommandSettings("Aim")) {}

ECommandAimedShot::ECommandAimedShot() : ECommand(FindCommandSettings("AimedShot")) {}

ECommandAimEnd::ECommandAimEnd() : ECommand(FindCommandSettings("AimEnd")) {}

ECommandDrawWeapon::ECommandDrawWeapon() : ECommand(FindCommandSettings("DrawWeapon")) {}

ECommandHolsterWeapon::ECommandHolsterWeapon() : ECommand(FindCommandSettings("HolsterWeapon")) {}

ECommandShoot::ECommandShoot() : ECommand(FindCommandSettings("Shoot")) {}

ECommandThrow::ECommandThrow() : ECommand(FindCommandSettings("Throw")) {}

ECommandTutThrow::ECommandTutThrow() : ECommand(FindCommandSettings("TutThrow")) {}
