/*
 * Runs the GUI's part of a frame, tears the GUI down, and answers the game's cursor and scale
 * questions through hooks. UpdateGui and the hooks look the singletons up at each call instead of
 * keeping pointers, so they find null once ShutdownGui has deleted them. InstallGuiHooks fills
 * entries in hook tables that are held elsewhere, and RemoveGuiHooks empties the same entries;
 * ShutdownGui does that before it deletes what the hooks reach. The navigation handlers take the
 * other direction: they pass a control's value to the action dispatcher, which hands it to the
 * active context.
 */
#include "ui/GuiFrame.h"

#include "game/controller/CameraControl.h"
#include "game/controller/ClickHooks.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/objects/ObjectHooks.h"
#include "ge_baselib/ConsoleVar.h"
#include "ui/ActionDispatcher.h"
#include "ui/UIEvents.h"
#include "ui/UIHudRegistry.h"
#include "ui/UIManager.h"
#include "ui/UISelectable.h"

ConsoleVar hud_visible("hud_visible", false, 0, OnHudVisibleChanged);
ConsoleVar ui_hardwarecursor("ui_hardwarecursor", true);
ConsoleVar ui_novideostream("ui_novideostream", false, ConsoleVar::kFlagPersistent);
ConsoleVar ui_tooltips("ui_tooltips", true, ConsoleVar::kFlagPersistent);
ConsoleVar ui_tooltipfadetime("ui_tooltipfadetime", 0.8f);

namespace
{

// Delete the GUI manager and the HUD registry at exit unless the GUI
// shutdown did.
BLSingletonExitHolder<UIManager> g_uiManagerHolder;
BLSingletonExitHolder<UIHudRegistry> g_hudRegistryHolder;

// A handler receives only the control's value, so each action needs its own function to supply the
// id.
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

// Without a GUI manager the step ends early, and the HUD registry is not updated either, even if
// it exists.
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

// The order matters. The hooks go first because they call into the GUI manager, and the manager is
// shut down while its object still exists. The default context is deleted before the dispatcher
// because a context leaves the dispatcher on deletion.
void ShutdownGui()
{
    RemoveGuiHooks();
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

// True lets the change through even while there is no registry; such a change reaches no views.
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

namespace
{

// Treats a manager that exists but has not started like a missing one, so the hooks below need a
// single null test.
UIManager* StartedGui()
{
    UIManager* gui = UIManager::GetInstance();
    return gui != nullptr && gui->IsStarted() ? gui : nullptr;
}

// The mouse is over an element of the GUI (the last hit test found one).
bool CursorOverGui()
{
    const UIManager* gui = StartedGui();
    return gui != nullptr && gui->GetUnderCursor() != nullptr;
}

// A selectable holds the mouse: it is pressed until the button goes up.
bool GuiHoldsPress()
{
    // The pressed state is tested as well, since a hot selectable may be merely hovered.
    const UIManager* gui = StartedGui();
    return gui != nullptr && gui->GetHot() != nullptr && gui->GetHot()->GetState() == kUIStatePressed;
}

} // namespace

void InstallGuiHooks()
{
    QOR::CameraHooks& camera = QOR::GetCameraHooks();
    // Either condition is enough: a press that began on a selectable still counts after the mouse
    // has moved off the GUI.
    camera.hudHoldsCursor = [] { return CursorOverGui() || GuiHoldsPress(); };

    ClickHooks& click = GetClickHooks();
    click.cursorOverHud = [] { return CursorOverGui(); };
    click.hudCapturesCursor = [] { return GuiHoldsPress(); };

    SessionHooks& session = GetSessionHooks();
    session.refreshCursor = []
    {
        if (UIManager* gui = StartedGui())
            gui->RefreshHot();
    };

    InputHooks& input = GetInputHooks();
    input.isCursorOverGui = [] { return CursorOverGui(); };
    // the wheel goes to the element under the mouse as an action event
    input.sendWheelToGui = [](int32_t code, float value)
    {
        UIManager* gui = StartedGui();
        // The element is dereferenced below, so the wheel is dropped when the mouse is over none.
        if (gui == nullptr || gui->GetUnderCursor() == nullptr)
            return;
        // The event goes straight to this element, not down from the root, and whether it was
        // handled is not passed back.
        gui->GetUnderCursor()->OnEvent(UIActionEvent(kUIEventAction, code, value));
    };
    input.resetCursor = []
    {
        if (UIManager* gui = StartedGui())
            gui->RefreshHot();
    };

    // screen pixels to virtual units; 1 before the render view has a size
    GetObjectHooks().guiScale = [](float& x, float& y)
    {
        // Both sizes are asked for at each call, and each axis is scaled on its own. A view half
        // as wide as kVirtualWidth gives x = 2, so 100 pixels become 200 virtual units.
        const float viewWidth = UIScreenSetting("r_xres_view");
        const float viewHeight = UIScreenSetting("r_yres_view");
        x = viewWidth > 0.0f ? UIRenderState::kVirtualWidth / viewWidth : 1.0f;
        y = viewHeight > 0.0f ? UIRenderState::kVirtualHeight / viewHeight : 1.0f;
    };
}

// Must empty each entry that InstallGuiHooks fills; one left set would still be called after the
// shutdown.
void RemoveGuiHooks()
{
    QOR::GetCameraHooks().hudHoldsCursor = nullptr;
    GetClickHooks().cursorOverHud = nullptr;
    GetClickHooks().hudCapturesCursor = nullptr;
    GetSessionHooks().refreshCursor = nullptr;
    GetInputHooks().isCursorOverGui = nullptr;
    GetInputHooks().sendWheelToGui = nullptr;
    GetInputHooks().resetCursor = nullptr;
    GetObjectHooks().guiScale = nullptr;
}

// True only when all eight entries are set, so a partly filled set counts as not installed. A new
// hook belongs here as well as in the install and remove functions.
bool GuiHooksInstalled()
{
    return QOR::GetCameraHooks().hudHoldsCursor && GetClickHooks().cursorOverHud &&
           GetClickHooks().hudCapturesCursor && GetSessionHooks().refreshCursor &&
           GetInputHooks().isCursorOverGui && GetInputHooks().sendWheelToGui && GetInputHooks().resetCursor &&
           GetObjectHooks().guiScale;
}
