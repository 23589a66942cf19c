/*
 * Waits on many descriptors with poll and ends such a wait early through an eventfd. The waiting
 * thread lists its Waker's handle among the entries with mWantRead set; a Raise from elsewhere
 * makes that handle readable, and Poll returns. Clear must follow, or the next Poll returns at
 * once.
 */
#include "platform/sockets/SockPoll.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace sock
{

Waker::~Waker()
{
    CloseHandle();
}

bool Waker::Open()
{
    if (mHandle != kInvalid)
        return true;
    const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0)
        return false;
    mHandle = fd;
    return true;
}

void Waker::CloseHandle()
{
    if (mHandle != kInvalid)
        ::close(mHandle);
    mHandle = kInvalid;
}

void Waker::Raise()
{
    const uint64_t one = 1;
    // A full counter means a wake-up is pending anyway.
    [[maybe_unused]] const ssize_t n = ::write(mHandle, &one, sizeof one);
}

void Waker::Clear()
{
    // One read takes the whole counter and sets it to zero, so a single Clear answers three
    // Raises.
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(mHandle, &count, sizeof count);
}

bool Poll(std::vector<PollEntry>& entries, int timeoutMs)
{
    // kept per thread, so that a steady loop allocates nothing
    thread_local std::vector<pollfd> fds;
    fds.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        fds[i].fd = entries[i].mHandle;
        fds[i].events =
            static_cast<short>((entries[i].mWantRead ? POLLIN : 0) | (entries[i].mWantWrite ? POLLOUT : 0));
        fds[i].revents = 0;
        // Cleared before the wait, so that an early return leaves no answers from the previous
        // round.
        entries[i].mReadable = entries[i].mWritable = entries[i].mBroken = false;
    }
    const int n = ::poll(fds.data(), fds.size(), timeoutMs);
    if (n < 0)
        return errno == EINTR;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const short got = fds[i].revents;
        entries[i].mReadable = (got & POLLIN) != 0;
        entries[i].mWritable = (got & POLLOUT) != 0;
        // poll reports these three even when neither direction was asked for.
        entries[i].mBroken = (got & (POLLERR | POLLHUP | POLLNVAL)) != 0;
    }
    return true;
}

} // namespace sock
