#pragma once
// The placement and tool commands. Each is built with its row of the command
// set (ECommandSet.cpp); until a command brings its own rules it answers the
// defaults of ECommand.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandHalt : public ECommand
{
public:
    ECommandHalt();
};

class ECommandUseChainSaw : public ECommand
{
public:
    ECommandUseChainSaw();
};

class ECommandUseJumppad : public ECommand
{
public:
    ECommandUseJumppad();
};

class ECommandUseRoadBlock : public ECommand
{
public:
    ECommandUseRoadBlock();
};

class ECommandUseShears : public ECommand
{
public:
    ECommandUseShears();
};

class ECommandPickUseRoadblockPosition : public ECommand
{
public:
    ECommandPickUseRoadblockPosition();
};

class ECommandPickHaltPosition : public ECommand
{
public:
    ECommandPickHaltPosition();
};
