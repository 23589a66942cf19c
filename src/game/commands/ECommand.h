#pragma once
// ECommand: one player command ("MoveTo", "Extinguish", ...), made once per
// name for the whole run and not bound to a unit. Its constructor registers
// it with the command manager, which owns it from then on and deletes it
// at exit.
//
// Contracts:
// - Every check and execution exists twice: a public operation on engine
//   objects (the unit an EGenericObject, the target an EActor or null) that
//   applies the generic rules below and wraps both in handles, and an
//   overridable form on the handles (the ...Impl operations). A command
//   that overrides a public operation replaces the generic rules with its
//   own.
// - Checks never report errors; they answer false.
// - A command holds no per-unit state beyond what its own check stores for
//   the execution that the game controller runs right after it.
// Main thread only.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <array>
#include <cstdint>
#include <memory>

class EActor;
class EGenericObject;
class GameObject;
class ManagedBitmap;
class ObjectHandle;
struct ECommandSettings;

class ECommand
{
public:
    // The generic-name constructor: a command without behaviour of its own
    // (the object command interface and tests make these); it registers
    // under the name.
    explicit ECommand(const char* name);
    // Releases the icons; leaves the manager when the command is registered.
    virtual ~ECommand();
    ECommand(const ECommand&) = delete;
    ECommand& operator=(const ECommand&) = delete;

    // The icon positions of mIconPaths and mIconBitmaps.
    enum IconState : int32_t
    {
        kIconDisabled = 0,
        kIconNormal = 1,
        kIconOver = 2,
        kIconDown = 3,
        kIconCount = 4
    };
    // The enable switches of mSwitches; the fifth is never read.
    enum Switch : int32_t
    {
        kSwitchCheckTarget = 0,
        kSwitchExecute = 1,
        kSwitchExecuteAtPosition = 2,
        kSwitchCheckGroupVisibility = 3,
        kSwitchCount = 5
    };

    // ---- Target kinds (actor type bits) and flag words
    static constexpr uint32_t kTargetNone = 1; // no target: ground or none
    static constexpr uint32_t kAllTargetKinds = 0xFFFFFFFFu;
    // mFlags bit 31: the command acts only on the unit itself.
    static constexpr uint32_t kFlagSelfOnly = 0x80000000u;
    // mFlags2 value 2: a hose connection (hydrant or hose distributor).
    static constexpr int32_t kFlag2HoseConnection = 2;
    // ObjectFlags bits that the generic target rule reads.
    static constexpr uint32_t kObjectHeld = 0x80000000u;
    static constexpr uint32_t kObjectHelicopterOnly = 0x40000000u;
    // The group doubles as the command's kind: 100 fetches equipment, 17
    // redirects traffic (the target marking skips it).
    static constexpr int32_t kKindFetchEquipment = 100;
    static constexpr int32_t kKindRedirect = 17;

    // ---- Icons and cursor
    // Step 1 sets the four paths only when the normal icon exists; step 2
    // (re)loads each existing file and puts the missing icon in place of
    // each missing one, with a console line.
    void LoadIcons(const BLWString& base);
    // "cur_<base>.dds", then "<base>.dds", else the missing cursor.
    void LoadCursor(const BLWString& base);
    void SetTargetMarker(int32_t marker) { mTargetMarker = marker; }

    // ---- Public checks and executions (generic rules, then the handle forms)
    // Kinds, held and helicopter-only objects, self-only, the hose
    // connection rule, the requirement words; a null target needs the
    // no-target kind; then the switch and CheckTargetImpl.
    virtual bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId);
    // The check of the target marking; CheckTarget by default.
    virtual bool CheckTargetForMarker(EGenericObject* unit, EActor* target, int32_t childId);
    virtual void Execute(EGenericObject* unit, EActor* target, int32_t childId);
    virtual void ExecuteAtPosition(EGenericObject* unit, float x, float y, float z);
    // Told after the command was issued for the unit, on the issuing
    // machine in every case. Nothing by default.
    virtual void OnIssued(EGenericObject* unit, EActor* target, int32_t childId);
    // False while the switch is off; else CheckGroupVisibilityImpl.
    virtual bool CheckGroupVisibility(EGenericObject* unit);
    // Whether the unit can carry the command out at all; no switch.
    virtual bool CheckActor(EGenericObject* unit);
    // The weight among commands valid for the target under the cursor: the
    // highest non-negative wins; negative: never chosen automatically.
    virtual int32_t GetDefaultPriority() const { return mDefaultPriority; }
    // A button that acts at once and is never armed for a target pick.
    virtual bool IsImmediate() const { return mImmediate; }
    // The pick commands drop the preview object they placed in the scene
    // and forget it; other commands hold none.
    virtual void CancelPick() {}

    // ---- Requirement tests (ECommand_Requirements.cpp)
    // The requirement words against the target; null and non-generic
    // targets pass.
    bool CheckRequirements(EActor* target) const;
    // Whether a counter of the current mission that the availability mask
    // names is above 0; -1 always.
    bool IsAvailableInMission() const;
    bool ActorHasRequiredEquipment(EGenericObject* unit) const;
    // Whether the unit could still fetch the equipment of mEquipmentSource.
    bool EquipmentSourceAvailable(EGenericObject* unit) const;

    // ---- Plain reads
    int32_t GetId() const { return mId; }
    bool IsRegistered() const { return mRegistered; }
    bool IsGeneric() const { return mGeneric; }
    const BLString& GetName() const { return mName; }
    const BLString& GetGenericName() const { return mGenericName; }
    const BLWString& GetIconPath(int32_t state) const;
    const ManagedBitmap* GetIconBitmap(int32_t state) const;
    const BLWString& GetCursorPath() const { return mCursorPath; }
    int32_t GetTargetMarker() const { return mTargetMarker; }
    uint32_t GetTargetKinds() const { return mTargetKinds; }
    bool IsQuickIssue() const { return mQuickIssue; }
    bool IsAlternative() const { return mAlternative; }
    int32_t GetGroup() const { return mGroup; }
    bool IsGroupDefault() const { return mGroupDefault; }
    uint32_t GetFlags() const { return mFlags; }
    int32_t GetFlags2() const { return mFlags2; }
    bool MarksTargets() const { return mMarkTargets; }
    bool StaysArmed() const { return mStaysArmed; }
    bool GetReservedFlag() const { return mReservedFlag; }
    bool GetReservedFlag2() const { return mReservedFlag2; }
    int32_t GetAvailability() const { return mAvailability; }
    int32_t GetRequiredEquipment() const { return mRequiredEquipment; }
    int32_t GetActorKinds() const { return mActorKinds; }
    int32_t GetHoseRequirement() const { return mHoseRequirement; }
    uint32_t GetEquipmentSource() const { return mEquipmentSource; }
    int32_t GetClickPriority() const { return mClickPriority; }
    bool NeedsPickedTarget() const { return mNeedsPickedTarget; }
    bool IsSwitchOn(int32_t index) const;

    // ---- Setters of the object command interface
    void SetSwitch(int32_t index, bool on);

protected:
    // The constructor of the command set: registers under the row's name,
    // then takes the row's settings (icons and cursor again under other
    // base names where the row gives them).
    explicit ECommand(const ECommandSettings& settings);

    // ---- The handle forms each command may override
    // The command's own target rule; false by default.
    virtual bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId);
    virtual void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId);
    virtual void ExecuteAtPositionImpl(GameObject& unit, float x, float y, float z);
    virtual bool CheckGroupVisibilityImpl(GameObject& unit);
    virtual bool CheckActorImpl(GameObject& unit);

    struct SwitchRecord
    {
        bool mEnabled = false;
        BLString mText;
    };

    int32_t mId = 0;
    bool mRegistered = false;
    bool mGeneric = false;
    std::array<BLWString, kIconCount> mIconPaths;
    BLWString mCursorPath;
    int32_t mTargetMarker = -1;
    BLString mGenericName;
    bool mReservedFlag = true;
    uint32_t mTargetKinds = kAllTargetKinds;
    bool mQuickIssue = false;
    bool mAlternative = false;
    int32_t mGroup = 0;
    bool mGroupDefault = false;
    uint32_t mFlags = 0;
    int32_t mFlags2 = 0;
    bool mMarkTargets = true;
    bool mStaysArmed = false;
    bool mReservedFlag2 = true;
    int32_t mAvailability = -1;
    int32_t mRequiredEquipment = -1;
    int32_t mActorKinds = -1;
    int32_t mHoseRequirement = 0;
    uint32_t mEquipmentSource = 0;
    int32_t mClickPriority = 0;
    bool mNeedsPickedTarget = false;
    // made and given back through the bitmap manager, which owns them
    std::array<ManagedBitmap*, kIconCount> mIconBitmaps{};
    BLString mName;
    std::array<SwitchRecord, kSwitchCount> mSwitches;
    // what GetDefaultPriority and IsImmediate answer unless overridden
    int32_t mDefaultPriority = 2;
    bool mImmediate = false;

private:
    // The registration step at the end of each constructor.
    void Init();
    void ReleaseIcons();
};
