/*
 * Keeps a mouse position that Update copies from the primary mouse and Clamp forces into the clip
 * rectangle, together with a running wheel total. Key and button states are not stored but asked
 * from the devices on each call.
 */
#include "xgui/XGUIInput.h"

#include "input/InputDevice.h"
#include "input/InputManager.h"
#include "input/MouseDevice.h"
#include "xgui/XGUIDrawLayer.h"

XGUIInput::XGUIInput()
{
    ResetClip();
    mMouseX = XGUIScreenWidth() / 2;
    mMouseY = XGUIScreenHeight() / 2;
}

void XGUIInput::Update()
{
    const InputManager* input = InputManager::GetInstance();
    const MouseDevice* mouse = input != nullptr ? input->GetPrimaryMouse() : nullptr;
    if (mouse != nullptr)
    {
        mMouseX = mouse->GetX();
        mMouseY = mouse->GetY();
        // A running sum, so a reader compares two readings to get the movement between them.
        mWheel += mouse->GetWheel();
    }
    Clamp();
}

bool XGUIInput::IsKeyDown(int32_t code) const
{
    const InputManager* input = InputManager::GetInstance();
    if (input == nullptr)
        return false;
    // Codes 0 to 2 go to the mouse and never reach the keyboard.
    if (code >= 0 && code < 3)
        return input->GetPrimaryMouse() != nullptr && input->GetPrimaryMouse()->IsButtonHeld(code);
    return input->GetKeyboard() != nullptr && input->GetKeyboard()->IsKeyDown(code) != 0;
}

bool XGUIInput::SetClip(const XGUIRect& rect)
{
    mClip = rect;
    Clamp();
    return true;
}

bool XGUIInput::ResetClip()
{
    // The position is not clamped here; the next Update or SetClip does that.
    mClip =
        XGUIRect{0.0f, 0.0f, static_cast<float>(XGUIScreenWidth()), static_cast<float>(XGUIScreenHeight())};
    return true;
}

void XGUIInput::Clamp()
{
    // The last position allowed is one pixel inside the far edge: x 0 and width 800 give 0 to 799.
    if (mClip.x > static_cast<float>(mMouseX))
        mMouseX = static_cast<int32_t>(mClip.x);
    else if (static_cast<float>(mMouseX) > mClip.x + mClip.w - 1.0f)
        mMouseX = static_cast<int32_t>(mClip.x + mClip.w - 1.0f);
    if (mClip.y > static_cast<float>(mMouseY))
        mMouseY = static_cast<int32_t>(mClip.y);
    else if (static_cast<float>(mMouseY) > mClip.y + mClip.h - 1.0f)
        mMouseY = static_cast<int32_t>(mClip.y + mClip.h - 1.0f);
}
