// The base of every vehicle equipment: it does nothing.

#include "game/vehicles/EVehicleFunction.h"

#include "game/vehicles/EVehicle.h"

EVehicleFunction::EVehicleFunction(EVehicle* vehicle, int32_t type) : mType(type), mVehicle(vehicle) {}

EVehicleFunction::~EVehicleFunction() = default;

bool EVehicleFunction::SerializeTo(EArchive*)
{
    return true;
}

bool EVehicleFunction::SerializeFrom(EArchive*)
{
    return true;
}

void EVehicleFunction::OnLoaded() {}

bool EVehicleFunction::IsAircraft() const
{
    return false;
}

bool EVehicleFunction::WriteMapData(BLFile*)
{
    return true;
}

bool EVehicleFunction::ReadMapData(BLFile*)
{
    return true;
}

bool EVehicleFunction::Init()
{
    return true;
}

bool EVehicleFunction::Update()
{
    return true;
}

bool EVehicleFunction::UpdateReplica()
{
    return true;
}

bool EVehicleFunction::UpdateParts(const kit::Vector&)
{
    return true;
}

void EVehicleFunction::OnDestroyed() {}

void EVehicleFunction::Deinit()
{
    Release();
    mParts.clear();
}

void EVehicleFunction::Release() {}

float EVehicleFunction::GetMaxSpeed() const
{
    return mVehicle != nullptr ? mVehicle->GetMoveSpeed() : 0.0f;
}

int32_t EVehicleFunction::WriteNetworkState(EArchive*, int32_t)
{
    return 0;
}

void EVehicleFunction::ReadNetworkState(EArchive*) {}

void EVehicleFunction::InterpolateNetworkState() {}

bool EVehicleFunction::IsLanded() const
{
    return false;
}

EWaitingPoint* EVehicleFunction::FindWaitingPoint() const
{
    return nullptr;
}
