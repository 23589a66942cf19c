#pragma once
// The rope, crane and let-down commands:
// - "Lift": a firefighter, paramedic or diver picks up an injured person.
// - "LiftWithCrane" / "DropWithCrane": the crane hooks a wreck or a
//   recoverable object and sets it down at the clicked point.
// - "LiftWithRope": the technical rescue helicopter winches up a person.
// - "LetDownEngineer": a helicopter lowers its engineer at the clicked
//   point.
// - Two two-click orders: "LetDownOnRope" then "PickLetDownOnRopePosition"
//   (the technical rescue helicopter lowers its stretcher person, or its one
//   transported person) and "LetDownPolice" then
//   "PickLetDownPolicePosition" (the special-unit helicopter ropes its
//   passengers down). The first click locks every other command of the
//   helicopter; the second gives them back. These four replace the public
//   operations, so the generic target rules of ECommand do not apply.
// Each check stores what its execution reads; the game controller runs the
// check for a unit right before the execution. Main thread only.

#include "game/commands/ECommand.h"

#include "platform/kit/KitMath.h"

class PersonObject;

// What QueueHoseReturn did.
enum class HoseReturn
{
    kNone,       // the unit holds no hose line
    kQueued,     // the walk back and the hand-back are queued
    kNoConnector // the line's vehicle offers no connector point: nothing queued
};

// A unit holding a hose line takes it back to where it is coupled: it walks
// with the hose to the coupling (a plain object's target point of kind 6,
// a vehicle's connector point for the unit) and hands it back there
// (use-equipment with the value and the duration), both appended.
HoseReturn QueueHoseReturn(GameObject& unit, int32_t value, float duration);

// Walks the unit to the object with the walk-to kind, appended; with
// detachHose the unit's hose line is taken off for this one order, so that
// the walk is an ordinary walk, and put back right after.
void QueueWalkToObject(GameObject& unit, const GameObject& target, int32_t kind, bool detachHose);

// The person the unit carries could be set down where he is: the open house
// under him is the one he is recorded in, and his volumes collide with
// nothing there. True when the unit carries nobody.
bool CarriedPersonCanStand(const PersonObject& unit);

class ECommandDropWithCrane : public ECommand
{
public:
    ECommandDropWithCrane();

protected:
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    bool CheckGroupVisibilityImpl(GameObject& unit) override;

private:
    kit::Vector mDropPoint{0.0f, 0.0f, 0.0f, 1.0f};
};

class ECommandLetDownEngineer : public ECommand
{
public:
    ECommandLetDownEngineer();

protected:
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    bool CheckActorImpl(GameObject& unit) override;

private:
    kit::Vector mLetDownPoint{0.0f, 0.0f, 0.0f, 1.0f};
};

class ECommandLift : public ECommand
{
public:
    ECommandLift();

protected:
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
};

class ECommandLiftWithCrane : public ECommand
{
public:
    ECommandLiftWithCrane();

protected:
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    bool CheckGroupVisibilityImpl(GameObject& unit) override;

private:
    kit::Vector mCranePosition{0.0f, 0.0f, 0.0f, 1.0f};
    // the crane must first drive to mCranePosition
    bool mRelocate = true;
};

class ECommandLiftWithRope : public ECommand
{
public:
    ECommandLiftWithRope();

protected:
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    bool CheckActorImpl(GameObject& unit) override;
};

class ECommandLetDownOnRope : public ECommand
{
public:
    ECommandLetDownOnRope();

    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId) override;
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override;
    bool CheckGroupVisibility(EGenericObject* unit) override;
    bool CheckActor(EGenericObject* unit) override;
};

class ECommandPickLetDownOnRopePosition : public ECommand
{
public:
    ECommandPickLetDownOnRopePosition();

    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId) override;
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override;
    bool CheckGroupVisibility(EGenericObject* unit) override;
    bool CheckActor(EGenericObject* unit) override;
};

class ECommandLetDownPolice : public ECommand
{
public:
    ECommandLetDownPolice();

    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId) override;
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override;
    bool CheckGroupVisibility(EGenericObject* unit) override;
    bool CheckActor(EGenericObject* unit) override;
};

class ECommandPickLetDownPolicePosition : public ECommand
{
public:
    ECommandPickLetDownPolicePosition();

    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId) override;
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override;
    bool CheckGroupVisibility(EGenericObject* unit) override;
    bool CheckActor(EGenericObject* unit) override;
};
