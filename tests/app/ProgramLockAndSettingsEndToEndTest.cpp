// The real program, headless, on the single-instance lock's places and on
// damaged settings files. Each test runs the program from a program folder
// of its own: the staged program under a name of this test run (the lock
// and the settings file are named after the program file), beside links to
// the staged data, with its own runtime, data and home folders.

#include "ProgramTestHome.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

class ProgramFolder
{
public:
    explicit ProgramFolder(const std::string& tag) : mName("vxe2e" + tag + std::to_string(::getpid()))
    {
        const fs::path stage = vxtest::StageDir();
        fs::create_directories(mDir.Path() / "prog/bin");
        std::error_code error;
        fs::create_hard_link(stage / "bin/vantorix4100", Program(), error);
        if (error)
            fs::copy_file(stage / "bin/vantorix4100", Program());
        fs::create_directory_symlink(stage / "data", mDir.Path() / "prog/data");
        fs::create_directory_symlink(stage / "media", mDir.Path() / "prog/media");
        for (const char* folder : {"rt", "share", "home"})
            fs::create_directories(mDir.Path() / folder);
        ::chmod((mDir.Path() / "rt").c_str(), 0700);
        mRuntime = (mDir.Path() / "rt").string();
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
    fs::path Program() const { return mDir.Path() / "prog/bin" / mName; }
    fs::path UserFolder() const { return mDir.Path() / "share/Palomir Games/Vantorix 4100"; }
    fs::path Settings() const { return UserFolder() / (mName + ".cfg"); }
    fs::path Log() const { return UserFolder() / (mName + ".log"); }
    fs::path Errors() const { return mDir.Path() / "stderr.txt"; }
    std::string TmpLock() const { return "/tmp/" + mName + "-" + std::to_string(::getuid()) + ".lock"; }
    void SetRuntime(const std::string& folder) { mRuntime = folder; }
    const vxtest::TempDir& Dir() const { return mDir; }

    // Starts the program for the number of frames (0: until stopped),
    // standard error into Errors(); the pid.
    pid_t Start(int frames)
    {
        const std::map<std::string, std::string> env = {
            {"XDG_RUNTIME_DIR", mRuntime},
            {"XDG_DATA_HOME", (mDir.Path() / "share").string()},
            {"XDG_CONFIG_HOME", (mDir.Path() / "home/.config").string()},
            {"HOME", (mDir.Path() / "home").string()},
            {"VX_KIT_BACKEND", "headless"},
            {"VX_KIT_DESKTOP", "320x200"},
            {"VX_KIT_FRAMES", std::to_string(frames)},
            {"PATH", "/usr/bin:/bin"},
        };
        const pid_t pid = apptest::SpawnProgram(Program().string(), env, {}, Errors());
        if (pid < 0)
            return -1;
        mRunning.push_back(pid);
        return pid;
    }

    // The exit status of a started copy, -1 when it did not end by itself.
    int Finish(pid_t pid)
    {
        int status = 0;
        const bool waited = pid > 0 && ::waitpid(pid, &status, 0) == pid;
        std::erase(mRunning, pid);
        return waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Ends a copy that runs without a frame limit.
    void Stop(pid_t pid)
    {
        ::kill(pid, SIGKILL);
        Finish(pid);
    }

    std::vector<std::string> LogLines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(Log());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    int LogLinesStartingWith(const std::string& start) const
    {
        int count = 0;
        for (const std::string& line : LogLines())
            count += line.rfind(start, 0) == 0 ? 1 : 0;
        return count;
    }

private:
    vxtest::TempDir mDir;
    std::string mName;
    std::string mRuntime;
    std::vector<pid_t> mRunning;
};

std::string Utf16Le(const std::string& text)
{
    std::string out("\xFF\xFE", 2);
    for (char c : text)
    {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST(ProgramLockEndToEnd, MissingRuntimeFolderStillLocksOutASecondCopy)
{
    ProgramFolder folder("lock");
    folder.SetRuntime((folder.Dir().Path() / "no-such-runtime").string());

    const pid_t first = folder.Start(0);
    ASSERT_GT(first, 0);
    // the first copy holds the lock once its log has lines past the lock
    bool started = false;
    for (int i = 0; i < 800 && !started; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        started = folder.LogLinesStartingWith("Init GFX...") == 1;
    }
    ASSERT_TRUE(started);
    EXPECT_TRUE(fs::exists(folder.TmpLock()));

    EXPECT_EQ(folder.Finish(folder.Start(3)), 255);
    EXPECT_EQ(folder.LogLinesStartingWith("Init GFX..."), 1) << "the second copy touched the log";
    folder.Stop(first);
}

TEST(ProgramLockEndToEnd, NoLockPlaceEndsStartupWithStatus1NamingEveryPlace)
{
    ProgramFolder folder("nolock");
    const std::string runtime = (folder.Dir().Path() / "no-such-runtime").string();
    folder.SetRuntime(runtime);
    // a link of ours under the /tmp name: that place is refused too
    ASSERT_EQ(::symlink((folder.Dir().Path() / "victim").c_str(), folder.TmpLock().c_str()), 0);

    EXPECT_EQ(folder.Finish(folder.Start(3)), 1);
    const std::string said = vxtest::ReadFileBytes(folder.Errors());
    EXPECT_NE(said.find("start-up failed: no single-instance lock"), std::string::npos) << said;
    EXPECT_NE(said.find(runtime + "/" + folder.Name() + ".lock ("), std::string::npos) << said;
    EXPECT_NE(said.find(folder.TmpLock() + " ("), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(folder.Log()));
    EXPECT_FALSE(fs::exists(folder.Dir().Path() / "victim"));
}

TEST(ProgramSettingsEndToEnd, DamagedSettingsFileSurvivesBesideTheNewOne)
{
    ProgramFolder folder("cfg");
    ASSERT_EQ(folder.Finish(folder.Start(2)), 0);
    const std::string saved = vxtest::ReadFileBytes(folder.Settings());
    ASSERT_EQ(saved.substr(0, 2), "\xFF\xFE");
    const fs::path damaged = folder.Settings().string() + ".damaged";

    struct Case
    {
        const char* what;
        std::string bytes;
        bool kept;
    };
    const Case cases[] = {
        {"cut inside an element", saved.substr(0, saved.size() / 2), true},
        {"not a settings file", "\x01\x02 this is no xml", true},
        {"only the root's last line break half there", saved.substr(0, saved.size() - 1), false},
    };
    for (const Case& c : cases)
    {
        fs::remove(damaged);
        WriteBytes(folder.Settings(), c.bytes);
        ASSERT_EQ(folder.Finish(folder.Start(2)), 0) << c.what;
        EXPECT_EQ(fs::exists(damaged), c.kept) << c.what;
        if (c.kept)
        {
            EXPECT_EQ(vxtest::ReadFileBytes(damaged), c.bytes) << c.what;
        }
        EXPECT_EQ(folder.LogLinesStartingWith("!The settings file "), c.kept ? 1 : 0) << c.what;
        // the new file is whole again
        EXPECT_EQ(vxtest::ReadFileBytes(folder.Settings()), saved) << c.what;
    }

    // a UTF-16 file cut at an odd byte is read as UTF-16: its settings apply
    const std::string stored = Utf16Le("<var name=\"s_debuglevel\" value=\"2\"").substr(2);
    const size_t at = saved.find(stored);
    ASSERT_NE(at, std::string::npos);
    std::string changed = saved;
    changed.replace(at, stored.size(), Utf16Le("<var name=\"s_debuglevel\" value=\"1\"").substr(2));
    WriteBytes(folder.Settings(), changed.substr(0, changed.size() - 1));
    ASSERT_EQ(folder.Finish(folder.Start(2)), 0);
    EXPECT_EQ(folder.LogLinesStartingWith("cfg: s_debuglevel = 1"), 1);
    EXPECT_FALSE(fs::exists(damaged));
    EXPECT_EQ(vxtest::ReadFileBytes(folder.Settings()), changed);
}
