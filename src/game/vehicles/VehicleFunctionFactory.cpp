// The equipment factory's table.

#include "game/vehicles/VehicleFunctionFactory.h"

#include "game/vehicles/EVFAirExtinguish.h"
#include "game/vehicles/EVFBoat.h"
#include "game/vehicles/EVFBoatTransporter.h"
#include "game/vehicles/EVFBus.h"
#include "game/vehicles/EVFCannon.h"
#include "game/vehicles/EVFCrane.h"
#include "game/vehicles/EVFDecontamination.h"
#include "game/vehicles/EVFDriverCar.h"
#include "game/vehicles/EVFFireBoat.h"
#include "game/vehicles/EVFFireDrone.h"
#include "game/vehicles/EVFGetawayCar.h"
#include "game/vehicles/EVFHelicopter.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVFLowLoader.h"
#include "game/vehicles/EVFMovingPart.h"
#include "game/vehicles/EVFPoliceDrone.h"
#include "game/vehicles/EVFPoliceHelicopter.h"
#include "game/vehicles/EVFRescueHelicopter.h"
#include "game/vehicles/EVFSpotLight.h"
#include "game/vehicles/EVFTaxi.h"
#include "game/vehicles/EVFTransEvac.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVFWaterThrower.h"
#include "game/vehicles/EVFWheelLoader.h"
#include "game/vehicles/EVehicleFunction.h"

#include <utility>

// Each line makes the compiler build a creator from the CreateVehicleFunction template, so each
// class named here must be fully declared above and constructible from a vehicle and a type.
// Running this again on a factory puts these creators back over whatever was registered for the
// same types.
void RegisterVehicleFunctionClasses(VehicleFunctionFactory& factory)
{
    // One line per equipment class, for each of its types.
    factory.Register(1, CreateVehicleFunction<EVFCrane>);
    factory.Register(2, CreateVehicleFunction<EVFBoat>);
    factory.Register(5, CreateVehicleFunction<EVFDecontamination>);
    factory.Register(6, CreateVehicleFunction<EVFTurntableLadder>);
    factory.Register(7, CreateVehicleFunction<EVFSpotLight>);
    // The cannon types 8, 10 and 11 each have a class of their own.
    factory.Register(8, CreateVehicleFunction<EVFCannonType8>);
    factory.Register(9, CreateVehicleFunction<EVFAirExtinguish>);
    factory.Register(10, CreateVehicleFunction<EVFCannonType10>);
    factory.Register(11, CreateVehicleFunction<EVFCannonType11>);
    factory.Register(12, CreateVehicleFunction<EVFFireBoat>);
    factory.Register(13, CreateVehicleFunction<EVFBoatTransporter>);
    // EVFHelicopter serves 16, 22 and 29 through the same creator, which hands the requested type
    // on to the constructor.
    factory.Register(16, CreateVehicleFunction<EVFHelicopter>);
    factory.Register(18, CreateVehicleFunction<EVFWaterThrower>);
    factory.Register(22, CreateVehicleFunction<EVFHelicopter>);
    factory.Register(25, CreateVehicleFunction<EVFTaxi>);
    factory.Register(26, CreateVehicleFunction<EVFBus>);
    factory.Register(27, CreateVehicleFunction<EVFDriverCar>);
    factory.Register(28, CreateVehicleFunction<EVFGetawayCar>);
    factory.Register(29, CreateVehicleFunction<EVFHelicopter>);
    factory.Register(100, CreateVehicleFunction<EVFWheelLoader>);
    factory.Register(101, CreateVehicleFunction<EVFLowLoader>);
    factory.Register(102, CreateVehicleFunction<EVFRescueHelicopter>);
    factory.Register(200, CreateVehicleFunction<EVFHoseConnectors>);
    factory.Register(201, CreateVehicleFunction<EVFMovingPart>);
    factory.Register(301, CreateVehicleFunction<EVFPoliceHelicopter>);
    factory.Register(303, CreateVehicleFunction<EVFPoliceDrone>);
    factory.Register(400, CreateVehicleFunction<EVFTransEvac>);
    factory.Register(411, CreateVehicleFunction<EVFFireDrone>);
}

VehicleFunctionFactory::VehicleFunctionFactory()
{
    // Filling the table here means that a factory can answer lookups as soon as it is constructed.
    RegisterVehicleFunctionClasses(*this);
}

VehicleFunctionFactory::~VehicleFunctionFactory() = default;

VehicleFunctionFactory::Creator VehicleFunctionFactory::Register(int32_t type, Creator creator)
{
    // Stays an empty function when the type had no creator, and handing that empty function back
    // to Register removes the entry again.
    Creator previous;
    auto found = mCreators.find(type);
    if (found != mCreators.end())
        previous = std::move(found->second);
    // An empty creator erases the entry instead of being stored, so the table holds no empty
    // functions and Create can call what it finds. For example, after Register(25, other) the
    // answer is the taxi creator, and Register(25, answer) restores it.
    if (creator)
        mCreators[type] = std::move(creator);
    else
        mCreators.erase(type);
    return previous;
}

void VehicleFunctionFactory::Unregister(int32_t type)
{
    // Erasing a type that has no entry does nothing.
    mCreators.erase(type);
}

bool VehicleFunctionFactory::HasClass(int32_t type) const
{
    // Being in the table is enough, because Register stores no empty creators.
    return mCreators.find(type) != mCreators.end();
}

std::unique_ptr<EVehicleFunction> VehicleFunctionFactory::Create(EVehicle* vehicle, int32_t type) const
{
    // The search adds nothing to the table, so asking for an unlisted type such as 4 gives null
    // and leaves no entry behind.
    auto found = mCreators.find(type);
    if (found == mCreators.end())
        return nullptr;
    return found->second(vehicle, type);
}
