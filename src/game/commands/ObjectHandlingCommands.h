#pragma once
// The object handling commands. Each is built with its row of the command set
// (ECommandSet.cpp); until a command brings its own rules it answers the
// defaults of ECommand.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandDrop : public ECommand
{
public:
    ECommandDrop();
};

class ECommandPickUp : public ECommand
{
public:
    ECommandPickUp();
};

class ECommandPlanate : public ECommand
{
public:
    ECommandPlanate();
};

class ECommandRemoveEquipment : public ECommand
{
public:
    ECommandRemoveEquipment();
};

class ECommandRepair : public ECommand
{
public:
    ECommandRepair();
};

class ECommandUse : public ECommand
{
public:
    ECommandUse();
};
