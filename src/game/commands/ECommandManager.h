#pragma once
// The command manager: every player command by name. CreateCommands marks
// the commands as made; no command exists to run.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class ECommandManager : public BLSingleton<ECommandManager>
{
public:
    ECommandManager() = default;
    virtual ~ECommandManager() = default;

    void CreateCommands();
    bool HasCommands() const { return mCreated; }

private:
    bool mCreated = false;
};
