/*
 * Holds the steps in two vectors whose backs are the newest undoable step and the next one to
 * redo. Undoing moves steps from the one back to the other; redoing returns them through the
 * history's AddUndoStep, or straight through Push without an editor. The byte total covers both
 * lists, so these moves leave it alone: it changes only in a Push with clearRedo and in Clear.
 */
#include "editor/EditorUndoStack.h"

#include "editor/Editor.h"
#include "editor/EditorHistoryDialog.h"
#include "editor/EditorUndoStep.h"
#include "ge_baselib/ConsoleVar.h"

#include <algorithm>

namespace
{

// The undo budget in kilobytes.
ConsoleVar k7_undomemory("k7_undomemory", 32768, ConsoleVar::kFlagPersistent);

EditorHistoryDialog* History()
{
    Editor* editor = Editor::GetInstance();
    return editor != nullptr ? &editor->GetHistoryDialog() : nullptr;
}

} // namespace

EditorUndoStack::~EditorUndoStack()
{
    Clear();
}

int32_t EditorUndoStack::GetBudget()
{
    // Shifted as unsigned, since a left shift of a signed value can be undefined when it is
    // negative or overflows. The default of 32768 gives 33554432 bytes.
    return static_cast<int32_t>(static_cast<uint32_t>(k7_undomemory.GetInt()) << 10);
}

int32_t EditorUndoStack::Push(EditorUndoStep* step, bool clearRedo)
{
    if (clearRedo)
    {
        // taken off the list first: a step's destructor reaches the
        // history, which must not find it half gone
        std::vector<EditorUndoStep*> redo;
        redo.swap(mRedo);
        for (EditorUndoStep* undone : redo)
        {
            // The size is read before the delete, because a recorded step gets it from the record
            // it owns.
            mTotal -= undone->GetMemorySize();
            delete undone;
        }
        if (EditorHistoryDialog* history = History())
            history->GetRedoList().Clear();

        if (step != nullptr)
            mTotal += step->GetMemorySize();
        // The new step is counted but not yet listed. With a budget of 100, steps of 40 and 50 and
        // a new one of 30, the total is 120; dropping the 40 leaves 80 and the loop ends.
        const int32_t budget = GetBudget();
        while (mTotal > budget && !mUndo.empty())
        {
            EditorUndoStep* oldest = mUndo.front();
            mUndo.erase(mUndo.begin());
            mTotal -= oldest->GetMemorySize();
            delete oldest;
        }
    }
    if (step == nullptr)
        return -1;
    mUndo.push_back(step);
    return static_cast<int32_t>(mUndo.size()) - 1;
}

void EditorUndoStack::UndoTo(EditorUndoStep* step)
{
    const auto found = std::find(mUndo.begin(), mUndo.end(), step);
    if (found == mUndo.end())
        return;
    // FIXME: the acting player's selection is cleared here (without
    // recording a step) once the scene keeps selections.
    EditorHistoryDialog* history = History();
    while (!mUndo.empty())
    {
        EditorUndoStep* newest = mUndo.back();
        newest->Undo();
        mRedo.push_back(newest);
        if (history != nullptr)
        {
            // The old key finds the entry on the undo list, so the removal comes before the redo
            // list's new key replaces it.
            history->GetUndoList().RemoveItem(newest->GetHistoryKey());
            const int32_t key = history->GetRedoList().AddItem(newest->GetName(), newest);
            newest->SetHistoryKey(key);
            history->GetRedoList().Select(key);
        }
        else
        {
            newest->SetHistoryKey(-1);
        }
        mUndo.pop_back();
        if (newest == step)
            break;
    }
}

void EditorUndoStack::RedoLast()
{
    if (mRedo.empty())
        return;
    // FIXME: the selection is cleared here as in UndoTo.
    EditorUndoStep* step = mRedo.back();
    step->Redo();
    EditorHistoryDialog* history = History();
    if (history != nullptr)
    {
        history->GetRedoList().RemoveItem(step->GetHistoryKey());
        step->SetHistoryKey(-1);
        // Passing true would destroy the redo list, which still holds this step, and count its
        // size a second time.
        history->AddUndoStep(step, false);
    }
    else
    {
        step->SetHistoryKey(-1);
        Push(step, false);
    }
    mRedo.pop_back();
}

void EditorUndoStack::RedoTo(EditorUndoStep* step)
{
    if (std::find(mRedo.begin(), mRedo.end(), step) == mRedo.end())
        return;
    while (!mRedo.empty())
    {
        // Compared before the call, because RedoLast takes the step off the back.
        const bool last = mRedo.back() == step;
        RedoLast();
        if (last)
            break;
    }
}

void EditorUndoStack::Clear()
{
    std::vector<EditorUndoStep*> steps;
    steps.swap(mUndo);
    steps.insert(steps.end(), mRedo.begin(), mRedo.end());
    mRedo.clear();
    for (EditorUndoStep* step : steps)
    {
        mTotal -= step->GetMemorySize();
        delete step;
    }
    mTotal = 0;
}
