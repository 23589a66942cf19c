#pragma once
// The weapon commands. Each is built with its row of the command set
// (ECommandSet.cpp); until a command brings its own rules it answers the
// defaults of ECommand.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandAim : public ECommand
{
public:
    ECommandAim();
};

class ECommandAimedShot : public ECommand
{
public:
    ECommandAimedShot();
};

class ECommandAimEnd : public ECommand
{
public:
    ECommandAimEnd();
};

class ECommandDrawWeapon : public ECommand
{
public:
    ECommandDrawWeapon();
};

class ECommandHolsterWeapon : public ECommand
{
public:
    ECommandHolsterWeapon();
};

class ECommandShoot : public ECommand
{
public:
    ECommandShoot();
};

class ECommandThrow : public ECommand
{
public:
    ECommandThrow();
};

class ECommandTutThrow : public ECommand
{
public:
    ECommandTutThrow();
};
