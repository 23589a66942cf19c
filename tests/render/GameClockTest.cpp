/*
 * Checks the game clock against a core time source that the tests set by hand. The clock passes
 * the core time through until fixed stepping is switched on; from then on its time moves by
 * Advance alone. The timers it creates keep reading the core time and the frame time.
 */
#include "render/GameClock.h"
#include "render/CoreTime.h"

#include "platform/kit/KitTimer.h"

#include <gtest/gtest.h>

namespace
{

class FakeCoreTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return now; }
    float GetFrameDelta() const override { return frame; }
    double now = 0.0;
    float frame = 0.0f;
};

class GameClockTest : public ::testing::Test
{
protected:
    void SetUp() override { SetCoreTimeSource(&mTime); }
    // The clock goes first, then the source, because the source points into this fixture and would
    // dangle once the fixture is gone.
    void TearDown() override
    {
        GameClock::Destroy();
        SetCoreTimeSource(nullptr);
    }
    FakeCoreTime mTime;
};

} // namespace

TEST_F(GameClockTest, ReadsTheCoreTimeUntilFixedSteppingIsOn)
{
    GameClock* clock = GameClock::Instance();
    EXPECT_EQ(clock, GameClock::Instance());
    mTime.now = 12.5;
    EXPECT_DOUBLE_EQ(clock->GetTime(), 12.5);
    EXPECT_TRUE(clock->Advance());
    EXPECT_DOUBLE_EQ(clock->GetTime(), 12.5);

    // At 30 steps a second the time moves by exactly 1/30 per frame,
    // whatever the real frame time.
    clock->SetFixedStep(30.0);
    EXPECT_TRUE(clock->IsFixedStep());
    mTime.now = 99.0;
    // The core time has jumped to 99, but stepping continues from the last time that was read.
    EXPECT_DOUBLE_EQ(clock->GetTime(), 12.5);
    clock->Advance();
    clock->Advance();
    EXPECT_DOUBLE_EQ(clock->GetTime(), 12.5 + 2.0 / 30.0);
    // Switching on again keeps the stepped time.
    clock->SetFixedStep(60.0);
    clock->Advance();
    EXPECT_DOUBLE_EQ(clock->GetTime(), 12.5 + 2.0 / 30.0 + 1.0 / 60.0);

    // Zero and negative rates both switch stepping off, and the clock returns to the core time at
    // once.
    for (double off : {0.0, -5.0})
    {
        clock->SetFixedStep(off);
        EXPECT_FALSE(clock->IsFixedStep());
        EXPECT_DOUBLE_EQ(clock->GetTime(), 99.0);
        clock->Advance();
        EXPECT_DOUBLE_EQ(clock->GetTime(), 99.0);
    }
}

TEST_F(GameClockTest, TimerHandlesReadCoreAndFrameTime)
{
    GameClock* clock = GameClock::Instance();
    GameTimer* a = clock->CreateTimer(1000);
    GameTimer* b = clock->CreateTimer(1000);
    EXPECT_EQ(clock->GetTimerCount(), 2);
    mTime.now = 1.9999;
    mTime.frame = 0.0166f;
    // Milliseconds are cut and not rounded: 1999.9 gives 1999, and 16.6 below gives 16.
    EXPECT_EQ(a->GetCoreTimeMs(), 1999);
    EXPECT_DOUBLE_EQ(b->GetCoreTime(), 1.9999);
    EXPECT_FLOAT_EQ(a->GetFrameTime(), 0.0166f);
    EXPECT_EQ(a->GetFrameTimeMs(), 16);
    EXPECT_EQ(GetCoreTimeMs(), 1999);
    EXPECT_FLOAT_EQ(GetCoreTime(), 1.9999f);
    a->Update();

    clock->DestroyTimer(a);
    EXPECT_EQ(clock->GetTimerCount(), 1);
    clock->DestroyTimer(a); // no longer held: left alone
    clock->DestroyTimer(nullptr);
    EXPECT_EQ(clock->GetTimerCount(), 1);
    // The rest go with the clock.
}

TEST_F(GameClockTest, MadeOnceAndDestroyedOnce)
{
    double now = 5.0;
    kit::GetTimer().SetClockSource([&now] { return now; });
    // The engine timer counts from the moment its source was set, so 7 - 5 leaves 2.
    now = 7.0;
    kit::GetTimer().Update();
    EXPECT_DOUBLE_EQ(kit::GetTimer().GetTime(), 2.0);
    GameClock::Instance(); // restarts the engine timer
    EXPECT_DOUBLE_EQ(kit::GetTimer().GetTime(), 0.0);
    GameClock::Destroy();
    GameClock::Destroy();
    // The source captured a local variable by reference and must be removed before the test
    // returns.
    kit::GetTimer().SetClockSource(nullptr);

    // Without a core timer everything reads 0.
    SetCoreTimeSource(nullptr);
    EXPECT_EQ(GameClock::Instance()->GetTime(), 0.0);
    EXPECT_EQ(GetCoreTimeMs(), 0);
}
