#include "xgui/XGUIManager.h"

#include "ge_baselib/BLConsole.h"
#include "input/InputDevice.h"
#include "input/InputManager.h"
#include "platform/kit/KitRenderer.h"
#include "xgui/XGUIDesktop.h"
#include "xgui/XGUIDrawLayer.h"
#include "xgui/XGUIInput.h"
#include "xgui/XGUIKeys.h"
#include "xgui/XGUIPainter.h"
#include "xgui/XGUIRenderer.h"
#include "xgui/XGUIToolMenuBar.h"

bool XGUIManager::Startup()
{
    ConsolePrintf("Init XGUI...");
    xgui::FillKeyNames();
    XGUIInput::Create();
    XGUIRenderer::Create();
    XGUIPainter::Create();
    XGUIDesktop::Create();
    // the application menu bar; the frame hooks run while it exists
    XGUIToolMenuBar::Create();
    Create();
    // the desktop reads key and character events, the game's bindings keep
    // their actions
    if (InputManager* input = InputManager::GetInstance())
        if (KeyboardDevice* keyboard = input->GetKeyboard())
            keyboard->SetMode(2);
    return true;
}

void XGUIManager::Shutdown()
{
    ConsolePrintf("Destroy XGUI...");
    Destroy();
    XGUIToolMenuBar::Destroy();
    XGUIDesktop::Destroy();
    XGUIPainter::Destroy();
    XGUIInput::Destroy();
    XGUIRenderer::Destroy();
}

bool XGUIManager::PollModal()
{
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    if (mActive && desktop != nullptr && desktop->IsShown() && desktop->IsActive())
        desktop->Dispatch();
    return true;
}

void XGUIManager::Update()
{
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    if (XGUIToolMenuBar::GetInstance() == nullptr || desktop == nullptr || !desktop->IsShown())
        return;
    // the desktop follows the screen's size (and the menu bar the desktop's
    // width); only on a change, since its update also resets the mouse clip
    // a drag may have set
    const XGUIRect& screen = *desktop->GetRect();
    if (screen.w != static_cast<float>(XGUIScreenWidth()) ||
        screen.h != static_cast<float>(XGUIScreenHeight()))
        desktop->Update();
    desktop->NotifyListener();
}

void XGUIManager::Draw()
{
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    if (XGUIToolMenuBar::GetInstance() == nullptr || desktop == nullptr)
        return;
    XGUIDrawLayer& layer = XGUIDrawLayer::Get();
    layer.Begin(&kit::GetRenderer());
    if (desktop->IsShown())
        desktop->Draw();
    layer.End();
}
