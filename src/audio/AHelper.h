#pragma once
// AHelper: the sample channels of the audio layer, by sound handle. It
// answers whether the sample of a handle still plays and moves a playing
// 3-D sample.
//
// No sample plays by itself yet: the channels are the ones entered with
// StartSample, and they play until EndSample. Without an instance nothing
// plays. It also keeps the five category volumes that the console variables
// set. Main thread only.

#include "ge_baselib/BLSingleton.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <map>

class AHelper : public BLSingleton<AHelper>
{
public:
    // The volume categories, each with its console variable.
    enum Category : int32_t
    {
        kCategory2D = 0,    // a_2dvolume
        kCategory3D = 1,    // a_3dvolume
        kCategoryVoice = 2, // a_voicevolume
        kCategoryMusic = 3, // a_musicvolume
        kCategoryVideo = 4, // a_videovolume
        kCategoryCount = 5,
    };
    static constexpr int32_t kChannelCount = 64;

    // The category volumes start as their console variables stand.
    AHelper();
    virtual ~AHelper() = default;

    // The audio start-up: kChannelCount channels, all free, and the handle
    // counter at 0. Shutdown frees them.
    bool Init();
    void Shutdown();
    int32_t GetChannelCount() const { return mChannelCount; }
    int32_t GetNextHandle() const { return mNextHandle; }

    // A category volume (linear, 1 is full; 0 or below silences the
    // category); with write also into its console variable.
    void Set2DVolume(float volume, bool write);
    void Set3DVolume(float volume, bool write);
    void SetVoiceVolume(float volume, bool write);
    // Stores the volume of a category (music and video are applied by their
    // players); nothing for an index outside the categories.
    void SetCategoryVolume(int32_t category, float volume);
    // 0 for an index outside the categories.
    float GetCategoryVolume(int32_t category) const;

    // The per-frame step of the audio update.
    void Update() { ++mUpdates; }
    int32_t GetUpdateCount() const { return mUpdates; }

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
    void SetCategoryWritten(int32_t category, float volume, bool write);

    float mCategoryVolume[kCategoryCount] = {};
    int32_t mChannelCount = 0;
    int32_t mNextHandle = 0;
    int32_t mUpdates = 0;
    std::map<int32_t, kit::Vector> mChannels;
    std::map<int32_t, float> mBaseVolumes;
    std::map<int32_t, float> mAppliedVolumes;
    bool mMuted = false;
};
