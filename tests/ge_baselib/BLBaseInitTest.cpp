// Start-up changes the working folder, takes the single-instance lock and
// builds process-wide singletons, so every run happens in a child process
// with its own runtime, data and home folders.

#include "ge_baselib/BLBaseInit.h"

#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/BLLog.h"
#include "ge_baselib/FSDevice.h"
#include "ge_baselib/StringsMetaList.h"
#include "platform/system/SysFolders.h"
#include "platform/system/SysMachine.h"
#include "platform/system/SysPath.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

// Test assertions made in a child do not reach the parent, so a failed check prints its line and
// returns 1, which becomes the exit status. It fits only functions that return a number. The
// do/while makes it one statement that takes a semicolon.
#define CHILD_CHECK(cond)                                                                                    \
    do                                                                                                       \
    {                                                                                                        \
        if (!(cond))                                                                                         \
        {                                                                                                    \
            std::fprintf(stderr, "child check failed at line %d: %s\n", __LINE__, #cond);                    \
            return 1;                                                                                        \
        }                                                                                                    \
    } while (false)

// A string without text may hand out null, which is turned into an empty string before the
// conversion.
std::string U8(const BLWString& w)
{
    return sys::Utf16ToUtf8(w.GetText() != nullptr ? w.GetText() : u"");
}

// The folders one copy of the program runs with.
struct Home
{
    // Runs that share a Home share its lock, log and settings; a new Home starts from nothing.
    vxtest::TempDir dir;
    std::string Runtime() const { return dir.Str() + "/runtime"; }
    std::string Data() const { return dir.Str() + "/xdg"; }
    std::string HomeFolder() const { return dir.Str() + "/home"; }
    std::string UserFolder() const { return Data() + "/Palomir Games/Vantorix 4100"; }
    // The program's file name without folder and last extension: "a.b.c" gives "a.b". A dot in
    // first place does not start an extension, so ".tool" stays whole.
    std::string ModuleName() const
    {
        std::string file = sys::ProgramFile();
        file = file.substr(file.rfind('/') + 1);
        return file.substr(0, file.rfind('.') == std::string::npos || file.rfind('.') == 0 ? file.size()
                                                                                           : file.rfind('.'));
    }
    // The double slash is part of the expected text, since StartAndStop compares it with
    // fs_logfile character by character. The file system reads it as a single one.
    std::string LogFile() const { return UserFolder() + "//" + ModuleName() + ".log"; }

    // The data folder is left out on purpose: start-up has to make the user folder below it, and
    // StartAndStop checks that it did.
    Home()
    {
        std::filesystem::create_directories(Runtime());
        std::filesystem::create_directories(HomeFolder());
    }

    // In the child: the environment start-up reads, and a fresh log.
    void Enter() const
    {
        ::setenv("XDG_RUNTIME_DIR", Runtime().c_str(), 1);
        ::setenv("XDG_DATA_HOME", Data().c_str(), 1);
        ::setenv("HOME", HomeFolder().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (HomeFolder() + "/.config").c_str(), 1);
        // A forked child inherits the parent's objects, so a log already open there is dropped
        // after the environment has changed.
        BLLog::Destroy();
    }
};

// Runs the function in a child process with its output in outputFile (when
// given); the child's wait status.
int RunChild(const std::function<int()>& body, const std::string& outputFile = std::string())
{
    // Text still in the buffers would be copied by fork and could then be written twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        // Replacing descriptors 1 and 2 sends everything the child prints to the file, whichever
        // way it is written.
        if (!outputFile.empty())
        {
            const int fd = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::close(fd);
        }
        const int rc = body();
        // _exit runs no exit handlers or static destructors, which belong to the parent's test
        // run, but it does not flush stdio either, so the messages of CHILD_CHECK are pushed out
        // here.
        std::fflush(stderr);
        ::_exit(rc);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // This is the raw wait status, not the exit code; ExitedWith takes it apart.
    return status;
}

// A child killed by a signal has no exit code and therefore matches no code at all.
bool ExitedWith(int status, int code)
{
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

// A newline at the end of the text adds no empty entry, so back() is the last line really written.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Finds the first line equal to the whole text, or npos. As npos is the largest size_t, a missing
// line also fails a check that it comes before another.
size_t IndexOf(const std::vector<std::string>& lines, const std::string& line)
{
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (lines[i] == line)
            return i;
    }
    return std::string::npos;
}

// Runs in a child and returns 0 only when every check has held; the first failure ends it with 1.
int StartAndStop(const Home& home)
{
    home.Enter();
    CHILD_CHECK(BaseInit());
    // A second call while the first is in force returns false and leaves the library initialised.
    CHILD_CHECK(!BaseInit());
    CHILD_CHECK(IsBaseInitialised());

    const std::string execdir = U8(fs_execdir.GetWideText());
    CHILD_CHECK(!execdir.empty() && execdir.back() == '/');
    // Start-up changes the working folder, so the two are compared after BaseInit and not with a
    // value taken earlier.
    CHILD_CHECK(execdir == sys::WorkingFolder() + "/");
    CHILD_CHECK(U8(s_modulename.GetWideText()) == home.ModuleName());
    CHILD_CHECK(U8(fs_logfile.GetWideText()) == home.LogFile());
    CHILD_CHECK(U8(fs_savepath.GetWideText()) == home.Data() + "/Palomir Games/Vantorix 4100/");
    CHILD_CHECK(std::filesystem::is_directory(home.UserFolder()));
    CHILD_CHECK(s_username.GetText() == sys::UserName().c_str());
    CHILD_CHECK(s_boxname.GetText() == sys::ComputerName().c_str());

    BLFileSystem* fs = BLFileSystem::GetInstance();
    CHILD_CHECK(fs != nullptr);
    for (const char16_t* name : {u"local", u"base", u"lang", u"save"})
        CHILD_CHECK(fs->GetDevice(BLWString(name)) != nullptr);
    // A name that was not registered gives null, and "mod" is not among the devices of a plain
    // start.
    CHILD_CHECK(fs->GetDevice(BLWString(u"mod")) == nullptr);
    CHILD_CHECK(fs->GetDevice(BLWString(u"base"))->GetMounts().GetCount() == 2);
    CHILD_CHECK(fs->GetDevice(BLWString(u"local"))->GetMounts().GetCount() == 1);
    // The local mount sends plain paths that begin with "base" to the media
    // folder.
    const FSMount* localMount = fs->GetDevice(BLWString(u"local"))->GetMounts().GetHead()->mItem;
    // The leading "base" is replaced by "../media" and the rest of the path is kept. The next
    // check shows that a path beginning with "data" is not taken by this mount.
    CHILD_CHECK(U8(BLFileSystem::ApplyMount(*localMount, BLWString(u"base/gui/a.xml"))) ==
                "../media/gui/a.xml");
    CHILD_CHECK(!BLFileSystem::MountMatches(*localMount, BLWString(u"data/gui/a.xml")));
    CHILD_CHECK(fs->GetDefaultDevice() == fs->GetDevice(BLWString(u"local")));
    CHILD_CHECK(StringsMetaList::GetExisting() != nullptr);

    CHILD_CHECK(BaseShutdown());
    CHILD_CHECK(!IsBaseInitialised());
    CHILD_CHECK(BLConsole::GetCurrent() == nullptr);
    CHILD_CHECK(BLFileSystem::GetInstance() == nullptr);
    // GetExisting returns null after shutdown, so asking does not build the list anew.
    CHILD_CHECK(StringsMetaList::GetExisting() == nullptr);
    return 0;
}

} // namespace

TEST(BLBaseInit, StartsAndStopsInOrderInATemporaryHome)
{
    Home home;
    // The whole cycle happens in the child, so this process never starts the library and the
    // second run below begins just as clean.
    ASSERT_TRUE(ExitedWith(RunChild([&] { return StartAndStop(home); }), 0));

    // First run: the user folder is made before the lock that lies in it,
    // so the log holds the whole run from its first line.
    const std::vector<std::string> first = Lines(vxtest::ReadFileBytes(home.LogFile()));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0], "Init Filesystem...");
    EXPECT_NE(IndexOf(first, "cfg: s_modulename = " + home.ModuleName()), std::string::npos);
    EXPECT_EQ(first[first.size() - 2], "Destroy Filesystem...");
    EXPECT_EQ(first.back(), "Destroy Console...");
    // The settings were saved on the way out.
    const std::string cfg = home.UserFolder() + "//" + home.ModuleName() + ".cfg";
    EXPECT_TRUE(std::filesystem::exists(cfg));

    // Second run: a fresh log that holds the whole run in order.
    ASSERT_TRUE(ExitedWith(RunChild([&] { return StartAndStop(home); }), 0));
    const std::vector<std::string> log = Lines(vxtest::ReadFileBytes(home.LogFile()));
    // The Init line, four device lines and two Destroy lines make seven; the fixed indexes and the
    // subtraction below rely on at least that many.
    ASSERT_GE(log.size(), 7u);
    EXPECT_EQ(log[0], "Init Filesystem...");
    EXPECT_EQ(log[1], "Registered FS device \"local\"");
    EXPECT_EQ(log[2], "Registered FS device \"base\"");
    EXPECT_EQ(log[3], "Registered FS device \"lang\"");
    EXPECT_EQ(log[4], "Registered FS device \"save\"");
    const size_t cfgLine = IndexOf(log, "cfg: s_modulename = " + home.ModuleName());
    EXPECT_NE(cfgLine, std::string::npos);
    // IndexOf finds the first match, so lines left over from the first run would give a smaller
    // index and fail here.
    EXPECT_EQ(IndexOf(log, "Destroy Filesystem..."), log.size() - 2);
    EXPECT_EQ(IndexOf(log, "Destroy Console..."), log.size() - 1);
    EXPECT_LT(cfgLine, log.size() - 2);
}

TEST(BLBaseInit, SecondCopyEndsAtOnceAndLeavesTheFirstCopysLogAlone)
{
    Home home;
    // Two pipes put the processes in order without sleeping: ready tells the parent that the first
    // copy is up, go tells the first copy to finish.
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);

    // RunChild waits for its child to end, but this copy has to stay alive while the second one
    // starts, so it is forked by hand.
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0)
    {
        home.Enter();
        if (!BaseInit())
            ::_exit(2);
        ConsolePrintf("first copy running");
        char c = 'r';
        // The value of the byte means nothing, only its arrival. The read blocks, with the lock
        // held, until the parent writes to go.
        if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1)
            ::_exit(3);
        // Logged after the second copy has come and gone, so finding both lines proves that the
        // log was not replaced in between.
        ConsolePrintf("first copy still logging");
        BaseShutdown();
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the first copy has started and logged its first line; starting the second copy
    // sooner would leave open which one gets the lock.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_TRUE(std::filesystem::exists(home.LogFile()));

    const std::string output = home.dir.Str() + "/second-output.txt";
    const int second = RunChild(
        [&]
        {
            home.Enter();
            // If this call returned, the child would end with 0 and the check for 255 below would
            // fail.
            BaseInit();
            // Never reached: start-up ends the second copy.
            return 0;
        },
        output);
    EXPECT_TRUE(ExitedWith(second, 255)) << "status " << second;
    // one line on standard error, naming the lock in the user folder
    const std::string lock = home.UserFolder() + "/" + home.ModuleName() + ".lock";
    // The whole output is compared, so any further text on either stream fails as well.
    EXPECT_EQ(vxtest::ReadFileBytes(output), home.ModuleName() + ": another copy is running (it holds " +
                                                 lock + "); this one ends with status 255\n");

    ASSERT_EQ(::write(go[1], &c, 1), 1);
    int status = 0;
    // The log is read only after the first copy has ended, when its last lines are written.
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_TRUE(ExitedWith(status, 0));
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        ::close(fd);

    const std::vector<std::string> log = Lines(vxtest::ReadFileBytes(home.LogFile()));
    const size_t running = IndexOf(log, "first copy running");
    const size_t still = IndexOf(log, "first copy still logging");
    ASSERT_NE(running, std::string::npos);
    // A missing second line would be npos, which is larger than any index and would pass the order
    // check below.
    ASSERT_NE(still, std::string::npos);
    EXPECT_LT(running, still);
    // The lock file outlives its owner. Its mere presence must not block a start, as the last
    // child shows by starting with the file in place.
    EXPECT_TRUE(std::filesystem::exists(lock));
    EXPECT_FALSE(std::filesystem::exists(home.Runtime() + "/" + home.ModuleName() + ".lock"));

    // Once the first copy has ended, the next one starts normally.
    EXPECT_TRUE(ExitedWith(RunChild(
                               [&]
                               {
                                   home.Enter();
                                   return BaseInit() && BaseShutdown() ? 0 : 1;
                               }),
                           0));
}
