#pragma once
// The turntable ladder (function type 6, "FireFighters DLK"): the turntable
// ("base"), four telescopic segments ("l1" to "l4"), the rescue basket
// ("basket") and the basket's water cannon ("cannon"), made from the vehicle
// prototype's children. Three joints drive the pose: the turntable angle
// (mYaw), the ladder's elevation (mPitch, negative when raised) and its
// extension (mExtension). The vehicle actions (basket up and down, turn
// base, install, deinstall, enter basket, cannon extinguish) call the joint
// operations step by step and set the state bytes and references; the
// ladder itself places its parts every frame, aims and sprays its cannon
// and, in automatic mode, queues the actions that put out a fire near its
// basket.
//
// Matrices turn column vectors: a rotation written V T E applies E first.
// Other actors (the served object, the cannon's target, the person in the
// basket) are held by identifier and looked up when used.
//
// A prototype that lacks any of the seven children gives a ladder that
// stays idle: no pose, no aiming, no automatic search, no spray.
// Main thread only.

#include "game/vehicles/EVehicleFunction.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <array>
#include <cstdint>
#include <memory>

class EActor;
class EGenericObject;
class EPerson;
class EWaterJet;

class EVFTurntableLadder : public EVehicleFunction
{
public:
    static constexpr int32_t kFunctionType = 6;
    // Reach of the automatic search around the basket.
    static constexpr float kSearchRadius = 750.0f;
    // The cooling value of the cannon extinguish the search queues.
    static constexpr float kSearchCoolingValue = 25.0f;
    // The extinguish command's target kind.
    static constexpr int32_t kExtinguishTargetKind = 28;
    // A person stands this far below the basket's origin.
    static constexpr float kPersonDrop = 110.0f;
    // An animated cannon turns about a point this far below its origin and
    // its nozzle lies lower by kAnimatedNozzleDrop.
    static constexpr float kCannonPivotDepth = 107.0f;
    static constexpr float kAnimatedNozzleDrop = 112.0f;
    // Save archives from this version on hold the vehicle's animation time.
    static constexpr int32_t kFirstArchiveWithVehicleTime = 278;

    EVFTurntableLadder(EVehicle* vehicle, int32_t type);
    // Release, then the base.
    ~EVFTurntableLadder() override;

    // ---- Joints, called step by step by the vehicle actions (degrees)
    // Elevation: the elevation matrix times Euler (0, delta, 0).
    void RotatePitch(float delta);
    // Turntable: the turntable matrix times the turn about z by delta.
    void RotateYaw(float delta);
    // Telescopes by delta: the segment of the stage the extension stands in
    // before the step moves with mExtension. At or beyond the maximum a
    // positive step is refused; a retracting one moves l4.
    void Extend(float delta);
    // 0.8 x (L1 + L2 + L3).
    float GetMaxExtension() const;
    void SetInstalled(uint8_t installed) { mInstalled = installed; }
    // The object the ladder serves (null: none). The jet's collision trace
    // is on only while there is none.
    void SetTarget(EGenericObject* target);
    EGenericObject* GetTarget() const;
    int32_t GetTargetId() const { return mTargetId; }
    const kit::Vector& GetNozzlePosition() const { return mNozzle; }
    // What the actions set directly.
    void SetCannonTarget(EActor* target);
    EActor* GetCannonTarget() const;
    int32_t GetCannonTargetId() const { return mCannonTargetId; }
    void SetBasketPerson(EPerson* person);
    EPerson* GetBasketPerson() const;
    int32_t GetBasketPersonId() const { return mBasketPersonId; }
    // ---- end of joints

    // The x extent of the collision box of the part's model; 0 without one.
    static float PartLength(const EObject* part);
    // All seven parts exist.
    bool HasAllParts() const;
    EObject* GetBasket() const { return mBasket.get(); }
    EObject* GetSegment(int32_t index) const { return mSegments[static_cast<size_t>(index)].get(); }
    EObject* GetBase() const { return mBase.get(); }
    EObject* GetCannon() const { return mCannon.get(); }

    // ---- Equipment operations
    bool Init() override;
    bool Update() override;
    bool UpdateReplica() override;
    bool UpdateParts(const kit::Vector& velocity) override;
    void OnDestroyed() override;
    void Release() override;
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    int32_t WriteNetworkState(EArchive* stream, int32_t mode) override;
    void ReadNetworkState(EArchive* stream) override;
    void InterpolateNetworkState() override;
    EWaterJet* GetWaterJet() const override { return mWaterJet.get(); }
    void SetAutoCannon(bool on) override { mAutoCannon = on ? 1 : 0; }
    // ---- end of equipment operations

    // ---- Pose and aiming (EVFTurntableLadder_Pose.cpp)
    // Places every part, the person in the basket, the nozzle and the jet.
    void PlaceParts();
    // The four segments from the frame (position, rotation).
    void PlaceSegments(const kit::Vector& position, const kit::Matrix3& frame);
    // Turns the cannon towards the direction.
    void AimCannon(const kit::Vector& direction);
    // Looks for a burning object near the basket and queues install, turn
    // base and cannon extinguish towards the nearest.
    void AutoAim();
    // The injured basket person (and whoever it carries or holds) drops to
    // the ground beside the vehicle.
    void DropBasketPerson();
    // The rotation the ladder stands on: the entity's while the vehicle's
    // body is shown tilted, else the vehicle's.
    kit::Matrix3 VehicleFrame() const;
    // ---- end of pose and aiming

    // ---- Fields, in order
    std::unique_ptr<EObject> mBasket;
    // l1 to l4
    std::array<std::unique_ptr<EObject>, 4> mSegments;
    std::unique_ptr<EObject> mBase;
    std::unique_ptr<EObject> mCannon;
    kit::Vector mBasketOffset{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mBasketRestPosition{0.0f, 0.0f, 0.0f, 1.0f};
    // l1 from the turntable's rest position, l2 from l1, l3 from l2, l4
    // from l3.
    std::array<kit::Vector, 4> mSegmentOffsets{
        kit::Vector(0.0f, 0.0f, 0.0f, 1.0f), kit::Vector(0.0f, 0.0f, 0.0f, 1.0f),
        kit::Vector(0.0f, 0.0f, 0.0f, 1.0f), kit::Vector(0.0f, 0.0f, 0.0f, 1.0f)};
    kit::Vector mBaseRestPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mCannonOffset{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mBasketRestRotation;
    kit::Matrix3 mElevation;
    kit::Matrix3 mTurntable;
    kit::Matrix3 mCannonRotation;
    // L1 to L4: the x extent of each segment model's collision box.
    std::array<float, 4> mLengths{0.0f, 0.0f, 0.0f, 0.0f};
    float mPitch = 0.0f;
    float mYaw = 0.0f;
    float mExtension = 0.0f;
    uint8_t mInstalled = 0;
    uint8_t mBasketUp = 0;
    uint8_t mBasketMoving = 0;
    uint8_t mUsingCannon = 0;
    // by identifier, -1 none
    int32_t mTargetId = -1;
    int32_t mCannonTargetId = -1;
    int32_t mBasketPersonId = -1;
    kit::Vector mNozzle{0.0f, 0.0f, 0.0f, 1.0f};
    std::unique_ptr<EWaterJet> mWaterJet;
    uint8_t mAutoCannon = 1;
    // ---- end of the fields

private:
    // The part the child's name stands for; null for other names.
    std::unique_ptr<EObject>* PartSlot(const BLWString& name);
    // Each part leaves the grid and goes.
    void ReleaseParts();
    // The basket's and the cannon's animation after a save was read.
    void RestoreAnimations(const float times[3]);
};
