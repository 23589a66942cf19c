#pragma once
// The in-game editor: its set-up, its per-frame update (which counts the
// frames it ran) and its tear-down. The editor's start creates it and the
// game systems' shutdown deletes it, so an instance exists exactly in editor
// mode.

#include "ge_baselib/BLSingleton.h"

#include "editor/EditorHistoryDialog.h"
#include "editor/EditorUndoStack.h"

#include <cstdint>

class Editor : public BLSingleton<Editor>
{
public:
    // While an editor exists the world classes record their changes in its
    // history.
    Editor();
    virtual ~Editor();

    void Setup();
    void Update();
    void Shutdown();
    int32_t GetFrameCount() const { return mFrames; }
    EditorHistoryDialog& GetHistoryDialog() { return mHistory; }

private:
    int32_t mFrames = 0;
    // the history is destroyed first, while the stack it lists is whole
    EditorUndoStack mUndoStack;
    EditorHistoryDialog mHistory{mUndoStack};
};
