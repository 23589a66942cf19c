/*
 * Holds what both cursor kinds share: the visibility flag around ShowImpl and HideImpl, small
 * lookups that tolerate a missing manager or setting, and the Shift hint's fade. A cursor calls
 * ShiftFade::Set to start a change, and Update then carries it out.
 */
#include "input/MouseCursor.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/ConsoleVarHandle.h"
#include "input/InputManager.h"
#include "platform/kit/KitCursor.h"
#include "platform/kit/KitInput.h"
#include "render/BitmapManager.h"

void MouseCursor::Show()
{
    // The flag takes ShowImpl's answer, so after a failure the next Show tries again.
    if (!mVisible)
        mVisible = ShowImpl();
}

void MouseCursor::Hide()
{
    if (mVisible)
        mVisible = !HideImpl();
}

bool MouseCursor::Init()
{
    mVisible = ShowImpl();
    return true;
}

ManagedBitmap* MouseCursor::LoadCursorBitmap(const BLWString& name)
{
    BitmapManager* bitmaps = BitmapManager::GetInstance();
    return bitmaps != nullptr ? bitmaps->LoadBitmap(name, 1, 2) : nullptr;
}

void MouseCursor::ReportMissing(const BLWString& name)
{
    ConsolePrintf("?Could not find software mouse cursor image '%S'", name.GetText());
}

float MouseCursor::FrameTime()
{
    return InputFrameTime();
}

float MouseCursor::ScreenSetting(const char* name)
{
    const ConsoleVar* var = ConsoleVarHandle::Held(name).Get();
    return var != nullptr ? var->GetFloat() : 0.0f;
}

bool MouseCursor::HasPrimaryMouse()
{
    const InputManager* input = InputManager::GetInstance();
    return input != nullptr && input->GetPrimaryMouse() != nullptr;
}

bool MouseCursor::IsShiftDown()
{
    // The key codes are looked up once, on the first call.
    static const int32_t left = kit::FindKeyCode("LShift");
    static const int32_t right = kit::FindKeyCode("RShift");
    const kit::SystemCursor& cursor = kit::GetSystemCursor();
    return cursor.IsKeyDownNow(left) || cursor.IsKeyDownNow(right);
}

void MouseCursor::ShiftFade::Set(bool shown)
{
    fadeIn = shown;
    fadeOut = !shown;
    // Hiding starts at 0, so the next update ends it at once.
    timer = shown ? 0.5f : 0.0f;
}

void MouseCursor::ShiftFade::Update(ManagedBitmap* image, float x, float y, float dt)
{
    if (image == nullptr || !(image->IsVisible() || fadeIn || fadeOut))
        return;
    // holding Shift puts the hint away until it is asked for again
    if (IsShiftDown())
    {
        // fadeIn stays set but the timer is 0, so the next update without Shift ends the fade
        // without showing the picture.
        image->SetVisible(false);
        timer = 0.0f;
        return;
    }
    image->SetPosition(x, y);
    if (!fadeIn && !fadeOut)
        return;
    timer -= dt;
    if (timer <= 0.0f)
    {
        if (fadeOut)
        {
            image->SetVisible(false);
            timer = 0.0f;
        }
        else
        {
            image->SetBlend(2, 1.0f);
        }
        fadeIn = false;
        fadeOut = false;
        return;
    }
    // Fading in, the blend rises from 0 at 0.5 s left through 0.5 at 0.25 s to 1.
    image->SetBlend(2, fadeIn ? 1.0f - 2.0f * timer : 2.0f * timer);
    image->SetVisible(true);
}
