// The scene's clock, render settings, boundaries, radar bounds and water
// current.

#include "game/map/ESunLight.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/scene/SceneAppHooks.h"
#include "game/scene/SceneTerrain.h"

#include <cmath>

namespace
{

// Runs the scene's clock against a target time and passes render, radar, boundary and current
// values to their users. Calls that change the clock end in ApplyTimeOfDay, which hands it to the
// sun and, in editor mode, to the editor. While the clock is ahead of the target it is held, and
// AdvanceClock moves the target instead. The tone and bloom setters store their value first and
// reach the application hooks only in editor mode.
constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kHalfDay = 43200;

// Adds seconds (0 or more) with carries, hours modulo 24.
void AddSeconds(SceneTime& time, int32_t seconds)
{
    // Summed in 64 bits so that a large step cannot overflow. 23:59:50 plus 20 gives 70 seconds,
    // so 10 stay and one minute carries, and the hour wraps from 24 to 0.
    int64_t total = static_cast<int64_t>(time.seconds) + seconds;
    int64_t minutes = time.minutes + total / 60;
    time.seconds = static_cast<int32_t>(total % 60);
    const int64_t hours = time.hours + minutes / 60;
    time.minutes = static_cast<int32_t>(minutes % 60);
    time.hours = static_cast<int32_t>(hours % 24);
}

} // namespace

int32_t TimeDifference(const SceneTime& a, const SceneTime& b)
{
    // Signed seconds from b to a by the shorter way round midnight, within half a day either way.
    // For 23:59:50 against 00:00:10 the raw 86380 becomes -20: a is 20 seconds behind.
    int32_t d = ((a.hours - b.hours) * 60 + a.minutes - b.minutes) * 60 + a.seconds - b.seconds;
    if (d < -kHalfDay)
        d += kSecondsPerDay;
    else if (d > kHalfDay)
        d -= kSecondsPerDay;
    return d;
}

void ComputeRadarBounds(int32_t nx, int32_t ny, float out[4])
{
    const int32_t a = nx * 1024;
    const int32_t b = ny * 1024;
    // An odd sector count shifts the rectangle by half a sector, towards plus in x and minus in y.
    // The result is high x, high y, low x, low y: 4 sectors in x give 4096 and -4096, 3 give 4096
    // and -2048.
    const int32_t x0 = ((nx % 2) != 0 ? 512 : 0) - nx * 512;
    const int32_t y0 = -((ny % 2) != 0 ? 512 : 0) - ny * 512;
    out[0] = static_cast<float>(2 * (x0 + a));
    out[1] = static_cast<float>(2 * (y0 + b));
    out[2] = static_cast<float>(2 * x0);
    out[3] = static_cast<float>(2 * y0);
}

void EScene::SetTimeOfDay(int32_t hours, int32_t minutes, int32_t seconds)
{
    mTimeOfDay = SceneTime{hours, minutes, seconds};
    mSecondFraction = 0.0f;
    mTimeTransition = false;
    ApplyTimeOfDay();
}

bool EScene::SetHour(int32_t hours)
{
    if (hours < 0 || hours > 23)
        return false;
    // Minutes and seconds are kept; a held clock is released, as in SetTimeOfDay.
    mTimeOfDay.hours = hours;
    mSecondFraction = 0.0f;
    mTimeTransition = false;
    ApplyTimeOfDay();
    return true;
}

void EScene::SetTargetTimeOfDay(int32_t hours, int32_t minutes, int32_t seconds)
{
    mTargetTime = SceneTime{hours, minutes, seconds};
    mTimeTransition = false;
    if (TimeDifference(mTimeOfDay, mTargetTime) > 0)
    {
        // ahead of the server: wait until it has caught up
        mTimeTransition = true;
        return;
    }
    mTimeOfDay = mTargetTime;
    mSecondFraction = 0.0f;
    ApplyTimeOfDay();
}

void EScene::AdvanceClock(float dt)
{
    const float f = mSecondFraction + static_cast<float>(mTimeSpeed) * dt;
    const double whole = std::floor(static_cast<double>(f));
    // Less than a whole second has passed, so only the fraction is kept. A step that is not finite
    // leaves even the fraction alone, or it would spoil all later sums.
    if (whole == 0.0 || !std::isfinite(whole))
    {
        if (std::isfinite(f))
            mSecondFraction = f;
        return;
    }
    mSecondFraction = f - static_cast<float>(whole);
    int32_t w = static_cast<int32_t>(std::fmod(whole, static_cast<double>(kSecondsPerDay)));
    // AddSeconds needs 0 or more, so a step back becomes the rest of a day: a sum of -0.25 floors
    // to -1, leaves the fraction 0.75 and adds 86399 seconds, one second back on the clock.
    if (w < 0)
        w += kSecondsPerDay;
    if (mTimeTransition)
    {
        const int32_t d = TimeDifference(mTimeOfDay, mTargetTime);
        // With the clock 6 seconds ahead, a step of 2 moves only the target and leaves a lead of
        // 4. A step of 8 uses up the 6 and moves the clock by 2, exactly where the target would
        // have arrived.
        if (d > w)
        {
            AddSeconds(mTargetTime, w);
            w = 0;
        }
        else
        {
            mTimeTransition = false;
            w -= d;
        }
    }
    AddSeconds(mTimeOfDay, w);
    ApplyTimeOfDay();
}

void EScene::ApplyTimeOfDay()
{
    if (mSun)
        mSun->SetTimeOfDay(mTimeOfDay.hours, mTimeOfDay.minutes, mTimeOfDay.seconds);
    const EditorHooks& editor = GetEditorHooks();
    if (IsEditorMode() && editor.onTimeOfDay)
        editor.onTimeOfDay(mTimeOfDay.hours, mTimeOfDay.minutes, mTimeOfDay.seconds);
}

void EScene::ApplyToneMapping() const
{
    const SceneAppHooks& hooks = GetSceneAppHooks();
    if (hooks.setToneMapping)
        hooks.setToneMapping(mToneSaturation, mToneContrast, mToneBrightness);
}

void EScene::ApplyBloom() const
{
    const SceneAppHooks& hooks = GetSceneAppHooks();
    if (hooks.setBloom)
        hooks.setBloom(mBloomActive, mGlowBias, mGlowExponent, mGlowScale, mGlowBlurOffset);
}

// The terrain's techniques carry the specular values.
void EScene::SetTerrainSpecularExponent(float value)
{
    // Stored before the refresh, and refreshed outside editor mode too, unlike the setters below.
    mTerrainSpecularExponent = value;
    RefreshSceneTerrainTechniques();
}

void EScene::SetTerrainSpecularMultiplier(float value)
{
    mTerrainSpecularMultiplier = value;
    RefreshSceneTerrainTechniques();
}

// The apply method sends its whole group of values, so the member must be set before it is called.
#define VX_SCENE_SETTER(Name, Type, member, apply)                                                           \
    void EScene::Name(Type value)                                                                            \
    {                                                                                                        \
        member = value;                                                                                      \
        if (IsEditorMode())                                                                                  \
            apply();                                                                                         \
    }

VX_SCENE_SETTER(SetToneBrightness, float, mToneBrightness, ApplyToneMapping)
VX_SCENE_SETTER(SetToneContrast, float, mToneContrast, ApplyToneMapping)
VX_SCENE_SETTER(SetToneSaturation, float, mToneSaturation, ApplyToneMapping)
VX_SCENE_SETTER(SetBloomActive, bool, mBloomActive, ApplyBloom)
VX_SCENE_SETTER(SetGlowBias, float, mGlowBias, ApplyBloom)
VX_SCENE_SETTER(SetGlowExponent, float, mGlowExponent, ApplyBloom)
VX_SCENE_SETTER(SetGlowScale, float, mGlowScale, ApplyBloom)
VX_SCENE_SETTER(SetGlowBlurOffset, float, mGlowBlurOffset, ApplyBloom)
#undef VX_SCENE_SETTER

void EScene::SetSunIntensity(float value)
{
    mSunIntensity = value;
    const SceneAppHooks& hooks = GetSceneAppHooks();
    if (IsEditorMode() && hooks.setSunIntensity)
        hooks.setSunIntensity(value);
}

void EScene::UpdateRadarBounds(int32_t sectorsX, int32_t sectorsY) const
{
    float bounds[4];
    ComputeRadarBounds(sectorsX, sectorsY, bounds);
    const SceneAppHooks& hooks = GetSceneAppHooks();
    if (hooks.setRadarWorldBounds)
        hooks.setRadarWorldBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
}

const EPolygon& EScene::GetEffectiveBounds() const
{
    // Fewer than three points enclose no area, so the outer boundary counts until the inner one is
    // a real polygon.
    return mMapInnerBoundary.GetPointCount() >= 3 ? mMapInnerBoundary : mMapBoundary;
}

bool EScene::IsInsideBounds(float x, float y) const
{
    if (!mBoundsEnabled)
        return true;
    const EPolygon& bounds = GetEffectiveBounds();
    // A boundary without points limits nothing, so every position counts as inside.
    return bounds.GetPointCount() == 0 || bounds.IsPointInside(x, y);
}

void EScene::SetCurrent(const kit::Vector& direction, float factorAlong, float factorAgainst)
{
    mCurrentDirection = direction;
    mFactorAlong = factorAlong;
    mFactorAgainst = factorAgainst;
}

float EScene::GetCurrentFactor(const kit::Vector& direction) const
{
    if (mFactorAlong == 1.0f && mFactorAgainst == 1.0f)
        return 1.0f;
    const float a = std::fabs(kit::AngleBetweenVectors(mCurrentDirection, direction.Normalized()));
    constexpr float kNinetieth = 0.011111f;
    // Linear between three fixed points: the along factor at 0 degrees, about 1 at 90 and the
    // against factor at 180. With 1.5 along, 45 degrees give about 1.25; with 0.5 against, 135
    // degrees give about 0.75.
    if (a <= 90.0f)
        return mFactorAlong + a * (1.0f - mFactorAlong) * kNinetieth;
    return 2.0f - a * (1.0f - mFactorAgainst) * kNinetieth - mFactorAgainst;
}
