/*
 * Ties a step's lifetime to its history entry and lets a recorded step pass its work on to the
 * record it owns.
 */
#include "editor/EditorUndoStep.h"

#include "editor/Editor.h"
#include "editor/EditorHistoryDialog.h"
#include "game/world/EditorUndoHook.h"

EditorUndoStep::EditorUndoStep(const char* name) : mName(name != nullptr ? name : "") {}

EditorUndoStep::~EditorUndoStep()
{
    if (mHistoryKey < 0)
        return;
    if (Editor* editor = Editor::GetInstance())
        editor->GetHistoryDialog().RemoveEntry(mHistoryKey);
}

EditorRecordedStep::EditorRecordedStep(EditorUndoRecord* record)
    : EditorUndoStep(record->GetName().GetText()), mRecord(record)
{
}

// Defined here because destroying the unique_ptr needs the full EditorUndoRecord type, which the
// header only declares.
EditorRecordedStep::~EditorRecordedStep() = default;

bool EditorRecordedStep::Undo()
{
    return mRecord->Undo();
}

bool EditorRecordedStep::Redo()
{
    return mRecord->Redo();
}

int32_t EditorRecordedStep::GetMemorySize() const
{
    return mRecord->GetMemorySize();
}
