#pragma once
// The medical and evacuation commands. Each is built with its row of the
// command set (ECommandSet.cpp); until a command brings its own rules it
// answers the defaults of ECommand.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandCheckVictim : public ECommand
{
public:
    ECommandCheckVictim();
};

class ECommandEvacuate : public ECommand
{
public:
    ECommandEvacuate();
};

class ECommandEvacuatePerson : public ECommand
{
public:
    ECommandEvacuatePerson();
};

class ECommandHeal : public ECommand
{
public:
    ECommandHeal();
};

class ECommandUnfastenPerson : public ECommand
{
public:
    ECommandUnfastenPerson();
};
