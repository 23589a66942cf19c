#include "platform/system/SysInstanceLock.h"

#include <cerrno>
#include <cstdlib>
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
    if (out.empty())
        out = "_";
    return out;
}

} // namespace

InstanceLock::~InstanceLock()
{
    Release();
}

std::string InstanceLock::PathFor(std::string_view name)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/')
    {
        std::string folder(runtime);
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder + "/" + SafeName(name) + ".lock";
    }
    return "/tmp/" + SafeName(name) + "-" + std::to_string(static_cast<unsigned long>(::getuid())) + ".lock";
}

InstanceLock::Result InstanceLock::Acquire(std::string_view name)
{
    Release();
    const std::string path = PathFor(name);
    // O_NOFOLLOW: a link planted under our name in a shared folder must not
    // make us create or lock some other file. No O_TRUNC: the file is only a
    // lock and another copy may hold it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Result::Unavailable;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
    {
        ::close(fd);
        return Result::Unavailable;
    }
    int rc;
    do
    {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
    {
        const int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? Result::HeldByOther : Result::Unavailable;
    }
    mFd = fd;
    return Result::Acquired;
}

void InstanceLock::Release()
{
    if (mFd < 0)
        return;
    ::flock(mFd, LOCK_UN);
    ::close(mFd);
    mFd = -1;
}

} // namespace sys
