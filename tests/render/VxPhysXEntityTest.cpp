// The physics entity on the physics manager's world: bodies from a
// description, modes and the manager's list, rest detection, contact
// reports, state records and the ragdoll's bone mapping.

#include "render/VxPhysXEntity.h"
#include "ge_baselib/BLRandom.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitSkeleton.h"
#include "render/PhysicsManager.h"
#include "render/PhysicsObject.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

class VxPhysXEntityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // exact poses and the record of requests
        PhysicsManager::SetWorldMaker(phys::MakeRecordingWorld);
        ASSERT_NE(PhysicsManager::Create(), nullptr);
    }
    void TearDown() override
    {
        // The entities go first, while the manager and its world still stand, since destroying an
        // entity removes its body from that world.
        mEntities.clear();
        PhysicsManager::Destroy();
        // The maker is set outside the manager and would outlast it, so it is cleared here to keep
        // the recording world out of other tests.
        PhysicsManager::SetWorldMaker(nullptr);
    }

    // The fixture owns the entity and hands out a plain pointer. Each entity sits in its own
    // allocation, so earlier pointers stay valid when a later Make() grows the vector, but
    // mEntities.clear() ends them all.
    VxPhysXEntity* Make()
    {
        mEntities.push_back(std::make_unique<VxPhysXEntity>());
        return mEntities.back().get();
    }

    // Builds a description of equal boxes, one geom to a body, each with a mass of 10 after
    // RecomputeMass(). Sizes and positions are in entity units, 50 to the metre. The geom position
    // is the box's low corner on x, so the box spans 10 to 110 there.
    static PhysicsObject Boxes(int32_t bodies, bool isStatic, bool keepGeometry)
    {
        PhysicsObject description;
        description.mStatic = isStatic;
        description.mUseAlwaysPhysicsGeometry = keepGeometry;
        for (int32_t i = 0; i < bodies; ++i)
        {
            PhysicsRigidBody& body = description.AddRigidBody();
            // The names matter to the ragdoll test: "tight_r" has to end up on the bone "thigh_r",
            // and "Tail" has no bone in that test's skeleton.
            body.mName = BLWString(i == 0 ? "Root" : (i == 1 ? "tight_r" : "Tail"));
            PhysicsGeom geom;
            geom.mSize[0] = 100.0f;
            geom.mSize[1] = 50.0f;
            geom.mSize[2] = 20.0f;
            geom.mPosition[0] = 10.0f;
            body.mGeoms.push_back(geom);
            body.RecomputeMass();
        }
        return description;
    }

    static phys::World& World() { return *PhysicsManager::GetInstance()->GetWorld(); }
    // A count rather than a yes or no, so that an entity entered twice shows up as 2.
    static int32_t Listed(const VxPhysXEntity* entity)
    {
        return PhysicsManager::GetInstance()->CountRegistered(entity);
    }

    std::vector<std::unique_ptr<VxPhysXEntity>> mEntities;
};

TEST_F(VxPhysXEntityTest, ADynamicBoxIsListedOnceThroughDisableAndEnable)
{
    VxPhysXEntity* entity = Make();
    // Three bodies are described, but the flag after the description asks for no ragdoll.
    ASSERT_TRUE(entity->CreatePhysics(Boxes(3, false, true), false, true, kit::Vector(100.0f, 0.0f, 50.0f),
                                      kit::Matrix3()));
    // not a ragdoll: only the first rigid body is built
    EXPECT_EQ(entity->GetBodyCount(), 1);
    EXPECT_EQ(entity->GetMode(), VxPhysXEntity::kModeDynamic);
    EXPECT_TRUE(entity->IsPhysicsActive());
    EXPECT_FALSE(entity->IsResting());
    EXPECT_EQ(Listed(entity), 1);
    // the body sits at the entity in metres, its mass the geoms'
    EXPECT_FLOAT_EQ(World().GetPosition(entity->GetBody(0)).x, 2.0f);
    // 10 is the mass of one box; had all three been built, the total would be 30.
    EXPECT_FLOAT_EQ(entity->GetTotalMass(), 10.0f);

    entity->DisablePhysics();
    // Disabling keeps the body in the world: it turns kinematic and leaves the manager's list, and
    // GetBody(0) still answers for it.
    EXPECT_EQ(entity->GetMode(), VxPhysXEntity::kModeKinematic);
    EXPECT_EQ(Listed(entity), 0);
    EXPECT_EQ(World().GetFlags(entity->GetBody(0)) & phys::kFlagKinematic, phys::kFlagKinematic);
    // Enabled twice on purpose, because the second call must not enter the entity in the list
    // again.
    entity->EnablePhysics();
    entity->EnablePhysics();
    EXPECT_EQ(entity->GetMode(), VxPhysXEntity::kModeDynamic);
    EXPECT_EQ(Listed(entity), 1);

    // forces only in mode 0, an index outside the bodies does nothing
    const size_t records = World().GetRecords().size();
    // The entity has one body, so index 1 is the first one out of range; the world must receive no
    // request at all.
    entity->AddForceAtPosition(1, kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(50.0f, 0.0f, 0.0f),
                               phys::kImpulse);
    EXPECT_EQ(World().GetRecords().size(), records);
    entity->AddForce(kit::Vector(50.0f, 0.0f, 0.0f), phys::kImpulse);
    ASSERT_EQ(World().GetRecords().size(), records + 1);
    // Forces are converted like positions: 50 units become 1 in the world's metres.
    EXPECT_FLOAT_EQ(World().GetRecords().back().mA.x, 1.0f);
    entity->SetKinematic(true);
    // Counted again after the switch, so that anything SetKinematic() itself records is not taken
    // for a force.
    const size_t kinematic = World().GetRecords().size();
    entity->AddForce(kit::Vector(50.0f, 0.0f, 0.0f), phys::kImpulse);
    EXPECT_EQ(World().GetRecords().size(), kinematic);

    // gone, and off the manager's list
    mEntities.clear();
    // The world is still alive here, so a count of 0 shows that the entity's destructor released
    // its body.
    EXPECT_EQ(World().GetBodyCount(), 0);
}

// Mesh collision is used when the geometry need not be kept and the entity is either static or
// created with physics off. The mode is dynamic only for a non-static entity with physics on,
// while the active flag follows physicsOn alone, so a static entity can be active and kinematic at
// once.
TEST_F(VxPhysXEntityTest, StaticOrUndrivenDescriptionsStandOnTheModelMesh)
{
    struct Case
    {
        bool isStatic;
        bool physicsOn;
        bool keepGeometry;
        bool mesh;
        int32_t mode;
        bool active;
    };
    // The first and fourth rows differ only in keepGeometry, which alone turns the mesh off; so do
    // the second and third. The last row shows that a driven dynamic body keeps its geoms even
    // without that flag.
    const Case cases[] = {
        {true, true, false, true, VxPhysXEntity::kModeKinematic, true},
        {false, false, false, true, VxPhysXEntity::kModeKinematic, false},
        {false, false, true, false, VxPhysXEntity::kModeKinematic, false},
        {true, true, true, false, VxPhysXEntity::kModeKinematic, true},
        {false, true, false, false, VxPhysXEntity::kModeDynamic, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.isStatic << c.physicsOn << c.keepGeometry);
        VxPhysXEntity* entity = Make();
        // A ragdoll is asked for, but the entity has no model, so it falls back to a single body
        // from the two described.
        ASSERT_TRUE(entity->CreatePhysics(Boxes(2, c.isStatic, c.keepGeometry), true, c.physicsOn,
                                          kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3()));
        EXPECT_EQ(entity->UsesMeshCollision(), c.mesh);
        EXPECT_EQ(entity->GetMode(), c.mode);
        EXPECT_EQ(entity->IsPhysicsActive(), c.active);
        EXPECT_EQ(entity->GetBodyCount(), 1);
    }
    // a static entity keeps its mode: only the request is stored
    VxPhysXEntity* fixed = Make();
    fixed->CreatePhysics(Boxes(1, true, true), false, true, kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3());
    fixed->SetKinematic(false);
    EXPECT_FALSE(fixed->IsKinematicRequested());
    EXPECT_EQ(fixed->GetMode(), VxPhysXEntity::kModeKinematic);
    fixed->DisablePhysics();
    fixed->EnablePhysics();
    // For a static entity the pair is not symmetrical: DisablePhysics() switches it off and
    // EnablePhysics() does not bring it back, unlike the dynamic box, which returns to its former
    // mode.
    EXPECT_FALSE(fixed->IsPhysicsActive());

    // nothing to build from
    EXPECT_FALSE(
        Make()->CreatePhysics(PhysicsObject(), false, true, kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3()));
}

// Two counters work together here. Rest frames count slow steps up to the tenth, which puts the
// body to sleep; wake frames hold the entity awake for three steps after it moved.
// PostSimulationUpdate() is called directly, not through the manager, so each call judges exactly
// the velocity set before it.
TEST_F(VxPhysXEntityTest, SlowStepsPutTheBodiesToSleepOnTheTenthAndAFastStepWakesThem)
{
    VxPhysXEntity* entity = Make();
    entity->CreatePhysics(Boxes(1, false, true), false, true, kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3());
    const phys::BodyId body = entity->GetBody(0);
    // a fresh build may come to rest at once
    EXPECT_EQ(entity->GetWakeFrames(), 0);
    for (int i = 1; i <= 10; ++i)
    {
        World().SetLinearVelocity(body, kit::Vector(0.01f, 0.0f, 0.0f));
        entity->PostSimulationUpdate();
        EXPECT_EQ(entity->IsResting(), i == 10) << i;
    }
    EXPECT_TRUE(World().IsSleeping(body));

    // a moderate step wakes it for three steps but keeps the rest frames:
    // the first slow step after them puts it to sleep again
    World().WakeUp(body);
    World().SetLinearVelocity(body, kit::Vector(0.3f, 0.0f, 0.0f));
    entity->PostSimulationUpdate();
    EXPECT_FALSE(entity->IsResting());
    EXPECT_EQ(entity->GetWakeFrames(), 3);
    World().SetLinearVelocity(body, kit::Vector(0.0f, 0.0f, 0.0f));
    // These three slow steps only use up the wake frames, 3 to 0, so the entity is still awake
    // after them. The rest frames were kept at their limit, which is why one more step is enough.
    for (int i = 0; i < 3; ++i)
        entity->PostSimulationUpdate();
    EXPECT_FALSE(entity->IsResting());
    entity->PostSimulationUpdate();
    EXPECT_TRUE(entity->IsResting());

    // a fast step resets the rest frames: ten slow steps again
    World().WakeUp(body);
    World().SetLinearVelocity(body, kit::Vector(10.0f, 0.0f, 0.0f));
    entity->PostSimulationUpdate();
    EXPECT_EQ(entity->GetRestFrames(), 0);
    World().SetLinearVelocity(body, kit::Vector(0.0f, 0.0f, 0.0f));
    // 3 steps use up the wake frames and do not count as rest, then 9 of the ten slow steps
    // follow. After these 12 the entity is still awake; the thirteenth puts it to sleep.
    for (int i = 0; i < 3 + 9; ++i)
        entity->PostSimulationUpdate();
    EXPECT_FALSE(entity->IsResting());
    entity->PostSimulationUpdate();
    EXPECT_TRUE(entity->IsResting());
}

TEST_F(VxPhysXEntityTest, BuoyancyDrawsItsLiftAndPointFromTheSeededGenerator)
{
    VxPhysXEntity* entity = Make();
    ASSERT_TRUE(entity->CreatePhysics(Boxes(1, false, true), false, true, kit::Vector(100.0f, 0.0f, 50.0f),
                                      kit::Matrix3()));
    const phys::BodyId body = entity->GetBody(0);
    // Read once for all the runs: no simulation step happens in this test, so the body stays here
    // and every recorded point can be measured from it.
    const kit::Vector centre = World().GetPosition(body);
    // Gravity points down the z axis, so the sign is turned to compare it with upward lifts.
    const float g = -World().GetGravity().z;
    ASSERT_GT(g, 0.0f);

    // the lifts and points of 200 frames fully in water, from one seed
    auto float200 = [&](uint32_t seed)
    {
        // Seeding inside the lambda makes every run start from the same generator state, whatever
        // was drawn before; clearing the records then leaves only this run's forces.
        BLSRand(seed);
        World().ClearRecords();
        for (int i = 0; i < 200; ++i)
            entity->ApplyBuoyancy(2.0f, 0.0f);
        std::vector<phys::Record> lifts;
        for (const phys::Record& record : World().GetRecords())
            if (record.mKind == phys::Record::kForceAtPosition)
                lifts.push_back(record);
        return lifts;
    };
    const std::vector<phys::Record> first = float200(7);
    ASSERT_EQ(first.size(), 200u);
    // The starting values lie outside any possible lift, so the first record replaces both.
    float lowest = 1e30f;
    float highest = -1e30f;
    float widest = 0.0f;
    for (const phys::Record& lift : first)
    {
        // 4 to 6 times gravity, upwards; the point within 10 units (0.2 m)
        // of the body on every axis
        EXPECT_GE(lift.mA.z, 4.0f * g - 1e-3f);
        EXPECT_LE(lift.mA.z, 6.0f * g + 1e-3f);
        EXPECT_FLOAT_EQ(lift.mA.x, 0.0f);
        lowest = std::min(lowest, lift.mA.z);
        highest = std::max(highest, lift.mA.z);
        for (float offset : {lift.mB.x - centre.x, lift.mB.y - centre.y, lift.mB.z - centre.z})
        {
            EXPECT_LE(std::fabs(offset), 0.2f + 1e-4f);
            widest = std::max(widest, std::fabs(offset));
        }
    }
    // the draws cover the range rather than repeating one value
    EXPECT_LT(lowest, 4.5f * g);
    // With a range of 4 g to 6 g, the two limits lie a quarter of the way in from either end, so
    // draws bunched around the middle would fail.
    EXPECT_GT(highest, 5.5f * g);
    EXPECT_GT(widest, 0.15f);

    // the same seed gives the same forces; another seed other ones
    const std::vector<phys::Record> again = float200(7);
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        // Exact equality is meant, not a tolerance: equal draws pass through the same arithmetic
        // and must give the same bits.
        EXPECT_EQ(again[i].mA.z, first[i].mA.z) << i;
        EXPECT_EQ(again[i].mB.x, first[i].mB.x) << i;
        EXPECT_EQ(again[i].mB.z, first[i].mB.z) << i;
    }
    const std::vector<phys::Record> other = float200(8);
    ASSERT_EQ(other.size(), first.size());
    EXPECT_NE(other[0].mA.z, first[0].mA.z);
}

TEST_F(VxPhysXEntityTest, TheManagerStepsAndTheEntityFollowsItsBody)
{
    VxPhysXEntity* entity = Make();
    entity->CreatePhysics(Boxes(1, false, true), false, true, kit::Vector(0.0f, 0.0f, 500.0f),
                          kit::Matrix3());
    PhysicsManager* manager = PhysicsManager::GetInstance();
    // A fixed step is 1/60 s, about 0.0167 s, so 0.01 s does not fill one.
    float owed = 0.01f;
    manager->Schedule(&owed);
    manager->Wait();
    // less than one fixed step: nothing moved yet
    EXPECT_EQ(manager->GetStepsStarted(), 0);
    owed = 0.5f;
    manager->Schedule(&owed);
    manager->Wait();
    // 0.5 s holds 30 steps of 1/60 s. Time left over from the first call would not change that, as
    // 0.51 s is still only 30 whole steps.
    EXPECT_EQ(manager->GetStepsStarted(), 30);
    EXPECT_LT(entity->GetPosition().z, 500.0f);
    EXPECT_FLOAT_EQ(entity->GetPosition().z, World().GetPosition(entity->GetBody(0)).z * 50.0f);

    // the ray query sees the body's box (x 10 .. 110 at the geom offset)
    kit::Vector impact;
    kit::Vector normal;
    float distance = 0.0f;
    // Both rays fall straight down from 100 m. x = 1.2 m is 60 units, the middle of the box; x = 3
    // m is 150 units, beyond its end at 110.
    EXPECT_TRUE(World().Raycast(kit::Vector(1.2f, 0.0f, 100.0f), kit::Vector(0.0f, 0.0f, -1.0f), 1000.0f,
                                impact, normal, distance));
    EXPECT_FALSE(World().Raycast(kit::Vector(3.0f, 0.0f, 100.0f), kit::Vector(0.0f, 0.0f, -1.0f), 1000.0f,
                                 impact, normal, distance));
}

TEST_F(VxPhysXEntityTest, ContactReportFlagsAndTheCallback)
{
    VxPhysXEntity* entity = Make();
    VxPhysXEntity* other = Make();
    entity->CreatePhysics(Boxes(1, false, true), false, true, kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3());
    // Moved by 20 units, this box spans 30 to 130 on x against 10 to 110 for the first, so they
    // overlap by 80 units from the start.
    other->CreatePhysics(Boxes(1, false, true), false, true, kit::Vector(20.0f, 0.0f, 0.0f), kit::Matrix3());
    const phys::BodyId body = entity->GetBody(0);
    EXPECT_EQ(World().GetContactReportFlags(body), phys::kContactIgnorePair);

    int32_t calls = 0;
    // Only compared with null and never read through, so it does not matter how long the record
    // lives after the callback.
    const PhysicsContactRecord* seen = nullptr;
    auto callback = [&](const PhysicsContactRecord* record)
    {
        ++calls;
        seen = record;
    };
    // The last argument is the force threshold and also selects the flags: 0 gives 384 and a
    // negative value 130.
    entity->SetContactReport(true, callback, 0.0f);
    EXPECT_EQ(World().GetContactReportFlags(body), 384u);
    EXPECT_EQ(World().GetContactReportThreshold(body), 0.0f);
    entity->SetContactReport(true, callback, -1.0f);
    // A new request replaces the former flags instead of adding to them; merged, 384 and 130 would
    // read 386.
    EXPECT_EQ(World().GetContactReportFlags(body), 130u);

    // the two overlapping boxes touch in the next step
    PhysicsManager* manager = PhysicsManager::GetInstance();
    float owed = 1.0f / 60.0f;
    manager->Schedule(&owed);
    manager->Wait();
    // One step gives one call, although the pair has two entities: the other one never asked for
    // reports.
    EXPECT_EQ(calls, 1);
    ASSERT_NE(seen, nullptr);

    entity->SetContactReport(false, callback, -1.0f);
    EXPECT_EQ(World().GetContactReportFlags(body), phys::kContactIgnorePair);
    PhysicsContactRecord record;
    // The message is delivered by hand, past the world's flags, to show that the entity itself
    // also drops the callback once reports are off.
    entity->MessageFunction(PhysicsManager::kContactMessage, &record, nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(VxPhysXEntityTest, TheStateRecordRestoresEveryBody)
{
    VxPhysXEntity* entity = Make();
    entity->CreatePhysics(Boxes(1, false, true), false, true, kit::Vector(50.0f, 0.0f, 100.0f),
                          kit::Matrix3());
    const phys::BodyId body = entity->GetBody(0);
    World().SetLinearVelocity(body, kit::Vector(1.0f, 2.0f, 3.0f));
    World().SetAngularVelocity(body, kit::Vector(0.0f, 0.0f, 0.5f));
    World().SetOrientation(body, kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), 0.3f));
    PhysicsEntityState saved;
    ASSERT_TRUE(entity->SaveState(saved));
    ASSERT_EQ(saved.mBodies.size(), 1u);
    // The record is kept in entity units, velocities included: 2 m/s is saved as 100 units a
    // second.
    EXPECT_FLOAT_EQ(saved.mBodies[0].mLinearVelocity.y, 100.0f);
    EXPECT_FLOAT_EQ(saved.mBodies[0].mPosition.x, 50.0f);

    // The body is moved, stopped and turned, and physics switched off, so that the checks below
    // can pass only if LoadState() puts the saved values and the active state back.
    World().SetPosition(body, kit::Vector(9.0f, 9.0f, 9.0f));
    World().SetLinearVelocity(body, kit::Vector(0.0f, 0.0f, 0.0f));
    World().SetOrientation(body, kit::Matrix3());
    entity->DisablePhysics();
    ASSERT_TRUE(entity->LoadState(saved));
    // The saved 50 units come back as 1 m, and the body id taken before the load still answers.
    EXPECT_FLOAT_EQ(World().GetPosition(body).x, 1.0f);
    EXPECT_FLOAT_EQ(World().GetLinearVelocity(body).z, 3.0f);
    EXPECT_FLOAT_EQ(World().GetAngularVelocity(body).z, 0.5f);
    EXPECT_TRUE(World().GetOrientation(body).IsNear(
        kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), 0.3f), 1e-5f));
    EXPECT_TRUE(entity->IsPhysicsActive());

    // a record without bodies releases them
    PhysicsEntityState empty;
    ASSERT_TRUE(entity->LoadState(empty));
    EXPECT_EQ(entity->GetBodyCount(), 0);
}

TEST_F(VxPhysXEntityTest, RagdollBodiesMapOntoBonesAndAMissingBoneIsFlagged)
{
    auto model = std::make_shared<kit::Model>();
    std::vector<kit::Bone> bones(2);
    bones[0].name = "Root";
    bones[1].name = "thigh_r";
    bones[1].parent = 0;
    // 10 units above the root, which is the 0.2 m expected of the second body's height below.
    bones[1].rest.translation = kit::Vector(0.0f, 0.0f, 10.0f);
    model->SetSkeleton(std::make_shared<kit::Skeleton>(bones));

    VxPhysXEntity* person = Make();
    person->SetModel(model);
    ASSERT_TRUE(person->CreatePhysics(Boxes(2, false, true), true, true, kit::Vector(0.0f, 0.0f, 0.0f),
                                      kit::Matrix3()));
    EXPECT_TRUE(person->IsRagdoll());
    ASSERT_EQ(person->GetBodyCount(), 2);
    // The description says "tight_r", so the body takes the corrected name, and only with it finds
    // bone 1.
    EXPECT_EQ(World().GetName(person->GetBody(1)), "thigh_r");
    EXPECT_EQ(person->GetBoneIndex(1), 1);
    EXPECT_FALSE(person->HasBoneMappingFailed());
    // the bodies sit on their bones
    EXPECT_FLOAT_EQ(World().GetPosition(person->GetBody(1)).z, 0.2f);

    VxPhysXEntity* odd = Make();
    odd->SetModel(model);
    ASSERT_TRUE(
        odd->CreatePhysics(Boxes(3, false, true), true, true, kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3()));
    EXPECT_EQ(odd->GetBodyCount(), 3);
    // "Tail" has no bone among the two. Its body is built all the same, with index -1, and the
    // flag reports the failure for the entity as a whole.
    EXPECT_EQ(odd->GetBoneIndex(2), -1);
    EXPECT_TRUE(odd->HasBoneMappingFailed());

    // without a skeleton no ragdoll
    VxPhysXEntity* plain = Make();
    plain->CreatePhysics(Boxes(2, false, true), true, true, kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3());
    EXPECT_FALSE(plain->IsRagdoll());
    EXPECT_EQ(plain->GetBodyCount(), 1);
}

TEST_F(VxPhysXEntityTest, BodiesOfAFormerManagerAreForgotten)
{
    VxPhysXEntity* entity = Make();
    entity->CreatePhysics(Boxes(1, false, true), false, true, kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3());
    // The manager is replaced while the entity still holds its body id, the one case where an id
    // outlives the world that gave it.
    PhysicsManager::Destroy();
    PhysicsManager::Create();
    // a new world's body 1 is not this entity's
    phys::BodyDesc desc;
    desc.mShapes.resize(1);
    desc.mShapes[0].mMass = 1.0f;
    // Ids start again in the new world, so this unrelated body takes the number 1.
    ASSERT_EQ(World().CreateBody(desc), 1);
    EXPECT_EQ(entity->GetBodyCount(), 0);
    entity->AddForce(kit::Vector(100.0f, 0.0f, 0.0f), phys::kImpulse);
    entity->ReleasePhysics();
    // Neither the force nor the release may reach the new world: a release by the stale id would
    // remove this body and leave 0.
    EXPECT_EQ(World().GetBodyCount(), 1);
}

} // namespace
