/*
 * Keeps one element's selection state and turns layout attributes, manager calls and mouse buttons
 * into state changes and posted events. Layout parsing fills the priority, tooltip, starting state
 * and mask names, and SetDefaults then gives the named masks their shapes. The button handlers
 * drop input while disabled and pass the rest to the virtual Press and Release; PressSelectable
 * and ReleaseSelectable do the shared work through ChangeState and Post. Both of those can run
 * code that destroys the element, so their result decides whether members may still be touched.
 */
#include "ui/UISelectable.h"

#include "ui/UIEvents.h"
#include "ui/UIManager.h"

namespace
{

bool IsName(const char16_t* name, const char16_t* word)
{
    return BLWString::CompareNoCase(name, word) == 0;
}

// Indexed by UISelectableState, so the order must follow the enum's values: ParseState returns the
// index itself as the state.
const char* const kStateNames[UISelectable::kStateCount] = {"disabled", "normal", "highlighted", "pressed"};

} // namespace

const char* UISelectable::StateName(int32_t state)
{
    return state >= 0 && state < kStateCount ? kStateNames[state] : "unknown";
}

int32_t UISelectable::ParseState(const char16_t* name)
{
    if (name == nullptr)
        return -1;
    for (int32_t state = 0; state < kStateCount; ++state)
    {
        if (BLWString::CompareNoCase(BLWString(kStateNames[state]).GetText(), name) == 0)
            return state;
    }
    return -1;
}

bool UISelectable::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    // An empty context means the attribute sits on the element itself. Here "enable" writes the
    // state directly, so loading neither calls BeforeStateChange nor posts an event.
    if (context.IsEmpty())
    {
        if (IsName(name, u"selectionpriority"))
            mSelectionPriority = ParseInt(value);
        else if (IsName(name, u"hotspot"))
            mActivationMasks[kUIStateNormal].mName = BLWString(value).ToNarrow();
        else if (IsName(name, u"enable"))
            mSelectionState = ParseBool(value) ? kUIStateNormal : kUIStateDisabled;
        else if (IsName(name, u"tooltip"))
            mTooltip = BLWString(value);
        else
            return UIElement::ProcessAttribute(context, name, value);
        return true;
    }
    if (context.GetCount() == 1 && IsName(name, u"activationMask"))
    {
        // the normal state's mask is "hotspot"
        const int32_t state = ParseState(context.GetNewest());
        if (state >= 0 && state != kUIStateNormal)
        {
            mActivationMasks[state].mName = BLWString(value).ToNarrow();
            return true;
        }
    }
    return UIElement::ProcessAttribute(context, name, value);
}

bool UISelectable::AcceptNode(UILoadContext& context)
{
    if (context.GetCount() == 1 && ParseState(context.GetNewest()) >= 0)
        return true;
    return UIElement::AcceptNode(context);
}

bool UISelectable::SetDefaults()
{
    const float width = GetOwnState().GetWidth();
    const float height = GetOwnState().GetHeight();
    for (UIActivationMask& mask : mActivationMasks)
    {
        if (mask.mName.IsEmpty())
            continue;
        UIActivationShape shape;
        // Sizes round to the nearest whole unit and a row takes whole bytes: a width of 100.4
        // gives gridWidth 100 and (100 + 7) / 8 = 13 bytes.
        shape.gridWidth = static_cast<int32_t>(width + 0.5f);
        shape.gridHeight = static_cast<int32_t>(height + 0.5f);
        shape.bytesPerRow = (shape.gridWidth + 7) / 8;
        shape.width = width;
        shape.height = height;
        mask.mShapes.push_back(shape);
    }
    return UIElement::SetDefaults();
}

bool UISelectable::HitTest(float x, float y, const UIRenderState& parentState, UIElement** out)
{
    UIActivationMask& mask =
        mActivationMasks[mSelectionState >= 0 && mSelectionState < kStateCount ? mSelectionState
                                                                               : kUIStateNormal];
    if (mask.mShapes.empty())
        mask = mActivationMasks[kUIStateNormal];
    // a shape holds no pixels and so accepts every point: the element's own
    // test decides
    return UIElement::HitTest(x, y, parentState, out);
}

int32_t UISelectable::FindNextByPriority(int32_t current, int32_t& best, UIElement*& found)
{
    if (mSelectionState == kUIStateDisabled || mSelectionPriority == kNoPriority)
        return 0;
    // Narrows best towards current across calls: with current 5 and best 10, priority 7 wins and
    // lowers best to 7, after which 9 is refused. On a tie the element asked first stays.
    if (current < mSelectionPriority && mSelectionPriority < best)
    {
        best = mSelectionPriority;
        found = this;
    }
    return 0;
}

int32_t UISelectable::FindPreviousByPriority(int32_t current, int32_t& best, UIElement*& found)
{
    // kNoPriority is the smallest int32_t and would pass the test below if best started there, so
    // it is ruled out first.
    if (mSelectionState == kUIStateDisabled || mSelectionPriority == kNoPriority)
        return 0;
    // Unlike the forward search this accepts a priority equal to best, so among equals the element
    // asked last wins.
    if (mSelectionPriority < current && mSelectionPriority >= best)
    {
        best = mSelectionPriority;
        found = this;
    }
    return 0;
}

bool UISelectable::Post(const UIEvent& event)
{
    // The weak pointer is a local taken before sending, so it can be read even after a listener
    // has destroyed this element. Without a manager the event is dropped and the answer is true.
    const std::weak_ptr<const char> life = GetLife();
    if (UIManager* manager = UIManager::GetInstance())
        manager->SendEvent(event);
    return !life.expired();
}

bool UISelectable::ChangeState(int32_t state)
{
    const std::weak_ptr<const char> life = GetLife();
    BeforeStateChange();
    if (life.expired())
        return false;
    // Read after BeforeStateChange, so a state change made inside that hook is what OnStateChanged
    // gets as the old state.
    const int32_t old = mSelectionState;
    mSelectionState = state;
    OnStateChanged(old);
    return !life.expired();
}

void UISelectable::OnStateChanged(int32_t /*oldState*/)
{
    Post(UIKindEvent(kUIEventStateChanged, this));
}

void UISelectable::OnDoubleClick(float /*x*/, float /*y*/)
{
    if (mSelectionState != kUIStateDisabled)
        Post(UIKindEvent(kUIEventDoubleClick, this));
}

void UISelectable::OnLeftButtonDown(float /*x*/, float /*y*/)
{
    // Press does nothing in this class; a derived class overrides it to give the button an effect.
    if (mSelectionState != kUIStateDisabled)
        Press(kUIButtonLeft);
}

void UISelectable::OnLeftButtonUp(float /*x*/, float /*y*/)
{
    if (mSelectionState != kUIStateDisabled)
        Release(kUIButtonLeft);
}

void UISelectable::OnMiddleButtonDown(float /*x*/, float /*y*/)
{
    if (mSelectionState != kUIStateDisabled)
        Press(kUIButtonMiddle);
}

void UISelectable::OnMiddleButtonUp(float /*x*/, float /*y*/)
{
    if (mSelectionState != kUIStateDisabled)
        Release(kUIButtonMiddle);
}

void UISelectable::OnRightButtonDown(float /*x*/, float /*y*/)
{
    if (mSelectionState != kUIStateDisabled)
        Press(kUIButtonRight);
}

void UISelectable::OnRightButtonUp(float /*x*/, float /*y*/)
{
    if (mSelectionState != kUIStateDisabled)
        Release(kUIButtonRight);
}

int UISelectable::Enable()
{
    if (mSelectionState == kUIStateDisabled)
        ChangeState(kUIStateNormal);
    return 0;
}

int UISelectable::Disable()
{
    // Disabling a pressed element goes straight to disabled, without the release event that
    // Unhighlight would post.
    if (mSelectionState != kUIStateDisabled)
        ChangeState(kUIStateDisabled);
    return 0;
}

void UISelectable::Highlight()
{
    if (mSelectionState == kUIStateNormal)
        ChangeState(kUIStateHighlighted);
}

void UISelectable::Unhighlight()
{
    if (mSelectionState == kUIStateDisabled || mSelectionState == kUIStateNormal)
        return;
    if (mSelectionState == kUIStatePressed)
    {
        // The release moves the state back to highlighted and posts events. A listener may destroy
        // the element or change its state meanwhile, so both are checked again before going to
        // normal.
        const std::weak_ptr<const char> life = GetLife();
        ReleaseSelectable(kUIButtonLeft);
        if (life.expired() || mSelectionState == kUIStateDisabled || mSelectionState == kUIStateNormal)
            return;
    }
    ChangeState(kUIStateNormal);
}

void UISelectable::PressSelectable(int32_t button)
{
    if (button == kUIButtonLeft)
    {
        const std::weak_ptr<const char> life = GetLife();
        // The manager hears of the press before the state changes, and this call too may end the
        // element's life.
        if (UIManager* manager = UIManager::GetInstance())
            manager->NotifyPressed(this);
        if (life.expired())
            return;
        // A press from normal passes through highlighted, so listeners see 1 to 2, then 2 to 3,
        // then the press event. An element already pressed stops below and posts no second press.
        if (mSelectionState == kUIStateNormal && !ChangeState(kUIStateHighlighted))
            return;
        if (mSelectionState == kUIStatePressed)
            return;
        if (!ChangeState(kUIStatePressed))
            return;
        Post(UIKindEvent(kUIEventPress, this));
    }
    else if (button == kUIButtonRight)
        Post(UIKindEvent(kUIEventRightPress, this));
    else if (button == kUIButtonMiddle)
        Post(UIKindEvent(kUIEventMiddlePress, this));
}

void UISelectable::ReleaseSelectable(int32_t button)
{
    // A highlighted or disabled element keeps its state and just posts the release event.
    if (mSelectionState != kUIStateHighlighted && mSelectionState != kUIStateDisabled &&
        !ChangeState(kUIStateHighlighted))
        return;
    Post(UIReleaseEvent(this, button));
}
