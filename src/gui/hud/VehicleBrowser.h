#pragma once
// The vehicle browser of one department: a sliding dialog at the left edge
// with the department's vehicle list. Clicking a row opens the vehicle info
// dialog for that type. An open browser closes by itself 15 seconds after
// the pointer left it, unless the info dialog is open or an order was
// placed; an empty list closes it at once.
//
// The HUD makes four, for "Ambulance", "Fire Dept", "Police" and "THW" in
// this order; FindVehicleBrowser finds them by department.
// Layout "base:gui/VehicleBrowser/VehicleBrowser.xml". Main thread only.

#include "game/commands/interface/InterfaceHooks.h"
#include "ge_baselib/BLWString.h"
#include "gui/front/QorSlidingDialog.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct VehicleEntry;
class UIQorVehicleList;
class UIStaticText;

class VehicleBrowser : public CQorSlidingDialog
{
public:
    static constexpr float kAutoCloseTime = 15.0f;
    static constexpr float kSlideTime = 0.2f;
    static constexpr float kClosedX = -581.0f;
    static constexpr int32_t kButtonCount = 7;

    explicit VehicleBrowser(const BLWString& department);
    ~VehicleBrowser() override;
    VehicleBrowser(const VehicleBrowser&) = delete;
    VehicleBrowser& operator=(const VehicleBrowser&) = delete;

    // UIBase
    const char* GetClassName() const override { return "VehicleBrowser"; }
    bool OnEvent(const UIEvent& event) override;
    void Update() override;
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog
    void SlideIn(float delay) override;
    void SlideOut() override;

    void SetDepartment(const BLWString& name);
    void Refill(bool highlight);
    const BLWString& GetDepartment() const { return mDepartment; }
    UIQorVehicleList* GetList() const { return mList; }

    void ShowButtons(bool visible);
    void RestrictTo(int32_t index);
    void DisableAll();
    void EnableAll();
    bool IsRestricted() const { return mRestricted; }
    void ResetAutoClose() { mCountdown = kAutoCloseTime; }
    float GetAutoCloseCountdown() const { return mCountdown; }
    // The scripts' switch of the closing by itself.
    void SetAutoClose(bool on) { mAutoClose = on; }
    bool IsAutoClose() const { return mAutoClose; }
    // The list as the scripts see it: its rows by unit name, the selection
    // and the value they gave it.
    HudVehicleList& GetScriptView() { return mScriptView; }
    void HideChoosePersonText();
    // The vehicle info dialog shows the listed unit of that name (any case),
    // as a click on its row shows it; false when the list has no such unit
    // or its row is disabled.
    bool SelectUnit(const BLWString& unitName);

    // Every browser that exists, in the order they were made.
    static const std::vector<VehicleBrowser*>& GetAll();
    // The first open browser, or null.
    static VehicleBrowser* FirstOpen();

private:
    void ShowInInfo(const VehicleEntry& entry);
    void SetRowsEnabled(int32_t only, bool enable);

    UIElement* mBtnClose = nullptr;
    UIStaticText* mTextChooseVehicle = nullptr;
    UIStaticText* mTextChoosePers = nullptr;
    UIQorVehicleList* mList = nullptr;
    BLWString mDepartment;
    bool mAutoClose = false;
    HudVehicleList mScriptView;
    bool mChoosePersVisible = false;
    float mCountdown = kAutoCloseTime;
    bool mButtonsVisible = true;
    // btnHelpVehicle, btnHelpEquip, btnCountUp, btnCountDown,
    // btnFreeplayBuy, btnFreeplaySell, btnTargetOk
    std::array<UIElement*, kButtonCount> mButtons{};
    bool mRestricted = false;
    // btnHelpEquip once it left the dialog: no longer the dialog's child, so
    // the browser keeps it
    std::unique_ptr<UIElement> mDetachedHelpEquip;
};

// The browser of the department name (case ignored), or null.
VehicleBrowser* FindVehicleBrowser(const BLWString& department);
