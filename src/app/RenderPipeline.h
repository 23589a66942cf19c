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
#include <string>
#include <vector>

namespace kit
{
class Technique;
class Texture;
} // namespace kit

// Render context priorities (lower draws first).
inline constexpr float kPrioritySecondGBuffer = 10002550.0f;
inline constexpr float kPriorityRendererNode = 10002551.0f;
inline constexpr float kPriorityDepthFog = 10002555.0f;
inline constexpr float kPriorityHaze = 10002560.0f;
inline constexpr float kPriorityUpscale = 100000000.0f;
// Run draws the main list up to this, then the node's, then the rest.
inline constexpr float kPriorityMainSplit = 1000000.0f;

struct PostProcessor
{
    std::string kind;
    bool active = true;
    float values[6] = {};
    int32_t settings[4] = {};
    float priority = 0.0f;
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
    uint32_t mainContextFlags = 0;
    std::vector<std::unique_ptr<PostProcessor>> postProcessors;

    PostProcessor* Find(const std::string& kind) const;
    PostProcessor* Add(const std::string& kind);
};

// The time of day and its colour curves (without curves: a white sun at
// full intensity and a grey ambient light).
struct GameTimeOfDay
{
    float dayTime = 0.5f;
    uint32_t fogColor = 0xFFFFFFFFu;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;

    uint32_t GetSunColor() const { return 0xFFFFFFFFu; }
    float GetSunCurveIntensity() const { return 1.0f; }
    uint32_t GetAmbientColor() const { return 0xFF808080u; }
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
