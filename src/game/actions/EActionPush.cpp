/*
 * Decides whether an action may enter an object's list, writes the record of a successful push,
 * and pushes actions known only by class name. PushByName keeps the order of the PushAction
 * template: refusals, creation, insert, set-up and last the record.
 */
#include "game/actions/EActionPush.h"

#include "ge_baselib/EArchive.h"

namespace ActionPush
{

bool MayPush(EGenericObject& object, int32_t mode, bool ignoresPhysics)
{
    if (!ignoresPhysics && object.mPhysicsDriven)
        return false;
    EActionList& list = object.GetActionList();
    if (mode == 4 || mode == 5)
    {
        const EAction* head = list.GetHead();
        if (head != nullptr && !head->IsInterruptible())
            return false;
    }
    // the list would place nothing: no action may be left that no list owns
    if (mode < 0 || mode > 5 || (mode == 3 && list.IsEmpty()))
        return false;
    return true;
}

void WriteRecord(EArchive* archive, EAction& action, int32_t mode, int32_t objectId)
{
    if (archive == nullptr)
        return;
    // the byte counts are not checked: a recording never fails a push
    archive->WriteString(BLString(kRecordTag));
    archive->WriteString(BLString(action.GetClassName()));
    archive->WriteInt(mode);
    archive->WriteInt(objectId);
    action.SerializeTo(archive);
}

void RecordIfRecorded(EGenericObject& object, EAction& action, int32_t mode)
{
    if (object.mRecordActions)
        WriteRecord(object.mRecordStream, action, mode, object.GetId());
}

EAction* PushByName(EGenericObject& object, int32_t mode, const char* className,
                    const std::function<bool(EAction& action, EGenericObject* owner)>& setUp)
{
    EActionTypeRegistry* registry = EActionTypeRegistry::GetInstance();
    if (registry == nullptr || className == nullptr)
        return nullptr;
    // Identifier 0 stands for an unknown name. MayPush is asked before CreateByName, so a refused
    // push leaves no action to delete.
    const uint8_t typeId = registry->FindByName(className);
    if (typeId == 0 || !MayPush(object, mode, IsPushedDespitePhysics(typeId)))
        return nullptr;
    EAction* action = registry->CreateByName(className);
    if (action == nullptr)
        return nullptr;
    // a refused insert has deleted the action
    if (!object.GetActionList().Insert(mode, action))
        return nullptr;
    if (!setUp(*action, &object))
    {
        object.GetActionList().Remove(action);
        return nullptr;
    }
    // The record comes after the set-up because SerializeTo has to write the values the set-up
    // gave. A failed set-up has returned above and leaves no record.
    RecordIfRecorded(object, *action, mode);
    return action;
}

} // namespace ActionPush
