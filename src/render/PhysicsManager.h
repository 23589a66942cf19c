#pragma once
// The physics manager: the world's rigid bodies (phys::World), stepped in
// fixed steps of 1/60 s by the time the frame owes, on a task of the kit's
// thread manager when r_physx_usethread is on. After the step it reads the
// registered (dynamic) physics entities back from their bodies and hands
// them the contacts that began. InitPhysics also installs the base
// library's physics ray query on this world.
//
// Contracts:
// - Physics entities are touched only on the main thread and never while a
//   step runs: WaitForSimulation collects the step before any read-back.
// - An entity is listed at most as often as it registered; releasing its
//   bodies unregisters it (and drops the contacts queued for it).

#include "ge_baselib/BLSingleton.h"
#include "platform/kit/KitThreadManager.h"
#include "platform/physics/PhysWorld.h"

#include <cstdint>
#include <vector>

class VxPhysXEntity;

// What a physics entity's contact message carries (message 10000): the
// entities of the two bodies (null for a body of no entity) and the contact.
struct PhysicsContactRecord
{
    VxPhysXEntity* mEntities[2] = {nullptr, nullptr};
    phys::Contact mContact;
};

class PhysicsManager : public BLSingleton<PhysicsManager>
{
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr int32_t kContactMessage = 10000;

    PhysicsManager();
    virtual ~PhysicsManager();

    bool IsThreaded() const;
    // Schedules the steps that fall due (threaded) or runs them at once; the
    // owed time is added to the accumulator and the caller clears its own
    // counter. Nothing while paused.
    void Step(float* owedTime);
    // Collects a pending step, then reads back every registered entity in
    // list order and delivers the contacts.
    void WaitForSimulation();
    double GetSimulatedTime() const { return mSimulated; }
    int32_t GetStepCount() const { return mSteps; }

    // The editor pauses the simulation.
    void Pause() { mPaused = true; }
    void Resume() { mPaused = false; }
    bool IsPaused() const { return mPaused; }

    phys::World& GetWorld() { return mWorld; }
    // Counts managers made in the process: bodies remember the one they
    // belong to, so a later manager's world never takes them for its own.
    uint32_t GetGeneration() const { return mGeneration; }
    kit::Vector GetGravity() const { return mWorld.GetGravity(); }
    // ---- Thrown objects
    // The impulse of a 45-degree lob of the mass that lands at the distance
    // vector d: the direction (0.7071 d.x, 0.7071 d.y, 0.7071 (horizontal
    // length of d + d.z)) normalised, times sqrt(|d| x |gravity| x 50),
    // times the mass. The flat throw (inside buildings) weighs the three
    // with 0.8, 0.8 and 0.1.
    kit::Vector GetThrowImpulse(const kit::Vector& d, float mass) const;
    kit::Vector GetThrowImpulseFlat(const kit::Vector& d, float mass) const;
    // ---- end of thrown objects

    // Appended without a duplicate check; removing takes the first entry.
    void RegisterEntity(VxPhysXEntity* entity) { mEntities.push_back(entity); }
    void UnregisterEntity(VxPhysXEntity* entity);
    int32_t CountRegistered(const VxPhysXEntity* entity) const;

private:
    class StepTask : public kit::Task
    {
    public:
        explicit StepTask(PhysicsManager& owner) : mOwner(owner) {}
        void Run() override;
        float mTime = 0.0f;

    private:
        PhysicsManager& mOwner;
    };
    // The fixed steps the accumulated time pays for.
    void RunSteps(float time);
    void DeliverContacts();

    StepTask mTask{*this};
    phys::World mWorld;
    std::vector<VxPhysXEntity*> mEntities;
    float mAccumulator = 0.0f;
    bool mStepPending = false;
    bool mPaused = false;
    double mSimulated = 0.0;
    int32_t mSteps = 0;
    uint32_t mGeneration = 0;
};

// Writes "init physx", makes the manager and installs the physics ray query,
// writes "physx initialized".
bool InitPhysics();
// Takes the ray query away and deletes the manager (after its last step).
void ShutdownPhysics();
