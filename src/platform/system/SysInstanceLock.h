#pragma once
// The single-instance lock: an exclusive advisory lock (flock) on a lock file
// named after the program. The lock lasts as long as the process holds the
// descriptor, so a crashed copy never leaves a stale lock behind.
//
// The lock lies with what it protects: the folder the program keeps its log
// and settings in ("<folder>/<name>.lock"), so that every start of the same
// user finds it, whatever else the environment says. A per-user name in
// /tmp ("/tmp/<name>-<uid>.lock") is the second place, for a start without
// such a folder or one whose lock file cannot be opened. A place whose file
// cannot be opened or locked (a folder that does not exist, a file that
// belongs to somebody else) gives way to the next; a lock held by another
// process at a place ends the search, so that two copies started alike
// always meet at the same file.
//
// The lock file is opened without following a symbolic link, never truncated
// and made readable by its owner only; a file of that name that belongs to
// somebody else is not used.

#include <string>
#include <string_view>
#include <vector>

namespace sys
{

class InstanceLock
{
public:
    enum class Result
    {
        Acquired,    // this process now holds the lock
        HeldByOther, // another process holds it
        Unavailable, // no place gave a lock; GetFailure says why
    };

    InstanceLock() = default;
    // Releases the lock when it is still held.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // The lock file's places for a program name and the folder the lock
    // protects (none when empty), in the order they are tried. Characters
    // that cannot stand in a file name ('/' and NUL) become '_'.
    static std::vector<std::string> PlacesFor(std::string_view name, std::string_view folder);
    // The first of them.
    static std::string PathFor(std::string_view name, std::string_view folder);

    Result Acquire(std::string_view name, std::string_view folder);
    // Lets the lock go; the lock file stays where it is.
    void Release();
    bool IsHeld() const { return mFd >= 0; }
    // The lock file held, empty when none.
    const std::string& GetPath() const { return mPath; }
    // After HeldByOther: the lock file the other process holds.
    const std::string& GetHeldElsewhere() const { return mHeldElsewhere; }
    // After Unavailable: every place tried with the reason it failed, as
    // "<path> (<reason>)" items separated by "; ".
    const std::string& GetFailure() const { return mFailure; }

private:
    int mFd = -1;
    std::string mPath;
    std::string mFailure;
    std::string mHeldElsewhere;
};

} // namespace sys
