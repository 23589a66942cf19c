#include "platform/physics/PhysWorld.h"

#include <algorithm>
#include <cmath>

namespace phys
{

namespace
{

// What the bodies start with: the sleep thresholds and how long a body must
// stay below them before the world puts it to sleep on its own.
constexpr float kSleepLinearVelocity = 0.15f;
constexpr float kSleepAngularVelocity = 0.14f;
constexpr int32_t kAutoSleepSteps = 30;
// Ground friction: the share of the sliding speed a friction of 1 takes per
// second; bounces slower than this stop.
constexpr float kGroundFriction = 6.0f;
constexpr float kRestingBounce = 0.5f;

bool Finite(float v)
{
    return std::isfinite(v);
}

bool FiniteVector(const kit::Vector& v)
{
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}

bool ValidShape(const Shape& shape)
{
    if (!FiniteVector(shape.mLocalPosition) || !FiniteVector(shape.mHalfExtents) || !Finite(shape.mRadius) ||
        !Finite(shape.mHeight) || !Finite(shape.mMass))
        return false;
    if (shape.mHalfExtents.x < 0.0f || shape.mHalfExtents.y < 0.0f || shape.mHalfExtents.z < 0.0f ||
        shape.mRadius < 0.0f || shape.mHeight < 0.0f || shape.mMass < 0.0f)
        return false;
    return shape.mKind >= Shape::kBox && shape.mKind <= Shape::kMesh;
}

// The shape's box in the body's frame.
kit::BoundingBox ShapeBox(const Shape& shape)
{
    kit::Vector half = shape.mHalfExtents;
    if (shape.mKind == Shape::kSphere)
        half = kit::Vector(shape.mRadius, shape.mRadius, shape.mRadius);
    else if (shape.mKind == Shape::kCapsule)
    {
        // the capsule's length runs along its second local axis
        const kit::Vector local(shape.mRadius, shape.mRadius + shape.mHeight * 0.5f, shape.mRadius);
        kit::BoundingBox box(kit::Vector(-local.x, -local.y, -local.z), local);
        return box.Transformed(shape.mLocalRotation, shape.mLocalPosition);
    }
    kit::BoundingBox box(kit::Vector(-half.x, -half.y, -half.z), half);
    return box.Transformed(shape.mLocalRotation, shape.mLocalPosition);
}

} // namespace

World::World() = default;

World::Body* World::Find(BodyId body)
{
    auto it = mBodies.find(body);
    return it == mBodies.end() ? nullptr : &it->second;
}

const World::Body* World::Find(BodyId body) const
{
    auto it = mBodies.find(body);
    return it == mBodies.end() ? nullptr : &it->second;
}

void World::Note(Record::Kind kind, BodyId body, const kit::Vector& a, const kit::Vector& b, int32_t value)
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

BodyId World::CreateBody(const BodyDesc& desc)
{
    if (desc.mShapes.empty() || !FiniteVector(desc.mPosition))
        return kNoBody;
    Body body;
    for (const Shape& shape : desc.mShapes)
    {
        if (!ValidShape(shape))
            return kNoBody;
        body.mMass += shape.mMass;
        body.mLocalBox.Inflate(ShapeBox(shape));
    }
    body.mStatic = desc.mStatic;
    if (!body.mStatic && !(body.mMass > 0.0f))
        return kNoBody;
    if (body.mStatic)
        body.mMass = 0.0f;
    body.mShapes = desc.mShapes;
    body.mPosition = kit::Vector(desc.mPosition.x, desc.mPosition.y, desc.mPosition.z);
    body.mUserData = desc.mUserData;
    if (desc.mKinematic)
        body.mFlags |= kFlagKinematic;
    // a solid box's moment of inertia about its centre, the largest axis
    const kit::Vector extent = body.mLocalBox.Extent();
    const float size2 = std::max({extent.x * extent.x, extent.y * extent.y, extent.z * extent.z, 0.01f});
    body.mInertia = std::max(body.mMass, 0.001f) * size2 / 6.0f;

    const BodyId id = mNextId++;
    mBodies.emplace(id, std::move(body));
    Note(Record::kCreate, id, desc.mPosition, kit::Vector(0.0f, 0.0f, 0.0f), desc.mStatic ? 1 : 0);
    return id;
}

void World::ReleaseBody(BodyId body)
{
    if (mBodies.erase(body) == 0)
        return;
    for (auto it = mTouching.begin(); it != mTouching.end();)
        it = (it->first == body || it->second == body) ? mTouching.erase(it) : std::next(it);
    Note(Record::kRelease, body);
}

void World::SetPosition(BodyId body, const kit::Vector& position)
{
    if (Body* b = Find(body))
    {
        b->mPosition = kit::Vector(position.x, position.y, position.z);
        Note(Record::kSetPose, body, position);
    }
}

kit::Vector World::GetPosition(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr ? b->mPosition : kit::Vector(0.0f, 0.0f, 0.0f);
}

void World::SetOrientation(BodyId body, const kit::Matrix3& rotation)
{
    if (Body* b = Find(body))
        b->mRotation = rotation;
}

kit::Matrix3 World::GetOrientation(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr ? b->mRotation : kit::Matrix3();
}

void World::MoveKinematic(BodyId body, const kit::Vector& position)
{
    if (Body* b = Find(body))
    {
        b->mPosition = kit::Vector(position.x, position.y, position.z);
        Note(Record::kMoveKinematic, body, position);
    }
}

void World::MoveKinematicOrientation(BodyId body, const kit::Matrix3& rotation)
{
    if (Body* b = Find(body))
        b->mRotation = rotation;
}

void World::SetLinearVelocity(BodyId body, const kit::Vector& velocity)
{
    if (Body* b = Find(body))
    {
        b->mLinearVelocity = kit::Vector(velocity.x, velocity.y, velocity.z);
        Note(Record::kSetVelocity, body, velocity);
    }
}

kit::Vector World::GetLinearVelocity(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr ? b->mLinearVelocity : kit::Vector(0.0f, 0.0f, 0.0f);
}

void World::SetAngularVelocity(BodyId body, const kit::Vector& velocity)
{
    if (Body* b = Find(body))
        b->mAngularVelocity = kit::Vector(velocity.x, velocity.y, velocity.z);
}

kit::Vector World::GetAngularVelocity(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr ? b->mAngularVelocity : kit::Vector(0.0f, 0.0f, 0.0f);
}

void World::SetDamping(BodyId body, float linear, float angular)
{
    if (Body* b = Find(body))
    {
        b->mLinearDamping = linear;
        b->mAngularDamping = angular;
    }
}

void World::SetMaxAngularVelocity(BodyId body, float value)
{
    if (Body* b = Find(body))
        b->mMaxAngularVelocity = value;
}

float World::GetMass(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr ? b->mMass : 0.0f;
}

void World::AddForce(BodyId body, const kit::Vector& force, int32_t mode, bool wake)
{
    AddForceAtPosition(body, force, kit::Vector(0.0f, 0.0f, 0.0f, 0.0f), mode, wake);
}

void World::AddForceAtPosition(BodyId body, const kit::Vector& force, const kit::Vector& position,
                               int32_t mode, bool wake)
{
    Body* b = Find(body);
    if (b == nullptr || !IsDynamic(*b) || !FiniteVector(force))
        return;
    // w 0 marks a force at the centre (AddForce)
    const bool atCentre = position.w == 0.0f;
    Note(atCentre ? Record::kForce : Record::kForceAtPosition, body, force, position, mode);
    if (wake)
        b->mSleeping = false;
    else if (b->mSleeping)
        return;

    const kit::Vector f(force.x, force.y, force.z);
    const float inverseMass = 1.0f / b->mMass;
    kit::Vector torque(0.0f, 0.0f, 0.0f);
    if (!atCentre)
        torque = (kit::Vector(position.x, position.y, position.z) - b->mPosition).Cross(f);
    switch (mode)
    {
    case kForce:
    case kSmoothImpulse:
        b->mPendingAcceleration += f * inverseMass;
        b->mPendingAngular += torque / b->mInertia;
        break;
    case kImpulse:
        b->mLinearVelocity += f * inverseMass;
        b->mAngularVelocity += torque / b->mInertia;
        break;
    case kVelocityChange:
    case kSmoothVelocityChange:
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
    b->mSlowSteps = 0;
}

bool World::IsSleeping(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr && b->mSleeping;
}

void World::WakeUp(BodyId body)
{
    if (Body* b = Find(body))
    {
        b->mSleeping = false;
        b->mSlowSteps = 0;
        Note(Record::kWake, body);
    }
}

void World::PutToSleep(BodyId body)
{
    if (Body* b = Find(body))
    {
        b->mSleeping = true;
        b->mLinearVelocity = kit::Vector(0.0f, 0.0f, 0.0f);
        b->mAngularVelocity = kit::Vector(0.0f, 0.0f, 0.0f);
        Note(Record::kSleep, body);
    }
}

float World::GetSleepLinearVelocity(BodyId body) const
{
    return Find(body) != nullptr ? kSleepLinearVelocity : 0.0f;
}

float World::GetSleepAngularVelocity(BodyId body) const
{
    return Find(body) != nullptr ? kSleepAngularVelocity : 0.0f;
}

void World::RaiseFlags(BodyId body, uint32_t flags)
{
    if (Body* b = Find(body))
    {
        b->mFlags |= flags;
        Note(Record::kFlags, body, kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(0.0f, 0.0f, 0.0f),
             static_cast<int32_t>(b->mFlags));
    }
}

void World::ClearFlags(BodyId body, uint32_t flags)
{
    if (Body* b = Find(body))
    {
        b->mFlags &= ~flags;
        Note(Record::kFlags, body, kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(0.0f, 0.0f, 0.0f),
             static_cast<int32_t>(b->mFlags));
    }
}

uint32_t World::GetFlags(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr ? b->mFlags : 0;
}

void World::SetContactReportFlags(BodyId body, uint32_t flags)
{
    if (Body* b = Find(body))
        b->mContactFlags = flags;
}

uint32_t World::GetContactReportFlags(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr ? b->mContactFlags : 0;
}

void World::SetContactReportThreshold(BodyId body, float threshold)
{
    if (Body* b = Find(body))
        b->mContactThreshold = threshold;
}

float World::GetContactReportThreshold(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr ? b->mContactThreshold : 0.0f;
}

void World::SetName(BodyId body, const std::string& name)
{
    if (Body* b = Find(body))
        b->mName = name;
}

std::string World::GetName(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr ? b->mName : std::string();
}

void* World::GetUserData(BodyId body) const
{
    const Body* b = Find(body);
    return b != nullptr ? b->mUserData : nullptr;
}

kit::BoundingBox World::WorldBox(const Body& body) const
{
    return body.mLocalBox.Transformed(body.mRotation, body.mPosition);
}

void World::Integrate(Body& body, float dt)
{
    const kit::Vector acceleration = mGravity + body.mPendingAcceleration;
    const kit::Vector angular = body.mPendingAngular;
    body.mPendingAcceleration = kit::Vector(0.0f, 0.0f, 0.0f);
    body.mPendingAngular = kit::Vector(0.0f, 0.0f, 0.0f);
    if (!IsDynamic(body) || body.mSleeping)
        return;

    kit::Vector& v = body.mLinearVelocity;
    v += acceleration * dt;
    v *= 1.0f / (1.0f + body.mLinearDamping * dt);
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

    TouchGround(body, dt);

    if (v.Length() < kSleepLinearVelocity && w.Length() < kSleepAngularVelocity)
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

void World::TouchGround(Body& body, float dt)
{
    float ground = 0.0f;
    if (!mTerrain || !mTerrain->GetHeight(body.mPosition.x, body.mPosition.y, ground))
        return;
    const float penetration = ground - WorldBox(body).min.z;
    if (penetration < 0.0f)
        return;
    body.mPosition.z += penetration;
    float friction = 0.0f;
    float bounce = 0.0f;
    for (const Shape& shape : body.mShapes)
    {
        friction = std::max(friction, shape.mFriction);
        bounce = std::max(bounce, shape.mBounce);
    }
    kit::Vector& v = body.mLinearVelocity;
    if (v.z < 0.0f)
        v.z = -v.z * bounce;
    if (v.z < kRestingBounce)
        v.z = 0.0f;
    const float keep = std::max(0.0f, 1.0f - kGroundFriction * friction * dt);
    v.x *= keep;
    v.y *= keep;
    body.mAngularVelocity *= keep;
}

void World::FindContacts()
{
    std::set<std::pair<BodyId, BodyId>> touching;
    for (auto a = mBodies.begin(); a != mBodies.end(); ++a)
    {
        const kit::BoundingBox boxA = WorldBox(a->second);
        for (auto b = std::next(a); b != mBodies.end(); ++b)
        {
            const uint32_t flags = a->second.mContactFlags | b->second.mContactFlags;
            if ((flags & (kContactNotifyOnStartTouch | kContactNotifyOnStartTouchForceThreshold)) == 0)
                continue;
            const kit::BoundingBox boxB = WorldBox(b->second);
            if (boxA.max.x < boxB.min.x || boxB.max.x < boxA.min.x || boxA.max.y < boxB.min.y ||
                boxB.max.y < boxA.min.y || boxA.max.z < boxB.min.z || boxB.max.z < boxA.min.z)
                continue;
            const std::pair<BodyId, BodyId> pair(a->first, b->first);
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
            const float mass = massA > 0.0f && massB > 0.0f ? std::min(massA, massB) : std::max(massA, massB);
            contact.mForce = (a->second.mLinearVelocity - b->second.mLinearVelocity).Length() * mass;
            // with only the threshold rule, weak touches go unreported
            const bool thresholdOnly = (flags & kContactNotifyOnStartTouch) == 0;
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
    mTouching.swap(touching);
}

void World::Step(float dt)
{
    if (!(dt > 0.0f))
        return;
    for (auto& [id, body] : mBodies)
        Integrate(body, dt);
    FindContacts();
}

std::vector<Contact> World::TakeContacts()
{
    std::vector<Contact> contacts;
    contacts.swap(mContacts);
    return contacts;
}

bool World::Raycast(const kit::Vector& origin, const kit::Vector& direction, float maxDistance,
                    kit::Vector& impact, kit::Vector& normal, float& distance) const
{
    bool found = false;
    float best = maxDistance;
    if (mTerrain)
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
        const kit::BoundingBox box = WorldBox(body);
        float fraction = 0.0f;
        if (!box.IntersectSegment(origin, end, &fraction))
            continue;
        const float at = fraction * maxDistance;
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
        if (rx >= ry && rx >= rz)
            normal = kit::Vector(d.x < 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f);
        else if (ry >= rz)
            normal = kit::Vector(0.0f, d.y < 0.0f ? -1.0f : 1.0f, 0.0f);
        else
            normal = kit::Vector(0.0f, 0.0f, d.z < 0.0f ? -1.0f : 1.0f);
    }
    if (found)
        distance = best;
    return found;
}

} // namespace phys
