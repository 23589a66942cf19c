#pragma once
// The identifiers of every actor of a kind, in the scene's map order. A
// mission's start takes them before it binds, moves or removes actors, since
// that changes the maps it would otherwise be walking.

#include "game/scene/EScene.h"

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
