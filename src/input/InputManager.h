#pragma once
// The input manager: the program's keyboard and mouse as named controls
// ("Keyboard0.Escape", "Mouse0.Button0"), polled once per frame from the
// kit's input devices. A control's fixed callback (HardBind) is called on
// every change of the control: 1.0 when it goes down, -1.0 when it goes up.

#include "ge_baselib/BLArray.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"

#include <cstdint>

using ActionHandler = void (*)(float value);

class InputControl
{
public:
    enum Type : int32_t
    {
        kMouseButton = 14,
        kKey = 15,
    };

    InputControl(int32_t type, const BLString& serialName, int32_t code)
        : mSerialName(serialName), mType(type), mCode(code)
    {
    }

    const BLString& GetSerialName() const { return mSerialName; }
    int32_t GetType() const { return mType; }
    int32_t GetCode() const { return mCode; }
    void SetFixedCallback(ActionHandler handler) { mFixedCallback = handler; }
    ActionHandler GetFixedCallback() const { return mFixedCallback; }

    // Reads the kit's device: the key (or button) now and in the frame
    // before; a change calls the fixed callback.
    void Poll();
    bool IsDown() const { return mDown; }
    void Reset() { mDown = false; }

private:
    BLString mSerialName;
    int32_t mType;
    int32_t mCode;
    ActionHandler mFixedCallback = nullptr;
    bool mDown = false;
};

class InputManager : public BLSingleton<InputManager>
{
public:
    InputManager();
    virtual ~InputManager();

    // Finds the control by serial name (ignoring case) and sets its fixed
    // callback. Unknown: "?InputManager::HardBind(): unknown control "%s"\n"
    // and false.
    bool HardBind(const BLString& control, ActionHandler handler);
    void HardUnbind(const BLString& control);
    InputControl* FindControl(const BLString& serialName) const;
    int32_t GetControlCount() const { return mControls.GetCount(); }

    // Polls every control while the kit's devices are initialised; true.
    bool Update();
    // Every control up, without callbacks.
    void ResetDevices();
    void ClearDevices();

    // Whether the editor's widget toolkit takes the keyboard and mouse (it
    // does from the start until the game starts and switches it off).
    void SetToolkitInput(bool takesInput) { mToolkitInput = takesInput; }
    bool IsToolkitInput() const { return mToolkitInput; }

private:
    BLVector<InputControl*> mControls;
    bool mToolkitInput = true;
};

// Writes "Init Input...", makes the manager with the mouse's and the
// keyboard's controls; true.
bool InitInput();
// Writes "Destroy Input..." and deletes the manager.
void DestroyInput();
