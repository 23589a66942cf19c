#pragma once
// The medical and evacuation commands: "Heal" (a doctor or paramedic treats
// an injured or contaminated person), "CheckVictim" (a unit examines a dead
// person named "victim"), "UnfastenPerson" (a landed helicopter releases the
// person fastened to its stretcher), "Evacuate" (a vehicle evacuates an open
// house) and "EvacuatePerson" (a helicopter takes a person up on its rope).
// Each is built with its row of the command set (ECommandSet.cpp) and works
// on the handles of the command interface; a refused check queues nothing
// and a push the unit refuses is not reported.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandCheckVictim : public ECommand
{
public:
    ECommandCheckVictim();

protected:
    // Only in a freeplay game whose current settings switch the check on.
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandEvacuate : public ECommand
{
public:
    ECommandEvacuate();

protected:
    // A person or vehicle while the scene holds an open house.
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    // The mission decides first; else exactly the open houses.
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandEvacuatePerson : public ECommand
{
public:
    ECommandEvacuatePerson();

protected:
    // A vehicle with a free transport place while the mission counts
    // healthy persons.
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandHeal : public ECommand
{
public:
    ECommandHeal();

protected:
    // A paramedic carrying a person cannot treat anyone.
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandUnfastenPerson : public ECommand
{
public:
    ECommandUnfastenPerson();

protected:
    // A landed helicopter with a person fastened to its stretcher.
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

// Whether a freeplay game runs and its current settings switch the victim
// check on; false without a game controller or outside freeplay.
bool IsFreeplayVictimCheckOn();
