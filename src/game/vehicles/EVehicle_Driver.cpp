// The vehicle's enclosed person, found by its linked-object name.

#include "game/vehicles/EVehicle.h"

#include "game/scene/EScene.h"

EGenericObject* EVehicle::FindDriver() const
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr || !HasFlags(1) || mLinkName.IsEmpty())
        return nullptr;
    const EScene::ActorMap& objects = scene->GetGenericObjects();
    for (const EScene::ActorMap::Node* node = objects.First(); node != nullptr; node = objects.Next(node))
    {
        EActor* actor = node->mValue;
        if (actor != nullptr && actor->GetName().EqualsNoCase(mLinkName))
            return EActor::AsGenericObject(actor);
    }
    return nullptr;
}

bool EVehicle::HasLinkedObjectName() const
{
    return !mLinkName.IsEmpty();
}
