// What incidents ask the freeplay controller about their objects: the
// per-incident counts (persons, vehicles and fire objects carry the running
// number of their incident as their culprit record), the fire statistics,
// sending an incident's persons away, the on-screen test and the gas cloud;
// and the scene-wide statistics refreshed every five seconds.

#include "game/actions/EActionContaminationByVehicle.h"
#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionPush.h"
#include "game/controller/GameQueries.h"
#include "game/freeplay/EFreeplay.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "platform/kit/KitCamera.h"
#include "render/CoreTime.h"
#include "render/RenderUtil.h"

#include <functional>
#include <vector>

namespace
{

// the scene's fire-object table is walked up to this many entries
constexpr int32_t kFireListLimit = 16384;
// Compared in RefreshStatistics with the time since mLastStatsTime. An incident start sets that
// time to -10, so even at core time 0 the difference is 10, not below 5, and the next refresh
// counts at once instead of waiting out the interval.
constexpr float kStatisticsInterval = 5.0f;
constexpr const char16_t* kGasCloudPrototype = u"mod:Prototypes/Objects/Particles/gas01.k7p";

// Calls fn for every actor of the kind (in identifier order).
void ForEachOfKind(int32_t type, const std::function<void(EActor*)>& fn)
{
    // Without a scene, or without a map for the kind, fn is not called at all, so the counts built
    // on this come out as 0.
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* map = scene != nullptr ? scene->GetMapOfKind(type) : nullptr;
    if (map == nullptr)
        return;
    // The step to the next node is taken from the current one after fn has returned, so fn must
    // leave that node in the map. Callers that want to change the scene collect first, as
    // RemoveEventPersons does.
    for (const EScene::ActorMap::Node* node = map->First(); node != nullptr; node = map->Next(node))
        fn(node->mValue);
}

// Walks the whole person map on each call and tests the culprit record before the rule, so the
// rule only sees persons of this incident. Unlike the fire counts, the result is taken from the
// scene at the moment of the call.
int32_t CountPersons(int32_t number, const std::function<bool(const EPerson&)>& rule)
{
    int32_t count = 0;
    ForEachOfKind(kActorPerson,
                  [&](EActor* actor)
                  {
                      const EPerson* person = EActor::AsPerson(actor);
                      if (person != nullptr && person->mCulpritId == number && rule(*person))
                          ++count;
                  });
    return count;
}

int32_t CountVehicles(int32_t number, const std::function<bool(const EVehicle&)>& rule)
{
    int32_t count = 0;
    ForEachOfKind(kActorVehicle,
                  [&](EActor* actor)
                  {
                      const EVehicle* vehicle = EActor::AsVehicle(actor);
                      if (vehicle != nullptr && vehicle->mCulpritId == number && rule(*vehicle))
                          ++count;
                  });
    return count;
}

// An object without a current action counts as interruptible, so the callers may push onto an idle
// object.
bool HeadMayBeInterrupted(const EGenericObject& object)
{
    const EAction* head = object.GetCurrentAction();
    return head == nullptr || head->IsInterruptible();
}

} // namespace

// ---- Per-incident counts ----

int32_t EFreeplay::CountEventPersons(int32_t number) const
{
    return CountPersons(number, [](const EPerson&) { return true; });
}

int32_t EFreeplay::CountInjuredEventPersons(int32_t number) const
{
    // Relies on the order of the life states: each state from kPersonInjured upwards counts.
    // Animals are not filtered out here, while CountDeadEventPersons leaves them out.
    return CountPersons(number, [](const EPerson& person) { return person.mLifeState >= kPersonInjured; });
}

int32_t EFreeplay::CountDeadEventPersons(int32_t number) const
{
    return CountPersons(number, [](const EPerson& person)
                        { return person.mLifeState == kPersonDead && !person.IsAnimal(); });
}

int32_t EFreeplay::CountContaminatedEventPersons(int32_t number) const
{
    return CountPersons(number, [](const EPerson& person) { return person.IsContaminated(); });
}

int32_t EFreeplay::CountDefectEventVehicles(int32_t number) const
{
    return CountVehicles(number, [](const EVehicle& vehicle) { return vehicle.IsDefect(); });
}

int32_t EFreeplay::CountDestroyedEventVehicles(int32_t number) const
{
    return CountVehicles(number, [](const EVehicle& vehicle) { return vehicle.mDestroyed != 0; });
}

int32_t EFreeplay::GetBurningCount(int32_t number) const
{
    // Uses find because a lookup must not create an entry. A number without recorded fire objects
    // gives 0, and the value is only as fresh as the last RefreshStatistics or the loaded save.
    const auto entry = mFireStats.find(number);
    return entry != mFireStats.end() ? entry->second.mBurning : 0;
}

bool EFreeplay::IsEventFireSaved(int32_t number) const
{
    // An incident without any fire record counts as saved, since nothing of it was seen to burn.
    const auto entry = mFireStats.find(number);
    if (entry == mFireStats.end())
        return true;
    const FireStatistics& stats = entry->second;
    if (stats.mBurning > 0)
        return false;
    // With nothing burning any more, one partly burnt object is enough. A total of 4 with 0 partly
    // burnt gives false; the same total with 1 partly burnt gives true.
    return !(stats.mTotal > 0 && stats.mPartlyBurnt == 0);
}

// ---- Services for incidents ----

bool EFreeplay::RemoveEventPersons(int32_t number)
{
    // the actions only take their owners away on their first update, but
    // the list is taken first all the same
    std::vector<EPerson*> persons;
    ForEachOfKind(kActorPerson,
                  [&](EActor* actor)
                  {
                      EPerson* person = EActor::AsPerson(actor);
                      if (person != nullptr && person->mCulpritId == number)
                          persons.push_back(person);
                  });
    // Stays true when the incident has no persons, and turns false only through the free test in
    // the loop.
    bool all = true;
    for (EPerson* person : persons)
    {
        EVehicle* vehicle = person->GetVehicle();
        // Inside a vehicle only the kind of vehicle decides; the house, hidden and carried tests
        // apply to persons on foot. Someone in a non-civil vehicle therefore stays, whatever their
        // other state.
        const bool free = vehicle != nullptr
                              ? vehicle->IsCivilVehicle()
                              : person->mHouseId == -1 && !person->IsHidden() && !person->IsCarried();
        if (!free)
        {
            // One person who has to stay does not hold up the rest: the loop goes on, and false
            // tells the caller that somebody was left. A later call collects the persons anew.
            all = false;
            continue;
        }
        if (vehicle != nullptr && vehicle->HasLinkedObjectName())
            vehicle->ClearFlags(EVehicle::kPersonEnclosedFlag);
        // a refused push takes itself out again; a recorded object gets the
        // action's record
        if (HeadMayBeInterrupted(*person))
            person->PushAction<EActionDeleteOwner>(4);
    }
    return all;
}

bool EFreeplay::IsOnScreen(const EGenericObject* object) const
{
    if (object == nullptr)
        return false;
    // A hidden object is judged by its placed position, any other by its current one.
    const kit::Vector& position = object->IsHidden() ? object->mPlacedPosition : object->GetPosition();
    const kit::RenderContext& context = kit::GetMainRenderContext();
    float x = 0.0f;
    float y = 0.0f;
    if (!context.Project2D(position, x, y))
        return false;
    int32_t width = 0;
    int32_t height = 0;
    context.GetSize(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // A margin of a fifth of the window on each side still counts as on screen. For a window of
    // 1000 by 800, x may run from -200 to 1200 and y from -160 to 960.
    return x >= -0.2f * w && x <= 1.2f * w && y >= -0.2f * h && y <= 1.2f * h;
}

void EFreeplay::SpawnGasCloud(EGenericObject* source)
{
    EScene* scene = EScene::GetInstance();
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    if (source == nullptr || scene == nullptr || prototypes == nullptr)
        return;
    EPrototype* prototype = prototypes->GetPrototype(BLWString(kGasCloudPrototype));
    if (prototype == nullptr)
        return;
    EGenericObject* gas = scene->CreateObjectFromPrototype(prototype, -1);
    if (gas == nullptr)
        return;
    // Any other result than gas means the scene did not take the object, so it is still owned here
    // and has to be deleted. Past this point it belongs to the scene and must not be deleted here.
    if (scene->AddActor(gas, false) != gas)
    {
        delete gas;
        return;
    }
    gas->SetPlacement(EGenericObject::kPlacementFree);
    const kit::Vector& at = source->GetPosition();
    // The cloud sits 50 units above the source: a source at z 30 gives 80, used both as the z of
    // the position and as the height offset.
    const float height = at.z + 50.0f;
    gas->SetPosition(kit::Vector(at.x, at.y, height));
    gas->SetHeightOffset(height);
    const float range = RenderUtil::GetInstance()->MetersToWorldUnits(mParameters.mContaminationRange);
    // The object may already be marked for removal after being placed; then, or if its current
    // action cannot be interrupted, it gets no contamination action.
    if (gas->IsPendingRemoval() || !HeadMayBeInterrupted(*gas))
        return;
    gas->PushAction<EActionContaminationByVehicle>(4, source, 1, range);
}

// ---- Scene statistics ----

void EFreeplay::ClearStatistics()
{
    // Both sets are only ever counted up during a refresh, so they must start from zero or each
    // pass would add to the one before.
    mSceneStatistics = SceneStatistics();
    mFireStats.clear();
}

void EFreeplay::CountPerson(const EPerson* person)
{
    if (person == nullptr)
        return;
    // Persons hidden inside a house skip this test and are counted below like visible ones.
    if (person->IsHidden() && person->mHouseId == -1)
    {
        // hidden on foot: not in the scene; hidden in a vehicle: counted
        // unless a person sits enclosed in it
        const EVehicle* vehicle = person->GetVehicle();
        if (vehicle == nullptr || (vehicle->GetFlags() & 1u) != 0)
            return;
    }
    SceneStatistics& stats = mSceneStatistics;
    // The first matching branch wins, so each person lands in at most one counter: a dead,
    // contaminated gangster counts only as dead. For gangsters the low byte of the equipment
    // decides: 0x140 has the low byte 64 and counts as armed, 0x13F has 63 and does not.
    if (person->mLifeState == kPersonDead)
        ++stats.mDeadPersons;
    else if (person->mLifeState > kPersonHealthy)
        ++stats.mInjuredPersons;
    else if (person->IsContaminated())
        ++stats.mContaminatedPersons;
    else if (person->IsGangster())
        ++((person->GetEquipment() & 0xFF) >= 64 ? stats.mArmedGangsters : stats.mOtherGangsters);
    else if (person->IsCivilianBehaviour2())
        ++stats.mCiviliansBehaviour2;
}

void EFreeplay::RefreshStatistics()
{
    const float now = GetCoreTime();
    if (now - mLastStatsTime < kStatisticsInterval)
        return;
    // The time is stored before the scene is looked up. Without a scene the statistics stay empty
    // and the next attempt comes one interval later.
    mLastStatsTime = now;
    ClearStatistics();

    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    const EScene::ActorMap& objects = scene->GetGenericObjects();
    for (const EScene::ActorMap::Node* node = objects.First(); node != nullptr; node = objects.Next(node))
    {
        EActor* actor = node->mValue;
        if (actor == nullptr)
            continue;
        // Applied to objects, houses and vehicles only; persons go to CountPerson, which has its
        // own rule for hidden ones.
        const bool visible = !actor->IsHidden();
        switch (actor->GetType())
        {
        case kActorObject:
            if (visible && actor->IsBurning())
                ++mSceneStatistics.mBurningObjects;
            break;
        case kActorHouse:
        case kActorOpenHouse:
            if (visible && actor->IsBurning())
                ++mSceneStatistics.mBurningHouses;
            break;
        case kActorVehicle:
            if (visible && static_cast<const EVehicle*>(actor)->mDestroyed != 0)
                ++mSceneStatistics.mDestroyedVehicles;
            break;
        case kActorPerson:
            CountPerson(EActor::AsPerson(actor));
            break;
        default:
            break;
        }
    }

    // the list is packed: it ends at its first empty slot
    const ESceneActorTable& fires = scene->GetFireList();
    const int32_t count = fires.GetCount() < kFireListLimit ? fires.GetCount() : kFireListLimit;
    for (int32_t i = 0; i < count; ++i)
    {
        EFireObject* fire = EActor::AsFireObject(fires.GetAt(i));
        if (fire == nullptr)
            break;
        // A negative number means that the fire object belongs to no incident, so it must not open
        // an entry.
        const int32_t number = fire->GetCulpritId();
        if (number < 0)
            continue;
        // The first fire object of an incident creates its entry here, which is why a missing
        // entry can be read as "no fire" by the lookups above.
        FireStatistics& stats = mFireStats[number];
        ++stats.mTotal;
        // Partly burnt means fuel strictly between 0 and 1. Three objects, one burning, one at 0.4
        // and one at 1.0, give a total of 3, burning 1 and partly burnt 1.
        if (fire->IsBurning())
            ++stats.mBurning;
        else if (fire->GetFuel() > 0.0f && fire->GetFuel() < 1.0f)
            ++stats.mPartlyBurnt;
    }
}

std::vector<EGenericObject*> EFreeplay::CollectEventTargets() const
{
    std::vector<EGenericObject*> targets;
    std::vector<EGenericObject*> first;
    std::vector<EGenericObject*> second;
    for (const auto& event : mEvents)
    {
        if (!event->IsActive() || event->GetRunningNumber() < 0)
            continue;
        // The two lists are reused for each incident and must be emptied, or targets of the
        // previous one would be taken again.
        first.clear();
        second.clear();
        event->GetTargetLists(first, second);
        for (const std::vector<EGenericObject*>* list : {&first, &second})
        {
            size_t taken = 0;
            for (EGenericObject* object : *list)
            {
                // The limit holds per list, so one incident can add up to twice kTargetsPerList.
                // Null entries do not use it up, and an object found in several lists is added
                // several times.
                if (taken == kTargetsPerList)
                    break;
                if (object == nullptr)
                    continue;
                targets.push_back(object);
                ++taken;
            }
        }
    }
    return targets;
}
