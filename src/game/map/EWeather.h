#pragma once
// The scene's weather besides the precipitation layers (EWeatherLayers.h):
// the wind, the depth fog, the dust and storm layer, thunder with its
// screen flash, and the render pass that draws the weather meshes. Every
// setting is a small number that the setters clamp silently; the objects
// animate themselves in their once-per-frame Update. The scene owns one of
// each for the whole run (EScene::GetWind and its neighbours).
//
// Weather meshes carry the visibility bit kWeatherVisibleMask
// (EWeatherLayers.h), which only the weather's render context draws; hiding
// one sets its mask to 0.
//
// Main thread only.

#include "game/map/EWeatherLayers.h"
#include "platform/kit/KitMath.h"
#include "render/RenderCollection.h"

#include <cstdint>
#include <functional>
#include <memory>

class EArchive;
class EScene;
namespace kit
{
class MeshBuffer;
class MeshBufferObject;
class RenderContext;
class Technique;
} // namespace kit

// The wind: a strength of 0 to 1 and a direction in degrees.
class EWind
{
public:
    // Clamped to 0..1.
    void SetStrength(float strength);
    float GetStrength() const { return mStrength; }
    // Kept in [0, 360): -90 is 270, 720 is 0. A value that is not a finite
    // number keeps the old direction.
    void SetDirection(float degrees);
    float GetDirection() const { return mDirection; }
    // (s cos a, s sin a, 0, 1): the drift of the layers.
    kit::Vector GetVector() const;

private:
    float mStrength = 0.04f;
    float mDirection = 0.0f;
};

// The linear depth fog, handed to the application on every change.
// Distances are in units of 10,000 world units; the fog is complete at
// start + fade.
class EDepthFog
{
public:
    // The application's fog: enabled, colour (R, G, B, 255), start and end
    // distance in world units.
    void Apply() const;
    // 0 off, anything else on.
    void SetMode(uint8_t mode);
    uint8_t GetMode() const { return mEnabled; }
    // Index 0 red, 1 green, 2 blue; another index changes nothing.
    void SetColorComponent(int32_t index, uint8_t value);
    // 0 for an index above 2.
    uint8_t GetColorComponent(uint32_t index) const;
    // Clamped to 0..10.
    void SetStart(float start);
    float GetStart() const { return mStart; }
    void SetFade(float fade);
    float GetFade() const { return mFade; }
    // The one-number fog: clamped to 0..2; off at 0.005 or less; starts at
    // the camera and is complete at 5,000 / intensity world units (at most
    // 100,000).
    void SetIntensity(float intensity);
    float GetIntensity() const { return mIntensity; }
    void Update() {}

private:
    float mIntensity = 0.0f;
    uint8_t mColor[3] = {255, 255, 255};
    float mStart = 0.0f;
    float mFade = 1.0f;
    uint8_t mEnabled = 0;
};

// The dust and storm layer: one quad under the whole view, two scrolling
// texture layers that drift with the wind.
class WeatherStorm
{
public:
    struct Vertex
    {
        float x, y, z;
        float u0, v0;
        float u1, v1;
        uint8_t r, g, b, a;
    };
    static_assert(sizeof(Vertex) == 32);
    static constexpr int32_t kVertexCount = 4;
    static constexpr int32_t kRenderStage = kWeatherDrawOrder;

    WeatherStorm();
    virtual ~WeatherStorm();
    WeatherStorm(const WeatherStorm&) = delete;
    WeatherStorm& operator=(const WeatherStorm&) = delete;

    // The save record: the intensity. Reading leaves the visibility to the
    // next Update; false only when the archive cannot be read.
    virtual bool SerializeTo(EArchive* archive);
    virtual bool SerializeFrom(EArchive* archive);

    // Clamped to 0..1; visible above 0.01.
    void SetIntensity(float intensity);
    float GetIntensity() const { return mIntensity; }
    // The second layer's scrolling speed factor, clamped to 1..3.
    void SetSecondLayerSpeed(float speed);
    float GetSecondLayerSpeed() const { return mSecondLayerSpeed; }
    void SetVisible(bool visible);
    bool IsVisible() const { return mVisible; }
    // Once per frame, dt the frame time in seconds: visible at 0.01 or more,
    // then, while visible, the quad is rebuilt, paused or not.
    void Update(float dt, const EWind& wind);

    kit::MeshBufferObject* GetMeshObject() const { return mMeshObject.get(); }
    const std::shared_ptr<kit::MeshBuffer>& GetMeshBuffer() const { return mMesh; }
    const kit::Vector& GetScroll0() const { return mScroll0; }
    const kit::Vector& GetScroll1() const { return mScroll1; }
    // The vertex written last (0 to 3).
    Vertex GetVertex(int32_t index) const;

private:
    void BuildLayer(float dt, const EWind& wind);

    std::shared_ptr<kit::MeshBuffer> mMesh;
    std::shared_ptr<kit::MeshBufferObject> mMeshObject;
    float mIntensity = 0.0f;
    float mSecondLayerSpeed = 2.0f;
    bool mVisible = true;
    kit::Vector mScroll0{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mScroll1{0.0f, 0.0f, 0.0f, 1.0f};
    std::shared_ptr<kit::Technique> mTechnique;
};

// Thunder: random screen flashes with a thunder sample, and flashes that
// others trigger (flash grenade, lightning strike). The flash clock is a
// 32-bit millisecond tick.
class WeatherFlash
{
public:
    static constexpr int32_t kDefaultDuration = 150;
    using TickSource = std::function<uint32_t()>;

    WeatherFlash();
    virtual ~WeatherFlash();

    // The save record: intensity, flash running, its start tick and its
    // duration; false only when the archive cannot be read.
    virtual bool SerializeTo(EArchive* archive);
    virtual bool SerializeFrom(EArchive* archive);

    // Clamped to 0..1; enabled above 0.01.
    void SetIntensity(float intensity);
    float GetIntensity() const { return mIntensity; }
    // Disabling ends a running flash and darkens the screen flash.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return mEnabled; }
    // A flash of the duration from now. It is shown for its whole duration
    // even while the thunder is too weak for flashes of its own; then the
    // controller follows the intensity again.
    void TriggerFlash(int32_t durationMs);
    // Once per frame: follows the intensity, ends a flash whose time has
    // passed (or whose start lies ahead), starts random flashes while the
    // game runs, and hands the flash to the screen.
    void Update();
    // The application's flash value: (1 - elapsed / duration) x 10 while a
    // flash runs, else 0.
    void ApplyFlash();

    bool IsFlashActive() const { return mFlashActive; }
    uint32_t GetFlashStart() const { return mFlashStart; }
    int32_t GetFlashDuration() const { return mFlashDuration; }
    // The millisecond clock; null puts the system's tick count back.
    void SetTickSource(TickSource source) { mTickSource = std::move(source); }

private:
    uint32_t Now() const;

    float mIntensity = 0.0f;
    bool mFlashActive = false;
    uint32_t mFlashStart = 0;
    bool mEnabled = false;
    int32_t mFlashDuration = kDefaultDuration;
    // the running flash was triggered and holds the controller on
    bool mTriggered = false;
    TickSource mTickSource;
};

// The weather's render pass: one render context in the renderer node's
// list, after the scene, that draws only the weather meshes and the
// crosshair, depth-tested against the scene.
class WeatherRenderComponent
{
public:
    static constexpr float kPriority = 10002570.0f;
    static constexpr uint32_t kRenderFilter = kWeatherVisibleMask;

    // reference: the renderer node's context whose view the pass shares
    // (null: the main render context). The scene's layers are drawn.
    WeatherRenderComponent(EScene* scene, kit::RenderContext* reference);
    ~WeatherRenderComponent();
    WeatherRenderComponent(const WeatherRenderComponent&) = delete;
    WeatherRenderComponent& operator=(const WeatherRenderComponent&) = delete;

    // Builds the render context and adds it to the node's contexts.
    void Init();
    // Removes and releases it.
    void DeInit();
    // The pass cannot be switched off.
    void SetActive(bool) {}
    // The render loop: collects the active rain, hail and meteor meshes,
    // the visible snow and storm and the shown crosshair, and draws them.
    void RenderWeather();

    kit::RenderContext* GetContext() const { return mContext.get(); }
    const MeshObjectCollection& GetCollection() const { return mCollection; }

private:
    EScene* mScene;
    kit::RenderContext* mReference;
    std::unique_ptr<kit::RenderContext> mContext;
    MeshObjectCollection mCollection;
};

// The weather values of a map's scene chunk.
struct MapWeatherValues
{
    float rain = 0.0f;
    float hail = 0.0f;
    // 0: off
    uint8_t fogMode = 0;
    float fogStart = 0.0f;
    float fogRange = 0.0f;
    // Files older than the fog's mode byte store one fog intensity (0 to
    // 2), which the fog takes through SetIntensity. -1: not such a file.
    float fogDensity = -1.0f;
    float storm = 0.0f;
    float stormSpeed = 2.0f;
    float snow = 0.0f;
    float windStrength = 0.0f;
    float windDirection = 0.0f;
    uint8_t fogColor[3] = {0, 0, 0};
    float flash = 0.0f;
};

// The weather values of a save game's body (the storm and flash records
// follow them).
struct BodyWeatherValues
{
    float rain = 0.0f;
    float hail = 0.0f;
    float meteor = 0.0f;
    float snow = 0.0f;
    bool fogMode = false;
    float fogStart = 0.0f;
    float fogRange = 0.0f;
    uint8_t fogColor[3] = {0, 0, 0};
    float windStrength = 0.0f;
    float windDirection = 0.0f;
};
