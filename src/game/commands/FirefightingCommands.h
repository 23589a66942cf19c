#pragma once
// The firefighting and water commands. Each is built with its row of the
// command set (ECommandSet.cpp); until a command brings its own rules it
// answers the defaults of ECommand.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandAttachFireHose : public ECommand
{
public:
    ECommandAttachFireHose();
};

class ECommandCool : public ECommand
{
public:
    ECommandCool();
};

class ECommandExtinguish : public ECommand
{
public:
    ECommandExtinguish();
};

class ECommandStopUseCannon : public ECommand
{
public:
    ECommandStopUseCannon();
};

class ECommandWaterOff : public ECommand
{
public:
    ECommandWaterOff();
};

class ECommandWaterOn : public ECommand
{
public:
    ECommandWaterOn();
};
