#include "editor/Editor.h"

void Editor::Setup()
{
    // Opens the editor's dialogs and tools; the editor has none to open.
}

void Editor::Update()
{
    ++mFrames;
}

void Editor::Shutdown()
{
    // Releases what the editor holds before it is deleted; it holds nothing.
}
