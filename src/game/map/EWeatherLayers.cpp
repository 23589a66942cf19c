/*
 * Simulates and draws the falling weather: drops, hailstones, meteors and snowflakes in a box
 * ahead of the camera. Each Update settles from the intensity whether the layer is on, moves the
 * particles unless the game is paused, rewrites the mesh through TriangleWriter and places it at
 * the box. Particle positions are relative to the box centre, so the camera's movement is
 * subtracted each step to hold them still in the world. Rain and hail share StepDrops and a ring
 * of splash effects; meteors and snow have their own loops. Rain also runs the ambient loops for
 * hail, wind, storm and snow.
 */
#include "game/map/EWeatherLayers.h"

#include "audio/AHelper.h"
#include "game/controller/Game.h"
#include "game/map/EWeather.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/EActorTypes.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLRandom.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitShader.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

// One flag per class, not per object: the first step that moves particles does the random fill and
// clears it for the whole class.
bool WeatherRain::sFirstFillDue = true;
bool WeatherHail::sFirstFillDue = true;
bool WeatherMeteor::sFirstFillDue = true;
bool WeatherSnow::sFirstFillDue = true;

namespace
{

constexpr float kActiveThreshold = 0.01f;
constexpr float kBoxHalfWidth = 1500.0f;
constexpr float kViewAhead = 2000.0f;
constexpr float kBoxBelow = 1000.0f;
constexpr float kBoxAbove = 2000.0f;
// Must equal (kBoxAbove - kBoxBelow) / 2. The ground test uses the box's computed centre and the
// mesh is placed with this constant; if they differ, drops land at a height other than the one
// they are drawn at.
constexpr float kCentreRaise = 500.0f;

float Clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

// U(a, b): one draw of the process-wide generator spread over a .. b.
float Uniform(float a, float b)
{
    return a + (b - a) * static_cast<float>(BLRand()) / 32767.0f;
}

// The low three bits of a fresh draw.
int32_t Low3()
{
    return BLRand() & 7;
}

kit::VertexLayout WeatherLayout()
{
    kit::VertexLayout layout;
    layout.stride = static_cast<int32_t>(sizeof(WeatherVertex));
    layout.positionOffset = static_cast<int32_t>(offsetof(WeatherVertex, x));
    layout.texCoordOffset = static_cast<int32_t>(offsetof(WeatherVertex, u));
    layout.colorOffset = static_cast<int32_t>(offsetof(WeatherVertex, r));
    return layout;
}

// The mesh, its object (hidden, in the weather's draw order) and the
// technique the mesh draws with.
void MakeMesh(int32_t vertexCount, const char* texture, const char* technique,
              std::shared_ptr<kit::MeshBuffer>& mesh, std::shared_ptr<kit::MeshBufferObject>& object,
              std::shared_ptr<kit::Technique>& shader)
{
    mesh = std::make_shared<kit::MeshBuffer>();
    mesh->AllocateVertices(WeatherLayout(), vertexCount);
    mesh->SetPrimitiveType(kit::PrimitiveType::TriangleList);
    // Nothing is drawn until the first step has written vertices and set a count.
    mesh->SetPrimitiveCount(0);
    mesh->SetChannelTexture(0, texture);
    shader = kit::GetShaderLibraryManager().CreateTechnique(technique, "");
    mesh->SetDefaultTechnique(shader);
    object = kit::MeshBufferObject::Create(mesh);
    object->SetOrder(kWeatherDrawOrder, 0);
    object->SetVisibleBitmask(0);
}

kit::Vector WindVector()
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetWind().GetVector() : kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

// The ground under a world point; without a scene nothing is ground.
float GroundHeight(const kit::Vector& world)
{
    EScene* scene = EScene::GetInstance();
    // The fallback lies below any height a particle reaches, so the landing tests fail and nothing
    // splashes.
    return scene != nullptr ? scene->GetGrid().GetGroundHeight(world) : -3.4e38f;
}

bool OpenHouseNear(const kit::Vector& point)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr &&
           scene->GetGrid().HasActorNear(point.x, point.y, point.z, 1.0f, kActorOpenHouse);
}

// The renderer's ambient colour lifted halfway to white, as bytes.
void AmbientDerivedColour(float redScale, float greenScale, uint8_t out[3])
{
    const uint32_t ambient = kit::GetRenderer().GetGlobalAmbientColor();
    const float scales[3] = {redScale, greenScale, 1.0f};
    for (int32_t k = 0; k < 3; ++k)
    {
        const float g = static_cast<float>((ambient >> (8 * k)) & 0xFFu);
        // With a byte of 100 and a scale of 0.7: (100 + 77.5) * 0.7 = 124.25, stored as 124. Only
        // three bytes are written, so the caller's alpha in the fourth stays.
        const float c = (g + (255.0f - g) * 0.5f) * scales[k];
        out[k] = static_cast<uint8_t>(std::min(static_cast<int32_t>(c), 255));
    }
}

// Writes the mesh's vertices in place, three per particle, then limits the
// drawn triangles; vertices beyond the buffer are dropped.
class TriangleWriter
{
public:
    explicit TriangleWriter(kit::MeshBuffer& mesh)
        : mMesh(mesh), mCapacity(mesh.GetVertexCount()), mBytes(mesh.LockVertices(0, mCapacity))
    {
    }
    ~TriangleWriter()
    {
        // Unlocks on every way out of the caller's scope; a failed lock has nothing to unlock.
        if (mBytes != nullptr)
            mMesh.UnlockVertices();
    }
    TriangleWriter(const TriangleWriter&) = delete;
    TriangleWriter& operator=(const TriangleWriter&) = delete;

    void Put(const kit::Vector& p, float u, float v, const uint8_t colour[4])
    {
        if (mBytes == nullptr || mCount >= mCapacity)
            return;
        WeatherVertex vertex;
        vertex.x = p.x;
        vertex.y = p.y;
        vertex.z = p.z;
        vertex.u = u;
        vertex.v = v;
        vertex.r = colour[0];
        vertex.g = colour[1];
        vertex.b = colour[2];
        vertex.a = colour[3];
        std::memcpy(mBytes + static_cast<size_t>(mCount) * sizeof(WeatherVertex), &vertex, sizeof vertex);
        ++mCount;
    }
    void SetDrawn(int32_t triangles) { mMesh.SetPrimitiveCount(std::clamp(triangles, 0, mCapacity / 3)); }

private:
    kit::MeshBuffer& mMesh;
    // Members are initialised in the order they are declared here, and the lock of mBytes uses
    // mCapacity; swapping the two would lock an unset number of vertices.
    int32_t mCapacity = 0;
    uint8_t* mBytes = nullptr;
    int32_t mCount = 0;
};

// The engine camera's place, looking direction and box centre.
kit::Vector BoxAnchor()
{
    const kit::Camera& camera = kit::GetMainCamera();
    return camera.GetPosition() + camera.GetDirection() * kViewAhead;
}

} // namespace

float WeatherWrap(float v)
{
    // Values inside the box return untouched, free of rounding. Others re-enter from the opposite
    // side: 1,600 / 3,000 + 0.5 = 1.0333, whose fraction less 0.5 is -0.4667, or -1,400. The upper
    // edge 1,500 itself becomes -1,500.
    if (v >= -kBoxHalfWidth && v < kBoxHalfWidth)
        return v;
    const float u = v / (2.0f * kBoxHalfWidth) + 0.5f;
    return (u - std::floor(u) - 0.5f) * (2.0f * kBoxHalfWidth);
}

// ---- the drop layers' common part ----

WeatherDropLayer::WeatherDropLayer(int32_t vertexCount, const char* texture, const char* technique,
                                   int32_t splashCount, const char* splashName)
    : mSplashCount(splashCount), mSplashName(splashName)
{
    MakeMesh(vertexCount, texture, technique, mMesh, mMeshObject, mTechnique);
}

WeatherDropLayer::~WeatherDropLayer()
{
    // Goes first because it gives the pooled effects back to the particle manager; dropping the
    // vector alone would leave them there.
    SetActive(false);
    mMeshObject.reset();
    mMesh.reset();
    mTechnique.reset();
}

bool WeatherDropLayer::IsGamePaused()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && game->IsPaused();
}

void WeatherDropLayer::SetIntensity(float intensity)
{
    mIntensity = Clamp01(intensity);
    SetActive(mIntensity > kActiveThreshold);
}

void WeatherDropLayer::SetActive(bool active)
{
    // Update calls this each frame, so the work below has to run only on a change of state.
    if (active == mActive)
        return;
    if (mMeshObject != nullptr)
        mMeshObject->SetVisibleBitmask(active ? kWeatherVisibleMask : 0u);
    if (active)
    {
        ParticleManager* particles = ParticleManager::GetInstance();
        if (mSplashes.empty() && particles != nullptr)
        {
            mSplashes.reserve(static_cast<size_t>(mSplashCount));
            for (int32_t i = 0; i < mSplashCount; ++i)
            {
                ParticleEffect* effect = particles->CreateEffect(mSplashName);
                // A failed effect is left out, so the pool can be shorter than mSplashCount;
                // PlaceSplash therefore checks against the real size.
                if (effect == nullptr)
                    continue;
                effect->SetVisibilityCulling(false);
                effect->Stop();
                mSplashes.push_back(effect);
            }
        }
    }
    else
    {
        DestroySplashes();
    }
    mActive = active;
}

void WeatherDropLayer::DestroySplashes()
{
    // an effect the manager dropped already is ignored there
    if (ParticleManager* particles = ParticleManager::GetInstance())
    {
        for (ParticleEffect* effect : mSplashes)
            particles->DestroyEffect(effect);
    }
    // The pointers are void once the effects are destroyed; the empty vector also tells SetActive
    // to build a new pool next time.
    mSplashes.clear();
    mSplashes.shrink_to_fit();
}

void WeatherDropLayer::Update(float dt)
{
    SetActive(mIntensity >= kActiveThreshold);
    if (!mActive)
        return;
    const kit::Vector anchor = BoxAnchor();
    mBoxMin = anchor - kit::Vector(kBoxHalfWidth, kBoxHalfWidth, kBoxBelow);
    mBoxMax = anchor + kit::Vector(kBoxHalfWidth, kBoxHalfWidth, kBoxAbove);
    // Paused, the particles rest, but the box and the mesh still follow the camera.
    if (!IsGamePaused())
        UpdateParticles(dt);
    if (mMeshObject != nullptr)
        mMeshObject->SetPosition(anchor + kit::Vector(0.0f, 0.0f, kCentreRaise));
}

void WeatherDropLayer::PlaceSplash(const kit::Vector& point, int32_t ringLength)
{
    // a ring of no length would have no next splash
    if (ringLength <= 0 || mNextSplash < 0 || mNextSplash >= static_cast<int32_t>(mSplashes.size()))
        return;
    // The ring uses only the first ringLength effects, so weaker weather makes fewer splashes:
    // rain at 0.25 cycles through 25 of 100.
    ParticleEffect* effect = mSplashes[static_cast<size_t>(mNextSplash)];
    // the particle manager may have let every effect go since (a session
    // ended); such a pool places nothing
    const ParticleManager* particles = ParticleManager::GetInstance();
    // If the next effect is still playing, the splash is skipped and the index stays, so a running
    // splash is not moved.
    if (effect == nullptr || particles == nullptr || !particles->IsLive(effect) || !effect->IsStopped())
        return;
    effect->SetPosition(point);
    effect->Start();
    mNextSplash = (mNextSplash + 1) % ringLength;
}

void WeatherDropLayer::StepDrops(WeatherDrop* drops, int32_t dropCount, float fallSpeed, float dt,
                                 bool& firstFillDue, const kit::Vector& wind, int32_t drawnCount,
                                 int32_t ringLength)
{
    const kit::Vector camera = kit::GetMainCamera().GetPosition();
    // Previous minus current camera position: when the camera moves 10 units forward, the drops
    // shift 10 back in the box and so stay put in the world.
    kit::Vector delta = mLastCameraPos - camera;
    mLastCameraPos = camera;
    const kit::Vector centre = (mBoxMin + mBoxMax) * 0.5f;

    if (firstFillDue)
    {
        firstFillDue = false;
        for (int32_t i = 0; i < dropCount; ++i)
        {
            WeatherDrop& drop = drops[i];
            drop.position.x = Uniform(-kBoxHalfWidth, kBoxHalfWidth);
            drop.position.y = Uniform(-kBoxHalfWidth, kBoxHalfWidth);
            // The first fill spreads the drops over the height, so the fall does not start as a
            // single sheet.
            drop.position.z = Uniform(-2500.0f, 0.0f);
            // 12 - (0..7) gives 5 to 12; recycled drops get -4 to 3 instead.
            drop.offset.x = static_cast<float>(12 - Low3());
            drop.offset.y = static_cast<float>(12 - Low3());
        }
        // mLastCameraPos may hold no earlier camera position yet, and the difference would throw
        // the fresh drops aside.
        delta = kit::Vector(0.0f, 0.0f, 0.0f);
    }

    // Wind of strength 1 carries a drop 2,000 units per second, the same as rain falls, so full
    // wind slants rain by 45 degrees; hail at 5,000 falls steeper.
    const kit::Vector step =
        delta + kit::Vector(wind.x * 2000.0f * dt, wind.y * 2000.0f * dt, -fallSpeed * dt);
    for (int32_t i = 0; i < dropCount; ++i)
    {
        WeatherDrop& drop = drops[i];
        drop.position += step;
        const kit::Vector world = drop.position + centre;
        if (GroundHeight(world) > world.z)
        {
            // The splash goes where the drop was before this step, since world already lies under
            // the ground.
            const kit::Vector previous = world - step;
            // Drops beyond the drawn count fall too, so they are in place when the intensity
            // rises, but make no splash. The cheap index test spares them the actor search.
            if (i < drawnCount && !OpenHouseNear(previous))
                PlaceSplash(previous, ringLength);
            drop.position.x = Uniform(-kBoxHalfWidth, kBoxHalfWidth);
            drop.position.y = Uniform(-kBoxHalfWidth, kBoxHalfWidth);
            drop.position.z = Uniform(0.0f, 500.0f);
            drop.offset.x = static_cast<float>(Low3() - 4);
            drop.offset.y = static_cast<float>(Low3() - 4);
        }
        else
        {
            // Only x and y wrap; in height a drop goes on falling until it meets the ground.
            drop.position.x = WeatherWrap(drop.position.x);
            drop.position.y = WeatherWrap(drop.position.y);
        }
    }
}

// ---- rain ----

WeatherRain::WeatherRain()
    : WeatherDropLayer(3000, "base:textures/weather/rainmap.tga", "weather_rain", 100, "rainslpash_2emit")
{
}

WeatherRain::~WeatherRain() = default;

void WeatherRain::Update(float dt)
{
    // Runs before and apart from the layer's Update, which returns early without rain: the loops
    // for hail, wind, storm and snow must go on in dry weather.
    if (QOR::Game::GetInstance() != nullptr && !IsGamePaused())
        UpdateSounds(dt);
    WeatherDropLayer::Update(dt);
}

void WeatherRain::UpdateParticles(float dt)
{
    // All particles are simulated and the first count of them drawn: intensity 0.25 gives 250
    // drops. The mesh's 3,000 vertices hold 1,000 triangles, the number at intensity 1.
    const int32_t count = static_cast<int32_t>(mIntensity * 1000.0f);
    const kit::Vector wind = WindVector();
    StepDrops(mParticles.data(), static_cast<int32_t>(mParticles.size()), 2000.0f, dt, sFirstFillDue, wind,
              count, static_cast<int32_t>(mIntensity * 100.0f));

    uint8_t lit[4] = {0, 0, 0, 96};
    AmbientDerivedColour(1.0f, 1.0f, lit);
    const uint8_t none[4] = {0, 0, 0, 0};
    TriangleWriter vertices(*mMesh);
    for (size_t i = 0; i < mParticles.size(); ++i)
    {
        const kit::Vector& p = mParticles[i].position;
        const kit::Vector& o = mParticles[i].offset;
        const uint8_t* colour = static_cast<int32_t>(i) < count ? lit : none;
        vertices.Put(kit::Vector(p.x + o.x, p.y + o.y, p.z + 580.0f), 0.0f, 0.0f, colour);
        vertices.Put(kit::Vector(p.x - o.x + 4.0f, p.y - o.y, p.z + 580.0f), 1.0f, 0.0f, colour);
        // The tip is shifted by wind * 580 over a height of 580, the same slope as 2,000 * wind
        // against a fall of 2,000, so the streak points along its flight.
        vertices.Put(kit::Vector(p.x + wind.x * 580.0f, p.y + wind.y * 580.0f, p.z), 0.5f, 1.0f, colour);
    }
    vertices.SetDrawn(count);
}

namespace
{

// The loops of the nine channels: three rain loops for rain, the same three
// for hail, then wind, storm and snowstorm.
const char* const kChannelSamples[WeatherRain::kChannelCount] = {
    "mod:Audio/Ambient/Rain01.wav",  "mod:Audio/Ambient/Rain02.wav",  "mod:Audio/Ambient/Rain03.wav",
    "mod:Audio/Ambient/Rain01.wav",  "mod:Audio/Ambient/Rain02.wav",  "mod:Audio/Ambient/Rain03.wav",
    "mod:Audio/Ambient/Storm02.wav", "mod:Audio/Ambient/Storm01.wav", "mod:Audio/Ambient/snowstorm.wav",
};
// No loop gets louder than 0.4, and at 0.3 per second a full fade takes about 1.3 seconds.
constexpr float kChannelScale = 0.4f;
constexpr float kFadePerSecond = 0.3f;
constexpr float kSilent = 0.001f;

float Band(float x)
{
    // Silent up to 0.4, full from 0.8, linear between: 0.6 gives 0.5.
    return Clamp01((x - 0.4f) / 0.4f);
}

// Which of the three bands (light, medium, heavy) an intensity plays.
void SetBands(float intensity, float* targets)
{
    // The limits meet without overlap, so one band at most is on; 0.33 already plays the medium
    // one. The fade in UpdateSounds blends the change.
    targets[0] = intensity >= 0.01f && intensity < 0.33f ? 1.0f : 0.0f;
    targets[1] = intensity >= 0.33f && intensity < 0.66f ? 1.0f : 0.0f;
    targets[2] = intensity >= 0.66f ? 1.0f : 0.0f;
}

} // namespace

void WeatherRain::UpdateSounds(float dt)
{
    float hail = 0.0f;
    float snow = 0.0f;
    float storm = 0.0f;
    float windStrength = 0.0f;
    if (const EScene* scene = EScene::GetInstance())
    {
        hail = scene->GetHail().GetIntensity();
        snow = scene->GetSnow().GetIntensity();
        storm = scene->GetStorm().GetIntensity();
        windStrength = scene->GetWind().GetStrength();
    }
    // wind brings in its loop, a storm on top crossfades it into the storm
    // loop, snow on top of both into the snowstorm loop
    const float w = Band(windStrength);
    // Each factor is scaled by the one before, so a storm without wind is silent and the three
    // targets add up to w. Wind 0.8, storm 0.6 and no snow give 0.5, 0.5 and 0.
    const float s = Band(storm) * w;
    const float n = Band(snow) * s;
    float targets[kChannelCount] = {};
    SetBands(mIntensity, targets);
    SetBands(hail, targets + 3);
    targets[6] = w - s;
    targets[7] = s - n;
    targets[8] = n;

    EGameSound* sound = EGameSound::GetInstance();
    AHelper* channels = AHelper::GetInstance();
    for (int32_t k = 0; k < kChannelCount; ++k)
    {
        const float target = targets[k] * kChannelScale;
        float& volume = mSampleVolumes[static_cast<size_t>(k)];
        int32_t& handle = mSampleHandles[static_cast<size_t>(k)];
        if (volume == target)
            continue;
        bool started = false;
        if (target > kSilent && handle == 0 && sound != nullptr)
        {
            handle = sound->PlaySample2DLocal(BLWString(kChannelSamples[k]), true);
            volume = 0.0f;
            started = handle != 0;
        }
        const float reach = dt * kFadePerSecond;
        volume = volume < target ? std::min(volume + reach, target) : std::max(volume - reach, target);
        if (handle == 0)
            continue;
        // A loop starts at volume 0 and may still be under kSilent after one short step (1 ms adds
        // 0.0003); started keeps it from being stopped at once.
        if (volume > kSilent || started)
        {
            if (channels != nullptr)
            {
                channels->SetSampleVolume(handle, volume);
                if (started)
                    channels->UpdateSampleVolume(handle);
            }
        }
        else
        {
            if (sound != nullptr)
                sound->StopSample(handle);
            // Clearing both lets the channel start afresh when its target rises again, and a
            // volume of 0 equals a target of 0, which ends the work on it.
            handle = 0;
            volume = 0.0f;
        }
    }
}

// ---- hail ----

WeatherHail::WeatherHail()
    : WeatherDropLayer(1200, "base:textures/hailmap.tga", "weather_rain", 200, "hailsplash_2emit")
{
}

WeatherHail::~WeatherHail() = default;

void WeatherHail::UpdateParticles(float dt)
{
    // At intensity 1 there are 400 stones, which fill the 1,200 vertices, and a ring of 200
    // splashes.
    const int32_t count = static_cast<int32_t>(mIntensity * 400.0f);
    StepDrops(mParticles.data(), static_cast<int32_t>(mParticles.size()), 5000.0f, dt, sFirstFillDue,
              WindVector(), count, static_cast<int32_t>(mIntensity * 200.0f));

    uint8_t lit[4] = {0, 0, 0, 128};
    AmbientDerivedColour(0.7f, 0.8f, lit);
    const uint8_t none[4] = {0, 0, 0, 0};
    // every hailstone faces the camera
    const kit::Matrix3& rotation = kit::GetMainCamera().GetRotationMatrix();
    // The mesh is only moved, not rotated, so turning the triangles to the camera needs its
    // sideways and up axes in world space.
    const kit::Vector side = rotation.Column(1) * 16.0f;
    const kit::Vector up = rotation.Column(2) * 16.0f;
    TriangleWriter vertices(*mMesh);
    for (size_t i = 0; i < mParticles.size(); ++i)
    {
        const kit::Vector& p = mParticles[i].position;
        const uint8_t* colour = static_cast<int32_t>(i) < count ? lit : none;
        vertices.Put(p + side, 1.0f, 0.0f, colour);
        vertices.Put(p + up, 0.0f, 1.0f, colour);
        vertices.Put(p, 0.0f, 0.0f, colour);
    }
    vertices.SetDrawn(count);
}

// ---- meteors ----

WeatherMeteor::WeatherMeteor()
    : WeatherDropLayer(60, "base:textures/weather/meteor.tga", "weather_meteor", 200, "hailsplash_2emit")
{
}

WeatherMeteor::~WeatherMeteor() = default;

namespace
{

// A meteor's size and velocity, drawn anew at the first fill and on each
// recycling.
void DrawMeteorFlight(WeatherMeteorRecord& meteor)
{
    // Size comes first because the fall speed depends on it: size 2 falls at 3,600 units per
    // second, so big meteors are also fast.
    meteor.size = Uniform(1.0f, 3.0f);
    meteor.velocity.x = Uniform(-1200.0f, 1200.0f);
    meteor.velocity.y = Uniform(-1200.0f, 1200.0f);
    meteor.velocity.z = -1800.0f * meteor.size;
}

} // namespace

void WeatherMeteor::UpdateParticles(float dt)
{
    const kit::Vector camera = kit::GetMainCamera().GetPosition();
    kit::Vector delta = mLastCameraPos - camera;
    mLastCameraPos = camera;
    const kit::Vector centre = (mBoxMin + mBoxMax) * 0.5f;

    if (sFirstFillDue)
    {
        sFirstFillDue = false;
        for (WeatherMeteorRecord& meteor : mParticles)
        {
            meteor.position.x = Uniform(-kBoxHalfWidth, kBoxHalfWidth);
            meteor.position.y = Uniform(-kBoxHalfWidth, kBoxHalfWidth);
            meteor.position.z = Uniform(-2500.0f, 0.0f);
            DrawMeteorFlight(meteor);
        }
        delta = kit::Vector(0.0f, 0.0f, 0.0f);
    }

    // the impacts place no splashes: the pool only waits while active
    for (WeatherMeteorRecord& meteor : mParticles)
    {
        meteor.position += delta;
        meteor.position += meteor.velocity * dt;
        const kit::Vector world = meteor.position + centre;
        // The trail reaches at most 8 * 36 * 3 = 864 units back from the meteor, so at 1,000 units
        // under the ground the trail has sunk as well before the meteor is moved.
        if (GroundHeight(world) - 1000.0f > world.z)
        {
            meteor.position.x = Uniform(-kBoxHalfWidth, kBoxHalfWidth);
            meteor.position.y = Uniform(-kBoxHalfWidth, kBoxHalfWidth);
            meteor.position.z = Uniform(0.0f, 500.0f);
            DrawMeteorFlight(meteor);
        }
        else
        {
            meteor.position.x = WeatherWrap(meteor.position.x);
            meteor.position.y = WeatherWrap(meteor.position.y);
        }
    }

    const int32_t count = static_cast<int32_t>(mIntensity * 20.0f);
    const uint8_t white[4] = {255, 255, 255, 255};
    const uint8_t none[4] = {0, 0, 0, 0};
    const kit::Vector forward = kit::GetMainCamera().GetRotationMatrix().Column(0);
    TriangleWriter vertices(*mMesh);
    for (size_t i = 0; i < mParticles.size(); ++i)
    {
        const WeatherMeteorRecord& meteor = mParticles[i];
        const kit::Vector trail = (-meteor.velocity).Normalized();
        // Perpendicular to both the view direction and the trail, so the width is turned to the
        // camera.
        const kit::Vector side = forward.Cross(trail).Normalized();
        const float length = 36.0f * meteor.size;
        const uint8_t* colour = static_cast<int32_t>(i) < count ? white : none;
        // The texture coordinates run past 1 so that the whole square 0..1 fits in one triangle;
        // its corner (1, 0) lies on the long edge.
        vertices.Put(meteor.position + side * length, 2.0f, 1.0f, colour);
        vertices.Put(meteor.position + trail * (8.0f * length), 0.0f, -1.0f, colour);
        vertices.Put(meteor.position, 0.0f, 1.0f, colour);
    }
    vertices.SetDrawn(count);
}

// ---- snow ----

WeatherSnow::WeatherSnow()
{
    MakeMesh(3000, "base:textures/weather/snowmap.dds", "weather_snow", mMesh, mMeshObject, mTechnique);
}

WeatherSnow::~WeatherSnow()
{
    mMeshObject.reset();
    mMesh.reset();
    mTechnique.reset();
}

void WeatherSnow::SetIntensity(float intensity)
{
    mIntensity = Clamp01(intensity);
    SetVisible(mIntensity > kActiveThreshold);
}

void WeatherSnow::SetVisible(bool visible)
{
    if (visible == mVisible)
        return;
    if (mMeshObject != nullptr)
        mMeshObject->SetVisibleBitmask(visible ? kWeatherVisibleMask : 0u);
    mVisible = visible;
}

void WeatherSnow::SetMove(float move)
{
    mMove = Clamp01(move);
}

void WeatherSnow::Update(float dt)
{
    SetVisible(mIntensity >= kActiveThreshold);
    if (!mVisible)
        return;
    if (!WeatherDropLayer::IsGamePaused())
        UpdateParticles(dt);
    kit::Vector position;
    kit::Vector forward;
    const EScene* scene = EScene::GetInstance();
    if (const ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr)
    {
        position = camera->GetPosition();
        forward = camera->GetRotationMatrix().Column(0);
    }
    else
    {
        position = kit::GetMainCamera().GetPosition();
        forward = kit::GetMainCamera().GetDirection();
    }
    if (mMeshObject != nullptr)
        mMeshObject->SetPosition(position + forward * kViewAhead + kit::Vector(0.0f, 0.0f, kCentreRaise));
}

namespace
{

void DrawFlakeOffset(WeatherFlake& flake)
{
    flake.offset.x = static_cast<float>(Low3() - 3);
    flake.offset.y = static_cast<float>(Low3() - 3);
}

} // namespace

void WeatherSnow::UpdateParticles(float dt)
{
    // holding Insert freezes the flakes where they are
    if (kit::GetInputDeviceManager().GetKeyboard().IsKeyDown(kit::kKeyCodeInsert))
        return;
    if (mIntensity < 0.02f)
    {
        // Hides only the mesh and leaves mVisible true, so between 0.01 and 0.02 SetVisible sees
        // no change; the mask has to be put back below by hand.
        mMeshObject->SetVisibleBitmask(0u);
        return;
    }
    // back from the faint range, the mesh is again seen by the weather pass
    // alone
    if (mMeshObject->GetVisibleBitmask() == 0u)
        mMeshObject->SetVisibleBitmask(kWeatherVisibleMask);

    const kit::Vector camera = kit::GetMainCamera().GetPosition();
    // After a pause or an early return this covers all the camera movement since the last step;
    // WeatherWrap then folds x and y back into the box.
    const kit::Vector delta = mLastCameraPos - camera;
    mLastCameraPos = camera;
    const kit::Vector wind = WindVector();
    const kit::Vector step = delta + kit::Vector(wind.x * 800.0f * dt, wind.y * 800.0f * dt, -300.0f * dt);

    if (sFirstFillDue)
    {
        sFirstFillDue = false;
        for (WeatherFlake& flake : mParticles)
        {
            flake.position.x = Uniform(-kBoxHalfWidth, kBoxHalfWidth);
            flake.position.y = Uniform(-kBoxHalfWidth, kBoxHalfWidth);
            flake.position.z = Uniform(-4000.0f, 0.0f);
            DrawFlakeOffset(flake);
            float wx = 0.0f;
            float wy = 0.0f;
            // Pairs outside the unit circle are drawn again, such as (0.9, 0.9) with 1.62, so no
            // direction is favoured and the sideways wander stays within 500 units per second.
            do
            {
                wx = Uniform(-1.0f, 1.0f);
                wy = Uniform(-1.0f, 1.0f);
            } while (wx * wx + wy * wy > 1.0f);
            flake.wander.x = wx * 500.0f;
            flake.wander.y = wy * 500.0f;
            flake.wander.z = Uniform(-1.0f, 1.0f);
            flake.size = Uniform(1.5f, 3.0f);
        }
    }

    for (WeatherFlake& flake : mParticles)
    {
        flake.position += step;
        flake.position += kit::Vector(flake.wander.x, flake.wander.y, flake.wander.z) * (dt * mMove);
        // Flakes are recycled by height alone, without a ground test; they keep their wander and
        // size.
        if (flake.position.z < -2000.0f)
        {
            flake.position.x = Uniform(-kBoxHalfWidth, kBoxHalfWidth);
            flake.position.y = Uniform(-kBoxHalfWidth, kBoxHalfWidth);
            flake.position.z = Uniform(-4000.0f, 0.0f);
            DrawFlakeOffset(flake);
        }
        else
        {
            flake.position.x = WeatherWrap(flake.position.x);
            flake.position.y = WeatherWrap(flake.position.y);
        }
    }

    // indices up to and including the count are drawn, but never more than
    // the flakes there are
    const int32_t flakeCount = static_cast<int32_t>(mParticles.size());
    // Intensity 0.5 gives 501. At 1 the sum is 1,001, one more than the mesh's 3,000 vertices can
    // hold.
    const int32_t drawn = std::min(static_cast<int32_t>(mIntensity * 1000.0f) + 1, flakeCount);
    const uint8_t white[4] = {255, 255, 255, 255};
    const uint8_t none[4] = {0, 0, 0, 0};
    TriangleWriter vertices(*mMesh);
    for (int32_t i = 0; i < flakeCount; ++i)
    {
        const WeatherFlake& flake = mParticles[static_cast<size_t>(i)];
        const kit::Vector& p = flake.position;
        const float s = flake.size;
        // Size scales the width as well as the height: size 2 with an offset of 3 puts the upper
        // corners 6 to either side and 30 up.
        const float ox = flake.offset.x * s;
        const float oy = flake.offset.y * s;
        const uint8_t* colour = i < drawn ? white : none;
        vertices.Put(kit::Vector(p.x + ox, p.y + oy, p.z + 15.0f * s), 0.0f, 1.0f, colour);
        vertices.Put(kit::Vector(p.x - ox, p.y - oy, p.z + 15.0f * s), 1.0f, 1.0f, colour);
        vertices.Put(kit::Vector(p.x + ox, p.y + oy, p.z), 0.5f, 0.0f, colour);
    }
    vertices.SetDrawn(drawn);
}
