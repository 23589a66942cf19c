#pragma once
// AManager: the owner of every sound buffer the game plays. It makes whole
// samples (ASample), lets samples of one file share one decoded buffer by
// duplication, reloads buffers the device lost, and keeps the streams
// (AStream), whose notifications it polls once per frame without waiting.
// Samples and streams share one id counter, from 1.
//
// Its messages are printed only while s_debuglevel is 1 or more. Without a
// sound device (AMixer) every creation fails. Main thread only.
//
// Besides, a few stand-ins remain for callers whose sounds do not reach the
// channels yet: the log of 2-D plays asked for by the game's sound front end,
// the installed query of whether a handle still plays, and the sample groups.

// the audio layer's start, frame step and end, which the manager's users call
#include "audio/AudioInit.h"
#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class ADecoder;
class ASample;
class AStream;

namespace snd
{
class Buffer;
class Device;
} // namespace snd

// A decoder's PCM format: channels, samples per second, bits per sample.
struct ADecoderFormat
{
    int32_t mChannels = 0;
    int32_t mSamplesPerSec = 0;
    int32_t mBitsPerSample = 0;
};

class AManager : public BLSingleton<AManager>
{
public:
    AManager();
    virtual ~AManager();

    // The audio start-up's step: marks the manager initialised; true.
    bool Init()
    {
        mInitialized = true;
        return true;
    }
    // When initialised: releases every stream and sample and clears the mark.
    void Shutdown();
    bool IsInitialized() const { return mInitialized; }
    // The per-frame update: the stream poll. Always true.
    bool Update();
    int32_t GetUpdateCount() const { return mUpdates; }

    // The device of the mixer, null without one.
    static snd::Device* GetDevice();

    // A sample of the file with the creation flags (ASampleFlags), a
    // duplicate of an earlier one when that can serve; null on failure.
    ASample* CreateSample(const BLWString& url, int32_t flags);
    // Releases the sample and nulls the pointer; null does nothing.
    void ReleaseSample(ASample*& sample);
    void ReleaseAllSamples();
    // Restores and reloads every sample that is not a duplicate.
    void RestoreAllSamples();
    ASample* FindSampleById(int32_t id) const;
    int32_t GetSampleCount() const { return mSamples.GetCount(); }
    // Calls fn for every sample in id order.
    void ForEachSample(const std::function<void(ASample&)>& fn) const;

    // A buffer of size bytes in the format, with the capabilities of the
    // flags; its 3-D control (the same buffer) in buffer3D with ASC_3D.
    bool SampleCreateBuffer(const ADecoderFormat& format, int32_t size, int32_t flags,
                            std::unique_ptr<snd::Buffer>& buffer, snd::Buffer*& buffer3D);
    bool SampleDupeBuffer(const ASample& source, int32_t flags, std::unique_ptr<snd::Buffer>& buffer,
                          snd::Buffer*& buffer3D);
    // Reads the open decoder from its start into the whole buffer; what it
    // does not cover becomes silence.
    bool SampleReloadBuffer(snd::Buffer* buffer, ADecoder* decoder);
    // Restores a lost buffer (at most kRestoreAttempts tries,
    // kRestoreWaitMs apart) and reloads the sample's file into it.
    bool SampleRestore(ASample* sample);
    void SampleReleaseBuffer(std::unique_ptr<snd::Buffer>& buffer, snd::Buffer*& buffer3D);
    static constexpr int32_t kRestoreAttempts = 100;
    static constexpr uint32_t kRestoreWaitMs = 10;

    // A prepared stream, stopped and silent; null on failure.
    AStream* CreateStream(const BLWString& url, int32_t flags);
    void ReleaseStream(AStream*& stream);
    void ReleaseAllStreams();
    AStream* FindStreamByUrl(const BLWString& url) const;
    AStream* FindStreamById(int32_t id) const;
    int32_t GetStreamCount() const { return mStreams.GetCount(); }
    // Refills the stream of the lowest signalled notification, if any;
    // never waits. Streams closed by a failure are passed over.
    void PollStreams();

    // Stand-in: the sample groups stopped at shutdown.
    void StopGroup(int32_t group);
    // Stand-in: the 2-D plays of the game's sound front end. The last
    // kSampleLogSize urls are kept, oldest first; the handle is answered.
    static constexpr size_t kSampleLogSize = 16;
    int32_t PlaySample2D(const BLWString& url, bool loop, int32_t handle);
    const std::deque<BLWString>& GetPlayedSamples() const { return mPlayedSamples; }
    // Stand-in: whether the sound of a handle that the front end played
    // still plays, from the installed query (none: no).
    using SampleActiveQuery = std::function<bool(int32_t handle)>;
    bool IsSampleActive(int32_t handle) const { return mSampleActive && mSampleActive(handle); }
    void SetSampleActiveQuery(SampleActiveQuery query) { mSampleActive = std::move(query); }

private:
    // Removes a sample from the map (deferred while iterated) and frees it.
    void DestroySample(ASample* sample);
    void DestroyStream(AStream* stream);

    BLMapTree<int32_t, ASample*> mSamples;
    BLMapTree<int32_t, AStream*> mStreams;
    // streams by their notification (keyed by the stream's id: the event's
    // creation order)
    BLMapTree<int32_t, AStream*> mStreamEvents;
    int32_t mNextId = 0;
    int32_t mUpdates = 0;
    bool mInitialized = false;

    std::deque<BLWString> mPlayedSamples;
    SampleActiveQuery mSampleActive;
};
