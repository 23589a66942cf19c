/*
 * Holds child elements in a slot vector with holes and passes movement, visibility, updates,
 * drawing and the listener down to them. Child positions are in the same coordinates as the
 * container's own, so every shift of the container has to reach the children through MoveChildren.
 * AddChild and RemoveChild keep slot and parent pointer in step, and slot order doubles as drawing
 * order. Since a slot may be empty, loops over the children test for null.
 */
#include "xgui/XGUIContainer.h"

#include "xgui/XGUIDesktop.h"
#include "xgui/XGUIPainter.h"
#include "xgui/XGUIRenderer.h"

XGUIContainer::XGUIContainer() : mChildren(kSlotStep, nullptr) {}

XGUIContainer::XGUIContainer(const XGUIRect& rect, const BLString& caption)
    : XGUIElement(rect, caption), mChildren(kSlotStep, nullptr)
{
}

XGUIContainer::~XGUIContainer()
{
    // The slot is emptied and the parent cleared before the delete, so code run by the child's
    // destructor no longer finds it here. A child container still reads this container's client
    // rectangle in SetParent, which therefore has to come before this object is gone.
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        XGUIElement* child = mChildren[i];
        if (child == nullptr)
            continue;
        mChildren[i] = nullptr;
        child->SetParent(nullptr);
        if (child->GetListener() == &mChildListener)
            child->SetListener(nullptr);
        delete child;
    }
    mChildren.clear();
}

void XGUIContainer::SetRect(const XGUIRect& rect)
{
    // The old corner is saved because the base call overwrites mRect. A move from x 10 to x 25
    // shifts the children by 15; a change of size alone shifts them by 0.
    const float oldX = mRect.x;
    const float oldY = mRect.y;
    XGUIElement::SetRect(rect);
    MoveChildren(mRect.x - oldX, mRect.y - oldY);
}

void XGUIContainer::SetParent(XGUIContainer* parent)
{
    const bool desktop = XGUIDesktop::GetInstance() != nullptr;
    // The old parent's origin is subtracted while mParent still names it, and the new one is added
    // after the switch. Going from client origin (10, 20) to (50, 60) moves the children by -10,
    // -20 and then by +50, +60.
    if (mParent != nullptr && desktop)
        MoveChildren(-mParent->GetClientRect()->x, -mParent->GetClientRect()->y);
    XGUIElement::SetParent(parent);
    if (parent != nullptr && desktop)
        MoveChildren(parent->GetClientRect()->x, parent->GetClientRect()->y);
}

void XGUIContainer::SetVisible(bool visible)
{
    if (visible != mVisible)
    {
        // Written before the release, so a nested SetVisible(false) finds no change and does not
        // release this container again.
        mVisible = visible;
        XGUIDesktop* desktop = XGUIDesktop::GetInstance();
        if (!visible && desktop != nullptr)
            desktop->ReleaseElement(this);
    }
    // Runs on each hiding call, even when already hidden, and covers direct children only. Their
    // own visible flags stay as they are, except that of the attached element.
    if (!mVisible)
    {
        if (XGUIDesktop* desktop = XGUIDesktop::GetInstance())
        {
            for (XGUIElement* child : mChildren)
                if (child != nullptr)
                    desktop->ReleaseElement(child);
        }
    }
    if (mAttached != nullptr)
        mAttached->SetVisible(visible);
}

void XGUIContainer::MoveBy(float dx, float dy)
{
    XGUIElement::MoveBy(dx, dy);
    MoveChildren(dx, dy);
}

void XGUIContainer::ResizeBy(float dw, float dh)
{
    XGUIElement::ResizeBy(dw, dh);
    for (XGUIElement* child : mChildren)
        if (child != nullptr)
            child->OnParentResized();
}

XGUIElement* XGUIContainer::HitTest(float x, float y)
{
    if (!mRect.Contains(x, y))
        return nullptr;
    if (!mClientRect.Contains(x, y))
        return this;
    for (size_t i = mChildren.size(); i-- > 0;)
    {
        XGUIElement* child = mChildren[i];
        if (child == nullptr)
            continue;
        XGUIElement* hit = child->HitTest(x, y);
        // An inactive or hidden hit does not block the point: the search goes on to lower slots
        // and ends with the container itself.
        if (hit != nullptr && hit->IsActive() && hit->IsShown())
            return hit;
    }
    return this;
}

void XGUIContainer::Update()
{
    for (size_t i = mChildren.size(); i-- > 0;)
        if (mChildren[i] != nullptr)
            mChildren[i]->Update();
}

void XGUIContainer::SetListener(XGUIListener* listener)
{
    // Children that were given a listener of their own keep it. The comparison needs the old
    // mListener, so the member is replaced after the loop.
    for (XGUIElement* child : mChildren)
        if (child != nullptr && child->GetListener() == mListener)
            child->SetListener(listener);
    mListener = listener;
}

void XGUIContainer::DrawChildren()
{
    XGUIRenderer* renderer = XGUIRenderer::GetInstance();
    if (renderer == nullptr)
        return;
    renderer->PushClip(mClientRect);
    // a child may remove itself or others while drawing: index, not iterate
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        XGUIElement* child = mChildren[i];
        if (child == nullptr || !child->IsShown())
            continue;
        // The child is used again after Draw, so it may leave its slot while drawing but must
        // still exist. Its decoration comes after the inner PopClip, so it is not cut to the
        // child's rectangle.
        renderer->PushClip(*child->GetRect());
        child->Draw();
        renderer->PopClip();
        if (child->IsDecorated())
            if (XGUIPainter* painter = XGUIPainter::GetInstance())
                painter->DrawDecoration(*child->GetRect(), 6.0f);
    }
    renderer->PopClip();
}

// A bare slot write: the previous occupant is neither deleted nor detached, and the new one gets
// no parent or listener.
void XGUIContainer::SetChildAt(int32_t index, XGUIElement* child)
{
    if (index >= 0 && index < static_cast<int32_t>(mChildren.size()))
        mChildren[static_cast<size_t>(index)] = child;
}

XGUIElement* XGUIContainer::AddChild(XGUIElement* child)
{
    if (child == nullptr)
        return nullptr;
    child->SetParent(this);
    if (child->GetListener() == nullptr)
        child->SetListener(mListener);
    // With slots 0, 1 and 3 taken the child lands in slot 2, thus below slot 3 in drawing order.
    // With all 32 taken the vector grows to 64 and the child gets slot 32.
    for (XGUIElement*& slot : mChildren)
    {
        if (slot == nullptr)
        {
            slot = child;
            return child;
        }
    }
    const size_t first = mChildren.size();
    mChildren.resize(first + kSlotStep, nullptr);
    mChildren[first] = child;
    return child;
}

void XGUIContainer::RemoveChild(XGUIElement* child)
{
    if (child == nullptr)
        return;
    bool held = false;
    for (XGUIElement*& slot : mChildren)
    {
        if (slot == child)
        {
            slot = nullptr;
            held = true;
        }
    }
    // the attached element goes with its slot (a bar deleted by its owner)
    if (child == mAttached)
        mAttached = nullptr;
    // An element that was in no slot here keeps its parent, which may be another container.
    if (held)
        child->SetParent(nullptr);
}

void XGUIContainer::SetAttached(XGUIElement* element)
{
    mAttached = element;
    AddChild(element);
}

XGUIElement* XGUIContainer::FindNextFocusable(XGUIElement* from)
{
    const int32_t count = GetChildSlotCount();
    const int32_t at = FindSlot(from);
    if (count < 2 || at < 0)
        return nullptr;
    // Visits each other slot once and never `from`: with 32 slots and `from` in 30 the order is
    // 31, 0, 1 up to 29.
    for (int32_t step = 1; step < count; ++step)
    {
        XGUIElement* child = mChildren[static_cast<size_t>((at + step) % count)];
        if (child != nullptr && child->IsFocusable() && child->IsActive() && child->IsVisible())
            return child;
    }
    return nullptr;
}

XGUIElement* XGUIContainer::FindPrevFocusable(XGUIElement* from)
{
    const int32_t count = GetChildSlotCount();
    const int32_t at = FindSlot(from);
    if (count < 2 || at < 0)
        return from;
    for (int32_t step = 1; step < count; ++step)
    {
        // Adding count keeps the dividend from going negative: from slot 0 of 32, step 1 gives 31,
        // where -1 % 32 would be -1.
        XGUIElement* child = mChildren[static_cast<size_t>((at - step + count) % count)];
        if (child != nullptr && child->IsFocusable())
            return child;
    }
    return from;
}

XGUIElement* XGUIContainer::GetChild(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(mChildren.size()))
        return nullptr;
    return mChildren[static_cast<size_t>(index)];
}

XGUIElement* XGUIContainer::FindChildByText(const BLString& text) const
{
    for (XGUIElement* child : mChildren)
        if (child != nullptr && child->GetText()->EqualsNoCase(text))
            return child;
    return nullptr;
}

int32_t XGUIContainer::FindSlot(const XGUIElement* child) const
{
    // Empty slots hold null, so without this test a search for null would report the first free
    // slot as a match.
    if (child == nullptr)
        return -1;
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (mChildren[i] == child)
            return static_cast<int32_t>(i);
    return -1;
}

void XGUIContainer::MoveChildren(float dx, float dy)
{
    for (XGUIElement* child : mChildren)
        if (child != nullptr)
            child->MoveBy(dx, dy);
}
