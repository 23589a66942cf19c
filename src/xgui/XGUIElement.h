#pragma once
// The base of every widget, window and the desktop of the editor's toolkit.
//
// Coordinates: `rect` (the outer rectangle) and `clientRect` (the inner
// area children are placed in) are always screen pixels. SetRect takes a
// rectangle relative to the parent's client origin; reparenting keeps the
// position relative to the parent's client area.
//
// Captions: "Save[ctrl+s]" shows "Save" with the hotkey ctrl+s (a '[' after
// the first character up to a final ']'); a '>' marks the next character
// as the accelerator (">>" is a plain '>' and marks nothing); the '>' stay
// in the text, which the widgets print. Hotkeys: "shift+", "ctrl+",
// "strg+", "alt+" prefixes (0x10000, 0x20000, 0x20000, 0x40000) and one
// key name of the key-name map; an unknown name is warned about and leaves
// the modifier bits.
//
// Elements report to their listener and never call application code. An
// element hidden or destroyed is released by the desktop (hover, capture,
// popup, focus). Main thread only.

#include "ge_baselib/BLString.h"
#include "xgui/XGUIEvent.h"
#include "xgui/XGUIRect.h"

#include <cstdint>

class XGUIContainer;

class XGUIElement
{
public:
    XGUIElement();
    XGUIElement(const XGUIRect& rect, const BLString& caption);
    virtual ~XGUIElement();
    XGUIElement(const XGUIElement&) = delete;
    XGUIElement& operator=(const XGUIElement&) = delete;

    virtual void SetDecorated(bool decorated) { mDecorated = decorated; }
    virtual float* GetPosition() { return &mRect.x; }
    virtual void SetRectRaw(const XGUIRect& rect) { mRect = rect; }
    virtual float* GetClientPosition() { return &mClientRect.x; }
    virtual void SetClientRectRaw(const XGUIRect& rect) { mClientRect = rect; }
    virtual BLString* GetTextRef() { return &mText; }
    // Recomputes the client rectangle from the rectangle (here: the same).
    virtual void UpdateLayout() { mClientRect = mRect; }
    virtual void OnParentResized() {}

    virtual void SetRect(const XGUIRect& rect);
    virtual XGUIRect* GetRect() { return &mRect; }
    virtual XGUIRect* GetClientRect() { return &mClientRect; }
    virtual void SetParent(XGUIContainer* parent);
    virtual XGUIContainer* GetParent() const { return mParent; }
    virtual bool IsDecorated() const { return mDecorated; }
    virtual void SetVisible(bool visible);
    virtual void SetActive(bool active) { mActive = active; }
    // The flag runs up to the root.
    virtual void SetFocusFlag(bool focus);
    // Visible, and so is every ancestor.
    virtual bool IsShown() const;
    virtual bool IsVisible() const { return mVisible; }
    virtual bool IsActive() const { return mActive; }
    virtual bool HasFocusFlag() const { return mFocusFlag; }
    virtual void SetText(const BLString& caption);
    virtual BLString* GetText() { return &mText; }
    virtual void MoveBy(float dx, float dy);
    virtual void MoveTo(float x, float y) { MoveBy(x - mRect.x, y - mRect.y); }
    virtual void SetSize(float w, float h) { ResizeBy(w - mRect.w, h - mRect.h); }
    // Then notification 12 with the new width and height.
    virtual void ResizeBy(float dw, float dh);
    virtual void SetColor(uint32_t color) { mColor = color; }
    virtual uint32_t GetColor() const { return mColor; }
    virtual void SetTextColor(uint32_t color) { mTextColor = color; }
    virtual uint32_t GetTextColor() const { return mTextColor; }
    virtual void Draw() = 0;
    // True when the record was used.
    virtual bool HandleInput(const XGUIEvent& event) = 0;
    virtual XGUIElement* HitTest(float x, float y);
    virtual void Update() {}
    virtual void SetListener(XGUIListener* listener) { mListener = listener; }
    virtual XGUIListener* GetListener() const { return mListener; }
    virtual bool IsFocusable() const { return false; }
    // A hotkey record (15) of an active element whose accelerator matches
    // while it is shown, or whose hotkey matches.
    virtual bool MatchesHotkey(const XGUIEvent& event) const;
    virtual int32_t GetAccelerator() const { return mAccelerator; }
    virtual void SetAccelerator(int32_t code) { mAccelerator = code; }
    virtual int32_t GetHotkey() const { return mHotkey; }
    virtual BLString* GetHotkeyText() { return &mHotkeyText; }
    virtual void SetHotkey(const BLString& hotkey);
    virtual void SetHotkeyCode(int32_t code) { mHotkey = code; }
    // Stores the flag without telling the desktop.
    virtual void SetVisibleFlag(bool visible) { mVisible = visible; }
    virtual bool IsFixedSize() const { return false; }

    // A notification to the listener, when there is one: its answer.
    bool Notify(int32_t type, float a, float b);
    bool NotifyInts(int32_t type, int32_t a, int32_t b);

protected:
    bool mDecorated = false;
    XGUIListener* mListener = nullptr;
    BLString mText;
    XGUIRect mRect;
    XGUIRect mClientRect;
    bool mVisible = true;
    bool mActive = true;
    bool mFocusFlag = false;
    uint32_t mColor = 0xff808080u;
    uint32_t mTextColor = 0xff000000u;
    XGUIContainer* mParent = nullptr;
    int32_t mAccelerator = 0;
    int32_t mHotkey = 0;
    BLString mHotkeyText;
};
