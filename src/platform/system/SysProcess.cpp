#include "platform/system/SysProcess.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace sys
{

void ExitNow(int code)
{
    std::_Exit(code);
}

bool StandardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

void SleepMs(uint32_t milliseconds)
{
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(milliseconds / 1000u);
    ts.tv_nsec = static_cast<long>(milliseconds % 1000u) * 1000000L;
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR)
    {
    }
}

namespace
{

// Programs we started and have not collected yet. They are not waited for;
// each call collects the ones that have ended, so none lingers as a zombie
// for longer than until the next start.
std::vector<pid_t> g_started;

void CollectEnded()
{
    for (size_t i = 0; i < g_started.size();)
    {
        int status = 0;
        const pid_t rc = ::waitpid(g_started[i], &status, WNOHANG);
        if (rc == 0)
        {
            ++i;
            continue;
        }
        g_started.erase(g_started.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

} // namespace

bool StartProgram(std::string_view path, const std::vector<std::string>& args)
{
    const std::string file(path);
    struct stat st;
    if (file.empty() || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        ::access(file.c_str(), X_OK) != 0)
        return false;
    std::vector<std::string> owned;
    owned.reserve(args.size() + 1);
    owned.push_back(file);
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    CollectEnded();
    pid_t pid = 0;
    // posix_spawn reports a failed exec as its result, so a file that cannot
    // run is false here rather than a child that dies at once.
    if (::posix_spawn(&pid, file.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    g_started.push_back(pid);
    return true;
}

} // namespace sys
