#pragma once
// The identifiers of every actor of a kind, in the scene's map order. A
// mission's start takes them before it binds, moves or removes actors, since
// that changes the maps it would otherwise be walking.

#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/world/EActorTypes.h"
#include "game/world/SceneGrid.h"

#include <cstdint>
#include <vector>

inline std::vector<int32_t> MissionActorIdsOfKind(int32_t kind)
{
    std::vector<int32_t> ids;
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* map = scene != nullptr ? scene->GetMapOfKind(kind) : nullptr;
    if (map == nullptr)
        return ids;
    for (const EScene::ActorMap::Node* node = map->First(); node != nullptr; node = map->Next(node))
        ids.push_back(node->mKey);
    return ids;
}

// A map's objects, vehicles and persons take their grid cells on their first
// update, which comes after a mission's start: an area's inside query at the
// start must find them now. Particle objects stay out of the grid.
inline void MissionPutMapObjectsIntoGrid()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    for (int32_t kind : {kActorObject, kActorVehicle, kActorPerson})
    {
        for (int32_t id : MissionActorIdsOfKind(kind))
        {
            EGenericObject* object = scene->GetGenericObject(id);
            const EPrototype* prototype = object != nullptr ? object->GetPrototype() : nullptr;
            if (prototype != nullptr && prototype->mGridMember && !prototype->IsParticle() &&
                object->mCellMinX < 0)
                scene->GetGrid().InsertActor(object);
        }
    }
}
