#pragma once
// The voice control's view of the in-game HUD: the transport menu of the
// moment (through TransevacVoiceHud), the navigator's four department
// switches and the HUD's ordering lock, the vehicle browsers' open state
// and their closing, the base window's closing and the radar's camera
// bookmarks, the vehicle info dialog's order and crew, a browser's unit
// pick, the navigator's pending-target mode and its in-game menu. A dialog that is not on the
// screen answers as closed. Main thread only.

#include "gui/hud/QorTransevacMenu.h"

class HudVoice : public TransevacVoiceHud
{
public:
    bool IsVehicleInfoOpen() override;
    bool PlaceOrderNow() override;
    bool PlaceOrderWaiting() override;
    bool VehicleInfoKnowsCrew(const char* name) override;
    bool VehicleInfoAddCrew(const char* name) override;
    bool VehicleInfoRemoveCrew(const char* name) override;
    void CloseVehicleInfo() override;
    bool IsHeldByVehicleInfo() override;

    bool IsBrowserOpen(Service service) override;
    bool BrowserSelect(Service service, const char* unit) override;
    void EnterPendingTargetMode() override;
    void CloseBrowsers() override;
    void OpenBrowser(Service service) override;
    bool AreServiceSwitchesLocked() override;
    void OpenMainMenu() override;

    bool IsBaseWindowOpen() override;
    void CloseBaseWindow() override;

    bool FlyToBookmark(int32_t slot) override;
    void SetBookmark(int32_t slot) override;
    bool DeleteBookmark(int32_t slot) override;
};
