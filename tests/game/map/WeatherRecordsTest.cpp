// The storm's and the flash's save records, and the weather of the scene's
// save body.

#include "game/SceneTestFixture.h"
#include "game/map/EWeather.h"

#include <gtest/gtest.h>

namespace
{

class WeatherRecordsTest : public SceneTest
{
};

TEST_F(WeatherRecordsTest, TheStormRecordKeepsTheIntensityAndLeavesTheVisibilityToUpdate)
{
    WeatherStorm storm;
    storm.SetIntensity(0.6f);
    storm.SetSecondLayerSpeed(2.5f);
    const std::string bytes = SaveRecordOf(storm);

    WeatherStorm read;
    EWind wind;
    read.Update(0.0f, wind);
    ASSERT_FALSE(read.IsVisible());
    ASSERT_TRUE(ReadSaveRecord(read, bytes));
    EXPECT_FLOAT_EQ(read.GetIntensity(), 0.6f);
    EXPECT_FALSE(read.IsVisible());
    // the speed is not saved
    EXPECT_EQ(read.GetSecondLayerSpeed(), 2.0f);
    read.Update(0.0f, wind);
    EXPECT_TRUE(read.IsVisible());

    // a record cut short is refused and changes nothing
    EXPECT_FALSE(ReadSaveRecord(read, bytes.substr(0, bytes.size() - 1)));
    EXPECT_FLOAT_EQ(read.GetIntensity(), 0.6f);
}

TEST_F(WeatherRecordsTest, ARestoredFlashWhoseTickLiesAheadEndsAtTheNextUpdate)
{
    uint32_t now = 10000;
    WeatherFlash flash;
    flash.SetTickSource([&now] { return now; });
    flash.SetIntensity(0.5f);
    flash.TriggerFlash(400);
    const std::string bytes = SaveRecordOf(flash);

    // restored as written
    WeatherFlash read;
    read.SetTickSource([&now] { return now; });
    ASSERT_TRUE(ReadSaveRecord(read, bytes));
    EXPECT_FLOAT_EQ(read.GetIntensity(), 0.5f);
    EXPECT_TRUE(read.IsFlashActive());
    EXPECT_EQ(read.GetFlashStart(), 10000u);
    EXPECT_EQ(read.GetFlashDuration(), 400);

    // read on a machine whose clock is behind the saved tick, or far ahead
    for (uint32_t clock : {9000u, 10000u + 400u, 10000u + 0x80000000u})
    {
        now = clock;
        WeatherFlash restored;
        restored.SetTickSource([&now] { return now; });
        ASSERT_TRUE(ReadSaveRecord(restored, bytes));
        restored.Update();
        EXPECT_FALSE(restored.IsFlashActive()) << clock;
        EXPECT_EQ(restored.GetFlashDuration(), WeatherFlash::kDefaultDuration) << clock;
    }
    // within its time it runs on
    now = 10100;
    ASSERT_TRUE(ReadSaveRecord(read, bytes));
    read.Update();
    EXPECT_TRUE(read.IsFlashActive());

    // cut short: refused, nothing changed
    WeatherFlash damaged;
    EXPECT_FALSE(ReadSaveRecord(damaged, bytes.substr(0, bytes.size() - 2)));
    EXPECT_FALSE(damaged.IsFlashActive());
    EXPECT_EQ(damaged.GetIntensity(), 0.0f);
}

TEST_F(WeatherRecordsTest, TheBodyValuesGoThroughTheSetters)
{
    BodyWeatherValues values;
    values.rain = 0.5f;
    values.hail = 0.25f;
    values.meteor = 0.75f;
    values.snow = 3.0f;
    values.fogMode = true;
    values.fogStart = 12.0f;
    values.fogRange = 2.0f;
    values.fogColor[2] = 77;
    values.windStrength = 0.5f;
    values.windDirection = -90.0f;
    mScene->ApplyBodyWeather(values);
    const BodyWeatherValues read = mScene->GetBodyWeather();
    EXPECT_EQ(read.rain, 0.5f);
    EXPECT_EQ(read.hail, 0.25f);
    EXPECT_EQ(read.meteor, 0.75f);
    EXPECT_EQ(read.snow, 1.0f);
    EXPECT_TRUE(mScene->GetSnow().IsVisible());
    EXPECT_TRUE(read.fogMode);
    EXPECT_EQ(read.fogStart, 10.0f);
    EXPECT_EQ(read.fogRange, 2.0f);
    EXPECT_EQ(read.fogColor[2], 77);
    EXPECT_EQ(read.windDirection, 270.0f);
}

} // namespace
