#include "game/commands/BoardingCommands.h"

#include "game/commands/ECommandSet.h"

ECommandEmptyCar::ECommandEmptyCar() : ECommand(FindCommandSettings("EmptyCar")) {}

ECommandEnterCar::ECommandEnterCar() : ECommand(FindCommandSettings("EnterCar")) {}

ECommandEnterHouse::ECommandEnterHouse() : ECommand(FindCommandSettings("EnterHouse")) {}

ECommandHaltVehicle::ECommandHaltVehicle() : ECommand(FindCommandSettings("HaltVehicle")) {}

ECommandLoadUp::ECommandLoadUp() : ECommand(FindCommandSettings("LoadUp")) {}

ECommandPutInCar::ECommandPutInCar() : ECommand(FindCommandSettings("PutInCar")) {}

ECommandUnload::ECommandUnload() : ECommand(FindCommandSettings("Unload")) {}

ECommandUnloadPerson::ECommandUnloadPerson() : ECommand(FindCommandSettings("UnloadPerson")) {}

ECommandUnloadVehicle::ECommandUnloadVehicle() : ECommand(FindCommandSettings("UnloadVehicle")) {}

ECommandUploadVehicle::ECommandUploadVehicle() : ECommand(FindCommandSettings("UploadVehicle")) {}

ECommandM12EnterRoom::ECommandM12EnterRoom() : ECommand(FindCommandSettings("M12EnterRoom")) {}
