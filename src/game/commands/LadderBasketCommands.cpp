#include "game/commands/LadderBasketCommands.h"

#include "game/commands/ECommandSet.h"

ECommandBasketDown::ECommandBasketDown() : ECommand(FindCommandSettings("BasketDown")) {}

ECommandBasketUp::ECommandBasketUp() : ECommand(FindCommandSettings("BasketUp")) {}

ECommandEnterBasket::ECommandEnterBasket() : ECommand(FindCommandSettings("EnterBasket")) {}

ECommandSave::ECommandSave() : ECommand(FindCommandSettings("Save")) {}
