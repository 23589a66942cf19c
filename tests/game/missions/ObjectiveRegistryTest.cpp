/*
 * Checks the mission's named timers: when they fire, what a hook may change while they are walked,
 * and how they are saved. TimerMission stands in for a mission: RunTicks advances its tick and
 * updates the timers, which call back into OnTimer, where the firing is recorded with its tick.
 * Tests compare those ticks with the ones worked out from the intervals. A timer has to be started
 * after it is added, and a tick is 50 ms unless a test says otherwise.
 */
#include "game/missions/ObjectiveRegistry.h"
#include "game/missions/EMission.h"
#include "ge_baselib/BLBitStream.h"
#include "ge_baselib/EMemoryArchive.h"

#include "net/NetBitStream.h"
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// The first bits of a written stream, as a new stream.
BLBitStream* CutStream(const BLBitStream& whole, uint32_t bits)
{
    // The clone has its own read position, so the same whole stream can be cut again and again; it
    // is freed on return, while the cut stream is left to the caller.
    std::unique_ptr<BLBitStream> source(whole.Clone());
    source->SeekRead(0);
    BLBitStream* cut = BLCreateBitStream();
    cut->WriteStream(*source, bits);
    return cut;
}

// Records every firing with the tick it happened in.
class TimerMission : public EMission
{
public:
    void OnTimer(const char* name, float interval) override
    {
        // Recorded before the test's own hook runs, so the firing is listed even when that hook
        // removes or replaces the timer.
        mFired.push_back({name, mTick, interval});
        if (mOnFire)
            mOnFire(name);
    }
    struct Fired
    {
        std::string name;
        int32_t tick;
        float interval;
    };
    std::vector<Fired> mFired;
    int32_t mTick = 0;
    std::function<void(const std::string&)> mOnFire;

    void RunTicks(int32_t count, int32_t ms = 50)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            // Counted up before the update, so firings in the first update carry tick 1.
            ++mTick;
            GetTimers().Update(ms);
        }
    }
    // Compares names exactly, unlike the registry's lookup, so a timer replaced under another
    // spelling can be told from the earlier one.
    std::vector<int32_t> TicksOf(const std::string& name) const
    {
        std::vector<int32_t> ticks;
        for (const Fired& fired : mFired)
        {
            if (fired.name == name)
                ticks.push_back(fired.tick);
        }
        return ticks;
    }
};

TEST(ObjectiveRegistryTest, OneShotAndRepeatingTimersFireInTheirTicks)
{
    TimerMission mission;
    ObjectiveRegistry& timers = mission.GetTimers();
    // Mode 1 fires once and mode 0 repeats. Intervals are in seconds: 2.5 s at 50 ms a tick is due
    // in tick 50.
    timers.AddOrReplace("Once", 1, 2.5f);
    timers.AddOrReplace("Half", 0, 0.5f);
    timers.AddOrReplace("Zero", 0, 0.0f);
    EXPECT_FALSE(timers.IsRunning("once"));
    mission.RunTicks(3);
    EXPECT_TRUE(mission.mFired.empty()); // added timers do not run
    // Despite its name, MarkDone sets a timer running: the three ticks before it fired nothing.
    for (const char* name : {"once", "HALF", "Zero"})
        timers.MarkDone(name);
    mission.mTick = 0;
    mission.RunTicks(60);
    EXPECT_EQ(mission.TicksOf("Once"), std::vector<int32_t>({50}));
    // In tick 60 both Half and Zero fire, Half first, so the last two records are theirs.
    EXPECT_FLOAT_EQ(mission.mFired.back().interval, 0.0f);
    EXPECT_FLOAT_EQ(mission.mFired[mission.mFired.size() - 2].interval, 0.5f);
    EXPECT_FALSE(timers.IsRunning("Once"));
    EXPECT_EQ(mission.TicksOf("Half"), std::vector<int32_t>({10, 20, 30, 40, 50, 60}));
    // An interval of zero fires once per update instead of looping without end.
    EXPECT_EQ(mission.TicksOf("Zero").size(), 60u);
}

TEST(ObjectiveRegistryTest, AShortTimerCarriesItsRemainder)
{
    TimerMission mission;
    ObjectiveRegistry& timers = mission.GetTimers();
    timers.AddOrReplace("Fast", 0, 0.03125f);
    // 0.03125 s is 31.25 ms, kept as 31 whole milliseconds.
    ASSERT_EQ(timers.Find("fast")->GetIntervalMs(), 31);
    timers.MarkDone("Fast");
    mission.RunTicks(1);
    EXPECT_EQ(mission.mFired.size(), 1u);
    // 50 ms less one interval of 31 leaves 19.
    EXPECT_EQ(timers.Find("Fast")->GetElapsedMs(), 19);
    mission.RunTicks(1);
    // 19 carried over plus 50 makes 69, room for two intervals of 31 with 7 left: two firings in a
    // single update.
    EXPECT_EQ(mission.mFired.size(), 3u);
    EXPECT_EQ(timers.Find("Fast")->GetElapsedMs(), 7);
}

TEST(ObjectiveRegistryTest, HooksReplaceAndRemoveTimersDuringTheWalk)
{
    TimerMission mission;
    ObjectiveRegistry& timers = mission.GetTimers();
    timers.AddOrReplace("Again", 1, 0.1f);
    timers.AddOrReplace("Gone", 0, 0.05f);
    timers.StartAll();
    int32_t replaced = 0;
    mission.mOnFire = [&](const std::string& name)
    {
        // Only the first firing replaces the timer; otherwise each new one would be replaced in
        // its turn.
        if (name == "Again" && replaced++ == 0)
        {
            // twice within one update: the later one wins
            timers.AddOrReplace("Again", 1, 5.0f);
            timers.AddOrReplace("AGAIN", 1, 0.2f);
            // During the walk the old timer stays in place with its 100 ms and the new one waits,
            // so Find and MarkDone look at different timers here.
            EXPECT_EQ(timers.Find("Again")->GetIntervalMs(), 100); // the walked one first
            timers.MarkDone("again");                              // the added one first
        }
        if (name == "Gone")
        {
            EXPECT_TRUE(timers.Remove("Gone")); // the timer whose hook runs
        }
    };
    mission.RunTicks(2);
    EXPECT_EQ(mission.TicksOf("Again"), std::vector<int32_t>({2}));
    EXPECT_EQ(mission.TicksOf("Gone"), std::vector<int32_t>({1}));
    EXPECT_EQ(timers.GetCount(), 1);
    ASSERT_NE(timers.Find("Again"), nullptr);
    EXPECT_EQ(timers.Find("Again")->GetIntervalMs(), 200);
    EXPECT_TRUE(timers.IsRunning("Again"));
    // The 200 ms timer took over in tick 2, so four more ticks bring it to tick 6.
    mission.RunTicks(4);
    EXPECT_EQ(mission.TicksOf("Again"), std::vector<int32_t>({2}));
    EXPECT_EQ(mission.TicksOf("AGAIN"), std::vector<int32_t>({6})); // the later timer's own name
}

TEST(ObjectiveRegistryTest, PauseAddTimeAndMissingNames)
{
    TimerMission mission;
    ObjectiveRegistry& timers = mission.GetTimers();
    timers.AddOrReplace("T", 1, 1.0f);
    EXPECT_TRUE(timers.Pause("t"));
    timers.MarkDone("T");
    EXPECT_TRUE(timers.IsRunning("T"));
    EXPECT_TRUE(timers.Find("T")->IsPaused()); // starting keeps the pause
    // 40 ticks are 2 s, twice the interval, but no time counts while the timer is paused.
    mission.RunTicks(40);
    EXPECT_TRUE(mission.mFired.empty());
    EXPECT_TRUE(timers.Resume("T"));
    // AddTime changes the interval and returns the new one: 1.0 - 0.5 is 0.5 s, so ten ticks after
    // the resume the timer fires, in tick 50.
    EXPECT_FLOAT_EQ(timers.AddTime("T", -0.5f), 0.5f);
    mission.RunTicks(10);
    EXPECT_EQ(mission.TicksOf("T"), std::vector<int32_t>({50}));
    // 0.5 - 3.0 would be negative; the interval stops at 0, which keeps -1 free to mean an unknown
    // name.
    EXPECT_FLOAT_EQ(timers.AddTime("T", -3.0f), 0.0f);
    EXPECT_EQ(timers.Find("T")->GetIntervalMs(), 0);

    EXPECT_FALSE(timers.Pause("none"));
    EXPECT_FALSE(timers.Resume("none"));
    EXPECT_FALSE(timers.Remove("none"));
    EXPECT_FLOAT_EQ(timers.AddTime("none", 1.0f), -1.0f);
    EXPECT_FLOAT_EQ(timers.GetElapsed("none"), -1.0f);
    timers.MarkDone("none");
    timers.StopAll();
    EXPECT_FALSE(timers.IsRunning("T"));
}

TEST(ObjectiveRegistryTest, SaveRoundTripKeepsStateAndDamagedInputFails)
{
    TimerMission mission;
    ObjectiveRegistry& timers = mission.GetTimers();
    timers.AddOrReplace("B", 0, 0.5f);
    timers.AddOrReplace("a", 1, 2.0f);
    timers.MarkDone("a");
    timers.Pause("B");
    // Only a is running, so three ticks give it the 150 ms checked after the load.
    mission.RunTicks(3);
    NetInstallBitStreamFactory();
    EMemoryArchive archive;
    ASSERT_TRUE(timers.SerializeTo(&archive));

    TimerMission loaded;
    EMemoryArchive read(*archive.GetStream());
    ASSERT_TRUE(loaded.GetTimers().SerializeFrom(&read));
    const MissionTimer* a = loaded.GetTimers().Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetName(), BLString("a"));
    EXPECT_TRUE(a->IsRunning());
    EXPECT_EQ(a->GetElapsedMs(), 150);
    EXPECT_EQ(a->GetIntervalMs(), 2000);
    const MissionTimer* b = loaded.GetTimers().Find("b");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->IsPaused());
    EXPECT_EQ(b->GetMode(), 0);

    // cut short: the read fails, the timers read before stay
    const uint32_t bits = archive.GetStream()->GetBitLength();
    // Cuts at nothing, near the start, halfway and 8 bits before the end, so the read breaks off
    // at different depths.
    for (uint32_t cut : {0u, 24u, bits / 2, bits - 8})
    {
        SCOPED_TRACE(cut);
        EMemoryArchive damaged(CutStream(*archive.GetStream(), cut));
        ObjectiveRegistry into;
        EXPECT_FALSE(into.SerializeFrom(&damaged));
        // Two timers were saved and the second is never complete, so at most one can have been
        // read.
        EXPECT_LE(into.GetCount(), 1);
    }
}

} // namespace
