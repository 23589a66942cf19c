#pragma once
// The placement and tool commands: barrier tape ("Halt", then
// "PickHaltPosition") and road blocks ("UseRoadBlock", then
// "PickUseRoadblockPosition"), the jump pad in front of a house, the shears
// on a car with an enclosed person and the chainsaw. Each is built with its
// row of the command set (ECommandSet.cpp).
//
// The two pick commands replace the public checks and executions: they
// take the unit and no target, and the base rules do not run for them.
// While armed, their position check shows a preview object at the cursor
// (green where it fits, red where it collides). The scene owns the
// preview; the command holds it by handle and looks it up before each
// use, so a preview the scene dropped (a map change) counts as none.
// Main thread only.

#include "game/commands/ECommand.h"
#include "game/commands/interface/GameObject.h"

#include "platform/kit/KitMath.h"

class ECommandHalt : public ECommand
{
public:
    ECommandHalt();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    // Locks the command table down to "PickHaltPosition".
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandUseRoadBlock : public ECommand
{
public:
    ECommandUseRoadBlock();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    // Locks the command table down to "PickUseRoadblockPosition".
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandUseJumppad : public ECommand
{
public:
    ECommandUseJumppad();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandUseShears : public ECommand
{
public:
    ECommandUseShears();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandUseChainSaw : public ECommand
{
public:
    ECommandUseChainSaw();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

// What the two pick commands share: the lock, the held equipment and the
// preview at the cursor.
class ECommandPlacementPick : public ECommand
{
public:
    // The preview's place beside the unit, turned with the preview.
    static constexpr float kPreviewOffsetX = 40.0f;
    static constexpr float kPreviewOffsetZ = 50.0f;
    static constexpr float kPreviewHeight = 10.0f;
    // A cursor nearer than this keeps the preview's rotation.
    static constexpr float kTurnDistance = 30.0f;

    // The unit's lock has ended (its locking command is disabled), it is a
    // person, at most one unit is selected and it holds the equipment;
    // every refusal drops the preview.
    bool CheckActor(EGenericObject* unit) override;
    // The position check, run for each cursor move while armed.
    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId) override;
    // Ends the lock, lays the equipment (and for the tape walks aside, turns
    // and halts); then only "PickUp" stays enabled.
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override;
    // Drops the preview; a network client ends the lock here, as it does
    // not execute.
    void OnIssued(EGenericObject* unit, EActor* target, int32_t childId) override;
    void CancelPick() override { DeletePreview(); }

    // The preview the scene still holds; null when none.
    EGenericObject* GetPreview() const;
    bool IsPreviewBlocked() const { return mPreviewBlocked; }

protected:
    struct Rules
    {
        const char* mLockingCommand;
        int32_t mEquipment;
        const char16_t* mFreePrototype;
        const char16_t* mBlockedPrototype;
        // the tape walks aside and turns after laying; the road block not
        bool mTape;
    };
    ECommandPlacementPick(const char* rowName, const Rules& rules);

private:
    bool MayPlace(EGenericObject* unit) const;
    void DeletePreview();
    // A fresh preview of the state's prototype; false when it cannot be
    // made.
    bool CreatePreview(bool blocked);
    // At the unit's position plus the offset turned by the rotation, with
    // that rotation, shown.
    void PlacePreview(const EGenericObject& unit, const kit::Matrix3& rotation);
    // Replaces the preview by one of the other state and turns the unit by
    // the command's table.
    void Recreate(EGenericObject& unit, bool blocked, const kit::Vector& cursor);

    Rules mRules;
    GameObject mPreview;
    bool mPreviewBlocked = false;
};

class ECommandPickHaltPosition : public ECommandPlacementPick
{
public:
    ECommandPickHaltPosition();
};

class ECommandPickUseRoadblockPosition : public ECommandPlacementPick
{
public:
    ECommandPickUseRoadblockPosition();
};
