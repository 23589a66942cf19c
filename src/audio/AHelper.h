#pragma once
// AHelper: the 64 sample channels through which the game plays short sounds,
// by integer handle (0 is none; a negative handle asks for a new one from the
// counter, which ResetHandleCounter puts at -1000 so that these never meet
// the non-negative handles of the game's sound front end). It keeps the five
// category volumes, mutes 3-D sounds farther from the listener than
// soundMaxDistance, frees each channel when its sound has ended, chains up
// to four files on one channel, and pauses or suspends everything.
//
// Handle operations do nothing (0, false) for an unregistered handle or a
// channel without a sample. Free channels are taken lowest index first; when
// all 64 are busy every play answers 0 and nothing is evicted.
//
// A few calls also serve handles without a channel: StartSample keeps a
// handle "playing" at a point until EndSample, and the handle queries, moves
// and volumes answer for it (the sound front end ends its stops with
// EndSample, so such a handle ends there too). Main thread only.

#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class ASample;
class ECamera;
struct ADecoderFormat;

namespace snd
{
struct Format;
}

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
    static constexpr int32_t kQueueLength = 3;
    static constexpr int32_t kHandleCounterReset = -1000;

    // A channel record; also a free-standing sample holder.
    class Soundsample
    {
    public:
        Soundsample() = default;
        virtual ~Soundsample();
        Soundsample(const Soundsample&) = delete;
        Soundsample& operator=(const Soundsample&) = delete;

        // Releases the sample, then makes one of the file (ASC_3D|ASC_VOLUME
        // for 3-D sounds, ASC_VOLUME for 2-D ones).
        bool Load(const BLWString& url, int32_t flags);
        void Release();
        // The reset values; the sample is left alone.
        void Reset();
        bool SetVolumeLinear(float volume);
        BLWString GetUrl() const;

        ASample* mSample = nullptr;
        bool mAutoRelease = true;
        bool mPending = false;
        bool mHasQueue = false;
        BLWString mQueue[kQueueLength];
        float mBaseVolume = 1.0f;
        int32_t mCategory = kCategory2D;
    };

    // The category volumes start as their console variables stand.
    AHelper();
    virtual ~AHelper();

    // Linear volume to hundredths of a decibel (6 dB per halving) and back.
    static int32_t VolumeToMillibel(float volume);
    static float MillibelToVolume(int32_t millibel);
    static snd::Format BuildWaveFormat(const ADecoderFormat& format);
    // "ASC_3D|ASC_FX|ASC_FREQUENCY|ASC_VOLUME|ASC_PAN" as set, or "ASC_NONE".
    static BLString FormatSampleFlags(int32_t flags);

    // The audio start-up: kChannelCount channels, all free, and the handle
    // counter at 0. Shutdown frees them with their samples.
    bool Init();
    void Shutdown();
    int32_t GetChannelCount() const { return static_cast<int32_t>(mSampleChannels.size()); }
    int32_t GetNextHandle() const { return mNextHandle; }
    void ResetHandleCounter() { mNextHandle = kHandleCounterReset; }

    // The plays: the handle, or 0 when nothing plays.
    int32_t PlaySample2D(const BLWString& url, bool loop, int32_t handle);
    // Two to four files one after another on one channel (empty ones end the
    // list).
    int32_t PlaySample2DSequence(const BLWString& first, const BLWString& second, const BLWString& third,
                                 const BLWString& fourth, int32_t handle);
    int32_t PlaySample3D(const BLWString& url, float x, float y, float z, bool loop, int32_t handle);
    int32_t PlaySample3D(const BLWString& url, const kit::Vector& point, int32_t handle);
    // The first file once at the point, then the second looping there.
    int32_t PlaySample3DThenLoop(const BLWString& first, const BLWString& second, float x, float y, float z,
                                 int32_t handle);
    bool ReplaySample3D(int32_t handle, float x, float y, float z, bool loop);
    bool ReplaySample3D(int32_t handle, const kit::Vector& point, bool loop);
    // Loads without playing into a channel kept until ReleaseSample.
    int32_t LoadSample(const BLWString& url);

    void ReleaseSample(int32_t handle);
    void ReleaseAll();
    // Stops and ends a sequence; an auto-released channel is freed by the
    // next update.
    void StopSample(int32_t handle);
    void StopSampleOnly(int32_t handle);
    void ResumeSample(int32_t handle);
    // With the zero point: whether it plays; else whether it plays nearer
    // than soundMaxDistance to the point.
    bool IsSampleActive(int32_t handle, float x, float y, float z) const;
    bool IsSampleActive(int32_t handle) const { return IsSampleActive(handle, 0.0f, 0.0f, 0.0f); }
    void SetSamplePosition(int32_t handle, float x, float y, float z, bool immediate);
    void SetSamplePosition(int32_t handle, const kit::Vector& position)
    {
        SetSamplePosition(handle, position.x, position.y, position.z, false);
    }
    // The last position given, (0, 0, 0, 1) for a handle that does not play.
    kit::Vector GetSamplePosition(int32_t handle) const;
    // The base volume (heard from the next update); 1 for a handle never
    // given one.
    void SetSampleVolume(int32_t handle, float volume);
    float GetSampleVolume(int32_t handle) const;
    void SetSampleCategory(int32_t handle, int32_t category);
    float GetSampleDuration(int32_t handle) const;
    // Applies the update's volume rule to the channel at once.
    void UpdateSampleVolume(int32_t handle);
    // The linear volume the handle plays at (0 for one never updated).
    float GetAppliedVolume(int32_t handle) const;

    // A category volume (linear, 1 is full); with write also into its
    // console variable. The 2-D, 3-D and voice setters apply the new volume
    // to their channels at once.
    void Set2DVolume(float volume, bool write);
    void Set3DVolume(float volume, bool write);
    void SetVoiceVolume(float volume, bool write);
    void SetMusicVolume(float volume, bool write);
    void SetVideoVolume(float volume, bool write);
    // Stores the volume of a category; nothing for an index outside them.
    void SetCategoryVolume(int32_t category, float volume);
    // 0 for an index outside the categories.
    float GetCategoryVolume(int32_t category) const;

    // Pauses every playing sound of a registered handle, or resumes them.
    void PauseSounds(bool pause);
    bool GetSoundsPaused() const { return mSoundsPaused; }
    // While suspended nothing new is heard and Update does nothing.
    void Suspend(bool on);
    bool IsSuspended() const { return mSuspended; }

    // The listener (game axes): position, front and top vectors.
    void SetListener(const kit::Vector& position, const kit::Vector& front, const kit::Vector& top,
                     bool immediate);
    // The listener at the camera, looking along its first axis with the
    // third up; samples attached to the listener are put ahead of it.
    void FollowCamera(const ECamera& camera);

    // Loads the samples listed in "base:/Specs/audioprecache.xml" into
    // records of their own, so later plays duplicate them.
    bool Precache();
    int32_t GetPrecachedCount() const { return static_cast<int32_t>(mPrecached.size()); }

    // The per-frame step.
    void Update();
    int32_t GetUpdateCount() const { return mUpdates; }

    // The channel of a handle, null for one not registered.
    Soundsample* GetChannel(int32_t handle);
    const Soundsample* GetChannel(int32_t handle) const;
    int32_t GetChannelIndex(int32_t handle) const;
    Soundsample* GetChannelAt(int32_t index);

    // Front-end handles (see above): playing at a point until EndSample.
    void StartSample(int32_t handle, const kit::Vector& position);
    void EndSample(int32_t handle);

private:
    int32_t FindFreeChannel() const;
    // Registers the handle (a new one for a negative handle); an existing
    // entry stays.
    int32_t RegisterHandle(int32_t handle, int32_t channel);
    void UnregisterChannel(int32_t channel);
    void ApplyVolume(Soundsample& channel);
    bool ReplayQueued3D(int32_t channel);
    bool AdvanceQueue2D(int32_t channel);
    void SetCategoryWritten(int32_t category, float volume, bool write);
    void ApplyCategory(int32_t category);
    void DrawDebug(float listenerX, float listenerY, float listenerZ) const;

    int32_t mNextHandle = 0;
    BLMapTree<int32_t, int32_t> mHandles;
    std::vector<std::unique_ptr<Soundsample>> mSampleChannels;
    std::vector<std::unique_ptr<Soundsample>> mPrecached;
    float mCategoryVolume[kCategoryCount] = {};
    bool mSoundsPaused = false;
    bool mSuspended = false;
    int32_t mUpdates = 0;

    // front-end handles that do not reach the channels
    std::map<int32_t, kit::Vector> mFrontEndSounds;
    std::map<int32_t, float> mBaseVolumes;
    std::map<int32_t, float> mAppliedVolumes;
};
