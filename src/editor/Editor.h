#pragma once
// The in-game editor.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "editor/EditorHistoryDialog.h"
#include "editor/EditorUndoStack.h"

#include <cstdint>

class Editor
{
public:
    // The one instance, null before Create and after Destroy.
    static Editor* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static Editor* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    Editor() = default;
    virtual ~Editor() = default;
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    void Setup();
    void Update();
    void Shutdown();
    int32_t GetFrameCount() const { return mFrames; }
    EditorHistoryDialog& GetHistoryDialog() { return mHistory; }

private:
    static Editor* sInstance;
    static bool sDestroyed;
    int32_t mFrames = 0;
    // the history is destroyed first, while the stack it lists is whole
    EditorUndoStack mUndoStack;
    EditorHistoryDialog mHistory{mUndoStack};
};
