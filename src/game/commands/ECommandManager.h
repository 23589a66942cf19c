#pragma once
// The command manager: every player command by name. Each command registers
// itself while it is constructed; the manager owns the registered commands
// and deletes them when it is destroyed. A command registered under a name
// that another one already holds takes the name over; the earlier one waits
// in the replaced list and gets its name back when the later one goes.
// Names compare without regard to case. CreateCommands marks the commands
// as made; the command set itself is not built yet.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.
// Main thread only.

#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"

#include <cstdint>
#include <vector>

class ECommand;

class ECommandManager : public BLSingleton<ECommandManager>
{
public:
    ECommandManager() = default;
    virtual ~ECommandManager();

    void CreateCommands();
    bool HasCommands() const { return mCreated; }

    // The registered command of that name, or null.
    ECommand* Find(const BLString& name) const;
    // One of the four move commands "MoveTo", "FlyTo", "FlyToLanding" and
    // "DroneFlyTo" (by name, without regard to case).
    static bool IsMoveCommand(const ECommand* command);
    // "MoveTo" or "FlyTo": the ground moves that a click on open ground or
    // on the radar may carry out.
    static bool IsGroundMoveCommand(const ECommand* command);
    // Called by the command's construction and destruction.
    void Register(ECommand* command);
    void Unregister(ECommand* command);

private:
    bool mCreated = false;
    BLMapTree<BLString, ECommand*> mCommands;
    // oldest first
    std::vector<ECommand*> mReplaced;
    bool mDestroying = false;
};
