#pragma once
// The rescue dog commands: a dog handler calls a free rescue dog to his
// side ("CallDog"; the dog then walks on the lead), sends it off with a
// gesture ("SendDog") or sends it to a picked point
// ("PickSendDogPosition"). Each is built with its row of the command set
// (ECommandSet.cpp). "CallDog" and "SendDog" work on the handles of the
// command interface; "PickSendDogPosition" replaces the public checks and
// execution with its own, so the generic target rules of ECommand do not
// run for it. It runs only as the armed command of a handler whose
// "SendDog" is disabled; nothing in the command set arms it. A refused
// check queues nothing and a push the unit refuses is not reported.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandCallDog : public ECommand
{
public:
    ECommandCallDog();

protected:
    // A person who leads nobody while the mission counts free rescue dogs.
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    // On the unit itself.
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandSendDog : public ECommand
{
public:
    ECommandSendDog();

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    // On the unit itself, which leads a rescue dog.
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    // Lets go of the dog and plays the sending gesture.
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandPickSendDogPosition : public ECommand
{
public:
    ECommandPickSendDogPosition();

    // Never offered in the command bar.
    bool CheckGroupVisibility(EGenericObject* unit) override;
    // A unit that leads somebody while its "SendDog" is disabled.
    bool CheckActor(EGenericObject* unit) override;
    // Any target while the unit's "SendDog" is disabled.
    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId) override;
    // Enables the unit's commands again; a click on the unit or its dog
    // does nothing more. Otherwise the unit lets go of the dog, gestures,
    // and the dog runs to the command position, then carries on with what
    // it was doing.
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override;
};
