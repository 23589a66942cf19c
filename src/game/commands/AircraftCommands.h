#pragma once
// The aircraft and drone commands. Each is built with its row of the command
// set (ECommandSet.cpp). "FlyTo", "FlyToLanding" and "DroneFlyTo" use the
// handle forms; the drone and fire-plane commands replace the public checks
// and executions with their own, so the generic target rules do not apply
// to them.
// Main thread only.

#include "game/commands/ECommand.h"
#include "platform/kit/KitMath.h"

class ECommandDroneFlyTo : public ECommand
{
public:
    ECommandDroneFlyTo();

protected:
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandFlyTo : public ECommand
{
public:
    ECommandFlyTo();

protected:
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandFlyToLanding : public ECommand
{
public:
    ECommandFlyToLanding();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;

private:
    // the landing point and, in w, the landing heading in degrees
    kit::Vector mLanding;
};

class ECommandSendFirePlane : public ECommand
{
public:
    ECommandSendFirePlane();

    bool CheckGroupVisibility(EGenericObject* unit) override;
    bool CheckActor(EGenericObject* unit) override;
    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId) override;
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override;
};

class ECommandPickSendFirePlanePosition : public ECommand
{
public:
    ECommandPickSendFirePlanePosition();

    bool CheckGroupVisibility(EGenericObject* unit) override;
    bool CheckActor(EGenericObject* unit) override;
    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId) override;
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override;
};

class ECommandSendDrone : public ECommand
{
public:
    ECommandSendDrone();

    bool CheckActor(EGenericObject* unit) override;
    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId) override;
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override;
};

class ECommandSendDroneFW : public ECommand
{
public:
    ECommandSendDroneFW();

    bool CheckActor(EGenericObject* unit) override;
    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId) override;
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override;
};

class ECommandCallDrone : public ECommand
{
public:
    ECommandCallDrone();

    bool CheckActor(EGenericObject* unit) override;
    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId) override;
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override;
};

class ECommandCallDroneFW : public ECommand
{
public:
    ECommandCallDroneFW();

    bool CheckActor(EGenericObject* unit) override;
    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId) override;
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override;
};

// Whether E or Delete is held down on this machine. While the host runs a
// client's command both count as released: the client looked at its own
// keys before it sent the command.
bool IsBoardingKeyHeld();
