/*
 * Holds what widgets, windows and the desktop share: geometry, caption and hotkey parsing, and
 * reports to a listener. Rectangles are kept in screen pixels, so SetRect and SetParent convert
 * through the parent's client origin and then call UpdateLayout. SetText peels a hotkey off the
 * caption for SetHotkey, and MatchesHotkey later compares the stored codes with a hotkey record.
 */
#include "xgui/XGUIElement.h"

#include "ge_baselib/BLConsole.h"
#include "xgui/XGUIContainer.h"
#include "xgui/XGUIDesktop.h"
#include "xgui/XGUIKeys.h"

#include <cstring>

XGUIElement::XGUIElement() : mText(64), mHotkeyText(16) {}

// Virtual calls made here reach only this class's versions, so a subclass's own layout does not
// run yet. Without a parent the position is taken as given, until SetParent adds the client
// origin.
XGUIElement::XGUIElement(const XGUIRect& rect, const BLString& caption) : mText(64), mHotkeyText(16)
{
    SetText(caption);
    SetRect(rect);
    mDecorated = false;
}

XGUIElement::~XGUIElement()
{
    if (mParent != nullptr)
        mParent->RemoveChild(this);
    // The desktop is an element too and must not be asked to release itself while it is being
    // destroyed.
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    if (desktop != nullptr && static_cast<XGUIElement*>(desktop) != this)
        desktop->ReleaseElement(this);
}

void XGUIElement::SetRect(const XGUIRect& rect)
{
    mRect = rect;
    if (mParent != nullptr)
    {
        mRect.x += mParent->GetClientRect()->x;
        mRect.y += mParent->GetClientRect()->y;
    }
    UpdateLayout();
}

// The old origin comes off before the new one goes on: an element at (110,60) under a client
// origin of (100,50) lands at (210,90) under one of (200,80).
void XGUIElement::SetParent(XGUIContainer* parent)
{
    if (mParent != nullptr)
    {
        mRect.x -= mParent->GetClientRect()->x;
        mRect.y -= mParent->GetClientRect()->y;
    }
    mParent = parent;
    if (parent != nullptr)
    {
        if (mListener == nullptr)
            mListener = parent->GetListener();
        mRect.x += parent->GetClientRect()->x;
        mRect.y += parent->GetClientRect()->y;
    }
    UpdateLayout();
}

void XGUIElement::SetVisible(bool visible)
{
    if (visible == mVisible)
        return;
    mVisible = visible;
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    if (!visible && desktop != nullptr)
        desktop->ReleaseElement(this);
}

// Clearing runs up as well, so clear the old focus before setting the new one, or ancestors they
// share lose the flag.
void XGUIElement::SetFocusFlag(bool focus)
{
    mFocusFlag = focus;
    if (mParent != nullptr)
        mParent->SetFocusFlag(focus);
}

bool XGUIElement::IsShown() const
{
    return mVisible && (mParent == nullptr || mParent->IsShown());
}

void XGUIElement::SetText(const BLString& caption)
{
    mText = caption;
    const int32_t length = mText.Length();
    const int32_t open = mText.Find('[');
    if (open > 0 && length > 0 && mText.GetAt(length - 1) == ']')
    {
        // For "Save[ctrl+s]", 12 characters with the '[' at 4, Mid(5, 6) gives "ctrl+s".
        SetHotkey(mText.Mid(open + 1, length - open - 2));
        mText = mText.Left(open);
    }
    if (mText.Find('>') < 0)
        return;
    const int32_t shown = mText.Length();
    for (int32_t i = 0; i < shown; ++i)
    {
        if (mText.GetAt(i) != '>')
            continue;
        if (i + 1 < shown && mText.GetAt(i + 1) == '>')
        {
            // an escaped '>' and the character after it
            i += 2;
            continue;
        }
        if (i + 1 >= shown)
            break;
        const char name[2] = {mText.GetAt(i + 1), 0};
        BLString key(name);
        key.ToLower();
        int32_t code = 0;
        // The loop goes on, so the last mark with a known key name wins.
        if (xgui::FindKeyName(key, code))
            mAccelerator = code;
    }
}

void XGUIElement::SetHotkey(const BLString& hotkey)
{
    mHotkeyText = hotkey;
    BLString rest = hotkey;
    // the letters only: the key names are ASCII
    for (int32_t i = 0; i < rest.Length(); ++i)
    {
        char* c = rest.GetPtrAt(i);
        if (*c >= 'A' && *c <= 'Z')
            *c = static_cast<char>(*c - 'A' + 'a');
    }
    static const struct
    {
        const char* prefix;
        int32_t bit;
    } kPrefixes[] = {{"shift+", xgui::kShiftBit},
                     {"ctrl+", xgui::kCtrlBit},
                     {"strg+", xgui::kCtrlBit},
                     {"alt+", xgui::kAltBit}};
    // Repeats until no prefix matches, so their order is free: "ctrl+shift+s" loses "ctrl+" in the
    // first round and "shift+" in the second, leaving the bits 0x30000 and "s".
    for (bool found = true; found;)
    {
        found = false;
        for (const auto& p : kPrefixes)
        {
            const int32_t n = static_cast<int32_t>(std::strlen(p.prefix));
            if (rest.Length() >= n && rest.Left(n) == BLString(p.prefix))
            {
                mHotkey |= p.bit;
                const int32_t plus = rest.Find('+');
                rest = rest.Mid(plus + 1, rest.Length() - plus - 1);
                found = true;
            }
        }
    }
    int32_t code = 0;
    if (xgui::FindKeyName(rest, code))
        mHotkey |= code;
    else
        ConsolePrintf("!Illegal hotkey \"%s\" defined for GUI element \"%s\".", hotkey.GetText(),
                      mText.GetText());
}

void XGUIElement::MoveBy(float dx, float dy)
{
    mRect.x += dx;
    mRect.y += dy;
    UpdateLayout();
}

void XGUIElement::ResizeBy(float dw, float dh)
{
    mRect.w += dw;
    mRect.h += dh;
    UpdateLayout();
    // Sent after the layout, so the listener finds the new client rectangle.
    Notify(XGUIEvent::kResized, mRect.w, mRect.h);
}

XGUIElement* XGUIElement::HitTest(float x, float y)
{
    return mRect.Contains(x, y) ? this : nullptr;
}

bool XGUIElement::MatchesHotkey(const XGUIEvent& event) const
{
    if (event.type != XGUIEvent::kHotkey || !IsActive())
        return false;
    const int32_t code = event.Int1();
    // An accelerator needs the element on screen; a hotkey also works while it is hidden. Modifier
    // bits are compared too, so S with Ctrl held does not match a plain S.
    return (code == mAccelerator && IsShown()) || code == mHotkey;
}

bool XGUIElement::Notify(int32_t type, float a, float b)
{
    if (mListener == nullptr)
        return false;
    return mListener->OnEvent(XGUIEvent::Floats(type, this, a, b));
}

bool XGUIElement::NotifyInts(int32_t type, int32_t a, int32_t b)
{
    if (mListener == nullptr)
        return false;
    // Read these values with Int1 and Int2, and those of Notify with Float1 and Float2: the bits
    // are copied, not converted.
    return mListener->OnEvent(XGUIEvent::Ints(type, this, a, b));
}
