/*
 * Steps a SimulationClock by hand and checks how tick-based game time, speed-scaled play time and
 * wall time part from one another. Wall time comes from a source the fixture installs
 * process-wide, moved just before each tick because the clock reads it while ticking. The second
 * test sends a clock through a memory archive to see which values survive.
 */
#include "game/controller/SimulationClock.h"
#include "game/controller/Game.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/CoreTime.h"

#include "net/NetBitStream.h"

#include <gtest/gtest.h>

namespace
{

class SteppedCoreTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return mNow; }
    float GetFrameDelta() const override { return 0.0f; }
    double mNow = 0.0;
};

class SimulationClockTest : public ::testing::Test
{
protected:
    void SetUp() override { SetCoreTimeSource(&mTime); }
    void TearDown() override
    {
        // The source is a fixture member, so the pointer must go before the fixture does; the
        // speed is global and would leak into later tests.
        SetCoreTimeSource(nullptr);
        k7_gamespeed.SetFloat(1.0f);
    }
    void Run(SimulationClock& clock, int32_t ticks)
    {
        for (int32_t tick = 0; tick < ticks; ++tick)
        {
            // Half of a tick's 0.05 s, so the two times can't be confused: 20 ticks make 1 s of
            // game time but move the wall from 3.0 to 3.5.
            mTime.mNow += 0.025;
            clock.Tick();
        }
    }
    SteppedCoreTime mTime;
};

TEST_F(SimulationClockTest, GameTimeCountsTicksAndPlayTimeFollowsTheSpeed)
{
    ASSERT_EQ(k7_tickspersecond.GetInt(), 20);
    struct Case
    {
        float speed;
        float playTime;
    };
    // at the pause's 0.001 play time stands still
    for (const Case& c : {Case{1.0f, 1.0f}, Case{2.0f, 0.5f}, Case{0.5f, 2.0f}, Case{0.001f, 0.0f}})
    {
        SCOPED_TRACE(c.speed);
        k7_gamespeed.SetFloat(c.speed);
        SimulationClock clock;
        mTime.mNow = 3.0;
        clock.Reset();
        EXPECT_FLOAT_EQ(clock.GetLastTickWallTime(), 3.0f);
        Run(clock, 20);
        EXPECT_EQ(clock.GetTickCount(), 20u);
        EXPECT_NEAR(clock.GetGameTime(), 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(clock.GetTickLength(), 0.05f);
        EXPECT_NEAR(clock.GetPlayTime(), c.playTime, 1e-5f);
        EXPECT_NEAR(clock.GetLastTickWallDelta(), 0.025f, 1e-5f);
        EXPECT_NEAR(clock.GetLastTickWallTime(), 3.5f, 1e-5f);
    }
}

TEST_F(SimulationClockTest, LoadedPlayTimeIsTheSavedGameTime)
{
    k7_gamespeed.SetFloat(2.0f);
    SimulationClock clock;
    clock.Reset();
    Run(clock, 40);
    ASSERT_NEAR(clock.GetPlayTime(), 1.0f, 1e-5f);
    NetInstallBitStreamFactory();
    EMemoryArchive archive;
    ASSERT_TRUE(clock.SerializeTo(&archive));

    mTime.mNow = 100.0;
    SimulationClock loaded;
    EMemoryArchive read(*archive.GetStream());
    ASSERT_TRUE(loaded.SerializeFrom(&read));
    EXPECT_EQ(loaded.GetTickCount(), 40u);
    EXPECT_FLOAT_EQ(loaded.GetGameTime(), clock.GetGameTime());
    // After 40 ticks at speed 2 the saved clock had 2 s of game time and 1 s of play time; the
    // loaded one starts with 2 s for both.
    EXPECT_FLOAT_EQ(loaded.GetPlayTime(), clock.GetGameTime());
    EXPECT_FLOAT_EQ(loaded.GetTickLength(), 0.05f);
    EXPECT_FLOAT_EQ(loaded.GetLastTickWallDelta(), clock.GetLastTickWallDelta());
    EXPECT_FLOAT_EQ(loaded.GetLastTickWallTime(), 100.0f);
}

} // namespace
