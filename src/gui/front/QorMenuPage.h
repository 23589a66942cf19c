#pragma once
// A front-end page of the main menu's kind: a press records the pending
// button and slides the buttons out, and the page acts once they are out.
// While attached it holds the menus' background layer; its two left
// decorations tell whether it is still sliding. Main thread only.

#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorSlidingDialog.h"

class CQorMenuPage : public CQorSlidingDialog
{
public:
    // UIElement: the background layer is let go once per opening.
    void Detach() override;

    virtual void SlideButtonsOut() = 0;

    UIElement* GetPendingButton() const { return mPendingButton; }
    bool IsSlideOutRunning() const { return mSlideOutRunning; }
    UIElement* GetTopLeft() const { return mSliderTopLeft; }
    UIElement* GetDownLeft() const { return mSliderDownLeft; }
    float GetButtonWidth() const { return mButtonWidth; }

protected:
    // Both left decorations still move or grow.
    bool DecorationsAnimating() const;
    // Remembers the pressed button and slides the buttons out.
    void StartSlideOut(UIElement* pending);

    UIElement* mPendingButton = nullptr;
    bool mSlideOutRunning = false;
    UIElement* mSliderTopLeft = nullptr;
    UIElement* mSliderDownLeft = nullptr;
    float mTopLeftHomeX = 0.0f;
    float mButtonWidth = 0.0f;
    float mMenuWidth = 0.0f;
    CQorBackgroundHold mBackgroundHold;
};
