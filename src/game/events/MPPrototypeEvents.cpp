/*
 * Applies a prototype change from the network to the scene object with the sent id. Execute checks
 * the path before it touches the scene, and the path travels through the archive string table.
 */
#include "game/events/MPPrototypeEvents.h"

#include "game/events/MPEventIds.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/PrototypeLookup.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"

MPChangePrototypeEvent::MPChangePrototypeEvent() : MPEvent(kMPChangePrototypeEvent) {}

MPChangePrototypeEvent::MPChangePrototypeEvent(int32_t objectId, const BLWString& file)
    : MPEvent(kMPChangePrototypeEvent), mObjectId(objectId), mFile(file)
{
}

void MPChangePrototypeEvent::Execute()
{
    // The check comes before the lookup, so a refused path leaves the object on its current
    // prototype.
    if (!protolookup::IsAcceptedPrototypePath(mFile))
    {
        // GetText can return null, which must not reach a string format, so an empty text takes
        // its place.
        ConsolePrintf("!MPChangePrototypeEvent: prototype path refused: %S",
                      mFile.GetText() != nullptr ? mFile.GetText() : u"");
        return;
    }
    EScene* scene = EScene::GetInstance();
    if (EGenericObject* object = scene != nullptr ? scene->GetGenericObject(mObjectId) : nullptr)
        object->ChangePrototype(mFile);
}

bool MPChangePrototypeEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mObjectId);
    EArchiveStringTable::Create()->WriteString(archive, mFile);
    return true;
}

bool MPChangePrototypeEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mObjectId) > 0 && EArchiveStringTable::Create()->ReadString(archive, &mFile);
}
