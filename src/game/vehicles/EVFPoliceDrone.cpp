// The police drone's equipment: sway, flight sound, search state, the
// save record and the network state; and the sway and sound steps the fire
// drone shares.

#include "game/vehicles/EVFPoliceDrone.h"

#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/VehicleNetState.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLWString.h"

#include <cstring>

EVFPoliceDrone::EVFPoliceDrone(EVehicle* vehicle, int32_t type) : EVehicleFunction(vehicle, type) {}

bool EVFPoliceDrone::Init()
{
    return true;
}

// ---- Shared drone steps ----

void EVFPoliceDrone::SwayDrone(EVehicle* vehicle, float& pitch, float& pitchStep, float& roll,
                               float& rollStep)
{
    if (vehicle == nullptr)
        return;
    // a carried (kinematic) drone, or one that physics moves, rests level;
    // the steps keep their values for the next flight
    if (vehicle->mKinematic || !vehicle->IsPhysicsSettled())
    {
        pitch = 0.0f;
        roll = 0.0f;
        return;
    }
    kHoverSway.Advance(pitch, pitchStep, roll, rollStep);
    HoverSway::Turn(vehicle->GetEntity(), vehicle->GetRotation(), pitch, roll);
}

void EVFPoliceDrone::RunFlightSound(EVehicle* vehicle, int32_t& handle, bool running)
{
    EGameSound* sound = EGameSound::GetInstance();
    if (!running)
    {
        if (handle != 0 && sound != nullptr)
            sound->StopSample(handle);
        handle = 0;
        return;
    }
    if (handle != 0 || sound == nullptr || vehicle == nullptr)
        return;
    const kit::Vector& at = vehicle->GetPosition();
    handle = sound->PlaySample3D(BLWString(kFlightSound), at.x, at.y, at.z, true);
    // no game controller gives no handle: the next update tries again
    if (handle != 0)
        vehicle->AttachSound(handle);
}

// ---- Per frame ----

void EVFPoliceDrone::UpdateSway()
{
    SwayDrone(mVehicle, mSwayPitch, mSwayPitchStep, mSwayRoll, mSwayRollStep);
}

void EVFPoliceDrone::FindFlightActions(EAction*& find, EAction*& loadUp) const
{
    find = nullptr;
    loadUp = nullptr;
    if (mVehicle == nullptr)
        return;
    EActionList& actions = mVehicle->GetActionList();
    const int32_t count = actions.GetCount();
    for (int32_t k = 0; k < count; ++k)
    {
        EAction* action = actions.GetAt(k);
        const char* name = action != nullptr ? action->GetClassName() : nullptr;
        if (name == nullptr)
            continue;
        if (std::strcmp(name, kFindGangster) == 0)
        {
            find = action;
            return;
        }
        if (std::strcmp(name, kLoadUp) == 0)
            loadUp = action;
    }
}

bool EVFPoliceDrone::Update()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    UpdateSway();

    EAction* find = nullptr;
    EAction* loadUp = nullptr;
    FindFlightActions(find, loadUp);
    const int32_t findState = find != nullptr ? find->GetFlightState() : 0;
    const bool findFlies = find != nullptr && findState >= kFlyingState;
    const bool loadUpFlies = loadUp != nullptr && loadUp->GetFlightState() <= kLoadUpFlyingState;
    RunFlightSound(mVehicle, mFlightSound, findFlies || loadUpFlies);

    mSearching = find != nullptr && findState >= kSearchState;
    mTracking = find != nullptr && (findState == kTrackState || findState == kTrackState + 1);
    if (find == nullptr)
        mThermalViewPriority = kNoThermalView;
    else
    {
        mThermalViewPriority = -find->GetSearchPriority();
        if (mSearching)
            mThermalViewPriority += kSearchBonus;
        if (mTracking)
            mThermalViewPriority += kTrackBonus;
    }
    return true;
}

bool EVFPoliceDrone::UpdateReplica()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    UpdateSway();
    return true;
}

// ---- Save record ----

bool EVFPoliceDrone::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    archive->WriteFloat(mSwayPitch);
    archive->WriteFloat(mSwayPitchStep);
    archive->WriteFloat(mSwayRoll);
    archive->WriteFloat(mSwayRollStep);
    archive->WriteInt(mFlightSound);
    return true;
}

bool EVFPoliceDrone::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    float pitch = 0.0f, pitchStep = 0.0f, roll = 0.0f, rollStep = 0.0f;
    int32_t sound = 0;
    saverecord::Reader read(archive);
    read.Float(pitch);
    read.Float(pitchStep);
    read.Float(roll);
    read.Float(rollStep);
    read.Int(sound);
    if (!read.Ok())
        return false;
    mSwayPitch = pitch;
    mSwayPitchStep = pitchStep;
    mSwayRoll = roll;
    mSwayRollStep = rollStep;
    // the saved handle named a sample of the session that wrote it: kept,
    // it would hold the sound off for good and might stop another sample
    // of this session. The next update starts the loop again when the
    // drone still flies.
    (void)sound;
    mFlightSound = 0;
    return true;
}

// ---- Network state ----

int32_t EVFPoliceDrone::WriteNetworkState(EArchive* stream, int32_t mode)
{
    EVFPoliceDrone* sent = vehiclenet::SentEquipment<EVFPoliceDrone>(*this);
    if (sent == nullptr || stream == nullptr)
        return 0;
    vehiclenet::Writer write(stream, mode, mVehicle);
    write.Bool(mLaunched, sent->mLaunched);
    write.Bool(mSearching, sent->mSearching);
    write.Bool(mTracking, sent->mTracking);
    write.Float(mThermalViewPriority, sent->mThermalViewPriority, 1.0f, 10.0f);
    return write.Result();
}

void EVFPoliceDrone::ReadNetworkState(EArchive* stream)
{
    if (stream == nullptr)
        return;
    // each value goes straight into the drone: nothing is interpolated
    vehiclenet::Reader read(stream);
    read.Bool(mLaunched);
    read.Bool(mSearching);
    read.Bool(mTracking);
    read.Float(mThermalViewPriority, mThermalViewPriority);
}
