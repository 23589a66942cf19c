// The scene's weather: the nine objects it owns, and the values the map's
// scene chunk and the save game's body store of them.

#include "game/map/EWeather.h"
#include "game/scene/EScene.h"
#include "game/scene/SceneAppHooks.h"
#include "platform/kit/KitProfiling.h"

// The methods that read or set weather use these pointers without a null check, so this must run
// before them. A second call destroys the earlier objects and loses the values set so far.
void EScene::CreateWeather()
{
    mRain = std::make_unique<WeatherRain>();
    mHail = std::make_unique<WeatherHail>();
    mMeteor = std::make_unique<WeatherMeteor>();
    mSnow = std::make_unique<WeatherSnow>();
    mFog = std::make_unique<EDepthFog>();
    mStorm = std::make_unique<WeatherStorm>();
    mFlash = std::make_unique<WeatherFlash>();
    mWind = std::make_unique<EWind>();
    // A function-local static is initialised once, so the profiling element is added on the first
    // call only, however many scenes create their weather.
    static const int32_t counter = kit::GetProfiling().AddElement("Weather effects");
    (void)counter;
}

void EScene::CreateWeatherRenderer()
{
    const SceneAppHooks& hooks = GetSceneAppHooks();
    // The hook is optional: when none is set, the component is built with a null context.
    kit::RenderContext* node = hooks.rendererNodeContext ? hooks.rendererNodeContext() : nullptr;
    mWeatherRenderer = std::make_unique<WeatherRenderComponent>(this, node);
}

void EScene::SetFogIntensity(float intensity)
{
    // a value that is not a number keeps the old one
    if (intensity != intensity)
        return;
    mFog->SetIntensity(intensity);
}

float EScene::GetFogIntensity() const
{
    return mFog->GetIntensity();
}

// Takes no meteor intensity and leaves fogDensity at its default in MapWeatherValues. That default
// matters when the result goes to ApplyMapWeather, which picks its fog branch by it.
MapWeatherValues EScene::GetMapWeather() const
{
    MapWeatherValues values;
    values.rain = mRain->GetIntensity();
    values.hail = mHail->GetIntensity();
    values.fogMode = mFog->GetMode();
    values.fogStart = mFog->GetStart();
    values.fogRange = mFog->GetFade();
    values.storm = mStorm->GetIntensity();
    values.stormSpeed = mStorm->GetSecondLayerSpeed();
    values.snow = mSnow->GetIntensity();
    values.windStrength = mWind->GetStrength();
    values.windDirection = mWind->GetDirection();
    for (uint32_t k = 0; k < 3; ++k)
        values.fogColor[k] = mFog->GetColorComponent(k);
    values.flash = mFlash->GetIntensity();
    return values;
}

void EScene::ApplyMapWeather(const MapWeatherValues& values)
{
    mRain->SetIntensity(values.rain);
    mHail->SetIntensity(values.hail);
    // The sign chooses the form of the fog: 0.0 or 0.5 sets the single intensity and leaves mode,
    // start and fade alone, while -1.0 skips the intensity and applies those three.
    if (values.fogDensity >= 0.0f)
    {
        // a file with one fog intensity
        mFog->SetIntensity(values.fogDensity);
    }
    else
    {
        mFog->SetMode(values.fogMode);
        mFog->SetStart(values.fogStart);
        mFog->SetFade(values.fogRange);
    }
    mStorm->SetIntensity(values.storm);
    mStorm->SetSecondLayerSpeed(values.stormSpeed);
    mSnow->SetIntensity(values.snow);
    mWind->SetStrength(values.windStrength);
    mWind->SetDirection(values.windDirection);
    // The colour goes with both forms of the fog, so it is set outside the branch.
    for (int32_t k = 0; k < 3; ++k)
        mFog->SetColorComponent(k, values.fogColor[k]);
    mFlash->SetIntensity(values.flash);
}

BodyWeatherValues EScene::GetBodyWeather() const
{
    BodyWeatherValues values;
    values.rain = mRain->GetIntensity();
    values.hail = mHail->GetIntensity();
    values.meteor = mMeteor->GetIntensity();
    values.snow = mSnow->GetIntensity();
    // Only zero or nonzero survives: a mode of 2 would be kept as true, and ApplyBodyWeather would
    // set it as 1.
    values.fogMode = mFog->GetMode() != 0;
    values.fogStart = mFog->GetStart();
    values.fogRange = mFog->GetFade();
    for (uint32_t k = 0; k < 3; ++k)
        values.fogColor[k] = mFog->GetColorComponent(k);
    values.windStrength = mWind->GetStrength();
    values.windDirection = mWind->GetDirection();
    return values;
}

// Storm and flash are not among the values applied here, so both keep what they had before the
// call. With the meteor intensity it is the reverse: ApplyMapWeather leaves that one alone.
void EScene::ApplyBodyWeather(const BodyWeatherValues& values)
{
    mRain->SetIntensity(values.rain);
    mHail->SetIntensity(values.hail);
    mMeteor->SetIntensity(values.meteor);
    mSnow->SetIntensity(values.snow);
    mFog->SetMode(values.fogMode ? 1 : 0);
    mFog->SetStart(values.fogStart);
    mFog->SetFade(values.fogRange);
    for (int32_t k = 0; k < 3; ++k)
        mFog->SetColorComponent(k, values.fogColor[k]);
    mWind->SetStrength(values.windStrength);
    mWind->SetDirection(values.windDirection);
}
