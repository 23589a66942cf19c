// 9: the physics manager on the program's world: 500 dynamic boxes dropped
// on a 257 x 257 height field, ten seconds of game time in frames of 1/60 s,
// stepped on the main thread and on the kit's worker; steps a second and
// the heap allocations a step once the boxes have landed.

#include "AllocationCounter.h"
#include "BenchWorld.h"
#include "WorldBenchRuns.h"

#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitThreadManager.h"
#include "platform/physics/BulletWorld.h"
#include "render/PhysicsManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

namespace worldbench
{

namespace
{

constexpr int32_t kFieldSize = 257;
constexpr int32_t kBoxes = 500;
// 600 frames of 1/60 s make the ten seconds; RunPhysics counts allocations in the second 300 only.
constexpr int32_t kFrames = 600;

std::string PhysicsFormat(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// A run that gets no world keeps these zeros. The threaded flag holds what the manager reports,
// which may differ from what was asked for.
struct PhysicsRun
{
    double stepsPerSecond = 0.0;
    double stepsPerCpuSecond = 0.0;
    double allocationsPerStep = 0.0;
    double bulletAllocationsPerStep = 0.0;
    bool threaded = false;
};

// Builds a new manager and scene for one mode, steps it, and puts the shared settings back to
// unthreaded at the end. The variable and the thread count are set before Create and reset only
// after Destroy, so they do not change while the manager exists.
PhysicsRun RunPhysics(bool threaded)
{
    ConsoleVar* useThread = ConfigManager::GetInstance()->FindVar("r_physx_usethread");
    // Static, so a variable made here outlives the call and pointers to it do not dangle once the
    // function returns.
    static std::unique_ptr<ConsoleVar> own;
    if (useThread == nullptr)
    {
        own = std::make_unique<ConsoleVar>("r_physx_usethread", false);
        useThread = own.get();
    }
    useThread->SetBool(threaded);
    kit::GetThreadManager().SetThreadCount(threaded ? 1 : 0);
    PhysicsManager::SetWorldMaker(nullptr);
    PhysicsManager* manager = PhysicsManager::Create();
    PhysicsRun run;
    phys::World* world = manager != nullptr ? manager->GetWorld() : nullptr;
    if (world != nullptr)
    {
        run.threaded = manager->IsThreaded();
        // rolling ground, 2.56 m between samples as the terrain's
        auto field = std::make_shared<phys::HeightFieldDesc>();
        field->rows = kFieldSize;
        field->columns = kFieldSize;
        field->rowScale = 2.56f;
        field->columnScale = 2.56f;
        // Samples reach at most 1000 either way, well inside int16_t, and this scale turns them
        // into hills of about 1.28 m up or down.
        field->heightScale = 0.0012820513f;
        for (int32_t a = 0; a < kFieldSize; ++a)
        {
            // The samples are stored row after row, so sample (a, b) lies at index a * 257 + b;
            // the size must match rows times columns.
            for (int32_t b = 0; b < kFieldSize; ++b)
                field->samples.push_back(
                    static_cast<int16_t>(1000.0 * std::sin(a * 0.05) * std::cos(b * 0.07)));
        }
        phys::BodyDesc ground;
        ground.mStatic = true;
        // 257 samples span 256 gaps: 256 * 2.56 = 655.36 m, and half of that is 327.68, which sets
        // the field's corner half a width from the origin on both axes.
        ground.mPosition = kit::Vector(-327.68f, 327.68f, 0.0f);
        phys::Shape terrain;
        terrain.mKind = phys::Shape::kHeightField;
        terrain.mHeightField = field;
        ground.mShapes.push_back(terrain);
        world->CreateBody(ground);
        for (int32_t i = 0; i < kBoxes; ++i)
        {
            phys::BodyDesc box;
            phys::Shape shape;
            shape.mHalfExtents = kit::Vector(0.5f, 0.4f, 0.3f);
            shape.mMass = 10.0f;
            box.mShapes.push_back(shape);
            // The boxes form a grid of 25 by 20, 4 m apart, so no two touch at the start. Box 499
            // gets x = 24 * 4 - 50 = 46, y = 19 * 4 - 40 = 36 and z = 5 + 2 = 7. Even the lowest
            // start at 5 m, clear of the hills.
            box.mPosition = kit::Vector((i % 25) * 4.0f - 50.0f, (i / 25) * 4.0f - 40.0f, 5.0f + (i % 7));
            world->CreateBody(box);
        }
        // Started after the bodies exist, so building the scene does not count towards the step
        // rates.
        const Stopwatch watch;
        int64_t allocations = 0;
        int64_t bullet = 0;
        int64_t lateSteps = 0;
        for (int32_t frame = 0; frame < kFrames; ++frame)
        {
            const bool late = frame >= kFrames / 2;
            const int64_t stepsBefore = manager->GetStepsStarted();
            const int64_t before = AllocationCount();
            const int64_t bulletBefore = phys::GetBulletMemoryCounters().allocations;
            // Set afresh each frame because Schedule takes it by pointer; whatever it leaves there
            // is not carried into the next frame.
            float owed = 1.0f / 60.0f;
            manager->Schedule(&owed);
            // The wait comes before the counters are read again, so a frame's work on the worker
            // is finished and falls into that frame's difference.
            manager->Wait();
            if (late)
            {
                allocations += AllocationCount() - before;
                bullet += phys::GetBulletMemoryCounters().allocations - bulletBefore;
                lateSteps += manager->GetStepsStarted() - stepsBefore;
            }
        }
        // The rates use the steps of all 600 frames, while the allocation figures divide by the
        // late steps alone. The CPU rate includes the worker's time, as Stopwatch measures the
        // whole process.
        const double steps = static_cast<double>(manager->GetStepsStarted());
        run.stepsPerSecond = steps / std::max(watch.WallSeconds(), 1e-9);
        run.stepsPerCpuSecond = steps / std::max(watch.CpuSeconds(), 1e-9);
        if (lateSteps > 0)
        {
            run.allocationsPerStep = static_cast<double>(allocations) / static_cast<double>(lateSteps);
            run.bulletAllocationsPerStep = static_cast<double>(bullet) / static_cast<double>(lateSteps);
        }
    }
    // Outside the branch above, so the manager and settings are also cleaned up when no world was
    // made. The world pointer must not be used from here on.
    PhysicsManager::Destroy();
    kit::GetThreadManager().SetThreadCount(0);
    useThread->SetBool(false);
    return run;
}

} // namespace

void MeasurePhysics(std::vector<Row>& rows)
{
    const std::string counted = AllocationsCounted() ? "" : " (not counted under the sanitizers)";
    for (const bool threaded : {false, true})
    {
        const PhysicsRun run = RunPhysics(threaded);
        // The wording follows the mode the manager really ran in, whereas the row letters follow
        // the requested one: a and c unthreaded, b and d threaded.
        const std::string mode = run.threaded ? "on the kit's worker" : "on the main thread";
        rows.push_back({std::string("9") + (threaded ? "b" : "a") + ". physics: steps a second, " + mode,
                        PhysicsFormat("%.0f by CPU", run.stepsPerCpuSecond) +
                            PhysicsFormat(" (%.0f by wall)", run.stepsPerSecond),
                        "-", "-", "500 boxes on a 257 x 257 height field, 10 s of game time"});
        // The comparison is with exactly zero, not the rounded text: one allocation in 300 steps
        // prints as 0.00 and is still "missed". A build that does not count allocations is
        // "missed" as well.
        rows.push_back(
            {std::string("9") + (threaded ? "d" : "c") + ". physics: heap allocations a step, " + mode,
             PhysicsFormat("%.2f", run.allocationsPerStep), "0",
             AllocationsCounted() && run.allocationsPerStep == 0.0 ? "met" : "missed",
             PhysicsFormat("the second five seconds; %.2f of them Bullet's", run.bulletAllocationsPerStep) +
                 counted});
    }
}

} // namespace worldbench
