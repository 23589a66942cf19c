#pragma once
// The editor's undo steps: the base of every step in the history, and the
// step that carries a change recorded by a world class below the editor
// (game/world/EditorUndoHook.h).
//
// The history owns every step handed to it (EditorHistoryDialog::
// AddUndoStep) and destroys it when the budget drops it, when a new change
// discards the redo list, or when the history is cleared.

#include "ge_baselib/BLString.h"

#include <cstdint>
#include <memory>

class EditorUndoRecord;

class EditorUndoStep
{
public:
    // The name is copied; null is the empty name.
    explicit EditorUndoStep(const char* name);
    // Takes the step's entry out of the history list that shows it, when the
    // editor has one.
    virtual ~EditorUndoStep();
    EditorUndoStep(const EditorUndoStep&) = delete;
    EditorUndoStep& operator=(const EditorUndoStep&) = delete;

    // Both do nothing here and answer true; callers ignore the answer.
    virtual bool Undo() { return true; }
    virtual bool Redo() { return true; }
    // The bytes the step counts against the undo budget.
    virtual int32_t GetMemorySize() const = 0;

    const BLString& GetName() const { return mName; }
    // The key of the step's entry in "UndoList" or "RedoList"; -1 while it
    // is not listed.
    int32_t GetHistoryKey() const { return mHistoryKey; }
    void SetHistoryKey(int32_t key) { mHistoryKey = key; }

private:
    BLString mName;
    int32_t mHistoryKey = -1;
};

// A change recorded by a world class: the step takes the record's name and
// hands Undo, Redo and the size on to it.
class EditorRecordedStep : public EditorUndoStep
{
public:
    // Takes ownership of the record (not null).
    explicit EditorRecordedStep(EditorUndoRecord* record);
    ~EditorRecordedStep() override;

    bool Undo() override;
    bool Redo() override;
    int32_t GetMemorySize() const override;

    const EditorUndoRecord* GetRecord() const { return mRecord.get(); }

private:
    std::unique_ptr<EditorUndoRecord> mRecord;
};
