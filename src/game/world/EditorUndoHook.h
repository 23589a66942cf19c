#pragma once
// How the world classes record their changes in the editor's history.
//
// The editor sits above the game, so a world class cannot make one of the
// editor's undo steps itself. It makes an EditorUndoRecord instead (what
// to revert and apply again, a name and a size) and hands it to
// RecordEditorUndo; the editor installs the recorder when it is created and
// removes it when it is destroyed, and wraps every record into a step of its
// history. Without an editor nothing is recorded: callers ask
// IsEditorRecordingUndo first, so that the game never copies state for an
// undo that cannot happen. Main thread only.

#include "ge_baselib/BLString.h"

#include <cstdint>

class EditorUndoRecord
{
public:
    // The name is copied; null is the empty name.
    explicit EditorUndoRecord(const char* name);
    virtual ~EditorUndoRecord() = default;
    EditorUndoRecord(const EditorUndoRecord&) = delete;
    EditorUndoRecord& operator=(const EditorUndoRecord&) = delete;

    // Both do nothing here and answer true; the history ignores the answer.
    virtual bool Undo() { return true; }
    virtual bool Redo() { return true; }
    // The bytes the record counts against the editor's undo memory.
    virtual int32_t GetMemorySize() const = 0;

    const BLString& GetName() const { return mName; }

private:
    BLString mName;
};

// Takes ownership of the record; answers the history entry's key, or -1.
using EditorUndoRecorder = int32_t (*)(EditorUndoRecord* record);

// The editor's recorder, or null to stop recording.
void SetEditorUndoRecorder(EditorUndoRecorder recorder);
bool IsEditorRecordingUndo();
// Hands the record to the editor's history, which owns it from then on.
// Without a recorder the record is deleted and the answer is -1.
int32_t RecordEditorUndo(EditorUndoRecord* record);
