/*
 * Gives an element its place, size, colour and simple animations, all held in mState. Attributes
 * fill the state, SetDefaults completes it, and GetRenderState or DeriveState combines it with the
 * parents' for drawing and hit tests. The Start methods set up a move, a height or width change or
 * a fade, and Update advances those that are active by the frame time. Setters that change the
 * size call OnSizeChanged, through which containers lay out their children again.
 */
#include "ui/UIElement.h"

#include "render/CoreTime.h"
#include "ui/UIContainer.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>

namespace
{

bool IsName(const char16_t* name, const char16_t* word)
{
    return BLWString::CompareNoCase(name, word) == 0;
}

// The alpha byte of an alpha in [0, 1].
uint8_t AlphaByte(float alpha)
{
    // The factor just below 256 spreads the range evenly over the bytes without overflowing: 1.0
    // gives 255, 0.5 gives 127.
    return static_cast<uint8_t>(std::floor(std::clamp(alpha, 0.0f, 1.0f) * 255.999f));
}

} // namespace

UIElement::~UIElement()
{
    // The manager is told while the element still exists, so that it does not go on using the
    // pointer; without a manager there is nothing to tell.
    if (UIManager* manager = UIManager::GetInstance())
        manager->ForgetElement(this);
}

bool UIElement::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    if (!context.IsEmpty())
        return UIBase::ProcessAttribute(context, name, value);

    // Attributes take effect one by one in the order they arrive. "xend" and "yend" use the
    // position known so far and must therefore follow "x" and "y": under a full-screen parent, x
    // 100 and then xend 300 give a width of 200.
    if (IsName(name, u"x"))
    {
        // Under a parent that fills the screen the value is the position itself, otherwise an
        // offset. The parent must be set before loading, since an element without one counts as
        // having a full-screen parent.
        if (IsParentFullScreen())
            mState.SetX(ParseFloat(value));
        else
            mState.SetOffsetX(ParseFloat(value));
    }
    else if (IsName(name, u"y"))
    {
        if (IsParentFullScreen())
            mState.SetY(ParseFloat(value));
        else
            mState.SetOffsetY(ParseFloat(value));
    }
    else if (IsName(name, u"left"))
        mState.SetLeft(ParseFloat(value));
    else if (IsName(name, u"top"))
        mState.SetTop(ParseFloat(value));
    else if (IsName(name, u"width"))
        mState.SetWidth(ParseFloat(value));
    else if (IsName(name, u"height"))
        mState.SetHeight(ParseFloat(value));
    else if (IsName(name, u"xend"))
        mState.SetWidth(ParseFloat(value) - mState.GetX());
    else if (IsName(name, u"yend"))
        mState.SetHeight(ParseFloat(value) - mState.GetY());
    else if (IsName(name, u"rotation"))
        mState.SetRotation(ParseFloat(value));
    else if (IsName(name, u"sleeping"))
        mSleeping = ParseBool(value);
    else if (IsName(name, u"canbepicked"))
        mCanBePicked = ParseBool(value);
    else if (IsName(name, u"pickmask"))
        mPickMaskName = BLWString(value).ToNarrow();
    else if (IsName(name, u"adjustToParent"))
        mAdjustToParent = ParseBool(value);
    else if (IsName(name, u"alignH"))
        mAlignH = ParseAlignment(value);
    else if (IsName(name, u"alignV"))
        mAlignV = ParseAlignment(value);
    else if (IsName(name, u"modulationcolor"))
    {
        BLColor color;
        color.FromString(value);
        mState.SetColor(color);
    }
    else
        return UIBase::ProcessAttribute(context, name, value);
    return true;
}

bool UIElement::SetDefaults()
{
    // A negative size counts as not given and gets the default; a size of 0 is kept.
    if (mState.GetWidth() < 0.0f)
        mState.SetWidth(kDefaultWidth);
    if (mState.GetHeight() < 0.0f)
        mState.SetHeight(kDefaultHeight);
    // Comes after the default sizes, because centring and aligning to the far edge need the
    // element's own size.
    if (mAdjustToParent)
        LayoutInParent();
    return true;
}

// A plain element holds no defines, so it can only ask its parent; without the parent search the
// answer is null.
UIDefine* UIElement::FindDefine(const BLString& name, bool searchParents)
{
    if (searchParents && mParent != nullptr)
        return mParent->FindDefine(name, true);
    return nullptr;
}

bool UIElement::ContainsPoint(float x, float y, const UIRenderState& derived) const
{
    if (!derived.Contains(x, y))
        return false;
    if (mPickMask.grid != nullptr)
    {
        const float mx = x - mPickMask.x;
        const float my = y - mPickMask.y;
        if (mx < 0.0f || mx >= mPickMask.width || my < 0.0f || my >= mPickMask.height)
            return false;
    }
    return true;
}

bool UIElement::HitTest(float x, float y, const UIRenderState& parentState, UIElement** out)
{
    if (!mCanBePicked || mSleeping)
        return false;
    UIRenderState derived;
    DeriveState(parentState, derived);
    if (!ContainsPoint(x, y, derived))
        return false;
    if (out != nullptr)
        *out = this;
    return true;
}

// True with a null area means that the element covers the point without being sensitive itself,
// which lets a container block what lies behind it. An element that is already blocked reports
// nothing.
bool UIElement::HitTestSensitive(float x, float y, const UIRenderState& parentState, bool blocked,
                                 UISensitiveAreaBase** out)
{
    if (blocked)
        return false;
    UIRenderState derived;
    DeriveState(parentState, derived);
    if (!ContainsPoint(x, y, derived))
        return false;
    if (out != nullptr)
        *out = nullptr;
    return true;
}

// OnAttach runs before the element is in the tree. Without a container it goes to the manager's
// root.
void UIElement::Attach(UIContainer* container)
{
    OnAttach();
    if (container != nullptr)
        container->AddChildFront(this);
    else if (UIManager* manager = UIManager::GetInstance())
        manager->AttachToRoot(this);
}

void UIElement::Detach()
{
    // Runs first, while the element still has its parent.
    OnDetach();
    if (UIManager* manager = UIManager::GetInstance())
    {
        manager->DetachFromRoot(this);
        return;
    }
    // without a manager the element still leaves its container
    if (mParent != nullptr)
    {
        mParent->RemoveChild(this);
        HideDrawnObjects();
    }
}

void UIElement::Hide()
{
    mSleeping = true;
    // Containers skip sleeping children in Draw, so what the element has on screen must be hidden
    // here.
    HideDrawnObjects();
}

void UIElement::LayoutInParent()
{
    if (!mAdjustToParent || mParent == nullptr)
        return;
    const float parentWidth = mParent->GetWidth();
    const float parentHeight = mParent->GetHeight();
    float width = mState.GetWidth();
    float height = mState.GetHeight();

    // Returns the position and, when stretching, also changes the size. In a parent 800 wide, an
    // element 200 wide is placed at 0, 300 or 600 for the near edge, centre and far edge; any
    // other alignment gives position 0 and width 800.
    auto place = [](int32_t align, float outer, float& size)
    {
        switch (align)
        {
        case kUIAlignMin:
            return 0.0f;
        case kUIAlignCenter:
            return (outer - size) * 0.5f;
        case kUIAlignMax:
            return outer - size;
        default:
            size = outer;
            return 0.0f;
        }
    };
    const float x = place(mAlignH, parentWidth, width);
    const float y = place(mAlignV, parentHeight, height);
    SetPosX(x, false, false);
    SetPosY(y, false, false);
    // Width and height go straight into the state, so OnSizeChanged runs once, when both are
    // final.
    mState.SetWidth(width);
    mState.SetHeight(height);
    OnSizeChanged();
}

// Uses the parent's combined state, not just its own, and compares exactly: a parent that is moved
// or slightly smaller than the virtual screen does not count.
bool UIElement::IsParentFullScreen() const
{
    if (mParent == nullptr)
        return true;
    UIRenderState parent;
    mParent->GetRenderState(parent);
    return parent.GetX() == 0.0f && parent.GetY() == 0.0f &&
           parent.GetWidth() == UIRenderState::kVirtualWidth &&
           parent.GetHeight() == UIRenderState::kVirtualHeight;
}

void UIElement::SetXPosition(float originX, float offsetX)
{
    mState.SetX(originX);
    mState.SetOffsetX(offsetX);
}

void UIElement::SetYPosition(float originY, float offsetY)
{
    mState.SetY(originY);
    mState.SetOffsetY(offsetY);
}

// offsetOnly wins over the other flag and ignores the parent. For a parent with X 100 and offset
// 20, a value of 5 gives X 100 and offset 25; with addToParentOffset the offset is also 25, but
// the element's own X stays. Under a full-screen parent X becomes 5 and the offset 0.
void UIElement::SetPosX(float value, bool addToParentOffset, bool offsetOnly)
{
    if (offsetOnly)
    {
        mState.SetOffsetX(value);
        return;
    }
    if (mParent == nullptr)
    {
        SetXPosition(value, 0.0f);
        return;
    }
    UIRenderState parent;
    mParent->GetRenderState(parent);
    if (addToParentOffset)
        mState.SetOffsetX(parent.GetOffsetX() + value);
    else if (IsParentFullScreen())
        SetXPosition(value, 0.0f);
    else
        SetXPosition(parent.GetX(), parent.GetOffsetX() + value);
}

// Follows the same rules as SetPosX on the other axis; the two must stay alike.
void UIElement::SetPosY(float value, bool addToParentOffset, bool offsetOnly)
{
    if (offsetOnly)
    {
        mState.SetOffsetY(value);
        return;
    }
    if (mParent == nullptr)
    {
        SetYPosition(value, 0.0f);
        return;
    }
    UIRenderState parent;
    mParent->GetRenderState(parent);
    if (addToParentOffset)
        mState.SetOffsetY(parent.GetOffsetY() + value);
    else if (IsParentFullScreen())
        SetYPosition(value, 0.0f);
    else
        SetYPosition(parent.GetY(), parent.GetOffsetY() + value);
}

void UIElement::SetPos(float x, float y)
{
    SetPosX(x, false, false);
    SetPosY(y, false, false);
}

void UIElement::SetRect(float left, float top, float width, float height)
{
    // The children may depend on the new size, so they are told after the state is complete.
    mState.SetRect(left, top, width, height);
    OnSizeChanged();
}

void UIElement::SetWidth(float width)
{
    mState.SetWidth(width);
    OnSizeChanged();
}

void UIElement::SetHeight(float height)
{
    mState.SetHeight(height);
    OnSizeChanged();
}

void UIElement::SetSize(float width, float height)
{
    mState.SetWidth(width);
    mState.SetHeight(height);
    OnSizeChanged();
}

void UIElement::CenterOnScreen()
{
    mState.SetPosition(0.0f, 0.0f);
    CenterHorizontally();
    CenterVertically();
}

void UIElement::CenterHorizontally()
{
    mState.SetX(0.0f);
    // The centring goes into the offset while X is 0: a width of 200 puts the left edge 100 before
    // the middle of the virtual screen. The size must be set beforehand, as a later change does
    // not centre again.
    mState.SetOffsetX(UIRenderState::kVirtualWidth * 0.5f - mState.GetWidth() * 0.5f);
}

void UIElement::CenterVertically()
{
    mState.SetY(0.0f);
    mState.SetOffsetY(UIRenderState::kVirtualHeight * 0.5f - mState.GetHeight() * 0.5f);
}

// Climbs to the topmost parent on every call and so reflects the present state of all ancestors.
void UIElement::GetRenderState(UIRenderState& out) const
{
    out = mState;
    if (mParent != nullptr)
    {
        UIRenderState parent;
        mParent->GetRenderState(parent);
        out.Combine(parent);
    }
}

// The same combination with a parent state the caller already has; a walk down the tree thus
// combines once per element instead of climbing each time.
void UIElement::DeriveState(const UIRenderState& parentState, UIRenderState& out) const
{
    out = mState;
    out.Combine(parentState);
}

// Uses the element's own state only; the parents are not included.
void UIElement::GetReferencePoint(float& x, float& y) const
{
    mState.TransformPoint(0.0f, 0.0f, x, y);
}

// Without a parent there is no order to change, and the result is false.
bool UIElement::BringToFront()
{
    return mParent != nullptr && mParent->MoveChildToFront(this);
}

bool UIElement::MoveForward()
{
    return mParent != nullptr && mParent->MoveChildForward(this);
}

bool UIElement::MoveBackward()
{
    return mParent != nullptr && mParent->MoveChildBackward(this);
}

// Moves the X offset. The element jumps to the start value at once, also when a delay follows.
void UIElement::StartMove(float from, float to, float duration, float delay)
{
    mMove.from = from;
    mMove.to = to;
    mMove.duration = duration;
    mMove.delay = delay;
    mMove.delta = from - to;
    mState.SetOffsetX(from);
    // A duration of 0 or less would be divided by in Update, so the element goes straight to its
    // target instead, as it does when both ends are equal.
    mMove.active = !(mMove.delta == 0.0f || duration <= 0.0f);
    if (!mMove.active)
        mState.SetOffsetX(to);
}

void UIElement::StartHeightAnimation(float start, float target, float duration, float delay, bool keepTop)
{
    // Kept because steps that hold the bottom edge change the offset; StepHeight puts it back at
    // the end.
    mHeightAnim.savedOffset = mState.GetOffsetY();
    mHeightAnim.start = start;
    mHeightAnim.target = target;
    mHeightAnim.duration = duration;
    mHeightAnim.delay = delay;
    mHeightAnim.keepEdge = keepTop;
    mHeightAnim.delta = start - target;
    // With a duration of 0 or less nothing starts and the height stays as it is. Otherwise the
    // start height applies at once, before the delay has passed.
    mHeightAnim.active = duration > 0.0f;
    if (mHeightAnim.active)
        SetHeight(start);
}

void UIElement::StartWidthAnimation(float start, float target, float duration, float delay, bool keepLeft)
{
    mWidthAnim.savedOffset = mState.GetOffsetX();
    mWidthAnim.start = start;
    mWidthAnim.target = target;
    mWidthAnim.duration = duration;
    mWidthAnim.delay = delay;
    mWidthAnim.keepEdge = keepLeft;
    mWidthAnim.delta = start - target;
    mWidthAnim.active = duration > 0.0f;
    if (mWidthAnim.active)
        SetWidth(start);
}

// Both ends are limited to 0 to 1. The start alpha shows during the delay; without a positive
// duration the colour is not touched.
void UIElement::StartFade(float from, float to, float duration, float delay)
{
    from = std::clamp(from, 0.0f, 1.0f);
    to = std::clamp(to, 0.0f, 1.0f);
    mFade.from = from;
    mFade.to = to;
    mFade.duration = duration;
    mFade.delay = delay;
    mFade.delta = from - to;
    mFade.active = duration > 0.0f;
    if (!mFade.active)
        return;
    BLColor color = mState.GetColor();
    color.SetAlpha(AlphaByte(from));
    mState.SetColor(color);
    mFade.alpha = from;
}

// Also true in the frame in which the delay runs out, and the time left over is dropped: a delay
// of 10 with a frame of 16 becomes 0, and the animation takes its first step in the next frame.
bool UIElement::Delayed(float& delay, float dt)
{
    if (delay <= 0.0f)
        return false;
    delay = std::max(0.0f, delay - dt);
    return true;
}

void UIElement::Update()
{
    if (!mMove.active && !mHeightAnim.active && !mWidthAnim.active && !mFade.active)
        return;
    const ICoreTime* time = GetCoreTimeSource();
    // The factor of 1000 means that durations and delays are given in thousandths of the unit of
    // the frame delta. Without a time source the step is 0 and the animations stand still.
    const float dt = time != nullptr ? time->GetMeanFrameDelta() * 1000.0f : 0.0f;

    if (mMove.active && !Delayed(mMove.delay, dt))
    {
        // delta is start minus target, so the step is subtracted. From 0 to 100 in 500 with a
        // frame of 50 the step is 50 / 500 * -100 = -10, and the offset goes from 0 to 10.
        const float step = dt / mMove.duration * mMove.delta;
        const float x = mState.GetOffsetX() - step;
        mState.SetOffsetX(x);
        // The sign of the step tells which side is past the target; an overshoot is set back to
        // the exact value.
        if ((step < 0.0f && x > mMove.to) || (step > 0.0f && x < mMove.to))
        {
            mState.SetOffsetX(mMove.to);
            mMove.active = false;
        }
    }
    if (mHeightAnim.active && !Delayed(mHeightAnim.delay, dt))
        StepHeight(dt);
    if (mWidthAnim.active && !Delayed(mWidthAnim.delay, dt))
        StepWidth(dt);
    if (mFade.active && !Delayed(mFade.delay, dt))
        StepFade(dt);
}

void UIElement::StepHeight(float dt)
{
    const float step = dt / mHeightAnim.duration * mHeightAnim.delta;
    // Moving the offset against the height change holds the bottom edge: growing by 10 makes the
    // step -10, so the top goes up by 10.
    if (!mHeightAnim.keepEdge)
        mState.SetOffsetY(mState.GetOffsetY() + step);
    const float height = mState.GetHeight() - step;
    SetHeight(height);
    if ((step > 0.0f && mHeightAnim.target >= height) || (step < 0.0f && mHeightAnim.target <= height))
    {
        mState.SetOffsetY(mHeightAnim.savedOffset);
        // Cleared before SetHeight, whose OnSizeChanged may start a new animation that must stay
        // active.
        mHeightAnim.active = false;
        SetHeight(mHeightAnim.target);
    }
}

// The horizontal twin of StepHeight. From 300 to 100 in 400 with a frame of 40 the step is 20: the
// width becomes 280 and, unless the left edge is kept, the offset grows by 20, so the right edge
// stays.
void UIElement::StepWidth(float dt)
{
    const float step = dt / mWidthAnim.duration * mWidthAnim.delta;
    if (!mWidthAnim.keepEdge)
        mState.SetOffsetX(mState.GetOffsetX() + step);
    const float width = mState.GetWidth() - step;
    SetWidth(width);
    if ((step > 0.0f && mWidthAnim.target >= width) || (step < 0.0f && mWidthAnim.target <= width))
    {
        mState.SetOffsetX(mWidthAnim.savedOffset);
        mWidthAnim.active = false;
        SetWidth(mWidthAnim.target);
    }
}

void UIElement::StepFade(float dt)
{
    const float step = dt / mFade.duration * mFade.delta;
    // The running alpha is kept as a float, because steps smaller than one byte value would be
    // lost if it were read back from the colour.
    const float unclamped = mFade.alpha - step;
    const float a = std::clamp(unclamped, 0.0f, 1.0f);
    BLColor color = mState.GetColor();
    color.SetAlpha(AlphaByte(a));
    mFade.alpha = a;
    const float stored = static_cast<float>(color.GetAlpha()) / 255.0f;
    // The end is judged by the byte that will be shown: fading up to 1 ends at about 0.997, which
    // already gives 255. A value that had to be clamped has run past 0 or 1 and ends the fade as
    // well.
    if ((mFade.delta > 0.0f && stored <= mFade.to) || (mFade.delta < 0.0f && stored >= mFade.to) ||
        a != unclamped)
    {
        color.SetAlpha(AlphaByte(mFade.to));
        mFade.alpha = mFade.to;
        mFade.active = false;
    }
    mState.SetColor(color);
}
