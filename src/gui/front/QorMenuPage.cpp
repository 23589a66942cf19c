/*
 * Holds the steps shared by sliding menu pages: the pressed button is recorded before the slide
 * starts, and detaching an unattached page does nothing.
 */
#include "gui/front/QorMenuPage.h"

#include "gui/front/QorSlideSteps.h"

void CQorMenuPage::Detach()
{
    if (!IsAttached())
        return;
    CQorSlidingDialog::Detach();
    mBackgroundHold.Release();
}

bool CQorMenuPage::DecorationsAnimating() const
{
    return qorslide::MovingOrGrowing(mSliderTopLeft) && qorslide::MovingOrGrowing(mSliderDownLeft);
}

void CQorMenuPage::StartSlideOut(UIElement* pending)
{
    mPendingButton = pending;
    mSlideOutRunning = true;
    SlideButtonsOut();
}
