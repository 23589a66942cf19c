#pragma once
// The vehicle function commands: equipment, lights and ships. Each is built
// with its row of the command set (ECommandSet.cpp); until a command brings
// its own rules it answers the defaults of ECommand.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandDeinstall : public ECommand
{
public:
    ECommandDeinstall();
};

class ECommandInstall : public ECommand
{
public:
    ECommandInstall();
};

class ECommandLightOff : public ECommand
{
public:
    ECommandLightOff();
};

class ECommandLightOn : public ECommand
{
public:
    ECommandLightOn();
};

class ECommandSearchLightOff : public ECommand
{
public:
    ECommandSearchLightOff();
};

class ECommandSearchLightOn : public ECommand
{
public:
    ECommandSearchLightOn();
};

class ECommandShipAnchor : public ECommand
{
public:
    ECommandShipAnchor();
};

class ECommandShipDropWater : public ECommand
{
public:
    ECommandShipDropWater();
};

class ECommandShipUpWater : public ECommand
{
public:
    ECommandShipUpWater();
};
