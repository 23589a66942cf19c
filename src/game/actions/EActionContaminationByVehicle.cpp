/*
 * Runs the shared contamination source for a vehicle: Update picks by the owner's type between
 * following with a pause and a plain skip while carried, then calls the common Spread.
 */
#include "game/actions/EActionContaminationByVehicle.h"

#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"

bool EActionContaminationByVehicle::Init(EGenericObject* owner, EGenericObject* vehicle, int32_t kind,
                                         float radius)
{
    if (!EAction::Init(owner))
        return false;
    SetUp(vehicle, kind, radius);
    return true;
}

int32_t EActionContaminationByVehicle::Update()
{
    const EScene* scene = EScene::GetInstance();
    if (mOwner == nullptr || scene == nullptr)
        return kActionRunning;
    const int32_t ownerType = mOwner->GetType();
    if (ownerType == kActorObject)
    {
        EVehicle* vehicle = nullptr;
        if (mFollowedId != -1)
        {
            vehicle = scene->GetVehicle(mFollowedId);
            if (vehicle == nullptr)
                return kActionDoneRemoveOwner;
            FollowTo(*vehicle);
        }
        // Without a vehicle the short circuit bypasses StopWhileCarried, so an object owner that
        // stands alone spreads on every tick and its effect is left untouched.
        if (vehicle != nullptr && StopWhileCarried(vehicle->GetCarrierId() != -1))
            return kActionRunning;
    }
    else if (ownerType == kActorVehicle && mOwner->GetCarrierId() != -1)
    {
        return kActionRunning;
    }
    Spread();
    return kActionRunning;
}
