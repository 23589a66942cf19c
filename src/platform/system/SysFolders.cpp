/*
 * Asks the system for the program file, the working folder and the user's folders, and makes
 * missing folders level by level. The user folders build on each other: an absolute environment
 * variable wins, otherwise the path is derived from HomeFolder, and the data folder is then
 * created through MakeFolders. New levels are reported to the path cache, so that later look-ups
 * without regard to case find them. Nothing is kept here between calls.
 */
#include "platform/system/SysFolders.h"

#include "platform/system/SysPath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sys
{

namespace
{

// Unset, empty and relative values all read as "". Trailing slashes go, but a lone "/" stays:
// "/home/a//" gives "/home/a".
std::string AbsoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return std::string();
    std::string out(value);
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool MakeFolders(std::string_view path, unsigned mode, int* error)
{
    const std::string folder(path);
    // The answer for an empty path, for which the loop never runs.
    int number = ENOENT;
    // Starting at 1 keeps the root from being a level: "/a/b" is cut at 2 and 4, giving "/a" and
    // then "/a/b".
    for (size_t pos = 1; pos <= folder.size(); ++pos)
    {
        if (pos != folder.size() && folder[pos] != '/')
            continue;
        const std::string level = folder.substr(0, pos);
        if (IsDirectory(level))
            continue;
        // EEXIST is no failure yet: another process may have made the level since the check above,
        // or a file has the name. The second IsDirectory tells which.
        if (::mkdir(level.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
        {
            number = errno;
            break;
        }
        if (IsDirectory(level))
            PathCacheNoteCreated(level);
        else
        {
            // a file (or a link to one) stands where a folder should
            number = ENOTDIR;
            break;
        }
    }
    if (!folder.empty() && IsDirectory(folder))
        return true;
    if (error != nullptr)
        *error = number;
    return false;
}

std::string ProgramFile()
{
    std::vector<char> buf(PATH_MAX);
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    // readlink adds no terminator and cuts a long path silently, so a full buffer counts as a cut
    // path.
    if (n <= 0 || static_cast<size_t>(n) >= buf.size())
        return std::string();
    return std::string(buf.data(), static_cast<size_t>(n));
}

std::string WorkingFolder()
{
    // on the stack: every relative path the file devices check asks for it
    char buf[PATH_MAX];
    if (::getcwd(buf, sizeof(buf)) == nullptr)
        return std::string();
    return std::string(buf);
}

bool SetWorkingFolder(std::string_view path)
{
    std::string real;
    if (!ResolveExisting(path, real))
        return false;
    return ::chdir(real.c_str()) == 0;
}

std::string HomeFolder()
{
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty())
        return home;
    std::vector<char> buf(16384);
    passwd pw;
    passwd* result = nullptr;
    // A user without an entry can give 0 with a null result, so both are checked. pw_dir points
    // into buf and is copied out before buf goes.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr && result->pw_dir[0] == '/')
        return std::string(result->pw_dir);
    return std::string();
}

std::string UserDataFolder()
{
    std::string folder = AbsoluteEnv("XDG_DATA_HOME");
    if (folder.empty())
    {
        const std::string home = HomeFolder();
        if (home.empty())
            return std::string();
        folder = (home == "/" ? std::string() : home) + "/.local/share";
    }
    if (!MakeFolders(folder, 0700))
        return std::string();
    return folder;
}

std::string UserDataFolderProblem(std::string* folder)
{
    std::string tried = AbsoluteEnv("XDG_DATA_HOME");
    if (tried.empty())
    {
        const std::string home = HomeFolder();
        if (home.empty())
            return "no home folder is known ($HOME is not set and the user database names none)";
        tried = (home == "/" ? std::string() : home) + "/.local/share";
    }
    if (folder != nullptr)
        *folder = tried;
    int error = 0;
    // A fresh attempt, not a record of the last one: it can make the folder and so answer "".
    if (MakeFolders(tried, 0700, &error))
        return std::string();
    return std::strerror(error);
}

std::string PicturesFolder()
{
    const std::string home = HomeFolder();
    std::string config = AbsoluteEnv("XDG_CONFIG_HOME");
    if (config.empty())
    {
        if (home.empty())
            return std::string();
        config = home + "/.config";
    }
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    std::string value;
    bool found = false;
    while (std::getline(in, line))
    {
        const size_t start = line.find_first_not_of(" \t");
        // 17 is the length of "XDG_PICTURES_DIR=". A line starting with '#' fails the compare, and
        // a later match replaces an earlier one.
        if (start == std::string::npos || line.compare(start, 17, "XDG_PICTURES_DIR=") != 0)
            continue;
        std::string v = line.substr(start + 17);
        if (v.size() >= 2 && v.front() == '"')
        {
            const size_t close = v.find('"', 1);
            v = v.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        }
        value = v;
        found = true;
    }
    if (!found)
        return std::string();
    if (value.compare(0, 5, "$HOME") == 0)
    {
        if (home.empty())
            return std::string();
        value = home + value.substr(5);
    }
    if (value.empty() || value.front() != '/')
        return std::string();
    // Also folds the double slash that a home of "/" leaves: "//Pictures" becomes "/Pictures".
    const std::string folder = NormalizeLexically(value);
    std::string trimmed = folder;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    // The XDG rule: a folder set to the home folder itself means "none".
    if (trimmed == NormalizeLexically(home) || !IsDirectory(trimmed))
        return std::string();
    return trimmed;
}

} // namespace sys
