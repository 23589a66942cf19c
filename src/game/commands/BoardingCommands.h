#pragma once
// The boarding and transport commands. Each is built with its row of the
// command set (ECommandSet.cpp); until a command brings its own rules it
// answers the defaults of ECommand.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandEmptyCar : public ECommand
{
public:
    ECommandEmptyCar();
};

class ECommandEnterCar : public ECommand
{
public:
    ECommandEnterCar();
};

class ECommandEnterHouse : public ECommand
{
public:
    ECommandEnterHouse();
};

class ECommandHaltVehicle : public ECommand
{
public:
    ECommandHaltVehicle();
};

class ECommandLoadUp : public ECommand
{
public:
    ECommandLoadUp();
};

class ECommandPutInCar : public ECommand
{
public:
    ECommandPutInCar();
};

class ECommandUnload : public ECommand
{
public:
    ECommandUnload();
};

class ECommandUnloadPerson : public ECommand
{
public:
    ECommandUnloadPerson();
};

class ECommandUnloadVehicle : public ECommand
{
public:
    ECommandUnloadVehicle();
};

class ECommandUploadVehicle : public ECommand
{
public:
    ECommandUploadVehicle();
};

class ECommandM12EnterRoom : public ECommand
{
public:
    ECommandM12EnterRoom();
};
