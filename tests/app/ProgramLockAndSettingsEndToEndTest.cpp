// The real program, headless, on the single-instance lock, on settings files
// that are damaged, no files at all or hold values their settings cannot
// take, on temporary files an earlier run left, and on settings and log that
// cannot be written at shutdown. Each test runs the program from a program
// folder of its own (see apptest::ProgramFolder).

#include "ProgramTestHome.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using apptest::ProgramFolder;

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

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The bytes of every file below the folder.
uintmax_t BytesBelow(const fs::path& folder)
{
    uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        if (entry.is_regular_file() && !entry.is_symlink())
            total += entry.file_size();
    }
    return total;
}

} // namespace

TEST(ProgramLockEndToEnd, OneLockForOneUserFolderWhateverTheRuntimeFolderSays)
{
    struct Case
    {
        const char* what;
        const char* firstRuntime; // "" unset, "rt" the runtime folder, "missing" one that does not exist
        const char* secondRuntime;
    };
    const Case cases[] = {
        {"set, then unset", "rt", ""},
        {"unset, then set", "", "rt"},
        {"missing, then set", "missing", "rt"},
    };
    for (const Case& c : cases)
    {
        ProgramFolder folder("lock");
        auto runtime = [&](const std::string& which)
        {
            if (which.empty())
                folder.env.erase("XDG_RUNTIME_DIR");
            else
                folder.env["XDG_RUNTIME_DIR"] = (folder.Dir().Path() / which).string();
        };
        runtime(c.firstRuntime);
        const pid_t first = folder.Start(0);
        ASSERT_GT(first, 0) << c.what;
        // the first copy holds the lock once its log has lines past the lock
        ASSERT_TRUE(folder.WaitForLogLine("Init GFX...")) << c.what;
        // the lock lies in the user folder it protects
        EXPECT_TRUE(fs::exists(folder.Lock())) << c.what;
        EXPECT_FALSE(fs::exists(folder.TmpLock())) << c.what;
        EXPECT_FALSE(fs::exists(folder.Dir().Path() / "rt" / (folder.Name() + ".lock"))) << c.what;

        runtime(c.secondRuntime);
        EXPECT_EQ(folder.Finish(folder.Start(3)), 255) << c.what;
        EXPECT_EQ(folder.LogLinesStartingWith("Init GFX..."), 1)
            << c.what << ": the second copy touched the log";
        // one line where the person who started it looks
        const std::vector<std::string> said = folder.ErrorLines();
        ASSERT_EQ(said.size(), 1u) << c.what;
        EXPECT_TRUE(Contains(said[0], folder.Name() + ": another copy is running")) << said[0];
        EXPECT_TRUE(Contains(said[0], folder.Lock().string())) << said[0];
        EXPECT_TRUE(Contains(said[0], "255")) << said[0];
        folder.Stop(first);
    }
}

TEST(ProgramLockEndToEnd, NoLockPlaceEndsStartupWithStatus1NamingEveryPlace)
{
    ProgramFolder folder("nolock");
    // links of ours under both names: the lock never follows a link
    fs::create_directories(folder.UserFolder());
    ASSERT_EQ(::symlink((folder.Dir().Path() / "victim1").c_str(), folder.Lock().c_str()), 0);
    ASSERT_EQ(::symlink((folder.Dir().Path() / "victim2").c_str(), folder.TmpLock().c_str()), 0);

    EXPECT_EQ(folder.Finish(folder.Start(3)), 1);
    const std::string said = vxtest::ReadFileBytes(folder.Errors());
    EXPECT_TRUE(Contains(said, "start-up failed: no single-instance lock")) << said;
    EXPECT_TRUE(Contains(said, folder.Lock().string() + " (")) << said;
    EXPECT_TRUE(Contains(said, folder.TmpLock() + " (")) << said;
    EXPECT_FALSE(fs::exists(folder.Log()));
    EXPECT_FALSE(fs::exists(folder.Dir().Path() / "victim1"));
    EXPECT_FALSE(fs::exists(folder.Dir().Path() / "victim2"));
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
        // and on standard error, in one line
        const std::vector<std::string> said = folder.ErrorLines();
        ASSERT_EQ(said.size(), c.kept ? 1u : 0u) << c.what;
        if (c.kept)
        {
            EXPECT_EQ(said[0], folder.Name() + ": the settings file " + folder.Settings().string() +
                                   " was damaged; it is kept as " + damaged.string());
        }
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

TEST(ProgramSettingsEndToEnd, OnlyARegularFileOfSaneSizeIsRead)
{
    ProgramFolder folder("cfgkind");
    ASSERT_EQ(folder.Finish(folder.Start(2)), 0);
    const std::string saved = vxtest::ReadFileBytes(folder.Settings());
    const fs::path damaged = folder.Settings().string() + ".damaged";
    // a settings file of 2 MB: a valid start, then padding in a comment
    std::string large = saved.substr(0, saved.size() - 2) + Utf16Le("<!--").substr(2);
    large += std::string(2 * 1024 * 1024, 'x') + Utf16Le("-->").substr(2);

    struct Case
    {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* logged;
        bool keptAside;
    };
    const Case cases[] = {
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         " is no regular file; it is not read", false},
        {"a link to /dev/urandom", [](const fs::path& p) { fs::create_symlink("/dev/urandom", p); },
         " is no regular file; it is not read", false},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         " is no regular file; it is not read", false},
        {"a file of 2 MB", [&](const fs::path& p) { WriteBytes(p, large); },
         " is larger than 1024 KB; it is not read", true},
    };
    for (const Case& c : cases)
    {
        fs::remove(damaged);
        fs::remove(folder.Settings());
        c.make(folder.Settings());
        // a start that hangs or floods the user folder would not end by itself
        ASSERT_EQ(folder.Finish(folder.Start(2)), 0) << c.what;
        EXPECT_EQ(folder.LogLinesStartingWith("!The settings file " + folder.Settings().string() + c.logged),
                  1)
            << c.what;
        const std::vector<std::string> said = folder.ErrorLines();
        ASSERT_GE(said.size(), 1u) << c.what;
        EXPECT_EQ(said[0], folder.Name() + ": the settings file " + folder.Settings().string() + c.logged);
        // what is kept aside was never copied: a large file moved aside whole
        EXPECT_EQ(fs::exists(damaged), c.keptAside) << c.what;
        if (c.keptAside)
        {
            EXPECT_EQ(fs::file_size(damaged), large.size()) << c.what;
        }
        EXPECT_LT(BytesBelow(folder.UserFolder()), (c.keptAside ? large.size() : 0u) + 1024u * 1024u)
            << c.what;
        // a new, regular settings file took its place; the defaults applied
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.Settings()))) << c.what;
        EXPECT_EQ(vxtest::ReadFileBytes(folder.Settings()), saved) << c.what;
    }
}

TEST(ProgramSettingsEndToEnd, ValuesTheirSettingCannotHoldAreRefusedAndTheDefaultStays)
{
    ProgramFolder folder("cfgval");
    ASSERT_EQ(folder.Finish(folder.Start(2)), 0);
    const std::string saved = vxtest::ReadFileBytes(folder.Settings());

    struct Value
    {
        const char* setting;
        const char* text;
        const char* why;
    };
    // two runs: a setting appears once per file
    const std::vector<std::vector<Value>> runs = {
        {{"k7_scrollspeed", "nan", "is not a number"},
         {"k7_voicevolume", "1e999", "is not finite"},
         {"s_debuglevel", "99999999999", "is out of the range of an integer"},
         {"r_clipnear", "1e39", "is out of the range of a float"}},
        {{"k7_scrollspeed", "inf", "is not a number"},
         {"k7_voicevolume", "-inf", "is not a number"},
         {"s_debuglevel", "-3000000000", "is out of the range of an integer"},
         {"r_clipnear", "", "is not a number"}},
    };
    const std::map<std::string, std::string> defaults = {
        {"k7_scrollspeed", "1"}, {"k7_voicevolume", "-1"}, {"s_debuglevel", "2"}, {"r_clipnear", "5"}};
    for (const std::vector<Value>& values : runs)
    {
        std::string text = "<?xml version=\"1.0\" ?>\n<config>\n";
        for (const Value& v : values)
            text += std::string("    <var name=\"") + v.setting + "\" value=\"" + v.text + "\" />\n";
        // a good value beside them applies
        text += "    <var name=\"k7_detaillevel\" value=\"1\" />\n</config>\n";
        WriteBytes(folder.Settings(), Utf16Le(text));
        ASSERT_EQ(folder.Finish(folder.Start(2)), 0);
        for (const Value& v : values)
        {
            const std::string& kept = defaults.at(v.setting);
            EXPECT_EQ(folder.LogLinesStartingWith(std::string("!Setting ") + v.setting + ": the value \"" +
                                                  v.text + "\" in the settings file " + v.why +
                                                  "; it keeps " + kept),
                      1)
                << v.setting << " = " << v.text;
            EXPECT_EQ(folder.LogLinesStartingWith(std::string("!Setting ") + v.setting), 1) << v.setting;
            EXPECT_EQ(folder.LogLinesStartingWith(std::string("cfg: ") + v.setting + " = " + kept), 1)
                << v.setting;
        }
        EXPECT_EQ(folder.LogLinesStartingWith("cfg: k7_detaillevel = 1"), 1);
        // the file is no damaged file: nothing kept aside, and the defaults are written back
        EXPECT_FALSE(fs::exists(folder.Settings().string() + ".damaged"));
        const std::string written = vxtest::ReadFileBytes(folder.Settings());
        for (const Value& v : values)
        {
            EXPECT_TRUE(Contains(written, Utf16Le(std::string("<var name=\"") + v.setting + "\" value=\"" +
                                                  defaults.at(v.setting) + "\"")
                                              .substr(2)))
                << v.setting;
        }
    }
}

TEST(ProgramTemporaryFilesEndToEnd, LeftoversOfAnEarlierRunAreRemovedAtTheNextStart)
{
    ProgramFolder folder("tmpfiles");
    ASSERT_EQ(folder.Finish(folder.Start(2)), 0);
    const fs::path user = folder.UserFolder();
    // what a run ended during its shutdown's write leaves: a half settings file
    const std::string half = vxtest::ReadFileBytes(folder.Settings()).substr(0, 100);
    WriteBytes(user / ".~vxAb12Cd", half);
    WriteBytes(user / ".~vx9ZzZ9z", "");
    // not the file layer's names, or not files: they stay
    WriteBytes(user / ".~vxshort", "x");
    WriteBytes(user / "a.~vx123456", "x");
    fs::create_directories(user / ".~vxFolder");
    // a write still running holds its file: it stays
    WriteBytes(user / ".~vxHeld01", "x");
    const int held = ::open((user / ".~vxHeld01").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_EQ(folder.Finish(folder.Start(2)), 0);
    ::close(held);
    EXPECT_FALSE(fs::exists(user / ".~vxAb12Cd"));
    EXPECT_FALSE(fs::exists(user / ".~vx9ZzZ9z"));
    for (const char* name : {".~vxshort", "a.~vx123456", ".~vxFolder", ".~vxHeld01"})
        EXPECT_TRUE(fs::exists(user / name)) << name;
    EXPECT_EQ(folder.LogLinesStartingWith("!Removed 2 unfinished temporary file(s) of an earlier run from " +
                                          user.string()),
              1);

    // the write that held its file ended without renaming it: the next
    // start removes it, and the one after finds nothing left
    ASSERT_EQ(folder.Finish(folder.Start(2)), 0);
    EXPECT_FALSE(fs::exists(user / ".~vxHeld01"));
    EXPECT_EQ(folder.LogLinesStartingWith("!Removed 1 unfinished temporary file(s)"), 1);
    ASSERT_EQ(folder.Finish(folder.Start(2)), 0);
    EXPECT_EQ(folder.LogLinesStartingWith("!Removed "), 0);
}

TEST(ProgramShutdownEndToEnd, SettingsAndLogThatCannotBeWrittenAreToldOnStandardError)
{
    ProgramFolder folder("nowrite");
    ASSERT_EQ(folder.Finish(folder.Start(2)), 0);
    // the lines waited for below are the next run's
    fs::remove(folder.Log());
    const pid_t pid = folder.Start(0);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(folder.WaitForLogLine("RYX Version"));
    // folders take the names of both files: neither can be written again
    fs::remove(folder.Settings());
    fs::create_directories(folder.Settings() / "in-the-way");
    fs::remove(folder.Log());
    fs::create_directories(folder.Log() / "in-the-way");
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_EQ(folder.Finish(pid), 0);

    const std::vector<std::string> said = folder.ErrorLines();
    ASSERT_EQ(said.size(), 2u) << vxtest::ReadFileBytes(folder.Errors());
    EXPECT_EQ(said[0], folder.Name() + ": the settings file " + folder.Settings().string() +
                           " could not be written; the settings of this run are lost");
    EXPECT_EQ(said[1].rfind(folder.Name() + ": ", 0), 0u) << said[1];
    EXPECT_TRUE(Contains(said[1], " line(s) could not be written to the log " + folder.Log().string() +
                                      ": Is a directory"))
        << said[1];
}
