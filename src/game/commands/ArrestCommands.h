#pragma once
// The arrest and escort commands: "Arrest" (an officer with handcuffs
// arrests a gangster), "LeadAway" (an officer leads a civilian away),
// "DriveAwayPerson" (an officer fights a gangster or leads anyone else
// away), "ReleaseArrested" (the officer lets go of the person he leads),
// "CatchPerson" (an officer with the megaphone makes the persons around
// follow him) and "UncatchPerson" (he lets them go). Each is built with its
// row of the command set (ECommandSet.cpp). The first four work on the
// handles of the command interface; "CatchPerson" and "UncatchPerson"
// replace the public checks and execution with their own, so the generic
// target rules of ECommand do not run for them. A refused check queues
// nothing and a push the unit refuses is not reported.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandArrest : public ECommand
{
public:
    ECommandArrest();

protected:
    // A free officer: leads nobody, sits in no vehicle, not frozen.
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    // The mission's arrest permission first; else only a healthy gangster.
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandDriveAwayPerson : public ECommand
{
public:
    ECommandDriveAwayPerson();

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    // Also notes whether the unit works from a ladder basket docked at the
    // target's house, for the execution that follows.
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;

    // written by each target check, read by the execution
    bool mEnterHouse = false;
};

class ECommandLeadAway : public ECommand
{
public:
    ECommandLeadAway();

protected:
    // A free officer who pulls nothing.
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    // The officer first takes a laid hose back and fetches gloves, then
    // walks to the person and leads it away. A hose coupled to a vehicle
    // that gives no connector point ends the execution after the list was
    // cleared: the officer is left idle.
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandReleaseArrested : public ECommand
{
public:
    ECommandReleaseArrested();

    // The unit itself is never marked; other targets as CheckTarget.
    bool CheckTargetForMarker(EGenericObject* unit, EActor* target, int32_t childId) override;

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    // The unit itself or the person it leads.
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandCatchPerson : public ECommand
{
public:
    ECommandCatchPerson();

    // A person holding the megaphone who carries, leads and pulls nobody
    // and holds no laid hose line.
    bool CheckActor(EGenericObject* unit) override;
    // The unit itself, in no vehicle.
    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId) override;
    // Locks every command but "PutInCar", "UncatchPerson" and "MoveTo",
    // then (unless the head action may not be interrupted) the tag
    // "magneto", whose run makes the unit the leader of its followers.
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override;
};

class ECommandUncatchPerson : public ECommand
{
public:
    ECommandUncatchPerson();

    // While a catch is active ("CatchPerson" disabled) and the unit could
    // catch.
    bool CheckActor(EGenericObject* unit) override;
    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId) override;
    // Unlocks the commands and lets every follower go; followers that only
    // walk or wait stop.
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override;
};

// The group visibility that "Arrest", "LeadAway", "DriveAwayPerson" and
// "CallDog" share: a valid person who leads nobody.
bool IsPersonLeadingNobody(const GameObject& unit);
// That of "ReleaseArrested" and "SendDog": a valid person who leads
// somebody.
bool IsPersonLeadingSomebody(const GameObject& unit);
// The unit pulls no object.
bool PullsNothing(const GameObject& unit);
