// Ragdolls: bone bodies and their joints on the recording world, the bodies
// writing the bones and the whole ragdoll shifted; then a person falling
// onto the ground on Bullet, its description read from the shipped sample
// through a file reference.

#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/FileSystemTestTree.h"
#include "platform/kit/KitAnimation.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitSkeleton.h"
#include "platform/physics/RecordingWorld.h"
#include "render/PhysicsManager.h"
#include "render/PhysicsObject.h"
#include "render/VxPhysXEntity.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr float kTwoDegrees = 0.034906585f;

// A skeleton in the kit's axes: the pelvis 40 up, the thighs below it to
// either side, the spine above.
std::shared_ptr<kit::Model> PersonModel()
{
    auto model = std::make_shared<kit::Model>();
    std::vector<kit::Bone> bones(4);
    bones[0].name = "pelvis";
    bones[0].rest.translation = kit::Vector(0, 0, 40);
    bones[1].name = "thigh_l";
    bones[1].parent = 0;
    bones[1].rest.translation = kit::Vector(-10, 0, -5);
    bones[2].name = "thigh_r";
    bones[2].parent = 0;
    bones[2].rest.translation = kit::Vector(10, 0, -5);
    bones[3].name = "spine";
    bones[3].parent = 0;
    bones[3].rest.translation = kit::Vector(0, 0, 20);
    model->SetSkeleton(std::make_shared<kit::Skeleton>(bones));
    return model;
}

PhysicsJoint Joint(int32_t cls, int32_t other)
{
    PhysicsJoint joint;
    joint.mClass = cls;
    joint.mBody = other;
    joint.mAxis1[0] = 1.0f;
    return joint;
}

// Five bodies: the pelvis holds a hinge to the left thigh, a fixed joint to
// the spine and a hinge to a body that does not exist; the left thigh holds
// a hinge back to the pelvis, the right one a joint of a class that builds
// nothing; "tail" names no bone.
PhysicsObject RagdollDescription()
{
    PhysicsObject description;
    description.mStatic = false;
    description.mUseAlwaysPhysicsGeometry = true;
    const char* names[] = {"pelvis", "tight_l", "TIGHT_R", "spine", "tail"};
    for (const char* name : names)
    {
        PhysicsRigidBody& body = description.AddRigidBody();
        body.mName = BLWString(name);
        PhysicsGeom geom;
        geom.mSize[0] = geom.mSize[1] = geom.mSize[2] = 6.0f;
        body.mGeoms.push_back(geom);
        body.RecomputeMass();
    }
    description.mBodies[0].mJoints = {Joint(2, 1), Joint(4, 3), Joint(2, 7)};
    description.mBodies[1].mJoints = {Joint(2, 0)};
    description.mBodies[2].mJoints = {Joint(3, 3)};
    return description;
}

class RagdollTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PhysicsManager::SetWorldMaker(phys::MakeRecordingWorld);
        ASSERT_NE(PhysicsManager::Create(), nullptr);
        mDescription = RagdollDescription();
        mPerson = std::make_unique<VxPhysXEntity>();
        mPerson->SetModel(PersonModel());
        mConfig = kit::AnimConfig::CreateSkeletal(mPerson->GetModelShared());
        ASSERT_TRUE(mConfig);
        mConfig->SetFinalResult(std::make_shared<kit::SkeletalAnimControl>());
        mPerson->SetAnimConfig(mConfig);
        ASSERT_TRUE(mPerson->CreatePhysics(mDescription, true, true, kit::Vector(100, 0, 0), kit::Matrix3()));
    }
    void TearDown() override
    {
        mPerson.reset();
        PhysicsManager::Destroy();
        PhysicsManager::SetWorldMaker(nullptr);
    }
    static phys::RecordingWorld& World()
    {
        return static_cast<phys::RecordingWorld&>(*PhysicsManager::GetInstance()->GetWorld());
    }
    kit::Vector BodyAt(int32_t index) const { return World().GetPosition(mPerson->GetBody(index)) * 50.0f; }

    PhysicsObject mDescription;
    std::unique_ptr<VxPhysXEntity> mPerson;
    std::shared_ptr<kit::AnimConfig> mConfig;
};

TEST_F(RagdollTest, BoneBodiesSitOnTheirBonesJoinedFromTheLowerIndexOnly)
{
    ASSERT_TRUE(mPerson->IsRagdoll());
    ASSERT_EQ(mPerson->GetBodyCount(), 5);
    const char* names[] = {"pelvis", "thigh_l", "thigh_r", "spine", "tail"};
    const int32_t bones[] = {0, 1, 2, 3, -1};
    for (int32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(World().GetName(mPerson->GetBody(i)), names[i]);
        EXPECT_EQ(mPerson->GetBoneIndex(i), bones[i]);
    }
    // a body without a bone is still simulated; the mapping failed
    EXPECT_TRUE(mPerson->HasBoneMappingFailed());
    EXPECT_TRUE(BodyAt(1).IsNear(kit::Vector(90, 0, 35), 1e-3f));
    EXPECT_TRUE(BodyAt(3).IsNear(kit::Vector(100, 0, 60), 1e-3f));
    EXPECT_TRUE(BodyAt(4).IsNear(kit::Vector(100, 0, 0), 1e-3f));
    // the entity follows bone 0 less this offset
    EXPECT_TRUE(mPerson->GetBodyOffset().IsNear(kit::Vector(0, 0, 40), 1e-4f));

    // the pelvis built a hinge to the left thigh (anchored at the pelvis,
    // 2 degrees either way) and a fixed joint to the spine; nothing else
    EXPECT_EQ(World().GetJointCount(), 2);
    EXPECT_EQ(mPerson->GetJointCount(0), 2);
    for (int32_t i = 1; i < 5; ++i)
        EXPECT_EQ(mPerson->GetJointCount(i), 0) << i;
    const std::vector<phys::JointId> joints = World().ListJoints();
    ASSERT_EQ(joints.size(), 2u);
    phys::RecordingWorld::JointInfo hinge;
    ASSERT_TRUE(World().GetJoint(joints[0], hinge));
    EXPECT_TRUE(hinge.hinge);
    EXPECT_EQ(hinge.a, mPerson->GetBody(0));
    EXPECT_EQ(hinge.b, mPerson->GetBody(1));
    EXPECT_TRUE(hinge.anchor.IsNear(kit::Vector(2.0f, 0.0f, 0.8f), 1e-6f));
    EXPECT_TRUE(hinge.axis.IsNear(kit::Vector(0.02f, 0.0f, 0.0f), 1e-7f));
    EXPECT_FLOAT_EQ(hinge.low, -kTwoDegrees);
    EXPECT_FLOAT_EQ(hinge.high, kTwoDegrees);
    phys::RecordingWorld::JointInfo fixed;
    ASSERT_TRUE(World().GetJoint(joints[1], fixed));
    EXPECT_FALSE(fixed.hinge);
    EXPECT_EQ(fixed.b, mPerson->GetBody(3));

    // moving the entity puts the bodies back on their bones; turning it
    // leaves the bodies' turn
    const kit::Matrix3 before = World().GetOrientation(mPerson->GetBody(1));
    mPerson->SetPosition(kit::Vector(300, 0, 0));
    EXPECT_TRUE(BodyAt(1).IsNear(kit::Vector(290, 0, 35), 1e-3f));
    mPerson->SetRotationMatrix(kit::Matrix3::FromAxisAngle(kit::Vector(0, 0, 1), 1.0f));
    EXPECT_TRUE(World().GetOrientation(mPerson->GetBody(1)).IsNear(before, 0.0f));

    // released: the joints go with the bodies, the mapping flag stays
    mPerson->ReleasePhysics();
    EXPECT_EQ(World().GetJointCount(), 0);
    EXPECT_EQ(World().GetBodyCount(), 0);
    EXPECT_TRUE(mPerson->HasBoneMappingFailed());
}

TEST_F(RagdollTest, BodiesWriteTheirBonesOnceAndTheEntityFollowsBoneZero)
{
    // the first write takes every awake body; nothing moved, nothing more
    EXPECT_TRUE(mPerson->WriteBodiesToBones());
    EXPECT_FALSE(mPerson->WriteBodiesToBones());

    // the pelvis 50 above the entity position: (0, 0, 50), written once
    const phys::BodyId pelvis = mPerson->GetBody(0);
    World().SetPosition(pelvis, kit::Vector(2.0f, 0.0f, 1.0f));
    EXPECT_TRUE(mPerson->WriteBodiesToBones());
    EXPECT_TRUE(mConfig->GetCustomBoneTranslation(0).IsNear(kit::Vector(0, 0, 50), 0.0f));
    EXPECT_FALSE(mPerson->WriteBodiesToBones());

    // rotations: a change below 0.0001 in every component writes nothing
    struct Turn
    {
        float angle;
        bool writes;
    };
    const Turn turns[] = {{0.0001f, false}, {0.001f, true}, {0.00105f, false}, {0.5f, true}};
    for (const Turn& t : turns)
    {
        const kit::Matrix3 turn = kit::Matrix3::FromAxisAngle(kit::Vector(0, 0, 1), t.angle);
        World().SetOrientation(pelvis, turn);
        EXPECT_EQ(mPerson->WriteBodiesToBones(), t.writes) << t.angle;
        const kit::Quaternion q = mConfig->GetCustomBoneRotation(0);
        if (t.writes)
        {
            EXPECT_TRUE(q.ToMatrix().IsNear(turn, 1e-5f)) << t.angle;
        }
    }

    // a sleeping body leaves its bone as it is
    World().SetPosition(pelvis, kit::Vector(2.0f, 0.0f, 3.0f));
    World().PutToSleep(pelvis);
    EXPECT_FALSE(mPerson->WriteBodiesToBones());
    EXPECT_TRUE(mConfig->GetCustomBoneTranslation(0).IsNear(kit::Vector(0, 0, 50), 0.0f));
    World().WakeUp(pelvis);

    // the read-back: the bones follow the bodies (in the entity's frame,
    // without its scaling), then the entity follows bone 0 less the offset;
    // the bones, relative to the entity, move on with it until the next
    // read-back
    mPerson->SetScaling(kit::Vector(2, 2, 2));
    World().SetPosition(pelvis, kit::Vector(2.0f, 0.0f, 0.4f));
    mPerson->PostSimulationUpdate();
    EXPECT_TRUE(mConfig->GetCustomBoneTranslation(0).IsNear(kit::Vector(0, 0, 10), 1e-5f));
    EXPECT_TRUE(mPerson->GetPosition().IsNear(kit::Vector(100, 0, -20), 1e-4f));
    kit::Vector bone;
    kit::Matrix3 unused;
    ASSERT_TRUE(mPerson->GetBoneWorldTransform("thigh_l", bone, unused));
    EXPECT_TRUE(bone.IsNear(BodyAt(1) - kit::Vector(0, 0, 20), 1e-3f));
}

TEST_F(RagdollTest, TranslateBodiesShiftsBodiesAndMappedBones)
{
    mPerson->WriteBodiesToBones();
    std::vector<kit::Vector> bodies;
    std::vector<kit::Vector> bones;
    for (int32_t i = 0; i < 5; ++i)
    {
        bodies.push_back(World().GetPosition(mPerson->GetBody(i)));
        bones.push_back(mConfig->GetCustomBoneTranslation(mPerson->GetBoneIndex(i)));
    }
    mPerson->TranslateBodies(kit::Vector(100, 0, 0));
    for (int32_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(World().GetPosition(mPerson->GetBody(i)).IsNear(bodies[i] + kit::Vector(2, 0, 0), 1e-5f));
        if (mPerson->GetBoneIndex(i) >= 0)
        {
            EXPECT_TRUE(mConfig->GetCustomBoneTranslation(mPerson->GetBoneIndex(i))
                            .IsNear(bones[i] + kit::Vector(100, 0, 0), 1e-4f));
        }
    }
    // without an animation state there is nothing to shift
    mPerson->SetAnimConfig(nullptr);
    mPerson->TranslateBodies(kit::Vector(100, 0, 0));
    EXPECT_TRUE(World().GetPosition(mPerson->GetBody(0)).IsNear(bodies[0] + kit::Vector(2, 0, 0), 1e-5f));
}

// The speed ratios are summed over the awake bodies and divided by all of
// them: one slow-moving body among four sleeping ones is a slow step.
TEST_F(RagdollTest, SpeedsAreAveragedOverEveryBody)
{
    for (int32_t i = 1; i < 5; ++i)
        World().PutToSleep(mPerson->GetBody(i));
    int32_t restingAt = -1;
    for (int32_t step = 1; step <= 40 && restingAt < 0; ++step)
    {
        World().SetLinearVelocity(mPerson->GetBody(0),
                                  kit::Vector(0.8f * phys::kDefaultSleepLinearVelocity, 0, 0));
        mPerson->PostSimulationUpdate();
        if (mPerson->IsResting())
            restingAt = step;
    }
    EXPECT_EQ(restingAt, 10);
}

// Switching physics on hands the bones to the bodies; the owner's
// DisablePhysics and ResumeSkeletalAnimation hand them back.
TEST_F(RagdollTest, TheAnimationSwitchFollowsThePhysics)
{
    mPerson->DisablePhysics();
    EXPECT_TRUE(mConfig->IsSkeletalAnimationEnabled());
    mPerson->EnablePhysics();
    EXPECT_FALSE(mConfig->IsSkeletalAnimationEnabled());
    EXPECT_EQ(PhysicsManager::GetInstance()->CountRegistered(mPerson.get()), 1);
    mPerson->WriteBodiesToBones();
    EXPECT_TRUE(mConfig->HasCustomBoneTransforms());
    mPerson->DisablePhysics();
    mPerson->ResumeSkeletalAnimation();
    EXPECT_TRUE(mConfig->IsSkeletalAnimationEnabled());
    EXPECT_FALSE(mConfig->HasCustomBoneTransforms());
    EXPECT_EQ(PhysicsManager::GetInstance()->CountRegistered(mPerson.get()), 0);
}

// ---- on Bullet, with the shipped sample description

// The names of the sample description's bodies on a skeleton of their own:
// the pelvis ("Root") at the entity, the arm 10 above, the thighs beside.
std::shared_ptr<kit::Model> SampleSkeletonModel()
{
    auto model = std::make_shared<kit::Model>();
    std::vector<kit::Bone> bones(4);
    bones[0].name = "Root";
    bones[1].name = "Arm";
    bones[1].parent = 0;
    bones[1].rest.translation = kit::Vector(0, 0, 10);
    bones[2].name = "thigh_l";
    bones[2].parent = 0;
    bones[2].rest.translation = kit::Vector(-3, 0, 0);
    bones[3].name = "thigh_r";
    bones[3].parent = 0;
    bones[3].rest.translation = kit::Vector(3, 0, 0);
    model->SetSkeleton(std::make_shared<kit::Skeleton>(bones));
    return model;
}

class RagdollFallTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices(true);
        PhysicsObject::ClearFileRefCache();
        // where "mod:Prototypes/Persons/" finds them
        const std::pair<const char*, const char*> samples[] = {
            {"personphysics.k7p", "PersonPhysics.k7p"},
            {"personchildphysics.k7p", "PersonChildPhysics.k7p"},
        };
        for (const auto& [repository, name] : samples)
        {
            const std::string bytes =
                vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/prototypes/persons" / repository);
            ASSERT_FALSE(bytes.empty()) << repository;
            WriteFile(std::string("game/data/Prototypes/Persons/") + name, bytes);
        }
        PhysicsManager::SetWorldMaker(nullptr);
        ASSERT_NE(PhysicsManager::Create(), nullptr);
        ASSERT_NE(PhysicsManager::GetInstance()->GetWorld(), nullptr);
    }
    void TearDown() override
    {
        mEntities.clear();
        PhysicsManager::Destroy();
        PhysicsObject::ClearFileRefCache();
        FileSystemTest::TearDown();
    }

    // The description as a prototype refers to it.
    static PhysicsObject ReadThroughFileRef(const char* file)
    {
        BLXmlDocument document;
        const std::string text = std::string("<Prototype><PhysicsObject FileRef=\"") + file +
                                 "\" Enabled=\"1\" UseAlwayPhysicsGeometry=\"1\"/></Prototype>";
        const std::u16string wide(text.begin(), text.end());
        document.Parse(wide.c_str());
        PhysicsObject description;
        description.ReadXml(document.RootElement());
        return description;
    }
    static void Frame()
    {
        float owed = PhysicsManager::kFixedStep;
        PhysicsManager::GetInstance()->Schedule(&owed);
        PhysicsManager::GetInstance()->Wait();
    }

    std::vector<std::unique_ptr<VxPhysXEntity>> mEntities;
};

TEST_F(RagdollFallTest, TheSampleDescriptionsAreRagdollsOfTheSkeletonsBones)
{
    for (const char* file :
         {"mod:Prototypes/Persons/PersonPhysics.k7p", "mod:Prototypes/Persons/PersonChildPhysics.k7p"})
    {
        SCOPED_TRACE(file);
        const PhysicsObject description = ReadThroughFileRef(file);
        ASSERT_EQ(description.mBodies.size(), 4u);
        EXPECT_FALSE(description.mStatic);
        EXPECT_TRUE(description.mUseAlwaysPhysicsGeometry);
        mEntities.push_back(std::make_unique<VxPhysXEntity>());
        VxPhysXEntity* person = mEntities.back().get();
        person->SetModel(SampleSkeletonModel());
        ASSERT_TRUE(person->CreatePhysics(description, true, false, kit::Vector(0, 0, 100), kit::Matrix3()));
        EXPECT_TRUE(person->IsRagdoll());
        EXPECT_FALSE(person->HasBoneMappingFailed());
        EXPECT_EQ(person->GetMode(), VxPhysXEntity::kModeKinematic);
        EXPECT_EQ(person->GetJointCount(0), 3);
    }
}

TEST_F(RagdollFallTest, ASamplePersonFallsComesToRestAndItsBonesFollow)
{
    phys::World& world = *PhysicsManager::GetInstance()->GetWorld();
    phys::BodyDesc ground;
    ground.mStatic = true;
    ground.mPosition = kit::Vector(0, 0, -1);
    phys::Shape slab;
    slab.mKind = phys::Shape::kBox;
    slab.mHalfExtents = kit::Vector(20, 20, 1);
    ground.mShapes.push_back(slab);
    ASSERT_NE(world.CreateBody(ground), phys::kNoBody);

    const PhysicsObject description = ReadThroughFileRef("mod:Prototypes/Persons/PersonPhysics.k7p");
    mEntities.push_back(std::make_unique<VxPhysXEntity>());
    VxPhysXEntity* person = mEntities.back().get();
    person->SetModel(SampleSkeletonModel());
    auto config = kit::AnimConfig::CreateSkeletal(person->GetModelShared());
    ASSERT_TRUE(config);
    config->SetFinalResult(std::make_shared<kit::SkeletalAnimControl>());
    person->SetAnimConfig(config);
    // animated first (kinematic), then the ragdoll falls
    ASSERT_TRUE(person->CreatePhysics(description, true, false, kit::Vector(0, 0, 100), kit::Matrix3()));
    ASSERT_EQ(person->GetBodyCount(), 4);
    EXPECT_EQ(world.GetJointCount(), 3);
    person->EnablePhysics();
    ASSERT_EQ(person->GetMode(), VxPhysXEntity::kModeDynamic);

    // a save on the way, loaded back after more steps: the same poses
    PhysicsEntityState saved;
    for (int i = 0; i < 20; ++i)
        Frame();
    ASSERT_TRUE(person->SaveState(saved));
    ASSERT_EQ(saved.mBodies.size(), 4u);
    EXPECT_LT(saved.mBodies[0].mPosition.z, 100.0f);
    for (int i = 0; i < 15; ++i)
        Frame();
    EXPECT_LT(world.GetPosition(person->GetBody(0)).z * 50.0f, saved.mBodies[0].mPosition.z - 1.0f);
    ASSERT_TRUE(person->LoadState(saved));
    for (int32_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(
            (world.GetPosition(person->GetBody(i)) * 50.0f).IsNear(saved.mBodies[i].mPosition, 1e-2f));
        EXPECT_TRUE((world.GetLinearVelocity(person->GetBody(i)) * 50.0f)
                        .IsNear(saved.mBodies[i].mLinearVelocity, 1e-2f));
    }
    EXPECT_EQ(PhysicsManager::GetInstance()->CountRegistered(person), 1);

    int32_t frames = 0;
    while (!person->IsResting() && frames < 900)
    {
        Frame();
        ++frames;
    }
    ASSERT_TRUE(person->IsResting()) << frames;
    // on the ground, not through it
    const float pelvis = world.GetPosition(person->GetBody(0)).z * 50.0f;
    EXPECT_GT(pelvis, -1.0f);
    EXPECT_LT(pelvis, 20.0f);
    // every bone on its body, the entity at bone 0 less the offset
    for (int32_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        kit::Vector bone;
        kit::Matrix3 unused;
        const char* names[] = {"Root", "Arm", "thigh_l", "thigh_r"};
        EXPECT_EQ(person->GetBoneIndex(i), i);
        ASSERT_TRUE(person->GetBoneWorldTransform(names[i], bone, unused));
        EXPECT_TRUE(bone.IsNear(world.GetPosition(person->GetBody(i)) * 50.0f, 0.5f));
    }
    kit::Vector root;
    kit::Matrix3 unused;
    ASSERT_TRUE(person->GetBoneWorldTransform("Root", root, unused));
    EXPECT_TRUE(person->GetPosition().IsNear(root - person->GetBodyOffset(), 0.5f));

    // lifted: the animation has the bones again
    person->DisablePhysics();
    person->ResumeSkeletalAnimation();
    EXPECT_FALSE(config->HasCustomBoneTransforms());
    EXPECT_EQ(PhysicsManager::GetInstance()->CountRegistered(person), 0);
}

} // namespace
