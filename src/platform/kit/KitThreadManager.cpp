/*
 * Runs caller-owned tasks inline or on worker threads that take them from one queue, oldest first.
 * mMutex guards the queue, the busy count and the stop flag, while g_stateMutex guards the task
 * states; where both are held, mMutex is taken first. ScheduleTask wakes a worker through mWork,
 * and a worker that finishes a task signals mDone, on which the waiting calls and StopWorkers
 * sleep.
 */
#include "platform/kit/KitThreadManager.h"

namespace kit
{

namespace
{

// Task states are read by waiters on other threads; one lock guards them all.
std::mutex g_stateMutex;

} // namespace

Task::State Task::GetState() const
{
    std::lock_guard<std::mutex> lock(g_stateMutex);
    return mState;
}

ThreadManager::~ThreadManager()
{
    StopWorkers();
}

int32_t ThreadManager::GetNumberOfProcessors()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int32_t>(n);
}

void ThreadManager::SetThreadCount(int32_t count)
{
    StopWorkers();
    std::lock_guard<std::mutex> lock(mMutex);
    mStopping = false;
    for (int32_t i = 0; i < count; ++i)
        mWorkers.emplace_back([this] { WorkerLoop(); });
}

void ThreadManager::StopWorkers()
{
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mDone.wait(lock, [this] { return mQueue.empty() && mBusy == 0; });
        // Set under the lock, so a worker between its check and its sleep cannot miss the notify
        // that follows.
        mStopping = true;
    }
    mWork.notify_all();
    for (std::thread& t : mWorkers)
        t.join();
    mWorkers.clear();
}

void ThreadManager::ScheduleTask(Task* task)
{
    if (task == nullptr)
        return;
    std::unique_lock<std::mutex> lock(mMutex);
    {
        std::lock_guard<std::mutex> stateLock(g_stateMutex);
        if (task->mState == Task::State::Queued || task->mState == Task::State::Running)
            return;
        task->mState = mWorkers.empty() ? Task::State::Running : Task::State::Queued;
    }
    if (mWorkers.empty())
    {
        // Released before Run, so that the task may schedule others without blocking on mMutex.
        lock.unlock();
        task->Run();
        std::lock_guard<std::mutex> stateLock(g_stateMutex);
        task->mState = Task::State::Done;
        return;
    }
    mQueue.push_back(task);
    lock.unlock();
    mWork.notify_one();
}

void ThreadManager::WaitForTask(Task* task)
{
    if (task == nullptr)
        return;
    std::unique_lock<std::mutex> lock(mMutex);
    mDone.wait(lock,
               [task]
               {
                   const Task::State s = task->GetState();
                   // An Idle task was never scheduled and would otherwise block here for good.
                   return s == Task::State::Done || s == Task::State::Idle;
               });
}

void ThreadManager::WaitForAllTasks()
{
    std::unique_lock<std::mutex> lock(mMutex);
    mDone.wait(lock, [this] { return mQueue.empty() && mBusy == 0; });
}

void ThreadManager::WorkerLoop()
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;)
    {
        mWork.wait(lock, [this] { return mStopping || !mQueue.empty(); });
        if (mQueue.empty())
            return; // stopping with nothing left
        Task* task = mQueue.front();
        mQueue.pop_front();
        // Counted in the same hold of the lock as the pop, so WaitForAllTasks cannot find an empty
        // queue and no busy worker while this task is still to run.
        ++mBusy;
        {
            std::lock_guard<std::mutex> stateLock(g_stateMutex);
            task->mState = Task::State::Running;
        }
        lock.unlock();
        task->Run();
        lock.lock();
        {
            std::lock_guard<std::mutex> stateLock(g_stateMutex);
            task->mState = Task::State::Done;
        }
        --mBusy;
        mDone.notify_all();
    }
}

ThreadManager& GetThreadManager()
{
    static ThreadManager manager;
    return manager;
}

} // namespace kit
