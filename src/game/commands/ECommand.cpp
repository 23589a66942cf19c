/*
 * Builds a command, registers it with the manager and puts shared gates in front of the code of
 * derived classes. Both constructors run Init, which gives the id, registers and loads icons and
 * cursor by name; the settings form then lays its row over that. The public checks and executions
 * test a switch where they have one, wrap the raw pointers in handles and call the matching Impl
 * form. CheckTarget also filters by target kind, object flags and requirements first. Execute
 * repeats none of this, so callers must check before they execute.
 */
#include "game/commands/ECommand.h"

#include "game/commands/ECommandManager.h"
#include "game/commands/ECommandSet.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectHandle.h"
#include "game/objects/EGenericObject.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "render/BitmapManager.h"

namespace
{

// Registrations so far; the first command gets 1.
int32_t g_registrationCount = 0;

// The hose distributor's function type, a hose connection like a hydrant.
constexpr int32_t kFunctionHoseDistributor = 200;
// The load options of the command icons.
// command icons are plain texture files drawn with alpha blending
constexpr int32_t kIconKind = 1;
constexpr int32_t kIconBlendMode = 2;

const char16_t* const kMissingIcon = u"base:/gui/Icons/Commands/missing.dds";
const char16_t* const kMissingCursor = u"base:/gui/Icons/Cursor/missing.dds";

const char16_t* Text(const BLWString& text)
{
    // A text without a buffer becomes an empty string, so the result can always go to a %s or %S
    // format.
    return text.GetText() != nullptr ? text.GetText() : u"";
}

bool FileExists(const BLWString& path)
{
    BLFileSystem* files = BLFileSystem::GetInstance();
    // Without a file system every path counts as not found, so icons and cursors fall back to the
    // missing ones.
    return files != nullptr && !path.IsEmpty() && files->Exists(path, true);
}

bool IsHelicopter(EGenericObject* unit)
{
    const EVehicle* vehicle = EActor::AsVehicle(unit);
    return vehicle != nullptr && vehicle->IsHelicopter();
}

// A hydrant, or a hose distributor.
bool OffersHoseConnection(EGenericObject* object)
{
    // Reads the object directly, so the caller must rule out null first, as CheckTarget does.
    if (object->mIsHydrant)
        return true;
    const EVehicle* vehicle = EActor::AsVehicle(object);
    return vehicle != nullptr && vehicle->GetFunctionType() == kFunctionHoseDistributor;
}

// Profiling elements are registered once and measure nothing here.
void RegisterProfilingElement(const char* /*name*/) {}

} // namespace

ECommand::ECommand(const char* name) : mGeneric(true), mGenericName(name), mName(name)
{
    Init();
}

ECommand::ECommand(const ECommandSettings& settings) : mName(settings.mName)
{
    // Has to come before the row is applied: Init sets the target kinds, quick issue and
    // alternative to defaults and would overwrite the row's values.
    Init();
    if (settings.mTargetKinds != kAllTargetKinds)
        mTargetKinds = settings.mTargetKinds;
    mGroup = settings.mGroup;
    mFlags = settings.mFlags;
    mFlags2 = settings.mFlags2;
    mTargetMarker = settings.mTargetMarker;
    mClickPriority = settings.mClickPriority;
    mDefaultPriority = settings.mDefaultPriority;
    const uint32_t options = settings.mOptions;
    mImmediate = (options & ECommandSettings::kImmediate) != 0;
    mQuickIssue = (options & ECommandSettings::kQuickIssue) != 0;
    mAlternative = (options & ECommandSettings::kAlternative) != 0;
    mGroupDefault = (options & ECommandSettings::kGroupDefault) != 0;
    // This option and kReserved2Off are inverted: setting the bit turns the member off, so a row
    // with no options marks its targets.
    mMarkTargets = (options & ECommandSettings::kNoMarking) == 0;
    mStaysArmed = (options & ECommandSettings::kStaysArmed) != 0;
    mReservedFlag2 = (options & ECommandSettings::kReserved2Off) == 0;
    mNeedsPickedTarget = (options & ECommandSettings::kNeedsPickedTarget) != 0;
    mAvailability = settings.mAvailability;
    mRequiredEquipment = settings.mRequiredEquipment;
    mActorKinds = settings.mActorKinds;
    mHoseRequirement = settings.mHoseRequirement;
    mEquipmentSource = settings.mEquipmentSource;
    // A second load after the one in Init. If the row's base icon does not exist, the paths found
    // under the command's name stay.
    if (settings.mIcons != nullptr)
        LoadIcons(BLString(settings.mIcons).ToWide());
    if (settings.mCursor != nullptr)
        LoadCursor(BLString(settings.mCursor).ToWide());
}

ECommand::~ECommand()
{
    // Comes before the registration test because a command built without a manager has loaded
    // icons too.
    ReleaseIcons();
    if (!mRegistered)
        return;
    mRegistered = false;
    if (ECommandManager* manager = ECommandManager::GetInstance())
        manager->Unregister(this);
}

void ECommand::Init()
{
    for (int32_t i = 0; i < 4; ++i)
        mSwitches[static_cast<size_t>(i)].mEnabled = true;
    // Set before Register, so the manager already sees the id. The count never goes down, so the
    // id of a destroyed command is not given out again.
    mId = ++g_registrationCount;
    if (ECommandManager* manager = ECommandManager::GetInstance())
    {
        // Runs inside the base constructor: the derived part does not exist yet and the row is not
        // applied. A virtual call on the command from here would reach ECommand's own version.
        manager->Register(this);
        mRegistered = true;
    }
    mQuickIssue = false;
    mAlternative = false;
    mTargetKinds = kAllTargetKinds;
    const BLWString wideName = mName.ToWide();
    LoadIcons(wideName);
    LoadCursor(wideName);
}

void ECommand::ReleaseIcons()
{
    BitmapManager* bitmaps = BitmapManager::GetInstance();
    for (ManagedBitmap*& bitmap : mIconBitmaps)
    {
        if (bitmaps != nullptr)
            bitmaps->ReleaseBitmap(bitmap);
        // Cleared even without a bitmap manager, so no slot keeps a pointer to a released bitmap.
        bitmap = nullptr;
    }
}

// ---- Icons and cursor

void ECommand::LoadIcons(const BLWString& base)
{
    const char16_t* name = Text(base);
    // Only the normal icon decides whether the four paths change. With the name "Load" they become
    // btn_action-Load.dds and its _disabled, _over and _down forms; the loop below then tests each
    // file by itself.
    if (FileExists(BLWString::Formatted(u"base:/gui/Icons/Commands/btn_action-%s.dds", name)))
    {
        mIconPaths[kIconDisabled] =
            BLWString::Formatted(u"base:/gui/Icons/Commands/btn_action-%s_disabled.dds", name);
        mIconPaths[kIconNormal] = BLWString::Formatted(u"base:/gui/Icons/Commands/btn_action-%s.dds", name);
        mIconPaths[kIconOver] =
            BLWString::Formatted(u"base:/gui/Icons/Commands/btn_action-%s_over.dds", name);
        mIconPaths[kIconDown] =
            BLWString::Formatted(u"base:/gui/Icons/Commands/btn_action-%s_down.dds", name);
    }
    BitmapManager* bitmaps = BitmapManager::GetInstance();
    for (size_t i = 0; i < mIconPaths.size(); ++i)
    {
        if (FileExists(mIconPaths[i]))
        {
            if (bitmaps != nullptr)
            {
                // The slot's earlier bitmap is given back before the pointer is overwritten, as a
                // second load would otherwise lose it.
                bitmaps->ReleaseBitmap(mIconBitmaps[i]);
                mIconBitmaps[i] = bitmaps->LoadBitmap(mIconPaths[i], kIconKind, kIconBlendMode);
            }
            continue;
        }
        // the bitmap of the missing icon is not loaded; one loaded before
        // under the old path stays until the command goes
        ConsolePrintf("command icon %S not found", Text(mIconPaths[i]));
        // The path stays in the slot, so a later load whose base icon does not exist tests this
        // file like any other.
        mIconPaths[i] = BLWString(kMissingIcon);
    }
}

void ECommand::LoadCursor(const BLWString& base)
{
    const char16_t* name = Text(base);
    // The name with the cur_ prefix wins over the plain one. Only the path is kept here; no bitmap
    // is loaded.
    mCursorPath = BLWString::Formatted(u"base:/gui/Icons/Cursor/cur_%s.dds", name);
    if (FileExists(mCursorPath))
        return;
    mCursorPath = BLWString::Formatted(u"base:/gui/Icons/Cursor/%s.dds", name);
    if (FileExists(mCursorPath))
        return;
    ConsolePrintf("cursor %S not found", Text(mCursorPath));
    mCursorPath = BLWString(kMissingCursor);
}

// ---- Public checks and executions

bool ECommand::CheckTarget(EGenericObject* unit, EActor* target, int32_t childId)
{
    static const bool profiled = (RegisterProfilingElement("CheckTarget"), true);
    (void)profiled;
    if (target != nullptr)
    {
        // The type is tested as a bit in the mask: with a mask of 6, a type of 4 passes and a type
        // of 8 is refused.
        if ((static_cast<uint32_t>(target->GetType()) & mTargetKinds) == 0)
            return false;
        EGenericObject* object = EActor::AsGenericObject(target);
        if (object != nullptr)
        {
            if ((object->GetFlags() & kObjectHeld) != 0)
                return false;
            if ((object->GetFlags() & kObjectHelicopterOnly) != 0 && !IsHelicopter(unit))
                return false;
        }
        if ((mFlags & kFlagSelfOnly) != 0 && target != unit)
            return false;
        if ((mFlags2 & kFlag2HoseConnection) != 0)
        {
            if (object == nullptr)
                return false;
            // The unit itself passes as its own target, even if it offers no hose connection.
            if (target != unit && !OffersHoseConnection(object))
                return false;
        }
        if (!CheckRequirements(target))
            return false;
    }
    else if ((mTargetKinds & kTargetNone) == 0)
    {
        // Having no target is a kind of its own. With kTargetNone in the mask, a null target skips
        // the flag and requirement tests above.
        return false;
    }
    if (!mSwitches[kSwitchCheckTarget].mEnabled)
        return false;
    GameObject unitHandle(unit);
    // Built for a null target as well, so an Impl form whose mask allows kTargetNone must expect
    // an empty handle.
    ObjectHandle targetHandle(target);
    return CheckTargetImpl(unitHandle, targetHandle, childId);
}

bool ECommand::CheckTargetForMarker(EGenericObject* unit, EActor* target, int32_t childId)
{
    // Goes through the virtual CheckTarget, so a command that replaces that check gets the same
    // answer for its markers.
    return CheckTarget(unit, target, childId);
}

void ECommand::Execute(EGenericObject* unit, EActor* target, int32_t childId)
{
    if (!mSwitches[kSwitchExecute].mEnabled)
        return;
    GameObject unitHandle(unit);
    ObjectHandle targetHandle(target);
    // An Impl form may rely on members its last check stored, as ECommandEnterCar does with the
    // boarding point, so no other check on the same command should come between.
    ExecuteImpl(unitHandle, targetHandle, childId);
}

void ECommand::ExecuteAtPosition(EGenericObject* unit, float x, float y, float z)
{
    if (!mSwitches[kSwitchExecuteAtPosition].mEnabled)
        return;
    GameObject unitHandle(unit);
    ExecuteAtPositionImpl(unitHandle, x, y, z);
}

void ECommand::OnIssued(EGenericObject* /*unit*/, EActor* /*target*/, int32_t /*childId*/) {}

bool ECommand::CheckGroupVisibility(EGenericObject* unit)
{
    static const bool profiled = (RegisterProfilingElement("CheckGroupVisibility"), true);
    (void)profiled;
    if (!mSwitches[kSwitchCheckGroupVisibility].mEnabled)
        return false;
    GameObject unitHandle(unit);
    return CheckGroupVisibilityImpl(unitHandle);
}

bool ECommand::CheckActor(EGenericObject* unit)
{
    // Unlike the other public checks, this one has no switch to turn it off.
    GameObject unitHandle(unit);
    return CheckActorImpl(unitHandle);
}

// ---- The handle forms' defaults

bool ECommand::CheckTargetImpl(GameObject& /*unit*/, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    // The defaults differ on purpose of use: a command that overrides nothing is visible and
    // accepts each actor, but refuses every target.
    return false;
}

void ECommand::ExecuteImpl(GameObject& /*unit*/, ObjectHandle& /*target*/, int32_t /*childId*/) {}

void ECommand::ExecuteAtPositionImpl(GameObject& /*unit*/, float /*x*/, float /*y*/, float /*z*/) {}

bool ECommand::CheckGroupVisibilityImpl(GameObject& /*unit*/)
{
    return true;
}

bool ECommand::CheckActorImpl(GameObject& /*unit*/)
{
    return true;
}

// ---- Plain reads and the interface's setters

const BLWString& ECommand::GetIconPath(int32_t state) const
{
    // Static because the function returns a reference, which must outlive the call.
    static const BLWString kNone;
    if (state < 0 || state >= kIconCount)
        return kNone;
    return mIconPaths[static_cast<size_t>(state)];
}

const ManagedBitmap* ECommand::GetIconBitmap(int32_t state) const
{
    if (state < 0 || state >= kIconCount)
        return nullptr;
    // Can be null for a valid state too, when its file was not found.
    return mIconBitmaps[static_cast<size_t>(state)];
}

bool ECommand::IsSwitchOn(int32_t index) const
{
    // The range is tested before the array is read; an index outside it counts as off, and
    // SetSwitch ignores it.
    return index >= 0 && index < kSwitchCount && mSwitches[static_cast<size_t>(index)].mEnabled;
}

void ECommand::SetSwitch(int32_t index, bool on)
{
    if (index >= 0 && index < kSwitchCount)
        mSwitches[static_cast<size_t>(index)].mEnabled = on;
}
