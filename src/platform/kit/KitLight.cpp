/*
 * Keeps light sources positioned and coloured from frame to frame. Create enters each light in one
 * shared list and the destructor takes it out, so the list holds exactly the lights still owned
 * somewhere. The per-frame pass walks that list and has each light follow its entity, then step
 * its colour curve.
 */
#include "platform/kit/KitLight.h"

#include "platform/kit/KitEntity.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitImageDecode.h"

#include <algorithm>
#include <cmath>

namespace kit
{

namespace
{

std::vector<LightSource*>& LiveLights()
{
    // Raw pointers that own nothing: the shared_ptr from Create alone keeps a light alive.
    static std::vector<LightSource*> lights;
    return lights;
}

} // namespace

std::shared_ptr<LightSource> LightSource::Create(LightType type, const Vector& position, float radius,
                                                 float intensity)
{
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<LightSource> light(new LightSource());
    light->mType = type;
    light->mPosition = position;
    light->mRadius = radius;
    light->mIntensity = intensity;
    LiveLights().push_back(light.get());
    return light;
}

LightSource::~LightSource()
{
    auto& live = LiveLights();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void LightSource::AttachToEntity(Entity* entity, const Vector& offset)
{
    mAttached = entity;
    mOffset = offset;
}

void LightSource::StartColorAnimation(uint8_t red, uint8_t green, uint8_t blue,
                                      const std::string& curveTexture, float duration, float phase)
{
    mBaseColor[0] = red;
    mBaseColor[1] = green;
    mBaseColor[2] = blue;
    mColorCurveTexture = curveTexture;
    // Emptied before the picture is read, so a failed read leaves no old curve running.
    mColorCurve.clear();
    mColorDuration = duration > 0.0f ? duration : 1.0f;
    mColorTime = std::isfinite(phase) ? (phase - std::floor(phase)) * mColorDuration : 0.0f;
    mColor = static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) |
             (static_cast<uint32_t>(blue) << 16) | (mColor & 0xFF000000u);
    std::vector<uint8_t> bytes;
    DecodedImage image;
    if (!ReadWholeFile(curveTexture, bytes) || !DecodeImage(curveTexture, bytes, image) || image.width < 1)
        return;
    mColorCurve.reserve(static_cast<size_t>(image.width));
    for (int32_t x = 0; x < image.width; ++x)
        mColorCurve.push_back(image.rgba[static_cast<size_t>(x) * 4]);
    // Shows the curve's starting level at once instead of the bare base colour until the next
    // frame.
    Handle(0.0f);
}

void LightSource::Handle(float timeDelta)
{
    // an entity freed since the attach is no longer live: the light stays put
    if (mAttached != nullptr && GetGame().IsLive(mAttached))
        mPosition = mAttached->ToWorld(mOffset);
    if (!IsColorAnimationRunning())
        return;
    mColorTime = std::fmod(mColorTime + std::max(timeDelta, 0.0f), mColorDuration);
    // Four samples over 2 seconds: time 1.5 gives index 3. The clamp catches a product that rounds
    // up to the size.
    const size_t at =
        std::min(static_cast<size_t>(mColorTime / mColorDuration * static_cast<float>(mColorCurve.size())),
                 mColorCurve.size() - 1);
    const uint32_t level = mColorCurve[at];
    uint32_t color = mColor & 0xFF000000u;
    // Integer scaling per channel, alpha kept: base 200 at level 128 gives 100.
    for (int32_t c = 0; c < 3; ++c)
        color |= (static_cast<uint32_t>(mBaseColor[c]) * level / 255u) << (8 * c);
    mColor = color;
}

void HandleAllLightSources(float timeDelta)
{
    // Walks the list itself, so nothing called from Handle may create or destroy a light.
    for (LightSource* light : LiveLights())
        light->Handle(timeDelta);
}

void GetLightSources(std::vector<LightSource*>& out)
{
    // A copy of the list; its pointers last only as long as the lights do.
    out = LiveLights();
}

} // namespace kit
