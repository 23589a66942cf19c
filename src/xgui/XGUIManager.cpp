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

bool XGUIManager::Startup()
{
    ConsolePrintf("Init XGUI...");
    xgui::FillKeyNames();
    XGUIInput::Create();
    XGUIRenderer::Create();
    XGUIPainter::Create();
    XGUIDesktop::Create();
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
    if (desktop != nullptr && desktop->IsShown())
        desktop->NotifyListener();
}

void XGUIManager::Draw()
{
    XGUIDesktop* desktop = XGUIDesktop::GetInstance();
    if (desktop == nullptr)
        return;
    XGUIDrawLayer& layer = XGUIDrawLayer::Get();
    layer.Begin(&kit::GetRenderer());
    if (desktop->IsShown())
        desktop->Draw();
    layer.End();
}
