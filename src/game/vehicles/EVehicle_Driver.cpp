// The vehicle's enclosed person: a person who sits in the vehicle from the
// map on, named by the vehicle's driver name while object flag bit 0 is set.
// Also whether the vehicle stands on its supports.

#include "game/vehicles/EVehicle.h"

#include "game/scene/EScene.h"
#include "game/vehicles/EVFCrane.h"
#include "game/vehicles/EVFTurntableLadder.h"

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

bool EVehicle::IsInstalled() const
{
    if (mEquipment == nullptr)
        return false;
    if (const auto* crane = dynamic_cast<const EVFCrane*>(mEquipment.get()))
        return crane->mInstalled != 0;
    if (const auto* ladder = dynamic_cast<const EVFTurntableLadder*>(mEquipment.get()))
        return ladder->mInstalled != 0;
    return false;
}
