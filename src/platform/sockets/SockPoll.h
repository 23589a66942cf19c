#pragma once
// Waiting on several sockets at once, and a wake-up that another thread can
// raise to end such a wait early: the I/O threads of the network layer wait
// on their sockets and their wake-up together.

#include "platform/sockets/SockSocket.h"

#include <vector>

namespace sock
{

// A wake-up over an eventfd. Raise may be called from any thread; Clear
// and the handle belong to the waiting thread.
class Waker
{
public:
    Waker() = default;
    ~Waker();
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;

    // Makes the eventfd; false when the system refuses.
    bool Open();
    void CloseHandle();
    bool IsOpen() const { return mHandle != kInvalid; }

    void Raise();
    // Takes back every Raise so far.
    void Clear();
    Handle GetHandle() const { return mHandle; }

private:
    Handle mHandle = kInvalid;
};

struct PollEntry
{
    Handle mHandle = kInvalid;
    bool mWantRead = false;
    bool mWantWrite = false;
    // answers
    bool mReadable = false;
    bool mWritable = false;
    bool mBroken = false; // an error or a hang-up is pending
};

// Waits until one of the entries is ready or timeoutMs passes (-1: no
// limit). False when the wait failed; an interrupted wait answers true
// with nothing ready.
bool Poll(std::vector<PollEntry>& entries, int timeoutMs);

} // namespace sock
