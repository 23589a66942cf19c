#include "render/PhysicsManager.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"

PhysicsManager::~PhysicsManager()
{
    WaitForSimulation();
}

bool PhysicsManager::IsThreaded() const
{
    // the setting belongs to the application's render settings
    ConfigManager* settings = ConfigManager::GetExisting();
    ConsoleVar* useThread = settings != nullptr ? settings->FindVar("r_physx_usethread") : nullptr;
    return useThread != nullptr && useThread->GetBool();
}

void PhysicsManager::StepTask::Run()
{
    if (mTime > 0.0f)
        mOwner.mSimulated += mTime;
    ++mOwner.mSteps;
}

void PhysicsManager::Step(float* owedTime)
{
    WaitForSimulation();
    mTask.mTime = owedTime != nullptr ? *owedTime : 0.0f;
    if (IsThreaded())
        kit::GetThreadManager().ScheduleTask(&mTask);
    else
        mTask.Run();
}

void PhysicsManager::WaitForSimulation()
{
    kit::GetThreadManager().WaitForTask(&mTask);
}

bool InitPhysics()
{
    ConsolePrintf("init physx");
    PhysicsManager* manager = PhysicsManager::Create();
    ConsolePrintf("physx initialized");
    return manager != nullptr;
}

void ShutdownPhysics()
{
    PhysicsManager::Destroy();
}
