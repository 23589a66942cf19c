#pragma once
// The scene's weather: the precipitation layers (EWeatherLayers.h), thunder
// and the storm layer. So far the flash and storm keep the steps the world
// tick hands them.

#include "game/map/EWeatherLayers.h"

#include "platform/kit/KitMath.h"

#include <cmath>
#include <cstdint>

class WeatherLayer
{
public:
    virtual ~WeatherLayer() = default;
    // One world tick's step of dt seconds.
    void Update(float dt)
    {
        mUpdates += 1;
        mLastStep = dt;
    }
    int32_t GetUpdateCount() const { return mUpdates; }
    float GetLastStep() const { return mLastStep; }

private:
    int32_t mUpdates = 0;
    float mLastStep = 0.0f;
};

class WeatherFlash : public WeatherLayer
{
};
class WeatherStorm : public WeatherLayer
{
public:
    // ---- Stand-ins for [8c-weather]
    void SetIntensity(float intensity) { mIntensity = intensity; }
    float GetIntensity() const { return mIntensity; }

private:
    float mIntensity = 0.0f;
    // ---- end of stand-ins for [8c-weather]
};

// ---- Stand-ins for [8c-weather]
class EWind
{
public:
    void SetStrength(float strength) { mStrength = strength; }
    float GetStrength() const { return mStrength; }
    // Degrees.
    void SetDirection(float degrees) { mDirection = degrees; }
    float GetDirection() const { return mDirection; }
    kit::Vector GetVector() const
    {
        const float a = mDirection * 3.1415927f / 180.0f;
        return kit::Vector(mStrength * std::cos(a), mStrength * std::sin(a), 0.0f, 1.0f);
    }

private:
    float mStrength = 0.04f;
    float mDirection = 0.0f;
};
// ---- end of stand-ins for [8c-weather]

// The layers the scene owns, updated in this order.
struct SceneWeather
{
    WeatherRain rain;
    WeatherHail hail;
    WeatherMeteor meteor;
    WeatherSnow snow;
    WeatherFlash flash;
    WeatherStorm storm;
    // ---- Stand-ins for [8c-weather]
    EWind wind;
    // ---- end of stand-ins for [8c-weather]
};
