/*
 * Couples an engine entity to rigid bodies of the physics world: one body for a plain object, or
 * one for each described part of a ragdoll, mapped to the skeleton's bones. CreatePhysics builds
 * them, the position and rotation setters push the entity's pose to them, and PostSimulationUpdate
 * reads the simulated pose back and decides when the entity rests. Lengths are scaled on the way
 * into the world and back on the way out. The world is reached through GetManager and GetWorld,
 * which give null once the manager's generation has changed, so old body ids are not used on a new
 * world. In dynamic mode the entity is also listed with the manager, and mode and listing have to
 * change together.
 */
#include "render/VxPhysXEntity.h"

#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitAnimation.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitSkeleton.h"
#include "platform/system/SysCharCase.h"
#include "render/PhysicsObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace
{

constexpr float kToPhysics = kBLToPhysics;
constexpr float kFromPhysics = kBLFromPhysics;
// Steps after a wake during which the entity may not come to rest, and the
// slow steps that put it to sleep.
constexpr int32_t kWakeFrames = 3;
constexpr int32_t kRestFramesToSleep = 10;
// Middling motion counts as slow once it has lasted longer than this, so a body that keeps
// trembling can still be put to sleep.
constexpr int32_t kModerateFramesAsSlow = 20;
// The engine object is left to follow the body once it was updated this
// many times since the build.
constexpr int32_t kBuildStampSteps = 10;
// A ragdoll's bodies: damping and the fastest turn.
constexpr float kBoneLinearDamping = 1.0f;
constexpr float kBoneAngularDamping = 30.0f;
constexpr float kBoneMaxAngularVelocity = 10.0f;
// Every hinge of a ragdoll turns 2 degrees either way.
constexpr float kHingeLimit = 0.034906585f;
// A custom bone rotation is written again from this change of a component.
constexpr float kBoneRotationTolerance = 0.0001f;

kit::Vector ToPhys(const kit::Vector& v)
{
    return kit::Vector(v.x * kToPhysics, v.y * kToPhysics, v.z * kToPhysics);
}

kit::Vector FromPhys(const kit::Vector& v)
{
    return kit::Vector(v.x * kFromPhysics, v.y * kFromPhysics, v.z * kFromPhysics);
}

kit::Matrix3 ToMatrix(const float m[9])
{
    kit::Matrix3 out;
    std::copy(m, m + 9, out.m);
    return out;
}

// A capsule's length runs along the second axis: every row (a, b, c) of the
// geom's rotation becomes (b, c, a).
kit::Matrix3 CycleColumns(const kit::Matrix3& m)
{
    kit::Matrix3 out;
    for (int row = 0; row < 3; ++row)
    {
        // The geom's long axis is its third column, which lands in the second, the axis a
        // capsule's length runs along.
        out(row, 0) = m(row, 1);
        out(row, 1) = m(row, 2);
        out(row, 2) = m(row, 0);
    }
    return out;
}

std::string Narrow(const BLWString& text)
{
    // The narrow text can be null, from which a std::string must not be built, so it becomes an
    // empty string.
    const BLString narrow = text.ToNarrow();
    return narrow.GetText() != nullptr ? std::string(narrow.GetText()) : std::string();
}

// The person skeleton's thigh bones are spelled "thigh"; descriptions often
// say "tight".
std::string BodyName(const BLWString& name)
{
    const std::string narrow = Narrow(name);
    // The spelling matters because AddBoneBody finds the bone by the body's name; an unmatched
    // body would get no bone and start no joints.
    if (sys::EqualsNoCase(narrow.c_str(), "tight_l"))
        return "thigh_l";
    if (sys::EqualsNoCase(narrow.c_str(), "tight_r"))
        return "thigh_r";
    return narrow;
}

} // namespace

// Tells the type by the class name, ignoring case, and gives null for a null entity or another
// class. The cast is only reached after a match.
VxPhysXEntity* AsPhysicsEntity(kit::Entity* entity)
{
    return entity != nullptr &&
                   sys::EqualsNoCase(entity->GetClassName(), GetGameEntityClassName(kBLEntityPhysics))
               ? static_cast<VxPhysXEntity*>(entity)
               : nullptr;
}

VxPhysXEntity::~VxPhysXEntity()
{
    // The bodies carry this entity as user data and the manager may list it, so both must let go
    // before the memory does. After DeInitFunction the call finds empty lists and does nothing
    // more.
    ReleasePhysics();
}

void VxPhysXEntity::InitFunction()
{
    SetUseEulerAngles(false);
}

void VxPhysXEntity::DeInitFunction()
{
    ReleasePhysics();
}

PhysicsManager* VxPhysXEntity::GetManager() const
{
    PhysicsManager* manager = PhysicsManager::GetInstance();
    // Body and joint ids belong to the generation stored by CreatePhysics. If the build saw
    // generation 3 and the manager now has 4, the result is null, and callers treat the entity as
    // having no physics.
    return manager != nullptr && manager->GetGeneration() == mWorldGeneration ? manager : nullptr;
}

phys::World* VxPhysXEntity::GetWorld() const
{
    PhysicsManager* manager = GetManager();
    // Null also when there are no bodies, so a caller that holds a world knows mBodies is not
    // empty.
    return manager != nullptr && !mBodies.empty() ? manager->GetWorld() : nullptr;
}

void VxPhysXEntity::DropStaleBodies()
{
    // The ids are forgotten without being released: in the new world they could name somebody
    // else's bodies.
    if (!mBodies.empty() && GetManager() == nullptr)
    {
        mBodies.clear();
        mBoneBodies.clear();
        mSingleBody = phys::kNoBody;
    }
}

int32_t VxPhysXEntity::GetBodyCount() const
{
    return GetWorld() != nullptr ? static_cast<int32_t>(mBodies.size()) : 0;
}

phys::BodyId VxPhysXEntity::GetBody(int32_t index) const
{
    if (GetWorld() == nullptr || index < 0 || index >= static_cast<int32_t>(mBodies.size()))
        return phys::kNoBody;
    return mBodies[static_cast<size_t>(index)];
}

int32_t VxPhysXEntity::GetBoneIndex(int32_t index) const
{
    // -1 stands both for an index out of range and for a body whose name matched no bone. An
    // entity that is not a ragdoll has no bone bodies at all.
    if (index < 0 || index >= static_cast<int32_t>(mBoneBodies.size()))
        return -1;
    return mBoneBodies[static_cast<size_t>(index)].mBoneIndex;
}

int32_t VxPhysXEntity::GetJointCount(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(mBoneBodies.size()))
        return 0;
    // A joint is listed only at the body with the lower index, so its other end does not count it.
    return static_cast<int32_t>(mBoneBodies[static_cast<size_t>(index)].mJoints.size());
}

void VxPhysXEntity::MessageFunction(int32_t id, const void* p1, const void* p2)
{
    // Contact messages end here whether or not a callback is set; the base class does not see
    // them.
    if (id == PhysicsManager::kContactMessage)
    {
        if (mContactCallback)
            mContactCallback(static_cast<const PhysicsContactRecord*>(p1));
        return;
    }
    if (id == kSwallowedMessage)
        return;
    BaseGameEntity::MessageFunction(id, p1, p2);
}

kit::AnimConfig* VxPhysXEntity::GetSkeletalResult() const
{
    kit::AnimConfig* config = GetAnimConfig();
    const kit::Model* model = GetModel();
    // The configuration must belong to the model now set, or its bone indices would be used on
    // another skeleton.
    if (config == nullptr || model == nullptr || config->GetModel().get() != model ||
        config->GetType() != kit::AnimConfig::Type::Skeletal || model->GetSkeleton() == nullptr)
        return nullptr;
    return config;
}

void VxPhysXEntity::SyncRegistration()
{
    PhysicsManager* manager = PhysicsManager::GetInstance();
    if (manager == nullptr)
        return;
    // Removes each listing before adding at most one, so the entity ends up listed once or not at
    // all, whatever the list held before.
    while (manager->CountRegistered(this) > 0)
        manager->UnregisterEntity(this);
    if (mMode == kModeDynamic && GetWorld() != nullptr)
        manager->RegisterEntity(this);
}

bool VxPhysXEntity::BoneWorldPose(int32_t bone, kit::Vector& position, kit::Matrix3& rotation) const
{
    const kit::Model* model = GetModel();
    const kit::Skeleton* skeleton = model != nullptr ? model->GetSkeleton().get() : nullptr;
    if (skeleton == nullptr || bone < 0 || bone >= skeleton->GetBoneCount())
        return false;
    return GetBoneWorldTransform(skeleton->GetBone(bone).name.c_str(), position, rotation);
}

// The reverse of WriteBodiesToBones: places each mapped body directly on its bone's world pose.
// Bodies without a bone stay where they are.
void VxPhysXEntity::ApplyBonePoseToBodies()
{
    phys::World* world = GetWorld();
    if (!mRagdoll || world == nullptr)
        return;
    for (const BoneBody& bone : mBoneBodies)
    {
        kit::Vector position;
        kit::Matrix3 rotation;
        if (bone.mBoneIndex >= 0 && BoneWorldPose(bone.mBoneIndex, position, rotation))
        {
            world->SetPosition(bone.mBody, ToPhys(position));
            world->SetOrientation(bone.mBody, PhysicsManager::ToPhysicsMatrix(rotation));
        }
    }
}

// Needs a model with a skeleton, which mRagdoll guarantees in CreatePhysics, and a body that
// already has its name, since the bone is looked up by it.
void VxPhysXEntity::AddBoneBody(phys::World& world, phys::BodyId body)
{
    BoneBody bone;
    bone.mBody = body;
    const kit::Skeleton* skeleton = GetModel()->GetSkeleton().get();
    bone.mBoneIndex = skeleton->GetBoneIndexByName(world.GetName(body).c_str());
    mBoneBodies.push_back(std::move(bone));
}

void VxPhysXEntity::CopyJointDescriptions(const PhysicsRigidBody& rigid)
{
    if (mBoneBodies.empty())
        return;
    // Goes to the bone body added last, so it must directly follow AddBoneBody. Only pointers into
    // the description are stored; CreateJoints uses them while the description is still alive, and
    // they must not be followed later.
    for (const PhysicsJoint& joint : rigid.mJoints)
        mBoneBodies.back().mJointDescriptions.push_back(&joint);
}

void VxPhysXEntity::SetupBoneBodies(phys::World& world)
{
    for (const BoneBody& bone : mBoneBodies)
    {
        // Replaces the weaker damping that CreatePhysics gives to every new body.
        world.SetDamping(bone.mBody, kBoneLinearDamping, kBoneAngularDamping);
        world.SetMaxAngularVelocity(bone.mBody, kBoneMaxAngularVelocity);
    }
}

void VxPhysXEntity::CreateJoints(phys::World& world)
{
    const size_t count = mBoneBodies.size();
    for (size_t i = 0; i < count; ++i)
    {
        BoneBody& bone = mBoneBodies[i];
        // A body without a bone starts no joints of its own, yet a lower body may still be joined
        // to it, as only the first body's bone supplies the anchor.
        if (bone.mBoneIndex < 0)
        {
            // stays set for the entity's life
            mBoneMappingFailed = true;
            continue;
        }
        for (const PhysicsJoint* description : bone.mJointDescriptions)
        {
            // each joint is built once, from the body with the lower index
            const int32_t other = description->mBody;
            // Both ends may describe the same joint. Body 0 naming body 2 builds it, and body 2
            // naming body 0 is passed over because 0 is not above 2. An index beyond the list is
            // dropped as well.
            if (other <= static_cast<int32_t>(i) || other >= static_cast<int32_t>(count))
                continue;
            kit::Vector anchor;
            kit::Matrix3 unused;
            if (!BoneWorldPose(bone.mBoneIndex, anchor, unused))
                continue;
            const phys::BodyId second = mBoneBodies[static_cast<size_t>(other)].mBody;
            phys::JointId joint = phys::kNoJoint;
            // Class 2 makes a hinge and class 4 a fixed joint; any other class leaves kNoJoint,
            // which is not recorded and so not released later.
            if (description->mClass == 2)
            {
                const kit::Vector axis(description->mAxis1[0], description->mAxis1[1],
                                       description->mAxis1[2]);
                joint = world.CreateHingeJoint(bone.mBody, second, ToPhys(anchor), ToPhys(axis), -kHingeLimit,
                                               kHingeLimit);
            }
            else if (description->mClass == 4)
                joint = world.CreateFixedJoint(bone.mBody, second);
            if (joint != phys::kNoJoint)
                bone.mJoints.push_back(joint);
        }
    }
}

bool VxPhysXEntity::CreatePhysics(const PhysicsObject& description, bool ragdollWanted, bool physicsOn,
                                  const kit::Vector& position, const kit::Matrix3& rotation)
{
    // The base setters are used because bodies of a former build exist until ReleasePhysics below,
    // and the overrides would still move them.
    kit::Entity::SetPosition(position);
    kit::Entity::SetRotationMatrix(rotation);
    mActive = false;
    mMeshCollision = false;
    const kit::Model* model = GetModel();
    // A ragdoll needs a skeleton and at least two described bodies; otherwise the object is built
    // as a single body.
    mRagdoll = ragdollWanted && model != nullptr && model->GetSkeleton() != nullptr &&
               description.mBodies.size() > 1;
    mDescribedStatic = description.mStatic;
    const int32_t mode = mDescribedStatic ? kModeKinematic : kModeDynamic;

    // Runs before the tests below, so an empty description still removes the old bodies.
    ReleasePhysics();
    if (description.mBodies.empty() || description.GetGeomCount() == 0)
        return false;
    PhysicsManager* manager = PhysicsManager::GetInstance();
    if (manager == nullptr || manager->GetWorld() == nullptr)
        return false;
    // Must be stored before the helpers below run, as they reach the world through GetManager,
    // which compares this number.
    mWorldGeneration = manager->GetGeneration();
    phys::World& world = *manager->GetWorld();

    mActive = true;
    // Has two meanings: for a single body it shifts the shapes within the body, while for a
    // ragdoll it starts at zero and later becomes the way from the entity to bone 0.
    mBodyOffset = mRagdoll ? kit::Vector(0.0f, 0.0f, 0.0f)
                           : kit::Vector(description.mModelTranslation[0], description.mModelTranslation[1],
                                         description.mModelTranslation[2]);
    const int32_t group = mDescribedStatic ? 1 : 2;
    bool stop = false;
    for (const PhysicsRigidBody& rigid : description.mBodies)
    {
        if (stop)
            break;
        phys::BodyDesc desc;
        float mass = 0.0f;
        for (const PhysicsGeom& geom : rigid.mGeoms)
        {
            if (stop)
                break;
            mass += geom.mMass;
            int32_t kind = geom.mClass;
            // Static or switched-off objects use the model's triangles in place of the described
            // geoms, unless the description insists on its own. The mesh stands for the whole
            // model, so one shape is enough: stop ends both loops and the ragdoll is given up.
            if ((mDescribedStatic || !physicsOn) && !description.mUseAlwaysPhysicsGeometry)
            {
                mMeshCollision = true;
                stop = true;
                mRagdoll = false;
                kind = 5;
            }
            phys::Shape shape;
            shape.mLocalPosition =
                ToPhys(kit::Vector(geom.mPosition[0], geom.mPosition[1], geom.mPosition[2]) + mBodyOffset);
            shape.mLocalRotation = ToMatrix(geom.mRotation);
            shape.mMass = geom.mMass;
            shape.mFriction = geom.mFriction;
            shape.mBounce = geom.mBounce;
            shape.mMaterial = manager->FindOrCreateMaterial(geom.mFriction, geom.mFriction, geom.mBounce);
            shape.mGroup = group;
            switch (kind)
            {
            case 1:
                shape.mKind = phys::Shape::kBox;
                shape.mHalfExtents =
                    ToPhys(kit::Vector(geom.mSize[0] * 0.5f, geom.mSize[1] * 0.5f, geom.mSize[2] * 0.5f));
                desc.mShapes.push_back(shape);
                break;
            case 2:
                shape.mKind = phys::Shape::kSphere;
                shape.mRadius = geom.mRadius * kToPhysics;
                desc.mShapes.push_back(shape);
                break;
            case 3:
            {
                // Two overlapping shapes share the geom's mass, so the body's total stays right: a
                // mass of 10 becomes 5 for the box and 5 for the capsule.
                shape.mMass = geom.mMass * 0.5f;
                // Copied before the columns are cycled, since the box keeps its length on the
                // third axis and only the capsule needs the second.
                phys::Shape box = shape;
                box.mKind = phys::Shape::kBox;
                box.mHalfExtents =
                    ToPhys(kit::Vector(geom.mRadius / 1.5f, geom.mRadius / 1.5f, geom.mLength * 0.5f));
                desc.mShapes.push_back(box);
                shape.mKind = phys::Shape::kCapsule;
                shape.mLocalRotation = CycleColumns(shape.mLocalRotation);
                shape.mRadius = geom.mRadius * kToPhysics;
                // Length 20 and radius 2 give 16 x 0.9 = 14.4 before scaling. With length 4
                // nothing would remain between the ends, so the minimum of 1 applies and gives
                // 0.9.
                shape.mHeight = std::max(1.0f, geom.mLength - 2.0f * geom.mRadius) * 0.9f * kToPhysics;
                desc.mShapes.push_back(shape);
                break;
            }
            case 4:
                shape.mKind = phys::Shape::kCapsule;
                shape.mLocalRotation = CycleColumns(shape.mLocalRotation);
                shape.mRadius = geom.mRadius * kToPhysics;
                // Here the length is taken whole, without the shortening of class 3: length 20
                // gives height 20 before scaling.
                shape.mHeight = geom.mLength * kToPhysics;
                desc.mShapes.push_back(shape);
                break;
            case 5:
            {
                // the model's triangles, scaled; its collision box stands in
                // for a model without triangles
                shape.mKind = phys::Shape::kMesh;
                // The triangles are in the model's own frame, so the geom's position and rotation
                // do not apply.
                shape.mLocalPosition = kit::Vector(0.0f, 0.0f, 0.0f);
                shape.mLocalRotation = kit::Matrix3();
                shape.mMaterial = 0;
                if (model != nullptr)
                {
                    CollisionMesh mesh;
                    mesh.FillFromModel(*model, GetScaling());
                    shape.mMesh = manager->CookTriangleMesh(mesh);
                }
                const kit::BoundingBox box =
                    model != nullptr ? model->GetCollisionBoundingBox() : kit::BoundingBox();
                // Used when there is no model mesh to cook. The scale is applied by hand, as
                // FillFromModel does not run for the box: an extent of 4 with scale 3 gives a half
                // extent of 2 x 3 = 6.
                if (!shape.mMesh && box.IsValid())
                {
                    const kit::Vector& s = GetScaling();
                    const kit::Vector half = box.Extent() * 0.5f;
                    const kit::Vector centre = box.Center();
                    shape.mHalfExtents = ToPhys(kit::Vector(half.x * s.x, half.y * s.y, half.z * s.z));
                    shape.mLocalPosition =
                        ToPhys(kit::Vector(centre.x * s.x, centre.y * s.y, centre.z * s.z));
                }
                desc.mShapes.push_back(shape);
                break;
            }
            default:
                break;
            }
        }
        // Written as a negation so that a NaN mass is refused too. A described body without mass
        // is skipped, and the next one is tried.
        if (!(mass > 0.0f))
            continue;
        desc.mPosition = ToPhys(position);
        // a mesh body never simulates; fixed scenery is static
        desc.mStatic = mFixedScenery && mDescribedStatic && !mRagdoll;
        // Static and kinematic exclude each other: static wins, and any other mesh body is
        // kinematic whatever the mode.
        desc.mKinematic = !desc.mStatic && (mode == kModeKinematic || mMeshCollision);
        desc.mUserData = this;
        const phys::BodyId body = world.CreateBody(desc);
        if (!mRagdoll)
            mSingleBody = body;
        if (body == phys::kNoBody)
            continue;
        mStaticBody = desc.mStatic;
        mBodies.push_back(body);
        world.SetName(body, BodyName(rigid.mName));
        world.SetDamping(body, 0.05f, 2.0f);
        // Contacts stay unreported until SetContactReport is called, which has to be done again
        // after every rebuild.
        world.SetContactReportFlags(body, phys::kContactIgnorePair);
        // A plain object takes the first body that could be made and ignores the rest of the
        // description.
        if (!mRagdoll)
            break;
        AddBoneBody(world, body);
        CopyJointDescriptions(rigid);
    }
    if (mRagdoll)
    {
        SetupBoneBodies(world);
        // The bodies are put on their bones before the joints are made, because the hinge anchors
        // come from the bones' world poses.
        ApplyBonePoseToBodies();
        CreateJoints(world);
    }
    // The overrides this time, as the bodies now exist. The body description held only a position,
    // so a single body gets its turn here.
    SetPosition(position);
    SetRotationMatrix(rotation);
    kit::Vector bone0;
    kit::Matrix3 unused;
    // With bone 0 at (10, 0, 95) and the entity at (10, 0, 0) the offset is (0, 0, 95). When the
    // bone later reaches (15, 0, 95), PostSimulationUpdate puts the entity at (15, 0, 0).
    if (mRagdoll && GetAnimConfig() != nullptr && BoneWorldPose(0, bone0, unused))
        mBodyOffset = bone0 - position;
    SetPhysicsMode(mode);
    // Leaves the same state as DisablePhysics: kinematic and inactive, so that EnablePhysics can
    // start the body later unless it is static or a mesh.
    if (!physicsOn && mActive)
    {
        mActive = false;
        mFramesSinceEnabled = 0;
        SetPhysicsMode(kModeKinematic);
    }
    // Taken after the setters above, so the changes they made do not count towards
    // kBuildStampSteps.
    mBuildStamp = GetChangeCount();
    // Takes back the wake steps that SetPhysicsMode has just set for dynamic mode.
    mWakeFrames = 0;
    mResting = false;
    return true;
}

void VxPhysXEntity::ReleasePhysics()
{
    // Null when the world was replaced; the lists are then only cleared, as their ids no longer
    // belong to the current world.
    PhysicsManager* manager = GetManager();
    if (phys::World* world = manager != nullptr ? manager->GetWorld() : nullptr)
    {
        // the joints first: releasing a body may take its joints with it
        for (auto bone = mBoneBodies.rbegin(); bone != mBoneBodies.rend(); ++bone)
        {
            for (auto joint = bone->mJoints.rbegin(); joint != bone->mJoints.rend(); ++joint)
                world->ReleaseJoint(*joint);
        }
        for (auto it = mBodies.rbegin(); it != mBodies.rend(); ++it)
            world->ReleaseBody(*it);
    }
    mSingleBody = phys::kNoBody;
    mStaticBody = false;
    mBoneBodies.clear();
    mBodies.clear();
    // Asks GetInstance, not GetManager: even after a change of generation the manager must not
    // keep a pointer to this entity.
    if (PhysicsManager* manager = PhysicsManager::GetInstance())
    {
        while (manager->CountRegistered(this) > 0)
            manager->UnregisterEntity(this);
    }
}

void VxPhysXEntity::SetPhysicsMode(int32_t mode)
{
    DropStaleBodies();
    PhysicsManager* manager = GetManager();
    // The old mode tells whether the entity is listed, so this comes before mMode changes. Setting
    // dynamic twice thus unlists and lists again, leaving one entry.
    if (mMode == kModeDynamic && manager != nullptr)
        manager->UnregisterEntity(this);
    mMode = mode;
    phys::World* world = GetWorld();
    if (world != nullptr)
    {
        for (phys::BodyId body : mBodies)
        {
            switch (mode)
            {
            case kModeDynamic:
                // Only dynamic mode clears flags. Going from frozen to kinematic raises the second
                // flag and leaves the first one up.
                world->ClearFlags(body, phys::kFlagFrozen | phys::kFlagKinematic);
                world->WakeUp(body);
                mResting = false;
                mWakeFrames = kWakeFrames;
                break;
            case kModeFrozen:
                world->RaiseFlags(body, phys::kFlagFrozen);
                break;
            case kModeKinematic:
                world->RaiseFlags(body, phys::kFlagKinematic);
                break;
            default:
                break;
            }
        }
    }
    if (mode == kModeDynamic && manager != nullptr && !mBodies.empty())
        manager->RegisterEntity(this);
}

void VxPhysXEntity::EnablePhysics()
{
    // Static and mesh objects never become dynamic this way, and a second call changes nothing.
    if (mActive || mDescribedStatic || mMeshCollision)
        return;
    mActive = true;
    mFramesSinceEnabled = 0;
    // A kinematic request made earlier holds: the entity becomes active but stays kinematic until
    // SetKinematic(false).
    if (!mKinematicRequested)
        SetPhysicsMode(kModeDynamic);
    // The bodies drive the bones from now on, through the custom bone values of
    // WriteBodiesToBones.
    if (kit::AnimConfig* skeletal = GetSkeletalResult())
        skeletal->SetSkeletalAnimationEnabled(false);
}

void VxPhysXEntity::ResumeSkeletalAnimation()
{
    // DisablePhysics leaves the animation off, so it takes this call to undo what EnablePhysics
    // switched.
    if (kit::AnimConfig* skeletal = GetSkeletalResult())
        skeletal->SetSkeletalAnimationEnabled(true);
}

void VxPhysXEntity::DisablePhysics()
{
    if (!mActive)
        return;
    mActive = false;
    mFramesSinceEnabled = 0;
    SetPhysicsMode(kModeKinematic);
}

void VxPhysXEntity::SetKinematic(bool on)
{
    // Remembered even while inactive, where the mode does not change; EnablePhysics looks at it
    // later.
    mKinematicRequested = on;
    if (mActive && !mDescribedStatic && !mMeshCollision)
        SetPhysicsMode(on ? kModeKinematic : kModeDynamic);
}

float VxPhysXEntity::GetTotalMass() const
{
    const phys::World* world = GetWorld();
    if (world == nullptr)
        return 0.0f;
    // A single body answers directly, a ragdoll with the sum over its bodies, and an entity
    // without bodies with 0.
    if (!mRagdoll && mSingleBody != phys::kNoBody)
        return world->GetMass(mSingleBody);
    float sum = 0.0f;
    for (phys::BodyId body : mBodies)
        sum += world->GetMass(body);
    return sum;
}

void VxPhysXEntity::PutBodiesToSleep()
{
    if (phys::World* world = GetWorld())
    {
        for (phys::BodyId body : mBodies)
            world->PutToSleep(body);
    }
    mWakeFrames = 0;
}

void VxPhysXEntity::SetContactReport(bool enable, ContactCallback callback, float threshold)
{
    phys::World* world = GetWorld();
    // Without bodies nothing changes, not even the callback.
    if (world == nullptr)
        return;
    for (phys::BodyId body : mBodies)
    {
        if (!enable)
            world->SetContactReportFlags(body, phys::kContactIgnorePair);
        else if (threshold >= 0.0f)
        {
            // A threshold of 0 or more reports a touch by its force; a negative one reports the
            // start of every touch.
            world->SetContactReportFlags(body, phys::kContactNotifyForces |
                                                   phys::kContactNotifyOnStartTouchForceThreshold);
            world->SetContactReportThreshold(body, threshold);
        }
        else
            world->SetContactReportFlags(body, phys::kContactNotifyForces | phys::kContactNotifyOnStartTouch);
    }
    if (enable)
        mContactCallback = std::move(callback);
    else
        mContactCallback = nullptr;
}

void VxPhysXEntity::AddForce(const kit::Vector& force, int32_t mode)
{
    phys::World* world = GetWorld();
    if (world == nullptr || mMode != kModeDynamic)
        return;
    // Every body receives the full force: 5 on a ragdoll of 12 bodies adds up to 60.
    for (phys::BodyId body : mBodies)
        world->AddForce(body, ToPhys(force), mode, true);
}

void VxPhysXEntity::AddForceAtPosition(uint32_t index, const kit::Vector& position, const kit::Vector& force,
                                       int32_t mode)
{
    phys::World* world = GetWorld();
    if (world == nullptr || mMode != kModeDynamic || index >= mBodies.size())
        return;
    // The world takes the force first and the point second, the other way round from this method.
    world->AddForceAtPosition(mBodies[index], ToPhys(force), ToPhys(position), mode, true);
}

void VxPhysXEntity::ApplyBuoyancy(float level, float depthFactor)
{
    PhysicsManager* manager = GetManager();
    phys::World* world = GetWorld();
    if (manager == nullptr || world == nullptr || manager->IsPaused() || mMode != kModeDynamic)
        return;
    // a body in water never comes to rest
    mFramesSinceEnabled = 0;
    mRestFrames = 0;
    mModerateFrames = 0;
    const kit::Vector gravity = world->GetGravity();
    for (phys::BodyId body : mBodies)
    {
        float submersion = level;
        // Each part of a ragdoll gets its own depth from its height above the entity. With level
        // 0.8 and factor -0.01, a part 30 units up gets -0.3 + 0.8 = 0.5.
        if (mRagdoll && depthFactor != 0.0f)
            submersion = (world->GetPosition(body).z * kFromPhysics - GetPosition().z) * depthFactor + level;
        // Leaves before the random draws, so only a body in the water uses up numbers: four each,
        // in a fixed order. Changing their count or order changes what later callers draw.
        if (submersion <= 0.0f)
            continue;
        submersion = std::min(submersion, 1.0f);
        // the game's seeded generator, so that replays and network peers
        // float their bodies alike: lift 4 to 6 times gravity, the point of
        // attack up to 10 units off the body's centre on each axis
        const float r = BLRand01();
        // The world's gravity is in physics units and is converted here, then back in the call.
        // The negative factor turns it upwards: r = 0.5 gives -5.
        const kit::Vector lift = gravity * kFromPhysics * (-4.0f - 2.0f * r);
        kit::Vector point = FromPhys(world->GetPosition(body));
        point.x += BLRand01() * 20.0f - 10.0f;
        point.y += BLRand01() * 20.0f - 10.0f;
        point.z += BLRand01() * 20.0f - 10.0f;
        world->AddForceAtPosition(body, lift * submersion * kToPhysics, ToPhys(point), phys::kAcceleration,
                                  true);
        const kit::Vector v = FromPhys(world->GetLinearVelocity(body));
        // Drag grows with the square of the speed: 10 gives a braking of 0.05 x 10 x 10 = 5, and
        // 20 gives 20.
        world->AddForce(body, v * (-0.05f * v.Length()) * submersion * kToPhysics, phys::kAcceleration, true);
    }
}

bool VxPhysXEntity::SaveState(PhysicsEntityState& out) const
{
    out.mMode = mMode;
    out.mBodyOffset[0] = mBodyOffset.x;
    out.mBodyOffset[1] = mBodyOffset.y;
    out.mBodyOffset[2] = mBodyOffset.z;
    out.mActive = mActive;
    out.mDescribedStatic = mDescribedStatic;
    out.mMeshCollision = mMeshCollision;
    out.mKinematicRequested = mKinematicRequested;
    out.mBuildStamp = mBuildStamp;
    out.mRagdoll = mRagdoll;
    out.mResting = mResting;
    out.mWakeFrames = mWakeFrames;
    out.mRestFrames = mRestFrames;
    out.mBodies.clear();
    // Without a world the list stays empty, which LoadState takes to mean that the entity has no
    // physics.
    if (const phys::World* world = GetWorld())
    {
        for (phys::BodyId body : mBodies)
        {
            PhysicsBodyState state;
            state.mPosition = FromPhys(world->GetPosition(body));
            state.mOrientation =
                kit::Quaternion::FromMatrix(PhysicsManager::FromPhysicsMatrix(world->GetOrientation(body)));
            state.mLinearVelocity = FromPhys(world->GetLinearVelocity(body));
            // A turning speed contains no length, so it is not scaled like the linear one.
            const kit::Vector w = world->GetAngularVelocity(body);
            state.mAngularVelocity = kit::Vector(w.x, w.y, w.z);
            out.mBodies.push_back(state);
        }
    }
    return true;
}

bool VxPhysXEntity::LoadState(const PhysicsEntityState& in)
{
    mMode = in.mMode;
    mBodyOffset = kit::Vector(in.mBodyOffset[0], in.mBodyOffset[1], in.mBodyOffset[2]);
    mActive = in.mActive;
    mDescribedStatic = in.mDescribedStatic;
    mMeshCollision = in.mMeshCollision;
    mKinematicRequested = in.mKinematicRequested;
    mBuildStamp = in.mBuildStamp;
    mRagdoll = in.mRagdoll;
    mResting = in.mResting;
    mWakeFrames = in.mWakeFrames;
    mRestFrames = in.mRestFrames;
    mFramesSinceEnabled = 0;
    // Saved without bodies, so the present ones are released, which also takes the entity off the
    // manager's list.
    if (in.mBodies.empty())
    {
        ReleasePhysics();
        return true;
    }
    phys::World* world = GetWorld();
    if (world != nullptr)
    {
        // Creates no bodies: the entity must have been built from its description before. Should
        // the counts differ, only the bodies that both sides have are set.
        for (size_t i = 0; i < mBodies.size() && i < in.mBodies.size(); ++i)
        {
            const PhysicsBodyState& state = in.mBodies[i];
            world->SetPosition(mBodies[i], ToPhys(state.mPosition));
            world->SetOrientation(mBodies[i], PhysicsManager::ToPhysicsMatrix(state.mOrientation.ToMatrix()));
            world->SetLinearVelocity(mBodies[i], ToPhys(state.mLinearVelocity));
            world->SetAngularVelocity(
                mBodies[i],
                kit::Vector(state.mAngularVelocity.x, state.mAngularVelocity.y, state.mAngularVelocity.z));
        }
    }
    // the mode is stored without SetPhysicsMode (the bodies keep their
    // flags), but the manager's list follows it: listed once in mode 0,
    // otherwise not, so that a later SetPhysicsMode (0) cannot list the
    // entity twice
    SyncRegistration();
    return true;
}

void VxPhysXEntity::SetPosition(const kit::Vector& position)
{
    phys::World* world = GetWorld();
    PhysicsManager* manager = GetManager();
    if (world != nullptr && !mRagdoll && mSingleBody != phys::kNoBody)
    {
        // The manager needs no test, as GetWorld gives a world only when GetManager is not null.
        const bool paused = manager->IsPaused();
        if (mMode == kModeDynamic || paused || mStaticBody)
        {
            world->SetPosition(mSingleBody, ToPhys(position));
            // a dynamic body that has been simulated a while leads: the
            // entity follows it in the next read-back (a static body never
            // moves by itself)
            if (paused || mStaticBody || GetChangeCount() - mBuildStamp < kBuildStampSteps)
                SetBasePosition(position);
        }
        else
        {
            // A running kinematic body is moved through MoveKinematic instead of being placed, and
            // the entity takes the new position at once.
            world->MoveKinematic(mSingleBody, ToPhys(position));
            SetBasePosition(position);
        }
        return;
    }
    // The entity moves first, because the bones' world poses, on which the bodies are then set,
    // depend on it.
    SetBasePosition(position);
    if (mRagdoll)
        ApplyBonePoseToBodies();
}

void VxPhysXEntity::SetRotationMatrix(const kit::Matrix3& rotation)
{
    phys::World* world = GetWorld();
    PhysicsManager* manager = GetManager();
    if (world != nullptr && !mRagdoll && mSingleBody != phys::kNoBody)
    {
        const bool paused = manager->IsPaused();
        const kit::Matrix3 physics = PhysicsManager::ToPhysicsMatrix(rotation);
        if (mMode == kModeDynamic || paused || mStaticBody)
        {
            world->SetOrientation(mSingleBody, physics);
            // The same rule as in SetPosition: with a build stamp of 100, change counts 100 to 109
            // still turn the entity at once, and from 110 on the body leads.
            if (paused || mStaticBody || GetChangeCount() - mBuildStamp < kBuildStampSteps)
                SetBaseRotationMatrix(rotation);
        }
        else
        {
            world->MoveKinematicOrientation(mSingleBody, physics);
            SetBaseRotationMatrix(rotation);
        }
        return;
    }
    // a ragdoll's bodies keep their turn
    SetBaseRotationMatrix(rotation);
}

void VxPhysXEntity::PostSimulationUpdate()
{
    phys::World* world = GetWorld();
    if (world == nullptr)
        return;
    if (mActive)
        ++mFramesSinceEnabled;

    if (!mRagdoll)
    {
        if (mSingleBody == phys::kNoBody)
            return;
        // A sleeping body has not moved, so nothing is read. The base setters below change only
        // the entity; the overrides would send the pose back to the body.
        if (!world->IsSleeping(mSingleBody))
        {
            const kit::Vector position = FromPhys(world->GetPosition(mSingleBody));
            const kit::Vector& current = GetPosition();
            if (position.x != current.x || position.y != current.y || position.z != current.z)
                SetBasePosition(position);
            const kit::Matrix3 rotation =
                PhysicsManager::FromPhysicsMatrix(world->GetOrientation(mSingleBody));
            if (!rotation.IsNear(GetRotationMatrix(), 0.0001f))
                SetBaseRotationMatrix(rotation);
        }
    }
    else if (WriteBodiesToBones())
    {
        // the entity follows bone 0, less the offset it had at the build
        kit::Vector bone0;
        kit::Matrix3 unused;
        if (BoneWorldPose(0, bone0, unused))
            SetBasePosition(bone0 - mBodyOffset);
    }

    float linear = 0.0f;
    float angular = 0.0f;
    for (phys::BodyId body : mBodies)
    {
        if (world->IsSleeping(body))
            continue;
        // Speeds are measured against each body's own sleep limit and averaged. Sleeping bodies
        // add nothing but are counted: one of ten bodies at 4 times its limit gives 0.4, which is
        // still slow.
        linear += world->GetLinearVelocity(body).Length() / world->GetSleepLinearVelocity(body);
        angular += world->GetAngularVelocity(body).Length() / world->GetSleepAngularVelocity(body);
    }
    const float count = static_cast<float>(mBodies.size());
    linear /= count;
    angular /= count;

    bool slow = linear < 0.5f && angular < 0.5f;
    if (!slow)
    {
        // Moderate steps need not follow one another, as slow ones do not reset the count; from
        // the 21st on such a step counts as slow. Only fast motion clears both counters.
        if (linear < 5.0f && angular < 5.0f)
        {
            ++mModerateFrames;
            slow = mModerateFrames > kModerateFramesAsSlow;
        }
        else
        {
            mModerateFrames = 0;
            mRestFrames = 0;
        }
    }
    // Something has moved a resting entity. Returning here keeps the new wake steps from being
    // shortened in this same call.
    if (mResting && !slow)
    {
        mResting = false;
        mWakeFrames = kWakeFrames;
        return;
    }
    // Slow steps are not counted while wake steps remain. Once the bodies sleep they add nothing
    // to the averages, so the entity stays at rest until one is moved.
    if (!mResting && slow && mWakeFrames <= 0)
    {
        if (++mRestFrames >= kRestFramesToSleep)
        {
            PutBodiesToSleep();
            mResting = true;
        }
    }
    if (mWakeFrames > 0)
        --mWakeFrames;
}

// True when at least one bone was written; the caller moves the entity only then.
bool VxPhysXEntity::WriteBodiesToBones()
{
    kit::AnimConfig* skeletal = GetSkeletalResult();
    phys::World* world = GetWorld();
    if (skeletal == nullptr || world == nullptr)
        return false;
    const kit::Vector& scale = GetScaling();
    const kit::Vector& origin = GetPosition();
    const kit::Matrix3& r = GetRotationMatrix();
    bool changed = false;
    for (const BoneBody& bone : mBoneBodies)
    {
        // The bone of a sleeping body keeps the values written last.
        if (bone.mBoneIndex < 0 || world->IsSleeping(bone.mBody))
            continue;
        // the offset in the entity's frame, unscaled
        const kit::Vector d = FromPhys(world->GetPosition(bone.mBody)) - origin;
        // Without a turn, a body 6 units away on x with scale 2 gives an offset of 3. No scale
        // component may be 0.
        float o[3];
        const float s[3] = {scale.x, scale.y, scale.z};
        for (int i = 0; i < 3; ++i)
            o[i] = (d.x * r(0, i) + d.y * r(1, i) + d.z * r(2, i)) / s[i];
        const kit::Vector offset(o[0], o[1], o[2]);
        const kit::Vector current = skeletal->GetCustomBoneTranslation(bone.mBoneIndex);
        if (offset.x != current.x || offset.y != current.y || offset.z != current.z)
        {
            skeletal->SetCustomBoneTranslation(bone.mBoneIndex, offset);
            changed = true;
        }
        // the body's turn in the entity's frame: M = transpose(R) x B
        const kit::Matrix3 b = PhysicsManager::FromPhysicsMatrix(world->GetOrientation(bone.mBody));
        // If the body is turned just like the entity, this gives the identity, so the bone gets no
        // custom turn.
        kit::Matrix3 m;
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 3; ++j)
                m(i, j) = r(0, i) * b(0, j) + r(1, i) * b(1, j) + r(2, i) * b(2, j);
        }
        const kit::Quaternion q = kit::Quaternion::FromMatrix(m).Normalized();
        const kit::Quaternion was = skeletal->GetCustomBoneRotation(bone.mBoneIndex);
        // Compared by component, so q and -q count as different although they are the same turn;
        // the bone is then simply written again.
        if (std::fabs(q.x - was.x) >= kBoneRotationTolerance ||
            std::fabs(q.y - was.y) >= kBoneRotationTolerance ||
            std::fabs(q.z - was.z) >= kBoneRotationTolerance ||
            std::fabs(q.w - was.w) >= kBoneRotationTolerance)
        {
            skeletal->SetCustomBoneRotation(bone.mBoneIndex, q);
            changed = true;
        }
    }
    return changed;
}

void VxPhysXEntity::TranslateBodies(const kit::Vector& delta)
{
    kit::AnimConfig* skeletal = GetSkeletalResult();
    phys::World* world = GetWorld();
    if (skeletal == nullptr || world == nullptr || mBoneBodies.empty())
        return;
    for (const BoneBody& bone : mBoneBodies)
    {
        // Sleeping bodies are moved too, and their bones with them, since WriteBodiesToBones would
        // skip them. delta is in engine units: converted for the body, used as it is for the bone.
        world->SetPosition(bone.mBody, world->GetPosition(bone.mBody) + ToPhys(delta));
        if (bone.mBoneIndex >= 0)
            skeletal->SetCustomBoneTranslation(bone.mBoneIndex,
                                               skeletal->GetCustomBoneTranslation(bone.mBoneIndex) + delta);
    }
}
