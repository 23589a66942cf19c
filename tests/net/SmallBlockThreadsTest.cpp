// The small-block allocator serves every thread: strings, wide strings and
// small-block arrays made and dropped on several threads at once, strings
// handed from the thread that made them to another that frees them, and the
// kit's worker tasks (the physics step runs on one) beside the main thread.
// The test command's ThreadSanitizer run builds these with the network
// tests, where an unguarded free list is reported as a data race.

#include "ge_baselib/BLArray.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitThreadManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

// Makes and drops strings of many size classes and a small-block array, and
// checks what each holds; the number of wrong values.
int Churn(int tag, int rounds)
{
    int wrong = 0;
    for (int i = 0; i < rounds; ++i)
    {
        BLString text;
        text.Format("thread %d round %d", tag, i);
        BLString longer = text;
        for (int k = 0; k < i % 9; ++k)
            longer.Append(" and more");
        BLWString wide(u"wide");
        wide.Append(u" text of some length");
        BLArray<int32_t> numbers;
        numbers.SetSmallBlock(true);
        numbers.Resize(1 + i % 40);
        for (int32_t k = 0; k < numbers.GetSize(); ++k)
            numbers[k] = tag * 1000 + k;

        BLString expected;
        expected.Format("thread %d round %d", tag, i);
        wrong += std::strcmp(text.GetText(), expected.GetText()) != 0;
        wrong += longer.Length() != text.Length() + (i % 9) * 9;
        wrong += wide.Length() != 24;
        for (int32_t k = 0; k < numbers.GetSize(); ++k)
            wrong += numbers[k] != tag * 1000 + k;
    }
    return wrong;
}

} // namespace

TEST(SmallBlockThreads, ThreadsMakeAndDropStringsAtOnce)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 3000;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 1; t <= kThreads; ++t)
        threads.emplace_back([t, &wrong] { wrong += Churn(t, kRounds); });
    wrong += Churn(0, kRounds);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(SmallBlockThreads, StringsMadeOnOneThreadAreFreedOnAnother)
{
    constexpr int kCount = 5000;
    std::mutex lock;
    std::condition_variable ready;
    std::deque<BLString*> queue;
    bool done = false;
    int wrong = 0;

    std::thread consumer(
        [&]
        {
            int next = 0;
            for (;;)
            {
                std::unique_lock<std::mutex> hold(lock);
                ready.wait(hold, [&] { return !queue.empty() || done; });
                if (queue.empty())
                    return;
                BLString* text = queue.front();
                queue.pop_front();
                hold.unlock();
                BLString expected;
                expected.Format("message %d", next++);
                wrong += std::strcmp(text->GetText(), expected.GetText()) != 0;
                delete text;
                // and the consumer makes strings of its own meanwhile
                wrong += Churn(7, 1);
            }
        });
    for (int i = 0; i < kCount; ++i)
    {
        auto* text = new BLString();
        text->Format("message %d", i);
        {
            std::lock_guard<std::mutex> hold(lock);
            queue.push_back(text);
        }
        ready.notify_one();
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        done = true;
    }
    ready.notify_one();
    consumer.join();
    EXPECT_EQ(wrong, 0);
}

namespace
{

class ChurnTask : public kit::Task
{
public:
    explicit ChurnTask(int tag) : mTag(tag) {}
    void Run() override { mWrong = Churn(mTag, 500); }
    int mTag;
    int mWrong = -1;
};

} // namespace

TEST(SmallBlockThreads, WorkerTasksBesideTheMainThread)
{
    kit::ThreadManager manager;
    manager.SetThreadCount(3);
    ASSERT_EQ(manager.GetThreadCount(), 3);
    std::vector<ChurnTask> tasks;
    for (int t = 0; t < 6; ++t)
        tasks.emplace_back(10 + t);
    for (ChurnTask& task : tasks)
        manager.ScheduleTask(&task);
    const int wrong = Churn(9, 1500);
    manager.WaitForAllTasks();
    EXPECT_EQ(wrong, 0);
    for (const ChurnTask& task : tasks)
        EXPECT_EQ(task.mWrong, 0) << task.mTag;
    manager.SetThreadCount(0);
}
