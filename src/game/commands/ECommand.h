#pragma once
// ECommand: one player command ("MoveTo", "Extinguish", ...), made once per
// name for the whole run and not bound to a unit. Its constructor registers
// it with the command manager, which owns it from then on and deletes it
// at exit. So far a command carries its name and the group under which a
// unit's command table files it.
// Main thread only.

#include "ge_baselib/BLString.h"

#include <cstdint>

class ECommand
{
public:
    // Registers the command under its name; a derived constructor then sets
    // its own members (its group among them).
    explicit ECommand(const char* name);
    // Leaves the manager when the command is registered.
    virtual ~ECommand();
    ECommand(const ECommand&) = delete;
    ECommand& operator=(const ECommand&) = delete;

    // The name, compared without regard to case.
    const BLString& GetName() const { return mName; }
    // 0 by default; 100 for the equipment-fetching commands.
    int32_t GetGroup() const { return mGroup; }
    // The serial number of the registration, from 1; the manager tells
    // commands apart by it.
    int32_t GetId() const { return mId; }
    bool IsRegistered() const { return mRegistered; }

    // The pick commands drop the preview object they placed in the scene
    // and forget it; other commands hold none.
    virtual void CancelPick() {}

protected:
    int32_t mId = 0;
    bool mRegistered = false;
    int32_t mGroup = 0;
    BLString mName;

private:
    void Init();
};
