#pragma once
// CustomCommand: the owner of one player command that a caller defines at
// run time. It makes a plain command under the name (registered with the
// command manager, icons and cursor loaded by the name) and deletes it, so
// that it leaves the manager, when it goes. The setters store their value
// into one field of the command as given; Add... sets bits, Remove...
// clears them, Get... reads the word. When the command could not be made
// every operation does nothing and the getters answer 0.
//
// CommandNameList: the names of the commands registered when it was made,
// in the manager's name order. It keeps copies, so a name stays readable
// after its command is gone.
// Main thread only.

#include "ge_baselib/BLString.h"

#include <cstdint>
#include <memory>
#include <vector>

class ECommand;
class GameObject;
class ObjectHandle;

class CustomCommand
{
public:
    // The first value is not used.
    CustomCommand(int32_t unused, const char* name);
    virtual ~CustomCommand();
    CustomCommand(const CustomCommand&) = delete;
    CustomCommand& operator=(const CustomCommand&) = delete;

    ECommand* GetCommand() const { return mCommand.get(); }

    // Icons "base:/gui/Icons/Commands/btn_action-<name>.dds" and variants.
    void SetIcon(const char* name);
    // Cursor "base:/gui/Icons/Cursor/cur_<name>.dds" or "<name>.dds".
    void SetCursor(const char* name);
    // The command's second name, which starts as its name.
    void SetDisplayName(const char* name);

    void SetOptionByte1(uint8_t value);
    // Actor type bits; bit 0: no target needed.
    void SetTargetKinds(uint32_t kinds);
    void SetOptionByte2(uint8_t value);
    void SetOptionByte3(uint8_t value);
    void SetCommandKind(int32_t kind);
    void SetOptionByte4(uint8_t value);
    // Object flags the target must carry; bit 31: the unit itself only.
    void SetTargetFlags(uint32_t flags);
    void AddTargetFlags(uint32_t flags);
    void RemoveTargetFlags(uint32_t flags);
    uint32_t GetTargetFlags() const;
    void SetFlags2(uint32_t flags);
    void AddFlags2(uint32_t flags);
    void RemoveFlags2(uint32_t flags);
    uint32_t GetFlags2() const;
    void SetOptionByte5(uint8_t value);
    void SetOptionByte6(uint8_t value);
    void SetOptionByte7(uint8_t value);
    // Mission counter bits that make the command available; -1 always.
    void SetAvailability(int32_t mask);
    // -1 any role, 0 role 0 only.
    void SetRoleMask(int32_t mask);
    void SetOptionWord1(int32_t value);
    // 0 any person.
    void SetPersonCondition(int32_t condition);
    void SetRequiredEquipment(uint32_t equipment);
    void SetOptionWord2(int32_t value);
    void SetActsOnSelf(uint8_t value);

private:
    std::unique_ptr<ECommand> mCommand;
};

// Two entries that take one value and do nothing.
void CustomCommandStub1(int32_t value);
void CustomCommandStub2(int32_t value);

class CommandNameList
{
public:
    CommandNameList();

    int32_t GetCount() const { return static_cast<int32_t>(mNames.size()); }
    // Null outside 0 .. count - 1.
    const char* GetName(int32_t index) const;

private:
    std::vector<BLString> mNames;
};

namespace script
{

// The game controller's execution of a command by name on a unit: the
// command's Execute with the unit, the target's actor (null for no target,
// an empty or stale one) and 0, without the target check, the mission's
// command hooks or the network. Refused (false) for an empty or invalid
// unit; outside the game types where commands execute on this machine
// (without a controller the game type is 0) with "Game::ExecuteCommand() not
// allowed in multiplayer mode"; for an unknown name with "?Unknown
// GameObject command '<name>'".
bool ExecuteCommand(const char* name, const GameObject* unit, const ObjectHandle* target = nullptr);

} // namespace script
