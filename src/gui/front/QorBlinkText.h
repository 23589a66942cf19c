#pragma once
// A static text that can pulse between its own colour and a blink colour,
// for a time or until it is switched off; switching off gives the text back
// the colour it had when blinking began.
//
// Layout: "blinkcolor" (default opaque white) and "blinking" (default
// false; it only starts the pulse, the normal colour stays opaque white
// until SetBlinking takes the text's colour).

#include "ui/UIStaticText.h"

class UIQorBlinkText : public UIStaticText
{
public:
    UIQorBlinkText();

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    const char* GetClassName() const override { return "UIQorBlinkText"; }

    // UIElement: each frame the colour is s = 0.5 + 0.5 sin(5 t) of the way
    // from the normal colour to the blink colour, t the application's
    // running time.
    int32_t Draw(const UIRenderState& parentState, int32_t order) override;

    // Nothing when the state is the same. On: the current text colour is
    // remembered and the pulse runs for `seconds` (<= 0: until switched
    // off). Off: the remembered colour comes back.
    void SetBlinking(bool on, float seconds);
    bool IsBlinking() const { return mBlinking; }
    const BLColor& GetBlinkColor() const { return mBlinkColor; }
    const BLColor& GetNormalColor() const { return mNormalColor; }
    float GetBlinkTimeLeft() const { return mBlinkTimeLeft; }

private:
    BLColor mBlinkColor;
    BLColor mNormalColor;
    bool mBlinking = false;
    float mBlinkTimeLeft = 0.0f;
};
