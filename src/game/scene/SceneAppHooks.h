#pragma once
// What the scene asks of the application and the in-game interface, which
// sit above it: they fill these in at start-up and empty them at shutdown.
// Until then the render settings go nowhere, the radar takes no bounds,
// the 3D view has no upscaling target, the renderer has no occlusion
// queries, and fog and flash reach no screen.

#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kit
{
class RenderContext;
class Texture;
struct Vector;
} // namespace kit

struct SceneAppHooks
{
    std::function<void(float saturation, float contrast, float brightness)> setToneMapping;
    std::function<void(bool active, float bias, float exponent, float scale, float blurOffset)> setBloom;
    std::function<void(float intensity)> setSunIntensity;
    // The application's time-of-day handler, told by the sun whenever it
    // takes a clock: the day fraction (0 midnight, 0.5 noon), the sun's
    // position, the direction of its light and the clock. The handler keeps
    // them and drives the sky and the sunlight; the sun uses nothing of it.
    std::function<void(const float* dayFraction, const kit::Vector& sunVector,
                       const kit::Vector& lightDirection, const int32_t* hours, const int32_t* minutes,
                       const int32_t* seconds)>
        timeOfDay;
    // The in-game radar's world extent.
    std::function<void(float xMax, float yMax, float xMin, float yMin)> setRadarWorldBounds;
    // The loading page's progress bar, 0 to 1.
    std::function<void(float fraction)> setLoadingProgress;

    // The size the 3D view renders at when the application draws it into an
    // upscaling target and stretches it onto the screen; false when it has
    // no such target.
    std::function<bool(int32_t& width, int32_t& height)> upscaleResolution;
    // The texture the 3D view is rendered into before it reaches the screen
    // (the off-screen target, else the upscaling target); null when the
    // view goes straight to the screen.
    std::function<std::shared_ptr<kit::Texture>()> sceneRenderTargetTexture;

    // Whether the renderer draws the translucent model techniques
    // ("model_fade2cam", "model_alphablend"); without it objects keep their
    // own look.
    std::function<bool()> translucentModelTechniques;

    // The radar's marker at a world position, shown or hidden.
    std::function<void(const kit::Vector& position, bool shown)> setRadarMarker;
    // The application hides its overlays (the compass among them).
    std::function<bool()> overlaysHidden;
    // The renderer's occlusion queries: whether it keeps them at all, and
    // whether the owner's box was hidden behind scenery at its last query
    // (false for a box outside the view).
    std::function<bool()> hasOcclusionQueries;
    std::function<bool(const void* owner, const kit::BoundingBox& box)> isOccluded;
    // The lighting detail the game was started with ("start_lightingdetail",
    // 1 to 5); light sources make engine point lights only at high detail.
    // Without an answer the detail is 0.
    std::function<int32_t()> lightingDetail;

    // Whether the application keeps a water render list: the liquids then
    // carry their own visibility bit and join the scene's liquid collection
    // each frame, which the application draws. Without an answer the main
    // pass draws them.
    std::function<bool()> keepsWaterRenderList;
    // The application's depth fog: enabled, colour (RGBA, red in the lowest
    // byte), start and end distance in world units.
    std::function<void(bool enabled, uint32_t color, float start, float end)> setDepthFog;
    // The application's screen flash, added to the frame's brightness; 0 is
    // none.
    std::function<void(float value)> setFlashValue;
    // The renderer node's context, whose view and targets the weather's
    // render pass shares; null while there is no node.
    std::function<kit::RenderContext*()> rendererNodeContext;

    // The game's start with a start map name (empty: no map): the game
    // controller and the in-game interface are made. Without it the save
    // game's body makes the controller alone.
    std::function<void(const BLString& map)> startGame;
};

inline SceneAppHooks& GetSceneAppHooks()
{
    static SceneAppHooks hooks;
    return hooks;
}
