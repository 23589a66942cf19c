// The freeplay controller's observers: the list, its update cycle, the
// observers' part of the save record, and the mission hooks through which
// the observers hear what happens in the world (which observers hear what
// follows the dispatch rules below), with the controller's own rules for
// escape paths, the training's camera flight and the fire plane.

#include "game/actions/EAction.h"
#include "game/controller/GameQueries.h"
#include "game/freeplay/EFPObserverFactory.h"
#include "game/freeplay/EFreeplay.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"

#include <cstring>
#include <iterator>

namespace
{

// A null class name matches nothing, so strcmp never sees a null first argument; the comparison is
// exact, including case.
bool IsObservedActionClass(const char* className, const char* name)
{
    return className != nullptr && std::strcmp(className, name) == 0;
}

// An action without an owner gives -1, the same number that stands for "watches nothing" in an
// observer. The hearing rules therefore test mOwner before they compare, so that the two do not
// match by accident.
int32_t OwnerIdOf(const EActionInfo& info)
{
    return info.mOwner != nullptr ? info.mOwner->GetId() : -1;
}

// The house the watched person is in; -1 when the person is gone or in no
// house.
int32_t WatchedPersonHouseId(const EFPObserver& observer)
{
    // Both the scene and the person may be gone by the time an action is reported, so each step is
    // tested. Callers compare the result with a target only when it is 0 or more.
    const EScene* scene = EScene::GetInstance();
    const EPerson* person = scene != nullptr ? scene->GetPerson(observer.GetWatchedId()) : nullptr;
    return person != nullptr && person->GetHouse() != nullptr ? person->GetHouseRef() : -1;
}

// Whether the observer hears that the action finished (the rules in their
// order).
bool HearsActionFinished(const EFPObserver& observer, const char* className, const EActionInfo& info)
{
    const int32_t type = observer.GetTypeId();
    const int32_t watched = observer.GetWatchedId();
    const int32_t target = info.GetObjectId(0);
    // These types hear each finished action, whoever did it and whatever its target was.
    if (type == EFPObserver::kTypeTrain || type == EFPObserver::kTypeTumbledTree ||
        type == EFPObserver::kTypeCarAccident || type == EFPObserver::kTypeMeteorShower)
        return true;
    if (info.mOwner != nullptr && OwnerIdOf(info) == watched)
        return true;
    // Neither owner nor target is looked at here: a finished use or victim check reaches whatever
    // observer is asked about.
    if (IsObservedActionClass(className, "EActionUse") ||
        IsObservedActionClass(className, "EActionCheckVictim"))
        return true;
    // A negotiation counts for more than its direct target. With watched person 12 in house 40, a
    // target of 12 is always heard, while a target of 40 is heard by a window suicide; a hostage
    // taking compares the target with its kept building instead.
    if (IsObservedActionClass(className, "EActionNegotiate"))
    {
        if (target == watched)
            return true;
        const int32_t building = observer.GetKeptBuildingId();
        // The test for 0 or more keeps a missing building from matching a negative target id.
        if (type == EFPObserver::kTypeHostageTaking && building >= 0 && target == building)
            return true;
        if (type == EFPObserver::kTypeSuicideWindow)
        {
            const int32_t house = WatchedPersonHouseId(observer);
            if (house >= 0 && target == house)
                return true;
        }
        if (type == EFPObserver::kTypePunchFest || type == EFPObserver::kTypeDemonstration)
            return true;
    }
    if (IsObservedActionClass(className, "EActionFightPerson") && type == EFPObserver::kTypePunchFest)
        return true;
    // Equipment used on the house of the watched person matters to this type only; when the person
    // has no house the rule is passed over and the last one decides.
    if (IsObservedActionClass(className, "EActionUseEquipment") && type == EFPObserver::kTypeSuicideWindow)
    {
        const int32_t house = WatchedPersonHouseId(observer);
        if (house >= 0 && target == house)
            return true;
    }
    return IsObservedActionClass(className, "EActionUnlinkPerson") && target == watched;
}

// Whether the observer hears that the action starts.
bool HearsActionStart(const EFPObserver& observer, const char* className, const EActionInfo& info,
                      bool trainingActive)
{
    // Fewer actions are heard at their start than at their end: of the types, only the train hears
    // everything, and negotiations no longer reach an observer through a house or building.
    const int32_t watched = observer.GetWatchedId();
    if (observer.GetTypeId() == EFPObserver::kTypeTrain)
        return true;
    if (info.mOwner != nullptr && OwnerIdOf(info) == watched)
        return true;
    if (IsObservedActionClass(className, "EActionUse"))
        return true;
    // The answer is final here: by this point the owner has been ruled out, so only an action
    // aimed at the watched object is heard.
    if (IsObservedActionClass(className, "EActionNegotiate") ||
        IsObservedActionClass(className, "EActionArrest"))
        return info.GetObjectId(0) == watched;
    // While the training is active the start of any move is heard, also one of a person nobody
    // watches.
    return IsObservedActionClass(className, "EActionMove") && trainingActive;
}

EGenericObject* FlattenPartner(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGenericObject(id) : nullptr;
}

} // namespace

// ---- The list ----

void EFreeplay::AddObserver(std::unique_ptr<EFPObserver> observer)
{
    // A null observer is dropped silently. Appending is allowed during a walk, because it leaves
    // the list positions the running loop holds intact.
    if (observer != nullptr)
        mObservers.push_back(std::move(observer));
}

// Slots emptied during a walk are still in the list, hence the null test. Asking for -1 finds an
// observer that watches nothing.
bool EFreeplay::IsObserved(int32_t objectId) const
{
    for (const auto& observer : mObservers)
    {
        if (observer != nullptr && observer->GetWatchedId() == objectId)
            return true;
    }
    return false;
}

bool EFreeplay::HasObserverOfType(int32_t typeId) const
{
    for (const auto& observer : mObservers)
    {
        if (observer != nullptr && observer->GetTypeId() == typeId)
            return true;
    }
    return false;
}

// Takes out the first observer of the type and returns it, or null. The caller does not own the
// result: mRemovedObservers keeps it alive, because the observer may be in the middle of its own
// Update. With two of the same type, a second call is needed for the other.
EFPObserver* EFreeplay::RemoveObserverByType(int32_t typeId)
{
    for (auto& slot : mObservers)
    {
        if (slot == nullptr || slot->GetTypeId() != typeId)
            continue;
        // the slot empties now and leaves the list once no walk runs
        mRemovedObservers.push_back(std::move(slot));
        // Outside a walk this erases the very slot the loop stands on, so the function must return
        // right after it and read the result from mRemovedObservers.
        DropEmptyObserverSlots();
        return mRemovedObservers.back().get();
    }
    return nullptr;
}

// A snapshot of bare pointers without the empty slots. The list keeps ownership, so the pointers
// hold only as long as their observers do.
std::vector<EFPObserver*> EFreeplay::GetObservers() const
{
    std::vector<EFPObserver*> out;
    for (const auto& observer : mObservers)
    {
        if (observer != nullptr)
            out.push_back(observer.get());
    }
    return out;
}

// Walks can nest, and only the outermost may shorten the list. If an Update sets off a trigger,
// the count goes from 1 to 2 and back to 1, and the slots stay until the update cycle itself
// brings it to 0.
void EFreeplay::DropEmptyObserverSlots()
{
    if (mObserverWalks == 0)
        mObservers.remove(nullptr);
}

// Must run outside a walk, as it frees the slots a loop would stand on. It also ends the life of
// the observers handed out by RemoveObserverByType.
void EFreeplay::DeleteObservers()
{
    // each destructor gives its object's mark back
    mObservers.clear();
    mRemovedObservers.clear();
}

// Runs each observer once; an Update that returns 1 means the observer is done and is destroyed.
void EFreeplay::UpdateObservers()
{
    ++mObserverWalks;
    for (auto it = mObservers.begin(); it != mObservers.end();)
    {
        // the next one is taken first: an observer appended behind the last
        // waits for the next cycle
        const auto next = std::next(it);
        // The bare pointer is kept because Update may empty this slot; comparing the slot with it
        // afterwards tells whether the observer was taken out meanwhile.
        EFPObserver* observer = it->get();
        if (observer != nullptr && observer->Update() == 1)
        {
            if (it->get() == observer)
            {
                // Only the observer goes; the empty slot remains until the walk count is back at
                // 0.
                it->reset();
            }
            else
            {
                // taken out while it ran, and done all the same
                for (auto removed = mRemovedObservers.begin(); removed != mRemovedObservers.end(); ++removed)
                {
                    if (removed->get() == observer)
                    {
                        // The erase destroys the observer and makes the loop's iterator invalid,
                        // so the search ends at once.
                        mRemovedObservers.erase(removed);
                        break;
                    }
                }
            }
        }
        it = next;
    }
    --mObserverWalks;
    DropEmptyObserverSlots();
}

// Walks the observers in list order until fn returns false. Unlike the update cycle, it steps on
// after the call, so an observer appended by fn is still visited in the same walk.
template <typename Fn>
void EFreeplay::ForEachObserver(Fn fn)
{
    // Raised before the first call, so that a removal made inside fn only empties a slot and the
    // iterator stays usable.
    ++mObserverWalks;
    for (auto it = mObservers.begin(); it != mObservers.end(); ++it)
    {
        EFPObserver* observer = it->get();
        // an observer that watches nothing at all takes part in no walk
        if (observer == nullptr || observer->GetWatchedId() == -1)
            continue;
        if (!fn(*observer))
            break;
    }
    --mObserverWalks;
    DropEmptyObserverSlots();
}

// ---- The save record ----

bool EFreeplay::SerializeObserversTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // The count comes from the snapshot, so it agrees with the entries that follow even when the
    // list has empty slots.
    const std::vector<EFPObserver*> observers = GetObservers();
    archive->WriteInt(static_cast<int32_t>(observers.size()));
    for (EFPObserver* observer : observers)
    {
        // The type id stands in front of the observer's own data because loading needs it to
        // create the right object first.
        archive->WriteInt(observer->GetTypeId());
        if (!observer->SerializeTo(archive))
            return false;
    }
    return true;
}

bool EFreeplay::SerializeObserversFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    const char* const where = "EFreeplay::SerializeFrom";
    saverecord::Reader in(archive);
    int32_t count = 0;
    // every entry holds its type id at least
    in.IntCountOf(count, 4);
    if (!in.Ok())
    {
        ConsolePrintf("?%s: damaged observer list", where);
        return false;
    }
    // Observers are gathered here and join the list only when all were read, so a damaged record
    // leaves the list as it was.
    std::vector<std::unique_ptr<EFPObserver>> loaded;
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i)
    {
        int32_t typeId = -1;
        in.Int(typeId);
        if (!in.Ok())
        {
            ConsolePrintf("?%s: damaged observer list", where);
            ok = false;
            break;
        }
        std::unique_ptr<EFPObserver> observer = EFPObserverFactory::Create(typeId);
        if (observer == nullptr)
        {
            ConsolePrintf("?%s: unknown observer type found", where);
            ok = false;
            break;
        }
        // Stored before it is read, so that an observer whose own data fails is also among those
        // told to forget their object.
        loaded.push_back(std::move(observer));
        if (!loaded.back()->SerializeFrom(archive))
            ok = false;
    }
    if (!ok)
    {
        // the marks belong to the objects' saved state: leave them
        for (auto& observer : loaded)
            observer->ForgetObject();
        return false;
    }
    // The loaded observers go behind those already in the list; nothing is cleared here.
    for (auto& observer : loaded)
        mObservers.push_back(std::move(observer));
    return true;
}

// ---- Mission hooks ----

void EFreeplay::OnTrigger(const BLWString& triggerName, EGenericObject* object)
{
    EMission::OnTrigger(triggerName, object);
    // The narrow copy has to live through the walk, since observers receive a pointer into its
    // text.
    const BLString name = triggerName.ToNarrow();
    const int32_t objectId = object != nullptr ? object->GetId() : -1;
    ForEachObserver(
        [&](EFPObserver& observer)
        {
            // The train hears triggers of other objects and those without an object; the rest hear
            // only those of the object they watch. No answer is taken, so the walk goes on to the
            // end.
            if (observer.GetTypeId() == EFPObserver::kTypeTrain ||
                (object != nullptr && observer.GetWatchedId() == objectId))
                observer.OnTrigger(name.GetText() != nullptr ? name.GetText() : "", object);
            return true;
        });
    OnGateTrigger(triggerName, object);
}

void EFreeplay::OnCollision(EGenericObject* a, EGenericObject* b, const kit::Vector& point,
                            const kit::Vector& normal, float force)
{
    EMission::OnCollision(a, b, point, normal, force);
    ForEachObserver(
        [&](EFPObserver& observer)
        {
            observer.OnPhysicsContact(a, b, point, normal, force);
            return true;
        });
}

int32_t EFreeplay::GetPathMode(EGenericObject* mover, EActor* met, int32_t step)
{
    // The mission's own answer goes first, and observers are asked only when it is 0. The first
    // nonzero answer ends the walk: after 0, 0 and 2 the result is 2 and no later observer is
    // asked.
    int32_t answer = EMission::GetPathMode(mover, met, step);
    if (answer != 0)
        return answer;
    ForEachObserver(
        [&](EFPObserver& observer)
        {
            answer = observer.OnMoveBlocked(mover, met, step);
            return answer == 0;
        });
    return answer;
}

int32_t EFreeplay::OnPathEndReached(EActor* path, EGenericObject* object)
{
    if (object == nullptr)
        return 0;
    // a person of an incident escaped: the incident is lost
    EPerson* person = EActor::AsPerson(object);
    // "escapepath" has ten letters, so a name such as "escapepath_03" matches by its beginning.
    if (path != nullptr && person != nullptr && path->GetName().Left(10) == u"escapepath")
    {
        if (EFreeplayEvent* event = FindEventByNumber(person->mCulpritId))
            event->Finish(false, true);
    }
    const int32_t objectId = object->GetId();
    int32_t answer = 0;
    // Runs also after an escape has finished the event; only observers of the object that arrived
    // are asked, up to the first nonzero answer.
    ForEachObserver(
        [&](EFPObserver& observer)
        {
            if (observer.GetWatchedId() != objectId)
                return true;
            answer = observer.OnPathEnd(path, object);
            return answer == 0;
        });
    return answer;
}

bool EFreeplay::OnCameraPathFinished()
{
    // The mission's answer is returned unchanged; ending the training's cutscene is a side effect
    // that a client game leaves out.
    const bool answer = EMission::OnCameraPathFinished();
    if (!InClientGame() && mTrainingEvent != nullptr && mTrainingEvent->IsActive())
        mTrainingEvent->EndCutscene();
    return answer;
}

int32_t EFreeplay::OnActionStart(const char* className, const EActionInfo& info)
{
    // 0 lets the walk go on, and the first other answer is returned without asking the rest. An
    // observer that does not hear the action counts as 0.
    int32_t answer = 0;
    ForEachObserver(
        [&](EFPObserver& observer)
        {
            if (!HearsActionStart(observer, className, info, mTrainingActive))
                return true;
            answer = observer.OnActionStart(className, info);
            return answer == 0;
        });
    return answer;
}

int32_t EFreeplay::OnActionFinished(const char* className, const EActionInfo& info)
{
    int32_t answer = 0;
    ForEachObserver(
        [&](EFPObserver& observer)
        {
            if (!HearsActionFinished(observer, className, info))
                return true;
            answer = observer.OnActionFinished(className, info);
            return answer == 0;
        });
    return answer;
}

int32_t EFreeplay::OnActionAborted(const char* className, const EActionInfo& info)
{
    // An abort is heard only through its owner, so without one there is nobody to ask. The train
    // has no special right here.
    if (info.mOwner == nullptr)
        return 0;
    const int32_t ownerId = OwnerIdOf(info);
    int32_t answer = 0;
    ForEachObserver(
        [&](EFPObserver& observer)
        {
            if (observer.GetWatchedId() != ownerId)
                return true;
            answer = observer.OnActionAborted(className, info);
            return answer == 0;
        });
    return answer;
}

void EFreeplay::OnCommandAfter(const BLString& command, EGenericObject* unit, EGenericObject* target)
{
    EMission::OnCommandAfter(command, unit, target);
    // a second call while the plane is away does not start its time again
    if (command == "PickSendFirePlanePosition" && mFirePlaneAvailable)
        SetFirePlaneUsed();
}

bool EFreeplay::CanIssueCommand(const BLString& command, EGenericObject* unit, EGenericObject* target)
{
    bool allowed = EMission::CanIssueCommand(command, unit, target);
    if (!allowed)
        return false;
    // Everyone asked has to agree: the first refusal ends the walk and is the answer. Without
    // observers the mission's permission stands.
    ForEachObserver(
        [&](EFPObserver& observer)
        {
            allowed =
                observer.CanIssueCommand(command.GetText() != nullptr ? command.GetText() : "", unit, target);
            return allowed;
        });
    return allowed;
}

bool EFreeplay::CanShootAt(EPerson* shooter, EGenericObject* target, const kit::Vector& position)
{
    bool allowed = EMission::CanShootAt(shooter, target, position);
    if (!allowed)
        return false;
    // a shot that hit nothing has neither object nor point
    const kit::Vector* point = target != nullptr ? &position : nullptr;
    // Asked of observers whatever they watch, so one can forbid a shot at an object that is not
    // its own.
    ForEachObserver(
        [&](EFPObserver& observer)
        {
            allowed = observer.CanShotHit(shooter, target, point);
            return allowed;
        });
    return allowed;
}

void EFreeplay::OnPlanate(int32_t objectId, int32_t vehicleId)
{
    EMission::OnPlanate(objectId, vehicleId);
    // The ids are resolved after the mission's own handling, and either may come out null;
    // observers get the pointers as they are.
    EGenericObject* object = FlattenPartner(objectId);
    EGenericObject* vehicle = FlattenPartner(vehicleId);
    ForEachObserver(
        [&](EFPObserver& observer)
        {
            observer.OnObjectFlattened(object, vehicle);
            return true;
        });
}

bool EFreeplay::CanPlanate(int32_t objectId, int32_t vehicleId)
{
    bool allowed = EMission::CanPlanate(objectId, vehicleId);
    if (!allowed)
        return false;
    EGenericObject* object = FlattenPartner(objectId);
    EGenericObject* vehicle = FlattenPartner(vehicleId);
    // The same rule as for commands: the mission's refusal is final, and after its consent a
    // single observer can still forbid it.
    ForEachObserver(
        [&](EFPObserver& observer)
        {
            allowed = observer.CanFlattenObject(object, vehicle);
            return allowed;
        });
    return allowed;
}

void EFreeplay::OnMineDisarmed(EPerson* person, EGenericObject* object)
{
    // A disarmed mine reaches the observers as a finished use, without a filter on the person or
    // the object.
    ForEachObserver(
        [&](EFPObserver& observer)
        {
            observer.OnUseFinished(person, object);
            return true;
        });
}
