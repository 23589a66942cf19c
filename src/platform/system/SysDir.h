#pragma once
// Directory searches and folders on the local disk.
//
// A search takes a folder and a name pattern ("data/lang/*", "Units/*.*").
// The folder is resolved as SysPath.h describes; the pattern matches names
// without regard to case ("*.*" also matches names without a dot). Entries
// come sorted by name without regard to case, "." and ".." first, so every
// list built from a search is the same on every machine. The temporary files
// of replacing writes are never listed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sys
{

struct DirEntry
{
    std::string name;
    bool isDirectory = false;
};

class DirSearch
{
public:
    // Starts a search; false when the folder is missing or nothing matches.
    bool First(std::string_view pattern);
    // Moves to the next entry; false after the last.
    bool Next();
    // The current entry; valid after a successful First or Next.
    const DirEntry& Current() const { return mEntries[mIndex]; }

private:
    std::vector<DirEntry> mEntries;
    size_t mIndex = 0;
};

// Creates one folder (its parent must exist). False when the folder, or an
// entry whose name equals it without regard to case, already exists.
bool CreateFolder(std::string_view path);
// Removes an empty folder.
bool RemoveFolder(std::string_view path);
// True when the path names an existing folder.
bool IsFolder(std::string_view path);
// True when anything stands at the path (a file, folder, device, or a link,
// which is not followed).
bool IsTaken(std::string_view path);
// True when the path names an existing folder this process may create
// files in.
bool IsWritableFolder(std::string_view path);

} // namespace sys
