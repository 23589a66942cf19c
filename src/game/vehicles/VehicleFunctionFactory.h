#pragma once
// The equipment factory: a table of creators by vehicle function type. An
// equipment class joins the table with one line in
// RegisterVehicleFunctionClasses (VehicleFunctionFactory.cpp), naming the
// types it serves:
//
//   1 crane, 2 bridge-laying boat, 5 decontamination, 6 turntable ladder,
//   7 spotlight, 8/10/11 cannons, 9 extinguishing aircraft, 12 fire boat,
//   13 boat transporter, 16/22/29 helicopter, 18 water thrower, 25 taxi,
//   26 bus, 27 driver car, 28 getaway car, 100 wheel loader, 101 low loader,
//   102 rescue helicopter, 200 hose connectors, 201 moving part, 301 police
//   helicopter, 303 police drone, 400 transport helicopter, 411 fire drone.
//
// Every other type, and a listed type whose class has not joined, has no
// creator: the vehicle then keeps its current equipment object and only
// takes the number (EVehicle::SetFunctionType).

#include "ge_baselib/BLSingleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class EVehicle;
class EVehicleFunction;

class VehicleFunctionFactory : public BLSingletonOnFirstUse<VehicleFunctionFactory>
{
public:
    // Makes the equipment of one type for the vehicle; null when it cannot.
    using Creator = std::function<std::unique_ptr<EVehicleFunction>(EVehicle* vehicle, int32_t type)>;

    VehicleFunctionFactory();
    ~VehicleFunctionFactory();

    // Enters the creator for the type and answers the one it replaces
    // (empty when there was none), so that a caller can put it back.
    Creator Register(int32_t type, Creator creator);
    void Unregister(int32_t type);
    bool HasClass(int32_t type) const;
    // The type's equipment object, constructed with (vehicle, type); null
    // for a type without a creator or when the creator made nothing.
    std::unique_ptr<EVehicleFunction> Create(EVehicle* vehicle, int32_t type) const;

private:
    std::map<int32_t, Creator> mCreators;
};

// The equipment classes of this build (VehicleFunctionFactory.cpp).
void RegisterVehicleFunctionClasses(VehicleFunctionFactory& factory);

// A creator of the class T for one or more types.
template <typename T>
std::unique_ptr<EVehicleFunction> CreateVehicleFunction(EVehicle* vehicle, int32_t type)
{
    return std::make_unique<T>(vehicle, type);
}
