#pragma once
// The object handling commands: pick up (persons take laid-out equipment
// or a dead animal, the fire boat fishes, the wheel loader loads), drop,
// planate (the wheel loader levels), use, repair and put equipment away.
// Each is built with its row of the command set (ECommandSet.cpp) and
// works on the handles of the command interface.
//
// The small rules this file pair shares with the placement and weapon
// commands live in commandrules.
// Main thread only.

#include "game/commands/ECommand.h"

#include <cstdint>

class EGenericObject;
class PersonObject;
class VehicleObject;

namespace commandrules
{

// The running mission's counter; 0 without a game or mission.
int32_t MissionCounter(const char* name);
// This machine is a network client (it runs no checks' pushes itself).
bool IsNetworkClient();
// A helicopter (function types 29, 16, 22, 102, 301) must stand landed, and
// type 29 never counts as landed; any other vehicle passes.
bool IsLandedIfHelicopter(const VehicleObject& vehicle);
bool IsInNoVehicle(const PersonObject& person);
// EActionGetEquipment with the source and the on-the-spot option, through
// the push's refusals (the handle's order has no option).
void PushGetEquipmentFrom(EGenericObject& unit, int32_t mode, EGenericObject* source, int32_t equipment,
                          bool onTheSpot);

} // namespace commandrules

class ECommandDrop : public ECommand
{
public:
    ECommandDrop();

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    // Only contained objects count; a carried person alone does not.
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandPickUp : public ECommand
{
public:
    ECommandPickUp();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandPlanate : public ECommand
{
public:
    ECommandPlanate();

protected:
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandRemoveEquipment : public ECommand
{
public:
    ECommandRemoveEquipment();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandRepair : public ECommand
{
public:
    ECommandRepair();

protected:
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandUse : public ECommand
{
public:
    ECommandUse();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};
