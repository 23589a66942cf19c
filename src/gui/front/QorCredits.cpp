/*
 * Runs the credits page from loading to the return to the main menu. Create looks up the children,
 * records home offsets and widths, and starts the slide-in; both slide methods work from those
 * numbers. Leaving takes two steps: StartLeaving starts the slide-out and raises a flag, and a
 * later Update detaches the page once the right decoration has come to rest. The ShowCounted call
 * on the video layer in Create is matched by HideCounted in Clear.
 */
#include "gui/front/QorCredits.h"

#include "gui/front/QORInterface.h"
#include "gui/front/QorCreditsBox.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorSlideSteps.h"
#include "render/CoreTime.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"

namespace
{

bool CreditsAnimating(const UIElement* element)
{
    return element != nullptr && (element->IsMoving() || element->IsHeightAnimating() || element->IsFading());
}

} // namespace

CQorCredits::~CQorCredits()
{
    if (IsAttached())
        Detach();
}

bool CQorCredits::Create()
{
    if (!Load(kLayout))
        return false;
    mBox = FindChildAs<UIQorCreditsBox>(*this, "boxCredits");
    mBack = FindChildAs<UIDualButton>(*this, "btnCreditsBack");
    mBack2 = FindChildAs<UIDualButton>(*this, "btnCreditsBack2");
    if (mBack != nullptr)
        mBackWidth = mBack->GetWidth();
    if (mBack != nullptr && mBack2 != nullptr)
    {
        mBack->SetPartner(mBack2);
        mBack2->SetPartner(mBack);
    }
    mLeftSlider = FindChildAs<UIElement>(*this, "CreditsSliderLeft");
    mRightSlider = FindChildAs<UIElement>(*this, "CreditsSliderRight");
    // The home offsets have to be read before SlideInPage below moves the decorations; afterwards
    // the offset would belong to a running slide.
    if (mLeftSlider != nullptr)
        mLeftHomeX = mLeftSlider->GetOwnState().GetOffsetX();
    if (mRightSlider != nullptr)
        mRightHomeX = mRightSlider->GetOwnState().GetOffsetX();
    if (auto* panel = FindChildAs<UIElement>(*this, "creditsmenu"))
    {
        panel->CenterOnScreen();
        mPanelWidth = panel->GetWidth();
    }
    SlideInPage(true);
    if (auto* layer =
            dynamic_cast<CQorMainMenuVideo*>(QORInterface::GetFrontDialog(QorFront::kMainMenuVideo)))
        layer->ShowCounted();
    return true;
}

void CQorCredits::SlideInPage(bool force)
{
    // Without a left decoration this return cannot apply, so the rest slides in even when force is
    // false.
    if (!force && mLeftSlider != nullptr && mLeftSlider->GetOwnState().GetOffsetX() == mLeftHomeX)
        return;
    if (mLeftSlider != nullptr)
        qorslide::Slide(mLeftSlider, 0.0f, 1.0f, -mLeftSlider->GetWidth(), mLeftHomeX, 0.0f);
    CQorMainMenu::WipeInPair(mBack, mBack2, mBackWidth, 100.0f, 100.0f);
    qorslide::Slide(mRightSlider, 0.0f, 1.0f, mPanelWidth, mRightHomeX, 50.0f);
}

void CQorCredits::SlideOutPage()
{
    if (mLeftSlider != nullptr)
        qorslide::Slide(mLeftSlider, 1.0f, 0.0f, mLeftHomeX, -mLeftSlider->GetWidth(), 150.0f);
    CQorMainMenu::WipeOutPair(mBack, mBack2, mBackWidth, 50.0f, 0.0f);
    qorslide::Slide(mRightSlider, 1.0f, 0.0f, mRightHomeX, mPanelWidth, 40.0f);
}

void CQorCredits::StartLeaving()
{
    // Both back buttons and the escape key are recorded as mBack, the one value Update accepts for
    // leaving; anything else makes it slide the page in again.
    mPendingButton = mBack;
    mPendingSwitch = true;
    SlideOutPage();
}

bool CQorCredits::Back()
{
    if (!IsAttached())
        return false;
    if (!CreditsAnimating(mRightSlider))
        StartLeaving();
    return true;
}

bool CQorCredits::OnEvent(const UIEvent& event)
{
    // The null test matters because mBack and mBack2 may be null, and an event without a source
    // would then match them.
    if (event.GetType() == kUIEventPress && event.GetSource() != nullptr &&
        (event.GetSource() == mBack || event.GetSource() == mBack2))
    {
        StartLeaving();
        return true;
    }
    return CQorSlidingDialog::OnEvent(event);
}

void CQorCredits::Update()
{
    CQorSlidingDialog::Update();
    if (mBox != nullptr)
    {
        const ICoreTime* time = GetCoreTimeSource();
        // Without a time source the delta is 0 and the column stands still; a frame of 0.05
        // seconds moves it up by 1 unit.
        const float dt = time != nullptr ? time->GetFrameDelta() : 0.0f;
        float y = mBox->GetOwnState().GetOffsetY() - dt * kScrollSpeed;
        if (y > mBox->GetHeight())
            y = 0.0f;
        mBox->SetPosY(y, false, true);
    }
    // A missing right decoration counts as not animating, so the switch then happens at the next
    // Update.
    if (mPendingSwitch && !CreditsAnimating(mRightSlider))
    {
        // Lowered before Detach so that the switch runs once for each request.
        mPendingSwitch = false;
        if (mPendingButton != nullptr && mPendingButton == mBack)
        {
            Detach();
            if (auto* menu = dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu)))
                menu->SlideButtonsIn(true);
        }
        else
            SlideInPage(false);
    }
}

void CQorCredits::Clear()
{
    // With the pointers null, Update skips the scrolling, and a leave that was still waiting is
    // forgotten.
    mBox = nullptr;
    mBack = nullptr;
    mBack2 = nullptr;
    mLeftSlider = nullptr;
    mRightSlider = nullptr;
    mPendingButton = nullptr;
    mPendingSwitch = false;
    CQorSlidingDialog::Clear();
    if (auto* layer =
            dynamic_cast<CQorMainMenuVideo*>(QORInterface::GetFrontDialog(QorFront::kMainMenuVideo)))
        layer->HideCounted(false);
}
