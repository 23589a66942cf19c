#pragma once
// The element that the mouse and the keyboard act on: hovered, pressed,
// enabled and disabled, with a place in the keyboard navigation order and
// a tooltip. The GUI manager decides which selectable is under the mouse
// and calls the input operations; the element reports what happened by
// posting GUI events (UIEvents.h) through the manager.
//
// States: 0 "disabled", 1 "normal", 2 "highlighted", 3 "pressed". Every
// change through Enable, Disable, Highlight, Unhighlight, PressSelectable
// and ReleaseSelectable calls BeforeStateChange before and
// OnStateChanged(old) after it; ResetState sets normal without either.
//
// A listener may destroy the element while it handles one of its events
// (a dialog closing on its button's press): after each event the element
// checks that it still lives and otherwise touches nothing more.

#include "ui/UIElement.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

enum UISelectableState : int32_t
{
    kUIStateDisabled = 0,
    kUIStateNormal = 1,
    kUIStateHighlighted = 2,
    kUIStatePressed = 3,
};

// The pick mask of one state: its name as the layout gave it and its
// shapes. No pixels are ever loaded for a shape, so a shape accepts every
// point of the element.
struct UIActivationMask
{
    BLString mName;
    std::vector<UIActivationShape> mShapes;
};

class UISelectable : public UIElement
{
public:
    static constexpr int32_t kStateCount = 4;
    // The priority of an element outside the navigation order.
    static constexpr int32_t kNoPriority = INT32_MIN;

    UISelectable() = default;
    ~UISelectable() override = default;

    // "disabled", "normal", "highlighted", "pressed"; "unknown" otherwise.
    static const char* StateName(int32_t state);
    // The state of a name (any case), or -1.
    static int32_t ParseState(const char16_t* name);

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    bool AcceptNode(UILoadContext& context) override;
    bool SetDefaults() override;
    const char* GetClassName() const override { return "UISelectable"; }
    bool IsSelectable() const override { return true; }
    const UISelectable* AsSelectable() const override { return this; }
    UISelectable* AsSelectable() override { return this; }

    // UIElement
    bool HitTest(float x, float y, const UIRenderState& parentState, UIElement** out) override;
    int32_t FindNextByPriority(int32_t current, int32_t& best, UIElement*& found) override;
    int32_t FindPreviousByPriority(int32_t current, int32_t& best, UIElement*& found) override;
    void ResetState() override { mSelectionState = kUIStateNormal; }

    // The operations the manager calls; (x, y) in virtual units.
    virtual void BeforeStateChange() {}
    // Posts the state-changed event.
    virtual void OnStateChanged(int32_t oldState);
    virtual void OnDoubleClick(float x, float y);
    virtual void OnLeftButtonDown(float x, float y);
    virtual void OnLeftButtonUp(float x, float y);
    virtual void OnMiddleButtonDown(float x, float y);
    virtual void OnMiddleButtonUp(float x, float y);
    virtual void OnRightButtonDown(float x, float y);
    virtual void OnRightButtonUp(float x, float y);
    virtual void Press(int32_t /*button*/) {}
    virtual void Release(int32_t /*button*/) {}
    virtual void OnDrag(float /*x*/, float /*y*/) {}
    virtual void OnChar(char16_t /*character*/) {}
    virtual void OnKey(int32_t /*keyCode*/) {}
    virtual void OnKeyRelease(int32_t /*keyCode*/) {}
    virtual void OnOtherPressed(UIElement* /*element*/) {}

    // Each answers 0; they do nothing when the state is already there.
    int Enable();
    int Disable();
    // Only from normal.
    void Highlight();
    // From highlighted or pressed (a pressed element is released first).
    void Unhighlight();
    // The common press (button 0 highlights, presses and posts the click;
    // 1 and 2 post their press events) and release (back to highlighted,
    // then the release event with the button).
    void PressSelectable(int32_t button);
    void ReleaseSelectable(int32_t button);

    int32_t GetState() const { return mSelectionState; }
    bool IsDisabled() const { return mSelectionState == kUIStateDisabled; }
    int32_t GetSelectionPriority() const { return mSelectionPriority; }
    void SetSelectionPriority(int32_t priority) { mSelectionPriority = priority; }
    const BLWString& GetTooltip() const { return mTooltip; }
    void SetTooltip(const BLWString& tooltip) { mTooltip = tooltip; }
    const UIActivationMask& GetActivationMask(int32_t state) const { return mActivationMasks[state]; }

protected:
    // Changes the state with the two notifications; false when the element
    // did not live through them.
    bool ChangeState(int32_t state);
    // Posts the event; false when the element did not live through it.
    bool Post(const UIEvent& event);

    int32_t mSelectionPriority = kNoPriority;
    int32_t mSelectionState = kUIStateNormal;
    BLWString mTooltip;
    UIActivationMask mActivationMasks[kStateCount];
};
