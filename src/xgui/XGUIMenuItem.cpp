/*
 * Sizes, draws and steers one menu entry. A new caption is measured first, then the client area is
 * derived from that size, and then the holding menu lays itself out again. Mouse events move the
 * highlight between normal, lit and open and keep the menu's record of its open submenu in step. A
 * left release sends kClicked, while a matching hotkey injects a click at the desktop or sends
 * kClicked itself.
 */
#include "xgui/XGUIMenuItem.h"

#include "xgui/XGUIDesktop.h"
#include "xgui/XGUIFont.h"
#include "xgui/XGUIKeys.h"
#include "xgui/XGUIMenu.h"
#include "xgui/XGUIPainter.h"

BLString XGUIMenuCaption(const BLString& caption)
{
    BLString text = caption;
    text.Replace('&', '>');
    return text;
}

XGUIMenuItem::XGUIMenuItem(const BLString& caption)
{
    mColor = xgui::color::kMenuItem;
    mTextColor = xgui::color::kMenuItemText;
    SetText(XGUIMenuCaption(caption));
}

XGUIMenuItem::~XGUIMenuItem()
{
    if (mSubmenu != nullptr)
    {
        XGUIMenu* submenu = mSubmenu;
        // Cleared before Detach and the delete, so that a call back into this item finds no
        // submenu.
        mSubmenu = nullptr;
        submenu->Detach();
        delete submenu;
    }
}

// The former submenu is not deleted. Passing null therefore gives up ownership, which
// XGUIMenubar::RemoveChild uses to keep a menu alive when its title goes.
void XGUIMenuItem::SetSubmenu(XGUIMenu* menu)
{
    mSubmenu = menu;
    if (menu != nullptr)
        menu->SetOwnerItem(this);
}

XGUIMenu* XGUIMenuItem::GetMenu() const
{
    return dynamic_cast<XGUIMenu*>(mParent);
}

void XGUIMenuItem::UpdateLayout()
{
    // An item at (10, 20) sized 130 by 18 gets a client area at (14, 21) sized 127 by 17.
    mClientRect = XGUIRect{mRect.x + 4.0f, mRect.y + 1.0f, mRect.w - 3.0f, mRect.h - 1.0f};
}

void XGUIMenuItem::SetVisible(bool visible)
{
    XGUIElement::SetVisible(visible);
    if (XGUIMenu* menu = GetMenu())
        menu->Relayout();
}

void XGUIMenuItem::SetText(const BLString& caption)
{
    XGUIElement::SetText(caption);
    SizeToText();
    UpdateLayout();
    if (XGUIMenu* menu = GetMenu())
        menu->Relayout();
}

// Without a desktop there are no fonts to measure with, and a text item keeps the size it had.
void XGUIMenuItem::SizeToText()
{
    if (mText == BLString("-"))
    {
        mRect.w = 100.0f;
        mRect.h = 4.0f;
        mSeparator = true;
        SetActive(false);
        return;
    }
    mSeparator = false;
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    if (desktop == nullptr)
        return;
    mRect.h = desktop->GetFontC().GetLineHeight() + 3.0f;
    // Measured in the font of the highlighted caption, so lighting an item needs no new size. A
    // text 60 wide with a hotkey 25 wide gives 60 + 30 + 25 = 115.
    mRect.w = desktop->GetFontB().GetTextWidth(mText) + 30.0f;
    if (!mHotkeyText.IsEmpty())
        mRect.w += desktop->GetFontB().GetTextWidth(mHotkeyText);
}

void XGUIMenuItem::MoveBy(float dx, float dy)
{
    XGUIElement::MoveBy(dx, dy);
    if (mSubmenu != nullptr)
        mSubmenu->MoveTo(mRect.x + mRect.w, mRect.y);
}

void XGUIMenuItem::Draw()
{
    XGUIPainter* painter = XGUIPainter::GetInstance();
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    if (painter == nullptr || desktop == nullptr)
        return;
    if (mSeparator)
    {
        // a line shows in its first colour: the upper one dark, the lower
        // one light
        const uint32_t dark = ColorDarken(xgui::color::kMenuSeparator, 64);
        const uint32_t light = ColorBrighten(xgui::color::kMenuSeparator, 64);
        painter->DrawLine(mRect.x, mRect.y + 1.0f, mRect.x + mRect.w, mRect.y + 1.0f, dark, light);
        painter->DrawLine(mRect.x, mRect.y + 2.0f, mRect.x + mRect.w, mRect.y + 2.0f, light, dark);
        return;
    }
    // An inactive item keeps its text's red, green and blue and gets alpha 0x40: 0xff102030
    // becomes 0x40102030.
    const uint32_t text = IsActive() ? mTextColor : ((mTextColor & 0x00ffffffu) | 0x40000000u);
    if (mHighlight != kNormal)
    {
        painter->FillGradientRect(mRect, ColorBrighten(mColor, 64), ColorDarken(mColor, 96), 1);
        painter->DrawFrame(mRect, ColorBrighten(mColor, 96), ColorDarken(mColor, 96), 2);
        XGUIFont& bold = desktop->GetFontB();
        // The white copy lies one unit up and left of the black one. It has to be drawn first, or
        // it would cover the black letters.
        bold.SetColor(0xffffffffu);
        bold.DrawText(mClientRect.x - 1.0f, mClientRect.y - 2.0f, mText);
        bold.SetColor(0xff000000u);
        bold.DrawText(mClientRect.x, mClientRect.y - 1.0f, mText);
    }
    else
    {
        XGUIFont& plain = desktop->GetFontA();
        plain.SetColor(text);
        plain.DrawText(mClientRect.x, mClientRect.y - 1.0f, mText);
    }
    if (!mHotkeyText.IsEmpty())
    {
        XGUIFont& plain = desktop->GetFontA();
        plain.SetColor(text);
        const float width = plain.GetTextWidth(mHotkeyText);
        // Right-aligned: the hotkey text ends 4 units before the client area's right edge.
        plain.DrawText(mClientRect.x + mClientRect.w - width - 4.0f, mClientRect.y - 1.0f, mHotkeyText);
    }
    if (mSubmenu != nullptr && !mBarItem)
        painter->DrawArrowRight(mClientRect.x + mClientRect.w - 10.0f, mClientRect.y + 3.0f, text);
}

bool XGUIMenuItem::HandleInput(const XGUIEvent& event)
{
    XGUIMenu* menu = GetMenu();
    switch (event.type)
    {
    case XGUIEvent::kMouseEnter:
        // An item already lit or open ignores a further enter, so its submenu is not opened twice.
        if (mSeparator || mHighlight != kNormal)
            return false;
        if (mSubmenu != nullptr)
        {
            mHighlight = kOpen;
            mSubmenu->SetVisible(true);
            if (!mBarItem && menu != nullptr)
            {
                XGUIMenu* open = static_cast<XGUIMenu*>(menu->GetOpenSubmenu());
                // A sibling's submenu gives way to this one. The comparison keeps the submenu just
                // shown from being hidden again when it is already the recorded one.
                if (open != nullptr && open != mSubmenu)
                    open->SetVisible(false);
                menu->SetOpenSubmenu(mSubmenu);
                if (menu->IsFlippedRight())
                    mSubmenu->FlipHorizontal();
            }
            return true;
        }
        mHighlight = kLit;
        // An item without a submenu closes the one a sibling left open and clears the record, so
        // the menu does not go on naming a hidden submenu.
        if (menu != nullptr && menu->GetOpenSubmenu() != nullptr)
        {
            static_cast<XGUIMenu*>(menu->GetOpenSubmenu())->SetVisible(false);
            menu->SetOpenSubmenu(nullptr);
        }
        return true;
    case XGUIEvent::kMouseLeave:
        if (mSeparator)
            return false;
        // The highlight stays while the submenu is open, so the entry remains marked when the
        // mouse moves on into the submenu. Returning to kNormal is left to a SetHighlight call
        // from elsewhere.
        if (mHighlight == kOpen)
            return true;
        if (mHighlight == kLit)
        {
            mHighlight = kNormal;
            if (mSubmenu != nullptr && mSubmenu->IsVisible())
            {
                mSubmenu->SetVisible(false);
                if (menu != nullptr && menu->GetOpenSubmenu() == mSubmenu)
                    menu->SetOpenSubmenu(nullptr);
            }
            return true;
        }
        return false;
    case XGUIEvent::kLeftUp:
        if (mSeparator)
            return false;
        Notify(XGUIEvent::kClicked, 0.0f, 0.0f);
        return true;
    case XGUIEvent::kHotkey:
        if (MatchesHotkey(event))
        {
            XGUIDesktop* desktop = XGUIDesktop::GetInstance();
            // A shown item is clicked 2 units inside its client area, at (16, 23) for a client
            // area at (14, 21). A hidden one has no place to click and notifies its listener
            // directly.
            if (IsShown() && desktop != nullptr)
                desktop->InjectClick(static_cast<int32_t>(mClientRect.x + 2.0f),
                                     static_cast<int32_t>(mClientRect.y + 2.0f));
            else
                Notify(XGUIEvent::kClicked, 0.0f, 0.0f);
            return true;
        }
        // A hotkey that is not this item's goes down to the submenu whether or not that is
        // visible, so nested entries can be reached while closed.
        if (mSubmenu != nullptr)
            return mSubmenu->HandleInput(event);
        return false;
    default:
        return false;
    }
}
