#include "platform/system/SysInstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys
{

namespace
{

std::string SafeName(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
    {
        if (c == '/' || c == '\0')
            c = '_';
    }
    // assign(1, c), not "= text": GCC 12 warns wrongly (-Wrestrict) about
    // the copy a literal assignment inlines
    if (out.empty())
        out.assign(1, '_');
    return out;
}

enum class PlaceResult
{
    Locked,
    Held,
    Failed,
};

// Opens and locks one place. On success the descriptor is in fd; on a
// failure the reason is in why.
PlaceResult LockPlace(const std::string& path, int& fd, std::string& why)
{
    // O_NOFOLLOW: a link planted under our name in a shared folder must not
    // make us create or lock some other file. No O_TRUNC: the file is only a
    // lock and another copy may hold it.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        why = std::strerror(errno);
        return PlaceResult::Failed;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
    {
        why = "not a file of this user";
        ::close(fd);
        fd = -1;
        return PlaceResult::Failed;
    }
    int rc;
    do
    {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0)
        return PlaceResult::Locked;
    const int err = errno;
    ::close(fd);
    fd = -1;
    if (err == EWOULDBLOCK)
        return PlaceResult::Held;
    why = std::strerror(err);
    return PlaceResult::Failed;
}

} // namespace

InstanceLock::~InstanceLock()
{
    Release();
}

std::vector<std::string> InstanceLock::PlacesFor(std::string_view name, std::string_view folder)
{
    std::vector<std::string> places;
    if (!folder.empty())
    {
        std::string base(folder);
        while (base.size() > 1 && base.back() == '/')
            base.pop_back();
        places.push_back(base + (base == "/" ? "" : "/") + SafeName(name) + ".lock");
    }
    places.push_back("/tmp/" + SafeName(name) + "-" + std::to_string(static_cast<unsigned long>(::getuid())) +
                     ".lock");
    return places;
}

std::string InstanceLock::PathFor(std::string_view name, std::string_view folder)
{
    return PlacesFor(name, folder).front();
}

InstanceLock::Result InstanceLock::Acquire(std::string_view name, std::string_view folder)
{
    Release();
    mFailure.clear();
    mHeldElsewhere.clear();
    for (const std::string& path : PlacesFor(name, folder))
    {
        int fd = -1;
        std::string why;
        const PlaceResult result = LockPlace(path, fd, why);
        if (result == PlaceResult::Locked)
        {
            mFd = fd;
            mPath = path;
            mFailure.clear();
            return Result::Acquired;
        }
        if (result == PlaceResult::Held)
        {
            mHeldElsewhere = path;
            return Result::HeldByOther;
        }
        if (!mFailure.empty())
            mFailure += "; ";
        mFailure += path + " (" + why + ")";
    }
    return Result::Unavailable;
}

void InstanceLock::Release()
{
    if (mFd < 0)
        return;
    ::flock(mFd, LOCK_UN);
    ::close(mFd);
    mFd = -1;
    mPath.clear();
}

} // namespace sys
