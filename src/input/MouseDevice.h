#pragma once
// The mouse as nine controls: the two halves of the X, Y and Z (wheel) axes
// and the left, right and middle buttons. Each update reads the kit's
// cursor position and wheel; the axis halves receive the change of the
// per-frame movement (a handler that adds them up holds the movement rate),
// the wheel halves every update's wheel movement. Button presses reach the
// device as the kit's notifications and are latched until the next update,
// so a click within one frame is a press in one update and the release in
// the next. The device keeps the cursor position within the screen for the
// software cursor and the editor's toolkit.

#include "ge_baselib/ConsoleVar.h"
#include "input/InputDevice.h"
#include "platform/kit/KitInput.h"

#include <cstdint>

// The mouse speed, 1 ... 100 (default 60, saved with the settings): axis
// values are scaled by 5 / (101 - speed).
extern ConsoleVar s_mousespeed;

class MouseDevice : public InputDevice, private kit::MouseButtonListener
{
public:
    static constexpr int32_t kButtonSlots = 8;
    static constexpr int32_t kLatchedButtons = 3;
    static constexpr int32_t kWheelUnitsPerStep = 120;

    // Listens to the kit mouse's button notifications.
    MouseDevice();
    ~MouseDevice() override;

    // Creates the nine controls and files the axis halves and buttons.
    bool Init() override;
    bool Update() override;
    // Sends the last motion to the opposite halves, releases held buttons
    // and sets the motion to rest.
    void ReleaseAll() override;

    // The cursor as the last update clamped it to the screen.
    void GetPosition(int32_t& x, int32_t& y) const
    {
        x = mX;
        y = mY;
    }
    int32_t GetX() const { return mX; }
    int32_t GetY() const { return mY; }
    int32_t GetLastMoveX() const { return mLastMoveX; }
    int32_t GetLastMoveY() const { return mLastMoveY; }
    // The last update's wheel amount (kit steps times 120).
    int32_t GetWheel() const { return mLastWheel; }
    bool IsButtonHeld(int32_t button) const
    {
        return button >= 0 && button < kButtonSlots && mButtonHeld[button];
    }

    // Latch a press or release of button 0, 1 or 2 for the next update;
    // other indices are ignored.
    void LatchButtonDown(int32_t button);
    void LatchButtonUp(int32_t button);

    // 5 / (101 - s_mousespeed).
    static float SpeedScale();

private:
    void OnMouseButtonDown(int32_t button) override { LatchButtonDown(button); }
    void OnMouseButtonUp(int32_t button) override { LatchButtonUp(button); }
    // Dispatch (unless in mode 1) and the fixed callback of the half that
    // the sign of the change chooses, with its positive size times k.
    void SendAxis(InputControl* minus, InputControl* plus, int32_t change, float k) const;

    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mLastMoveX = 0;
    int32_t mLastMoveY = 0;
    int32_t mLastWheel = 0;
    bool mButtonHeld[kButtonSlots] = {};
    InputControl* mXMinus = nullptr;
    InputControl* mXPlus = nullptr;
    InputControl* mYMinus = nullptr;
    InputControl* mYPlus = nullptr;
    InputControl* mZMinus = nullptr;
    InputControl* mZPlus = nullptr;
    InputControl* mButtonControls[kButtonSlots] = {};
    int32_t mElapsedMs = 0;
    bool mButtonWentDown[kLatchedButtons] = {};
    bool mButtonWentUp[kLatchedButtons] = {};
    // Taken at the first update.
    bool mHasPrevious = false;
    int32_t mPreviousX = 0;
    int32_t mPreviousY = 0;
    uint32_t mPreviousTick = 0;
};
