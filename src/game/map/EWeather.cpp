/*
 * Holds the weather settings as clamped numbers and turns them into output: wind into a drift
 * vector, fog and flash into calls on the application's hooks, and dust into a four-vertex mesh
 * rebuilt from the current view. The storm and the flash are stepped once per frame; their Update
 * derives visible or enabled from the stored intensity, so a loaded record takes effect there. The
 * wind reaches the storm as an argument of Update. A flash is measured by a start tick and a
 * duration, so its brightness follows the clock and not the number of frames.
 */
#include "game/map/EWeather.h"

#include "audio/AHelper.h"
#include "game/controller/Game.h"
#include "game/scene/SceneAppHooks.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitShader.h"
#include "platform/system/SysTime.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace
{

constexpr float kPi = 3.1415927f;
constexpr const char* kDustLayer0 = "base:textures/weather/dustmap_layer0.tga";
constexpr const char* kDustLayer1 = "base:textures/weather/dustmap_layer1.tga";
constexpr const char* kThunderFormat = "mod:Audio/Ambient/Thunder0%i.wav";
constexpr float kThunderVolume = 0.4f;

// Within low..high; a value that is not a number is low.
float Clamp(float value, float low, float high)
{
    // Written as a negated comparison because every comparison with NaN is false; testing value <
    // low instead would let NaN through to the caller's field.
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}

void SetFlashValue(float value)
{
    const SceneAppHooks& hooks = GetSceneAppHooks();
    if (hooks.setFlashValue)
        hooks.setFlashValue(value);
}

bool Paused()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && game->IsPaused();
}

float Fraction(float value)
{
    // Rounding down rather than towards zero keeps the result from turning negative: -0.25 gives
    // 0.75.
    return value - std::floor(value);
}

kit::VertexLayout StormLayout()
{
    kit::VertexLayout layout;
    layout.stride = static_cast<int32_t>(sizeof(WeatherStorm::Vertex));
    layout.positionOffset = static_cast<int32_t>(offsetof(WeatherStorm::Vertex, x));
    layout.texCoordOffset = static_cast<int32_t>(offsetof(WeatherStorm::Vertex, u0));
    layout.texCoord2Offset = static_cast<int32_t>(offsetof(WeatherStorm::Vertex, u1));
    layout.colorOffset = static_cast<int32_t>(offsetof(WeatherStorm::Vertex, r));
    return layout;
}

} // namespace

// ---- EWind ----

void EWind::SetStrength(float strength)
{
    mStrength = Clamp(strength, 0.0f, 1.0f);
}

void EWind::SetDirection(float degrees)
{
    if (!std::isfinite(degrees))
        return;
    // floor counts whole turns downwards, so one formula serves both signs: -450 gives
    // floor(-1.25) = -2, and -450 + 720 = 270.
    float direction = degrees - 360.0f * std::floor(degrees / 360.0f);
    // a tiny negative value rounds up to 360 itself
    if (direction >= 360.0f)
        direction = 0.0f;
    mDirection = direction;
}

kit::Vector EWind::GetVector() const
{
    const float angle = mDirection * kPi / 180.0f;
    return kit::Vector(mStrength * std::cos(angle), mStrength * std::sin(angle), 0.0f, 1.0f);
}

// ---- EDepthFog ----

void EDepthFog::Apply() const
{
    const SceneAppHooks& hooks = GetSceneAppHooks();
    if (!hooks.setDepthFog)
        return;
    // Red sits in the lowest byte and alpha is fixed at 255: the colour 255, 128, 0 becomes
    // 0xFF0080FF.
    const uint32_t color = static_cast<uint32_t>(mColor[0]) | (static_cast<uint32_t>(mColor[1]) << 8) |
                           (static_cast<uint32_t>(mColor[2]) << 16) | 0xFF000000u;
    hooks.setDepthFog(mEnabled != 0, color, mStart * 10000.0f, (mStart + mFade) * 10000.0f);
}

void EDepthFog::SetMode(uint8_t mode)
{
    mEnabled = mode;
    Apply();
}

void EDepthFog::SetColorComponent(int32_t index, uint8_t value)
{
    if (index < 0 || index > 2)
        return;
    mColor[index] = value;
    Apply();
}

uint8_t EDepthFog::GetColorComponent(uint32_t index) const
{
    return index <= 2 ? mColor[index] : 0;
}

void EDepthFog::SetStart(float start)
{
    mStart = Clamp(start, 0.0f, 10.0f);
    Apply();
}

void EDepthFog::SetFade(float fade)
{
    mFade = Clamp(fade, 0.0f, 10.0f);
    Apply();
}

void EDepthFog::SetIntensity(float intensity)
{
    const float x = Clamp(intensity, 0.0f, 2.0f);
    mIntensity = x;
    mEnabled = x > 0.005f ? 1 : 0;
    Apply();
    mStart = 0.0f;
    Apply();
    // The fade shrinks as the intensity grows: 2 gives 0.25, or 2,500 units. The inner floor of
    // 0.005 prevents a division by zero, and 0.5 / 0.005 = 100 is then cut to 10.
    mFade = std::min(0.5f / std::max(x, 0.005f), 10.0f);
    Apply();
}

// ---- WeatherStorm ----

WeatherStorm::WeatherStorm()
{
    mMesh = std::make_shared<kit::MeshBuffer>();
    mMesh->AllocateVertices(StormLayout(), kVertexCount);
    mMesh->SetPrimitiveType(kit::PrimitiveType::TriangleStrip);
    mMesh->SetChannelTexture(0, kDustLayer0);
    mMesh->SetChannelTexture(1, kDustLayer1);
    mTechnique = kit::GetShaderLibraryManager().CreateTechnique("weather_storm", "");
    mMesh->SetDefaultTechnique(mTechnique);
    mMeshObject = kit::MeshBufferObject::Create(mMesh);
    mMeshObject->SetOrder(kRenderStage, 0);
    // The mask must agree with mVisible, which starts true; SetVisible returns early on an equal
    // flag and would otherwise not correct it. The first Update hides the mesh if the intensity is
    // still 0.
    mMeshObject->SetVisibleBitmask(kWeatherVisibleMask);
}

WeatherStorm::~WeatherStorm()
{
    mMeshObject.reset();
    mMesh.reset();
    mTechnique.reset();
}

bool WeatherStorm::SerializeTo(EArchive* archive)
{
    return archive != nullptr && archive->WriteFloat(mIntensity) > 0;
}

bool WeatherStorm::SerializeFrom(EArchive* archive)
{
    float intensity = 0.0f;
    if (archive == nullptr || archive->ReadFloat(&intensity) != 4)
        return false;
    // the next Update decides the visibility
    mIntensity = Clamp(intensity, 0.0f, 1.0f);
    return true;
}

void WeatherStorm::SetIntensity(float intensity)
{
    mIntensity = Clamp(intensity, 0.0f, 1.0f);
    SetVisible(mIntensity > 0.01f);
}

void WeatherStorm::SetSecondLayerSpeed(float speed)
{
    mSecondLayerSpeed = Clamp(speed, 1.0f, 3.0f);
}

void WeatherStorm::SetVisible(bool visible)
{
    if (visible == mVisible)
        return;
    mMeshObject->SetVisibleBitmask(visible ? kWeatherVisibleMask : 0u);
    mVisible = visible;
}

void WeatherStorm::Update(float dt, const EWind& wind)
{
    SetVisible(mIntensity >= 0.01f);
    if (mVisible)
        BuildLayer(dt, wind);
}

WeatherStorm::Vertex WeatherStorm::GetVertex(int32_t index) const
{
    Vertex vertex{};
    if (index < 0 || index >= kVertexCount || mMesh->GetVertexCount() < kVertexCount)
        return vertex;
    std::memcpy(&vertex, mMesh->GetVertexData() + static_cast<size_t>(index) * sizeof(Vertex),
                sizeof(Vertex));
    return vertex;
}

void WeatherStorm::BuildLayer(float dt, const EWind& wind)
{
    // 1. the two layers drift against the wind, the second one faster
    const kit::Vector w = wind.GetVector();
    const float step = dt * 0.4f;
    // From offsets of 0 with wind (1, 0), dt 0.1 and a speed factor of 2, layer 0 moves by -0.04
    // and wraps to 0.96, layer 1 by -0.08 to 0.92.
    mScroll0.x -= w.x * step;
    mScroll0.y -= w.y * step;
    mScroll0.z -= w.z * step;
    mScroll1.x -= w.x * step * mSecondLayerSpeed;
    mScroll1.y -= w.y * step * mSecondLayerSpeed;
    mScroll1.z -= w.z * step * mSecondLayerSpeed;
    // Only the fraction is kept, so the offsets stay small and precise however long the game runs.
    // z needs no wrap because the wind's z is 0.
    mScroll0.x = Fraction(mScroll0.x);
    mScroll0.y = Fraction(mScroll0.y);
    mScroll1.x = Fraction(mScroll1.x);
    mScroll1.y = Fraction(mScroll1.y);

    // 2. the view
    const kit::Camera& camera = kit::GetMainCamera();
    const kit::Vector c = camera.GetPosition();
    const kit::Matrix3& rotation = camera.GetRotationMatrix();
    float fovX = 90.0f;
    float fovY = 90.0f;
    kit::GetMainRenderContext().GetFinalFOV(fovX, fovY);
    const float tx = std::tan(fovX / 2.0f * kPi / 180.0f);
    const float ty = std::tan(fovY / 2.0f * kPi / 180.0f);

    // 5. the colour: the ambient light pulled a fifth towards white
    const uint32_t ambient = kit::GetRenderer().GetGlobalAmbientColor();
    uint8_t color[3];
    // Byte k of the colour, lowest first; 0 is lifted to 51 and 255 stays 255.
    for (int32_t k = 0; k < 3; ++k)
    {
        const float g = static_cast<float>((ambient >> (8 * k)) & 0xFFu);
        color[k] = static_cast<uint8_t>(std::min(g + (255.0f - g) * 0.2f, 255.0f));
    }
    // The two upper corners are fainter than the lower ones: at intensity 0.5 the alphas are 100
    // and 127.
    const uint8_t alphaTop = static_cast<uint8_t>(mIntensity * 200.0f);
    const uint8_t alphaBottom = static_cast<uint8_t>(mIntensity * 255.0f);

    // 3. and 4. the corner rays, cut with the plane 600 units below
    const kit::Vector rays[kVertexCount] = {kit::Vector(1.0f, -tx, ty), kit::Vector(1.0f, tx, ty),
                                            kit::Vector(1.0f, -tx, -ty), kit::Vector(1.0f, tx, -ty)};
    uint8_t* bytes = mMesh->LockVertices(0, kVertexCount);
    if (bytes == nullptr)
        return;
    for (int32_t i = 0; i < kVertexCount; ++i)
    {
        kit::Vector ray = (rotation * rays[i]).Normalized();
        // A level or rising ray would not meet a plane below the camera, and a z of 0 would divide
        // by zero. Tilting it to about -0.02 bounds the distance: from height 0 it is at most
        // about 600 / 0.02 = 30,000 units.
        if (ray.z > -0.02f)
        {
            ray.z = -0.02f;
            ray = ray.Normalized();
        }
        // Every corner lands at world height -600. From height 400 with ray.z = -0.5 the distance
        // is 1,000 / 0.5 = 2,000, and 400 - 0.5 * 2,000 = -600. The camera has to be above that
        // height for the distance to be positive.
        const kit::Vector corner = c + ray * (-(c.z + 600.0f) / ray.z);
        Vertex vertex{};
        vertex.x = corner.x;
        vertex.y = corner.y;
        vertex.z = corner.z;
        // 6. texture coordinates from the corner's world position
        vertex.u0 = corner.x * 0.0005f + mScroll0.x;
        vertex.v0 = corner.y * 0.0005f + mScroll0.y;
        // World coordinates keep the pattern in place while the camera moves. The first layer
        // repeats every 2,000 units and this one about every 1,429, so the two do not line up.
        vertex.u1 = corner.x * 0.0007f + mScroll1.x;
        vertex.v1 = corner.y * 0.0007f + mScroll1.y;
        vertex.r = color[0];
        vertex.g = color[1];
        vertex.b = color[2];
        vertex.a = i < 2 ? alphaTop : alphaBottom;
        std::memcpy(bytes + static_cast<size_t>(i) * sizeof(Vertex), &vertex, sizeof(Vertex));
    }
    mMesh->UnlockVertices();
}

// ---- WeatherFlash ----

WeatherFlash::WeatherFlash()
{
    SetFlashValue(0.0f);
}

WeatherFlash::~WeatherFlash() = default;

uint32_t WeatherFlash::Now() const
{
    return mTickSource ? mTickSource() : sys::TickCountMs();
}

bool WeatherFlash::SerializeTo(EArchive* archive)
{
    return archive != nullptr && archive->WriteFloat(mIntensity) > 0 &&
           archive->WriteBool(mFlashActive) > 0 && archive->WriteInt(static_cast<int32_t>(mFlashStart)) > 0 &&
           archive->WriteInt(mFlashDuration) > 0;
}

bool WeatherFlash::SerializeFrom(EArchive* archive)
{
    // All four values are read before one is stored, so a truncated record changes nothing. The
    // enabled flag is not part of the record; the next Update derives it.
    float intensity = 0.0f;
    bool active = false;
    int32_t start = 0;
    int32_t duration = 0;
    if (archive == nullptr || archive->ReadFloat(&intensity) != 4 || archive->ReadBool(&active) != 1 ||
        archive->ReadInt(&start) != 4 || archive->ReadInt(&duration) != 4)
        return false;
    mIntensity = Clamp(intensity, 0.0f, 1.0f);
    mFlashActive = active;
    mFlashStart = static_cast<uint32_t>(start);
    mFlashDuration = duration;
    mTriggered = false;
    return true;
}

void WeatherFlash::SetIntensity(float intensity)
{
    mIntensity = Clamp(intensity, 0.0f, 1.0f);
    const bool enabled = mIntensity > 0.01f;
    // a triggered flash runs its time; Update follows the intensity after
    if (!enabled && mTriggered && mFlashActive)
        return;
    SetEnabled(enabled);
}

void WeatherFlash::SetEnabled(bool enabled)
{
    if (enabled == mEnabled)
        return;
    mEnabled = enabled;
    if (!enabled)
    {
        mFlashActive = false;
        mTriggered = false;
        SetFlashValue(0.0f);
    }
}

void WeatherFlash::TriggerFlash(int32_t durationMs)
{
    // Switched on directly, whatever the intensity. mTriggered then keeps SetIntensity and Update
    // from switching the controller off until the flash has run out; a flash already running is
    // replaced.
    mEnabled = true;
    mFlashActive = true;
    mTriggered = true;
    mFlashStart = Now();
    mFlashDuration = durationMs;
}

void WeatherFlash::Update()
{
    // the controller follows the intensity, except while a triggered flash
    // runs
    const bool wanted = mIntensity >= 0.01f;
    if (wanted != mEnabled && !(mTriggered && mFlashActive))
        SetEnabled(wanted);
    if (!mEnabled)
        return;

    const uint32_t now = Now();
    if (mFlashActive)
    {
        // a flash ends when its time has passed or its start lies ahead
        const int32_t elapsed = static_cast<int32_t>(now - mFlashStart);
        // Unsigned subtraction survives the tick counter's wrap: start 0xFFFFFFF0 and now 0x10
        // give 32 ms. A start later than now, as a loaded record can hold, comes out negative.
        if (elapsed < 0 || elapsed >= mFlashDuration)
        {
            mFlashActive = false;
            // Random flashes set no duration of their own, so a triggered length must not stay
            // behind.
            mFlashDuration = kDefaultDuration;
            const bool triggered = mTriggered;
            mTriggered = false;
            if (triggered && !wanted)
            {
                SetEnabled(false);
                return;
            }
        }
    }
    else if (mIntensity > 0.01f && !Paused())
    {
        // about intensity / 100 flashes a frame
        const int r = BLRand();
        // Draws run from 0 to 32767, so intensity 1 compares with 327.67 and about one frame in a
        // hundred starts a flash. The chance is per frame, so a higher frame rate gives more
        // flashes per second.
        if (mIntensity * 32767.0f / 100.0f > static_cast<float>(r))
        {
            mFlashActive = true;
            mFlashStart = now;
            if (QOR::Game::GetInstance() != nullptr)
            {
                BLString url;
                // Picks Thunder01 or Thunder02.
                url.Format(kThunderFormat, BLRand() % 2 + 1);
                EGameSound* sound = EGameSound::GetInstance();
                const int32_t handle =
                    sound != nullptr ? sound->PlaySample2DLocal(BLWString(url.GetText()), false) : 0;
                if (handle != 0)
                {
                    if (AHelper* helper = AHelper::GetInstance())
                        helper->SetSampleVolume(handle, kThunderVolume);
                }
            }
        }
    }
    // Comes after the state change, so a flash started in this frame is shown at once.
    ApplyFlash();
}

void WeatherFlash::ApplyFlash()
{
    // A duration of 0 or less is shown as dark, which also keeps the division below from dividing
    // by zero.
    if (!mFlashActive || mFlashDuration <= 0)
    {
        SetFlashValue(0.0f);
        return;
    }
    const float elapsed = static_cast<float>(static_cast<int32_t>(Now() - mFlashStart));
    const float x = Clamp(elapsed / static_cast<float>(mFlashDuration), 0.0f, 1.0f);
    // Starts at 10 and falls evenly: 30 ms into a 150 ms flash x is 0.2 and the value 8.
    SetFlashValue((1.0f - x) * 10.0f);
}
