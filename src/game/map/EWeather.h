#pragma once
// The scene's weather: the precipitation layers (EWeatherLayers.h), thunder
// and the storm layer. So far the flash and storm keep the steps the world
// tick hands them.

#include "game/map/EWeatherLayers.h"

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
};

// The layers the scene owns, updated in this order.
struct SceneWeather
{
    WeatherRain rain;
    WeatherHail hail;
    WeatherMeteor meteor;
    WeatherSnow snow;
    WeatherFlash flash;
    WeatherStorm storm;
};
