#pragma once
// The command manager: every player command by name.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class ECommandManager : public BLSingleton<ECommandManager>
{
public:
    ECommandManager() = default;
    virtual ~ECommandManager() = default;
    ECommandManager(const ECommandManager&) = delete;
    ECommandManager& operator=(const ECommandManager&) = delete;

    void CreateCommands();
    bool HasCommands() const { return mCreated; }

private:
    bool mCreated = false;
};
