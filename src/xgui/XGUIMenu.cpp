/*
 * Lays out a column of items and handles the keyboard, visibility and screen fitting of a popup
 * menu. Menus form a chain: mOwnerItem leads up to the item that opens this menu and mOpenSubmenu
 * leads down, so hiding a menu hides the open ones below it. Showing a menu may flip or shift it,
 * and hiding it puts it back. Arrow keys send the items mouse enter and leave events instead of
 * setting highlights directly. mChildren holds slots, some of them null, so its size is not the
 * number of items.
 */
#include "xgui/XGUIMenu.h"

#include "platform/system/SysTime.h"
#include "xgui/XGUIDesktop.h"
#include "xgui/XGUIKeys.h"
#include "xgui/XGUIMenuIconItem.h"
#include "xgui/XGUIMenuItem.h"
#include "xgui/XGUIPainter.h"

#include <algorithm>

namespace
{

// The first five repeat the values of the same names in XGUIKeys.h and must change with them;
// kKeyPadEnter has no counterpart there.
constexpr int32_t kKeyUp = 90;
constexpr int32_t kKeyDown = 91;
constexpr int32_t kKeyLeft = 92;
constexpr int32_t kKeyRight = 93;
constexpr int32_t kKeyEnter = 75;
constexpr int32_t kKeyPadEnter = 157;

XGUIRect Screen()
{
    if (XGUIDesktop* desktop = XGUIDesktop::GetInstance())
        return *desktop->GetRect();
    return XGUIRect{};
}

} // namespace

XGUIMenu::XGUIMenu(const BLString& caption)
    : XGUIPopup(XGUIRect{0.0f, 0.0f, 100.0f, 4.0f}, XGUIMenuCaption(caption))
{
    mColor = xgui::color::kMenu;
    // Set directly, because SetVisible would also stamp the time and restore a position.
    mVisible = false;
    SetDecorated(true);
}

XGUIMenu::~XGUIMenu()
{
    // closed while it is still a whole menu: the desktop hides its popup
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    if (desktop != nullptr && desktop->GetPopup() == this)
        desktop->ClosePopup(this);
    // Both links to this menu are cut, the parent's and the owner item's, so that neither is left
    // pointing at a deleted menu.
    if (mOwnerItem != nullptr)
    {
        if (XGUIMenu* parent = mOwnerItem->GetMenu())
            if (parent->mOpenSubmenu == this)
                parent->mOpenSubmenu = nullptr;
        mOwnerItem->SetSubmenu(nullptr);
    }
    mOwnerItem = nullptr;
}

void XGUIMenu::Detach()
{
    mParent = nullptr;
    // With no owner item the destructor skips its unlinking and does not touch the item that is
    // going away.
    mOwnerItem = nullptr;
}

void XGUIMenu::SetVisible(bool visible)
{
    mOpenTime = sys::TickCountMs();
    // Runs before the base class shows the menu, so it first appears at its fitted place.
    if (visible)
        EnsureOnScreen();
    XGUIContainer::SetVisible(visible);
    if (!visible)
    {
        RestorePosition();
        for (XGUIElement* child : mChildren)
            if (auto* item = dynamic_cast<XGUIMenuItem*>(child))
                item->SetHighlight(XGUIMenuItem::kNormal);
        if (mOpenSubmenu != nullptr)
        {
            XGUIMenu* open = mOpenSubmenu;
            // Cleared before the call, so that whatever the call reaches finds no open submenu
            // here. The submenu hides its own open submenu in the same way, down to the end of the
            // chain.
            mOpenSubmenu = nullptr;
            open->SetVisible(false);
        }
    }
    if (mOwnerItem != nullptr)
        mOwnerItem->SetHighlight(visible ? XGUIMenuItem::kOpen : XGUIMenuItem::kNormal);
}

void XGUIMenu::SetActive(bool active)
{
    XGUIContainer::SetActive(active);
    if (mOwnerItem != nullptr)
        mOwnerItem->SetActive(active);
}

void XGUIMenu::Draw()
{
    XGUIPainter* painter = XGUIPainter::GetInstance();
    if (painter == nullptr)
        return;
    // fades in over 240 ms up to an opacity of 240
    const uint32_t shown = sys::TickCountMs() - mOpenTime;
    // 60 ms after opening the opacity is 60, and from 240 ms on it stays 240. The unsigned
    // difference stays right when the 32-bit tick count wraps.
    painter->SetOpacity(static_cast<int32_t>(std::min<uint32_t>(shown, 240)));
    painter->FillGradientRect(mRect, ColorDarken(mColor, 64), ColorBrighten(mColor, 96), 2);
    painter->DrawFrame(mRect, ColorBrighten(mColor, 96), ColorDarken(mColor, 96), 2);
    DrawChildren();
    // The painter is shared, so full opacity is put back for whatever is drawn next.
    painter->SetOpacity(255);
}

void XGUIMenu::Send(XGUIElement* element, int32_t type)
{
    // The event carries the element's own client origin as its position, as if the mouse were at
    // its top left corner.
    const XGUIRect& at = *element->GetClientRect();
    element->HandleInput(XGUIEvent::Floats(type, XGUIDesktop::GetInstance(), at.x, at.y));
}

int32_t XGUIMenu::FindHighlighted() const
{
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (auto* item = dynamic_cast<XGUIMenuItem*>(mChildren[i]))
            if (item->GetHighlight() != XGUIMenuItem::kNormal)
                return static_cast<int32_t>(i);
    return -1;
}

int32_t XGUIMenu::StepItem(int32_t from, int32_t step) const
{
    const int32_t count = static_cast<int32_t>(mChildren.size());
    if (count == 0)
        return -1;
    // With nothing highlighted the start is chosen so that the first step lands on an end:
    // stepping down goes from -1 to slot 0, stepping up goes from 0 to the last slot.
    int32_t at = from < 0 ? (step > 0 ? -1 : 0) : from;
    for (int32_t n = 0; n < count; ++n)
    {
        // The second modulo keeps the index positive: with 8 slots, slot 0 and step -1, -1 becomes
        // 7. The slot it started from is tried last, so a single usable item is found again.
        at = ((at + step) % count + count) % count;
        auto* item = dynamic_cast<XGUIMenuItem*>(mChildren[static_cast<size_t>(at)]);
        if (item != nullptr && item->IsActive() && !item->IsSeparator())
            return at;
    }
    return -1;
}

bool XGUIMenu::HandleInput(const XGUIEvent& event)
{
    if (event.type == XGUIEvent::kHotkey)
    {
        // The first item to take the hotkey ends the search; of two items with the same one, the
        // lower slot wins.
        for (size_t i = 0; i < mChildren.size(); ++i)
            if (mChildren[i] != nullptr && mChildren[i]->HandleInput(event))
                return true;
        return false;
    }
    if (event.type != XGUIEvent::kKeyDown)
        return false;
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    const int32_t lit = FindHighlighted();
    XGUIElement* item = lit >= 0 ? mChildren[static_cast<size_t>(lit)] : nullptr;
    switch (event.Int1())
    {
    case kKeyDown:
    case kKeyUp:
    {
        if (item != nullptr)
            Send(item, XGUIEvent::kMouseLeave);
        // lit was read before the leave event, so the step still starts from the item that was
        // highlighted.
        const int32_t next = StepItem(lit, event.Int1() == kKeyDown ? 1 : -1);
        if (next >= 0)
            Send(mChildren[static_cast<size_t>(next)], XGUIEvent::kMouseEnter);
        return true;
    }
    case kKeyEnter:
    case kKeyPadEnter:
        if (item == nullptr || desktop == nullptr)
            return false;
        // Enter works as a click 2 pixels inside the item: a client origin of (10, 30) is clicked
        // at (12, 32).
        desktop->InjectClick(static_cast<int32_t>(item->GetClientRect()->x + 2.0f),
                             static_cast<int32_t>(item->GetClientRect()->y + 2.0f));
        return true;
    case kKeyRight:
    {
        // The cast gives null when no item is highlighted, so the key is then reported as not
        // handled.
        auto* opener = dynamic_cast<XGUIMenuItem*>(item);
        if (opener == nullptr || opener->GetSubmenu() == nullptr || desktop == nullptr)
            return false;
        XGUIMenu* submenu = opener->GetSubmenu();
        Send(opener, XGUIEvent::kMouseLeave);
        desktop->SetFocus(submenu);
        // From -1 this finds the first usable item, which is entered so that the arrow keys have a
        // place to start in the submenu.
        const int32_t first = submenu->StepItem(-1, 1);
        if (first >= 0)
            submenu->Send(submenu->mChildren[static_cast<size_t>(first)], XGUIEvent::kMouseEnter);
        return true;
    }
    case kKeyLeft:
    {
        // A menu opened from a menu bar title has no parent menu to go back to; the key is left
        // for others.
        XGUIMenu* parent =
            mOwnerItem != nullptr && !mOwnerItem->IsBarItem() ? mOwnerItem->GetMenu() : nullptr;
        if (parent == nullptr || desktop == nullptr)
            return false;
        if (item != nullptr)
            Send(item, XGUIEvent::kMouseLeave);
        desktop->SetFocus(parent);
        return true;
    }
    default:
        return false;
    }
}

void XGUIMenu::Relayout()
{
    // Two passes, because the items' common width is known only after all visible ones are
    // measured. Items of 80 x 20 and 60 x 20 give a sum of 42 and a menu of 85 x 45. UpdateLayout
    // must then run before the second pass, which reads mClientRect for the width.
    float sum = 0.0f;
    float widest = 0.0f;
    for (XGUIElement* child : mChildren)
    {
        if (child == nullptr || !child->IsVisible())
            continue;
        child->MoveTo(mClientRect.x, mClientRect.y + sum);
        sum += child->GetRect()->h + 1.0f;
        widest = std::max(widest, child->GetRect()->w);
    }
    mRect.w = widest + 5.0f;
    mRect.h = sum + 3.0f;
    UpdateLayout();
    for (XGUIElement* child : mChildren)
    {
        if (child == nullptr)
            continue;
        child->GetRect()->w = mClientRect.w;
        child->UpdateLayout();
        // a submenu sits at its opener's right edge, which has just moved
        child->MoveBy(0.0f, 0.0f);
    }
}

bool XGUIMenu::FitsVertically(const XGUIRect* rect) const
{
    const XGUIRect& r = rect != nullptr ? *rect : mRect;
    const XGUIRect screen = Screen();
    // Touching the edge of the screen still counts as fitting.
    return r.y >= screen.y && r.y + r.h <= screen.y + screen.h;
}

bool XGUIMenu::FitsHorizontally(const XGUIRect* rect) const
{
    const XGUIRect& r = rect != nullptr ? *rect : mRect;
    const XGUIRect screen = Screen();
    return r.x >= screen.x && r.x + r.w <= screen.x + screen.w;
}

bool XGUIMenu::FlipVertical()
{
    if (mOwnerItem == nullptr)
        return false;
    const XGUIRect& owner = *mOwnerItem->GetRect();
    float dy = 0.0f;
    // Moves the menu from below the title to above it: with a title at y 700, 20 high, and a menu
    // at y 721, 100 high, the shift is -122 and the menu ends at 699. For an item inside a menu
    // the bottom edges are aligned instead.
    if (mOwnerItem->IsBarItem())
        dy = -(mRect.h + owner.h + 2.0f);
    else
        dy = (owner.y + owner.h) - (mRect.y + mRect.h);
    if (!mFlippedDown)
        dy = -dy;
    // Tried on a copy, so a flip that does not fit leaves the position and the flag unchanged.
    XGUIRect moved = mRect;
    moved.y += dy;
    if (!FitsVertically(&moved))
        return false;
    // Must be read before MoveBy, as RestorePosition returns to this value.
    mSavedY = mRect.y;
    MoveBy(0.0f, dy);
    mFlippedDown = !mFlippedDown;
    return true;
}

bool XGUIMenu::FlipHorizontal()
{
    if (mOwnerItem == nullptr)
        return false;
    const XGUIRect& owner = *mOwnerItem->GetRect();
    float dx = 0.0f;
    if (mOwnerItem->IsBarItem())
    {
        // aligned with the title's right edge, only ever to the left
        dx = (owner.x + owner.w) - (mRect.x + mRect.w);
        if (dx >= 0.0f)
            return false;
    }
    else
    {
        // An opener at x 700 and a menu at x 790, 120 wide, give -210: the menu moves to 580 and
        // ends at the opener's left edge. Once flipped, it goes to the opener's right edge again.
        dx = mFlippedRight ? (owner.x + owner.w) - mRect.x : (owner.x - mRect.w) - mRect.x;
    }
    XGUIRect moved = mRect;
    moved.x += dx;
    if (!FitsHorizontally(&moved))
        return false;
    mSavedX = mRect.x;
    MoveBy(dx, 0.0f);
    mFlippedRight = !mFlippedRight;
    return true;
}

void XGUIMenu::EnsureOnScreen()
{
    const XGUIRect screen = Screen();
    // The flip moves the menu itself, and is tried only when the menu does not fit. Only if the
    // flip fails too is the menu shifted, to 1 pixel inside the edge: 200 high on a screen of 600
    // starting at y 0, it goes from y 500 to 399.
    if (!FitsVertically(nullptr) && !FlipVertical())
    {
        mSavedY = mRect.y;
        const float y = mRect.y < screen.y ? screen.y + 1.0f : screen.y + screen.h - mRect.h - 1.0f;
        MoveBy(0.0f, y - mRect.y);
    }
    if (!FitsHorizontally(nullptr) && !FlipHorizontal())
    {
        mSavedX = mRect.x;
        const float x = mRect.x < screen.x ? screen.x + 1.0f : screen.x + screen.w - mRect.w - 1.0f;
        MoveBy(x - mRect.x, 0.0f);
    }
}

void XGUIMenu::RestorePosition()
{
    mFlippedDown = true;
    mFlippedRight = false;
    // A negative saved value means that this axis was not moved, so the present coordinate is
    // kept.
    const float x = mSavedX >= 0.0f ? mSavedX : mRect.x;
    const float y = mSavedY >= 0.0f ? mSavedY : mRect.y;
    if (x != mRect.x || y != mRect.y)
        MoveBy(x - mRect.x, y - mRect.y);
    mSavedX = -1.0f;
    mSavedY = -1.0f;
}

template <class Item>
Item* XGUIMenu::Take(Item* item)
{
    item->SetParent(this);
    item->SetListener(mListener);
    auto slot = std::find(mChildren.begin(), mChildren.end(), nullptr);
    if (slot == mChildren.end())
    {
        // Taken before the resize: the item goes to the first new slot and the remaining new ones
        // stay null for later items.
        const size_t first = mChildren.size();
        mChildren.resize(first + kSlotStep, nullptr);
        mChildren[first] = item;
    }
    else
    {
        *slot = item;
    }
    Relayout();
    return item;
}

XGUIMenuItem* XGUIMenu::AddItem(const BLString& caption)
{
    return Take(new XGUIMenuItem(caption));
}

XGUIMenuIconItem* XGUIMenu::AddIconItem(const BLString& path)
{
    return Take(new XGUIMenuIconItem(path));
}

XGUIMenu* XGUIMenu::AddSubmenu(XGUIMenu* menu)
{
    XGUIMenuItem* item = AddItem(*menu->GetText());
    item->SetSubmenu(menu);
    // HasAcceleratorKey looks at the items only, so the item has to carry the submenu's
    // accelerator.
    item->SetAccelerator(menu->GetAccelerator());
    if (menu->GetHotkey() != 0)
    {
        item->SetHotkey(*menu->GetHotkeyText());
        item->SetText(*item->GetText());
    }
    menu->SetListener(mListener);
    menu->SetParent(this);
    // taking this menu as parent shifted it by the client origin: back to
    // the opener's right edge
    item->MoveBy(0.0f, 0.0f);
    return menu;
}

bool XGUIMenu::HasAcceleratorKey(const XGUIEvent& event)
{
    if (event.type != XGUIEvent::kKeyDown)
        return false;
    // An accelerator of 0 means none and must not match a key code of 0.
    for (XGUIElement* child : mChildren)
        if (child != nullptr && child->GetAccelerator() != 0 && child->GetAccelerator() == event.Int1())
            return true;
    return false;
}

int32_t XGUIMenu::Classify(XGUIElement* element)
{
    if (element == nullptr)
        return 0;
    // Tested before the slots, as neither this menu nor its open submenu is one of the items.
    if (element == this || element == mOpenSubmenu)
        return 1;
    if (FindSlot(element) >= 0)
    {
        auto* item = dynamic_cast<XGUIMenuItem*>(element);
        if (item == nullptr)
            return 2;
        if (item->IsSeparator())
            return 4;
        return item->GetSubmenu() != nullptr ? 3 : 2;
    }
    // Only the open chain is searched: an item of a closed submenu gives 0, and a plain item two
    // open levels down gives 2.
    return mOpenSubmenu != nullptr ? mOpenSubmenu->Classify(element) : 0;
}
