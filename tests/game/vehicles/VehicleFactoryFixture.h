#pragma once
// What the equipment factory tests share: stand-in equipment classes that
// record what the factory does to them, and a scoped entry of such a class
// in the factory's table.

#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EVehicleFunction.h"
#include "game/vehicles/VehicleFunctionFactory.h"

#include <functional>
#include <memory>
#include <utility>

namespace factorytest
{

// What happened to the stand-in objects of one test.
struct EquipmentLog
{
    int inits = 0;
    int releases = 0;
    int destroyed = 0;
};

// An equipment class that counts its Init, Release and destruction; onInit
// runs inside Init.
class RecordingEquipment : public EVehicleFunction
{
public:
    RecordingEquipment(EVehicle* vehicle, int32_t type, EquipmentLog* log)
        : EVehicleFunction(vehicle, type), mLog(log)
    {
    }
    ~RecordingEquipment() override
    {
        Release();
        ++mLog->destroyed;
    }
    bool Init() override
    {
        ++mLog->inits;
        if (mOnInit)
            mOnInit(*this);
        return true;
    }
    void Release() override { ++mLog->releases; }

    EquipmentLog* mLog;
    std::function<void(RecordingEquipment&)> mOnInit;
};

// Enters a creator for the type for the length of a test and puts back
// what was there (nothing, as a rule).
class ScopedEquipmentClass
{
public:
    ScopedEquipmentClass(int32_t type, VehicleFunctionFactory::Creator creator) : mType(type)
    {
        mPrevious = VehicleFunctionFactory::GetInstance()->Register(type, std::move(creator));
    }
    ~ScopedEquipmentClass() { VehicleFunctionFactory::GetInstance()->Register(mType, std::move(mPrevious)); }
    ScopedEquipmentClass(const ScopedEquipmentClass&) = delete;
    ScopedEquipmentClass& operator=(const ScopedEquipmentClass&) = delete;

private:
    int32_t mType;
    VehicleFunctionFactory::Creator mPrevious;
};

// A creator of the class T, constructed with (vehicle, type, args...).
template <typename T, typename... Args>
VehicleFunctionFactory::Creator CreatorOf(Args... args)
{
    return [args...](EVehicle* vehicle, int32_t type) -> std::unique_ptr<EVehicleFunction>
    { return std::make_unique<T>(vehicle, type, args...); };
}

} // namespace factorytest
