#pragma once
// The turntable ladder basket and rescue commands:
// - "EnterBasket": a person climbs into the basket of a set-up ladder, also
//   from the window of the house the ladder is docked at; clicked on the
//   ladder, on its docked house or on the person waiting there.
// - "BasketDown" / "BasketUp": the ladder (or the person in its basket)
//   moves the basket.
// - "Save": the ladder vehicle drives up to a house, sets up and rescues the
//   person waiting at its window. It replaces the public operations, so the
//   generic target rules of ECommand do not apply to it.
// Each check stores what its execution reads; the game controller runs the
// check for a unit right before the execution. Main thread only.

#include "game/commands/ECommand.h"

#include "platform/kit/KitMath.h"

class ECommandBasketDown : public ECommand
{
public:
    ECommandBasketDown();

protected:
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
};

class ECommandBasketUp : public ECommand
{
public:
    ECommandBasketUp();

protected:
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
};

class ECommandEnterBasket : public ECommand
{
public:
    ECommandEnterBasket();

protected:
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckActorImpl(GameObject& unit) override;

private:
    // Which of the three targets the last check saw.
    bool mFromPerson = false;
    bool mFromVehicle = false;
    bool mFromHouse = false;
};

class ECommandSave : public ECommand
{
public:
    ECommandSave();

    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId) override;
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override;
    bool CheckGroupVisibility(EGenericObject* unit) override;
    bool CheckActor(EGenericObject* unit) override;

private:
    // The house's point for the ladder (kind 18), set by the execution.
    kit::Vector mApproachPoint{0.0f, 0.0f, 0.0f, 1.0f};
    // The unit's function type at the last check.
    int32_t mFunctionType = 0;
};
