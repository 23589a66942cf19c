#pragma once
// The police commands that work by talking and gesturing: "Negotiate" (a
// negotiator talks to a gangster, a desperate civilian or, through the
// megaphone, to the occupants of a building), "AskPerson" (an officer
// questions a witness), "SendPeople" (an officer sends the bystanders
// around the clicked point away) and "Redirect" (an officer with the signal
// paddle directs traffic). Each is built with its row of the command set
// (ECommandSet.cpp) and works on the handles of the command interface; a
// refused check queues nothing and a push the unit refuses is not reported.
// Main thread only.

#include "game/commands/ECommand.h"
#include "game/commands/interface/ScriptMovePlan.h"

class ECommandAskPerson : public ECommand
{
public:
    ECommandAskPerson();

protected:
    // The unit leads and carries nobody.
    bool CheckActorImpl(GameObject& unit) override;
    // A witness (its status flag set) who is no gangster, asked by an
    // officer without the gun.
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandNegotiate : public ECommand
{
public:
    ECommandNegotiate();

protected:
    // An open house usable with the megaphone, a healthy gangster or a
    // healthy civilian of behaviour 6.
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandRedirect : public ECommand
{
public:
    ECommandRedirect();

protected:
    // A person with the signal paddle who leads nobody and sits in no
    // vehicle.
    bool CheckActorImpl(GameObject& unit) override;
    // Without a target, or on the unit itself.
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandSendPeople : public ECommand
{
public:
    ECommandSendPeople();

    // The plan of the last target check.
    const MovePlan& GetPlan() const { return mPlan; }

protected:
    // A person with empty hands, the signal paddle, the gloves or the
    // megaphone, who leads nobody and sits in no vehicle.
    bool CheckActorImpl(GameObject& unit) override;
    // A ground click or an object of the command's kinds, a walk plan to
    // the command position, and that position within 800 of the unit.
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;

    // written by each target check; the execution does not read it
    MovePlan mPlan;
};
