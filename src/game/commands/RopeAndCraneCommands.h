#pragma once
// The rope, crane and let-down commands. Each is built with its row of the
// command set (ECommandSet.cpp); until a command brings its own rules it
// answers the defaults of ECommand.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandDropWithCrane : public ECommand
{
public:
    ECommandDropWithCrane();
};

class ECommandLetDownEngineer : public ECommand
{
public:
    ECommandLetDownEngineer();
};

class ECommandLift : public ECommand
{
public:
    ECommandLift();
};

class ECommandLiftWithCrane : public ECommand
{
public:
    ECommandLiftWithCrane();
};

class ECommandLiftWithRope : public ECommand
{
public:
    ECommandLiftWithRope();
};

class ECommandLetDownOnRope : public ECommand
{
public:
    ECommandLetDownOnRope();
};

class ECommandPickLetDownOnRopePosition : public ECommand
{
public:
    ECommandPickLetDownOnRopePosition();
};

class ECommandLetDownPolice : public ECommand
{
public:
    ECommandLetDownPolice();
};

class ECommandPickLetDownPolicePosition : public ECommand
{
public:
    ECommandPickLetDownPolicePosition();
};
