#pragma once
// EActionExecuteCommand: runs a player command on behalf of its owner when
// it reaches the head of the owner's list, on a target object or at a
// position, and ends. Scripts and missions queue it to sequence orders; the
// controller's "SendHome" key queues it for "GoHome" through the installed
// command actions (ExecuteCommandActions below).
//
// - An unknown command name writes "?Unknown command '%s'" to the console
//   and fails.
// - At a position: ExecuteAtPosition, done.
// - On a target: the command's target check (unless switched off) must
//   pass, else the action fails; then Execute, done.
// - The command runs directly: no mission permission is asked and no
//   network command event is sent.
// - The target is held by its scene identifier and looked up when the
//   command runs; a target that has gone meanwhile is handed over as none.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/controller/CommandActions.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EActor;
class EArchive;
struct EActionInfo;

class EActionExecuteCommand : public EAction
{
    VX_ACTION_CLASS("EActionExecuteCommand")

public:
    using EAction::Init;
    // On a target (null: none) with the parameter handed to the command;
    // the check flag asks the command's target check first.
    bool Init(EGenericObject* owner, const BLString& command, EActor* target, int32_t parameter,
              bool checkTarget);
    // At a position.
    bool Init(EGenericObject* owner, const BLString& command, const kit::Vector& position);

    int32_t Update() override;
    // Word 0 the check flag, word 1 the parameter, word 2 the target's
    // identifier (-1 for none).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the command name, the check flag, the
    // parameter, the target's identifier (-1 none), the position (a vector)
    // and the position flag.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    const BLString& GetCommandName() const { return mCommandName; }
    bool ChecksTarget() const { return mCheckTarget; }
    int32_t GetTargetId() const { return mTargetId; }
    int32_t GetParameter() const { return mParameter; }
    const kit::Vector& GetPosition() const { return mPosition; }
    bool IsAtPosition() const { return mAtPosition; }

private:
    BLString mCommandName;
    bool mCheckTarget = true;
    int32_t mTargetId = -1;
    int32_t mParameter = 0;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    bool mAtPosition = false;
};

// Pushed with the command name and either the target, the parameter and
// the check flag, or the position.
template <>
struct EActionPushTraits<EActionExecuteCommand> : EActionPushDefaults<EActionExecuteCommand>
{
};

// What the game controller's orders ask of the action lists: a unit is free
// for an order while it is not blocked from orders and its head action, if
// any, can be interrupted; a named command of a unit runs through an
// EActionExecuteCommand on no target, the target check left to the caller
// (the controller checks the unit itself). Installed at start-up.
class ExecuteCommandActions final : public ICommandActions
{
public:
    bool IsFreeForOrders(EGenericObject* unit) override;
    EAction* InsertExecuteCommand(EGenericObject* unit, const char* command, int32_t mode) override;
};
