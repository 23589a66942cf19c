#include "audio/AHelper.h"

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
        mBaseVolumes[handle] = !(volume >= 0.0f) ? 0.0f : (volume > 1.0f ? 1.0f : volume);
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
