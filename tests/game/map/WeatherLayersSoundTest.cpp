// The weather's nine ambient loops, run by the rain layer's update.

#include "WeatherLayersTestFixture.h"
#include "audio/AHelper.h"
#include "audio/AManager.h"
#include "game/controller/Game.h"
#include "game/sound/EGameSound.h"

#include <array>
#include <string>

// Drives the rain layer through timed updates, then reads which channels hold a sample, how loud
// they are and what the audio manager was asked to play. Wind, storm, snow and hail strengths are
// set on the scene's own layers, but their loops are run by the rain layer, so a change shows only
// after its next Update. Tests that expect sound call StartGame first, because without a game
// controller the channels stay silent. Volumes move by at most 0.3 a second towards a target, so
// the step lengths decide the expected numbers.
class WeatherSoundTest : public WeatherLayersTest
{
protected:
    void SetUp() override
    {
        WeatherLayersTest::SetUp();
        AManager::Create();
        AHelper::Create();
        EGameSound::Create();
    }
    void TearDown() override
    {
        // Reverse order of SetUp, with the scene torn down last.
        EGameSound::Destroy();
        AHelper::Destroy();
        AManager::Destroy();
        WeatherLayersTest::TearDown();
    }

    // The channels that hold a sample.
    std::array<bool, WeatherRain::kChannelCount> Playing()
    {
        // Reads the scene's rain only; a test with its own WeatherRain has to query that object's
        // handles itself.
        std::array<bool, WeatherRain::kChannelCount> playing{};
        for (int32_t k = 0; k < WeatherRain::kChannelCount; ++k)
            playing[static_cast<size_t>(k)] = mScene->GetRain().GetSampleHandle(k) != 0;
        return playing;
    }
    static std::string LastPlayed()
    {
        const auto& played = AManager::GetInstance()->GetPlayedSamples();
        // The empty check must come first, since back() on an empty list is undefined.
        return played.empty() ? std::string() : std::string(played.back().ToNarrow().GetText());
    }
};

TEST_F(WeatherSoundTest, NothingPlaysWithoutAGameController)
{
    mScene->GetWind().SetStrength(1.0f);
    mScene->GetRain().SetIntensity(0.5f);
    mScene->GetRain().Update(1.0f);
    mScene->GetRain().Update(1.0f);
    EXPECT_EQ(Playing(), (std::array<bool, WeatherRain::kChannelCount>{}));
    EXPECT_EQ(mScene->GetRain().GetSampleVolume(1), 0.0f);
    EXPECT_TRUE(AManager::GetInstance()->GetPlayedSamples().empty());
    // the layer itself still runs
    EXPECT_TRUE(mScene->GetRain().IsActive());
}

TEST_F(WeatherSoundTest, HailBandsPickTheRainLoops)
{
    StartGame(0);
    struct Case
    {
        float hail;
        int32_t channel;
        const char* sample;
    };
    // The top band includes its lower bound: 0.66 still picks channel 5, while 0.6599 falls to
    // channel 4.
    for (const Case& c :
         {Case{0.7f, 5, "mod:Audio/Ambient/Rain03.wav"}, Case{0.66f, 5, "mod:Audio/Ambient/Rain03.wav"},
          Case{0.6599f, 4, "mod:Audio/Ambient/Rain02.wav"}, Case{0.2f, 3, "mod:Audio/Ambient/Rain01.wav"}})
    {
        SCOPED_TRACE(c.hail);
        // A new layer for each case starts with silent channels, so no loop from the previous band
        // is still fading out.
        WeatherRain rain;
        mScene->GetHail().SetIntensity(c.hail);
        rain.Update(1.0f);
        for (int32_t k = 0; k < WeatherRain::kChannelCount; ++k)
            EXPECT_EQ(rain.GetSampleHandle(k) != 0, k == c.channel) << k;
        EXPECT_EQ(LastPlayed(), c.sample);
        const int32_t handle = rain.GetSampleHandle(c.channel);
        // started at 0 and applied at once, then faded in by 0.3 a second
        EXPECT_NEAR(rain.GetSampleVolume(c.channel), 0.3f, 1e-6f);
        EXPECT_NEAR(AHelper::GetInstance()->GetAppliedVolume(handle), 0.3f, 1e-6f);
        rain.Update(1.0f);
        // The second step would reach 0.3 + 0.3 = 0.6, but the target caps it at 0.4. The
        // unchanged handle shows that the loop was not restarted.
        EXPECT_NEAR(rain.GetSampleVolume(c.channel), 0.4f, 1e-6f);
        EXPECT_NEAR(AHelper::GetInstance()->GetSampleVolume(handle), 0.4f, 1e-6f);
        EXPECT_EQ(rain.GetSampleHandle(c.channel), handle);
    }
}

TEST_F(WeatherSoundTest, WindStormAndSnowCrossfade)
{
    StartGame(0);
    WeatherRain& rain = mScene->GetRain();
    mScene->GetWind().SetStrength(0.6f);
    mScene->GetStorm().SetIntensity(0.6f);
    // One second allows a step of 0.3, more than the 0.1 target, so both loops arrive in a single
    // update.
    rain.Update(1.0f);
    // W 0.5, S 0.25: wind loop and storm loop each at 0.25 x 0.4
    EXPECT_NEAR(rain.GetSampleVolume(6), 0.1f, 1e-6f);
    EXPECT_NEAR(rain.GetSampleVolume(7), 0.1f, 1e-6f);
    EXPECT_EQ(rain.GetSampleHandle(8), 0);
    EXPECT_EQ(AManager::GetInstance()->GetPlayedSamples().size(), 2u);
    const int32_t storm = rain.GetSampleHandle(7);
    ASSERT_NE(storm, 0);

    // snow on top moves the storm share into the snowstorm loop
    mScene->GetSnow().SetIntensity(1.0f);
    rain.Update(1.0f);
    // Fading from 0.1 to 0 also fits in one step, and a loop that reaches 0 gives up its handle.
    EXPECT_EQ(rain.GetSampleHandle(7), 0);
    EXPECT_EQ(rain.GetSampleVolume(7), 0.0f);
    EXPECT_NEAR(rain.GetSampleVolume(8), 0.1f, 1e-6f);
    EXPECT_EQ(LastPlayed(), "mod:Audio/Ambient/snowstorm.wav");
    EXPECT_NEAR(rain.GetSampleVolume(6), 0.1f, 1e-6f);
}

TEST_F(WeatherSoundTest, LoopsFadeInAndOutAndStandStillWhilePaused)
{
    QOR::Game* game = StartGame(0);
    WeatherRain& rain = mScene->GetRain();
    rain.SetIntensity(0.5f);
    // Half-second steps add 0.15 each: 0.15, 0.3, then 0.45 cut to 0.4.
    for (float expected : {0.15f, 0.3f, 0.4f})
    {
        rain.Update(0.5f);
        EXPECT_NEAR(rain.GetSampleVolume(1), expected, 1e-6f);
    }
    EXPECT_EQ(LastPlayed(), "mod:Audio/Ambient/Rain02.wav");
    EXPECT_EQ(AManager::GetInstance()->GetPlayedSamples().size(), 1u);

    rain.SetIntensity(0.0f);
    game->Pause(false, false);
    // The target is already 0 here, so an unpaused step would have lowered the volume to 0.25.
    rain.Update(0.5f);
    EXPECT_NEAR(rain.GetSampleVolume(1), 0.4f, 1e-6f);
    game->Resume();

    const int32_t handle = rain.GetSampleHandle(1);
    for (float expected : {0.25f, 0.1f})
    {
        rain.Update(0.5f);
        EXPECT_NEAR(rain.GetSampleVolume(1), expected, 1e-6f);
        EXPECT_EQ(rain.GetSampleHandle(1), handle);
    }
    // 0.1 - 0.15 falls below zero: the volume stops at 0 and the channel is released.
    rain.Update(0.5f);
    EXPECT_EQ(rain.GetSampleHandle(1), 0);
    EXPECT_EQ(rain.GetSampleVolume(1), 0.0f);
    EXPECT_EQ(Playing(), (std::array<bool, WeatherRain::kChannelCount>{}));
}
