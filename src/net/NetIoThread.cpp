/*
 * Runs a loop on its own thread: take the whole queue in one swap, run those jobs, then wait on
 * the wake-up and the links' sockets and react to what is ready. Other threads meet the loop
 * through mQueued, mRunning and mStopping under mLock; the link and poll lists need no lock, since
 * Stop touches them only after the join. A link joins the polled set with its first send or
 * start-receive job and leaves it with its release job.
 */
#include "net/NetIoThread.h"

#include "net/NetLink.h"

#include <algorithm>
#include <chrono>
#include <system_error>

NetIoThread::~NetIoThread()
{
    Stop();
}

bool NetIoThread::Start()
{
    if (IsRunning())
        return true;
    if (!mWaker.Open())
        return false;
    {
        std::lock_guard<std::mutex> hold(mLock);
        mStopping = false;
        // Set before the thread exists, so that a job queued right after Start is accepted; the
        // catch below takes it back.
        mRunning = true;
    }
    try
    {
        mThread = std::thread(&NetIoThread::Run, this);
    }
    catch (const std::system_error&)
    {
        std::lock_guard<std::mutex> hold(mLock);
        mRunning = false;
        mWaker.CloseHandle();
        return false;
    }
    return true;
}

void NetIoThread::Stop()
{
    if (!IsRunning())
        return;
    {
        std::lock_guard<std::mutex> hold(mLock);
        mStopping = true;
    }
    mWaker.Raise();
    mThread.join();
    // Jobs that arrived after the thread's last look at the queue, but before mRunning falls, have
    // not run; they are only returned.
    std::vector<NetIoJob*> left;
    {
        std::lock_guard<std::mutex> hold(mLock);
        mRunning = false;
        mStopping = false;
        left.swap(mQueued);
    }
    ReturnJobs(left);
    mLinks.clear();
    mWaker.CloseHandle();
}

void NetIoThread::Queue(NetIoJob* job)
{
    if (job == nullptr)
        return;
    {
        std::lock_guard<std::mutex> hold(mLock);
        if (mRunning)
        {
            mQueued.push_back(job);
            job = nullptr;
        }
    }
    if (job == nullptr)
    {
        mWaker.Raise();
        return;
    }
    NetReturnJob(job);
}

void NetIoThread::Run()
{
    for (;;)
    {
        bool stopping = false;
        {
            std::lock_guard<std::mutex> hold(mLock);
            // The queue and the flag are read under one lock: when stopping shows true, the jobs
            // queued before Stop are in this batch or an earlier one.
            mRunningJobs.swap(mQueued);
            stopping = mStopping;
        }
        for (NetIoJob* job : mRunningJobs)
            RunJob(job);
        mRunningJobs.clear();
        if (stopping)
        {
            // jobs queued by the jobs above still run
            std::lock_guard<std::mutex> hold(mLock);
            if (mQueued.empty())
                return;
            continue;
        }
        ServeLinks();
    }
}

void NetIoThread::RunJob(NetIoJob* job)
{
    NetLink* link = job->mTarget;
    switch (job->mKind)
    {
    case NetIoJob::kSend:
        Register(link);
        link->IoSend(job->mMessage, job->mProbe);
        // The link owns the message now; left in the job, NetReturnJob would delete it a second
        // time.
        job->mMessage = nullptr;
        break;
    case NetIoJob::kStartReceive:
        Register(link);
        link->IoStartReceive();
        break;
    case NetIoJob::kClose:
        link->IoCloseSocket();
        break;
    case NetIoJob::kRelease:
        // Taken out first, because after IoRelease the link may no longer be polled.
        Unregister(link);
        link->IoRelease();
        break;
    }
    NetReturnJob(job);
}

void NetIoThread::ServeLinks()
{
    mEntries.clear();
    mPolledLinks.clear();
    sock::PollEntry wake;
    wake.mHandle = mWaker.GetHandle();
    wake.mWantRead = true;
    mEntries.push_back(wake);
    for (NetLink* link : mLinks)
    {
        sock::PollEntry entry;
        // Skipped before either push, so that mEntries[i] keeps belonging to mPolledLinks[i - 1];
        // entry 0 is the waker.
        if (!link->IoWants(&entry.mWantRead, &entry.mWantWrite))
            continue;
        entry.mHandle = link->mSocket.load();
        mEntries.push_back(entry);
        mPolledLinks.push_back(link);
    }
    if (!sock::Poll(mEntries, -1))
    {
        // should the wait itself fail, try again shortly rather than leave
        // the links without their thread
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
    }
    // Cleared before Run swaps the queue again: a job whose raise is wiped here was pushed earlier
    // and is in that next swap.
    if (mEntries[0].mReadable)
        mWaker.Clear();
    for (size_t i = 1; i < mEntries.size(); ++i)
    {
        const sock::PollEntry& entry = mEntries[i];
        if (entry.mReadable || entry.mWritable || entry.mBroken)
            mPolledLinks[i - 1]->IoOnReady(entry.mReadable, entry.mWritable, entry.mBroken);
    }
}

void NetIoThread::Register(NetLink* link)
{
    if (std::find(mLinks.begin(), mLinks.end(), link) == mLinks.end())
        mLinks.push_back(link);
}

void NetIoThread::Unregister(NetLink* link)
{
    mLinks.erase(std::remove(mLinks.begin(), mLinks.end(), link), mLinks.end());
}

void NetIoThread::ReturnJobs(std::vector<NetIoJob*>& jobs)
{
    for (NetIoJob* job : jobs)
        NetReturnJob(job);
    jobs.clear();
}
