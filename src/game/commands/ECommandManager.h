#pragma once
// The command manager: every player command by name. Each command registers
// itself while it is constructed; the manager owns the registered commands
// and deletes them when it is destroyed. A command registered under a name
// that another one already holds takes the name over; the earlier one waits
// in the replaced list and gets its name back when the later one goes.
// Names compare without regard to case. CreateAll builds the whole command
// set once at start-up. The first commands registered under "MoveTo",
// "FlyTo", "FlyToLanding" and "DroneFlyTo" are kept as the movement
// references that the game controller and the command bar treat specially.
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

    // Builds the 111 commands of the command set in creation order; a
    // command whose allocation fails is left out.
    void CreateAll();
    bool HasCommands() const { return mCreated; }

    // The registered command of that name, or null.
    ECommand* Find(const BLString& name) const;
    // Called by the command's construction and destruction.
    void Register(ECommand* command);
    void Unregister(ECommand* command);

    // The movement references; null until a command of the name registered.
    ECommand* GetMoveTo() const { return mMoveTo; }
    ECommand* GetFlyTo() const { return mFlyTo; }
    ECommand* GetFlyToLanding() const { return mFlyToLanding; }
    ECommand* GetDroneFlyTo() const { return mDroneFlyTo; }
    // The registered commands (a walk that destroys commands is safe: their
    // removal is deferred) and the replaced ones, oldest first.
    const BLMapTree<BLString, ECommand*>& GetCommands() const { return mCommands; }
    const std::vector<ECommand*>& GetReplaced() const { return mReplaced; }
    // While the destructor runs.
    static bool IsBeingDestroyed() { return sDestroying; }

    // One of the four movement commands "MoveTo", "FlyTo", "FlyToLanding"
    // and "DroneFlyTo" (by name, without regard to case).
    static bool IsMoveCommand(const ECommand* command);
    // "MoveTo" or "FlyTo": the ground moves that a click on open ground or
    // on the radar may carry out.
    static bool IsGroundMoveCommand(const ECommand* command);

private:
    bool mCreated = false;
    BLMapTree<BLString, ECommand*> mCommands;
    // oldest first
    std::vector<ECommand*> mReplaced;
    ECommand* mMoveTo = nullptr;
    ECommand* mFlyTo = nullptr;
    ECommand* mFlyToLanding = nullptr;
    ECommand* mDroneFlyTo = nullptr;
    static bool sDestroying;
};
