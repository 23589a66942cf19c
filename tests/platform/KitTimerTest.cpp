/*
 * Checks the timer against a hand-driven clock and the system clock, and the thread manager with
 * and without workers. The timer tests set a clock value, call Update() and compare the scaled
 * time with the unscaled tick count. The thread tests count runs through a shared atomic.
 */
#include "platform/kit/KitTimer.h"
#include "platform/kit/KitThreadManager.h"

#include <gtest/gtest.h>

#include <atomic>

TEST(KitTimer, AdvancesByTheInjectedClockAndSlowMotion)
{
    // Captured by reference, so assigning to now moves the timer's clock. It starts at 10 to show
    // that time counts from the moment the source is set.
    double now = 10.0;
    kit::Timer t;
    t.SetClockSource([&now] { return now; });
    EXPECT_EQ(t.GetTime(), 0.0);
    now = 10.5;
    t.Update();
    EXPECT_FLOAT_EQ(t.GetTimeDifference(), 0.5f);
    EXPECT_DOUBLE_EQ(t.GetTime(), 0.5);
    EXPECT_DOUBLE_EQ(t.GetTickCount(), 0.5);

    t.SetSlowMotion(true);
    t.SetSlowMotionTimeScale(0.25f);
    // One clock second at scale 0.25 adds 0.25 to the time (0.5 to 0.75) but a full 1.0 to the
    // tick count (0.5 to 1.5).
    now = 11.5;
    t.Update();
    EXPECT_FLOAT_EQ(t.GetTimeDifference(), 0.25f);
    EXPECT_DOUBLE_EQ(t.GetTime(), 0.75);
    EXPECT_DOUBLE_EQ(t.GetTickCount(), 1.5); // the tick count is unscaled

    now = 11.0; // a clock that runs backwards moves nothing
    t.Update();
    EXPECT_EQ(t.GetTimeDifference(), 0.0f);
    t.Init();
    EXPECT_EQ(t.GetTime(), 0.0);
}

TEST(KitTimer, SystemClockMovesForward)
{
    kit::Timer t;
    const double a = t.GetTickCount();
    t.Update();
    EXPECT_GE(t.GetTickCount(), a);
    EXPECT_GE(t.GetTimeDifference(), 0.0f);
}

namespace
{

// Holds a reference, so the counter must outlive the task; it is atomic because several workers
// may increment it at once.
class CountTask : public kit::Task
{
public:
    explicit CountTask(std::atomic<int>& counter) : mCounter(counter) {}
    void Run() override { ++mCounter; }

private:
    std::atomic<int>& mCounter;
};

} // namespace

TEST(KitThreadManager, WithoutWorkersTasksRunInline)
{
    kit::ThreadManager tm;
    EXPECT_GE(kit::ThreadManager::GetNumberOfProcessors(), 1);
    EXPECT_EQ(tm.GetThreadCount(), 0);
    std::atomic<int> n{0};
    CountTask task(n);
    EXPECT_EQ(task.GetState(), kit::Task::State::Idle);
    tm.ScheduleTask(&task);
    // Checked without waiting, since with no workers the task has run before ScheduleTask returns.
    EXPECT_EQ(n.load(), 1);
    EXPECT_EQ(task.GetState(), kit::Task::State::Done);
    tm.WaitForTask(&task);
    tm.ScheduleTask(nullptr);
}

TEST(KitThreadManager, WorkersRunEveryTask)
{
    kit::ThreadManager tm;
    tm.SetThreadCount(2);
    EXPECT_EQ(tm.GetThreadCount(), 2);
    std::atomic<int> n{0};
    // The manager is given raw pointers; unique_ptr keeps each task at a fixed address while the
    // vector grows.
    std::vector<std::unique_ptr<CountTask>> tasks;
    for (int i = 0; i < 50; ++i)
    {
        tasks.push_back(std::make_unique<CountTask>(n));
        tm.ScheduleTask(tasks.back().get());
    }
    // This covers the first task only; others may still be running, so the total is read after
    // WaitForAllTasks().
    tm.WaitForTask(tasks.front().get());
    EXPECT_EQ(tasks.front()->GetState(), kit::Task::State::Done);
    tm.WaitForAllTasks();
    EXPECT_EQ(n.load(), 50);
    // Rescheduling a finished task runs it again.
    tm.ScheduleTask(tasks.front().get());
    tm.WaitForTask(tasks.front().get());
    EXPECT_EQ(n.load(), 51);
    tm.SetThreadCount(0);
    EXPECT_EQ(tm.GetThreadCount(), 0);
}
