/*
 * Connects the editor to the game and the desktop, and takes the connections back. The undo
 * recorder lasts from constructor to destructor, the hooks and the listener from Setup to
 * Shutdown.
 */
#include "editor/Editor.h"

#include "game/scene/EditorHooks.h"
#include "game/world/EditorUndoHook.h"
#include "xgui/XGUIDesktop.h"

void Editor::Setup()
{
    // the game asks through this whether it runs in the editor
    GetEditorHooks().editorExists = [] { return Editor::GetInstance() != nullptr; };
    if (XGUIDesktop* desktop = XGUIDesktop::GetInstance())
    {
        desktop->SetListener(this);
        desktop->SetFocus(desktop);
    }
}

bool Editor::OnEvent(const XGUIEvent& event)
{
    if (event.type == XGUIEvent::kFrame)
        ++mDesktopFrames;
    // False even for the frames counted here.
    return false;
}

void Editor::Update()
{
    ++mFrames;
}

void Editor::Shutdown()
{
    GetEditorHooks() = EditorHooks();
    // Another listener may have replaced this one; it must stay.
    if (XGUIDesktop* desktop = XGUIDesktop::GetInstance())
        if (desktop->GetListener() == this)
            desktop->SetListener(nullptr);
}

Editor::Editor()
{
    SetEditorUndoRecorder(&EditorHistoryDialog::RecordWorldChange);
}

Editor::~Editor()
{
    SetEditorUndoRecorder(nullptr);
    // Repeated for an editor deleted without Shutdown, which would leave the desktop a dangling
    // listener.
    if (XGUIDesktop* desktop = XGUIDesktop::GetInstance())
        if (desktop->GetListener() == this)
            desktop->SetListener(nullptr);
}
