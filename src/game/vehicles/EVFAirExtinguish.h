#pragma once
// The extinguishing aircraft's equipment (function type 9, "FireFighters
// LF"). The command that calls the aircraft in gives it a drop target and
// sends it on its flight path (the flight is the actions' business). The
// equipment plays the engine sound (on this machine only), shows the water
// cloud "watercloud01" while the aircraft is within 1000 units of the target
// and drops once, when it passes within 200 units: every vehicle, person and
// fire object in the square of half side 750 around the aircraft is hit.
//
// A target at the world origin counts as no target: no cloud and no drop.
// A new target re-arms the drop. The target is the only replicated field;
// a client shows the cloud but neither starts the sound nor drops.
// Main thread only.

#include "game/vehicles/EVehicleFunction.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class ParticleEffect;

class EVFAirExtinguish : public EVehicleFunction
{
public:
    static constexpr int32_t kType = 9;
    static constexpr const char* kEngineSound = "mod:Audio/FX/vehicles/Airplane01.wav";
    static constexpr const char* kWaterEffect = "watercloud01";
    // The cloud runs within this horizontal distance of the target.
    static constexpr float kReleaseRange = 1000.0f;
    // The drop falls within this horizontal distance.
    static constexpr float kDropRange = 200.0f;
    static constexpr float kDefaultDropRadius = 750.0f;
    // Vehicles, persons and fire objects.
    static constexpr int32_t kDropMask = 0x98;
    // A hit vehicle or person loses this share of its maximum energy.
    static constexpr float kDropDamageShare = 0.75f;
    // A hit fire object is cooled by this much.
    static constexpr float kDropCooling = 1000.0f;
    // The score category of a burning fire object hit by the drop.
    static constexpr int32_t kDropScoreCategory = 15;

    EVFAirExtinguish(EVehicle* vehicle, int32_t type);
    // Release.
    ~EVFAirExtinguish() override;

    // ---- Equipment operations
    // Enables the engine sound.
    bool Init() override;
    // The engine sound, the cloud and the drop.
    bool Update() override;
    // The cloud only.
    bool UpdateReplica() override;
    // Release, then the part list emptied.
    void OnDestroyed() override;
    // The cloud destroyed and the engine sound stopped; no new sound
    // starts afterwards.
    void Release() override;
    bool SerializeTo(EArchive* archive) override;
    // A record cut short changes nothing and fails.
    bool SerializeFrom(EArchive* archive) override;
    // The drop target; priority 2 once it moved more than 0.1.
    int32_t WriteNetworkState(EArchive* stream, int32_t mode) override;
    void ReadNetworkState(EArchive* stream) override;
    // ---- end of equipment operations

    // The target at the point's x and y, height 0; the drop is armed again.
    void SetDropTarget(const kit::Vector& point);
    // On: a running cloud is replaced by a new one at the aircraft. Off:
    // the cloud pauses. Nothing when the state does not change.
    void SetReleasing(bool on);
    // The cloud follows the aircraft, the sound too, and the cloud starts
    // and pauses by the distance to the target.
    void UpdateWaterRelease();
    // Hits every vehicle, person and fire object in the square around the
    // aircraft and tells the mission.
    void PerformDrop();

    ParticleEffect* GetWaterEffect() const { return mWaterEffect; }
    bool IsReleasing() const { return mReleasing; }
    bool HasDropped() const { return mDropped; }
    const kit::Vector& GetDropTarget() const { return mDropTarget; }
    int32_t GetEngineSound() const { return mEngineSound; }
    bool IsSoundEnabled() const { return mSoundEnabled; }

    // ---- Fields, in order
    // presentation, saved with its state; owned
    ParticleEffect* mWaterEffect = nullptr;
    // saved
    bool mReleasing = false;
    bool mDropped = false;
    kit::Vector mDropTarget{0.0f, 0.0f, 0.0f, 1.0f};
    float mDropRadius = kDefaultDropRadius;
    bool mSoundEnabled = false;
    // a local handle; 0 none
    int32_t mEngineSound = 0;
    // ---- end of the fields

private:
    // This equipment belongs to a last-sent copy or is read as one: the
    // sound handle its record names is the live aircraft's.
    bool IsCopy() const;
    void DestroyEffect();
    // The horizontal distance from the aircraft to the target.
    float TargetDistance() const;
};
