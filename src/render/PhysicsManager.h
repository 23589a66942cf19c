#pragma once
// The physics manager: the world's rigid bodies, stepped once per frame by
// the time the frame owes, on a task of the kit's thread manager when
// r_physx_usethread is on. The world holds no rigid body: a step consumes the
// owed time and counts itself.

#include "ge_baselib/BLSingleton.h"
#include "platform/kit/KitThreadManager.h"

#include <cstdint>

class PhysicsManager : public BLSingleton<PhysicsManager>
{
public:
    PhysicsManager() = default;
    virtual ~PhysicsManager();

    bool IsThreaded() const;
    // Schedules the step (threaded) or steps at once; the owed time is kept
    // as the step's time and the caller clears its own counter.
    void Step(float* owedTime);
    void WaitForSimulation();
    double GetSimulatedTime() const { return mSimulated; }
    int32_t GetStepCount() const { return mSteps; }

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

    StepTask mTask{*this};
    double mSimulated = 0.0;
    int32_t mSteps = 0;
};

// Writes "init physx", makes the manager, writes "physx initialized".
bool InitPhysics();
// Deletes the manager (after its last step).
void ShutdownPhysics();
