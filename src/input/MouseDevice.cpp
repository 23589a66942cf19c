/*
 * Turns the kit's mouse state into input control events once per update. Button notifications set
 * latch flags as they arrive, and Update consumes them together with the cursor position and the
 * wheel. The axis halves get the difference between this frame's movement and the last one's, so
 * the stored last movement is what the handlers' sums rest on, and ReleaseAll uses it to bring
 * them back to zero. Init has to run first, because it files the controls that Update and
 * ReleaseAll send to; a slot left null is skipped.
 */
#include "input/MouseDevice.h"

#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVarHandle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

// A new speed outside 1 ... 100 is refused on the console (not the log);
// the default is set before the check is installed.
bool OnMouseSpeed(ConsoleVar*, int phase, const BLString& text)
{
    // Only the asking phase can refuse a value; the other phases pass. The range matters to
    // SpeedScale, whose divisor 101 - speed stays between 1 and 100 because of it.
    if (phase != ConsoleVar::kPhaseAsk)
        return true;
    const int32_t speed = BLAtoi(text.GetText() != nullptr ? text.GetText() : "");
    if (speed < 1 || speed > 100)
    {
        ConsolePrint("?s_mousespeed: valid range 1..100\n");
        return false;
    }
    return true;
}

// The screen size from the render settings; 0 while they are not there.
int32_t ScreenSetting(const char* name)
{
    const ConsoleVar* var = ConsoleVarHandle::Held(name).Get();
    return var != nullptr ? var->GetInt() : 0;
}

// Both ends are included: at a size of 1920, 2000 becomes 1920 and -5 becomes 0. A size of 0, from
// a missing setting, gives 0 for any value.
int32_t ClampToScreen(int32_t value, int32_t size)
{
    const int32_t limited = value > size ? size : value;
    return limited > 0 ? limited : 0;
}

} // namespace

ConsoleVar s_mousespeed("s_mousespeed", 60, ConsoleVar::kFlagPersistent, OnMouseSpeed);

MouseDevice::MouseDevice() : InputDevice(kMouseKind)
{
    kit::GetInputDeviceManager().GetMouse().AddButtonListener(this);
}

MouseDevice::~MouseDevice()
{
    // The kit holds a plain pointer to this object, so it has to be taken back before the device
    // is gone.
    kit::GetInputDeviceManager().GetMouse().RemoveButtonListener(this);
}

bool MouseDevice::Init()
{
    if (!InputDevice::Init())
        return false;
    struct Axis
    {
        char letter;
        int32_t minusType;
        int32_t plusType;
    };
    const Axis axes[3] = {{'X', InputControl::kAxisXMinus, InputControl::kAxisXPlus},
                          {'Y', InputControl::kAxisYMinus, InputControl::kAxisYPlus},
                          {'Z', InputControl::kWheelDown, InputControl::kWheelUp}};
    for (const Axis& axis : axes)
    {
        // The format strings need a terminated string, not a single character. For X this makes
        // the names Mouse0.X0- and Mouse0.X0+.
        const char letter[2] = {axis.letter, 0};
        CreateControl(axis.minusType, BLString::Formatted("%s.%s%i-", "Mouse0", letter, 0),
                      BLWString::Formatted(u"ID_INPUTCODE_AXIS_%S-", letter), -1);
        CreateControl(axis.plusType, BLString::Formatted("%s.%s%i+", "Mouse0", letter, 0),
                      BLWString::Formatted(u"ID_INPUTCODE_AXIS_%S+", letter), -1);
    }
    const char* const buttonNames[3] = {"LEFT", "RIGHT", "MIDDLE"};
    for (int32_t button = 0; button < 3; ++button)
        CreateControl(InputControl::kMouseButton, BLString::Formatted("%s.Button%i", "Mouse0", button),
                      BLWString::Formatted(u"ID_INPUTCODE_BUTTON_%S", buttonNames[button]), 0);

    // The three buttons share one type, so the order in which the control list returns them
    // decides their slots. Slot i must hold the control for the kit's button i, since Update pairs
    // the latches with the controls by index.
    int32_t nextButton = 0;
    for (int32_t index = 0; index < GetControlCount(); ++index)
    {
        InputControl* control = GetControl(index);
        if (control == nullptr)
            continue;
        switch (control->GetType())
        {
        case InputControl::kAxisXMinus:
            mXMinus = control;
            break;
        case InputControl::kAxisXPlus:
            mXPlus = control;
            break;
        case InputControl::kAxisYMinus:
            mYMinus = control;
            break;
        case InputControl::kAxisYPlus:
            mYPlus = control;
            break;
        case InputControl::kWheelDown:
            mZMinus = control;
            break;
        case InputControl::kWheelUp:
            mZPlus = control;
            break;
        case InputControl::kMouseButton:
            if (nextButton < kButtonSlots)
                mButtonControls[nextButton++] = control;
            break;
        default:
            break;
        }
    }
    return true;
}

void MouseDevice::LatchButtonDown(int32_t button)
{
    // The latch arrays have three entries, fewer than the eight button slots, so the index is
    // checked against the smaller number. Several presses between two updates count as one.
    if (button >= 0 && button < kLatchedButtons)
        mButtonWentDown[button] = true;
}

void MouseDevice::LatchButtonUp(int32_t button)
{
    if (button >= 0 && button < kLatchedButtons)
        mButtonWentUp[button] = true;
}

float MouseDevice::SpeedScale()
{
    // Speed 100 gives 5, the default 60 gives 5 / 41 or about 0.12, and speed 1 gives 0.05. The
    // scale grows slowly at first and steeply near the top.
    return 5.0f / static_cast<float>(101 - s_mousespeed.GetInt());
}

void MouseDevice::SendAxis(InputControl* minus, InputControl* plus, int32_t change, float k) const
{
    if (change == 0)
        return;
    // The sign picks the control and the value itself is positive: a change of -6 at speed 60
    // sends about 0.73 to the minus half.
    InputControl* control = change < 0 ? minus : plus;
    if (control == nullptr)
        return;
    const float value = static_cast<float>(std::abs(change)) * k;
    if (GetMode() != 1)
        control->Dispatch(value);
    control->CallFixedCallback(value);
}

bool MouseDevice::Update()
{
    const kit::Mouse& mouse = kit::GetInputDeviceManager().GetMouse();

    const uint32_t now = InputTickCountMs();
    // Unsigned subtraction gives the right interval even when the tick count wraps: from
    // 0xFFFFFFF0 to 0x10 is 32 ms. The first update has no earlier tick and counts as 0.
    mElapsedMs = mHasPrevious ? static_cast<int32_t>(now - mPreviousTick) : 0;
    mPreviousTick = now;

    const auto x = static_cast<int32_t>(mouse.GetX());
    const auto y = static_cast<int32_t>(mouse.GetY());
    // The clamped values are for those who ask for the cursor position. The movement below is
    // measured on the unclamped x and y.
    mX = ClampToScreen(x, ScreenSetting("r_xres"));
    mY = ClampToScreen(y, ScreenSetting("r_yres"));

    const auto wheel = static_cast<int32_t>(mouse.GetWheel());
    // Without this the first update would report the whole distance from 0, 0 as movement.
    if (!mHasPrevious)
    {
        mHasPrevious = true;
        mPreviousX = x;
        mPreviousY = y;
    }
    const int32_t w = kWheelUnitsPerStep * wheel;

    // a late frame multiplies the movement by its seconds before truncation
    const double m = std::max(1.0, static_cast<double>(mElapsedMs) / 1000.0);
    // Frames of up to a second leave the movement as it is. After 2.5 seconds, 3 pixels count as
    // 7.5 and are cut to 7.
    const auto moveX = static_cast<int32_t>(std::trunc(m * static_cast<double>(x - mPreviousX)));
    const auto moveY = static_cast<int32_t>(std::trunc(m * static_cast<double>(y - mPreviousY)));
    mPreviousX = x;
    mPreviousY = y;

    const float k = SpeedScale();
    // Movements of 5, 5 and 0 in three frames send 5 to the plus half, then nothing, then 5 to the
    // minus half. A handler that adds them up holds 5 while the mouse moves evenly and returns to
    // 0 when it stops.
    SendAxis(mXMinus, mXPlus, moveX - mLastMoveX, k);
    SendAxis(mYMinus, mYPlus, moveY - mLastMoveY, k);
    // the wheel is not differenced
    SendAxis(mZMinus, mZPlus, w, k);
    mLastMoveX = moveX;
    mLastMoveY = moveY;
    mLastWheel = w;

    for (int32_t i = 0; i < kLatchedButtons; ++i)
    {
        const InputControl* control = mButtonControls[i];
        if (mButtonWentDown[i] && !mButtonHeld[i])
        {
            mButtonHeld[i] = true;
            if (control != nullptr)
            {
                control->Dispatch(1.0f);
                control->CallFixedCallback(1.0f);
            }
        }
        // With both latches set, the release waits: the press goes out now, the down latch is
        // cleared below and the up latch stays for the next update. A release of a button that is
        // not held is dropped without an event.
        if (mButtonWentUp[i] && !mButtonWentDown[i])
        {
            if (mButtonHeld[i])
            {
                mButtonHeld[i] = false;
                if (control != nullptr)
                {
                    control->Dispatch(-1.0f);
                    control->CallFixedCallback(-1.0f);
                }
            }
            mButtonWentUp[i] = false;
        }
        mButtonWentDown[i] = false;
    }
    return true;
}

void MouseDevice::ReleaseAll()
{
    const float k = SpeedScale();
    // the opposite half of the last motion: minus for a positive one
    SendAxis(mXMinus, mXPlus, -mLastMoveX, k);
    SendAxis(mYMinus, mYPlus, -mLastMoveY, k);
    SendAxis(mZMinus, mZPlus, -mLastWheel, k);
    for (int32_t i = 0; i < kButtonSlots; ++i)
    {
        if (!mButtonHeld[i])
            continue;
        if (const InputControl* control = mButtonControls[i])
        {
            if (GetMode() != 1)
                control->Dispatch(-1.0f);
            control->CallFixedCallback(-1.0f);
        }
        // Cleared even if the slot has no control. When the real release arrives later, Update
        // finds the button not held and sends nothing more.
        mButtonHeld[i] = false;
    }
    // The next update takes its difference from these, so they must match the rest state the
    // handlers were just given.
    mLastMoveX = 0;
    mLastMoveY = 0;
    mLastWheel = 0;
}
