#include "editor/Editor.h"

#include "game/scene/EditorHooks.h"
#include "game/world/EditorUndoHook.h"

void Editor::Setup()
{
    // the game asks through this whether it runs in the editor
    GetEditorHooks().editorExists = [] { return Editor::GetInstance() != nullptr; };
}

void Editor::Update()
{
    ++mFrames;
}

void Editor::Shutdown()
{
    GetEditorHooks() = EditorHooks();
}

Editor::Editor()
{
    SetEditorUndoRecorder(&EditorHistoryDialog::RecordWorldChange);
}

Editor::~Editor()
{
    SetEditorUndoRecorder(nullptr);
}
