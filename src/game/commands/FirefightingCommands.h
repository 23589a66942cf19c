#pragma once
// The firefighting and water commands: putting out and cooling burning
// objects with extinguishers, hoses, cannons and the ladder basket,
// coupling a hose to a water source, stopping the basket cannon and the
// water thrower's water. Each is built with its row of the command set
// (ECommandSet.cpp).
//
// - The target checks of "Extinguish" and "Cool" store how the unit will
//   act (from the basket, with a hose) for the execution that the game
//   controller runs right after the check for the same unit.
// - A hose carrier sent to a fire first looks for a better water source:
//   the coupled one when it lies near enough to the fire, else the free
//   hydrant or hose connector vehicle with the lowest cost, and re-couples
//   when that is worth it.
// Main thread only.

#include "game/commands/ECommand.h"

class EMission;

class ECommandAttachFireHose : public ECommand
{
public:
    ECommandAttachFireHose();

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

// What "Extinguish" and "Cool" share.
class ECommandFireFight : public ECommand
{
public:
    // A coupled source this near to the fire is kept.
    static constexpr float kKeepSourceRange = 1600.0f;

    bool UsesBasket() const { return mUseBasket; }
    bool WithHose() const { return mWithHose; }

    // The water source the person's hose should run from for the target,
    // and the walks and couplings that get it there; true when a new
    // coupling was queued.
    static bool ChooseWaterSource(GameObject& unit, const ObjectHandle& target, int32_t value);

protected:
    explicit ECommandFireFight(const char* name);

    // The ladder vehicle's approach: placed by the mission's rule (measured
    // to the target point of the kind) or driven to the point of kind 8.
    static void ApproachWithLadder(GameObject& unit, const GameObject& target, int32_t measureKind);
    // The basket person's cannon: the base turns first unless docked.
    static void FireBasketCannon(GameObject& unit, const GameObject& target, float strength, bool boosted);
    // A unit on foot fights with an extinguisher or a fire hose in hand
    // (the hose noted); false without either.
    bool TakeHandEquipment(const GameObject& unit);

    bool mUseBasket = false;
    bool mWithHose = false;
};

class ECommandCool : public ECommandFireFight
{
public:
    ECommandCool();

    // Cold targets are only marked while the mission allows cooling or a
    // cutscene runs.
    bool CheckTargetForMarker(EGenericObject* unit, EActor* target, int32_t childId) override;

protected:
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandExtinguish : public ECommandFireFight
{
public:
    ECommandExtinguish();

    // The strengths of the extinguish actions.
    static constexpr float kPersonStrength = 12.5f;
    static constexpr float kHoseStrength = 20.0f;
    static constexpr float kBasketStrength = 25.0f;

    // A vehicle's strength by its function type.
    static float VehicleStrength(int32_t functionType);

protected:
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandStopUseCannon : public ECommand
{
public:
    ECommandStopUseCannon();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandWaterOff : public ECommand
{
public:
    ECommandWaterOff();

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandWaterOn : public ECommand
{
public:
    ECommandWaterOn();

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};
