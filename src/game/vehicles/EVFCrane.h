#pragma once
// The recovery crane (function type 1, "TEC FGrR BKF"): a slewing
// superstructure ("base"), a main boom ("arm") with three telescopic
// sections ("arm2" to "arm4") and a hook ("hook"), made from the vehicle
// prototype's children. Four joints drive the pose: the slewing angle
// (mYaw), the boom's elevation (mPitch, negative when raised), the telescope
// (mExtension) and the rope (mRope, how far the hook hangs below its rest
// point). The crane holds at most one load under its hook, which follows
// the hook every frame.
//
// The lifting and dropping actions call the step operations once a frame
// until they answer true (EVFCrane_Operations.cpp); every step moves each
// joint by a fixed amount (superstructure and boom 1 degree, telescope 2,
// rope 4). mBusy is set while a step is short of its goal and drives the
// motor sound; mBlocked tells the actions that a hook or lowering step
// cannot go on.
//
// Matrices turn column vectors: a rotation written V S B applies B first.
// The load is held by identifier and looked up when used.
//
// A prototype that lacks any of the six children gives an inert crane: Init
// makes no part and answers false, every step answers true with mBlocked
// set, and every query answers false, so that the actions end at once.
// Main thread only.

#include "game/vehicles/EVehicleFunction.h"
#include "platform/kit/KitMath.h"

#include <array>
#include <cstdint>
#include <memory>

class EGenericObject;
class EObject;
class ECollisionObject;
namespace kit
{
class MeshBuffer;
class MeshBufferObject;
} // namespace kit

// The world transforms of the crane's parts for one pose (w 1).
struct EVFCranePose
{
    kit::Vector mBase{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mArm{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mArm2{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mArm3{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mArm4{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mHook{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mBaseRotation;
    kit::Matrix3 mArmRotation;
    kit::Matrix3 mArm2Rotation;
    kit::Matrix3 mArm3Rotation;
    kit::Matrix3 mArm4Rotation;
    kit::Matrix3 mHookRotation;
};

class EVFCrane : public EVehicleFunction
{
public:
    static constexpr int32_t kFunctionType = 1;
    // The joints' limits.
    static constexpr float kMinPitch = -60.0f;
    static constexpr float kMinRope = -2000.0f;
    // Per-call steps of the step operations.
    static constexpr float kTurnStep = 1.0f;
    static constexpr float kTelescopeStep = 2.0f;
    static constexpr float kRopeStep = 4.0f;
    // The hook point moves back along the boom by mPitch / this.
    static constexpr float kHookBackDivisor = 1.5f;
    // The ropes hang from these points along the boom, this high above
    // them, and are this wide.
    static constexpr float kRopeAnchorBack = -8.0f;
    static constexpr float kRopeAnchorFront = 7.0f;
    static constexpr float kRopeTop = 40.0f;
    static constexpr float kRopeHalfWidth = 1.5f;
    static constexpr int32_t kRopeRenderStage = 8;
    // A long load swings into line with the boom by this share an update.
    static constexpr float kAlignStep = 0.01f;

    EVFCrane(EVehicle* vehicle, int32_t type);
    // Sets the load down (not for a last-sent copy, whose load is the live
    // crane's), then Release.
    ~EVFCrane() override;

    // ---- Equipment operations (EVFCrane.cpp)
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
    // ---- end of equipment operations

    // ---- Joints (EVFCrane.cpp); angles in degrees
    // Telescopes by delta in the stage the extension stands in before the
    // step; the whole change goes there. The first two stages stop at 0, the
    // third stops a growing step at Emax.
    void Extend(float delta);
    // The elevation, clamped to [-60, 0] by shrinking the change.
    void RotatePitch(float delta);
    // The slewing angle, without a limit.
    void RotateYaw(float delta);
    // The rope, clamped to [-2000, 0].
    void MoveRope(float delta);
    // Pulls the rope in by up to 4; true when less than 4 remain out.
    bool RetractRopeStep();
    // Emax = 0.7 L2 + 0.9 L3 + 0.9 L4.
    float GetMaxExtension() const;
    // The stage limits T1 = 0.7 L2 and T2 = T1 + 0.9 L3.
    float GetFirstStageLimit() const;
    float GetSecondStageLimit() const;
    // ---- end of joints

    // ---- Load (EVFCrane.cpp)
    EGenericObject* GetLoad() const;
    // Sets a held load down (not on a client), then attaches the object
    // (none: only the setting down).
    void SetLoad(EGenericObject* object);
    // ---- end of load

    // ---- Pose and display (EVFCrane.cpp)
    // The pose from the vehicle's position and drawn rotation.
    void ComputePose(EVFCranePose& pose) const;
    void ComputePoseAt(const kit::Vector& position, const kit::Matrix3& rotation, EVFCranePose& pose) const;
    // Every part, both ropes and the load.
    void PlaceParts();
    void UpdateLoad();
    void UpdateRope(int32_t index, const kit::Vector& anchor);
    virtual void SetRopeVisible(int32_t index, bool visible);
    bool IsRopeVisible(int32_t index) const;
    // The rope's line for a test or a renderer.
    const kit::MeshBuffer* GetRopeBuffer(int32_t index) const;
    // ---- end of pose and display

    // ---- Steps and queries (EVFCrane_Operations.cpp)
    bool PitchTowards(const kit::Vector& point);
    bool TurnTowards(const kit::Vector& point);
    bool ExtendTowards(const kit::Vector& point);
    bool AimAt(EGenericObject* object, bool high);
    bool LowerHookTo(float height);
    bool LiftStep(float height);
    bool MoveLoadTo(kit::Vector& target);
    bool LowerLoad();
    bool PrepareStow();
    bool Stow();
    float GetElevationTo(const kit::Vector& point) const;
    float GetMinReach() const;
    bool CanReachFrom(const kit::Vector& stand, const kit::Vector& target) const;
    bool CanReachObject(const kit::Vector& stand, EGenericObject* object) const;
    bool GetTargetHeight(int32_t mode, EGenericObject* object, kit::Vector& out) const;
    bool CheckLoadPlacement(const kit::Vector& point) const;
    bool IsReadyToDrive() const;
    bool FindCranePosition(kit::Vector& point, EGenericObject* object);
    // The highest of the ground around the point and the tops of the
    // objects, houses, vehicles and persons within the radius (the load left
    // out).
    float GetObstacleHeight(float radius, const kit::Vector& point) const;
    // The heading the superstructure faces (the base part's first Euler
    // angle), in degrees.
    float GetCurrentHeading() const;
    // The point 4096 ahead of the vehicle.
    kit::Vector GetFrontPoint() const;
    // ---- end of steps and queries

    // All six parts exist.
    bool HasAllParts() const;
    // A crane without all its parts ends every step at once, blocked and
    // idle: true then.
    bool StopInert();
    EObject* GetArm() const { return mArm; }
    EObject* GetArm2() const { return mArm2; }
    EObject* GetArm3() const { return mArm3; }
    EObject* GetArm4() const { return mArm4; }
    EObject* GetBase() const { return mBase; }
    EObject* GetHook() const { return mHook; }

    // ---- Fields, in order
    EObject* mArm = nullptr;
    EObject* mArm2 = nullptr;
    EObject* mArm3 = nullptr;
    EObject* mArm4 = nullptr;
    EObject* mBase = nullptr;
    EObject* mHook = nullptr;
    // rest positions in vehicle coordinates
    kit::Vector mArmRest{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mArm2Rest{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mArm3Rest{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mArm4Rest{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mBaseRest{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mHookRest{0.0f, 0.0f, 0.0f, 1.0f};
    // the boom takes every elevation change, the slewing matrix every turn;
    // the sections' rest rotations are only kept and saved
    kit::Matrix3 mBoom;
    kit::Matrix3 mArm2Rotation;
    kit::Matrix3 mArm3Rotation;
    kit::Matrix3 mArm4Rotation;
    kit::Matrix3 mSlew;
    kit::Matrix3 mHookRotation;
    // L1 (arm), L2, L3, L4 and the hook's: the x extent of each model's
    // collision box
    float mArmLength = 0.0f;
    float mArm2Length = 0.0f;
    float mArm3Length = 0.0f;
    float mArm4Length = 0.0f;
    float mHookLength = 0.0f;
    // arm - base; arm2, arm3, arm4 - arm; hook - arm2 (rest positions)
    kit::Vector mArmOffset{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mArm2Offset{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mArm3Offset{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mArm4Offset{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mHookOffset{0.0f, 0.0f, 0.0f, 1.0f};
    float mRope = 0.0f;
    float mPitch = 0.0f;
    float mExtension = 0.0f;
    float mYaw = 0.0f;
    uint8_t mInstalled = 0;
    int32_t mLoadId = -1;
    uint8_t mReserved = 0;
    uint8_t mLoadPhysics = 0;
    int32_t mLoadPlacement = 0;
    uint8_t mBusy = 0;
    int32_t mMotorSound = 0;
    // the load's rotation relative to the base part's world rotation
    kit::Matrix3 mLoadRotation;
    // the load's position minus the hook's at attaching
    kit::Vector mLoadOffset{0.0f, 0.0f, 0.0f, 1.0f};
    // every carrying step sets it to 0
    float mCarryValue = 0.0f;
    uint8_t mBlocked = 0;
    uint8_t mAlignStarted = 0;
    kit::Quaternion mAlignTarget;
    kit::Quaternion mAlignStart;
    float mAlignProgress = 0.0f;
    // ---- end of the fields

private:
    // The parts are made; offsets and lengths from the children.
    bool MakeParts();
    void ResetOffsets();
    void ReleaseParts();
    void MakeRopes();
    void ReleaseRopes();
    void StopMotorSound();
    // The motor loop follows mBusy.
    void UpdateMotorSound();
    void PlacePartsFrom(const kit::Vector& position, const kit::Matrix3& rotation);
    // Where the rope k hangs from for the pose.
    kit::Vector RopeAnchor(const EVFCranePose& pose, const kit::Matrix3& rotation, float along) const;
    // The hook offset moved back along the boom, plus along.
    kit::Vector HookPointOffset(float along) const;
    // The load's first collision volume (not a virtual object's); null
    // without one.
    static ECollisionObject* VolumeOf(const EGenericObject* object);

    std::array<std::shared_ptr<kit::MeshBuffer>, 2> mRopeBuffers;
    std::array<std::shared_ptr<kit::MeshBufferObject>, 2> mRopeObjects;

    // The stand-position search's one-entry cache.
    struct SearchCache
    {
        bool mValid = false;
        kit::Vector mPoint{0.0f, 0.0f, 0.0f, 1.0f};
        kit::Vector mObjectPosition{0.0f, 0.0f, 0.0f, 1.0f};
        bool mFound = false;
        kit::Vector mAnswer{0.0f, 0.0f, 0.0f, 1.0f};
    };
    SearchCache mSearchCache;
};
