#pragma once
// The dialog that ends a lost campaign mission: the reason of the failure,
// the supervisor's clip, and the choice to repeat the mission or go back to
// the main menu. One object for the whole run; the GUI root attaches it
// with the in-game set and hides it again.
//
// The game controller's tick asks for it (RequestShow), which also closes
// the HUD base window; it opens at the next frame after the base window
// has ended its slide, with the game paused and the message ticker in its
// own box.

#include "gui/front/QorSlidingDialog.h"

class UIStaticText;
class UIStaticVideo;

class CQorMissionFailed : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MissionResult/MissionFailed.xml";

    const char* GetClassName() const override { return "CQorMissionFailed"; }
    void Update() override;
    void Clear() override;
    void Hide() override;
    void Show() override;
    bool Create() override;
    void SnapClosed() override;
    bool OnEvent(const UIEvent& event) override;

    // The lost mission's result is due; the base window is made to close.
    void RequestShow();
    bool IsPending() const { return mPending; }

    UIStaticText* GetReasonText() const { return mTextReason; }
    UIStaticVideo* GetVideo() const { return mVideo; }

private:
    void Open();

    UIStaticText* mTextReason = nullptr;
    UIElement* mBtnRepeat = nullptr;
    UIElement* mBtnMainMenu = nullptr;
    UIStaticVideo* mVideo = nullptr;
    bool mPending = false;
};

// The one failed dialog of the run.
CQorMissionFailed& GetQorMissionFailed();
