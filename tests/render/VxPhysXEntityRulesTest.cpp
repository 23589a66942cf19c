// The physics entity's rules on the recording world: the manager's list
// through loaded states, the build stamp's ten updates, moderate motion and
// rest, buoyancy's levels, the shapes a description builds and the names
// its bodies get.

#include "platform/physics/RecordingWorld.h"
#include "render/PhysicsManager.h"
#include "render/PhysicsObject.h"
#include "render/VxPhysXEntity.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

class PhysXEntityRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PhysicsManager::SetWorldMaker(phys::MakeRecordingWorld);
        ASSERT_NE(PhysicsManager::Create(), nullptr);
    }
    void TearDown() override
    {
        mEntities.clear();
        PhysicsManager::Destroy();
        PhysicsManager::SetWorldMaker(nullptr);
    }

    VxPhysXEntity* Make()
    {
        mEntities.push_back(std::make_unique<VxPhysXEntity>());
        return mEntities.back().get();
    }
    static phys::RecordingWorld& World()
    {
        return static_cast<phys::RecordingWorld&>(*PhysicsManager::GetInstance()->GetWorld());
    }
    static int32_t Listed(const VxPhysXEntity* entity)
    {
        return PhysicsManager::GetInstance()->CountRegistered(entity);
    }

    // One dynamic rigid body with one geom per entry.
    static PhysicsObject Described(const std::vector<PhysicsGeom>& geoms, const char* name = "Body")
    {
        PhysicsObject description;
        description.mStatic = false;
        description.mUseAlwaysPhysicsGeometry = true;
        PhysicsRigidBody& body = description.AddRigidBody();
        body.mName = BLWString(name);
        body.mGeoms = geoms;
        body.RecomputeMass();
        return description;
    }
    static PhysicsGeom Box()
    {
        PhysicsGeom geom;
        geom.mSize[0] = 100.0f;
        geom.mSize[1] = 50.0f;
        geom.mSize[2] = 20.0f;
        geom.mPosition[0] = 10.0f;
        return geom;
    }
    VxPhysXEntity* Built(const PhysicsObject& description, const kit::Vector& at = kit::Vector(0, 0, 0))
    {
        VxPhysXEntity* entity = Make();
        EXPECT_TRUE(entity->CreatePhysics(description, false, true, at, kit::Matrix3()));
        return entity;
    }
    // Updates of the entity by its owner.
    static void Updates(VxPhysXEntity* entity, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            entity->UpdateEntityChangedStatus();
    }

    std::vector<std::unique_ptr<VxPhysXEntity>> mEntities;
};

// A loaded state sets the mode without SetPhysicsMode; the manager's list
// follows the loaded mode all the same, so that no later mode change lists
// the entity twice and nothing stays listed after destruction.
TEST_F(PhysXEntityRulesTest, TheManagersListFollowsALoadedMode)
{
    struct Case
    {
        bool builtKinematic;
        int32_t loadedMode;
        int32_t listedAfterLoad;
        bool backToDynamic;
    };
    const Case cases[] = {
        {false, VxPhysXEntity::kModeKinematic, 0, true}, {false, VxPhysXEntity::kModeFrozen, 0, true},
        {false, VxPhysXEntity::kModeDynamic, 1, true},   {true, VxPhysXEntity::kModeDynamic, 1, true},
        {true, VxPhysXEntity::kModeKinematic, 0, true},  {false, VxPhysXEntity::kModeKinematic, 0, false},
        {false, VxPhysXEntity::kModeFrozen, 0, false},   {true, VxPhysXEntity::kModeDynamic, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.builtKinematic << " " << c.loadedMode << " " << c.backToDynamic);
        VxPhysXEntity* entity = Built(Described({Box()}));
        if (c.builtKinematic)
            entity->DisablePhysics();
        PhysicsEntityState state;
        ASSERT_TRUE(entity->SaveState(state));
        state.mMode = c.loadedMode;
        state.mActive = c.loadedMode == VxPhysXEntity::kModeDynamic;
        ASSERT_TRUE(entity->LoadState(state));
        EXPECT_EQ(entity->GetMode(), c.loadedMode);
        EXPECT_EQ(Listed(entity), c.listedAfterLoad);

        // back to mode 0 by the owner's road: listed once
        if (c.backToDynamic)
        {
            entity->EnablePhysics();
            entity->SetPhysicsMode(VxPhysXEntity::kModeDynamic);
            EXPECT_EQ(Listed(entity), 1);
        }
        // destroyed in whatever mode it is in: off the list
        const VxPhysXEntity* gone = entity;
        mEntities.pop_back();
        EXPECT_EQ(Listed(gone), 0);
    }
}

// After a build the engine object follows SetPosition for ten updates by
// its owner; from then on only the body moves (the engine object follows it
// after the next step). Paused, or moved kinematically, both always move.
TEST_F(PhysXEntityRulesTest, SetPositionMovesTheEngineObjectForTenUpdatesAfterTheBuild)
{
    struct Case
    {
        int32_t updates;
        bool paused;
        bool kinematic;
        bool entityMoves;
    };
    const Case cases[] = {
        {0, false, false, true},   {9, false, false, true}, {10, false, false, false},
        {25, false, false, false}, {25, true, false, true}, {25, false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.updates << c.paused << c.kinematic);
        VxPhysXEntity* entity = Built(Described({Box()}), kit::Vector(0, 0, 100));
        if (c.kinematic)
            entity->SetKinematic(true);
        Updates(entity, c.updates);
        if (c.paused)
            PhysicsManager::GetInstance()->Pause();
        World().ClearRecords();
        const kit::Vector target(500.0f, 0.0f, 100.0f);
        entity->SetPosition(target);
        const kit::Matrix3 turned = kit::Matrix3::FromAxisAngle(kit::Vector(0, 0, 1), 0.5f);
        entity->SetRotationMatrix(turned);
        PhysicsManager::GetInstance()->Resume();

        EXPECT_FLOAT_EQ(World().GetPosition(entity->GetBody(0)).x, 10.0f);
        EXPECT_TRUE(World().GetOrientation(entity->GetBody(0)).IsNear(turned, 1e-6f));
        EXPECT_EQ(entity->GetPosition().x == 500.0f, c.entityMoves);
        EXPECT_EQ(entity->GetRotationMatrix().IsNear(turned, 1e-6f), c.entityMoves);
        const bool moved = !World().GetRecords().empty() &&
                           World().GetRecords().front().mKind == phys::Record::kMoveKinematic;
        EXPECT_EQ(moved, c.kinematic);
    }
}

// Rest: slow steps (both averages below 0.5) count at once, moderate steps
// (below 5) only after 20 of them, fast steps reset the count.
TEST_F(PhysXEntityRulesTest, ModerateMotionCountsAsSlowAfterTwentySteps)
{
    struct Case
    {
        kit::Vector linear;
        kit::Vector angular;
        int32_t restingAt;
    };
    const float sleepLinear = phys::kDefaultSleepLinearVelocity;
    const float sleepAngular = phys::kDefaultSleepAngularVelocity;
    const Case cases[] = {
        {kit::Vector(0.4f * sleepLinear, 0, 0), kit::Vector(0, 0, 0), 10},
        {kit::Vector(2.0f * sleepLinear, 0, 0), kit::Vector(0, 0, 0), 30},
        {kit::Vector(0, 0, 0), kit::Vector(0, 4.0f * sleepAngular, 0), 30},
        {kit::Vector(0.4f * sleepLinear, 0, 0), kit::Vector(0, 0, 6.0f * sleepAngular), -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.restingAt);
        VxPhysXEntity* entity = Built(Described({Box()}));
        const phys::BodyId body = entity->GetBody(0);
        int32_t restingAt = -1;
        for (int32_t step = 1; step <= 40 && restingAt < 0; ++step)
        {
            World().SetLinearVelocity(body, c.linear);
            World().SetAngularVelocity(body, c.angular);
            entity->PostSimulationUpdate();
            if (entity->IsResting())
                restingAt = step;
        }
        EXPECT_EQ(restingAt, c.restingAt);
        EXPECT_EQ(World().IsSleeping(body), c.restingAt > 0);
    }
}

// Buoyancy in mode 0 while the manager runs: lift and drag per submerged
// body, the submersion clamped to 1; nothing at level 0, while paused or in
// another mode. It also keeps the entity from coming to rest.
TEST_F(PhysXEntityRulesTest, BuoyancyByLevelModeAndPause)
{
    struct Case
    {
        float level;
        bool paused;
        int32_t mode;
        int32_t forces;
        float submersion;
    };
    const Case cases[] = {
        {0.0f, false, VxPhysXEntity::kModeDynamic, 0, 0.0f},
        {-1.0f, false, VxPhysXEntity::kModeDynamic, 0, 0.0f},
        {2.0f, false, VxPhysXEntity::kModeDynamic, 2, 1.0f},
        {0.5f, false, VxPhysXEntity::kModeDynamic, 2, 0.5f},
        {2.0f, true, VxPhysXEntity::kModeDynamic, 0, 0.0f},
        {2.0f, false, VxPhysXEntity::kModeKinematic, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.level << c.paused << c.mode);
        VxPhysXEntity* entity = Built(Described({Box()}));
        if (c.mode != VxPhysXEntity::kModeDynamic)
            entity->SetPhysicsMode(c.mode);
        for (int i = 0; i < 3; ++i)
            entity->PostSimulationUpdate();
        const int32_t restFrames = entity->GetRestFrames();
        if (c.paused)
            PhysicsManager::GetInstance()->Pause();
        World().ClearRecords();
        entity->ApplyBuoyancy(c.level, 0.0f);
        PhysicsManager::GetInstance()->Resume();
        const std::vector<phys::Record>& records = World().GetRecords();
        ASSERT_EQ(static_cast<int32_t>(records.size()), c.forces);
        // the counters start again even where no body is under water
        const bool applies = !c.paused && c.mode == VxPhysXEntity::kModeDynamic;
        EXPECT_EQ(restFrames, 3);
        EXPECT_EQ(entity->GetRestFrames(), applies ? 0 : restFrames);
        if (c.forces == 0)
            continue;
        // the lift: 4 to 6 times gravity against it, times the submersion,
        // as an acceleration in metres
        const float g = -World().GetGravity().z;
        EXPECT_EQ(records[0].mKind, phys::Record::kForceAtPosition);
        EXPECT_EQ(records[0].mValue, phys::kAcceleration);
        EXPECT_GE(records[0].mA.z, 4.0f * g * c.submersion - 1e-3f);
        EXPECT_LE(records[0].mA.z, 6.0f * g * c.submersion + 1e-3f);
        EXPECT_EQ(records[1].mKind, phys::Record::kForce);
    }
}

// The primitive shapes: sizes in metres, half the mass for each part of a
// cylinder, the capsule's columns cycled, the model translation as body
// offset, the material from friction and bounce; the entity's scaling is
// not applied.
TEST_F(PhysXEntityRulesTest, PrimitiveShapesFromTheGeoms)
{
    PhysicsGeom box = Box();
    box.mFriction = 0.7f;
    box.mBounce = 0.25f;
    PhysicsGeom sphere;
    sphere.mClass = 2;
    sphere.mRadius = 25.0f;
    PhysicsGeom cylinder;
    cylinder.mClass = 3;
    cylinder.mRadius = 30.0f;
    cylinder.mLength = 40.0f;
    PhysicsGeom capsule;
    capsule.mClass = 4;
    capsule.mRadius = 10.0f;
    capsule.mLength = 60.0f;

    PhysicsObject description = Described({box, sphere, cylinder, capsule});
    description.mModelTranslation[2] = 5.0f;
    VxPhysXEntity* entity = Make();
    entity->SetScaling(kit::Vector(2, 2, 2));
    ASSERT_TRUE(entity->CreatePhysics(description, false, true, kit::Vector(0, 0, 0), kit::Matrix3()));
    EXPECT_FLOAT_EQ(entity->GetBodyOffset().z, 5.0f);
    const std::vector<phys::Shape>* shapes = World().GetShapes(entity->GetBody(0));
    ASSERT_NE(shapes, nullptr);
    ASSERT_EQ(shapes->size(), 5u);
    const phys::Shape& b = (*shapes)[0];
    EXPECT_EQ(b.mKind, phys::Shape::kBox);
    EXPECT_TRUE(b.mHalfExtents.IsNear(kit::Vector(1.0f, 0.5f, 0.2f), 1e-6f));
    EXPECT_TRUE(b.mLocalPosition.IsNear(kit::Vector(0.2f, 0.0f, 0.1f), 1e-6f));
    EXPECT_EQ(b.mGroup, 2);
    EXPECT_FLOAT_EQ(b.mMass, 10.0f);
    phys::Material material;
    ASSERT_TRUE(World().GetMaterial(b.mMaterial, material));
    EXPECT_FLOAT_EQ(material.staticFriction, 0.7f);
    EXPECT_FLOAT_EQ(material.dynamicFriction, 0.7f);
    EXPECT_FLOAT_EQ(material.restitution, 0.25f);

    EXPECT_EQ((*shapes)[1].mKind, phys::Shape::kSphere);
    EXPECT_FLOAT_EQ((*shapes)[1].mRadius, 0.5f);

    // the cylinder: a box of r / 1.5, r / 1.5, length / 2 and a capsule of
    // height max(1, length - 2r) x 0.9, each with half the mass
    const phys::Shape& cb = (*shapes)[2];
    const phys::Shape& cc = (*shapes)[3];
    EXPECT_EQ(cb.mKind, phys::Shape::kBox);
    EXPECT_TRUE(cb.mHalfExtents.IsNear(kit::Vector(0.4f, 0.4f, 0.4f), 1e-6f));
    EXPECT_FLOAT_EQ(cb.mMass, 5.0f);
    EXPECT_EQ(cc.mKind, phys::Shape::kCapsule);
    EXPECT_FLOAT_EQ(cc.mRadius, 0.6f);
    EXPECT_FLOAT_EQ(cc.mHeight, 0.018f);
    EXPECT_FLOAT_EQ(cc.mMass, 5.0f);

    // the capsule's length runs along the geom's third axis
    const phys::Shape& cap = (*shapes)[4];
    EXPECT_EQ(cap.mKind, phys::Shape::kCapsule);
    EXPECT_FLOAT_EQ(cap.mHeight, 1.2f);
    kit::Matrix3 cycled;
    const float rows[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
    std::copy(rows, rows + 9, cycled.m);
    EXPECT_TRUE(cap.mLocalRotation.IsNear(cycled, 0.0f));
    EXPECT_FLOAT_EQ(entity->GetTotalMass(), 40.0f);
}

// Body names: "tight_l" and "tight_r" in any case are the thigh bones;
// other names stay. Without a ragdoll the first rigid body that yields a
// body is the only one built.
TEST_F(PhysXEntityRulesTest, BodyNamesAndTheFirstBodyThatBuilds)
{
    const std::pair<const char*, const char*> names[] = {
        {"tight_l", "thigh_l"}, {"TIGHT_R", "thigh_r"},     {"Tight_L", "thigh_l"},
        {"thigh_l", "thigh_l"}, {"tight_leg", "tight_leg"},
    };
    for (const auto& [given, built] : names)
    {
        VxPhysXEntity* entity = Built(Described({Box()}, given));
        EXPECT_EQ(World().GetName(entity->GetBody(0)), built) << given;
    }

    PhysicsObject description;
    description.mStatic = false;
    const float masses[] = {0.0f, 7.0f, 9.0f};
    for (float mass : masses)
    {
        PhysicsRigidBody& body = description.AddRigidBody();
        body.mName = BLWString(mass == 0.0f ? "weightless" : (mass == 7.0f ? "second" : "third"));
        PhysicsGeom geom = Box();
        geom.mMass = mass;
        body.mGeoms.push_back(geom);
        body.RecomputeMass();
    }
    VxPhysXEntity* entity = Built(description);
    ASSERT_EQ(entity->GetBodyCount(), 1);
    EXPECT_EQ(World().GetName(entity->GetBody(0)), "second");
    EXPECT_FLOAT_EQ(entity->GetTotalMass(), 7.0f);
    EXPECT_EQ(World().GetBodyCount(), 6);
}

// A contact message without a callback, and message 11001, change nothing.
TEST_F(PhysXEntityRulesTest, MessagesWithoutACallbackAreIgnored)
{
    VxPhysXEntity* entity = Built(Described({Box()}));
    PhysicsContactRecord record;
    entity->MessageFunction(PhysicsManager::kContactMessage, &record, nullptr);
    entity->MessageFunction(VxPhysXEntity::kSwallowedMessage, nullptr, nullptr);
    int32_t calls = 0;
    entity->SetContactReport(
        true, [&calls](const PhysicsContactRecord*) { ++calls; }, -1.0f);
    entity->MessageFunction(VxPhysXEntity::kSwallowedMessage, &record, nullptr);
    EXPECT_EQ(calls, 0);
    entity->MessageFunction(PhysicsManager::kContactMessage, &record, nullptr);
    EXPECT_EQ(calls, 1);
}

} // namespace
