#pragma once
// The single-instance lock: an exclusive advisory lock (flock) on a lock file
// named after the program in the user's runtime folder ($XDG_RUNTIME_DIR, or
// a per-user name in /tmp when that is not set). The lock lasts as long as
// the process holds the descriptor, so a crashed copy never leaves a stale
// lock behind.
//
// The lock file is opened without following a symbolic link, never truncated
// and made readable by its owner only; a file of that name that belongs to
// somebody else is not used.

#include <string>
#include <string_view>

namespace sys
{

class InstanceLock
{
public:
    enum class Result
    {
        Acquired,    // this process now holds the lock
        HeldByOther, // another process holds it
        Unavailable, // no lock file could be had; nobody is locked out
    };

    InstanceLock() = default;
    // Releases the lock when it is still held.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // The lock file's path for a program name: "<runtime folder>/<name>.lock",
    // or "/tmp/<name>-<uid>.lock" without a runtime folder. Characters that
    // cannot stand in a file name ('/' and NUL) become '_'.
    static std::string PathFor(std::string_view name);

    Result Acquire(std::string_view name);
    // Lets the lock go; the lock file stays where it is.
    void Release();
    bool IsHeld() const { return mFd >= 0; }

private:
    int mFd = -1;
};

} // namespace sys
