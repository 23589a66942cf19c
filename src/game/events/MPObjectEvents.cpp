#include "game/events/MPObjectEvents.h"

#include "game/events/MPEventIds.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"

MPCreateObjectEvent::MPCreateObjectEvent() : MPEvent(kMPCreateObjectEvent) {}

MPCreateObjectEvent::MPCreateObjectEvent(int32_t id, const BLString& prototypeFile)
    : MPEvent(kMPCreateObjectEvent), mId(id), mPrototypeFile(prototypeFile)
{
}

bool MPCreateObjectEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mId);
    EArchiveStringTable::Create()->WriteString(archive, mPrototypeFile);
    return true;
}

bool MPCreateObjectEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mId) > 0 && EArchiveStringTable::Create()->ReadString(archive, &mPrototypeFile);
}

MPCreateActorEvent::MPCreateActorEvent() : MPEvent(kMPCreateActorEvent) {}

MPCreateActorEvent::MPCreateActorEvent(int32_t type, int32_t id, bool offset)
    : MPEvent(kMPCreateActorEvent), mType(type), mId(id), mOffset(offset)
{
}

bool MPCreateActorEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mType);
    archive->WriteInt(mId);
    archive->WriteBool(mOffset);
    return true;
}

bool MPCreateActorEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mType) > 0 && archive->ReadInt(&mId) > 0 && archive->ReadBool(&mOffset) > 0;
}

MPRemoveObjectEvent::MPRemoveObjectEvent() : MPEvent(kMPRemoveObjectEvent) {}

MPRemoveObjectEvent::MPRemoveObjectEvent(int32_t id) : MPEvent(kMPRemoveObjectEvent), mId(id) {}

bool MPRemoveObjectEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mId);
    return true;
}

bool MPRemoveObjectEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mId) > 0;
}
