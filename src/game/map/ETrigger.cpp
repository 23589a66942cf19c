#include "game/map/ETrigger.h"

#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"

std::vector<EGenericObject*> ETrigger::Test(int32_t typeMask) const
{
    std::vector<EGenericObject*> found;
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr || IsBoxEmpty())
        return found;
    const EScene::ActorMap& objects = scene->GetGenericObjects();
    for (const EScene::ActorMap::Node* node = objects.First(); node != nullptr; node = objects.Next(node))
    {
        auto* object = static_cast<EGenericObject*>(node->mValue);
        if ((object->GetType() & typeMask) == 0)
            continue;
        const kit::Vector& p = object->GetPosition();
        const kit::Vector& lo = GetBoxMin();
        const kit::Vector& hi = GetBoxMax();
        if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z)
            found.push_back(object);
    }
    return found;
}

bool ETrigger::PassesFilter(EGenericObject* object) const
{
    if (object == nullptr)
        return false;
    if (mMode == 8)
        return object->GetName().EqualsNoCase(GetName());
    const int32_t type = object->GetType();
    const bool kindEnabled = (type == kActorObject && (mMode & 1) != 0) ||
                             (type == kActorVehicle && (mMode & 2) != 0) ||
                             (type == kActorPerson && (mMode & 4) != 0);
    if (!kindEnabled)
        return false;
    return (mMode & 8) == 0 || object->GetName().EqualsNoCase(mTargetName);
}
