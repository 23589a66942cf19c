/*
 * Drives a sliding panel whose department buttons each open or close one vehicle browser. Create
 * looks up the layout's elements, and the other methods work on those pointers, which may be null.
 * Button releases arrive in OnEvent, which hands them to Toggle for the panel itself or to
 * OpenDepartment for a browser. Update runs alongside and disables the department buttons while
 * another player has the turn in a network game; OpenDepartment refuses a disabled button, so the
 * two are tied by the button state.
 */
#include "gui/hud/QorOrderMenu.h"

#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "ge_baselib/BLConsole.h"
#include "gui/hud/QorVehicleList.h"
#include "gui/hud/VehicleBrowser.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIRenderState.h"

namespace
{

constexpr const char* kLayout = "base:gui/OrderMenu/Ordermenu.xml";
// Shares its index with kBrowserNames and mDepartments, so the three must be reordered together:
// index 2 is btnAmbulance and opens the browser named Ambulance.
constexpr const char* kButtonIds[] = {"btnFireDept", "btnPolice", "btnAmbulance", "btnTHW"};
constexpr const char16_t* kBrowserNames[] = {u"Fire Dept", u"Police", u"Ambulance", u"THW"};
// the order in which a passing turn closes the first open browser
constexpr const char16_t* kCloseOrder[] = {u"Ambulance", u"THW", u"Police", u"Fire Dept"};

CQorOrderMenu* g_menu = nullptr;

UIElement* Find(UIElement* root, const char* id)
{
    UIBase* found = root != nullptr ? root->FindById(BLString(id)) : nullptr;
    return found != nullptr ? found->AsElement() : nullptr;
}

void SetVisible(UIElement* element, bool visible)
{
    if (element == nullptr)
        return;
    if (visible)
        element->Show();
    else
        element->Hide();
}

bool BrowserOpen(const VehicleBrowser* browser)
{
    return browser != nullptr && browser->IsAttached() && browser->IsOpen();
}

// A network game in which another player has the turn.
bool OthersTurn()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && IsNetworkGameType(game->GetGameType()) &&
           game->GetActivePlayerIndex() != game->GetLocalPlayerIndex();
}

} // namespace

CQorOrderMenu::CQorOrderMenu()
{
    g_menu = this;
}

CQorOrderMenu::~CQorOrderMenu()
{
    // A newer menu may have registered itself since; destroying the older one must not clear that
    // pointer.
    if (g_menu == this)
        g_menu = nullptr;
}

CQorOrderMenu* CQorOrderMenu::GetInstance()
{
    return g_menu;
}

bool CQorOrderMenu::Create()
{
    if (!Load(kLayout))
    {
        ConsolePrintf("?Ordermenu.xml failed");
        return false;
    }
    mSlider = Find(this, "OrdermenuSliderDownLeft");
    // The cast gives null for a missing element as well as for one of another type, hence the null
    // checks wherever the buttons are used.
    for (size_t i = 0; i < mDepartments.size(); ++i)
        mDepartments[i] = dynamic_cast<UIGeneralButton*>(Find(this, kButtonIds[i]));
    mOpen = Find(this, "btnOpen");
    mClose = Find(this, "btnClose");
    mAwaitedRelease = nullptr;
    // Both ends of the slide get the same y, so the panel moves only sideways.
    const float y = UIRenderState::kVirtualHeight - kFromBottom;
    SetSlide(0.0f, y, kClosedX, y, kSlideTime, false);
    SetVisible(mClose, false);
    SetVisible(mOpen, true);
    return true;
}

void CQorOrderMenu::Toggle()
{
    if (IsOpen())
    {
        SlideOut();
        SetVisible(mOpen, true);
        SetVisible(mClose, false);
    }
    else
    {
        SlideIn(0.0f);
        SetVisible(mOpen, false);
        SetVisible(mClose, true);
    }
}

void CQorOrderMenu::OpenDepartment(int32_t department)
{
    // Must come before the lookups below, which index both tables with the department.
    if (department < 0 || department >= static_cast<int32_t>(mDepartments.size()))
        return;
    QOR::Game* game = QOR::Game::GetInstance();
    UIGeneralButton* button = mDepartments[static_cast<size_t>(department)];
    VehicleBrowser* browser = FindVehicleBrowser(BLWString(kBrowserNames[department]));
    if (game == nullptr || game->GetMission() == nullptr || game->HasPendingAircraftOrders())
        return;
    if (button == nullptr || button->GetState() == 0 || browser == nullptr || browser->GetList() == nullptr ||
        !browser->GetList()->HasEntries())
        return;
    // The department's own browser is skipped here because its open state decides below between
    // closing and opening.
    for (VehicleBrowser* other : VehicleBrowser::GetAll())
        if (other != browser && BrowserOpen(other))
            other->SlideOut();
    if (BrowserOpen(browser))
        browser->SlideOut();
    else
    {
        browser->SlideIn(0.0f);
        // The mission hears of an opening only, not of a closing.
        game->GetMission()->OnOrderMenuDepartment(department);
    }
    button->SetBlinking(false, true);
}

void CQorOrderMenu::AwaitRelease()
{
    // Until this button is released, OnEvent drops releases from all other sources. If the layout
    // lacked the button, the pointer is null and nothing is held back.
    mAwaitedRelease = mDepartments[0];
}

bool CQorOrderMenu::OnEvent(const UIEvent& event)
{
    if (event.GetType() != kUIEventRelease)
        return CQorSlidingDialog::OnEvent(event);
    UIBase* source = event.GetSource();
    if (mAwaitedRelease != nullptr)
    {
        if (source != mAwaitedRelease)
            return false;
        // The wait ends, but the same release carries on below and opens department 0.
        mAwaitedRelease = nullptr;
    }
    if (source != nullptr && (source == mOpen || source == mClose))
    {
        Toggle();
        return true;
    }
    for (size_t i = 0; i < mDepartments.size(); ++i)
    {
        if (source != nullptr && source == mDepartments[i])
        {
            OpenDepartment(static_cast<int32_t>(i));
            return true;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}

void CQorOrderMenu::Update()
{
    CQorSlidingDialog::Update();
    if (!OthersTurn())
    {
        // Runs on every update outside another player's turn, so a department button disabled
        // elsewhere for another reason is enabled again here.
        for (UIGeneralButton* button : mDepartments)
            if (button != nullptr && button->GetState() == 0)
                button->Enable();
        return;
    }
    // Enabled buttons mark the first update of the other player's turn. Once they are disabled,
    // later updates return early, so the browser is closed once per turn change and not every
    // frame.
    bool anyEnabled = false;
    for (UIGeneralButton* button : mDepartments)
        anyEnabled = anyEnabled || (button != nullptr && button->GetState() != 0);
    if (!anyEnabled)
        return;
    for (UIGeneralButton* button : mDepartments)
        if (button != nullptr)
            button->Disable();
    for (const char16_t* name : kCloseOrder)
    {
        VehicleBrowser* browser = FindVehicleBrowser(BLWString(name));
        if (BrowserOpen(browser))
        {
            browser->SlideOut();
            break;
        }
    }
}
