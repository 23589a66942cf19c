#include "game/map/EWeatherLayers.h"

#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitShader.h"

// Least bodies: the layers' particles, splashes and sounds come next.

WeatherDropLayer::WeatherDropLayer(int32_t, const char*, const char*, int32_t splashCount,
                                   const char* splashName)
    : mSplashCount(splashCount), mSplashName(splashName)
{
}

WeatherDropLayer::~WeatherDropLayer() = default;

void WeatherDropLayer::SetIntensity(float intensity)
{
    mIntensity = intensity < 0.0f ? 0.0f : (intensity > 1.0f ? 1.0f : intensity);
    SetActive(mIntensity > 0.01f);
}

void WeatherDropLayer::SetActive(bool active)
{
    mActive = active;
}

void WeatherDropLayer::Update(float dt)
{
    SetActive(mIntensity >= 0.01f);
    if (mActive)
        UpdateParticles(dt);
}

WeatherRain::WeatherRain() : WeatherDropLayer(3000, "", "weather_rain", 100, "rainslpash_2emit") {}
WeatherRain::~WeatherRain() = default;
void WeatherRain::Update(float dt)
{
    WeatherDropLayer::Update(dt);
}
void WeatherRain::UpdateParticles(float) {}
void WeatherRain::UpdateSounds(float) {}

WeatherHail::WeatherHail() : WeatherDropLayer(1200, "", "weather_rain", 200, "hailsplash_2emit") {}
WeatherHail::~WeatherHail() = default;
void WeatherHail::UpdateParticles(float) {}

WeatherMeteor::WeatherMeteor() : WeatherDropLayer(60, "", "weather_meteor", 200, "hailsplash_2emit") {}
WeatherMeteor::~WeatherMeteor() = default;
void WeatherMeteor::UpdateParticles(float) {}

WeatherSnow::WeatherSnow() = default;
WeatherSnow::~WeatherSnow() = default;

void WeatherSnow::SetIntensity(float intensity)
{
    mIntensity = intensity < 0.0f ? 0.0f : (intensity > 1.0f ? 1.0f : intensity);
    SetVisible(mIntensity > 0.01f);
}

void WeatherSnow::SetVisible(bool visible)
{
    mVisible = visible;
}

void WeatherSnow::SetMove(float move)
{
    mMove = move < 0.0f ? 0.0f : (move > 1.0f ? 1.0f : move);
}

void WeatherSnow::Update(float dt)
{
    SetVisible(mIntensity >= 0.01f);
    if (mVisible)
        UpdateParticles(dt);
}

void WeatherSnow::UpdateParticles(float) {}
