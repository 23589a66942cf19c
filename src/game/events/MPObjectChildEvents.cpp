/*
 * Carries the on or off switch of one child model: Write packs the object id, the child id and the
 * flag, Read takes them in the same order, and Execute finds the object in the scene and passes
 * the other two on to it.
 */
#include "game/events/MPObjectChildEvents.h"

#include "game/events/MPEventIds.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "ge_baselib/EMemoryArchive.h"

// Starts from the header's defaults, with object id -1, for Read to fill.
MPChildEnabledEvent::MPChildEnabledEvent() : MPEvent(kMPChildEnabledEvent) {}

MPChildEnabledEvent::MPChildEnabledEvent(int32_t objectId, int32_t childId, bool on)
    : MPEvent(kMPChildEnabledEvent), mObjectId(objectId), mChildId(childId), mOn(on)
{
}

void MPChildEnabledEvent::Execute()
{
    EScene* scene = EScene::GetInstance();
    if (EGenericObject* object = scene != nullptr ? scene->GetGenericObject(mObjectId) : nullptr)
        object->SetChildEnabledById(mChildId, mOn);
}

bool MPChildEnabledEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mObjectId);
    archive->WriteInt(mChildId);
    archive->WriteBool(mOn);
    return true;
}

bool MPChildEnabledEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mObjectId) > 0 && archive->ReadInt(&mChildId) > 0 && archive->ReadBool(&mOn) > 0;
}
