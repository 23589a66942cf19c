#include "editor/Editor.h"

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
