#include "audio/AHelper.h"

#include "audio/AudioSettings.h"

namespace
{

BLSingletonExitHolder<AHelper> g_helperHolder;

float Clamp01(float volume)
{
    return !(volume >= 0.0f) ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

} // namespace

AHelper::AHelper()
{
    mCategoryVolume[kCategory2D] = a_2dvolume.GetFloat();
    mCategoryVolume[kCategory3D] = a_3dvolume.GetFloat();
    mCategoryVolume[kCategoryVoice] = a_voicevolume.GetFloat();
    mCategoryVolume[kCategoryMusic] = a_musicvolume.GetFloat();
    mCategoryVolume[kCategoryVideo] = a_videovolume.GetFloat();
}

bool AHelper::Init()
{
    mChannels.clear();
    mBaseVolumes.clear();
    mAppliedVolumes.clear();
    mChannelCount = kChannelCount;
    mNextHandle = 0;
    return true;
}

void AHelper::Shutdown()
{
    mChannels.clear();
    mBaseVolumes.clear();
    mAppliedVolumes.clear();
    mChannelCount = 0;
}

void AHelper::SetCategoryWritten(int32_t category, float volume, bool write)
{
    mCategoryVolume[category] = volume;
    if (!write)
        return;
    ConsoleVar* vars[] = {&a_2dvolume, &a_3dvolume, &a_voicevolume};
    // the variable's callback comes back here without the write
    vars[category]->SetFloat(volume);
}

void AHelper::Set2DVolume(float volume, bool write)
{
    SetCategoryWritten(kCategory2D, volume, write);
}

void AHelper::Set3DVolume(float volume, bool write)
{
    SetCategoryWritten(kCategory3D, volume, write);
}

void AHelper::SetVoiceVolume(float volume, bool write)
{
    SetCategoryWritten(kCategoryVoice, volume, write);
}

void AHelper::SetCategoryVolume(int32_t category, float volume)
{
    if (category >= 0 && category < kCategoryCount)
        mCategoryVolume[category] = volume;
}

float AHelper::GetCategoryVolume(int32_t category) const
{
    return category >= 0 && category < kCategoryCount ? mCategoryVolume[category] : 0.0f;
}

void AHelper::StartSample(int32_t handle, const kit::Vector& position)
{
    if (handle == 0 || mMuted)
        return;
    mChannels[handle] = position;
}

void AHelper::EndSample(int32_t handle)
{
    mChannels.erase(handle);
    mBaseVolumes.erase(handle);
    mAppliedVolumes.erase(handle);
}

void AHelper::SetSampleVolume(int32_t handle, float volume)
{
    if (handle != 0)
        mBaseVolumes[handle] = Clamp01(volume);
}

float AHelper::GetSampleVolume(int32_t handle) const
{
    const auto found = mBaseVolumes.find(handle);
    return found != mBaseVolumes.end() ? found->second : 1.0f;
}

void AHelper::UpdateSampleVolume(int32_t handle)
{
    // no volume categories exist yet: the base volume is what plays
    if (handle != 0)
        mAppliedVolumes[handle] = GetSampleVolume(handle);
}

float AHelper::GetAppliedVolume(int32_t handle) const
{
    const auto found = mAppliedVolumes.find(handle);
    return found != mAppliedVolumes.end() ? found->second : 0.0f;
}

void AHelper::SetSamplePosition(int32_t handle, const kit::Vector& position)
{
    const auto found = mChannels.find(handle);
    if (found != mChannels.end())
        found->second = position;
}

kit::Vector AHelper::GetSamplePosition(int32_t handle) const
{
    const auto found = mChannels.find(handle);
    return found != mChannels.end() ? found->second : kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

void AHelper::SetMuted(bool muted)
{
    mMuted = muted;
    if (muted)
    {
        mChannels.clear();
        mBaseVolumes.clear();
        mAppliedVolumes.clear();
    }
}
