#pragma once
// The police talk, crowd and traffic commands. Each is built with its row of
// the command set (ECommandSet.cpp); until a command brings its own rules it
// answers the defaults of ECommand.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandAskPerson : public ECommand
{
public:
    ECommandAskPerson();
};

class ECommandNegotiate : public ECommand
{
public:
    ECommandNegotiate();
};

class ECommandRedirect : public ECommand
{
public:
    ECommandRedirect();
};

class ECommandSendPeople : public ECommand
{
public:
    ECommandSendPeople();
};
