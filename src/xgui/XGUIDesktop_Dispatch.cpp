// The desktop's frame dispatch: the mouse and keyboard state turned into
// input records for the elements.

#include "input/InputDevice.h"
#include "input/InputManager.h"
#include "platform/system/SysTime.h"
#include "xgui/XGUIDesktop.h"
#include "xgui/XGUIInput.h"
#include "xgui/XGUIKeys.h"
#include "xgui/XGUIPopup.h"

#include <cstdlib>

namespace
{

KeyboardDevice* Keyboard()
{
    InputManager* input = InputManager::GetInstance();
    return input != nullptr ? input->GetKeyboard() : nullptr;
}

// The byte of the current code page (Latin-1); '?' for what it lacks.
int32_t CodePageByte(char16_t c)
{
    return c <= 0xff ? static_cast<int32_t>(c) : '?';
}

} // namespace

// A null element counts as not having used the record. DispatchMouse needs the answer for double
// clicks, where an unused one falls back to a plain press.
bool XGUIDesktop::Send(XGUIElement* element, int32_t type, float x, float y)
{
    return element != nullptr && element->HandleInput(XGUIEvent::Floats(type, this, x, y));
}

// One pass runs even when no key waits, so the mouse is handled on each call. The bound ends the
// loop even if the queue keeps filling.
void XGUIDesktop::Dispatch()
{
    // one keyboard event a pass; the queue holds at most its own size
    for (int32_t pass = 0; pass <= KeyboardDevice::kMaxEvents; ++pass)
        if (!DispatchOnce())
            break;
}

// The focus's window hears the code first, then the attached element unless a modal window is
// open. Only an unused code with Ctrl or Alt goes further: S alone stops here, S with 0x20000 goes
// on to the other windows.
void XGUIDesktop::DispatchHotkey(int32_t code)
{
    const XGUIEvent hotkey = XGUIEvent::Ints(XGUIEvent::kHotkey, this, code, 0);
    XGUIElement* window = FindTopWindow(mFocus);
    bool used = window != nullptr && window->HandleInput(hotkey);
    if (!used && mModalWindows.empty() && mAttached != nullptr)
        used = mAttached->HandleInput(hotkey);
    if (used || (code & (xgui::kCtrlBit | xgui::kAltBit)) == 0)
        return;
    // with Ctrl or Alt every shown window hears it, once: the focus's
    // window already did
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        XGUIElement* child = mChildren[i];
        if (child != nullptr && child != window && child != mAttached && child->IsShown())
            child->HandleInput(hotkey);
    }
}

// The order is fixed: sample the mouse, take one keyboard event, send a due hotkey, pick the
// target, feed the focus, then the mouse. True asks Dispatch for another pass because keys are
// still waiting.
bool XGUIDesktop::DispatchOnce()
{
    XGUIInput* input = XGUIInput::GetInstance();
    if (input != nullptr)
        input->Update();
    // Kept for the whole pass, since mInjectState is counted up below and DispatchMouse still has
    // to know which kind of pass this is.
    const bool injected = mInjectState != 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t wheel = mLastWheel;
    bool left = false;
    bool right = false;
    bool middle = false;
    if (!injected)
    {
        if (input != nullptr)
        {
            x = input->GetMouseX();
            y = input->GetMouseY();
            wheel = input->GetWheel();
            left = input->IsKeyDown(xgui::kKeyMouseLeft);
            right = input->IsKeyDown(xgui::kKeyMouseRight);
            middle = input->IsKeyDown(xgui::kKeyMouseMiddle);
        }
    }
    else
    {
        // an injected click turns no wheel: the counter stays where it was
        x = mInjectX;
        y = mInjectY;
        // A click set up with state 1 takes two calls of Dispatch: state 1 presses and becomes 2,
        // which ends the loop; state 2 releases and becomes 3, which is reset to 0 below.
        left = mInjectState == 1;
        ++mInjectState;
    }

    int32_t pressedKey = -1;
    int32_t releasedKey = -1;
    int32_t typed = 0;
    bool focusMove = false;
    KeyboardDevice* keyboard = Keyboard();
    // An injected pass leaves the queue alone; its keys wait until the click is over.
    if (!injected && keyboard != nullptr && keyboard->GetEventCount() > 0)
    {
        const KeyboardEvent event = keyboard->PopEvent();
        if (event.mType == KeyboardEvent::kCharEvent)
        {
            // a key types once: the character its release queues is dropped
            if (event.mDown)
                typed = CodePageByte(event.mChar);
        }
        else if (event.mDown)
        {
            pressedKey = event.mCode;
            // The hotkey is fixed at the press, with the modifiers held then, and sent at the next
            // release of whatever key. After Ctrl and S it still counts as Ctrl+S when Ctrl is let
            // go first.
            mPendingHotkey = event.mCode;
            if (input != nullptr)
            {
                if (input->IsKeyDown(xgui::kKeyShiftLeft) || input->IsKeyDown(xgui::kKeyShiftRight))
                    mPendingHotkey |= xgui::kShiftBit;
                if (input->IsKeyDown(xgui::kKeyCtrlLeft) || input->IsKeyDown(xgui::kKeyCtrlRight))
                    mPendingHotkey |= xgui::kCtrlBit;
                if (input->IsKeyDown(xgui::kKeyAltLeft) || input->IsKeyDown(xgui::kKeyAltRight))
                    mPendingHotkey |= xgui::kAltBit;
            }
            focusMove = event.mCode == xgui::kKeyTab;
        }
        else
        {
            releasedKey = event.mCode;
            if (mPendingHotkey != 0 && !mBackgroundLeft && !mBackgroundRight && !mBackgroundMiddle)
                DispatchHotkey(mPendingHotkey);
            mPendingHotkey = 0;
        }
    }

    // Found after the hotkey ran, so windows it opened or closed already count. A capture takes
    // the mouse wherever the pointer is.
    XGUIElement* target =
        mCapture != nullptr ? mCapture : HitTest(static_cast<float>(x), static_cast<float>(y));

    if (focusMove && mFocus != nullptr)
    {
        XGUIContainer* parent = mFocus->GetParent();
        if (parent != nullptr)
        {
            if (XGUIElement* next = parent->FindNextFocusable(mFocus))
            {
                Activate(parent);
                SetFocus(next);
            }
        }
        // With a focus, Tab is used up here: no element gets it as a key press, and the mouse is
        // skipped. The stored mouse state stays as it was, so a later pass notices a button
        // change.
        return false;
    }

    if (mFocus != nullptr && mFocus->IsShown())
    {
        XGUIElement* focus = mFocus;
        XGUIContainer* parent = focus->GetParent();
        if (pressedKey >= 0)
        {
            const XGUIEvent key = XGUIEvent::Ints(XGUIEvent::kKeyDown, this, pressedKey, 0);
            bool used = focus->HandleInput(key);
            if (!used && parent != nullptr)
                used = parent->HandleInput(key);
            if (!used && mPopup != nullptr)
                used = mPopup->HasAcceleratorKey(key);
            // The desktop comes last, and only if it was not already asked as the focus or its
            // parent.
            if (!used && focus != this && parent != this)
                HandleInput(key);
        }
        if (releasedKey >= 0)
        {
            const XGUIEvent key = XGUIEvent::Ints(XGUIEvent::kKeyUp, this, releasedKey, 0);
            if (!focus->HandleInput(key) && parent != nullptr)
                parent->HandleInput(key);
        }
        // A code of 13 stops here, while a Euro sign (0x20ac), already turned into '?' (63),
        // passes.
        if (typed >= 32 && typed <= 127)
        {
            const XGUIEvent character = XGUIEvent::Ints(XGUIEvent::kCharacter, this, typed, 0);
            bool used = parent != nullptr && parent->HandleInput(character);
            if (!used)
                used = focus->HandleInput(character);
            // A character that was used as text must not fire as a hotkey when its key is
            // released.
            if (used)
                mPendingHotkey = 0;
        }
    }

    // Tested only now, because the key handlers above may have hidden or disabled the target.
    if (target != nullptr && target->IsShown() && target->IsActive())
        DispatchMouse(target, x, y, wheel, left, right, middle, injected);

    if (mInjectState >= 3)
    {
        mInjectState = 0;
        mInjectX = 0;
        mInjectY = 0;
    }
    return mInjectState == 0 && keyboard != nullptr && keyboard->GetEventCount() > 0;
}

void XGUIDesktop::DispatchMouse(XGUIElement* target, int32_t x, int32_t y, int32_t wheel, bool left,
                                bool right, bool middle, bool injected)
{
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    if (!injected)
    {
        if (target != mHover)
        {
            if (mHover == nullptr)
            {
                Send(target, XGUIEvent::kMouseEnter, fx, fy);
                mHover = target;
            }
            else if (left || right || middle || mLeftDown || mRightDown || mMiddleDown)
            {
                // a drag stays with the element where it began
                target = mHover;
            }
            else
            {
                XGUIElement* old = mHover;
                Send(old, XGUIEvent::kMouseLeave, fx, fy);
                // The leave handler may have changed what lies under the pointer, so it is tested
                // again. If the old element is still hit, it stays the hover and no enter is sent.
                if (HitTest(fx, fy) != old)
                {
                    Send(target, XGUIEvent::kMouseEnter, fx, fy);
                    mHover = target;
                }
            }
        }
        if (target == mHover && (x != mLastMouseX || y != mLastMouseY))
            Send(target, XGUIEvent::kMouseMove, fx, fy);
    }
    // The counter, then the change: going from 3 to 5 sends 5 and 2.
    if (wheel != mLastWheel)
        target->HandleInput(XGUIEvent::Ints(XGUIEvent::kWheel, this, wheel, wheel - mLastWheel));
    if (!injected)
    {
        mLastMouseX = x;
        mLastMouseY = y;
        mLastWheel = wheel;
    }
    if (left && !mLeftDown && mPopup == nullptr)
        Activate(target);
    if (left && !mLeftDown)
    {
        if (mPopup != nullptr && target != mPopup && mPopup->Classify(target) == XGUIPopup::kOutside)
        {
            ClosePopup(mPopup);
            Activate(target);
        }
        const uint32_t now = sys::TickCountMs();
        // The unsigned difference survives the counter's wrap: 5 minus 0xfffffffb is 10 ms. The
        // second press must hit the same element, at most 4 pixels off each way.
        if (now - mLastClickTime < xgui::kDoubleClickMs && target == mLastPressElement &&
            std::abs(x - mPressX) < 5 && std::abs(y - mPressY) < 5)
        {
            // A used double click dates the last click back by the full interval, so a third press
            // starts anew instead of making another double click.
            if (Send(target, XGUIEvent::kDoubleClick, fx, fy))
                mLastClickTime = now - xgui::kDoubleClickMs;
            else
                Send(target, XGUIEvent::kLeftDown, fx, fy);
        }
        else
        {
            Send(target, XGUIEvent::kLeftDown, fx, fy);
            mLastPressElement = target;
            mLastClickTime = now;
        }
        mPressX = x;
        mPressY = y;
    }
    else if (!left && mLeftDown)
    {
        if (mPopup != nullptr && mPopup->Classify(target) == XGUIPopup::kItem)
        {
            // The popup closes and the focus returns before the release is sent, so a focus the
            // item's handler sets is not overwritten here.
            ClosePopup(mPopup);
            if (mSavedFocus != nullptr)
            {
                SetFocus(mSavedFocus);
                ClearSavedFocus();
            }
            else
            {
                // the desktop when nothing had it, so that keys still
                // reach the background
                XGUIElement* back = mPreviousFocus != nullptr ? mPreviousFocus : this;
                back->SetFocusFlag(true);
                mFocus = back;
                mPreviousFocus = nullptr;
            }
        }
        Send(target, XGUIEvent::kLeftUp, fx, fy);
    }
    mLeftDown = left;
    // Only a change is sent: a held button gives one press and, later, one release.
    if (right != mRightDown)
        Send(target, right ? XGUIEvent::kRightDown : XGUIEvent::kRightUp, fx, fy);
    mRightDown = right;
    if (middle != mMiddleDown)
        Send(target, middle ? XGUIEvent::kMiddleDown : XGUIEvent::kMiddleUp, fx, fy);
    mMiddleDown = middle;
}
