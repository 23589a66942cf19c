// The vehicle's enclosed person: a person who sits in the vehicle from the
// map on, named by the vehicle's driver name while object flag bit 0 is set.

#include "game/vehicles/EVehicle.h"

#include "game/scene/EScene.h"

bool EVehicle::HasLinkedObjectName() const
{
    return HasFlags(kPersonEnclosedFlag) && !mDriverName.IsEmpty();
}

EGenericObject* EVehicle::FindDriver() const
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr || !HasLinkedObjectName())
        return nullptr;
    const EScene::ActorMap& objects = scene->GetGenericObjects();
    for (const EScene::ActorMap::Node* node = objects.First(); node != nullptr; node = objects.Next(node))
    {
        EActor* actor = node->mValue;
        if (actor != nullptr && actor->GetName().EqualsNoCase(mDriverName))
            return EActor::AsGenericObject(actor);
    }
    return nullptr;
}
