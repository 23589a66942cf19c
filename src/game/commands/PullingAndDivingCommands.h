#pragma once
// The pulling and diving commands:
// - "Pull": a person takes hold of an object (or of a contaminated animal's
//   body) and drags it; only objects with a rope point are marked.
// - "StopPull": he lets go.
// - "Dive": a diver walks to the clicked point in a dive area and goes into
//   the water.
// Each check stores what its execution reads; the game controller runs the
// check for a unit right before the execution. Main thread only.

#include "game/commands/ECommand.h"

#include "platform/kit/KitMath.h"

class ECommandDive : public ECommand
{
public:
    ECommandDive();

protected:
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    bool CheckActorImpl(GameObject& unit) override;

private:
    // The command position of the last check.
    kit::Vector mDivePoint{0.0f, 0.0f, 0.0f, 1.0f};
};

class ECommandPull : public ECommand
{
public:
    ECommandPull();

    // Generic objects are marked only when their rope point is set.
    bool CheckTargetForMarker(EGenericObject* unit, EActor* target, int32_t childId) override;

protected:
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckActorImpl(GameObject& unit) override;
};

class ECommandStopPull : public ECommand
{
public:
    ECommandStopPull();

protected:
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
};
