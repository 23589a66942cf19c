#include "game/commands/AircraftCommands.h"

#include "game/commands/ECommandSet.h"

ECommandDroneFlyTo::ECommandDroneFlyTo() : ECommand(FindCommandSettings("DroneFlyTo")) {}

ECommandFlyTo::ECommandFlyTo() : ECommand(FindCommandSettings("FlyTo")) {}

ECommandFlyToLanding::ECommandFlyToLanding() : ECommand(FindCommandSettings("FlyToLanding")) {}

ECommandSendFirePlane::ECommandSendFirePlane() : ECommand(FindCommandSettings("SendFirePlane")) {}

ECommandPickSendFirePlanePosition::ECommandPickSendFirePlanePosition()
    : ECommand(FindCommandSettings("PickSendFirePlanePosition"))
{
}

ECommandSendDrone::ECommandSendDrone() : ECommand(FindCommandSettings("SendDrone")) {}

ECommandSendDroneFW::ECommandSendDroneFW() : ECommand(FindCommandSettings("SendDroneFW")) {}

ECommandCallDrone::ECommandCallDrone() : ECommand(FindCommandSettings("CallDrone")) {}

ECommandCallDroneFW::ECommandCallDroneFW() : ECommand(FindCommandSettings("CallDroneFW")) {}
