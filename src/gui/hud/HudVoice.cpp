/*
 * Answers the voice control's questions and carries out its orders by looking up the HUD dialog
 * concerned anew at each call. No dialog pointer is kept between calls, so a dialog may come and
 * go in the meantime. A query about a missing dialog gives false and an action on one does
 * nothing. The vehicle info methods mostly go through OpenInfo and the browser ones through
 * BrowserOf, while the rest ask the navigator, the radar or the base window directly.
 */
#include "gui/hud/HudVoice.h"

#include "gui/hud/HudHelpers.h"
#include "gui/hud/QorBaseWindow.h"
#include "gui/hud/QorNavigator.h"
#include "gui/hud/QorRadar.h"
#include "gui/hud/VehicleBrowser.h"
#include "gui/hud/VehicleInfo.h"
#include "ui/UIGeneralButton.h"

#include <iterator>

namespace
{

// The browsers' department names, in the order of the services.
constexpr const char16_t* kDepartments[] = {u"Fire Dept", u"Police", u"Ambulance", u"THW"};
// The base window's state while it is open.
constexpr int32_t kBaseWindowOpen = 2;

VehicleBrowser* BrowserOf(VoiceHud::Service service)
{
    const auto index = static_cast<size_t>(service);
    // The service's value is the index into kDepartments, so both must keep the same order. A
    // value past the last name gives null, and so does a negative one, which the cast makes huge.
    return index < std::size(kDepartments) ? FindVehicleBrowser(BLWString(kDepartments[index])) : nullptr;
}

// The vehicle info dialog while it is on the screen.
VehicleInfo* OpenInfo()
{
    VehicleInfo* info = VehicleInfo::GetInstance();
    return info != nullptr && info->IsAttached() && info->IsOpen() ? info : nullptr;
}

BLWString Wide(const char* name)
{
    // A null name becomes an empty text here, so the crew and unit methods can pass their argument
    // on unchecked.
    return BLWString(BLString(name != nullptr ? name : ""));
}

} // namespace

bool HudVoice::IsVehicleInfoOpen()
{
    return OpenInfo() != nullptr;
}

// The order goes at once: its vehicles wait for their target only when the
// order stack parks them (aircraft)
bool HudVoice::PlaceOrderNow()
{
    VehicleInfo* info = OpenInfo();
    // An order button in state 0 refuses the order before the dialog is asked to place anything.
    if (info == nullptr || info->GetOrderButton() == nullptr || info->GetOrderButton()->GetState() == 0)
        return false;
    info->PlaceOrder(true);
    // The dialog is asked afterwards whether the order went through, so true means placed and not
    // merely tried.
    return info->HasPlacedOrder();
}

bool HudVoice::PlaceOrderWaiting()
{
    return PlaceOrderNow();
}

bool HudVoice::VehicleInfoKnowsCrew(const char* name)
{
    VehicleInfo* info = OpenInfo();
    return info != nullptr && info->HasCrewType(Wide(name));
}

bool HudVoice::VehicleInfoAddCrew(const char* name)
{
    VehicleInfo* info = OpenInfo();
    return info != nullptr && info->AddCrewByName(Wide(name));
}

bool HudVoice::VehicleInfoRemoveCrew(const char* name)
{
    VehicleInfo* info = OpenInfo();
    return info != nullptr && info->RemoveCrewByName(Wide(name));
}

void HudVoice::CloseVehicleInfo()
{
    if (VehicleInfo* info = OpenInfo())
        info->SlideOut();
}

bool HudVoice::IsHeldByVehicleInfo()
{
    const VehicleInfo* info = VehicleInfo::GetInstance();
    // Open or closed makes no difference here: a dialog that still holds the game paused counts
    // even after it has left the screen.
    return info != nullptr && info->HasPausedGame();
}

bool HudVoice::BrowserSelect(Service service, const char* unit)
{
    VehicleBrowser* browser = BrowserOf(service);
    return browser != nullptr && IsBrowserOpen(service) && browser->SelectUnit(Wide(unit));
}

void HudVoice::EnterPendingTargetMode()
{
    if (CQorNavigator* navigator = CQorNavigator::GetInstance())
        navigator->SetPendingTargetMode(true);
}

bool HudVoice::IsBrowserOpen(Service service)
{
    const VehicleBrowser* browser = BrowserOf(service);
    return browser != nullptr && browser->IsAttached() && browser->IsOpen();
}

void HudVoice::CloseBrowsers()
{
    // The hook may be unset, and then nothing is closed.
    if (const auto& close = GetNavigatorNeighbours().closeVehicleBrowsers)
        close();
}

void HudVoice::OpenMainMenu()
{
    if (CQorNavigator* navigator = CQorNavigator::GetInstance())
        navigator->OpenInGameMenu();
}

void HudVoice::OpenBrowser(Service service)
{
    CQorNavigator* navigator = CQorNavigator::GetInstance();
    if (navigator == nullptr)
        return;
    // A value outside the four services opens nothing.
    switch (service)
    {
    case kFireDepartment:
        navigator->OpenFireDept();
        break;
    case kPolice:
        navigator->OpenPolice();
        break;
    case kAmbulance:
        navigator->OpenAmbulance();
        break;
    case kTechnicalRelief:
        navigator->OpenCivilProtection();
        break;
    }
}

bool HudVoice::AreServiceSwitchesLocked()
{
    return IsOrderingLocked();
}

bool HudVoice::IsBaseWindowOpen()
{
    const CQorBaseWindow* window = CQorBaseWindow::GetInstance();
    return window != nullptr && window->GetState() == kBaseWindowOpen;
}

void HudVoice::CloseBaseWindow()
{
    if (CQorBaseWindow* window = CQorBaseWindow::GetInstance())
        window->UpdateOpenState(true);
}

bool HudVoice::FlyToBookmark(int32_t slot)
{
    CQorRadar* radar = CQorRadar::GetInstance();
    return radar != nullptr && radar->GoToBookmark(slot);
}

void HudVoice::SetBookmark(int32_t slot)
{
    if (CQorRadar* radar = CQorRadar::GetInstance())
        radar->SetBookmark(slot);
}

bool HudVoice::DeleteBookmark(int32_t slot)
{
    CQorRadar* radar = CQorRadar::GetInstance();
    return radar != nullptr && radar->ClearBookmark(slot);
}
