#pragma once
// An element that the GUI manager's hover search finds but the selection
// hit test never does: it takes no click and no keyboard focus, yet it is
// told when the mouse enters it, moves over it and leaves it. An element
// in front of it hides it from the hover search unless IgnoresOcclusion.

#include "ui/UIElement.h"

class UISensitiveAreaBase : public UIElement
{
public:
    UISensitiveAreaBase() = default;

    // UIBase
    const char* GetClassName() const override { return "UISensitiveArea"; }
    bool IsSensitiveArea() const override { return true; }
    const UISensitiveAreaBase* AsSensitiveArea() const override { return this; }
    UISensitiveAreaBase* AsSensitiveArea() override { return this; }

    // UIElement
    bool HitTest(float x, float y, const UIRenderState& parentState, UIElement** out) override;
    bool HitTestSensitive(float x, float y, const UIRenderState& parentState, bool blocked,
                          UISensitiveAreaBase** out) override;

    virtual bool IgnoresOcclusion() const { return false; }
    virtual bool IsExcludedFromHitTest() const { return true; }
    // (x, y) in virtual units.
    virtual void OnMouseEnter(float /*x*/, float /*y*/) {}
    virtual void OnMouseLeave() {}
    virtual void OnMouseMove(float /*x*/, float /*y*/) {}
};
