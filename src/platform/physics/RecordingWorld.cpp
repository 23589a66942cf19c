/*
 * Simulates rigid bodies in a simple, repeatable way and notes many of the requests made to them.
 * CreateBody reduces a body's shapes to one box in its own frame; ground contact, touching pairs,
 * rays and debug lines all work on that box as WorldBox places it. Step runs Integrate on each
 * body, which ends in TouchGround for the awake dynamic ones, and then FindContacts, whose results
 * wait in mContacts for TakeContacts. Bodies do not push each other apart, and joints are stored
 * but play no part in a step.
 */
#include "platform/physics/RecordingWorld.h"

#include <algorithm>
#include <cmath>

namespace phys
{

namespace
{

// How long a body must stay below its sleep thresholds before the world
// puts it to sleep on its own.
constexpr int32_t kAutoSleepSteps = 30;
// Ground friction: the share of the sliding speed a friction of 1 takes per
// second; bounces slower than this stop.
constexpr float kGroundFriction = 6.0f;
constexpr float kRestingBounce = 0.5f;

// The shape's box in the body's frame.
kit::BoundingBox ShapeBox(const Shape& shape)
{
    // The half extents serve boxes and also whatever matches no branch below, such as a mesh shape
    // whose mMesh is null.
    kit::Vector half = shape.mHalfExtents;
    if (shape.mKind == Shape::kSphere)
        half = kit::Vector(shape.mRadius, shape.mRadius, shape.mRadius);
    else if (shape.mKind == Shape::kCapsule)
    {
        // the capsule's length runs along its second local axis
        const kit::Vector local(shape.mRadius, shape.mRadius + shape.mHeight * 0.5f, shape.mRadius);
        // Half the length plus the end sphere's radius reaches the tip: radius 0.5 and height 2
        // give 1.5 each way along y and 0.5 along x and z.
        kit::BoundingBox box(kit::Vector(-local.x, -local.y, -local.z), local);
        return box.Transformed(shape.mLocalRotation, shape.mLocalPosition);
    }
    else if (shape.mKind == Shape::kMesh && shape.mMesh)
    {
        // A mesh is measured by its vertices, used by a triangle or not; mHalfExtents is ignored
        // once mMesh is set.
        kit::BoundingBox box;
        const std::vector<float>& v = shape.mMesh->GetVertices();
        for (size_t i = 0; i + 2 < v.size(); i += 3)
            box.Inflate(kit::Vector(v[i], v[i + 1], v[i + 2]));
        return box.Transformed(shape.mLocalRotation, shape.mLocalPosition);
    }
    else if (shape.mKind == Shape::kHeightField && shape.mHeightField)
    {
        const HeightFieldDesc& field = *shape.mHeightField;
        float low = 0.0f;
        float high = 0.0f;
        for (size_t i = 0; i < field.samples.size(); ++i)
        {
            const float h = field.samples[i] * field.heightScale;
            // The first sample replaces the starting zeros; otherwise a field lying wholly between
            // 5 and 8 would get a box reaching down to 0. Heights are scaled before they are
            // compared, so low stays below high even with a negative heightScale.
            low = i == 0 ? h : std::min(low, h);
            high = i == 0 ? h : std::max(high, h);
        }
        // Columns run along -y, so the box ends at y 0 instead of starting there. A line of n
        // samples spans n - 1 cells: 3 rows at scale 2 and 5 columns at scale 1 cover x from 0 to
        // 4 and y from -4 to 0.
        kit::BoundingBox box(kit::Vector(0.0f, -(field.columns - 1) * field.columnScale, low),
                             kit::Vector((field.rows - 1) * field.rowScale, 0.0f, high));
        return box.Transformed(shape.mLocalRotation, shape.mLocalPosition);
    }
    kit::BoundingBox box(kit::Vector(-half.x, -half.y, -half.z), half);
    return box.Transformed(shape.mLocalRotation, shape.mLocalPosition);
}

} // namespace

// The table starts with one default material, so index 0, which a shape names unless told
// otherwise, exists from the start.
RecordingWorld::RecordingWorld() : mMaterials{Material{}} {}

std::unique_ptr<World> MakeRecordingWorld()
{
    return std::make_unique<RecordingWorld>();
}

bool RecordingWorld::GetMaterial(int32_t index, Material& out) const
{
    if (index < 0 || index >= GetMaterialCount())
        return false;
    out = mMaterials[static_cast<size_t>(index)];
    return true;
}

void RecordingWorld::SetMaterial(int32_t index, const Material& material)
{
    if (index >= 0 && index < GetMaterialCount())
        mMaterials[static_cast<size_t>(index)] = material;
}

int32_t RecordingWorld::CreateMaterial(const Material& material)
{
    // The limit is on the count, so the last index handed out is 65535. Entries are appended,
    // which keeps earlier indices valid.
    if (mMaterials.size() >= kMaxMaterials)
        return -1;
    mMaterials.push_back(material);
    return GetMaterialCount() - 1;
}

namespace
{

class PlainMesh : public TriangleMesh
{
public:
    // Keeps plain copies of both arrays in the order given and leaves mKind null, so GetKind
    // returns null for these meshes.
    PlainMesh(const std::vector<float>& vertices, const std::vector<uint32_t>& indices)
    {
        mVertices = vertices;
        mIndices = indices;
    }
};

} // namespace

std::shared_ptr<const TriangleMesh> RecordingWorld::CookTriangleMesh(const std::vector<float>& vertices,
                                                                     const std::vector<uint32_t>& indices)
{
    if (!IsValidMeshData(vertices, indices))
        return nullptr;
    return std::make_shared<PlainMesh>(vertices, indices);
}

// Null for an unknown id is what lets the public operations ignore it. The pointer leads into
// mBodies and must not be used after ReleaseBody of the same id.
RecordingWorld::Body* RecordingWorld::Find(BodyId body)
{
    auto it = mBodies.find(body);
    return it == mBodies.end() ? nullptr : &it->second;
}

const RecordingWorld::Body* RecordingWorld::Find(BodyId body) const
{
    auto it = mBodies.find(body);
    return it == mBodies.end() ? nullptr : &it->second;
}

// Adds a record only while mRecording is on; the simulation itself runs the same either way. The
// meaning of a, b and value depends on the kind and is set by the caller.
void RecordingWorld::Note(Record::Kind kind, BodyId body, const kit::Vector& a, const kit::Vector& b,
                          int32_t value)
{
    if (!mRecording)
        return;
    Record record;
    record.mKind = kind;
    record.mBody = body;
    record.mA = a;
    record.mB = b;
    record.mValue = value;
    mRecords.push_back(record);
}

BodyId RecordingWorld::CreateBody(const BodyDesc& desc)
{
    // Later code relies on this check: a body that gets past it has at least one shape, finite
    // numbers and, unless it is static, a mass above 0.
    if (!IsValidBodyDesc(desc))
        return kNoBody;
    Body body;
    for (const Shape& shape : desc.mShapes)
    {
        body.mMass += shape.mMass;
        body.mLocalBox.Inflate(ShapeBox(shape));
    }
    body.mStatic = desc.mStatic;
    // The shapes' masses are summed first and dropped here, so GetMass answers 0 for a static body
    // whatever its shapes say.
    if (body.mStatic)
        body.mMass = 0.0f;
    body.mShapes = desc.mShapes;
    body.mPosition = kit::Vector(desc.mPosition.x, desc.mPosition.y, desc.mPosition.z);
    body.mRotation = desc.mRotation;
    body.mUserData = desc.mUserData;
    body.mUserKind = desc.mUserKind;
    if (desc.mKinematic)
        body.mFlags |= kFlagKinematic;
    // a solid box's moment of inertia about its centre, the largest axis
    const kit::Vector extent = body.mLocalBox.Extent();
    // For a cube of side s the moment is mass x s x s / 6; other boxes use their longest side, so
    // one number serves all axes. A 1 x 2 x 1 box of mass 12 gets 12 x 4 / 6 = 8. The floors of
    // 0.01 and 0.001 keep the result above 0 for tiny or massless bodies, since torques are
    // divided by it.
    const float size2 = std::max({extent.x * extent.x, extent.y * extent.y, extent.z * extent.z, 0.01f});
    body.mInertia = std::max(body.mMass, 0.001f) * size2 / 6.0f;

    // Ids only count up, so the id of a released body is not handed out again and a stale one
    // finds nothing.
    const BodyId id = mNextId++;
    mBodies.emplace(id, std::move(body));
    // The body has been moved into the map by now, so the position comes from the description. The
    // value is 1 for a static body.
    Note(Record::kCreate, id, desc.mPosition, kit::Vector(0.0f, 0.0f, 0.0f), desc.mStatic ? 1 : 0);
    return id;
}

void RecordingWorld::ReleaseBody(BodyId body)
{
    // An unknown id, or a second release of the same body, stops here and leaves no record.
    if (mBodies.erase(body) == 0)
        return;
    // Touching pairs and joints that name the body go with it, so neither set refers to a missing
    // body. Contacts already waiting in mContacts stay until TakeContacts and can still carry the
    // released id.
    for (auto it = mTouching.begin(); it != mTouching.end();)
        it = (it->first == body || it->second == body) ? mTouching.erase(it) : std::next(it);
    for (auto it = mJoints.begin(); it != mJoints.end();)
        it = (it->second.a == body || it->second.b == body) ? mJoints.erase(it) : std::next(it);
    Note(Record::kRelease, body);
}

void RecordingWorld::SetPosition(BodyId body, const kit::Vector& position)
{
    if (Body* b = Find(body))
    {
        // Only x, y and z are taken over, so the caller's w is not stored. The record keeps the
        // vector as it was passed.
        b->mPosition = kit::Vector(position.x, position.y, position.z);
        Note(Record::kSetPose, body, position);
    }
}

kit::Vector RecordingWorld::GetPosition(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr ? b->mPosition : kit::Vector(0.0f, 0.0f, 0.0f);
}

// Turning a body leaves no record, here or in MoveKinematicOrientation; a test has to read the
// rotation back with GetOrientation.
void RecordingWorld::SetOrientation(BodyId body, const kit::Matrix3& rotation)
{
    if (Body* b = Find(body))
        b->mRotation = rotation;
}

kit::Matrix3 RecordingWorld::GetOrientation(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr ? b->mRotation : kit::Matrix3();
}

// The pose changes at once, without waiting for Step, and the velocity stays as it was. It differs
// from SetPosition only in the kind of record.
void RecordingWorld::MoveKinematic(BodyId body, const kit::Vector& position)
{
    if (Body* b = Find(body))
    {
        b->mPosition = kit::Vector(position.x, position.y, position.z);
        Note(Record::kMoveKinematic, body, position);
    }
}

void RecordingWorld::MoveKinematicOrientation(BodyId body, const kit::Matrix3& rotation)
{
    if (Body* b = Find(body))
        b->mRotation = rotation;
}

// Does not wake the body: a velocity given to a sleeping one is stored, but Integrate moves
// nothing until the body is woken.
void RecordingWorld::SetLinearVelocity(BodyId body, const kit::Vector& velocity)
{
    if (Body* b = Find(body))
    {
        b->mLinearVelocity = kit::Vector(velocity.x, velocity.y, velocity.z);
        Note(Record::kSetVelocity, body, velocity);
    }
}

kit::Vector RecordingWorld::GetLinearVelocity(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr ? b->mLinearVelocity : kit::Vector(0.0f, 0.0f, 0.0f);
}

void RecordingWorld::SetAngularVelocity(BodyId body, const kit::Vector& velocity)
{
    if (Body* b = Find(body))
        b->mAngularVelocity = kit::Vector(velocity.x, velocity.y, velocity.z);
}

kit::Vector RecordingWorld::GetAngularVelocity(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr ? b->mAngularVelocity : kit::Vector(0.0f, 0.0f, 0.0f);
}

void RecordingWorld::SetDamping(BodyId body, float linear, float angular)
{
    if (Body* b = Find(body))
    {
        b->mLinearDamping = linear;
        b->mAngularDamping = angular;
    }
}

void RecordingWorld::SetMaxAngularVelocity(BodyId body, float value)
{
    if (Body* b = Find(body))
        b->mMaxAngularVelocity = value;
}

float RecordingWorld::GetMass(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr ? b->mMass : 0.0f;
}

void RecordingWorld::AddForce(BodyId body, const kit::Vector& force, int32_t mode, bool wake)
{
    // The four-argument vector sets w to 0, which AddForceAtPosition reads as "no point given". A
    // real point must therefore arrive with a w other than 0, or its torque is lost.
    AddForceAtPosition(body, force, kit::Vector(0.0f, 0.0f, 0.0f, 0.0f), mode, wake);
}

void RecordingWorld::AddForceAtPosition(BodyId body, const kit::Vector& force, const kit::Vector& position,
                                        int32_t mode, bool wake)
{
    Body* b = Find(body);
    if (b == nullptr || !IsDynamic(*b) || !IsFinite(force))
        return;
    // w 0 marks a force at the centre (AddForce)
    const bool atCentre = position.w == 0.0f;
    // The request is noted before the sleep test, so the record also shows forces that a sleeping
    // body then ignores because wake is false.
    Note(atCentre ? Record::kForce : Record::kForceAtPosition, body, force, position, mode);
    if (wake)
        b->mSleeping = false;
    else if (b->mSleeping)
        return;

    const kit::Vector f(force.x, force.y, force.z);
    // The division counts on IsValidBodyDesc, which refuses a body without mass unless it is
    // static.
    const float inverseMass = 1.0f / b->mMass;
    kit::Vector torque(0.0f, 0.0f, 0.0f);
    if (!atCentre)
        torque = (kit::Vector(position.x, position.y, position.z) - b->mPosition).Cross(f);
    switch (mode)
    {
    case kForce:
    case kSmoothImpulse:
        // Waits for the next Integrate, so its effect grows with the step: force 20 on mass 4 is
        // an acceleration of 5, which adds 0.1 to the velocity in a step of 0.02 s. Several calls
        // before one step add up.
        b->mPendingAcceleration += f * inverseMass;
        b->mPendingAngular += torque / b->mInertia;
        break;
    case kImpulse:
        // Changes the velocity at once, whatever the step length: impulse 20 on mass 4 adds 5.
        b->mLinearVelocity += f * inverseMass;
        b->mAngularVelocity += torque / b->mInertia;
        break;
    case kVelocityChange:
    case kSmoothVelocityChange:
        // The vector is the change of velocity itself, so neither mass nor inertia divides it.
        b->mLinearVelocity += f;
        b->mAngularVelocity += torque;
        break;
    case kAcceleration:
        b->mPendingAcceleration += f;
        b->mPendingAngular += torque;
        break;
    default:
        break;
    }
    // A push restarts the count towards automatic sleep, even when it is too weak to lift the body
    // above its thresholds.
    b->mSlowSteps = 0;
}

bool RecordingWorld::IsSleeping(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr && b->mSleeping;
}

void RecordingWorld::WakeUp(BodyId body, float counter)
{
    (void)counter;
    if (Body* b = Find(body))
    {
        b->mSleeping = false;
        // Without this reset a body woken after falling asleep on its own would still hold a full
        // count and drop off again in its first slow step.
        b->mSlowSteps = 0;
        Note(Record::kWake, body);
    }
}

void RecordingWorld::PutToSleep(BodyId body)
{
    if (Body* b = Find(body))
    {
        b->mSleeping = true;
        // Both velocities are cleared so that the body does not resume its old motion when it is
        // woken.
        b->mLinearVelocity = kit::Vector(0.0f, 0.0f, 0.0f);
        b->mAngularVelocity = kit::Vector(0.0f, 0.0f, 0.0f);
        Note(Record::kSleep, body);
    }
}

void RecordingWorld::SetSleepVelocities(BodyId body, float linear, float angular)
{
    if (Body* b = Find(body))
    {
        b->mSleepLinear = linear;
        b->mSleepAngular = angular;
    }
}

float RecordingWorld::GetSleepLinearVelocity(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr ? b->mSleepLinear : 0.0f;
}

float RecordingWorld::GetSleepAngularVelocity(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr ? b->mSleepAngular : 0.0f;
}

void RecordingWorld::RaiseFlags(BodyId body, uint32_t flags)
{
    if (Body* b = Find(body))
    {
        b->mFlags |= flags;
        // The record holds the flags after the change, not the argument: raising 4 on a body that
        // has 2 records 6. ClearFlags does the same.
        Note(Record::kFlags, body, kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(0.0f, 0.0f, 0.0f),
             static_cast<int32_t>(b->mFlags));
    }
}

void RecordingWorld::ClearFlags(BodyId body, uint32_t flags)
{
    if (Body* b = Find(body))
    {
        b->mFlags &= ~flags;
        Note(Record::kFlags, body, kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(0.0f, 0.0f, 0.0f),
             static_cast<int32_t>(b->mFlags));
    }
}

uint32_t RecordingWorld::GetFlags(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr ? b->mFlags : 0;
}

JointId RecordingWorld::CreateHingeJoint(BodyId a, BodyId b, const kit::Vector& anchor,
                                         const kit::Vector& axis, float low, float high)
{
    // The axis test is written as a negated > so that a NaN length is refused along with a zero
    // one. A body cannot be joined to itself.
    if (!HasBody(a) || !HasBody(b) || a == b || !IsFinite(anchor) || !(axis.Length() > 0.0f))
        return kNoJoint;
    JointInfo info;
    info.a = a;
    info.b = b;
    info.hinge = true;
    info.anchor = anchor;
    info.axis = axis;
    info.low = low;
    info.high = high;
    mJoints.emplace(mNextJoint, info);
    return mNextJoint++;
}

JointId RecordingWorld::CreateFixedJoint(BodyId a, BodyId b)
{
    if (!HasBody(a) || !HasBody(b) || a == b)
        return kNoJoint;
    JointInfo info;
    info.a = a;
    info.b = b;
    mJoints.emplace(mNextJoint, info);
    return mNextJoint++;
}

bool RecordingWorld::GetJoint(JointId joint, JointInfo& out) const
{
    const auto it = mJoints.find(joint);
    if (it == mJoints.end())
        return false;
    out = it->second;
    return true;
}

std::vector<JointId> RecordingWorld::ListJoints() const
{
    std::vector<JointId> out;
    for (const auto& [id, info] : mJoints)
    {
        (void)info;
        out.push_back(id);
    }
    return out;
}

const std::vector<Shape>* RecordingWorld::GetShapes(BodyId body) const
{
    const Body* found = Find(body);
    // The pointer leads to the body's own list and is good only until that body is released.
    return found != nullptr ? &found->mShapes : nullptr;
}

void RecordingWorld::ReleaseJoint(JointId joint)
{
    mJoints.erase(joint);
}

void RecordingWorld::GetDebugGeometry(DebugGeometry& out) const
{
    out.lines.clear();
    out.triangles.clear();
    for (const auto& [id, body] : mBodies)
        AppendBoxOutline(WorldBox(body), kDebugShapeColor, out);
}

kit::BoundingBox RecordingWorld::WorldBox(const Body& body) const
{
    // Worked out from the present pose on every call, so a change of position or rotation needs no
    // cached box refreshed.
    return body.mLocalBox.Transformed(body.mRotation, body.mPosition);
}

void RecordingWorld::Integrate(Body& body, float dt)
{
    const kit::Vector acceleration = mGravity + body.mPendingAcceleration;
    const kit::Vector angular = body.mPendingAngular;
    // The pending sums are cleared before the early return, so forces left on a body that is
    // asleep or not dynamic are dropped and do not burst out when it next moves.
    body.mPendingAcceleration = kit::Vector(0.0f, 0.0f, 0.0f);
    body.mPendingAngular = kit::Vector(0.0f, 0.0f, 0.0f);
    if (!IsDynamic(body) || body.mSleeping)
        return;

    kit::Vector& v = body.mLinearVelocity;
    // Velocity is updated before position, so the move below already uses this step's
    // acceleration.
    v += acceleration * dt;
    // Dividing by 1 + damping x dt slows the body without ever turning it round for damping of 0
    // or more: damping 50 at dt 0.02 halves the speed, where subtracting the same share would stop
    // it dead.
    v *= 1.0f / (1.0f + body.mLinearDamping * dt);
    // Frozen axes are cleared after forces and damping but before the move, so gravity cannot
    // creep in along them.
    if (body.mFlags & kFlagFrozenPosX)
        v.x = 0.0f;
    if (body.mFlags & kFlagFrozenPosY)
        v.y = 0.0f;
    if (body.mFlags & kFlagFrozenPosZ)
        v.z = 0.0f;
    body.mPosition += v * dt;

    kit::Vector& w = body.mAngularVelocity;
    w += angular * dt;
    w *= 1.0f / (1.0f + body.mAngularDamping * dt);
    if (body.mFlags & kFlagFrozenRotX)
        w.x = 0.0f;
    if (body.mFlags & kFlagFrozenRotY)
        w.y = 0.0f;
    if (body.mFlags & kFlagFrozenRotZ)
        w.z = 0.0f;
    const float spin = w.Length();
    if (spin > body.mMaxAngularVelocity && spin > 0.0f)
        w *= body.mMaxAngularVelocity / spin;
    const float angle = std::min(spin, body.mMaxAngularVelocity) * dt;
    if (angle > 1e-7f)
        body.mRotation = kit::Matrix3::FromAxisAngle(w / spin, angle) * body.mRotation;

    // Must come before the sleep test: a body at rest on the ground gains downward speed from
    // gravity each step, and only TouchGround takes it away again.
    TouchGround(body, dt);

    // Both speeds have to be strictly below their thresholds, so a threshold of 0 keeps the body
    // from falling asleep by itself. The slow steps must be consecutive: 30 of them at dt 0.02
    // make 0.6 s, and one faster step starts the count over.
    if (v.Length() < body.mSleepLinear && w.Length() < body.mSleepAngular)
    {
        if (++body.mSlowSteps >= kAutoSleepSteps)
        {
            body.mSleeping = true;
            v = kit::Vector(0.0f, 0.0f, 0.0f);
            w = kit::Vector(0.0f, 0.0f, 0.0f);
        }
    }
    else
        body.mSlowSteps = 0;
}

void RecordingWorld::TouchGround(Body& body, float dt)
{
    float ground = 0.0f;
    // The height is sampled at one point, below the body's origin, not across its whole box.
    // Without terrain, or where it gives no height, the body keeps falling.
    if (!mTerrain || !mTerrain->GetHeight(body.mPosition.x, body.mPosition.y, ground))
        return;
    const float penetration = ground - WorldBox(body).min.z;
    // Resting exactly on the ground gives 0 and still counts as contact, so friction keeps acting
    // on a body lifted in the step before.
    if (penetration < 0.0f)
        return;
    body.mPosition.z += penetration;
    float friction = 0.0f;
    float bounce = 0.0f;
    for (const Shape& shape : body.mShapes)
    {
        // The largest values among the shapes count for the whole body, since the contact does not
        // say which shape touches.
        friction = std::max(friction, shape.mFriction);
        bounce = std::max(bounce, shape.mBounce);
    }
    kit::Vector& v = body.mLinearVelocity;
    // With bounce 0.5 a fall at 4 returns at 2; with bounce 0.1 it would return at 0.4, which is
    // under kRestingBounce and becomes 0. That ends the endless series of ever smaller hops.
    if (v.z < 0.0f)
        v.z = -v.z * bounce;
    if (v.z < kRestingBounce)
        v.z = 0.0f;
    // Friction 1 at dt 0.02 leaves 1 - 6 x 1 x 0.02 = 0.88 of the speed. The floor at 0 keeps a
    // long step or high friction from reversing the motion.
    const float keep = std::max(0.0f, 1.0f - kGroundFriction * friction * dt);
    v.x *= keep;
    v.y *= keep;
    body.mAngularVelocity *= keep;
}

void RecordingWorld::FindContacts()
{
    std::set<std::pair<BodyId, BodyId>> touching;
    for (auto a = mBodies.begin(); a != mBodies.end(); ++a)
    {
        const kit::BoundingBox boxA = WorldBox(a->second);
        // Starting after a visits each pair once and never a body with itself. The work grows with
        // the square of the body count.
        for (auto b = std::next(a); b != mBodies.end(); ++b)
        {
            // One body asking for reports is enough for the pair. A pair that nobody asks about is
            // not remembered either, so if a flag is raised while the two already overlap, the
            // next step reports it as a new touch.
            const uint32_t flags = a->second.mContactFlags | b->second.mContactFlags;
            if ((flags & (kContactNotifyOnStartTouch | kContactNotifyOnStartTouchForceThreshold)) == 0)
                continue;
            const kit::BoundingBox boxB = WorldBox(b->second);
            if (boxA.max.x < boxB.min.x || boxB.max.x < boxA.min.x || boxA.max.y < boxB.min.y ||
                boxB.max.y < boxA.min.y || boxA.max.z < boxB.min.z || boxB.max.z < boxA.min.z)
                continue;
            const std::pair<BodyId, BodyId> pair(a->first, b->first);
            // Remembered before any test that may drop the report, so a touch too weak for the
            // threshold is not reported later while it lasts, however hard the bodies press.
            touching.insert(pair);
            if (mTouching.count(pair) != 0)
                continue;
            Contact contact;
            contact.mBodyA = a->first;
            contact.mBodyB = b->first;
            const kit::BoundingBox overlap(
                kit::Vector(std::max(boxA.min.x, boxB.min.x), std::max(boxA.min.y, boxB.min.y),
                            std::max(boxA.min.z, boxB.min.z)),
                kit::Vector(std::min(boxA.max.x, boxB.max.x), std::min(boxA.max.y, boxB.max.y),
                            std::min(boxA.max.z, boxB.max.z)));
            contact.mPoint = overlap.Center();
            contact.mNormal = (boxB.Center() - boxA.Center()).Normalized();
            const float massA = a->second.mStatic ? 0.0f : a->second.mMass;
            const float massB = b->second.mStatic ? 0.0f : b->second.mMass;
            // The lighter body sets the scale, unless one is static and counts as 0; then the
            // other's mass is used. Masses 2 and 10 meeting at a relative speed of 3 give 6, while
            // the 10 against a static body gives 30. The step length does not enter.
            const float mass = massA > 0.0f && massB > 0.0f ? std::min(massA, massB) : std::max(massA, massB);
            contact.mForce = (a->second.mLinearVelocity - b->second.mLinearVelocity).Length() * mass;
            // with only the threshold rule, weak touches go unreported
            const bool thresholdOnly = (flags & kContactNotifyOnStartTouch) == 0;
            // The lower threshold wins among the bodies that raised the threshold flag; the huge
            // number takes a body that did not out of the minimum. A threshold of 50 on one body
            // alone gives 50.
            const float threshold =
                std::min(a->second.mContactFlags & kContactNotifyOnStartTouchForceThreshold
                             ? a->second.mContactThreshold
                             : 3.4e38f,
                         b->second.mContactFlags & kContactNotifyOnStartTouchForceThreshold
                             ? b->second.mContactThreshold
                             : 3.4e38f);
            if (thresholdOnly && contact.mForce < threshold)
                continue;
            mContacts.push_back(contact);
        }
    }
    // The new set replaces the old one, so a pair that has parted is forgotten and its next touch
    // is reported again.
    mTouching.swap(touching);
}

void RecordingWorld::Step(float dt)
{
    // Written as a negated > so that a NaN step is refused as well as zero and negative ones.
    if (!(dt > 0.0f))
        return;
    for (auto& [id, body] : mBodies)
        Integrate(body, dt);
    // Runs after all bodies have moved, so each pair is compared at its end-of-step poses and not
    // with one body a step behind.
    FindContacts();
}

void RecordingWorld::TakeContacts(std::vector<Contact>& out)
{
    // Copying and then clearing, where a swap would exchange the buffers, leaves each vector its
    // own storage for the next round.
    out.assign(mContacts.begin(), mContacts.end());
    mContacts.clear();
}

bool RecordingWorld::Raycast(const kit::Vector& origin, const kit::Vector& direction, float maxDistance,
                             kit::Vector& impact, kit::Vector& normal, float& distance,
                             RayShapes shapes) const
{
    bool found = false;
    float best = maxDistance;
    const bool statics = shapes != RayShapes::kDynamic;
    const bool others = shapes != RayShapes::kStatic;
    // The terrain counts as static and is tested first. A body then has to be strictly nearer to
    // replace it, so a tie goes to the terrain.
    if (mTerrain && statics)
    {
        kit::RayHit hit;
        if (mTerrain->RaycastClosest(origin, direction, maxDistance, hit) && hit.distance <= best)
        {
            found = true;
            best = hit.distance;
            impact = hit.impact;
            normal = hit.normal;
        }
    }
    const kit::Vector end = origin + direction * maxDistance;
    for (const auto& [id, body] : mBodies)
    {
        if (body.mStatic ? !statics : !others)
            continue;
        const kit::BoundingBox box = WorldBox(body);
        float fraction = 0.0f;
        if (!box.IntersectSegment(origin, end, &fraction))
            continue;
        // The fraction runs along a segment of maxDistance times the direction, so this is a true
        // distance only for a unit direction.
        const float at = fraction * maxDistance;
        // The first hit is taken whatever its distance, so a box met exactly at maxDistance still
        // counts; after that only nearer ones do.
        if (found && at >= best)
            continue;
        found = true;
        best = at;
        impact = origin + direction * at;
        // the face the ray came through: the axis on which the point lies
        // furthest out, relative to the box's half size
        const kit::Vector centre = box.Center();
        const kit::Vector half = box.Extent() * 0.5f;
        const kit::Vector d = impact - centre;
        const float rx = half.x > 0.0f ? std::fabs(d.x) / half.x : 0.0f;
        const float ry = half.y > 0.0f ? std::fabs(d.y) / half.y : 0.0f;
        const float rz = half.z > 0.0f ? std::fabs(d.z) / half.z : 0.0f;
        // Offsets are compared relative to the half size so that long boxes work: with half sizes
        // 1, 4, 1 and an offset of 1, 2, 0.2 the ratios are 1, 0.5 and 0.2, which picks +x
        // although y is the larger offset.
        if (rx >= ry && rx >= rz)
            normal = kit::Vector(d.x < 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f);
        else if (ry >= rz)
            normal = kit::Vector(0.0f, d.y < 0.0f ? -1.0f : 1.0f, 0.0f);
        else
            normal = kit::Vector(0.0f, 0.0f, d.z < 0.0f ? -1.0f : 1.0f);
    }
    // On a miss none of the three outputs is written, so the caller must test the result before
    // reading them.
    if (found)
        distance = best;
    return found;
}

} // namespace phys
