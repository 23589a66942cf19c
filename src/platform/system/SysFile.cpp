#include "platform/system/SysFile.h"

#include "platform/system/SysPath.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sys
{

namespace
{

// The permission bits a new file gets: 0666 less the process's umask, read
// without changing it (umask() itself is not safe beside other threads).
mode_t NewFileMode()
{
    static const mode_t mode = []
    {
        mode_t mask = 022;
        if (FILE* f = std::fopen("/proc/self/status", "r"))
        {
            char line[256];
            while (std::fgets(line, sizeof line, f))
            {
                unsigned value = 0;
                if (std::sscanf(line, "Umask: %o", &value) == 1)
                {
                    mask = static_cast<mode_t>(value);
                    break;
                }
            }
            std::fclose(f);
        }
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

// Data files are regular files: a named pipe would block the opening (and
// the frame loop) until some writer comes, a device such as /dev/zero reads
// without end.
bool IsPlainFile(const struct stat& st)
{
    return S_ISREG(st.st_mode);
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return path.substr(0, slash + 1);
}

} // namespace

File::~File()
{
    Close(false);
}

bool File::Open(std::string_view path, FileMode mode)
{
    if (IsOpen())
        Close(true);
    mMode = mode;
    mWriteFailed = false;
    mLastError = 0;
    mPath.clear();
    mTempPath.clear();

    std::string real;
    if (mode == FileMode::Read)
    {
        if (!ResolveExisting(path, real))
        {
            mLastError = ENOENT;
            return false;
        }
        struct stat st;
        if (::stat(real.c_str(), &st) != 0)
        {
            mLastError = errno;
            return false;
        }
        if (!IsPlainFile(st))
        {
            mLastError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        // non-blocking, so that a pipe put in the file's place after the
        // check cannot hold the opening either; checked again on the
        // descriptor
        const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
        {
            mLastError = errno;
            return false;
        }
        if (fstat(fd, &st) != 0 || !IsPlainFile(st))
        {
            mLastError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            ::close(fd);
            return false;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        mFd = fd;
        mPath = std::move(real);
        return true;
    }

    if (!ResolveForCreate(path, real))
    {
        mLastError = ENOENT;
        return false;
    }
    struct stat st;
    const bool existed = ::stat(real.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode))
    {
        mLastError = EISDIR;
        return false;
    }

    if (mode == FileMode::Append)
    {
        const int fd = ::open(real.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
        {
            mLastError = errno;
            return false;
        }
        if (!existed)
            PathCacheNoteCreated(real);
        mFd = fd;
        mPath = std::move(real);
        return true;
    }

    // Write: a temporary file in the same folder, so the rename is atomic.
    std::string templ = FolderOf(real) + kTemporaryPrefix + "XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    const int fd = mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0)
    {
        mLastError = errno;
        return false;
    }
    // a replaced file keeps its permissions; anything else in its place (a
    // link to a device, a pipe) says nothing about them, and the new file
    // gets the user's umask
    fchmod(fd, existed && IsPlainFile(st) ? (st.st_mode & 07777) : NewFileMode());
    // held until Close: a start-up that tidies the folder leaves it alone
    ::flock(fd, LOCK_EX | LOCK_NB);
    mFd = fd;
    mPath = std::move(real);
    mTempPath = buf.data();
    return true;
}

int64_t File::Read(void* buffer, size_t bytes)
{
    if (!IsOpen())
    {
        mLastError = EBADF;
        return -1;
    }
    auto* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < bytes)
    {
        const ssize_t n = ::read(mFd, out + done, bytes - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            mLastError = errno;
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

int64_t File::Write(const void* buffer, size_t bytes)
{
    if (!IsOpen())
    {
        mLastError = EBADF;
        return -1;
    }
    const auto* in = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < bytes)
    {
        const ssize_t n = ::write(mFd, in + done, bytes - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            mLastError = errno;
            mWriteFailed = true;
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

int64_t File::Seek(int64_t offset, SeekOrigin origin)
{
    if (!IsOpen())
    {
        mLastError = EBADF;
        return -1;
    }
    const int whence =
        origin == SeekOrigin::Begin ? SEEK_SET : (origin == SeekOrigin::End ? SEEK_END : SEEK_CUR);
    const off_t r = ::lseek(mFd, static_cast<off_t>(offset), whence);
    if (r < 0)
    {
        mLastError = errno;
        return -1;
    }
    return static_cast<int64_t>(r);
}

int64_t File::Size() const
{
    struct stat st;
    if (!IsOpen() || fstat(mFd, &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

bool File::Close(bool keep)
{
    if (!IsOpen())
        return true;
    bool ok = true;
    if (mTempPath.empty())
    {
        if (::close(mFd) != 0)
        {
            mLastError = errno;
            ok = false;
        }
        mFd = -1;
        return ok;
    }

    // A replacing write: the data must be on disk before the new name points
    // at it, or a crash could leave an empty file where the old one was.
    keep = keep && !mWriteFailed;
    if (keep && ::fsync(mFd) != 0)
    {
        mLastError = errno;
        keep = false;
    }
    if (::close(mFd) != 0)
    {
        mLastError = errno;
        keep = false;
    }
    mFd = -1;
    if (keep && ::rename(mTempPath.c_str(), mPath.c_str()) == 0)
        PathCacheNoteCreated(mPath);
    else
    {
        if (keep)
            mLastError = errno;
        ::unlink(mTempPath.c_str());
        ok = false;
    }
    mTempPath.clear();
    return ok;
}

std::unique_ptr<FileMapping> FileMapping::Create(const File& file, bool writable)
{
    const int64_t size = file.Size();
    if (!file.IsOpen() || size <= 0)
        return nullptr;
    if (writable && file.Mode() == FileMode::Read)
        return nullptr;
    const int prot = PROT_READ | (writable ? PROT_WRITE : 0);
    void* address = mmap(nullptr, static_cast<size_t>(size), prot, MAP_SHARED, file.Descriptor(), 0);
    if (address == MAP_FAILED)
        return nullptr;
    return std::unique_ptr<FileMapping>(new FileMapping(address, static_cast<size_t>(size)));
}

FileMapping::~FileMapping()
{
    munmap(mAddress, mSize);
}

bool FileExists(std::string_view path)
{
    std::string real;
    if (!ResolveExisting(path, real))
        return false;
    // asked without opening: opening a named pipe would wait for a writer
    struct stat st;
    return ::stat(real.c_str(), &st) == 0 && IsPlainFile(st) && ::access(real.c_str(), R_OK) == 0;
}

bool DeleteFile(std::string_view path)
{
    std::string real;
    if (!ResolveExisting(path, real))
        return false;
    struct stat st;
    if (::lstat(real.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    if (::unlink(real.c_str()) != 0)
        return false;
    PathCacheNoteRemoved(real);
    return true;
}

bool CopyFile(std::string_view source, std::string_view target)
{
    File in;
    if (!in.Open(source, FileMode::Read))
        return false;
    File out;
    if (!out.Open(target, FileMode::Write))
        return false;
    std::vector<char> buf(65536);
    for (;;)
    {
        const int64_t n = in.Read(buf.data(), buf.size());
        if (n < 0)
        {
            out.Close(false);
            return false;
        }
        if (n == 0)
            break;
        if (out.Write(buf.data(), static_cast<size_t>(n)) != n)
        {
            out.Close(false);
            return false;
        }
    }
    return out.Close(true);
}

bool RenameFile(std::string_view source, std::string_view target, int* error)
{
    std::string from;
    std::string to;
    struct stat st;
    if (!ResolveExisting(source, from) || ::lstat(from.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
    {
        if (error != nullptr)
            *error = ENOENT;
        return false;
    }
    if (!ResolveForCreate(target, to))
    {
        if (error != nullptr)
            *error = ENOENT;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) != 0)
    {
        if (error != nullptr)
            *error = errno;
        return false;
    }
    PathCacheNoteRemoved(from);
    PathCacheNoteCreated(to);
    return true;
}

ReadFileResult ReadRegularFile(std::string_view path, size_t maxBytes, std::vector<uint8_t>& bytes,
                               int* error)
{
    bytes.clear();
    auto fail = [error](int number)
    {
        if (error != nullptr)
            *error = number;
        return ReadFileResult::Failed;
    };
    std::string real;
    if (!ResolveExisting(path, real))
        return ReadFileResult::Missing;
    // stat, not lstat: a link counts as what it leads to
    struct stat st;
    if (::stat(real.c_str(), &st) != 0)
        return errno == ENOENT ? ReadFileResult::Missing : fail(errno);
    if (!S_ISREG(st.st_mode))
        return ReadFileResult::NotRegular;
    if (static_cast<uint64_t>(st.st_size) > maxBytes)
        return ReadFileResult::TooLarge;
    // O_NONBLOCK: should a pipe have taken the name since the stat, opening
    // it does not wait for a writer
    const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(errno);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        const int number = errno;
        ::close(fd);
        return S_ISREG(st.st_mode) ? fail(number) : ReadFileResult::NotRegular;
    }
    // read up to one byte past the limit: that byte tells a file that grew
    bytes.reserve(static_cast<size_t>(st.st_size) + 1);
    std::vector<uint8_t> chunk(65536);
    while (bytes.size() <= maxBytes)
    {
        const size_t want = std::min(chunk.size(), maxBytes + 1 - bytes.size());
        const ssize_t n = ::read(fd, chunk.data(), want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            const int number = errno;
            ::close(fd);
            bytes.clear();
            return fail(number);
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    }
    ::close(fd);
    if (bytes.size() > maxBytes)
    {
        bytes.clear();
        bytes.shrink_to_fit();
        return ReadFileResult::TooLarge;
    }
    return ReadFileResult::Read;
}

int RemoveLeftoverTemporaryFiles(std::string_view folder)
{
    const std::string path(folder);
    const int dirFd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr)
    {
        ::close(dirFd);
        return 0;
    }
    // the names the temporary files of File::Open take: the prefix and the
    // six characters of mkostemp
    const size_t nameLength = std::strlen(kTemporaryPrefix) + 6;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string_view name(entry->d_name);
        if (name.size() == nameLength && IsTemporaryName(name))
            leftovers.emplace_back(name);
    }
    int removed = 0;
    for (const std::string& name : leftovers)
    {
        const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // a write in progress holds its file's lock; only a free one is left over
        const bool leftover = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                              ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (leftover && ::unlinkat(dirFd, name.c_str(), 0) == 0)
        {
            PathCacheNoteRemoved(path + "/" + name);
            ++removed;
        }
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

} // namespace sys
