/*
 * Turns object ids from the network into scene objects and changes the selection with them: one
 * event removes an object through the scene, the other adds one through the game with an optional
 * hint. The ids are looked up when Execute runs, so an object the scene no longer finds is
 * skipped.
 */
#include "game/events/MPSelectionEvents.h"

#include "game/controller/Game.h"
#include "game/events/MPEventIds.h"
#include "game/scene/EScene.h"
#include "ge_baselib/EMemoryArchive.h"

MPRemoveFromSelectionEvent::MPRemoveFromSelectionEvent() : MPEvent(kMPRemoveFromSelectionEvent) {}

MPRemoveFromSelectionEvent::MPRemoveFromSelectionEvent(int32_t objectId)
    : MPEvent(kMPRemoveFromSelectionEvent), mObjectId(objectId)
{
}

void MPRemoveFromSelectionEvent::Execute()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    if (EGenericObject* object = scene->GetGenericObject(mObjectId))
        scene->RemoveFromSelection(object);
}

bool MPRemoveFromSelectionEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mObjectId);
    return true;
}

bool MPRemoveFromSelectionEvent::Read(EMemoryArchive* archive)
{
    // The field changes only after a successful read.
    int32_t id = -1;
    if (archive->ReadInt(&id) <= 0)
        return false;
    mObjectId = id;
    return true;
}

MPAddToSelectionHintEvent::MPAddToSelectionHintEvent() : MPEvent(kMPAddToSelectionHintEvent) {}

MPAddToSelectionHintEvent::MPAddToSelectionHintEvent(int32_t objectId, int32_t hintId)
    : MPEvent(kMPAddToSelectionHintEvent), mObjectId(objectId), mHintId(hintId)
{
}

void MPAddToSelectionHintEvent::Execute()
{
    EScene* scene = EScene::GetInstance();
    QOR::Game* game = QOR::Game::GetInstance();
    if (scene == nullptr || game == nullptr)
        return;
    EGenericObject* object = scene->GetGenericObject(mObjectId);
    // An id of -1 means no hint and skips the lookup.
    EGenericObject* hint = mHintId == -1 ? nullptr : scene->GetGenericObject(mHintId);
    // Null is passed on as the hint only when none was sent. With hint -1 the object is selected
    // without one; with hint 7 and no object 7 in the scene the whole event is dropped.
    if (object == nullptr || (mHintId != -1 && hint == nullptr))
        return;
    game->SelectWithHint(object, hint);
}

bool MPAddToSelectionHintEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mObjectId);
    archive->WriteInt(mHintId);
    return true;
}

bool MPAddToSelectionHintEvent::Read(EMemoryArchive* archive)
{
    int32_t id = -1;
    int32_t hint = -1;
    if (archive->ReadInt(&id) <= 0 || archive->ReadInt(&hint) <= 0)
        return false;
    // Both ids are stored together, so an object is never paired with the hint of an earlier
    // event.
    mObjectId = id;
    mHintId = hint;
    return true;
}
