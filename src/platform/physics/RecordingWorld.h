#pragma once
// The recording world: a small deterministic implementation of the physics
// layer over an optional terrain height field, for tests that need exact
// poses or the list of what the game asked of the physics.
//
// Contracts:
// - Deterministic: no clock, no randomness, bodies are visited in the order
//   they were made; the same calls give the same poses on every machine.
// - The integration is deliberately simple (gravity, forces and impulses,
//   damping, ground contact with friction and bounce, sleeping); body-body
//   contacts are reported, not resolved; joints are kept, not enforced;
//   meshes and height-field shapes count as the box around them.
// - Recording: every operation that changes a body appends a record.
// - Main thread only.

#include "platform/kit/KitHeightField.h"
#include "platform/physics/PhysWorld.h"

#include <map>
#include <set>
#include <utility>

namespace phys
{

class RecordingWorld : public LabelledWorld
{
public:
    RecordingWorld();

    void SetGravity(const kit::Vector& gravity) override { mGravity = gravity; }
    kit::Vector GetGravity() const override { return mGravity; }
    // The terrain; null takes it away (bodies then fall without end).
    void SetTerrain(std::shared_ptr<const kit::HeightField> terrain) { mTerrain = std::move(terrain); }
    const kit::HeightField* GetTerrain() const { return mTerrain.get(); }

    int32_t GetMaterialCount() const override { return static_cast<int32_t>(mMaterials.size()); }
    bool GetMaterial(int32_t index, Material& out) const override;
    void SetMaterial(int32_t index, const Material& material) override;
    int32_t CreateMaterial(const Material& material) override;

    std::shared_ptr<const TriangleMesh> CookTriangleMesh(const std::vector<float>& vertices,
                                                         const std::vector<uint32_t>& indices) override;

    BodyId CreateBody(const BodyDesc& desc) override;
    void ReleaseBody(BodyId body) override;
    bool HasBody(BodyId body) const override { return mBodies.count(body) != 0; }
    int32_t GetBodyCount() const override { return static_cast<int32_t>(mBodies.size()); }

    void SetPosition(BodyId body, const kit::Vector& position) override;
    kit::Vector GetPosition(BodyId body) const override;
    void SetOrientation(BodyId body, const kit::Matrix3& rotation) override;
    kit::Matrix3 GetOrientation(BodyId body) const override;
    // The recording world moves a kinematic body at once.
    void MoveKinematic(BodyId body, const kit::Vector& position) override;
    void MoveKinematicOrientation(BodyId body, const kit::Matrix3& rotation) override;

    void SetLinearVelocity(BodyId body, const kit::Vector& velocity) override;
    kit::Vector GetLinearVelocity(BodyId body) const override;
    void SetAngularVelocity(BodyId body, const kit::Vector& velocity) override;
    kit::Vector GetAngularVelocity(BodyId body) const override;
    void SetDamping(BodyId body, float linear, float angular) override;
    void SetMaxAngularVelocity(BodyId body, float value) override;
    float GetMass(BodyId body) const override;

    void AddForce(BodyId body, const kit::Vector& force, int32_t mode, bool wake) override;
    void AddForceAtPosition(BodyId body, const kit::Vector& force, const kit::Vector& position, int32_t mode,
                            bool wake) override;

    bool IsSleeping(BodyId body) const override;
    void WakeUp(BodyId body, float counter = kDefaultWakeCounter) override;
    void PutToSleep(BodyId body) override;
    void SetSleepVelocities(BodyId body, float linear, float angular) override;
    float GetSleepLinearVelocity(BodyId body) const override;
    float GetSleepAngularVelocity(BodyId body) const override;

    void RaiseFlags(BodyId body, uint32_t flags) override;
    void ClearFlags(BodyId body, uint32_t flags) override;
    uint32_t GetFlags(BodyId body) const override;

    JointId CreateHingeJoint(BodyId a, BodyId b, const kit::Vector& anchor, const kit::Vector& axis,
                             float low, float high) override;
    JointId CreateFixedJoint(BodyId a, BodyId b) override;
    void ReleaseJoint(JointId joint) override;
    int32_t GetJointCount() const override { return static_cast<int32_t>(mJoints.size()); }
    // A joint as it was asked for (tests read it back); the fixed joint has
    // no anchor, axis or limits.
    struct JointInfo
    {
        BodyId a = kNoBody;
        BodyId b = kNoBody;
        bool hinge = false;
        kit::Vector anchor{0.0f, 0.0f, 0.0f};
        kit::Vector axis{0.0f, 0.0f, 0.0f};
        float low = 0.0f;
        float high = 0.0f;
    };
    // False for a joint that does not exist.
    bool GetJoint(JointId joint, JointInfo& out) const;
    // The live joints in creation order.
    std::vector<JointId> ListJoints() const;
    // The body's shapes as created; null for an unknown body.
    const std::vector<Shape>* GetShapes(BodyId body) const;

    void Step(float dt) override;
    void TakeContacts(std::vector<Contact>& out) override;

    // Closest hit of the ray on the terrain or a body's box.
    bool Raycast(const kit::Vector& origin, const kit::Vector& direction, float maxDistance,
                 kit::Vector& impact, kit::Vector& normal, float& distance,
                 RayShapes shapes = RayShapes::kAll) const override;

    // The outline of every body's box.
    void GetDebugGeometry(DebugGeometry& out) const override;

    const std::vector<Record>& GetRecords() const override { return mRecords; }
    void ClearRecords() override { mRecords.clear(); }
    // Recording is on from the start; a long run may switch it off.
    void SetRecording(bool on) override { mRecording = on; }

private:
    struct Body : BodyLabels
    {
        std::vector<Shape> mShapes;
        bool mStatic = false;
        float mMass = 0.0f;
        float mInertia = 1.0f;
        kit::Vector mPosition{0.0f, 0.0f, 0.0f};
        kit::Matrix3 mRotation;
        kit::Vector mLinearVelocity{0.0f, 0.0f, 0.0f};
        kit::Vector mAngularVelocity{0.0f, 0.0f, 0.0f};
        // forces and accelerations owed to the next step
        kit::Vector mPendingAcceleration{0.0f, 0.0f, 0.0f};
        kit::Vector mPendingAngular{0.0f, 0.0f, 0.0f};
        float mLinearDamping = 0.0f;
        float mAngularDamping = 0.05f;
        float mMaxAngularVelocity = 7.0f;
        float mSleepLinear = kDefaultSleepLinearVelocity;
        float mSleepAngular = kDefaultSleepAngularVelocity;
        uint32_t mFlags = 0;
        bool mSleeping = false;
        int32_t mSlowSteps = 0;
        // derived: the local box around every shape
        kit::BoundingBox mLocalBox;
    };

    Body* Find(BodyId body);
    const Body* Find(BodyId body) const;
    BodyLabels* FindLabels(BodyId body) override { return Find(body); }
    void Note(Record::Kind kind, BodyId body, const kit::Vector& a = kit::Vector(0.0f, 0.0f, 0.0f),
              const kit::Vector& b = kit::Vector(0.0f, 0.0f, 0.0f), int32_t value = 0);
    static bool IsDynamic(const Body& body) { return !body.mStatic && (body.mFlags & kFlagKinematic) == 0; }
    void Integrate(Body& body, float dt);
    void TouchGround(Body& body, float dt);
    kit::BoundingBox WorldBox(const Body& body) const;
    void FindContacts();

    kit::Vector mGravity{0.0f, 0.0f, -14.715f};
    std::shared_ptr<const kit::HeightField> mTerrain;
    std::vector<Material> mMaterials;
    std::map<BodyId, Body> mBodies;
    BodyId mNextId = 1;
    std::map<JointId, JointInfo> mJoints;
    JointId mNextJoint = 1;
    std::set<std::pair<BodyId, BodyId>> mTouching;
    std::vector<Contact> mContacts;
    std::vector<Record> mRecords;
    bool mRecording = true;
};

} // namespace phys
