#pragma once
// The police water thrower (type 18): a turret built from the vehicle
// prototype's first child "cannon" that, while switched on, turns towards
// the nearest healthy person who is neither a squad member nor an animal
// and, once it faces the person, sprays the person with its jet: a hit of
// kind 3 every update and a looping sample (neither on a network client).
//
// A prototype without a "cannon" child gives a thrower that stays idle:
// no turning, search or spray. The target is held by identifier and looked
// up when used. Main thread only.

#include "game/vehicles/EVehicleFunction.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>

class EArchive;
class EGenericObject;
class EObject;
class EVehicle;
class EWaterJet;

class EVFWaterThrower : public EVehicleFunction
{
public:
    static constexpr float kReach = 750.0f;
    static constexpr float kHitStrength = 2.5f;
    // The hit the target receives every update of spraying.
    static constexpr int32_t kHitKind = 3;
    // Degrees per turning step, and the angle below which the turret counts
    // as aimed.
    static constexpr float kTurnStep = 5.0f;
    static constexpr float kAimedAngle = 2.5f;
    // Without a target the turret turns back towards this point ahead of
    // the vehicle.
    static constexpr float kRestAimDistance = 500.0f;
    // The nozzle lies this much short of the turret model's front and this
    // much above it.
    static constexpr float kNozzleShortening = 27.0f;
    static constexpr float kNozzleLift = 13.0f;
    // The turret's rotation is in the save record from this archive version
    // on.
    static constexpr int32_t kFirstVersionWithTurretRotation = 278;
    static constexpr const char* kSprayLoop = "mod:Audio/FX/vehicles/extinguish01.wav";

    EVFWaterThrower(EVehicle* vehicle, int32_t type);
    ~EVFWaterThrower() override;

    // The turret from the prototype's first "cannon" child; true when it
    // exists. A destroyed vehicle gets none and answers true.
    bool Init() override;
    bool Update() override;
    bool UpdateReplica() override;
    // Release, then the part list is emptied.
    void OnDestroyed() override;
    // The jet goes, the target is forgotten (mTargetId 0), the turret leaves
    // the grid and is deleted, a running sample stops.
    void Release() override;

    // See the .cpp for the record. SerializeFrom answers false, leaving the
    // thrower as it was, when a value cannot be read.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // mTargetId and mActive, each with a change mark; priority 2.
    int32_t WriteNetworkState(EArchive* stream, int32_t mode) override;
    void ReadNetworkState(EArchive* stream) override;

    // Switched on and off by the water actions.
    void SetActive(uint8_t active) { mActive = active; }
    bool IsActive() const { return mActive != 0; }

    // The steps of the update, each on its own.
    // The turret at the vehicle; its rotation back to the vehicle's only
    // while mTargetId is 0.
    void PlaceTurret();
    // The nearest person in reach that may be sprayed becomes the target;
    // none (mTargetId -1) otherwise.
    void FindTarget();
    // One turning step of the turret towards the point, at most 5 degrees;
    // true when the step was below 2.5 degrees, and at once without a
    // turret.
    bool TurnTowards(const kit::Vector& point);
    // Turns towards the target (or back to the front without one) and,
    // once aimed at a target while on, sprays it; otherwise the jet and
    // the sample stop.
    void Spray(EGenericObject* target);
    // Whether the person may be sprayed: no squad member or animal, life
    // state 0 or less, neither carried nor on a carrier.
    static bool IsTargetable(const EGenericObject& object);

    // The target, looked up by its identifier; null for none.
    EGenericObject* GetTarget() const;
    EObject* GetTurret() const { return mTurret; }
    EWaterJet* GetJet() const { return mJet.get(); }
    const kit::Vector& GetRestPosition() const { return mRestPosition; }
    const kit::Vector& GetNozzlePosition() const { return mNozzlePosition; }

    // ---- Fields, in order ----
    uint8_t mActive = 0;
    // the target's identifier: -1 none, 0 after construction and Release
    int32_t mTargetId = 0;
    float mReach = kReach;
    float mHitStrength = kHitStrength;

private:
    // the identifier of the target object, -1 none
    int32_t mTargetRef = -1;
    // owned; the first "cannon" child of the prototype
    EObject* mTurret = nullptr;
    kit::Vector mRestPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mRestRotation;
    kit::Vector mNozzlePosition{0.0f, 0.0f, 0.0f, 1.0f};
    std::unique_ptr<EWaterJet> mJet;

public:
    int32_t mSoundHandle = 0;
    // ---- end of the fields ----

private:
    void StopSound();
};
