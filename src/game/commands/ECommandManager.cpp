#include "game/commands/ECommandManager.h"

#include "game/commands/ECommand.h"

#include <algorithm>

ECommandManager::~ECommandManager()
{
    // the commands' destructors come back to Unregister, which then leaves
    // both containers alone
    mDestroying = true;
    for (auto* node = mCommands.First(); node != nullptr; node = mCommands.Next(node))
        delete node->mValue;
    for (ECommand* command : mReplaced)
        delete command;
    mDestroying = false;
    mReplaced.clear();
    mCommands.Clear();
}

void ECommandManager::CreateCommands()
{
    mCreated = true;
}

ECommand* ECommandManager::Find(const BLString& name) const
{
    return mCommands.FindValue(name);
}

void ECommandManager::Register(ECommand* command)
{
    if (command == nullptr)
        return;
    if (auto* node = mCommands.Find(command->GetName()))
    {
        if (node->mValue->GetId() == command->GetId())
            return;
        mReplaced.push_back(node->mValue);
        mCommands.Remove(command->GetName());
    }
    mCommands.Insert(command->GetName(), command);
}

void ECommandManager::Unregister(ECommand* command)
{
    if (command == nullptr || mDestroying)
        return;
    const BLString& name = command->GetName();
    auto* node = mCommands.Find(name);
    if (node != nullptr && node->mValue->GetId() == command->GetId())
    {
        mCommands.Remove(name);
        // the most recent command that this one took the name from gets it
        // back
        auto earlier = std::find_if(mReplaced.rbegin(), mReplaced.rend(),
                                    [&name](const ECommand* c) { return c->GetName() == name; });
        if (earlier != mReplaced.rend())
        {
            ECommand* restored = *earlier;
            mReplaced.erase(std::next(earlier).base());
            mCommands.Insert(restored->GetName(), restored);
        }
        return;
    }
    auto it = std::find(mReplaced.begin(), mReplaced.end(), command);
    if (it != mReplaced.end())
        mReplaced.erase(it);
}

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
