// The freeplay clock: the start time of day, the time zones of the day with
// their frequency factors, the traffic spawn points scaled by the current
// zone, the weather's tick (the campaign mission's fixed weather) and the
// lightning factor.

#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EWeatherStateMachine.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/EWeather.h"
#include "game/map/EWeatherLayers.h"
#include "game/scene/EScene.h"

#include <vector>

const FreeplayTimeZone& EFreeplay::GetCurrentTimeZone() const
{
    static const FreeplayTimeZone neutral;
    if (mCurrentZone < 0 || mCurrentZone >= static_cast<int32_t>(mTimeZones.size()))
        return neutral;
    return mTimeZones[static_cast<size_t>(mCurrentZone)];
}

void EFreeplay::SetStartTimeOfDay()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    // the next tick sets the speed of its hour
    if (mSubMode == kMissions)
    {
        scene->SetTimeSpeed(0);
        scene->SetTimeOfDay(mMission.mStartHour, mMission.mStartMinute, 0);
    }
    else
    {
        scene->SetTimeSpeed(1);
        scene->SetTimeOfDay(mParameters.mStartHour, mParameters.mStartMinute, 0);
    }
    const SceneTime& now = scene->GetTimeOfDay();
    mCurrentZone = FindTimeZone(now.hours, now.minutes);
    mPreviousZone = -1;
    RescaleSpawnPoints();
    mPreviousZone = mCurrentZone;
    mZoneChangeTick = 0;
    // below noon: a start at noon or later pays the earnings on the first
    // tick
    mLastHour = 0;
    mLastEventFinishTime = GetGameTime();
}

void EFreeplay::UpdateTimeZone()
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    const SceneTime& now = scene->GetTimeOfDay();
    const int32_t zone = FindTimeZone(now.hours, now.minutes);
    if (zone == mCurrentZone)
        return;
    mCurrentZone = zone;
    RescaleSpawnPoints();
    mPreviousZone = mCurrentZone;
    mZoneChangeTick = mTickCount;
}

void EFreeplay::FollowReloadedTimeZones()
{
    // only a game whose clock has started has a zone to find again
    if (mCurrentZone < 0)
        return;
    const EScene* scene = EScene::GetInstance();
    const SceneTime now = scene != nullptr ? scene->GetTimeOfDay() : SceneTime{12, 0, 0};
    mCurrentZone = FindTimeZone(now.hours, now.minutes);
    mPreviousZone = -1;
    RescaleSpawnPoints();
    mPreviousZone = mCurrentZone;
}

void EFreeplay::RescaleSpawnPoints()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    const EScene::ActorMap* points = scene->GetMapOfKind(kActorSpawnPoint);
    if (points == nullptr)
        return;
    const FreeplayTimeZone& zone = GetCurrentTimeZone();
    std::vector<int32_t> ids;
    for (const EScene::ActorMap::Node* node = points->First(); node != nullptr; node = points->Next(node))
        ids.push_back(node->mKey);
    for (int32_t id : ids)
    {
        ESpawnPoint* point = scene->GetSpawnPoint(id);
        if (point == nullptr)
            continue;
        int32_t factor = -1;
        if (point->mCategory == ESpawnPoint::kCategoryVehicle)
            factor = FreeplayTimeZone::kVehicleTraffic;
        else if (point->mCategory == ESpawnPoint::kCategoryPerson)
            factor = FreeplayTimeZone::kPersonTraffic;
        if (factor < 0)
            continue;
        const float base = mSpawnBaseRates.emplace(id, point->GetRateFactor()).first->second;
        point->SetRateFactor(base * zone.mFactors[factor]);
    }
}

void EFreeplay::UpdateWeather()
{
    if (mSubMode == kMissions)
    {
        // the mission's ambience, then its fixed weather
        UpdateAmbience();
        return;
    }
    if (EWeatherStateMachine* weather = EWeatherStateMachine::GetInstance())
        weather->Update();
}

void EFreeplay::ApplyMissionWeather()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    EDepthFog& fog = scene->GetFog();
    fog.SetIntensity(mMission.mFogIntensity);
    // a colour text that does not read keeps the fog's colour
    uint8_t color[4] = {fog.GetColorComponent(0), fog.GetColorComponent(1), fog.GetColorComponent(2), 255};
    EWeatherStateMachine::ParseColor(mMission.mFogColor.GetText(), color);
    for (int32_t i = 0; i < 3; ++i)
        fog.SetColorComponent(i, color[i]);
    fog.SetMode(mMission.mFogIntensity > 0.01f ? 1 : 0);
    // each effect shows above an intensity of 0.01
    scene->GetRain().SetIntensity(mMission.mRainIntensity);
    scene->GetSnow().SetIntensity(mMission.mSnowIntensity);
    scene->GetStorm().SetIntensity(mMission.mStormIntensity);
    scene->GetWind().SetStrength(mMission.mWindIntensity);
}

float EFreeplay::GetFlashFrequencyFactor() const
{
    if (mSubMode == kMissions)
        return mMission.mFlashFrequencyFactor;
    const EWeatherStateMachine* weather = EWeatherStateMachine::GetInstance();
    return weather != nullptr ? weather->GetCurrentSettings().mFlashFrequencyFactor : 0.0f;
}
