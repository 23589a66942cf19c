/*
 * Finds the water thrower of the owner's vehicle and sets its active flag for both water actions.
 */
#include "game/actions/EActionWaterOn.h"

#include "game/vehicles/EVFWaterThrower.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"

int32_t SwitchThrowerWater(EGenericObject* owner, bool on)
{
    EVehicle* vehicle = EActor::AsVehicle(owner);
    // Equipment of another class, or none, makes the cast null and fails like a wrong function
    // type.
    auto* thrower = vehicle != nullptr && vehicle->GetFunctionType() == EActionWaterOn::kWaterThrowerFunction
                        ? dynamic_cast<EVFWaterThrower*>(vehicle->GetEquipment())
                        : nullptr;
    if (thrower == nullptr)
        return kActionFailed;
    thrower->SetActive(on ? 1 : 0);
    return kActionDone;
}
