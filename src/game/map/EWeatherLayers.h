#pragma once
// The precipitation layers: rain, hail, a meteor shower and snow. Each is a
// box of particles around the camera drawn as one triangle mesh; rain and
// hail throw splashes where their drops hit the ground, and the rain layer
// also runs the weather's ambient loops.

#include "platform/kit/KitMath.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kit
{
class MeshBuffer;
class MeshBufferObject;
class Technique;
} // namespace kit
class ParticleEffect;

// A rain drop or hailstone: its place in the box and the streak's offset.
struct WeatherDrop
{
    kit::Vector position{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector offset{0.0f, 0.0f, 0.0f, 1.0f};
};

// A meteor: position, an unused vector, velocity and size.
struct WeatherMeteorRecord
{
    kit::Vector position{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector unused{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector velocity{0.0f, 0.0f, 0.0f, 1.0f};
    float size = 0.0f;
};

// A snow flake: position, offset, its own wandering and size.
struct WeatherFlake
{
    kit::Vector position{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector offset{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector wander{0.0f, 0.0f, 0.0f, 1.0f};
    float size = 0.0f;
};

// The layers' mesh vertex.
struct WeatherVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
};

// Weather meshes are drawn only by the weather pass, which filters on this
// bit; a hidden mesh has mask 0.
inline constexpr uint32_t kWeatherVisibleMask = 0x8000000u;
inline constexpr int32_t kWeatherDrawOrder = 0x10000000;

// wrap(v): v within [-1500, 1500), else folded into that range.
float WeatherWrap(float v);

// What rain, hail and meteors share: intensity, activity, the particle box
// and the pool of splash effects.
class WeatherDropLayer
{
public:
    virtual ~WeatherDropLayer();
    WeatherDropLayer(const WeatherDropLayer&) = delete;
    WeatherDropLayer& operator=(const WeatherDropLayer&) = delete;

    // Clamped to 0..1; the layer is active above 0.01.
    void SetIntensity(float intensity);
    float GetIntensity() const { return mIntensity; }
    // Shows or hides the mesh; activation creates the splash pool,
    // deactivation destroys it.
    void SetActive(bool active);
    bool IsActive() const { return mActive; }
    // Once per frame, dt the frame time in seconds.
    virtual void Update(float dt);

    kit::MeshBufferObject* GetMeshObject() const { return mMeshObject.get(); }
    const kit::Vector& GetBoxMin() const { return mBoxMin; }
    const kit::Vector& GetBoxMax() const { return mBoxMax; }
    // The splash pool (empty while inactive).
    const std::vector<ParticleEffect*>& GetSplashes() const { return mSplashes; }
    int32_t GetNextSplash() const { return mNextSplash; }
    const kit::Vector& GetLastCameraPos() const { return mLastCameraPos; }
    // True when a game controller exists and it is paused.
    static bool IsGamePaused();

protected:
    // vertexCount vertices of the layer's mesh, splashCount effects named
    // splashName in the pool while active.
    WeatherDropLayer(int32_t vertexCount, const char* texture, const char* technique, int32_t splashCount,
                     const char* splashName);
    virtual void UpdateParticles(float dt) = 0;
    // Moves the finished splash at mNextSplash to the point and starts it;
    // a ring of no length places nothing.
    void PlaceSplash(const kit::Vector& point, int32_t ringLength);
    void DestroySplashes();
    // The rain and hail step: the drops fall by fallSpeed per second, drift
    // with the wind and splash below the drawn count.
    void StepDrops(WeatherDrop* drops, int32_t dropCount, float fallSpeed, float dt, bool& firstFillDue,
                   const kit::Vector& wind, int32_t drawnCount, int32_t ringLength);

    std::shared_ptr<kit::MeshBuffer> mMesh;
    std::shared_ptr<kit::MeshBufferObject> mMeshObject;
    std::vector<ParticleEffect*> mSplashes;
    int32_t mSplashCount = 0;
    const char* mSplashName = "";
    int32_t mNextSplash = 0;
    float mIntensity = 0.0f;
    bool mActive = false;
    kit::Vector mBoxMin{3.4e38f, 3.4e38f, 3.4e38f, 1.0f};
    kit::Vector mBoxMax{-3.4e38f, -3.4e38f, -3.4e38f, 1.0f};
    kit::Vector mLastCameraPos{0.0f, 0.0f, 0.0f, 1.0f};
    std::shared_ptr<kit::Technique> mTechnique;
};

class WeatherRain : public WeatherDropLayer
{
public:
    static constexpr int32_t kChannelCount = 9;

    WeatherRain();
    ~WeatherRain() override;
    void Update(float dt) override;

    const std::array<WeatherDrop, 1000>& GetParticles() const { return mParticles; }
    int32_t GetSampleHandle(int32_t channel) const { return mSampleHandles[channel]; }
    float GetSampleVolume(int32_t channel) const { return mSampleVolumes[channel]; }

    // The first particle step of a run fills the particles of its kind; this
    // makes it due again.
    static void ResetFirstFill() { sFirstFillDue = true; }

private:
    static bool sFirstFillDue;

    void UpdateParticles(float dt) override;
    // The nine ambient loops follow rain, hail, storm, snow and wind.
    void UpdateSounds(float dt);

    std::array<WeatherDrop, 1000> mParticles{};
    std::array<int32_t, kChannelCount> mSampleHandles{};
    std::array<float, kChannelCount> mSampleVolumes{};
};

class WeatherHail : public WeatherDropLayer
{
public:
    WeatherHail();
    ~WeatherHail() override;
    const std::array<WeatherDrop, 400>& GetParticles() const { return mParticles; }
    static void ResetFirstFill() { sFirstFillDue = true; }

private:
    static bool sFirstFillDue;

    void UpdateParticles(float dt) override;

    std::array<WeatherDrop, 400> mParticles{};
};

class WeatherMeteor : public WeatherDropLayer
{
public:
    WeatherMeteor();
    ~WeatherMeteor() override;
    const std::array<WeatherMeteorRecord, 20>& GetParticles() const { return mParticles; }
    static void ResetFirstFill() { sFirstFillDue = true; }

private:
    static bool sFirstFillDue;

    void UpdateParticles(float dt) override;

    std::array<WeatherMeteorRecord, 20> mParticles{};
};

class WeatherSnow
{
public:
    WeatherSnow();
    ~WeatherSnow();
    WeatherSnow(const WeatherSnow&) = delete;
    WeatherSnow& operator=(const WeatherSnow&) = delete;

    // Clamped to 0..1; visible above 0.01.
    void SetIntensity(float intensity);
    float GetIntensity() const { return mIntensity; }
    void SetVisible(bool visible);
    bool IsVisible() const { return mVisible; }
    // Each flake's own wandering, clamped to 0..1.
    void SetMove(float move);
    float GetMove() const { return mMove; }
    void Update(float dt);

    kit::MeshBufferObject* GetMeshObject() const { return mMeshObject.get(); }
    const std::array<WeatherFlake, 1000>& GetParticles() const { return mParticles; }
    static void ResetFirstFill() { sFirstFillDue = true; }

private:
    static bool sFirstFillDue;

    void UpdateParticles(float dt);

    std::shared_ptr<kit::MeshBuffer> mMesh;
    std::shared_ptr<kit::MeshBufferObject> mMeshObject;
    float mIntensity = 0.0f;
    float mMove = 0.2f;
    std::array<WeatherFlake, 1000> mParticles{};
    bool mVisible = false;
    kit::Vector mLastCameraPos{0.0f, 0.0f, 0.0f, 1.0f};
    std::shared_ptr<kit::Technique> mTechnique;
};
