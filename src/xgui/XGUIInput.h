#pragma once
// The mouse and keys as every element of the toolkit reads them: the
// position confined to a clip rectangle (normally the whole screen), the
// wheel counter (every wheel change since start-up), and the key states of
// the input manager's devices (codes 0, 1, 2 are the left, right and middle
// mouse buttons).

#include "ge_baselib/BLSingleton.h"
#include "xgui/XGUIRect.h"

#include <cstdint>

class XGUIInput : public BLSingleton<XGUIInput>
{
public:
    // The clip is the screen and the mouse at its centre.
    XGUIInput();

    // Reads the primary mouse's position and adds its wheel change, then
    // clamps the position into the clip.
    void Update();
    int32_t GetMouseX() const { return mMouseX; }
    int32_t GetMouseY() const { return mMouseY; }
    int32_t GetWheel() const { return mWheel; }
    bool IsKeyDown(int32_t code) const;
    // Stores the clip and clamps the position into it at once.
    bool SetClip(const XGUIRect& rect);
    // The whole screen.
    bool ResetClip();
    const XGUIRect& GetClip() const { return mClip; }
    void SetHorizontalLock(bool locked) { mHorizontalLock = locked; }
    void SetVerticalLock(bool locked) { mVerticalLock = locked; }
    bool IsHorizontalLock() const { return mHorizontalLock; }
    bool IsVerticalLock() const { return mVerticalLock; }

private:
    void Clamp();

    XGUIRect mClip;
    int32_t mMouseX = 0;
    int32_t mMouseY = 0;
    int32_t mWheel = 0;
    bool mHorizontalLock = false;
    bool mVerticalLock = false;
};
