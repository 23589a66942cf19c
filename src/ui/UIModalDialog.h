#pragma once
// A dialog that captures the mouse and the keyboard navigation while it is
// on screen: nothing behind it is hovered, pressed or navigated to. It may
// cover the screen behind it with a tinted background image ("bgimage",
// "bgcolor"), loaded anew with the dialog's content at every Create.

#include "ui/UIDialog.h"

class ManagedBitmap;

class UIModalDialog : public UIDialog
{
public:
    UIModalDialog() = default;
    ~UIModalDialog() override;

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    void Clear() override;
    const char* GetClassName() const override { return "UIModalDialog"; }

    // UIElement
    int32_t Draw(const UIRenderState& parentState, int32_t order) override;
    void HideDrawnObjects() override;
    bool HitTest(float x, float y, const UIRenderState& parentState, UIElement** out) override;
    bool HitTestSensitive(float x, float y, const UIRenderState& parentState, bool blocked,
                          UISensitiveAreaBase** out) override;
    int32_t FindNextByPriority(int32_t current, int32_t& best, UIElement*& found) override;
    int32_t FindPreviousByPriority(int32_t current, int32_t& best, UIElement*& found) override;

    ManagedBitmap* GetBackground() const { return mBackground; }
    const BLColor& GetBackgroundColor() const { return mBackgroundColor; }

private:
    void ReleaseBackground();

    ManagedBitmap* mBackground = nullptr;
    BLColor mBackgroundColor;
};
