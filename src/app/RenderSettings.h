#pragma once
// The graphics settings of the application and the decisions that render
// set-up takes from them: detail defaults, upscale factor, resolution,
// shadows, worker threads, post-processing choices and the video-mode list
// of the options page.
//
// The change handlers of the settings refuse values out of range at the
// question phase (with their console messages) and apply accepted values
// at the notice phase while the application and the kit run.

#include "ge_baselib/ConsoleVar.h"

#include <cstdint>
#include <vector>

extern ConsoleVar r_manual_init;
extern ConsoleVar start_resolution_x;
extern ConsoleVar start_resolution_y;
extern ConsoleVar start_lightingdetail;
extern ConsoleVar start_shadowdetail;
extern ConsoleVar start_postdetail;
extern ConsoleVar start_effectdetail;
extern ConsoleVar start_antialias;
extern ConsoleVar start_upscale;
extern ConsoleVar r_fullscreen;
extern ConsoleVar r_maximize;
extern ConsoleVar r_aa_strength;
extern ConsoleVar r_hdr;
extern ConsoleVar r_xres;
extern ConsoleVar r_yres;
extern ConsoleVar r_force_xres;
extern ConsoleVar r_force_yres;
extern ConsoleVar r_gamma;
extern ConsoleVar r_hwskinning;
extern ConsoleVar r_shadowoffs;
extern ConsoleVar r_vsync;
extern ConsoleVar r_upscale;
extern ConsoleVar r_tonemap;
extern ConsoleVar r_ssao_range;
extern ConsoleVar r_ssao_offs;
extern ConsoleVar r_ssao_rfactor;
extern ConsoleVar r_tex_mipbias;
extern ConsoleVar r_haze_distort;
extern ConsoleVar r_haze_speed;
extern ConsoleVar r_anim_usethread;
extern ConsoleVar r_physx_usethread;
extern ConsoleVar r_occlusion_test;
extern ConsoleVar r_triplebuffer;
extern ConsoleVar r_second_gbuffer;
extern ConsoleVar r_xres_view;
extern ConsoleVar r_yres_view;
extern ConsoleVar r_xres_view_offset;
extern ConsoleVar r_yres_view_offset;
extern ConsoleVar r_colorbits;
extern ConsoleVar r_tex_bits;
extern ConsoleVar r_debug;
extern ConsoleVar r_df_type;
extern ConsoleVar r_geomem_loc;

namespace kit
{
struct VideoMode;
}

// A fresh configuration holds 0 in every start_ setting: detail settings
// of 0 become 3, anti-aliasing 0 becomes 2, upscale step 0 becomes 3.
void ApplyDetailDefaults();

// r_upscale with r_manual_init; else by upscale step 1..5 (0.5, 0.55, 0.65,
// 0.8, 1.0), any other step 1.0.
float ComputeUpscaleFactor(bool manualInit, float manualUpscale, int32_t upscaleStep);

struct ResolutionInput
{
    bool manualInit = false;
    bool fullscreen = false;
    bool maximize = false;
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t forceX = 0;
    int32_t forceY = 0;
    // the desktop size (the adapter's current mode when it answers)
    int32_t desktopX = 0;
    int32_t desktopY = 0;
    // the screen size the aspect ratio comes from
    int32_t screenX = 0;
    int32_t screenY = 0;
};

struct ResolutionChoice
{
    bool fullscreen = false;
    bool maximize = false;
    int32_t x = 0;
    int32_t y = 0;
};

// Every integer result by truncation.
ResolutionChoice ComputeResolution(const ResolutionInput& in);

struct ShadowChoice
{
    bool enabled = true;
    float distance = 3500.0f;
    int32_t quality = 0;
};

// Shadow detail 1 off; 2..5 distances 2500, 3000, 3500, 4500 with quality
// 0..3; anything else on with quality 0 and the distance as it was.
ShadowChoice ComputeShadows(int32_t shadowDetail, float currentDistance);

// The kit's worker threads: processors - 1, at most 2 (and at least 0).
int32_t ComputeWorkerThreads(int32_t processors);

// The SSAO post-processor's (sample setting, filter setting) for post
// detail 3, 4 and 5: (0, 0), (1, 0), (2, 3).
void ComputeSsaoSettings(int32_t postDetail, int32_t& samples, int32_t& filter);

// Texture filter 8 from effect detail 4 up, else 7.
int32_t ComputeTextureFilterMode(int32_t effectDetail);
// Gives the kit's renderer the default texture filter of start_effectdetail.
void ApplyTextureFilterMode();

// A float taken from a setting as an int: truncated, clamped to the int
// range first (NaN gives 0).
int32_t ClampToInt(float value);

// The upscale present technique samples unfiltered (0) at factor 1.0
// exactly, else with filter 6.
int32_t ComputeUpscaleFilter(float upscaleFactor);

// Which of the renderer node's passes and post-processors render set-up
// makes, from the detail settings.
struct RenderPlan
{
    bool secondGBuffer = false;
    bool occlusionQueries = false;
    bool glow = false;
    bool ssao = false;
    bool antiAlias = false;
    bool haze = false;
    bool toneMapping = false;
    // depth fog is always made (switched off)
};

RenderPlan ComputeRenderPlan(int32_t postDetail, int32_t effectDetail, int32_t antiAlias, bool secondGBuffer,
                             bool occlusionTest, bool toneMap);

// Appends the adapter's 32-bit modes whose height is at least minHeight and
// whose width and height are not in the list yet, in the adapter's order.
void ListVideoModes(std::vector<kit::VideoMode>& out, int32_t minHeight);
