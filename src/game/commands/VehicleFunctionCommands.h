#pragma once
// The vehicle function commands: the spotlight, the helicopters' search
// lights, the boats and their transporter, and setting up and packing up a
// turntable ladder or a pontoon bridge. Each is built with its row of the
// command set (ECommandSet.cpp). Except "Install" on another object and the
// boat commands, every command acts on the unit itself.
// Main thread only.

#include "game/commands/ECommand.h"
#include "platform/kit/KitMath.h"

class ECommandDeinstall : public ECommand
{
public:
    ECommandDeinstall();

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandInstall : public ECommand
{
public:
    ECommandInstall();

    bool CheckTargetForMarker(EGenericObject* unit, EActor* target, int32_t childId) override;

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;

private:
    // written by the check for the execution right after it
    kit::Vector mPoint;
    int32_t mFunctionType = 0;
    int32_t mInstallPoint = -1;
};

class ECommandLightOff : public ECommand
{
public:
    ECommandLightOff();

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandLightOn : public ECommand
{
public:
    ECommandLightOn();

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandSearchLightOff : public ECommand
{
public:
    ECommandSearchLightOff();

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandSearchLightOn : public ECommand
{
public:
    ECommandSearchLightOn();

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandShipAnchor : public ECommand
{
public:
    ECommandShipAnchor();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;

private:
    kit::Vector mMooringPoint;
};

class ECommandShipDropWater : public ECommand
{
public:
    ECommandShipDropWater();

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;

private:
    int32_t mWaitingPoint = -1;
};

class ECommandShipUpWater : public ECommand
{
public:
    ECommandShipUpWater();

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;

private:
    int32_t mWaitingPoint = -1;
    bool mBoatActs = false;
};

// Whether the point lies in a water area of the map (the scene grid's water
// test: a water virtual object whose outline holds the point; without
// ignoreHeight the height must also lie within the object's box).
bool IsPointInWaterArea(const kit::Vector& point, bool ignoreHeight);
