#pragma once
// The editor's history: the one entry point through which every change is
// recorded (AddUndoStep), and the two lists of the history window,
// "UndoList" and "RedoList", that name the undoable and the redoable steps.
//
// The window's lists are kept here as entries (key, text, step) until the
// editor's widget toolkit gives them list boxes; keys are unique across both
// lists. While the editor exists, the recorder of the world classes
// (game/world/EditorUndoHook.h) feeds AddUndoStep. Main thread only.

#include "ge_baselib/BLString.h"

#include <cstdint>
#include <vector>

class EditorUndoRecord;
class EditorUndoStack;
class EditorUndoStep;

class EditorHistoryList
{
public:
    struct Entry
    {
        int32_t key;
        BLString text;
        EditorUndoStep* step;
    };

    explicit EditorHistoryList(int32_t* nextKey) : mNextKey(nextKey) {}

    // Appends an entry and answers its key.
    int32_t AddItem(const BLString& text, EditorUndoStep* step);
    // False when no entry has the key.
    bool RemoveItem(int32_t key);
    void Clear();
    // An unknown key selects nothing.
    void Select(int32_t key);
    void SelectLast();
    // The selected entry's key, or -1.
    int32_t GetSelected() const { return mSelected; }
    // The step of an entry, or null.
    EditorUndoStep* GetItemData(int32_t key) const;
    const std::vector<Entry>& GetEntries() const { return mEntries; }

private:
    std::vector<Entry> mEntries;
    int32_t* mNextKey;
    int32_t mSelected = -1;
};

class EditorHistoryDialog
{
public:
    explicit EditorHistoryDialog(EditorUndoStack& stack) : mStack(stack) {}
    // Destroys the steps while the lists still exist.
    ~EditorHistoryDialog();
    EditorHistoryDialog(const EditorHistoryDialog&) = delete;
    EditorHistoryDialog& operator=(const EditorHistoryDialog&) = delete;

    // Lists the step in "UndoList" and pushes it; the history owns it from
    // then on. Answers the entry's key, or -1 for a null step.
    int32_t AddUndoStep(EditorUndoStep* step, bool clearRedo);
    // The "&Undo" item: reverts exactly the newest step.
    void Undo();
    // The "&Redo" item: redoes the last undone step.
    void Redo();
    // Deletes every step and empties both lists (before a map is loaded).
    void ClearHistory();
    // Takes an entry out of whichever list holds it.
    void RemoveEntry(int32_t key);

    EditorHistoryList& GetUndoList() { return mUndoList; }
    EditorHistoryList& GetRedoList() { return mRedoList; }
    EditorUndoStack& GetStack() { return mStack; }

    // The recorder the editor installs for the world classes: wraps the
    // record into a step of the running editor's history.
    static int32_t RecordWorldChange(EditorUndoRecord* record);

private:
    EditorUndoStack& mStack;
    int32_t mNextKey = 0;
    EditorHistoryList mUndoList{&mNextKey};
    EditorHistoryList mRedoList{&mNextKey};
};
