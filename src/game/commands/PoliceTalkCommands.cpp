#include "game/commands/PoliceTalkCommands.h"

#include "game/commands/ECommandSet.h"

ECommandAskPerson::ECommandAskPerson() : ECommand(FindCommandSettings("AskPerson")) {}

ECommandNegotiate::ECommandNegotiate() : ECommand(FindCommandSettings("Negotiate")) {}

ECommandRedirect::ECommandRedirect() : ECommand(FindCommandSettings("Redirect")) {}

ECommandSendPeople::ECommandSendPeople() : ECommand(FindCommandSettings("SendPeople")) {}
