/*
 * Lists folders and creates, removes and tests them, resolving paths through SysPath before the
 * system calls. A search reads the whole folder at once: First filters and sorts the matches into
 * mEntries, and Next only moves mIndex over that snapshot, so later changes on disk do not show.
 * Creating or removing a folder also tells the path cache, once the system call has succeeded.
 */
#include "platform/system/SysDir.h"

#include "platform/system/SysPath.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys
{

namespace
{

int DotRank(const std::string& name)
{
    if (name == ".")
        return 0;
    if (name == "..")
        return 1;
    return 2;
}

} // namespace

bool DirSearch::First(std::string_view rawPattern)
{
    mEntries.clear();
    mIndex = 0;
    const std::string pattern = ToSlashes(rawPattern);
    const size_t slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : pattern.substr(0, slash + 1);
    const std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    if (namePattern.empty())
        return false;

    std::string real;
    if (!ResolveExisting(folder, real))
        return false;
    DIR* dir = opendir(real.c_str());
    if (dir == nullptr)
        return false;
    while (dirent* e = readdir(dir))
    {
        const std::string_view name(e->d_name);
        if (IsTemporaryName(name) || !MatchWildcard(namePattern, name))
            continue;
        DirEntry entry;
        entry.name = std::string(name);
        if (e->d_type == DT_DIR)
            entry.isDirectory = true;
        else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK)
        {
            // A link counts as what it points at.
            struct stat st;
            // Flag 0 follows links; a dangling one fails here and is listed as a non-folder.
            entry.isDirectory = fstatat(dirfd(dir), e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        mEntries.push_back(std::move(entry));
    }
    closedir(dir);
    std::sort(mEntries.begin(), mEntries.end(),
              [](const DirEntry& a, const DirEntry& b)
              {
                  // The rank comes first because a name such as "!a" has a lower first byte than
                  // ".".
                  const int ra = DotRank(a.name), rb = DotRank(b.name);
                  if (ra != rb)
                      return ra < rb;
                  return CompareNamesNoCase(a.name, b.name) < 0;
              });
    return !mEntries.empty();
}

bool DirSearch::Next()
{
    // With three entries, index 2 gives 3 >= 3 and stays on the last, so Current remains valid;
    // adding to mIndex avoids size() - 1 wrapping when empty.
    if (mIndex + 1 >= mEntries.size())
    {
        mIndex = mEntries.empty() ? 0 : mEntries.size() - 1;
        return false;
    }
    ++mIndex;
    return true;
}

bool CreateFolder(std::string_view path)
{
    std::string real;
    if (!ResolveForCreate(path, real))
        return false;
    if (::mkdir(real.c_str(), 0777) != 0)
        return false;
    PathCacheNoteCreated(real);
    return true;
}

bool RemoveFolder(std::string_view path)
{
    std::string real;
    if (!ResolveExisting(path, real))
        return false;
    // "data/old/" becomes "data/old" for rmdir and the cache; the size test keeps a lone "/".
    while (real.size() > 1 && real.back() == '/')
        real.pop_back();
    if (::rmdir(real.c_str()) != 0)
        return false;
    PathCacheNoteRemoved(real);
    return true;
}

bool IsFolder(std::string_view path)
{
    std::string real;
    struct stat st;
    return ResolveExisting(path, real) && ::stat(real.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsTaken(std::string_view path)
{
    std::string real;
    return ResolveExisting(path, real);
}

bool IsWritableFolder(std::string_view path)
{
    std::string real;
    return IsFolder(path) && ResolveExisting(path, real) && ::access(real.c_str(), W_OK | X_OK) == 0;
}

} // namespace sys
