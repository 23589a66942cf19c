/*
 * Keeps the undo and redo lists of the history window matched to the stack that owns the steps. A
 * world change enters through RecordWorldChange, becomes a step and gets its list entry just
 * before it is pushed. Undo and Redo leave the work to the stack, which calls back into these
 * lists to move the entries. A step's destructor calls back too, through RemoveEntry, so the lists
 * must outlive the steps.
 */
#include "editor/EditorHistoryDialog.h"

#include "editor/Editor.h"
#include "editor/EditorUndoStack.h"
#include "editor/EditorUndoStep.h"
#include "game/world/EditorUndoHook.h"

#include <algorithm>

int32_t EditorHistoryList::AddItem(const BLString& text, EditorUndoStep* step)
{
    const int32_t key = (*mNextKey)++;
    mEntries.push_back(Entry{key, text, step});
    return key;
}

bool EditorHistoryList::RemoveItem(int32_t key)
{
    const auto found = std::find_if(mEntries.begin(), mEntries.end(),
                                    [key](const Entry& entry) { return entry.key == key; });
    if (found == mEntries.end())
        return false;
    mEntries.erase(found);
    if (mSelected == key)
        mSelected = -1;
    return true;
}

void EditorHistoryList::Clear()
{
    mEntries.clear();
    mSelected = -1;
}

void EditorHistoryList::Select(int32_t key)
{
    mSelected = GetItemData(key) != nullptr ? key : -1;
}

void EditorHistoryList::SelectLast()
{
    mSelected = mEntries.empty() ? -1 : mEntries.back().key;
}

EditorUndoStep* EditorHistoryList::GetItemData(int32_t key) const
{
    for (const Entry& entry : mEntries)
    {
        if (entry.key == key)
            return entry.step;
    }
    return nullptr;
}

EditorHistoryDialog::~EditorHistoryDialog()
{
    mStack.Clear();
}

int32_t EditorHistoryDialog::AddUndoStep(EditorUndoStep* step, bool clearRedo)
{
    if (step == nullptr)
        return -1;
    const int32_t key = mUndoList.AddItem(step->GetName(), step);
    mStack.Push(step, clearRedo);
    // the step is not on the undo list yet, so its own push never drops it
    step->SetHistoryKey(key);
    mUndoList.Select(key);
    return key;
}

void EditorHistoryDialog::Undo()
{
    mUndoList.SelectLast();
    // An empty list leaves -1 selected, which no entry carries because keys count up from 0, so
    // the step is null and nothing is undone.
    EditorUndoStep* step = mUndoList.GetItemData(mUndoList.GetSelected());
    if (step == nullptr)
        return;
    mStack.UndoTo(step);
    mUndoList.SelectLast();
}

void EditorHistoryDialog::Redo()
{
    mStack.RedoLast();
}

void EditorHistoryDialog::ClearHistory()
{
    // The stack goes first, while the entries that the steps' destructors look up are still there.
    mStack.Clear();
    mUndoList.Clear();
    mRedoList.Clear();
}

void EditorHistoryDialog::RemoveEntry(int32_t key)
{
    if (!mUndoList.RemoveItem(key))
        mRedoList.RemoveItem(key);
}

int32_t EditorHistoryDialog::RecordWorldChange(EditorUndoRecord* record)
{
    if (record == nullptr)
        return -1;
    Editor* editor = Editor::GetInstance();
    if (editor == nullptr)
    {
        // The record belongs to this function once it is passed in, so without an editor it is
        // deleted here.
        delete record;
        return -1;
    }
    return editor->GetHistoryDialog().AddUndoStep(new EditorRecordedStep(record), true);
}
