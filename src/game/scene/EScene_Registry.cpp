// The scene's actor registry: identifiers, the kind maps, the fixed tables,
// registration and removal, network shadow copies, factories and look-ups.

#include "game/controller/Game.h"
#include "game/events/MPObjectEvents.h"
#include "game/map/ELiquid.h"
#include "game/map/EPath.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/EStartEntryPoint.h"
#include "game/map/EStoppingPoint.h"
#include "game/map/EStreet.h"
#include "game/map/ESunLight.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/CurrentSceneGrid.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/EVoiceGrid.h"
#include "game/scene/EditorHooks.h"
#include "game/scene/SceneTerrain.h"
#include "game/sound/EAmbientSoundManager.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EAmbientPolygon.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/EDecal.h"
#include "game/world/EDetailPolygon.h"
#include "game/world/EFireObject.h"
#include "game/world/EForceField.h"
#include "game/world/EForceVolume.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitResources.h"

#include <algorithm>
#include <climits>
#include <new>

namespace
{

// Takes the actor out of the map only when the map holds this very actor
// under its identifier.
void RemoveFromMap(EScene::ActorMap& map, const EActor* actor)
{
    // Another actor may sit under the same identifier, so the pointer is compared as well; without
    // that test, removing one actor could unregister the other.
    const EScene::ActorMap::Node* node = map.Find(actor->GetId());
    if (node != nullptr && node->mValue == actor)
        map.Remove(actor->GetId());
}

// Walks the map and returns the first actor whose name matches, ignoring case; null for no match
// or a null name. The static_cast is not checked, so T has to be the class of the map's kind.
template <typename T>
T* FindByName(const EScene::ActorMap& map, const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (EScene::ActorMap::Node* node = map.First(); node != nullptr; node = map.Next(node))
    {
        if (node->mValue->GetNameA().EqualsNoCase(name))
            return static_cast<T*>(node->mValue);
    }
    return nullptr;
}

template <typename T>
T* FindById(const EScene::ActorMap& map, int32_t id)
{
    return static_cast<T*>(map.FindValue(id));
}

} // namespace

ESceneActorTable::ESceneActorTable(const char* name) : mName(name) {}

// Appends and returns the actor's index, or -1 when the table is full. The full table is reported
// once; the report is armed again by Remove or Clear.
int32_t ESceneActorTable::Append(EActor* actor)
{
    if (mCount >= kCapacity)
    {
        if (!mFullReported)
            ConsolePrintf("?Scene %s is full (%d entries)", mName, kCapacity);
        mFullReported = true;
        return -1;
    }
    mEntries[static_cast<size_t>(mCount)] = actor;
    return mCount++;
}

void ESceneActorTable::Remove(const EActor* actor)
{
    for (int32_t i = 0; i < mCount; ++i)
    {
        if (mEntries[static_cast<size_t>(i)] != actor)
            continue;
        // The last entry moves into the gap, so the table stays dense but loses its order, and an
        // index from Append may go stale: removing B from A, B, C, D leaves A, D, C. When the last
        // entry itself goes, it is copied onto itself and then set to null. Only the first match
        // is removed.
        --mCount;
        mEntries[static_cast<size_t>(i)] = mEntries[static_cast<size_t>(mCount)];
        mEntries[static_cast<size_t>(mCount)] = nullptr;
        mFullReported = false;
        return;
    }
}

bool ESceneActorTable::Contains(const EActor* actor) const
{
    for (int32_t i = 0; i < mCount; ++i)
        if (mEntries[static_cast<size_t>(i)] == actor)
            return true;
    return false;
}

void ESceneActorTable::Clear()
{
    for (int32_t i = 0; i < mCount; ++i)
        mEntries[static_cast<size_t>(i)] = nullptr;
    mCount = 0;
    mFullReported = false;
}

EScene::~EScene()
{
    // Destroy clears the instance pointer before it deletes the scene: the
    // actors that go now find no scene through it. An object would then
    // delete the fire objects on its list itself, behind the scene's back,
    // and the clear below would meet them again. Each lets go of its fires
    // first; they go with the other actors, through the scene.
    for (ActorMap::Node* node = mActors.First(); node != nullptr; node = mActors.Next(node))
    {
        EGenericObject* object = EActor::AsGenericObject(node->mValue);
        if (object == nullptr)
            continue;
        for (EActor* actor : object->mFireObjects)
        {
            if (EFireObject* fire = EActor::AsFireObject(actor);
                fire != nullptr && fire->GetOwner() == object)
                fire->SetOwner(nullptr);
        }
        object->mFireObjects.clear();
    }
    Clear();
    DropSceneTerrain();
    ClearMaterials();
    ClearAdultAnimations();
    ClearMissionInfos();
}

// Maps an actor type to the scene's map for that kind, or null for a type without one. AddActor
// and RemoveActor use the result for generic objects without a null test, so a new generic kind
// needs its own case here.
EScene::ActorMap* EScene::MapOfKind(int32_t type)
{
    switch (type)
    {
    case kActorObject:
        return &mObjects;
    case kActorHouse:
        return &mHouses;
    case kActorVehicle:
        return &mVehicles;
    case kActorPerson:
        return &mPersons;
    case kActorLiquid:
        return &mLiquids;
    case kActorVirtualObject:
        return &mVirtualObjects;
    case kActorFireObject:
        return &mFireObjects;
    case kActorPath:
        return &mPaths;
    case kActorForceField:
        return &mForceFields;
    case kActorForceVolume:
        return &mForceVolumes;
    case kActorTrigger:
        return &mTriggers;
    case kActorStreet:
        return &mStreets;
    case kActorOpenHouse:
        return &mOpenHouses;
    case kActorSpawnPoint:
        return &mSpawnPoints;
    case kActorDetailPolygon:
        return &mDetailPolygons;
    case kActorWaitingPoint:
        return &mWaitingPoints;
    case kActorAmbientPolygon:
        return &mAmbientPolygons;
    case kActorBridgeInstallPoint:
        return &mBridgeInstallPoints;
    case kActorStoppingPoint:
        return &mStoppingPoints;
    case kActorDecal:
        return &mDecals;
    case kActorStartEntryPoint:
        return &mStartEntryPoints;
    default:
        return nullptr;
    }
}

const EScene::ActorMap* EScene::GetMapOfKind(int32_t type) const
{
    // The const_cast only reuses the switch above, which changes nothing; the caller gets a const
    // map back.
    return const_cast<EScene*>(this)->MapOfKind(type);
}

int32_t EScene::NextFreeId(bool offset)
{
    // a counter set back below stored identifiers skips the taken ones
    while (mNextActorId < INT_MAX)
    {
        // The counter moves on before each try, so the identifier it holds counts as used. With
        // offset set and the counter below kIdOffset, the counter plus kIdOffset is tried: after
        // 41 comes 42 + kIdOffset. At INT_MAX the search ends with -1.
        ++mNextActorId;
        const int32_t id = offset && mNextActorId < kIdOffset ? mNextActorId + kIdOffset : mNextActorId;
        if (mActors.Find(id) == nullptr)
            return id;
    }
    return -1;
}

// Registers the actor and returns the one now held under the identifier: the actor passed in on
// success, an earlier one if the identifier was taken, or null if there was no actor or no
// identifier to give. The steps run in order: identifier, maps, client event, InitInstance,
// network copy, route finder, editor hook.
EActor* EScene::AddActor(EActor* actor, bool offset)
{
    if (actor == nullptr)
        return nullptr;
    if (actor->GetId() == -1)
    {
        const int32_t id = NextFreeId(offset);
        if (id == -1)
        {
            ConsolePrintf("?No free actor identifier left");
            return nullptr;
        }
        actor->SetId(id);
    }
    // An actor that brought its own identifier is moved above the offset here. One numbered by
    // NextFreeId already lies there and is not shifted twice.
    if (offset && actor->GetId() < kIdOffset)
        actor->SetId(actor->GetId() + kIdOffset);

    // a taken identifier is refused, not replaced: the caller still owns the
    // actor it passed in and decides about it
    if (EActor* registered = mActors.FindValue(actor->GetId()))
    {
        // Registering the same actor twice is not an error: it is returned without a message and
        // nothing is done again.
        if (registered != actor)
            ConsolePrintf("?Actor identifier %d is taken; the new actor is not registered", actor->GetId());
        return registered;
    }
    mActors.Insert(actor->GetId(), actor);

    const int32_t type = actor->GetType();
    const int32_t id = actor->GetId();
    if (EGenericObject* object = EActor::AsGenericObject(actor))
    {
        // mSquadVehicles is an extra map beside mVehicles and holds the vehicles that are not
        // civil.
        if (EVehicle* vehicle = EActor::AsVehicle(actor); vehicle != nullptr && !vehicle->IsCivilVehicle())
            mSquadVehicles.Insert(id, actor);
        MapOfKind(type)->Insert(id, actor);
        mGenericObjects.Insert(id, actor);
        // an object that the table refuses stays registered without its
        // per-frame update
        if (!object->UpdateStaticFlag())
            mUpdateTable.Append(actor);
    }
    else if (ActorMap* map = MapOfKind(type))
        map->Insert(id, actor);

    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && IsServingGameType(game->GetGameType()))
    {
        // A generic object's event carries its prototype file, another actor's its type and the
        // offset. Either is queued before InitInstance runs, so events that the set-up might queue
        // come after it.
        if (EGenericObject* object = EActor::AsGenericObject(actor))
            game->QueueEventToClients(new MPCreateObjectEvent(id, object->GetPrototypeFileA()));
        else
            game->QueueEventToClients(new MPCreateActorEvent(type, id, offset));
    }

    actor->InitInstance();

    if (game != nullptr && IsNetworkGameType(game->GetGameType()) &&
        !IsLobbyOrLoadingGameType(game->GetGameType()))
    {
        // The copy is taken after InitInstance, so it holds the state the set-up left. IsNetIdle
        // is read only after ClassifyNetState, and only the host queues the actor. In a lobby or
        // while loading none of this happens here; RegisterForNetwork does the same work for all
        // actors at once.
        MakeNetworkCopy(actor);
        actor->ClassifyNetState();
        if (IsHostGameType(game->GetGameType()) && !actor->IsNetIdle())
            mNetworkQueue.Append(actor);
    }

    if (ERouteFinder* router = ERouteFinder::GetInstance())
    {
        if (IsGenericActorType(type))
            router->AddObject(actor);
        else if (type == kActorVirtualObject)
            router->AddVirtualObject(actor);
        else if (type == kActorStreet)
            router->AddStreet(actor, true);
    }

    if (IsEditorMode() && GetEditorHooks().onActorAdded)
        GetEditorHooks().onActorAdded(actor);
    return actor;
}

// Takes ownership: an actor that AddActor refuses is deleted, so the caller must go on with the
// returned pointer, which may be another actor or null, and not with the one it passed in.
EActor* EScene::Register(EActor* actor, bool offset)
{
    EActor* registered = AddActor(actor, offset);
    if (registered != actor)
        delete actor;
    return registered;
}

// Takes the actor out of the groups, queues, maps, route finder and grid, and only then deletes
// it, since those steps still read it. After the call the pointer is dead, except in the editor,
// which keeps the object.
void EScene::RemoveActor(EActor* actor)
{
    if (actor == nullptr)
        return;
    ForgetInUpdateWalk(actor);
    const int32_t type = actor->GetType();
    EGenericObject* object = EActor::AsGenericObject(actor);

    if (object != nullptr)
        RemoveFromAllGroups(actor->GetId());
    if (type == kActorObject)
        RemoveTrafficLight(actor);

    if (QOR::Game* game = QOR::Game::GetInstance())
    {
        // the fire cursor leaves the fire objects that go with the object
        if (object != nullptr)
            game->OnActorRemoved(actor);
        if (IsServingGameType(game->GetGameType()))
            game->QueueEventToClients(new MPRemoveObjectEvent(actor->GetId()));
        if (!actor->IsNetIdle())
            NetworkQueueRemove(actor);
    }
    // the copy goes with the actor also when the game controller went first
    ReleaseNetworkCopy(actor);

    RemoveFromMap(mActors, actor);
    ERouteFinder* router = ERouteFinder::GetInstance();
    if (object != nullptr)
    {
        DeselectAll(object);
        if (EVehicle* vehicle = EActor::AsVehicle(actor))
            RemoveFromMap(mSquadVehicles, vehicle);
        if (EPerson* person = EActor::AsPerson(actor); person != nullptr && person->GetHouse() != nullptr)
            person->SetHouse(nullptr);
        if (EOpenHouse* house = EActor::AsOpenHouse(actor); house != nullptr && house->GetOccupantCount() > 0)
            house->EvictAllOccupants();
        RemoveFromMap(*MapOfKind(type), actor);
        RemoveFromMap(mGenericObjects, actor);
        // AddActor appends only objects that are not static, so a static one needs no search.
        if (!object->IsStatic())
            UpdateTableRemove(object);
        if (router != nullptr && !actor->IsHidden())
            router->RemoveObject(actor);
        // a hidden object left the router when it hid; a search it asked
        // for since must not outlive it
        else if (router != nullptr)
            router->CancelSearch(object);
    }
    else if (ActorMap* map = MapOfKind(type))
    {
        if (EFireObject* fire = EActor::AsFireObject(actor); fire != nullptr && fire->IsRegistered())
            FireListRemove(fire);
        // the owner keeps no pointer to a fire object that leaves
        if (EFireObject* fire = EActor::AsFireObject(actor); fire != nullptr && fire->GetOwner() != nullptr)
        {
            std::vector<EActor*>& fires = fire->GetOwner()->mFireObjects;
            fires.erase(std::remove(fires.begin(), fires.end(), actor), fires.end());
            // Persons and vehicles hold a second pointer to one fire in mFireObject, apart from
            // the list, and it has to be cleared too or it would point to a deleted actor.
            if (EPerson* person = EActor::AsPerson(fire->GetOwner());
                person != nullptr && person->mFireObject == fire)
                person->mFireObject = nullptr;
            if (EVehicle* vehicle = EActor::AsVehicle(fire->GetOwner());
                vehicle != nullptr && vehicle->mFireObject == fire)
                vehicle->mFireObject = nullptr;
        }
        RemoveFromMap(*map, actor);
        if (router != nullptr && type == kActorVirtualObject && !actor->IsHidden())
            router->RemoveVirtualObject(actor);
        if (router != nullptr && type == kActorStreet)
            router->RemoveStreet(actor, true);
    }
    mGrid.RemoveActor(actor, true);

    if (IsEditorMode())
    {
        // the editor's undo steps and its clear decide about the object
        if (GetEditorHooks().onActorRemoved)
            GetEditorHooks().onActorRemoved(actor);
        return;
    }
    delete actor;
}

// The liquid is hidden first, because in the game RemoveActor deletes it. A null goes through to
// RemoveActor, which ignores it.
void EScene::RemoveLiquid(ELiquid* liquid)
{
    if (liquid != nullptr)
        liquid->SetVisible(false);
    RemoveActor(liquid);
}

void EScene::RemoveDetailPolygon(EDetailPolygon* polygon)
{
    if (polygon != nullptr)
        polygon->SetOutlineVisible(false);
    RemoveActor(polygon);
}

// Does the part of AddActor that a loaded actor still needs: set-up, network copy, squad vehicle
// map and route finder. It fills neither mActors nor the kind maps, gives no identifier, and
// returns true in all cases.
bool EScene::ActivateLoadedActor(EActor* actor)
{
    actor->InitInstance();
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && IsNetworkGameType(game->GetGameType()))
        MakeNetworkCopy(actor);
    if (EVehicle* vehicle = EActor::AsVehicle(actor); vehicle != nullptr && !vehicle->IsCivilVehicle())
        mSquadVehicles.Insert(actor->GetId(), actor);
    if (ERouteFinder* router = ERouteFinder::GetInstance())
    {
        if (actor->GetType() == kActorVirtualObject)
            router->AddVirtualObject(actor);
        // a save game's streets join their networks unbuilt: the load
        // builds the networks once all its actors are there
        else if (actor->GetType() == kActorStreet)
            router->AddStreet(actor, !mLoadingSaveGame);
        else if (EGenericObject* object = EActor::AsGenericObject(actor);
                 object != nullptr && object->IsRouteRegistered() && object->GetCarrierId() != -1)
        {
            // a carried object stays out of the way of its carrier, as
            // when it was lifted
            object->SetRouteRegistered(false);
        }
        else if (object != nullptr && object->IsRouteRegistered())
        {
            // registering the volumes sets the bounds from a single volume;
            // the object keeps the ones its saved state brought
            const kit::Vector centre = object->mBoundCenter;
            // The bounds have to be copied before AddObject, which overwrites them, and are put
            // back right after it.
            const float radius = object->mBoundRadius;
            const float radius2D = object->mBoundRadius2D;
            router->AddObject(actor);
            object->SetBounds(centre, radius, radius2D);
        }
    }
    return true;
}

// Empties the whole scene, for the destructor as well. Links to waiting points are cut first, then
// the actors leave one by one through RemoveActor, and after them the grid, the boundaries and the
// other registries are emptied.
void EScene::Clear()
{
    const bool editor = IsEditorMode();
    ClearFireHoses();
    // An object's waiting point is an actor of its own, removed with all the
    // others below: the object lets go of it first, so that neither order of
    // the two leaves the object's destructor a point already deleted.
    for (ActorMap::Node* node = mActors.First(); node != nullptr; node = mActors.Next(node))
    {
        if (EGenericObject* object = EActor::AsGenericObject(node->mValue))
            object->mWaitingPoint = nullptr;
    }
    // The route finder and the icons go first: every actor leaves them
    // below, and emptied they let each go at once, instead of taking its
    // volumes and icons out one by one and building the street networks
    // again for every street. Both are emptied once more at the end, for
    // what the removals hand them.
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->Clear();
    if (mIconRenderer)
        mIconRenderer->Clear();
    // Every actor leaves: the update table and the fire list are emptied at
    // once instead of being searched for each actor as it goes (no frame
    // walks them while the scene is cleared).
    mUpdateTable.Clear();
    mFireList.Clear();
    // The first node is fetched anew each round, since RemoveActor changes the map. The loop ends
    // only because each actor leaves mActors, which takes it being filed under its current GetId,
    // as RemoveFromMap looks there.
    while (ActorMap::Node* first = mActors.First())
    {
        EActor* actor = first->mValue;
        RemoveActor(actor);
        // In the game RemoveActor has already deleted the actor; in the editor it leaves it alive,
        // so it is deleted here. Deleting in both cases would free it twice.
        if (editor)
            delete actor;
    }
    // Emptied a second time, for entries that the removals may have added since.
    mUpdateTable.Clear();
    mNetworkQueue.Clear();
    mFireList.Clear();
    for (ActorMap* map : {&mActors,         &mDecals,
                          &mGenericObjects, &mObjects,
                          &mVehicles,       &mSquadVehicles,
                          &mPersons,        &mHouses,
                          &mOpenHouses,     &mLiquids,
                          &mDetailPolygons, &mAmbientPolygons,
                          &mVirtualObjects, &mFireObjects,
                          &mPaths,          &mForceFields,
                          &mForceVolumes,   &mTriggers,
                          &mStreets,        &mSpawnPoints,
                          &mWaitingPoints,  &mBridgeInstallPoints,
                          &mStoppingPoints, &mStartEntryPoints})
        map->Clear();
    mGrid.Clear();
    mMapBoundary.Clear();
    mMapInnerBoundary.Clear();
    ClearSideRegistries();
    ClearGroupsAndSlots();
    ClearSpots();
    ClearSelectionsAndFlights();
    mMapFlag = 0;
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->Clear();
    // Resources are purged last, when the actors that used them are gone.
    kit::PurgeAllResourceManagers();
}

// Builds a second actor of the same type and identifier and fills it by writing the actor to a
// memory archive and reading that back. Kinds that CreateActor makes no copies of get none. The
// two flags are set only while the copy is built.
void EScene::MakeNetworkCopy(EActor* actor)
{
    mBuildingNetworkCopy = true;
    mNetworkCopySilent = true;
    if (EActor* copy = CreateActor(actor->GetType(), actor->GetId(), 0, true))
    {
        EMemoryArchive archive;
        archive.SetVersion(kNetworkCopyVersion);
        actor->SerializeTo(&archive);
        copy->SerializeFrom(&archive);
        // The old copy is released only when the new one is filled. With the current name now in
        // the copy, the actor's name no longer counts as changed.
        ReleaseNetworkCopy(actor);
        actor->SetNetCopy(copy);
        actor->ClearNameDirty();
    }
    mBuildingNetworkCopy = false;
    mNetworkCopySilent = false;
}

void EScene::ReleaseNetworkCopy(EActor* actor)
{
    if (EActor* copy = actor->GetNetCopy())
    {
        actor->SetNetCopy(nullptr);
        delete copy;
    }
}

// Does for all registered actors at once what AddActor does for one that joins a running network
// game: classify, queue on the host, copy.
void EScene::RegisterForNetwork()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    const bool host = game != nullptr && IsHostGameType(game->GetGameType());
    for (ActorMap::Node* node = mActors.First(); node != nullptr; node = mActors.Next(node))
    {
        EActor* actor = node->mValue;
        actor->ClassifyNetState();
        if (host && !actor->IsNetIdle())
            mNetworkQueue.Append(actor);
        MakeNetworkCopy(actor);
    }
}

int32_t EScene::FireListAppend(EFireObject* fireObject)
{
    return mFireList.Append(fireObject);
}

void EScene::FireListRemove(EFireObject* fireObject)
{
    mFireList.Remove(fireObject);
}

void EScene::UpdateTableRemove(EGenericObject* object)
{
    ForgetInUpdateWalk(object);
    mUpdateTable.Remove(object);
}

// Makes an empty actor of the type with the given identifier, without registering it or checking
// whether the identifier is free. Null comes back for an unknown type, for a lack of memory, and
// with copyOnly for a kind that has no network copies.
EActor* EScene::CreateActor(int32_t type, int32_t id, int32_t unused, bool copyOnly)
{
    (void)unused;
    EActor* actor = nullptr;
    // The nine kinds of the outer switch can be made as network copies as well. The others are
    // reached through its default branch, where copyOnly turns them away.
    switch (type)
    {
    case kActorObject:
        actor = new (std::nothrow) EObject();
        break;
    case kActorHouse:
        actor = new (std::nothrow) EHouse();
        break;
    case kActorVehicle:
        actor = new (std::nothrow) EVehicle();
        break;
    case kActorPerson:
        actor = new (std::nothrow) EPerson();
        break;
    case kActorOpenHouse:
        actor = new (std::nothrow) EOpenHouse();
        break;
    case kActorLiquid:
        actor = new (std::nothrow) ELiquid();
        break;
    case kActorVirtualObject:
        actor = new (std::nothrow) EVirtualObject();
        break;
    case kActorFireObject:
        actor = new (std::nothrow) EFireObject();
        break;
    case kActorPath:
        actor = new (std::nothrow) EPath();
        break;
    default:
        if (copyOnly)
            return nullptr;
        switch (type)
        {
        case kActorForceField:
            actor = new (std::nothrow) EForceField();
            break;
        case kActorForceVolume:
            actor = new (std::nothrow) EForceVolume();
            break;
        case kActorTrigger:
            actor = new (std::nothrow) ETrigger();
            break;
        case kActorStreet:
            actor = new (std::nothrow) EStreet();
            break;
        case kActorSpawnPoint:
            actor = new (std::nothrow) ESpawnPoint();
            break;
        case kActorDetailPolygon:
            actor = new (std::nothrow) EDetailPolygon();
            break;
        case kActorWaitingPoint:
            actor = new (std::nothrow) EWaitingPoint();
            break;
        case kActorAmbientPolygon:
            actor = new (std::nothrow) EAmbientPolygon();
            break;
        case kActorBridgeInstallPoint:
            actor = new (std::nothrow) EBridgeInstallPoint();
            break;
        case kActorStoppingPoint:
            actor = new (std::nothrow) EStoppingPoint();
            break;
        case kActorDecal:
            actor = new (std::nothrow) EDecal();
            break;
        case kActorStartEntryPoint:
            actor = new (std::nothrow) EStartEntryPoint();
            break;
        default:
            return nullptr;
        }
    }
    if (actor == nullptr)
        return nullptr;
    actor->SetId(id);
    if (copyOnly)
        actor->SetIsNetCopy(true);
    return actor;
}

// Picks the class from the prototype's type number: 1 person, 2 house, 3 vehicle, 5 open house,
// and 0, 4 and 6 plain objects. Any other number gives null. The object is not registered yet and
// belongs to the caller.
EGenericObject* EScene::CreateObjectFromPrototype(EPrototype* prototype, int32_t id)
{
    if (prototype == nullptr)
        return nullptr;
    EGenericObject* object = nullptr;
    switch (prototype->GetType())
    {
    case 1:
        object = new (std::nothrow) EPerson(prototype);
        break;
    case 2:
        object = new (std::nothrow) EHouse(prototype);
        break;
    case 3:
        object = new (std::nothrow) EVehicle(prototype);
        break;
    case 5:
        object = new (std::nothrow) EOpenHouse(prototype);
        break;
    case 0:
    case 4:
    case 6:
        object = new (std::nothrow) EObject(prototype);
        break;
    default:
        return nullptr;
    }
    if (object != nullptr && id >= 0)
    {
        object->SetId(id);
        // The counter is set to this identifier, also when that is lower than before; NextFreeId
        // goes on from it and skips what is taken. After 50 the next try is 51. A negative id
        // leaves both the object's identifier and the counter alone.
        mNextActorId = id;
    }
    return object;
}

EActor* EScene::CreateObject(EPrototype* prototype, int32_t id)
{
    EGenericObject* object = CreateObjectFromPrototype(prototype, id);
    // If the identifier is taken, Register deletes the new object and returns the actor that holds
    // it, which may come from another prototype.
    return object != nullptr ? Register(object, false) : nullptr;
}

// This and the look-ups below return null for an identifier that their map does not hold. Each
// searches the map of its own kind, so the identifier of a house gives null from GetVehicle; this
// one finds objects of all generic kinds.
EGenericObject* EScene::GetGenericObject(int32_t id) const
{
    return FindById<EGenericObject>(mGenericObjects, id);
}
EHouse* EScene::GetHouse(int32_t id) const
{
    return FindById<EHouse>(mHouses, id);
}
EOpenHouse* EScene::GetOpenHouse(int32_t id) const
{
    return FindById<EOpenHouse>(mOpenHouses, id);
}
EPerson* EScene::GetPerson(int32_t id) const
{
    return FindById<EPerson>(mPersons, id);
}
EVehicle* EScene::GetVehicle(int32_t id) const
{
    return FindById<EVehicle>(mVehicles, id);
}
ELiquid* EScene::GetLiquid(int32_t id) const
{
    return FindById<ELiquid>(mLiquids, id);
}
EVirtualObject* EScene::GetVirtualObject(int32_t id) const
{
    return FindById<EVirtualObject>(mVirtualObjects, id);
}
EFireObject* EScene::GetFireObject(int32_t id) const
{
    return FindById<EFireObject>(mFireObjects, id);
}
EPath* EScene::GetPath(int32_t id) const
{
    return FindById<EPath>(mPaths, id);
}
EForceField* EScene::GetForceField(int32_t id) const
{
    return FindById<EForceField>(mForceFields, id);
}
ETrigger* EScene::GetTrigger(int32_t id) const
{
    return FindById<ETrigger>(mTriggers, id);
}
ESpawnPoint* EScene::GetSpawnPoint(int32_t id) const
{
    return FindById<ESpawnPoint>(mSpawnPoints, id);
}
EWaitingPoint* EScene::GetWaitingPoint(int32_t id) const
{
    return FindById<EWaitingPoint>(mWaitingPoints, id);
}
EBridgeInstallPoint* EScene::GetBridgeInstall(int32_t id) const
{
    return FindById<EBridgeInstallPoint>(mBridgeInstallPoints, id);
}
EStoppingPoint* EScene::GetStoppingPoint(int32_t id) const
{
    return FindById<EStoppingPoint>(mStoppingPoints, id);
}
EStartEntryPoint* EScene::GetStartEntryPoint(int32_t id) const
{
    return FindById<EStartEntryPoint>(mStartEntryPoints, id);
}

// The look-ups by name walk the map at each call, so their cost grows with the number of actors in
// it. Registration does not keep names unique: the first match in map order wins.
EObject* EScene::FindObjectByName(const char* name) const
{
    return FindByName<EObject>(mObjects, name);
}
EPerson* EScene::FindPersonByName(const char* name) const
{
    return FindByName<EPerson>(mPersons, name);
}
EVehicle* EScene::FindVehicleByName(const char* name) const
{
    return FindByName<EVehicle>(mVehicles, name);
}
ETrigger* EScene::FindTriggerByName(const char* name) const
{
    return FindByName<ETrigger>(mTriggers, name);
}
EVirtualObject* EScene::FindVirtualObjectByName(const char* name) const
{
    return FindByName<EVirtualObject>(mVirtualObjects, name);
}
ESpawnPoint* EScene::FindSpawnPointByName(const char* name) const
{
    return FindByName<ESpawnPoint>(mSpawnPoints, name);
}
EWaitingPoint* EScene::FindWaitingPointByName(const char* name) const
{
    return FindByName<EWaitingPoint>(mWaitingPoints, name);
}
EStartEntryPoint* EScene::FindStartEntryPointByName(const char* name) const
{
    return FindByName<EStartEntryPoint>(mStartEntryPoints, name);
}
EPath* EScene::FindPathByName(const char* name) const
{
    return FindByName<EPath>(mPaths, name);
}

// Compares with the wide name from GetName, where FindPathByName uses GetNameA.
EPath* EScene::FindPathByWideName(const char16_t* name) const
{
    if (name == nullptr)
        return nullptr;
    for (ActorMap::Node* node = mPaths.First(); node != nullptr; node = mPaths.Next(node))
        if (node->mValue->GetName().EqualsNoCase(name))
            return static_cast<EPath*>(node->mValue);
    return nullptr;
}

EPath* EScene::FindPathByNameString(const BLWString& name) const
{
    // An empty name finds nothing; passed on, it could match a path that has no name.
    return name.IsEmpty() ? nullptr : FindPathByWideName(name.GetText());
}

int32_t EScene::CountObjectsWithPrototype(const BLWString& file) const
{
    int32_t count = 0;
    for (ActorMap::Node* node = mGenericObjects.First(); node != nullptr; node = mGenericObjects.Next(node))
    {
        // The cast holds because only actors that AsGenericObject accepts are put in
        // mGenericObjects. The comparison below yields a bool that adds 1 or 0 to the count.
        const EPrototype* prototype = static_cast<EGenericObject*>(node->mValue)->GetPrototype();
        count += prototype != nullptr && prototype->GetFileName().EqualsNoCase(file);
    }
    return count;
}

// The pointer leads into the scene itself and must not be kept longer than the scene; without a
// scene it is null.
SceneGrid* GetSceneGrid()
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? &scene->GetGrid() : nullptr;
}
