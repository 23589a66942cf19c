// A person waving for help: "wavehelp" on the first tick, the time counted
// down by the tick (a quarter second), idle and done once less than nothing
// is left; something that is no person ends at once; the saved state.

#include "StreetActionsFixture.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionWaveHelp.h"

namespace
{

using StreetStrings = std::vector<std::string>;

class WaveHelpTest : public StreetActionsTest
{
};

TEST_F(WaveHelpTest, WavesForTheTimeThenIdles)
{
    struct Case
    {
        float seconds;
        int32_t ticks;
    };
    // 0 s: waves and ends in the same tick; 0.5 s: 0.25 and 0.0 are not
    // below 0, the third tick is
    for (const Case c : {Case{0.0f, 1}, Case{0.5f, 3}, Case{0.6f, 3}, Case{-1.0f, 1}})
    {
        SCOPED_TRACE(c.seconds);
        auto* person = AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f));
        auto* wave = person->PushAction<EActionWaveHelp>(0, c.seconds);
        ASSERT_NE(wave, nullptr);
        EXPECT_TRUE(wave->IsInterruptible());
        int32_t ticks = 0;
        EXPECT_EQ(RunToEnd(*wave, &ticks), kActionDone);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(Played(*person), (StreetStrings{"wavehelp", "<idle>"}));
        mScene->RemoveActor(person);
    }
}

TEST_F(WaveHelpTest, SomethingThatIsNoPersonEndsAtOnce)
{
    auto* car = AddVehicle(0);
    auto* wave = car->PushAction<EActionWaveHelp>(0, 10.0f);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->Update(), kActionDone);
    EXPECT_FALSE(wave->IsFirstTick());
}

TEST_F(WaveHelpTest, InfoAndSavedStateRoundTrip)
{
    auto* person = AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f));
    auto* wave = person->PushAction<EActionWaveHelp>(0, 2.0f);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->Update(), kActionRunning);
    EActionInfo info;
    wave->GetInfo(&info);
    EXPECT_EQ(info.mOwner, person);
    EXPECT_FLOAT_EQ(info.GetFloat(0), 1.75f);

    const auto copy = RoundTrip<EActionWaveHelp>(*wave);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetOwner(), person);
    EXPECT_FLOAT_EQ(copy->GetTimeLeft(), 1.75f);
    EXPECT_FALSE(copy->IsFirstTick());
    EXPECT_FALSE(ReadsCutShortRecord<EActionWaveHelp>(*wave));
}

} // namespace
