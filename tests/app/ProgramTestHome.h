#pragma once
// Starting the real program from the tests: a spawn with a given
// environment and standard error into a file, and a home of its own (runtime,
// data, config, home and pictures folders) for each run.

#include "support/VxTest.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace apptest
{

// Starts the program with exactly the environment given (and ASAN_OPTIONS
// when the test has it), the arguments after the program's name and standard
// error into the file errors; the pid, -1 when it did not start.
inline pid_t SpawnProgram(const std::string& program, std::map<std::string, std::string> env,
                          const std::vector<std::string>& arguments, const std::filesystem::path& errors)
{
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
        env["ASAN_OPTIONS"] = asan;
    std::vector<std::string> texts;
    for (const auto& [name, value] : env)
        texts.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& text : texts)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string errorFile = errors.string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// The exit status, -1 when the program did not end normally.
inline int WaitExit(pid_t pid)
{
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The folders of one run of the staged program, pictures going to
// home/Pictures.
struct ProgramHome
{
    ProgramHome()
    {
        for (const char* folder : {"rt", "data", "home", "config", "home/Pictures"})
            std::filesystem::create_directories(dir.Path() / folder);
        chmod((dir.Path() / "rt").c_str(), 0700);
        dir.Write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
    }

    std::filesystem::path Pictures() const { return dir.Path() / "home/Pictures"; }
    std::filesystem::path Log() const
    {
        return dir.Path() / "data/Palomir Games/Vantorix 4100/vantorix4100.log";
    }
    std::filesystem::path Settings() const
    {
        return dir.Path() / "data/Palomir Games/Vantorix 4100/vantorix4100.cfg";
    }
    std::filesystem::path Errors() const { return dir.Path() / "stderr.txt"; }

    // Starts the program on the kit backend with the frame limit, the key
    // script and the arguments; the pid. Standard error goes to Errors();
    // another program file may be given.
    pid_t Start(int frames, const std::string& input = "", std::string program = "",
                const std::string& backend = "headless", const std::vector<std::string>& arguments = {}) const
    {
        const std::map<std::string, std::string> env = {
            {"XDG_RUNTIME_DIR", (dir.Path() / "rt").string()},
            {"XDG_DATA_HOME", (dir.Path() / "data").string()},
            {"XDG_CONFIG_HOME", (dir.Path() / "config").string()},
            {"HOME", (dir.Path() / "home").string()},
            {"VX_KIT_BACKEND", backend},
            {"VX_KIT_FRAMES", std::to_string(frames)},
            {"VX_KIT_INPUT", input},
            {"VX_KIT_DESKTOP", "320x200"},
            {"PATH", "/usr/bin:/bin"},
        };
        if (program.empty())
            program = (vxtest::StageDir() / "bin/vantorix4100").string();
        return SpawnProgram(program, env, arguments, Errors());
    }

    vxtest::TempDir dir;
};

} // namespace apptest
