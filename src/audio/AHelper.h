#pragma once
// AHelper: the sample channels of the audio layer, by sound handle. It
// answers whether the sample of a handle still plays and moves a playing
// 3-D sample.
//
// No output device exists yet, so no sample plays by itself: the channels
// are the ones entered with StartSample, and they play until EndSample.
// Without an instance nothing plays. Main thread only.

#include "ge_baselib/BLSingleton.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <map>

class AHelper : public BLSingleton<AHelper>
{
public:
    AHelper() = default;
    virtual ~AHelper() = default;

    // A channel plays the sample of the handle at the position (0 is none).
    void StartSample(int32_t handle, const kit::Vector& position);
    // The sample ended; its channel is free.
    void EndSample(int32_t handle);
    bool IsSampleActive(int32_t handle) const { return mChannels.count(handle) != 0; }
    // Moves a playing 3-D sample; nothing for one that does not play.
    void SetSamplePosition(int32_t handle, const kit::Vector& position);
    // The position of a playing sample, (0, 0, 0, 1) for one that does not.
    kit::Vector GetSamplePosition(int32_t handle) const;

    // The base volume of the sample of a handle, clamped to 0..1 and heard
    // from the next volume update; 1 for a handle never given one, and a
    // handle of 0 changes nothing.
    void SetSampleVolume(int32_t handle, float volume);
    float GetSampleVolume(int32_t handle) const;
    // Applies the base volume to the sample at once: the volume it plays at
    // (0 for a handle never updated).
    void UpdateSampleVolume(int32_t handle);
    float GetAppliedVolume(int32_t handle) const;

    // While set, every sample is stopped.
    void SetMuted(bool muted);
    bool IsMuted() const { return mMuted; }

private:
    std::map<int32_t, kit::Vector> mChannels;
    std::map<int32_t, float> mBaseVolumes;
    std::map<int32_t, float> mAppliedVolumes;
    bool mMuted = false;
};
