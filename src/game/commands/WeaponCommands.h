#pragma once
// The weapon commands of armed police units: draw and holster the gun,
// shoot, the sharpshooter's aim, aimed shot and aim end, and the flash
// grenade throw (with the tutorial's variant at the object
// "field_grenade"). Each is built with its row of the command set
// (ECommandSet.cpp) and works on the handles of the command interface.
// Main thread only.

#include "game/commands/ECommand.h"

class ECommandAim : public ECommand
{
public:
    ECommandAim();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandAimedShot : public ECommand
{
public:
    ECommandAimedShot();
    // The farthest aimed shot when the mission names no range.
    static constexpr float kDefaultRange = 2048.0f;

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;

    float mDefaultRange = kDefaultRange;
};

class ECommandAimEnd : public ECommand
{
public:
    ECommandAimEnd();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class EPerson;

class ECommandDrawWeapon : public ECommand
{
public:
    ECommandDrawWeapon();

    // What the person held when it last drew the gun and has not been
    // handed back yet (0: nothing). Kept by identifier together with the
    // person it was stored for, so that a person gone from the scene, or
    // another one under a reused identifier, finds nothing.
    static int32_t GetStoredEquipment(const EPerson* person);
    static void SetStoredEquipment(const EPerson* person, int32_t equipment);

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    // The held equipment is kept as the person's stored equipment.
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandHolsterWeapon : public ECommand
{
public:
    ECommandHolsterWeapon();

protected:
    bool CheckGroupVisibilityImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    // The stored equipment comes back on the spot afterwards.
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandShoot : public ECommand
{
public:
    ECommandShoot();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    // Sets the click priority on every run: 700, or -700 for a vehicle
    // that is not civil (reached only when the kinds admit vehicles).
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandThrow : public ECommand
{
public:
    ECommandThrow();

protected:
    ECommandThrow(const char* rowName);
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    // Toward the game's command position, not the target: from 1300 away
    // the unit first walks to 950 short of it.
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandTutThrow : public ECommandThrow
{
public:
    ECommandTutThrow();

protected:
    // Prints "CheckTarget" on every run; the target is "field_grenade".
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};
