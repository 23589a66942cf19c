#include "game/actions/EActionList.h"

#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "ge_baselib/BLConsole.h"

#include <iterator>

namespace
{

// Set by every Clear that runs; reset at the start and the end of every
// Update. It tells an Update that the mission's answer cleared a list.
bool g_listCleared = false;

EMission* RunningMission()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetMission() : nullptr;
}

EActionInfo InfoOf(const EAction& action)
{
    EActionInfo info;
    action.GetInfo(&info);
    return info;
}

} // namespace

EActionList::EActionList() = default;

EActionList::~EActionList()
{
    mUpdating = false;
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

void EActionList::EraseNode(Actions::iterator node)
{
    if (node->get() == mCurrent)
        mCurrent = nullptr;
    mActions.erase(node);
}

void EActionList::Insert(int32_t mode, EAction* action)
{
    std::unique_ptr<EAction> owned(action);
    switch (mode)
    {
    case 0:
        if (owned)
            mActions.push_back(std::move(owned));
        break;
    case 1:
        if (owned)
            mActions.push_front(std::move(owned));
        break;
    case 2:
        if (owned)
            mActions.insert(mActions.empty() ? mActions.end() : std::next(mActions.begin()),
                            std::move(owned));
        break;
    case 3:
        if (owned && !mActions.empty())
            mActions.insert(std::prev(mActions.end()), std::move(owned));
        break;
    case 4:
        AbortAll(true);
        Clear();
        if (owned)
        {
            mActions.push_back(std::move(owned));
            if (mUpdating)
                mKeepFromId = mActions.back()->GetId();
        }
        break;
    case 5:
    {
        bool admitted = false;
        if (EAction* head = GetHead())
        {
            if (EMission* mission = RunningMission())
                mission->OnActionFinished(head->GetClassName(), InfoOf(*head));
            admitted = mCurrent == head;
            Remove(head);
        }
        if (owned)
        {
            mActions.push_front(std::move(owned));
            if (admitted)
                mCurrent = mActions.front().get();
        }
        break;
    }
    default:
        break;
    }
}

void EActionList::Finish(Actions::iterator node)
{
    (*node)->Stop(false);
    EraseNode(node);
}

int32_t EActionList::Update()
{
    g_listCleared = false;
    if (mActions.empty())
        return kActionDone;

    EMission* mission = RunningMission();
    int32_t result = kActionDone;
    bool run = true;
    EAction* head = GetHead();
    if (head != mCurrent)
    {
        const int32_t answer =
            mission != nullptr ? mission->OnActionStart(head->GetClassName(), InfoOf(*head)) : 0;
        if (answer == 0)
        {
            mCurrent = head;
        }
        else if (answer == 1)
        {
            mCurrent = head;
            run = false;
        }
        else if (answer == 2)
        {
            mCurrent = nullptr;
            result = kActionFailed;
            run = false;
        }
    }
    if (g_listCleared)
        return result;

    if (run)
    {
        mUpdating = true;
        result = head->Update();
        head->SetStarted();
        mUpdating = false;
    }

    // the head may have changed meanwhile (an insert in front of it): the
    // action that ran is the one finished
    if (result == kActionDone)
    {
        bool keep = false;
        if (run && mission != nullptr)
            keep = mission->OnActionFinished(head->GetClassName(), InfoOf(*head)) == 1;
        const auto node = FindNode(head);
        if (keep)
        {
            if (mCurrent == head)
                mCurrent = nullptr;
        }
        else if (node != mActions.end())
        {
            Finish(node);
        }
        mCurrent = nullptr;
    }
    else if (result == kActionFailed)
    {
        if (AbortAll(true))
            Clear();
        mCurrent = nullptr;
    }
    else if (result == kActionDoneRemoveOwner)
    {
        if (mission != nullptr)
            mission->OnActionFinished(head->GetClassName(), InfoOf(*head));
        const auto node = FindNode(head);
        if (node != mActions.end())
            Finish(node);
        mCurrent = nullptr;
    }

    if (mClearDeferred)
        Clear();
    g_listCleared = false;
    return result;
}

bool EActionList::AbortAll(bool notify)
{
    EMission* mission = notify ? RunningMission() : nullptr;
    for (auto it = mActions.begin(); it != mActions.end(); ++it)
    {
        EAction* action = it->get();
        if (!action->IsStarted())
            continue;
        int32_t answer = 0;
        if (mission != nullptr)
            answer = mission->OnActionAborted(action->GetClassName(), InfoOf(*action));
        action->Stop(notify);
        if (answer == 1)
        {
            const auto end = std::next(it);
            if (mUpdating)
            {
                // the running head must outlive its own Update: the actions
                // up to this one go with the deferred clear
                mKeepFromId = end != mActions.end() ? (*end)->GetId() : -1;
                mClearDeferred = true;
            }
            else
            {
                while (mActions.begin() != end)
                    EraseNode(mActions.begin());
            }
            return false;
        }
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
    while (!mActions.empty() && mActions.front()->GetId() != mKeepFromId)
        mActions.pop_front();
    mCurrent = nullptr;
    mClearDeferred = false;
    g_listCleared = true;
    mKeepFromId = -1;
}

void EActionList::Remove(EAction* action)
{
    const auto node = FindNode(action);
    if (node != mActions.end())
        EraseNode(node);
}

void EActionList::RemoveHead()
{
    if (!mActions.empty())
    {
        if (mActions.front()->IsStarted())
            mActions.front()->Stop(false);
        EraseNode(mActions.begin());
    }
}

void EActionList::RemoveSecond()
{
    if (mActions.size() >= 2)
    {
        const auto node = std::next(mActions.begin());
        if ((*node)->IsStarted())
            (*node)->Stop(false);
        EraseNode(node);
    }
}

void EActionList::RemoveLast()
{
    if (!mActions.empty())
    {
        const auto node = std::prev(mActions.end());
        if ((*node)->IsStarted())
            (*node)->Stop(false);
        EraseNode(node);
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
