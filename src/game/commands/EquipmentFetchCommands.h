#pragma once
// The equipment fetch commands. Each is built with its row of the command set
// (ECommandSet.cpp); until a command brings its own rules it answers the
// defaults of ECommand.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandGetChainsaw : public ECommand
{
public:
    ECommandGetChainsaw();
};

class ECommandGetExtinguisher : public ECommand
{
public:
    ECommandGetExtinguisher();
};

class ECommandGetFirehose : public ECommand
{
public:
    ECommandGetFirehose();
};

class ECommandGetFlashgrenade : public ECommand
{
public:
    ECommandGetFlashgrenade();
};

class ECommandGetJumppad : public ECommand
{
public:
    ECommandGetJumppad();
};

class ECommandGetRoadBlock : public ECommand
{
public:
    ECommandGetRoadBlock();
};

class ECommandGetShears : public ECommand
{
public:
    ECommandGetShears();
};

class ECommandGetGloves : public ECommand
{
public:
    ECommandGetGloves();
};

class ECommandGetHandcuffs : public ECommand
{
public:
    ECommandGetHandcuffs();
};

class ECommandGetBarrierTape : public ECommand
{
public:
    ECommandGetBarrierTape();
};

class ECommandGetMegaphone : public ECommand
{
public:
    ECommandGetMegaphone();
};

class ECommandGetRedirectSign : public ECommand
{
public:
    ECommandGetRedirectSign();
};
