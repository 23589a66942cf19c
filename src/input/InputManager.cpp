/*
 * Turns a control's change into a call of an action handler. RegisterAction fills the table of
 * names and handlers; Bind looks up a control and a name and writes the result twice: as a record
 * of name and inversion in mBindings, and as a bare handler in the control's own mHandlers.
 * Dispatch picks the handler from mHandlers by the active context and asks mBindings just for the
 * inversion, so whatever adds or removes a binding must change both maps together. Controls must
 * be registered before Bind can find them, and actions before they can be bound.
 */
#include "input/InputManager.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLError.h"
#include "input/InputDevice.h"
#include "input/MouseDevice.h"
#include "platform/kit/KitInput.h"
#include "platform/system/SysTime.h"

#include <new>

namespace
{

// A bound action's full name splits at its first '.': the context before it,
// the action after it; without '.' the context is empty.
void SplitActionSpec(const BLString& spec, BLString& context, BLString& action)
{
    // For "ui.ZoomIn" dot is 2: the context is the 2 characters "ui", the action the 9 - 2 - 1 = 6
    // characters from index 3, "ZoomIn". Later dots stay in the action, so "a.b.c" gives "a" and
    // "b.c".
    const int32_t dot = spec.Find('.');
    if (dot < 0)
    {
        context = BLString("");
        action = spec;
        return;
    }
    context = spec.Left(dot);
    action = spec.Mid(dot + 1, spec.Length() - dot - 1);
}

const char* TextOf(const BLString& text)
{
    // A null text becomes "", because the result goes to %s in the console formats. It may point
    // into the string, so use it before the string changes or dies.
    return text.GetText() != nullptr ? text.GetText() : "";
}

} // namespace

InputDeviceHooks& GetInputDeviceHooks()
{
    // Built on the first call, so the application can install its clocks before there is a
    // manager.
    static InputDeviceHooks hooks;
    return hooks;
}

float InputFrameTime()
{
    // The hook is read anew on each call, so a clock installed later takes effect at the next
    // reading.
    const InputDeviceHooks& hooks = GetInputDeviceHooks();
    return hooks.frameTime != nullptr ? hooks.frameTime() : 0.0f;
}

uint32_t InputTickCountMs()
{
    const InputDeviceHooks& hooks = GetInputDeviceHooks();
    return hooks.tickCountMs != nullptr ? hooks.tickCountMs() : sys::TickCountMs();
}

// ---------------------------------------------------------------------------
// InputControl

InputControl::InputControl(int32_t type, const BLString& serialName, const BLWString& displayName,
                           int32_t code)
    : mDisplayName(displayName), mShortName(""), mSerialName(serialName), mType(type), mCode(code)
{
    ConsoleDebugLog("Control \"%s\": serial name \"%s\"", TextOf(mShortName), TextOf(mSerialName));
}

ActionHandler InputControl::GetHandler(const BLString& context) const
{
    const auto found = mHandlers.find(context);
    return found != mHandlers.end() ? found->second : nullptr;
}

void InputControl::Dispatch(float value) const
{
    const InputManager* manager = InputManager::GetInstance();
    if (manager == nullptr)
        return;
    const BLString& active = manager->GetActiveContext();
    // An entry found here ends the search even when its handler is null: a null handler bound in
    // the active context silences the control there instead of falling back to the empty context.
    auto found = mHandlers.find(active);
    if (found == mHandlers.end())
        found = mHandlers.find(BLString(""));
    if (found == mHandlers.end() || found->second == nullptr)
        return;
    // only the active context's binding inverts, also when the handler is
    // the empty context's
    if (manager->IsInverted(this, active))
        value = -value;
    // The handler runs last and nothing here is read after it, so it may change bindings or the
    // active context. With an inverted binding a press arrives as -1.0 and a release as +1.0.
    found->second(value);
}

// ---------------------------------------------------------------------------
// InputManager

InputManager::InputManager()
{
    kit::InputDeviceManager& devices = kit::GetInputDeviceManager();
    devices.GetKeyboard().Init(2, true);
    devices.GetMouse().Init(2, true, true);
}

InputManager::~InputManager()
{
    kit::InputDeviceManager& devices = kit::GetInputDeviceManager();
    devices.GetMouse().DeInit();
    devices.GetKeyboard().DeInit();
    // Bindings go before the devices, because ClearBindings writes to the controls and these
    // belong to the devices deleted next.
    ClearBindings();
    for (auto& [id, device] : mDevices)
        delete device;
    mDevices.clear();
    mControls.clear();
    mPrimaryMouse = nullptr;
    mKeyboard = nullptr;
}

void InputManager::RegisterDevice(InputDevice* device, bool isPrimaryMouse, bool isKeyboard)
{
    if (device == nullptr)
        return;
    // The casts are unchecked: the flags must match the device's real type. A later device with
    // the same flag replaces the remembered one.
    if (isPrimaryMouse)
        mPrimaryMouse = static_cast<MouseDevice*>(device);
    if (isKeyboard)
        mKeyboard = static_cast<KeyboardDevice*>(device);
    // The device must know its identifier because UnregisterDevice looks it up by GetId.
    // Identifiers only count up, so one freed by unregistering is not given out again.
    device->SetId(mNextDeviceId);
    mDevices.emplace(mNextDeviceId, device);
    ConsoleDebugPrintf("Device %i (\"%s\") registered%s", mNextDeviceId, TextOf(device->GetName()), "");
    ++mNextDeviceId;
}

void InputManager::UnregisterDevice(InputDevice* device)
{
    if (device == nullptr)
        return;
    const auto found = mDevices.find(device->GetId());
    // The pointer is compared as well, so a device that was never registered cannot remove another
    // one that has the same identifier.
    if (found != mDevices.end() && found->second == device)
        mDevices.erase(found);
}

InputDevice* InputManager::GetDevice(int32_t id) const
{
    const auto found = mDevices.find(id);
    return found != mDevices.end() ? found->second : nullptr;
}

void InputManager::RegisterControl(InputControl* control)
{
    if (control == nullptr)
        return;
    // The order is the control's index in mControls, 0 for the first. ControlOrder sorts mBindings
    // by it, so it must be set before the control is bound and stay fixed afterwards; two controls
    // of equal order would share one entry.
    control->mOrder = static_cast<int32_t>(mControls.size());
    mControls.push_back(control);
}

InputControl* InputManager::FindControl(const BLString& serialName) const
{
    for (const auto& [id, device] : mDevices)
    {
        if (InputControl* control = device->FindControl(serialName))
            return control;
    }
    return nullptr;
}

// Walks the flat list in creation order rather than asking each device as FindControl does. The
// binding calls use this one, so a control must have passed through RegisterControl to be
// bindable.
InputControl* InputManager::FindRegisteredControl(const BLString& serialName) const
{
    for (InputControl* control : mControls)
    {
        if (control->GetSerialName().EqualsNoCase(serialName))
            return control;
    }
    return nullptr;
}

bool InputManager::HardBind(const BLString& control, ActionHandler handler)
{
    InputControl* found = FindRegisteredControl(control);
    if (found == nullptr)
    {
        ConsolePrintf("?InputManager::HardBind(): unknown control \"%s\"\n", TextOf(control));
        return false;
    }
    found->SetFixedCallback(handler);
    return true;
}

void InputManager::HardUnbind(const BLString& control)
{
    InputControl* found = FindRegisteredControl(control);
    if (found == nullptr)
    {
        ConsolePrintf("?InputManager::HardUnbind(): unknown control \"%s\"\n", TextOf(control));
        return;
    }
    found->SetFixedCallback(nullptr);
}

void InputManager::HardUnbindAll()
{
    for (InputControl* control : mControls)
        control->SetFixedCallback(nullptr);
}

void InputManager::SetMode(int32_t mode)
{
    // The mode starts at 0, so a first SetMode(0) reaches no device.
    if (mode == mMode)
        return;
    mMode = mode;
    for (auto& [id, device] : mDevices)
        device->SetMode(mode);
}

bool InputManager::Update()
{
    if (!kit::GetInputDeviceManager().IsInitialized())
        return true;
    for (auto& [id, device] : mDevices)
        device->Update();
    return true;
}

void InputManager::ResetDevices()
{
    for (auto& [id, device] : mDevices)
        device->Reset();
}

void InputManager::ClearDevices()
{
    for (auto& [id, device] : mDevices)
        device->Clear();
}

void InputManager::ResetOrClearDevices(bool reset)
{
    if (reset)
        ResetDevices();
    else
        ClearDevices();
}

void InputManager::ReleaseAll()
{
    for (auto& [id, device] : mDevices)
        device->ReleaseAll();
}

void InputManager::RegisterAction(const BLString& name, ActionHandler handler)
{
    // The map ignores case: registering "zoomin" after "ZoomIn" replaces the handler but keeps the
    // first spelling as the key, which ListBindings prints.
    mActions[name] = handler;
}

ActionHandler InputManager::GetAction(const BLString& name) const
{
    const auto found = mActions.find(name);
    return found != mActions.end() ? found->second : nullptr;
}

bool InputManager::IsActionRegistered(const BLString& name) const
{
    // Differs from GetAction for a name registered with a null handler: that name counts as
    // registered here, while GetAction returns null for it.
    return mActions.find(name) != mActions.end();
}

const InputBinding* InputManager::FindBinding(const InputControl* control, const BLString& context) const
{
    // The cast only satisfies the map's key type; the lookup reads the control's order and changes
    // nothing. The control must not be null, since the comparison dereferences it.
    const auto bindings = mBindings.find(const_cast<InputControl*>(control));
    if (bindings == mBindings.end())
        return nullptr;
    const auto found = bindings->second.find(context);
    return found != bindings->second.end() ? &found->second : nullptr;
}

InputBinding* InputManager::FindBinding(const InputControl* control, const BLString& context)
{
    // Reuses the const lookup. Dropping const from the result is allowed because this overload
    // runs on a non-const manager, whose bindings are not const either.
    return const_cast<InputBinding*>(static_cast<const InputManager*>(this)->FindBinding(control, context));
}

bool InputManager::Bind(const BLString& control, const BLString& action)
{
    InputControl* found = FindRegisteredControl(control);
    if (found == nullptr)
    {
        ConsolePrintf("?InputManager::Bind(): unknown control \"%s\"\n", TextOf(control));
        return false;
    }
    BLString context;
    BLString name;
    SplitActionSpec(action, context, name);
    // Both lookups come before any change, so a failed Bind leaves no empty entry behind in
    // mBindings. Only the part after the first '.' is looked up; the context needs no
    // registration.
    const auto registered = mActions.find(name);
    if (registered == mActions.end())
    {
        ConsolePrintf("?InputManager::Bind(): unknown action \"%s\"\n", TextOf(name));
        return false;
    }
    InputBinding binding;
    binding.mAction = name;
    // the action's other bindings hand on their inversion; the last one
    // visited wins
    for (const auto& [other, contexts] : mBindings)
    {
        // All contexts count, not just the one being bound: if "ui.ZoomIn" is inverted on one
        // control, binding plain "ZoomIn" to another starts inverted too. With no other binding
        // the flag stays false.
        for (const auto& [otherContext, otherBinding] : contexts)
        {
            if (otherBinding.mAction.EqualsNoCase(name))
                binding.mInverted = otherBinding.mInverted;
        }
    }
    // the control's map of bindings; without memory for it the bind fails
    // as the base library's containers fail
    auto entry = mBindings.find(found);
    if (entry == mBindings.end())
    {
        try
        {
            entry = mBindings.emplace(found, ContextBindings()).first;
        }
        catch (const std::bad_alloc&)
        {
            BLRaiseOutOfMemory("inputmgr", 465);
        }
    }
    ContextBindings& contexts = entry->second;
    // One context holds one action per control. To put another action there, UnBind the old one
    // first; a different context can be added freely.
    if (contexts.find(context) == contexts.end())
    {
        contexts.emplace(context, binding);
        // The handler is copied, so Dispatch does not consult mActions. This entry and the one in
        // mBindings must exist for the same contexts, otherwise Dispatch would call an action that
        // the listings do not show.
        found->mHandlers[context] = registered->second;
    }
    return true;
}

bool InputManager::UnBind(const BLString& action)
{
    BLString context;
    BLString name;
    SplitActionSpec(action, context, name);
    if (!IsActionRegistered(name))
    {
        ConsolePrintf("?InputManager::UnBind(): unknown action \"%s\"\n", TextOf(name));
        return false;
    }
    // Goes through every control, since one action may be bound to several. "ui.ZoomIn" removes
    // just the bindings in "ui"; the same action in the empty context stays.
    for (auto it = mBindings.begin(); it != mBindings.end();)
    {
        ContextBindings& contexts = it->second;
        const auto found = contexts.find(context);
        if (found != contexts.end() && found->second.mAction.EqualsNoCase(name))
        {
            // The control's handler goes together with the record; left behind, it would still be
            // dispatched.
            it->first->mHandlers.erase(context);
            contexts.erase(found);
        }
        // A control without bindings loses its entry. erase returns the next iterator, so the loop
        // must not advance a second time.
        if (contexts.empty())
            it = mBindings.erase(it);
        else
            ++it;
    }
    return true;
}

void InputManager::ClearBindings()
{
    // The handlers are cleared first, while mBindings still tells which controls have some.
    for (auto& [control, contexts] : mBindings)
        control->mHandlers.clear();
    mBindings.clear();
}

bool InputManager::IsActionBound(const BLString& action) const
{
    for (const auto& [control, contexts] : mBindings)
    {
        for (const auto& [context, binding] : contexts)
        {
            // Compares the bare action name in every context. Pass "ZoomIn", not "ui.ZoomIn": the
            // name is not split here.
            if (binding.mAction.EqualsNoCase(action))
                return true;
        }
    }
    return false;
}

InputControl* InputManager::GetControlForAction(const BLString& action) const
{
    BLString context;
    BLString name;
    SplitActionSpec(action, context, name);
    // The map is sorted by creation order, so of several bound controls the earliest created one
    // is returned.
    for (const auto& [control, contexts] : mBindings)
    {
        const auto found = contexts.find(context);
        if (found != contexts.end() && found->second.mAction.EqualsNoCase(name))
            return control;
    }
    return nullptr;
}

bool InputManager::IsInverted(const InputControl* control, const BLString& context) const
{
    const InputBinding* binding = FindBinding(control, context);
    return binding != nullptr && binding->mInverted;
}

void InputManager::SetInverted(const InputControl* control, const BLString& context, bool inverted)
{
    // Without a binding in that context nothing happens and no entry is made. The change counts
    // from the next Dispatch, which reads the flag each time.
    if (InputBinding* binding = FindBinding(control, context))
        binding->mInverted = inverted;
}

void InputManager::ToggleInverted(const InputControl* control, const BLString& context)
{
    if (InputBinding* binding = FindBinding(control, context))
        binding->mInverted = !binding->mInverted;
}

void InputManager::SetInvertedForAction(const BLString& context, const BLString& action, bool inverted)
{
    for (auto& [control, contexts] : mBindings)
    {
        // Context and action come separately here, so the action is the bare name. Bindings of the
        // same action in other contexts keep their inversion.
        const auto found = contexts.find(context);
        if (found != contexts.end() && found->second.mAction.EqualsNoCase(action))
            found->second.mInverted = inverted;
    }
}

void InputManager::CollectBindings(const BLString& context,
                                   std::map<BLString, std::vector<BLString>, InputNameLess>& out) const
{
    for (const auto& [control, contexts] : mBindings)
    {
        const auto found = contexts.find(context);
        // The output is not cleared first, so calls for several contexts can gather into one map.
        // Names that differ only in case share an entry.
        if (found != contexts.end())
            out[found->second.mAction].push_back(control->GetSerialName());
    }
}

std::vector<InputManager::Binding> InputManager::GetBindings() const
{
    std::vector<Binding> all;
    for (const auto& [control, contexts] : mBindings)
    {
        // Names and flags are copied, so the list outlasts later binding changes; the control
        // pointers still refer to the devices' controls.
        for (const auto& [context, binding] : contexts)
            all.push_back(Binding{control, context, binding.mAction, binding.mInverted});
    }
    return all;
}

void InputManager::ListBindings() const
{
    ConsolePrint("!Actions bound:\n");
    for (const auto& [control, contexts] : mBindings)
    {
        for (const auto& [context, binding] : contexts)
        {
            if (!context.IsEmpty())
                ConsolePrint("%s.%s: %s", TextOf(context), TextOf(binding.mAction),
                             TextOf(control->GetSerialName()));
            else
                ConsolePrint("%s: %s", TextOf(binding.mAction), TextOf(control->GetSerialName()));
        }
    }
    ConsolePrint("--------");
    ConsolePrint("!Actions unbound:\n");
    for (const auto& [name, handler] : mActions)
    {
        // An action bound in any context counts as bound and is left out here.
        if (!IsActionBound(name))
            ConsolePrint("%s", TextOf(name));
    }
    ConsolePrint("--------");
}

void InputManager::ListDevices() const
{
    ConsolePrint("Input devices:\n");
    for (const auto& [id, device] : mDevices)
        ConsolePrint("%i: %s (%i controls)\n", id, TextOf(device->GetName()), device->GetControlCount());
}

bool InputManager::IsKeyCodeDown(int32_t code) const
{
    // Without a keyboard device every key reads as up, so the modifier queries answer false.
    return mKeyboard != nullptr && mKeyboard->IsKeyDown(code) != 0;
}

bool InputManager::IsShiftDown() const
{
    return IsKeyCodeDown(kit::FindKeyCode("LShift")) || IsKeyCodeDown(kit::FindKeyCode("RShift"));
}

bool InputManager::IsLeftCtrlDown() const
{
    return IsKeyCodeDown(kit::FindKeyCode("LCtrl"));
}

bool InputManager::IsRightCtrlDown() const
{
    return IsKeyCodeDown(kit::FindKeyCode("RCtrl"));
}

bool InputManager::IsAltDown() const
{
    return IsKeyCodeDown(kit::FindKeyCode("LAlt")) || IsKeyCodeDown(kit::FindKeyCode("RAlt"));
}

bool InitInput()
{
    ConsolePrintf("Init Input...");
    InputManager* manager = InputManager::Create();
    if (manager == nullptr)
        return true;
    // On a new manager the mouse is registered first and gets identifier 0, so loops over the
    // devices reach it before the keyboard. The null checks make a repeated call harmless to
    // devices already there.
    if (manager->GetPrimaryMouse() == nullptr)
    {
        // When memory runs out the device is skipped and the other one is still tried.
        if (auto* mouse = new (std::nothrow) MouseDevice())
        {
            mouse->Init();
            manager->RegisterDevice(mouse, true, false);
        }
    }
    if (manager->GetKeyboard() == nullptr)
    {
        if (auto* keyboard = new (std::nothrow) KeyboardDevice())
        {
            keyboard->Init();
            manager->RegisterDevice(keyboard, false, true);
        }
    }
    return true;
}

void DestroyInput()
{
    ConsolePrintf("Destroy Input...");
    InputManager::Destroy();
}
