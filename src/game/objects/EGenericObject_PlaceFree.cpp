// Whether a place is free of units: the route finder's collisions of the
// object's volumes at a transform, read for vehicles and persons.

#include "game/objects/EGenericObject.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouteFinder.h"
#include "game/world/EActorTypes.h"

#include <vector>

bool EGenericObject::IsPlaceFreeOfUnits(EGenericObject* object, const kit::Vector& position,
                                        const kit::Matrix3& rotation)
{
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    if (object == nullptr || finder == nullptr)
        return true;
    std::vector<ECollisionObject*> hits;
    if (!finder->FindCollisions(object, position, rotation, hits, 0, 0.0f))
        return true;
    for (const ECollisionObject* hit : hits)
    {
        EActor* owner = hit != nullptr ? hit->GetOwner() : nullptr;
        if (owner == nullptr || owner == object ||
            (owner->GetType() != kActorVehicle && owner->GetType() != kActorPerson))
            continue;
        const EGenericObject* unit = EActor::AsGenericObject(owner);
        if (unit == nullptr || unit->IsPhysicsDriven())
            continue;
        if (unit->IsCommandable() || unit->mIsRoadBlock)
            return false;
    }
    return true;
}
