#include "input/InputManager.h"

#include "ge_baselib/BLConsole.h"
#include "platform/kit/KitInput.h"

void InputControl::Poll()
{
    kit::InputDeviceManager& devices = kit::GetInputDeviceManager();
    const bool down =
        (mType == kKey) ? devices.GetKeyboard().IsKeyDown(mCode) : devices.GetMouse().IsButtonDown(mCode);
    if (down == mDown)
        return;
    mDown = down;
    if (mFixedCallback != nullptr)
        mFixedCallback(down ? 1.0f : -1.0f);
}

InputManager::InputManager()
{
    kit::InputDeviceManager& devices = kit::GetInputDeviceManager();
    devices.GetKeyboard().Init(2, true);
    devices.GetMouse().Init(2, true, true);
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
