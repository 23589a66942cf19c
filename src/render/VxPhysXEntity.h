#pragma once
// The physics entity: the engine entity of every physical game object. It
// owns the bodies built for it from a physics description (one rigid body,
// or a ragdoll of bodies mapped onto the skeleton's bones) in the physics
// manager's world and keeps the entity and the bodies in step.
//
// Contracts:
// - World units outside, metres inside: every position, size, velocity and
//   force handed to the bodies is multiplied by 0.02, every value read back
//   by 50.
// - Modes: 0 dynamic (listed with the physics manager and read back after
//   each step), 1 frozen, 2 kinematic (moved by the program). Releasing the
//   bodies, and destruction, always unlist the entity.
// - Without a physics manager, or once the manager that built the bodies is
//   gone, the entity has no bodies and every operation on them does nothing.
// - Main thread only, never while a step runs.

#include "render/GameEntities.h"
#include "render/PhysicsManager.h"

#include <cstdint>
#include <functional>
#include <vector>

class PhysicsObject;
struct PhysicsJoint;
struct PhysicsRigidBody;
namespace kit
{
class AnimConfig;
}

// A body's state in world units (16 floats).
struct PhysicsBodyState
{
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Quaternion mOrientation;
    kit::Vector mLinearVelocity{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mAngularVelocity{0.0f, 0.0f, 0.0f, 1.0f};
};

// The entity's state record, as the owner writes it into save games.
struct PhysicsEntityState
{
    int32_t mMode = 0;
    float mBodyOffset[3] = {0.0f, 0.0f, 0.0f};
    bool mActive = true;
    bool mDescribedStatic = false;
    bool mMeshCollision = false;
    bool mKinematicRequested = false;
    int32_t mBuildStamp = 0;
    bool mRagdoll = false;
    bool mResting = true;
    int32_t mWakeFrames = 0;
    int32_t mRestFrames = 0;
    std::vector<PhysicsBodyState> mBodies;
};

class VxPhysXEntity : public BaseGameEntity
{
public:
    using ContactCallback = std::function<void(const PhysicsContactRecord*)>;

    static constexpr int32_t kModeDynamic = 0;
    static constexpr int32_t kModeFrozen = 1;
    static constexpr int32_t kModeKinematic = 2;

    VxPhysXEntity() = default;
    ~VxPhysXEntity() override;

    static const kit::EntityType& GetClassTypeId();
    const kit::EntityType* GetTypeId() const override { return &GetClassTypeId(); }

    void InitFunction() override;
    void DeInitFunction() override;
    // Moves the bodies with the entity (see the .cpp for the rules).
    void SetPosition(const kit::Vector& position) override;
    void SetRotationMatrix(const kit::Matrix3& rotation) override;
    // 10000 is a contact message (the record in p1), 11001 is swallowed,
    // others go to the kit's default.
    void MessageFunction(int32_t id, const void* p1, const void* p2) override;
    static constexpr int32_t kSwallowedMessage = 11001;

    // --- bodies ---
    // Fixed scenery (asked for before CreatePhysics): a described-static
    // single body is then built as a static body of the world, the kind
    // the ground traces meet; vehicles, persons and driven objects never
    // ask for it.
    void SetFixedScenery(bool on) { mFixedScenery = on; }
    bool HasStaticBody() const { return mStaticBody; }

    // Releases what exists and builds new bodies; false when the
    // description has no rigid body or no geom at all. A ragdoll is made
    // only when wanted, the model has a skeleton and the description at
    // least two rigid bodies; physics off builds the bodies kinematic.
    bool CreatePhysics(const PhysicsObject& description, bool ragdollWanted, bool physicsOn,
                       const kit::Vector& position, const kit::Matrix3& rotation);
    void ReleasePhysics();
    void SetPhysicsMode(int32_t mode);
    // Nothing when already active, described static or on the model mesh;
    // otherwise mode 0 (unless kinematic control is requested) and the
    // animation no longer drives the skeleton.
    void EnablePhysics();
    void DisablePhysics();
    // After a ragdoll (owners call it after DisablePhysics): the animation
    // drives the skeleton again.
    void ResumeSkeletalAnimation();
    bool IsPhysicsActive() const { return mActive; }
    void SetKinematic(bool on);
    float GetTotalMass() const;
    void PutBodiesToSleep();
    // Threshold 0 or more reports touches from that force on; negative
    // every first touch; disabled none.
    void SetContactReport(bool enable, ContactCallback callback, float threshold);

    // Forces in world units; only in mode 0.
    void AddForce(const kit::Vector& force, int32_t mode);
    // Nothing for an index outside the bodies list.
    void AddForceAtPosition(uint32_t index, const kit::Vector& position, const kit::Vector& force,
                            int32_t mode);
    void ApplyBuoyancy(float level, float depthFactor);

    bool SaveState(PhysicsEntityState& out) const;
    bool LoadState(const PhysicsEntityState& in);

    // The physics manager's read-back after a step.
    void PostSimulationUpdate();

    // --- ragdoll ---
    // Puts every mapped bone body on its bone's current world pose (set,
    // not moved kinematically).
    void ApplyBonePoseToBodies();
    // Writes the awake bodies' poses into the bones' custom transforms
    // (relative to the entity, unscaled); true when a bone changed.
    bool WriteBodiesToBones();
    // Shifts every bone body by the delta (world units) and every mapped
    // bone's custom translation with it.
    void TranslateBodies(const kit::Vector& delta);

    // --- state ---
    int32_t GetMode() const { return mMode; }
    bool IsResting() const { return mResting; }
    bool IsRagdoll() const { return mRagdoll; }
    bool IsDescribedStatic() const { return mDescribedStatic; }
    bool UsesMeshCollision() const { return mMeshCollision; }
    bool IsKinematicRequested() const { return mKinematicRequested; }
    bool HasBoneMappingFailed() const { return mBoneMappingFailed; }
    int32_t GetRestFrames() const { return mRestFrames; }
    int32_t GetWakeFrames() const { return mWakeFrames; }
    int32_t GetFramesSinceEnabled() const { return mFramesSinceEnabled; }
    int32_t GetModerateFrames() const { return mModerateFrames; }
    int32_t GetBuildStamp() const { return mBuildStamp; }
    // The joints a ragdoll body made (from its own joint descriptions).
    int32_t GetJointCount(int32_t index) const;
    const kit::Vector& GetBodyOffset() const { return mBodyOffset; }
    int32_t GetBodyCount() const;
    // The body of that index in the world (kNoBody outside).
    phys::BodyId GetBody(int32_t index) const;
    // The bone a ragdoll body maps onto; -1 for none.
    int32_t GetBoneIndex(int32_t index) const;
    // The manager's world while the bodies are alive; null otherwise.
    phys::World* GetWorld() const;

private:
    struct BoneBody
    {
        phys::BodyId mBody = phys::kNoBody;
        int32_t mBoneIndex = -1;
        std::vector<const PhysicsJoint*> mJointDescriptions;
        std::vector<phys::JointId> mJoints;
    };

    // The physics manager while the bodies belong to it.
    PhysicsManager* GetManager() const;
    // The current world pose of the skeleton's bone of that index (the
    // animation's, with the custom bone transforms); false without it.
    bool BoneWorldPose(int32_t bone, kit::Vector& position, kit::Matrix3& rotation) const;
    // The entity's skeletal animation state, where the custom bone
    // transforms and the animation switch live; null without one.
    kit::AnimConfig* GetSkeletalResult() const;
    // Ragdoll building, in this order.
    void AddBoneBody(phys::World& world, phys::BodyId body);
    void CopyJointDescriptions(const PhysicsRigidBody& rigid);
    void SetupBoneBodies(phys::World& world);
    void CreateJoints(phys::World& world);
    // Listed with the manager exactly once in mode 0 with bodies, else not.
    void SyncRegistration();
    // Forgets bodies that belong to a world that no longer exists.
    void DropStaleBodies();

    int32_t mMode = kModeDynamic;
    kit::Vector mBodyOffset{0.0f, 0.0f, 0.0f};
    bool mActive = true;
    bool mDescribedStatic = false;
    bool mMeshCollision = false;
    bool mFixedScenery = false;
    bool mStaticBody = false;
    bool mKinematicRequested = false;
    int32_t mBuildStamp = 0;
    bool mRagdoll = false;
    bool mResting = true;
    int32_t mFramesSinceEnabled = 0;
    int32_t mWakeFrames = 0;
    int32_t mRestFrames = 0;
    int32_t mModerateFrames = 0;
    phys::BodyId mSingleBody = phys::kNoBody;
    std::vector<BoneBody> mBoneBodies;
    std::vector<phys::BodyId> mBodies;
    ContactCallback mContactCallback;
    bool mBoneMappingFailed = false;
    // the generation of the manager that owns the bodies
    uint32_t mWorldGeneration = 0;
};

// The entity as a physics entity; null for any other class or null.
VxPhysXEntity* AsPhysicsEntity(kit::Entity* entity);
