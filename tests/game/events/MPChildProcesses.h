#pragma once
// Sessions of several processes for tests: the test program starts itself
// again with one child test and its role in the environment; the processes
// meet through small files (notes) in a folder of the parent's, and the
// parent gives its children a wall-clock limit.

#include "support/VxTest.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace mpchild
{

// A note for the other processes: written whole, then renamed into place.
inline void Note(const std::filesystem::path& folder, const std::string& name, const std::string& text = "")
{
    const std::filesystem::path temporary = folder / (name + ".part");
    {
        std::ofstream out(temporary);
        out << text;
    }
    std::filesystem::rename(temporary, folder / name);
}

inline bool ReadNote(const std::filesystem::path& folder, const std::string& name,
                     std::string* text = nullptr)
{
    std::ifstream in(folder / name);
    if (!in)
        return false;
    if (text != nullptr)
        std::getline(in, *text, '\0');
    return true;
}

// Starts this program with the one test the filter names and the given
// variables added to the environment (the parent's GoogleTest variables
// left out: its sharding and filters are not the child's); -1 on failure.
inline pid_t Spawn(const std::string& filter,
                   const std::vector<std::pair<std::string, std::string>>& variables)
{
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string entryText = *entry;
        if (entryText.rfind("GTEST_", 0) != 0 && entryText.rfind("ASAN_OPTIONS=", 0) != 0)
            environment.push_back(entryText);
    }
    // leak checks stay in the parent (see vxtest::ChildAsanOptions)
    environment.push_back("ASAN_OPTIONS=" + vxtest::ChildAsanOptions(std::getenv("ASAN_OPTIONS")));
    for (const auto& [name, value] : variables)
        environment.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string filterArgument = "--gtest_filter=" + filter;
    std::string brief = "--gtest_brief=1";
    char* argv[] = {program.data(), filterArgument.data(), brief.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    return pid;
}

// Waits for the children until the deadline; each one's wait status, or -1
// for one that was still running and has been killed.
inline std::vector<int> WaitAll(const std::vector<pid_t>& children,
                                std::chrono::steady_clock::time_point deadline)
{
    std::vector<int> status(children.size(), -1);
    size_t running = children.size();
    while (running > 0 && std::chrono::steady_clock::now() < deadline)
    {
        for (size_t i = 0; i < children.size(); ++i)
        {
            if (status[i] != -1)
                continue;
            int code = 0;
            if (waitpid(children[i], &code, WNOHANG) == children[i])
            {
                status[i] = code;
                --running;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (status[i] == -1)
        {
            kill(children[i], SIGKILL);
            waitpid(children[i], nullptr, 0);
        }
    }
    return status;
}

// Kills and collects the children still listed when it goes (a test that
// stopped early); a test that waited for them empties the list first.
class Reaper
{
public:
    explicit Reaper(std::vector<pid_t>& children) : mChildren(children) {}
    ~Reaper() { WaitAll(mChildren, std::chrono::steady_clock::now()); }
    Reaper(const Reaper&) = delete;
    Reaper& operator=(const Reaper&) = delete;

private:
    std::vector<pid_t>& mChildren;
};

inline bool EndedWell(int status)
{
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace mpchild
