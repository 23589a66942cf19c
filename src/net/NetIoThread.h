#pragma once
// The I/O thread of one transport: it runs the jobs queued to it, in queue
// order, and serves the sockets of its links in between (reads, writes,
// probe answers), waiting on them and on a wake-up in one poll. Jobs are
// the only way in: the main thread queues them and never touches a socket
// the thread serves.
//
// Stop runs every job queued before it, then ends the thread.

#include "platform/sockets/SockPoll.h"

#include <mutex>
#include <thread>
#include <vector>

class NetLink;
struct NetIoJob;

class NetIoThread
{
public:
    NetIoThread() = default;
    // Stops the thread when it runs.
    ~NetIoThread();
    NetIoThread(const NetIoThread&) = delete;
    NetIoThread& operator=(const NetIoThread&) = delete;

    // False when the wake-up or the thread cannot be made.
    bool Start();
    void Stop();
    bool IsRunning() const { return mThread.joinable(); }

    // Any thread. Without a running thread a pooled job is returned at once
    // and a link's own job is ignored.
    void Queue(NetIoJob* job);

private:
    void Run();
    void RunJob(NetIoJob* job);
    void ServeLinks();
    void Register(NetLink* link);
    void Unregister(NetLink* link);
    void ReturnJobs(std::vector<NetIoJob*>& jobs);

    std::thread mThread;
    sock::Waker mWaker;

    std::mutex mLock;
    std::vector<NetIoJob*> mQueued; // under mLock
    bool mRunning = false;          // under mLock
    bool mStopping = false;         // under mLock

    // the thread's own
    std::vector<NetIoJob*> mRunningJobs;
    std::vector<NetLink*> mLinks;
    std::vector<NetLink*> mPolledLinks;
    std::vector<sock::PollEntry> mEntries;
};
