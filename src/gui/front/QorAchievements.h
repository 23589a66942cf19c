#pragma once
// The achievements page of the main menu: one picture per achievement in a
// panel, only the unlocked ones visible, each with its tooltip. The panel
// scrolls by pages of 486 units; the edition's page shows its own eight
// achievements and no scroll buttons. A back pair (or Escape) slides the
// decorations out, then the page is detached and the main menu's buttons
// slide back in.
//
// One object for the whole run, opened by the main menu. Layout
// "base:gui/MainMenu/Achievements/achievements.xml".

#include "gui/front/QorButtonPair.h"
#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorSlidingDialog.h"

#include <cstdint>

class UIGeneralButton;

class CQorAchievements : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MainMenu/Achievements/achievements.xml";
    static constexpr int32_t kCount = 38;
    static constexpr float kScrollPage = 486.0f;
    // the edition's achievements: elements 31 to 38
    static constexpr int32_t kFirstEditionElement = 31;

    // UIBase
    void Update() override;
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;
    // the framework base's name, as the front end's other pages
    const char* GetClassName() const override { return "UINonModalDialog"; }
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog: Escape leaves unless the left decoration moves.
    void Close() override;

    void SlideInParts();
    void SlideOutParts();
    void ScrollDown();
    void ScrollUp();

    // The tooltip id of element "Achievement_<n>" on the normal page.
    static BLString TooltipId(int32_t index);

    UIElement* GetAchievement(int32_t index) const { return mAchievements[index]; }
    UIElement* GetInside() const { return mInside; }
    UIGeneralButton* GetScrollDown() const { return mScrollDown; }
    UIGeneralButton* GetScrollUp() const { return mScrollUp; }
    UIDualButton* GetBackButton(bool label) const { return label ? mBack.labelButton : mBack.barButton; }
    UIElement* GetLeftSlider() const { return mSliderLeft; }
    bool IsPending() const { return mPending; }

private:
    void ForgetChildren();
    void Leave();

    QorButtonPair mBack{"btnAchievementsBack", "btnAchievementsBack2"};
    UIElement* mInside = nullptr;
    UIElement* mVisibleBox = nullptr;
    UIGeneralButton* mScrollDown = nullptr;
    UIGeneralButton* mScrollUp = nullptr;
    UIElement* mSliderLeft = nullptr;
    UIElement* mSliderRight = nullptr;
    UIElement* mPendingButton = nullptr;
    bool mPending = false;
    float mLeftHomeX = 0.0f;
    float mRightHomeX = 0.0f;
    float mButtonWidth = 0.0f;
    float mPanelWidth = 0.0f;
    UIElement* mAchievements[kCount] = {};
    UIElement* mBmpDownLeft = nullptr;
    UIElement* mFrame = nullptr;
    // the background layer is held while the page is open
    CQorBackgroundHold mBackgroundHold;
};

CQorAchievements& GetQorAchievements();
