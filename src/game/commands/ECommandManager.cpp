/*
 * Keeps one current command per name in a map and parks displaced holders in a list. Register
 * moves a displaced command from the map to the list, and Unregister moves the newest match back,
 * so the destructor can walk both containers and meet each command once. The movement references
 * are separate, non-owning pointers that Unregister clears.
 */
#include "game/commands/ECommandManager.h"

#include "game/commands/ECommand.h"

#include <algorithm>

bool ECommandManager::sDestroying = false;

ECommandManager::~ECommandManager()
{
    // the commands' destructors come back to Unregister, which then leaves
    // both containers alone
    sDestroying = true;
    mCommands.LockIteration(true);
    for (auto* node = mCommands.First(); node != nullptr; node = mCommands.Next(node))
        delete node->mValue;
    mCommands.LockIteration(false);
    for (ECommand* command : mReplaced)
        delete command;
    // Both containers hold dangling pointers from here until they are cleared below, so nothing
    // may look a command up in between.
    mMoveTo = nullptr;
    mFlyTo = nullptr;
    mFlyToLanding = nullptr;
    mDroneFlyTo = nullptr;
    sDestroying = false;
    mReplaced.clear();
    mCommands.Clear();
}

ECommand* ECommandManager::Find(const BLString& name) const
{
    return mCommands.FindValue(name);
}

void ECommandManager::Register(ECommand* command)
{
    if (command == nullptr)
        return;
    const BLString& name = command->GetName();
    if (auto* node = mCommands.Find(name))
    {
        // Equal ids mean the holder registers again, which must not push it into the replaced
        // list.
        if (node->mValue->GetId() == command->GetId())
            return;
        mReplaced.push_back(node->mValue);
        mCommands.Remove(name);
    }
    // only the first match counts, and only the first command of a name
    if (name.EqualsNoCase("MoveTo"))
    {
        if (mMoveTo == nullptr)
            mMoveTo = command;
    }
    else if (name.EqualsNoCase("FlyTo"))
    {
        if (mFlyTo == nullptr)
            mFlyTo = command;
    }
    else if (name.EqualsNoCase("FlyToLanding"))
    {
        if (mFlyToLanding == nullptr)
            mFlyToLanding = command;
    }
    else if (name.EqualsNoCase("DroneFlyTo"))
    {
        if (mDroneFlyTo == nullptr)
            mDroneFlyTo = command;
    }
    if (mCommands.Find(name) == nullptr)
        mCommands.Insert(name, command);
}

void ECommandManager::Unregister(ECommand* command)
{
    if (command == nullptr)
        return;
    for (ECommand** reference : {&mMoveTo, &mFlyTo, &mFlyToLanding, &mDroneFlyTo})
    {
        // The reference stays null until another command of that name registers; giving the name
        // back below does not set it.
        if (*reference == command)
            *reference = nullptr;
    }
    if (sDestroying)
        return;
    const BLString name = command->GetName();
    auto* node = mCommands.Find(name);
    // The id tells the current holder from a replaced command of the same name. With A, B and C
    // registered in turn under one name, the map holds C and the list A, B; removing C puts B back
    // and leaves A, while removing A only shortens the list.
    if (node != nullptr && node->mValue->GetId() == command->GetId())
    {
        // the most recent command that this one took the name from gets it
        // back
        auto earlier = std::find_if(mReplaced.rbegin(), mReplaced.rend(),
                                    [&name](const ECommand* c) { return c->GetName().EqualsNoCase(name); });
        mCommands.Remove(name);
        if (earlier != mReplaced.rend())
        {
            ECommand* restored = *earlier;
            if (mCommands.Find(restored->GetName()) == nullptr)
                mCommands.Insert(restored->GetName(), restored);
            // A reverse iterator's base lies one element further on, so stepping once first makes
            // it point at the restored command itself.
            mReplaced.erase(std::next(earlier).base());
        }
        return;
    }
    auto it = std::find(mReplaced.begin(), mReplaced.end(), command);
    if (it != mReplaced.end())
        mReplaced.erase(it);
}

// Judges by name alone, so a command that took over a movement name counts even when the stored
// reference is still the earlier one.
bool ECommandManager::IsMoveCommand(const ECommand* command)
{
    if (command == nullptr)
        return false;
    const BLString& name = command->GetName();
    return IsGroundMoveCommand(command) || name.EqualsNoCase(BLString("FlyToLanding")) ||
           name.EqualsNoCase(BLString("DroneFlyTo"));
}

bool ECommandManager::IsGroundMoveCommand(const ECommand* command)
{
    if (command == nullptr)
        return false;
    const BLString& name = command->GetName();
    return name.EqualsNoCase(BLString("MoveTo")) || name.EqualsNoCase(BLString("FlyTo"));
}
