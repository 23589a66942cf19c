// The fire drone's equipment: sway, the ground scan and its highlights,
// the flight sound, the save record and the network state.

#include "game/vehicles/EVFFireDrone.h"

#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFPoliceDrone.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/VehicleNetState.h"
#include "game/world/EActorTypes.h"
#include "game/world/EDroneScanEffect.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"

#include <vector>

EVFFireDrone::EVFFireDrone(EVehicle* vehicle, int32_t type) : EVehicleFunction(vehicle, type) {}

EVFFireDrone::~EVFFireDrone()
{
    // The scene's list holds a plain pointer to the effect, so it is taken out there before the
    // effect is freed; the other order would leave the scene with a dangling pointer.
    if (mScanEffect != nullptr)
    {
        if (EScene* scene = EScene::GetInstance())
            scene->RemoveDroneScanEffect(mScanEffect.get());
        mScanEffect.reset();
    }
    RemoveMarkers(false);
}

bool EVFFireDrone::Init()
{
    return true;
}

const EDroneScanHighlight* EVFFireDrone::GetMarker(int32_t objectId) const
{
    // An unknown identifier gives null and adds no entry. UpdateScan relies on each entry in the
    // map having a highlight.
    const auto found = mScanMarkers.find(objectId);
    return found != mScanMarkers.end() ? found->second.mHighlight.get() : nullptr;
}

// ---- Per frame ----

void EVFFireDrone::UpdateSway()
{
    EVFPoliceDrone::SwayDrone(mVehicle, mSwayPitch, mSwayPitchStep, mSwayRoll, mSwayRollStep);
}

bool EVFFireDrone::Update()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    UpdateSway();
    // This must be set before UpdateScan, which reads it. A launched drone that receives an order
    // stops hovering in the same update, and its highlights go with it.
    mHovering = mLaunched && !mVehicle->HasActions();
    UpdateScan();
    // Flying is wider than hovering: a launched drone that carries out some other action still
    // sounds, though it does not scan.
    const bool flying = mLaunched && !mVehicle->HasAction(kLoadUp) && !mVehicle->HasAction(kFlyUp);
    EVFPoliceDrone::RunFlightSound(mVehicle, mFlightSound, flying);
    return true;
}

bool EVFFireDrone::UpdateReplica()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    UpdateSway();
    // The scan runs on the mHovering that ReadNetworkState stored last; this path does not compute
    // the flag itself.
    UpdateScan();
    return true;
}

bool EVFFireDrone::IsScanTarget(const EGenericObject& object)
{
    if (object.GetType() == kActorPerson)
        return true;
    return object.HasFireObjects() && object.GetBurnStage() != kBurntOut;
}

void EVFFireDrone::UpdateScan()
{
    EScene* scene = EScene::GetInstance();
    if (mVehicle == nullptr || scene == nullptr)
        return;

    if (mHovering)
    {
        // The effect is made once and kept when hovering ends, so that it can fade out and be used
        // again.
        if (mScanEffect == nullptr)
        {
            mScanEffect = std::make_unique<EDroneScanEffect>(mVehicle);
            scene->AddDroneScanEffect(mScanEffect.get());
        }
        // places itself once per activation
        mScanEffect->Anchor();
    }
    else if (mScanEffect != nullptr)
    {
        // fades out, and places itself anew at the next activation
        mScanEffect->Deactivate();
    }

    // Every mark is cleared first, the search below sets it again for what it finds, and
    // RemoveMarkers(true) erases the rest. When the drone is not hovering nothing is marked, so
    // the map ends up empty.
    for (auto& [id, marker] : mScanMarkers)
    {
        (void)id;
        marker.mFound = false;
    }

    if (mHovering)
    {
        const float radius = FireDroneEffects::GetRadius();
        const kit::Vector& drone = mVehicle->GetPosition();
        SceneGrid& grid = scene->GetGrid();
        // the grid's result list is shared: take the candidates first, the
        // highlights may ask the scene again
        std::vector<EActor*> candidates;
        if (grid.CollectActorsNearActor(mVehicle, radius, kScanMask))
            candidates = grid.GetResults();
        for (EActor* actor : candidates)
        {
            // The type test must come before the static_cast below, which is valid only for
            // generic objects. Identifiers of 0 or less are skipped because the map is keyed by
            // them.
            if (actor == nullptr || actor->GetId() <= 0 || !IsGenericActorType(actor->GetType()))
                continue;
            auto* object = static_cast<EGenericObject*>(actor);
            if (!IsScanTarget(*object))
                continue;
            const kit::Vector offset = object->GetPosition() - drone;
            // Squared lengths are compared, which saves the square root. With a radius of 500, an
            // offset of (300, 400, 0) gives 250000, which is not above 250000, so an object
            // exactly on the edge still counts.
            if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z > radius * radius)
                continue;
            // The index operator adds an empty marker for a new object, and the highlight is made
            // right after it, so the update loop below can use mHighlight without a null test. A
            // known object keeps the highlight it has.
            Marker& marker = mScanMarkers[object->GetId()];
            if (marker.mHighlight == nullptr)
                marker.mHighlight = std::make_unique<EDroneScanHighlight>(object, drone);
            marker.mFound = true;
        }
    }

    RemoveMarkers(true);

    // The highlights get the ray angle of the ground picture, so both follow the same sweep.
    const float rayAngle = mScanEffect != nullptr ? mScanEffect->GetRayAngle() : 0.0f;
    for (auto& [id, marker] : mScanMarkers)
    {
        (void)id;
        marker.mHighlight->Update(rayAngle);
    }
}

void EVFFireDrone::RemoveMarkers(bool onlyUnmarked)
{
    for (auto it = mScanMarkers.begin(); it != mScanMarkers.end();)
    {
        // The iterator moves on only when an entry is kept; erase already returns the one after
        // the erased entry.
        if (onlyUnmarked && it->second.mFound)
            ++it;
        else
            it = mScanMarkers.erase(it);
    }
}

// ---- Save record ----

bool EVFFireDrone::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // SerializeFrom reads these fields in the same order, so a change here needs the same change
    // there. mHovering is left out because Update works it out again from mLaunched and the action
    // list.
    archive->WriteFloat(mSwayPitch);
    archive->WriteFloat(mSwayPitchStep);
    archive->WriteFloat(mSwayRoll);
    archive->WriteFloat(mSwayRollStep);
    archive->WriteInt(mFlightSound);
    archive->WriteBool(mLaunched);
    return true;
}

bool EVFFireDrone::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // Everything goes into locals first, and the members are set only after the whole record has
    // been read.
    float pitch = 0.0f, pitchStep = 0.0f, roll = 0.0f, rollStep = 0.0f;
    int32_t sound = 0;
    bool launched = false;
    saverecord::Reader read(archive);
    read.Float(pitch);
    read.Float(pitchStep);
    read.Float(roll);
    read.Float(rollStep);
    read.Int(sound);
    read.Bool(launched);
    if (!read.Ok())
        return false;
    mSwayPitch = pitch;
    mSwayPitchStep = pitchStep;
    mSwayRoll = roll;
    mSwayRollStep = rollStep;
    // the saved handle named a sample of the session that wrote it (see
    // the police drone): the next update starts the loop again
    (void)sound;
    mFlightSound = 0;
    mLaunched = launched;
    return true;
}

// ---- Network state ----

int32_t EVFFireDrone::WriteNetworkState(EArchive* stream, int32_t mode)
{
    EVFFireDrone* sent = vehiclenet::SentEquipment<EVFFireDrone>(*this);
    // Without a last-sent copy to compare with, or without a stream, nothing is written and the
    // result is 0.
    if (sent == nullptr || stream == nullptr)
        return 0;
    vehiclenet::Writer write(stream, mode, mVehicle);
    write.Bool(mHovering, sent->mHovering);
    return write.Result();
}

void EVFFireDrone::ReadNetworkState(EArchive* stream)
{
    if (stream == nullptr)
        return;
    vehiclenet::Reader read(stream);
    // The new value shows at the next UpdateReplica, whose scan places or fades the picture and
    // adds or drops highlights.
    read.Bool(mHovering);
}
