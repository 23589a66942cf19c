#include "ui/GuiFrame.h"

#include "ge_baselib/ConsoleVar.h"
#include "ui/ActionDispatcher.h"
#include "ui/UIHudRegistry.h"
#include "ui/UIManager.h"

ConsoleVar hud_visible("hud_visible", false, 0, OnHudVisibleChanged);
ConsoleVar ui_hardwarecursor("ui_hardwarecursor", true);

namespace
{

// Delete the GUI manager and the HUD registry at exit unless the GUI
// shutdown did.
BLSingletonExitHolder<UIManager> g_uiManagerHolder;
BLSingletonExitHolder<UIHudRegistry> g_hudRegistryHolder;

void ExecuteNextControl(float value)
{
    if (ActionDispatcher* dispatcher = ActionDispatcher::GetInstance())
        dispatcher->Execute(kActionNextControl, value);
}

void ExecutePrevControl(float value)
{
    if (ActionDispatcher* dispatcher = ActionDispatcher::GetInstance())
        dispatcher->Execute(kActionPrevControl, value);
}

void ExecuteClickControl(float value)
{
    if (ActionDispatcher* dispatcher = ActionDispatcher::GetInstance())
        dispatcher->Execute(kActionClickControl, value);
}

} // namespace

bool UpdateGui()
{
    UIManager* gui = UIManager::GetInstance();
    if (gui == nullptr)
        return true;
    gui->Update();
    if (UIHudRegistry* views = UIHudRegistry::GetInstance())
        views->Update();
    return true;
}

void ShutdownGui()
{
    if (UIManager* gui = UIManager::GetInstance())
        gui->Shutdown();
    UIManager::Destroy();
    if (UIHudRegistry* views = UIHudRegistry::GetInstance())
        views->Clear();
    UIHudRegistry::Destroy();
    if (UIContext* context = UIContext::GetInstance())
        context->Shutdown();
    UIContext::Destroy();
    if (ActionDispatcher* dispatcher = ActionDispatcher::GetInstance())
        dispatcher->Clear();
    ActionDispatcher::Destroy();
}

bool OnHudVisibleChanged(ConsoleVar* var, int /*phase*/, const BLString& /*text*/)
{
    UIHudRegistry* views = UIHudRegistry::GetInstance();
    if (views == nullptr || var == nullptr)
        return true;
    if (var->GetBool())
        views->ShowAll();
    else
        views->HideAll();
    return true;
}

void RegisterControlNavigation()
{
    ActionDispatcher* dispatcher = ActionDispatcher::GetInstance();
    if (dispatcher == nullptr)
        return;
    dispatcher->Add(kActionNextControl, BLString("next_control"), ExecuteNextControl);
    dispatcher->Add(kActionPrevControl, BLString("prev_control"), ExecutePrevControl);
    dispatcher->Add(kActionClickControl, BLString("click_control"), ExecuteClickControl);
}
