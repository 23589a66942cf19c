/*
 * Two events keep hoses in step by hose id. The adding one also names a person and a source
 * object, which Execute turns into the local scene's objects; the removing one needs the id alone,
 * so both must carry the same id for the same hose.
 */
#include "game/events/MPHoseEvents.h"

#include "game/events/MPEventIds.h"
#include "game/scene/EScene.h"
#include "ge_baselib/EMemoryArchive.h"

MPAddFirehoseEvent::MPAddFirehoseEvent() : MPEvent(kMPAddFirehoseEvent) {}

MPAddFirehoseEvent::MPAddFirehoseEvent(int32_t personId, int32_t sourceId, int32_t hoseId)
    : MPEvent(kMPAddFirehoseEvent), mPersonId(personId), mSourceId(sourceId), mHoseId(hoseId)
{
}

void MPAddFirehoseEvent::Execute()
{
    if (EScene* scene = EScene::GetInstance())
        scene->AddFirehose(scene->GetPerson(mPersonId), scene->GetGenericObject(mSourceId), mHoseId);
}

bool MPAddFirehoseEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mPersonId);
    archive->WriteInt(mSourceId);
    archive->WriteInt(mHoseId);
    return true;
}

bool MPAddFirehoseEvent::Read(EMemoryArchive* archive)
{
    // Reads in Write's order and stops at the first failure: if the source id is cut off,
    // mPersonId already holds the new value while the other two fields keep theirs.
    return archive->ReadInt(&mPersonId) > 0 && archive->ReadInt(&mSourceId) > 0 &&
           archive->ReadInt(&mHoseId) > 0;
}

MPRemoveFirehoseEvent::MPRemoveFirehoseEvent() : MPEvent(kMPRemoveFirehoseEvent) {}

MPRemoveFirehoseEvent::MPRemoveFirehoseEvent(int32_t hoseId)
    : MPEvent(kMPRemoveFirehoseEvent), mHoseId(hoseId)
{
}

void MPRemoveFirehoseEvent::Execute()
{
    if (EScene* scene = EScene::GetInstance())
        scene->RemoveFirehose(mHoseId);
}

bool MPRemoveFirehoseEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mHoseId);
    return true;
}

bool MPRemoveFirehoseEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mHoseId) > 0;
}
