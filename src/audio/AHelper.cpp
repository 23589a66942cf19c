#include "audio/AHelper.h"

void AHelper::StartSample(int32_t handle, const kit::Vector& position)
{
    if (handle == 0 || mMuted)
        return;
    mChannels[handle] = position;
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
        mChannels.clear();
}

void AHelper::SetSampleVolume(int32_t handle, float volume)
{
    if (handle == 0)
        return;
    mVolumes[handle] = !(volume >= 0.0f) ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

float AHelper::GetSampleVolume(int32_t handle) const
{
    const auto found = mVolumes.find(handle);
    return found != mVolumes.end() ? found->second : 1.0f;
}
