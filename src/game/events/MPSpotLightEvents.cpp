/*
 * Repeats a spotlight truck's mast movement on a client: the vehicle is looked up by its id, and
 * one state byte drives both the animation and the lights.
 */
#include "game/events/MPSpotLightEvents.h"

#include "game/events/MPEventIds.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFSpotLight.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/EMemoryArchive.h"

namespace
{

constexpr int32_t kSpotLightType = 7;

} // namespace

MPPlayRwLightAnimationEvent::MPPlayRwLightAnimationEvent() : MPEvent(kMPPlayRwLightAnimationEvent) {}

MPPlayRwLightAnimationEvent::MPPlayRwLightAnimationEvent(int32_t vehicleId, uint8_t state)
    : MPEvent(kMPPlayRwLightAnimationEvent), mVehicleId(vehicleId), mState(state)
{
}

void MPPlayRwLightAnimationEvent::Execute()
{
    EScene* scene = EScene::GetInstance();
    EVehicle* vehicle = scene != nullptr ? scene->GetVehicle(mVehicleId) : nullptr;
    if (vehicle == nullptr || vehicle->GetFunctionType() != kSpotLightType)
        return;
    // The cast gives null for missing equipment or another class, so the type number alone is not
    // relied on.
    auto* spotlight = dynamic_cast<EVFSpotLight*>(vehicle->GetEquipment());
    if (spotlight == nullptr)
        return;
    spotlight->PlayLightAnimation(mState);
    // The state runs opposite to the switch: 0 becomes 1 (on), 1 becomes 0 (off), and another
    // value such as 2 also means off.
    spotlight->SetLightOn(mState == 0 ? 1 : 0);
}

bool MPPlayRwLightAnimationEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mVehicleId);
    archive->WriteUChar(mState);
    return true;
}

bool MPPlayRwLightAnimationEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mVehicleId) > 0 && archive->ReadUChar(&mState) > 0;
}
