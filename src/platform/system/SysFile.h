#pragma once
// Files on the local disk, and memory mappings of them.
//
// Paths are UTF-8 and resolved as SysPath.h describes ('/' or '\', letter case
// ignored where the exact name is missing). A file opened for writing replaces
// its old contents only when it is closed cleanly: the data goes to a
// temporary file beside it (a dot-prefixed name that directory searches leave
// out), which is renamed into place on Close. A failed or abandoned write
// removes the temporary file and leaves the old file as it was. While the
// write runs its temporary file is locked (flock), so that a file of that
// form nobody holds is known to be left over by a process that ended during
// a write (RemoveLeftoverTemporaryFiles).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sys
{

enum class FileMode
{
    Read,   // an existing file, read only
    Write,  // a new file or a replacement for the old one, written in full
    Append, // the file in place, read and written, created when missing
};

enum class SeekOrigin
{
    Begin,
    Current,
    End,
};

class File
{
public:
    File() = default;
    // Closes the file; a write that was never closed is abandoned, so an
    // unfinished file never replaces the old one.
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // False when the file cannot be opened (LastError tells why); a file that
    // is already open is closed first. Reading opens regular files only (a
    // folder, a named pipe or a device is refused without waiting on it);
    // a write replaces whatever stands at the path, never following it.
    bool Open(std::string_view path, FileMode mode);
    bool IsOpen() const { return mFd >= 0; }
    FileMode Mode() const { return mMode; }

    // The bytes moved; 0 at the end of the file, -1 on failure.
    int64_t Read(void* buffer, size_t bytes);
    int64_t Write(const void* buffer, size_t bytes);
    // The new offset from the start, or -1 when the move failed.
    int64_t Seek(int64_t offset, SeekOrigin origin);
    // The file's size in bytes, -1 when unknown.
    int64_t Size() const;

    // Ends the file. In write mode, with `keep` and no failed write, the new
    // contents replace the old file; otherwise they are thrown away. False
    // when anything failed (the old file is then untouched).
    bool Close(bool keep = true);

    // The path the file has on disk once closed (after case resolution).
    const std::string& RealPath() const { return mPath; }
    // The system's error number of the last failure, 0 when none.
    int LastError() const { return mLastError; }
    int Descriptor() const { return mFd; }

private:
    int mFd = -1;
    FileMode mMode = FileMode::Read;
    bool mWriteFailed = false;
    int mLastError = 0;
    std::string mPath;
    std::string mTempPath;
};

// A view of a whole open file. Unmapped when destroyed.
class FileMapping
{
public:
    // Null when the file is not open, is empty, or cannot be mapped. A
    // writable view needs a file opened for writing or appending.
    static std::unique_ptr<FileMapping> Create(const File& file, bool writable);
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    void* Address() const { return mAddress; }
    size_t Size() const { return mSize; }

private:
    FileMapping(void* address, size_t size) : mAddress(address), mSize(size) {}
    void* mAddress;
    size_t mSize;
};

// True when the path names a regular file that can be opened for reading;
// asked without opening it.
bool FileExists(std::string_view path);
// Removes a file (never a folder).
bool DeleteFile(std::string_view path);
// Copies a file, replacing the target as a write does.
bool CopyFile(std::string_view source, std::string_view target);
// Renames a file (never a folder) in place of the target; the system's
// error number after a failure goes to error when given.
bool RenameFile(std::string_view source, std::string_view target, int* error = nullptr);

// What ReadRegularFile found.
enum class ReadFileResult
{
    Read,       // the whole file is in bytes
    Missing,    // nothing of that name (or a link to nothing)
    NotRegular, // a folder, pipe, device or socket: nothing was opened
    TooLarge,   // more than the limit: nothing was kept
    Failed,     // the file could not be opened or read
};
// Reads a whole file when the path (links followed) names a regular file of
// at most maxBytes. Anything else is never opened, so a pipe cannot block the
// reader and a device cannot feed it without end; a file that grows past the
// limit while it is read is refused too. bytes holds the file after Read and
// is empty otherwise; error gets the system's error number after Failed.
ReadFileResult ReadRegularFile(std::string_view path, size_t maxBytes, std::vector<uint8_t>& bytes,
                               int* error = nullptr);

// Removes from the folder (not below it) the temporary files of replacing
// writes that a process ended during its write left behind: names of the
// file layer's form (kTemporaryPrefix and six characters), regular files of
// this user that no running write holds. The number removed.
int RemoveLeftoverTemporaryFiles(std::string_view folder);

} // namespace sys
