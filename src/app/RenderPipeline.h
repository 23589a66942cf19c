#pragma once
// The render pipeline that render set-up builds: the renderer node that draws
// the 3D view into the upscale target, its post-processors, the program's
// own passes, the time-of-day handler and the occlusion-query registry.
//
// The renderer plug-in's components keep here what the program chooses for
// them (which exist at which detail level, their parameters and switches,
// their render priorities); the active kit backend draws from that.

#include "platform/kit/KitCamera.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kit
{
class LightSource;
class Technique;
class Texture;
} // namespace kit

struct GameTimeOfDay;

// Render context priorities (lower draws first).
inline constexpr float kPrioritySecondGBuffer = 10002550.0f;
inline constexpr float kPriorityRendererNode = 10002551.0f;
inline constexpr float kPriorityDepthFog = 10002555.0f;
inline constexpr float kPriorityHaze = 10002560.0f;
inline constexpr float kPriorityUpscale = 100000000.0f;
// Run draws the main list up to this, then the node's, then the rest.
inline constexpr float kPriorityMainSplit = 1000000.0f;

// The main render context's flags once the renderer node draws the scene.
// The game's visibility collector reads four of them: each leaves one bit
// out of the entity filter mask of the context it collects for. The others
// are switches of the kit that the renderer plug-in asks of the main
// context; this program sets them and reads none.
namespace ContextFlag
{
inline constexpr uint32_t kFilterOutBit0 = 0x1;
inline constexpr uint32_t kKitSwitch1 = 0x2;
inline constexpr uint32_t kKitSwitch4 = 0x10;
inline constexpr uint32_t kKitSwitch11 = 0x800;
inline constexpr uint32_t kKitSwitch13 = 0x2000;
inline constexpr uint32_t kFilterOutBit1 = 0x4000;
inline constexpr uint32_t kFilterOutBit2 = 0x8000;
inline constexpr uint32_t kFilterOutBit3 = 0x10000;
inline constexpr uint32_t kKitSwitch18 = 0x40000;
inline constexpr uint32_t kKitSwitch20 = 0x100000;
} // namespace ContextFlag

inline constexpr uint32_t kMainContextFlags =
    ContextFlag::kFilterOutBit0 | ContextFlag::kKitSwitch1 | ContextFlag::kKitSwitch4 |
    ContextFlag::kKitSwitch11 | ContextFlag::kKitSwitch13 | ContextFlag::kFilterOutBit1 |
    ContextFlag::kFilterOutBit3 | ContextFlag::kKitSwitch18 | ContextFlag::kKitSwitch20;
static_assert(kMainContextFlags == 0x156813u);

// The renderer node's components, in the order render set-up adds them.
enum class PostProcessKind : int32_t
{
    SecondGBuffer,
    Glow,
    Ssao,
    AntiAlias,
    DepthFog,
    ToneMapping,
    // a plain copy to the upscale target when tone mapping is off
    Copy,
};

// Glow (bloom): the bright parts of the scene blurred over the rest.
struct GlowParameters
{
    float bias = 0.05f;
    float exponent = 1.5f;
    float scale = 0.333f;
    int32_t blurOffset = 0;
};

// Screen-space ambient occlusion. The detail level picks the sample and
// filter settings (the plug-in's sample counts 8/16/32/64 and its filters
// GAUSSIAN, BILATERAL_5_SAMPLES, BILATERAL_9_SAMPLES, ADAPTIVE, by index);
// the radius and the two mode values are the plug-in's and pass unchanged.
struct SsaoParameters
{
    float radius = 48.0f;
    int32_t sampleSetting = 0;
    int32_t pluginModes[2] = {2, 1};
    int32_t filterSetting = 0;
    // r_ssao_offs, r_ssao_rfactor, r_ssao_range
    float offset = 0.0f;
    float radiusFactor = 0.0f;
    float range = 0.0f;
};

struct AntiAliasParameters
{
    float strength = 0.25f;
    float weights[2] = {1.0f, 0.0f};
    float barrier[2] = {0.2f, 0.0f};
};

struct ToneMappingParameters
{
    static constexpr int32_t kModeScale = 1;

    int32_t mode = kModeScale;
    float saturation = 0.8f;
    float contrast = 1.4f;
    float brightness = 0.0f;
    uint32_t tint = 0xFFFFFFFFu;
    // the plug-in's last value; always 0 here
    float pluginValue = 0.0f;
};

// One component of the renderer node with the parameters of its kind (the
// others keep their defaults).
struct PostProcessor
{
    PostProcessKind kind = PostProcessKind::Copy;
    bool active = true;
    float priority = 0.0f;
    GlowParameters glow;
    SsaoParameters ssao;
    AntiAliasParameters antiAlias;
    ToneMappingParameters toneMapping;
};

struct RendererNode
{
    kit::RenderContext context;
    bool hdr = false;
    bool shadows = true;
    float shadowDistance = 3500.0f;
    int32_t shadowQuality = 0;
    // the sun light's set-up; intensity -1 until the first set-up
    float sunIntensity = -1.0f;
    float sunShadowDistance = 0.0f;
    int32_t sunShadowMapSize = 0;
    float sunShadowOffset = 0.0f;
    uint32_t sunColor = 0xFFFFFFFFu;
    float sunLightIntensity = 1.0f;
    bool hasSunLight = true;
    // the kit's directional light that draws the sun; made by the first
    // sun set-up
    std::shared_ptr<kit::LightSource> sunLight;
    uint32_t mainContextFlags = 0;
    std::vector<std::unique_ptr<PostProcessor>> postProcessors;

    PostProcessor* Find(PostProcessKind kind) const;
    PostProcessor* Add(PostProcessKind kind);
    // Turns the sun light towards the sun of the time of day and gives the
    // world the time of day's ambient light.
    void UpdateTimeOfDay(const GameTimeOfDay& timeOfDay);
    // The sun light takes the frame's colour and intensity.
    void SetSunLight(uint32_t color, float intensity);
};

// The time of day and its colour curves (without curves: a white sun at
// full intensity and a grey ambient light).
struct GameTimeOfDay
{
    float dayTime = 0.5f;
    // What the scene's sun handed over last (SetTimeOfDay).
    kit::Vector sunVector;
    kit::Vector lightDirection;
    int32_t hours = 12;
    int32_t minutes = 0;
    int32_t seconds = 0;
    uint32_t fogColor = 0xFFFFFFFFu;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;

    uint32_t GetSunColor() const { return 0xFFFFFFFFu; }
    float GetSunCurveIntensity() const { return 1.0f; }
    uint32_t GetAmbientColor() const { return 0xFF808080u; }
    // The negated light direction: the way from the world towards the sun.
    kit::Vector GetSunDirection() const
    {
        return kit::Vector(-lightDirection.x, -lightDirection.y, -lightDirection.z, 1.0f);
    }

    // The sun's hand-over: keeps the values and moves the day time.
    void SetTimeOfDay(const float* dayFraction, const kit::Vector& sun, const kit::Vector& direction,
                      const int32_t* clockHours, const int32_t* clockMinutes, const int32_t* clockSeconds)
    {
        if (dayFraction != nullptr)
            dayTime = *dayFraction;
        sunVector = sun;
        lightDirection = direction;
        hours = clockHours != nullptr ? *clockHours : hours;
        minutes = clockMinutes != nullptr ? *clockMinutes : minutes;
        seconds = clockSeconds != nullptr ? *clockSeconds : seconds;
    }
};

// The sun colour and intensity of a frame: the curve colour pulled towards
// white by the glare's share of the total intensity.
void ComputeSunLight(uint32_t curveColor, float curveIntensity, float intensityScale, float glare,
                     uint32_t& color, float& total);

class OcclusionQueries
{
public:
    static constexpr int32_t kSlotCount = 512;

    struct Slot
    {
        bool pending = false;
        bool visible = false;
        const void* owner = nullptr;
        kit::BoundingBox box;
    };

    // True when the owner's box was not seen by its last collected query; a
    // null owner, a full registry or (with a camera snapshot) a box outside
    // the snapshot's frustum answer false.
    bool IsOccluded(const void* owner, const kit::BoundingBox& box, const kit::Frustum* snapshot);
    // Issues every pending query; slots nobody asked about since the last
    // issue are freed.
    void Issue();
    // The results: a box is seen when it touches the view frustum.
    void Collect(const kit::Frustum& view);
    int32_t GetUsedCount() const;

private:
    Slot mSlots[kSlotCount];
    bool mIssued[kSlotCount] = {};
};
