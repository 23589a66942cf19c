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
// list, and the mission may clear lists while it answers a hook. A clear
// during Update is deferred to its end; a mode-4 insert during Update keeps
// its new action through that clear. An action is never deleted while its
// own Update runs: a removal that reaches it then (a mode-5 replacement, an
// abort the mission stops at or behind it, Remove) takes it out of the list
// at once and deletes it when that Update has returned; its result is then
// answered but not acted on.
//
// Saved state: the count, then per action its class name and its own data,
// then whether the head was admitted. Loading makes the actions through the
// class factory and appends them behind those in the list, with no Init and
// no mission hook.
// The list owns its actions; its nodes come from the small-block allocator,
// so that queueing an action takes nothing from the heap but the action.
// Main thread only.

#include "game/actions/EAction.h"
#include "ge_baselib/BLSmallBlockAllocator.h"
#include "ge_baselib/EArchive.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

class EActionList : public ISerializable
{
public:
    EActionList();
    ~EActionList() override;
    EActionList(const EActionList&) = delete;
    EActionList& operator=(const EActionList&) = delete;

    // Modes 0 to 5; any other mode does nothing. A null action inserts
    // nothing (mode 4 still aborts and clears). Mode 5 shows the head to the
    // mission as finished, deletes it without Stop and hands its admission
    // to the new head. Does not call Init. The list takes the action when it
    // inserts it and deletes it otherwise (mode 3 on an empty list, a mode
    // outside 0 to 5): the answer tells whether it was inserted.
    bool Insert(int32_t mode, EAction* action);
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
    // Set by every Clear that ran since the start of the last Update of any
    // list.
    static bool WasAnyListCleared() { return sListCleared; }

    // The count, then per action its class name and data, then whether the
    // head was admitted; false when an action could not write itself.
    bool SerializeTo(EArchive* archive) override;
    // Appends the saved actions (no Init, no hook) and admits the head when
    // the record says so. A class no creator knows, a count that does not
    // fit the bytes left or a cut-short record fails with a console line and
    // leaves the list as it was.
    bool SerializeFrom(EArchive* archive) override;

private:
    // The list's node allocator: the small-block allocator's free lists for
    // nodes of up to 256 bytes, the heap above.
    template <class T>
    struct NodeAllocator
    {
        using value_type = T;
        NodeAllocator() = default;
        template <class U>
        NodeAllocator(const NodeAllocator<U>&) noexcept
        {
        }
        T* allocate(size_t count)
        {
            return static_cast<T*>(BLSmallBlockAllocator::AllocateObject(count * sizeof(T)));
        }
        void deallocate(T* block, size_t count) noexcept
        {
            BLSmallBlockAllocator::ReleaseObject(block, count * sizeof(T));
        }
        template <class U>
        bool operator==(const NodeAllocator<U>&) const noexcept
        {
            return true;
        }
    };
    using Actions = std::list<std::unique_ptr<EAction>, NodeAllocator<std::unique_ptr<EAction>>>;

    Actions::iterator FindNode(const EAction* action);
    Actions::iterator FindNodeById(int32_t id);
    // Stop(false), then deleted.
    void Finish(int32_t id);
    // Takes the node out and deletes its action, or keeps the action until
    // the end of Update when it is the one running.
    void DeleteNode(Actions::iterator node);

    Actions mActions;
    // the admitted head, or null
    EAction* mCurrent = nullptr;
    bool mUpdating = false;
    bool mClearDeferred = false;
    // the first action the next Clear keeps, -1 none
    int32_t mKeepFromId = -1;
    // the action whose Update runs, and that action once a removal took it
    // out of the list during that Update
    EAction* mRunning = nullptr;
    std::unique_ptr<EAction> mRunningRemoved;

    static bool sListCleared;
};
