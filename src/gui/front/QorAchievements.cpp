/*
 * Loads the achievements page, hides what is still locked, and runs an exit in two steps. A back
 * press or Close only marks the exit as pending and starts the slide out; a later Update finds the
 * left decoration at rest, detaches the page and calls the main menu. Create measures the home
 * offsets and widths that both slide methods use, so it has to run before them. The element
 * pointers lead into the loaded layout and are valid from Create until Clear.
 */
#include "gui/front/QorAchievements.h"

#include "game/freeplay/EAchievements.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorSettings.h"
#include "gui/front/QorSlideSteps.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UISelectable.h"

#include <cstdio>

namespace
{

void HideIfThere(UIContainer& page, const char* id)
{
    if (auto* element = FindChildAs<UIElement>(page, id))
        element->Hide();
}

// Without an achievements object everything counts as locked. The sign is tested before the cast,
// since -1 would turn into 4294967295.
bool IsUnlocked(int32_t index)
{
    const EAchievements* achievements = EAchievements::GetInstance();
    return achievements != nullptr && index >= 0 && achievements->IsUnlocked(static_cast<uint32_t>(index));
}

void SetTooltipId(UIElement* element, const BLString& id)
{
    if (UISelectable* selectable = element != nullptr ? element->AsSelectable() : nullptr)
        selectable->SetTooltip(BLWString(id.GetText()));
}

} // namespace

// Built on the first call and kept for the rest of the run, so fields such as mPending outlive one
// showing and are reset in ForgetChildren.
CQorAchievements& GetQorAchievements()
{
    static CQorAchievements page;
    return page;
}

BLString CQorAchievements::TooltipId(int32_t index)
{
    char id[48];
    std::snprintf(id, sizeof(id), "tooltip_achievement_%s%d", index < 10 ? "0" : "", index + 1);
    return BLString(id);
}

bool CQorAchievements::Create()
{
    // A failed load returns before anything is looked up, and the background hold is not taken.
    if (!Load(kLayout))
        return false;
    mBack.Bind(*this);
    mButtonWidth = mBack.barButton != nullptr ? mBack.barButton->GetWidth() : 0.0f;
    mScrollDown = FindChildAs<UIGeneralButton>(*this, "btnScrollDown");
    mScrollUp = FindChildAs<UIGeneralButton>(*this, "btnScrollUp");
    mVisibleBox = FindChildAs<UIElement>(*this, "AchievementsVisibleBox");
    mInside = FindChildAs<UIElement>(*this, "AchievementsInside");
    mSliderLeft = FindChildAs<UIElement>(*this, "AchievementsSliderLeft");
    mSliderRight = FindChildAs<UIElement>(*this, "AchievementsSliderRight");
    // The home offsets are read before SlideInParts moves the decorations. Read later, they would
    // be some point on the way, and later slides would end there.
    mLeftHomeX = qorslide::OffsetX(mSliderLeft);
    mRightHomeX = qorslide::OffsetX(mSliderRight);
    if (auto* panel = FindChildAs<UIElement>(*this, "AchievementsMenu"))
    {
        panel->CenterOnScreen();
        mPanelWidth = panel->GetWidth();
    }
    for (UIElement*& element : mAchievements)
        element = nullptr;
    if (IsVx4200Mode())
    {
        HideIfThere(*this, "vx4100Achievments");
        // Elements are numbered from 1, slots and achievement indices from 0: Achievement_31 goes
        // to slot 30 and is shown if index 30 is unlocked. Slots 0 to 29 stay null in this mode.
        for (int32_t n = kFirstEditionElement; n <= kCount; ++n)
        {
            char id[32];
            std::snprintf(id, sizeof(id), "Achievement_%d", n);
            UIElement* element = FindChildAs<UIElement>(*this, id);
            mAchievements[n - 1] = element;
            if (element == nullptr)
                continue;
            char tooltip[48];
            std::snprintf(tooltip, sizeof(tooltip), "tooltip_achievement_%d", n);
            SetTooltipId(element, BLString(tooltip));
            if (!IsUnlocked(n - 1))
                element->Hide();
        }
        if (mScrollDown != nullptr)
            mScrollDown->Hide();
        if (mScrollUp != nullptr)
            mScrollUp->Hide();
    }
    else
    {
        for (int32_t i = 0; i < kCount; ++i)
        {
            char id[32];
            std::snprintf(id, sizeof(id), "Achievement_%d", i + 1);
            UIElement* element = FindChildAs<UIElement>(*this, id);
            mAchievements[i] = element;
            if (element == nullptr)
                continue;
            SetTooltipId(element, TooltipId(i));
            if (!IsUnlocked(i))
                element->Hide();
        }
        HideIfThere(*this, "vx4200Achievments");
    }
    mBmpDownLeft = FindChildAs<UIElement>(*this, "AchievementsBmpSliderDownLeft");
    mFrame = FindChildAs<UIElement>(*this, "AchievementsFrame");
    SlideInParts();
    mBackgroundHold.Take();
    return true;
}

// The left decoration starts one own width to the left: 200 wide, it runs from -200 to mLeftHomeX.
// The right one starts at the panel's width.
void CQorAchievements::SlideInParts()
{
    if (mSliderLeft != nullptr)
        qorslide::Slide(mSliderLeft, 0.0f, 1.0f, -mSliderLeft->GetWidth(), mLeftHomeX, 0.0f);
    CQorMainMenu::WipeInPair(mBack.barButton, mBack.labelButton, mButtonWidth, 100.0f, 140.0f);
    qorslide::Slide(mSliderRight, 0.0f, 1.0f, mPanelWidth, mRightHomeX, 50.0f);
}

void CQorAchievements::SlideOutParts()
{
    if (mSliderLeft != nullptr)
        qorslide::Slide(mSliderLeft, 1.0f, 0.0f, mLeftHomeX, -mSliderLeft->GetWidth(), 250.0f);
    CQorMainMenu::WipeOutPair(mBack.barButton, mBack.labelButton, mButtonWidth, 50.0f, 40.0f);
    qorslide::Slide(mSliderRight, 1.0f, 0.0f, mRightHomeX, mPanelWidth, 150.0f);
}

void CQorAchievements::ScrollDown()
{
    if (mInside == nullptr || mVisibleBox == nullptr)
        return;
    // y is the offset after the step and grows negative as the content moves up. The step is taken
    // only if content is left below the box's lower edge: 1500 high in a box of 500, it goes to
    // -486 (1014 left) and -972 (528 left), but -1458 would leave 42 and is refused.
    const float y = mInside->GetOwnState().GetOffsetY() - kScrollPage;
    if (mInside->GetHeight() + y > mVisibleBox->GetHeight())
        mInside->SetPosY(y, false, true);
}

void CQorAchievements::ScrollUp()
{
    if (mInside == nullptr)
        return;
    // From -486 the step ends at 0 and is taken; from 0 it would give 486 and open a gap above the
    // content, so it is refused.
    const float y = mInside->GetOwnState().GetOffsetY() + kScrollPage;
    if (y <= 0.0f)
        mInside->SetPosY(y, false, true);
}

void CQorAchievements::Leave()
{
    mPendingButton = mBack.barButton;
    mPending = true;
    SlideOutParts();
}

bool CQorAchievements::OnEvent(const UIEvent& event)
{
    const UIBase* source = event.GetSource();
    if (event.GetType() == kUIEventPress && source != nullptr)
    {
        if (mBack.Holds(source))
        {
            Leave();
            return true;
        }
        if (!IsVx4200Mode() && source == mScrollDown)
        {
            ScrollDown();
            return true;
        }
        if (!IsVx4200Mode() && source == mScrollUp)
        {
            ScrollUp();
            return true;
        }
    }
    // a click ends here: the press did the work
    if (event.GetType() == kUIEventRelease)
        return true;
    return CQorSlidingDialog::OnEvent(event);
}

void CQorAchievements::Close()
{
    // While the left decoration moves, Escape neither cuts the slide in short nor starts a running
    // slide out again.
    if (mSliderLeft != nullptr && qorslide::MovingOrWidening(mSliderLeft))
        return;
    Leave();
}

void CQorAchievements::Update()
{
    CQorSlidingDialog::Update();
    if (!mPending || mSliderLeft == nullptr || qorslide::MovingOrWidening(mSliderLeft))
        return;
    // The pending state is reset before the page is detached, so one exit is carried out once; the
    // local copy keeps the button for the comparison.
    mPending = false;
    UIElement* pending = mPendingButton;
    mPendingButton = nullptr;
    if (pending != nullptr && pending == mBack.barButton)
    {
        Detach();
        if (auto* menu = dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu)))
            menu->SlideButtonsIn(true);
    }
    else
        SlideInParts();
}

void CQorAchievements::ForgetChildren()
{
    mBack.Forget();
    mInside = nullptr;
    mVisibleBox = nullptr;
    mScrollDown = nullptr;
    mScrollUp = nullptr;
    mSliderLeft = nullptr;
    mSliderRight = nullptr;
    mPendingButton = nullptr;
    mPending = false;
    for (UIElement*& element : mAchievements)
        element = nullptr;
    mBmpDownLeft = nullptr;
    mFrame = nullptr;
}

// The child pointers are dropped before the base clears, so none is left pointing at a removed
// element.
void CQorAchievements::Clear()
{
    ForgetChildren();
    CQorSlidingDialog::Clear();
    mBackgroundHold.Release();
}
