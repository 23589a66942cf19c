/*
 * Defines the renderer's console variables, the callbacks that check and apply changes to them,
 * and the functions that turn detail levels into concrete render settings. A callback can refuse a
 * value in the ask phase; in the done phase it passes the change to the running application, if
 * there is one. Most of the Compute functions' inputs come in as parameters rather than from the
 * variables, so they can be worked through without a renderer. ApplyDetailDefaults replaces unset
 * detail levels and should run before those levels are read for a plan. ApplyTextureFilterMode and
 * ListVideoModes talk to the kit's renderer directly.
 */
#include "app/RenderSettings.h"

#include "app/EngineApp.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLConsole.h"
#include "platform/kit/KitRenderer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace
{

constexpr uint32_t kPersistent = ConsoleVar::kFlagPersistent;
constexpr uint32_t kReadOnlyPersistent = ConsoleVar::kFlagReadOnly | ConsoleVar::kFlagPersistent;

float AskedFloat(const BLString& text)
{
    return static_cast<float>(BLAtof(text.GetText()));
}

int32_t AskedInt(const BLString& text)
{
    return BLAtoi(text.GetText());
}

// The notice phase applies only while the application and the kit run.
EngineApp_cl* AppToApply(int phase)
{
    // Without a running application the callbacks still return true, so a change made early is
    // accepted and simply not applied from here.
    if (phase != ConsoleVar::kPhaseDone || g_app == nullptr || !g_app->IsInitialized())
        return nullptr;
    return g_app;
}

bool OnMipBias(ConsoleVar*, int phase, const BLString& text)
{
    if (phase == ConsoleVar::kPhaseAsk)
    {
        const float v = AskedFloat(text);
        // Both ends are allowed: -8.0 and 8.0 pass.
        if (v < -8.0f || v > 8.0f)
        {
            ConsolePrintf("?r_tex_mipbias: allowed values are in range -8.0 to 8.0");
            return false;
        }
        return true;
    }
    if (EngineApp_cl* app = AppToApply(phase))
        app->SetTextureLODBias(AskedFloat(text));
    return true;
}

// At the question phase a value below 0 is refused with "?<name>: <rule>".
bool RefuseNegative(const ConsoleVar* var, int phase, float value, const char* rule)
{
    // Zero passes; only values below it are refused. In every other phase the value is let through
    // unchecked, so callers can go on to their apply step.
    if (phase == ConsoleVar::kPhaseAsk && value < 0.0f)
    {
        ConsolePrintf("?%s: %s", var->GetName(), rule);
        return false;
    }
    return true;
}

// r_haze_distort and r_haze_speed.
bool OnHazeSetting(ConsoleVar* var, int phase, const BLString& text)
{
    if (!RefuseNegative(var, phase, AskedFloat(text), "values must be >0"))
        return false;
    // Distortion and speed share this callback, and a change to either rebuilds the whole haze
    // shader.
    if (EngineApp_cl* app = AppToApply(phase))
        app->RebuildHazeShader();
    return true;
}

bool OnShadowOffset(ConsoleVar*, int phase, const BLString&)
{
    // The new text is not used here: the sun set-up is run again as a whole, with the intensity
    // the application already has.
    if (EngineApp_cl* app = AppToApply(phase))
        app->ApplySunSettings(app->GetSunIntensity());
    return true;
}

bool OnAntiAliasStrength(ConsoleVar*, int phase, const BLString& text)
{
    // The value comes from the notice's text, not from the variable.
    if (EngineApp_cl* app = AppToApply(phase))
        app->SetAntiAliasStrength(AskedFloat(text));
    return true;
}

bool OnGamma(ConsoleVar*, int phase, const BLString& text)
{
    if (EngineApp_cl* app = AppToApply(phase))
        app->SetGamma(AskedFloat(text));
    return true;
}

bool OnSsao(ConsoleVar*, int phase, const BLString&)
{
    // Range, offset and radius factor share this callback, so a change to one of them has the
    // application apply the SSAO settings as a group.
    if (EngineApp_cl* app = AppToApply(phase))
        app->ApplySsaoSettings();
    return true;
}

// At the question phase a choice past the last one is refused; the range and
// one line per choice go to the console's scroll-back only.
bool RefuseChoice(int phase, const BLString& text, const char* range,
                  std::initializer_list<const char*> choices)
{
    // The cast folds both range checks into one: -1 becomes 4294967295, which is past any list, so
    // negative numbers are refused as well. Choices count from 0, so four entries allow 0 to 3.
    if (phase != ConsoleVar::kPhaseAsk || static_cast<uint32_t>(AskedInt(text)) < choices.size())
        return true;
    // Without a current console the value is still refused, only without the explanation.
    if (BLConsole* console = BLConsole::GetCurrent())
    {
        console->Print(range);
        for (const char* choice : choices)
            console->Print(choice);
    }
    return false;
}

bool OnDepthFogType(ConsoleVar*, int phase, const BLString& text)
{
    return RefuseChoice(phase, text, "?r_df_type: allowed values are in range 0 to 3",
                        {"?\t\t\t 0 = no depth fog", "?\t\t\t 1 = linear depth fog",
                         "?\t\t\t 2 = exponential depth fog", "?\t\t\t 3 = exponential^2 depth fog"});
}

bool OnGeometryMemory(ConsoleVar*, int phase, const BLString& text)
{
    return RefuseChoice(phase, text, "?r_geomem_loc: allowed values are in range 0 to 2",
                        {"?\t\t\t 0 = system memory", "?\t\t\t 1 = AGP memory", "?\t\t\t 2 = video memory"});
}

// r_df_red, r_df_green and r_df_blue.
bool OnFogColor(ConsoleVar* var, int phase, const BLString& text)
{
    const int32_t v = AskedInt(text);
    if (phase == ConsoleVar::kPhaseAsk && (v < 0 || v > 255))
    {
        ConsolePrintf("?%s: allowed values are in range 0 to 255", var->GetName());
        return false;
    }
    return true;
}

// r_df_start and r_df_end take whole numbers: "-0.5" reads as 0.
bool OnFogDistance(ConsoleVar* var, int phase, const BLString& text)
{
    return RefuseNegative(var, phase, static_cast<float>(AskedInt(text)),
                          "allowed values are in range 0 to ...");
}

bool OnFogExp(ConsoleVar* var, int phase, const BLString& text)
{
    // Read as a fraction, unlike the fog distances: as a whole number the default of 0.0004 would
    // become 0.
    return RefuseNegative(var, phase, AskedFloat(text), "allowed values are in range 0 to ...");
}

} // namespace

ConsoleVar r_manual_init("r_manual_init", false, kPersistent);
// Zero in the start_ numbers means that nothing was chosen. ApplyDetailDefaults fills in the
// detail, anti-alias and upscale steps, while ComputeResolution treats a zero start size as a
// request for the desktop size.
ConsoleVar start_resolution_x("start_resolution_x", 0, kPersistent);
ConsoleVar start_resolution_y("start_resolution_y", 0, kPersistent);
ConsoleVar start_lightingdetail("start_lightingdetail", 0, kPersistent);
ConsoleVar start_shadowdetail("start_shadowdetail", 0, kPersistent);
ConsoleVar start_postdetail("start_postdetail", 0, kPersistent);
ConsoleVar start_effectdetail("start_effectdetail", 0, kPersistent);
ConsoleVar start_antialias("start_antialias", 0, kPersistent);
ConsoleVar start_upscale("start_upscale", 0, kPersistent);
ConsoleVar r_fullscreen("r_fullscreen", false, kPersistent);
ConsoleVar r_maximize("r_maximize", false, kPersistent);
// A flag value of 0 leaves out the persistent flag that most of the other variables carry.
ConsoleVar r_aa_strength("r_aa_strength", 0.25f, 0, OnAntiAliasStrength);
ConsoleVar r_hdr("r_hdr", true, kPersistent);
ConsoleVar r_xres("r_xres", 0, 0);
ConsoleVar r_yres("r_yres", 0, 0);
// Zero means not forced. ComputeResolution derives the missing side from the screen's shape when
// only one of the pair is above zero.
ConsoleVar r_force_xres("r_force_xres", 0, kPersistent);
ConsoleVar r_force_yres("r_force_yres", 0, kPersistent);
ConsoleVar r_gamma("r_gamma", 1.0f, kPersistent, OnGamma);
ConsoleVar r_hwskinning("r_hwskinning", false, 0);
ConsoleVar r_shadowoffs("r_shadowoffs", 6.0f, 0, OnShadowOffset);
ConsoleVar r_vsync("r_vsync", true, kPersistent);
ConsoleVar r_upscale("r_upscale", 1.0f, kPersistent);
ConsoleVar r_tonemap("r_tonemap", true, kPersistent);
ConsoleVar r_ssao_range("r_ssao_range", 8.0f, 0, OnSsao);
ConsoleVar r_ssao_offs("r_ssao_offs", 2.0f, 0, OnSsao);
ConsoleVar r_ssao_rfactor("r_ssao_rfactor", 0.0001f, 0, OnSsao);
ConsoleVar r_tex_mipbias("r_tex_mipbias", -1.0f, 0, OnMipBias);
ConsoleVar r_haze_distort("r_haze_distort", 0.005f, 0, OnHazeSetting);
ConsoleVar r_haze_speed("r_haze_speed", 6.0f, 0, OnHazeSetting);
ConsoleVar r_anim_usethread("r_anim_usethread", true, kPersistent);
ConsoleVar r_physx_usethread("r_physx_usethread", true, kPersistent);
ConsoleVar r_zreadback("r_zreadback", true, kPersistent);
ConsoleVar r_occlusion_test("r_occlusion_test", true, kPersistent);
ConsoleVar r_triplebuffer("r_triplebuffer", true, kPersistent);
ConsoleVar r_second_gbuffer("r_second_gbuffer", true, kPersistent);
ConsoleVar r_xres_view("r_xres_view", 0, 0);
ConsoleVar r_yres_view("r_yres_view", 0, 0);
ConsoleVar r_xres_view_offset("r_xres_view_offset", 0, 0);
ConsoleVar r_yres_view_offset("r_yres_view_offset", 0, 0);
ConsoleVar r_colorbits("r_colorbits", 32, kPersistent);
ConsoleVar r_depthbits("r_depthbits", 24, kPersistent);
ConsoleVar r_stencil("r_stencil", true, kPersistent);
ConsoleVar r_hwocclusion("r_hwocclusion", false, kPersistent);
ConsoleVar r_shader_exclusion("r_shader_exclusion", "?", kReadOnlyPersistent);
ConsoleVar r_clipnear("r_clipnear", 5.0f, kPersistent);
ConsoleVar r_clipfar("r_clipfar", 32000.0f, kPersistent);
ConsoleVar r_tex_bits("r_tex_bits", 32, kPersistent);
ConsoleVar r_tex_detail("r_tex_detail", 2, kPersistent);
ConsoleVar r_tex_anisotropic("r_tex_anisotropic", 1.0f, kPersistent);
ConsoleVar r_tex_compression("r_tex_compression", true, kPersistent);
ConsoleVar r_debug("r_debug", false, kPersistent);
ConsoleVar r_wireframe("r_wireframe", false, 0);
ConsoleVar r_cs_enabled("r_cs_enabled", true, kPersistent);
ConsoleVar r_cs_lightingdetail("r_cs_lightingdetail", 2, kPersistent);
ConsoleVar r_cs_detail("r_cs_detail", 2, kPersistent);
ConsoleVar r_cs_morphing("r_cs_morphing", false, kPersistent);
ConsoleVar r_cs_collisionaccuracy("r_cs_collisionaccuracy", 2, kPersistent);
ConsoleVar r_cr_distscale("r_cr_distscale", false, 0);
ConsoleVar r_cr_distfade("r_cr_distfade", false, 0);
ConsoleVar r_cr_distfadestart("r_cr_distfadestart", 0.0f, 0);
ConsoleVar r_cr_distfadeend("r_cr_distfadeend", 1000.0f, 0);
ConsoleVar r_hf_uselod("r_hf_uselod", true, kPersistent);
ConsoleVar r_hf_detail("r_hf_detail", 3, kPersistent);
ConsoleVar r_hf_collisionaccuracy("r_hf_collisionaccuracy", 4, kPersistent);
ConsoleVar r_light_volumetric("r_light_volumetric", true, kPersistent);
ConsoleVar r_light_specular("r_light_specular", true, kPersistent);
ConsoleVar r_light_specdetail("r_light_specdetail", 2, kPersistent);
// The default 0 is the "no depth fog" choice of OnDepthFogType; the start, end and exponent below
// have their own checks.
ConsoleVar r_df_type("r_df_type", 0, 0, OnDepthFogType);
ConsoleVar r_df_start("r_df_start", 5, 0, OnFogDistance);
ConsoleVar r_df_end("r_df_end", 8000, 0, OnFogDistance);
ConsoleVar r_df_exp("r_df_exp", 0.0004f, 0, OnFogExp);
ConsoleVar r_df_red("r_df_red", 255, 0, OnFogColor);
ConsoleVar r_df_green("r_df_green", 255, 0, OnFogColor);
ConsoleVar r_df_blue("r_df_blue", 255, 0, OnFogColor);
ConsoleVar r_geomem_loc("r_geomem_loc", 2, kPersistent, OnGeometryMemory);
ConsoleVar r_geomem_size("r_geomem_size", 16, kPersistent);
ConsoleVar r_usevbo("r_usevbo", true, kPersistent);

// Only zeros are replaced, so levels already chosen survive and a second call changes nothing.
void ApplyDetailDefaults()
{
    for (ConsoleVar* detail :
         {&start_shadowdetail, &start_lightingdetail, &start_postdetail, &start_effectdetail})
    {
        if (detail->GetInt() == 0)
            detail->SetInt(3);
    }
    if (start_antialias.GetInt() == 0)
        start_antialias.SetInt(2);
    // Step 3 stands for a factor of 0.65 in ComputeUpscaleFactor.
    if (start_upscale.GetInt() == 0)
        start_upscale.SetInt(3);
}

// The manual factor is returned as given, without a range check. Steps outside 1 to 5, including
// an unset 0, mean full size.
float ComputeUpscaleFactor(bool manualInit, float manualUpscale, int32_t upscaleStep)
{
    if (manualInit)
        return manualUpscale;
    switch (upscaleStep)
    {
    case 1:
        return 0.5f;
    case 2:
        return 0.55f;
    case 3:
        return 0.65f;
    case 4:
        return 0.8f;
    case 5:
        return 1.0f;
    default:
        return 1.0f;
    }
}

// Without manual set-up the result is always fullscreen at the start size or the desktop size.
// With it the order of precedence is forced width, forced height, desktop size for fullscreen or
// maximized, then a window 720 high.
ResolutionChoice ComputeResolution(const ResolutionInput& in)
{
    ResolutionChoice out;
    if (!in.manualInit)
    {
        out.fullscreen = true;
        out.maximize = false;
        out.x = in.startX;
        out.y = in.startY;
        // One missing side discards the other too: a start size of 1280 by 0 gives the desktop
        // size, never a mix of the two.
        if (out.x == 0 || out.y == 0)
        {
            out.x = in.desktopX;
            out.y = in.desktopY;
        }
        return out;
    }
    out.fullscreen = in.fullscreen;
    out.maximize = in.maximize;
    // a screen that reports no height would divide by zero: take it square
    const float aspect =
        in.screenY > 0 ? static_cast<float>(in.screenX) / static_cast<float>(in.screenY) : 1.0f;
    // If both sides are forced they are taken as they are, whatever the screen's shape. On a 1920
    // by 1080 screen a forced width of 1280 alone gives a height of 720.
    if (in.forceX > 0)
    {
        out.x = in.forceX;
        out.y = in.forceY > 0 ? in.forceY : ClampToInt(static_cast<float>(in.forceX) / aspect);
    }
    else if (in.forceY > 0)
    {
        // On the same 1920 by 1080 screen a forced height of 900 gives a width of 1600.
        out.x = ClampToInt(static_cast<float>(in.forceY) * aspect);
        out.y = in.forceY;
    }
    else if (in.fullscreen || in.maximize)
    {
        out.x = in.desktopX;
        out.y = in.desktopY;
    }
    else
    {
        out.y = 720;
        // The window keeps the screen's shape: 1280 by 720 on a 16:9 screen, 720 by 720 when the
        // screen reports no height.
        out.x = ClampToInt(720.0f * aspect);
    }
    return out;
}

ShadowChoice ComputeShadows(int32_t shadowDetail, float currentDistance)
{
    // shadow detail 2 to 5
    static const struct
    {
        float distance;
        int32_t quality;
    } kSteps[] = {{2500.0f, 0}, {3000.0f, 1}, {3500.0f, 2}, {4500.0f, 3}};
    ShadowChoice out;
    // The caller's distance is kept when shadows are turned off and for levels outside 1 to 5;
    // only levels 2 to 5 replace it.
    out.distance = currentDistance;
    if (shadowDetail == 1)
        out.enabled = false;
    else if (shadowDetail >= 2 && shadowDetail <= 5)
    {
        // The range check above keeps the index inside the four rows. Level 4 reads row 2:
        // distance 3500 and quality 2.
        out.distance = kSteps[shadowDetail - 2].distance;
        out.quality = kSteps[shadowDetail - 2].quality;
    }
    return out;
}

int32_t ComputeWorkerThreads(int32_t processors)
{
    // One processor is left out of the count and the result is held to 0 to 2: one processor gives
    // 0 workers, two give 1, eight give 2. A reported count of 0 also gives 0.
    return std::clamp(processors - 1, 0, 2);
}

// Both results are indices, not counts. By the lists at SsaoParameters, level 4 means 16 samples
// with the GAUSSIAN filter, level 5 and up 32 samples with ADAPTIVE, and anything lower 8 samples
// with GAUSSIAN.
void ComputeSsaoSettings(int32_t postDetail, int32_t& samples, int32_t& filter)
{
    samples = 0;
    filter = 0;
    if (postDetail == 4)
        samples = 1;
    else if (postDetail >= 5)
    {
        samples = 2;
        filter = 3;
    }
}

int32_t ComputeTextureFilterMode(int32_t effectDetail)
{
    return effectDetail >= 4 ? 8 : 7;
}

// Reads the effect detail at the time of the call. That variable has no callback, so a later
// change needs another call to reach the renderer.
void ApplyTextureFilterMode()
{
    kit::GetRenderer().SetDefaultTextureFilterMode(ComputeTextureFilterMode(start_effectdetail.GetInt()));
}

int32_t ClampToInt(float value)
{
    // 2^31 is exact as a float; every float below it truncates into range
    constexpr float kLimit = 2147483648.0f;
    // NaN has to be caught first: it fails both comparisons below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(value))
        return 0;
    if (value >= kLimit)
        return std::numeric_limits<int32_t>::max();
    if (value <= -kLimit)
        return std::numeric_limits<int32_t>::min();
    // The cast drops the fraction towards zero, so 719.9 becomes 719 and -0.5 becomes 0. The
    // checks above matter because converting a float outside the integer's range is undefined
    // behaviour.
    return static_cast<int32_t>(value);
}

int32_t ComputeUpscaleFilter(float upscaleFactor)
{
    // The exact comparison works because 1.0 has an exact float value and ComputeUpscaleFactor
    // returns that very constant for full size. Any other factor, above or below, selects filter
    // 6.
    return upscaleFactor == 1.0f ? 0 : 6;
}

RenderPlan ComputeRenderPlan(int32_t postDetail, int32_t effectDetail, int32_t antiAlias, bool secondGBuffer,
                             bool occlusionTest, bool toneMap)
{
    RenderPlan plan;
    // The switch alone is not enough: effect detail 1 turns the second buffer off even when it is
    // asked for.
    plan.secondGBuffer = secondGBuffer && effectDetail > 1;
    plan.occlusionQueries = occlusionTest;
    // Glow, SSAO and haze come in together at post detail 3, the level ApplyDetailDefaults fills
    // in; SSAO then starts with the lowest settings of ComputeSsaoSettings.
    plan.glow = postDetail >= 3;
    plan.ssao = postDetail >= 3;
    plan.haze = postDetail >= 3;
    // Only the value 1 turns this pass on; 2, the default that ApplyDetailDefaults sets, leaves it
    // off.
    plan.antiAlias = antiAlias == 1;
    plan.toneMapping = toneMap;
    return plan;
}

// Appends to the list without clearing it, in the order the adapter reports the modes. A mode
// exactly at the minimum height is kept.
void ListVideoModes(std::vector<kit::VideoMode>& out, int32_t minHeight)
{
    const kit::Renderer& renderer = kit::GetRenderer();
    const int32_t count = renderer.GetAdapterModeCount();
    for (int32_t i = 0; i < count; ++i)
    {
        kit::VideoMode mode;
        if (!renderer.EnumAdapterModes(i, mode) || mode.bitsPerPixel != 32 || mode.height < minHeight)
            continue;
        // Modes count as the same when width and height match, so the first one reported for a
        // size wins. Entries the caller already had in the list take part in the comparison too.
        const bool known = std::any_of(out.begin(), out.end(),
                                       [&](const kit::VideoMode& m)
                                       { return m.width == mode.width && m.height == mode.height; });
        if (!known)
            out.push_back(mode);
    }
}
