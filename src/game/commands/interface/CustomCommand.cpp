/*
 * Lets scripts configure a command of their own, list the names of the registered commands, and
 * run one by name. CustomCommand owns a bare command object and writes script values straight into
 * its fields; if that object could not be allocated, setters do nothing and getters return 0.
 * Nothing here registers the new command with the manager. CommandNameList copies the manager's
 * names once, and ExecuteCommand looks a command up there and runs it on a unit.
 */
#include "game/commands/interface/CustomCommand.h"

#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectHandle.h"
#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLWString.h"

#include <new>

// The command base class itself, with nothing added: the custom command
// sets the base's configuration fields through it.
class PlainCommand final : public ECommand
{
public:
    explicit PlainCommand(const char* name) : ECommand(name) {}

private:
    // Gives CustomCommand access to the protected base fields, but only through a PlainCommand.
    // This is why the setters go through Plain() and not through the ECommand pointer.
    friend class CustomCommand;
};

namespace
{

// The cast is unchecked. It holds because the constructor below puts nothing but a PlainCommand
// into the pointer; storing another command type there would make every setter undefined
// behaviour.
PlainCommand* Plain(const std::unique_ptr<ECommand>& command)
{
    return static_cast<PlainCommand*>(command.get());
}

} // namespace

// The first argument is ignored, and a null name becomes an empty one. A failed allocation leaves
// the pointer null instead of throwing, hence the null test in each method.
CustomCommand::CustomCommand(int32_t /*unused*/, const char* name)
    : mCommand(new (std::nothrow) PlainCommand(name != nullptr ? name : ""))
{
}

// Defaulted here, where ECommand is a complete type, as the unique pointer needs that to delete
// it.
CustomCommand::~CustomCommand() = default;

void CustomCommand::SetIcon(const char* name)
{
    if (mCommand != nullptr)
        mCommand->LoadIcons(BLWString(name != nullptr ? name : ""));
}

void CustomCommand::SetCursor(const char* name)
{
    if (mCommand != nullptr)
        mCommand->LoadCursor(BLWString(name != nullptr ? name : ""));
}

void CustomCommand::SetDisplayName(const char* name)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mGenericName = BLString(name != nullptr ? name : "");
}

// The fields follow the command's own order: option byte 1, target kinds,
// option bytes 2 and 3, kind, option byte 4, target flags, second flags,
// option bytes 5 to 7, availability, role mask, option word 1, person
// condition, required equipment, option word 2, acts on itself.

void CustomCommand::SetOptionByte1(uint8_t value)
{
    // Option bytes become flags: any value other than 0 counts as true, so 2 works like 1.
    if (mCommand != nullptr)
        Plain(mCommand)->mReservedFlag = value != 0;
}

void CustomCommand::SetTargetKinds(uint32_t kinds)
{
    // A mask with actor types as bits, replaced as a whole. ECommandAimedShot, for one, tests its
    // vehicle and object bits.
    if (mCommand != nullptr)
        Plain(mCommand)->mTargetKinds = kinds;
}

void CustomCommand::SetOptionByte2(uint8_t value)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mQuickIssue = value != 0;
}

void CustomCommand::SetOptionByte3(uint8_t value)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mAlternative = value != 0;
}

void CustomCommand::SetCommandKind(int32_t kind)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mGroup = kind;
}

void CustomCommand::SetOptionByte4(uint8_t value)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mGroupDefault = value != 0;
}

// Replaces all the flags at once; the next two methods change single bits and keep the rest.
void CustomCommand::SetTargetFlags(uint32_t flags)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mFlags = flags;
}

void CustomCommand::AddTargetFlags(uint32_t flags)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mFlags |= flags;
}

void CustomCommand::RemoveTargetFlags(uint32_t flags)
{
    // Clears only the given bits: 0x7 without 0x2 leaves 0x5, and bits that were not set stay
    // unset.
    if (mCommand != nullptr)
        Plain(mCommand)->mFlags &= ~flags;
}

uint32_t CustomCommand::GetTargetFlags() const
{
    // A 0 can mean either that no flags are set or that there is no command.
    return mCommand != nullptr ? mCommand->GetFlags() : 0;
}

// The base keeps these flags signed while scripts pass them unsigned; the cast carries the bits
// over, including the highest one.
void CustomCommand::SetFlags2(uint32_t flags)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mFlags2 = static_cast<int32_t>(flags);
}

void CustomCommand::AddFlags2(uint32_t flags)
{
    // Combined as unsigned and only then cast back, so that the sign bit is handled like any
    // other: 0x1 with 0x4 gives 0x5.
    if (mCommand != nullptr)
        Plain(mCommand)->mFlags2 = static_cast<int32_t>(static_cast<uint32_t>(mCommand->GetFlags2()) | flags);
}

void CustomCommand::RemoveFlags2(uint32_t flags)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mFlags2 =
            static_cast<int32_t>(static_cast<uint32_t>(mCommand->GetFlags2()) & ~flags);
}

uint32_t CustomCommand::GetFlags2() const
{
    return mCommand != nullptr ? static_cast<uint32_t>(mCommand->GetFlags2()) : 0;
}

void CustomCommand::SetOptionByte5(uint8_t value)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mMarkTargets = value != 0;
}

void CustomCommand::SetOptionByte6(uint8_t value)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mStaysArmed = value != 0;
}

void CustomCommand::SetOptionByte7(uint8_t value)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mReservedFlag2 = value != 0;
}

void CustomCommand::SetAvailability(int32_t mask)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mAvailability = mask;
}

// Stored in the base's mRequiredEquipment, whereas SetRequiredEquipment below fills
// mEquipmentSource. Go by the field, not the method's name, when tracing a value.
void CustomCommand::SetRoleMask(int32_t mask)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mRequiredEquipment = mask;
}

void CustomCommand::SetOptionWord1(int32_t value)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mActorKinds = value;
}

void CustomCommand::SetPersonCondition(int32_t condition)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mHoseRequirement = condition;
}

void CustomCommand::SetRequiredEquipment(uint32_t equipment)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mEquipmentSource = equipment;
}

// The same field that ECommandShoot sets to 700 or -700, so negative values are possible here too.
void CustomCommand::SetOptionWord2(int32_t value)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mClickPriority = value;
}

void CustomCommand::SetActsOnSelf(uint8_t value)
{
    if (mCommand != nullptr)
        Plain(mCommand)->mNeedsPickedTarget = value != 0;
}

// Accepts its argument and does nothing; the same goes for the stub after it.
void CustomCommandStub1(int32_t) {}

void CustomCommandStub2(int32_t) {}

// Takes a snapshot: commands registered later do not appear, and without a manager the list is
// empty.
CommandNameList::CommandNameList()
{
    const ECommandManager* manager = ECommandManager::GetInstance();
    if (manager == nullptr)
        return;
    const auto& commands = manager->GetCommands();
    mNames.reserve(static_cast<size_t>(commands.GetCount()));
    // Nodes without a command are skipped, so an index into this list need not match the position
    // in the manager.
    for (const auto* node = commands.First(); node != nullptr; node = commands.Next(node))
        if (node->mValue != nullptr)
            mNames.push_back(node->mValue->GetName());
}

const char* CommandNameList::GetName(int32_t index) const
{
    // Valid indices run from 0 to the count less one; anything else yields null, which also ends a
    // loop that counts upward.
    if (index < 0 || index >= GetCount())
        return nullptr;
    return mNames[static_cast<size_t>(index)].GetText();
}

namespace script
{

// Returns true once the command was found and called. The result says nothing about whether the
// command accepted the unit or the target.
bool ExecuteCommand(const char* name, const GameObject* unit, const ObjectHandle* target)
{
    if (unit == nullptr || !unit->IsValid())
        return false;
    // without a controller (the editor) the game type is 0
    const QOR::Game* game = QOR::Game::GetInstance();
    // Game types without authority over commands are refused before the lookup, so no command code
    // runs for them.
    if (!IsCommandAuthorityGameType(game != nullptr ? game->GetGameType() : 0))
    {
        ConsolePrintf("Game::ExecuteCommand() not allowed in multiplayer mode");
        return false;
    }
    ECommandManager* manager = ECommandManager::GetInstance();
    // A missing manager and a null name take the same path as an unknown name: a console message
    // and false.
    ECommand* command = manager != nullptr ? manager->Find(BLString(name != nullptr ? name : "")) : nullptr;
    if (command == nullptr)
    {
        ConsolePrint("?Unknown GameObject command '%s'", name != nullptr ? name : "");
        return false;
    }
    // A missing or invalid target is passed on as null, not refused; whether a target is needed is
    // left to the command.
    EActor* targetActor = target != nullptr && target->IsValid() ? target->GetActorPointer() : nullptr;
    command->Execute(unit->GetGenericObject(), targetActor, 0);
    return true;
}

} // namespace script
