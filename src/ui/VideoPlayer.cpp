/*
 * Plays an Ogg file with a Theora picture, a Vorbis sound or both, on one clock in seconds. Open()
 * reads the headers and sets up the decoders. Update() then moves the clock, feeds file chunks
 * through the Ogg sync layer into the streams, decodes until picture and sound are far enough
 * ahead, hands the due picture's planes to the sink and closes the player once both have ended.
 * Picture and sound have a state each: 0 waits for the first filling, 1 plays, 2 is over or
 * absent. The counts of written sound frames decide how much to decode and when the sound ends.
 */
#include "ui/VideoPlayer.h"

#include "audio/AManager.h"
#include "audio/ASample.h"
#include "audio/AudioSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/sound/SoundDevice.h"
#include "platform/system/SysFile.h"
#include "platform/system/SysTime.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// ---------------------------------------------------------------- frame queue

void VideoFrameQueue::Reset()
{
    // A frame sits in one of the three lists or is mCurrent, so none is deleted twice. Pointers to
    // frames held elsewhere, such as the player's mLastKeptFrame, are dead afterwards.
    for (auto* list : {&mPending, &mFree, &mKept})
    {
        for (VideoFrame* frame : *list)
            delete frame;
        list->clear();
    }
    delete mCurrent;
    mCurrent = nullptr;
    mQueuedEnd = 0.0f;
    mLoopEnabled = false;
    mLoopStart = -1.0f;
    mLoopEnd = -1.0f;
}

// A recycled frame still has its old times, flag and plane memory, which saves an allocation per
// picture. The caller has to set the times and mSkip before Append().
VideoFrame* VideoFrameQueue::Acquire()
{
    if (mFree.empty())
        return new VideoFrame();
    VideoFrame* frame = mFree.front();
    mFree.pop_front();
    return frame;
}

// Frames must arrive in rising order of start time, since Advance() looks only at the front. The
// queue owns the frame from here on.
void VideoFrameQueue::Append(VideoFrame* frame)
{
    mPending.push_back(frame);
}

// A frame is kept at the moment it is replaced as the current one, so the window has to be set
// before playback reaches it. Frames already passed went to the free list.
void VideoFrameQueue::SetLoopWindow(float start, float end)
{
    mLoopEnabled = true;
    mLoopStart = start;
    mLoopEnd = end;
}

// Makes the latest due frame current and tells whether it changed. With pending frames starting at
// 0, 0.04 and 0.08 and the clock at 0.10, the third becomes current and the two before it are
// passed over. The clock is a reference because a loop sets it back.
bool VideoFrameQueue::Advance(float& clock)
{
    if (mCurrent != nullptr && clock <= mCurrent->mEnd)
        return false;
    bool changed = false;
    if (mLoopEnabled && clock >= mLoopEnd)
    {
        // the kept stretch plays again from memory; what was decoded beyond
        // it waits behind, so the clock never passes the decoded end again
        std::deque<VideoFrame*> aside;
        aside.swap(mPending);
        // The swap also leaves mKept empty for the next pass. With a window from 2 to 4 and the
        // clock at 4.01, the kept frames come first, then the current one, then those not yet
        // played, and the clock returns to 2.
        mPending.swap(mKept);
        if (mCurrent != nullptr)
            mPending.push_back(mCurrent);
        mPending.insert(mPending.end(), aside.begin(), aside.end());
        mCurrent = nullptr;
        clock = mLoopStart;
        changed = true;
    }
    while (!mPending.empty() && clock >= mPending.front()->mStart)
    {
        if (mCurrent != nullptr)
        {
            if (InLoopWindow(clock))
                mKept.push_back(mCurrent);
            else
                mFree.push_back(mCurrent);
        }
        mCurrent = mPending.front();
        mPending.pop_front();
        changed = true;
    }
    return changed && mCurrent != nullptr;
}

// --------------------------------------------------------------- sound output

VideoAudioOut::VideoAudioOut() = default;

VideoAudioOut::~VideoAudioOut()
{
    Stop();
}

// The rate is stored before the buffer is tried and stays set on failure, so DecodeAudio() can go
// on and Write() merely counts.
bool VideoAudioOut::Open(int32_t rate)
{
    Stop();
    mRate = rate;
    AManager* manager = AManager::GetInstance();
    // Two channels of 16 bits make 4 bytes a frame, the factor behind the byte offsets in Write().
    const ADecoderFormat format{2, rate, 16};
    if (manager == nullptr || rate <= 0 ||
        !manager->SampleCreateBuffer(format, kRingBytes, ASC_FREQUENCY, mBuffer, mBuffer3D))
    {
        ConsolePrintf("VideoPlayer: Could not create sound output buffer.");
        mBuffer.reset();
        mBuffer3D = nullptr;
        return false;
    }
    return true;
}

void VideoAudioOut::Start()
{
    if (mBuffer != nullptr && !mStarted)
    {
        mBuffer->Play(true);
        mStarted = true;
    }
}

int16_t VideoAudioOut::Convert(float sample, float volume)
{
    // The added half rounds: 0.5 at volume 1 gives 16384. Loud samples are held at the ends of the
    // range, so 1.0, which comes to 32767.5, gives 32767 and does not wrap to a negative value.
    // NaN is caught first because it fails both comparisons and has no defined integer conversion.
    const float value = sample * volume * 32767.0f + 0.5f;
    if (std::isnan(value))
        return 0;
    if (value >= 32767.0f)
        return 32767;
    if (value <= -32768.0f)
        return -32768;
    return static_cast<int16_t>(static_cast<int32_t>(value));
}

// Appends frames to the ring at the running total modulo its length. The first two channels go
// left and right, a single one goes to both, and no channel gives silence. The flag tells sound of
// the file from filler, which is left out of mWrittenAudio.
void VideoAudioOut::Write(float** channels, int32_t channelCount, int32_t frames, bool real)
{
    if (frames <= 0)
        return;
    if (mBuffer == nullptr)
    {
        // nothing can play it: written frames count as played, so the
        // player paces the sound by its clock instead of reading on
        mWritten += frames;
        if (real)
            mWrittenAudio += frames;
        return;
    }
    const float volume = a_videovolume.GetFloat();
    const float* left = channelCount > 0 ? channels[0] : nullptr;
    const float* right = channelCount > 1 ? channels[1] : left;
    int32_t done = 0;
    while (done < frames)
    {
        const int32_t position = mWritten % kRingFrames;
        // A piece stops at the ring's end: with 10 frames of room there and 25 to write, the first
        // round takes 10 and the second 15 from position 0.
        const int32_t piece = std::min(frames - done, kRingFrames - position);
        void* first = nullptr;
        void* second = nullptr;
        uint32_t firstBytes = 0;
        uint32_t secondBytes = 0;
        if (!snd::Failed(mBuffer->Lock(static_cast<uint32_t>(position) * 4, static_cast<uint32_t>(piece) * 4,
                                       &first, &firstBytes, &second, &secondBytes, 0)))
        {
            for (int32_t i = 0; i < piece; ++i)
            {
                const uint32_t offset = static_cast<uint32_t>(i) * 4;
                int16_t out[2] = {0, 0};
                if (left != nullptr)
                {
                    out[0] = Convert(left[done + i], volume);
                    out[1] = Convert(right[done + i], volume);
                }
                // The locked range may come in two parts. A frame beyond the first goes into the
                // second, at an offset counted from the first part's end; one that fits neither is
                // dropped.
                if (offset + 4 <= firstBytes)
                    std::memcpy(static_cast<uint8_t*>(first) + offset, out, 4);
                else if (second != nullptr && offset - firstBytes + 4 <= secondBytes)
                    std::memcpy(static_cast<uint8_t*>(second) + (offset - firstBytes), out, 4);
            }
            mBuffer->Unlock(first, firstBytes, second, secondBytes);
        }
        // The counts move on even when the lock failed. Otherwise this loop could spin without
        // end, and the ring position would fall behind the clock.
        mWritten += piece;
        if (real)
            mWrittenAudio += piece;
        done += piece;
    }
}

// Runs before every opening and on destruction, so it must cope with having no buffer. With the
// counts at 0, the next buffer is written from its start.
void VideoAudioOut::Stop()
{
    if (mBuffer != nullptr)
    {
        mBuffer->Stop();
        if (AManager* manager = AManager::GetInstance())
            manager->SampleReleaseBuffer(mBuffer, mBuffer3D);
        mBuffer.reset();
        mBuffer3D = nullptr;
    }
    mStarted = false;
    mWritten = 0;
    mWrittenAudio = 0;
}

void VideoAudioOut::Pause()
{
    if (mBuffer != nullptr && mStarted)
    {
        // The position is read before stopping and put back by Resume(). Writing goes on from
        // mWritten, so the two would drift apart if the sound restarted elsewhere.
        mBuffer->GetCurrentPosition(&mPausePosition, nullptr);
        mBuffer->Stop();
    }
}

void VideoAudioOut::Resume()
{
    if (mBuffer != nullptr && mStarted)
    {
        mBuffer->Play(true);
        mBuffer->SetCurrentPosition(mPausePosition);
    }
}

// --------------------------------------------------------------------- player

VideoPlayer::VideoPlayer()
{
    // The sync layer lives as long as the player; Close() just resets it for the next file.
    ogg_sync_init(&mSync);
}

VideoPlayer::~VideoPlayer()
{
    Close();
    ogg_sync_clear(&mSync);
}

// Returns the number of bytes added, or 0 without a file, at its end and on a read error. In all
// these cases mFile is null afterwards, so further calls return 0 at once.
int32_t VideoPlayer::ReadChunk()
{
    if (mFile == nullptr)
        return 0;
    char* buffer = ogg_sync_buffer(&mSync, kChunkBytes);
    const int64_t bytes = buffer != nullptr ? mFile->Read(buffer, kChunkBytes) : -1;
    if (bytes <= 0)
    {
        mFile.reset();
        return 0;
    }
    ogg_sync_wrote(&mSync, static_cast<long>(bytes));
    return static_cast<int32_t>(bytes);
}

// The header counts also tell whether a stream state has been set up. A page must not go into one
// whose count is still 0.
void VideoPlayer::QueuePage(ogg_page& page)
{
    // a page of another serial is refused by the stream state
    if (mTheoraHeaders > 0)
        ogg_stream_pagein(&mTheoraStream, &page);
    // sound that will never be decoded is not held either
    if (mVorbisHeaders > 0 && mAudioState != 2)
        ogg_stream_pagein(&mVorbisStream, &page);
}

// The statistics and the last error are reset here and not in Close(), so they can still be read
// after playback has closed itself. The clock does not run until Update() has filled the buffers.
bool VideoPlayer::Open(const BLWString& path, bool noSoundTrack)
{
    Close();
    mDecodeCount = 0;
    mDecodeTotal = 0.0;
    mDecodeMin = 0.0f;
    mDecodeMax = 0.0f;
    mLastError = BLWString();

    auto file = std::make_unique<sys::File>();
    if (!file->Open(path.ToNarrow().GetText(), sys::FileMode::Read))
    {
        mLastError = BLWString(u"Konnte Datei nicht oeffnen!");
        return false;
    }
    mFile = std::move(file);

    vorbis_info_init(&mVorbisInfo);
    vorbis_comment_init(&mVorbisComment);
    th_comment_init(&mTheoraComment);
    th_info_init(&mTheoraInfo);
    // Set before the headers are read, so that Close() clears the four structures on every failure
    // below.
    mInfoInitialised = true;
    mTheoraSetup = nullptr;

    const bool ok = ReadHeaders();
    if (!ok || (mTheoraHeaders == 0 && mVorbisHeaders == 0))
    {
        const BLWString error = mLastError;
        Close();
        mLastError = error;
        return false;
    }

    if (mTheoraHeaders > 0)
    {
        mTheoraDecoder = th_decode_alloc(&mTheoraInfo, mTheoraSetup);
        if (mTheoraDecoder == nullptr)
        {
            Close();
            mLastError = BLWString(u"Fehler beim Auslesen der Theora-Headers!");
            return false;
        }
        th_decode_ctl(mTheoraDecoder, TH_DECCTL_GET_PPLEVEL_MAX, &mPostProcMax, sizeof(mPostProcMax));
        // Post-processing begins at the highest level; DecodeVideo() lowers it step by step when
        // it falls behind.
        mPostProcLevel = mPostProcMax;
        th_decode_ctl(mTheoraDecoder, TH_DECCTL_SET_PPLEVEL, &mPostProcLevel, sizeof(mPostProcLevel));
        mPostProcChange = 0;
        mLumaWidth = static_cast<int32_t>(mTheoraInfo.frame_width);
        mLumaHeight = static_cast<int32_t>(mTheoraInfo.frame_height);
        // 4:4:4 has chroma planes of full size, 4:2:2 halves their width and 4:2:0 both sides: for
        // a 640x480 frame that is 640x480, 320x480 or 320x240.
        const bool fullWidth = mTheoraInfo.pixel_fmt == TH_PF_444;
        const bool fullHeight = mTheoraInfo.pixel_fmt != TH_PF_420;
        mChromaWidth = fullWidth ? mLumaWidth : mLumaWidth / 2;
        mChromaHeight = fullHeight ? mLumaHeight : mLumaHeight / 2;
        // The shape of the visible picture times the shape of a pixel, if the file gives one:
        // 720x576 with pixels of 16:15 gives 1.25 * 1.067 = 1.333. ReadHeaders() has already
        // refused a zero height or frame rate, so these divisions have a divisor.
        mAspectRatio = static_cast<float>(mTheoraInfo.pic_width) / static_cast<float>(mTheoraInfo.pic_height);
        if (mTheoraInfo.aspect_numerator != 0 && mTheoraInfo.aspect_denominator != 0)
            mAspectRatio *= static_cast<float>(mTheoraInfo.aspect_numerator) /
                            static_cast<float>(mTheoraInfo.aspect_denominator);
        mFrameDuration =
            static_cast<float>(mTheoraInfo.fps_denominator) / static_cast<float>(mTheoraInfo.fps_numerator);
    }
    else
    {
        mAspectRatio = 1.0f;
    }

    th_setup_free(mTheoraSetup);
    mTheoraSetup = nullptr;

    if (mVorbisHeaders > 0)
    {
        vorbis_synthesis_init(&mVorbisDsp, &mVorbisInfo);
        vorbis_block_init(&mVorbisDsp, &mVorbisBlock);
        mVorbisDspReady = true;
        mAudio.Open(static_cast<int32_t>(mVorbisInfo.rate));
    }

    mOpen = true;
    mPaused = false;
    mVideoState = mTheoraHeaders > 0 ? 0 : 2;
    // This may be set only after ReadHeaders(): at 2, QueuePage() drops Vorbis pages, and the
    // header loop would wait for packets that never arrive.
    mAudioState = (noSoundTrack || mVorbisHeaders == 0) ? 2 : 0;

    // pages read along with the headers belong to the streams now
    ogg_page page;
    while (ogg_sync_pageout(&mSync, &page) > 0)
        QueuePage(page);
    return true;
}

// Works in two passes. The first looks at the pages that open a stream, which Ogg puts before all
// others, and takes the first Theora and the first Vorbis stream. The second feeds pages to them
// until each has its three header packets. Finding neither still returns true; Open() checks for
// that.
bool VideoPlayer::ReadHeaders()
{
    ogg_page page;
    ogg_packet packet;
    bool discovering = true;
    while (discovering)
    {
        if (ReadChunk() == 0)
            break;
        while (ogg_sync_pageout(&mSync, &page) > 0)
        {
            if (ogg_page_bos(&page) == 0)
            {
                // This page already carries data of some stream, so it is queued and not lost. The
                // pages behind it stay in the sync layer for the second pass.
                QueuePage(page);
                discovering = false;
                break;
            }
            ogg_stream_state test;
            ogg_stream_init(&test, ogg_page_serialno(&page));
            ogg_stream_pagein(&test, &page);
            const bool gotPacket = ogg_stream_packetout(&test, &packet) > 0;
            if (gotPacket && mTheoraHeaders == 0 &&
                th_decode_headerin(&mTheoraInfo, &mTheoraComment, &mTheoraSetup, &packet) >= 0)
            {
                // The copy takes over the buffers of the test stream, which is why it is cleared
                // only in the branch where no decoder wants it.
                std::memcpy(&mTheoraStream, &test, sizeof(test));
                mTheoraHeaders = 1;
            }
            else if (gotPacket && mVorbisHeaders == 0 &&
                     vorbis_synthesis_headerin(&mVorbisInfo, &mVorbisComment, &packet) >= 0)
            {
                std::memcpy(&mVorbisStream, &test, sizeof(test));
                mVorbisHeaders = 1;
            }
            else
            {
                ogg_stream_clear(&test);
            }
        }
    }

    while ((mTheoraHeaders > 0 && mTheoraHeaders < 3) || (mVorbisHeaders > 0 && mVorbisHeaders < 3))
    {
        int result = 0;
        while (mTheoraHeaders > 0 && mTheoraHeaders < 3 &&
               (result = ogg_stream_packetout(&mTheoraStream, &packet)) != 0)
        {
            // A packet result of 0 means more pages are needed; a negative one is a gap, fatal
            // here because a lost header cannot be made up. The Theora call answers above 0 for a
            // header and 0 once picture data begins, while the Vorbis call answers 0 for success.
            if (result < 0 || th_decode_headerin(&mTheoraInfo, &mTheoraComment, &mTheoraSetup, &packet) <= 0)
            {
                mLastError = BLWString(u"Fehler beim Auslesen der Theora-Headers!");
                return false;
            }
            ++mTheoraHeaders;
        }
        while (mVorbisHeaders > 0 && mVorbisHeaders < 3 &&
               (result = ogg_stream_packetout(&mVorbisStream, &packet)) != 0)
        {
            if (result < 0 || vorbis_synthesis_headerin(&mVorbisInfo, &mVorbisComment, &packet) != 0)
            {
                mLastError = BLWString(u"Fehler beim Auslesen der Vorbis-Headers!");
                return false;
            }
            ++mVorbisHeaders;
        }
        if ((mTheoraHeaders == 0 || mTheoraHeaders >= 3) && (mVorbisHeaders == 0 || mVorbisHeaders >= 3))
            break;
        // Pages already in the sync layer are used up before more of the file is read.
        if (ogg_sync_pageout(&mSync, &page) > 0)
            QueuePage(page);
        else if (ReadChunk() == 0)
        {
            mLastError = BLWString(u"EOF bevor alle Header ausgelesen werden konnten!");
            return false;
        }
    }

    if (mTheoraHeaders > 0)
    {
        // outside files: a frame beyond the bound, a picture outside its
        // frame or no frame rate is refused like a broken header
        const th_info& info = mTheoraInfo;
        // The sums are widened to 64 bits because two 32-bit values could wrap round and pass the
        // test. Later code divides by these sizes and rates and derives its plane sizes from them.
        const bool bad = info.frame_width == 0 || info.frame_height == 0 ||
                         info.frame_width > kMaxFrameSize || info.frame_height > kMaxFrameSize ||
                         info.pic_width == 0 || info.pic_height == 0 ||
                         uint64_t{info.pic_x} + info.pic_width > info.frame_width ||
                         uint64_t{info.pic_y} + info.pic_height > info.frame_height ||
                         info.fps_numerator == 0 || info.fps_denominator == 0 || info.pixel_fmt == TH_PF_RSVD;
        if (bad)
        {
            mLastError = BLWString(u"Fehler beim Auslesen der Theora-Headers!");
            return false;
        }
    }
    if (mVorbisHeaders > 0 &&
        (mVorbisInfo.rate <= 0 || mVorbisInfo.rate > 384000 || mVorbisInfo.channels <= 0))
    {
        mLastError = BLWString(u"Fehler beim Auslesen der Vorbis-Headers!");
        return false;
    }
    return true;
}

// Works from any half-opened state: each library object is released only if its count, pointer or
// flag says it was set up. These are cleared too, so a second call finds nothing to free.
void VideoPlayer::Close()
{
    th_setup_free(mTheoraSetup);
    mTheoraSetup = nullptr;
    mFrames.Reset();
    mAudio.Stop();
    if (mTheoraHeaders > 0)
        ogg_stream_clear(&mTheoraStream);
    if (mTheoraDecoder != nullptr)
        th_decode_free(mTheoraDecoder);
    mTheoraDecoder = nullptr;
    if (mVorbisHeaders > 0)
        ogg_stream_clear(&mVorbisStream);
    if (mVorbisDspReady)
    {
        // The order matters: the block belongs to the synthesis state, and that state refers to
        // the info, which therefore goes last.
        vorbis_block_clear(&mVorbisBlock);
        vorbis_dsp_clear(&mVorbisDsp);
        mVorbisDspReady = false;
    }
    if (mInfoInitialised)
    {
        th_comment_clear(&mTheoraComment);
        th_info_clear(&mTheoraInfo);
        vorbis_comment_clear(&mVorbisComment);
        vorbis_info_clear(&mVorbisInfo);
        mInfoInitialised = false;
    }
    ogg_sync_reset(&mSync);
    mFile.reset();
    mTheoraHeaders = 0;
    mVorbisHeaders = 0;
    mLumaWidth = mLumaHeight = mChromaWidth = mChromaHeight = 0;
    mAspectRatio = 1.0f;
    mOpen = false;
    mPaused = false;
    mBroken = false;
    mPlayTime = 0.0f;
    mVideoState = 0;
    mAudioState = 0;
    mGranulePos = -1;
    mLastKeptFrame = nullptr;
    mSkippedInRow = 0;
    mPostProcChange = 0;
}

// A stream that is absent counts as far enough ahead, as does a finished sound; otherwise Update()
// would read through the whole file for it. Filler is not counted: 96000 real frames at 48000 a
// second, with the clock at 1.5, are a lead of 0.5 seconds.
void VideoPlayer::CheckBuffering()
{
    mVideoAhead = mTheoraHeaders == 0 || mFrames.GetQueuedEnd() - mPlayTime >= kVideoLead;
    const int32_t rate = mAudio.GetRate();
    mAudioAhead =
        mVorbisHeaders == 0 || mAudioState == 2 ||
        (rate > 0 &&
         static_cast<float>(mAudio.GetWrittenAudio()) / static_cast<float>(rate) - mPlayTime >= kAudioLead);
}

void VideoPlayer::SetPostProcLevel(int32_t level)
{
    if (mTheoraDecoder == nullptr)
        return;
    // Thanks to the clamp, DecodeVideo() can ask for one step more or less at either end of the
    // range.
    mPostProcLevel = std::clamp(level, 0, mPostProcMax);
    th_decode_ctl(mTheoraDecoder, TH_DECCTL_SET_PPLEVEL, &mPostProcLevel, sizeof(mPostProcLevel));
}

// Decodes until the pictures reach kVideoLead seconds past the clock or the packets run out;
// packets left over wait in the stream for the next call. With noSkip every decoded picture keeps
// its data.
void VideoPlayer::DecodeVideo(bool noSkip)
{
    if (mVideoState == 2 || mTheoraDecoder == nullptr || mBroken)
        return;
    const float lead = mFrames.GetQueuedEnd() - mPlayTime;
    const float behind = kVideoLead - lead;
    const float d = mFrameDuration;
    // Quality goes down when more than three quarters of a frame is missing from the lead and up
    // when less than a quarter is: at 25 frames a second, above 0.03 and below 0.01 seconds. In
    // between, a change not yet applied stays. It is applied once, before the next packet.
    if (behind > 0.75f * d)
        mPostProcChange = -1;
    else if (behind < 0.25f * d)
        mPostProcChange = 1;
    if (lead >= kVideoLead)
        return;

    ogg_packet packet;
    int result = 0;
    while ((result = ogg_stream_packetout(&mTheoraStream, &packet)) != 0)
    {
        if (result < 0)
            continue; // a gap in the stream: the next packet follows
        if (mPostProcChange != 0)
        {
            SetPostProcLevel(mPostProcLevel + mPostProcChange);
            mPostProcChange = 0;
        }
        const uint64_t started = sys::PerformanceCounter();
        const int decoded = th_decode_packetin(mTheoraDecoder, &packet, &mGranulePos);
        const uint64_t ended = sys::PerformanceCounter();
        // Any other result queues no frame, so the current picture stays until the start of the
        // next one.
        if (decoded == 0)
        {
            const float ms = static_cast<float>(static_cast<double>(ended - started) * 1000.0 /
                                                static_cast<double>(sys::PerformanceFrequency()));
            mDecodeMin = mDecodeCount == 0 ? ms : std::min(mDecodeMin, ms);
            mDecodeMax = mDecodeCount == 0 ? ms : std::max(mDecodeMax, ms);
            mDecodeTotal += ms;
            ++mDecodeCount;

            th_ycbcr_buffer planes;
            if (th_decode_ycbcr_out(mTheoraDecoder, planes) != 0)
            {
                Fail();
                return;
            }
            // The copies below and the sink rely on the sizes computed by Open(), so a plane of
            // another size has to end the decoding before it is read.
            const int32_t widths[3] = {mLumaWidth, mChromaWidth, mChromaWidth};
            const int32_t heights[3] = {mLumaHeight, mChromaHeight, mChromaHeight};
            for (int p = 0; p < 3; ++p)
            {
                if (planes[p].width != widths[p] || planes[p].height != heights[p] ||
                    planes[p].data == nullptr)
                {
                    Fail();
                    return;
                }
            }

            VideoFrame* frame = mFrames.Acquire();
            // a picture is due from the start of its frame period; the
            // granule time is that period's end, and taking it would hold
            // back every picture by one period, the first one on a black
            // screen although it is decoded
            const auto index =
                static_cast<double>(std::max<ogg_int64_t>(th_granule_frame(mTheoraDecoder, mGranulePos), 0));
            // Frame 50 at a rate of 25/1 starts at 50 * 1 / 25 = 2.0 and ends at 2.04. Going by
            // the index avoids the error that adding up durations would gather.
            frame->mStart = static_cast<float>(index * static_cast<double>(mTheoraInfo.fps_denominator) /
                                               static_cast<double>(mTheoraInfo.fps_numerator));
            frame->mEnd = frame->mStart + d;
            // A late picture has been decoded all the same, because later ones build on it, but
            // its planes are not copied and do not reach the sink. After three skipped in a row
            // the fourth keeps its data, however late decoding is.
            frame->mSkip = !noSkip && mLastKeptFrame != nullptr && mSkippedInRow < 3 && behind > 0.06f;
            // A loop replays these frames from memory, so a skipped one would be missing again on
            // each pass.
            if (mFrames.InLoopWindow(frame->mStart))
                frame->mSkip = false;
            if (!frame->mSkip)
            {
                for (int p = 0; p < 3; ++p)
                {
                    const size_t rowBytes = static_cast<size_t>(widths[p]);
                    frame->mPlanes[p].resize(rowBytes * static_cast<size_t>(heights[p]));
                    // The decoder's rows lie a signed stride apart that can differ from the width,
                    // so they are copied one by one into tightly packed planes.
                    for (int32_t y = 0; y < heights[p]; ++y)
                        std::memcpy(frame->mPlanes[p].data() + rowBytes * static_cast<size_t>(y),
                                    planes[p].data + static_cast<ptrdiff_t>(planes[p].stride) * y, rowBytes);
                }
            }
            // Skipped frames are queued as well, since their times carry the lead and the order of
            // playback.
            mFrames.Append(frame);
            mFrames.SetQueuedEnd(frame->mEnd);
            if (frame->mSkip)
            {
                ++mSkippedInRow;
            }
            else
            {
                mLastKeptFrame = frame;
                mSkippedInRow = 0;
            }
        }
        if (mFrames.GetQueuedEnd() - mPlayTime >= kVideoLead)
            break;
    }
}

// The lead is measured by all written frames, filler included, because it is the ring that must
// stay filled. Each round takes finished samples first and decodes another packet only when there
// are none.
void VideoPlayer::DecodeAudio()
{
    if (mAudioState == 2 || !mVorbisDspReady)
        return;
    const int32_t rate = mAudio.GetRate();
    if (rate <= 0)
        return;
    const int32_t channels = mVorbisInfo.channels;
    while (static_cast<float>(mAudio.GetWritten()) / static_cast<float>(rate) - mPlayTime < kAudioLead)
    {
        float** pcm = nullptr;
        const int frames = vorbis_synthesis_pcmout(&mVorbisDsp, &pcm);
        if (frames > 0)
        {
            mAudio.Write(pcm, channels, frames, true);
            // Tells the decoder that the samples are used; without it the next round would get the
            // same ones again.
            vorbis_synthesis_read(&mVorbisDsp, frames);
            continue;
        }
        ogg_packet packet;
        const int result = ogg_stream_packetout(&mVorbisStream, &packet);
        if (result > 0)
        {
            if (vorbis_synthesis(&mVorbisBlock, &packet) == 0)
                vorbis_synthesis_blockin(&mVorbisDsp, &mVorbisBlock);
            continue;
        }
        if (result < 0)
            continue;
        if (!FileEnded())
            break; // more pages are needed
        // The ring plays on after the file's end, so silence is written over old sound until
        // Update() finds that the clock has passed the last real frame.
        std::vector<float> silence(kFillerFrames, 0.0f);
        float* filler[2] = {silence.data(), silence.data()};
        mAudio.Write(filler, 2, kFillerFrames, false);
    }
}

void VideoPlayer::Update(float dt)
{
    if (!mOpen || mPaused)
        return;
    // Without running sound, a long gap between updates moves the clock by 0.1 seconds at most, so
    // a stall of 0.5 does not jump over pictures. Running sound has played on meanwhile, and the
    // clock must take the full step to stay with it.
    if (mAudioState != 1)
        dt = std::min(dt, 0.1f);
    mPlayTime += dt;

    ogg_page page;
    for (;;)
    {
        // Decoding comes before reading, so packets already queued are used first, and the second
        // check sees what they added. The loop ends when both leads are reached, the file gives no
        // more or decoding broke.
        CheckBuffering();
        if (!mVideoAhead)
            DecodeVideo(false);
        if (!mAudioAhead)
            DecodeAudio();
        CheckBuffering();
        if (mBroken || (mVideoAhead && mAudioAhead))
            break;
        if (ReadChunk() == 0)
            break;
        while (ogg_sync_pageout(&mSync, &page) > 0)
            QueuePage(page);
    }
    if (mBroken)
    {
        Close();
        return;
    }

    if (mVideoState == 0)
    {
        // Playback starts only after the first filling, sound and picture together. The clock goes
        // back to 0, so the time before does not count and a frame starting at 0 is due in this
        // same call.
        mVideoState = 1;
        if (mAudioState == 0)
        {
            mAudio.Start();
            mAudioState = 1;
        }
        mPlayTime = 0.0f;
    }
    else if (mAudioState == 0)
    {
        // Reached by files without a picture, as the branch above starts the sound of the others.
        mAudio.Start();
        mAudioState = 1;
        mPlayTime = 0.0f;
    }

    if (mVideoState == 1)
    {
        // The queued end is the end of the film only when nothing is left to read; before that,
        // decoding may just be late.
        if (mPlayTime > mFrames.GetQueuedEnd() && FileEnded())
        {
            mVideoState = 2;
        }
        else if (mFrames.Advance(mPlayTime))
        {
            const VideoFrame* current = mFrames.GetCurrent();
            // On a skipped frame the sink keeps its previous picture. The pointers lead into frame
            // memory that is reused after a later Advance(), so the sink must not hold on to them.
            if (!current->mSkip && mSink)
            {
                mSink(0, current->mPlanes[0].data(), mLumaWidth, mLumaHeight);
                mSink(1, current->mPlanes[1].data(), mChromaWidth, mChromaHeight);
                mSink(2, current->mPlanes[2].data(), mChromaWidth, mChromaHeight);
            }
        }
    }

    if (mAudioState == 1)
    {
        const int32_t rate = mAudio.GetRate();
        // Takes real sound only, because the filler keeps running ahead of the clock and the end
        // would not be found.
        const float soundTime =
            rate > 0 ? static_cast<float>(mAudio.GetWrittenAudio()) / static_cast<float>(rate) : 0.0f;
        if (mPlayTime > soundTime && FileEnded())
        {
            mAudio.Stop();
            mAudioState = 2;
        }
    }

    if (mVideoState == 2 && mAudioState == 2)
        Close();
}

// Sets the clock ahead for a while, so that DecodeVideo() fills the queue up to the given time
// plus the usual lead: 2 seconds at 25 frames a second hold 50 unpacked pictures and the lead in
// memory. Sound pages are queued but not decoded. The clock is left at 0, so the call belongs
// before the first Update().
void VideoPlayer::PreDecode(float seconds)
{
    if (!mOpen || mVideoState == 2)
        return;
    mPlayTime = seconds;
    ogg_page page;
    for (;;)
    {
        if (mFrames.GetQueuedEnd() - mPlayTime >= kVideoLead)
            break;
        DecodeVideo(true);
        if (mBroken || mFrames.GetQueuedEnd() - mPlayTime >= kVideoLead)
            break;
        if (ReadChunk() == 0)
            break;
        while (ogg_sync_pageout(&mSync, &page) > 0)
            QueuePage(page);
    }
    mPlayTime = 0.0f;
    if (mBroken)
        Close();
}

// Before the sound has started, the flag alone holds Update() back.
void VideoPlayer::Pause()
{
    if (mAudioState == 1)
        mAudio.Pause();
    mPaused = true;
}

void VideoPlayer::Resume()
{
    // Without the check for a pause, a stray call would throw running sound back to the position
    // of the last pause.
    if (mPaused && mAudioState == 1)
        mAudio.Resume();
    mPaused = false;
}

// Gives the visible part as fractions of the frame, whose sides Theora pads to multiples of 16: a
// 1920x1080 picture at offset 0 in a 1920x1088 frame gives y1 = 1080 / 1088 = 0.993.
void VideoPlayer::GetPictureRect(float& x0, float& y0, float& x1, float& y1) const
{
    if (!HasVideo() || mTheoraInfo.frame_width == 0 || mTheoraInfo.frame_height == 0)
    {
        x0 = 0.0f;
        y0 = 0.0f;
        x1 = 1.0f;
        y1 = 1.0f;
        return;
    }
    const auto fw = static_cast<float>(mTheoraInfo.frame_width);
    const auto fh = static_cast<float>(mTheoraInfo.frame_height);
    x0 = static_cast<float>(mTheoraInfo.pic_x) / fw;
    y0 = static_cast<float>(mTheoraInfo.pic_y) / fh;
    x1 = static_cast<float>(mTheoraInfo.pic_x + mTheoraInfo.pic_width) / fw;
    y1 = static_cast<float>(mTheoraInfo.pic_y + mTheoraInfo.pic_height) / fh;
}

// Times are in milliseconds per decoded picture since the last Open(); the mean is 0 while nothing
// has been decoded.
VideoPlayer::Statistics VideoPlayer::GetStatistics() const
{
    Statistics stats;
    stats.mCount = mDecodeCount;
    stats.mMin = mDecodeMin;
    stats.mMax = mDecodeMax;
    stats.mMean = mDecodeCount > 0 ? static_cast<float>(mDecodeTotal / mDecodeCount) : 0.0f;
    return stats;
}
