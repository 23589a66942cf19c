#pragma once
// The roof water cannon of the tanker (type 8), the fire-fighting boat
// (type 10) and the heavy extinguishing vehicle (type 11): one cannon part
// built from the vehicle prototype's child "cannon", a water jet, a target
// that the extinguish action sets, and an automatic mode in which the
// cannon picks the nearest burning object in its reach and queues an
// extinguish action for its vehicle.
//
// The three type classes differ only in their constants; EVFCannon itself
// is never created. A prototype without a "cannon" child gives a cannon
// that stays idle: no pose, aiming, search or spray.
//
// The target is held by identifier and looked up when used. Main thread
// only.

#include "game/vehicles/EVehicleFunction.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <vector>

class EActor;
class EArchive;
class EObject;
class EVehicle;
class EWaterJet;

class EVFCannon : public EVehicleFunction
{
public:
    // Aiming steps per update (degrees) and their tolerances.
    static constexpr float kYawStep = 5.0f;
    static constexpr float kPitchStep = 2.0f;
    // The jet's elevation: where an aim starts, and how high the search
    // for a free path goes.
    static constexpr float kStartElevation = 25.0f;
    static constexpr float kMaxElevation = 60.0f;
    // The command kind of extinguishing, for the aim point at a burning
    // target.
    static constexpr int32_t kExtinguishCommandKind = 28;
    // The part's rotation is in the save record from this archive version
    // on.
    static constexpr int32_t kFirstVersionWithPartRotation = 278;
    // Automatic aiming keeps quiet at or below this share of the energy.
    static constexpr float kMinEnergyShare = 0.1f;

    ~EVFCannon() override;

    // The type's constants first (EVFCannonType8 ...), then the cannon part
    // from the prototype. True when a cannon part exists; a destroyed
    // vehicle gets none and answers true.
    bool Init() override;
    // Pose and spray, then automatic aiming while it is on.
    bool Update() override;
    // Pose and spray only.
    bool UpdateReplica() override;
    // The part's entity follows the vehicle's entity.
    bool UpdateParts(const kit::Vector& velocity) override;
    // Release, then the part list is emptied.
    void OnDestroyed() override;
    // The parts leave the grid and are deleted; the jet goes.
    void Release() override;

    // See the .cpp for the record. SerializeFrom answers false, leaving the
    // cannon as it was, when a value cannot be read.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // The target (its identifier and the fire's object) and the elevation,
    // against the vehicle's last-sent copy.
    int32_t WriteNetworkState(EArchive* stream, int32_t mode) override;
    void ReadNetworkState(EArchive* stream) override;
    void InterpolateNetworkState() override;

    EWaterJet* GetWaterJet() const override { return mJet.get(); }
    void SetAutoCannon(bool on) override { mAutoCannon = on ? 1 : 0; }

    // ---- What the extinguish action sets
    // A new fire target: the target and the burning object's identifier,
    // the elevation back to 25 and not on target. Null clears the target
    // (the object's identifier then goes to -1).
    void SetCannonTarget(EActor* target, int32_t targetObjectId);
    // The target, looked up by its identifier; null for none or when the
    // scene no longer holds it.
    EActor* GetCannonTarget() const;
    int32_t GetCannonTargetId() const { return mCannonTargetId; }
    // ---- end of what the extinguish action sets

    // The steps of the update, each on its own.
    // The part at the vehicle, the nozzle after it, and with a target the
    // turning, the jet and its elevation search.
    void PlaceAndSpray();
    // One turning step of the part towards the point: at most 5 degrees of
    // heading and 2 of pitch (towards minus the jet's elevation). True when
    // both steps were below their limits, and at once without a part.
    bool TurnTowards(const kit::Vector& point);
    // Picks the nearest burning object in reach and queues an extinguish
    // action on the vehicle (push mode 4).
    void AutoAim();
    // Where the jet goes at the target: its centre, or for a burning
    // object its extinguishing position seen from the vehicle.
    kit::Vector GetTargetPoint(EActor* target) const;

    EObject* GetCannonPart() const { return mCannon; }
    const kit::Vector& GetRestPosition() const { return mRestPosition; }
    const kit::Matrix3& GetRestRotation() const { return mRestRotation; }
    const kit::Vector& GetNozzlePosition() const { return mNozzlePosition; }
    float GetBarrelHeightFactor() const { return mBarrelHeightFactor; }
    float GetBarrelShortening() const { return mBarrelShortening; }

    // ---- Fields, in order ----
    // the target by identifier, -1 none
    int32_t mCannonTargetId = -1;
    float mReach = 0.0f;
    float mCoolingPower = 25.0f;

protected:
    EVFCannon(EVehicle* vehicle, int32_t type, float barrelHeightFactor, float barrelShortening);

    // owned; the last "cannon" child of the prototype
    EObject* mCannon = nullptr;
    kit::Vector mRestPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mRestRotation;
    kit::Vector mNozzlePosition{0.0f, 0.0f, 0.0f, 1.0f};
    std::unique_ptr<EWaterJet> mJet;

public:
    uint8_t mAutoCannon = 1;
    uint8_t mOnTarget = 1;
    // when positive, automatic aiming skips actors with this mark
    int32_t mExcludedMark = -1;
    float mJetElevation = kStartElevation;
    // the object whose fire the cannon fights, -1 none
    int32_t mTargetObjectId = -1;
    // ---- end of the fields ----

private:
    // The class's constants, set by the constructor.
    float mBarrelHeightFactor;
    float mBarrelShortening;
    // The automatic aim's copy of the grid's answer, its room kept between
    // frames.
    std::vector<EActor*> mAimCandidates;
    // The jet's collision trace; a change marks the jet for recomputing.
    void SetJetTrace(bool on);
};

// The tanker: reach 1250 and cooling 25, set by Init.
class EVFCannonType8 : public EVFCannon
{
public:
    static constexpr float kReach = 1250.0f;
    static constexpr float kCooling = 25.0f;
    EVFCannonType8(EVehicle* vehicle, int32_t type) : EVFCannon(vehicle, type, 0.8f, 30.0f) {}
    bool Init() override;
};

// The fire-fighting boat: reach 3500 and cooling 30, set by Init.
class EVFCannonType10 : public EVFCannon
{
public:
    static constexpr float kReach = 3500.0f;
    static constexpr float kCooling = 30.0f;
    EVFCannonType10(EVehicle* vehicle, int32_t type) : EVFCannon(vehicle, type, 0.55f, 35.0f) {}
    bool Init() override;
};

// The heavy extinguishing vehicle: reach 1250 and cooling 25 from the
// constructor; Init widens the jet (start 40, growth 250).
class EVFCannonType11 : public EVFCannon
{
public:
    static constexpr float kReach = 1250.0f;
    static constexpr float kCooling = 25.0f;
    static constexpr float kJetStartWidth = 40.0f;
    static constexpr float kJetWidthGrowth = 250.0f;
    EVFCannonType11(EVehicle* vehicle, int32_t type);
    bool Init() override;
};
