#pragma once
// The movement commands: walking and driving to a point, stopping, following,
// returning to the base and the tutorial moves. Each is built with its row of
// the command set (ECommandSet.cpp); until a command brings its own rules it
// answers the defaults of ECommand.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandFollow : public ECommand
{
public:
    ECommandFollow();
};

class ECommandGoHome : public ECommand
{
public:
    ECommandGoHome();
};

class ECommandGoHomeButton : public ECommand
{
public:
    ECommandGoHomeButton();
};

class ECommandMoveTo : public ECommand
{
public:
    ECommandMoveTo();
};

class ECommandStop : public ECommand
{
public:
    ECommandStop();
};

class ECommandMoveToFieldFire : public ECommand
{
public:
    ECommandMoveToFieldFire();
};

class ECommandMoveToFieldSmoke : public ECommand
{
public:
    ECommandMoveToFieldSmoke();
};

class ECommandMoveToFieldDummy : public ECommand
{
public:
    ECommandMoveToFieldDummy();
};

class ECommandMoveToFieldHouse : public ECommand
{
public:
    ECommandMoveToFieldHouse();
};
