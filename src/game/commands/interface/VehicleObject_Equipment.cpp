// The vehicle handle's equipment operations: each reads the vehicle's
// function object by function type and leaves other types alone.
#include "game/commands/interface/VehicleObject.h"

#include "game/persons/EPerson.h"
#include "game/vehicles/EVFCrane.h"
#include "game/vehicles/EVFHelicopter.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVFSpotLight.h"
#include "game/vehicles/EVFTransEvac.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"

namespace
{
constexpr int32_t kEquipmentHoseConnectors = 200;
constexpr int32_t kEquipmentSpotlight = 7;
// The helicopters that land, and those with a landing test of their own.
constexpr int32_t kEquipmentLandingTypes[] = {16, 22, 102, 301};
constexpr int32_t kEquipmentHelicopterTypes[] = {16, 22, 102};
// What the landing test answers without a helicopter.
constexpr float kNoLandingVector = -1.0f;
constexpr float kNoLandingFloats = 0.0f;

template <size_t N>
bool IsOneOf(int32_t type, const int32_t (&types)[N])
{
    for (int32_t candidate : types)
        if (candidate == type)
            return true;
    return false;
}

// The function object when the vehicle has that type.
template <typename T>
T* FunctionOf(const EVehicle* vehicle, int32_t type)
{
    if (vehicle == nullptr || vehicle->GetFunctionType() != type)
        return nullptr;
    return static_cast<T*>(vehicle->GetEquipment());
}

int32_t UsedConnectors(const EVFHoseConnectors& connectors)
{
    int32_t used = 0;
    for (int32_t k = 0; k < EVFHoseConnectors::kConnectorCount; ++k)
        if (connectors.GetConnector(k) != nullptr && connectors.IsConnectorUsed(k))
            ++used;
    return used;
}
} // namespace

uint8_t VehicleObject::IsDeployed() const
{
    if (!IsValid())
        return 0;
    if (const auto* crane = FunctionOf<EVFCrane>(mVehicle, EVFCrane::kFunctionType))
        return crane->mInstalled != 0 ? 1 : 0;
    if (const auto* ladder = FunctionOf<EVFTurntableLadder>(mVehicle, EVFTurntableLadder::kFunctionType))
        return ladder->mInstalled != 0 ? 1 : 0;
    if (const auto* connectors = FunctionOf<EVFHoseConnectors>(mVehicle, kEquipmentHoseConnectors))
        return UsedConnectors(*connectors) > 0 ? 1 : 0;
    return 0;
}

uint8_t VehicleObject::IsBasketRaised() const
{
    const auto* ladder =
        IsValid() ? FunctionOf<EVFTurntableLadder>(mVehicle, EVFTurntableLadder::kFunctionType) : nullptr;
    return ladder != nullptr ? ladder->mBasketUp : 0;
}

uint8_t VehicleObject::IsBasketMoving() const
{
    const auto* ladder =
        IsValid() ? FunctionOf<EVFTurntableLadder>(mVehicle, EVFTurntableLadder::kFunctionType) : nullptr;
    return ladder != nullptr ? ladder->mBasketMoving : 0;
}

bool VehicleObject::IsBasketEmpty() const
{
    const auto* ladder =
        IsValid() ? FunctionOf<EVFTurntableLadder>(mVehicle, EVFTurntableLadder::kFunctionType) : nullptr;
    return ladder != nullptr && ladder->GetBasketPersonId() == -1;
}

uint8_t VehicleObject::IsLadderCannonInUse() const
{
    const auto* ladder =
        IsValid() ? FunctionOf<EVFTurntableLadder>(mVehicle, EVFTurntableLadder::kFunctionType) : nullptr;
    return ladder != nullptr ? ladder->mUsingCannon : 0;
}

int32_t VehicleObject::GetLadderTargetId() const
{
    const auto* ladder =
        IsValid() ? FunctionOf<EVFTurntableLadder>(mVehicle, EVFTurntableLadder::kFunctionType) : nullptr;
    return ladder != nullptr ? ladder->GetTargetId() : -1;
}

bool VehicleObject::HasUnusedConnector() const
{
    const auto* connectors =
        IsValid() ? FunctionOf<EVFHoseConnectors>(mVehicle, kEquipmentHoseConnectors) : nullptr;
    if (connectors == nullptr)
        return false;
    for (int32_t k = 0; k < EVFHoseConnectors::kConnectorCount; ++k)
        if (connectors->GetConnector(k) != nullptr && !connectors->IsConnectorUsed(k))
            return true;
    return false;
}

int32_t VehicleObject::CountUsedConnectors() const
{
    const auto* connectors =
        IsValid() ? FunctionOf<EVFHoseConnectors>(mVehicle, kEquipmentHoseConnectors) : nullptr;
    return connectors != nullptr ? UsedConnectors(*connectors) : 0;
}

uint8_t VehicleObject::IsLanded() const
{
    if (!IsValid() || !IsOneOf(mVehicle->GetFunctionType(), kEquipmentLandingTypes))
        return 0;
    const EVehicleFunction* function = mVehicle->GetEquipment();
    return function != nullptr && function->IsLanded() ? 1 : 0;
}

float VehicleObject::GetLandingValue(const GameObject* target, const kit::Vector& position) const
{
    if (!IsValid() || !IsOneOf(mVehicle->GetFunctionType(), kEquipmentHelicopterTypes))
        return kNoLandingVector;
    const auto* helicopter = static_cast<const EVFHelicopter*>(mVehicle->GetEquipment());
    EGenericObject* surface = target != nullptr && target->IsValid() ? target->GetGenericObject() : nullptr;
    return helicopter->FindLandingAngle(surface, position);
}

float VehicleObject::GetLandingValue(const GameObject* target, float x, float y, float z) const
{
    if (!IsValid() || !IsOneOf(mVehicle->GetFunctionType(), kEquipmentHelicopterTypes))
        return kNoLandingFloats;
    return GetLandingValue(target, kit::Vector(x, y, z));
}

bool VehicleObject::IsTransEvacLoaded() const
{
    const auto* transport = IsValid() ? FunctionOf<EVFTransEvac>(mVehicle, EVFTransEvac::kType) : nullptr;
    return transport != nullptr && transport->CountPersons() > 0;
}

bool VehicleObject::LoadIntoTransEvac(const PersonObject* person)
{
    auto* transport = IsValid() ? FunctionOf<EVFTransEvac>(mVehicle, EVFTransEvac::kType) : nullptr;
    if (transport == nullptr || person == nullptr || !person->IsValid())
        return false;
    return transport->AddPerson(person->GetPerson());
}

uint8_t VehicleObject::IsCraneReady() const
{
    // only a crane is read as one
    const auto* crane = IsValid() ? FunctionOf<EVFCrane>(mVehicle, EVFCrane::kFunctionType) : nullptr;
    return crane != nullptr && crane->IsReadyToDrive() ? 1 : 0;
}

uint8_t VehicleObject::IsSpotlightOn() const
{
    const auto* spotlight = IsValid() ? FunctionOf<EVFSpotLight>(mVehicle, kEquipmentSpotlight) : nullptr;
    return spotlight != nullptr ? spotlight->mLightOn : 0;
}

bool VehicleObject::CanCraneReachTop(const GameObject* target) const
{
    (void)target;
    return false;
}
