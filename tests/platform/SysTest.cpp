/*
 * Checks memory and time by relations between values, since the figures themselves depend on the
 * host.
 */
#include "platform/system/SysDebug.h"
#include "platform/system/SysMemory.h"
#include "platform/system/SysTime.h"

#include <gtest/gtest.h>

TEST(SysMemory, ReportsTotalAndAvailable)
{
    sys::PhysicalMemory mem;
    ASSERT_TRUE(sys::QueryPhysicalMemory(mem));
    EXPECT_GT(mem.total, 0u);
    EXPECT_LE(mem.available, mem.total);
}

TEST(SysTime, CountersMoveForward)
{
    const uint64_t a = sys::PerformanceCounter();
    const uint64_t b = sys::PerformanceCounter();
    // Two quick reads may give the same tick, so equality passes.
    EXPECT_LE(a, b);
    // A billion ticks a second: one tick is a nanosecond.
    EXPECT_EQ(sys::PerformanceFrequency(), 1000000000u);
}

TEST(SysDebug, NoDebuggerUnderTest)
{
    // Tests do not run under a tracer; breaking in must then be harmless.
    if (!sys::IsDebuggerAttached())
        sys::BreakIntoDebugger();
    SUCCEED();
}
