#pragma once
// The root of the editor's toolkit: one container over the whole screen
// whose children are the top-level windows. Once a frame Dispatch turns the
// mouse and keyboard state into input records and hands them to the right
// element; the desktop keeps the hover, the mouse capture, the keyboard
// focus, the stacking order of the windows, the open popup menu, the modal
// windows and the double-click test. What no window takes goes to its own
// HandleInput, which tells the listener (the editor) as background
// notifications. It also holds the toolkit's three fonts (A plain text, B
// highlighted text, C window titles). Main thread only.

#include "ge_baselib/BLSingleton.h"
#include "xgui/XGUIContainer.h"

#include <cstdint>
#include <memory>
#include <vector>

class XGUIFont;
class XGUIPopup;
class XGUITexture;

class XGUIDesktop : public XGUIContainer, public BLSingleton<XGUIDesktop>
{
public:
    // The screen's rectangle, the input clip reset, the fonts made; the
    // desktop holds the focus.
    XGUIDesktop();
    ~XGUIDesktop() override;

    // Records when it was shown (0 while hidden).
    void SetVisible(bool visible) override;
    void Draw() override;
    // Background input: translated into notifications to the listener.
    bool HandleInput(const XGUIEvent& event) override;
    XGUIElement* HitTest(float x, float y) override;
    void Update() override;
    // A shown window is activated.
    XGUIElement* AddChild(XGUIElement* child) override;
    void RemoveChild(XGUIElement* child) override;

    // Notification 19 to the listener: its answer (false without one).
    bool NotifyListener();
    void Render() { Draw(); }
    // The frame's input dispatch: one keyboard event a pass, passes again
    // while the keyboard queue holds events.
    void Dispatch();
    void OpenPopup(XGUIPopup* menu);
    void ClosePopup(XGUIPopup* menu);
    XGUIPopup* GetPopup() const { return mPopup; }
    // The child in the highest occupied slot.
    XGUIElement* GetTopWindow() const;
    void SetImage(const BLString& path);
    void SetCapture(XGUIElement* element) { mCapture = element; }
    void ReleaseCapture() { mCapture = nullptr; }
    XGUIElement* GetCapture() const { return mCapture; }
    void SetFocus(XGUIElement* element);
    XGUIElement* GetFocus() const { return mFocus; }
    XGUIElement* GetHover() const { return mHover; }
    // Gives the element the focus and raises its window to the top.
    void Activate(XGUIElement* element);
    // Drops every reference to the element (it is hidden or destroyed).
    void ReleaseElement(XGUIElement* element);
    // Adds the window, makes it modal and activates it.
    void AddModal(XGUIElement* window);
    const std::vector<XGUIElement*>& GetModalWindows() const { return mModalWindows; }
    // A left press in the next dispatch and its release in the one after.
    void InjectClick(int32_t x, int32_t y);
    void SaveFocus() { mSavedFocus = mFocus; }
    XGUIElement* GetSavedFocus() const { return mSavedFocus; }
    void ClearSavedFocus() { mSavedFocus = nullptr; }

    XGUIFont& GetFontA() const { return *mFonts[0]; }
    XGUIFont& GetFontB() const { return *mFonts[1]; }
    XGUIFont& GetFontC() const { return *mFonts[2]; }
    uint32_t GetShownTime() const { return mShownTime; }
    // The child of the desktop that holds the element (the element itself
    // when it is one); null when it is not on the desktop.
    XGUIElement* FindTopWindow(XGUIElement* element) const;

private:
    // One pass; whether the keyboard queue may hold more for another.
    bool DispatchOnce();
    void DispatchHotkey(int32_t code);
    void DispatchMouse(XGUIElement* target, int32_t x, int32_t y, int32_t wheel, bool left, bool right,
                       bool middle, bool injected);
    bool Send(XGUIElement* element, int32_t type, float x, float y);

    int32_t mLastMouseX = 0;
    int32_t mLastMouseY = 0;
    int32_t mLastWheel = 0;
    int32_t mPressX = 0;
    int32_t mPressY = 0;
    uint32_t mLastClickTime = 0;
    XGUIElement* mHover = nullptr;
    XGUIElement* mFocus = nullptr;
    XGUIElement* mPreviousFocus = nullptr;
    XGUIElement* mCapture = nullptr;
    // oldest first; the last is the active modal window
    std::vector<XGUIElement*> mModalWindows;
    bool mLeftDown = false;
    bool mRightDown = false;
    bool mMiddleDown = false;
    std::unique_ptr<XGUIFont> mFonts[3];
    std::unique_ptr<XGUITexture> mImage;
    XGUIPopup* mPopup = nullptr;
    bool mBackgroundLeft = false;
    bool mBackgroundRight = false;
    bool mBackgroundMiddle = false;
    uint32_t mShownTime = 0;
    int32_t mInjectState = 0;
    int32_t mInjectX = 0;
    int32_t mInjectY = 0;
    XGUIElement* mSavedFocus = nullptr;
    // the element of the last left press counted as a click
    XGUIElement* mLastPressElement = nullptr;
    // the last key press with its modifier bits; 0 when none
    int32_t mPendingHotkey = 0;
};
