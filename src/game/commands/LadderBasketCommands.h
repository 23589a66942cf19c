#pragma once
// The turntable ladder basket and rescue commands. Each is built with its row
// of the command set (ECommandSet.cpp); until a command brings its own rules
// it answers the defaults of ECommand.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandBasketDown : public ECommand
{
public:
    ECommandBasketDown();
};

class ECommandBasketUp : public ECommand
{
public:
    ECommandBasketUp();
};

class ECommandEnterBasket : public ECommand
{
public:
    ECommandEnterBasket();
};

class ECommandSave : public ECommand
{
public:
    ECommandSave();
};
