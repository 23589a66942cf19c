/*
 * Makes a text pulse by setting a mixed text colour before each draw and leaving the drawing to
 * the base. While it blinks, the base holds the mixed colour, so mNormalColor is the one record of
 * the colour that returns when the time runs out or SetBlinking switches off.
 */
#include "gui/front/QorBlinkText.h"

#include "render/CoreTime.h"

#include <cmath>

UIQorBlinkText::UIQorBlinkText() : mBlinkColor(BLColor::White()), mNormalColor(BLColor::White()) {}

bool UIQorBlinkText::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    if (context.IsEmpty())
    {
        if (BLWString::CompareNoCase(name, u"blinkcolor") == 0)
        {
            mBlinkColor.FromString(value);
            return true;
        }
        if (BLWString::CompareNoCase(name, u"blinking") == 0)
        {
            mBlinking = ParseBool(value);
            return true;
        }
    }
    return UIStaticText::ProcessAttribute(context, name, value);
}

int32_t UIQorBlinkText::Draw(const UIRenderState& parentState, int32_t order)
{
    if (!mBlinking)
        return UIStaticText::Draw(parentState, order);
    const ICoreTime* time = GetCoreTimeSource();
    // A time of 0 or less skips the countdown and so does not run out. A positive one shrinks only
    // in Draw, so it stands still while the text is not drawn.
    if (mBlinkTimeLeft > 0.0f)
    {
        mBlinkTimeLeft -= time != nullptr ? time->GetMeanFrameDelta() : 0.0f;
        if (mBlinkTimeLeft <= 0.0f)
        {
            mBlinking = false;
            SetTextColor(mNormalColor);
            return UIStaticText::Draw(parentState, order);
        }
    }
    const double t = time != nullptr ? time->GetCoreTime() : 0.0;
    const float s = static_cast<float>(0.5 + 0.5 * std::sin(5.0 * t));
    // Mixes in the range 0 to 1: normal 255, blink 0 and s = 0.25 give 0.75.
    auto channel = [s](uint8_t normal, uint8_t blink)
    {
        const float n = static_cast<float>(normal) / 255.0f;
        const float b = static_cast<float>(blink) / 255.0f;
        return n + (b - n) * s;
    };
    BLColor color;
    color.SetRed(channel(mNormalColor.GetRed(), mBlinkColor.GetRed()));
    color.SetGreen(channel(mNormalColor.GetGreen(), mBlinkColor.GetGreen()));
    color.SetBlue(channel(mNormalColor.GetBlue(), mBlinkColor.GetBlue()));
    color.SetAlpha(channel(mNormalColor.GetAlpha(), mBlinkColor.GetAlpha()));
    SetTextColor(color);
    return UIStaticText::Draw(parentState, order);
}

void UIQorBlinkText::SetBlinking(bool on, float seconds)
{
    // Switching on twice must not get past here: the mixed colour would be saved as the normal
    // one. The running time is kept as well.
    if (mBlinking == on)
        return;
    if (!on)
    {
        mBlinking = false;
        SetTextColor(mNormalColor);
        return;
    }
    mBlinking = true;
    mNormalColor = GetTextColor();
    mBlinkTimeLeft = seconds;
}
