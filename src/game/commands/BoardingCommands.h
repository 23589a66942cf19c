#pragma once
// The boarding and transport commands: persons into and out of vehicles and
// houses, loads onto and off transporters, and the halt signal. Each is
// built with its row of the command set (ECommandSet.cpp). All but
// "M12EnterRoom" use the handle forms; "M12EnterRoom" replaces the public
// checks and execution with its own.
// Main thread only.

#include "game/commands/ECommand.h"
#include "platform/kit/KitMath.h"

class ECommandEmptyCar : public ECommand
{
public:
    ECommandEmptyCar();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandEnterCar : public ECommand
{
public:
    ECommandEnterCar();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;

private:
    // The room rules and the function-type table for a person who may
    // board at all; the fire boat's row stores the boarding point.
    bool MayBoard(GameObject& unit, ObjectHandle& target);

    // written by the check for the execution right after it
    kit::Vector mBoardingPoint;
    bool mSwim = false;
};

class ECommandEnterHouse : public ECommand
{
public:
    ECommandEnterHouse();

protected:
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;

private:
    kit::Vector mExitPoint;
    bool mLeaveFirst = false;
    bool mFromBasket = false;
    int32_t mHouseToLeave = -1;
};

class ECommandHaltVehicle : public ECommand
{
public:
    ECommandHaltVehicle();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandLoadUp : public ECommand
{
public:
    ECommandLoadUp();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandPutInCar : public ECommand
{
public:
    ECommandPutInCar();

    // The approach kind the last check chose: 4 at the back, 5 at the side.
    int32_t GetApproachKind() const { return mApproachKind; }

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;

private:
    int32_t mApproachKind = 5;
    // The last check's target is a prisoner transport that the unit, the
    // followers' own leader with the megaphone, loads its followers into.
    bool mLoadsFollowers = false;
};

class ECommandUnload : public ECommand
{
public:
    ECommandUnload();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandUnloadPerson : public ECommand
{
public:
    ECommandUnloadPerson();

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandUnloadVehicle : public ECommand
{
public:
    ECommandUnloadVehicle();

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandUploadVehicle : public ECommand
{
public:
    ECommandUploadVehicle();

    // The wheel loader of the last execution (0: none yet).
    int32_t GetLastWheelLoaderId() const { return mWheelLoaderId; }

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;

private:
    int32_t mWheelLoaderId = 0;
};

class ECommandM12EnterRoom : public ECommand
{
public:
    ECommandM12EnterRoom();

    bool CheckGroupVisibility(EGenericObject* unit) override;
    bool CheckActor(EGenericObject* unit) override;
    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId) override;
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override;
};
