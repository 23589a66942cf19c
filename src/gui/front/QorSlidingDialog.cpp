/*
 * Moves a dialog between closed and open along one progress value, 0 to 1, with the sign of mRate
 * as the direction. SlideIn and SlideOut only set that rate and start the animation; Update then
 * advances the progress and turns it into a position or an alpha. SnapOpen and SnapClosed end
 * every run and put rate, progress and placement back in step. SetSlide or SetFade has to choose
 * the mode first, otherwise opening and closing are a plain Show and Hide.
 */
#include "gui/front/QorSlidingDialog.h"

#include "ge_baselib/EArchive.h"
#include "render/CoreTime.h"

namespace
{

// One whole slide per `duration` seconds; a slide of no duration is over in
// the next frame.
float RateFor(float duration)
{
    return duration > 0.0f ? 1.0f / duration : 1.0e6f;
}

} // namespace

void CQorSlidingDialog::Update()
{
    UIWindow::Update();
    if (mSlideMode == kModeNone || !mAnimating)
        return;
    // Without a time source the step is 0, so a running animation stands still instead of jumping.
    const ICoreTime* time = GetCoreTimeSource();
    const float dt = time != nullptr ? time->GetMeanFrameDelta() : 0.0f;
    if (mDelay > 0.0f)
    {
        mDelay -= dt;
        if (mDelay < 0.0f)
            mDelay = 0.0f;
        // The frame that uses up the delay does not move the dialog; its leftover time is dropped
        // and the slide starts in the next update.
        return;
    }
    // With a duration of 0.5 seconds the rate is 2, so a frame of 0.05 seconds adds 0.1.
    mProgress += mRate * dt;
    if (mRate > 0.0f && mProgress > 1.0f)
    {
        SnapOpen();
        return;
    }
    if (mRate <= 0.0f && mProgress < 0.0f)
    {
        SnapClosed();
        return;
    }
    // The offset shrinks as progress grows: open x 100 and closed x -200 give an offset of -300,
    // so progress 0.25 places the dialog at 100 - 300 * 0.75 = -125.
    if (mSlideMode == kModeSlide)
        MoveTo(mOpenPos[0] + mClosedOffset[0] * (1.0f - mProgress),
               mOpenPos[1] + mClosedOffset[1] * (1.0f - mProgress));
    else
        SetModulationAlpha(mProgress);
}

void CQorSlidingDialog::SlideIn(float delay)
{
    if (mSlideMode == kModeNone)
    {
        Show();
        return;
    }
    mRate = RateFor(mDuration);
    mDelay = delay;
    mAnimating = true;
}

void CQorSlidingDialog::SlideOut()
{
    if (mSlideMode == kModeNone)
    {
        Hide();
        return;
    }
    // Progress is left alone, so a dialog caught half open closes from where it stands.
    mRate = -RateFor(mDuration);
    mAnimating = true;
}

void CQorSlidingDialog::SnapOpen()
{
    if (mSlideMode == kModeNone)
        Show();
    else if (mSlideMode == kModeSlide)
        MoveTo(mOpenPos[0], mOpenPos[1]);
    else
        SetModulationAlpha(1.0f);
    mRate = 1.0f;
    mProgress = 1.0f;
    mAnimating = false;
    mDelay = 0.0f;
}

void CQorSlidingDialog::SnapClosed()
{
    if (mSlideMode == kModeNone)
        Hide();
    else if (mSlideMode == kModeSlide)
        MoveTo(mOpenPos[0] + mClosedOffset[0], mOpenPos[1] + mClosedOffset[1]);
    else
        SetModulationAlpha(0.0f);
    mRate = -1.0f;
    mProgress = 0.0f;
    mAnimating = false;
}

void CQorSlidingDialog::ShowInstantly()
{
    Attach(nullptr);
    Show();
}

void CQorSlidingDialog::Close()
{
    Detach();
}

bool CQorSlidingDialog::LoadOpenState(EArchive* archive)
{
    bool open = false;
    if (archive == nullptr || archive->ReadBool(&open) <= 0)
        return false;
    if (open)
        SnapOpen();
    else
        SnapClosed();
    return true;
}

bool CQorSlidingDialog::SaveOpenState(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    archive->WriteBool(IsOpen());
    return true;
}

void CQorSlidingDialog::SetSlide(float openX, float openY, float closedX, float closedY, float duration,
                                 bool keepMode)
{
    mOpenPos[0] = openX;
    mOpenPos[1] = openY;
    // The closed position is kept relative to the open one: open y 50 and closed y -150 store
    // -200.
    mClosedOffset[0] = closedX - openX;
    mClosedOffset[1] = closedY - openY;
    MoveTo(openX, openY);
    mDuration = duration;
    if (keepMode)
        return;
    mSlideMode = kModeSlide;
    SnapOpen();
}

void CQorSlidingDialog::SetFade(float duration)
{
    mDuration = duration;
    mSlideMode = kModeFade;
    SnapOpen();
}

bool CQorSlidingDialog::IsOpen() const
{
    if (mSlideMode == kModeNone)
        return !IsSleeping() && IsAttached();
    // The rate's sign decides, not the progress: a dialog counts as open once it starts to open
    // and as closed as soon as SlideOut runs.
    return mRate > 0.0f && IsAttached() && mDelay <= 0.0f;
}

void CQorSlidingDialog::GetCenteredPosition(float w, float h, float& x, float& y)
{
    // element positions are virtual units, whatever the screen's pixels
    x = UIRenderState::kVirtualWidth * 0.5f - w * 0.5f;
    y = UIRenderState::kVirtualHeight * 0.5f - h * 0.5f;
}

void CQorSlidingDialog::MoveTo(float x, float y)
{
    mPlaced[0] = x;
    mPlaced[1] = y;
    SetPos(x, y);
}

void CQorSlidingDialog::SetModulationAlpha(float alpha)
{
    BLColor color = mState.GetColor();
    color.SetAlpha(alpha);
    SetColor(color);
}

void CQorSlidingDialog::SetProgress(float progress)
{
    mProgress = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
    if (mSlideMode == kModeSlide)
        MoveTo(mOpenPos[0] + mClosedOffset[0] * (1.0f - mProgress),
               mOpenPos[1] + mClosedOffset[1] * (1.0f - mProgress));
}
