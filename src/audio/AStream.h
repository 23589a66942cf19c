#pragma once
// AStream: a long sound file (music above all) played without decoding it
// whole. A circular buffer of three seconds (16 chunks of 3/16 s) is refilled
// chunk by chunk from the decoder whenever the play cursor passes a chunk's
// last byte; the audio manager polls the notifications once per frame and
// calls HandleNotification for the stream whose notification was raised.
//
// Made and released only by the audio manager (AManager::CreateStream,
// AManager::ReleaseStream). Volume, frequency, pan and the 3-D settings work
// only with their creation flags (ASampleFlags). A failure while refilling
// closes the stream: it stays silent until its owner releases it. A stream
// that does not loop stops at the first notification after the last byte of
// its file has played (the rest of that chunk is silence). Every line is
// printed whatever the debug level. Main thread only.

#include "audio/AManager.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <memory>

class ADecoder;

namespace snd
{
class Buffer;
}

class AStream
{
public:
    static constexpr int32_t kNotifyCount = 16;
    // Chunks a refill keeps ahead of the play cursor once fewer than
    // kRefillBelow are queued.
    static constexpr int32_t kFillAhead = 15;
    static constexpr int32_t kRefillBelow = 8;

    AStream(int32_t id, const BLWString& url, int32_t flags);
    ~AStream();
    AStream(const AStream&) = delete;
    AStream& operator=(const AStream&) = delete;

    // The chunk of a format: 3/16 s, rounded down to whole frames.
    static int32_t ChunkSizeOf(int32_t blockAlign, int32_t samplesPerSec);

    // Opens the decoder, makes the buffer and its 16 notification positions;
    // the buffer stays stopped.
    bool Prepare();
    // From the start time: clears, fills all 16 chunks, then plays looping
    // through the buffer; the stream itself loops when loop is set.
    bool Play(bool loop);
    void Stop();
    void Pause();
    void Continue();
    // Refills; false when a failure closed the stream.
    bool HandleNotification();
    void Close();
    bool ClearBuffer();
    // Restores a lost buffer (at most AManager::kRestoreAttempts tries).
    bool RestoreBuffer();
    // The play state reset without stopping.
    void Rewind();

    bool IsPlaying() const;
    bool IsBufferLost() const;
    bool HasBuffer() const { return mBuffer != nullptr; }
    bool IsPaused() const { return mPaused; }

    bool SetVolume(int32_t volume);
    bool GetVolume(int32_t& volume) const;
    bool SetVolumeLinear(float volume);
    bool SetFrequency(uint32_t frequency);
    bool GetFrequency(uint32_t& frequency) const;
    bool SetPan(int32_t pan);
    bool GetPan(int32_t& pan) const;

    bool GetTime(float& seconds) const;
    bool SetStartTime(float seconds);
    float GetDuration() const;

    // 3-D (flag ASC_3D): mode 0 disabled, 1 normal, 2 relative to the
    // listener; values reach the device as given.
    bool Set3DMode(int32_t mode, bool immediate);
    int32_t Get3DMode() const;
    bool SetPosition(float x, float y, float z, bool immediate);
    bool SetVelocity(float x, float y, float z, bool immediate);
    bool SetMinDistance(float distance, bool immediate);
    bool SetMaxDistance(float distance, bool immediate);

    int32_t GetId() const { return mId; }
    int32_t GetFlags() const { return mFlags; }
    const BLWString& GetUrl() const { return mUrl; }
    const ADecoderFormat& GetFormat() const { return mFormat; }
    int32_t GetChunkSize() const { return mChunkSize; }
    int32_t GetBufferSize() const { return mBufferSize; }
    int32_t GetNotifyCount() const { return mNotifyCount; }
    int32_t GetWritePosition() const { return mWritePosition; }
    bool IsEndOfData() const { return mEndOfData; }
    bool GetLoop() const { return mLoop; }
    snd::Buffer* GetBuffer() const { return mBuffer.get(); }

    // The notification: whether the stream has one, and whether it was
    // raised since the last look (which resets it).
    bool HasEvent() const { return mEvent && mBuffer != nullptr; }
    bool PollEvent();

private:
    bool Query3DBuffer();
    void ResetPlayState();
    uint8_t Silence() const { return mFormat.mBitsPerSample == 8 ? 128 : 0; }

    int32_t mId = 0;
    BLWString mUrl;
    int32_t mFlags = 0;
    ADecoderFormat mFormat;
    std::unique_ptr<ADecoder> mDecoder;
    int32_t mBufferSize = 0;
    int32_t mNotifyCount = 0;
    int32_t mChunkSize = 0;
    bool mEvent = false;
    std::unique_ptr<snd::Buffer> mBuffer;
    // the buffer again with flag ASC_3D, else null
    snd::Buffer* m3DBuffer = nullptr;
    float mStartTime = 0.0f;
    bool mPaused = false;
    int32_t mPausePosition = 0;
    int32_t mWritePosition = 0;
    int32_t mLastPlayPosition = 0;
    bool mEndOfData = false;
    bool mLoop = false;
    // Bytes written into and played from the buffer since the play state was
    // reset, and where the file's data ended in that count: a stream that
    // does not loop stops once its last byte has played.
    int64_t mWrittenBytes = 0;
    int64_t mPlayedBytes = 0;
    int64_t mEndBytes = 0;
};
