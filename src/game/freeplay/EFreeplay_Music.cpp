// The freeplay's mood: the music level that rises with each new incident and
// takes effect with the next piece, the campaign mission's looping ambience
// and the fake earthquakes of the map that has them.

#include "audio/AHelper.h"
#include "audio/ASample.h"
#include "audio/EMusicManager.h"
#include "game/controller/GameQueries.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EWeatherStateMachine.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLRandom.h"
#include "render/CoreTime.h"

#include <algorithm>

namespace
{

// The seconds of the piece that plays; 0 without music.
float RemainingMusicTime()
{
    const EMusicManager* music = EMusicManager::GetInstance();
    return music != nullptr ? music->GetRemainingTime() : 0.0f;
}

// The ambience's share of the volume: the 2-D sounds' volume.
float AmbienceVolumeSetting()
{
    const AHelper* helper = AHelper::GetInstance();
    return helper != nullptr ? helper->GetCategoryVolume(AHelper::kCategory2D) : 0.0f;
}

constexpr float kQuakeDuration = 3.0f;
constexpr float kFirstQuake = 120.0f;
constexpr int32_t kLoadedAmbienceDamping = 5000;

} // namespace

// ---- Music ----

void EFreeplay::ChooseMusicLevel()
{
    // The remainder runs from 0 to 7, so the level lies between 0.1 and 0.8; a remainder of 3
    // gives 0.4. It is never 0, which FadeMusicLevel reads as "nothing waiting".
    mMusicLevel = 0.1f + 0.1f * static_cast<float>(BLRand() % 8);
    mMusicTime = GetCoreTime();
    // without music the level is taken at once
    if (k7_musiclevel.GetFloat() == 0.0f)
        EMusicManager::SetMusicLevel(mMusicLevel);
}

void EFreeplay::FadeMusicLevel()
{
    // Holds the chosen level back until the piece is nearly over: with 40 seconds left nothing
    // happens, with 0.2 the level is set. Without a music manager the remaining time is 0, so the
    // next call sets it.
    if (mMusicLevel == 0.0f || RemainingMusicTime() > 0.3f)
        return;
    EMusicManager::SetMusicLevel(mMusicLevel);
    mMusicLevel = 0.0f;
    mMusicTime = GetCoreTime();
}

// ---- Ambience ----

ASample* EFreeplay::GetAmbienceSample(int32_t index) const
{
    // Covers a bad index as well as an empty slot, so callers need only test the result for null.
    if (index < 0 || index >= kAmbienceCount || mAmbience[index] == nullptr)
        return nullptr;
    return mAmbience[index]->mSample;
}

void EFreeplay::StopAmbience()
{
    for (int32_t i = 0; i < kAmbienceCount; ++i)
    {
        if (mAmbience[i] != nullptr)
        {
            if (mAmbience[i]->mSample != nullptr)
                mAmbience[i]->mSample->Stop();
            mAmbience[i]->Release();
            mAmbience[i].reset();
        }
        // Forgetting the names along with the samples lets UpdateAmbience see a difference and
        // start the sounds again.
        mAmbienceNames[i] = BLWString();
        mAmbiencePaused[i] = false;
    }
}

void EFreeplay::StartAmbience(int32_t index, const BLWString& name)
{
    // Expects an empty slot, so StopAmbience has to run first: the assignment at the end would
    // replace an older sound without its Stop and Release.
    mAmbienceNames[index] = name;
    if (name.IsEmpty())
        return;
    auto sound = std::make_unique<AHelper::Soundsample>();
    // a file that does not load stays silent; its name is kept, so it is not
    // tried again every tick
    if (!sound->Load(name, ASC_VOLUME) || sound->mSample == nullptr)
        return;
    sound->mSample->Play(true);
    mAmbience[index] = std::move(sound);
}

void EFreeplay::SetAmbienceVolumes()
{
    const float setting = AmbienceVolumeSetting();
    const float volumes[kAmbienceCount] = {mMission.mSoundVolume, mMission.mSound2Volume};
    for (int32_t i = 0; i < kAmbienceCount; ++i)
    {
        if (ASample* sample = GetAmbienceSample(i))
        {
            // Volumes are in hundredths of a decibel, so the damping is a plain subtraction. With
            // a damping of 5000, -600 becomes -5600, and -7000 would become -12000 but is held at
            // -10000.
            const int32_t millibel = AHelper::VolumeToMillibel(setting * volumes[i]) - mAmbienceDamping;
            sample->SetVolume(std::max(millibel, -10000));
        }
    }
}

void EFreeplay::UpdateAmbience()
{
    const BLWString* wanted[kAmbienceCount] = {&mMission.mSound, &mMission.mSound2};
    // One changed name restarts both sounds, since StopAmbience clears both slots.
    if (!(*wanted[0] == mAmbienceNames[0]) || !(*wanted[1] == mAmbienceNames[1]))
    {
        const BLWString first = *wanted[0];
        const BLWString second = *wanted[1];
        StopAmbience();
        StartAmbience(0, first);
        StartAmbience(1, second);
    }
    // Ends the damping that RestoreAmbience sets, so restored sounds stay quiet only until this
    // runs.
    mAmbienceDamping = 0;
    SetAmbienceVolumes();
    ApplyMissionWeather();
}

void EFreeplay::RestoreAmbience(const BLWString& first, const BLWString& second)
{
    // Empties mAmbienceNames, so the two arguments must not refer to its entries, or both sounds
    // would start with empty names.
    StopAmbience();
    StartAmbience(0, first);
    StartAmbience(1, second);
    mAmbienceDamping = kLoadedAmbienceDamping;
    SetAmbienceVolumes();
}

void EFreeplay::PauseAmbience(bool paused)
{
    if (EWeatherStateMachine* weather = EWeatherStateMachine::GetInstance())
    {
        if (paused)
            weather->PauseSounds();
        else
            weather->ResumeSounds();
    }
    for (int32_t i = 0; i < kAmbienceCount; ++i)
    {
        ASample* sample = GetAmbienceSample(i);
        if (sample == nullptr)
            continue;
        // A sample is continued only if this method paused it before; resuming twice does nothing
        // the second time.
        if (paused)
            sample->Pause();
        else if (mAmbiencePaused[i])
            sample->Continue();
        mAmbiencePaused[i] = paused;
    }
}

// ---- The fake earthquake ----

void EFreeplay::UpdateFakeQuake()
{
    if (!mQuakeMap)
        return;
    // Above 0 the timer is the wait for the next quake, and from 0 down to -3 the quake itself.
    mQuakeTimer -= TickSeconds();
    if (mQuakeTimer <= 0.0f)
    {
        // from 15 down to 0 over the quake's three seconds
        const float strength = 5.0f * (mQuakeTimer + kQuakeDuration);
        kit::Vector shake(0.0f, 0.0f, 0.0f);
        // Maps a random number from 0 to 32767 onto -1 to 1 and scales it. At a timer of -1 the
        // strength is 10, so each axis shakes between -10 and 10.
        shake.x = (static_cast<float>(BLRand()) * 2.0f / 32767.0f - 1.0f) * strength;
        shake.y = (static_cast<float>(BLRand()) * 2.0f / 32767.0f - 1.0f) * strength;
        shake.z = (static_cast<float>(BLRand()) * 2.0f / 32767.0f - 1.0f) * strength;
        if (EScene* scene = EScene::GetInstance())
            scene->ShakeCamera(shake);
        // The shaking repeats every tick, but the sound must start once per quake; the flag is
        // cleared when the next wait is set.
        if (!mQuakeSoundPlayed)
        {
            if (EGameSound* sound = EGameSound::GetInstance())
                sound->PlaySample2D(BLWString(u"mod:Audio/FX/misc/earthquake_fake.wav"), false);
            mQuakeSoundPlayed = true;
        }
    }
    if (mQuakeTimer <= -kQuakeDuration)
    {
        BLRandom random;
        random.SeedFromTime();
        // The wait is 240 seconds plus a random share of another 240: a random value of 0.5 gives
        // 360.
        mQuakeTimer = 2.0f * kFirstQuake + random.NextFloat() * 2.0f * kFirstQuake;
        mQuakeSoundPlayed = false;
    }
}
