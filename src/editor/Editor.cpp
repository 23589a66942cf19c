#include "editor/Editor.h"

#include "game/scene/EditorHooks.h"
#include "game/world/EditorUndoHook.h"

#include <new>

Editor* Editor::sInstance = nullptr;
bool Editor::sDestroyed = false;

Editor* Editor::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) Editor();
        sDestroyed = false;
        // the world classes record their changes while the editor exists
        if (sInstance != nullptr)
            SetEditorUndoRecorder(&EditorHistoryDialog::RecordWorldChange);
    }
    return sInstance;
}

void Editor::Destroy()
{
    sDestroyed = true;
    SetEditorUndoRecorder(nullptr);
    delete sInstance;
    sInstance = nullptr;
}

void Editor::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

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
