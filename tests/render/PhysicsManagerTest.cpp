// The physics manager: the fixed step in direct and threaded mode, the
// read-back, contact delivery (at once, or queued and delivered in order),
// debug drawing, running without a world, and its services (materials,
// meshes, throw velocities).

#include "render/PhysicsManager.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitRenderer.h"
#include "platform/physics/RecordingWorld.h"
#include "render/PhysicsObject.h"
#include "render/VxPhysXEntity.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The application's setting; the render layer finds it by name.
ConsoleVar r_physx_usethread("r_physx_usethread", false);

namespace
{

// Hands the manager a maker that yields no world. This is not the same as a null maker: the tests
// that call Start(nullptr, ...) do get a world and use it.
std::unique_ptr<phys::World> NoWorld()
{
    return nullptr;
}

struct ManagerSetUp
{
    PhysicsManager::WorldMaker maker;
    bool threaded;
};

// The manager, the world maker, the thread count and the console variable are shared by the whole
// process, so the fixture sets them up in Start and puts them back in TearDown. It also owns the
// boxes the tests make.
class PhysicsManagerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The boxes go while the manager they are listed with still exists, so this must stay
        // ahead of Destroy.
        mEntities.clear();
        PhysicsManager::Destroy();
        PhysicsManager::SetWorldMaker(nullptr);
        kit::GetThreadManager().SetThreadCount(0);
        r_physx_usethread.SetBool(false);
    }

    // Replaces any running manager by a fresh one. Maker, setting and thread count must be in
    // place before Create, since the mode is checked right after it. The pointer is good until the
    // next Start or TearDown, and boxes of an earlier manager have to be cleared before calling
    // this again.
    PhysicsManager* Start(PhysicsManager::WorldMaker maker, bool threaded)
    {
        PhysicsManager::Destroy();
        PhysicsManager::SetWorldMaker(maker);
        r_physx_usethread.SetBool(threaded);
        kit::GetThreadManager().SetThreadCount(threaded ? 1 : 0);
        PhysicsManager* manager = PhysicsManager::Create();
        EXPECT_NE(manager, nullptr);
        EXPECT_EQ(manager->IsThreaded(), threaded);
        return manager;
    }

    // A dynamic entity with one box body of 1 x 1 x 1 m at the position
    // (world units), listed with the manager.
    // A moving box, or one of the fixed scenery (a static body).
    VxPhysXEntity* MakeBox(const kit::Vector& position, bool fixedScenery = false)
    {
        PhysicsObject description;
        PhysicsRigidBody& body = description.AddRigidBody();
        body.mName = BLWString("Box");
        PhysicsGeom geom;
        // Full edge lengths in world units, 50 to the metre, so 50 is 1 m and the box reaches 25
        // units to either side of its centre.
        geom.mSize[0] = 50.0f;
        geom.mSize[1] = 50.0f;
        geom.mSize[2] = 50.0f;
        geom.mMass = 2.0f;
        body.mGeoms.push_back(geom);
        description.mUseAlwaysPhysicsGeometry = true;
        description.mStatic = fixedScenery;
        mEntities.push_back(std::make_unique<VxPhysXEntity>());
        VxPhysXEntity* entity = mEntities.back().get();
        // The entity is told as well as the description, and before CreatePhysics, so that the
        // body is made static from the start.
        entity->SetFixedScenery(fixedScenery);
        // Needs a started manager that has a world; without one CreatePhysics returns false and
        // this check fails.
        EXPECT_TRUE(entity->CreatePhysics(description, false, true, position, kit::Matrix3()));
        return entity;
    }

    // Every contact the entity is sent, as the entities it names.
    void Listen(VxPhysXEntity* entity, std::vector<std::pair<VxPhysXEntity*, VxPhysXEntity*>>& log)
    {
        // The log is held by reference and must outlive any delivery to the entity. The record
        // itself is read during the call only; what stays in the log are the two entity pointers.
        entity->SetContactReport(
            true,
            [&log](const PhysicsContactRecord* record)
            { log.emplace_back(record->mEntities[0], record->mEntities[1]); },
            -1.0f);
    }

    // Builds a record with just slot 0 of either actor filled. The owner slots decide who is told,
    // the entity fields are what Listen writes down, so both are set alike. Null stands for an
    // actor without an entity.
    static PhysicsContactRecord Naming(VxPhysXEntity* first, VxPhysXEntity* second)
    {
        PhysicsContactRecord record;
        record.mOwners[0][0] = first;
        record.mOwners[1][0] = second;
        record.mEntities[0] = first;
        record.mEntities[1] = second;
        return record;
    }

    // Held by pointer, so the addresses MakeBox returned stay valid while the vector grows, until
    // it is cleared.
    std::vector<std::unique_ptr<VxPhysXEntity>> mEntities;
};

// ---- the step

struct StepCase
{
    const char* what;
    // Frame times in seconds, handed to Schedule one after the other on the same manager, so time
    // left over from one frame counts in the next.
    std::vector<float> frames;
    // after the last frame's Schedule, before Wait (direct mode)
    int64_t started;
    // One less than the steps started when any started: in direct mode the last step stays pending
    // until Wait collects it. A frame of 0.04 starts two and has collected one.
    int64_t collectedBeforeWait;
    // read-backs over all frames, each frame Scheduled and Waited
    int32_t readBacks;
    // Seconds too short for another step, kept for the next frame.
    float remainder;
};

// The parameter is the mode: false steps directly, true on the worker thread.
class StepTable : public PhysicsManagerTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(StepTable, StepsFallDueByTheAccumulatedTime)
{
    const bool threaded = GetParam();
    // The table is built inside the test because the read-backs depend on the mode. With 0.01
    // twice, the direct mode reads back once, in the frame whose step fell due, while the threaded
    // mode reads back in both frames. Zero or negative time gives no read-back in either mode, and
    // a negative frame leaves no debt in the accumulator: the remainder is 0, not -0.5.
    const StepCase cases[] = {
        // 1/60 is more than 0.01: nothing the first frame, one step the second
        {"0.01 twice", {0.01f, 0.01f}, 1, 0, threaded ? 2 : 1, 0.02f - PhysicsManager::kFixedStep},
        {"0.04", {0.04f}, 2, 1, 1, 0.04f - 2.0f * PhysicsManager::kFixedStep},
        // 0.05 / 0.016666668 is just below 3
        {"0.05", {0.05f}, 2, 1, 1, 0.05f - 2.0f * PhysicsManager::kFixedStep},
        {"0", {0.0f}, 0, 0, 0, 0.0f},
        {"negative", {-0.5f}, 0, 0, 0, 0.0f},
    };
    for (const StepCase& c : cases)
    {
        // A fresh manager for each case, since the step counts and the left-over time would
        // otherwise carry over from the case before.
        PhysicsManager* manager = Start(phys::MakeRecordingWorld, threaded);
        VxPhysXEntity* entity = MakeBox(kit::Vector(0.0f, 0.0f, 1000.0f));
        // Read-backs are counted as a difference, so whatever creating the box did to the counter
        // does not matter.
        const int32_t before = entity->GetFramesSinceEnabled();
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            float owed = c.frames[i];
            manager->Schedule(&owed);
            // Looked at in direct mode only: with a worker thread the counts between Schedule and
            // Wait would depend on how far it has got.
            if (i + 1 == c.frames.size() && !threaded)
            {
                EXPECT_EQ(manager->GetStepsStarted(), c.started) << c.what;
                EXPECT_EQ(manager->GetStepsCollected(), c.collectedBeforeWait) << c.what;
            }
            manager->Wait();
            EXPECT_FALSE(manager->IsStepPending()) << c.what;
        }
        EXPECT_EQ(manager->GetStepsStarted(), c.started) << c.what;
        // After Wait no step is outstanding, so the collected steps equal the started ones,
        // whatever the mode.
        EXPECT_EQ(manager->GetStepsCollected(), c.started) << c.what;
        EXPECT_EQ(entity->GetFramesSinceEnabled() - before, c.readBacks) << c.what;
        // The two modes keep their left-over time in different places. The task's own is read
        // after Wait, when the task has finished.
        const float remainder = threaded ? manager->GetTaskAccumulator() : manager->GetAccumulator();
        EXPECT_NEAR(remainder, c.remainder, 1e-6f) << c.what;
        // the body fell by the steps taken
        const float fallen = 1000.0f - entity->GetPosition().z;
        // Checks both directions: a step must lower the body, and without a step it must still be
        // exactly at 1000 or above.
        EXPECT_EQ(fallen > 0.0f, c.started > 0) << c.what;
        mEntities.clear();
        PhysicsManager::Destroy();
    }
}

INSTANTIATE_TEST_SUITE_P(DirectAndThreaded, StepTable, ::testing::Values(false, true));

TEST_F(PhysicsManagerTest, PausedNothingAccumulatesButDebugDrawingGoesOn)
{
    PhysicsManager* manager = Start(phys::MakeRecordingWorld, false);
    MakeBox(kit::Vector(0.0f, 0.0f, 1000.0f));
    manager->SetDebugRender(true, false);
    manager->Pause();
    // Lines pile up in the renderer's current frame, so they are measured as an increase over this
    // count.
    const size_t lines = kit::GetRenderer().GetCurrentFrame().lines.size();
    // Half a second would pay for many steps if the manager were running.
    float owed = 0.5f;
    manager->Schedule(&owed);
    manager->Wait();
    EXPECT_EQ(manager->GetStepsStarted(), 0);
    // Paused time is lost, not saved up: after Resume a frame of 0.02 starts exactly one step,
    // with no backlog from the half second.
    EXPECT_EQ(manager->GetAccumulator(), 0.0f);
    // The twelve edges of the one box.
    EXPECT_EQ(kit::GetRenderer().GetCurrentFrame().lines.size(), lines + 12);
    manager->Resume();
    owed = 0.02f;
    manager->Schedule(&owed);
    EXPECT_EQ(manager->GetStepsStarted(), 1);
    // Collects the step that is still pending, so that none is outstanding when the manager is
    // destroyed.
    manager->Wait();
}

TEST_F(PhysicsManagerTest, DebugLinesAreScaledAndRedOnesDrawnOnlyWhenAsked)
{
    PhysicsManager* manager = Start(nullptr, false);
    phys::World& world = *manager->GetWorld();
    // a box resting on another: its outline and red contact markers
    phys::BodyDesc floor;
    // Made in the world itself and therefore in metres. Half a metre thick to either side of z =
    // -0.5, the slab has its upper face at z = 0.
    floor.mStatic = true;
    phys::Shape slab;
    slab.mHalfExtents = kit::Vector(5.0f, 5.0f, 0.5f);
    floor.mShapes.push_back(slab);
    floor.mPosition = kit::Vector(0.0f, 0.0f, -0.5f);
    world.CreateBody(floor);
    // The centre is 24.9 units up and the half height is 25, so the box starts 0.1 units (2 mm)
    // inside the slab and is in contact from the first step.
    MakeBox(kit::Vector(0.0f, 0.0f, 24.9f));
    for (int i = 0; i < 5; ++i)
    {
        float owed = PhysicsManager::kFixedStep;
        manager->Schedule(&owed);
        manager->Wait();
    }
    // Draws once and sorts the new lines into red and others. It reads the lines straight after
    // Schedule and needs no Wait, because zero time starts no step.
    auto count = [&](bool redLines, int32_t& red, int32_t& other, float& top)
    {
        manager->SetDebugRender(true, redLines);
        const std::vector<kit::Line3D>& lines = kit::GetRenderer().GetCurrentFrame().lines;
        const size_t before = lines.size();
        float owed = 0.0f;
        manager->Schedule(&owed);
        red = 0;
        other = 0;
        top = -1e9f;
        for (size_t i = before; i < lines.size(); ++i)
        {
            (lines[i].color == PhysicsManager::kRedLineColor ? red : other) += 1;
            EXPECT_EQ(lines[i].width, 1.0f);
            // Red contact markers are left out of the highest point, which is meant to be that of
            // the box's outline.
            if (lines[i].color != PhysicsManager::kRedLineColor)
                top = std::max({top, lines[i].start.z, lines[i].end.z});
        }
    };
    int32_t red = 0;
    int32_t other = 0;
    float top = 0.0f;
    count(false, red, other, top);
    EXPECT_EQ(red, 0);
    // Two outlines of twelve edges: the slab and the box.
    EXPECT_GE(other, 24);
    // the box's top at 1 m, drawn in world units
    EXPECT_NEAR(top, 50.0f, 1.0f);
    count(true, red, other, top);
    EXPECT_GE(red, 1);
    // The second flag has no effect on the answer: red lines asked for with drawing switched off
    // still count as off.
    manager->SetDebugRender(false, true);
    EXPECT_FALSE(manager->IsDebugRender());
}

// ---- contacts

TEST_F(PhysicsManagerTest, ThreadedContactsAreDeliveredInOrderAfterTheReadBack)
{
    PhysicsManager* manager = Start(phys::MakeRecordingWorld, true);
    // The boxes are 500 units (10 m) apart, so no real contact between them can mix with the
    // records queued by hand.
    VxPhysXEntity* a = MakeBox(kit::Vector(0.0f, 0.0f, 1000.0f));
    VxPhysXEntity* b = MakeBox(kit::Vector(500.0f, 0.0f, 1000.0f));
    VxPhysXEntity* c = MakeBox(kit::Vector(1000.0f, 0.0f, 1000.0f));
    std::vector<std::pair<VxPhysXEntity*, VxPhysXEntity*>> toA;
    std::vector<std::pair<VxPhysXEntity*, VxPhysXEntity*>> toB;
    std::vector<std::pair<VxPhysXEntity*, VxPhysXEntity*>> toC;
    Listen(a, toA);
    Listen(b, toB);
    Listen(c, toC);
    // slot 0 of the first actor, else of the second; none at all is dropped
    manager->QueueContact(Naming(a, b));
    manager->QueueContact(Naming(nullptr, b));
    manager->QueueContact(Naming(nullptr, nullptr));
    manager->QueueContact(Naming(c, a));
    manager->QueueContact(Naming(a, nullptr));
    // The record that names nobody is counted too: it is dropped at delivery, not when it is
    // queued.
    EXPECT_EQ(manager->GetQueuedContactCount(), 5);
    EXPECT_TRUE(toA.empty());
    manager->Wait();
    EXPECT_EQ(manager->GetQueuedContactCount(), 0);
    using Pair = std::pair<VxPhysXEntity*, VxPhysXEntity*>;
    // The record (c, a) went to c alone, because the first actor has precedence. So a is told of
    // the first and the last record, in the order they were queued.
    EXPECT_EQ(toA, (std::vector<Pair>{{a, b}, {a, nullptr}}));
    EXPECT_EQ(toB, (std::vector<Pair>{{nullptr, b}}));
    EXPECT_EQ(toC, (std::vector<Pair>{{c, a}}));
}

TEST_F(PhysicsManagerTest, UnregisteringPurgesExactlyTheRecordsNamingTheEntity)
{
    PhysicsManager* manager = Start(phys::MakeRecordingWorld, true);
    VxPhysXEntity* a = MakeBox(kit::Vector(0.0f, 0.0f, 1000.0f));
    VxPhysXEntity* b = MakeBox(kit::Vector(500.0f, 0.0f, 1000.0f));
    VxPhysXEntity* c = MakeBox(kit::Vector(1000.0f, 0.0f, 1000.0f));
    std::vector<std::pair<VxPhysXEntity*, VxPhysXEntity*>> toB;
    std::vector<std::pair<VxPhysXEntity*, VxPhysXEntity*>> toC;
    Listen(b, toB);
    Listen(c, toC);
    // Of these five records the second and the fourth name a, once as the first and once as the
    // second actor. Both must go, and the other three must keep their order.
    manager->QueueContact(Naming(b, c));
    manager->QueueContact(Naming(a, b));
    manager->QueueContact(Naming(c, b));
    manager->QueueContact(Naming(b, a));
    manager->QueueContact(Naming(nullptr, c));
    EXPECT_EQ(manager->CountRegistered(a), 1);
    manager->UnregisterEntity(a);
    EXPECT_EQ(manager->CountRegistered(a), 0);
    EXPECT_EQ(manager->GetQueuedContactCount(), 3);
    manager->Wait();
    using Pair = std::pair<VxPhysXEntity*, VxPhysXEntity*>;
    EXPECT_EQ(toB, (std::vector<Pair>{{b, c}}));
    // The record (b, c) is missing here because it went to b, its first actor.
    EXPECT_EQ(toC, (std::vector<Pair>{{c, b}, {nullptr, c}}));
    // an entity not listed purges nothing
    manager->QueueContact(Naming(a, b));
    // By now a is no longer listed, so the call leaves the queue alone even though the waiting
    // record names a.
    manager->UnregisterEntity(a);
    EXPECT_EQ(manager->GetQueuedContactCount(), 1);
}

TEST_F(PhysicsManagerTest, WaitAndDiscardDropsTheQueueWithoutReadBack)
{
    PhysicsManager* manager = Start(phys::MakeRecordingWorld, true);
    VxPhysXEntity* a = MakeBox(kit::Vector(0.0f, 0.0f, 1000.0f));
    std::vector<std::pair<VxPhysXEntity*, VxPhysXEntity*>> toA;
    Listen(a, toA);
    const int32_t frames = a->GetFramesSinceEnabled();
    float owed = 0.1f;
    manager->Schedule(&owed);
    manager->QueueContact(Naming(a, nullptr));
    manager->WaitAndDiscard();
    EXPECT_FALSE(manager->IsStepPending());
    // 0.1 s pays five whole steps (six are a hair more)
    EXPECT_EQ(manager->GetStepsStarted(), 5);
    // The steps were taken, yet the entity was not read back, which is what sets this call apart
    // from Wait.
    EXPECT_EQ(a->GetFramesSinceEnabled(), frames);
    EXPECT_EQ(manager->GetQueuedContactCount(), 0);
    // A later Wait must not bring the discarded contact back.
    manager->Wait();
    EXPECT_TRUE(toA.empty());
}

TEST_F(PhysicsManagerTest, ABoxDroppedOnAHeightFieldIsReportedOnceAtTheStartOfTouch)
{
    for (const bool threaded : {false, true})
    {
        PhysicsManager* manager = Start(nullptr, threaded);
        phys::World& world = *manager->GetWorld();
        auto field = std::make_shared<phys::HeightFieldDesc>();
        field->rows = 9;
        field->columns = 9;
        field->heightScale = 0.001f;
        // 9 x 9 samples of 1000 at a scale of 0.001 give level ground 1 m high.
        field->samples.assign(81, 1000);
        phys::BodyDesc ground;
        ground.mStatic = true;
        // Shifted so that the field lies under the origin, where the box comes down.
        ground.mPosition = kit::Vector(-4.0f, 4.0f, 0.0f);
        phys::Shape shape;
        shape.mKind = phys::Shape::kHeightField;
        shape.mHeightField = field;
        ground.mShapes.push_back(shape);
        ASSERT_NE(world.CreateBody(ground), phys::kNoBody);

        // the box's centre 2 m up, its bottom half a metre above the ground
        // at 1 m
        VxPhysXEntity* box = MakeBox(kit::Vector(0.0f, 0.0f, 100.0f));
        // Keeps copies of the records, not the pointers that are passed in.
        std::vector<PhysicsContactRecord> seen;
        box->SetContactReport(
            true, [&seen](const PhysicsContactRecord* record) { seen.push_back(*record); }, -1.0f);
        // 180 steps are three seconds. Half a metre at 14.715 m/s² takes about 0.26 s, so the box
        // lies on the ground for most of the run, and a contact reported again while it rests
        // would show up as a second record.
        for (int frame = 0; frame < 180; ++frame)
        {
            float owed = PhysicsManager::kFixedStep;
            manager->Schedule(&owed);
            manager->Wait();
        }
        ASSERT_EQ(seen.size(), 1u) << threaded;
        const PhysicsContactRecord& record = seen.front();
        // The ground belongs to no entity, so the other side is null. Which of the two sides the
        // box takes is left open.
        EXPECT_EQ(record.mEntities[0] == box ? record.mEntities[1] : record.mEntities[0], nullptr);
        // The point comes in world units: 1 m is 50, with 5 cm of play.
        EXPECT_NEAR(record.mPoint.z, 50.0f, 2.5f);
        EXPECT_EQ(record.mPoint.w, 1.0f);
        // The normal is scaled by 50 as well, so its length is 50 and not 1. Its sign depends on
        // the order of the two actors.
        EXPECT_NEAR(std::fabs(record.mNormal.z), 50.0f, 1.0f);
        // More than the weight of the resting box (2 x 14.715 = 29.43), since the landing also has
        // to stop the fall.
        EXPECT_GT(record.mNormalForce, 2.0f * 14.715f);
        // the box rests on the ground
        EXPECT_NEAR(box->GetPosition().z, 75.0f, 0.6f);
        // The box's report refers to the vector declared in this round of the loop, so the box has
        // to go before that vector does. It also has to go before the next Start replaces the
        // manager.
        mEntities.clear();
    }
}

// ---- without a world

TEST_F(PhysicsManagerTest, WithoutAWorldTheManagerRunsWithoutPhysics)
{
    PhysicsManager* manager = Start(NoWorld, false);
    EXPECT_EQ(manager->GetWorld(), nullptr);
    // Without a world both material calls answer 0, whereas with one the default material has an
    // index other than 0.
    EXPECT_EQ(manager->GetDefaultMaterialIndex(), 0);
    EXPECT_EQ(manager->FindOrCreateMaterial(0.2f, 0.2f, 0.2f), 0);
    CollisionMesh mesh;
    // A proper triangle, so that the null result comes from the lack of a world and not from an
    // empty mesh.
    mesh.mVertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    mesh.mIndices = {0, 1, 2};
    mesh.mVertexCount = 3;
    mesh.mTriangleCount = 1;
    EXPECT_EQ(manager->CookTriangleMesh(mesh), nullptr);
    PhysicsObject description;
    description.AddRigidBody().mGeoms.push_back(PhysicsGeom());
    // Given a geom and a mass, the description is one that could be built; the refusal below is
    // due to the world.
    description.mBodies[0].mGeoms[0].mMass = 1.0f;
    VxPhysXEntity entity;
    EXPECT_FALSE(entity.CreatePhysics(description, false, true, kit::Vector(0, 0, 0), kit::Matrix3()));
    EXPECT_EQ(entity.GetBodyCount(), 0);
    float owed = 0.1f;
    manager->SetDebugRender(true, true);
    manager->Schedule(&owed);
    manager->Wait();
    // How many steps are counted without a world is left open; none may be left uncollected.
    EXPECT_EQ(manager->GetStepsCollected(), manager->GetStepsStarted());
    kit::Vector impact;
    kit::Vector normal;
    float distance = 0.0f;
    // The maker is still NoWorld here. InitPhysics succeeds all the same and sets the ray query,
    // which then answers that nothing was hit.
    ASSERT_TRUE(InitPhysics());
    EXPECT_FALSE(GetWorldHooks().physicsRaycast(kit::Vector(0, 0, 10), kit::Vector(0, 0, -1), 100.0f, impact,
                                                normal, distance));
    ShutdownPhysics();
    // Shutting down empties the hook, so a caller has to test it before the call.
    EXPECT_FALSE(GetWorldHooks().physicsRaycast);
}

// The world's ray query meets the fixed scenery only: a moving box is
// passed through, a fixed one met, and met where it was moved to.
TEST_F(PhysicsManagerTest, TheRayQueryAnswersFromTheWorldsStaticBodies)
{
    // InitPhysics brings the manager up here instead of Start, so the instance is fetched only
    // afterwards.
    ASSERT_TRUE(InitPhysics());
    PhysicsManager* manager = PhysicsManager::GetInstance();
    MakeBox(kit::Vector(0.0f, 0.0f, 100.0f));
    VxPhysXEntity* fixed = MakeBox(kit::Vector(500.0f, 0.0f, 100.0f), true);
    EXPECT_TRUE(fixed->HasStaticBody());
    kit::Vector impact;
    kit::Vector normal;
    float distance = 0.0f;
    // The query works in metres while the boxes are placed in world units: x = 10 here is 500
    // there. The ray runs straight down from z = 10.
    const auto ray = [&](float x)
    {
        return GetWorldHooks().physicsRaycast(kit::Vector(x, 0, 10), kit::Vector(0, 0, -1), 100.0f, impact,
                                              normal, distance);
    };
    EXPECT_FALSE(ray(0.0f));
    ASSERT_TRUE(ray(10.0f));
    // The box's centre is at 100 units and its top at 125, which is 2.5 m.
    EXPECT_NEAR(impact.z, 2.5f, 1e-3f);
    EXPECT_NEAR(normal.z, 1.0f, 1e-3f);
    EXPECT_NE(manager->GetWorld(), nullptr);
    fixed->SetPosition(kit::Vector(1000.0f, 0.0f, 100.0f));
    // The old place must be free again: the body in the world has moved along with the entity.
    EXPECT_FALSE(ray(10.0f));
    ASSERT_TRUE(ray(20.0f));
    EXPECT_NEAR(impact.z, 2.5f, 1e-3f);
    EXPECT_NEAR(fixed->GetPosition().x, 1000.0f, 1e-3f);
    mEntities.clear();
    ShutdownPhysics();
}

// ---- services

TEST_F(PhysicsManagerTest, MaterialsAreFoundByExactValues)
{
    PhysicsManager* manager = Start(nullptr, false);
    phys::World& world = *manager->GetWorld();
    // material 0 and the default material (0.1, 0.3, 0.3)
    EXPECT_EQ(manager->FindOrCreateMaterial(0.5f, 0.5f, 0.0f), 0);
    EXPECT_EQ(manager->FindOrCreateMaterial(0.5f, 0.5f, 0.0f), 0);
    const int32_t fallback = manager->GetDefaultMaterialIndex();
    EXPECT_EQ(manager->FindOrCreateMaterial(0.1f, 0.3f, 0.3f), fallback);
    // The default material is a separate entry, not just another name for material 0.
    EXPECT_NE(fallback, 0);
    const int32_t count = world.GetMaterialCount();
    // a dynamic friction above 1 counts as 1
    const int32_t capped = manager->FindOrCreateMaterial(0.5f, 1.5f, 0.0f);
    EXPECT_EQ(world.GetMaterialCount(), count + 1);
    phys::Material material;
    ASSERT_TRUE(world.GetMaterial(capped, material));
    EXPECT_EQ(material.dynamicFriction, 1.0f);
    EXPECT_EQ(material.staticFriction, 0.5f);
    EXPECT_EQ(manager->FindOrCreateMaterial(0.5f, 1.5f, 0.0f), capped);
    // Asking for 1.5 and for 1.0 gives the same entry, so the limit is applied before the search
    // and not only when a material is made.
    EXPECT_EQ(manager->FindOrCreateMaterial(0.5f, 1.0f, 0.0f), capped);
    // exact comparison: a hair apart is another material
    EXPECT_NE(manager->FindOrCreateMaterial(0.5f, 0.50001f, 0.0f), 0);
    // Two more than before: the capped material and the one a hair apart. The repeated requests
    // added nothing.
    EXPECT_EQ(world.GetMaterialCount(), count + 2);
}

TEST_F(PhysicsManagerTest, ThrowVelocitiesUseTheWholeDisplacement)
{
    PhysicsManager* manager = Start(phys::MakeRecordingWorld, false);
    // Gravity in world units: 14.715 x 50 = 735.75 units per second squared.
    const float g = 14.715f * 50.0f;
    struct Case
    {
        kit::Vector t;
        float factor;
        kit::Vector lob;
    };
    // The speed that carries 500 units over level ground at 45 degrees, from range = v² / g: the
    // root of 500 x 735.75 is 606.5.
    const float s500 = std::sqrt(500.0f * g);
    // The first three displacements are all 500 long, the slope too (300, 0, 400), so one speed
    // serves them. The slope's unit direction (0.6, 0, 0.8) plus up (0, 0, 1) is (0.6, 0, 1.8), in
    // the ratio 300 to 900. The factor multiplies the velocity, not the distance.
    const Case cases[] = {
        // 10 m away on level ground: 606.5 units a second at 45 degrees
        {kit::Vector(500.0f, 0.0f, 0.0f), 1.0f, kit::Vector(s500 * 0.70710678f, 0.0f, s500 * 0.70710678f)},
        {kit::Vector(500.0f, 0.0f, 0.0f), 3.0f,
         kit::Vector(3.0f * s500 * 0.70710678f, 0.0f, 3.0f * s500 * 0.70710678f)},
        // up a slope: the bisector of (300, 0, 400) and the up axis
        {kit::Vector(300.0f, 0.0f, 400.0f), 1.0f,
         kit::Vector(s500 * 300.0f / std::sqrt(300.0f * 300.0f + 900.0f * 900.0f), 0.0f,
                     s500 * 900.0f / std::sqrt(300.0f * 300.0f + 900.0f * 900.0f))},
        // no factor, no throw
        {kit::Vector(500.0f, 0.0f, 0.0f), 0.0f, kit::Vector(0.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        const kit::Vector v = manager->ComputeThrowVelocity(c.t, c.factor);
        EXPECT_NEAR(v.x, c.lob.x, 0.05f);
        EXPECT_NEAR(v.y, c.lob.y, 0.05f);
        EXPECT_NEAR(v.z, c.lob.z, 0.05f);
    }
    EXPECT_NEAR(manager->ComputeThrowVelocity(kit::Vector(500.0f, 0.0f, 0.0f), 1.0f).Length(), 606.5f, 0.1f);
    // the flat throw: (0.8 x 500, 0, 0.1 x 500) at the same speed
    const kit::Vector flat = manager->ComputeFlatThrowVelocity(kit::Vector(500.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_NEAR(flat.Length(), s500, 0.05f);
    // 50 / 400 = 0.125, which fixes the direction separately from the speed.
    EXPECT_NEAR(flat.z / flat.x, 0.125f, 1e-5f);
}

TEST_F(PhysicsManagerTest, CollisionMeshesAreScaledToMetresAndCooked)
{
    PhysicsManager* manager = Start(nullptr, false);
    // a pyramid of 100 units, base at 0, apex 50 up
    kit::Model model;
    ASSERT_TRUE(model.SetGeometry("pyramid",
                                  {kit::Vector(-50, -50, 0), kit::Vector(50, -50, 0), kit::Vector(50, 50, 0),
                                   kit::Vector(-50, 50, 0), kit::Vector(0, 0, 50)},
                                  {0, 2, 1, 0, 3, 2, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4}, {}));
    CollisionMesh mesh;
    // A scale of 2 comes on top of 0.02 m per unit. The corner at -50 lands at -2 and the apex,
    // whose height is element 14 (vertex 4, z), at 2.
    mesh.FillFromModel(model, kit::Vector(2.0f, 2.0f, 2.0f));
    ASSERT_EQ(mesh.mVertexCount, 5);
    ASSERT_EQ(mesh.mTriangleCount, 6);
    // 0.04 times the model's coordinates
    EXPECT_FLOAT_EQ(mesh.mVertices[0], -2.0f);
    EXPECT_FLOAT_EQ(mesh.mVertices[14], 2.0f);
    EXPECT_EQ(mesh.mIndices[1], 2u);
    // Each axis has its own scale: -50 x 1 x 0.02 = -1, -50 x 3 x 0.02 = -3 and 50 x 0.5 x 0.02 =
    // 0.5. The mesh is filled a second time, and the new values replace the old ones.
    mesh.FillFromModel(model, kit::Vector(1.0f, 3.0f, 0.5f));
    EXPECT_FLOAT_EQ(mesh.mVertices[0], -1.0f);
    EXPECT_FLOAT_EQ(mesh.mVertices[1], -3.0f);
    EXPECT_FLOAT_EQ(mesh.mVertices[14], 0.5f);

    mesh.FillFromModel(model, kit::Vector(1.0f, 1.0f, 1.0f));
    std::shared_ptr<const phys::TriangleMesh> cooked = manager->CookTriangleMesh(mesh);
    ASSERT_NE(cooked, nullptr);
    phys::BodyDesc desc;
    desc.mStatic = true;
    phys::Shape shape;
    shape.mKind = phys::Shape::kMesh;
    shape.mMesh = cooked;
    desc.mShapes.push_back(shape);
    ASSERT_NE(manager->GetWorld()->CreateBody(desc), phys::kNoBody);
    kit::Vector impact;
    kit::Vector normal;
    float distance = 0.0f;
    // on the face towards +x, z = 1 - x
    ASSERT_TRUE(manager->GetWorld()->Raycast(kit::Vector(0.2f, 0.1f, 5.0f), kit::Vector(0, 0, -1), 10.0f,
                                             impact, normal, distance));
    // At x = 0.2 the face is 0.8 m high. With y = 0.1 the smaller of the two, the ray meets the +x
    // face and not its neighbour.
    EXPECT_NEAR(impact.z, 0.8f, 1e-4f);

    // a model without vertices gives an empty mesh, which cooks to nothing
    kit::Model empty;
    // The mesh still holds the pyramid, so this also shows that filling from an empty model
    // removes what was there.
    mesh.FillFromModel(empty, kit::Vector(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(mesh.mVertexCount, 0);
    EXPECT_EQ(mesh.mTriangleCount, 0);
    EXPECT_TRUE(mesh.mVertices.empty());
    EXPECT_EQ(manager->CookTriangleMesh(mesh), nullptr);
    // Filled again first, so that Clear has something to remove.
    mesh.FillFromModel(model, kit::Vector(1.0f, 1.0f, 1.0f));
    mesh.Clear();
    EXPECT_EQ(mesh.mVertexCount, 0);
    EXPECT_TRUE(mesh.mIndices.empty());
}

TEST_F(PhysicsManagerTest, RotationsAreExchangedElementByElement)
{
    kit::Matrix3 m;
    // Nine different values from -1 to 3, so a transposed or swapped element would be seen.
    // Elements are only copied, hence the exact comparison.
    for (int i = 0; i < 9; ++i)
        m.m[i] = static_cast<float>(i) * 0.5f - 1.0f;
    const kit::Matrix3 there = PhysicsManager::ToPhysicsMatrix(m);
    const kit::Matrix3 back = PhysicsManager::FromPhysicsMatrix(there);
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(there.m[i], m.m[i]);
        EXPECT_EQ(back.m[i], m.m[i]);
    }
}

} // namespace
