#pragma once
// EActionList: the ordered queue of actions that every generic object owns.
// Only the head runs: Update asks the running mission before a head runs for
// the first time (admission), runs one step and acts on the result.
//
// Insert modes: 0 append; 1 before the head; 2 after the head; 3 before the
// last (nothing on an empty list); 4 abort all, clear and append; 5 replace
// the head. Modes 1 and 2 append on an empty list.
//
// Re-entrance: the running head may insert into, clear or abort its own
// list. A clear during Update is deferred to its end; a mode-4 insert during
// Update keeps its new action through that clear. An action must not be
// removed with Remove while its own Update runs.
// The list owns its actions. Main thread only.

#include "game/actions/EAction.h"

#include <cstdint>
#include <list>
#include <memory>

class EActionList
{
public:
    EActionList();
    ~EActionList();
    EActionList(const EActionList&) = delete;
    EActionList& operator=(const EActionList&) = delete;

    // Modes 0 to 5; any other mode does nothing. A null action: modes 0-4
    // insert nothing (mode 4 still aborts and clears). Does not call Init.
    // The list takes the action when it inserts it and deletes it otherwise.
    void Insert(int32_t mode, EAction* action);
    // One step; ActionResult of the head, 1 for an empty list.
    int32_t Update();
    // Stops every started action (asking the mission when notify is set).
    // False when the mission kept the actions behind one it answered 1 for;
    // the actions up to that one are gone then.
    bool AbortAll(bool notify);
    // Deletes the actions without Stop (deferred while Update runs).
    void Clear();
    // Takes the action out and deletes it without Stop; nothing when it is
    // not in the list.
    void Remove(EAction* action);
    // The head, the second (only with two or more) or the last: Stop(false)
    // when started, then deleted.
    void RemoveHead();
    void RemoveSecond();
    void RemoveLast();
    // Removes the last action as RemoveLast does while more than one is left.
    void TruncateToHead();

    int32_t GetCount() const { return static_cast<int32_t>(mActions.size()); }
    bool IsEmpty() const { return mActions.empty(); }
    // Null when there is none.
    EAction* GetHead() const { return mActions.empty() ? nullptr : mActions.front().get(); }
    EAction* GetSecond() const;
    EAction* GetLast() const { return mActions.empty() ? nullptr : mActions.back().get(); }
    // The action at that place from the head; null out of range.
    EAction* GetAt(int32_t index) const;
    // The first action of that class (ignoring case); null when none.
    EAction* Find(const char* className) const;
    // 0 for an empty list.
    uint8_t GetHeadTypeId() const;
    // The head has been shown to the mission and admitted.
    bool IsHeadAdmitted() const { return mCurrent != nullptr && mCurrent == GetHead(); }
    bool IsUpdating() const { return mUpdating; }

private:
    using Actions = std::list<std::unique_ptr<EAction>>;

    Actions::iterator FindNode(const EAction* action);
    void Finish(Actions::iterator node);
    void EraseNode(Actions::iterator node);

    Actions mActions;
    // the admitted head, or null
    EAction* mCurrent = nullptr;
    bool mUpdating = false;
    bool mClearDeferred = false;
    // the first action the next Clear keeps, -1 none
    int32_t mKeepFromId = -1;
};
