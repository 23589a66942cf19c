#include "gui/hud/HudVoice.h"

#include "gui/hud/HudHelpers.h"
#include "gui/hud/QorBaseWindow.h"
#include "gui/hud/QorNavigator.h"
#include "gui/hud/QorRadar.h"
#include "gui/hud/VehicleBrowser.h"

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
    return index < std::size(kDepartments) ? FindVehicleBrowser(BLWString(kDepartments[index])) : nullptr;
}

} // namespace

bool HudVoice::IsBrowserOpen(Service service)
{
    const VehicleBrowser* browser = BrowserOf(service);
    return browser != nullptr && browser->IsAttached() && browser->IsOpen();
}

void HudVoice::CloseBrowsers()
{
    if (const auto& close = GetNavigatorNeighbours().closeVehicleBrowsers)
        close();
}

void HudVoice::OpenBrowser(Service service)
{
    CQorNavigator* navigator = CQorNavigator::GetInstance();
    if (navigator == nullptr)
        return;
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
