#pragma once
// The pulling and diving commands. Each is built with its row of the command
// set (ECommandSet.cpp); until a command brings its own rules it answers the
// defaults of ECommand.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandDive : public ECommand
{
public:
    ECommandDive();
};

class ECommandPull : public ECommand
{
public:
    ECommandPull();
};

class ECommandStopPull : public ECommand
{
public:
    ECommandStopPull();
};
