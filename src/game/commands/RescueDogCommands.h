#pragma once
// The rescue dog commands. Each is built with its row of the command set
// (ECommandSet.cpp); until a command brings its own rules it answers the
// defaults of ECommand.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandCallDog : public ECommand
{
public:
    ECommandCallDog();
};

class ECommandSendDog : public ECommand
{
public:
    ECommandSendDog();
};

class ECommandPickSendDogPosition : public ECommand
{
public:
    ECommandPickSendDogPosition();
};
