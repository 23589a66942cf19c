#include "app/GameApp.h"
#include "app/RenderPipeline.h"

#include "game/controller/Game.h"
#include "game/map/ESunLight.h"
#include "platform/kit/KitLight.h"
#include "platform/kit/KitRenderer.h"

#include <gtest/gtest.h>

TEST(GameApp, OnlyTheFirstWordChoosesTheMode)
{
    struct Case
    {
        const char* line;
        int32_t mode;
    };
    const Case cases[] = {
        {"", GameApp_cl::kModeGame},
        {"-game", GameApp_cl::kModeGame},
        {"-EDITOR", GameApp_cl::kModeEditor},
        {"-editor mymap", GameApp_cl::kModeEditor},
        {"-game mymap", GameApp_cl::kModeGame},
        {"mymap -editor", GameApp_cl::kModeGame},
        {"\"-editor\"", GameApp_cl::kModeGame},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameApp_cl::ChooseMode(BLString(c.line)), c.mode) << c.line;
}

TEST(GameApp, SpeedKeysActOnThePressOnly)
{
    k7_gamespeed.SetFloat(0.001f);
    GameApp_cl::SetGameSpeed2(1.0f);
    EXPECT_EQ(k7_gamespeed.GetFloat(), 2.0f);
    GameApp_cl::SetGameSpeed3(-1.0f);
    GameApp_cl::SetGameSpeed1(0.5f);
    EXPECT_EQ(k7_gamespeed.GetFloat(), 2.0f);
    GameApp_cl::SetGameSpeed3(1.0f);
    EXPECT_EQ(k7_gamespeed.GetFloat(), 3.0f);
    GameApp_cl::SetGameSpeed1(1.0f);
    EXPECT_EQ(k7_gamespeed.GetFloat(), 1.0f);
}

TEST(RenderPipeline, SunGlarePullsTheColourTowardsWhiteByItsShare)
{
    uint32_t color = 0;
    float total = 0.0f;
    ComputeSunLight(0xFF204080u, 0.8f, 1.0f, 0.0f, color, total);
    EXPECT_EQ(color, 0xFF204080u);
    EXPECT_FLOAT_EQ(total, 0.8f);
    // glare equal to the curve's intensity: half way to 255
    ComputeSunLight(0x80204080u, 0.5f, 1.0f, 0.5f, color, total);
    EXPECT_FLOAT_EQ(total, 1.0f);
    EXPECT_EQ(color & 0xFF, 0x80u + (255u - 0x80u) / 2u);
    EXPECT_EQ((color >> 8) & 0xFF, 0x40u + (255u - 0x40u) / 2u);
    EXPECT_EQ((color >> 24) & 0xFF, 0x80u + (255u - 0x80u) / 2u);
}

// The scene's sun turns the node's directional light towards it and the
// world gets the time of day's grey ambient light; the frame's colour and
// intensity go to the light.
TEST(RenderPipeline, TheSunLightStandsWhereTheScenesSunIs)
{
    RendererNode node;
    GameTimeOfDay timeOfDay;
    kit::GetRenderer().SetGlobalAmbientColor(0xFF404040u);
    // before the scene's sun has spoken the light stands overhead
    node.UpdateTimeOfDay(timeOfDay);
    ASSERT_NE(node.sunLight, nullptr);
    EXPECT_EQ(node.sunLight->GetType(), kit::LightType::Directional);
    EXPECT_TRUE(node.sunLight->IsEnabled());
    EXPECT_FLOAT_EQ(node.sunLight->GetPosition().z, 1.0f);
    EXPECT_EQ(kit::GetRenderer().GetGlobalAmbientColor(), 0xFF808080u);

    const struct
    {
        int32_t hours;
        float y, z;
    } cases[] = {
        // 13:00 with the default settings: the sun at (0, -16000, 36000)
        {13, -0.40613f, 0.91381f},
        // 05:00, sunrise: (32000, -16000, 32000)
        {5, -0.33333f, 0.66667f},
    };
    for (const auto& c : cases)
    {
        ESunLight sun;
        sun.SetTimeOfDay(c.hours, 0, 0);
        timeOfDay.SetTimeOfDay(nullptr, sun.mSunVector, sun.mLightDirection, nullptr, nullptr, nullptr);
        node.UpdateTimeOfDay(timeOfDay);
        const kit::Vector& towards = node.sunLight->GetPosition();
        EXPECT_NEAR(towards.y, c.y, 1e-4f) << c.hours;
        EXPECT_NEAR(towards.z, c.z, 1e-4f) << c.hours;
    }

    node.SetSunLight(0xFF80C0FFu, 1.5f);
    EXPECT_EQ(node.sunLight->GetColor(), 0xFF80C0FFu);
    EXPECT_FLOAT_EQ(node.sunLight->GetMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(node.sunIntensity, 1.5f);
}

TEST(RenderPipeline, OcclusionRegistryHoldsFiveHundredTwelveOwners)
{
    OcclusionQueries queries;
    std::vector<int> owners(513);
    // in front of a camera at the origin looking along x, and behind it
    const kit::BoundingBox seen(kit::Vector(50, -1, -1), kit::Vector(60, 1, 1));
    const kit::BoundingBox box(kit::Vector(-60, -1, -1), kit::Vector(-50, 1, 1));
    // a new owner answers occluded until its first query is collected
    EXPECT_TRUE(queries.IsOccluded(&owners[0], seen, nullptr));
    for (int i = 1; i < 512; ++i)
        EXPECT_TRUE(queries.IsOccluded(&owners[i], box, nullptr));
    EXPECT_FALSE(queries.IsOccluded(&owners[512], box, nullptr));
    EXPECT_FALSE(queries.IsOccluded(nullptr, box, nullptr));
    EXPECT_EQ(queries.GetUsedCount(), 512);

    kit::RenderContext view;
    view.SetSize(100, 100);
    queries.Issue();
    queries.Collect(view.GetViewFrustum());
    EXPECT_FALSE(queries.IsOccluded(&owners[0], seen, nullptr));
    EXPECT_TRUE(queries.IsOccluded(&owners[1], box, nullptr));
    // slots nobody asked about again are freed at the next issue
    queries.Issue();
    EXPECT_EQ(queries.GetUsedCount(), 2);
}
