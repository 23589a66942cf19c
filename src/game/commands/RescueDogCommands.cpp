#include "game/commands/RescueDogCommands.h"

#include "game/commands/ECommandSet.h"

ECommandCallDog::ECommandCallDog() : ECommand(FindCommandSettings("CallDog")) {}

ECommandSendDog::ECommandSendDog() : ECommand(FindCommandSettings("SendDog")) {}

ECommandPickSendDogPosition::ECommandPickSendDogPosition()
    : ECommand(FindCommandSettings("PickSendDogPosition"))
{
}
