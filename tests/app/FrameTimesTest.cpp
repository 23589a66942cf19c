/*
 * Checks elapsed time, frame deltas and thirty-frame averages against a clock that moves only when
 * a test changes it. The fixture advances that clock, reads the core timer's time since its start
 * and passes it to the frame times. Expected values therefore follow from the chosen frame
 * lengths, not the machine's speed.
 */
#include "app/FrameTimes.h"
#include "app/CoreTimer.h"

#include "ge_baselib/BLConsole.h"
#include "platform/kit/KitTimer.h"

#include <gtest/gtest.h>

namespace
{

// Feeds the frame times a clock that the test moves.
struct Clocked
{
    Clocked()
    {
        // The lambda reads this object's own clock value, so a copied or moved fixture would leave
        // the timer reading the old one.
        timer.SetClockSource([this] { return now; });
        core.Start();
    }

    void Frame(double seconds)
    {
        now += seconds;
        times.Measure(core.GetTime());
    }
    // The first frame, then count frames of the same length.
    void Run(int count, double seconds)
    {
        // The first reading yields no delta, so exactly count deltas follow.
        Frame(0.0);
        for (int i = 0; i < count; ++i)
            Frame(seconds);
    }

    double now = 100.0;
    kit::Timer timer;
    CoreTimer core{&timer};
    FrameTimes times;
};

} // namespace

TEST(CoreTimer, CountsFromItsStartAndReadsZeroBefore)
{
    kit::Timer timer;
    double now = 50.0;
    timer.SetClockSource([&] { return now; });
    CoreTimer core(&timer);
    EXPECT_EQ(core.GetMode(), CoreTimer::kModeNotStarted);
    EXPECT_EQ(core.GetTime(), 0.0f);
    now = 60.0;
    core.Start();
    EXPECT_EQ(core.GetMode(), CoreTimer::kModeEngineTicks);
    now = 62.5;
    EXPECT_FLOAT_EQ(core.GetTime(), 2.5f);
    // a second start keeps the origin
    core.Start();
    // The clock still reads 62.5, so a moved origin would give 0 here.
    EXPECT_FLOAT_EQ(core.GetTime(), 2.5f);
}

TEST(FrameTimes, FirstFrameHasNoDeltaAndAveragesGrowOverThirtyFrames)
{
    Clocked c;
    c.Frame(0.0);
    EXPECT_EQ(c.times.frameDelta, 0.0f);
    c.Frame(0.03);
    EXPECT_NEAR(c.times.frameDelta, 0.03f, 1e-5f);
    // one sample of 30
    EXPECT_NEAR(c.times.averageDelta, 0.001f, 1e-5f);
    EXPECT_NEAR(c.times.totalTime, 0.03f, 1e-5f);
}

TEST(FrameTimes, SlowFramesAreCappedInTheSmoothAverageOnly)
{
    Clocked c;
    c.Run(30, 0.1);
    EXPECT_NEAR(c.times.averageDelta, 0.1f, 1e-4f);
    EXPECT_NEAR(c.times.smoothDelta, 0.05f, 1e-5f);
    EXPECT_NEAR(c.times.totalTime, 3.0f, 1e-3f);
}

TEST(FrameTimes, AStallMovesTheDeltaButNotTheAverages)
{
    Clocked c;
    c.Run(30, 0.02);
    const float average = c.times.averageDelta;
    const float smooth = c.times.smoothDelta;
    c.Frame(2.0);
    EXPECT_NEAR(c.times.frameDelta, 2.0f, 1e-4f);
    EXPECT_EQ(c.times.averageDelta, average);
    EXPECT_EQ(c.times.smoothDelta, smooth);
    // exactly 0.5 is a stall too; just below it is recorded (capped)
    c.Frame(0.5);
    EXPECT_EQ(c.times.averageDelta, average);
    c.Frame(0.49);
    EXPECT_GT(c.times.averageDelta, average);
    // The window is full, so the new sample, capped to 0.05, replaces a 0.02: 0.02 + 0.03 / 30 =
    // 0.021.
    EXPECT_NEAR(c.times.smoothDelta, smooth - 0.02f / 30.0f + 0.05f / 30.0f, 1e-5f);
    // Stalls still count towards the total: 3.59 s.
    EXPECT_NEAR(c.times.totalTime, 0.6f + 2.0f + 0.5f + 0.49f, 1e-3f);
}
