#include "game/commands/VehicleFunctionCommands.h"

#include "game/commands/ECommandSet.h"

ECommandDeinstall::ECommandDeinstall() : ECommand(FindCommandSettings("Deinstall")) {}

ECommandInstall::ECommandInstall() : ECommand(FindCommandSettings("Install")) {}

ECommandLightOff::ECommandLightOff() : ECommand(FindCommandSettings("LightOff")) {}

ECommandLightOn::ECommandLightOn() : ECommand(FindCommandSettings("LightOn")) {}

ECommandSearchLightOff::ECommandSearchLightOff() : ECommand(FindCommandSettings("SearchLightOff")) {}

ECommandSearchLightOn::ECommandSearchLightOn() : ECommand(FindCommandSettings("SearchLightOn")) {}

ECommandShipAnchor::ECommandShipAnchor() : ECommand(FindCommandSettings("ShipAnchor")) {}

ECommandShipDropWater::ECommandShipDropWater() : ECommand(FindCommandSettings("ShipDropWater")) {}

ECommandShipUpWater::ECommandShipUpWater() : ECommand(FindCommandSettings("ShipUpWater")) {}
