#pragma once
// The movement commands: walking and driving to a point, stopping, following,
// returning to the base and the tutorial moves. Each is built with its row of
// the command set (ECommandSet.cpp).
//
// - What a check finds out for the execution (the move plan, the pack-up
//   flag, the tutorial target's position) lives in the command object and
//   is rewritten by every check: the game controller checks a unit right
//   before it executes the command for that unit.
// - The executions queue actions on the unit through the object command
//   interface's pushes; a push that the unit refuses is not reported.
// Main thread only.

#include "game/commands/ECommand.h"
#include "game/commands/interface/ScriptMovePlan.h"
#include "platform/kit/KitMath.h"

class VehicleObject;

namespace commandorders
{
// The unit takes a new order now: its physics does not move it, and its
// action list is empty or its head may be interrupted.
bool MayTakeNewOrders(const GameObject& unit);
} // namespace commandorders

class ECommandFollow : public ECommand
{
public:
    ECommandFollow();

    // Only gangsters and getaway cars are marked; for them the ordinary
    // check decides.
    bool CheckTargetForMarker(EGenericObject* unit, EActor* target, int32_t childId) override;

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

// The two return commands share the vehicle test and the execution.
class ECommandReturnHomeBase : public ECommand
{
public:
    // The click priority of an ambulance that brings somebody home.
    static constexpr int32_t kTransportingPriority = 105;

    bool GetPackUpFirst() const { return mPackUpFirst; }

protected:
    explicit ECommandReturnHomeBase(const char* name);

    // A running decontamination refuses; a deployed function either
    // refuses or has to be packed up first (sets mPackUpFirst).
    bool PassesVehicleTest(const VehicleObject& vehicle);
    // The stretcher helicopter with somebody on its stretcher, and a
    // running decontamination.
    static bool IsHeldBack(const VehicleObject& vehicle);
    void SetClickPriorityFor(const GameObject& unit);
    void ExecuteReturn(GameObject& unit);

    bool mPackUpFirst = false;
};

class ECommandGoHome : public ECommandReturnHomeBase
{
public:
    ECommandGoHome();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandGoHomeButton : public ECommandReturnHomeBase
{
public:
    ECommandGoHomeButton();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandMoveTo : public ECommand
{
public:
    ECommandMoveTo();

    // A hose coupled nearer than this to the point is dragged along; from
    // farther the unit first walks back and uncouples.
    static constexpr float kHoseReach = 1200.0f;

    const MovePlan& GetPlan() const { return mPlan; }

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;

private:
    // True when the hose decided the whole move.
    bool MoveWithCoupledHose(GameObject& unit, int32_t childId);
    void QueueClosingSteps(GameObject& unit);

    MovePlan mPlan;
};

class ECommandStop : public ECommand
{
public:
    ECommandStop();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

// The tutorial moves: the target is the training ground's object of the
// command's name; the unit goes to where it stands.
class ECommandMoveToField : public ECommand
{
public:
    const kit::Vector& GetFieldPosition() const { return mFieldPosition; }

protected:
    ECommandMoveToField(const char* commandName, const char* fieldName);

    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;

    const char* mFieldName;
    kit::Vector mFieldPosition{0.0f, 0.0f, 0.0f};
};

class ECommandMoveToFieldFire : public ECommandMoveToField
{
public:
    ECommandMoveToFieldFire();
};

class ECommandMoveToFieldSmoke : public ECommandMoveToField
{
public:
    ECommandMoveToFieldSmoke();

protected:
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandMoveToFieldDummy : public ECommandMoveToField
{
public:
    ECommandMoveToFieldDummy();

protected:
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandMoveToFieldHouse : public ECommandMoveToField
{
public:
    ECommandMoveToFieldHouse();

    // How much lower a unit that aims aims.
    static constexpr float kAimDrop = 120.0f;

protected:
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};
