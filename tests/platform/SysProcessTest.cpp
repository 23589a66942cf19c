/*
 * Runs the process and machine calls against the real host. One test starts a real program and
 * judges it by the file it leaves in a temporary directory; another passes paths that cannot be
 * run. The machine queries have no known answers, so they are checked for being non-empty and for
 * repeating.
 */
#include "platform/system/SysProcess.h"
#include "platform/system/SysMachine.h"

#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(SysProcess, StartsProgramWithArgumentsTakenLiterally)
{
    vxtest::TempDir dir;
    // Shell syntax in an argument stays one literal file name: no shell runs.
    const std::string name = dir.Str() + "/a b;touch c $(echo d)";
    ASSERT_TRUE(sys::StartProgram("/usr/bin/touch", {name}));
    // The child runs in its own time, so poll for its file for up to 500 x 10 ms = 5 s.
    for (int i = 0; i < 500 && !std::filesystem::exists(name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_FALSE(dir.Exists("a b"));
    EXPECT_FALSE(dir.Exists("c"));
}

TEST(SysProcess, ReportsProgramsThatCannotStart)
{
    vxtest::TempDir dir;
    EXPECT_FALSE(sys::StartProgram(dir.Str() + "/missing", {}));
    EXPECT_FALSE(sys::StartProgram("", {}));
    // A data file is not a program, even with a name that looks like one.
    const auto data = dir.Write("setup.exe", "MZ not really");
    EXPECT_FALSE(sys::StartProgram(data.string(), {}));
    // A directory exists but is no program either.
    EXPECT_FALSE(sys::StartProgram(dir.Str(), {}));
}

TEST(SysMachine, NamesAndProcessorQueryAnswer)
{
    EXPECT_FALSE(sys::UserName().empty());
    EXPECT_FALSE(sys::ComputerName().empty());
    const sys::CpuVendor a = sys::QueryCpuVendor();
    const sys::CpuVendor b = sys::QueryCpuVendor();
    EXPECT_EQ(a.mHighestLeaf, b.mHighestLeaf);
    EXPECT_EQ(a.mWords[0], b.mWords[0]);
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_GT(a.mHighestLeaf, 0u);
    EXPECT_NE(a.mWords[0], 0u);
#endif
    const uint64_t c0 = sys::CycleCounter();
    const uint64_t c1 = sys::CycleCounter();
    EXPECT_LE(c0, c1);
}
