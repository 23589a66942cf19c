#include "editor/Editor.h"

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
    // the editor's dialogs come with the editor
}

void Editor::Update()
{
    ++mFrames;
}

void Editor::Shutdown()
{
    // nothing is held yet
}
