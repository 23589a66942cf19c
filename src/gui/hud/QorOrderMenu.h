#pragma once
// The HUD's small sliding panel at the lower left edge with one button per
// department. A department button opens that department's vehicle browser
// and closes the other three; the panel itself slides out to the left and
// back with its open and close buttons. In a network match the buttons are
// off while another player has the turn.
//
// Layout "base:gui/OrderMenu/Ordermenu.xml". One instance at a time,
// reached through GetInstance. Main thread only.

#include "gui/front/QorSlidingDialog.h"

#include <array>
#include <cstdint>

class UIGeneralButton;

class CQorOrderMenu : public CQorSlidingDialog
{
public:
    static constexpr float kSlideTime = 0.15f;
    static constexpr float kFromBottom = 160.0f;
    static constexpr float kClosedX = -150.0f;

    CQorOrderMenu();
    ~CQorOrderMenu() override;
    CQorOrderMenu(const CQorOrderMenu&) = delete;
    CQorOrderMenu& operator=(const CQorOrderMenu&) = delete;

    static CQorOrderMenu* GetInstance();

    // UIBase
    const char* GetClassName() const override { return "CQorOrderMenu"; }
    bool OnEvent(const UIEvent& event) override;
    void Update() override;
    // UIDialog
    bool Create() override;

    void Toggle();
    // Department 0 fire brigade, 1 police, 2 ambulance, 3 technical relief.
    void OpenDepartment(int32_t department);
    // The tutorial's guide: only the fire brigade button's release counts.
    void AwaitRelease();
    void ClearAwaitedRelease() { mAwaitedRelease = nullptr; }

    UIGeneralButton* GetDepartmentButton(int32_t department) const
    {
        return mDepartments[static_cast<size_t>(department)];
    }
    UIElement* GetOpenButton() const { return mOpen; }
    UIElement* GetCloseButton() const { return mClose; }

private:
    UIElement* mSlider = nullptr;
    // fire brigade, police, ambulance, technical relief
    std::array<UIGeneralButton*, 4> mDepartments{};
    UIElement* mOpen = nullptr;
    UIElement* mClose = nullptr;
    UIElement* mAwaitedRelease = nullptr;
};
