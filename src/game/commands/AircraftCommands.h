#pragma once
// The aircraft and drone commands. Each is built with its row of the command
// set (ECommandSet.cpp); until a command brings its own rules it answers the
// defaults of ECommand.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandDroneFlyTo : public ECommand
{
public:
    ECommandDroneFlyTo();
};

class ECommandFlyTo : public ECommand
{
public:
    ECommandFlyTo();
};

class ECommandFlyToLanding : public ECommand
{
public:
    ECommandFlyToLanding();
};

class ECommandSendFirePlane : public ECommand
{
public:
    ECommandSendFirePlane();
};

class ECommandPickSendFirePlanePosition : public ECommand
{
public:
    ECommandPickSendFirePlanePosition();
};

class ECommandSendDrone : public ECommand
{
public:
    ECommandSendDrone();
};

class ECommandSendDroneFW : public ECommand
{
public:
    ECommandSendDroneFW();
};

class ECommandCallDrone : public ECommand
{
public:
    ECommandCallDrone();
};

class ECommandCallDroneFW : public ECommand
{
public:
    ECommandCallDroneFW();
};
