// The vehicle's construction, common set-up, destruction, per-frame update
// and physics overrides.

#include "game/vehicles/EVehicle.h"

EVehicle::EVehicle(EPrototype* prototype, uint8_t creationFlag)
    : EGenericObject(kActorVehicle, prototype, creationFlag)
{
    InitVehicle();
}

EVehicle::~EVehicle() = default;

void EVehicle::InitVehicle()
{
    mSeats.assign(static_cast<size_t>(mNumSeats > 0 ? mNumSeats : 0), 0);
    mTransportPlaces.assign(static_cast<size_t>(mNumTransportPlaces > 0 ? mNumTransportPlaces : 0), 0);
    mEquipment = std::make_unique<EVehicleFunction>(this, 0);
}

void EVehicle::InitInstance()
{
    EGenericObject::InitInstance();
}

void EVehicle::AfterLoad()
{
    EGenericObject::AfterLoad();
}

bool EVehicle::Update()
{
    return EGenericObject::Update();
}

bool EVehicle::UpdateClient()
{
    return EGenericObject::UpdateClient();
}

void EVehicle::SyncFromPhysics()
{
    EGenericObject::SyncFromPhysics();
}

void EVehicle::EnablePhysics()
{
    EGenericObject::EnablePhysics();
}

void EVehicle::UpdateWaterJet() {}
