// The vehicle's hooks when it starts and stops moving.

#include "game/vehicles/EVehicle.h"
#include "platform/kit/KitEntity.h"

namespace
{

// Kinds that keep their own pose while standing: the helicopters, the
// fire-fighting aircraft and boats, and the drones.
bool KeepsOwnPose(const EVehicle& vehicle)
{
    const int32_t type = vehicle.GetFunctionType();
    return vehicle.IsHelicopter() || type == 10 || type == 12 || type == 303 || type == 411;
}

} // namespace

void EVehicle::OnMovementStarted()
{
    if (KeepsOwnPose(*this))
        return;
    if (kit::Entity* entity = GetEntity())
        entity->SetRotationMatrix(GetRotation());
    mParkedPose = false;
}

void EVehicle::OnMovementStopped()
{
    if (KeepsOwnPose(*this))
        return;
    mParkedPose = true;
}
