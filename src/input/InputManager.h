#pragma once
// The input manager: the program's keyboard and mouse as named controls
// ("Keyboard0.Escape", "Mouse0.Button0", "Mouse0.Z0+"), polled once per
// frame from the kit's input devices. Named actions are registered with a
// handler and bound to controls per context ("ui.ZoomIn"); a change of a
// control calls the handler bound in the active context (else the one bound
// without a context), then the control's fixed callback (HardBind). Keys and
// buttons pass 1.0 when they go down and -1.0 when they go up; a wheel half
// passes the positive size of the wheel's movement. Names are compared
// without regard to case. Main thread only.

#include "ge_baselib/BLArray.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using ActionHandler = void (*)(float value);

class InputControl
{
public:
    enum Type : int32_t
    {
        kWheelUp = 6,
        kWheelDown = 7,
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
    // before; a change dispatches the bound action, then calls the fixed
    // callback. A wheel half reports every frame with wheel movement its way.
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

    // ---- Named actions and their bindings.

    // One binding: the control, the context ("ui", or empty) and the action
    // with the handler it had when it was bound.
    struct Binding
    {
        InputControl* control = nullptr;
        BLString context;
        BLString action;
        ActionHandler handler = nullptr;
        bool inverted = false;
    };

    // Sets the action's handler; a second registration of a name replaces
    // the handler (bindings made before keep the old one until rebound).
    void RegisterAction(const BLString& name, ActionHandler handler);
    // The registered handler; null for a name that is not registered.
    ActionHandler GetAction(const BLString& name) const;
    bool IsActionRegistered(const BLString& name) const;
    // Binds the action ("context.action" or "action") to the control. An
    // unknown control or action: "?InputManager::Bind(): unknown control
    // "%s"\n" (or "unknown action") and false. A control keeps its first
    // binding in a context: binding it again there changes nothing and
    // still answers true.
    bool Bind(const BLString& control, const BLString& action);
    // Removes the action's binding in its context from every control. An
    // unknown action: "?InputManager::UnBind(): unknown action "%s"\n" and
    // false; true otherwise, also when nothing was bound.
    bool UnBind(const BLString& action);
    // No control dispatches an action until it is bound again; fixed
    // callbacks stay.
    void ClearBindings();
    bool IsActionBound(const BLString& action) const;
    // A control bound to the action in its context; null when none.
    InputControl* GetControlForAction(const BLString& action) const;
    // Every binding, in the order the bindings were made.
    const std::vector<Binding>& GetBindings() const { return mBindings; }
    // The context whose bindings are in force (the GUI's "ui" while the
    // game runs); empty at start.
    void SetActiveContext(const BLString& context) { mActiveContext = context; }
    const BLString& GetActiveContext() const { return mActiveContext; }
    // Calls the handler bound to the control in the active context, else
    // the one bound without a context; an inverted binding of the active
    // context negates the value.
    void Dispatch(InputControl* control, float value) const;

    // ---- The modifier keys as the keyboard holds them now.
    bool IsShiftDown() const;
    bool IsLeftCtrlDown() const;
    bool IsRightCtrlDown() const;
    bool IsCtrlDown() const { return IsLeftCtrlDown() || IsRightCtrlDown(); }
    bool IsAltDown() const;

private:
    static std::string Key(const BLString& name);
    const Binding* FindBinding(const InputControl* control, const BLString& context) const;

    BLVector<InputControl*> mControls;
    bool mToolkitInput = true;
    std::map<std::string, ActionHandler> mActions;
    std::vector<Binding> mBindings;
    BLString mActiveContext;
};

// Writes "Init Input...", makes the manager with the mouse's and the
// keyboard's controls; true.
bool InitInput();
// Writes "Destroy Input..." and deletes the manager.
void DestroyInput();
