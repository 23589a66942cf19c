#pragma once
// The editor's undo stack: the steps that can be undone (oldest first) and
// those that were undone and can be redone (in the order they were undone),
// with the bytes they account for. Memory is bounded by `k7_undomemory`
// (kilobytes, read afresh at every push): a push that discards the redo list
// also drops the oldest undo steps while the total is above the budget; the
// new step itself is never dropped by its own push.
//
// The stack owns every step on its lists. Its list operations keep the
// history window's lists in step when the editor has one. Main thread only.

#include <cstdint>
#include <vector>

class EditorUndoStep;

class EditorUndoStack
{
public:
    EditorUndoStack() = default;
    // Clears.
    ~EditorUndoStack();
    EditorUndoStack(const EditorUndoStack&) = delete;
    EditorUndoStack& operator=(const EditorUndoStack&) = delete;

    // The budget in bytes: `k7_undomemory` shifted left by 10.
    static int32_t GetBudget();

    // Appends the step to the undo list and answers its index there; -1 for
    // a null step. With clearRedo the redo list is destroyed first, the
    // step's size is counted and the budget enforced.
    int32_t Push(EditorUndoStep* step, bool clearRedo);
    // Undoes from the newest step back to the given one, inclusive; each
    // moves to the redo list. Nothing when the step is not on the undo list.
    void UndoTo(EditorUndoStep* step);
    // Redoes the last undone step and puts it back on the undo list.
    void RedoLast();
    // Redoes until the given step is redone; nothing when it is not on the
    // redo list.
    void RedoTo(EditorUndoStep* step);
    // Destroys every step; the total becomes 0.
    void Clear();

    const std::vector<EditorUndoStep*>& GetUndoSteps() const { return mUndo; }
    const std::vector<EditorUndoStep*>& GetRedoSteps() const { return mRedo; }
    int32_t GetTotal() const { return mTotal; }

private:
    std::vector<EditorUndoStep*> mUndo;
    std::vector<EditorUndoStep*> mRedo;
    int32_t mTotal = 0;
};
