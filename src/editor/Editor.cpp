#include "editor/Editor.h"

#include "game/scene/EditorHooks.h"

#include <new>

Editor* Editor::sInstance = nullptr;
bool Editor::sDestroyed = false;

Editor* Editor::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) Editor();
        sDestroyed = false;
    }
    return sInstance;
}

void Editor::Destroy()
{
    sDestroyed = true;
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
