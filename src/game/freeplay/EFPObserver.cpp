/*
 * Ties an incident's observer to one scene object through its id and marks that object with the
 * observer's type for as long as the observer lives. No pointer is kept: construction, destruction
 * and queries look the object up again by id, so an object that has gone is simply not found. The
 * base record written and read here comes before the values of a derived class, which calls these
 * methods first. InsertAction is the shared way to give an object a ready-initialised action.
 */
#include "game/freeplay/EFPObserver.h"

#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/world/SaveRecordIO.h"

namespace
{

EGenericObject* FindObservedObject(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGenericObject(id) : nullptr;
}

} // namespace

EFPObserver::EFPObserver(int32_t typeId, int32_t watchedId) : mTypeId(typeId), mWatchedId(watchedId)
{
    if (EGenericObject* object = FindObservedObject(mWatchedId))
        object->mIncidentRole = mTypeId;
}

EFPObserver::EFPObserver() = default;

EFPObserver::~EFPObserver()
{
    if (EGenericObject* object = FindObservedObject(mWatchedId))
        object->mIncidentRole = -1;
}

bool EFPObserver::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    archive->WriteInt(mTypeId);
    archive->WriteInt(mWatchedId);
    return true;
}

bool EFPObserver::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    saverecord::Reader in(archive);
    int32_t typeId = -1;
    int32_t watchedId = 0;
    in.Int(typeId);
    in.Int(watchedId);
    // Both values are checked as locals before they are stored, so a refused record leaves the
    // members alone. An observer whose type is still -1 takes any id in the table; one typed by
    // the loader takes only its own.
    if (!in.Ok() || typeId < 0 || typeId >= kTypeCount || (mTypeId >= 0 && typeId != mTypeId))
        return false;
    mTypeId = typeId;
    mWatchedId = watchedId;
    return true;
}

EGenericObject* EFPObserver::GetObject() const
{
    return FindObservedObject(mWatchedId);
}

bool EFPObserver::IsOutOfPlay(EPerson* person)
{
    if (person == nullptr)
        return true;
    return person->GetActionList().IsEmpty() || person->IsInVehicle() || person->GetCarrierId() != -1 ||
           person->mCarried != 0 || person->mLifeState > kPersonHealthy || person->IsHidden();
}

bool EFPObserver::IsPersonOutOfPlay() const
{
    const EScene* scene = EScene::GetInstance();
    return IsOutOfPlay(scene != nullptr ? scene->GetPerson(mWatchedId) : nullptr);
}

EAction* EFPObserver::InsertAction(EGenericObject& object, EAction* action,
                                   const std::function<bool(EAction& action, EGenericObject* owner)>& init)
{
    if (action == nullptr)
        return nullptr;
    EActionList& list = object.GetActionList();
    // a refused insert has deleted the action
    if (!list.Insert(kInsertMode, action))
        return nullptr;
    // An empty init function counts as a failed one, so the action is taken out again.
    if (!init || !init(*action, &object))
    {
        list.Remove(action);
        return nullptr;
    }
    // Recorded only now, after init has succeeded, so a withdrawn action never reaches the record.
    ActionPush::RecordIfRecorded(object, *action, kInsertMode);
    return action;
}
