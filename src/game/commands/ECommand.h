#pragma once
// ECommand: one player command ("MoveTo", "Extinguish", ...), made once per
// name for the whole run and not bound to a unit. Its constructor registers
// it with the command manager, which owns it from then on and deletes it
// at exit. So far a command carries its name and the group under which a
// unit's command table files it.
// Main thread only.

#include "ge_baselib/BLString.h"

#include <cstdint>

class EGenericObject;

class ECommand
{
public:
    // Registers the command under its name; a derived constructor then sets
    // its own members (its group among them).
    explicit ECommand(const char* name);
    // Leaves the manager when the command is registered.
    virtual ~ECommand();
    ECommand(const ECommand&) = delete;
    ECommand& operator=(const ECommand&) = delete;

    // The name, compared without regard to case.
    const BLString& GetName() const { return mName; }
    // 0 by default; 100 for the equipment-fetching commands.
    int32_t GetGroup() const { return mGroup; }
    // The serial number of the registration, from 1; the manager tells
    // commands apart by it.
    int32_t GetId() const { return mId; }
    bool IsRegistered() const { return mRegistered; }

    // The pick commands drop the preview object they placed in the scene
    // and forget it; other commands hold none.
    virtual void CancelPick() {}

    // The group doubles as the command's kind: 100 fetches equipment, 17
    // redirects traffic.
    static constexpr int32_t kKindFetchEquipment = 100;
    static constexpr int32_t kKindRedirect = 17;
    // For a fetching command: the equipment bit it fetches.
    int32_t GetEquipmentMask() const { return mEquipmentMask; }
    // Aimed at the unit itself, the command is armed in the command bar
    // instead of being run.
    bool IsArmedOnSelf() const { return mArmOnSelf; }
    // The command stays armed after it was issued.
    bool StaysArmed() const { return mStaysArmed; }
    // A left click chooses the command under the left-click system.
    bool IsLeftClickCommand() const { return mLeftClick; }

    // ---- Cursor and highlighting icons
    // The icon number shown over the objects the command can act on; -1
    // none.
    int32_t GetIcon() const { return mIcon; }
    // The cursor image shown while the command applies at the cursor; empty
    // for none.
    const BLString& GetCursorImage() const { return mCursorImage; }
    // The actor type bits of the objects the command may be aimed at.
    int32_t GetTargetKinds() const { return mTargetKinds; }
    // ---- end of cursor and highlighting icons

    // Whether the unit may aim the command at the target (null: none); the
    // child id names the target's part that was clicked.
    virtual bool CheckTarget(EGenericObject* unit, EGenericObject* target, int32_t childId)
    {
        (void)unit;
        (void)target;
        (void)childId;
        return true;
    }
    // Carries the command out for the unit.
    virtual void Execute(EGenericObject* unit, EGenericObject* target, int32_t childId)
    {
        (void)unit;
        (void)target;
        (void)childId;
    }
    // Told after the command was issued for the unit, on every machine.
    virtual void OnIssued(EGenericObject* unit, EGenericObject* target, int32_t childId)
    {
        (void)unit;
        (void)target;
        (void)childId;
    }

protected:
    int32_t mId = 0;
    bool mRegistered = false;
    int32_t mGroup = 0;
    int32_t mEquipmentMask = 0;
    bool mArmOnSelf = false;
    bool mStaysArmed = false;
    bool mLeftClick = false;
    BLString mName;
    // cursor and highlighting icons
    int32_t mIcon = -1;
    BLString mCursorImage;
    int32_t mTargetKinds = 0;

private:
    void Init();
};
