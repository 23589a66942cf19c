#pragma once
// The input manager: the program's keyboard and mouse as named controls
// ("Keyboard0.Escape", "Mouse0.Button0", "Mouse0.Z0+") that belong to their
// devices (InputDevice.h, MouseDevice.h). InitInput makes the manager and
// registers the mouse (device 0, nine controls) and the keyboard (device 1,
// 95 controls). Once per frame Update steps every device, and each device
// reports the changes of its controls: to the action bound to the control
// (InputControl::Dispatch), then to the control's fixed callback (HardBind).
//
// Named actions are registered with a handler and bound to controls per
// context: "ui.ZoomIn" is the action ZoomIn in context "ui", "SaveGame" the
// action SaveGame in the empty context. A control dispatches the handler
// bound in the active context, else the one bound in the empty context.
// Values: +1.0 when a key or button goes down, +0.5 on a keyboard repeat,
// -1.0 when it goes up; an axis half gets the positive size of the change.
// Names are compared without regard to case. Main thread only.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <map>
#include <vector>

using ActionHandler = void (*)(float value);

class InputDevice;
class KeyboardDevice;
class MouseDevice;

// The clocks the devices read: the duration of the last frame in seconds
// (the keyboard's repeat) and a millisecond tick count (the mouse's
// movement scale). The application installs the frame time; without it the
// frame lasts 0 s. Without a tick count the system's is used.
struct InputDeviceHooks
{
    float (*frameTime)() = nullptr;
    uint32_t (*tickCountMs)() = nullptr;
};
InputDeviceHooks& GetInputDeviceHooks();
float InputFrameTime();
uint32_t InputTickCountMs();

// Orders names without regard to case.
struct InputNameLess
{
    bool operator()(const BLString& a, const BLString& b) const { return BLString::LessNoCase(a, b); }
};

class InputControl
{
public:
    enum Type : int32_t
    {
        kAxisXPlus = 2,
        kAxisXMinus = 3,
        kAxisYPlus = 4,
        kAxisYMinus = 5,
        kWheelUp = 6,
        kWheelDown = 7,
        kMouseButton = 14,
        kKey = 15,
    };

    // Writes the debug log line "Control "<short name>": serial name
    // "<serial name>"".
    InputControl(int32_t type, const BLString& serialName, const BLWString& displayName, int32_t code);

    const BLString& GetSerialName() const { return mSerialName; }
    const BLString& GetShortName() const { return mShortName; }
    const BLWString& GetDisplayName() const { return mDisplayName; }
    int32_t GetType() const { return mType; }
    int32_t GetCode() const { return mCode; }
    // Creation order among the manager's controls; -1 before registration.
    int32_t GetOrder() const { return mOrder; }

    // Null is the do-nothing callback.
    void SetFixedCallback(ActionHandler handler) { mFixedCallback = handler; }
    ActionHandler GetFixedCallback() const { return mFixedCallback; }
    void CallFixedCallback(float value) const
    {
        if (mFixedCallback != nullptr)
            mFixedCallback(value);
    }

    // Calls the handler of the manager's active context, else the one of the
    // empty context; nothing when there is neither. The active context's
    // binding, when inverted, negates the value. Never the fixed callback.
    void Dispatch(float value) const;

    // The handler bound in the context; null when the control has no
    // binding there.
    ActionHandler GetHandler(const BLString& context) const;

private:
    friend class InputManager;

    std::map<BLString, ActionHandler, InputNameLess> mHandlers;
    BLWString mDisplayName;
    BLString mShortName;
    BLString mSerialName;
    int32_t mType;
    int32_t mCode;
    ActionHandler mFixedCallback = nullptr;
    // Creation order among all controls of the manager: the order of the
    // bindings map and of the listings.
    int32_t mOrder = -1;
};

struct InputBinding
{
    // The action's name without its context.
    BLString mAction;
    bool mInverted = false;
};

class InputManager : public BLSingleton<InputManager>
{
public:
    InputManager();
    virtual ~InputManager();

    // ---- Devices and controls.

    // Gives the device the next identifier and takes it over; remembers it
    // as the primary mouse and/or the keyboard. Writes the debug console line
    // "Device %i ("%s") registered".
    void RegisterDevice(InputDevice* device, bool isPrimaryMouse, bool isKeyboard);
    // Removes the device's entry without destroying it.
    void UnregisterDevice(InputDevice* device);
    InputDevice* GetDevice(int32_t id) const;
    int32_t GetDeviceCount() const { return static_cast<int32_t>(mDevices.size()); }
    MouseDevice* GetPrimaryMouse() const { return mPrimaryMouse; }
    KeyboardDevice* GetKeyboard() const { return mKeyboard; }
    // Devices call it for each control they create.
    void RegisterControl(InputControl* control);
    // The first control of that serial name, searched over the devices in
    // identifier order; null when none.
    InputControl* FindControl(const BLString& serialName) const;
    int32_t GetControlCount() const { return static_cast<int32_t>(mControls.size()); }

    // ---- Fixed callbacks.

    // Sets the fixed callback of the first control of that serial name.
    // Unknown: "?InputManager::HardBind(): unknown control "%s"\n" and false.
    bool HardBind(const BLString& control, ActionHandler handler);
    void HardUnbind(const BLString& control);
    void HardUnbindAll();

    // ---- Modes and the frame step; devices in identifier order.

    // Only when the mode changes: stores it and sets it on every device.
    void SetMode(int32_t mode);
    int32_t GetMode() const { return mMode; }
    // Steps every device while the kit's devices are initialised; true.
    bool Update();
    void ResetDevices();
    void ClearDevices();
    void ResetOrClearDevices(bool reset);
    // Every held key and button goes up, and the mouse's motion returns to
    // rest, so that no action stays held.
    void ReleaseAll();

    // Whether the editor's widget toolkit takes the keyboard and mouse (it
    // does from the start until the game starts and switches it off).
    void SetToolkitInput(bool takesInput) { mToolkitInput = takesInput; }
    bool IsToolkitInput() const { return mToolkitInput; }

    // ---- Named actions and their bindings.

    // Sets the action's handler; a second registration replaces it
    // (bindings made before keep the old one until rebound).
    void RegisterAction(const BLString& name, ActionHandler handler);
    // The registered handler; null for a name that is not registered.
    ActionHandler GetAction(const BLString& name) const;
    bool IsActionRegistered(const BLString& name) const;
    // Binds the action ("context.action" or "action") to the first control
    // of that serial name. Unknown control or action: a "?" line and false.
    // A control keeps its first binding in a context: binding it again there
    // changes nothing and still answers true. The new binding takes the
    // inversion of the action's other bindings.
    bool Bind(const BLString& control, const BLString& action);
    // Removes the action's binding in its context from every control.
    // Unknown action: a "?" line and false; else true, also when nothing
    // was bound.
    bool UnBind(const BLString& action);
    // No control dispatches an action until it is bound again; fixed
    // callbacks stay.
    void ClearBindings();
    bool IsActionBound(const BLString& action) const;
    // A control bound to the action in exactly that context; null when none.
    InputControl* GetControlForAction(const BLString& action) const;

    bool IsInverted(const InputControl* control, const BLString& context) const;
    void SetInverted(const InputControl* control, const BLString& context, bool inverted);
    void ToggleInverted(const InputControl* control, const BLString& context);
    void SetInvertedForAction(const BLString& context, const BLString& action, bool inverted);
    // For every binding in the context: the control's serial name appended
    // under the binding's action name.
    void CollectBindings(const BLString& context,
                         std::map<BLString, std::vector<BLString>, InputNameLess>& out) const;

    // One binding as the listings and tests see it.
    struct Binding
    {
        InputControl* control = nullptr;
        BLString context;
        BLString action;
        bool inverted = false;
    };
    // Every binding: controls in creation order, contexts by name.
    std::vector<Binding> GetBindings() const;

    // The context whose bindings are in force (the GUI's "ui" while the
    // game runs); empty at start.
    void SetActiveContext(const BLString& context) { mActiveContext = context; }
    const BLString& GetActiveContext() const { return mActiveContext; }

    // ---- Console listings (console text).
    void ListBindings() const;
    void ListDevices() const;

    // ---- The modifier keys as the keyboard device saw them at its last
    // update.
    bool IsShiftDown() const;
    bool IsLeftCtrlDown() const;
    bool IsRightCtrlDown() const;
    bool IsCtrlDown() const { return IsLeftCtrlDown() || IsRightCtrlDown(); }
    bool IsAltDown() const;

private:
    struct ControlOrder
    {
        bool operator()(const InputControl* a, const InputControl* b) const
        {
            return a->GetOrder() < b->GetOrder();
        }
    };
    using ContextBindings = std::map<BLString, InputBinding, InputNameLess>;

    InputControl* FindRegisteredControl(const BLString& serialName) const;
    const InputBinding* FindBinding(const InputControl* control, const BLString& context) const;
    InputBinding* FindBinding(const InputControl* control, const BLString& context);
    bool IsKeyCodeDown(int32_t code) const;

    int32_t mNextDeviceId = 0;
    std::map<int32_t, InputDevice*> mDevices;
    std::vector<InputControl*> mControls;
    std::map<BLString, ActionHandler, InputNameLess> mActions;
    std::map<InputControl*, ContextBindings, ControlOrder> mBindings;
    int32_t mMode = 0;
    BLString mActiveContext;
    MouseDevice* mPrimaryMouse = nullptr;
    KeyboardDevice* mKeyboard = nullptr;
    bool mToolkitInput = true;
};

// Writes "Init Input...", makes the manager when there is none, then the
// mouse (device 0) and the keyboard (device 1), each initialised and
// registered; a manager that already has its devices keeps them. True.
bool InitInput();
// Writes "Destroy Input..." and deletes the manager with its devices.
void DestroyInput();
