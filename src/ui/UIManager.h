#pragma once
// The GUI manager: the single owner of the element tree on screen, the
// element factory, and the routing of mouse, keyboard and navigation
// actions to the selectables.
//
// InitUIFramework makes the framework's single instances (dispatcher,
// default context, manager, HUD registry); Start makes the cursor and
// makes the GUI's context active, Stop empties the tree, deletes the
// cursor and gives the previous context back. While started, Frame runs
// once a frame: the mouse (hover, presses, double clicks below 0.3 s of
// engine time, drags), the keyboard while an element holds it, every
// element's update, and the drawing of the tree from order number -30000
// up, the root's first child first and so in front.
//
// The hovered selectable is recomputed only when the mouse moved or a
// button changed, and not while a button is held or it is pressed: a
// pressed selectable keeps the mouse until the release.
//
// The manager never keeps a pointer to a deleted element: every element
// tells it when it goes (ForgetElement), whatever deletes it, and the
// manager checks its pointers again after each call into an element.

#include "ge_baselib/BLSingleton.h"
#include "input/MouseCursor.h"
#include "ui/UIContainer.h"
#include "ui/UIRenderState.h"

#include <cstdint>
#include <functional>
#include <memory>

class ActionContext;
class ManagedBitmap;
class UISelectable;

// Registers the framework's element classes with the class factory, in
// their order; registering again does nothing.
void UIRegisterElementClasses();

// The framework's start-up: the action dispatcher, the element classes,
// the default context, the manager and the HUD registry (hidden), each
// made when absent. True.
bool InitUIFramework();

class UIManager : public BLSingleton<UIManager>
{
public:
    // The order number of the first primitive the tree draws.
    static constexpr int32_t kFirstDrawOrder = -30000;
    // Two left presses closer than this (engine seconds) are a double click.
    static constexpr float kDoubleClickSeconds = 0.3f;

    UIManager();
    virtual ~UIManager();

    // The cursor (the hardware kind while "ui_hardwarecursor" is on),
    // shown when the root has children; the dispatcher's active context is
    // remembered and the GUI's context becomes active.
    void Start();
    // Nothing when not started. Detaches the root's children one by one,
    // deletes the cursor, makes the given context (else the remembered
    // one) active, puts every input device in mode 0 and lets go of every
    // held control.
    void Stop(ActionContext* context = nullptr);
    bool IsStarted() const { return mStarted; }
    bool IsReady() const { return true; }

    // The frame step (Frame) for the frame loop; always true.
    bool Update();
    void Frame();
    // The GUI shutdown's hook; nothing to do.
    void Shutdown() {}

    MouseCursor* GetCursor() const { return mCursor.get(); }
    // The cursor in virtual units; (0, 0) without a cursor.
    void GetMousePosition(float& x, float& y) const;

    // A new element of the registered class name, or null; unless quiet,
    // a name nobody registered is reported.
    static UIBase* CreateElement(const char* className, bool quiet);
    // Deletes the element (null is allowed); the manager forgets it first.
    static void DestroyElement(UIBase* element);
    // Clears every pointer of the manager to the element (elements call it
    // when they go).
    void ForgetElement(const UIBase* element);

    // The element becomes the root's first child (frontmost); a page closes
    // the pages in the root first. AttachToRootBack makes it the last.
    void AttachToRoot(UIElement* element);
    void AttachToRootBack(UIElement* element);
    // Takes the element out of its container, whatever that is, and hides
    // what it drew; the hovered selectable is let go first.
    void DetachFromRoot(UIElement* element);

    // Delivers the event from the root down; whether a listener handled it.
    bool SendEvent(const UIEvent& event);

    // Hover.
    void SetHot(UISelectable* selectable);
    void ResetHot();
    void RefreshHot();
    void HitTestHot(float x, float y);
    void UpdateSensitiveArea(float x, float y);
    void RefreshHover();
    void NotifyPressed(UIElement* element);
    void ClearSensitiveArea();
    void ForgetMousePosition()
    {
        mLastMouseX = -1;
        mLastMouseY = -1;
    }
    UISelectable* GetHot() const { return mHot; }
    UIElement* GetUnderCursor() const { return mUnderCursor; }
    UISensitiveAreaBase* GetSensitiveArea() const { return mSensitiveArea; }

    // The keyboard: the capture empties the keyboard's queue and puts it in
    // mode 1 (text entry); only its holder releases it (mode 2).
    void SetKeyboardCapture(UIElement* element);
    void ReleaseKeyboardCapture(UIElement* element);
    bool HasKeyboardCapture() const { return mKeyCapture; }
    UIElement* GetKeyboardCaptureElement() const { return mKeyCaptureElement; }

    // The navigation actions of the GUI's context.
    void OnInputAction(int32_t actionId, float value);
    void FocusNext();
    void FocusPrevious();

    void LockToBlinkingButtons() { mLockedToBlinking = true; }
    void UnlockButtons() { mLockedToBlinking = false; }
    bool IsLockedToBlinking() const { return mLockedToBlinking; }
    void ResetEffects() { mRoot.ResetEffects(); }

    // The tooltip: shown near the cursor for the hovered selectable's
    // tooltip id (while "ui_tooltips" is on) or else for the text region
    // under the mouse, fading over "ui_tooltipfadetime" seconds, broken
    // into lines past 450 virtual units and kept inside the screen; drawn
    // in front of every element over a tinted background. The size value
    // has no effect. Without a background no tooltip shows.
    void SetupTooltip(const BLWString& font, const BLColor& textColor, float size, float charSpacing,
                      float offsetX, float offsetY, const BLWString& background,
                      const BLColor& backgroundColor, float margin, float lineSpacing);
    // The frame's step at the mouse position (virtual units); the last of
    // the mouse step.
    void UpdateTooltip(float x, float y);
    void ResetTooltipFade() { mTipAlpha = 0.0f; }
    // The game's tooltip at the cursor (a text id), shown while no hovered
    // selectable has one; the game sets it on every tick it wants it, so
    // it holds for kCursorTooltipHold seconds of frame time after the last.
    static constexpr float kCursorTooltipHold = 0.25f;
    void SetCursorTooltip(const BLWString& textId)
    {
        mCursorTipId = textId;
        mCursorTipAge = 0.0f;
    }
    // The order numbers of the tooltip's text and background.
    static constexpr int32_t kTooltipTextOrder = -31000;
    static constexpr int32_t kTooltipBackgroundOrder = -30999;
    static constexpr float kTooltipWrapWidth = 450.0f;
    float GetTooltipAlpha() const { return mTipAlpha; }
    const BLWString& GetTooltipText() const { return mTipText; }
    bool IsTooltipWrapped() const { return mTipWrapped; }
    float GetTooltipWidth() const { return mTipWidth; }
    float GetTooltipHeight() const { return mTipHeight; }
    ManagedBitmap* GetTooltipBackground() const { return mTipBackground; }

    // The screen overlay: a black picture over the whole 3D view, behind
    // every element of the tree (the GUI stays readable through a fade),
    // never under the mouse; its colour's alpha says how much of the view
    // it covers. The game controller's fade (a freeplay's start, a loaded
    // game that was fading) tints it.
    // Hidden at first and while the manager is stopped.
    void SetScreenOverlayVisible(bool visible);
    void SetScreenOverlayColor(const BLColor& color) { mOverlayColor = color; }
    bool IsScreenOverlayVisible() const { return mOverlayVisible; }
    const BLColor& GetScreenOverlayColor() const { return mOverlayColor; }
    // Its picture, once a fade has shown it; null before.
    ManagedBitmap* GetScreenOverlay() const { return mOverlay; }

    UIContainer& GetRoot() { return mRoot; }
    const UIRenderState& GetRootState() const { return mRootState; }

    // Whether the window lacks the focus in full-screen mode (drawing is
    // then skipped). The application installs the question; without it the
    // tree is always drawn.
    static void SetWindowHiddenQuery(std::function<bool()> query);

private:
    // The root is a container of the framework's own kind.
    class RootContainer : public UIContainer
    {
    };

    void ProcessMouse();
    // At the order after the tree's last.
    void DrawScreenOverlay(int32_t order);
    void ProcessKeyboard();
    void UpdateCursorVisibility();
    // One button's change: the press or release handlers, on the hovered
    // selectable.
    void MouseButton(int32_t button, bool down, float x, float y);

    UIRenderState mRootState;
    RootContainer mRoot;
    std::unique_ptr<MouseCursor> mCursor;
    bool mStarted = false;
    ActionContext* mSavedContext = nullptr;
    UISensitiveAreaBase* mSensitiveArea = nullptr;
    UISelectable* mHot = nullptr;
    int32_t mLastMouseX = -1;
    int32_t mLastMouseY = -1;
    float mLastLeftPressTime = 0.0f;
    bool mLeftDown = false;
    bool mMiddleDown = false;
    bool mRightDown = false;
    bool mKeyCapture = false;
    UIElement* mKeyCaptureElement = nullptr;
    UIElement* mUnderCursor = nullptr;
    bool mLockedToBlinking = false;
    int32_t mNeedsHitTest = 1;

    BLWString mTipFont;
    float mTipCharSpacing = 0.0f;
    float mTipLineSpacing = 0.0f;
    BLColor mTipTextColor;
    float mTipOffsetX = 0.0f;
    float mTipOffsetY = 0.0f;
    ManagedBitmap* mTipBackground = nullptr;
    float mTipBackgroundAlpha = 0.0f;
    float mTipAlpha = 0.0f;
    float mTipMargin = 0.0f;
    BLWString mTipText;
    BLWString mTipLaidOutText;
    bool mTipWrapped = false;
    float mTipWidth = 0.0f;
    float mTipHeight = 0.0f;
    BLWString mCursorTipId;
    float mCursorTipAge = kCursorTooltipHold;

    ManagedBitmap* mOverlay = nullptr;
    bool mOverlayVisible = false;
    BLColor mOverlayColor;
};
