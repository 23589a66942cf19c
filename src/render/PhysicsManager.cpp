/*
 * Steps the rigid-body world in fixed steps and hands the results to the game. Schedule turns the
 * owed time into whole steps and keeps the remainder; Wait, called after it, collects the results
 * and updates the registered entities. With a task, Simulate and Collect both run in
 * PhysicsStepTask::Run and contacts pass through mQueue under mQueueLock; without one they run in
 * Schedule and Wait, and contacts are sent at once. mStepPending links the two calls.
 */
#include "render/PhysicsManager.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitRenderer.h"
#include "platform/physics/BulletWorld.h"
#include "render/VxPhysXEntity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

uint32_t s_generations = 0;
PhysicsManager::WorldMaker s_worldMaker = nullptr;
BLSingletonExitHolder<PhysicsManager> g_physicsHolder;

// The step task runs on the kit's workers only when the setting is on and
// the kit has at least one.
bool WantsThread()
{
    // the setting belongs to the application's render settings
    ConfigManager* settings = ConfigManager::GetExisting();
    ConsoleVar* useThread = settings != nullptr ? settings->FindVar("r_physx_usethread") : nullptr;
    return useThread != nullptr && useThread->GetBool() && kit::GetThreadManager().GetThreadCount() >= 1;
}

constexpr float kDebugScale = kBLFromPhysics;

// The whole steps in the accumulated time. The quotient is taken in double
// precision: in single precision 0.05 / (1/60) rounds up to 3 although the
// time holds just under three steps (the remainder, fmod, says 2).
int32_t StepsDue(float accumulator, float step)
{
    return static_cast<int32_t>(static_cast<double>(accumulator) / static_cast<double>(step));
}

} // namespace

void PhysicsManager::SetWorldMaker(WorldMaker maker)
{
    s_worldMaker = maker;
}

// The pre-increment numbers the first manager 1. mThreaded picks the path in QueueContact while
// mTask picks it in Schedule and Wait, so the two have to agree for the manager's whole life.
PhysicsManager::PhysicsManager() : mGeneration(++s_generations)
{
    mThreaded = WantsThread();
    if (mThreaded)
        mTask = std::make_unique<PhysicsStepTask>(*this, mFixedStep);
    mWorld = s_worldMaker != nullptr ? s_worldMaker() : phys::MakeBulletWorld();
    if (mWorld)
    {
        mWorld->SetGravity(mGravity);
        // Material 0 is what FindOrCreateMaterial returns when it cannot make another, so it gets
        // known values first.
        mWorld->SetMaterial(0, phys::Material{0.5f, 0.5f, 0.0f});
    }
    mDefaultMaterial = FindOrCreateMaterial(0.1f, 0.3f, 0.3f);
    mPaused = false;
}

PhysicsManager::~PhysicsManager()
{
    // entities that outlive the manager find no manager of their generation
    // and drop their bodies themselves
    if (mTask)
        kit::GetThreadManager().WaitForTask(mTask.get());
    mTask.reset();
    // Noted before mWorld is emptied. The counters are read after the reset, so the bytes in the
    // log are those still held once this world is gone.
    const bool counted = mWorld && s_worldMaker == nullptr;
    mWorld.reset();
    if (counted)
    {
        const phys::BulletMemoryCounters c = phys::GetBulletMemoryCounters();
        // a figure for the log, not for the person at the terminal
        char line[256];
        std::snprintf(line, sizeof(line),
                      "physics memory: %lld bytes in %lld blocks held, %lld allocations, %lld reallocations, "
                      "high-water mark %lld bytes",
                      static_cast<long long>(c.bytesHeld), static_cast<long long>(c.blocksHeld),
                      static_cast<long long>(c.allocations), static_cast<long long>(c.reallocations),
                      static_cast<long long>(c.highWater));
        ConsoleLog("%s", line);
    }
}

void PhysicsManager::Simulate()
{
    if (mWorld)
        mWorld->Step(mFixedStep);
    ++mStepsStarted;
}

void PhysicsManager::Collect()
{
    ++mStepsCollected;
    if (!mWorld)
        return;
    mWorld->TakeContacts(mContacts);
    for (const phys::Contact& contact : mContacts)
        QueueContact(MakeRecord(contact));
}

// The accumulator here is the task's own; the manager's is not used in threaded mode. mTime may be
// written only while the task is not running, which the wait in Schedule ensures. Each step is
// collected at once, the last one included.
void PhysicsManager::PhysicsStepTask::Run()
{
    mAccumulator += mTime;
    if (mStep > mAccumulator)
        return;
    const int32_t count = StepsDue(mAccumulator, mStep);
    for (int32_t i = 0; i < count; ++i)
    {
        mOwner.Simulate();
        mOwner.Collect();
    }
    mAccumulator = std::fmod(mAccumulator, mStep);
}

// Direct example: 0.04 s owed with nothing left over holds two steps of 1/60 s. Simulate, Collect,
// Simulate run here, the second step is left for Wait to collect, and about 0.0067 s stays in
// mAccumulator for the next call.
void PhysicsManager::Schedule(float* owedTime)
{
    // Comes before the pause test, so a paused world is still drawn.
    if (mDebugRender)
        DrawDebug();
    const float time = owedTime != nullptr ? *owedTime : 0.0f;
    // Written as a negation so that a NaN is turned away too. Time owed during a pause is dropped,
    // not saved up.
    if (mPaused || !(time > 0.0f))
        return;
    if (mTask)
    {
        // a task still out from a frame that was not waited for finishes
        // before it takes the new time
        kit::GetThreadManager().WaitForTask(mTask.get());
        mTask->mTime = time;
        kit::GetThreadManager().ScheduleTask(mTask.get());
        // Set even if the task finds too little time for a step, so Wait reads the entities back
        // in either case. The direct path sets it only when a step was started.
        mStepPending = true;
        return;
    }
    mAccumulator += time;
    if (mFixedStep > mAccumulator)
        return;
    const int32_t count = StepsDue(mAccumulator, mFixedStep);
    for (int32_t i = 0; i < count; ++i)
    {
        Simulate();
        if (i + 1 < count)
            Collect();
    }
    mAccumulator = std::fmod(mAccumulator, mFixedStep);
    mStepPending = true;
}

// In direct mode Collect sends its contacts before the read-back; in threaded mode DeliverQueue
// sends them after it. A contact handler can count on updated entities only in the second case.
void PhysicsManager::Wait()
{
    if (mStepPending)
    {
        if (mTask)
            kit::GetThreadManager().WaitForTask(mTask.get());
        else
            Collect();
        // an entity may unregister itself (or another) during its read-back
        mReadBack.assign(mEntities.begin(), mEntities.end());
        for (VxPhysXEntity* entity : mReadBack)
        {
            // The loop walks a copy, and the pointer is looked up by value before it is used: an
            // entity that left the list may already be deleted. One registered twice is updated
            // twice.
            if (std::find(mEntities.begin(), mEntities.end(), entity) != mEntities.end())
                entity->PostSimulationUpdate();
        }
        mStepPending = false;
    }
    if (mTask)
        DeliverQueue();
}

// In direct mode Collect has sent the contacts by the time it returns, so only the threaded queue
// can be emptied here.
void PhysicsManager::WaitAndDiscard()
{
    if (mStepPending)
    {
        if (mTask)
            kit::GetThreadManager().WaitForTask(mTask.get());
        else
            Collect();
        mStepPending = false;
    }
    if (mTask)
    {
        std::lock_guard<std::mutex> guard(mQueueLock);
        mQueue.clear();
    }
}

PhysicsContactRecord PhysicsManager::MakeRecord(const phys::Contact& contact) const
{
    PhysicsContactRecord record;
    const phys::BodyId bodies[2] = {contact.mBodyA, contact.mBodyB};
    for (int i = 0; i < 2; ++i)
    {
        // A kind outside 0 to 3 leaves all four slots null, and a kind of 1 to 3 leaves slot 0
        // null, so mEntities is filled only for kind 0.
        const int32_t kind = mWorld->GetUserKind(bodies[i]);
        if (kind >= 0 && kind < 4)
            record.mOwners[i][kind] = mWorld->GetUserData(bodies[i]);
        record.mEntities[i] = static_cast<VxPhysXEntity*>(record.mOwners[i][0]);
    }
    record.mPoint = kit::Vector(contact.mPoint.x * kBLFromPhysics, contact.mPoint.y * kBLFromPhysics,
                                contact.mPoint.z * kBLFromPhysics, 1.0f);
    record.mNormal = kit::Vector(contact.mNormal.x * kBLFromPhysics, contact.mNormal.y * kBLFromPhysics,
                                 contact.mNormal.z * kBLFromPhysics, 1.0f);
    record.mNormalForce = contact.mForce;
    record.mContact = contact;
    return record;
}

void PhysicsManager::SendContact(const PhysicsContactRecord& record)
{
    // Two entities in contact get one message between them, sent to the first; the second is the
    // target only when the first is null.
    VxPhysXEntity* target = record.mEntities[0] != nullptr ? record.mEntities[0] : record.mEntities[1];
    if (target != nullptr)
        kit::GetGame().SendMsg(target, kContactMessage, &record, sizeof(record));
}

void PhysicsManager::QueueContact(const PhysicsContactRecord& record)
{
    if (!mThreaded)
    {
        SendContact(record);
        return;
    }
    std::lock_guard<std::mutex> guard(mQueueLock);
    if (mQueue.capacity() == 0)
        mQueue.reserve(16);
    mQueue.push_back(record);
}

int32_t PhysicsManager::GetQueuedContactCount() const
{
    std::lock_guard<std::mutex> guard(mQueueLock);
    return static_cast<int32_t>(mQueue.size());
}

void PhysicsManager::DeliverQueue()
{
    std::lock_guard<std::mutex> guard(mQueueLock);
    for (const PhysicsContactRecord& record : mQueue)
        SendContact(record);
    mQueue.clear();
}

// An entity that is not listed leaves the queue untouched. Otherwise its queued records go, from
// either group, even if a second registration remains, so DeliverQueue does not meet its pointer
// in them.
void PhysicsManager::UnregisterEntity(VxPhysXEntity* entity)
{
    auto it = std::find(mEntities.begin(), mEntities.end(), entity);
    if (it == mEntities.end())
        return;
    if (mThreaded)
    {
        std::lock_guard<std::mutex> guard(mQueueLock);
        mQueue.erase(std::remove_if(mQueue.begin(), mQueue.end(),
                                    [entity](const PhysicsContactRecord& record) {
                                        return record.mEntities[0] == entity || record.mEntities[1] == entity;
                                    }),
                     mQueue.end());
    }
    mEntities.erase(it);
}

int32_t PhysicsManager::CountRegistered(const VxPhysXEntity* entity) const
{
    return static_cast<int32_t>(std::count(mEntities.begin(), mEntities.end(), entity));
}

void PhysicsManager::SetDebugRender(bool enable, bool drawRedLines)
{
    mDebugRender = enable;
    mDrawRedLines = drawRedLines;
}

void PhysicsManager::DrawDebug()
{
    if (!mWorld)
        return;
    mWorld->GetDebugGeometry(mDebugGeometry);
    kit::Renderer& renderer = kit::GetRenderer();
    for (const phys::DebugLine& line : mDebugGeometry.lines)
    {
        if (line.color == kRedLineColor && !mDrawRedLines)
            continue;
        renderer.DrawSingleLine(line.from * kDebugScale, line.to * kDebugScale, line.color, 1.0f);
    }
    for (const phys::DebugTriangle& triangle : mDebugGeometry.triangles)
        renderer.DrawSingleTriangle(triangle.a * kDebugScale, triangle.b * kDebugScale,
                                    triangle.c * kDebugScale, triangle.color, 0, 1);
}

// ---- services

int32_t PhysicsManager::FindOrCreateMaterial(float staticFriction, float dynamicFriction, float restitution)
{
    if (!mWorld)
        return 0;
    // Limited before the search: a request for 1.5 is stored as 1, and the next request for 1.5
    // has to compare equal to it.
    const float dynamic = dynamicFriction > 1.0f ? 1.0f : dynamicFriction;
    const int32_t count = mWorld->GetMaterialCount();
    for (int32_t i = 0; i < count; ++i)
    {
        phys::Material material;
        if (mWorld->GetMaterial(i, material) && material.staticFriction == staticFriction &&
            material.dynamicFriction == dynamic && material.restitution == restitution)
            return i;
    }
    const int32_t index = mWorld->CreateMaterial(phys::Material{staticFriction, dynamic, restitution});
    return index >= 0 ? index : 0;
}

void CollisionMesh::Clear()
{
    mVertices.clear();
    mIndices.clear();
    mVertexCount = 0;
    mTriangleCount = 0;
}

// A vertex at x = 100 with scale 1.5 becomes 100 x 1.5 x 0.02 = 3. A model without triangles keeps
// its vertices here, and CookTriangleMesh then answers null.
void CollisionMesh::FillFromModel(const kit::Model& model, const kit::Vector& scale)
{
    Clear();
    const int32_t vertices = model.GetNumOfVertices();
    if (vertices == 0)
        return;
    const float sx = scale.x * kBLToPhysics;
    const float sy = scale.y * kBLToPhysics;
    const float sz = scale.z * kBLToPhysics;
    mVertices.reserve(static_cast<size_t>(vertices) * 3);
    for (int32_t i = 0; i < vertices; ++i)
    {
        const kit::Vector& v = model.GetVertex(i);
        mVertices.insert(mVertices.end(), {v.x * sx, v.y * sy, v.z * sz});
    }
    mVertexCount = vertices;
    const int32_t triangles = model.GetTriangleCount();
    if (triangles == 0)
        return;
    const std::vector<int32_t>& indices = model.GetIndices();
    mIndices.reserve(static_cast<size_t>(triangles) * 3);
    for (size_t i = 0; i < static_cast<size_t>(triangles) * 3; ++i)
        mIndices.push_back(static_cast<uint32_t>(indices[i]));
    mTriangleCount = triangles;
}

std::shared_ptr<const phys::TriangleMesh> PhysicsManager::CookTriangleMesh(const CollisionMesh& mesh)
{
    if (!mWorld || mesh.mVertexCount == 0 || mesh.mTriangleCount == 0)
        return nullptr;
    return mWorld->CookTriangleMesh(mesh.mVertices, mesh.mIndices);
}

namespace
{

// For t = (100, 0, 0) and gravity 14.715, g is 735.75 and the speed sqrt(100 x 735.75), about 271.
// Adding |t| to z gives (100, 0, 100), 45 degrees up, so the velocity is about (192, 0, 192) at
// factor 1. The flat weights make it (80, 0, 10), which changes the direction but not the speed,
// as they act before Normalize.
kit::Vector ThrowVelocity(const kit::Vector& gravity, const kit::Vector& t, float factor, float horizontal,
                          float vertical)
{
    const float g = gravity.Length() * kBLFromPhysics;
    const float length = t.Length();
    const float speed = std::sqrt(length * g);
    kit::Vector direction(horizontal * t.x, horizontal * t.y, vertical * (t.z + length));
    direction.Normalize();
    return direction * (speed * factor);
}

} // namespace

kit::Vector PhysicsManager::ComputeThrowVelocity(const kit::Vector& t, float factor) const
{
    return ThrowVelocity(GetGravity(), t, factor, 1.0f, 1.0f);
}

kit::Vector PhysicsManager::ComputeFlatThrowVelocity(const kit::Vector& t, float factor) const
{
    return ThrowVelocity(GetGravity(), t, factor, 0.8f, 0.1f);
}

bool InitPhysics()
{
    ConsolePrintf("init physx");
    PhysicsManager* manager = PhysicsManager::Create();
    if (manager != nullptr)
    {
        // The manager is looked up on each query instead of captured, so the hook holds no pointer
        // that Destroy would leave behind.
        GetWorldHooks().physicsRaycast = [](const kit::Vector& origin, const kit::Vector& direction,
                                            float maxDistance, kit::Vector& impact, kit::Vector& normal,
                                            float& distance)
        {
            PhysicsManager* physics = PhysicsManager::GetInstance();
            phys::World* world = physics != nullptr ? physics->GetWorld() : nullptr;
            return world != nullptr && world->Raycast(origin, direction, maxDistance, impact, normal,
                                                      distance, phys::RayShapes::kStatic);
        };
    }
    ConsolePrintf("physx initialized");
    return manager != nullptr;
}

void ShutdownPhysics()
{
    // Removed first, so no query runs into a manager being destroyed.
    GetWorldHooks().physicsRaycast = nullptr;
    PhysicsManager::Destroy();
}
