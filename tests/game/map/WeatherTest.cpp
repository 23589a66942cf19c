// The wind, the depth fog, the storm layer and thunder.

#include "audio/AHelper.h"
#include "audio/AManager.h"
#include "game/controller/Game.h"
#include "game/map/EWeather.h"
#include "game/scene/SceneAppHooks.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/BLRandom.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace
{

TEST(WindTest, DirectionIsKeptWithinOneTurnAndStrengthWithinRange)
{
    EWind wind;
    EXPECT_FLOAT_EQ(wind.GetStrength(), 0.04f);
    for (const auto& [given, stored] :
         {std::pair{-90.0f, 270.0f}, {720.0f, 0.0f}, {359.5f, 359.5f}, {-720.0f, 0.0f}, {450.0f, 90.0f}})
    {
        wind.SetDirection(given);
        EXPECT_FLOAT_EQ(wind.GetDirection(), stored) << given;
    }
    wind.SetDirection(std::nanf(""));
    EXPECT_FLOAT_EQ(wind.GetDirection(), 90.0f);
    wind.SetStrength(1.5f);
    EXPECT_EQ(wind.GetStrength(), 1.0f);
    wind.SetStrength(-0.5f);
    EXPECT_EQ(wind.GetStrength(), 0.0f);

    wind.SetStrength(0.5f);
    wind.SetDirection(90.0f);
    const kit::Vector v = wind.GetVector();
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(v.y, 0.5f);
    EXPECT_EQ(v.z, 0.0f);
}

// Records what the fog hands to the application.
class DepthFogTest : public ::testing::Test
{
protected:
    struct Handed
    {
        bool enabled;
        uint32_t color;
        float start;
        float end;
    };
    void SetUp() override
    {
        GetSceneAppHooks().setDepthFog = [this](bool enabled, uint32_t color, float start, float end) {
            mHanded.push_back({enabled, color, start, end});
        };
    }
    void TearDown() override { GetSceneAppHooks() = SceneAppHooks(); }

    std::vector<Handed> mHanded;
};

TEST_F(DepthFogTest, OneIntensitySetsModeStartAndEnd)
{
    // intensity, stored, on, end distance
    for (const auto& [given, stored, on, end] :
         {std::tuple{0.004f, 0.004f, false, 100000.0f}, std::tuple{0.01f, 0.01f, true, 100000.0f},
          std::tuple{1.0f, 1.0f, true, 5000.0f}, std::tuple{2.5f, 2.0f, true, 2500.0f},
          std::tuple{-1.0f, 0.0f, false, 100000.0f}})
    {
        EDepthFog fog;
        fog.SetStart(3.0f);
        mHanded.clear();
        fog.SetIntensity(given);
        EXPECT_FLOAT_EQ(fog.GetIntensity(), stored) << given;
        EXPECT_EQ(fog.GetMode() != 0, on) << given;
        EXPECT_EQ(fog.GetStart(), 0.0f);
        ASSERT_FALSE(mHanded.empty());
        const Handed& last = mHanded.back();
        EXPECT_EQ(last.enabled, on) << given;
        EXPECT_EQ(last.start, 0.0f);
        EXPECT_FLOAT_EQ(last.end, end) << given;
        EXPECT_EQ(last.color, 0xFFFFFFFFu);
    }
}

TEST_F(DepthFogTest, DistancesAndColourAreClampedAndHandedOver)
{
    EDepthFog fog;
    fog.SetMode(1);
    fog.SetStart(12.0f);
    fog.SetFade(-2.0f);
    EXPECT_EQ(fog.GetStart(), 10.0f);
    EXPECT_EQ(fog.GetFade(), 0.0f);
    fog.SetFade(0.5f);
    fog.SetColorComponent(0, 10);
    fog.SetColorComponent(1, 20);
    fog.SetColorComponent(2, 30);
    // an index beyond blue changes nothing and answers 0
    fog.SetColorComponent(3, 40);
    EXPECT_EQ(fog.GetColorComponent(3), 0);
    EXPECT_EQ(fog.GetColorComponent(2), 30);
    const Handed& last = mHanded.back();
    EXPECT_TRUE(last.enabled);
    EXPECT_EQ(last.color, 0xFF1E140Au);
    EXPECT_EQ(last.start, 100000.0f);
    EXPECT_EQ(last.end, 105000.0f);
}

// The main camera and view, restored afterwards.
class StormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mCamera = kit::GetMainCamera();
        kit::GetMainRenderContext().GetFOV(mFovX, mFovY);
        mAmbient = kit::GetRenderer().GetGlobalAmbientColor();
        kit::GetMainCamera().SetPosition(kit::Vector(0.0f, 0.0f, 1000.0f));
        kit::GetMainCamera().SetRotationMatrix(kit::Matrix3::Identity());
        kit::GetMainRenderContext().SetFOV(90.0f, 90.0f);
    }
    void TearDown() override
    {
        kit::GetMainCamera() = mCamera;
        kit::GetMainRenderContext().SetFOV(mFovX, mFovY);
        kit::GetRenderer().SetGlobalAmbientColor(mAmbient);
    }

    kit::Camera mCamera;
    float mFovX = 0.0f;
    float mFovY = 0.0f;
    uint32_t mAmbient = 0;
};

TEST_F(StormTest, VisibilityFollowsTheIntensity)
{
    WeatherStorm storm;
    EWind wind;
    ASSERT_TRUE(storm.IsVisible());
    EXPECT_EQ(storm.GetMeshObject()->GetVisibleBitmask(), kWeatherVisibleMask);
    // the first update hides a storm of intensity 0
    storm.Update(0.1f, wind);
    EXPECT_FALSE(storm.IsVisible());
    EXPECT_EQ(storm.GetMeshObject()->GetVisibleBitmask(), 0u);
    // 0.01 is too little for the setter, enough for the update
    storm.SetIntensity(0.01f);
    EXPECT_FALSE(storm.IsVisible());
    storm.Update(0.1f, wind);
    EXPECT_TRUE(storm.IsVisible());
    EXPECT_EQ(storm.GetMeshObject()->GetVisibleBitmask(), kWeatherVisibleMask);
    storm.SetIntensity(4.0f);
    EXPECT_EQ(storm.GetIntensity(), 1.0f);
    storm.SetSecondLayerSpeed(0.5f);
    EXPECT_EQ(storm.GetSecondLayerSpeed(), 1.0f);
    storm.SetSecondLayerSpeed(3.5f);
    EXPECT_EQ(storm.GetSecondLayerSpeed(), 3.0f);
}

TEST_F(StormTest, TheQuadCoversTheViewOnThePlaneBelow)
{
    kit::GetRenderer().SetGlobalAmbientColor(0xFF804020u);
    WeatherStorm storm;
    EWind wind;
    wind.SetStrength(0.0f);
    storm.SetIntensity(0.5f);
    storm.Update(0.1f, wind);

    // the lower corners: rays (1, -+1, -1) from 1,000 up to 600 below
    const WeatherStorm::Vertex v2 = storm.GetVertex(2);
    const WeatherStorm::Vertex v3 = storm.GetVertex(3);
    EXPECT_NEAR(v2.x, 1600.0f, 0.1f);
    EXPECT_NEAR(v2.y, -1600.0f, 0.1f);
    EXPECT_NEAR(v3.y, 1600.0f, 0.1f);
    EXPECT_NEAR(v2.u0, 0.8f, 1e-4f);
    EXPECT_NEAR(v2.u1, 1.12f, 1e-4f);
    // the upper corners look above the horizon: their rays are bent down
    // to a z of -0.02
    const WeatherStorm::Vertex v0 = storm.GetVertex(0);
    EXPECT_NEAR(v0.x, 0.57735f * 1600.0f / 0.02f, 2.0f);
    EXPECT_NEAR(v0.y, -v0.x, 2.0f);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_NEAR(storm.GetVertex(i).z, -600.0f, 0.01f) << i;
    // alphas 200 and 255 x intensity; the ambient colour a fifth to white
    EXPECT_EQ(v0.a, 100);
    EXPECT_EQ(storm.GetVertex(1).a, 100);
    EXPECT_EQ(v2.a, 127);
    EXPECT_EQ(v3.a, 127);
    EXPECT_EQ(v2.r, static_cast<uint8_t>(0x20 + (255 - 0x20) * 0.2f));
    EXPECT_EQ(v2.g, static_cast<uint8_t>(0x40 + (255 - 0x40) * 0.2f));
    EXPECT_EQ(v2.b, static_cast<uint8_t>(0x80 + (255 - 0x80) * 0.2f));
}

TEST_F(StormTest, LayersScrollAgainstTheWindAndWrap)
{
    WeatherStorm storm;
    EWind wind;
    wind.SetStrength(1.0f);
    wind.SetDirection(0.0f);
    storm.SetIntensity(1.0f);
    storm.Update(1.0f, wind);
    EXPECT_NEAR(storm.GetScroll0().x, 0.6f, 1e-6f);
    EXPECT_NEAR(storm.GetScroll1().x, 0.2f, 1e-6f);
    EXPECT_EQ(storm.GetScroll0().y, 0.0f);
    // hidden, it stands still
    storm.SetIntensity(0.0f);
    storm.Update(1.0f, wind);
    EXPECT_NEAR(storm.GetScroll0().x, 0.6f, 1e-6f);
}

// A flash controller on a clock of the test's, with the flash value that
// reaches the screen.
class FlashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetSceneAppHooks().setFlashValue = [this](float value) { mFlashValue = value; };
        mFlash.SetTickSource([this] { return mNow; });
    }
    void TearDown() override
    {
        GetSceneAppHooks() = SceneAppHooks();
        if (QOR::Game* game = QOR::Game::GetInstance())
        {
            if (game->IsPaused())
                game->Resume();
            QOR::Game::Destroy();
        }
        EGameSound::Destroy();
        AHelper::Destroy();
        AManager::Destroy();
    }

    uint32_t mNow = 5000;
    float mFlashValue = -1.0f;
    WeatherFlash mFlash;
};

TEST_F(FlashTest, AnIntensityOfExactlyOnePercentEnablesButNeverFlashes)
{
    // a new controller darkens the screen flash
    mFlashValue = 3.0f;
    WeatherFlash other;
    EXPECT_EQ(mFlashValue, 0.0f);
    mFlash.SetIntensity(0.01f);
    EXPECT_FALSE(mFlash.IsEnabled());
    mFlash.Update();
    EXPECT_TRUE(mFlash.IsEnabled());
    BLSRand(7);
    for (int32_t frame = 0; frame < 3000; ++frame)
    {
        mFlash.Update();
        ASSERT_FALSE(mFlash.IsFlashActive()) << frame;
    }
}

TEST_F(FlashTest, RandomFlashesStartWithTheSeededOdds)
{
    QOR::Game::Create();
    EGameSound::Create();
    AHelper::Create();
    AManager::Create();
    mFlash.SetIntensity(1.0f);
    int32_t started = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed)
    {
        BLSRand(seed);
        const int r = BLRand();
        const int second = BLRand();
        BLSRand(seed);
        const size_t played = AManager::GetInstance()->GetPlayedSamples().size();
        mFlash.Update();
        // about one frame in a hundred at full intensity: 327.67 > r
        const bool expected = 327.67f > static_cast<float>(r);
        ASSERT_EQ(mFlash.IsFlashActive(), expected) << seed;
        if (!expected)
            continue;
        ++started;
        EXPECT_EQ(mFlash.GetFlashStart(), mNow);
        EXPECT_FLOAT_EQ(mFlashValue, 10.0f);
        const auto& samples = AManager::GetInstance()->GetPlayedSamples();
        ASSERT_EQ(samples.size(), std::min(played + 1, AManager::kSampleLogSize));
        EXPECT_EQ(samples.back(), BLWString(second % 2 == 0 ? "mod:Audio/Ambient/Thunder01.wav"
                                                            : "mod:Audio/Ambient/Thunder02.wav"));
        // the sample's handle is the last local one given out
        const int32_t handle = 2 * (EGameSound::GetInstance()->GetCounter() - 1) + 1;
        EXPECT_FLOAT_EQ(AHelper::GetInstance()->GetSampleVolume(handle), 0.4f);
        // its time runs out
        mNow += 150;
        mFlash.Update();
        EXPECT_FALSE(mFlash.IsFlashActive());
        EXPECT_EQ(mFlashValue, 0.0f);
    }
    EXPECT_GT(started, 0);
    EXPECT_LT(started, 300);
}

TEST_F(FlashTest, WithoutAGameControllerAFlashPlaysNoThunder)
{
    EGameSound::Create();
    AManager::Create();
    mFlash.SetIntensity(1.0f);
    for (uint32_t seed = 1; seed <= 300 && !mFlash.IsFlashActive(); ++seed)
    {
        BLSRand(seed);
        mFlash.Update();
    }
    EXPECT_TRUE(mFlash.IsFlashActive());
    EXPECT_TRUE(AManager::GetInstance()->GetPlayedSamples().empty());
}

TEST_F(FlashTest, WhilePausedNoFlashStartsButARunningOneEndsOnTime)
{
    QOR::Game::Create()->Pause(false, false);
    mFlash.SetIntensity(1.0f);
    BLSRand(1);
    for (int32_t frame = 0; frame < 2000; ++frame)
    {
        mFlash.Update();
        ASSERT_FALSE(mFlash.IsFlashActive()) << frame;
    }
    mFlash.TriggerFlash(100);
    mNow += 50;
    mFlash.Update();
    EXPECT_TRUE(mFlash.IsFlashActive());
    EXPECT_FLOAT_EQ(mFlashValue, 5.0f);
    mNow += 50;
    mFlash.Update();
    EXPECT_FALSE(mFlash.IsFlashActive());
    EXPECT_EQ(mFlash.GetFlashDuration(), WeatherFlash::kDefaultDuration);
    EXPECT_EQ(mFlashValue, 0.0f);
}

TEST_F(FlashTest, ATriggeredFlashWithoutThunderLastsItsDuration)
{
    ASSERT_FALSE(mFlash.IsEnabled());
    mFlash.TriggerFlash(250);
    for (uint32_t elapsed : {0u, 100u, 249u})
    {
        mNow = 5000 + elapsed;
        mFlash.Update();
        EXPECT_TRUE(mFlash.IsFlashActive()) << elapsed;
        EXPECT_FLOAT_EQ(mFlashValue, (1.0f - static_cast<float>(elapsed) / 250.0f) * 10.0f) << elapsed;
    }
    // setting the thunder off does not cut it short either
    mFlash.SetIntensity(0.0f);
    EXPECT_TRUE(mFlash.IsFlashActive());
    mNow = 5250;
    mFlash.Update();
    EXPECT_FALSE(mFlash.IsFlashActive());
    // then the controller follows the intensity again
    EXPECT_FALSE(mFlash.IsEnabled());
    EXPECT_EQ(mFlashValue, 0.0f);
    EXPECT_EQ(mFlash.GetFlashDuration(), WeatherFlash::kDefaultDuration);

    // with thunder on, the controller stays enabled after the flash
    mFlash.SetIntensity(0.5f);
    mFlash.TriggerFlash(100);
    mNow += 100;
    mFlash.Update();
    EXPECT_FALSE(mFlash.IsFlashActive());
    EXPECT_TRUE(mFlash.IsEnabled());
}

TEST_F(FlashTest, DisablingEndsTheFlash)
{
    mFlash.SetIntensity(0.5f);
    mFlash.TriggerFlash(1000);
    mNow += 10;
    mFlash.Update();
    EXPECT_GT(mFlashValue, 0.0f);
    mFlash.SetEnabled(false);
    EXPECT_FALSE(mFlash.IsFlashActive());
    EXPECT_EQ(mFlashValue, 0.0f);
}

} // namespace
