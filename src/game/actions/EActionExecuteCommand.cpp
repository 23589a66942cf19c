/*
 * Runs a named command as a queued action. The two Init forms choose between a target object and a
 * position; Update finds the command by name, hands it the stored values and finishes or fails in
 * that same call, so it does not stay in the list waiting. The save record carries the values of
 * both forms, and mAtPosition tells which one applies. ExecuteCommandActions answers whether a
 * unit can take an order and inserts the target form with no target.
 */
#include "game/actions/EActionExecuteCommand.h"

#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

bool EActionExecuteCommand::Init(EGenericObject* owner, const BLString& command, EActor* target,
                                 int32_t parameter, bool checkTarget)
{
    if (!EAction::Init(owner))
        return false;
    mCommandName = command;
    mTargetId = target != nullptr ? target->GetId() : -1;
    mParameter = parameter;
    mCheckTarget = checkTarget;
    mAtPosition = false;
    return true;
}

bool EActionExecuteCommand::Init(EGenericObject* owner, const BLString& command, const kit::Vector& position)
{
    if (!EAction::Init(owner))
        return false;
    mCommandName = command;
    mPosition = kit::Vector(position.x, position.y, position.z, 1.0f);
    // The target, parameter and check flag need no values here: Update returns on the position
    // path before it reads them.
    mAtPosition = true;
    return true;
}

int32_t EActionExecuteCommand::Update()
{
    ECommandManager* commands = ECommandManager::GetInstance();
    // The name is resolved when the action runs, not in Init, so an unknown name can be queued and
    // fails only here.
    ECommand* command = commands != nullptr ? commands->Find(mCommandName) : nullptr;
    if (command == nullptr)
    {
        ConsolePrintf("?Unknown command '%s'", mCommandName.GetText());
        return kActionFailed;
    }
    if (mAtPosition)
    {
        command->ExecuteAtPosition(mOwner, mPosition.x, mPosition.y, mPosition.z);
        return kActionDone;
    }
    EScene* scene = EScene::GetInstance();
    EActor* target = scene != nullptr && mTargetId != -1 ? scene->GetActor(mTargetId) : nullptr;
    // The check sees the target as it is now, so a target that vanished while the action waited
    // reaches it as null.
    if (mCheckTarget && !command->CheckTarget(mOwner, target, mParameter))
        return kActionFailed;
    command->Execute(mOwner, target, mParameter);
    return kActionDone;
}

void EActionExecuteCommand::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFlag(0, mCheckTarget);
    info->SetInt(1, mParameter);
    info->SetObjectId(2, mTargetId);
}

bool EActionExecuteCommand::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteString(mCommandName);
    archive->WriteBool(mCheckTarget);
    archive->WriteInt(mParameter);
    archive->WriteInt(mTargetId);
    const float position[3] = {mPosition.x, mPosition.y, mPosition.z};
    archive->WriteVector(position);
    archive->WriteBool(mAtPosition);
    return true;
}

bool EActionExecuteCommand::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Values go into locals first, in the order SerializeTo wrote them, so a short record leaves
    // this class's own members as they were.
    BLString name;
    bool check = true;
    int32_t parameter = 0;
    int32_t target = -1;
    float position[3] = {0.0f, 0.0f, 0.0f};
    bool atPosition = false;
    if (!archive->ReadStringChecked(&name) || !maprecord::ReadBool(archive, check) ||
        !maprecord::ReadInt(archive, parameter) || !maprecord::ReadInt(archive, target) ||
        !maprecord::ReadVector(archive, position) || !maprecord::ReadBool(archive, atPosition))
        return false;
    mCommandName = name;
    mCheckTarget = check;
    mParameter = parameter;
    mTargetId = target;
    // The record holds only x, y and z; w goes back to 1, as the position Init sets it.
    mPosition = kit::Vector(position[0], position[1], position[2], 1.0f);
    mAtPosition = atPosition;
    return true;
}

// ---- The controller's command actions

bool ExecuteCommandActions::IsFreeForOrders(EGenericObject* unit)
{
    if (unit == nullptr || (unit->GetFlags() & kObjectFlagBlocked) != 0)
        return false;
    const EAction* head = unit->GetCurrentAction();
    return head == nullptr || head->IsInterruptible();
}

EAction* ExecuteCommandActions::InsertExecuteCommand(EGenericObject* unit, const char* command, int32_t mode)
{
    if (unit == nullptr || command == nullptr)
        return nullptr;
    auto* action = new EActionExecuteCommand();
    if (!unit->GetActionList().Insert(mode, action))
        return nullptr;
    // the controller has checked the unit; the command's own target check
    // would ask for a target that a key press has not got
    if (!action->Init(unit, BLString(command), nullptr, 0, false))
    {
        // The action is already in the unit's list, so a failed Init has to take it out again, or
        // the list would keep an action without a command.
        unit->GetActionList().Remove(action);
        return nullptr;
    }
    return action;
}
