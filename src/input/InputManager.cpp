#include "input/InputManager.h"

#include "ge_baselib/BLConsole.h"
#include "platform/kit/KitInput.h"

namespace
{

// The wheel's values: the kit's steps times 120, scaled by the mouse speed
// 5 / (101 - speed) at the default speed 60.
constexpr float kWheelUnitsPerStep = 120.0f;
constexpr float kMouseSpeedScale = 5.0f / (101.0f - 60.0f);

void SplitAction(const BLString& spec, BLString& context, BLString& action)
{
    const int32_t dot = spec.Find('.');
    if (dot < 0)
    {
        context = BLString();
        action = spec;
        return;
    }
    context = spec.Left(dot);
    action = spec.Mid(dot + 1, spec.Length());
}

bool IsKeyDown(const char* name)
{
    const int32_t code = kit::FindKeyCode(name);
    return code >= 0 && kit::GetInputDeviceManager().GetKeyboard().IsKeyDown(code);
}

} // namespace

void InputControl::Poll()
{
    kit::InputDeviceManager& devices = kit::GetInputDeviceManager();
    InputManager* manager = InputManager::GetInstance();
    if (mType == kWheelUp || mType == kWheelDown)
    {
        const float wheel = devices.GetMouse().GetWheel() * kWheelUnitsPerStep;
        if (wheel == 0.0f || (wheel > 0.0f) != (mType == kWheelUp))
            return;
        const float value = (wheel < 0.0f ? -wheel : wheel) * kMouseSpeedScale;
        if (manager != nullptr)
            manager->Dispatch(this, value);
        if (mFixedCallback != nullptr)
            mFixedCallback(value);
        return;
    }
    const bool down =
        (mType == kKey) ? devices.GetKeyboard().IsKeyDown(mCode) : devices.GetMouse().IsButtonDown(mCode);
    if (down == mDown)
        return;
    mDown = down;
    const float value = down ? 1.0f : -1.0f;
    if (manager != nullptr)
        manager->Dispatch(this, value);
    if (mFixedCallback != nullptr)
        mFixedCallback(value);
}

InputManager::InputManager()
{
    kit::InputDeviceManager& devices = kit::GetInputDeviceManager();
    devices.GetKeyboard().Init(2, true);
    devices.GetMouse().Init(2, true, true);
    mControls.PushBack(new InputControl(InputControl::kWheelDown, BLString("Mouse0.Z0-"), -1));
    mControls.PushBack(new InputControl(InputControl::kWheelUp, BLString("Mouse0.Z0+"), -1));
    for (int32_t button = 0; button < kit::Mouse::kButtonCount; ++button)
        mControls.PushBack(new InputControl(InputControl::kMouseButton,
                                            BLString::Formatted("Mouse0.Button%d", button), button));
    for (const kit::KeyName& key : kit::GetKeyNames())
        mControls.PushBack(
            new InputControl(InputControl::kKey, BLString::Formatted("Keyboard0.%s", key.name), key.code));
}

InputManager::~InputManager()
{
    kit::InputDeviceManager& devices = kit::GetInputDeviceManager();
    devices.GetMouse().DeInit();
    devices.GetKeyboard().DeInit();
    ClearBindings();
    for (int32_t i = 0; i < mControls.GetCount(); ++i)
        delete mControls[i];
    mControls.Clear();
}

InputControl* InputManager::FindControl(const BLString& serialName) const
{
    for (int32_t i = 0; i < mControls.GetCount(); ++i)
    {
        if (mControls[i]->GetSerialName().EqualsNoCase(serialName))
            return mControls[i];
    }
    return nullptr;
}

bool InputManager::HardBind(const BLString& control, ActionHandler handler)
{
    InputControl* found = FindControl(control);
    if (found == nullptr)
    {
        ConsolePrintf("?InputManager::HardBind(): unknown control \"%s\"\n", control.GetText());
        return false;
    }
    found->SetFixedCallback(handler);
    return true;
}

void InputManager::HardUnbind(const BLString& control)
{
    InputControl* found = FindControl(control);
    if (found == nullptr)
    {
        ConsolePrintf("?InputManager::HardUnbind(): unknown control \"%s\"\n", control.GetText());
        return;
    }
    found->SetFixedCallback(nullptr);
}

bool InputManager::Update()
{
    if (!kit::GetInputDeviceManager().IsInitialized())
        return true;
    for (int32_t i = 0; i < mControls.GetCount(); ++i)
        mControls[i]->Poll();
    return true;
}

void InputManager::ResetDevices()
{
    for (int32_t i = 0; i < mControls.GetCount(); ++i)
        mControls[i]->Reset();
}

void InputManager::ClearDevices()
{
    ResetDevices();
}

std::string InputManager::Key(const BLString& name)
{
    BLString folded = name;
    folded.ToLower();
    return std::string(folded.GetText() != nullptr ? folded.GetText() : "");
}

void InputManager::RegisterAction(const BLString& name, ActionHandler handler)
{
    mActions[Key(name)] = handler;
}

ActionHandler InputManager::GetAction(const BLString& name) const
{
    const auto found = mActions.find(Key(name));
    return found != mActions.end() ? found->second : nullptr;
}

bool InputManager::IsActionRegistered(const BLString& name) const
{
    return mActions.find(Key(name)) != mActions.end();
}

const InputManager::Binding* InputManager::FindBinding(const InputControl* control,
                                                       const BLString& context) const
{
    for (const Binding& binding : mBindings)
    {
        if (binding.control == control && binding.context.EqualsNoCase(context))
            return &binding;
    }
    return nullptr;
}

bool InputManager::Bind(const BLString& control, const BLString& action)
{
    InputControl* found = FindControl(control);
    if (found == nullptr)
    {
        ConsolePrintf("?InputManager::Bind(): unknown control \"%s\"\n", control.GetText());
        return false;
    }
    BLString context;
    BLString name;
    SplitAction(action, context, name);
    const auto registered = mActions.find(Key(name));
    if (registered == mActions.end())
    {
        ConsolePrintf("?InputManager::Bind(): unknown action \"%s\"\n", name.GetText());
        return false;
    }
    if (FindBinding(found, context) != nullptr)
        return true;
    Binding binding;
    binding.control = found;
    binding.context = context;
    binding.action = name;
    binding.handler = registered->second;
    // a new binding takes the inversion of the action's other bindings
    for (const Binding& other : mBindings)
    {
        if (other.action.EqualsNoCase(name))
            binding.inverted = other.inverted;
    }
    mBindings.push_back(binding);
    return true;
}

bool InputManager::UnBind(const BLString& action)
{
    BLString context;
    BLString name;
    SplitAction(action, context, name);
    if (!IsActionRegistered(name))
    {
        ConsolePrintf("?InputManager::UnBind(): unknown action \"%s\"\n", name.GetText());
        return false;
    }
    std::erase_if(mBindings, [&](const Binding& binding)
                  { return binding.context.EqualsNoCase(context) && binding.action.EqualsNoCase(name); });
    return true;
}

void InputManager::ClearBindings()
{
    mBindings.clear();
}

bool InputManager::IsActionBound(const BLString& action) const
{
    for (const Binding& binding : mBindings)
    {
        if (binding.action.EqualsNoCase(action))
            return true;
    }
    return false;
}

InputControl* InputManager::GetControlForAction(const BLString& action) const
{
    BLString context;
    BLString name;
    SplitAction(action, context, name);
    for (const Binding& binding : mBindings)
    {
        if (binding.context.EqualsNoCase(context) && binding.action.EqualsNoCase(name))
            return binding.control;
    }
    return nullptr;
}

void InputManager::Dispatch(InputControl* control, float value) const
{
    const Binding* active = FindBinding(control, mActiveContext);
    const Binding* chosen = active != nullptr ? active : FindBinding(control, BLString());
    if (chosen == nullptr || chosen->handler == nullptr)
        return;
    if (active != nullptr && active->inverted)
        value = -value;
    const ActionHandler handler = chosen->handler;
    handler(value);
}

bool InputManager::IsShiftDown() const
{
    return IsKeyDown("LShift") || IsKeyDown("RShift");
}

bool InputManager::IsLeftCtrlDown() const
{
    return IsKeyDown("LCtrl");
}

bool InputManager::IsRightCtrlDown() const
{
    return IsKeyDown("RCtrl");
}

bool InputManager::IsAltDown() const
{
    return IsKeyDown("LAlt") || IsKeyDown("RAlt");
}

bool InitInput()
{
    ConsolePrintf("Init Input...");
    InputManager::Create();
    return true;
}

void DestroyInput()
{
    ConsolePrintf("Destroy Input...");
    InputManager::Destroy();
}
