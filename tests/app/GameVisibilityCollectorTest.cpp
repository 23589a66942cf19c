/*
 * Checks how the visibility collector turns a context's render flags into a filter mask, and which
 * lights it gathers. A collector is made for one kind, bound to a render context and then told to
 * collect, with the argument saying whether the world is shown. Results are read as a list of
 * lights and as bits looked up by a light's index.
 */
#include "app/GameVisibilityCollector.h"

#include "app/RenderPipeline.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitLight.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(GameVisibilityCollector, FilterMaskLosesOneBitPerRenderFlag)
{
    // The mask starts at 255 and loses 1, 2, 4 and 8 for the flags 0x1, 0x4000, 0x8000 and
    // 0x10000: all four together give 255 - 15 = 240, while 0x2 changes nothing. The main
    // context's 244 is 255 - 11, so it lacks 0x8000.
    const struct
    {
        uint32_t flags;
        uint32_t mask;
    } cases[] = {
        {0x0, 255},     {0x1, 254},     {0x4000, 253}, {0x8000, 251},
        {0x10000, 247}, {0x1C001, 240}, {0x2, 255},    {kMainContextFlags, 244},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameVisibilityCollector::ComputeFilterMask(c.flags), c.mask) << std::hex << c.flags;

    kit::RenderContext context;
    context.SetRenderFlags(kMainContextFlags);
    GameVisibilityCollector collector(GameVisibilityCollector::kKindScene);
    collector.Bind(context);
    EXPECT_EQ(collector.GetFilterMask(), 244u);
}

TEST(GameVisibilityCollector, SceneKindCollectsLightsInViewOnlyWhileTheWorldIsShown)
{
    // the camera at the origin looks along x
    kit::RenderContext context;
    context.SetSize(100, 100);
    // One light passes and two fail for different reasons: one lies behind the camera, the other
    // shares the visible light's place but is disabled.
    const auto ahead = kit::LightSource::Create(kit::LightType::Point, kit::Vector(100, 0, 0), 10.0f, 1.0f);
    const auto behind = kit::LightSource::Create(kit::LightType::Point, kit::Vector(-100, 0, 0), 10.0f, 1.0f);
    const auto off = kit::LightSource::Create(kit::LightType::Point, kit::Vector(100, 0, 0), 10.0f, 1.0f);
    off->SetEnabled(false);
    std::vector<kit::LightSource*> lights;
    // Taken once the three lights exist, since a light's position in this list is the index
    // IsLightVisible expects.
    kit::GetLightSources(lights);
    auto indexOf = [&](const kit::LightSource* light)
    { return static_cast<int32_t>(std::find(lights.begin(), lights.end(), light) - lights.begin()); };

    GameVisibilityCollector scene(GameVisibilityCollector::kKindScene);
    scene.Bind(context);
    scene.Collect(true);
    ASSERT_EQ(scene.GetLights().size(), 1u);
    EXPECT_EQ(scene.GetLights()[0], ahead.get());
    EXPECT_TRUE(scene.IsLightVisible(indexOf(ahead.get())));
    EXPECT_FALSE(scene.IsLightVisible(indexOf(behind.get())));
    EXPECT_FALSE(scene.IsLightVisible(indexOf(off.get())));
    // indices outside the bitsets answer not visible
    EXPECT_FALSE(scene.IsLightVisible(-1));
    EXPECT_FALSE(scene.IsLightVisible(100000));
    EXPECT_FALSE(scene.IsEntityVisible(100000));

    // hidden world: everything is emptied and nothing collected
    scene.Collect(false);
    EXPECT_TRUE(scene.GetLights().empty());
    EXPECT_FALSE(scene.IsLightVisible(indexOf(ahead.get())));

    // the other kind takes no lights at all
    GameVisibilityCollector other(GameVisibilityCollector::kKindBit31);
    // The enabled light is still in view and the world is shown, so the empty list can only come
    // from the kind.
    other.Bind(context);
    other.Collect(true);
    EXPECT_TRUE(other.GetLights().empty());
}
