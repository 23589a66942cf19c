/*
 * Checks how streams feed a file through a ring buffer of sixteen chunks. Play() fills the whole
 * ring, the device signals as its cursor passes the end of a chunk, and the manager's update then
 * refills behind the cursor for one signalled stream per call. Tests must therefore alternate
 * advancing the device with updating the manager, in steps shorter than the ring, or old data
 * would be heard again. Streams start stopped and silent, so tests that listen to the output or
 * resume a stream raise the volume first. Positions are in bytes, advances in frames.
 */
#include "AudioFixture.h"

#include <cstdlib>

namespace
{

using audiotest::RampPcm16;

// Streams on the 22050 Hz device: a mono 16-bit stream there has chunks of
// 8268 bytes (4134 frames) and a buffer of 132288 bytes (66144 frames).
class AStreamTest : public audiotest::AudioFixture
{
protected:
    // A 3/16 second at 22050 Hz is 4134.375 frames, rounded down.
    static constexpr uint32_t kChunkFrames = 4134;
    static constexpr uint32_t kBufferFrames = 16 * kChunkFrames;

    // Reports a failed creation but still returns the null pointer, since the ASSERT macros cannot
    // be used in a function that returns a value. Callers that go on to use the stream assert it
    // themselves.
    AStream* Stream(const std::string& name, const std::string& pcm, int32_t flags = ASC_VOLUME)
    {
        AStream* stream = Manager().CreateStream(WriteWav(name, pcm), flags);
        EXPECT_NE(stream, nullptr);
        return stream;
    }

    // Mixes in steps of the frames, polling the streams after each.
    static void Run(uint32_t frames, uint32_t step = 1000)
    {
        for (uint32_t done = 0; done < frames; done += step)
        {
            Advance(std::min(step, frames - done));
            Manager().Update();
        }
    }
};

// A chunk is rate * block align * 3 / 16 bytes, cut to a multiple of the block align. For 6-byte
// frames at 44100 Hz this is 49612.5, which becomes 8268 whole frames or 49608 bytes. A chunk that
// split a frame would put later refills out of step with the channels.
TEST_F(AStreamTest, ChunksAreAThreeSixteenthSecondOfWholeFrames)
{
    struct Case
    {
        int32_t blockAlign;
        int32_t rate;
        int32_t chunk;
    };
    const Case cases[] = {
        {4, 44100, 33072}, // 33075 rounded down to whole frames
        {1, 22050, 4134},  {2, 22050, 8268}, {4, 22050, 16536}, {6, 44100, 49608}, {2, 11025, 4134},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AStream::ChunkSizeOf(c.blockAlign, c.rate), c.chunk) << c.blockAlign << " " << c.rate;

    // a prepared 44.1 kHz stereo stream: sixteen chunks make its buffer
    AStream* stereo = Manager().CreateStream(
        WriteWav("cd2.wav", soundtest::TonePcm(2, 44100, 16, 1000, 440.0, 0.5), 2, 44100), ASC_VOLUME);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->GetChunkSize(), 33072);
    EXPECT_EQ(stereo->GetBufferSize(), 529152);
    EXPECT_EQ(stereo->GetNotifyCount(), 16);
    EXPECT_EQ(static_cast<int32_t>(stereo->GetBuffer()->GetSize()), 529152);
}

// Uses PollEvent() directly and never updates the manager, because the update would take the
// events before the test could see them.
TEST_F(AStreamTest, NotificationsSitOnTheLastByteOfEachChunk)
{
    AStream* stream = Stream("n.wav", RampPcm16(200000));
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(stream->Play(false));
    // the cursor reaches the last frame of chunk 0 (bytes 8266..8267), then
    // moves past byte 8267
    Advance(kChunkFrames - 1);
    EXPECT_FALSE(stream->PollEvent());
    Advance(1);
    EXPECT_TRUE(stream->PollEvent());
    EXPECT_FALSE(stream->PollEvent()) << "looking resets it";
    Advance(kChunkFrames - 1);
    EXPECT_FALSE(stream->PollEvent());
    Advance(1);
    EXPECT_TRUE(stream->PollEvent());
    // the last one, at the buffer's end (byte 132287), as the cursor wraps
    Advance(kBufferFrames - 2 * kChunkFrames - 2);
    EXPECT_TRUE(stream->PollEvent()) << "the chunks between";
    Advance(1);
    EXPECT_FALSE(stream->PollEvent());
    Advance(1);
    EXPECT_TRUE(stream->PollEvent());
}

// The 10000 bytes of the file cover only part of the ring of 16 * 4134 = 66144 bytes. The
// remaining 56144 must be silence, or the device would play stale memory after the data.
TEST_F(AStreamTest, PlayFillsTheWholeBufferBeforeItStarts)
{
    // 8-bit mono at 22050 Hz: chunks of 4134 bytes, silence 128
    const std::string pcm = soundtest::TonePcm(1, 22050, 8, 10000, 300.0, 0.7);
    AStream* stream = Manager().CreateStream(WriteWav("eight.wav", pcm, 1, 22050, 8), ASC_VOLUME);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetChunkSize(), 4134);
    EXPECT_FALSE(stream->IsPlaying()) << "prepared streams stay stopped";
    int32_t volume = 0;
    ASSERT_TRUE(stream->GetVolume(volume));
    EXPECT_EQ(volume, -10000) << "and silent";

    // The loop wish takes effect only after the fill, so even Play(true) pads a short file with
    // silence here instead of repeating it.
    ASSERT_TRUE(stream->Play(true));
    EXPECT_TRUE(stream->IsPlaying());
    EXPECT_TRUE(stream->IsEndOfData()) << "the data ran out while filling, before the loop wish counted";
    EXPECT_TRUE(stream->GetLoop());
    EXPECT_EQ(stream->GetWritePosition(), 0) << "sixteen chunks written, back at the start";
    const std::string bytes = BufferBytes(*stream->GetBuffer());
    ASSERT_EQ(bytes.size(), 16u * 4134u);
    EXPECT_EQ(bytes.substr(0, pcm.size()), pcm);
    EXPECT_EQ(bytes.substr(pcm.size()), std::string(bytes.size() - pcm.size(), static_cast<char>(128)));
}

// A chunk that reaches the end of the data is completed from the start of the file, without a gap
// of silence: 140000 - 132288 = 7712 bytes of tail plus 556 from the start make 8268.
TEST_F(AStreamTest, ALoopContinuesWithTheFilesStartInTheSameChunk)
{
    // 70000 frames: 16 chunks (132288 bytes) at the start, the last 7712
    // bytes go into the next chunk together with the file's first 556
    const std::string pcm = RampPcm16(70000);
    AStream* stream = Stream("loop.wav", pcm);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(stream->Play(true));
    EXPECT_FALSE(stream->IsEndOfData());
    // Two frames past the end of chunk 0, so its notification has fired and that chunk is free to
    // overwrite.
    Advance(kChunkFrames + 2);
    Manager().Update();
    EXPECT_EQ(stream->GetWritePosition(), 8268) << "one chunk refilled";
    const std::string bytes = BufferBytes(*stream->GetBuffer());
    const std::string seam = pcm.substr(132288) + pcm.substr(0, 556);
    ASSERT_EQ(seam.size(), 8268u);
    EXPECT_EQ(bytes.substr(0, 8268), seam);
    EXPECT_EQ(bytes.substr(8268), pcm.substr(8268, 132288 - 8268)) << "what is still to play stays";

    // the cursor on the last refilled chunk's end: the buffer is full, and
    // nothing still to be heard is overwritten
    Advance(kChunkFrames - 2);
    Manager().Update();
    EXPECT_EQ(stream->GetWritePosition(), 2 * 8268) << "one more chunk, not fifteen";
    const std::string after = BufferBytes(*stream->GetBuffer());
    EXPECT_EQ(after.substr(2 * 8268), pcm.substr(2 * 8268, 132288 - 2 * 8268));

    // it goes on for ever
    Run(5 * kBufferFrames);
    EXPECT_TRUE(stream->IsPlaying());
    EXPECT_FALSE(stream->IsEndOfData());
}

// The file is 3856 frames longer than the ring, so its end arrives through a refill. The stream
// must play that tail in full, then stop by itself before the ring comes round to old data.
TEST_F(AStreamTest, AStreamThatDoesNotLoopStopsAfterItsLastByteHasPlayed)
{
    const uint32_t frames = 70000;
    AStream* stream = Stream("once.wav", RampPcm16(frames));
    ASSERT_NE(stream, nullptr);
    // 0 is full volume. A stream is created at -10000, and at that level the loop below would
    // count no frames at all.
    ASSERT_TRUE(stream->SetVolume(0));
    ASSERT_TRUE(stream->Play(false));

    // the mixed output holds every frame of the file, then silence
    uint32_t mixed = 0;
    uint32_t heard = 0;
    uint32_t lastHeard = 0;
    std::vector<uint8_t> block;
    // The bound of four rings ends the loop if the stream never stops by itself.
    while (stream->IsPlaying() && mixed < 4 * kBufferFrames)
    {
        Device().Render(500, block);
        for (uint32_t i = 0; i < 500; ++i)
        {
            // The output is 16-bit stereo, four bytes per frame with the low byte first; the left
            // channel is enough for a mono source.
            const auto left = static_cast<int16_t>(block[4 * i] | (block[4 * i + 1] << 8));
            if (left != 0)
            {
                ++heard;
                lastHeard = mixed + i;
            }
        }
        mixed += 500;
        Manager().Update();
    }
    EXPECT_FALSE(stream->IsPlaying());
    // the ramp passes 0 at frames 15000 and 45000
    EXPECT_EQ(heard, frames - 2);
    EXPECT_EQ(lastHeard, frames - 1);
    EXPECT_LE(mixed, frames + kChunkFrames + 1000) << "stopped within a chunk after the data";
}

// Continue() does nothing for a stream at the silent volume it was created with, so a caller has
// to raise the volume before resuming.
TEST_F(AStreamTest, PauseAndContinueKeepTheCursorButASilentStreamStaysPaused)
{
    AStream* stream = Stream("p.wav", RampPcm16(100000));
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(stream->Play(true));
    Advance(3000);
    stream->Pause();
    EXPECT_TRUE(stream->IsPaused());
    EXPECT_FALSE(stream->IsPlaying());
    Advance(3000);

    // created silent: it is not resumed
    stream->Continue();
    EXPECT_TRUE(stream->IsPaused());
    EXPECT_FALSE(stream->IsPlaying());

    ASSERT_TRUE(stream->SetVolumeLinear(0.5f));
    stream->Continue();
    EXPECT_FALSE(stream->IsPaused());
    EXPECT_TRUE(stream->IsPlaying());
    uint32_t play = 0;
    ASSERT_EQ(stream->GetBuffer()->GetCurrentPosition(&play, nullptr), snd::kOk);
    // 3000 frames of two bytes: the 3000 frames mixed during the pause did not move the cursor.
    EXPECT_EQ(play, 6000u);
}

// A control that was not requested at creation is refused with false, and the stream remains
// usable otherwise. Creating one without volume control also logs a line.
TEST_F(AStreamTest, ControlsNeedTheirCreationFlags)
{
    AStream* plain = Stream("plain.wav", RampPcm16(20000), ASC_NONE);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(mConsole->Has("AStream::CreateBuffer(): No volume Control!"));
    // Compares the whole first line, so a severity mark such as the leading ? of other messages
    // would fail here.
    EXPECT_EQ(mConsole->Lines().front(), "AStream::CreateBuffer(): No volume Control!") << "no severity";
    int32_t volume = 0;
    EXPECT_FALSE(plain->SetVolume(-500));
    EXPECT_FALSE(plain->GetVolume(volume));
    EXPECT_FALSE(plain->SetFrequency(11025));
    EXPECT_FALSE(plain->SetPan(100));
    EXPECT_FALSE(plain->SetPosition(1.0f, 2.0f, 3.0f, true));

    AStream* full = Stream("full.wav", RampPcm16(20000), ASC_VOLUME | ASC_FREQUENCY | ASC_PAN);
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->SetVolume(-500));
    ASSERT_TRUE(full->GetVolume(volume));
    EXPECT_EQ(volume, -500);
    EXPECT_TRUE(full->SetFrequency(11025));
    EXPECT_TRUE(full->SetPan(100));

    AStream* spatial = Stream("spatial.wav", RampPcm16(20000), ASC_3D | ASC_VOLUME);
    ASSERT_NE(spatial, nullptr);
    snd::Buffer3DParams params;
    ASSERT_EQ(spatial->GetBuffer()->GetAllParameters(params), snd::kOk);
    EXPECT_FLOAT_EQ(params.mMinDistance, 50.0f);
    EXPECT_FLOAT_EQ(params.mMaxDistance, 500.0f);
    EXPECT_EQ(spatial->Get3DMode(), 1);
    // Mode 0 differs between the two kinds: a stream switches 3-D processing off on the device,
    // while a sample stays in normal mode and follows the listener.
    EXPECT_TRUE(spatial->Set3DMode(0, true));
    EXPECT_EQ(spatial->Get3DMode(), 0);
    ASSERT_EQ(spatial->GetBuffer()->GetAllParameters(params), snd::kOk);
    EXPECT_EQ(params.mMode, snd::kModeDisabled);
    // Here device y is the caller's y; samples exchange y and z, so the same coordinates place a
    // stream and a sample differently.
    EXPECT_TRUE(spatial->SetPosition(1.0f, 2.0f, 3.0f, true));
    ASSERT_EQ(spatial->GetBuffer()->GetAllParameters(params), snd::kOk);
    EXPECT_FLOAT_EQ(params.mPosition.y, 2.0f) << "streams pass positions unchanged";
}

// A refused stream is not left registered, whether the file is absent or has no decoder. Ogg data,
// which samples refuse, is accepted here.
TEST_F(AStreamTest, FilesThatCannotBeStreamedAreRefused)
{
    EXPECT_EQ(Manager().CreateStream(Url("none.wav"), ASC_VOLUME), nullptr);
    EXPECT_TRUE(mConsole->Has("?AStream::Prepare(): failed to open stream file '"));
    EXPECT_EQ(Manager().CreateStream(Write("x.mid", "MThd"), ASC_VOLUME), nullptr);
    EXPECT_TRUE(mConsole->Has("?AStream::Prepare(): no decoder found for '"));
    EXPECT_EQ(Manager().GetStreamCount(), 0);

    // Ogg files stream
    AStream* ogg = Manager().CreateStream(Write("tune.ogg", soundtest::EncodeOggTone(1, 22050, 80000, 440.0)),
                                          ASC_VOLUME);
    ASSERT_NE(ogg, nullptr);
    EXPECT_NEAR(ogg->GetDuration(), 80000.0f / 22050.0f, 0.01f);
    ASSERT_TRUE(ogg->Play(false));
    // The 80000 frames exceed the ring's 66144, so the first fill leaves data to decode.
    EXPECT_FALSE(ogg->IsEndOfData());
    Manager().ReleaseStream(ogg);
    EXPECT_EQ(ogg, nullptr);
    EXPECT_EQ(Manager().GetStreamCount(), 0);
}

// With several streams signalled, the later ones wait for further updates, so the manager has to
// be updated often enough to reach each of them before its ring runs out.
TEST_F(AStreamTest, OnePollRefillsTheLowestSignalledStreamAndPassesOverClosedOnes)
{
    AStream* first = Stream("a.wav", RampPcm16(300000));
    AStream* second = Stream("b.wav", RampPcm16(300000));
    AStream* third = Stream("c.wav", RampPcm16(300000));
    ASSERT_NE(third, nullptr);
    for (AStream* s : {first, second, third})
        ASSERT_TRUE(s->Play(true));
    Advance(kChunkFrames + 2);
    // all three are signalled: one poll serves the first only
    Manager().Update();
    EXPECT_EQ(first->GetWritePosition(), 8268);
    EXPECT_EQ(second->GetWritePosition(), 0);
    Manager().Update();
    EXPECT_EQ(second->GetWritePosition(), 8268);
    EXPECT_EQ(third->GetWritePosition(), 0);

    // the first is closed (as a failed refill closes it) but stays registered
    first->Close();
    EXPECT_FALSE(first->HasEvent());
    Manager().Update();
    EXPECT_EQ(third->GetWritePosition(), 8268) << "the closed stream does not end the poll";
    // Signals the two open streams again; second is now the lowest one that can be served, as
    // first is closed.
    Advance(kChunkFrames);
    Manager().Update();
    EXPECT_EQ(second->GetWritePosition(), 2 * 8268);
    EXPECT_EQ(Manager().GetStreamCount(), 3);
}

// The refill restores the buffer, clears all of it and writes one chunk. Clearing matters because
// the contents are not kept through a device loss.
TEST_F(AStreamTest, ALostBufferIsRestoredAndClearedBeforeTheRefill)
{
    AStream* stream = Stream("lost.wav", RampPcm16(200000));
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(stream->Play(true));
    Device().InjectDeviceLoss();
    EXPECT_TRUE(stream->IsBufferLost());
    // Called directly, without waiting for the cursor to reach a chunk end, so exactly one refill
    // runs on the lost buffer.
    ASSERT_TRUE(stream->HandleNotification());
    EXPECT_FALSE(stream->IsBufferLost());
    const std::string bytes = BufferBytes(*stream->GetBuffer());
    // the refilled chunk is there, the rest was cleared
    EXPECT_NE(bytes.substr(0, 8268), std::string(8268, '\0'));
    EXPECT_EQ(bytes.substr(8268), std::string(bytes.size() - 8268, '\0'));
    ASSERT_TRUE(stream->Play(true));
    EXPECT_TRUE(stream->IsPlaying());
}

} // namespace
