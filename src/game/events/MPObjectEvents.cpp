#include "game/events/MPObjectEvents.h"

#include "game/events/MPEventIds.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/PrototypeLookup.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"

MPCreateObjectEvent::MPCreateObjectEvent() : MPEvent(kMPCreateObjectEvent) {}

MPCreateObjectEvent::MPCreateObjectEvent(int32_t id, const BLString& prototypeFile)
    : MPEvent(kMPCreateObjectEvent), mId(id), mPrototypeFile(prototypeFile)
{
}

void MPCreateObjectEvent::Execute()
{
    EScene* scene = EScene::GetInstance();
    // an object without the server's identifier would take the next free
    // one and stand for another object from then on
    if (scene == nullptr || mId < 0)
        return;
    // only "base:" and "mod:" prototypes inside their trees; a prototype
    // this machine lacks makes nothing, and the records of its identifier
    // stop their tick's object data
    const BLWString file(mPrototypeFile.GetText() != nullptr ? mPrototypeFile.GetText() : "");
    EPrototype* prototype = protolookup::FindAcceptedPrototype(file);
    if (prototype == nullptr)
    {
        ConsolePrintf("?MPCreateObjectEvent: no prototype %s for object %d",
                      mPrototypeFile.GetText() != nullptr ? mPrototypeFile.GetText() : "", mId);
        return;
    }
    scene->CreateObject(prototype, mId);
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

void MPCreateActorEvent::Execute()
{
    EScene* scene = EScene::GetInstance();
    // the objects built from prototypes come with their prototype (2),
    // never by type alone
    if (scene == nullptr || mId < 0 || IsGenericActorType(mType))
        return;
    // a taken id keeps its actor; the new one goes
    EActor* actor = scene->CreateActor(mType, mId, 0, false);
    if (actor != nullptr && scene->AddActor(actor, mOffset) != actor)
        delete actor;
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

void MPRemoveObjectEvent::Execute()
{
    EScene* scene = EScene::GetInstance();
    if (EActor* actor = scene != nullptr ? scene->GetActor(mId) : nullptr)
        scene->RemoveActor(actor);
}

bool MPRemoveObjectEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mId);
    return true;
}

bool MPRemoveObjectEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mId) > 0;
}
