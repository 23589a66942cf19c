#include "platform/system/SysInstanceLock.h"

#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using sys::InstanceLock;

TEST(SysInstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo)
{
    vxtest::TempDir runtime;
    vxtest::ScopedEnv env("XDG_RUNTIME_DIR", runtime.Str());

    InstanceLock first;
    ASSERT_EQ(first.Acquire("vantorix"), InstanceLock::Result::Acquired);
    EXPECT_TRUE(first.IsHeld());

    // flock belongs to the open file, so a second open in this process stands
    // for a second copy of the program.
    InstanceLock second;
    EXPECT_EQ(second.Acquire("vantorix"), InstanceLock::Result::HeldByOther);
    EXPECT_FALSE(second.IsHeld());

    // Another program name is another lock.
    InstanceLock other;
    EXPECT_EQ(other.Acquire("vantorix_editor"), InstanceLock::Result::Acquired);

    first.Release();
    EXPECT_EQ(second.Acquire("vantorix"), InstanceLock::Result::Acquired);
}

TEST(SysInstanceLock, LockFileIsPrivateAndNeverTruncated)
{
    vxtest::TempDir runtime;
    vxtest::ScopedEnv env("XDG_RUNTIME_DIR", runtime.Str());
    const std::string path = InstanceLock::PathFor("game");
    EXPECT_EQ(path, runtime.Str() + "/game.lock");

    runtime.Write("game.lock", "keep me");
    InstanceLock lock;
    ASSERT_EQ(lock.Acquire("game"), InstanceLock::Result::Acquired);
    EXPECT_EQ(runtime.Read("game.lock"), "keep me");

    vxtest::TempDir fresh;
    vxtest::ScopedEnv env2("XDG_RUNTIME_DIR", fresh.Str());
    InstanceLock created;
    ASSERT_EQ(created.Acquire("game"), InstanceLock::Result::Acquired);
    struct stat st;
    ASSERT_EQ(::stat(InstanceLock::PathFor("game").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SysInstanceLock, SymbolicLinkUnderTheLockNameIsNotFollowed)
{
    vxtest::TempDir runtime;
    vxtest::ScopedEnv env("XDG_RUNTIME_DIR", runtime.Str());
    const std::string target = runtime.Str() + "/victim";
    ASSERT_EQ(::symlink(target.c_str(), InstanceLock::PathFor("game").c_str()), 0);

    InstanceLock lock;
    EXPECT_EQ(lock.Acquire("game"), InstanceLock::Result::Unavailable);
    EXPECT_FALSE(runtime.Exists("victim"));
}

TEST(SysInstanceLock, WithoutRuntimeFolderUsesPerUserNameInTmp)
{
    vxtest::ScopedEnv env("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(InstanceLock::PathFor("game"), "/tmp/game-" + std::to_string(::getuid()) + ".lock");
    vxtest::ScopedEnv relative("XDG_RUNTIME_DIR", "relative/dir");
    EXPECT_EQ(InstanceLock::PathFor("a/b"), "/tmp/a_b-" + std::to_string(::getuid()) + ".lock");
}
