/*
 * Builds the menu bar, attaches it to the desktop and keeps the desktop's visibility and the input
 * layer in step. The constructor and SetVisible both end in ApplyVisibility, which records the
 * state, shows or hides the desktop and switches the toolkit's input. A click on the quit item
 * reaches the nested listener, which calls the application's quit hook if one is set.
 */
#include "xgui/XGUIToolMenuBar.h"

#include "gui/front/QorAppServices.h"
#include "input/InputManager.h"
#include "xgui/XGUIDesktop.h"
#include "xgui/XGUIMenu.h"
#include "xgui/XGUIMenuItem.h"
#include "xgui/XGUIMenubar.h"

namespace
{

// a program that ends without the toolkit's shut-down still frees the bar
BLSingletonExitHolder<XGUIToolMenuBar> g_toolMenuBarHolder;

} // namespace

bool XGUIToolMenuBar::QuitListener::OnEvent(const XGUIEvent& event)
{
    // Without the null test, an event with no source would match while mQuitItem is still null.
    if (event.type != XGUIEvent::kClicked || event.source == nullptr || event.source != mOwner.mQuitItem)
        return false;
    if (GetQorAppServices().requestQuit)
        GetQorAppServices().requestQuit();
    return true;
}

XGUIToolMenuBar::XGUIToolMenuBar()
{
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    const int32_t half = desktop != nullptr ? static_cast<int32_t>(desktop->GetClientRect()->w) / 2 : 0;
    mMenubar = new XGUIMenubar(half);
    if (desktop != nullptr)
        desktop->SetAttached(mMenubar);
    mGameMenu = mMenubar->AddMenu(new XGUIMenu(BLString("&Game")));
    mToolsMenu = mMenubar->AddMenu(new XGUIMenu(BLString("&Tools")));
    mQuitItem = mGameMenu->AddItem(BLString("&Quit[Ctrl+Q]"));
    mQuitItem->SetListener(&mListener);
    // Not through SetVisible: mDesktopShown starts false, so a hidden desktop would count as no
    // change and the input layer would not be told.
    ApplyVisibility(desktop != nullptr && desktop->IsVisible());
}

XGUIToolMenuBar::~XGUIToolMenuBar()
{
    // the bar's titles own the menus, and the quit item goes with "&Game"
    delete mMenubar;
    mMenubar = nullptr;
    mGameMenu = mToolsMenu = nullptr;
    mQuitItem = nullptr;
}

void XGUIToolMenuBar::SetVisible(bool visible)
{
    if (visible != mDesktopShown)
        ApplyVisibility(visible);
}

void XGUIToolMenuBar::ApplyVisibility(bool visible)
{
    mDesktopShown = visible;
    if (XGUIDesktop* desktop = XGUIDesktop::GetInstance())
        desktop->SetVisible(visible);
    if (InputManager* input = InputManager::GetInstance())
    {
        input->SetToolkitInput(visible);
        input->ResetDevices();
    }
}
