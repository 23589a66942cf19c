/*
 * Holds one recorder function pointer and passes undo records to it. Whoever submits a record
 * gives it up for good: it is either handed on or deleted here.
 */
#include "game/world/EditorUndoHook.h"

namespace
{

EditorUndoRecorder g_undoRecorder = nullptr;

} // namespace

EditorUndoRecord::EditorUndoRecord(const char* name) : mName(name != nullptr ? name : "") {}

void SetEditorUndoRecorder(EditorUndoRecorder recorder)
{
    g_undoRecorder = recorder;
}

bool IsEditorRecordingUndo()
{
    return g_undoRecorder != nullptr;
}

int32_t RecordEditorUndo(EditorUndoRecord* record)
{
    if (record == nullptr)
        return -1;
    if (g_undoRecorder == nullptr)
    {
        delete record;
        return -1;
    }
    return g_undoRecorder(record);
}
