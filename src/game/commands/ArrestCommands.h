#pragma once
// The arrest and escort commands. Each is built with its row of the command
// set (ECommandSet.cpp); until a command brings its own rules it answers the
// defaults of ECommand.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandArrest : public ECommand
{
public:
    ECommandArrest();
};

class ECommandDriveAwayPerson : public ECommand
{
public:
    ECommandDriveAwayPerson();
};

class ECommandLeadAway : public ECommand
{
public:
    ECommandLeadAway();
};

class ECommandReleaseArrested : public ECommand
{
public:
    ECommandReleaseArrested();
};

class ECommandCatchPerson : public ECommand
{
public:
    ECommandCatchPerson();
};

class ECommandUncatchPerson : public ECommand
{
public:
    ECommandUncatchPerson();
};
