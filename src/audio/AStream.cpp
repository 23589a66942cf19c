/*
 * Streams a file through a ring of 16 equal chunks that the device plays in an endless loop while
 * the decoder fills it from behind. Prepare must succeed before Play; Play fills the whole ring by
 * calling HandleNotification once per chunk, and later calls replace what the cursor has passed.
 * Running byte counts, not ring positions, decide how much is still queued and when the last byte
 * has been heard. Stop and Close throw this play state away, while Pause leaves it intact for
 * Continue. Close releases decoder and buffer together, so a stream that has a buffer also has a
 * decoder.
 */
#include "audio/AStream.h"

#include "audio/ADecoder.h"
#include "audio/AHelper.h"
#include "audio/ASample.h"
#include "ge_baselib/BLConsole.h"
#include "platform/sound/SoundDevice.h"
#include "platform/system/SysProcess.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

uint32_t Code(snd::Result result)
{
    return static_cast<uint32_t>(result);
}

uint32_t ApplyOf(bool immediate)
{
    return immediate ? snd::kApplyImmediate : snd::kApplyDeferred;
}

} // namespace

AStream::AStream(int32_t id, const BLWString& url, int32_t flags) : mId(id), mUrl(url), mFlags(flags) {}

AStream::~AStream()
{
    Close();
}

// At 4 bytes per frame and 44100 frames per second: 4 * 44100 * 3 = 529200, shifted right by 4 is
// 33075, less the remainder 3 is 33072 bytes. Without the rounding a chunk could end inside a
// frame, and the next would start with its channels out of step. A rate so low that not even one
// frame fits gives 0, which Prepare refuses.
int32_t AStream::ChunkSizeOf(int32_t blockAlign, int32_t samplesPerSec)
{
    if (blockAlign <= 0 || samplesPerSec <= 0)
        return 0;
    const uint32_t align = static_cast<uint32_t>(blockAlign);
    const uint32_t t = (align * static_cast<uint32_t>(samplesPerSec) * 3u) >> 4;
    return static_cast<int32_t>(t - t % align);
}

bool AStream::Prepare()
{
    const char16_t* path = mUrl.GetText();
    mDecoder = ADecoder::CreateFromURL(mUrl, false);
    if (mDecoder == nullptr)
    {
        ConsolePrintf("?AStream::Prepare(): no decoder found for '%S'", path);
        return false;
    }
    if (!mDecoder->OpenStream(mUrl))
    {
        ConsolePrintf("?AStream::Prepare(): failed to open stream file '%S'", path);
        mDecoder.reset();
        return false;
    }
    mFormat.mChannels = mDecoder->GetChannels();
    mFormat.mSamplesPerSec = mDecoder->GetSamplesPerSec();
    mFormat.mBitsPerSample = mDecoder->GetBitsPerSample();
    const snd::Format wave = AHelper::BuildWaveFormat(mFormat);

    mChunkSize = ChunkSizeOf(wave.mBlockAlign, static_cast<int32_t>(wave.mSamplesPerSec));
    mNotifyCount = kNotifyCount;
    mBufferSize = kNotifyCount * mChunkSize;

    snd::BufferDesc desc;
    // Both are asked for whatever the creation flags say: refilling needs the exact play cursor
    // and the notifications. The optional controls follow the same flags that the setters below
    // test.
    desc.mCaps = snd::kCapsGetPosition2 | snd::kCapsNotify;
    if ((mFlags & ASC_3D) != 0)
        desc.mCaps |= snd::kCaps3D;
    if ((mFlags & ASC_FX) != 0)
        desc.mCaps |= snd::kCapsEffects;
    if ((mFlags & ASC_FREQUENCY) != 0)
        desc.mCaps |= snd::kCapsFrequency;
    if ((mFlags & ASC_PAN) != 0)
        desc.mCaps |= snd::kCapsPan;
    if ((mFlags & ASC_VOLUME) != 0)
        desc.mCaps |= snd::kCapsVolume;
    else
        ConsolePrintf("AStream::CreateBuffer(): No volume Control!");
    desc.mBytes = static_cast<uint32_t>(mBufferSize);
    desc.mFormat = wave;

    snd::Device* device = AManager::GetDevice();
    if (device == nullptr)
        return false;
    // A chunk size of 0 is turned into an error here, so it takes the same path of message and
    // Close as a refusal by the device.
    snd::Result result = mChunkSize > 0 ? device->CreateBuffer(desc, mBuffer) : snd::kErrInvalidParam;
    if (snd::Failed(result))
    {
        ConsolePrintf("?AStream::Prepare(): CreateSoundBuffer failed for '%S' [0x%08X]", path, Code(result));
        Close();
        return false;
    }
    if ((mFlags & ASC_3D) != 0 && !Query3DBuffer())
    {
        Close();
        return false;
    }
    mEvent = true;
    std::vector<uint32_t> positions;
    // Each position is the last byte of a chunk. With chunks of 33072 bytes they are 33071, 66143
    // and so on up to 529151, the last byte of the ring.
    for (int32_t i = 0; i < kNotifyCount; ++i)
        positions.push_back(static_cast<uint32_t>(mChunkSize * (i + 1) - 1));
    result = mBuffer->SetNotificationPositions(positions);
    if (snd::Failed(result))
    {
        ConsolePrintf("?AStream::Prepare(): Failed to set stream notify positions for '%S' [0x%08X]", path,
                      Code(result));
        Close();
        return false;
    }
    mWritePosition = 0;
    mLastPlayPosition = 0;
    mEndOfData = false;
    mLoop = false;
    return true;
}

bool AStream::Query3DBuffer()
{
    const char16_t* path = mUrl.GetText();
    if (mBuffer == nullptr || (mBuffer->GetCaps() & snd::kCaps3D) == 0)
    {
        ConsolePrintf("?AStream::Query3DBuffer(): failed to query 3d buffer, stream '%S' [0x%08X]", path,
                      Code(snd::kErrNoInterface));
        return false;
    }
    // A second pointer to the buffer mBuffer owns, not to be deleted. When a later step fails it
    // stays set, and the Close that Prepare then calls clears it.
    m3DBuffer = mBuffer.get();
    snd::Buffer3DParams params;
    snd::Result result = m3DBuffer->GetAllParameters(params);
    if (snd::Failed(result))
    {
        ConsolePrintf("?AStream::Query3DBuffer(): failed to get paramters, stream '%S' [0x%08X]", path,
                      Code(result));
        return false;
    }
    // The settings were read first so that only the ones named here change. A cone of 360 degrees
    // covers every direction, so the orientation and the outside volume have no audible effect.
    params.mPosition = {};
    params.mVelocity = {};
    params.mInsideConeAngle = 360;
    params.mOutsideConeAngle = 360;
    params.mConeOrientation = {0.0f, 0.0f, 1.0f};
    params.mConeOutsideVolume = 0;
    params.mMinDistance = 50.0f;
    params.mMaxDistance = 500.0f;
    params.mMode = snd::kModeNormal;
    result = m3DBuffer->SetAllParameters(params, snd::kApplyImmediate);
    if (snd::Failed(result))
    {
        ConsolePrintf("?AStream::Query3DBuffer(): failed to set paramters, stream '%S' [0x%08X]", path,
                      Code(result));
        return false;
    }
    return true;
}

// The decoder goes back to its start and the buffer's cursor to 0, but the buffer is not stopped
// and its old sound is not erased. mStartTime survives for the next Play; the loop wish does not,
// so it has to be set again after each reset.
void AStream::ResetPlayState()
{
    mWritePosition = 0;
    mLastPlayPosition = 0;
    mEndOfData = false;
    mLoop = false;
    mPaused = false;
    mWrittenBytes = 0;
    mPlayedBytes = 0;
    mEndBytes = 0;
    if (mDecoder != nullptr)
    {
        mDecoder->StreamReset();
        if (mBuffer != nullptr)
            mBuffer->SetCurrentPosition(0);
    }
}

bool AStream::Play(bool loop)
{
    if (mBuffer == nullptr)
        return false;
    if (IsBufferLost() && !RestoreBuffer())
        return false;
    ResetPlayState();
    if (!ClearBuffer())
        return false;
    // Must follow ResetPlayState, which has just rewound the decoder and would undo the start
    // time.
    mDecoder->SetTime(mStartTime);
    // With the buffer stopped, each call writes exactly one chunk, since further chunks are
    // scheduled only while it plays. After 16 calls the ring is full and the write position is
    // back at 0.
    for (int32_t i = 0; i < kNotifyCount; ++i)
    {
        if (!HandleNotification())
            return false;
    }
    // only now does the wish take effect: data that ended while filling has
    // already marked the end
    mLoop = loop;
    mBuffer->SetCurrentPosition(0);
    // The device always loops, because the ring has to go round even for a stream that plays once;
    // mLoop alone decides whether the file repeats.
    return !snd::Failed(mBuffer->Play(true));
}

bool AStream::HandleNotification()
{
    const char16_t* path = mUrl.GetText();
    if (mBuffer == nullptr || mDecoder == nullptr)
        return false;
    // Restoring gives back the memory but not the sound in it, so the ring is silenced before new
    // chunks go in.
    if (IsBufferLost() && (!RestoreBuffer() || !ClearBuffer()))
        return false;
    // One chunk is written before the cursor is looked at: the notification behind this call means
    // that at least one has been played. The loop adds more only if the queue turns out too short.
    int32_t scheduled = 1;
    while (scheduled > 0)
    {
        void* first = nullptr;
        void* second = nullptr;
        uint32_t firstBytes = 0;
        uint32_t secondBytes = 0;
        if (snd::Failed(mBuffer->Lock(static_cast<uint32_t>(mWritePosition),
                                      static_cast<uint32_t>(mChunkSize), &first, &firstBytes, &second,
                                      &secondBytes, 0)))
        {
            ConsolePrintf("?AStream::HandleNotification(): Lockbuffer failed for stream '%S'", path);
            Close();
            return false;
        }
        // The write position is always a multiple of the chunk size and the ring holds 16 whole
        // chunks, so a lock never wraps. A second part would mean the sizes no longer agree.
        if (second != nullptr)
        {
            ConsolePrintf("?AStream::HandleNotification(): Invalid buffer size detected in '%S'", path);
            mBuffer->Unlock(first, firstBytes, second, secondBytes);
            Close();
            return false;
        }
        auto* bytes = static_cast<uint8_t*>(first);
        const int32_t size = static_cast<int32_t>(firstBytes);
        // After the end, silence keeps replacing old chunks until the cursor has played the last
        // real byte; otherwise the ring would repeat earlier sound.
        if (mEndOfData)
            std::memset(bytes, Silence(), static_cast<size_t>(size));
        else
        {
            // A decoder error on this first read counts as no data, so it ends the stream or, when
            // looping, restarts the file.
            int32_t got = mDecoder->Read(size, bytes);
            if (got < 0)
                got = 0;
            if (got < size)
            {
                if (mLoop)
                {
                    // The start of the file is joined to its end within the same chunk, so the
                    // loop has no gap: with 10000 of 33072 bytes read, the other 23072 come from
                    // the beginning. The file is restarted once per chunk, so one too short to
                    // fill the rest leaves silence after it.
                    mDecoder->StreamReset();
                    const int32_t more = mDecoder->Read(size - got, bytes + got);
                    if (more < 0)
                    {
                        ConsolePrintf("?AStream::HandleNotification(): Decoder error2 occured in '%S'", path);
                        mBuffer->Unlock(first, firstBytes, nullptr, 0);
                        Close();
                        return false;
                    }
                    got += more;
                    if (got < size)
                        std::memset(bytes + got, Silence(), static_cast<size_t>(size - got));
                }
                else
                {
                    std::memset(bytes + got, Silence(), static_cast<size_t>(size - got));
                    mEndOfData = true;
                    // Taken before mWrittenBytes grows by this chunk. If the data ends 10000 bytes
                    // into the third chunk, the end is 66144 + 10000 = 76144.
                    mEndBytes = mWrittenBytes + got;
                    mDecoder->StreamReset();
                }
            }
        }
        mWritePosition = (mWritePosition + mChunkSize) % mBufferSize;
        mWrittenBytes += mChunkSize;
        mBuffer->Unlock(first, firstBytes, nullptr, 0);

        uint32_t play = 0;
        if (snd::Failed(mBuffer->GetCurrentPosition(&play, nullptr)))
        {
            ConsolePrintf("?AStream::HandleNotification(): GetCurrentPosition failed in '%S'", path);
            Close();
            return false;
        }
        const auto cursor = static_cast<int32_t>(play);
        // The remainder keeps the sign of the difference, so a cursor that has wrapped gives a
        // negative value, put right below. From 500000 to 20000 in a ring of 529152 is -480000,
        // thus 49152 bytes played. This holds only while less than one full round passes between
        // two calls; whole rounds are not seen.
        int32_t advanced = (cursor - mLastPlayPosition) % mBufferSize;
        if (advanced < 0)
            advanced += mBufferSize;
        mPlayedBytes += advanced;
        // The end of the data was written up to three seconds ahead of the
        // cursor; the stream stops once the cursor has played it, not at the
        // first wrap, which would cut off what the buffer still holds.
        if (mEndOfData && mPlayedBytes >= mEndBytes && IsPlaying())
        {
            // Stop resets the counts and positions, so the call must end here, before the old
            // cursor is stored again. The answer is true because a natural end is not a failure.
            Stop();
            return true;
        }
        mLastPlayPosition = cursor;
        --scheduled;
        if (IsPlaying())
        {
            // What is written and not yet played, from the byte counts: the
            // write position on the cursor right after a refill means a
            // full buffer, not an empty one, and refilling then would
            // overwrite what is still to be heard.
            const int64_t ahead = mWrittenBytes - mPlayedBytes;
            const int32_t queued =
                ahead <= 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(ahead, mBufferSize));
            if (scheduled == 0)
            {
                // Whole chunks only. With 7 and a half queued, 15 - 7 = 8 more are written, which
                // makes 15 and a half and still fits the 16 of the ring; with 8 or more the call
                // is done.
                if (queued / mChunkSize >= kRefillBelow)
                    return true;
                scheduled = kFillAhead - queued / mChunkSize;
            }
        }
    }
    return true;
}

// The loop wish and the pause are forgotten too, so Continue does nothing after this and only Play
// starts the stream again.
void AStream::Stop()
{
    if (mBuffer != nullptr)
        mBuffer->Stop();
    ResetPlayState();
}

// Ring, decoder and byte counts stay as they are, which lets Continue go on without refilling. If
// the cursor cannot be read the stream keeps playing, since there would be no place to resume
// from.
void AStream::Pause()
{
    if (mPaused || !IsPlaying())
        return;
    uint32_t play = 0;
    if (snd::Failed(mBuffer->GetCurrentPosition(&play, nullptr)))
    {
        ConsolePrintf("!AStream::Pause(): Failed to get sample position.");
        return;
    }
    mBuffer->Stop();
    mPaused = true;
    mPausePosition = static_cast<int32_t>(play);
}

void AStream::Continue()
{
    // mPaused is cleared only at the very end, so after any early return below the stream still
    // counts as paused and Continue can be tried again.
    if (!mPaused || mBuffer == nullptr)
        return;
    int32_t volume = 0;
    if (!snd::Failed(mBuffer->GetVolume(volume)) && volume == snd::kVolumeMin)
        return; // a silent stream is not resumed
    if (snd::Failed(mBuffer->SetCurrentPosition(static_cast<uint32_t>(mPausePosition))))
    {
        ConsolePrintf("!AStream::Continue(): Failed to set resume position.");
        return;
    }
    if (snd::Failed(mBuffer->Play(true)))
    {
        ConsolePrintf("!AStream::Continue(): Failed to resume sample play.");
        return;
    }
    mPaused = false;
}

// The reset still uses decoder and buffer, so it comes before both are released, and m3DBuffer is
// cleared before the buffer it points to goes away. A second call finds null pointers and changes
// nothing more, so the destructor may follow an earlier Close.
void AStream::Close()
{
    if (mBuffer != nullptr)
        mBuffer->Stop();
    ResetPlayState();
    if (mDecoder != nullptr)
    {
        mDecoder->CloseStream();
        mDecoder.reset();
    }
    m3DBuffer = nullptr;
    mBuffer.reset();
    mEvent = false;
}

bool AStream::ClearBuffer()
{
    if (mBuffer == nullptr)
        return false;
    void* memory = nullptr;
    uint32_t bytes = 0;
    // With the entire-buffer flag the offset and size of 0 are ignored, and the size of the whole
    // ring comes back in bytes.
    if (snd::Failed(mBuffer->Lock(0, 0, &memory, &bytes, nullptr, nullptr, snd::kLockEntireBuffer)))
    {
        ConsolePrintf("?AStream::ClearBuffer(): Lockbuffer failed for stream '%S'", mUrl.GetText());
        Close();
        return false;
    }
    std::memset(memory, Silence(), bytes);
    mBuffer->Unlock(memory, bytes, nullptr, 0);
    return true;
}

bool AStream::RestoreBuffer()
{
    if (mBuffer == nullptr)
        return false;
    if (!IsBufferLost())
        return true;
    // the device may keep refusing; the wait is bounded
    snd::Result result = mBuffer->Restore();
    // The first Restore counts as a try: a limit of 3 would mean three calls with two waits
    // between them. The waits block the calling thread.
    for (int32_t attempt = 1; result == snd::kErrBufferLost; ++attempt)
    {
        if (attempt >= AManager::kRestoreAttempts)
            return false;
        sys::SleepMs(AManager::kRestoreWaitMs);
        result = mBuffer->Restore();
    }
    return true;
}

void AStream::Rewind()
{
    ResetPlayState();
}

bool AStream::IsPlaying() const
{
    uint32_t status = 0;
    return mBuffer != nullptr && !snd::Failed(mBuffer->GetStatus(status)) &&
           (status & snd::kStatusPlaying) != 0;
}

bool AStream::IsBufferLost() const
{
    uint32_t status = 0;
    return mBuffer != nullptr && !snd::Failed(mBuffer->GetStatus(status)) && (status & snd::kStatusLost) != 0;
}

// HasEvent also checks the buffer, so it has to stand first.
bool AStream::PollEvent()
{
    return HasEvent() && mBuffer->PollNotification();
}

bool AStream::SetVolume(int32_t volume)
{
    return (mFlags & ASC_VOLUME) != 0 && mBuffer != nullptr && !snd::Failed(mBuffer->SetVolume(volume));
}

bool AStream::GetVolume(int32_t& volume) const
{
    return (mFlags & ASC_VOLUME) != 0 && mBuffer != nullptr && !snd::Failed(mBuffer->GetVolume(volume));
}

bool AStream::SetVolumeLinear(float volume)
{
    return SetVolume(AHelper::VolumeToMillibel(volume));
}

bool AStream::SetFrequency(uint32_t frequency)
{
    return (mFlags & ASC_FREQUENCY) != 0 && mBuffer != nullptr &&
           !snd::Failed(mBuffer->SetFrequency(frequency));
}

bool AStream::GetFrequency(uint32_t& frequency) const
{
    return (mFlags & ASC_FREQUENCY) != 0 && mBuffer != nullptr &&
           !snd::Failed(mBuffer->GetFrequency(frequency));
}

bool AStream::SetPan(int32_t pan)
{
    return (mFlags & ASC_PAN) != 0 && mBuffer != nullptr && !snd::Failed(mBuffer->SetPan(pan));
}

bool AStream::GetPan(int32_t& pan) const
{
    return (mFlags & ASC_PAN) != 0 && mBuffer != nullptr && !snd::Failed(mBuffer->GetPan(pan));
}

// This is the decoder's time, not the cursor's, and refills read up to a full ring ahead of what
// is heard.
bool AStream::GetTime(float& seconds) const
{
    return mDecoder != nullptr && mDecoder->GetTime(seconds);
}

// Kept for the next Play even without a decoder. An open decoder moves at once, so a stream
// already playing first finishes the chunks in the ring and then goes on from the new time.
bool AStream::SetStartTime(float seconds)
{
    mStartTime = seconds;
    return mDecoder != nullptr && mDecoder->SetTime(seconds);
}

float AStream::GetDuration() const
{
    return mDecoder != nullptr ? mDecoder->GetDuration() : 0.0f;
}

// Mode 0 really disables 3-D on the device here, whereas ASample keeps its mode 0 normal. Values
// other than 0 and 2 count as normal.
bool AStream::Set3DMode(int32_t mode, bool immediate)
{
    if ((mFlags & ASC_3D) == 0 || m3DBuffer == nullptr)
        return false;
    const uint32_t platform = mode == 0   ? snd::kModeDisabled
                              : mode == 2 ? snd::kModeHeadRelative
                                          : snd::kModeNormal;
    return !snd::Failed(m3DBuffer->SetMode(platform, ApplyOf(immediate)));
}

// Asked from the device, as no copy is kept. 0 also stands for "cannot tell".
int32_t AStream::Get3DMode() const
{
    snd::Buffer3DParams params;
    if ((mFlags & ASC_3D) == 0 || m3DBuffer == nullptr || snd::Failed(m3DBuffer->GetAllParameters(params)))
        return 0;
    return params.mMode == snd::kModeDisabled ? 0 : params.mMode == snd::kModeHeadRelative ? 2 : 1;
}

// No axes are exchanged and no copy is kept: the game point (1, 2, 3), which ASample would turn
// round itself, has to be given as (1, 3, 2).
bool AStream::SetPosition(float x, float y, float z, bool immediate)
{
    if ((mFlags & ASC_3D) == 0 || m3DBuffer == nullptr)
        return false;
    return !snd::Failed(m3DBuffer->SetPosition({x, y, z}, ApplyOf(immediate)));
}

bool AStream::SetVelocity(float x, float y, float z, bool immediate)
{
    if ((mFlags & ASC_3D) == 0 || m3DBuffer == nullptr)
        return false;
    return !snd::Failed(m3DBuffer->SetVelocity({x, y, z}, ApplyOf(immediate)));
}

// As with the other 3-D setters here, a deferred value marks no commit, so it waits until one is
// made elsewhere.
bool AStream::SetMinDistance(float distance, bool immediate)
{
    if ((mFlags & ASC_3D) == 0 || m3DBuffer == nullptr)
        return false;
    return !snd::Failed(m3DBuffer->SetMinDistance(distance, ApplyOf(immediate)));
}

bool AStream::SetMaxDistance(float distance, bool immediate)
{
    if ((mFlags & ASC_3D) == 0 || m3DBuffer == nullptr)
        return false;
    return !snd::Failed(m3DBuffer->SetMaxDistance(distance, ApplyOf(immediate)));
}
