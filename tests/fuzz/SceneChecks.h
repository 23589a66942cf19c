#pragma once
// What the targets that read actors into the scene share: the end of an
// actor an input made, and the check that nothing of one input reaches the
// next.

#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/SceneGrid.h"

#include <cstdio>
#include <cstdlib>

namespace vxfuzz
{

// The end of an actor that an input made on the heap: a record's reader may
// have registered it in the scene, which then removes and deletes it;
// otherwise it leaves the scene grid and is deleted here.
inline void Discard(EActor* actor)
{
    if (actor == nullptr)
        return;
    EScene* scene = EScene::GetInstance();
    if (scene != nullptr && actor->GetId() != -1 && scene->GetActor(actor->GetId()) == actor)
    {
        scene->RemoveActor(actor);
        return;
    }
    if (scene != nullptr)
        scene->GetGrid().RemoveActor(actor, true);
    delete actor;
}

// Aborts, naming what was left, when the scene still holds a registered
// actor, an actor in its grid or a fire in its fire list.
inline void CheckSceneEmpty()
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    if (const auto* node = scene->GetActors().First())
    {
        std::fprintf(stderr, "actor %d (type %d) was left registered in the scene\n", node->mKey,
                     node->mValue->GetType());
        std::abort();
    }
    const SceneGrid& grid = scene->GetGrid();
    for (int32_t row = 0; row < SceneGrid::kWidth; ++row)
    {
        for (int32_t column = 0; column < SceneGrid::kWidth; ++column)
        {
            if (!grid.GetCellActors(column, row).empty())
            {
                std::fprintf(stderr, "an actor was left in the scene grid at cell %d, %d\n", column, row);
                std::abort();
            }
        }
    }
    if (scene->GetFireList().GetCount() != 0)
    {
        std::fprintf(stderr, "a fire object was left in the scene's fire list\n");
        std::abort();
    }
}

} // namespace vxfuzz
