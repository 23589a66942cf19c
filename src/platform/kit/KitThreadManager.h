#pragma once
// The kit's thread manager: a small pool of worker threads that run tasks.
// With no workers (the default, and what the tests use) a scheduled task runs
// at once on the calling thread, so code that schedules and then waits works
// the same either way. Tasks are owned by their callers and must outlive the
// wait for them.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace kit
{

class ThreadManager;

class Task
{
public:
    enum class State : int32_t
    {
        Idle,
        Queued,
        Running,
        Done,
    };

    virtual ~Task() = default;
    // The work; runs on a worker thread (or inline).
    virtual void Run() = 0;

    State GetState() const;

private:
    friend class ThreadManager;
    State mState = State::Idle;
};

class ThreadManager
{
public:
    ThreadManager() = default;
    ~ThreadManager();
    ThreadManager(const ThreadManager&) = delete;
    ThreadManager& operator=(const ThreadManager&) = delete;

    // The machine's hardware threads, at least 1.
    static int32_t GetNumberOfProcessors();

    // Stops the current workers after their tasks and starts count new ones;
    // 0 or less runs tasks inline.
    void SetThreadCount(int32_t count);
    int32_t GetThreadCount() const { return static_cast<int32_t>(mWorkers.size()); }

    // Queues the task (or runs it now without workers). A task that is
    // already queued or running is left alone.
    void ScheduleTask(Task* task);
    // Blocks until the task is done; nothing for a task never scheduled.
    void WaitForTask(Task* task);
    void WaitForAllTasks();

private:
    void WorkerLoop();
    void StopWorkers();

    mutable std::mutex mMutex;
    std::condition_variable mWork;
    std::condition_variable mDone;
    std::deque<Task*> mQueue;
    std::vector<std::thread> mWorkers;
    int32_t mBusy = 0;
    bool mStopping = false;
};

ThreadManager& GetThreadManager();

} // namespace kit
