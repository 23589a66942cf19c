#pragma once
// The physics layer: a world of rigid bodies made of simple shapes, stepped
// by the caller in fixed steps. Everything is in physics units (metres,
// seconds, kilograms, z up); the game's entities convert at their boundary.
//
// Two worlds implement it:
// - MakeBulletWorld (BulletWorld.h): the program's world on the Bullet
//   library, with contacts resolved, joints, triangle meshes and height
//   fields.
// - MakeRecordingWorld (RecordingWorld.h): a small deterministic world
//   that records every request, for tests that need exact poses or the
//   list of what was asked of the physics.
//
// Contracts:
// - Operations on an unknown body do nothing and answer zeros, the origin
//   and the identity.
// - Step is the only operation that may run off the main thread, and only
//   while the main thread leaves the world alone.
// - Materials: index 0 exists from the start; a shape names its material by
//   index; friction and restitution of a touching pair are the averages of
//   the two shapes' values.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace phys
{

using BodyId = int32_t;
inline constexpr BodyId kNoBody = 0;
using JointId = int32_t;
inline constexpr JointId kNoJoint = 0;

// Body flags (the values the game's physics entity uses).
inline constexpr uint32_t kFlagFrozenPosX = 2;
inline constexpr uint32_t kFlagFrozenPosY = 4;
inline constexpr uint32_t kFlagFrozenPosZ = 8;
inline constexpr uint32_t kFlagFrozenRotX = 16;
inline constexpr uint32_t kFlagFrozenRotY = 32;
inline constexpr uint32_t kFlagFrozenRotZ = 64;
inline constexpr uint32_t kFlagFrozen = 126;
inline constexpr uint32_t kFlagKinematic = 128;

// The bodies a ray query tests: the static ones (the terrain and whatever
// was created static), the others (moving and kinematic bodies), or all.
enum class RayShapes : int32_t
{
    kStatic = 1,
    kDynamic = 2,
    kAll = 3,
};

// Contact report flags. A body asks for reports with kContactNotifyForces
// and one of the two start-of-touch rules; kContactIgnorePair asks for none.
inline constexpr uint32_t kContactIgnorePair = 1;
inline constexpr uint32_t kContactNotifyOnStartTouch = 2;
inline constexpr uint32_t kContactNotifyForces = 128;
inline constexpr uint32_t kContactNotifyOnStartTouchForceThreshold = 256;

// What a body is taken to be at rest below (per body, settable), and the
// time a woken body stays awake at least.
inline constexpr float kDefaultSleepLinearVelocity = 0.15f;
inline constexpr float kDefaultSleepAngularVelocity = 0.14f;
inline constexpr float kDefaultWakeCounter = 0.4f;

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

// A triangle mesh made by World::CookTriangleMesh; shared by the shapes that
// use it. Vertices in metres, three indices per triangle.
class TriangleMesh
{
public:
    virtual ~TriangleMesh() = default;
    const std::vector<float>& GetVertices() const { return mVertices; }
    const std::vector<uint32_t>& GetIndices() const { return mIndices; }
    int32_t GetTriangleCount() const { return static_cast<int32_t>(mIndices.size() / 3); }
    // Which world's cooking made it (a tag of that world's kind).
    const void* GetKind() const { return mKind; }

protected:
    std::vector<float> mVertices;
    std::vector<uint32_t> mIndices;
    const void* mKind = nullptr;
};

// A grid of 16-bit heights. Sample (a, b), stored at a x columns + b, lies
// in the shape's frame at x = a x rowScale, y = -b x columnScale and
// z = sample x heightScale: a runs along +x, b along -y.
struct HeightFieldDesc
{
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<int16_t> samples;
    float rowScale = 1.0f;
    float columnScale = 1.0f;
    float heightScale = 1.0f;
};

struct Shape
{
    enum Kind : int32_t
    {
        kBox = 1,
        kSphere = 2,
        kCapsule = 3,
        kMesh = 4,
        kHeightField = 5,
    };
    int32_t mKind = kBox;
    kit::Vector mLocalPosition{0.0f, 0.0f, 0.0f};
    kit::Matrix3 mLocalRotation;
    // box half extents; the recording world takes a mesh for the box given
    // here when it has no triangles
    kit::Vector mHalfExtents{0.0f, 0.0f, 0.0f};
    // sphere and capsule radius; the capsule's length (between the centres
    // of its end spheres) runs along its local second axis
    float mRadius = 0.0f;
    float mHeight = 0.0f;
    float mMass = 0.0f;
    // the material by index (World::CreateMaterial); the recording world
    // reads friction and bounce from the two values below instead
    int32_t mMaterial = 0;
    float mFriction = 1.0f;
    float mBounce = 0.0f;
    int32_t mGroup = 2;
    // kMesh: the cooked mesh; kHeightField: the heights (static bodies only)
    std::shared_ptr<const TriangleMesh> mMesh;
    std::shared_ptr<const HeightFieldDesc> mHeightField;
};

struct BodyDesc
{
    std::vector<Shape> mShapes;
    // a static body has no mass and never moves
    bool mStatic = false;
    bool mKinematic = false;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f};
    kit::Matrix3 mRotation;
    // the owner and its kind (0: an engine object that takes contact
    // messages; other kinds are the creators')
    void* mUserData = nullptr;
    int32_t mUserKind = 0;
};

struct Material
{
    float staticFriction = 0.5f;
    float dynamicFriction = 0.5f;
    float restitution = 0.0f;
};

// A pair of bodies that began to touch in a step.
struct Contact
{
    BodyId mBodyA = kNoBody;
    BodyId mBodyB = kNoBody;
    // the first point and normal of the pair's first contact; the normal
    // points from the second body towards the first
    kit::Vector mPoint{0.0f, 0.0f, 0.0f};
    kit::Vector mNormal{0.0f, 0.0f, 1.0f};
    // length of the summed normal force (impulse over the step)
    float mForce = 0.0f;
};

// Debug geometry of the last step, in metres; colours ARGB.
struct DebugLine
{
    kit::Vector from;
    kit::Vector to;
    uint32_t color = 0;
};
struct DebugTriangle
{
    kit::Vector a;
    kit::Vector b;
    kit::Vector c;
    uint32_t color = 0;
};
struct DebugGeometry
{
    std::vector<DebugLine> lines;
    std::vector<DebugTriangle> triangles;
};
// Contact points are drawn in this colour, shapes in kDebugShapeColor.
inline constexpr uint32_t kDebugContactColor = 0xFFFF0000u;
inline constexpr uint32_t kDebugShapeColor = 0xFF40FF40u;

// One recorded request (the recording world's; other worlds keep none).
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
    virtual ~World() = default;

    // Gravity in metres per second squared; (0, 0, -14.715) to start with.
    virtual void SetGravity(const kit::Vector& gravity) = 0;
    virtual kit::Vector GetGravity() const = 0;

    // ---- materials: index 0 is (0.5, 0.5, 0) until set otherwise
    virtual int32_t GetMaterialCount() const = 0;
    // False for an index that names no material.
    virtual bool GetMaterial(int32_t index, Material& out) const = 0;
    virtual void SetMaterial(int32_t index, const Material& material) = 0;
    // The new material's index; -1 when the table is full (65536).
    virtual int32_t CreateMaterial(const Material& material) = 0;

    // ---- triangle meshes: null when the mesh is empty or not valid (an
    // index out of range, a value that is not a finite number)
    virtual std::shared_ptr<const TriangleMesh> CookTriangleMesh(const std::vector<float>& vertices,
                                                                 const std::vector<uint32_t>& indices) = 0;

    // ---- bodies
    // kNoBody when the description is not valid: no shapes, a value that
    // is not a finite number or a negative size, a body that moves without
    // mass, a mesh or height field on a body that is not static or
    // kinematic.
    virtual BodyId CreateBody(const BodyDesc& desc) = 0;
    virtual void ReleaseBody(BodyId body) = 0;
    virtual bool HasBody(BodyId body) const = 0;
    virtual int32_t GetBodyCount() const = 0;

    virtual void SetPosition(BodyId body, const kit::Vector& position) = 0;
    virtual kit::Vector GetPosition(BodyId body) const = 0;
    virtual void SetOrientation(BodyId body, const kit::Matrix3& rotation) = 0;
    virtual kit::Matrix3 GetOrientation(BodyId body) const = 0;
    // A kinematic body goes to the pose in the next step.
    virtual void MoveKinematic(BodyId body, const kit::Vector& position) = 0;
    virtual void MoveKinematicOrientation(BodyId body, const kit::Matrix3& rotation) = 0;

    virtual void SetLinearVelocity(BodyId body, const kit::Vector& velocity) = 0;
    virtual kit::Vector GetLinearVelocity(BodyId body) const = 0;
    virtual void SetAngularVelocity(BodyId body, const kit::Vector& velocity) = 0;
    virtual kit::Vector GetAngularVelocity(BodyId body) const = 0;
    virtual void SetDamping(BodyId body, float linear, float angular) = 0;
    virtual void SetMaxAngularVelocity(BodyId body, float value) = 0;
    // The sum of the shapes' masses; 0 for static bodies.
    virtual float GetMass(BodyId body) const = 0;

    // Only dynamic bodies take forces. The position is a world point; wake
    // wakes a sleeping body, without it a sleeping body takes nothing.
    virtual void AddForce(BodyId body, const kit::Vector& force, int32_t mode, bool wake) = 0;
    virtual void AddForceAtPosition(BodyId body, const kit::Vector& force, const kit::Vector& position,
                                    int32_t mode, bool wake) = 0;

    virtual bool IsSleeping(BodyId body) const = 0;
    // Wakes the body; it stays awake for at least `counter` seconds.
    virtual void WakeUp(BodyId body, float counter = kDefaultWakeCounter) = 0;
    virtual void PutToSleep(BodyId body) = 0;
    virtual void SetSleepVelocities(BodyId body, float linear, float angular) = 0;
    virtual float GetSleepLinearVelocity(BodyId body) const = 0;
    virtual float GetSleepAngularVelocity(BodyId body) const = 0;

    virtual void RaiseFlags(BodyId body, uint32_t flags) = 0;
    virtual void ClearFlags(BodyId body, uint32_t flags) = 0;
    virtual uint32_t GetFlags(BodyId body) const = 0;
    virtual void SetContactReportFlags(BodyId body, uint32_t flags) = 0;
    virtual uint32_t GetContactReportFlags(BodyId body) const = 0;
    virtual void SetContactReportThreshold(BodyId body, float threshold) = 0;
    virtual float GetContactReportThreshold(BodyId body) const = 0;

    virtual void SetName(BodyId body, const std::string& name) = 0;
    virtual std::string GetName(BodyId body) const = 0;
    virtual void* GetUserData(BodyId body) const = 0;
    virtual int32_t GetUserKind(BodyId body) const = 0;

    // ---- joints between two bodies, from a world anchor (and axis)
    // A hinge about the axis through the anchor, turning from low to high
    // radians; kNoJoint when a body is unknown or the axis has no length.
    virtual JointId CreateHingeJoint(BodyId a, BodyId b, const kit::Vector& anchor, const kit::Vector& axis,
                                     float low, float high) = 0;
    // Holds the two bodies in their present relative pose.
    virtual JointId CreateFixedJoint(BodyId a, BodyId b) = 0;
    virtual void ReleaseJoint(JointId joint) = 0;
    virtual int32_t GetJointCount() const = 0;

    // ---- stepping
    // One step of dt seconds (nothing for dt not above 0).
    virtual void Step(float dt) = 0;
    // Replaces out with the contacts that began in the steps since the
    // last call (out keeps its storage).
    virtual void TakeContacts(std::vector<Contact>& out) = 0;

    // Closest hit of the ray (unit direction) within maxDistance on the
    // bodies of the given kinds.
    virtual bool Raycast(const kit::Vector& origin, const kit::Vector& direction, float maxDistance,
                         kit::Vector& impact, kit::Vector& normal, float& distance,
                         RayShapes shapes = RayShapes::kAll) const = 0;

    // ---- debug geometry of the last step (out keeps its storage)
    virtual void GetDebugGeometry(DebugGeometry& out) const = 0;

    // ---- the record of requests (empty for worlds that keep none)
    virtual const std::vector<Record>& GetRecords() const;
    virtual void ClearRecords() {}
    virtual void SetRecording(bool on) { (void)on; }
};

// What a world keeps of a body beside its simulation: its name, its owner
// and its contact report settings.
struct BodyLabels
{
    std::string mName;
    void* mUserData = nullptr;
    int32_t mUserKind = 0;
    uint32_t mContactFlags = 0;
    float mContactThreshold = 0.0f;
};

// The label operations of a world, the same in every world: it only finds a
// body's labels (null for an unknown body, which sets nothing and reads 0).
class LabelledWorld : public World
{
public:
    void SetContactReportFlags(BodyId body, uint32_t flags) override;
    uint32_t GetContactReportFlags(BodyId body) const override;
    void SetContactReportThreshold(BodyId body, float threshold) override;
    float GetContactReportThreshold(BodyId body) const override;
    void SetName(BodyId body, const std::string& name) override;
    std::string GetName(BodyId body) const override;
    void* GetUserData(BodyId body) const override;
    int32_t GetUserKind(BodyId body) const override;

protected:
    virtual BodyLabels* FindLabels(BodyId body) = 0;
    const BodyLabels* FindLabels(BodyId body) const
    {
        return const_cast<LabelledWorld*>(this)->FindLabels(body);
    }
};

// ---- rules shared by the worlds
inline constexpr size_t kMaxMaterials = 65536;
bool IsFinite(const kit::Vector& v);
// Not empty, whole triangles, finite values, every index in range.
bool IsValidMeshData(const std::vector<float>& vertices, const std::vector<uint32_t>& indices);
// The rules of World::CreateBody.
bool IsValidBodyDesc(const BodyDesc& desc);
// The twelve edges of the box as debug lines.
void AppendBoxOutline(const kit::BoundingBox& box, uint32_t color, DebugGeometry& out);

// The program's world (Bullet); null when it cannot be made.
std::unique_ptr<World> MakeBulletWorld();
// The deterministic recording world.
std::unique_ptr<World> MakeRecordingWorld();

} // namespace phys
