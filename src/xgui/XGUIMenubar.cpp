/*
 * Keeps a row of titles, each owning a drop-down menu. AddMenu stores a title in mChildren and its
 * menu in mMenus under the same index, and RemoveChild depends on that pairing. A title opens its
 * menu as the desktop's popup and moves the focus to it. The bar itself turns left and right keys
 * into leave and enter events for its titles, and offers hotkeys to them in turn. Title widths add
 * up in mNextItemX, which says where the next title goes.
 */
#include "xgui/XGUIMenubar.h"

#include "xgui/XGUIDesktop.h"
#include "xgui/XGUIFont.h"
#include "xgui/XGUIKeys.h"
#include "xgui/XGUIMenu.h"
#include "xgui/XGUIPainter.h"

namespace
{

constexpr int32_t kKeyLeft = 92;
constexpr int32_t kKeyRight = 93;
// Combined with a menu's accelerator to form its title's hotkey code: 0x46 becomes 0x40046.
constexpr int32_t kAltBit = 0x40000;

} // namespace

// ---- XGUIMenuBarItem

XGUIMenuBarItem::XGUIMenuBarItem(const BLString& caption) : XGUIMenuItem(caption)
{
    mBarItem = true;
    // Repeats the base constructor's SetText, because only from here on does it reach this class's
    // SizeToText. Without it the title would keep the wider padding of 30 instead of 20.
    SetText(XGUIMenuCaption(caption));
}

void XGUIMenuBarItem::SizeToText()
{
    // On a bar the caption "-" is measured as text like any other and makes no separator.
    mSeparator = false;
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    if (desktop == nullptr)
        return;
    mRect.h = desktop->GetFontC().GetLineHeight() + 3.0f;
    mRect.w = desktop->GetFontB().GetTextWidth(mText) + 20.0f;
}

void XGUIMenuBarItem::MoveBy(float dx, float dy)
{
    XGUIElement::MoveBy(dx, dy);
    if (mSubmenu != nullptr)
        mSubmenu->MoveTo(mRect.x, mRect.y + mRect.h + 1.0f);
}

void XGUIMenuBarItem::SetVisible(bool visible)
{
    XGUIElement::SetVisible(visible);
}

// Needs a desktop and a submenu; HandleInput has checked both before it calls this.
void XGUIMenuBarItem::OpenMenu()
{
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    desktop->OpenPopup(mSubmenu);
    mHighlight = kOpen;
    // Saved only when nothing is saved yet, so that passing from one open menu to the next does
    // not overwrite the focus kept from before the first.
    if (desktop->GetSavedFocus() == nullptr)
        desktop->SaveFocus();
    desktop->SetFocus(mSubmenu);
}

bool XGUIMenuBarItem::HandleInput(const XGUIEvent& event)
{
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    if (desktop == nullptr)
        return XGUIMenuItem::HandleInput(event);
    if (event.type == XGUIEvent::kMouseEnter && mHighlight == kNormal)
    {
        XGUIPopup* popup = desktop->GetPopup();
        // With no popup open, or no menu of its own, the title only lights up. If its own menu is
        // the popup, nothing changes. A popup with another parent does not belong to this bar,
        // since AddMenu makes the bar the parent of its menus, and it is left open.
        if (popup == nullptr || mSubmenu == nullptr)
            mHighlight = kLit;
        else if (popup == mSubmenu)
            ;
        else if (popup->GetParent() != mParent)
            mHighlight = kLit;
        else
            // another menu of this bar is open: this one takes its place
            OpenMenu();
        return true;
    }
    if (event.type == XGUIEvent::kLeftDown)
    {
        // A title without a menu still takes the press.
        if (mSubmenu == nullptr)
            return true;
        desktop->OpenPopup(mSubmenu);
        desktop->SaveFocus();
        desktop->SetFocus(mSubmenu);
        return true;
    }
    if (event.type == XGUIEvent::kHotkey && MatchesHotkey(event))
    {
        // The hotkey counts as handled even when the title is not shown, but then no click is
        // injected and no menu opens.
        if (IsShown())
        {
            desktop->InjectClick(static_cast<int32_t>(mClientRect.x + 2.0f),
                                 static_cast<int32_t>(mClientRect.y + 2.0f));
            if (desktop->GetSavedFocus() == nullptr)
                desktop->SaveFocus();
        }
        return true;
    }
    // Other hotkeys end up in the base class, which passes them to the submenu, so entries of a
    // closed menu can answer.
    return XGUIMenuItem::HandleInput(event);
}

// ---- XGUIMenubar

XGUIMenubar::XGUIMenubar(int32_t leftOffset)
    : XGUIContainer(XGUIRect{0.0f, 0.0f, 0.0f, 0.0f}, BLString("_XMenuBar_")), mLeftOffset(leftOffset)
{
    mColor = xgui::color::kMenuBar;
    SetDecorated(true);
}

XGUIMenubar::~XGUIMenubar()
{
    // the titles go with the container and take their menus along
    mMenus.fill(nullptr);
}

XGUIMenu* XGUIMenubar::GetMenu(int32_t slot) const
{
    if (slot < 0 || slot >= kMenuSlots)
        return nullptr;
    return mMenus[static_cast<size_t>(slot)];
}

void XGUIMenubar::OnParentResized()
{
    if (mParent == nullptr)
        return;
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    // With a line height of 15 the bar is 21 high, and a title of 18 placed 2 from the top ends 1
    // unit above the bar's lower edge.
    const float height = desktop != nullptr ? desktop->GetFontC().GetLineHeight() + 6.0f : 6.0f;
    const float left = static_cast<float>(mLeftOffset);
    SetRect(XGUIRect{left, 0.0f, mParent->GetClientRect()->w - left, height});
    LayoutTitles();
}

void XGUIMenubar::SetParent(XGUIContainer* parent)
{
    XGUIContainer::SetParent(parent);
    // Sizes the bar at once for its new parent; with a null parent it does nothing.
    OnParentResized();
}

void XGUIMenubar::LayoutTitles()
{
    float x = 2.0f;
    for (XGUIElement* title : mChildren)
    {
        // Slots emptied by RemoveChild take up no room. Titles 40 and 60 wide start at 2 and 42,
        // and the next one would start at 102.
        if (title == nullptr)
            continue;
        title->MoveTo(mRect.x + x, mRect.y + 2.0f);
        x += title->GetRect()->w;
    }
    mNextItemX = x;
}

void XGUIMenubar::SetVisible(bool visible)
{
    XGUIContainer::SetVisible(visible);
    if (visible)
        return;
    // The menus are held in mMenus and not among the children, so the desktop is asked to release
    // them one by one.
    if (XGUIDesktop* desktop = XGUIDesktop::GetInstance())
        for (XGUIMenu* menu : mMenus)
            if (menu != nullptr)
                desktop->ReleaseElement(menu);
}

void XGUIMenubar::Draw()
{
    XGUIPainter* painter = XGUIPainter::GetInstance();
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    if (painter == nullptr || desktop == nullptr)
        return;
    const uint32_t lighter = ColorBrighten(mColor, 64);
    const uint32_t darker = ColorDarken(mColor, 64);
    painter->FillGradientRect(mRect, darker, lighter, 1);
    painter->DrawFrame(mRect, lighter, darker, 2);
    // The status text ends 10 units before the right edge. It is drawn before the titles, which
    // cover it where the two meet.
    if (!mStatusText.IsEmpty())
    {
        XGUIFont& font = desktop->GetFontA();
        font.SetColor(0xff000000u);
        font.DrawText(mRect.x + mRect.w - font.GetTextWidth(mStatusText) - 10.0f, mRect.y + 2.0f,
                      mStatusText);
    }
    DrawChildren();
}

bool XGUIMenubar::HandleInput(const XGUIEvent& event)
{
    if (event.type == XGUIEvent::kHotkey)
    {
        for (XGUIElement* title : mChildren)
            if (title != nullptr && title->HandleInput(event))
                return true;
        return false;
    }
    if (event.type != XGUIEvent::kKeyDown || !IsShown() ||
        (event.Int1() != kKeyLeft && event.Int1() != kKeyRight))
        return false;
    const int32_t count = static_cast<int32_t>(mChildren.size());
    // The first highlighted title is the starting point; with none highlighted the key is not used
    // here.
    int32_t lit = -1;
    for (int32_t i = 0; i < count && lit < 0; ++i)
        if (auto* title = dynamic_cast<XGUIMenuItem*>(mChildren[static_cast<size_t>(i)]))
            if (title->GetHighlight() != XGUIMenuItem::kNormal)
                lit = i;
    if (lit < 0)
        return false;
    XGUIElement* from = mChildren[static_cast<size_t>(lit)];
    // The leave event puts a lit title back to normal, but one whose highlight is kOpen keeps it.
    from->HandleInput(
        XGUIEvent::Floats(XGUIEvent::kMouseLeave, this, from->GetRect()->x, from->GetRect()->y));
    const int32_t step = event.Int1() == kKeyRight ? 1 : -1;
    for (int32_t n = 1; n < count; ++n)
    {
        // Wraps round at both ends. Adding count is needed because the remainder of a negative
        // number is negative in C++: with 3 titles, lit 0 and a left key, -1 becomes 2, the last
        // title. Since n stays below count, the search does not come back to the lit title.
        auto* title = dynamic_cast<XGUIMenuItem*>(
            mChildren[static_cast<size_t>(((lit + step * n) % count + count) % count)]);
        // Empty slots come out of the cast as null and are passed over, as are inactive titles.
        if (title == nullptr || !title->IsActive() || title->IsSeparator())
            continue;
        // Entering opens the title's menu if another menu of the bar is the popup, and otherwise
        // only lights the title.
        title->HandleInput(
            XGUIEvent::Floats(XGUIEvent::kMouseEnter, this, title->GetRect()->x, title->GetRect()->y));
        if (XGUIDesktop* desktop = XGUIDesktop::GetInstance())
            if (title->GetSubmenu() != nullptr)
                desktop->SetFocus(title->GetSubmenu());
        break;
    }
    return true;
}

void XGUIMenubar::SetListener(XGUIListener* listener)
{
    XGUIContainer::SetListener(listener);
    for (XGUIMenu* menu : mMenus)
        if (menu != nullptr && menu->GetListener() == nullptr)
            menu->SetListener(listener);
}

void XGUIMenubar::RemoveChild(XGUIElement* element)
{
    bool found = false;
    for (size_t i = 0; i < mMenus.size(); ++i)
    {
        if (mMenus[i] == nullptr || mMenus[i] != element)
            continue;
        found = true;
        mMenus[i]->Detach();
        mMenus[i] = nullptr;
        XGUIElement* title = i < mChildren.size() ? mChildren[i] : nullptr;
        // The entry is emptied and not erased, so the titles after it keep the same index as their
        // menus.
        if (i < mChildren.size())
            mChildren[i] = nullptr;
        // the title owned the menu: the menu goes back to the caller, the
        // title is dropped
        if (auto* item = dynamic_cast<XGUIMenuItem*>(title))
        {
            // Must come before the delete: the item's destructor deletes any submenu it still
            // holds, and this menu now belongs to the caller.
            item->SetSubmenu(nullptr);
            item->SetParent(nullptr);
            delete item;
        }
    }
    if (!found)
    {
        XGUIContainer::RemoveChild(element);
        return;
    }
    LayoutTitles();
}

XGUIMenu* XGUIMenubar::AddMenu(XGUIMenu* menu)
{
    if (menu == nullptr)
        return nullptr;
    // Takes the lowest free slot, so one emptied by RemoveChild is used again before a new one.
    size_t slot = 0;
    while (slot < mMenus.size() && mMenus[slot] != nullptr)
        ++slot;
    // With every slot taken the menu comes back without a parent or title and stays the caller's.
    if (slot == mMenus.size())
        return menu;
    if (menu->GetListener() == nullptr)
        menu->SetListener(mListener);
    menu->SetParent(this);
    auto* title = new XGUIMenuBarItem(*menu->GetText());
    title->SetParent(this);
    title->SetListener(mListener);
    title->SetSubmenu(menu);
    // The title's own accelerator is set to 0, and the menu's accelerator with the alt bit becomes
    // its hotkey, which HandleInput matches.
    title->SetAccelerator(0);
    title->SetHotkeyCode(menu->GetAccelerator() | kAltBit);
    // Grows the children just far enough for the title to sit at the same index as its menu.
    if (mChildren.size() <= slot)
        mChildren.resize(slot + 1, nullptr);
    mChildren[slot] = title;
    mMenus[slot] = menu;
    title->MoveTo(mRect.x + mNextItemX, mRect.y + 2.0f);
    menu->MoveTo(mRect.x + mNextItemX, mRect.y + mRect.h + 2.0f);
    mNextItemX += title->GetRect()->w;
    return menu;
}
