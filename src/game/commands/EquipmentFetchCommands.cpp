#include "game/commands/EquipmentFetchCommands.h"

#include "game/commands/ECommandSet.h"

ECommandGetChainsaw::ECommandGetChainsaw() : ECommand(FindCommandSettings("GetChainsaw")) {}

ECommandGetExtinguisher::ECommandGetExtinguisher() : ECommand(FindCommandSettings("GetExtinguisher")) {}

ECommandGetFirehose::ECommandGetFirehose() : ECommand(FindCommandSettings("GetFirehose")) {}

ECommandGetFlashgrenade::ECommandGetFlashgrenade() : ECommand(FindCommandSettings("GetFlashgrenade")) {}

ECommandGetJumppad::ECommandGetJumppad() : ECommand(FindCommandSettings("GetJumppad")) {}

ECommandGetRoadBlock::ECommandGetRoadBlock() : ECommand(FindCommandSettings("GetRoadBlock")) {}

ECommandGetShears::ECommandGetShears() : ECommand(FindCommandSettings("GetShears")) {}

ECommandGetGloves::ECommandGetGloves() : ECommand(FindCommandSettings("GetGloves")) {}

ECommandGetHandcuffs::ECommandGetHandcuffs() : ECommand(FindCommandSettings("GetHandcuffs")) {}

ECommandGetBarrierTape::ECommandGetBarrierTape() : ECommand(FindCommandSettings("GetBarrierTape")) {}

ECommandGetMegaphone::ECommandGetMegaphone() : ECommand(FindCommandSettings("GetMegaphone")) {}

ECommandGetRedirectSign::ECommandGetRedirectSign() : ECommand(FindCommandSettings("GetRedirectSign")) {}
