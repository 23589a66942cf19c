/*
 * Checks how start-up settings turn into rendering choices: detail levels, window size, upscaling,
 * shadows, worker threads, render passes and the list of video modes. Much of it passes plain
 * numbers to the Compute functions and compares the results, which needs no window or device.
 * Other tests set console variables, which outlive a single test, and then read back the value,
 * the console's lines, the log or the renderer's state. Some of those tests therefore expect a
 * variable's usual value at the start and put it back at the end.
 */
#include "app/RenderSettings.h"

#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleCapture.h"
#include "platform/kit/KitRenderer.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

// Matches part of a line, so the expected text need not include whatever else the console puts
// around it.
bool Contains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(RenderSettings, FreshConfigurationStartsFullscreenAtDesktopSizeWithMediumDetail)
{
    // Zero counts as not set: ApplyDetailDefaults replaces it with the default but leaves the 5
    // given below alone. The variables are zeroed first because they may still hold another test's
    // values.
    for (ConsoleVar* v : {&start_shadowdetail, &start_lightingdetail, &start_postdetail, &start_effectdetail,
                          &start_antialias, &start_upscale})
        v->SetInt(0);
    start_postdetail.SetInt(5);
    ApplyDetailDefaults();
    EXPECT_EQ(start_shadowdetail.GetInt(), 3);
    EXPECT_EQ(start_effectdetail.GetInt(), 3);
    EXPECT_EQ(start_postdetail.GetInt(), 5); // set values stay
    EXPECT_EQ(start_antialias.GetInt(), 2);
    EXPECT_EQ(start_upscale.GetInt(), 3);
    EXPECT_FLOAT_EQ(ComputeUpscaleFactor(false, 1.0f, start_upscale.GetInt()), 0.65f);

    ResolutionInput in;
    in.desktopX = in.screenX = 1920;
    in.desktopY = in.screenY = 1200;
    in.startX = 1280; // without its height the desktop counts
    const ResolutionChoice r = ComputeResolution(in);
    EXPECT_TRUE(r.fullscreen);
    EXPECT_FALSE(r.maximize);
    EXPECT_EQ(r.x, 1920);
    EXPECT_EQ(r.y, 1200);
}

TEST(RenderSettings, ManualResolutions)
{
    struct Case
    {
        bool fullscreen;
        int32_t forceX, forceY, screenX, screenY;
        int32_t x, y;
    };
    // The side that is not given follows from the screen's ratio. Windowed, a height of 720 on
    // 1680x1050 gives 720 * 1680 / 1050 = 1152; a forced width of 1600 on 1024x768 gives 1600 *
    // 768 / 1024 = 1200. A screen height of 0 has no ratio to divide by, so 1:1 is expected.
    const Case cases[] = {
        {false, 0, 0, 1680, 1050, 1152, 720},    // windowed 16:10
        {false, 1600, 0, 1024, 768, 1600, 1200}, // forced width on 4:3
        {false, 0, 900, 1600, 900, 1600, 900},   // forced height on 16:9
        {true, 0, 0, 1280, 1024, 1280, 1024},    // fullscreen: the desktop
        {false, 0, 0, 1280, 0, 720, 720},        // no screen height: square
    };
    for (const Case& c : cases)
    {
        ResolutionInput in;
        in.manualInit = true;
        in.fullscreen = c.fullscreen;
        in.forceX = c.forceX;
        in.forceY = c.forceY;
        // Screen and desktop get the same size, so these rows do not tell which of the two a
        // result was taken from.
        in.screenX = in.desktopX = c.screenX;
        in.screenY = in.desktopY = c.screenY;
        const ResolutionChoice r = ComputeResolution(in);
        EXPECT_EQ(r.x, c.x) << c.screenX << "x" << c.screenY;
        EXPECT_EQ(r.y, c.y) << c.screenX << "x" << c.screenY;
        EXPECT_EQ(r.fullscreen, c.fullscreen);
    }
}

TEST(RenderSettings, UpscaleShadowsThreadsAndPostProcessingChoices)
{
    // With false as the first argument the level decides and 0.3 is ignored, a level of 9 giving
    // full size. With true the 0.3 is returned and the level is ignored.
    EXPECT_FLOAT_EQ(ComputeUpscaleFactor(false, 0.3f, 1), 0.5f);
    EXPECT_FLOAT_EQ(ComputeUpscaleFactor(false, 0.3f, 4), 0.8f);
    EXPECT_FLOAT_EQ(ComputeUpscaleFactor(false, 0.3f, 9), 1.0f);
    EXPECT_FLOAT_EQ(ComputeUpscaleFactor(true, 0.3f, 9), 0.3f);
    EXPECT_EQ(ComputeUpscaleFilter(1.0f), 0);
    EXPECT_EQ(ComputeUpscaleFilter(0.65f), 6);

    EXPECT_FALSE(ComputeShadows(1, 3500.0f).enabled);
    EXPECT_EQ(ComputeShadows(2, 3500.0f).distance, 2500.0f);
    EXPECT_EQ(ComputeShadows(5, 3500.0f).quality, 3);
    // Level 7 still turns shadows on, with quality 0 and the distance passed in, whereas level 2
    // answers 2500 although 3500 was passed.
    const ShadowChoice other = ComputeShadows(7, 1234.0f);
    EXPECT_TRUE(other.enabled);
    EXPECT_EQ(other.quality, 0);
    EXPECT_EQ(other.distance, 1234.0f);

    EXPECT_EQ(ComputeWorkerThreads(1), 0);
    EXPECT_EQ(ComputeWorkerThreads(2), 1);
    EXPECT_EQ(ComputeWorkerThreads(8), 2);

    // Starting at -1, which no check below expects, shows up an output that was never written.
    int32_t samples = -1;
    int32_t filter = -1;
    ComputeSsaoSettings(4, samples, filter);
    EXPECT_EQ(samples, 1);
    EXPECT_EQ(filter, 0);
    ComputeSsaoSettings(5, samples, filter);
    EXPECT_EQ(samples, 2);
    EXPECT_EQ(filter, 3);
    EXPECT_EQ(ComputeTextureFilterMode(3), 7);
    EXPECT_EQ(ComputeTextureFilterMode(4), 8);
}

TEST(RenderSettings, HandlersRefuseOutOfRangeValuesAndKeepTheOld)
{
    vxtest::ConsoleCapture console;
    EXPECT_FALSE(r_tex_mipbias.SetFloat(9.0f));
    // This holds only if the variable was -1 before the refused call, which is why the test sets
    // it back to -1 after trying the lower bound, itself an allowed value.
    EXPECT_FLOAT_EQ(r_tex_mipbias.GetFloat(), -1.0f);
    EXPECT_TRUE(Contains(console.Lines(), "?r_tex_mipbias: allowed values are in range -8.0 to 8.0"));
    EXPECT_TRUE(r_tex_mipbias.SetFloat(-8.0f));
    EXPECT_TRUE(r_tex_mipbias.SetFloat(-1.0f));

    EXPECT_TRUE(r_haze_speed.SetFloat(0.0f));
    EXPECT_FALSE(r_haze_distort.SetText("-0.1"));
    EXPECT_TRUE(Contains(console.Lines(), "?r_haze_distort: values must be >0"));
    EXPECT_TRUE(r_haze_speed.SetFloat(6.0f));

    ConsoleVar* red = ConfigManager::GetInstance()->FindVar("r_df_red");
    ASSERT_NE(red, nullptr);
    // 256 is the first value above the range; the refusal must leave the 255 that was there.
    EXPECT_FALSE(red->SetInt(256));
    EXPECT_EQ(red->GetInt(), 255);
    EXPECT_TRUE(red->SetInt(0));
    red->SetInt(255);

    EXPECT_FALSE(r_geomem_loc.SetInt(3));
    EXPECT_EQ(r_geomem_loc.GetInt(), 2);
}

TEST(RenderSettings, DepthFogTypeExplanationIsShownButNotLogged)
{
    vxtest::TempDir dir;
    vxtest::ConsoleCapture console;
    const std::string log = dir.Str() + "/test.log";
    fs_logfile.SetText(log.c_str());
    EXPECT_FALSE(r_df_type.SetInt(-1));
    EXPECT_EQ(r_df_type.GetInt(), 0);
    ASSERT_EQ(console.Lines().size(), 5u);
    EXPECT_EQ(console.Lines()[0], "?r_df_type: allowed values are in range 0 to 3");
    EXPECT_EQ(console.Lines()[4], "?\t\t\t 3 = exponential^2 depth fog");
    EXPECT_EQ(vxtest::ReadFileBytes(log), "");
    // a refusal that goes through Printf is logged
    r_tex_mipbias.SetFloat(100.0f);
    // Also proves that the log file was being written to, so the empty log above means the
    // explanation was held back and not that logging was off.
    EXPECT_NE(vxtest::ReadFileBytes(log).find("r_tex_mipbias"), std::string::npos);
}

TEST(RenderSettings, VideoModeListHasEachSizeOnceFromTheMinimumHeight)
{
    kit::Renderer& renderer = kit::GetRenderer();
    // A backend that is already set is kept; if it is not a headless one, the cast below gives
    // null and the test ends there.
    if (renderer.GetBackend() == nullptr)
        renderer.SetBackend(std::make_unique<kit::HeadlessBackend>());
    auto* backend = dynamic_cast<kit::HeadlessBackend*>(renderer.GetBackend());
    ASSERT_NE(backend, nullptr);
    backend->SetAdapterModes({{1024, 768, 32, 60},
                              {800, 600, 32, 60},
                              {1280, 1024, 16, 60},
                              {1024, 768, 32, 75},
                              {1920, 1080, 32, 60},
                              {1280, 1024, 32, 60}});
    std::vector<kit::VideoMode> modes;
    // 800x600 falls below the minimum of 768, which itself is allowed, and 1024x768 at 75 Hz
    // repeats a size. The 16-bit 1280x1024 is passed over too: had it been taken, that size would
    // stand before 1920x1080 and not after it.
    ListVideoModes(modes, 768);
    ASSERT_EQ(modes.size(), 3u);
    EXPECT_EQ(modes[0].width, 1024);
    EXPECT_EQ(modes[1].width, 1920);
    EXPECT_EQ(modes[2].height, 1024);
}

TEST(RenderSettings, PassesAndPostProcessorsByDetail)
{
    const RenderPlan medium = ComputeRenderPlan(3, 3, 2, true, true, true);
    EXPECT_TRUE(medium.glow && medium.ssao && medium.haze && medium.secondGBuffer && medium.toneMapping);
    EXPECT_FALSE(medium.antiAlias); // anti-aliasing setting 2 makes none

    const RenderPlan low = ComputeRenderPlan(2, 1, 1, true, false, false);
    EXPECT_FALSE(low.glow || low.ssao || low.haze);
    EXPECT_FALSE(low.secondGBuffer); // effect detail 1
    EXPECT_FALSE(low.occlusionQueries);
    EXPECT_FALSE(low.toneMapping);
    EXPECT_TRUE(low.antiAlias);

    // Detail levels of 5 alone do not bring the second G-buffer.
    EXPECT_FALSE(ComputeRenderPlan(5, 5, 0, false, true, true).secondGBuffer);
}

TEST(RenderSettings, TheTextureFilterModeFollowsTheEffectDetail)
{
    const int32_t old = start_effectdetail.GetInt();
    const struct
    {
        int32_t detail;
        int32_t mode;
    } cases[] = {{1, 7}, {2, 7}, {3, 7}, {4, 8}, {5, 8}};
    for (const auto& c : cases)
    {
        // Setting the variable is followed by an explicit apply, and the mode is then read from
        // the renderer.
        start_effectdetail.SetInt(c.detail);
        ApplyTextureFilterMode();
        EXPECT_EQ(kit::GetRenderer().GetDefaultTextureFilterMode(), c.mode) << c.detail;
    }
    start_effectdetail.SetInt(old);
}

TEST(RenderSettings, FloatSettingsBecomeIntsClampedToTheIntRange)
{
    // Fractions are cut towards zero, so -800.7 gives -800, and NaN, which has no order to clamp
    // by, gives 0. The lowest int is written as a subtraction because 2147483648 does not fit an
    // int literal.
    const struct
    {
        float value;
        int32_t result;
    } cases[] = {
        {0.0f, 0},
        {1151.9f, 1151},
        {-800.7f, -800},
        {2e9f, 2000000000},
        {3.2e9f, 2147483647},
        {1e30f, 2147483647},
        {-1e30f, -2147483647 - 1},
        {std::numeric_limits<float>::infinity(), 2147483647},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClampToInt(c.value), c.result) << c.value;

    // a forced height far past the int range on a 16:10 screen: the width
    // is clamped, not undefined
    ResolutionInput in;
    in.manualInit = true;
    // The width works out as 2000000000 * 1920 / 1200 = 3200000000, above the largest int,
    // 2147483647.
    in.forceY = 2000000000;
    in.screenX = 1920;
    in.screenY = 1200;
    EXPECT_EQ(ComputeResolution(in).x, 2147483647);
}
