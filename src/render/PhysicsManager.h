#pragma once
// The physics manager: the single owner of the rigid-body world. It steps
// the world in fixed steps of 1/60 s by the game time the frame owes, on a
// task of the kit's thread manager when r_physx_usethread is on and the kit
// has a worker (decided once, at construction), and otherwise on the main
// thread. After the step it reads the registered (dynamic) physics entities
// back from their bodies in list order and hands them the contacts that
// began, as kit message 10000. It also draws the world's debug geometry on
// request, and serves materials, cooked meshes, throw velocities and the
// exchange of rotation matrices. InitPhysics installs the base library's
// physics ray query on this world.
//
// Contracts:
// - Physics entities are touched only on the main thread and never while a
//   step runs: Wait collects the step before any read-back, and threaded
//   contacts are queued and delivered after it.
// - An entity is listed as often as it registered; unregistering removes
//   one entry and every queued contact record whose slot 0 names it.
// - Without a world (it could not be made) the manager runs without
//   physics: nothing steps, no contacts, material 0, no meshes, no hits.

#include "ge_baselib/BLSingleton.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitThreadManager.h"
#include "platform/physics/PhysWorld.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class VxPhysXEntity;

// What a contact message carries (message 10000). A body's owner is filed
// under its kind: slot k of a body's group holds the owner of kind k, the
// other slots are null; kind 0 is the engine entity that takes messages.
struct PhysicsContactRecord
{
    void* mOwners[2][4] = {{nullptr, nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr, nullptr}};
    // slot 0 of either group, as the entity
    VxPhysXEntity* mEntities[2] = {nullptr, nullptr};
    // the first point and normal in world units (times 50), w 1; (0, 0, 0,
    // 1) without a point
    kit::Vector mPoint{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mNormal{0.0f, 0.0f, 0.0f, 1.0f};
    float mNormalForce = 0.0f;
    // the world's report, in physics units
    phys::Contact mContact;
};

// A model's triangles in physics units, to be cooked into a mesh.
struct CollisionMesh
{
    int32_t mVertexCount = 0;
    int32_t mTriangleCount = 0;
    std::vector<float> mVertices;
    std::vector<uint32_t> mIndices;

    // Every vertex of the model times scale times 0.02 and its triangles;
    // empty for a model without vertices.
    void FillFromModel(const kit::Model& model, const kit::Vector& scale);
    void Clear();
};

class PhysicsManager : public BLSingleton<PhysicsManager>
{
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr int32_t kContactMessage = 10000;
    static constexpr uint32_t kRedLineColor = 0xFFFF0000u;

    // Makes the world a manager steps; null makes none.
    using WorldMaker = std::unique_ptr<phys::World> (*)();
    // The maker for managers made from now on; null restores the program's
    // world (Bullet). Tests that need exact poses or the record of requests
    // choose phys::MakeRecordingWorld.
    static void SetWorldMaker(WorldMaker maker);

    PhysicsManager();
    virtual ~PhysicsManager();

    bool IsThreaded() const { return mThreaded; }
    // Draws the debug geometry when asked, then starts the steps the owed
    // time pays for (threaded: hands it to the task). Nothing while paused
    // or for a time not above 0.
    void Schedule(float* owedTime);
    // Collects a started step, reads back every registered entity in list
    // order, then (threaded) delivers the queued contacts.
    void Wait();
    // Collects a started step without read-back; queued contacts are
    // dropped.
    void WaitAndDiscard();

    // The editor pauses the simulation; nothing resumes it in the game.
    void Pause() { mPaused = true; }
    void Resume() { mPaused = false; }
    bool IsPaused() const { return mPaused; }

    // Debug drawing of the world each Schedule; lines of colour 0xFFFF0000
    // only with red lines.
    void SetDebugRender(bool enable, bool drawRedLines);
    bool IsDebugRender() const { return mDebugRender; }

    // Null when the manager runs without physics.
    phys::World* GetWorld() { return mWorld.get(); }
    const phys::World* GetWorld() const { return mWorld.get(); }
    // Counts managers made in the process: bodies remember the one they
    // belong to, so a later manager's world never takes them for its own.
    uint32_t GetGeneration() const { return mGeneration; }
    kit::Vector GetGravity() const { return mGravity; }
    int32_t GetDefaultMaterialIndex() const { return mDefaultMaterial; }
    bool IsStepPending() const { return mStepPending; }

    // Appended without a duplicate check; removing takes the first entry
    // (and in threaded mode the queued records of the entity).
    void RegisterEntity(VxPhysXEntity* entity) { mEntities.push_back(entity); }
    void UnregisterEntity(VxPhysXEntity* entity);
    int32_t CountRegistered(const VxPhysXEntity* entity) const;
    // Direct mode sends the record at once; threaded mode queues a copy.
    void QueueContact(const PhysicsContactRecord& record);
    int32_t GetQueuedContactCount() const;

    // ---- services
    // The index of the material with exactly these values, made when none
    // has them; a dynamic friction above 1 counts as 1. 0 without a world.
    int32_t FindOrCreateMaterial(float staticFriction, float dynamicFriction, float restitution);
    // Null when the mesh is empty or the world refuses it.
    std::shared_ptr<const phys::TriangleMesh> CookTriangleMesh(const CollisionMesh& mesh);
    // The velocity of a lob that lands at the displacement t (world units):
    // along the bisector of t and the upward axis, at sqrt(|t| x |gravity| x
    // 50), times the factor. The flat throw weighs the direction with 0.8,
    // 0.8 and 0.1.
    kit::Vector ComputeThrowVelocity(const kit::Vector& t, float factor) const;
    kit::Vector ComputeFlatThrowVelocity(const kit::Vector& t, float factor) const;
    // The engine's and the world's rotations are exchanged element by
    // element.
    static kit::Matrix3 ToPhysicsMatrix(const kit::Matrix3& rotation) { return rotation; }
    static kit::Matrix3 FromPhysicsMatrix(const kit::Matrix3& rotation) { return rotation; }

    // ---- counters (tests and the benchmark)
    // Steps started and steps whose results were collected.
    int64_t GetStepsStarted() const { return mStepsStarted; }
    int64_t GetStepsCollected() const { return mStepsCollected; }
    float GetAccumulator() const { return mAccumulator; }
    float GetTaskAccumulator() const { return mTask ? mTask->mAccumulator : 0.0f; }

private:
    class PhysicsStepTask : public kit::Task
    {
    public:
        PhysicsStepTask(PhysicsManager& owner, float step) : mOwner(owner), mStep(step) {}
        void Run() override;
        // handed over by Schedule
        float mTime = 0.0f;
        float mAccumulator = 0.0f;

    private:
        PhysicsManager& mOwner;
        const float mStep;
    };

    // One step started on the world; its results are collected by Collect.
    void Simulate();
    // The results of the started step: its contacts are delivered (direct)
    // or queued (threaded).
    void Collect();
    void SendContact(const PhysicsContactRecord& record);
    void DeliverQueue();
    void DrawDebug();
    PhysicsContactRecord MakeRecord(const phys::Contact& contact) const;

    const uint32_t mGeneration;
    std::unique_ptr<phys::World> mWorld;
    std::unique_ptr<PhysicsStepTask> mTask;
    bool mThreaded = false;
    kit::Vector mGravity{0.0f, 0.0f, -14.715f};
    float mFixedStep = kFixedStep;
    float mAccumulator = 0.0f;
    int32_t mDefaultMaterial = 0;
    bool mPaused = false;
    bool mDebugRender = false;
    bool mDrawRedLines = false;
    bool mStepPending = false;
    std::vector<VxPhysXEntity*> mEntities;
    mutable std::mutex mQueueLock;
    std::vector<PhysicsContactRecord> mQueue;
    // reused between steps
    std::vector<VxPhysXEntity*> mReadBack;
    std::vector<phys::Contact> mContacts;
    phys::DebugGeometry mDebugGeometry;
    int64_t mStepsStarted = 0;
    int64_t mStepsCollected = 0;
};

// Writes "init physx", makes the manager and installs the physics ray query,
// writes "physx initialized".
bool InitPhysics();
// Takes the ray query away and deletes the manager (after its last step).
void ShutdownPhysics();
