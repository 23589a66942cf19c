/*
 * Owns a queue of actions and runs the one at its front, one step per Update, asking the mission
 * before it starts, when it finishes and when it is aborted. mCurrent marks the head the mission
 * has admitted, so the mission is not asked again on each step. Actions and mission callbacks may
 * change the list while it is being worked on. For that reason nodes are looked up again by
 * identifier after such calls, a clear requested during a step is postponed, and an action removed
 * during its own step is kept alive until Update ends.
 */
#include "game/actions/EActionList.h"

#include "game/missions/EMission.h"
#include "ge_baselib/BLClassFactory.h"
#include "ge_baselib/BLConsole.h"

#include <iterator>
#include <vector>

// Shared by all lists: Clear sets it, and Update reads it to notice a clear made while the mission
// answered.
bool EActionList::sListCleared = false;

namespace
{

// The smallest saved action in a file: its class name (length and at least
// one byte), then the common part (an empty name's length, the owner, two
// flags).
constexpr int64_t kMinSavedActionBytes = 5 + 4 + 4 + 2;

// A zeroed record filled by the action.
EActionInfo InfoOf(const EAction& action)
{
    EActionInfo info;
    action.GetInfo(&info);
    return info;
}

const char* TextOf(const BLString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

} // namespace

EActionList::EActionList() = default;

EActionList::~EActionList()
{
    // With these reset, Clear acts at once and spares no action; a set mUpdating would only
    // postpone it.
    mUpdating = false;
    mClearDeferred = false;
    mKeepFromId = -1;
    Clear();
}

EActionList::Actions::iterator EActionList::FindNode(const EAction* action)
{
    for (auto it = mActions.begin(); it != mActions.end(); ++it)
    {
        if (it->get() == action)
            return it;
    }
    return mActions.end();
}

// Used where the action may have been deleted in the meantime, since its address could by then
// belong to another one.
EActionList::Actions::iterator EActionList::FindNodeById(int32_t id)
{
    for (auto it = mActions.begin(); it != mActions.end(); ++it)
    {
        if ((*it)->GetId() == id)
            return it;
    }
    return mActions.end();
}

void EActionList::DeleteNode(Actions::iterator node)
{
    // Ownership moves out before the erase, so the list is already consistent when the action's
    // destructor runs.
    std::unique_ptr<EAction> action = std::move(*node);
    mActions.erase(node);
    if (action.get() == mCurrent)
        mCurrent = nullptr;
    // The action's Update is still on the call stack, so deleting it now would pull the object
    // from under its own code.
    if (mUpdating && action.get() == mRunning)
        mRunningRemoved = std::move(action);
    // otherwise deleted here, after its node left the list
}

// Takes ownership in every case, so an action that is refused is deleted. With A B C in the list,
// adding X gives A B C X in mode 0, X A B C in 1, A X B C in 2, A B X C in 3, X alone in 4 and X B
// C in 5.
bool EActionList::Insert(int32_t mode, EAction* action)
{
    std::unique_ptr<EAction> owned(action);
    switch (mode)
    {
    case 0:
        if (!owned)
            return false;
        mActions.push_back(std::move(owned));
        return true;
    case 1:
        if (!owned)
            return false;
        mActions.push_front(std::move(owned));
        return true;
    case 2:
        if (!owned)
            return false;
        // An empty list simply receives the action, whereas mode 3 refuses one.
        mActions.insert(mActions.empty() ? mActions.end() : std::next(mActions.begin()), std::move(owned));
        return true;
    case 3:
        if (!owned || mActions.empty())
            return false;
        mActions.insert(std::prev(mActions.end()), std::move(owned));
        return true;
    case 4:
        // Happens even without a new action, so mode 4 with null empties the list and returns
        // false.
        AbortAll(true);
        Clear();
        if (!owned)
            return false;
        // During a step Clear has only set its flag. If A is running with B behind it, the list is
        // now A B X, and the later clear removes A and B and stops at X. A second push in the same
        // step moves the mark to the newer action, so X goes as well.
        mActions.push_back(std::move(owned));
        // the deferred clear at the end of the running Update keeps it
        if (mUpdating)
            mKeepFromId = mActions.back()->GetId();
        return true;
    case 5:
    {
        if (!owned)
            return false;
        bool admitted = false;
        if (!mActions.empty())
        {
            EAction* head = mActions.front().get();
            const int32_t headId = head->GetId();
            MissionOnActionFinished(head->GetClassName(), InfoOf(*head));
            // the mission may have cleared the list meanwhile
            const auto node = FindNodeById(headId);
            if (node != mActions.end())
            {
                // Must be read before DeleteNode, which resets mCurrent. A replacement for an
                // admitted head inherits the admission, and the mission is not asked about its
                // start.
                admitted = node->get() == mCurrent;
                DeleteNode(node);
            }
        }
        mActions.push_front(std::move(owned));
        if (admitted)
            mCurrent = mActions.front().get();
        return true;
    }
    default:
        return false;
    }
}

void EActionList::Finish(int32_t id)
{
    auto node = FindNodeById(id);
    if (node == mActions.end())
        return;
    (*node)->Stop(false);
    // Stop may itself have changed the list, so the old iterator cannot be relied on.
    node = FindNodeById(id);
    if (node != mActions.end())
        DeleteNode(node);
}

int32_t EActionList::Update()
{
    sListCleared = false;
    if (mActions.empty())
        return kActionDone;

    // Stays at done when the mission answers 1: the head is then finished without having run.
    int32_t result = kActionDone;
    bool run = true;
    EAction* head = mActions.front().get();
    const int32_t headId = head->GetId();
    if (head != mCurrent)
    {
        // Answer 0 runs the action, 1 skips it as if done, and 2 treats it as failed, which aborts
        // the list. Any other answer runs it but leaves it unadmitted, so the mission is asked
        // again next time.
        const int32_t answer = MissionOnActionStart(head->GetClassName(), InfoOf(*head));
        if (answer == 1)
        {
            run = false;
        }
        else if (answer == 2)
        {
            result = kActionFailed;
            run = false;
        }
        // the mission may have taken the head out while it answered
        if (FindNodeById(headId) == mActions.end())
            return result;
        if (answer == 0 || answer == 1)
            mCurrent = head;
        else if (answer == 2)
            mCurrent = nullptr;
    }
    if (sListCleared)
        return result;

    if (run)
    {
        // Covers only the action's own step. Within it Clear is postponed and DeleteNode sets the
        // running action aside; the mission calls before and after are not covered.
        mUpdating = true;
        mRunning = head;
        result = head->Update();
        // The head may have left the list during its step, but it still exists in mRunningRemoved.
        // Once marked as started, an action is stopped before RemoveHead and its siblings delete
        // it.
        head->SetStarted();
        mRunning = nullptr;
        mUpdating = false;
    }

    // The action that ran is the one acted on, even when an insert in front
    // of it made another the head. One that left the list during its own
    // step has no say over the list any more.
    const bool stillListed = FindNodeById(headId) != mActions.end();
    if (stillListed && result == kActionDone)
    {
        // An answer of 1 keeps the finished action in place. As mCurrent is reset below, the next
        // update asks for its start again and can run it once more.
        const bool keep = run && MissionOnActionFinished(head->GetClassName(), InfoOf(*head)) == 1;
        if (!keep)
            Finish(headId);
        mCurrent = nullptr;
    }
    else if (stillListed && result == kActionFailed)
    {
        // False means the mission chose to keep the actions behind the aborted one, so they must
        // not be cleared.
        if (AbortAll(true))
            Clear();
        mCurrent = nullptr;
    }
    else if (stillListed && result == kActionDoneRemoveOwner)
    {
        // The mission is told, but unlike above its answer cannot keep the action.
        MissionOnActionFinished(head->GetClassName(), InfoOf(*head));
        Finish(headId);
        mCurrent = nullptr;
    }

    if (mClearDeferred)
        Clear();
    mRunningRemoved.reset();
    sListCleared = false;
    return result;
}

// Stops started actions from front to back and passes over those that never ran. Returns true if
// the caller may clear the list. If A has started, B and C wait, and the mission answers 1 for A,
// then A is deleted, B and C stay, and the result is false. Without notify the answer counts as 0.
bool EActionList::AbortAll(bool notify)
{
    auto it = mActions.begin();
    while (it != mActions.end())
    {
        EAction* action = it->get();
        if (!action->IsStarted())
        {
            ++it;
            continue;
        }
        const int32_t id = action->GetId();
        const int32_t answer = notify ? MissionOnActionAborted(action->GetClassName(), InfoOf(*action)) : 0;
        // the mission may clear the list while it answers: nothing is left
        // to abort then
        if (FindNodeById(id) == mActions.end())
            return true;
        action->Stop(notify);
        it = FindNodeById(id);
        if (it == mActions.end())
            return true;
        if (answer == 1)
        {
            // the mission keeps what lies behind this action
            for (;;)
            {
                // Compared before DeleteNode, which may free the action.
                const bool last = mActions.front().get() == action;
                DeleteNode(mActions.begin());
                if (last)
                    break;
            }
            return false;
        }
        ++it;
    }
    return true;
}

void EActionList::Clear()
{
    if (mUpdating)
    {
        mClearDeferred = true;
        return;
    }
    if (mClearDeferred)
        ConsoleDebugPrintf("Deferred actionlist clear");
    // An identifier of -1 means nothing is to be kept. If the kept action has left the list by
    // now, everything goes.
    while (!mActions.empty() && mActions.front()->GetId() != mKeepFromId)
        DeleteNode(mActions.begin());
    // An action that was kept therefore still has to be admitted by the mission.
    mCurrent = nullptr;
    mClearDeferred = false;
    sListCleared = true;
    mKeepFromId = -1;
}

void EActionList::Remove(EAction* action)
{
    const auto node = FindNode(action);
    if (node != mActions.end())
        DeleteNode(node);
}

void EActionList::RemoveHead()
{
    if (!mActions.empty())
    {
        // A started action gets its Stop call through Finish, so it can undo what it began; one
        // that never ran is just deleted.
        if (mActions.front()->IsStarted())
            Finish(mActions.front()->GetId());
        else
            DeleteNode(mActions.begin());
    }
}

void EActionList::RemoveSecond()
{
    if (mActions.size() >= 2)
    {
        const auto node = std::next(mActions.begin());
        if ((*node)->IsStarted())
            Finish((*node)->GetId());
        else
            DeleteNode(node);
    }
}

void EActionList::RemoveLast()
{
    if (!mActions.empty())
    {
        const auto node = std::prev(mActions.end());
        if ((*node)->IsStarted())
            Finish((*node)->GetId());
        else
            DeleteNode(node);
    }
}

void EActionList::TruncateToHead()
{
    while (mActions.size() > 1)
        RemoveLast();
}

EAction* EActionList::GetSecond() const
{
    return mActions.size() >= 2 ? std::next(mActions.begin())->get() : nullptr;
}

EAction* EActionList::GetAt(int32_t index) const
{
    // An index outside 0 to count - 1 gives null; the list is walked from the front.
    if (index < 0 || index >= GetCount())
        return nullptr;
    auto it = mActions.begin();
    std::advance(it, index);
    return it->get();
}

EAction* EActionList::Find(const char* className) const
{
    for (const auto& action : mActions)
    {
        if (action->IsClass(className))
            return action.get();
    }
    return nullptr;
}

uint8_t EActionList::GetHeadTypeId() const
{
    return mActions.empty() ? 0 : mActions.front()->GetTypeId();
}

// ---------------------------------------------------------------- saved state

bool EActionList::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    archive->WriteInt(GetCount());
    for (const auto& action : mActions)
    {
        archive->WriteString(BLString(action->GetClassName()));
        if (!action->SerializeTo(archive))
            return false;
    }
    // Saved so that a loaded head already admitted does not raise the mission's start question a
    // second time.
    archive->WriteBool(IsHeadAdmitted());
    return true;
}

bool EActionList::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    int32_t count = 0;
    // Rejects a damaged count before anything is created. The minimum is 15 bytes per action, so a
    // count of 10 needs at least 150 bytes left. The product is formed in 64 bits and cannot
    // overflow. The size test is skipped when the archive reports no file size.
    if (archive->ReadInt(&count) <= 0 || count < 0 ||
        (archive->GetFileSize() > 0 && count * kMinSavedActionBytes > archive->GetBytesLeft()))
    {
        ConsolePrintf("?EActionList::SerializeFrom failed: %d actions do not fit the record", count);
        return false;
    }

    // Read in full before anything joins the list.
    std::vector<std::unique_ptr<EAction>> loaded;
    BLClassFactory* factory = BLClassFactory::GetInstance();
    for (int32_t i = 0; i < count; ++i)
    {
        BLString className;
        archive->ReadString(&className);
        NamedInstance* made = factory != nullptr ? factory->CreateByName(TextOf(className)) : nullptr;
        auto* action = dynamic_cast<EAction*>(made);
        if (action == nullptr)
        {
            // The factory may have made an object of some other class, which nobody else would
            // free.
            delete made;
            ConsolePrintf("?EActionList::SerializeFrom failed: unknown action class \"%s\"",
                          TextOf(className));
            return false;
        }
        // Handed over before its data is read, so an early return frees it together with those
        // loaded before it.
        loaded.emplace_back(action);
        if (!action->SerializeFrom(archive))
        {
            ConsolePrintf("?EActionList::SerializeFrom failed: action %s cut short", TextOf(className));
            return false;
        }
    }
    bool admitted = false;
    if (archive->ReadBool(&admitted) <= 0)
    {
        ConsolePrintf("?EActionList::SerializeFrom failed: no admission flag");
        return false;
    }

    // Reached only when the whole record was readable; until here a failure leaves the list as it
    // was. Loaded actions join behind those already present.
    for (auto& action : loaded)
        mActions.push_back(std::move(action));
    if (admitted && !mActions.empty())
        mCurrent = mActions.front().get();
    return true;
}
