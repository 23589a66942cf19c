/*
 * Applies a client's selection and its commands on the receiving side. The selection event
 * replaces what the sender's slot has selected, and a command event then runs for that sender, so
 * a selection has to arrive before the command that relies on it. Objects and targets travel as
 * ids and are looked up again in the scene on execution, because they may be gone by then.
 */
#include "game/events/MPCommandEvents.h"

#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "ge_baselib/EMemoryArchive.h"

void MPSelectionChangedEvent::Execute()
{
    EScene* scene = EScene::GetInstance();
    const int32_t sender = GetSender();
    // The sender indexes a player slot, so -1, the value before the receive loop sets it, is
    // turned away here too.
    if (scene == nullptr || sender < 0 || sender >= EScene::kPlayerSlots)
        return;
    scene->ClearSelectionOf(sender, false);
    for (int32_t id : mObjects)
    {
        if (EGenericObject* object = scene->GetGenericObject(id))
            scene->AddToSelectionOf(sender, object, false);
    }
}

bool MPSelectionChangedEvent::Write(EMemoryArchive* archive)
{
    if (archive->WriteInt(static_cast<int32_t>(mObjects.size())) <= 0)
        return false;
    for (int32_t id : mObjects)
    {
        if (archive->WriteInt(id) <= 0)
            return false;
    }
    return true;
}

bool MPSelectionChangedEvent::Read(EMemoryArchive* archive)
{
    int32_t count = 0;
    // each identifier takes 32 bits of the stream: a larger count is damage
    if (archive->ReadInt(&count) <= 0)
        return false;
    // The limit is tested before the loop so that a damaged count cannot make the vector grow
    // without bound. With GetSize() at 320 a count of 10 passes and 11 is refused. The count
    // itself was read without error, so the archive has to be told of the failure.
    if (count < 0 || count > archive->GetSize() / 32)
    {
        archive->MarkReadFailed();
        return false;
    }
    std::vector<int32_t> objects;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t id = 0;
        if (archive->ReadInt(&id) <= 0)
            return false;
        objects.push_back(id);
    }
    mObjects = std::move(objects);
    return true;
}

MPCommandEvent::MPCommandEvent(const BLString& command, EGenericObject* target, const kit::Vector& position,
                               int32_t childId)
    : MPClientEvent(kMPCommandEvent), mCommand(command), mPosition(position), mChildId(childId)
{
    if (target != nullptr)
    {
        mTargetId = target->GetId();
        // A click at (103, 0, 48) on a target centred at (100, 0, 50) is stored as the offset (3,
        // 0, -2). Without a target the position stays absolute and mTargetId stays -1.
        mPosition = position - target->GetCenter();
    }
}

void MPCommandEvent::Execute()
{
    const ECommandManager* commands = ECommandManager::GetInstance();
    QOR::Game* game = QOR::Game::GetInstance();
    ECommand* command = commands != nullptr ? commands->Find(mCommand) : nullptr;
    if (command == nullptr || game == nullptr)
        return;
    EGenericObject* target = nullptr;
    kit::Vector position = mPosition;
    if (mTargetId >= 0)
    {
        EScene* scene = EScene::GetInstance();
        target = scene != nullptr ? scene->GetGenericObject(mTargetId) : nullptr;
        // Without its target the stored position is a bare offset, not a place in the world, so
        // the command cannot run.
        if (target == nullptr)
            return;
        // The offset follows a target that moved: (3, 0, -2) with the centre now at (110, 0, 50)
        // gives (113, 0, 48).
        position = position + target->GetCenter();
    }
    game->BeginRemoteCommand(position, GetSender());
    // a refused sender slot starts no remote command: nothing runs for it
    if (game->IsRemoteCommandActive())
        game->IssueCommand(command, target, mChildId, true, false);
    // Called on the refused path as well, so that every Begin here has its End; a return added
    // between the two would break the pair.
    game->EndRemoteCommand();
}

bool MPCommandEvent::Write(EMemoryArchive* archive)
{
    const float xyz[3] = {mPosition.x, mPosition.y, mPosition.z};
    return archive->WriteString(mCommand) > 0 && archive->WriteInt(mTargetId) > 0 &&
           archive->WriteVector(xyz) > 0 && archive->WriteInt(mChildId) > 0;
}

bool MPCommandEvent::Read(EMemoryArchive* archive)
{
    BLString command;
    int32_t targetId = -1;
    float xyz[3] = {};
    int32_t childId = 0;
    if (archive->ReadString(&command) <= 0 || archive->ReadInt(&targetId) <= 0 ||
        archive->ReadVector(xyz) <= 0 || archive->ReadInt(&childId) <= 0)
        return false;
    mCommand = command;
    mTargetId = targetId;
    mPosition = kit::Vector(xyz[0], xyz[1], xyz[2]);
    mChildId = childId;
    return true;
}
