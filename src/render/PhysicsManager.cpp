#include "render/PhysicsManager.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "render/VxPhysXEntity.h"

#include <algorithm>
#include <cmath>

namespace
{
uint32_t s_generations = 0;
} // namespace

PhysicsManager::PhysicsManager() : mGeneration(++s_generations) {}

PhysicsManager::~PhysicsManager()
{
    // entities that outlive the manager find no manager of their generation
    // and drop their bodies themselves
    kit::GetThreadManager().WaitForTask(&mTask);
}

bool PhysicsManager::IsThreaded() const
{
    // the setting belongs to the application's render settings
    ConfigManager* settings = ConfigManager::GetExisting();
    ConsoleVar* useThread = settings != nullptr ? settings->FindVar("r_physx_usethread") : nullptr;
    return useThread != nullptr && useThread->GetBool();
}

void PhysicsManager::RunSteps(float time)
{
    if (time > 0.0f)
        mAccumulator += time;
    if (kFixedStep > mAccumulator)
        return;
    const int32_t count = static_cast<int32_t>(mAccumulator / kFixedStep);
    for (int32_t i = 0; i < count; ++i)
    {
        mWorld.Step(kFixedStep);
        mSimulated += kFixedStep;
        ++mSteps;
    }
    mAccumulator = std::fmod(mAccumulator, kFixedStep);
}

void PhysicsManager::StepTask::Run()
{
    mOwner.RunSteps(mTime);
}

void PhysicsManager::Step(float* owedTime)
{
    kit::GetThreadManager().WaitForTask(&mTask);
    const float time = owedTime != nullptr ? *owedTime : 0.0f;
    if (mPaused || !(time > 0.0f))
        return;
    mTask.mTime = time;
    if (IsThreaded())
        kit::GetThreadManager().ScheduleTask(&mTask);
    else
        mTask.Run();
    mStepPending = true;
}

void PhysicsManager::WaitForSimulation()
{
    kit::GetThreadManager().WaitForTask(&mTask);
    if (!mStepPending)
        return;
    mStepPending = false;
    // an entity may unregister itself during its read-back
    const std::vector<VxPhysXEntity*> entities = mEntities;
    for (VxPhysXEntity* entity : entities)
    {
        if (std::find(mEntities.begin(), mEntities.end(), entity) != mEntities.end())
            entity->PostSimulationUpdate();
    }
    DeliverContacts();
}

void PhysicsManager::DeliverContacts()
{
    for (const phys::Contact& contact : mWorld.TakeContacts())
    {
        PhysicsContactRecord record;
        record.mEntities[0] = static_cast<VxPhysXEntity*>(mWorld.GetUserData(contact.mBodyA));
        record.mEntities[1] = static_cast<VxPhysXEntity*>(mWorld.GetUserData(contact.mBodyB));
        record.mContact = contact;
        VxPhysXEntity* target = record.mEntities[0] != nullptr ? record.mEntities[0] : record.mEntities[1];
        if (target != nullptr)
            target->MessageFunction(kContactMessage, &record, nullptr);
    }
}

void PhysicsManager::UnregisterEntity(VxPhysXEntity* entity)
{
    auto it = std::find(mEntities.begin(), mEntities.end(), entity);
    if (it != mEntities.end())
        mEntities.erase(it);
}

int32_t PhysicsManager::CountRegistered(const VxPhysXEntity* entity) const
{
    return static_cast<int32_t>(std::count(mEntities.begin(), mEntities.end(), entity));
}

bool InitPhysics()
{
    ConsolePrintf("init physx");
    PhysicsManager* manager = PhysicsManager::Create();
    if (manager != nullptr)
    {
        GetWorldHooks().physicsRaycast = [](const kit::Vector& origin, const kit::Vector& direction,
                                            float maxDistance, kit::Vector& impact, kit::Vector& normal,
                                            float& distance)
        {
            PhysicsManager* physics = PhysicsManager::GetInstance();
            return physics != nullptr &&
                   physics->GetWorld().Raycast(origin, direction, maxDistance, impact, normal, distance);
        };
    }
    ConsolePrintf("physx initialized");
    return manager != nullptr;
}

void ShutdownPhysics()
{
    GetWorldHooks().physicsRaycast = nullptr;
    PhysicsManager::Destroy();
}

// ---- Thrown objects

namespace
{

kit::Vector ThrowImpulse(const kit::Vector& gravity, const kit::Vector& d, float mass, float horizontal,
                         float vertical)
{
    const float g = gravity.Length() * 50.0f;
    const float speed = std::sqrt(d.Length() * g);
    const float flat = std::sqrt(d.x * d.x + d.y * d.y);
    kit::Vector direction(horizontal * d.x, horizontal * d.y, vertical * (flat + d.z));
    direction.Normalize();
    return direction * (speed * mass);
}

} // namespace

kit::Vector PhysicsManager::GetThrowImpulse(const kit::Vector& d, float mass) const
{
    return ThrowImpulse(GetGravity(), d, mass, 0.7071f, 0.7071f);
}

kit::Vector PhysicsManager::GetThrowImpulseFlat(const kit::Vector& d, float mass) const
{
    return ThrowImpulse(GetGravity(), d, mass, 0.8f, 0.1f);
}
