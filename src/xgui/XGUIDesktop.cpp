/*
 * Keeps the top-level windows stacked by slot, the highest occupied slot being the top one, and
 * decides which element gets a point or the focus. A point is offered to the open popup chain,
 * then to the last modal window, then to the ordinary windows. Activate moves focus and stacking
 * together, while SetFocus moves the focus alone. ReleaseElement is called when an element is
 * hidden and picks a new focus if that element had it. Hiding and releasing can call each other,
 * so the order in which the pointers are cleared matters.
 */
#include "xgui/XGUIDesktop.h"

#include "platform/system/SysTime.h"
#include "xgui/XGUIDrawLayer.h"
#include "xgui/XGUIFont.h"
#include "xgui/XGUIInput.h"
#include "xgui/XGUIKeys.h"
#include "xgui/XGUIPainter.h"
#include "xgui/XGUIPopup.h"
#include "xgui/XGUITexture.h"

#include <algorithm>

XGUIDesktop::XGUIDesktop()
    : XGUIContainer(
          XGUIRect{0.0f, 0.0f, static_cast<float>(XGUIScreenWidth()), static_cast<float>(XGUIScreenHeight())},
          BLString(""))
{
    if (XGUIInput* input = XGUIInput::GetInstance())
        input->ResetClip();
    mColor = xgui::color::kDesktop;
    // The font getters dereference these without a test, so all three have to exist from here on.
    for (std::unique_ptr<XGUIFont>& font : mFonts)
        font = std::make_unique<XGUIFont>();
    mFocus = this;
}

XGUIDesktop::~XGUIDesktop()
{
    // The base destructor deletes the windows after this body, so their destructors must not use
    // the desktop's fonts or image.
    mImage.reset();
    for (std::unique_ptr<XGUIFont>& font : mFonts)
        font.reset();
    // the windows go with the container; nothing they release is kept
    mFocus = nullptr;
}

void XGUIDesktop::SetVisible(bool visible)
{
    mShownTime = visible ? sys::TickCountMs() : 0;
    XGUIContainer::SetVisible(visible);
}

void XGUIDesktop::Draw()
{
    if (!IsShown())
        return;
    XGUIPainter* painter = XGUIPainter::GetInstance();
    // Saved because the children and menus may change the painter's opacity; it is put back at the
    // end.
    const int32_t opacity = painter != nullptr ? painter->GetOpacity() : 255;
    DrawChildren();
    // Menus are drawn after all windows, and each submenu after the menu that opened it, so the
    // innermost lies on top.
    for (XGUIPopup* menu = mPopup; menu != nullptr; menu = menu->GetOpenSubmenu())
    {
        menu->Draw();
        if (menu->IsDecorated() && painter != nullptr)
            painter->DrawDecoration(*menu->GetRect(), 6.0f);
    }
    if (painter != nullptr)
        painter->SetOpacity(opacity);
}

bool XGUIDesktop::HandleInput(const XGUIEvent& event)
{
    // Without a listener nothing counts as handled, and the background button flags stay
    // unchanged.
    if (mListener == nullptr)
        return false;
    // The listener gets a copy with only type and source replaced; the other fields pass through
    // as received.
    auto forward = [&](int32_t type)
    {
        XGUIEvent out = event;
        out.type = type;
        out.source = this;
        return mListener->OnEvent(out);
    };
    switch (event.type)
    {
    // Background presses count as handled whatever the listener answers, and the flag set here
    // turns later moves into drags.
    case XGUIEvent::kLeftDown:
        mBackgroundLeft = true;
        forward(XGUIEvent::kClicked);
        return true;
    case XGUIEvent::kRightDown:
        mBackgroundRight = true;
        forward(XGUIEvent::kRightPressed);
        return true;
    case XGUIEvent::kMiddleDown:
        mBackgroundMiddle = true;
        forward(XGUIEvent::kMiddlePressed);
        return true;
    case XGUIEvent::kLeftUp:
        mBackgroundLeft = false;
        forward(XGUIEvent::kBackgroundLeftUp);
        return false;
    case XGUIEvent::kRightUp:
        mBackgroundRight = false;
        forward(XGUIEvent::kBackgroundRightUp);
        return false;
    case XGUIEvent::kMiddleUp:
        mBackgroundMiddle = false;
        forward(XGUIEvent::kBackgroundMiddleUp);
        return false;
    case XGUIEvent::kMouseLeave:
        mBackgroundLeft = false;
        mBackgroundRight = false;
        return false;
    case XGUIEvent::kMouseMove:
        // One move gives at most one drag, left before right before middle: with left and middle
        // held only kLeftDrag is sent.
        if (mBackgroundLeft)
            forward(XGUIEvent::kLeftDrag);
        else if (mBackgroundRight)
            forward(XGUIEvent::kRightDrag);
        else if (mBackgroundMiddle)
            forward(XGUIEvent::kMiddleDrag);
        else
            return false;
        return true;
    case XGUIEvent::kWheel:
        forward(XGUIEvent::kBackgroundWheel);
        return true;
    case XGUIEvent::kKeyDown:
        // The one case that hands the listener's own answer back to the caller.
        return forward(XGUIEvent::kKeyPressed);
    case XGUIEvent::kKeyUp:
        forward(XGUIEvent::kKeyReleased);
        return true;
    default:
        return false;
    }
}

XGUIElement* XGUIDesktop::HitTest(float x, float y)
{
    if (!mRect.Contains(x, y))
        return nullptr;
    // Menus are tested before the modal windows, so a menu opened over a modal window still gets
    // its clicks.
    for (XGUIPopup* menu = mPopup; menu != nullptr; menu = menu->GetOpenSubmenu())
        if (menu->GetRect()->Contains(x, y))
            return menu->HitTest(x, y);
    if (!mModalWindows.empty())
    {
        // a click outside the modal window goes to the modal window
        XGUIElement* modal = mModalWindows.back();
        XGUIElement* hit = modal->HitTest(x, y);
        return hit != nullptr ? hit : modal;
    }
    return XGUIContainer::HitTest(x, y);
}

void XGUIDesktop::Update()
{
    // The size is taken from the screen on each update, before the children run, so they see the
    // current one.
    SetSize(static_cast<float>(XGUIScreenWidth()), static_cast<float>(XGUIScreenHeight()));
    if (XGUIInput* input = XGUIInput::GetInstance())
        input->ResetClip();
    XGUIContainer::Update();
}

XGUIElement* XGUIDesktop::AddChild(XGUIElement* child)
{
    // The child needs its slot before Activate, which looks it up to raise the window.
    XGUIContainer::AddChild(child);
    if (child != nullptr && child->IsShown())
        Activate(child);
    return child;
}

void XGUIDesktop::RemoveChild(XGUIElement* child)
{
    XGUIContainer::RemoveChild(child);
    // Takes out each entry of the child, since AddModal does not check whether a window is already
    // listed.
    mModalWindows.erase(std::remove(mModalWindows.begin(), mModalWindows.end(), child), mModalWindows.end());
}

bool XGUIDesktop::NotifyListener()
{
    return NotifyInts(XGUIEvent::kFrame, 0, 0);
}

void XGUIDesktop::OpenPopup(XGUIPopup* menu)
{
    // The old menu is hidden before mPopup changes: hiding may lead to ClosePopup, which clears
    // mPopup and would otherwise act on the new value.
    if (mPopup != nullptr)
        mPopup->SetVisible(false);
    mPopup = menu;
    if (menu != nullptr)
        menu->SetVisible(true);
}

void XGUIDesktop::ClosePopup(XGUIPopup* menu)
{
    if (menu == nullptr)
        return;
    // cleared first: hiding releases the menu, which closes it again
    if (menu == mPopup)
        mPopup = nullptr;
    menu->SetVisible(false);
}

XGUIElement* XGUIDesktop::GetTopWindow() const
{
    for (size_t i = mChildren.size(); i-- > 0;)
        if (mChildren[i] != nullptr)
            return mChildren[i];
    return nullptr;
}

void XGUIDesktop::SetImage(const BLString& path)
{
    mImage = std::make_unique<XGUITexture>();
    // A failed load leaves no image at all; the former one is already gone.
    if (!mImage->Load(path))
        mImage.reset();
}

void XGUIDesktop::SetFocus(XGUIElement* element)
{
    // The old flag is cleared before the new one is set, so focusing the element that already has
    // the focus leaves its flag on. No kActivated is sent and no window is raised.
    XGUIElement* old = mFocus;
    if (old != nullptr)
        old->SetFocusFlag(false);
    mPreviousFocus = old;
    mFocus = element;
    if (element != nullptr)
        element->SetFocusFlag(true);
}

XGUIElement* XGUIDesktop::FindTopWindow(XGUIElement* element) const
{
    // The desktop itself yields null, as it is not its own child; Activate on the desktop
    // therefore changes the focus and stops before the stacking.
    for (XGUIElement* e = element; e != nullptr; e = e->GetParent())
        if (e->GetParent() == this)
            return e;
    return nullptr;
}

void XGUIDesktop::Activate(XGUIElement* element)
{
    if (element == nullptr)
        return;
    if (element != mFocus)
    {
        if (mFocus != nullptr)
            mFocus->SetFocusFlag(false);
        mPreviousFocus = mFocus;
        element->SetFocusFlag(true);
        // Sent while mFocus still holds the old element, so a handler that asks GetFocus gets the
        // former one.
        element->NotifyInts(XGUIEvent::kActivated, 0, 0);
        mFocus = element;
    }
    XGUIElement* window = FindTopWindow(element);
    const int32_t slot = FindSlot(window);
    if (slot < 0)
        return;
    XGUIElement* top = GetTopWindow();
    // the windows above move down, closing the gaps between them, and the
    // window goes right after them; the slots left behind are emptied
    size_t to = static_cast<size_t>(slot);
    size_t highest = static_cast<size_t>(slot);
    // With A, B, empty, C, D in slots 0 to 4 and B activated, C goes to slot 1, D to 2 and B to 3,
    // and slot 4 is emptied. A window already on top finds nothing above it and stays in its slot.
    for (size_t from = static_cast<size_t>(slot) + 1; from < mChildren.size(); ++from)
    {
        if (mChildren[from] == nullptr)
            continue;
        highest = from;
        mChildren[to++] = mChildren[from];
    }
    mChildren[to] = window;
    for (size_t i = to + 1; i <= highest; ++i)
        mChildren[i] = nullptr;
    // `top` was read before the move. Clearing its flag first lets the next call set it again when
    // the raised window was already on top.
    if (top != nullptr)
        top->SetFocusFlag(false);
    window->SetFocusFlag(true);
    window->NotifyInts(XGUIEvent::kActivated, 0, 0);
}

void XGUIDesktop::ReleaseElement(XGUIElement* element)
{
    if (element == nullptr)
        return;
    if (mHover == element)
        mHover = nullptr;
    if (mPreviousFocus == element)
        mPreviousFocus = nullptr;
    if (mCapture == element)
        ReleaseCapture();
    // ClosePopup hides the menu, which can lead back here; by then mPopup is null, so the second
    // pass does not close it again.
    if (mPopup != nullptr && static_cast<XGUIElement*>(mPopup) == element)
        ClosePopup(mPopup);
    mModalWindows.erase(std::remove(mModalWindows.begin(), mModalWindows.end(), element),
                        mModalWindows.end());
    // an element that is gone is neither a double click's first half nor
    // the focus to come back to
    if (mLastPressElement == element)
        mLastPressElement = nullptr;
    if (mSavedFocus == element)
        mSavedFocus = nullptr;
    if (element != mFocus)
        return;
    // When a control inside a window is released, the focus goes to that window, provided it is
    // shown and does not carry the focus flag yet.
    XGUIElement* window = FindTopWindow(element);
    if (window != nullptr && window != element && window->IsShown() && !window->HasFocusFlag())
    {
        SetFocus(window);
        return;
    }
    // the window below the top one; the desktop itself when there is none,
    // so that the keys still reach the background
    XGUIElement* below = nullptr;
    // With windows in slots 0, 1 and 2, releasing the focused window in 2 focuses the one in 1.
    // Releasing the one in 1 while it has the focus finds itself below the top, so the desktop
    // takes over.
    for (size_t i = mChildren.size(); i-- > 0;)
    {
        if (mChildren[i] != nullptr)
        {
            below = i > 0 ? mChildren[i - 1] : nullptr;
            break;
        }
    }
    SetFocus(below != nullptr && below != element ? below : this);
}

void XGUIDesktop::AddModal(XGUIElement* window)
{
    // The base version is called because this class's AddChild would activate a shown window by
    // itself, before it is listed as modal. Listed first, the window already counts as modal when
    // its kActivated arrives.
    XGUIContainer::AddChild(window);
    mModalWindows.push_back(window);
    Activate(window);
}

void XGUIDesktop::InjectClick(int32_t x, int32_t y)
{
    // Only one click is stored: a second call before the dispatch replaces the point and starts
    // again at the press.
    mInjectState = 1;
    mInjectX = x;
    mInjectY = y;
}
