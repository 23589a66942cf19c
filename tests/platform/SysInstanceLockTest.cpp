#include "platform/system/SysInstanceLock.h"

#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using sys::InstanceLock;

TEST(SysInstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo)
{
    vxtest::TempDir user;

    InstanceLock first;
    ASSERT_EQ(first.Acquire("vantorix", user.Str()), InstanceLock::Result::Acquired);
    EXPECT_TRUE(first.IsHeld());
    EXPECT_EQ(first.GetPath(), user.Str() + "/vantorix.lock");

    // flock belongs to the open file, so a second open in this process stands
    // for a second copy of the program.
    InstanceLock second;
    EXPECT_EQ(second.Acquire("vantorix", user.Str()), InstanceLock::Result::HeldByOther);
    EXPECT_FALSE(second.IsHeld());

    // Another program name is another lock.
    InstanceLock other;
    EXPECT_EQ(other.Acquire("vantorix_editor", user.Str()), InstanceLock::Result::Acquired);

    first.Release();
    EXPECT_EQ(second.Acquire("vantorix", user.Str()), InstanceLock::Result::Acquired);
}

TEST(SysInstanceLock, LockFileIsPrivateAndNeverTruncated)
{
    vxtest::TempDir runtime;
    const std::string path = InstanceLock::PathFor("game", runtime.Str() + "/");
    EXPECT_EQ(path, runtime.Str() + "/game.lock");

    runtime.Write("game.lock", "keep me");
    InstanceLock lock;
    ASSERT_EQ(lock.Acquire("game", runtime.Str()), InstanceLock::Result::Acquired);
    EXPECT_EQ(runtime.Read("game.lock"), "keep me");

    vxtest::TempDir fresh;
    InstanceLock created;
    ASSERT_EQ(created.Acquire("game", fresh.Str()), InstanceLock::Result::Acquired);
    struct stat st;
    ASSERT_EQ(::stat(InstanceLock::PathFor("game", fresh.Str()).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

namespace
{

// A program name of this test run alone: the /tmp place is shared by every
// run of the same user.
std::string UniqueName(const char* what)
{
    return std::string("vxlocktest-") + std::to_string(::getpid()) + "-" + what;
}

std::string TmpPlace(const std::string& name)
{
    return "/tmp/" + name + "-" + std::to_string(::getuid()) + ".lock";
}

// Removes a file of /tmp when the scope ends.
struct RemoveAtEnd
{
    ~RemoveAtEnd() { ::unlink(path.c_str()); }
    std::string path;
};

} // namespace

TEST(SysInstanceLock, SymbolicLinkUnderTheLockNameIsNotFollowed)
{
    vxtest::TempDir runtime;
    const std::string name = UniqueName("link");
    const RemoveAtEnd cleanup{TmpPlace(name)};
    const std::string target = runtime.Str() + "/victim";
    ASSERT_EQ(::symlink(target.c_str(), InstanceLock::PathFor(name, runtime.Str()).c_str()), 0);

    // the link is passed over: the lock goes to the other place
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(name, runtime.Str()), InstanceLock::Result::Acquired);
    EXPECT_EQ(lock.GetPath(), TmpPlace(name));
    EXPECT_FALSE(runtime.Exists("victim"));
}

TEST(SysInstanceLock, MissingFolderFallsBackAndStillLocksOutASecondHolder)
{
    vxtest::TempDir runtime;
    const std::string missing = runtime.Str() + "/missing";
    const std::string name = UniqueName("fallback");
    const RemoveAtEnd cleanup{TmpPlace(name)};
    ASSERT_EQ(InstanceLock::PlacesFor(name, missing),
              (std::vector<std::string>{missing + "/" + name + ".lock", TmpPlace(name)}));

    InstanceLock first;
    ASSERT_EQ(first.Acquire(name, missing), InstanceLock::Result::Acquired);
    EXPECT_EQ(first.GetPath(), TmpPlace(name));
    InstanceLock second;
    EXPECT_EQ(second.Acquire(name, missing), InstanceLock::Result::HeldByOther);
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(second.GetPath(), "");

    // a lock held at the first place ends the search there
    InstanceLock inFolder;
    ASSERT_EQ(inFolder.Acquire(name, runtime.Str()), InstanceLock::Result::Acquired);
    EXPECT_EQ(inFolder.GetPath(), runtime.Str() + "/" + name + ".lock");
    InstanceLock another;
    EXPECT_EQ(another.Acquire(name, runtime.Str()), InstanceLock::Result::HeldByOther);
}

TEST(SysInstanceLock, NoPlaceGivesALockAndTheFailureNamesEveryPlaceTried)
{
    vxtest::TempDir runtime;
    const std::string name = UniqueName("nowhere");
    const RemoveAtEnd cleanup{TmpPlace(name)};
    // a link of ours under the /tmp name: that place is refused as well
    ASSERT_EQ(::symlink((runtime.Str() + "/victim").c_str(), TmpPlace(name).c_str()), 0);

    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(name, runtime.Str() + "/missing"), InstanceLock::Result::Unavailable);
    EXPECT_FALSE(lock.IsHeld());
    const std::string& failure = lock.GetFailure();
    const size_t first = failure.find(runtime.Str() + "/missing/" + name + ".lock (");
    const size_t second = failure.find("; " + TmpPlace(name) + " (");
    EXPECT_NE(first, std::string::npos) << failure;
    EXPECT_NE(second, std::string::npos) << failure;
    EXPECT_LT(first, second);
    EXPECT_FALSE(runtime.Exists("victim"));
}

TEST(SysInstanceLock, WithoutFolderUsesPerUserNameInTmp)
{
    EXPECT_EQ(InstanceLock::PathFor("game", ""), "/tmp/game-" + std::to_string(::getuid()) + ".lock");
    EXPECT_EQ(InstanceLock::PathFor("a/b", ""), "/tmp/a_b-" + std::to_string(::getuid()) + ".lock");
    EXPECT_EQ(InstanceLock::PathFor("a/b", "/u/"), "/u/a_b.lock");
}
