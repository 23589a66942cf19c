#pragma once
// The physics world: rigid bodies made of simple shapes over an optional
// terrain height field, stepped by the caller. Everything is in physics
// units (metres, seconds, kilograms); the game's entities convert at their
// boundary.
//
// Contracts:
// - Deterministic: no clock, no randomness, bodies are visited in the order
//   they were made; the same calls give the same poses on every machine.
// - The integration is deliberately simple (gravity, forces and impulses,
//   damping, ground contact with friction and bounce, sleeping); body-body
//   contacts are reported, not resolved. A full engine can replace it
//   behind the same operations.
// - Recording: every operation that changes a body appends a record, so
//   tests (and a replay) see what the game asked of the physics.
// - Main thread only; the manager steps it between frames.

#include "platform/kit/KitHeightField.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace phys
{

using BodyId = int32_t;
inline constexpr BodyId kNoBody = 0;

// Body flags (the values the game's physics entity uses).
inline constexpr uint32_t kFlagFrozenPosX = 2;
inline constexpr uint32_t kFlagFrozenPosY = 4;
inline constexpr uint32_t kFlagFrozenPosZ = 8;
inline constexpr uint32_t kFlagFrozenRotX = 16;
inline constexpr uint32_t kFlagFrozenRotY = 32;
inline constexpr uint32_t kFlagFrozenRotZ = 64;
inline constexpr uint32_t kFlagFrozen = 126;
inline constexpr uint32_t kFlagKinematic = 128;

// Contact report flags.
inline constexpr uint32_t kContactIgnorePair = 1;
inline constexpr uint32_t kContactNotifyOnStartTouch = 2;
inline constexpr uint32_t kContactNotifyForces = 128;
inline constexpr uint32_t kContactNotifyOnStartTouchForceThreshold = 256;

// Force modes.
enum ForceMode : int32_t
{
    kForce = 0,
    kImpulse = 1,
    kVelocityChange = 2,
    kSmoothImpulse = 3,
    kSmoothVelocityChange = 4,
    kAcceleration = 5,
};

struct Shape
{
    enum Kind : int32_t
    {
        kBox = 1,
        kSphere = 2,
        kCapsule = 3,
        kMesh = 4,
    };
    int32_t mKind = kBox;
    kit::Vector mLocalPosition{0.0f, 0.0f, 0.0f};
    kit::Matrix3 mLocalRotation;
    // box half extents; a mesh takes the box of its vertices
    kit::Vector mHalfExtents{0.0f, 0.0f, 0.0f};
    float mRadius = 0.0f;
    float mHeight = 0.0f;
    float mMass = 0.0f;
    float mFriction = 1.0f;
    float mBounce = 0.0f;
    int32_t mGroup = 2;
};

struct BodyDesc
{
    std::vector<Shape> mShapes;
    // a static body has no mass and never moves
    bool mStatic = false;
    bool mKinematic = false;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f};
    void* mUserData = nullptr;
};

struct Contact
{
    BodyId mBodyA = kNoBody;
    BodyId mBodyB = kNoBody;
    kit::Vector mPoint{0.0f, 0.0f, 0.0f};
    kit::Vector mNormal{0.0f, 0.0f, 1.0f};
    float mForce = 0.0f;
};

// One recorded request.
struct Record
{
    enum Kind : int32_t
    {
        kCreate,
        kRelease,
        kSetPose,
        kMoveKinematic,
        kSetVelocity,
        kForce,
        kForceAtPosition,
        kFlags,
        kSleep,
        kWake,
    };
    Kind mKind = kCreate;
    BodyId mBody = kNoBody;
    kit::Vector mA{0.0f, 0.0f, 0.0f};
    kit::Vector mB{0.0f, 0.0f, 0.0f};
    int32_t mValue = 0;
};

class World
{
public:
    World();

    // Gravity in metres per second squared; (0, 0, -14.715) to start with.
    void SetGravity(const kit::Vector& gravity) { mGravity = gravity; }
    const kit::Vector& GetGravity() const { return mGravity; }
    // The terrain; null takes it away (bodies then fall without end).
    void SetTerrain(std::shared_ptr<const kit::HeightField> terrain) { mTerrain = std::move(terrain); }
    const kit::HeightField* GetTerrain() const { return mTerrain.get(); }

    // kNoBody when the description is not valid: no shapes, a value that
    // is not a finite number or a negative size, or a body that moves
    // without mass.
    BodyId CreateBody(const BodyDesc& desc);
    void ReleaseBody(BodyId body);
    bool HasBody(BodyId body) const { return mBodies.count(body) != 0; }
    int32_t GetBodyCount() const { return static_cast<int32_t>(mBodies.size()); }

    // Pose; unknown bodies answer the origin and the identity.
    void SetPosition(BodyId body, const kit::Vector& position);
    kit::Vector GetPosition(BodyId body) const;
    void SetOrientation(BodyId body, const kit::Matrix3& rotation);
    kit::Matrix3 GetOrientation(BodyId body) const;
    // A kinematic body goes to the pose (its velocities stay zero).
    void MoveKinematic(BodyId body, const kit::Vector& position);
    void MoveKinematicOrientation(BodyId body, const kit::Matrix3& rotation);

    void SetLinearVelocity(BodyId body, const kit::Vector& velocity);
    kit::Vector GetLinearVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, const kit::Vector& velocity);
    kit::Vector GetAngularVelocity(BodyId body) const;
    void SetDamping(BodyId body, float linear, float angular);
    void SetMaxAngularVelocity(BodyId body, float value);
    float GetMass(BodyId body) const;

    // Only dynamic bodies take forces; wake wakes a sleeping one.
    void AddForce(BodyId body, const kit::Vector& force, int32_t mode, bool wake);
    void AddForceAtPosition(BodyId body, const kit::Vector& force, const kit::Vector& position, int32_t mode,
                            bool wake);

    bool IsSleeping(BodyId body) const;
    void WakeUp(BodyId body);
    void PutToSleep(BodyId body);
    float GetSleepLinearVelocity(BodyId body) const;
    float GetSleepAngularVelocity(BodyId body) const;

    void RaiseFlags(BodyId body, uint32_t flags);
    void ClearFlags(BodyId body, uint32_t flags);
    uint32_t GetFlags(BodyId body) const;
    void SetContactReportFlags(BodyId body, uint32_t flags);
    uint32_t GetContactReportFlags(BodyId body) const;
    void SetContactReportThreshold(BodyId body, float threshold);
    float GetContactReportThreshold(BodyId body) const;

    void SetName(BodyId body, const std::string& name);
    std::string GetName(BodyId body) const;
    void* GetUserData(BodyId body) const;

    // One step of dt seconds.
    void Step(float dt);
    // The contacts that began in the steps since the last call.
    std::vector<Contact> TakeContacts();

    // Closest hit of the ray (unit direction) on the terrain or a body's
    // box within maxDistance.
    bool Raycast(const kit::Vector& origin, const kit::Vector& direction, float maxDistance,
                 kit::Vector& impact, kit::Vector& normal, float& distance) const;

    const std::vector<Record>& GetRecords() const { return mRecords; }
    void ClearRecords() { mRecords.clear(); }
    // Recording is on from the start; a long-running game may switch it off.
    void SetRecording(bool on) { mRecording = on; }

private:
    struct Body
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
        uint32_t mFlags = 0;
        uint32_t mContactFlags = 0;
        float mContactThreshold = 0.0f;
        bool mSleeping = false;
        int32_t mSlowSteps = 0;
        std::string mName;
        void* mUserData = nullptr;
        // derived: the local box around every shape
        kit::BoundingBox mLocalBox;
    };

    Body* Find(BodyId body);
    const Body* Find(BodyId body) const;
    void Note(Record::Kind kind, BodyId body, const kit::Vector& a = kit::Vector(0.0f, 0.0f, 0.0f),
              const kit::Vector& b = kit::Vector(0.0f, 0.0f, 0.0f), int32_t value = 0);
    static bool IsDynamic(const Body& body) { return !body.mStatic && (body.mFlags & kFlagKinematic) == 0; }
    void Integrate(Body& body, float dt);
    void TouchGround(Body& body, float dt);
    kit::BoundingBox WorldBox(const Body& body) const;
    void FindContacts();

    kit::Vector mGravity{0.0f, 0.0f, -14.715f};
    std::shared_ptr<const kit::HeightField> mTerrain;
    std::map<BodyId, Body> mBodies;
    BodyId mNextId = 1;
    std::set<std::pair<BodyId, BodyId>> mTouching;
    std::vector<Contact> mContacts;
    std::vector<Record> mRecords;
    bool mRecording = true;
};

} // namespace phys
