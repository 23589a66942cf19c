// The equipment factory's table.

#include "game/vehicles/VehicleFunctionFactory.h"

#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicleFunction.h"

#include <utility>

void RegisterVehicleFunctionClasses(VehicleFunctionFactory& factory)
{
    // One line per equipment class, for each of its types.
    factory.Register(6, CreateVehicleFunction<EVFTurntableLadder>);
}

VehicleFunctionFactory::VehicleFunctionFactory()
{
    RegisterVehicleFunctionClasses(*this);
}

VehicleFunctionFactory::~VehicleFunctionFactory() = default;

VehicleFunctionFactory::Creator VehicleFunctionFactory::Register(int32_t type, Creator creator)
{
    Creator previous;
    auto found = mCreators.find(type);
    if (found != mCreators.end())
        previous = std::move(found->second);
    if (creator)
        mCreators[type] = std::move(creator);
    else
        mCreators.erase(type);
    return previous;
}

void VehicleFunctionFactory::Unregister(int32_t type)
{
    mCreators.erase(type);
}

bool VehicleFunctionFactory::HasClass(int32_t type) const
{
    return mCreators.find(type) != mCreators.end();
}

std::unique_ptr<EVehicleFunction> VehicleFunctionFactory::Create(EVehicle* vehicle, int32_t type) const
{
    auto found = mCreators.find(type);
    if (found == mCreators.end())
        return nullptr;
    return found->second(vehicle, type);
}
