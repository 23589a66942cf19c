#pragma once
// The credits page: the credits column scrolling up 20 units a second
// between two decorations that slide in from the sides, and a back pair
// that slides everything out and returns to the main menu.

#include "gui/front/QorSlidingDialog.h"

class UIDualButton;
class UIQorCreditsBox;

class CQorCredits : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MainMenu/Credits/credits.xml";
    // virtual-screen units a second, upwards
    static constexpr float kScrollSpeed = 20.0f;

    ~CQorCredits() override;

    // UIBase
    void Update() override;
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;
    const char* GetClassName() const override { return "CQorCredits"; }
    // UIDialog
    bool Create() override;

    // The decorations and the back pair slide in; without `force` nothing
    // happens while the left decoration stands at home.
    void SlideInPage(bool force);
    void SlideOutPage();
    // The escape key: leaves the page as the back button does, unless the
    // right decoration is still animating. False while the page is closed.
    bool Back();

    UIQorCreditsBox* GetBox() const { return mBox; }
    UIDualButton* GetBackButton() const { return mBack; }
    UIElement* GetRightSlider() const { return mRightSlider; }
    bool IsSwitchPending() const { return mPendingSwitch; }

private:
    void StartLeaving();

    UIQorCreditsBox* mBox = nullptr;
    UIDualButton* mBack = nullptr;
    UIDualButton* mBack2 = nullptr;
    UIElement* mLeftSlider = nullptr;
    UIElement* mRightSlider = nullptr;
    UIElement* mPendingButton = nullptr;
    bool mPendingSwitch = false;
    float mLeftHomeX = 0.0f;
    float mRightHomeX = 0.0f;
    float mBackWidth = 0.0f;
    float mPanelWidth = 0.0f;
};
