#pragma once
// Plays one Ogg file with a Theora picture stream, a Vorbis sound stream or
// both, entirely in the main thread. The owner advances it by the frame time
// (Update); the player reads 16384 bytes at a time and decodes only as far
// ahead of its clock as it must (video 0.1 s, sound 0.25 s). Each new picture
// goes to the plane sink (Y, Cb, Cr); sound goes to a looping 16-bit stereo
// ring buffer of the audio layer. When late it lowers the decoder's
// post-processing and then skips picture copies, never more than three in a
// row and never before the first kept picture.
//
// Files come from data, mods and the network: frames above kMaxFrameSize or a
// picture outside its frame are refused at Open like a broken header, and a
// damaged page or packet ends the video, never the process.

#include "ge_baselib/BLWString.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace snd
{
class Buffer;
}
namespace sys
{
class File;
}

struct VideoFrame
{
    std::vector<uint8_t> mPlanes[3]; // Y, Cb, Cr, tightly packed
    float mStart = -1.0f;
    float mEnd = -1.0f;
    bool mSkip = false; // the picture was not copied out
};

class VideoFrameQueue
{
public:
    ~VideoFrameQueue() { Reset(); }

    // Frees every frame and disables the loop window.
    void Reset();
    // A frame from the free list, or a new one.
    VideoFrame* Acquire();
    void Append(VideoFrame* frame);
    // Moves to the clock (which a loop moves back); true when the current
    // frame changed.
    bool Advance(float& clock);
    void SetLoopWindow(float start, float length);

    VideoFrame* GetCurrent() const { return mCurrent; }
    float GetQueuedEnd() const { return mQueuedEnd; }
    void SetQueuedEnd(float end) { mQueuedEnd = end; }
    bool IsLoopEnabled() const { return mLoopEnabled; }
    bool InLoopWindow(float t) const { return mLoopEnabled && mLoopStart <= t && t < mLoopEnd; }
    size_t GetPendingCount() const { return mPending.size(); }
    size_t GetKeptCount() const { return mKept.size(); }

private:
    std::deque<VideoFrame*> mPending;
    std::deque<VideoFrame*> mFree;
    std::deque<VideoFrame*> mKept;
    VideoFrame* mCurrent = nullptr;
    float mQueuedEnd = 0.0f;
    bool mLoopEnabled = false;
    float mLoopStart = -1.0f;
    float mLoopEnd = -1.0f;
};

class VideoAudioOut
{
public:
    static constexpr int32_t kRingFrames = 32768;
    static constexpr int32_t kRingBytes = kRingFrames * 4;

    VideoAudioOut();
    ~VideoAudioOut();

    // False (and no buffer, the sound only counted) when the audio layer
    // cannot make one.
    bool Open(int32_t rate);
    void Start();
    // channels[c][i]: frames of one or more channels (mono goes to both).
    void Write(float** channels, int32_t channelCount, int32_t frames, bool real);
    void Stop();
    void Pause();
    void Resume();

    // One sample at the volume, as the ring holds it.
    static int16_t Convert(float sample, float volume);

    bool HasBuffer() const { return mBuffer != nullptr; }
    bool IsStarted() const { return mStarted; }
    int32_t GetRate() const { return mRate; }
    int32_t GetWritten() const { return mWritten; }
    int32_t GetWrittenAudio() const { return mWrittenAudio; }
    snd::Buffer* GetBuffer() const { return mBuffer.get(); }

private:
    std::unique_ptr<snd::Buffer> mBuffer;
    snd::Buffer* mBuffer3D = nullptr;
    bool mStarted = false;
    int32_t mRate = 0;
    int32_t mWritten = 0;
    int32_t mWrittenAudio = 0;
    uint32_t mPausePosition = 0;
};

class VideoPlayer
{
public:
    static constexpr int32_t kChunkBytes = 16384;
    static constexpr uint32_t kMaxFrameSize = 4096; // widest and highest frame accepted
    static constexpr float kVideoLead = 0.1f;
    static constexpr float kAudioLead = 0.25f;
    static constexpr int32_t kFillerFrames = 4096;

    // Receives each new picture: plane 0 = Y, 1 = Cb, 2 = Cr.
    using PlaneSink = std::function<void(int32_t plane, const uint8_t* data, int32_t width, int32_t height)>;

    struct Statistics
    {
        float mMin = 0.0f;
        float mMax = 0.0f;
        float mMean = 0.0f;
        int32_t mCount = 0;
    };

    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    bool Open(const BLWString& path, bool noSoundTrack);
    void Close();
    void Update(float dt);
    void PreDecode(float seconds);
    void Pause();
    void Resume();
    void SetLoopWindow(float start, float length) { mFrames.SetLoopWindow(start, start + length); }

    void SetPlaneSink(PlaneSink sink) { mSink = std::move(sink); }

    bool IsOpen() const { return mOpen; }
    bool IsPaused() const { return mPaused; }
    bool HasVideo() const { return mOpen && mVideoState != 2; }
    float GetAspectRatio() const { return mAspectRatio; }
    void GetPictureRect(float& x0, float& y0, float& x1, float& y1) const;
    Statistics GetStatistics() const;
    const BLWString& GetLastError() const { return mLastError; }

    int32_t GetLumaWidth() const { return mLumaWidth; }
    int32_t GetLumaHeight() const { return mLumaHeight; }
    int32_t GetChromaWidth() const { return mChromaWidth; }
    int32_t GetChromaHeight() const { return mChromaHeight; }
    int32_t GetVideoState() const { return mVideoState; }
    int32_t GetAudioState() const { return mAudioState; }
    float GetPlayTime() const { return mPlayTime; }
    int32_t GetPostProcLevel() const { return mPostProcLevel; }
    int32_t GetPostProcMax() const { return mPostProcMax; }
    const VideoAudioOut& GetAudio() const { return mAudio; }
    const VideoFrameQueue& GetFrames() const { return mFrames; }
    bool FileEnded() const { return mFile == nullptr; }

    // For the tests' control of lateness: the level the decoder runs at.
    void SetPostProcLevel(int32_t level);

private:
    int32_t ReadChunk();
    void QueuePage(ogg_page& page);
    bool ReadHeaders();
    void CheckBuffering();
    void DecodeVideo(bool noSkip);
    void DecodeAudio();
    void Fail() { mBroken = true; }

    PlaneSink mSink;
    int32_t mLumaWidth = 0;
    int32_t mLumaHeight = 0;
    int32_t mChromaWidth = 0;
    int32_t mChromaHeight = 0;
    VideoAudioOut mAudio;
    VideoFrameQueue mFrames;
    std::unique_ptr<sys::File> mFile;
    bool mOpen = false;
    bool mPaused = false;
    BLWString mLastError;
    float mPlayTime = 0.0f;
    int32_t mSkippedInRow = 0;
    int32_t mTheoraHeaders = 0;
    int32_t mVorbisHeaders = 0;
    int32_t mVideoState = 0;
    int32_t mAudioState = 0;
    int64_t mGranulePos = -1;
    VideoFrame* mLastKeptFrame = nullptr;
    int32_t mPostProcLevel = 0;
    int32_t mPostProcMax = 0;
    int32_t mPostProcChange = 0;
    bool mVideoAhead = false;
    bool mAudioAhead = false;

    ogg_sync_state mSync{};
    ogg_stream_state mTheoraStream{};
    ogg_stream_state mVorbisStream{};
    th_info mTheoraInfo{};
    th_comment mTheoraComment{};
    th_setup_info* mTheoraSetup = nullptr;
    th_dec_ctx* mTheoraDecoder = nullptr;
    vorbis_info mVorbisInfo{};
    vorbis_comment mVorbisComment{};
    vorbis_dsp_state mVorbisDsp{};
    vorbis_block mVorbisBlock{};
    bool mInfoInitialised = false;
    bool mVorbisDspReady = false;
    bool mBroken = false; // a damaged stream: closed at the end of the step
    float mAspectRatio = 1.0f;
    float mFrameDuration = 0.0f;

    // decode statistics, kept until the next open
    int32_t mDecodeCount = 0;
    double mDecodeTotal = 0.0;
    float mDecodeMin = 0.0f;
    float mDecodeMax = 0.0f;
};
