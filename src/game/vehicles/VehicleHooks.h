#pragma once
// What vehicles ask of the network layer above them: the network controller
// installs these when a session starts and empties them when it ends. Until
// then a hit is told to nobody. Header only.

#include <cstdint>
#include <functional>

class EActor;
class EVehicle;

struct VehicleHooks
{
    // In a network game: a hit of the kind from the source (null: none)
    // reached the vehicle.
    std::function<void(EVehicle* vehicle, EActor* source, int32_t kind)> vehicleHit;
};

inline VehicleHooks& GetVehicleHooks()
{
    static VehicleHooks hooks;
    return hooks;
}
