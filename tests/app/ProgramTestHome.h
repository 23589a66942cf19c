#pragma once
// Starting the real program from the tests: a spawn with a given
// environment and standard error into a file, a home of its own (runtime,
// data, config, home and pictures folders) for each run, and a program
// folder of its own for tests that need the program under a name of their
// own or data they may damage.

#include "platform/system/SysFolders.h"
#include "support/VxTest.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace apptest
{

// The variables a child takes from the test's own environment when the
// test gives no value of its own: the sanitizers' options, Mesa's llvmpipe
// drawing on the calling thread without a shader cache as the test
// processes do, and OpenMP (the texture compressor's loops) on one thread
// (CTest sets all three). Without them in the test's environment a child
// still draws and compresses on one thread: else each child's off-screen
// drawing starts a thread per core, several children at once outnumber the
// cores, and a run's frames would take a time that depends on the
// machine's cores. OpenMP's threads also spin while they wait for work: a
// third of a short run's CPU time went there.
// Also CI, and where the EGL and Mesa loaders look for their drivers, so
// that a child sees the same drivers, and fails without them, as its test.
struct InheritedVariable
{
    const char* name;
    const char* fallback; // nullptr: none when the test has none
};
inline constexpr InheritedVariable kInheritedVariables[] = {
    {"ASAN_OPTIONS", nullptr},
    {"UBSAN_OPTIONS", nullptr},
    {"LSAN_OPTIONS", nullptr},
    {"LP_NUM_THREADS", "0"},
    {"MESA_SHADER_CACHE_DISABLE", "true"},
    {"OMP_NUM_THREADS", "1"},
    {"CI", nullptr},
    {"LIBGL_DRIVERS_PATH", nullptr},
    {"__EGL_VENDOR_LIBRARY_DIRS", nullptr},
    {"__EGL_VENDOR_LIBRARY_FILENAMES", nullptr},
};

// Starts the program with exactly the environment given (and the inherited
// variables above; leak checks off, see vxtest::ChildAsanOptions), the
// arguments after the program's name and standard error into the file
// errors; the pid, -1 when it did not start.
inline pid_t SpawnProgram(const std::string& program, std::map<std::string, std::string> env,
                          const std::vector<std::string>& arguments, const std::filesystem::path& errors)
{
    // A child's llvmpipe keeps its compiled shaders in the folder that
    // VX_CHILD_SHADER_CACHE names (CTest names one in the build folder),
    // shared by every child: LLVM's compiles took up to a sixth of a
    // scene's CPU time, and eleven scene tests took about 5 % less with the
    // cache. The test processes keep none (see above); a child may, as its
    // leak checks are off.
    const char* shaders = std::getenv("VX_CHILD_SHADER_CACHE");
    if (shaders != nullptr && *shaders != '\0' && env.count("MESA_SHADER_CACHE_DISABLE") == 0 &&
        env.count("MESA_SHADER_CACHE_DIR") == 0)
    {
        env["MESA_SHADER_CACHE_DISABLE"] = "false";
        env["MESA_SHADER_CACHE_DIR"] = shaders;
    }
    for (const InheritedVariable& variable : kInheritedVariables)
    {
        const char* value = std::getenv(variable.name);
        if (value == nullptr)
            value = variable.fallback;
        if (value != nullptr)
            env.try_emplace(variable.name, value);
    }
    const auto asan = env.find("ASAN_OPTIONS");
    env["ASAN_OPTIONS"] = vxtest::ChildAsanOptions(asan != env.end() ? asan->second.c_str() : nullptr);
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

// The exit status, -1 when the program did not end normally, -2 when it
// was still running after the bound and had to be killed (a hang).
inline int WaitExitWithin(pid_t pid, std::chrono::seconds bound)
{
    if (pid <= 0)
        return -1;
    const auto give_up = std::chrono::steady_clock::now() + bound;
    int status = 0;
    for (;;)
    {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0)
            return -1;
        if (std::chrono::steady_clock::now() > give_up)
        {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The lines of a text file, or of a text.
inline std::vector<std::string> FileLines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The log's lines about files of the game's own data that could not be
// opened and about text ids without a text. The game's data is what its
// devices name ("base:", "mod:", "lang:"); the user's own files ("save:")
// and the kit's made-up or built-in names (no device, or in angle brackets)
// are not.
inline std::vector<std::string> DataFaults(const std::vector<std::string>& log)
{
    std::vector<std::string> faults;
    for (const std::string& line : log)
    {
        const size_t open = line.find("Open(\"");
        const std::string path = open == std::string::npos ? "" : line.substr(open + 6);
        const bool gameData =
            path.rfind("base:", 0) == 0 || path.rfind("mod:", 0) == 0 || path.rfind("lang:", 0) == 0;
        const bool missingFile = line.find("Could not open") != std::string::npos && gameData &&
                                 path.find('<') == std::string::npos;
        const bool missingText = line.rfind("!StringsMetaList: no text for the id", 0) == 0;
        if (missingFile || missingText)
            faults.push_back(line);
    }
    return faults;
}

inline std::vector<std::string> NonEmptyLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size())
    {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty())
            lines.push_back(line);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return lines;
}

inline int CountStarting(const std::vector<std::string>& lines, const std::string& start)
{
    int count = 0;
    for (const std::string& line : lines)
        count += line.rfind(start, 0) == 0 ? 1 : 0;
    return count;
}

// The start of a key script that skips the three start-up videos, one left
// click each, so that the main menu opens after frame 6.
inline constexpr const char* kSkipStartupVideos = "1:MouseLeft,3:MouseLeft,5:MouseLeft";

// The program's clock in the runs of the staged program (VX_KIT_FRAME_MS):
// each frame is 20 ms however fast the machine draws it, so a key script's
// step meets the slides, fades, videos and timers as far on a fast machine
// as on a slow one.
inline constexpr const char* kFrameMs = "20";
// The same clock in frames of 50 ms, one for each of the game's ticks at
// normal speed, for a run that waits out a flight, a cut-scene, a drive or
// minutes of play and looks at where they end: the game plays the same
// ticks in fewer frames drawn between them (the frames, not the ticks, took
// most of such a run's CPU time).
inline constexpr const char* kSceneFrameMs = "50";

// The error lines ("?...") of a log. The video element marks the line of a
// video it opened like an error; those lines are not counted.
inline int CountErrorLines(const std::vector<std::string>& lines)
{
    return CountStarting(lines, "?") -
           CountStarting(lines, "?UIStaticVideo::StartVideo(): successfully opened");
}

// Fills `program` with the staged program folder (hard links where it can)
// and this test program as its binary, so that a child runs from a folder
// of its own: the binary's path there, or an empty path with the reason in
// `why` when it could not.
inline std::filesystem::path CopyProgramWithSelf(const std::filesystem::path& program, std::string& why)
{
    std::error_code error;
    std::filesystem::copy(
        vxtest::StageDir(), program,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::create_hard_links, error);
    if (error)
    {
        why = "no program folder: " + error.message();
        return {};
    }
    const std::filesystem::path self = sys::ProgramFile();
    const std::filesystem::path binary = program / "bin" / self.filename();
    std::filesystem::create_hard_link(self, binary, error);
    if (error)
        std::filesystem::copy_file(self, binary, error);
    if (error)
    {
        why = "no test program in the folder: " + error.message();
        return {};
    }
    return binary;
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
            {"VX_KIT_FRAME_MS", kFrameMs},
            {"PATH", "/usr/bin:/bin"},
        };
        if (program.empty())
            program = (vxtest::StageDir() / "bin/vantorix4100").string();
        return SpawnProgram(program, env, arguments, Errors());
    }

    vxtest::TempDir dir;
};

// The environment every child run of the program shares: the home's own
// folders, the kit's backend, frames not paced, the desktop's size, the
// input script after the start-up videos' skip, a plain PATH and the
// source tree.
inline std::map<std::string, std::string> ChildRunEnv(const ProgramHome& home, const std::string& backend,
                                                      int width, int height, const std::string& input)
{
    return {
        {"XDG_RUNTIME_DIR", (home.dir.Path() / "rt").string()},
        {"XDG_DATA_HOME", (home.dir.Path() / "data").string()},
        {"XDG_CONFIG_HOME", (home.dir.Path() / "config").string()},
        {"HOME", (home.dir.Path() / "home").string()},
        {"VX_KIT_BACKEND", backend},
        {"VX_KIT_FRAMES", "0"},
        {"VX_KIT_DESKTOP", std::to_string(width) + "x" + std::to_string(height)},
        {"VX_KIT_INPUT", std::string(kSkipStartupVideos) + (input.empty() ? "" : "," + input)},
        {"PATH", "/usr/bin:/bin"},
        {"VX_SOURCE_DIR", vxtest::SourceDir().string()},
    };
}

// A program folder of one test: the staged program under a name of this
// test run (the lock, the log and the settings file are named after the
// program file) beside the staged data (linked, or copied for a test that
// damages it) and media, with its own runtime, data and home folders.
class ProgramFolder
{
public:
    explicit ProgramFolder(const std::string& tag, bool copyData = false)
        : mName("vxe2e" + tag + std::to_string(::getpid()))
    {
        namespace fs = std::filesystem;
        const fs::path stage = vxtest::StageDir();
        fs::create_directories(mDir.Path() / "prog/bin");
        std::error_code error;
        fs::create_hard_link(stage / "bin/vantorix4100", Program(), error);
        if (error)
            fs::copy_file(stage / "bin/vantorix4100", Program());
        if (copyData)
            fs::copy(stage / "data", DataFolder(), fs::copy_options::recursive);
        else
            fs::create_directory_symlink(stage / "data", DataFolder());
        fs::create_directory_symlink(stage / "media", mDir.Path() / "prog/media");
        for (const char* folder : {"rt", "share", "home"})
            fs::create_directories(mDir.Path() / folder);
        ::chmod((mDir.Path() / "rt").c_str(), 0700);
        env = {
            {"XDG_RUNTIME_DIR", (mDir.Path() / "rt").string()},
            {"XDG_DATA_HOME", (mDir.Path() / "share").string()},
            {"XDG_CONFIG_HOME", (mDir.Path() / "home/.config").string()},
            {"HOME", (mDir.Path() / "home").string()},
            {"VX_KIT_BACKEND", "headless"},
            {"VX_KIT_DESKTOP", "320x200"},
            {"VX_KIT_FRAME_MS", kFrameMs},
            {"PATH", "/usr/bin:/bin"},
        };
    }

    ~ProgramFolder()
    {
        for (pid_t pid : mRunning)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::unlink(TmpLock().c_str());
    }

    const std::string& Name() const { return mName; }
    std::filesystem::path Program() const { return mDir.Path() / "prog/bin" / mName; }
    std::filesystem::path DataFolder() const { return mDir.Path() / "prog/data"; }
    std::filesystem::path UserFolder() const { return mDir.Path() / "share/Palomir Games/Vantorix 4100"; }
    std::filesystem::path Settings() const { return UserFolder() / (mName + ".cfg"); }
    std::filesystem::path Log() const { return UserFolder() / (mName + ".log"); }
    std::filesystem::path Lock() const { return UserFolder() / (mName + ".lock"); }
    std::filesystem::path Errors() const { return mDir.Path() / "stderr.txt"; }
    std::string TmpLock() const { return "/tmp/" + mName + "-" + std::to_string(::getuid()) + ".lock"; }
    const vxtest::TempDir& Dir() const { return mDir; }

    // Starts the program for the number of frames (0: until stopped) with
    // the key script, standard error into Errors(); the pid. A wrapper (a
    // program and its arguments) runs the program as its last argument.
    pid_t Start(int frames, const std::string& input = "", const std::vector<std::string>& wrapper = {})
    {
        std::map<std::string, std::string> with = env;
        with["VX_KIT_FRAMES"] = std::to_string(frames);
        with["VX_KIT_INPUT"] = input;
        std::vector<std::string> arguments(wrapper.size() > 1 ? wrapper.begin() + 1 : wrapper.end(),
                                           wrapper.end());
        if (!wrapper.empty())
            arguments.push_back(Program().string());
        const pid_t pid =
            SpawnProgram(wrapper.empty() ? Program().string() : wrapper.front(), with, arguments, Errors());
        if (pid < 0)
            return -1;
        mRunning.push_back(pid);
        return pid;
    }

    // The exit status of a started copy; -1 when it did not end by itself,
    // -2 when it still ran after twenty minutes (it is killed then). The
    // bound is for a hang: an off-screen run of some thousand frames draws
    // on one thread and, with every shard running at once on a loaded
    // machine, takes several minutes.
    int Finish(pid_t pid)
    {
        const int status = WaitExitWithin(pid, std::chrono::seconds(1200));
        std::erase(mRunning, pid);
        return status;
    }

    // Ends a copy that runs without a frame limit.
    void Stop(pid_t pid)
    {
        ::kill(pid, SIGKILL);
        Finish(pid);
    }

    // Waits until the log has a line that starts so; false after about 20 s.
    bool WaitForLogLine(const std::string& start) const
    {
        for (int i = 0; i < 800; ++i)
        {
            if (LogLinesStartingWith(start) > 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    std::vector<std::string> LogLines() const { return FileLines(Log()); }
    int LogLinesStartingWith(const std::string& start) const { return CountStarting(LogLines(), start); }
    std::vector<std::string> ErrorLines() const { return NonEmptyLines(vxtest::ReadFileBytes(Errors())); }

    // What a start finds in the environment; Start adds the frames and keys.
    std::map<std::string, std::string> env;

private:
    vxtest::TempDir mDir;
    std::string mName;
    std::vector<pid_t> mRunning;
};

} // namespace apptest
