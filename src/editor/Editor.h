#pragma once
// The in-game editor: its set-up, its per-frame update (which counts the
// frames it ran) and its tear-down. The editor's start creates it and the
// game systems' shutdown deletes it, so an instance exists exactly in editor
// mode. It is the listener of the toolkit's desktop: the mouse and keys
// that no editor window takes, and the desktop's frame notification, reach
// its OnEvent.

#include "ge_baselib/BLSingleton.h"
#include "xgui/XGUIEvent.h"

#include "editor/EditorHistoryDialog.h"
#include "editor/EditorUndoStack.h"

#include <cstdint>

class Editor : public BLSingleton<Editor>, public XGUIListener
{
public:
    // While an editor exists the world classes record their changes in its
    // history.
    Editor();
    virtual ~Editor();

    // Also makes the editor the desktop's listener and gives the desktop
    // the focus, so that the input of the 3D view reaches OnEvent.
    void Setup();
    void Update();
    // Also stops listening to the desktop.
    void Shutdown();
    // The desktop's notifications: the background's button, drag, wheel
    // and key notifications and the frame notification. The editor's
    // camera and gestures are not built yet, so it takes none of them.
    bool OnEvent(const XGUIEvent& event) override;
    // The desktop's frame notifications heard so far.
    int32_t GetDesktopFrames() const { return mDesktopFrames; }
    int32_t GetFrameCount() const { return mFrames; }
    EditorHistoryDialog& GetHistoryDialog() { return mHistory; }

private:
    int32_t mFrames = 0;
    int32_t mDesktopFrames = 0;
    // the history is destroyed first, while the stack it lists is whole
    EditorUndoStack mUndoStack;
    EditorHistoryDialog mHistory{mUndoStack};
};
