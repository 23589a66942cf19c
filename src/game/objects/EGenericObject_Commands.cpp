// The generic object's command table: which player commands the object
// takes, and which of them may be given now.

#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototype.h"
#include "ge_baselib/BLConsole.h"

#include <cstring>

namespace
{

using CommandTable = EGenericObject::CommandTable;
using CommandList = EGenericObject::CommandList;

bool NamesAreIdentical(const BLString& a, const BLString& b)
{
    const char* left = a.GetText() != nullptr ? a.GetText() : "";
    const char* right = b.GetText() != nullptr ? b.GetText() : "";
    return std::strcmp(left, right) == 0;
}

bool NameIs(const EGenericObject::CommandEntry& entry, const BLString& name)
{
    return entry.mCommand != nullptr && entry.mCommand->GetName().EqualsNoCase(name);
}

// The first entry, in table order, that the test accepts; null when none.
template <typename Test>
EGenericObject::CommandEntry* FindEntry(const CommandTable& table, Test test)
{
    for (auto* group = table.First(); group != nullptr; group = table.Next(group))
    {
        for (auto* node = group->mValue.GetHead(); node != nullptr; node = node->mNext)
        {
            if (test(node->mItem))
                return &node->mItem;
        }
    }
    return nullptr;
}

// The live group of that number. The table is walked rather than searched:
// while an iteration defers removals, a flagged group would hide a live one
// of the same number from the tree's own look-up.
CommandTable::Node* FindGroup(CommandTable& table, int32_t group)
{
    for (auto* node = table.First(); node != nullptr; node = table.Next(node))
    {
        if (node->mKey == group)
            return node;
    }
    return nullptr;
}

} // namespace

void EGenericObject::AssignCommand(const BLString& name, uint8_t enabled)
{
    const ECommandManager* manager = ECommandManager::GetInstance();
    ECommand* command = manager != nullptr ? manager->Find(name) : nullptr;
    if (command == nullptr)
    {
        ConsolePrintf("?Tried to assign unknown command '%s' to object %S", name.GetText(), mName.GetText());
        return;
    }
    if (HasCommand(name))
        return;
    const CommandEntry entry{command, enabled};
    if (CommandTable::Node* group = FindGroup(mCommands, command->GetGroup()))
    {
        group->mValue.PushBack(entry);
    }
    else
    {
        // the group's key exists only with an entry in it
        CommandList list;
        list.PushBack(entry);
        if (mCommands.Insert(command->GetGroup(), list, true) == nullptr)
            BLRaiseOutOfMemory("game\\objects\\commands", 77);
    }
    mCommandsChanged = 1;
}

void EGenericObject::RemoveCommand(const BLString& name)
{
    for (auto* group = mCommands.First(); group != nullptr; group = mCommands.Next(group))
    {
        CommandList& list = group->mValue;
        for (CommandList::Node* node = list.GetHead(); node != nullptr; node = node->mNext)
        {
            if (!NameIs(node->mItem, name))
                continue;
            list.RemoveNode(node);
            // the group goes with its last entry; only flagged while
            // somebody iterates the table
            if (list.IsEmpty())
                mCommands.RemoveEntry(group);
            mCommandsChanged = 1;
            return;
        }
    }
    ConsolePrintf("?Tried to remove unassigned command '%s' from object %S", name.GetText(), mName.GetText());
}

void EGenericObject::RemoveAllCommands()
{
    mCommands.Clear();
    mCommandsChanged = 1;
}

bool EGenericObject::HasCommand(const BLString& name) const
{
    return FindEntry(mCommands, [&name](const CommandEntry& entry) { return NameIs(entry, name); }) !=
           nullptr;
}

bool EGenericObject::HasCommand(const ECommand* command) const
{
    return FindEntry(mCommands, [command](const CommandEntry& entry) { return entry.mCommand == command; }) !=
           nullptr;
}

uint8_t EGenericObject::IsCommandEnabled(const BLString& name) const
{
    const CommandEntry* entry =
        FindEntry(mCommands, [&name](const CommandEntry& candidate) { return NameIs(candidate, name); });
    return entry != nullptr ? entry->mEnabled : 0;
}

uint8_t EGenericObject::IsCommandEnabled(const ECommand* command) const
{
    const CommandEntry* entry = FindEntry(mCommands, [command](const CommandEntry& candidate)
                                          { return candidate.mCommand == command; });
    return entry != nullptr ? entry->mEnabled : 0;
}

void EGenericObject::SetCommandEnabled(const BLString& name, uint8_t enabled)
{
    CommandEntry* entry =
        FindEntry(mCommands, [&name](const CommandEntry& candidate) { return NameIs(candidate, name); });
    if (entry == nullptr || entry->mEnabled == enabled)
        return;
    entry->mEnabled = enabled;
    mCommandStatesChanged = 1;
}

void EGenericObject::DisableAllCommands()
{
    for (auto* group = mCommands.First(); group != nullptr; group = mCommands.Next(group))
    {
        for (CommandEntry& entry : group->mValue)
            entry.mEnabled = 0;
    }
    mCommandStatesChanged = 1;
}

void EGenericObject::SetCommandable(bool commandable, uint8_t reason)
{
    // the reason is taken even when the switch stays as it is
    mCommandDisableReason = commandable ? 0 : reason;
    if (mCommandable == commandable)
        return;
    mCommandable = commandable;
    for (auto* group = mCommands.First(); group != nullptr; group = mCommands.Next(group))
    {
        for (CommandEntry& entry : group->mValue)
            entry.mEnabled = commandable ? 1 : 0;
    }
    mCommandStatesChanged = 1;
}

void EGenericObject::DisableCommandsExcept(const BLString& keep)
{
    DisableCommandsExcept(keep, BLString(""), BLString(""));
}

void EGenericObject::DisableCommandsExcept(const BLString& keep, const BLString& keep2)
{
    DisableCommandsExcept(keep, keep2, BLString(""));
}

void EGenericObject::DisableCommandsExcept(const BLString& keep, const BLString& keep2, const BLString& keep3)
{
    for (auto* group = mCommands.First(); group != nullptr; group = mCommands.Next(group))
    {
        for (CommandEntry& entry : group->mValue)
        {
            const BLString& name = entry.mCommand->GetName();
            if (NamesAreIdentical(name, keep) || NamesAreIdentical(name, keep2) ||
                NamesAreIdentical(name, keep3))
                continue;
            // what is already off stays out of the list, so the restore
            // switches on exactly what this switched off
            if (entry.mEnabled != 1)
                continue;
            entry.mEnabled = 0;
            mCommandStatesChanged = 1;
            mCommandNames.push_back(name);
        }
    }
    if (const auto& refresh = GetCommandBarHooks().refreshCommandBar)
        refresh(1);
}

void EGenericObject::UpdateCommandStates(bool force)
{
    if (!force)
    {
        // The second click of a two-click order is awaited: the road block
        // placed and waiting to be picked up, the catch with the megaphone,
        // the drone sent out.
        struct TwoClickState
        {
            const char* has;
            const char* enabled;
            const char* disabled;
        };
        static constexpr TwoClickState kStates[] = {
            {"PickUseRoadblockPosition", "PickUp", "MoveTo"},
            {"GetMegaphone", "UncatchPerson", "CatchPerson"},
            {"SendDrone", "CallDrone", "SendDrone"},
        };
        for (const TwoClickState& state : kStates)
        {
            if (HasCommand(BLString(state.has)) && IsCommandEnabled(BLString(state.enabled)) != 0 &&
                IsCommandEnabled(BLString(state.disabled)) == 0)
                return;
        }
    }

    {
        // a cancelled pick deletes its preview from the scene, never an
        // entry here; the lock keeps the walk safe all the same
        CommandTable::ScopedIterationLock lock(mCommands);
        const BLString roadblock("PickUseRoadblockPosition");
        const BLString halt("PickHaltPosition");
        for (auto* group = mCommands.First(); group != nullptr; group = mCommands.Next(group))
        {
            for (const CommandEntry& entry : group->mValue)
            {
                const BLString& name = entry.mCommand->GetName();
                if (NamesAreIdentical(name, roadblock) || NamesAreIdentical(name, halt))
                    entry.mCommand->CancelPick();
            }
        }
    }

    while (!mCommandNames.empty())
    {
        const BLString name = mCommandNames.front();
        SetCommandEnabled(name, 1);
        mCommandNames.erase(mCommandNames.begin());
    }
}

bool EGenericObject::PrototypeHasAnimation(const BLString& name) const
{
    return mPrototype != nullptr && mPrototype->GetAnimations().Find(name) != nullptr;
}
